// CFlatEditListBox: the kit's editable list box over the program's flat
// list, as the dialogs show it (the library folders of the Options sheet,
// the user's tools of the Customize sheet).
#pragma once

#include <memory>

#include "toolbarkit/KitEditListBox.h"
#include "toolbars/FlatListCtrl.h"

class CFlatEditListBox : public CKitEditListBox {
public:
    CFlatEditListBox() = default;

protected:
    std::unique_ptr<CListCtrl> NewListCtrl() override { return std::make_unique<CFlatListCtrl>(); }
};

// CFlatListBox: a list box with the flat look; the list part of the flat
// combo box and the base of the program's owner-drawn lists.
#pragma once

#include "framework/ListBox.h"
#include "toolbars/FlatCtrl.h"

class CFlatListBox : public CFlatCtrl<CListBox> {
public:
    CFlatListBox() = default;
};

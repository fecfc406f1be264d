// CFlatEdit: an edit field with the flat look (flat frame and scroll bars).
#pragma once

#include "framework/Edit.h"
#include "toolbars/FlatCtrl.h"

class CFlatEdit : public CFlatCtrl<CEdit> {
public:
    CFlatEdit() = default;
};

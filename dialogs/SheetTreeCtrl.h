// CSheetTreeCtrl: the page tree of a tree property sheet, with the flat look.
#pragma once

#include "framework/TreeCtrl.h"
#include "toolbars/FlatCtrl.h"

class CSheetTreeCtrl : public CFlatCtrl<CTreeCtrl> {
public:
    CSheetTreeCtrl() = default;
};

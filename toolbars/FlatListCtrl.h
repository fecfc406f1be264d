// CFlatListCtrl: a list-view control with the flat look.
#pragma once

#include "framework/ListCtrl.h"
#include "toolbars/FlatCtrl.h"

class CFlatListCtrl : public CFlatCtrl<CListCtrl> {
public:
    CFlatListCtrl() = default;
};

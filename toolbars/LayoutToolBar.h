// CLayoutToolBar: the bar of flips, rotations, alignment, spacing, sizes, drawing
// order, nudges and grouping.
#pragma once

#include "toolbars/AppToolBar.h"

class CLayoutToolBar : public CAppToolBar {};

// CLayoutToolBar: the bar of flips, rotations, alignment, spacing, sizes, drawing
// order, nudges and grouping.
#pragma once

#include "app/AppToolBar.h"

class CLayoutToolBar : public CAppToolBar {};

// CViewToolBar: the bar that switches the view's rulers, grid and page breaks and
// the diagram window's panes.
#pragma once

#include "toolbars/AppToolBar.h"

class CViewToolBar : public CAppToolBar {};

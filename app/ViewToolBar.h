// CViewToolBar: the bar that switches the view's rulers, grid and page breaks and
// the diagram window's panes.
#pragma once

#include "app/AppToolBar.h"

class CViewToolBar : public CAppToolBar {};

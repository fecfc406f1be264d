// CZoomToolBar: the bar of the zoom commands. The zoom box comes later; here its
// buttons are plain.
#pragma once

#include "app/AppToolBar.h"

class CZoomToolBar : public CAppToolBar {};

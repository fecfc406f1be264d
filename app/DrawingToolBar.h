// CDrawingToolBar: the bar of the editing tools. The tool palettes and the Picture
// menu button come later; here its buttons are plain.
#pragma once

#include "app/AppToolBar.h"

class CDrawingToolBar : public CAppToolBar {};

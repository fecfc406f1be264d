// CDrawingToolBar: the bar of the editing tools: the Shape, Line, Connections and Pan/Zoom buttons drop their tool palettes, the Picture button its menu.
#pragma once

#include "toolbars/AppToolBar.h"

class CDrawingToolBar : public CAppToolBar {
protected:
    void OnReset() override;
};

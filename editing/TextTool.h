// CTextTool: the text tool; a dragged rectangle or a click makes a text and
// opens its editor.
#pragma once

#include "editing/ControllerTool.h"

class CTextTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnTextReadyLButtonDown(UINT nFlags, POINT point);
    void OnTextStartMouseMove(UINT nFlags, POINT point);
    void OnTextTrackingLButtonUp(UINT nFlags, POINT point);
    void OnTextStartLButtonUp(UINT nFlags, POINT point);
};

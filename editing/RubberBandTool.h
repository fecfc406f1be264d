// CRubberBandTool: the rubber-band selection. A drag from empty space draws
// a rectangle and, in edit mode, selects what the selection option finds in
// it.
#pragma once

#include "editing/ControllerTool.h"

class CRubberBandTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnSelectRectStartMouseMove(UINT nFlags, POINT point);
    void OnSelectRectTrackingMouseMove(UINT nFlags, POINT point);
    void OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point);
};

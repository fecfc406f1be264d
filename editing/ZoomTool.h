// CZoomTool: the zoom tool; a click zooms in one step, a right click out,
// and a dragged rectangle fills the view.
#pragma once

#include "editing/ControllerTool.h"

class CZoomTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    // One zoom step in or out, centred on the device point.
    void ZoomStepAt(POINT point, int nIn);
    void OnZoomReadyLButtonDown(UINT nFlags, POINT point);
    void OnZoomReadyRButtonUp(UINT nFlags, POINT point);
    void OnZoomRectStartMouseMove(UINT nFlags, POINT point);
    void OnZoomRectTrackingMouseMove(UINT nFlags, POINT point);
    void OnZoomRectStartLButtonUp(UINT nFlags, POINT point);
    void OnZoomRectTrackingLButtonUp(UINT nFlags, POINT point);
};

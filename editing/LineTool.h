// CLineTool: the tools that make components from points: the line (dragged)
// and the polyline, polygon, curve and closed curve (clicked point by
// point, ended by a double click).
#pragma once

#include "editing/ControllerTool.h"

class CLineTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnLineReadyLButtonDown(UINT nFlags, POINT point);
    void OnLineStartMouseMove(UINT nFlags, POINT point);
    void OnLineTrackingMouseMove(UINT nFlags, POINT point);
    void OnLineTrackingLButtonUp(UINT nFlags, POINT point);
    void OnLineStartLButtonUp(UINT nFlags, POINT point);
    // The figure of the current point tool to the device point.
    void DrawPolyFeedback(POINT device);
    void OnPolyReadyLButtonDown(UINT nFlags, POINT point);
    void OnPolyStartMouseMove(UINT nFlags, POINT point);
    // The next point of a point tool: snapped, the figure erased, and with
    // Shift in line with the last point.
    POINT NextPolyPoint(UINT nFlags, POINT point);
    void OnPolyTrackingMouseMove(UINT nFlags, POINT point);
    void OnPolyTrackingLButtonDown(UINT nFlags, POINT point);
    void OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point);
    void OnPolyTrackingRButtonUp(UINT nFlags, POINT point);
};

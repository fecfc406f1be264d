// CShapeTool: the rectangle, ellipse and OLE object tools: a dragged rectangle, or a
// click for the tool's default size.
#pragma once

#include "editing/ControllerTool.h"

class CShapeTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnRectangleReadyLButtonDown(UINT nFlags, POINT point);
    void OnRectangleStartMouseMove(UINT nFlags, POINT point);
    void OnRubberRectMouseMove(UINT nFlags, POINT point);
    void OnRectangleTrackingLButtonUp(UINT nFlags, POINT point);
    void OnRectangleStartLButtonUp(UINT nFlags, POINT point);
    void OnEllipseReadyLButtonDown(UINT nFlags, POINT point);
    void OnEllipseStartMouseMove(UINT nFlags, POINT point);
    void OnEllipseTrackingMouseMove(UINT nFlags, POINT point);
    void OnEllipseTrackingLButtonUp(UINT nFlags, POINT point);
    void OnEllipseStartLButtonUp(UINT nFlags, POINT point);
    void OnOleObjectReadyLButtonDown(UINT nFlags, POINT point);
    void OnOleObjectStartMouseMove(UINT nFlags, POINT point);
    void OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point);
    void OnOleObjectStartLButtonUp(UINT nFlags, POINT point);
};

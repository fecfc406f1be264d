// CShapeTool: the rectangle, ellipse and OLE object tools; a dragged
// rectangle, or a click for the tool's default size.
#pragma once

#include "editing/ControllerTool.h"

class CShapeTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    // The rubber rectangle that the shape, text, OLE object and symbol
    // drawing tools share. The first move: status cleared, capture, the
    // press point snapped and clamped, the figure started, tracking state.
    void BeginRubberRect(ControllerState tracking);
    void TrackRubberRect(UINT nFlags, POINT point, BOOL bEllipse);
    // The release: capture and figure gone, Shift square, the point
    // converted, snapped and clamped; the rectangle from the press point.
    // pRelease, when given, receives that point.
    RECT EndRubberRect(UINT nFlags, POINT point, POINT* pRelease = nullptr);
    // The normalised rectangle from the logical press point.
    RECT RectFromPress(POINT logical) const;
    // The XOR figure at the device point: the ellipse, else the rectangle.
    void DrawFigure(POINT at, BOOL bEllipse);
    // A release before the first move: the tool's Ready state and cursor.
    void ReadyAgain(ControllerState ready, UINT nCursor);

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
    void InsertOleObjectAt(const RECT& rect);
    void InsertOleObjectAt(UINT nFlags, int x, int y);
};

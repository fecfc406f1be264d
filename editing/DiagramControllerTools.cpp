// The per-state mouse handlers: each forwards to the tool of its gesture
// (ControllerTools.h), where the gesture's state and steps live.
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"

void CDiagramController::OnZoomReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnZoomReadyRButtonUp(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomReadyRButtonUp(nFlags, point);
}
void CDiagramController::OnZoomRectStartMouseMove(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomRectStartMouseMove(nFlags, point);
}
void CDiagramController::OnZoomRectTrackingMouseMove(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomRectTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnZoomRectStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomRectStartLButtonUp(nFlags, point);
}
void CDiagramController::OnZoomRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().zoom.OnZoomRectTrackingLButtonUp(nFlags, point);
}

void CDiagramController::OnPanReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().pan.OnPanReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnPanningMouseMove(UINT nFlags, POINT point) { Tools().pan.OnPanningMouseMove(nFlags, point); }
void CDiagramController::OnPanningLButtonUp(UINT nFlags, POINT point) { Tools().pan.OnPanningLButtonUp(nFlags, point); }

BOOL CDiagramController::BeginInsertSymbol(CComponent* pTemplate)
{
    return Tools().placement.BeginInsertSymbol(pTemplate);
}
BOOL CDiagramController::BeginDrawSymbol(CComponent* pTemplate) { return Tools().placement.BeginDrawSymbol(pTemplate); }
void CDiagramController::OnSymbolInsertReadyLButtonUp(UINT nFlags, POINT point)
{
    Tools().placement.OnSymbolInsertReadyLButtonUp(nFlags, point);
}
void CDiagramController::OnSymbolDrawReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().placement.OnSymbolDrawReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnSymbolDrawStartMouseMove(UINT nFlags, POINT point)
{
    Tools().placement.OnSymbolDrawStartMouseMove(nFlags, point);
}
void CDiagramController::OnSymbolDrawingMouseMove(UINT nFlags, POINT point)
{
    Tools().placement.OnSymbolDrawingMouseMove(nFlags, point);
}
void CDiagramController::OnSymbolDrawingLButtonUp(UINT nFlags, POINT point)
{
    Tools().placement.OnSymbolDrawingLButtonUp(nFlags, point);
}
void CDiagramController::EndSymbolPlacement(UINT nFlags, POINT point)
{
    Tools().placement.EndSymbolPlacement(nFlags, point);
}

void CDiagramController::OnSelectRectStartMouseMove(UINT nFlags, POINT point)
{
    Tools().rubberBand.OnSelectRectStartMouseMove(nFlags, point);
}
void CDiagramController::OnSelectRectTrackingMouseMove(UINT nFlags, POINT point)
{
    Tools().rubberBand.OnSelectRectTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().rubberBand.OnSelectRectTrackingLButtonUp(nFlags, point);
}

void CDiagramController::OnMoveStartMouseMove(UINT nFlags, POINT point)
{
    Tools().move.OnMoveStartMouseMove(nFlags, point);
}
void CDiagramController::OnMovingMouseMove(UINT nFlags, POINT point) { Tools().move.OnMovingMouseMove(nFlags, point); }
void CDiagramController::OnMovingLButtonUp(UINT nFlags, POINT point) { Tools().move.OnMovingLButtonUp(nFlags, point); }

void CDiagramController::OnRotateStartMouseMove(UINT nFlags, POINT point)
{
    Tools().rotate.OnRotateStartMouseMove(nFlags, point);
}
void CDiagramController::OnRotatingMouseMove(UINT nFlags, POINT point)
{
    Tools().rotate.OnRotatingMouseMove(nFlags, point);
}
void CDiagramController::OnRotatingLButtonUp(UINT nFlags, POINT point)
{
    Tools().rotate.OnRotatingLButtonUp(nFlags, point);
}

void CDiagramController::OnScaleStartMouseMove(UINT nFlags, POINT point)
{
    Tools().resize.OnScaleStartMouseMove(nFlags, point);
}
void CDiagramController::OnScalingMouseMove(UINT nFlags, POINT point)
{
    Tools().resize.OnScalingMouseMove(nFlags, point);
}
void CDiagramController::OnScalingLButtonUp(UINT nFlags, POINT point)
{
    Tools().resize.OnScalingLButtonUp(nFlags, point);
}

void CDiagramController::OnControlStartMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnControlStartMouseMove(nFlags, point);
}
void CDiagramController::OnControllingMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnControllingMouseMove(nFlags, point);
}
void CDiagramController::OnControllingLButtonUp(UINT nFlags, POINT point)
{
    Tools().vertex.OnControllingLButtonUp(nFlags, point);
}
void CDiagramController::OnVertexMoveStartMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnVertexMoveStartMouseMove(nFlags, point);
}
void CDiagramController::OnVertexMovingMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnVertexMovingMouseMove(nFlags, point);
}
void CDiagramController::OnVertexMovingLButtonUp(UINT nFlags, POINT point)
{
    Tools().vertex.OnVertexMovingLButtonUp(nFlags, point);
}
void CDiagramController::OnPortMoveStartMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnPortMoveStartMouseMove(nFlags, point);
}
void CDiagramController::OnPortMovingMouseMove(UINT nFlags, POINT point)
{
    Tools().vertex.OnPortMovingMouseMove(nFlags, point);
}
void CDiagramController::OnPortMovingLButtonUp(UINT nFlags, POINT point)
{
    Tools().vertex.OnPortMovingLButtonUp(nFlags, point);
}
void CDiagramController::OnPortMoveStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().vertex.OnPortMoveStartLButtonUp(nFlags, point);
}

void CDiagramController::OnLineReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().line.OnLineReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnLineStartMouseMove(UINT nFlags, POINT point)
{
    Tools().line.OnLineStartMouseMove(nFlags, point);
}
void CDiagramController::OnLineTrackingMouseMove(UINT nFlags, POINT point)
{
    Tools().line.OnLineTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnLineTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().line.OnLineTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnLineStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().line.OnLineStartLButtonUp(nFlags, point);
}
void CDiagramController::OnPolyReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().line.OnPolyReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnPolyStartMouseMove(UINT nFlags, POINT point)
{
    Tools().line.OnPolyStartMouseMove(nFlags, point);
}
void CDiagramController::OnPolyTrackingMouseMove(UINT nFlags, POINT point)
{
    Tools().line.OnPolyTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnPolyTrackingLButtonDown(UINT nFlags, POINT point)
{
    Tools().line.OnPolyTrackingLButtonDown(nFlags, point);
}
void CDiagramController::OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point)
{
    Tools().line.OnPolyTrackingLButtonDblClk(nFlags, point);
}
void CDiagramController::OnPolyTrackingRButtonUp(UINT nFlags, POINT point)
{
    Tools().line.OnPolyTrackingRButtonUp(nFlags, point);
}

BOOL CDiagramController::BeginLink(CConnector* pTemplate) { return Tools().connector.BeginLink(pTemplate); }
void CDiagramController::OnLinkMouseMove(UINT nFlags, POINT point) { Tools().connector.OnLinkMouseMove(nFlags, point); }
void CDiagramController::OnLinkReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().connector.OnLinkReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnLinkDrawingLButtonDown(UINT nFlags, POINT point)
{
    Tools().connector.OnLinkDrawingLButtonDown(nFlags, point);
}
void CDiagramController::OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point)
{
    Tools().connector.OnLinkDrawingLButtonDblClk(nFlags, point);
}
void CDiagramController::OnLinkRButtonUp(UINT nFlags, POINT point) { Tools().connector.OnLinkRButtonUp(nFlags, point); }

void CDiagramController::OnRectangleReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().shape.OnRectangleReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnRectangleStartMouseMove(UINT nFlags, POINT point)
{
    Tools().shape.OnRectangleStartMouseMove(nFlags, point);
}
void CDiagramController::OnRubberRectMouseMove(UINT nFlags, POINT point)
{
    Tools().shape.OnRubberRectMouseMove(nFlags, point);
}
void CDiagramController::OnRectangleTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnRectangleTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnRectangleStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnRectangleStartLButtonUp(nFlags, point);
}
void CDiagramController::OnEllipseReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().shape.OnEllipseReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnEllipseStartMouseMove(UINT nFlags, POINT point)
{
    Tools().shape.OnEllipseStartMouseMove(nFlags, point);
}
void CDiagramController::OnEllipseTrackingMouseMove(UINT nFlags, POINT point)
{
    Tools().shape.OnEllipseTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnEllipseTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnEllipseTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnEllipseStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnEllipseStartLButtonUp(nFlags, point);
}
void CDiagramController::OnOleObjectReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().shape.OnOleObjectReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnOleObjectStartMouseMove(UINT nFlags, POINT point)
{
    Tools().shape.OnOleObjectStartMouseMove(nFlags, point);
}
void CDiagramController::OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnOleObjectTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnOleObjectStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().shape.OnOleObjectStartLButtonUp(nFlags, point);
}

void CDiagramController::OnTextReadyLButtonDown(UINT nFlags, POINT point)
{
    Tools().text.OnTextReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnTextStartMouseMove(UINT nFlags, POINT point)
{
    Tools().text.OnTextStartMouseMove(nFlags, point);
}
void CDiagramController::OnTextTrackingLButtonUp(UINT nFlags, POINT point)
{
    Tools().text.OnTextTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnTextStartLButtonUp(UINT nFlags, POINT point)
{
    Tools().text.OnTextStartLButtonUp(nFlags, point);
}

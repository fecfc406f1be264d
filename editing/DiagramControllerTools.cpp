// The per-state mouse handlers: each forwards to the tool of its gesture
// (ControllerTools.h), where the gesture's state and steps live.
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"

// Hands the controller's mouse gestures to the tool objects behind m_pTools. A handler here reads
// neither the flags nor the point and changes no controller member itself; what a gesture
// remembers between press, move and release stays in its tool. The handlers of one gesture
// therefore have to reach the same tool object, since a later step builds on what an earlier one
// left there. BOOL answers go back to the caller unchanged. The start moves for control handles
// and vertices do more than forward: they ask the vertex tool whether the drag began and, if so,
// run the first tracking step with the same event.
void CDiagramController::OnZoomReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnZoomReadyRButtonUp(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomReadyRButtonUp(nFlags, point);
}
void CDiagramController::OnZoomRectStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomRectStartMouseMove(nFlags, point);
}
void CDiagramController::OnZoomRectTrackingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomRectTrackingMouseMove(nFlags, point);
}
// A release in the start state and one while tracking come in through separate handlers. No state
// is passed along, so the choice of method is what tells the zoom tool which of the two happened.
void CDiagramController::OnZoomRectStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomRectStartLButtonUp(nFlags, point);
}
void CDiagramController::OnZoomRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->zoom.OnZoomRectTrackingLButtonUp(nFlags, point);
}

// Press, move and release of a pan share the one pan object, so the move and the release can use
// what the press stored there.
void CDiagramController::OnPanReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->pan.OnPanReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnPanningMouseMove(UINT nFlags, POINT point)
{
    m_pTools->pan.OnPanningMouseMove(nFlags, point);
}
void CDiagramController::OnPanningLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->pan.OnPanningLButtonUp(nFlags, point);
}

// The answer of the placement tool is returned as it is, so a caller can tell a refused start from
// an accepted one. The template pointer is handed on without a null test here.
BOOL CDiagramController::BeginInsertSymbol(CComponent* pTemplate)
{
    return m_pTools->placement.BeginInsertSymbol(pTemplate);
}
// Drawing a symbol starts through its own entry but lives in the same placement object as
// inserting one, so the two share whatever that object holds.
BOOL CDiagramController::BeginDrawSymbol(CComponent* pTemplate)
{
    return m_pTools->placement.BeginDrawSymbol(pTemplate);
}
void CDiagramController::OnSymbolInsertReadyLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->placement.OnSymbolInsertReadyLButtonUp(nFlags, point);
}
void CDiagramController::OnSymbolDrawReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->placement.OnSymbolDrawReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnSymbolDrawStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->placement.OnSymbolDrawStartMouseMove(nFlags, point);
}
void CDiagramController::OnSymbolDrawingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->placement.OnSymbolDrawingMouseMove(nFlags, point);
}
void CDiagramController::OnSymbolDrawingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->placement.OnSymbolDrawingLButtonUp(nFlags, point);
}
// The image gesture belongs to the placement tool as well, next to the symbols, and not to the
// shape tool that serves rectangles and ellipses.
void CDiagramController::OnImageReadyLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->placement.OnImageReadyLButtonUp(nFlags, point);
}
// Takes the flags and point like a mouse handler, so a caller that ends a placement must have an
// event position to give.
void CDiagramController::EndSymbolPlacement(UINT nFlags, POINT point)
{
    m_pTools->placement.EndSymbolPlacement(nFlags, point);
}

// The pointer and rotation tools before a drag.
void CDiagramController::OnSelectButtonDown(UINT nFlags, POINT point, int nButton)
{
    // nButton travels with the press because this one entry serves more than one mouse button; the
    // select tool cannot learn the button from the method's name.
    m_pTools->select.OnSelectButtonDown(nFlags, point, nButton);
}
// The three press tests, for handle, segment and component, return a BOOL so that a caller can try
// them in turn. The order of trying is not fixed here.
BOOL CDiagramController::OnHandlePress(UINT nFlags, POINT point, int nButton)
{
    return m_pTools->select.OnHandlePress(nFlags, point, nButton);
}
BOOL CDiagramController::OnSegmentPress(UINT nFlags, POINT point, int nButton)
{
    return m_pTools->select.OnSegmentPress(nFlags, point, nButton);
}
BOOL CDiagramController::OnComponentPress(UINT nFlags, POINT point, int nButton)
{
    return m_pTools->select.OnComponentPress(nFlags, point, nButton);
}
void CDiagramController::OnSelectReadyLButtonDblClk(UINT nFlags, POINT point)
{
    m_pTools->select.OnSelectReadyLButtonDblClk(nFlags, point);
}
void CDiagramController::OnReleaseBeforeDrag(UINT nFlags, POINT point)
{
    m_pTools->select.OnReleaseBeforeDrag(nFlags, point);
}
void CDiagramController::OnSelectMouseMove(UINT nFlags, POINT point)
{
    m_pTools->select.OnSelectMouseMove(nFlags, point);
}
// The cursor tests mirror the press tests: handle, segment and component, again with a BOOL
// answer. A change to what can be pressed usually needs the matching cursor test changed too, or
// the cursor promises something else than the press does.
BOOL CDiagramController::UpdateHandleCursor(UINT nFlags, POINT point)
{
    return m_pTools->select.UpdateHandleCursor(nFlags, point);
}
BOOL CDiagramController::UpdateSegmentCursor(UINT nFlags, POINT point)
{
    return m_pTools->select.UpdateSegmentCursor(nFlags, point);
}
BOOL CDiagramController::UpdateComponentCursor(UINT nFlags, POINT point)
{
    return m_pTools->select.UpdateComponentCursor(nFlags, point);
}

// The selection rectangle has a tool of its own, rubberBand, apart from the select tool that
// handles the press before it.
void CDiagramController::OnSelectRectStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->rubberBand.OnSelectRectStartMouseMove(nFlags, point);
}
void CDiagramController::OnSelectRectTrackingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->rubberBand.OnSelectRectTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->rubberBand.OnSelectRectTrackingLButtonUp(nFlags, point);
}

// A move runs through three steps on the same object: the first mouse move, the moves that follow,
// and the release. Rotation and scaling below have the same three.
void CDiagramController::OnMoveStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->move.OnMoveStartMouseMove(nFlags, point);
}
void CDiagramController::OnMovingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->move.OnMovingMouseMove(nFlags, point);
}
void CDiagramController::OnMovingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->move.OnMovingLButtonUp(nFlags, point);
}

void CDiagramController::OnRotateStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->rotate.OnRotateStartMouseMove(nFlags, point);
}
void CDiagramController::OnRotatingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->rotate.OnRotatingMouseMove(nFlags, point);
}
void CDiagramController::OnRotatingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->rotate.OnRotatingLButtonUp(nFlags, point);
}

// The scaling handlers go to the member named resize; look there for the code of these states.
void CDiagramController::OnScaleStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->resize.OnScaleStartMouseMove(nFlags, point);
}
void CDiagramController::OnScalingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->resize.OnScalingMouseMove(nFlags, point);
}
void CDiagramController::OnScalingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->resize.OnScalingLButtonUp(nFlags, point);
}

// The vertex and control-handle drags are one drag of the vertex tool.
void CDiagramController::OnControlStartMouseMove(UINT nFlags, POINT point)
{
    // A FALSE from BeginHandleDrag means no drag is under way, so nothing may be tracked. After
    // TRUE the same event is tracked at once, so the movement that started the drag already
    // counts. The last argument, TRUE, chooses the control handle; FALSE would choose a vertex.
    if (m_pTools->vertex.BeginHandleDrag(nFlags, point, TRUE))
        OnControllingMouseMove(nFlags, point);
}
void CDiagramController::OnControllingMouseMove(UINT nFlags, POINT point)
{
    // The flag has to match the one given to BeginHandleDrag and EndHandleDrag, as the vertex tool
    // serves both kinds of drag with the same three methods.
    m_pTools->vertex.TrackHandle(nFlags, point, TRUE);
}
// Flags and release point are dropped: the tool gets just the kind of drag, so this event's
// position cannot add a last step to the offset.
void CDiagramController::OnControllingLButtonUp(UINT, POINT) { m_pTools->vertex.EndHandleDrag(TRUE); }
void CDiagramController::OnVertexMoveStartMouseMove(UINT nFlags, POINT point)
{
    // Same sequence as for a control handle, with FALSE for a vertex: begin, then track the same
    // event if the drag began.
    if (m_pTools->vertex.BeginHandleDrag(nFlags, point, FALSE))
        OnVertexMovingMouseMove(nFlags, point);
}
void CDiagramController::OnVertexMovingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->vertex.TrackHandle(nFlags, point, FALSE);
}
// As with the control handle, the release point is not passed on; FALSE ends the vertex kind of
// drag.
void CDiagramController::OnVertexMovingLButtonUp(UINT, POINT) { m_pTools->vertex.EndHandleDrag(FALSE); }
void CDiagramController::OnPortMoveStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->vertex.OnPortMoveStartMouseMove(nFlags, point);
}
void CDiagramController::OnPortMovingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->vertex.OnPortMovingMouseMove(nFlags, point);
}
void CDiagramController::OnPortMovingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->vertex.OnPortMovingLButtonUp(nFlags, point);
}
// A release before the port drag has begun needs its own path, because the press may have left
// something to undo even though nothing was moved.
void CDiagramController::OnPortMoveStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->vertex.OnPortMoveStartLButtonUp(nFlags, point);
}

void CDiagramController::OnLineReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->line.OnLineReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnLineStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->line.OnLineStartMouseMove(nFlags, point);
}
void CDiagramController::OnLineTrackingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->line.OnLineTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnLineTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->line.OnLineTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnLineStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->line.OnLineStartLButtonUp(nFlags, point);
}
// Polylines share the line object with single lines. Their methods are separate because a polyline
// takes further presses while tracking, where a single line ends with the button's release.
void CDiagramController::OnPolyReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnPolyStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyStartMouseMove(nFlags, point);
}
void CDiagramController::OnPolyTrackingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnPolyTrackingLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyTrackingLButtonDown(nFlags, point);
}
// Windows sends a double click as press, release, double click, release. The tracking press
// handler has therefore normally seen the first click of the pair before this one runs.
void CDiagramController::OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyTrackingLButtonDblClk(nFlags, point);
}
void CDiagramController::OnPolyTrackingRButtonUp(UINT nFlags, POINT point)
{
    m_pTools->line.OnPolyTrackingRButtonUp(nFlags, point);
}

// Returns the connector tool's answer, so the caller learns whether linking began; the template is
// passed on untested.
BOOL CDiagramController::BeginLink(CConnector* pTemplate) { return m_pTools->connector.BeginLink(pTemplate); }
// One entry takes the mouse moves of linking. Nothing about the stage is passed, so the connector
// tool has to know from its own or the controller's state whether a link is being drawn.
void CDiagramController::OnLinkMouseMove(UINT nFlags, POINT point)
{
    m_pTools->connector.OnLinkMouseMove(nFlags, point);
}
void CDiagramController::OnLinkReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->connector.OnLinkReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnLinkDrawingLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->connector.OnLinkDrawingLButtonDown(nFlags, point);
}
void CDiagramController::OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point)
{
    m_pTools->connector.OnLinkDrawingLButtonDblClk(nFlags, point);
}
void CDiagramController::OnLinkRButtonUp(UINT nFlags, POINT point)
{
    m_pTools->connector.OnLinkRButtonUp(nFlags, point);
}

// This overload takes a finished rectangle; the one below takes a position as two ints and the
// mouse flags. The argument list alone decides between them.
void CDiagramController::InsertOleObjectAt(const RECT& rect) { m_pTools->shape.InsertOleObjectAt(rect); }
void CDiagramController::InsertOleObjectAt(UINT nFlags, int x, int y)
{
    m_pTools->shape.InsertOleObjectAt(nFlags, x, y);
}
void CDiagramController::OnRectangleReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->shape.OnRectangleReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnRectangleStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->shape.OnRectangleStartMouseMove(nFlags, point);
}
// Goes to the shape tool in spite of its name: the rubberBand object serves the selection
// rectangle and has no part in this one.
void CDiagramController::OnRubberRectMouseMove(UINT nFlags, POINT point)
{
    m_pTools->shape.OnRubberRectMouseMove(nFlags, point);
}
void CDiagramController::OnRectangleTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnRectangleTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnRectangleStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnRectangleStartLButtonUp(nFlags, point);
}
// The ellipse has its own set of handlers, yet shares the shape object with rectangles and OLE
// objects, so a change to that object's state touches all three.
void CDiagramController::OnEllipseReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->shape.OnEllipseReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnEllipseStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->shape.OnEllipseStartMouseMove(nFlags, point);
}
void CDiagramController::OnEllipseTrackingMouseMove(UINT nFlags, POINT point)
{
    m_pTools->shape.OnEllipseTrackingMouseMove(nFlags, point);
}
void CDiagramController::OnEllipseTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnEllipseTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnEllipseStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnEllipseStartLButtonUp(nFlags, point);
}
void CDiagramController::OnOleObjectReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->shape.OnOleObjectReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnOleObjectStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->shape.OnOleObjectStartMouseMove(nFlags, point);
}
void CDiagramController::OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnOleObjectTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnOleObjectStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->shape.OnOleObjectStartLButtonUp(nFlags, point);
}

void CDiagramController::OnTextReadyLButtonDown(UINT nFlags, POINT point)
{
    m_pTools->text.OnTextReadyLButtonDown(nFlags, point);
}
void CDiagramController::OnTextStartMouseMove(UINT nFlags, POINT point)
{
    m_pTools->text.OnTextStartMouseMove(nFlags, point);
}
// The text tool also separates a release after tracking from one in the start state, so a plain
// click and a dragged frame can be treated differently.
void CDiagramController::OnTextTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->text.OnTextTrackingLButtonUp(nFlags, point);
}
void CDiagramController::OnTextStartLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->text.OnTextStartLButtonUp(nFlags, point);
}

// The hover is forwarded like a gesture step although no button is down; the release below goes to
// the same snapPoint object.
void CDiagramController::OnSnapPointReadyMouseMove(UINT nFlags, POINT point)
{
    m_pTools->snapPoint.OnSnapPointReadyMouseMove(nFlags, point);
}
void CDiagramController::OnSnapPointReadyLButtonUp(UINT nFlags, POINT point)
{
    m_pTools->snapPoint.OnSnapPointReadyLButtonUp(nFlags, point);
}

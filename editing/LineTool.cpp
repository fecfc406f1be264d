/*
 * Turns mouse input into new line, polyline, polygon and curve components. The press point, the
 * vertices and the last feedback point live in the controller's m_gesture, and the controller's
 * state tells which tool runs and how far it is. A gesture goes from Ready through Start to
 * Tracking. Drawing the feedback again at m_ptLastRubber removes it, so erasing and drawing must
 * alternate. A finished shape goes to InsertNew, then the controller returns to selecting.
 */
#include "editing/LineTool.h"

#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/LineComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/SnapPoint.h"

namespace {

// The four point tools share their handlers; each has three states in a row
// starting at its Ready state.
enum class PolyKind { Polyline, Polygon, Curve, ClosedCurve };

// Divides the distance from PolylineReady by the three states of a tool: distance 4, the polygon's
// Start state, gives 4 / 3 = 1, Polygon. States before the range count as Polyline and those after
// it as ClosedCurve, so the result is a valid index into the tables below.
PolyKind PolyKindOf(ControllerState state)
{
    const int n = static_cast<int>(state) - static_cast<int>(ControllerState::PolylineReady);
    return static_cast<PolyKind>(n < 0 ? 0 : (n / 3 > 3 ? 3 : n / 3));
}

// The inverse of PolyKindOf; nStep is 0 for Ready, 1 for Start, 2 for Tracking. Curve with step 2
// lies 3 * 2 + 2 = 8 states after PolylineReady.
ControllerState PolyState(PolyKind kind, int nStep)
{
    return static_cast<ControllerState>(static_cast<int>(ControllerState::PolylineReady) + 3 * static_cast<int>(kind) +
                                        nStep);
}

// Both tables are indexed by PolyKind, so their order must follow the enum.
const UINT kPolyCursors[] = {IDC_POLYLINE_TOOL, IDC_POLYGON_TOOL, IDC_CURVE_TOOL, IDC_CLOSED_CURVE_TOOL};
const int kPolyMinPoints[] = {2, 3, 2, 2};

} // namespace

void CLineTool::OnLineReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::LineStart); }

// The press becomes a line only when the mouse moves. The anchor is clamped and snapped before its
// device point is derived, so the rubber line starts where the finished line will.
void CLineTool::OnLineStartMouseMove(UINT, POINT)
{
    SendStatusSelection(nullptr);
    ClampLogical(&m_controller.m_gesture.m_ptPressLogical);
    m_controller.m_gesture.m_ptPressLogical = SnapLogical(m_controller.m_gesture.m_ptPressLogical);
    m_controller.m_gesture.m_ptPressDevice = m_controller.m_gesture.m_ptPressLogical;
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptPressDevice, 1);
    m_controller.BeginCapture();
    m_controller.SetState(ControllerState::LineTracking);
    m_controller.DrawRubberLine(m_controller.m_gesture.m_ptPressDevice.x, m_controller.m_gesture.m_ptPressDevice.y);
}

void CLineTool::OnLineTrackingMouseMove(UINT nFlags, POINT point)
{
    point = SnapDevice(point);
    m_controller.DrawRubberLine(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToAxis(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DrawRubberLine(point.x, point.y);
}

void CLineTool::OnLineTrackingLButtonUp(UINT nFlags, POINT point)
{
    // The round trip through logical coordinates limits the end point before Shift constrains it;
    // it is snapped only once it is logical again, below.
    m_controller.DeviceToLogical(&point, 1);
    ClampLogical(&point);
    m_controller.LogicalToDevice(&point, 1);
    m_controller.EndCapture();
    m_controller.DrawRubberLine(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToAxis(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DeviceToLogical(&point, 1);
    const POINT ends[2] = {m_controller.m_gesture.m_ptPressLogical, SnapLogical(point)};
    CLineComponent* pLine = new CLineComponent;
    CRefPtr<CLineComponent> held(pLine);
    pLine->Create(ends, 2);
    InsertNew(pLine);
    m_controller.ReturnToSelect();
}

// A click without a move makes no line and leaves the tool ready again.
void CLineTool::OnLineStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetState(ControllerState::LineReady);
    m_controller.SetToolCursor(IDC_LINE_TOOL);
}

void CLineTool::DrawPolyFeedback(POINT device)
{
    switch (PolyKindOf(m_controller.m_state)) {
    case PolyKind::Polyline:
        m_controller.DrawRubberPolyline(device.x, device.y);
        break;
    case PolyKind::Polygon:
        m_controller.DrawRubberPolygon(device.x, device.y);
        break;
    default:
        m_controller.DrawRubberCurve(device.x, device.y);
        break;
    }
}

// The press gives the first vertex. The list is emptied here because the double click handler does
// not empty it itself.
void CLineTool::OnPolyReadyLButtonDown(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_controller.m_state);
    m_controller.m_gesture.m_points.clear();
    m_controller.m_gesture.m_points.push_back(SnapLogical(m_controller.m_gesture.m_ptPressLogical));
    // The figure of a single point is empty: it is drawn from the first
    // move on, so that nothing of it can stay behind on the screen.
    m_controller.m_gesture.m_ptLastRubber = m_controller.m_gesture.m_points.front();
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptLastRubber, 1);
    m_controller.SetState(PolyState(kind, 1));
}

void CLineTool::OnPolyStartMouseMove(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_controller.m_state);
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.m_gesture.m_ptPressLogical = SnapLogical(m_controller.m_gesture.m_ptPressLogical);
    // Only the straight-edged kinds have their anchor clamped; curves keep the snapped point.
    if (kind == PolyKind::Polyline || kind == PolyKind::Polygon)
        ClampLogical(&m_controller.m_gesture.m_ptPressLogical);
    m_controller.m_gesture.m_ptPressDevice = m_controller.m_gesture.m_ptPressLogical;
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptPressDevice, 1);
    m_controller.SetState(PolyState(kind, 2));
    DrawPolyFeedback(m_controller.m_gesture.m_ptPressDevice);
}

// Leaves the screen without the figure, so a caller must draw it again with the point answered
// here. The Shift base is the last vertex, converted to device pixels like the mouse point.
POINT CLineTool::NextPolyPoint(UINT nFlags, POINT point)
{
    point = SnapDevice(point);
    DrawPolyFeedback(m_controller.m_gesture.m_ptLastRubber);
    if ((nFlags & MK_SHIFT) && !m_controller.m_gesture.m_points.empty()) {
        POINT base = m_controller.m_gesture.m_points.back();
        m_controller.LogicalToDevice(&base, 1);
        m_controller.ConstrainToAxis(&base, &point);
    }
    return point;
}

void CLineTool::OnPolyTrackingMouseMove(UINT nFlags, POINT point) { DrawPolyFeedback(NextPolyPoint(nFlags, point)); }

void CLineTool::OnPolyTrackingLButtonDown(UINT nFlags, POINT point)
{
    point = NextPolyPoint(nFlags, point);
    POINT logical = point;
    m_controller.DeviceToLogical(&logical, 1);
    // Added between the erase in NextPolyPoint and the redraw: the old figure has to be removed
    // with the vertices it was drawn with.
    m_controller.m_gesture.m_points.push_back(logical);
    DrawPolyFeedback(point);
}

// Windows sends a button-down for the first click of a double click, so the last vertex is already
// in the list and none is added here. For a polygon, press, click and double click give three
// vertices.
void CLineTool::OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point)
{
    const PolyKind kind = PolyKindOf(m_controller.m_state);
    m_controller.EndCapture();
    // Too few vertices, such as 2 for a polygon, cancel the figure. The state is unchanged at this
    // point, so the cancel handler can tell whether there is feedback to erase.
    if (static_cast<int>(m_controller.m_gesture.m_points.size()) < kPolyMinPoints[static_cast<int>(kind)]) {
        m_controller.OnPolyTrackingRButtonUp(nFlags, point);
        return;
    }
    DrawPolyFeedback(m_controller.m_gesture.m_ptLastRubber);
    CPointArray points;
    for (const POINT& vertex : m_controller.m_gesture.m_points)
        points.Add(vertex);
    CComponent* pShape = nullptr;
    switch (kind) {
    case PolyKind::Polyline: {
        CPolylineComponent* pPolyline = new CPolylineComponent;
        pPolyline->Create(&points);
        pShape = pPolyline;
        break;
    }
    case PolyKind::Polygon: {
        CPolygonComponent* pPolygon = new CPolygonComponent;
        pPolygon->Create(&points);
        pShape = pPolygon;
        break;
    }
    case PolyKind::Curve: {
        // Points that complete no Bezier segment are dropped by the curve;
        // two or three points leave a curve of one vertex.
        CCurveComponent* pCurve = new CCurveComponent;
        pCurve->Create(&points);
        pShape = pCurve;
        break;
    }
    case PolyKind::ClosedCurve: {
        CClosedCurveComponent* pClosed = new CClosedCurveComponent;
        pClosed->Create(&points);
        pShape = pClosed;
        break;
    }
    }
    InsertNew(pShape);
    m_controller.ReturnToSelect();
}

void CLineTool::OnPolyTrackingRButtonUp(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_controller.m_state);
    m_controller.EndCapture();
    // Only Tracking has a figure on the screen; in Start nothing has been drawn yet, and drawing
    // now would leave a figure behind.
    if (m_controller.m_state == PolyState(kind, 2))
        DrawPolyFeedback(m_controller.m_gesture.m_ptLastRubber);
    m_controller.m_gesture.m_points.clear();
    m_controller.SetState(PolyState(kind, 0));
    m_controller.SetToolCursor(kPolyCursors[static_cast<int>(kind)]);
}

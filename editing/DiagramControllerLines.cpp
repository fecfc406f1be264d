// The tools that make components from points: the line (dragged), the
// polyline, polygon, curve and closed curve (clicked point by point, ended by
// a double click) and the connector tools, which draw a connector from a
// port through bend points to another port.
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

// Turns a state into its tool by counting in threes from PolylineReady: seven states further on, 7
// / 3 gives 2, which is Curve. A state before the range gives Polyline and one past it gives
// ClosedCurve, so the result can always index the four-entry tables below.
PolyKind PolyKindOf(ControllerState state)
{
    const int n = static_cast<int>(state) - static_cast<int>(ControllerState::PolylineReady);
    return static_cast<PolyKind>(n < 0 ? 0 : (n / 3 > 3 ? 3 : n / 3));
}

// The inverse of PolyKindOf: step 0 is ready, 1 is pressed but not yet moved, 2 is tracking. Curve
// at step 1 is PolylineReady + 7. This holds only while the twelve states stay consecutive and in
// the order of PolyKind.
ControllerState PolyState(PolyKind kind, int nStep)
{
    return static_cast<ControllerState>(static_cast<int>(ControllerState::PolylineReady) + 3 * static_cast<int>(kind) +
                                        nStep);
}

// Both tables are indexed by PolyKind, so their entries must follow its order.
const UINT kPolyCursors[] = {IDC_POLYLINE_TOOL, IDC_POLYGON_TOOL, IDC_CURVE_TOOL, IDC_CLOSED_CURVE_TOOL};
const int kPolyMinPoints[] = {2, 3, 2, 2};

} // namespace

// ---- Line ----

void CDiagramController::OnLineReadyLButtonDown(UINT, POINT) { SetState(ControllerState::LineStart); }

// The first move after the press turns it into a drag. The start is clamped and snapped in logical
// units and then converted back to device units, so that the rubber line begins exactly where the
// finished line will.
void CDiagramController::OnLineStartMouseMove(UINT, POINT)
{
    SendStatusSelection(nullptr);
    ClampLogical(&m_ptPressLogical);
    m_ptPressLogical = SnapLogical(m_ptPressLogical);
    m_ptPressDevice = m_ptPressLogical;
    LogicalToDevice(&m_ptPressDevice, 1);
    BeginCapture();
    SetState(ControllerState::LineTracking);
    DrawRubberLine(m_ptPressDevice.x, m_ptPressDevice.y);
}

void CDiagramController::OnLineTrackingMouseMove(UINT nFlags, POINT point)
{
    point = SnapDevice(point);
    // Drawing the same line a second time takes it off the screen, so the old line has to be drawn
    // again at its last end before the new one appears.
    DrawRubberLine(m_ptLastRubber.x, m_ptLastRubber.y);
    // The axis constraint comes after snapping, so with Shift held the line stays straight even
    // where that leaves the grid.
    if (nFlags & MK_SHIFT)
        ConstrainToAxis(&m_ptPressDevice, &point);
    DrawRubberLine(point.x, point.y);
}

void CDiagramController::OnLineTrackingLButtonUp(UINT nFlags, POINT point)
{
    // The point changes units several times because clamping and snapping work in logical units,
    // while the Shift constraint measures against the press point in device units.
    DeviceToLogical(&point, 1);
    ClampLogical(&point);
    LogicalToDevice(&point, 1);
    EndCapture();
    // The line on the screen ends at the last tracked point, not at the release point, so that is
    // where it must be erased.
    DrawRubberLine(m_ptLastRubber.x, m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        ConstrainToAxis(&m_ptPressDevice, &point);
    DeviceToLogical(&point, 1);
    const POINT ends[2] = {m_ptPressLogical, SnapLogical(point)};
    CLineComponent* pLine = new CLineComponent;
    // Holds a reference until the method returns, so that pLine stays valid throughout the
    // insertion.
    CRefPtr<CLineComponent> held(pLine);
    pLine->Create(ends, 2);
    InsertNew(pLine);
    ReturnToSelect();
}

// A press released before any move makes no line; the tool goes back to its ready state and stays
// active.
void CDiagramController::OnLineStartLButtonUp(UINT, POINT)
{
    EndCapture();
    SetState(ControllerState::LineReady);
    SetToolCursor(IDC_LINE_TOOL);
}

// ---- Polyline, polygon, curve and closed curve ----

void CDiagramController::DrawPolyFeedback(POINT device)
{
    // The figure depends on m_state and m_points as well as on the point. An erasing call must
    // therefore come before either changes, or it draws a different figure and leaves remains of
    // the old one. Both curve tools share the default case.
    switch (PolyKindOf(m_state)) {
    case PolyKind::Polyline:
        DrawRubberPolyline(device.x, device.y);
        break;
    case PolyKind::Polygon:
        DrawRubberPolygon(device.x, device.y);
        break;
    default:
        DrawRubberCurve(device.x, device.y);
        break;
    }
}

void CDiagramController::OnPolyReadyLButtonDown(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_state);
    m_points.clear();
    m_points.push_back(SnapLogical(m_ptPressLogical));
    // The figure of a single point is empty: it is drawn from the first
    // move on, so that nothing of it can stay behind on the screen.
    m_ptLastRubber = m_points.front();
    // The vertices in m_points are logical, whereas the last rubber point is kept in device units.
    LogicalToDevice(&m_ptLastRubber, 1);
    SetState(PolyState(kind, 1));
}

void CDiagramController::OnPolyStartMouseMove(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_state);
    SendStatusSelection(nullptr);
    BeginCapture();
    m_ptPressLogical = SnapLogical(m_ptPressLogical);
    if (kind == PolyKind::Polyline || kind == PolyKind::Polygon)
        ClampLogical(&m_ptPressLogical);
    m_ptPressDevice = m_ptPressLogical;
    LogicalToDevice(&m_ptPressDevice, 1);
    SetState(PolyState(kind, 2));
    // Leaves one figure on the screen, which the next call of NextPolyPoint erases.
    DrawPolyFeedback(m_ptPressDevice);
}

// Erases the current figure and returns the next point, snapped and, with Shift, constrained, in
// device units. The caller has to draw the feedback again, or the figure stays off the screen.
POINT CDiagramController::NextPolyPoint(UINT nFlags, POINT point)
{
    point = SnapDevice(point);
    DrawPolyFeedback(m_ptLastRubber);
    if ((nFlags & MK_SHIFT) && !m_points.empty()) {
        // Shift constrains against the last vertex placed, not against the first press.
        POINT base = m_points.back();
        LogicalToDevice(&base, 1);
        ConstrainToAxis(&base, &point);
    }
    return point;
}

void CDiagramController::OnPolyTrackingMouseMove(UINT nFlags, POINT point)
{
    DrawPolyFeedback(NextPolyPoint(nFlags, point));
}

void CDiagramController::OnPolyTrackingLButtonDown(UINT nFlags, POINT point)
{
    // The old figure is erased in here, before the new vertex joins m_points; with the vertex
    // already added, the erasing pass would not match what was drawn.
    point = NextPolyPoint(nFlags, point);
    POINT logical = point;
    DeviceToLogical(&logical, 1);
    m_points.push_back(logical);
    DrawPolyFeedback(point);
}

// Windows sends a double click after an ordinary button-down for its first click, so the last
// vertex is already in m_points and none is added here.
void CDiagramController::OnPolyTrackingLButtonDblClk(UINT nFlags, POINT point)
{
    const PolyKind kind = PolyKindOf(m_state);
    EndCapture();
    // Too few vertices cancel the figure. A press and one double click elsewhere give two points:
    // enough for a polyline, but a polygon needs three and is dropped.
    if (static_cast<int>(m_points.size()) < kPolyMinPoints[static_cast<int>(kind)]) {
        OnPolyTrackingRButtonUp(nFlags, point);
        return;
    }
    // Needs the tool's state and the vertices still in place, so it comes before the insertion and
    // the return to the select tool.
    DrawPolyFeedback(m_ptLastRubber);
    CPointArray points;
    for (const POINT& vertex : m_points)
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
    ReturnToSelect();
}

// Cancels the figure but keeps the tool: the state returns to the ready step of the same kind.
// OnPolyTrackingLButtonDblClk also ends here when it has too few points.
void CDiagramController::OnPolyTrackingRButtonUp(UINT, POINT)
{
    const PolyKind kind = PolyKindOf(m_state);
    EndCapture();
    // Only the tracking step has drawn a figure; at step 1 this would put one on the screen
    // instead of removing it. The vertices are cleared afterwards because the erasing pass needs
    // them.
    if (m_state == PolyState(kind, 2))
        DrawPolyFeedback(m_ptLastRubber);
    m_points.clear();
    SetState(PolyState(kind, 0));
    SetToolCursor(kPolyCursors[static_cast<int>(kind)]);
}

// ---- Connector tools ----

BOOL CDiagramController::IsUsablePort(CSnapPoint* pPort)
{
    // Both ports must accept each other. The port under drag is the connector's source end until
    // the first port is pressed and its target end from then on, so the same test serves both
    // ends.
    return pPort && m_pPortUnderDrag && pPort->CanConnectTo(m_pPortUnderDrag) && m_pPortUnderDrag->CanConnectTo(pPort);
}

// Takes device units, unlike FindGesturePort, which expects a logical point.
CSnapPoint* CDiagramController::FindUsablePort(POINT device)
{
    if (!m_pViewport)
        return nullptr;
    DeviceToLogical(&device, 1);
    CSnapPoint* pPort = FindGesturePort(device);
    return IsUsablePort(pPort) ? pPort : nullptr;
}

CGesturePortFinder* CDiagramController::GetGesturePorts()
{
    // Scanning every top-level symbol on each mouse move is slow in a large
    // diagram; the finder files them once for the whole gesture.
    if (!m_pGesturePorts && m_pViewport)
        m_pGesturePorts.reset(new CGesturePortFinder(m_pViewport));
    return m_pGesturePorts.get();
}

CSnapPoint* CDiagramController::FindGesturePort(POINT logical)
{
    CGesturePortFinder* pFinder = GetGesturePorts();
    return pFinder ? pFinder->Find(logical.x, logical.y, m_nPortTolerance) : nullptr;
}

// Arms the connector tool with the connector to be drawn. A null template still enters the ready
// state, but the result is FALSE and the mouse handlers then do nothing.
BOOL CDiagramController::BeginLink(CConnector* pTemplate)
{
    SetTemplate(pTemplate);
    if (pTemplate)
        ApplyDefaultProperties(pTemplate);
    SetState(ControllerState::LinkReady);
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
    m_pPortUnderDrag = pTemplate ? pTemplate->GetEndPort(CConnector::SourceEnd) : nullptr;
    m_points.clear();
    SetToolCursor(IDC_CONNECTOR_TOOL);
    // The call in the condition also creates the finder, which is why m_pGesturePorts can be used
    // directly on the next line.
    if (pTemplate && GetGesturePorts())
        m_pGesturePorts->Prepare(m_nPortTolerance);
    return pTemplate != nullptr;
}

// Serves the tool before and after the source is chosen. While m_points is empty only the cursor
// changes, showing whether a usable port lies under the mouse; after that the rubber line follows
// too.
void CDiagramController::OnLinkMouseMove(UINT nFlags, POINT point)
{
    if (!m_pTemplate)
        return;
    CSnapPoint* pPort = FindUsablePort(point);
    POINT portLogical = {0, 0};
    if (pPort) {
        // Over a usable port the line's end jumps to the port's own position, and snapping is
        // skipped.
        portLogical = pPort->GetPosition();
        point = portLogical;
        LogicalToDevice(&point, 1);
        SetToolCursor(IDC_CONNECTOR_PORT);
    } else {
        point = SnapDevice(point);
        SetToolCursor(IDC_CONNECTOR_TOOL);
    }
    if (m_points.empty())
        return;
    // Has to precede the Shift handling, which can move the last bend point and so change the
    // figure to be erased.
    DrawRubberPolyline(m_ptLastRubber.x, m_ptLastRubber.y);
    if (nFlags & MK_SHIFT) {
        if (pPort && m_points.size() > 1) {
            // The last bend point moves onto the port's horizontal or
            // vertical, so that the final segment runs straight into it.
            ConstrainToAxis(&portLogical, &m_points.back());
        } else {
            POINT base = m_points.back();
            LogicalToDevice(&base, 1);
            ConstrainToAxis(&base, &point);
        }
    }
    DrawRubberPolyline(point.x, point.y);
}

void CDiagramController::OnLinkReadyLButtonDown(UINT, POINT point)
{
    if (!m_pTemplate || !m_pViewport)
        return;
    POINT logical = point;
    DeviceToLogical(&logical, 1);
    CSnapPoint* pPort = FindGesturePort(logical);
    m_pLinkSource = pPort;
    m_pLinkTarget = nullptr;
    if (!IsUsablePort(pPort))
        return;
    m_pHitComponent = pPort->GetOwner();
    m_points.clear();
    // The path starts at the port's position, not at the place of the click, which may be off by
    // the port tolerance.
    m_points.push_back(pPort->GetPosition());
    // The connect command joins the ends when the connector is finished;
    // joined any earlier, a cancelled connector would leave its joint
    // behind in the symbol.
    m_pPortUnderDrag = static_cast<CConnector*>(m_pTemplate.Get())->GetEndPort(CConnector::TargetEnd);
    SetState(ControllerState::LinkDrawing);
    BeginCapture();
    POINT device = m_points.front();
    LogicalToDevice(&device, 1);
    // Draws a figure of no length, so that the first move has something to erase.
    DrawRubberPolyline(device.x, device.y);
}

void CDiagramController::OnLinkDrawingLButtonDown(UINT nFlags, POINT point)
{
    // Erased first in either case: a click on a port finishes the connector and needs no rubber
    // line, and a click elsewhere draws a new one with the added bend.
    DrawRubberPolyline(m_ptLastRubber.x, m_ptLastRubber.y);
    if (CSnapPoint* pPort = FindUsablePort(point)) {
        m_pLinkTarget = pPort;
        POINT position = pPort->GetPosition();
        // With only the source point present nothing is moved, since that point has to stay on its
        // port.
        if ((nFlags & MK_SHIFT) && m_points.size() > 1)
            ConstrainToAxis(&position, &m_points.back());
        m_points.push_back(position);
        EndCapture();
        FinishLink();
        return;
    }
    point = SnapDevice(point);
    if ((nFlags & MK_SHIFT) && !m_points.empty()) {
        POINT base = m_points.back();
        LogicalToDevice(&base, 1);
        ConstrainToAxis(&base, &point);
    }
    POINT logical = point;
    DeviceToLogical(&logical, 1);
    m_points.push_back(logical);
    DrawRubberPolyline(point.x, point.y);
}

// Ends the connector away from a port. The first click of the pair has already added the last
// point and m_pLinkTarget is still null, so no target port is passed on for that end.
void CDiagramController::OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point)
{
    EndCapture();
    // A double click on the source port arrives here with that port's point alone, which makes no
    // connector.
    if (m_points.size() < 2) {
        OnLinkRButtonUp(nFlags, point);
        return;
    }
    DrawRubberPolyline(m_ptLastRubber.x, m_ptLastRubber.y);
    FinishLink();
}

// Hands the drawn path and its ports to ConnectEndTo and puts the tool away. Callers must have
// ended the capture and erased the rubber line already.
void CDiagramController::FinishLink()
{
    CConnector* pConnector = static_cast<CConnector*>(m_pTemplate.Get());
    if (pConnector && m_points.size() >= 2) {
        if (dynamic_cast<CCurveConnectorLine*>(pConnector->GetPathLine())) {
            // A curve connector keeps its ends and one corner between them,
            // its control point, whatever bends were clicked.
            const POINT first = m_points.front();
            const POINT last = m_points.back();
            // Ends at (10, 20) and (90, 70) get their control point at (10, 70): the x of the
            // first and the y of the last.
            m_points = {first, POINT{first.x, last.y}, last};
        }
        ConnectEndTo(pConnector, m_points.data(), static_cast<int>(m_points.size()), m_pLinkSource, m_pLinkTarget);
    }
    ReturnToSelect();
    // The template is let go only after ConnectEndTo has used it. The port under drag belongs to
    // that template, so its pointer is cleared along with it.
    SetTemplate(nullptr);
    m_pPortUnderDrag = nullptr;
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
}

// Cancels the connector. No port has been joined yet, so erasing the line and dropping the
// pointers is enough. Unlike the point tools, this one returns to the select tool.
void CDiagramController::OnLinkRButtonUp(UINT, POINT)
{
    EndCapture();
    if (!m_points.empty()) {
        DrawRubberPolyline(m_ptLastRubber.x, m_ptLastRubber.y);
        m_points.clear();
    }
    ReturnToSelect();
    SetTemplate(nullptr);
    m_pPortUnderDrag = nullptr;
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
}

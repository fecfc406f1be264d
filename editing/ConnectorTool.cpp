/*
 * Draws a connector from clicks. BeginLink puts the controller into LinkReady with a template; a
 * press on a usable port enters LinkDrawing and stores the first point, and further presses add
 * bends until a port, a double click or the right button ends the gesture. Points are collected in
 * the controller's gesture in logical coordinates, while the mouse and the rubber line use device
 * coordinates. A handler that changes the points of a line already shown first repeats it at its
 * last position, because that takes the old line away only while the points are still those it was
 * drawn with.
 */
#include "editing/ConnectorTool.h"

#include "editing/DiagramController.h"
#include "editing/GesturePorts.h"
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

// Forgets the two ports only; the template, the points and the controller's state are left as they
// are.
void CConnectorTool::Cancel() { m_pLinkSource = m_pLinkTarget = nullptr; }

// A null template still enters LinkReady, but the move and first-press handlers return at once
// without one, and the result is FALSE.
BOOL CConnectorTool::BeginLink(CConnector* pTemplate)
{
    m_controller.SetTemplate(pTemplate);
    if (pTemplate)
        m_controller.ApplyDefaultProperties(pTemplate);
    m_controller.SetState(ControllerState::LinkReady);
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
    // The source end is the one being placed until the first press, when OnLinkReadyLButtonDown
    // puts the target end here.
    Ports().m_pPortUnderDrag = pTemplate ? pTemplate->GetEndPort(CConnector::SourceEnd) : nullptr;
    m_controller.m_gesture.m_points.clear();
    m_controller.SetToolCursor(IDC_CONNECTOR_TOOL);
    if (pTemplate && Ports().GetGesturePorts())
        Ports().m_pGesturePorts->Prepare(Ports().m_nPortTolerance);
    return pTemplate != nullptr;
}

void CConnectorTool::OnLinkMouseMove(UINT nFlags, POINT point)
{
    if (!m_controller.m_pTemplate)
        return;
    CSnapPoint* pPort = Ports().FindUsablePort(point);
    POINT portLogical = {0, 0};
    if (pPort) {
        // Over a port the rubber line ends at the port's own position, not at the snapped mouse
        // position.
        portLogical = pPort->GetPosition();
        point = portLogical;
        m_controller.LogicalToDevice(&point, 1);
        m_controller.SetToolCursor(IDC_CONNECTOR_PORT);
    } else {
        point = SnapDevice(point);
        m_controller.SetToolCursor(IDC_CONNECTOR_TOOL);
    }
    if (m_controller.m_gesture.m_points.empty())
        return;
    m_controller.DrawRubberPolyline(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT) {
        // The first point is the source port's position and must stay, so a bend is moved only
        // when there are two points or more; otherwise Shift constrains the moving end.
        if (pPort && m_controller.m_gesture.m_points.size() > 1) {
            // The last bend point moves onto the port's horizontal or
            // vertical, so that the final segment runs straight into it.
            m_controller.ConstrainToAxis(&portLogical, &m_controller.m_gesture.m_points.back());
        } else {
            POINT base = m_controller.m_gesture.m_points.back();
            // Both arguments must be in the same coordinates, and point is in device ones.
            m_controller.LogicalToDevice(&base, 1);
            m_controller.ConstrainToAxis(&base, &point);
        }
    }
    m_controller.DrawRubberPolyline(point.x, point.y);
}

void CConnectorTool::OnLinkReadyLButtonDown(UINT, POINT point)
{
    if (!m_controller.m_pTemplate || !m_controller.m_pViewport)
        return;
    POINT logical = point;
    m_controller.DeviceToLogical(&logical, 1);
    CSnapPoint* pPort = Ports().FindGesturePort(logical);
    m_pLinkSource = pPort;
    m_pLinkTarget = nullptr;
    // A miss leaves the state at LinkReady, so the next press can try again.
    if (!Ports().IsUsablePort(pPort))
        return;
    m_controller.m_gesture.m_pHitComponent = pPort->GetOwner();
    m_controller.m_gesture.m_points.clear();
    m_controller.m_gesture.m_points.push_back(pPort->GetPosition());
    // The connect command joins the ends when the connector is finished;
    // joined any earlier, a cancelled connector would leave its joint
    // behind in the symbol.
    Ports().m_pPortUnderDrag =
        static_cast<CConnector*>(m_controller.m_pTemplate.Get())->GetEndPort(CConnector::TargetEnd);
    m_controller.SetState(ControllerState::LinkDrawing);
    m_controller.BeginCapture();
    POINT device = m_controller.m_gesture.m_points.front();
    m_controller.LogicalToDevice(&device, 1);
    m_controller.DrawRubberPolyline(device.x, device.y);
}

void CConnectorTool::OnLinkDrawingLButtonDown(UINT nFlags, POINT point)
{
    m_controller.DrawRubberPolyline(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (CSnapPoint* pPort = Ports().FindUsablePort(point)) {
        m_pLinkTarget = pPort;
        POINT position = pPort->GetPosition();
        // The bend gives way here, not the new end, which has to stay on the port.
        if ((nFlags & MK_SHIFT) && m_controller.m_gesture.m_points.size() > 1)
            m_controller.ConstrainToAxis(&position, &m_controller.m_gesture.m_points.back());
        m_controller.m_gesture.m_points.push_back(position);
        m_controller.EndCapture();
        FinishLink();
        return;
    }
    point = SnapDevice(point);
    // Shift is applied after snapping, so that snapping cannot pull the segment off its axis
    // again.
    if ((nFlags & MK_SHIFT) && !m_controller.m_gesture.m_points.empty()) {
        POINT base = m_controller.m_gesture.m_points.back();
        m_controller.LogicalToDevice(&base, 1);
        m_controller.ConstrainToAxis(&base, &point);
    }
    POINT logical = point;
    m_controller.DeviceToLogical(&logical, 1);
    m_controller.m_gesture.m_points.push_back(logical);
    m_controller.DrawRubberPolyline(point.x, point.y);
}

void CConnectorTool::OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point)
{
    m_controller.EndCapture();
    // The first press of the double click has already added its point, so none is added here. A
    // double click on the source port leaves a single point, which makes no line, and is dropped
    // like a right click.
    if (m_controller.m_gesture.m_points.size() < 2) {
        m_controller.OnLinkRButtonUp(nFlags, point);
        return;
    }
    m_controller.DrawRubberPolyline(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    FinishLink();
}

void CConnectorTool::FinishLink()
{
    CConnector* pConnector = static_cast<CConnector*>(m_controller.m_pTemplate.Get());
    if (pConnector && m_controller.m_gesture.m_points.size() >= 2) {
        if (dynamic_cast<CCurveConnectorLine*>(pConnector->GetPathLine())) {
            // A curve connector keeps its ends and one corner between them,
            // its control point, whatever bends were clicked.
            const POINT first = m_controller.m_gesture.m_points.front();
            const POINT last = m_controller.m_gesture.m_points.back();
            // Points (10,10), (40,20), (80,60) become (10,10), (10,60), (80,60).
            m_controller.m_gesture.m_points = {first, POINT{first.x, last.y}, last};
        }
        // After a double click m_pLinkTarget is still null, which leaves that end free.
        m_controller.ConnectEndTo(pConnector, m_controller.m_gesture.m_points.data(),
                                  static_cast<int>(m_controller.m_gesture.m_points.size()), m_pLinkSource,
                                  m_pLinkTarget);
    }
    m_controller.ReturnToSelect();
    // pConnector is a plain pointer out of m_pTemplate, so the template is let go only after the
    // connection is made.
    m_controller.SetTemplate(nullptr);
    Ports().m_pPortUnderDrag = nullptr;
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
}

void CConnectorTool::OnLinkRButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    if (!m_controller.m_gesture.m_points.empty()) {
        m_controller.DrawRubberPolyline(m_controller.m_gesture.m_ptLastRubber.x,
                                        m_controller.m_gesture.m_ptLastRubber.y);
        m_controller.m_gesture.m_points.clear();
    }
    m_controller.ReturnToSelect();
    m_controller.SetTemplate(nullptr);
    Ports().m_pPortUnderDrag = nullptr;
    m_pLinkSource = nullptr;
    m_pLinkTarget = nullptr;
}

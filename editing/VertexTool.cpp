/*
 * Drags a single point of a component: a vertex, a control handle or a connector's end. A drag
 * captures the mouse, makes tracking copies and then moves only their feedback; the component
 * itself changes at the release, through one controller command given the last stored offset. That
 * offset, the pressed handle and the work list live in the controller's gesture state. A connector
 * end additionally has its connection taken out during the drag, and each way out of the drag,
 * release or cancel, must put it back.
 */
#include "editing/VertexTool.h"

#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/GesturePorts.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/Connection.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// The drag's offset from the press point to the logical point; with Shift
// the smaller of the two becomes 0. False when the drag has that offset
// already.
bool NewOffset(const CGestureState& gesture, UINT nFlags, POINT logical, int* pdx, int* pdy)
{
    *pdx = logical.x - gesture.m_ptPressLogical.x;
    *pdy = logical.y - gesture.m_ptPressLogical.y;
    // An offset of (30, 12) becomes (30, 0). With equal sizes, as in (10, 10), the vertical part
    // is kept.
    if (nFlags & MK_SHIFT) {
        if (std::abs(*pdy) < std::abs(*pdx))
            *pdy = 0;
        else
            *pdx = 0;
    }
    // Compared after the Shift rule, so pressing Shift can change the offset even when the mouse
    // stays in place.
    return *pdx != gesture.m_nMoveDx || *pdy != gesture.m_nMoveDy;
}

} // namespace

void CVertexTool::Cancel()
{
    // A connector end dragged off its port gets its connection back: the
    // drag only took it out of the connector's list for its duration.
    if (!m_pHeldConnection)
        return;
    // The connector is looked up in the work list that StartHandleDrag filled, so Cancel has to
    // run before that list is emptied.
    for (int i = 0; i < m_controller.m_gesture.m_workList.GetSize(); ++i) {
        if (CSymbolComponent* pConnector = dynamic_cast<CSymbolComponent*>(m_controller.m_gesture.m_workList[i])) {
            pConnector->AddConnection(m_pHeldConnection.Get());
            break;
        }
    }
    // Dropping the reference makes a second call do nothing, so the connection is not added twice.
    m_pHeldConnection = CRefPtr<CConnection>();
}

// nKind is 2 for a control handle and 1 for a vertex; it selects both the feedback and the handle
// whose position is read.
void CVertexTool::StartHandleDrag(UINT, POINT, int nKind, ControllerState next)
{
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.m_gesture.m_workList.RemoveAll();
    m_controller.m_gesture.m_workList.Add(m_controller.m_gesture.m_pHitComponent);
    m_controller.MakeTrackingCopies();
    // The stored offset has to match the outline first drawn at 0, 0, because later moves redraw
    // only when their offset differs from it.
    m_controller.m_gesture.m_nMoveDx = m_controller.m_gesture.m_nMoveDy = 0;
    if (nKind == 2)
        m_controller.m_pViewport->DrawControlFeedback(&m_controller.m_gesture.m_trackers,
                                                      m_controller.m_gesture.m_nPressedHandle, 0, 0);
    else
        m_controller.m_pViewport->DrawVertexFeedback(&m_controller.m_gesture.m_trackers,
                                                     m_controller.m_gesture.m_nPressedHandle, 0, 0);
    // Offsets are now measured from the handle itself, not from where the mouse pressed it. With
    // the handle at (100, 100) and the press at (102, 99), a move snapped to (120, 100) gives (20,
    // 0), which puts the handle exactly on the grid point.
    m_controller.m_gesture.m_pHitComponent->GetHandle(&m_controller.m_gesture.m_ptPressLogical,
                                                      m_controller.m_gesture.m_nPressedHandle, nKind);
    m_controller.SetState(next);
}

void CVertexTool::TrackHandle(UINT nFlags, POINT point, BOOL bControl)
{
    POINT logical = ToLogical(point);
    CDiagramModel* pModel = m_controller.GetModel();
    // Vertices are held inside the page; control handles may be pulled beyond it.
    if (!bControl && pModel)
        pModel->ClampPointsToPage(&logical, 1);
    if (m_controller.m_pViewport->m_bSnapToGrid)
        logical = m_controller.m_pViewport->SnapToGrid(logical.x, logical.y);
    int dx = 0, dy = 0;
    // An unchanged offset leaves the outline alone and saves an erase and a redraw.
    if (!NewOffset(m_controller.m_gesture, nFlags, logical, &dx, &dy))
        return;
    auto draw = [&](int x, int y) {
        return bControl ? m_controller.m_pViewport->DrawControlFeedback(&m_controller.m_gesture.m_trackers,
                                                                        m_controller.m_gesture.m_nPressedHandle, x, y)
                        : m_controller.m_pViewport->DrawVertexFeedback(&m_controller.m_gesture.m_trackers,
                                                                       m_controller.m_gesture.m_nPressedHandle, x, y);
    };
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    // The answer tells which part of the offset was taken: 0 both, 1 only y, 2 only x, anything
    // else neither. With (10, 10) stored and (25, 18) tried, an answer of 1 stores (10, 18).
    const int nAccepted = draw(dx, dy);
    if (nAccepted == 0) {
        m_controller.m_gesture.m_nMoveDx = dx;
        m_controller.m_gesture.m_nMoveDy = dy;
        return;
    }
    // The copy refused part of the offset: only what it took is kept, and
    // the outline shows just that.
    if (nAccepted == 1)
        m_controller.m_gesture.m_nMoveDy = dy;
    else if (nAccepted == 2)
        m_controller.m_gesture.m_nMoveDx = dx;
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    draw(m_controller.m_gesture.m_nMoveDx, m_controller.m_gesture.m_nMoveDy);
}

// The release point is not read: the command gets the offset that TrackHandle stored last,
// including any part a refusal held back.
void CVertexTool::EndHandleDrag(BOOL bControl)
{
    m_controller.EndCapture();
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.ClearTrackingCopies();
    // A drag that ends where it began issues no command.
    if (m_controller.m_gesture.m_pHitComponent &&
        (m_controller.m_gesture.m_nMoveDx != 0 || m_controller.m_gesture.m_nMoveDy != 0)) {
        if (bControl)
            m_controller.EditComponent(m_controller.m_gesture.m_pHitComponent, m_controller.m_gesture.m_nPressedHandle,
                                       m_controller.m_gesture.m_nMoveDx, m_controller.m_gesture.m_nMoveDy);
        else
            m_controller.EditPoints(m_controller.m_gesture.m_pHitComponent, m_controller.m_gesture.m_nPressedHandle,
                                    m_controller.m_gesture.m_nMoveDx, m_controller.m_gesture.m_nMoveDy);
    }
    m_controller.SetState(ControllerState::SelectReady);
    m_controller.m_gesture.m_workList.RemoveAll();
}

BOOL CVertexTool::BeginHandleDrag(UINT nFlags, POINT point, BOOL bControl)
{
    // Set before the movement test, so the drag cursor already shows while the pointer rests on
    // the press point.
    m_controller.SetToolCursor(bControl ? IDC_CONTROL_DRAG : IDC_VERTEX_DRAG);
    if (SamePoint(point, m_controller.m_gesture.m_ptPressDevice))
        return FALSE;
    StartHandleDrag(nFlags, point, bControl ? 2 : 1,
                    bControl ? ControllerState::Controlling : ControllerState::VertexMoving);
    return TRUE;
}

// Handle 0 is the source end, and every other handle counts as the target end. The result is null
// when the pressed component is not a connector.
CSnapPoint* CVertexTool::GetDraggedEnd()
{
    CConnector* pConnector = dynamic_cast<CConnector*>(m_controller.m_gesture.m_pHitComponent);
    if (!pConnector)
        return nullptr;
    return pConnector->GetEndPort(m_controller.m_gesture.m_nPressedHandle != 0 ? CConnector::TargetEnd
                                                                               : CConnector::SourceEnd);
}

// Does for a release what Cancel does for an aborted drag, but finds the connector as the hit
// component instead of through the work list. It is harmless when no connection is held.
void CVertexTool::PutBackHeldConnection()
{
    if (!m_pHeldConnection)
        return;
    if (CConnector* pConnector = dynamic_cast<CConnector*>(m_controller.m_gesture.m_pHitComponent))
        pConnector->AddConnection(m_pHeldConnection.Get());
    m_pHeldConnection = CRefPtr<CConnection>();
}

void CVertexTool::OnPortMoveStartMouseMove(UINT nFlags, POINT point)
{
    // Stored even when the pointer has not moved yet, so a release without a drag has to clear it
    // again.
    Ports().m_pPortUnderDrag = GetDraggedEnd();
    if (!Ports().m_pPortUnderDrag ||
        (point.x == m_controller.m_gesture.m_ptPressDevice.x && point.y == m_controller.m_gesture.m_ptPressDevice.y))
        return;
    // The static cast holds because GetDraggedEnd returns a port only when the hit component is a
    // CConnector.
    CConnector* pConnector = static_cast<CConnector*>(m_controller.m_gesture.m_pHitComponent);
    CConnectionList connections;
    pConnector->GetConnectionsAt(Ports().m_pPortUnderDrag, &connections);
    if (connections.GetSize() > 0) {
        // The end travels free while it is dragged; the record goes back
        // before the command decides what the end is joined to.
        CConnection* pConnection = connections[0];
        // The reference is taken before the connector forgets the connection, so the record
        // outlives its removal from the list.
        m_pHeldConnection = CRefPtr<CConnection>(pConnection);
        pConnector->ForgetConnection(pConnection);
    }
    StartHandleDrag(nFlags, point, 1, ControllerState::PortMoving);
    // The same move is handled again in the new state, so the outline follows at once and not only
    // from the next mouse message.
    m_controller.OnPortMovingMouseMove(nFlags, point);
}

void CVertexTool::OnPortMovingMouseMove(UINT nFlags, POINT point)
{
    if (!Ports().m_pPortUnderDrag)
        return;
    POINT logical = ToLogical(point);
    CSnapPoint* pPort = Ports().FindGesturePort(logical);
    // Both ports must accept each other before the end jumps to the other port's position.
    if (pPort && pPort != Ports().m_pPortUnderDrag && pPort->CanConnectTo(Ports().m_pPortUnderDrag) &&
        Ports().m_pPortUnderDrag->CanConnectTo(pPort)) {
        logical = pPort->GetPosition();
        m_controller.SetToolCursor(IDC_CONNECTOR_PORT);
    } else {
        m_controller.SetToolCursor(IDC_VERTEX_DRAG);
        // The grid is used only away from ports. Over a port that refuses, the end follows the
        // mouse unsnapped.
        if (!pPort && m_controller.m_pViewport->m_bSnapToGrid)
            logical = m_controller.m_pViewport->SnapToGrid(logical.x, logical.y);
    }
    int dx = 0, dy = 0;
    // The cursor has been set by now, so it stays right even when the offset, and with it the
    // outline, does not change.
    if (!NewOffset(m_controller.m_gesture, nFlags, logical, &dx, &dy))
        return;
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.m_pViewport->DrawVertexFeedback(&m_controller.m_gesture.m_trackers,
                                                 m_controller.m_gesture.m_nPressedHandle, dx, dy);
    m_controller.m_gesture.m_nMoveDx = dx;
    m_controller.m_gesture.m_nMoveDy = dy;
}

void CVertexTool::OnPortMovingLButtonUp(UINT, POINT point)
{
    m_controller.EndCapture();
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.ClearTrackingCopies();
    PutBackHeldConnection();
    const POINT logical = ToLogical(point);
    // The target is searched again at the release point, not remembered from the last move.
    CSnapPoint* pTarget = Ports().FindGesturePort(logical);
    // The connector's own ends are no target for one of them.
    if (pTarget && pTarget->GetOwner() == m_controller.m_gesture.m_pHitComponent)
        pTarget = nullptr;
    // A target counts even with a zero offset: an end that already lies on a port without being
    // joined to it can be connected this way. With an offset but no target, ConnectPort gets a
    // null target.
    if (Ports().m_pPortUnderDrag &&
        (m_controller.m_gesture.m_nMoveDx != 0 || m_controller.m_gesture.m_nMoveDy != 0 || pTarget))
        m_controller.ConnectPort(Ports().m_pPortUnderDrag, m_controller.m_gesture.m_nMoveDx,
                                 m_controller.m_gesture.m_nMoveDy, pTarget);
    m_controller.SetState(ControllerState::SelectReady);
    // Cleared only now, because ConnectPort above still needs the port.
    Ports().m_pPortUnderDrag = nullptr;
    m_controller.m_gesture.m_workList.RemoveAll();
}

// The button came up before the drag began, so no tracking copies need clearing; the port noted by
// the start handler is dropped and the release is treated as an ordinary click.
void CVertexTool::OnPortMoveStartLButtonUp(UINT nFlags, POINT point)
{
    PutBackHeldConnection();
    Ports().m_pPortUnderDrag = nullptr;
    m_controller.OnReleaseBeforeDrag(nFlags, point);
}

// The drags that edit one component point by point: a vertex, a control
// handle, and an end of a connector dragged onto another port.
#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/Connection.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/SnapPoint.h"

namespace {

// With Shift the smaller of the two offsets becomes 0.
void KeepLargerAxis(UINT nFlags, int* pdx, int* pdy)
{
    // Without Shift both offsets stay as they are.
    if (!(nFlags & MK_SHIFT))
        return;
    // Sizes are compared without their signs: (30, -12) becomes (30, 0). On a tie the vertical
    // offset stays, so (5, -5) becomes (0, -5).
    if (std::abs(*pdy) < std::abs(*pdx))
        *pdy = 0;
    else
        *pdx = 0;
}

} // namespace

void CDiagramController::OnSnapPointReadyMouseMove(UINT, POINT point)
{
    // The snap point tool's hover: the cursor tells whether the component
    // under the mouse can take a snap point.
    const POINT logical = ToLogical(point);
    CComponent* pComponent = m_pViewport->HitTestComponent(logical.x, logical.y);
    // The null test must come first, as the later tests use the component. Empty ground, a locked
    // layer and a connector all give the plain tool cursor.
    const BOOL bTakes = pComponent && !pComponent->IsLayerLocked() && !dynamic_cast<CConnector*>(pComponent);
    SetToolCursor(bTakes ? IDC_SNAP_POINT_OVER : IDC_SNAP_POINT_TOOL);
}

// ---- the steps that vertex, control-handle and end drags share ----

void CDiagramController::StartHandleDrag(UINT, POINT, int nKind, ControllerState next)
{
    SendStatusSelection(nullptr);
    BeginCapture();
    // Emptied first, so the pressed component is the sole entry when the tracking copies are made.
    m_workList.RemoveAll();
    m_workList.Add(m_pHitComponent);
    MakeTrackingCopies();
    // Matches the outline drawn next at offset 0, 0; TrackHandle compares against this pair to
    // skip moves that change nothing.
    m_nMoveDx = m_nMoveDy = 0;
    if (nKind == 2)
        m_pViewport->DrawControlFeedback(&m_trackers, m_nPressedHandle, 0, 0);
    else
        m_pViewport->DrawVertexFeedback(&m_trackers, m_nPressedHandle, 0, 0);
    // Offsets are measured from the handle itself, not from where the mouse went down. With the
    // handle at (100, 100) and the mouse at (103, 98) the offset is (3, -2), even if the press was
    // at (102, 99). A snapped mouse position thus puts the handle exactly there. Kind 1 is a
    // vertex, 2 a control handle.
    m_pHitComponent->GetHandle(&m_ptPressLogical, m_nPressedHandle, nKind);
    SetState(next);
}

void CDiagramController::TrackHandle(UINT nFlags, POINT point, BOOL bControl)
{
    POINT logical = ToLogical(point);
    CDiagramModel* pModel = GetModel();
    // Vertices are held to the page, control handles are not. The grid is applied after this.
    if (!bControl && pModel)
        pModel->ClampPointsToPage(&logical, 1);
    if (m_pViewport->m_bSnapToGrid)
        logical = m_pViewport->SnapToGrid(logical.x, logical.y);
    int dx = logical.x - m_ptPressLogical.x;
    int dy = logical.y - m_ptPressLogical.y;
    KeepLargerAxis(nFlags, &dx, &dy);
    // The offset is the total since the start, so an equal pair means the outline already stands
    // where it should.
    if (dx == m_nMoveDx && dy == m_nMoveDy)
        return;
    auto draw = [&](int x, int y) {
        return bControl ? m_pViewport->DrawControlFeedback(&m_trackers, m_nPressedHandle, x, y)
                        : m_pViewport->DrawVertexFeedback(&m_trackers, m_nPressedHandle, x, y);
    };
    m_pViewport->EraseFeedback(&m_trackers);
    // The result tells what the copy took: 0 both offsets, 1 just the vertical, 2 just the
    // horizontal, anything else neither. With (10, 10) kept and (25, 18) asked for, a result of 1
    // leaves (10, 18).
    const int nAccepted = draw(dx, dy);
    if (nAccepted == 0) {
        m_nMoveDx = dx;
        m_nMoveDy = dy;
        return;
    }
    // The copy refused part of the offset: only what it took is kept, and
    // the outline shows just that.
    if (nAccepted == 1)
        m_nMoveDy = dy;
    else if (nAccepted == 2)
        m_nMoveDx = dx;
    m_pViewport->EraseFeedback(&m_trackers);
    draw(m_nMoveDx, m_nMoveDy);
}

void CDiagramController::EndHandleDrag(BOOL bControl)
{
    EndCapture();
    m_pViewport->EraseFeedback(&m_trackers);
    ClearTrackingCopies();
    // The command uses the last accepted offset, not the release point. A drag that came back to
    // its start makes no edit.
    if (m_pHitComponent && (m_nMoveDx != 0 || m_nMoveDy != 0)) {
        if (bControl)
            EditComponent(m_pHitComponent, m_nPressedHandle, m_nMoveDx, m_nMoveDy);
        else
            EditPoints(m_pHitComponent, m_nPressedHandle, m_nMoveDx, m_nMoveDy);
    }
    SetState(ControllerState::SelectReady);
    m_workList.RemoveAll();
}

// ---- control handle ----

void CDiagramController::OnControlStartMouseMove(UINT nFlags, POINT point)
{
    SetToolCursor(IDC_CONTROL_DRAG);
    // Compared in device pixels: a mouse move message without real movement must not start a drag.
    if (point.x == m_ptPressDevice.x && point.y == m_ptPressDevice.y)
        return;
    StartHandleDrag(nFlags, point, 2, ControllerState::Controlling);
    OnControllingMouseMove(nFlags, point);
}

void CDiagramController::OnControllingMouseMove(UINT nFlags, POINT point) { TrackHandle(nFlags, point, TRUE); }

void CDiagramController::OnControllingLButtonUp(UINT, POINT) { EndHandleDrag(TRUE); }

// ---- vertex ----

void CDiagramController::OnVertexMoveStartMouseMove(UINT nFlags, POINT point)
{
    SetToolCursor(IDC_VERTEX_DRAG);
    if (point.x == m_ptPressDevice.x && point.y == m_ptPressDevice.y)
        return;
    StartHandleDrag(nFlags, point, 1, ControllerState::VertexMoving);
    OnVertexMovingMouseMove(nFlags, point);
}

void CDiagramController::OnVertexMovingMouseMove(UINT nFlags, POINT point) { TrackHandle(nFlags, point, FALSE); }

void CDiagramController::OnVertexMovingLButtonUp(UINT, POINT) { EndHandleDrag(FALSE); }

// ---- connector end ----

CSnapPoint* CDiagramController::GetDraggedEnd()
{
    CConnector* pConnector = dynamic_cast<CConnector*>(m_pHitComponent);
    if (!pConnector)
        return nullptr;
    // Handle 0 is the source end; any other number counts as the target end.
    return pConnector->GetEndPort(m_nPressedHandle != 0 ? CConnector::TargetEnd : CConnector::SourceEnd);
}

void CDiagramController::PutBackHeldConnection()
{
    // With nothing held this does nothing, so both release handlers can call it unconditionally.
    if (!m_pHeldConnection)
        return;
    if (CConnector* pConnector = dynamic_cast<CConnector*>(m_pHitComponent))
        pConnector->AddConnection(m_pHeldConnection.Get());
    m_pHeldConnection = CRefPtr<CConnection>();
}

void CDiagramController::OnPortMoveStartMouseMove(UINT nFlags, POINT point)
{
    m_pPortUnderDrag = GetDraggedEnd();
    if (!m_pPortUnderDrag || (point.x == m_ptPressDevice.x && point.y == m_ptPressDevice.y))
        return;
    // The cast needs no test: GetDraggedEnd returned a port, which it does for connectors alone.
    CConnector* pConnector = static_cast<CConnector*>(m_pHitComponent);
    CConnectionList connections;
    pConnector->GetConnectionsAt(m_pPortUnderDrag, &connections);
    if (connections.GetSize() > 0) {
        // The end travels free while it is dragged; the record goes back
        // before the command decides what the end is joined to.
        CConnection* pConnection = connections[0];
        // Our reference is taken before the connector forgets the record, so the record survives
        // until PutBackHeldConnection.
        m_pHeldConnection = CRefPtr<CConnection>(pConnection);
        pConnector->ForgetConnection(pConnection);
    }
    StartHandleDrag(nFlags, point, 1, ControllerState::PortMoving);
    OnPortMovingMouseMove(nFlags, point);
}

void CDiagramController::OnPortMovingMouseMove(UINT nFlags, POINT point)
{
    if (!m_pPortUnderDrag)
        return;
    POINT logical = ToLogical(point);
    CSnapPoint* pPort = FindGesturePort(logical);
    // Both ports have to agree. If they do, the end jumps to the port's position, off the grid if
    // need be. Over a port that refuses, the end follows the mouse unsnapped; the grid counts just
    // where there is no port.
    if (pPort && pPort != m_pPortUnderDrag && pPort->CanConnectTo(m_pPortUnderDrag) &&
        m_pPortUnderDrag->CanConnectTo(pPort)) {
        logical = pPort->GetPosition();
        SetToolCursor(IDC_CONNECTOR_PORT);
    } else {
        SetToolCursor(IDC_VERTEX_DRAG);
        if (!pPort && m_pViewport->m_bSnapToGrid)
            logical = m_pViewport->SnapToGrid(logical.x, logical.y);
    }
    int dx = logical.x - m_ptPressLogical.x;
    int dy = logical.y - m_ptPressLogical.y;
    KeepLargerAxis(nFlags, &dx, &dy);
    if (dx == m_nMoveDx && dy == m_nMoveDy)
        return;
    m_pViewport->EraseFeedback(&m_trackers);
    m_pViewport->DrawVertexFeedback(&m_trackers, m_nPressedHandle, dx, dy);
    m_nMoveDx = dx;
    m_nMoveDy = dy;
}

void CDiagramController::OnPortMovingLButtonUp(UINT, POINT point)
{
    EndCapture();
    m_pViewport->EraseFeedback(&m_trackers);
    ClearTrackingCopies();
    // Must run while m_pHitComponent still names the connector, and before ConnectPort.
    PutBackHeldConnection();
    const POINT logical = ToLogical(point);
    // The target is looked up afresh at the release point, while the offset is the one last
    // tracked.
    CSnapPoint* pTarget = FindGesturePort(logical);
    // The connector's own ends are no target for one of them.
    if (pTarget && pTarget->GetOwner() == m_pHitComponent)
        pTarget = nullptr;
    // A target is enough even at offset 0, 0: a port lying exactly under the end can be joined
    // without moving it.
    if (m_pPortUnderDrag && (m_nMoveDx != 0 || m_nMoveDy != 0 || pTarget))
        ConnectPort(m_pPortUnderDrag, m_nMoveDx, m_nMoveDy, pTarget);
    SetState(ControllerState::SelectReady);
    m_pPortUnderDrag = nullptr;
    m_workList.RemoveAll();
}

void CDiagramController::OnPortMoveStartLButtonUp(UINT nFlags, POINT point)
{
    // No drag began, so the port is dropped without a command and the release is then treated like
    // any other before a drag.
    PutBackHeldConnection();
    m_pPortUnderDrag = nullptr;
    OnReleaseBeforeDrag(nFlags, point);
}

// The pointer and rotation tools: what a press hits and how it changes the
// selection, the rubber-band selection, and the move, rotate and scale drags.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/ConnectCommands.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/MacroCommand.h"
#include "editing/DiagramController.h"
#include "editing/FormatDialogs.h"
#include "editing/ViewportOptions.h"
#include "editing/EditPermissions.h"
#include "editing/DiagramViewport.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/BoolProperty.h"
#include "model/Outline.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

BOOL IsShiftDown(UINT nFlags) { return (nFlags & MK_SHIFT) != 0; }
BOOL IsCtrlDown(UINT nFlags) { return (nFlags & MK_CONTROL) != 0; }

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

float WithSignOf(float magnitude, float sign) { return sign < 0 ? -magnitude : magnitude; }

// Both factors take the larger magnitude, each keeping its own sign; on a
// tie the y factor wins.
void TakeLargerMagnitude(float* psx, float* psy)
{
    const float m = std::max(std::fabs(*psx), std::fabs(*psy));
    *psx = WithSignOf(m, *psx);
    *psy = WithSignOf(m, *psy);
}

// Whether the port is joined to anything, nested symbols' records included.
BOOL HasConnections(CSnapPoint* pPort)
{
    CSymbolComponent* pOwner = dynamic_cast<CSymbolComponent*>(pPort->GetOwner());
    if (!pOwner)
        return FALSE;
    CConnectionList connections;
    pOwner->GetConnectionsAt(pPort, &connections);
    return connections.GetSize() > 0;
}

// Whether the port belongs to a listed component or to one of its
// descendants.
BOOL IsPortOfListed(CSnapPoint* pPort, CComponentList* pList)
{
    for (CComponent* p = pPort->GetOwner(); p; p = p->GetParent()) {
        if (pList->IndexOf(p) >= 0)
            return TRUE;
    }
    return FALSE;
}

// Joins a free end of a connector that stands in the diagram already to a
// port. Its undo takes the join apart and gives the connector back its
// geometry, so that the connector stays where it was; the connect command of
// a drawn connector deletes its connector on undo instead.
class CJoinConnectorEndCommand : public CConnectCommand {
public:
    CJoinConnectorEndCommand(IDiagramModel* pReceiver, CConnector* pConnector, int nEnd, CSnapPoint* pPort)
        : CConnectCommand(pReceiver), m_nEnd(nEnd)
    {
        AddComponent(pConnector);
        if (nEnd == CConnector::SourceEnd)
            SetSourcePort(pPort);
        else
            SetTargetPort(pPort);
    }

    int Execute() override
    {
        CConnector* pConnector = GetConnector();
        if (!pConnector)
            return 0;
        // Taken before every execution: a redo starts from the same place.
        m_pBefore.reset(pConnector->SaveGeometry());
        // Joining also moves the end's port onto the other port and turns
        // it off; the undo puts the port back as it was.
        m_endBefore.Save(pConnector->GetEndPort(m_nEnd));
        return CConnectCommand::Execute();
    }

    int Undo() override
    {
        CConnector* pConnector = GetConnector();
        if (!pConnector)
            return 0;
        if (m_nEnd == CConnector::SourceEnd)
            pConnector->DisconnectSource();
        else
            pConnector->DisconnectTarget();
        if (m_pBefore)
            pConnector->RestoreGeometry(m_pBefore.get());
        m_endBefore.Restore(pConnector->GetEndPort(m_nEnd));
        pConnector->UpdateBounds(nullptr, FALSE);
        FireChange(CChangeRecord::PropertiesChanged);
        return 1;
    }

    CDiagramCommand* CreateInverse() override { return nullptr; }

private:
    CConnector* GetConnector()
    {
        return GetComponentCount() == 1 ? dynamic_cast<CConnector*>((*GetComponents())[0]) : nullptr;
    }

    int m_nEnd;
    std::unique_ptr<CGeometrySnapshot> m_pBefore;
    CPortState m_endBefore;
};

} // namespace

// ---- permissions ----

BOOL CDiagramController::IsLineLike(CComponent* pComponent)
{
    if (!pComponent)
        return FALSE;
    if (dynamic_cast<CLineComponent*>(pComponent) || dynamic_cast<CConnector*>(pComponent))
        return TRUE;
    return dynamic_cast<CCurveComponent*>(pComponent) && !dynamic_cast<CClosedCurveComponent*>(pComponent);
}

BOOL CDiagramController::CanEditControlPoints(CComponent* pComponent)
{
    if (!pComponent || !EditRules::VerticesEditable(pComponent))
        return FALSE;
    return IsLineLike(pComponent) || pComponent->IsLayerUnlocked();
}

BOOL CDiagramController::UsesVertexHandles(CComponent* pComponent)
{
    if (!pComponent || pComponent->IsLayerLocked())
        return FALSE;
    return IsLineLike(pComponent) || (IsControlPointsMode() && CanEditControlPoints(pComponent));
}

BOOL CDiagramController::IsOleInitialized()
{
    // OleInitialize answers S_FALSE when the thread has it already; a probe
    // that started it gives it back at once.
    const HRESULT hr = ::OleInitialize(nullptr);
    if (SUCCEEDED(hr))
        ::OleUninitialize();
    return hr == S_FALSE;
}

BOOL CDiagramController::IsEditing()
{
    CDiagramModel* pModel = GetModel();
    return pModel && pModel->IsEditMode();
}

BOOL CDiagramController::MayAct(CComponent* pComponent, int nSubId)
{
    CDiagramModel* pModel = GetModel();
    return pComponent && pModel && !pComponent->IsLayerLocked() && EditRules::Allows(pComponent, nSubId) &&
           EditRules::Allows(pModel, nSubId);
}

BOOL CDiagramController::IsSelectable(CComponent* pComponent)
{
    CDiagramModel* pModel = GetModel();
    return pComponent && pModel && pComponent->GetParent() == pModel && !pComponent->IsLayerLocked() &&
           EditRules::Flag(pComponent, PROPID_CAN_SELECT) && EditRules::Flag(pModel, PROPID_CAN_SELECT);
}

POINT CDiagramController::ToLogical(POINT device)
{
    DeviceToLogical(&device, 1);
    return device;
}

// ---- press ----

void CDiagramController::OnSelectButtonDown(UINT nFlags, POINT point, int nButton)
{
    EndTextEdit();
    const POINT logical = ToLogical(point);
    if (OnHandlePress(nFlags, logical, nButton) || OnSegmentPress(nFlags, logical, nButton) ||
        OnComponentPress(nFlags, logical, nButton))
        return;
    if (m_selection.GetSize() > 0 && !IsShiftDown(nFlags) && !IsCtrlDown(nFlags)) {
        CComponentList removed;
        for (int i = 0; i < m_selection.GetSize(); ++i)
            removed.Add(m_selection[i]);
        ClearSelectionList();
        OnSelectionChanged(&removed);
    }
    if (nButton == 1)
        SetState(ControllerState::SelectRectStart);
}

BOOL CDiagramController::OnHandlePress(UINT nFlags, POINT point, int nButton)
{
    if (nButton != 1 || !IsEditing() ||
        (m_state != ControllerState::SelectReady && m_state != ControllerState::RotateReady))
        return FALSE;
    int nIndex = -1, nKind = 0;
    CComponent* pComponent = m_pViewport->HitTestHandle(point, &nIndex, &nKind);
    if (!pComponent)
        return FALSE;
    m_pHitComponent = pComponent;
    m_nPressedHandle = nIndex;
    if (nKind == 2) {
        SetState(ControllerState::ControlStart);
        SetToolCursor(IDC_CONTROL_DRAG);
        return TRUE;
    }
    if (UsesVertexHandles(pComponent) && EditRules::VerticesEditable(pComponent) &&
        EditRules::VerticesEditable(GetModel())) {
        if (IsCtrlDown(nFlags) && pComponent->CanDeleteVertex()) {
            RemovePoint(pComponent, nIndex);
            return TRUE;
        }
        CConnector* pConnector = dynamic_cast<CConnector*>(pComponent);
        const BOOL bEnd = pConnector && (nIndex == 0 || nIndex == pConnector->GetVertexCount() - 1);
        SetState(bEnd ? ControllerState::PortMoveStart : ControllerState::VertexMoveStart);
        SetToolCursor(IDC_VERTEX_DRAG);
        return TRUE;
    }
    // A vertex index is no scale handle: only the frame's eight handles
    // start a scale.
    if (nKind == 0 && nIndex >= 0 && nIndex <= 7 && MayAct(pComponent, PROPID_CAN_SCALE)) {
        m_nHoveredHandle = nIndex;
        SetState(ControllerState::ScaleStart);
        return TRUE;
    }
    return FALSE;
}

BOOL CDiagramController::OnSegmentPress(UINT nFlags, POINT point, int nButton)
{
    if (nButton != 1 || !IsCtrlDown(nFlags) || !IsEditing())
        return FALSE;
    int nEdge = -1;
    CComponent* pComponent = FindInsertionEdge(point, &nEdge);
    if (!pComponent)
        return FALSE;
    CPointVector vertices;
    pComponent->GetHandles(vertices, 1);
    const int nCount = static_cast<int>(vertices.size());
    const POINT& from = vertices[nEdge];
    const POINT& to = vertices[(nEdge + 1) % nCount];
    POINT projected;
    ProjectPointOnLine(&projected, from, to, point);
    InsertPoint(pComponent, nEdge + 1, projected.x, projected.y);
    return TRUE;
}

CComponent* CDiagramController::FindInsertionEdge(POINT point, int* pEdge)
{
    int nPolygon = -1;
    CComponent* pComponent = m_pViewport->HitTestSegment(point.x, point.y, &nPolygon);
    if (!pComponent || !pComponent->HasVertices() || !UsesVertexHandles(pComponent) ||
        !EditRules::VerticesEditable(pComponent) || !EditRules::VerticesEditable(GetModel()))
        return nullptr;
    CPointVector vertices;
    pComponent->GetHandles(vertices, 1);
    const int nCount = static_cast<int>(vertices.size());
    if (nCount < 2)
        return nullptr;
    // The nearest edge of the vertex path; a closed shape also has the edge
    // from its last vertex back to the first.
    const int nEdges = pComponent->IsClosedShape() ? nCount : nCount - 1;
    double best = -1.0;
    for (int s = 0; s < nEdges; ++s) {
        const POINT& a = vertices[s];
        const POINT& b = vertices[(s + 1) % nCount];
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        double t = len2 > 0 ? ((point.x - a.x) * vx + (point.y - a.y) * vy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = a.x + t * vx - point.x, ey = a.y + t * vy - point.y;
        const double d2 = ex * ex + ey * ey;
        if (best < 0 || d2 < best) {
            best = d2;
            *pEdge = s;
        }
    }
    return pComponent;
}

BOOL CDiagramController::OnComponentPress(UINT nFlags, POINT point, int nButton)
{
    if (!IsEditing())
        return FALSE;
    CComponent* pComponent = m_pViewport->HitTestComponent(point.x, point.y);
    m_pHitComponent = pComponent;
    if (!pComponent)
        return FALSE;
    BOOL bTaken = FALSE;
    CComponentList changed;
    if (IsSelectable(pComponent)) {
        CComponent* pPrimary = GetLastSelected();
        if (!IsSelected(pComponent)) {
            if (pPrimary && (IsShiftDown(nFlags) || IsCtrlDown(nFlags))) {
                changed.Add(pPrimary);
            } else {
                for (int i = 0; i < m_selection.GetSize(); ++i)
                    changed.Add(m_selection[i]);
                ClearSelectionList();
            }
            m_selection.Add(pComponent);
            changed.Add(pComponent);
        } else if (!IsCtrlDown(nFlags)) {
            if (nButton != 1)
                return TRUE;
            if (IsShiftDown(nFlags)) {
                m_selection.Remove(pComponent);
                changed.Add(pComponent);
                if (pComponent == pPrimary && GetLastSelected())
                    changed.Add(GetLastSelected());
                OnSelectionChanged(&changed);
                SetState(ControllerState::SelectReady);
                return TRUE;
            }
            m_bPressedOnSelected = TRUE;
        } else if (pComponent != pPrimary) {
            m_selection.Remove(pComponent);
            m_selection.Add(pComponent);
            changed.Add(pPrimary);
            changed.Add(pComponent);
        }
    }
    if (changed.GetSize() > 0) {
        OnSelectionChanged(&changed);
        bTaken = TRUE;
    }
    if (nButton != 1)
        return bTaken;
    if (m_state == ControllerState::RotateReady) {
        if (MayAct(pComponent, PROPID_CAN_ROTATE)) {
            SetState(ControllerState::RotateStart);
            SetToolCursor(IDC_ROTATE_DRAG);
            bTaken = TRUE;
        }
    } else if (m_state == ControllerState::SelectReady && MayAct(pComponent, PROPID_CAN_MOVE)) {
        // The OLE drag of the selection belongs to the drop source; until it
        // takes the press a move drag runs in the view.
        SetState(ControllerState::MoveStart);
        bTaken = TRUE;
    }
    return bTaken;
}

void CDiagramController::OnSelectReadyLButtonDblClk(UINT, POINT point)
{
    const POINT logical = ToLogical(point);
    CComponent* pComponent = m_pViewport->HitTestComponent(logical.x, logical.y);
    if (!pComponent || pComponent->FollowLink() == 1)
        return;
    // A symbol's text is its first label: one label per symbol is the
    // program's default, and the only way this layer knows.
    CComponent* pTextTarget = pComponent;
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
        pTextTarget = pSymbol->GetLabel(0);
    if (CTextComponent* pText = dynamic_cast<CTextComponent*>(pTextTarget)) {
        BeginTextEdit(pText);
        return;
    }
    // A component without a text of its own to edit opens its properties.
    if (m_selection.Contains(pComponent))
        RunFormatSheet(FORMAT_PAGE_FIRST);
}

// ---- release before a drag ----

void CDiagramController::OnReleaseBeforeDrag(UINT, POINT)
{
    EndCapture();
    if (m_bPressedOnSelected && m_pHitComponent) {
        // A click on a selected component that did not become a drag leaves
        // it the only selected one.
        m_bPressedOnSelected = FALSE;
        CComponentList changed;
        for (int i = 0; i < m_selection.GetSize(); ++i)
            changed.Add(m_selection[i]);
        ClearSelectionList();
        m_selection.Add(m_pHitComponent);
        OnSelectionChanged(&changed);
        if (m_state == ControllerState::RotateStart) {
            SetState(ControllerState::RotateReady);
            SetToolCursor(IDC_ROTATE_OVER);
            OnMouseMove(0, CPoint(m_ptLastMouse));
            return;
        }
    }
    // Also after a press with the rotation tool on a component that was not
    // selected: the release leaves the tool, as it always has.
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
    OnMouseMove(0, CPoint(m_ptLastMouse));
}

// ---- hover ----

void CDiagramController::OnSelectMouseMove(UINT nFlags, POINT point)
{
    const POINT logical = ToLogical(point);
    if (UpdateHandleCursor(nFlags, logical) || UpdateSegmentCursor(nFlags, logical) ||
        UpdateComponentCursor(nFlags, logical))
        return;
    if (m_state == ControllerState::RotateReady)
        SetToolCursor(IDC_ROTATE_TOOL);
    else
        SetSystemCursor(IDC_ARROW);
}

BOOL CDiagramController::UpdateHandleCursor(UINT nFlags, POINT point)
{
    if (!IsEditing() || (m_state != ControllerState::SelectReady && m_state != ControllerState::RotateReady))
        return FALSE;
    int nIndex = -1, nKind = 0;
    CComponent* pComponent = m_pViewport->HitTestHandle(point, &nIndex, &nKind);
    if (!pComponent)
        return FALSE;
    if (nKind == 2) {
        SetToolCursor((nFlags & MK_LBUTTON) ? IDC_CONTROL_DRAG : IDC_CONTROL_OVER);
        return TRUE;
    }
    if (UsesVertexHandles(pComponent) && EditRules::VerticesEditable(pComponent) &&
        EditRules::VerticesEditable(GetModel())) {
        if (IsCtrlDown(nFlags) && pComponent->CanDeleteVertex())
            SetToolCursor(IDC_VERTEX_DELETE);
        else
            SetToolCursor((nFlags & MK_LBUTTON) ? IDC_VERTEX_DRAG : IDC_VERTEX_OVER);
        return TRUE;
    }
    // A handle that a press would not take keeps the cursor as it is.
    if (nKind != 0 || nIndex < 0 || nIndex > 7 || !MayAct(pComponent, PROPID_CAN_SCALE))
        return TRUE;
    m_nHoveredHandle = nIndex;
    const BOOL bUp = m_pViewport->GetYDirection() == -1;
    switch (nIndex) {
    case 1:
    case 5:
        SetSystemCursor(IDC_SIZENS);
        break;
    case 3:
    case 7:
        SetSystemCursor(IDC_SIZEWE);
        break;
    case 2:
    case 6:
        SetSystemCursor(bUp ? IDC_SIZENWSE : IDC_SIZENESW);
        break;
    default:
        SetSystemCursor(bUp ? IDC_SIZENESW : IDC_SIZENWSE);
        break;
    }
    return TRUE;
}

BOOL CDiagramController::UpdateSegmentCursor(UINT nFlags, POINT point)
{
    if (!IsCtrlDown(nFlags) || !IsEditing())
        return FALSE;
    int nEdge = -1;
    if (!FindInsertionEdge(point, &nEdge))
        return FALSE;
    SetToolCursor(IDC_VERTEX_INSERT);
    return TRUE;
}

BOOL CDiagramController::UpdateComponentCursor(UINT, POINT point)
{
    if (!IsEditing())
        return FALSE;
    CComponent* pComponent = m_pViewport->HitTestComponent(point.x, point.y);
    if (!pComponent)
        return FALSE;
    if (pComponent->IsLayerLocked())
        return TRUE;
    if (m_state == ControllerState::RotateReady) {
        if (!MayAct(pComponent, PROPID_CAN_ROTATE))
            return FALSE;
        SetToolCursor(IDC_ROTATE_OVER);
        return TRUE;
    }
    if (!MayAct(pComponent, PROPID_CAN_MOVE))
        return FALSE;
    SetToolCursor(IDC_MOVE_OVER);
    return TRUE;
}

// ---- rubber-band selection ----

void CDiagramController::OnSelectRectStartMouseMove(UINT, POINT point)
{
    SendStatusSelection(nullptr);
    BeginCapture();
    DrawRubberRect(point.x, point.y);
    SetState(ControllerState::SelectRectTracking);
}

void CDiagramController::OnSelectRectTrackingMouseMove(UINT nFlags, POINT point)
{
    DrawRubberRect(m_ptLastRubber.x, m_ptLastRubber.y);
    if (IsShiftDown(nFlags))
        ConstrainToSquare(&m_ptPressDevice, &point);
    DrawRubberRect(point.x, point.y);
}

void CDiagramController::OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    // Every rubber band ends with the mouse released, the rectangle erased
    // and the select state, in edit mode or not; only in edit mode does it
    // select.
    EndCapture();
    if (IsShiftDown(nFlags))
        ConstrainToSquare(&m_ptPressDevice, &point);
    POINT corners[2] = {m_ptPressDevice, point};
    DeviceToLogical(corners, 2);
    DrawRubberRect(m_ptLastRubber.x, m_ptLastRubber.y);
    CDiagramModel* pModel = GetModel();
    if (IsEditing() && pModel) {
        RECT rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
        CComponentList candidates;
        const int nSelectMode = GetViewportOptions().GetSelectionMode();
        if (nSelectMode == 0)
            pModel->FindComponentsInRect(&candidates, rect);
        else if (nSelectMode == 1)
            pModel->FindComponentsInRectEx(&candidates, rect);
        CComponentList changed;
        if (CComponent* pPrimary = GetLastSelected())
            changed.Add(pPrimary);
        BOOL bAdded = FALSE;
        for (int i = 0; i < candidates.GetSize(); ++i) {
            CComponent* pComponent = candidates[i];
            if (!pComponent || !IsSelectable(pComponent) || IsSelected(pComponent))
                continue;
            m_selection.Add(pComponent);
            changed.Add(pComponent);
            bAdded = TRUE;
        }
        if (bAdded)
            OnSelectionChanged(&changed);
    }
    SetState(ControllerState::SelectReady);
}

// ---- move ----

void CDiagramController::OnMoveStartMouseMove(UINT nFlags, POINT point)
{
    if (SamePoint(point, m_ptPressDevice))
        return;
    SendStatusSelection(nullptr);
    BeginCapture();
    m_workList.RemoveAll();
    CollectMovable(m_selection.GetList(), &m_workList);
    MakeMoveTrackers();
    // No offset is the last one drawn: the move below draws the outlines
    // once, at its own offset, whatever that is.
    m_nMoveDx = m_nMoveDy = INT_MIN;
    SetToolCursor(IDC_MOVE_DRAG);
    SetState(ControllerState::Moving);
    OnMovingMouseMove(nFlags, point);
}

void CDiagramController::OnMovingMouseMove(UINT nFlags, POINT point)
{
    // Out of the view the move becomes a drag that other windows (a library,
    // another diagram) can take.
    CWnd* pHost = GetHostWnd();
    if (pHost != nullptr && pHost->m_hWnd != nullptr) {
        RECT client;
        ::GetClientRect(pHost->m_hWnd, &client);
        // The OLE probe costs more than drawing the outlines of a large
        // selection: it is made only once the pointer has left the view.
        if (!::PtInRect(&client, point) && IsOleInitialized()) {
            m_pViewport->EraseFeedback(&m_trackers);
            ClearTrackingCopies();
            EndCapture();
            m_workList.RemoveAll();
            SetState(ControllerState::SelectReady);
            BeginDragDrop();
            return;
        }
    }
    const POINT logical = ToLogical(point);
    int dx = logical.x - m_ptPressLogical.x;
    int dy = logical.y - m_ptPressLogical.y;
    const BOOL bAxis = IsShiftDown(nFlags);
    if (bAxis)
        LockToMajorAxis(&dx, &dy);
    if (m_pViewport->m_bSnapToGrid) {
        POINT anchor;
        m_trackers.GetAnchorPoint(&anchor);
        const POINT snapped = m_pViewport->SnapToGrid(anchor.x + dx, anchor.y + dy);
        // The axis that Shift holds still stays still on the grid as well.
        if (!bAxis || dx != 0)
            dx = snapped.x - anchor.x;
        if (!bAxis || dy != 0)
            dy = snapped.y - anchor.y;
    }
    if (dx == m_nMoveDx && dy == m_nMoveDy)
        return;
    m_pViewport->EraseFeedback(&m_trackers);
    m_pViewport->DrawMoveFeedback(&m_trackers, dx, dy);
    m_nMoveDx = dx;
    m_nMoveDy = dy;
}

void CDiagramController::OnMovingLButtonUp(UINT, POINT)
{
    m_pViewport->EraseFeedback(&m_trackers);
    ClearTrackingCopies();
    EndCapture();
    CDiagramModel* pModel = GetModel();
    const int dx = m_nMoveDx, dy = m_nMoveDy;
    // A drag that came back to where it started moved nothing.
    if (pModel && (dx != 0 || dy != 0) && pModel->CanMoveComponents(&m_workList, dx, dy))
        MoveAndJoin(&m_workList, dx, dy);
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
    m_workList.RemoveAll();
}

CDiagramCommand* CDiagramController::MoveAndJoin(CComponentList* pList, int dx, int dy)
{
    CDiagramModel* pModel = GetModel();
    // Free ports of the moved symbols that land on a free port of a symbol
    // that stays, each found port taken once.
    std::vector<std::pair<CSnapPoint*, CSnapPoint*>> joins;
    // Nothing changes in the diagram while the ports are looked up: one
    // look at every symbol serves them all, taken when a free port needs it.
    std::unique_ptr<CPortFinder> pFinder;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pList)[i]);
        if (!pSymbol || dynamic_cast<CConnector*>(pSymbol))
            continue;
        CPortList ports;
        pSymbol->CollectPortsDeep(&ports);
        for (int j = 0; j < ports.GetSize(); ++j) {
            CSnapPoint* pPort = ports[j];
            if (!pPort || HasConnections(pPort))
                continue;
            const POINT at = pPort->GetPosition();
            if (!pFinder)
                pFinder.reset(new CPortFinder(m_pViewport, m_nPortTolerance));
            CSnapPoint* pFound = pFinder->Find(at.x + dx, at.y + dy);
            if (!pFound || pFound == pPort || HasConnections(pFound) || IsPortOfListed(pFound, pList) ||
                !pPort->CanConnectTo(pFound) || !pFound->CanConnectTo(pPort))
                continue;
            const bool bTaken = std::any_of(joins.begin(), joins.end(), [&](const auto& join) {
                return join.first == pFound || join.second == pFound;
            });
            if (!bTaken)
                joins.emplace_back(pPort, pFound);
        }
    }
    if (joins.empty())
        return MoveComponents(pList, dx, dy);

    // The move and the joins it makes are one step of the history: the
    // move first, so that every join is made at the ports' new places.
    IDiagramModel* pReceiver = pModel;
    auto pMacro = std::make_unique<CMacroCommand>(pReceiver);
    auto pMove = std::make_unique<CMoveCommand>(pReceiver);
    pMove->AddComponents(pList);
    pMove->SetOffset(dx, dy);
    pMacro->AddSubCommand(pMove.release());
    for (const auto& join : joins) {
        CSnapPoint* pFound = join.second;
        CConnector* pConnector = dynamic_cast<CConnector*>(pFound->GetOwner());
        int nEnd = -1;
        if (pConnector && pFound == pConnector->GetEndPort(CConnector::SourceEnd))
            nEnd = CConnector::SourceEnd;
        else if (pConnector && pFound == pConnector->GetEndPort(CConnector::TargetEnd))
            nEnd = CConnector::TargetEnd;
        if (pConnector && nEnd >= 0) {
            pMacro->AddSubCommand(
                std::make_unique<CJoinConnectorEndCommand>(pReceiver, pConnector, nEnd, join.first).release());
        } else {
            auto pConnect = std::make_unique<CConnectCommand>(pReceiver);
            POINT points[2] = {join.first->GetPosition(), pFound->GetPosition()};
            points[0].x += dx;
            points[0].y += dy;
            pConnect->SetPoints(points, 2);
            pConnect->SetSourcePort(join.first);
            pConnect->SetTargetPort(pFound);
            pMacro->AddSubCommand(pConnect.release());
        }
    }
    return RunCommand(std::move(pMacro), FollowUp::Done);
}

// ---- rotate ----

void CDiagramController::OnRotateStartMouseMove(UINT nFlags, POINT point)
{
    if (SamePoint(point, m_ptPressDevice) || !m_pHitComponent)
        return;
    SendStatusSelection(nullptr);
    BeginCapture();
    m_workList.RemoveAll();
    CollectRotatable(m_selection.GetList(), &m_workList);
    MakeTrackingCopies();
    const RECT frame = m_pHitComponent->GetFrameOutline()->GetBounds();
    m_ptRotationCentre.x = (frame.left + frame.right) / 2;
    m_ptRotationCentre.y = (frame.top + frame.bottom) / 2;
    const POINT logical = ToLogical(point);
    m_nStartAngle = GetSegmentAngle(m_ptRotationCentre.x, m_ptRotationCentre.y, logical.x, logical.y);
    m_nAngle = 0;
    m_pViewport->DrawRotateFeedback(&m_trackers, 0);
    SetToolCursor(IDC_ROTATE_DRAG);
    SetState(ControllerState::Rotating);
    OnRotatingMouseMove(nFlags, point);
}

void CDiagramController::OnRotatingMouseMove(UINT nFlags, POINT point)
{
    const POINT logical = ToLogical(point);
    int nAngle = GetSegmentAngle(m_ptRotationCentre.x, m_ptRotationCentre.y, logical.x, logical.y) - m_nStartAngle;
    if (IsShiftDown(nFlags) || m_pViewport->m_bAngleSnap)
        nAngle = nAngle / 150 * 150;
    if (nAngle == m_nAngle)
        return;
    m_pViewport->EraseFeedback(&m_trackers);
    m_pViewport->DrawRotateFeedback(&m_trackers, nAngle);
    m_nAngle = nAngle;
}

void CDiagramController::OnRotatingLButtonUp(UINT, POINT)
{
    m_pViewport->EraseFeedback(&m_trackers);
    ClearTrackingCopies();
    EndCapture();
    if (m_nAngle != 0)
        RotateComponents(&m_workList, m_nAngle);
    SetState(ControllerState::RotateReady);
    SetSystemCursor(IDC_ARROW);
    m_workList.RemoveAll();
}

// ---- scale ----

void CDiagramController::OnScaleStartMouseMove(UINT nFlags, POINT point)
{
    if (SamePoint(point, m_ptPressDevice) || !m_pHitComponent)
        return;
    SendStatusSelection(nullptr);
    BeginCapture();
    // Kept as it always was: the rule reads the locked-layer bit, which a
    // component whose handle could be pressed never has.
    m_bKeepAspect = !EditRules::Flag(m_pHitComponent, PROPID_CAN_STRETCH) && m_pHitComponent->IsLayerLocked();
    GetRectAnchorPoint(&m_ptPressLogical, m_pHitComponent->GetBoundsRect(), m_nPressedHandle);
    if (CDiagramModel* pModel = GetModel())
        pModel->ClampPointsToPage(&m_ptPressLogical, 1);
    m_ptPressDevice = m_ptPressLogical;
    LogicalToDevice(&m_ptPressDevice, 1);
    m_workList.RemoveAll();
    CollectScalable(m_selection.GetList(), &m_workList);
    MakeTrackingCopies();
    const RECT frame = m_pHitComponent->GetFrameOutline()->GetBounds();
    m_nScaleStartWidth = frame.right - frame.left;
    m_nScaleStartHeight = frame.bottom - frame.top;
    m_sx = m_sy = 1.0f;
    m_nAnchor = 8;
    m_pViewport->DrawScaleFeedback(&m_trackers, 1.0f, 1.0f, 8);
    SetState(ControllerState::Scaling);
    OnScalingMouseMove(nFlags, point);
}

void CDiagramController::OnScalingMouseMove(UINT nFlags, POINT point)
{
    POINT logical = ToLogical(point);
    if (m_pViewport->m_bSnapToGrid)
        logical = m_pViewport->SnapToGrid(logical.x, logical.y);
    CDiagramModel* pModel = GetModel();
    if (pModel)
        pModel->ClampPointsToPage(&logical, 1);

    const BOOL bCentre = IsCtrlDown(nFlags);
    float w = static_cast<float>(m_nScaleStartWidth);
    float h = static_cast<float>(m_nScaleStartHeight);
    if (bCentre) {
        w /= 2.0f;
        h /= 2.0f;
    }
    const int n = (m_nHoveredHandle >= 0 && m_nHoveredHandle <= 7) ? m_nHoveredHandle : m_nPressedHandle;
    if (n < 0 || n > 7)
        return;
    // Which way each frame handle grows the size (left or up is -1, right or
    // down +1); the handle across the frame stays where it is.
    static const signed char kGrowX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    static const signed char kGrowY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    const float dx = static_cast<float>(logical.x - m_ptPressLogical.x);
    const float dy = static_cast<float>(logical.y - m_ptPressLogical.y);
    float sx = 1.0f, sy = 1.0f;
    if (kGrowX[n])
        sx = 1.0f + kGrowX[n] * dx / w;
    if (kGrowY[n])
        sy = 1.0f + kGrowY[n] * dy / h;
    int nAnchor = (n + 4) % 8;
    if (bCentre)
        nAnchor = 8;
    if (!std::isfinite(sx))
        sx = 1.0f;
    if (!std::isfinite(sy))
        sy = 1.0f;
    if (sx > -0.001f && sx < 0.001f)
        sx = m_sx;
    if (sy > -0.001f && sy < 0.001f)
        sy = m_sy;
    if (IsShiftDown(nFlags) && n % 2 == 0)
        TakeLargerMagnitude(&sx, &sy);
    if (m_bKeepAspect) {
        if (nAnchor == 1 || nAnchor == 5)
            sx = WithSignOf(std::fabs(sy), sx);
        else if (nAnchor == 3 || nAnchor == 7)
            sy = WithSignOf(std::fabs(sx), sy);
        else
            TakeLargerMagnitude(&sx, &sy);
    }
    if (sx == m_sx && sy == m_sy && nAnchor == m_nAnchor)
        return;
    if ((bCentre || m_bKeepAspect) && pModel && !ScaledSelectionFits(sx, sy)) {
        OnScalingLButtonUp(nFlags, point);
        return;
    }
    m_pViewport->EraseFeedback(&m_trackers);
    m_pViewport->DrawScaleFeedback(&m_trackers, sx, sy, nAnchor);
    m_sx = sx;
    m_sy = sy;
    m_nAnchor = nAnchor;
}

BOOL CDiagramController::ScaledSelectionFits(float sx, float sy)
{
    RECT all = {0, 0, 0, 0};
    for (int i = 0; i < m_selection.GetSize(); ++i) {
        if (m_selection[i])
            UnionRects(all, all, m_selection[i]->GetBoundsRect());
    }
    const float cx = (all.left + all.right) / 2.0f, cy = (all.top + all.bottom) / 2.0f;
    const float hw = std::fabs((all.right - all.left) * sx) / 2.0f;
    const float hh = std::fabs((all.bottom - all.top) * sy) / 2.0f;
    const RECT diagram = GetModel()->GetBoundsRect();
    return cx - hw >= diagram.left && cx + hw <= diagram.right && cy - hh >= diagram.top && cy + hh <= diagram.bottom;
}

void CDiagramController::OnScalingLButtonUp(UINT, POINT)
{
    m_pViewport->EraseFeedback(&m_trackers);
    ClearTrackingCopies();
    EndCapture();
    if (m_sx != 1.0f || m_sy != 1.0f)
        ScaleComponents(&m_workList, m_sx, m_sy, m_nAnchor);
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
    m_workList.RemoveAll();
}

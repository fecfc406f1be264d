// The pointer and rotation tools before a drag: what a press hits and how it
// changes the selection, the hover cursors, and the permissions the drags
// (CMoveTool, CRotateTool, CResizeTool, CRubberBandTool) ask.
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
#include "editing/FormatSheetCommands.h"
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

// The component and the diagram both grant the Edit flag, and the
// component is not on a locked layer.
BOOL MayAct(CDiagramModel* pModel, CComponent* pComponent, int nSubId)
{
    return pComponent && pModel && !pComponent->IsLayerLocked() && EditRules::Allows(pComponent, nSubId) &&
           EditRules::Allows(pModel, nSubId);
}

// The selected component whose vertex path has an edge under the point
// that takes a new vertex, and that edge's index.
CComponent* FindInsertionEdge(CDiagramController& controller, CDiagramViewport* pViewport, POINT point, int* pEdge)
{
    int nPolygon = -1;
    CComponent* pComponent = pViewport->HitTestSegment(point.x, point.y, &nPolygon);
    if (!pComponent || !pComponent->HasVertices() || !controller.UsesVertexHandles(pComponent) ||
        !EditRules::VerticesEditable(pComponent) || !EditRules::VerticesEditable(controller.GetModel()))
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
    m_gesture.m_pHitComponent = pComponent;
    m_gesture.m_nPressedHandle = nIndex;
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
    if (nKind == 0 && nIndex >= 0 && nIndex <= 7 && MayAct(GetModel(), pComponent, PROPID_CAN_SCALE)) {
        m_gesture.m_nHoveredHandle = nIndex;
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
    CComponent* pComponent = FindInsertionEdge(*this, m_pViewport, point, &nEdge);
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

BOOL CDiagramController::OnComponentPress(UINT nFlags, POINT point, int nButton)
{
    if (!IsEditing())
        return FALSE;
    CComponent* pComponent = m_pViewport->HitTestComponent(point.x, point.y);
    m_gesture.m_pHitComponent = pComponent;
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
            m_gesture.m_bPressedOnSelected = TRUE;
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
        if (MayAct(GetModel(), pComponent, PROPID_CAN_ROTATE)) {
            SetState(ControllerState::RotateStart);
            SetToolCursor(IDC_ROTATE_DRAG);
            bTaken = TRUE;
        }
    } else if (m_state == ControllerState::SelectReady && MayAct(GetModel(), pComponent, PROPID_CAN_MOVE)) {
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
        CFormatSheetCommands::RunFormatSheet(*this, FORMAT_PAGE_FIRST);
}

// ---- release before a drag ----

void CDiagramController::OnReleaseBeforeDrag(UINT, POINT)
{
    EndCapture();
    if (m_gesture.m_bPressedOnSelected && m_gesture.m_pHitComponent) {
        // A click on a selected component that did not become a drag leaves
        // it the only selected one.
        m_gesture.m_bPressedOnSelected = FALSE;
        CComponentList changed;
        for (int i = 0; i < m_selection.GetSize(); ++i)
            changed.Add(m_selection[i]);
        ClearSelectionList();
        m_selection.Add(m_gesture.m_pHitComponent);
        OnSelectionChanged(&changed);
        if (m_state == ControllerState::RotateStart) {
            SetState(ControllerState::RotateReady);
            SetToolCursor(IDC_ROTATE_OVER);
            OnMouseMove(0, CPoint(m_gesture.m_ptLastMouse));
            return;
        }
    }
    // Also after a press with the rotation tool on a component that was not
    // selected: the release leaves the tool, as it always has.
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
    OnMouseMove(0, CPoint(m_gesture.m_ptLastMouse));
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
    if (nKind != 0 || nIndex < 0 || nIndex > 7 || !MayAct(GetModel(), pComponent, PROPID_CAN_SCALE))
        return TRUE;
    m_gesture.m_nHoveredHandle = nIndex;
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
    if (!FindInsertionEdge(*this, m_pViewport, point, &nEdge))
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
        if (!MayAct(GetModel(), pComponent, PROPID_CAN_ROTATE))
            return FALSE;
        SetToolCursor(IDC_ROTATE_OVER);
        return TRUE;
    }
    if (!MayAct(GetModel(), pComponent, PROPID_CAN_MOVE))
        return FALSE;
    SetToolCursor(IDC_MOVE_OVER);
    return TRUE;
}

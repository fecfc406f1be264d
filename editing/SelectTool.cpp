/*
 * Decides what a press, a release without a drag, a double-click or a hover means. A press is
 * offered to a handle, then to an edge, then to a component, and the first to take it ends the
 * search; if none does, the selection may be cleared and a left press starts a rubber band.
 * Hovering asks in the same order to choose the cursor. The result of a press is a new selection,
 * an edited vertex or a start state such as ScaleStart or MoveStart, with the pressed component
 * and handle left in the controller's gesture; the drags themselves run elsewhere.
 */
#include "editing/SelectTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/EditPermissions.h"
#include "editing/DiagramViewport.h"
#include "editing/InsertCommands.h"
#include "editing/ViewportOptions.h"
#include "model/Geometry.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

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
        // t is the place along the edge nearest to the point, held between 0 and 1 so that the
        // distance is to the edge and not to its endless line. For an edge from (0, 0) to (10, 0)
        // and the point (14, 3), t is 1.4, cut to 1, and the squared distance is 16 + 9 = 25. An
        // edge of length 0 counts as its start point.
        double t = len2 > 0 ? ((point.x - a.x) * vx + (point.y - a.y) * vy) / len2 : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        const double ex = a.x + t * vx - point.x, ey = a.y + t * vy - point.y;
        const double d2 = ex * ex + ey * ey;
        // A negative best means no edge measured yet. Of two edges equally near, the one with the
        // lower index stays.
        if (best < 0 || d2 < best) {
            best = d2;
            *pEdge = s;
        }
    }
    return pComponent;
}

} // namespace

// ---- press ----

CComponent* CSelectTool::HandleUnder(POINT point, int* pIndex, int* pKind)
{
    // Handles answer in edit mode and in the two ready states only; otherwise the index and kind
    // keep the caller's values.
    if (!IsEditing() ||
        (m_controller.m_state != ControllerState::SelectReady && m_controller.m_state != ControllerState::RotateReady))
        return nullptr;
    return m_controller.m_pViewport->HitTestHandle(point, pIndex, pKind);
}

// Tells whether the handles of a component move its vertices or scale its frame. Press and hover
// both ask here, so that the cursor fits what a press does.
BOOL CSelectTool::DragsVertices(CComponent* pComponent)
{
    return m_controller.UsesVertexHandles(pComponent) && EditRules::VerticesEditable(pComponent) &&
           EditRules::VerticesEditable(m_controller.GetModel());
}

void CSelectTool::OnSelectButtonDown(UINT nFlags, POINT point, int nButton)
{
    // An open text edit ends first, so that the hit tests below run on the diagram it leaves
    // behind.
    m_controller.EndTextEdit();
    const POINT logical = ToLogical(point);
    // The next paste lands where the user last pressed.
    m_controller.m_clipboard.m_ptNextPaste = logical;
    // The order matters: a handle or an edge belongs to a component that would otherwise take the
    // press itself. The || stops at the first taker.
    if (m_controller.OnHandlePress(nFlags, logical, nButton) || m_controller.OnSegmentPress(nFlags, logical, nButton) ||
        m_controller.OnComponentPress(nFlags, logical, nButton))
        return;
    // With Shift or Ctrl the selection stays, and the rubber band adds to it. Otherwise the
    // components are copied before the list is cleared, because the notification has to name them.
    if (m_controller.m_selection.GetSize() > 0 && !IsShiftDown(nFlags) && !IsCtrlDown(nFlags)) {
        CComponentList removed;
        for (int i = 0; i < m_controller.m_selection.GetSize(); ++i)
            removed.Add(m_controller.m_selection[i]);
        m_controller.ClearSelectionList();
        m_controller.OnSelectionChanged(&removed);
    }
    // Other buttons clear the selection but start no band.
    if (nButton == 1)
        m_controller.SetState(ControllerState::SelectRectStart);
}

BOOL CSelectTool::OnHandlePress(UINT nFlags, POINT point, int nButton)
{
    if (nButton != 1)
        return FALSE;
    int nIndex = -1, nKind = 0;
    CComponent* pComponent = HandleUnder(point, &nIndex, &nKind);
    if (!pComponent)
        return FALSE;
    // Stored before it is clear that the handle takes the press; if it does not, OnComponentPress
    // overwrites the component.
    m_controller.m_gesture.m_pHitComponent = pComponent;
    m_controller.m_gesture.m_nPressedHandle = nIndex;
    // Control handles are sorted out first, since their index must not be read as a vertex or a
    // frame handle.
    if (nKind == 2) {
        m_controller.SetState(ControllerState::ControlStart);
        m_controller.SetToolCursor(IDC_CONTROL_DRAG);
        return TRUE;
    }
    if (DragsVertices(pComponent)) {
        // The vertex is removed at once and the state stays as it is, so no drag follows.
        if (IsCtrlDown(nFlags) && pComponent->CanDeleteVertex()) {
            m_controller.RemovePoint(pComponent, nIndex);
            return TRUE;
        }
        CConnector* pConnector = dynamic_cast<CConnector*>(pComponent);
        // The ends of a connector can attach to ports: of four vertices, 0 and 3 start a port
        // move, 1 and 2 an ordinary vertex move.
        const BOOL bEnd = pConnector && (nIndex == 0 || nIndex == pConnector->GetVertexCount() - 1);
        m_controller.SetState(bEnd ? ControllerState::PortMoveStart : ControllerState::VertexMoveStart);
        m_controller.SetToolCursor(IDC_VERTEX_DRAG);
        return TRUE;
    }
    // A vertex index is no scale handle: only the frame's eight handles
    // start a scale.
    if (nKind == 0 && nIndex >= 0 && nIndex <= 7 && MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_SCALE)) {
        // Set on hovering too, but a press may come without a move before it.
        m_controller.m_gesture.m_nHoveredHandle = nIndex;
        m_controller.SetState(ControllerState::ScaleStart);
        return TRUE;
    }
    return FALSE;
}

BOOL CSelectTool::OnSegmentPress(UINT nFlags, POINT point, int nButton)
{
    if (nButton != 1 || !IsCtrlDown(nFlags) || !IsEditing())
        return FALSE;
    int nEdge = -1;
    CComponent* pComponent = FindInsertionEdge(m_controller, m_controller.m_pViewport, point, &nEdge);
    if (!pComponent)
        return FALSE;
    CPointVector vertices;
    pComponent->GetHandles(vertices, 1);
    const int nCount = static_cast<int>(vertices.size());
    const POINT& from = vertices[nEdge];
    const POINT& to = vertices[(nEdge + 1) % nCount];
    POINT projected;
    // The new vertex goes onto the edge and not under the mouse, which may be slightly off it, so
    // a straight edge keeps its shape.
    ProjectPointOnLine(&projected, from, to, point);
    // The vertex goes in behind the start of the edge: on edge 2, between vertices 2 and 3, it
    // gets index 3. On the closing edge 3 of a shape with four vertices it gets index 4, at the
    // end of the list.
    m_controller.InsertPoint(pComponent, nEdge + 1, projected.x, projected.y);
    return TRUE;
}

BOOL CSelectTool::OnComponentPress(UINT nFlags, POINT point, int nButton)
{
    if (!IsEditing())
        return FALSE;
    CComponent* pComponent = m_controller.m_pViewport->HitTestComponent(point.x, point.y);
    m_controller.m_gesture.m_pHitComponent = pComponent;
    if (!pComponent)
        return FALSE;
    BOOL bTaken = FALSE;
    CComponentList changed;
    if (IsSelectable(pComponent)) {
        // Fetched before the selection changes, since it has to be reported when another component
        // takes its place.
        CComponent* pPrimary = m_controller.GetLastSelected();
        if (!m_controller.IsSelected(pComponent)) {
            // With Shift or Ctrl the component joins the selection and only the former last one is
            // reported along with it. Without them it replaces the selection, and all the old
            // components are reported.
            if (pPrimary && (IsShiftDown(nFlags) || IsCtrlDown(nFlags))) {
                changed.Add(pPrimary);
            } else {
                for (int i = 0; i < m_controller.m_selection.GetSize(); ++i)
                    changed.Add(m_controller.m_selection[i]);
                m_controller.ClearSelectionList();
            }
            m_controller.m_selection.Add(pComponent);
            changed.Add(pComponent);
        } else if (!IsCtrlDown(nFlags)) {
            // Another button on a selected component keeps the whole selection and counts as
            // taken.
            if (nButton != 1)
                return TRUE;
            if (IsShiftDown(nFlags)) {
                m_controller.m_selection.Remove(pComponent);
                changed.Add(pComponent);
                // When the last selected component leaves, another becomes the last and is
                // reported too. The return below keeps this press from starting a drag.
                if (pComponent == pPrimary && m_controller.GetLastSelected())
                    changed.Add(m_controller.GetLastSelected());
                m_controller.OnSelectionChanged(&changed);
                m_controller.SetState(ControllerState::SelectReady);
                return TRUE;
            }
            // Whether this is a click or a drag is still open, so the selection stays whole for
            // now. OnReleaseBeforeDrag reads the flag and reduces the selection if no drag came.
            m_controller.m_gesture.m_bPressedOnSelected = TRUE;
        } else if (pComponent != pPrimary) {
            // Removing and adding again makes the component the last selected one: with A, B, C
            // selected, Ctrl on A gives B, C, A, and C and A are reported.
            m_controller.m_selection.Remove(pComponent);
            m_controller.m_selection.Add(pComponent);
            changed.Add(pPrimary);
            changed.Add(pComponent);
        }
    }
    if (changed.GetSize() > 0) {
        m_controller.OnSelectionChanged(&changed);
        bTaken = TRUE;
    }
    // The other buttons may change the selection but start no move or rotation.
    if (nButton != 1)
        return bTaken;
    if (m_controller.m_state == ControllerState::RotateReady) {
        if (MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_ROTATE)) {
            m_controller.SetState(ControllerState::RotateStart);
            m_controller.SetToolCursor(IDC_ROTATE_DRAG);
            bTaken = TRUE;
        }
    } else if (m_controller.m_state == ControllerState::SelectReady &&
               MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_MOVE)) {
        // The OLE drag of the selection belongs to the drop source; until it
        // takes the press a move drag runs in the view.
        m_controller.SetState(ControllerState::MoveStart);
        bTaken = TRUE;
    }
    // FALSE if the selection did not change and no drag may start; OnSelectButtonDown then handles
    // the press like one on empty space.
    return bTaken;
}

void CSelectTool::OnSelectReadyLButtonDblClk(UINT, POINT point)
{
    const POINT logical = ToLogical(point);
    CComponent* pComponent = m_controller.m_pViewport->HitTestComponent(logical.x, logical.y);
    // When the double-click followed a link, no text edit opens.
    if (!pComponent || pComponent->FollowLink() == 1)
        return;
    if (CTextComponent* pText = TextToEditAt(pComponent, logical))
        m_controller.BeginTextEdit(pText);
}

CTextComponent* CSelectTool::TextToEditAt(CComponent* pComponent, POINT logical)
{
    IDiagramModel* pDiagram = m_controller.GetModel();
    if (!pComponent || !pDiagram || !pDiagram->IsEditMode() || pDiagram->IsReadOnly() ||
        EditRules::Flag(pComponent, PROPID_EDIT_READONLY))
        return nullptr;
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent);
    // Anything but a symbol is edited only if it is a text itself; otherwise the cast gives null
    // and nothing opens.
    if (!pSymbol)
        return dynamic_cast<CTextComponent*>(pComponent);
    // With the option on, the first label is edited, or one is added without a given position if
    // there is none. With it off, each double-click on a symbol asks for a new label at the point.
    const BOOL bOneLabel = GetViewportOptions().GetOneLabelPerSymbol();
    if (bOneLabel && pSymbol->GetLabelCount() > 0)
        return dynamic_cast<CTextComponent*>(pSymbol->GetLabel(0));
    return CInsertCommands::AddSymbolLabel(m_controller, pSymbol, bOneLabel ? nullptr : &logical);
}

// ---- release before a drag ----

void CSelectTool::OnReleaseBeforeDrag(UINT, POINT)
{
    m_controller.EndCapture();
    if (m_controller.m_gesture.m_bPressedOnSelected && m_controller.m_gesture.m_pHitComponent) {
        // A click on a selected component that did not become a drag leaves
        // it the only selected one.
        m_controller.m_gesture.m_bPressedOnSelected = FALSE;
        CComponentList changed;
        // Gathered before the list is cleared; the pressed component is among them, as it was
        // selected already.
        for (int i = 0; i < m_controller.m_selection.GetSize(); ++i)
            changed.Add(m_controller.m_selection[i]);
        m_controller.ClearSelectionList();
        m_controller.m_selection.Add(m_controller.m_gesture.m_pHitComponent);
        m_controller.OnSelectionChanged(&changed);
        if (m_controller.m_state == ControllerState::RotateStart) {
            m_controller.SetState(ControllerState::RotateReady);
            m_controller.SetToolCursor(IDC_ROTATE_OVER);
            // A move without keys at the last mouse position refreshes the cursor. The state has
            // to be set before it, because the hover handling depends on it.
            m_controller.OnMouseMove(0, CPoint(m_controller.m_gesture.m_ptLastMouse));
            return;
        }
    }
    // Also after a press with the rotation tool on a component that was not
    // selected: the release leaves the tool, as it always has.
    m_controller.SetState(ControllerState::SelectReady);
    m_controller.SetSystemCursor(IDC_ARROW);
    m_controller.OnMouseMove(0, CPoint(m_controller.m_gesture.m_ptLastMouse));
}

// ---- hover ----

void CSelectTool::OnSelectMouseMove(UINT nFlags, POINT point)
{
    const POINT logical = ToLogical(point);
    if (m_controller.UpdateHandleCursor(nFlags, logical) || m_controller.UpdateSegmentCursor(nFlags, logical) ||
        m_controller.UpdateComponentCursor(nFlags, logical))
        return;
    if (m_controller.m_state == ControllerState::RotateReady)
        m_controller.SetToolCursor(IDC_ROTATE_TOOL);
    else
        m_controller.SetSystemCursor(IDC_ARROW);
}

BOOL CSelectTool::UpdateHandleCursor(UINT nFlags, POINT point)
{
    int nIndex = -1, nKind = 0;
    CComponent* pComponent = HandleUnder(point, &nIndex, &nKind);
    if (!pComponent)
        return FALSE;
    if (nKind == 2) {
        m_controller.SetToolCursor((nFlags & MK_LBUTTON) ? IDC_CONTROL_DRAG : IDC_CONTROL_OVER);
        return TRUE;
    }
    if (DragsVertices(pComponent)) {
        // The same test as in OnHandlePress, so the delete cursor shows exactly where Ctrl and a
        // press would remove the vertex.
        if (IsCtrlDown(nFlags) && pComponent->CanDeleteVertex())
            m_controller.SetToolCursor(IDC_VERTEX_DELETE);
        else
            m_controller.SetToolCursor((nFlags & MK_LBUTTON) ? IDC_VERTEX_DRAG : IDC_VERTEX_OVER);
        return TRUE;
    }
    // A handle that a press would not take keeps the cursor as it is.
    if (nKind != 0 || nIndex < 0 || nIndex > 7 || !MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_SCALE))
        return TRUE;
    m_controller.m_gesture.m_nHoveredHandle = nIndex;
    // The handles are numbered around the frame in logical units. With y growing upwards the frame
    // is mirrored on the screen, so the diagonal cursors change places and the straight ones stay:
    // handle 2 shows NESW with y down and NWSE with y up.
    const BOOL bUp = m_controller.m_pViewport->GetYDirection() == -1;
    switch (nIndex) {
    case 1:
    case 5:
        m_controller.SetSystemCursor(IDC_SIZENS);
        break;
    case 3:
    case 7:
        m_controller.SetSystemCursor(IDC_SIZEWE);
        break;
    case 2:
    case 6:
        m_controller.SetSystemCursor(bUp ? IDC_SIZENWSE : IDC_SIZENESW);
        break;
    // Only handles 0 and 4 get here, since the range was checked above.
    default:
        m_controller.SetSystemCursor(bUp ? IDC_SIZENESW : IDC_SIZENWSE);
        break;
    }
    return TRUE;
}

BOOL CSelectTool::UpdateSegmentCursor(UINT nFlags, POINT point)
{
    if (!IsCtrlDown(nFlags) || !IsEditing())
        return FALSE;
    int nEdge = -1;
    if (!FindInsertionEdge(m_controller, m_controller.m_pViewport, point, &nEdge))
        return FALSE;
    m_controller.SetToolCursor(IDC_VERTEX_INSERT);
    return TRUE;
}

BOOL CSelectTool::UpdateComponentCursor(UINT, POINT point)
{
    if (!IsEditing())
        return FALSE;
    CComponent* pComponent = m_controller.m_pViewport->HitTestComponent(point.x, point.y);
    if (!pComponent)
        return FALSE;
    // On a locked layer the cursor stays as it is. A component that merely may not be moved or
    // rotated gives FALSE instead, and OnSelectMouseMove sets the arrow or the rotation tool's
    // cursor.
    if (pComponent->IsLayerLocked())
        return TRUE;
    if (m_controller.m_state == ControllerState::RotateReady) {
        if (!MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_ROTATE))
            return FALSE;
        m_controller.SetToolCursor(IDC_ROTATE_OVER);
        return TRUE;
    }
    if (!MayAct(m_controller.GetModel(), pComponent, PROPID_CAN_MOVE))
        return FALSE;
    m_controller.SetToolCursor(IDC_MOVE_OVER);
    return TRUE;
}

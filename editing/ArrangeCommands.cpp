/*
 * Turns the Layout commands into calls on the editing controller. The message map leads each
 * command to a handler that runs it and to an update handler that enables it. The handlers that
 * move, resize or turn components first filter the selection into the gesture's work list, pass
 * that list to a controller operation and empty it again. Ordering, grouping and setting the
 * background hand over the selection itself. Where up and down matter, the viewport's y direction
 * is applied, so that a command looks the same on the screen whichever way y grows.
 */
#include "editing/ArrangeCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportOptions.h"
#include "framework/CmdUI.h"
#include "model/ComponentSizing.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_shapes.h"
#include "resources/res_toolbars.h"

// A range entry catches every ID from its first to its last, so an ID placed between them in the
// resource headers would reach the same handler. ON_COMMAND_RANGE also passes the ID on, which
// ON_COMMAND does not; the same-size commands share one handler and so use ranges of a single ID.
BEGIN_MESSAGE_MAP(CArrangeCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND_RANGE(ID_LAYOUT_ALIGN_LEFT, ID_LAYOUT_ALIGN_BOTTOM, &ThisClass::OnLayoutAlign)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_ALIGN_LEFT, ID_LAYOUT_ALIGN_BOTTOM, &ThisClass::OnUpdateLayoutMove)
ON_COMMAND_RANGE(ID_LAYOUT_SPACE_ACROSS, ID_LAYOUT_SPACE_DOWN, &ThisClass::OnLayoutSpace)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_SPACE_ACROSS, ID_LAYOUT_SPACE_DOWN, &ThisClass::OnUpdateLayoutMove)
ON_COMMAND_RANGE(ID_LAYOUT_SAME_WIDTH, ID_LAYOUT_SAME_WIDTH, &ThisClass::OnLayoutSameSize)
ON_COMMAND_RANGE(ID_LAYOUT_SAME_HEIGHT, ID_LAYOUT_SAME_HEIGHT, &ThisClass::OnLayoutSameSize)
ON_COMMAND_RANGE(ID_LAYOUT_SAME_SIZE, ID_LAYOUT_SAME_SIZE, &ThisClass::OnLayoutSameSize)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_SAME_WIDTH, &ThisClass::OnUpdateLayoutMove)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_SAME_HEIGHT, ID_LAYOUT_SAME_SIZE, &ThisClass::OnUpdateLayoutMove)
ON_COMMAND_RANGE(ID_LAYOUT_FLIP_HORZ, ID_LAYOUT_ROTATE_LEFT, &ThisClass::OnLayoutFlipRotate)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_FLIP_HORZ, ID_LAYOUT_ROTATE_LEFT, &ThisClass::OnUpdateLayoutFlipRotate)
ON_COMMAND_RANGE(ID_LAYOUT_BRING_TO_FRONT, ID_LAYOUT_SEND_BACKWARD, &ThisClass::OnLayoutOrder)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_BRING_TO_FRONT, ID_LAYOUT_SEND_BACKWARD,
&ThisClass::OnUpdateSelectionWritable)
ON_COMMAND(ID_LAYOUT_SET_BACKGROUND, &ThisClass::OnLayoutSetBackground)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_SET_BACKGROUND, &ThisClass::OnUpdateLayoutSetBackground)
ON_COMMAND(ID_LAYOUT_CLEAR_BACKGROUND, &ThisClass::OnLayoutClearBackground)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_CLEAR_BACKGROUND, &ThisClass::OnUpdateLayoutClearBackground)
ON_COMMAND_RANGE(ID_LAYOUT_NUDGE_UP, ID_LAYOUT_NUDGE_RIGHT, &ThisClass::OnLayoutNudge)
ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_NUDGE_UP, ID_LAYOUT_NUDGE_RIGHT, &ThisClass::OnUpdateLayoutNudge)
ON_COMMAND(ID_LAYOUT_GROUP, &ThisClass::OnLayoutGroup)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_GROUP, &ThisClass::OnUpdateLayoutGroup)
ON_COMMAND(ID_LAYOUT_UNGROUP, &ThisClass::OnLayoutUngroup)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_UNGROUP, &ThisClass::OnUpdateLayoutUngroup)
// clang-format on
END_MESSAGE_MAP()

void CArrangeCommands::OnLayoutAlign(UINT nID)
{
    // Without a viewport y counts as growing downwards. With a y direction of -1 the top edge has
    // the greater y, so the modes for top and bottom change places: ID_LAYOUT_ALIGN_TOP gives 2
    // instead of 0.
    const bool bDown = !m_controller.m_pViewport || m_controller.m_pViewport->GetYDirection() != -1;
    int nMode = -1;
    switch (nID) {
    case ID_LAYOUT_ALIGN_LEFT:
        nMode = 3;
        break;
    case ID_LAYOUT_ALIGN_HORZ_CENTER:
        nMode = 1;
        break;
    case ID_LAYOUT_ALIGN_RIGHT:
        nMode = 5;
        break;
    case ID_LAYOUT_ALIGN_TOP:
        nMode = bDown ? 0 : 2;
        break;
    case ID_LAYOUT_ALIGN_VERT_CENTER:
        nMode = 4;
        break;
    case ID_LAYOUT_ALIGN_BOTTOM:
        nMode = bDown ? 2 : 0;
        break;
    default:
        // An ID without a mode leaves before the work list is touched.
        return;
    }
    m_controller.CollectMovable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    m_controller.AlignComponents(&m_controller.m_gesture.m_workList, nMode);
    // The list belongs to the controller's gesture and is shared by these handlers, so nothing may
    // stay in it for the next user.
    m_controller.m_gesture.m_workList.RemoveAll();
}

void CArrangeCommands::OnLayoutSpace(UINT nID)
{
    m_controller.CollectMovable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    if (nID == ID_LAYOUT_SPACE_ACROSS)
        m_controller.SpaceAcross(&m_controller.m_gesture.m_workList);
    else
        m_controller.SpaceDown(&m_controller.m_gesture.m_workList);
    m_controller.m_gesture.m_workList.RemoveAll();
}

void CArrangeCommands::OnLayoutSameSize(UINT nID)
{
    // The component selected last sets the size for the others. Its size is copied before any
    // resizing, since it may be in the work list itself.
    CComponent* pDominant = m_controller.GetLastSelected();
    if (!pDominant)
        return;
    RECT bounds;
    pDominant->GetLogicalBounds(&bounds);
    // Without a frame of its own (all zeros; a flat line's frame is a frame
    // all the same) the component is measured as the resizing measures the
    // others: a symbol by its parts and ports; a group, which answers no
    // outline there, by its bounds rectangle, which covers its members.
    const RECT none = {0, 0, 0, 0};
    if (::EqualRect(&bounds, &none))
        bounds = GetSizingRect(pDominant);
    const SIZE size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    m_controller.CollectMovable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    if (nID == ID_LAYOUT_SAME_WIDTH)
        m_controller.SameWidth(&m_controller.m_gesture.m_workList, size.cx);
    else if (nID == ID_LAYOUT_SAME_HEIGHT)
        m_controller.SameHeight(&m_controller.m_gesture.m_workList, size.cy);
    else
        m_controller.SameSize(&m_controller.m_gesture.m_workList, size);
    m_controller.m_gesture.m_workList.RemoveAll();
}

void CArrangeCommands::OnUpdateLayoutMove(CCmdUI* pCmdUI)
{
    // Align, space and same size relate components to one another, so a single one is not enough.
    pCmdUI->Enable(m_controller.m_selection.GetSize() >= 2 &&
                   MayEdit(CEditProperties::SubCanMove));
}

void CArrangeCommands::OnLayoutFlipRotate(UINT nID)
{
    const int nDirection = m_controller.m_pViewport ? m_controller.m_pViewport->GetYDirection() : 1;
    m_controller.CollectRotatable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    switch (nID) {
    case ID_LAYOUT_FLIP_HORZ:
        // A flip negates one scale factor and looks the same whichever way y grows, so the
        // direction is not applied here.
        m_controller.ScaleComponents(&m_controller.m_gesture.m_workList, -1.0f, 1.0f, 8);
        break;
    case ID_LAYOUT_FLIP_VERT:
        m_controller.ScaleComponents(&m_controller.m_gesture.m_workList, 1.0f, -1.0f, 8);
        break;
    case ID_LAYOUT_ROTATE_LEFT:
        // The sense of a turn reverses with the y axis: for a direction of -1 a left turn passes
        // 900 and a right turn -900, which looks the same on the screen as the opposite signs do
        // for 1.
        m_controller.RotateComponents(&m_controller.m_gesture.m_workList, -900 * nDirection);
        break;
    case ID_LAYOUT_ROTATE_RIGHT:
        m_controller.RotateComponents(&m_controller.m_gesture.m_workList, 900 * nDirection);
        break;
    default:
        // No return here: the work list is already filled and still has to be emptied.
        break;
    }
    m_controller.m_gesture.m_workList.RemoveAll();
}

void CArrangeCommands::OnUpdateLayoutFlipRotate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MayRotateSelection());
}

void CArrangeCommands::OnLayoutOrder(UINT nID)
{
    // ID_LAYOUT_BRING_TO_FRONT has no case below and goes with this 0.
    int nKind = 0;
    switch (nID) {
    case ID_LAYOUT_BRING_FORWARD:
        nKind = 2;
        break;
    case ID_LAYOUT_SEND_TO_BACK:
        nKind = 1;
        break;
    case ID_LAYOUT_SEND_BACKWARD:
        nKind = 3;
        break;
    default:
        break;
    }
    m_controller.ChangeOrder(m_controller.m_selection.GetList(), nKind);
}

void CArrangeCommands::OnUpdateSelectionWritable(CCmdUI* pCmdUI) { EnableForWritableSelection(pCmdUI); }

void CArrangeCommands::OnLayoutSetBackground() { m_controller.InsertAnchoredGroupAt(m_controller.m_selection.GetList()); }

void CArrangeCommands::OnUpdateLayoutSetBackground(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    pCmdUI->Enable(facts.bEdit && facts.nSelected >= 1);
}

void CArrangeCommands::OnLayoutClearBackground() { m_controller.ClearBackground(); }

void CArrangeCommands::OnUpdateLayoutClearBackground(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // This looks at the diagram alone; the selection plays no part.
    pCmdUI->Enable(pModel && pModel->GetBackground() != nullptr);
}

void CArrangeCommands::OnLayoutNudge(UINT nID)
{
    // GetKeyState is negative while the key is down: Shift makes the step 5 whatever the option
    // says.
    const int nStep = ::GetKeyState(VK_SHIFT) < 0 ? 5 : GetViewportOptions().GetNudgeStep();
    const int nDirection = m_controller.m_pViewport ? m_controller.m_pViewport->GetYDirection() : 1;
    int dx = 0;
    int dy = 0;
    switch (nID) {
    case ID_LAYOUT_NUDGE_UP:
        // Up means a smaller y only when y grows downwards: with a step of 2 and a direction of
        // -1, dy is 2. Left and right need no such sign.
        dy = -nStep * nDirection;
        break;
    case ID_LAYOUT_NUDGE_DOWN:
        dy = nStep * nDirection;
        break;
    case ID_LAYOUT_NUDGE_LEFT:
        dx = -nStep;
        break;
    case ID_LAYOUT_NUDGE_RIGHT:
        dx = nStep;
        break;
    default:
        return;
    }
    m_controller.CollectMovable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    m_controller.MoveComponents(&m_controller.m_gesture.m_workList, dx, dy);
    m_controller.m_gesture.m_workList.RemoveAll();
}

void CArrangeCommands::OnUpdateLayoutNudge(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // In edit mode a selection suffices; otherwise MayEdit decides.
    if (pModel && pModel->IsEditMode())
        pCmdUI->Enable(m_controller.m_selection.GetSize() >= 1);
    else
        pCmdUI->Enable(MayEdit(CEditProperties::SubCanMove));
}

void CArrangeCommands::OnLayoutGroup() { m_controller.AddToGroup(m_controller.m_selection.GetList()); }

void CArrangeCommands::OnUpdateLayoutGroup(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    pCmdUI->Enable(facts.nSelected >= 2 && facts.bEdit && facts.bWritable);
}

void CArrangeCommands::OnLayoutUngroup() { m_controller.GroupComponents(m_controller.m_selection.GetList()); }

void CArrangeCommands::OnUpdateLayoutUngroup(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    bool bGroup = false;
    if (facts.bEdit && facts.bWritable) {
        CString strGroup;
        // A group is recognised by its type text, so the string table entry and the text under
        // PROPID_TYPE have to agree, or Ungroup stays disabled.
        strGroup.LoadString(IDS_TYPE_GROUP);
        // One group among the selected components is enough, and the search stops there.
        for (int i = 0; i < m_controller.m_selection.GetSize() && !bGroup; ++i) {
            CComponent* pComponent = m_controller.m_selection[i];
            CString strType;
            // A group without children does not count, as it has no members to release.
            bGroup = pComponent && pComponent->GetStringValue(PROPID_TYPE, &strType) && strType == strGroup &&
                     pComponent->GetChildCount() > 0;
        }
    }
    pCmdUI->Enable(bGroup);
}

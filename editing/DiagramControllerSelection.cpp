/*
 * Keeps the controller's selection in step with the user's actions and with commands that are done
 * or undone. The usual path is to change m_selection first and then pass the affected components
 * to OnSelectionChanged, which drops the cached formats, chooses the keyboard target, repaints and
 * notifies the diagram. DeselectComponents and ClearSelectionList change the list silently and
 * leave that call to their callers. The rest filters components for drags, moves between tab stops
 * and drops pointers to components that have left the diagram.
 */
#include "editing/DiagramController.h"

#include "document/CommandTypes.h"
#include "document/DiagramModel.h"
#include "document/GroupCommands.h"
#include "document/NotifyCommand.h"
#include "document/SnapPointCommands.h"
#include "editing/ControllerTools.h"
#include "editing/FormatApplier.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// A null source adds nothing. Duplicates are kept, so a component that is in two appended lists
// appears twice in the target.
void AppendAll(CComponentList* pTarget, CComponentList* pSource)
{
    if (!pSource)
        return;
    pTarget->EnsureCapacity(pTarget->GetSize() + pSource->GetSize());
    for (int i = 0; i < pSource->GetSize(); ++i)
        pTarget->Add((*pSource)[i]);
}

BOOL Contains(CComponentList* pList, CComponent* pComponent)
{
    for (int i = 0; i < pList->GetSize(); ++i)
        if ((*pList)[i] == pComponent)
            return TRUE;
    return FALSE;
}

// Gives 0 for a null component and for a missing property alike, so callers cannot tell these from
// a stored 0.
LONG LongValueOf(CComponent* pComponent, int nId)
{
    LONG value = 0;
    return pComponent && pComponent->GetLongValue(nId, &value) ? value : 0;
}

// Outside edit mode a component takes part in a drag only when its Edit
// group allows that drag, it is not read-only and its layer is not locked.
BOOL MayDrag(CComponent* pComponent, int nSubId)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    // A component without an Edit group is refused, and the read-only flag outweighs the
    // permission for the drag.
    if (!pEdit || !pEdit->GetFlag(nSubId) || pEdit->GetFlag(CEditProperties::SubEditReadOnly))
        return FALSE;
    // Only the bit of value 4 counts: flags of 5 refuse the drag, flags of 3 allow it, and a
    // component without the property counts as unlocked.
    return (LongValueOf(pComponent, PROPID_LAYER_FLAGS) & 4) == 0;
}

// The collectors' common rule with the Edit flag the drag needs.
void CollectDraggable(IDiagramModel* pDiagram, CComponentList* pSource, CComponentList* pTarget, int nSubId)
{
    // Adds to whatever pTarget already holds. Without a diagram the stricter rule outside edit
    // mode applies.
    if (!pSource || !pTarget)
        return;
    const BOOL bEditMode = pDiagram && pDiagram->IsEditMode();
    for (int i = 0; i < pSource->GetSize(); ++i) {
        CComponent* pComponent = (*pSource)[i];
        if (pComponent && (bEditMode || MayDrag(pComponent, nSubId)))
            pTarget->Add(pComponent);
    }
}

// Moves to the next or previous tab stop: in edit mode the keyboard target
// becomes the only selected component, otherwise the control takes the
// focus.
void FocusTabStop(CDiagramController& controller, CDiagramViewport* pViewport, CComponent*& pKeyboardTarget,
                  CSelection& selection, BOOL bNext)
{
    CDiagramModel* pModel = controller.GetModel();
    if (!pModel)
        return;
    const BOOL bEditMode = pModel->IsEditMode();
    CComponent* pStart = nullptr;
    if (bEditMode) {
        pStart = pKeyboardTarget;
    } else {
        // pKeyboardTarget refers to the controller's own member, so outside edit mode this clears
        // it even when no tab stop is found afterwards.
        pKeyboardTarget = nullptr;
        pStart = pModel->FindControlComponent(::GetFocus());
        // Starts at 1 so that a focused control without the property still serves as the starting
        // point; only a stored 0 rules it out.
        LONG nTabStop = 1;
        if (pStart && pStart->GetLongValue(PROPID_TABSTOP, &nTabStop) && nTabStop == 0)
            pStart = nullptr;
    }
    // -1 stands for no starting component, and it is set again below in case the property cannot
    // be read.
    LONG nStartIndex = -1;
    if (!pStart || !pStart->GetLongValue(PROPID_TABINDEX, &nStartIndex))
        nStartIndex = -1;
    CComponent* pFound = bNext ? pModel->NextTabStop(nStartIndex) : pModel->PrevTabStop(nStartIndex);
    if (!pFound)
        return;
    if (bEditMode) {
        pKeyboardTarget = pFound;
        // The selection is changed here without OnSelectionChanged, so the format cache is dropped
        // by hand and the whole viewport repainted, which covers the old selection as well as the
        // new one.
        selection.RemoveAll();
        selection.Add(pFound);
        controller.FormatApplier().InvalidateFormatCache();
        if (pViewport)
            pViewport->InvalidateAll(TRUE, FALSE);
    } else {
        pFound->SetFocus();
    }
}

} // namespace

// Adds to the present selection instead of replacing it. Returns 0 and changes nothing outside
// edit mode; otherwise it returns 1 and enters the select state, even for a null or empty list.
int CDiagramController::SelectComponents(CComponentList* pList)
{
    IDiagramModel* pDiagram = GetModel();
    if (!pDiagram || !pDiagram->IsEditMode())
        return 0;
    CComponentList added;
    if (pList) {
        added.EnsureCapacity(pList->GetSize());
        for (int i = 0; i < pList->GetSize(); ++i) {
            m_selection.Add((*pList)[i]);
            added.Add((*pList)[i]);
        }
    }
    if (added.GetSize() > 0)
        OnSelectionChanged(&added);
    SetState(ControllerState::SelectReady);
    return 1;
}

void CDiagramController::ClearSelection()
{
    CComponentList changed;
    // The old list must be copied before it is emptied, or OnSelectionChanged would not know which
    // components to repaint.
    AppendAll(&changed, m_selection.GetList());
    m_selection.RemoveAll();
    OnSelectionChanged(&changed);
}

// Does not announce the change; OnCommandDone and OnCommandUndone collect the components and call
// OnSelectionChanged themselves.
int CDiagramController::DeselectComponents(CComponentList* pList)
{
    return m_selection.Remove(pList);
}

void CDiagramController::ClearSelectionList() { m_selection.RemoveAll(); }

CComponent* CDiagramController::GetLastSelected() { return m_selection.GetLast(); }

BOOL CDiagramController::IsSelected(CComponent* pComponent) { return m_selection.Contains(pComponent) ? TRUE : FALSE; }

// Tells whether the controller keeps component pointers outside the selection list and the
// template. These are the pointers DropGoneComponents checks, so a new one has to be added in both
// places.
bool CControllerSelectionHolder::HoldsComponents()
{
    return m_controller.m_pFormatApplier->m_pFormatTargets || m_controller.m_pKeyboardTarget ||
           m_controller.m_gesture.m_pHitComponent || m_controller.m_gesture.m_workList.GetSize() > 0 ||
           m_controller.m_pTools->ports.m_pPortUnderDrag || m_controller.m_pTools->connector.m_pLinkSource ||
           m_controller.m_pTools->connector.m_pLinkTarget;
}

// Forgets pointers to components that are no longer in the diagram, and ends a gesture that
// depended on one of them.
void CControllerSelectionHolder::DropGoneComponents(const CComponentPresence& present, int nLost)
{
    CComponentList* pFormatTargets = m_controller.m_pFormatApplier->m_pFormatTargets.get();
    // Any loss drops the cached formats; the targets are searched only when nothing was lost from
    // the selection.
    if (pFormatTargets && (nLost > 0 || present.AnyGone(pFormatTargets)))
        m_controller.FormatApplier().InvalidateFormatCache();
    if (present.IsGone(m_controller.m_pKeyboardTarget))
        m_controller.m_pKeyboardTarget = nullptr;
    // The placed template and its ports are outside the diagram by design;
    // the tracker set follows copies, never the diagram's own components.
    const CComponentPresence placing(m_controller.m_pTemplate.Get());
    // Being absent from the diagram is not enough: a port of the connector being drawn is absent
    // too, yet alive, and must not end its own gesture.
    auto isGone = [&](CComponent* pComponent) { return present.IsGone(pComponent) && !placing.Holds(pComponent); };
    CConnectorTool& connector = m_controller.m_pTools->connector;
    bool bGestureLost = isGone(m_controller.m_pTools->ports.m_pPortUnderDrag) || isGone(connector.m_pLinkSource) ||
                        isGone(connector.m_pLinkTarget);
    for (int i = 0; i < m_controller.m_gesture.m_workList.GetSize() && !bGestureLost; ++i)
        bGestureLost = isGone(m_controller.m_gesture.m_workList[i]);
    if (isGone(m_controller.m_gesture.m_pHitComponent)) {
        // The press that was to deselect it on release, or the drag it
        // started, has nothing left to act on.
        m_controller.m_gesture.m_pHitComponent = nullptr;
        m_controller.m_gesture.m_bPressedOnSelected = FALSE;
        bGestureLost = true;
    }
    if (bGestureLost) {
        // A gesture on a component another view removed cannot end in a
        // command: it ends here, without one.
        m_controller.CancelGesture();
        // Emptied here whatever CancelGesture resets, so that no pointer to a removed component
        // outlives the gesture.
        m_controller.m_gesture.m_workList.RemoveAll();
        m_controller.m_pTools->ports.m_pPortUnderDrag = nullptr;
        connector.m_pLinkSource = nullptr;
        connector.m_pLinkTarget = nullptr;
    }
    if (nLost > 0) {
        // The lost entries may be freed already: only the ones still
        // selected are repainted.
        CComponentList none;
        // Even with an empty list this chooses the keyboard target again, notifies the diagram and
        // updates the size shown.
        m_controller.OnSelectionChanged(&none);
    }
}

// Expects m_selection to hold the new selection already. pChanged names the components to repaint,
// usually those that left as well as those that joined, and may be null.
void CDiagramController::OnSelectionChanged(CComponentList* pChanged)
{
    // A copy, because the control-point step below may add components and the caller's list should
    // not grow.
    CComponentList changed;
    AppendAll(&changed, pChanged);

    // The toolbars' formats are worked out again from the new selection.
    m_pFormatApplier->InvalidateFormatCache();

    // Control points belong to the one component they were shown for: they
    // must disappear from every component that still shows them.
    if (m_bControlPointsMode) {
        m_bControlPointsMode = FALSE;
        for (int i = 0; i < m_selection.GetSize(); ++i)
            if (!Contains(&changed, m_selection[i]))
                changed.Add(m_selection[i]);
    }

    // The last selected component becomes the keyboard target only if its tab-stop value is not 0.
    // A missing property reads as 0 here, whereas FocusTabStop takes a missing one as 1.
    m_pKeyboardTarget = nullptr;
    if (CComponent* pLast = GetLastSelected())
        if (LongValueOf(pLast, PROPID_TABSTOP) != 0)
            m_pKeyboardTarget = pLast;

    if (m_pViewport) {
        // The area comes back in logical units, while InvalidateRect needs device units. The inner
        // block limits the device context to that conversion, and an empty area skips both.
        RECT area = m_pViewport->InvalidateSelectionChange(&changed);
        if (area.right > area.left && area.bottom > area.top && m_pHostWnd && m_pHostWnd->GetSafeHwnd()) {
            {
                CViewportDC dc(m_pViewport, 1);
                dc.LPtoDP(&area);
            }
            ::InvalidateRect(m_pHostWnd->m_hWnd, &area, FALSE);
        }
    }

    if (IDiagramModel* pDiagram = GetModel()) {
        CNotifyCommand notice(pDiagram, NOTIFY_SELECTION_CHANGED);
        // Listeners receive the whole new selection, not the components that changed.
        notice.AddComponents(m_selection.GetList());
        pDiagram->Fire(m_pViewport, &notice);
    }

    if (m_pViewport)
        m_pViewport->ShowSelectionSize(m_selection.GetList());
}

// Derives the selection that should follow a finished command from the command's type. Types
// without a case leave the selection alone.
void CDiagramController::OnCommandDone(CDiagramCommand* pCommand)
{
    if (!pCommand)
        return;
    CComponentList changed;
    CComponentList* pCommandList = pCommand->GetComponents();
    // The selection becomes the given components; the changed list holds
    // the old selection and the new one.
    auto replaceWith = [&](CComponentList* pNew) {
        // The old selection is read before ReplaceWith and the new one after it, so that both get
        // repainted.
        AppendAll(&changed, m_selection.GetList());
        m_selection.ReplaceWith(pNew);
        AppendAll(&changed, m_selection.GetList());
    };
    switch (pCommand->GetTypeID()) {
    case CMDTYPE_INSERT:
        replaceWith(pCommandList);
        break;
    case CMDTYPE_DELETE:
        // The deleted components leave the selection but still go into the changed list, so that
        // the places they occupied are repainted.
        DeselectComponents(pCommandList);
        AppendAll(&changed, pCommandList);
        break;
    case CMDTYPE_ADD_TO_GROUP:
    case CMDTYPE_MAKE_SYMBOL: {
        // The type ID decides which class the command is cast to, so each ID has to stay paired
        // with its class.
        CComponent* pContainer = pCommand->GetTypeID() == CMDTYPE_ADD_TO_GROUP
                                     ? static_cast<CAddToGroupCommand*>(pCommand)->GetContainer()
                                     : static_cast<CMakeSymbolCommand*>(pCommand)->GetSymbol();
        CComponentList only;
        // Without a container the list stays empty, and the selection is then cleared.
        if (pContainer)
            only.Add(pContainer);
        replaceWith(&only);
        break;
    }
    case CMDTYPE_UNGROUP_SELECTED:
    case CMDTYPE_UNGROUP: {
        CUngroupCommandBase* pUngroup = static_cast<CUngroupCommandBase*>(pCommand);
        CComponentList members;
        // The command's list holds the groups, and their former children are taken from what the
        // command saved. Two groups of three and two children leave five components selected.
        for (int i = 0; i < pCommandList->GetSize(); ++i)
            AppendAll(&members, pUngroup->GetSavedChildren((*pCommandList)[i]));
        replaceWith(&members);
        break;
    }
    case CMDTYPE_ADD_SNAP_POINT:
    case CMDTYPE_REMOVE_SNAP_POINT: {
        CComponentList only;
        if (CComponent* pSymbol = static_cast<CSnapPointCommand*>(pCommand)->GetSymbol())
            only.Add(pSymbol);
        replaceWith(&only);
        break;
    }
    default:
        break;
    }
    if (changed.GetSize() > 0)
        OnSelectionChanged(&changed);
    else if (m_pViewport)
        // The selection stays, but a move or a scale changed its place and
        // size; the drag's feedback last reported what moved with it.
        m_pViewport->ShowSelectionSize(m_selection.GetList());
}

// The counterpart of OnCommandDone. Undoing an insertion deselects what it had added, just as a
// deletion does when it is carried out.
void CDiagramController::OnCommandUndone(CDiagramCommand* pCommand)
{
    if (!pCommand)
        return;
    CComponentList changed;
    CComponentList* pCommandList = pCommand->GetComponents();
    switch (pCommand->GetTypeID()) {
    case CMDTYPE_INSERT:
        DeselectComponents(pCommandList);
        AppendAll(&changed, pCommandList);
        break;
    case CMDTYPE_DELETE:
    case CMDTYPE_ADD_TO_GROUP:
    case CMDTYPE_UNGROUP_SELECTED:
    case CMDTYPE_MAKE_SYMBOL:
    case CMDTYPE_UNGROUP:
        AppendAll(&changed, m_selection.GetList());
        // For these types the command's own list is selected again: undoing an ungroup selects the
        // groups, and undoing a deletion selects what came back.
        m_selection.ReplaceWith(pCommandList);
        AppendAll(&changed, m_selection.GetList());
        break;
    default:
        break;
    }
    if (changed.GetSize() > 0)
        OnSelectionChanged(&changed);
}

// In edit mode every component in the source that is not null passes; otherwise each needs its own
// permission to move. The rotate and scale collectors differ only in the flag they ask for.
void CDiagramController::CollectMovable(CComponentList* pSource, CComponentList* pTarget)
{
    CollectDraggable(GetModel(), pSource, pTarget, CEditProperties::SubCanMove);
}

void CDiagramController::CollectRotatable(CComponentList* pSource, CComponentList* pTarget)
{
    CollectDraggable(GetModel(), pSource, pTarget, CEditProperties::SubCanRotate);
}

void CDiagramController::CollectScalable(CComponentList* pSource, CComponentList* pTarget)
{
    CollectDraggable(GetModel(), pSource, pTarget, CEditProperties::SubCanScale);
}

// The keyboard target is passed by reference, so the helper can both start from it and replace it.
void CDiagramController::FocusNextTabStop() { FocusTabStop(*this, m_pViewport, m_pKeyboardTarget, m_selection, TRUE); }

void CDiagramController::FocusPreviousTabStop()
{
    FocusTabStop(*this, m_pViewport, m_pKeyboardTarget, m_selection, FALSE);
}

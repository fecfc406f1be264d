// What the diagram viewport repaints when the model changes: the grown
// bounds of the components a command touched, or everything.
#include "editing/DiagramViewport.h"

#include <algorithm>
#include <cstdlib>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/DiagramModel.h"
#include "document/PropertyCommands.h"
#include "editing/Selection.h"
#include "editing/ViewportController.h"
#include "framework/Rect.h"
#include "model/LineProperties.h"
#include "model/OwnGroup.h"
#include "model/ShadowProperties.h"

namespace {

// How far a pen or a shadow value reaches past the bounds.
void RaiseValueMargin(CProperty* pValue, int* pdx, int* pdy)
{
    if (CLineProperties* pLine = ValueOfClass<CLineProperties>(pValue)) {
        const int width = static_cast<int>(pLine->GetLogicalWidth());
        *pdx = std::max(*pdx, width);
        *pdy = std::max(*pdy, width);
    }
    if (CShadowProperties* pShadow = ValueOfClass<CShadowProperties>(pValue)) {
        *pdx = std::max(*pdx, static_cast<int>(std::labs(pShadow->GetXOffset())));
        *pdy = std::max(*pdy, static_cast<int>(std::labs(pShadow->GetYOffset())));
    }
}

// The widest pen and shadow among the component's and its children's.
void RaiseDrawMargin(CComponent* pComponent, int* pdx, int* pdy)
{
    RaiseValueMargin(pComponent->FindProperty(20, FALSE), pdx, pdy);
    RaiseValueMargin(pComponent->FindProperty(10, FALSE), pdx, pdy);
    for (int i = 0; i < pComponent->GetChildCount(); ++i) {
        if (CComponent* pChild = pComponent->GetChild(i))
            RaiseDrawMargin(pChild, pdx, pdy);
    }
}

void UniteInto(CRect* pAll, const RECT& rc)
{
    CRect each(rc);
    each.NormalizeRect();
    if (each.IsRectEmpty())
        return;
    if (pAll->IsRectEmpty())
        *pAll = each;
    else
        pAll->UnionRect(pAll, &each);
}

} // namespace

void CDiagramViewport::GetDrawMargin(CComponent* pComponent, int* pdx, int* pdy)
{
    if (pComponent)
        RaiseDrawMargin(pComponent, pdx, pdy);
}

SIZE CDiagramViewport::GetHandleMargin()
{
    SIZE handle = {m_szHandle.cx + 2, m_szHandle.cy + 2};
    DPtoLP(&handle);
    handle.cx = std::max(1, static_cast<int>(std::labs(handle.cx)));
    handle.cy = std::max(1, static_cast<int>(std::labs(handle.cy)));
    return handle;
}

RECT CDiagramViewport::GetGrownBounds(CComponent* pComponent, const RECT& bounds, SIZE handleMargin)
{
    int dx = 0, dy = 0;
    GetDrawMargin(pComponent, &dx, &dy);
    dx = std::max(dx, static_cast<int>(handleMargin.cx));
    dy = std::max(dy, static_cast<int>(handleMargin.cy));
    CRect rc(bounds);
    rc.NormalizeRect();
    rc.InflateRect(dx, dy);
    return rc;
}

void CDiagramViewport::InvalidateComponents(CComponentList* pList)
{
    if (!pList)
        return;
    const SIZE handle = GetHandleMargin();
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        const RECT rc = GetGrownBounds(pComponent, pComponent->GetBoundsRect(), handle);
        InvalidateRect(&rc, TRUE, FALSE);
    }
}

void CDiagramViewport::GetComponentsBounds(RECT* pOut, CComponentList* pList)
{
    CRect all(0, 0, 0, 0);
    if (!pList && m_pModel)
        pList = m_pModel->GetChildArray();
    if (pList) {
        const SIZE handle = GetHandleMargin();
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (CComponent* pComponent = (*pList)[i])
                UniteInto(&all, GetGrownBounds(pComponent, pComponent->GetBoundsRect(), handle));
        }
    }
    *pOut = all;
}

RECT CDiagramViewport::GetChangedBounds(CComponentList* pList)
{
    CRect all(0, 0, 0, 0);
    if (!pList)
        return all;
    const SIZE handle = GetHandleMargin();
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        UniteInto(&all, GetGrownBounds(pComponent, pComponent->GetBoundsRect(), handle));
        // A straight horizontal or vertical line has bounds without area
        // and still covers pixels: only bounds never recorded are skipped.
        const RECT& previous = pComponent->GetPreviousBounds();
        if (previous.left != 0 || previous.top != 0 || previous.right != 0 || previous.bottom != 0)
            UniteInto(&all, GetGrownBounds(pComponent, previous, handle));
    }
    return all;
}

RECT CDiagramViewport::InvalidateSelectionChange(CComponentList* pList)
{
    const RECT rc = GetChangedBounds(pList);
    if (!::IsRectEmpty(&rc))
        InvalidateRect(&rc, FALSE, TRUE);
    return rc;
}

void CDiagramViewport::InvalidateAllErase() { InvalidateAll(TRUE, FALSE); }

void CDiagramViewport::OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand)
{
    // The selection hears every change first: what left the diagram leaves
    // the selection and everything that holds components before anything
    // repaints them.
    if (CSelection* pSelection = m_pController ? m_pController->GetSelectionObject() : nullptr)
        pSelection->OnDiagramEvent(m_pModel, pCommand);
    if (!pCommand) {
        InvalidateAllErase();
        return;
    }
    const int nType = pCommand->GetTypeID();
    if (nType == 0 || nType >= 1024)
        return;
    if (nType == CMDTYPE_DELETE || nType == CMDTYPE_INSERT) {
        InvalidateAllErase();
        return;
    }
    switch (pCommand->GetNotifyCode()) {
    case NOTIFY_COMPONENTS_CHANGED:
        InvalidateComponents(pCommand->GetComponents());
        break;
    case NOTIFY_GEOMETRY_CHANGED: {
        // What the command names may be a part (a connector's end): the
        // components it changed with it (the connector itself) are repainted
        // where they were and where they are.
        CComponentList changed;
        pCommand->AppendComponentsTo(&changed);
        changed.EnsureCapacity(changed.GetSize() + pCommand->GetComponents()->GetSize());
        for (int i = 0; i < pCommand->GetComponents()->GetSize(); ++i)
            changed.Add((*pCommand->GetComponents())[i]);
        CRect rc(GetChangedBounds(&changed));
        // Undone, a value no longer on the components was drawn all the
        // same: its shadow or wide pen is repainted away too.
        if (CSetPropertiesCommand* pSet = dynamic_cast<CSetPropertiesCommand*>(pCommand)) {
            int dx = 0, dy = 0;
            RaiseValueMargin(pSet->GetValue(), &dx, &dy);
            if (!rc.IsRectEmpty())
                rc.InflateRect(dx, dy);
        }
        if (!rc.IsRectEmpty())
            InvalidateRect(&rc, TRUE, FALSE);
        break;
    }
    case NOTIFY_PAGE_CHANGED:
        // A new page size, or a loaded diagram with a page of its own.
        if (m_pModel) {
            RECT page = m_pModel->GetPageRect();
            SetModelSize(page.right - page.left, page.bottom - page.top);
            SetModelOrigin(page.left, page.top);
        }
        UpdatePageSize();
        InvalidateAllErase();
        break;
    case NOTIFY_PAGE_SETUP_APPLIED:
        UpdatePageSize();
        InvalidateAllErase();
        break;
    default:
        InvalidateAllErase();
        break;
    }
}

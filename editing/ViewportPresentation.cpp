/*
 * Answers the document's questions about a view by finding the view's viewport and passing the
 * work on to it or to its controller. Each call looks the viewport up afresh and nothing is kept
 * between calls. A view without a viewport gets a neutral answer: FALSE, NULL, an empty rectangle
 * or no drawing.
 */
#include "editing/ViewportPresentation.h"

#include "editing/DiagramView.h"
#include "editing/ViewViewport.h"
#include "editing/ViewportDC.h"
#include "editing/ViewportController.h"

namespace {

CDiagramViewport* ViewportOf(CView* pView)
{
    // The cast gives NULL both for a NULL view and for a view of another class, so callers need
    // only test the viewport.
    auto* pDiagramView = dynamic_cast<CDiagramViewBase*>(pView);
    return pDiagramView != nullptr ? pDiagramView->GetViewport() : nullptr;
}

class CViewportPresentation : public IDiagramPresentation {
public:
    BOOL GetComponentsBounds(CView* pView, RECT* pLogical) override
    {
        ::SetRectEmpty(pLogical);
        CDiagramViewport* pViewport = ViewportOf(pView);
        if (pViewport == nullptr)
            return FALSE;
        pViewport->GetComponentsBounds(pLogical, nullptr);
        return TRUE;
    }
    void GetRectInUnits(CView* pView, RECT* pHimetric, const RECT* pLogical) override
    {
        ::SetRectEmpty(pHimetric);
        if (CDiagramViewport* pViewport = ViewportOf(pView))
            pViewport->GetRectInUnits(pHimetric, pLogical);
    }
    void DrawForExport(CView* pView, CDC* pDC) override
    {
        if (CDiagramViewport* pViewport = ViewportOf(pView))
            pViewport->DrawForExport(pDC, 0);
    }
    CComponentList* GetSelection(CView* pView) override
    {
        CDiagramViewport* pViewport = ViewportOf(pView);
        CViewportController* pController = pViewport != nullptr ? pViewport->GetController() : nullptr;
        return pController != nullptr ? pController->GetSelection() : nullptr;
    }
    BOOL DeviceSizeToLogical(CView* pView, SIZE* pSize) override
    {
        CDiagramViewport* pViewport = ViewportOf(pView);
        if (pViewport == nullptr || pViewport->GetHostWnd() == nullptr || pViewport->GetHostWnd()->m_hWnd == nullptr)
            return FALSE;
        pViewport->DPtoLP(pSize);
        return TRUE;
    }
    BOOL RectToDevice(CView* pView, RECT* pRect) override
    {
        CDiagramViewport* pViewport = ViewportOf(pView);
        if (pViewport == nullptr || pRect == nullptr)
            return FALSE;
        // The DC must be prepared (1): left in MM_TEXT, it would not apply the viewport's mapping
        // to the rectangle.
        CViewportDC dc(pViewport, 1);
        dc.LPtoDP(pRect);
        return TRUE;
    }
    BOOL RepaintComponent(CView* pView, CComponent* pComponent) override
    {
        CDiagramViewport* pViewport = ViewportOf(pView);
        // pView needs no test of its own, because a NULL view has already led to a NULL viewport.
        if (pViewport == nullptr || pComponent == nullptr || pView->m_hWnd == nullptr)
            return FALSE;
        // The viewport invalidates lists of components, so the single one travels in a temporary
        // list that ends with this call.
        CComponentList list;
        list.Add(pComponent);
        pViewport->InvalidateComponents(&list);
        return TRUE;
    }
    BOOL RectToLogical(CView* pView, RECT* pRect) override
    {
        CDiagramViewport* pViewport = ViewportOf(pView);
        if (pViewport == nullptr || pRect == nullptr)
            return FALSE;
        CViewportDC dc(pViewport, 1);
        dc.DPtoLP(pRect);
        return TRUE;
    }
};

} // namespace

IDiagramPresentation* GetViewportPresentation()
{
    // One object without state serves all callers; it is made on the first call and must not be
    // deleted by them.
    static CViewportPresentation presentation;
    return &presentation;
}

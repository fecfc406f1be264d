#include "app/DiagramView.h"
#include "app/ControllerStatus.h"
#include "document/DiagramDoc.h"
#include "editing/StatusReports.h"
#include "framework/PrintInfo.h"

IMPLEMENT_DYNCREATE(CDiagramView, CDiagramViewBase)

BEGIN_MESSAGE_MAP(CDiagramView, CDiagramViewBase)
END_MESSAGE_MAP()

CDiagramModel* CDiagramView::GetDiagramModel()
{
    CDiagramDocBase* pDoc = dynamic_cast<CDiagramDocBase*>(GetDocument());
    return pDoc ? pDoc->GetDiagram() : nullptr;
}

int CDiagramView::GetControllerState() { return ::GetControllerState(m_viewport.GetController()); }

void CDiagramView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The status bar shows what the tool of this view is doing; leaving the
    // view is the base view's business.
    if (bActivate && m_viewport.GetController())
        SendStatusState(GetControllerState());
    CDiagramViewBase::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDiagramView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // Every page that reaches paper counts as printed; preview pages do not.
    if (pInfo && !pInfo->m_bPreview) {
        if (CDiagramDoc* pDoc = dynamic_cast<CDiagramDoc*>(GetDocument())) {
            if (CSummaryInfo* pSummary = pDoc->GetSummaryInfo())
                pSummary->SetLastPrinted();
        }
    }
    CDiagramViewBase::OnPrint(pDC, pInfo);
}

namespace {
// Milliseconds since this process was created.
ULONG_PTR MillisecondsSinceStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 1;
    ::GetSystemTimeAsFileTime(&now);
    const ULONGLONG t0 = (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    const ULONGLONG t1 = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const ULONGLONG ms = t1 > t0 ? (t1 - t0) / 10000 : 0;
    return ms > 0 ? static_cast<ULONG_PTR>(ms) : 1;
}
} // namespace

void MarkStartup(HWND hMain, LPCSTR lpszProp)
{
    if (hMain && !::GetPropA(hMain, lpszProp))
        ::SetPropA(hMain, lpszProp, reinterpret_cast<HANDLE>(MillisecondsSinceStart()));
}

BOOL CDiagramView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bHandled = CDiagramViewBase::OnWndMsg(message, wParam, lParam, pResult);
    if (message == WM_PAINT && m_hWnd) {
        // Once per run: the first diagram on the screen marks the end of
        // the start-up.
        MarkStartup(::GetAncestor(m_hWnd, GA_ROOT), LORVANE_FIRST_PAINT_PROP);
    }
    return bHandled;
}

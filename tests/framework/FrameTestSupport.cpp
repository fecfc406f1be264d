/*
 * Builds the frame and view that the frame tests drive, and records in g_handledBy which command
 * target was reached. MakeFrameWithView puts the view class and the document into a
 * CCreateContext; this comes back to CTestView::OnCreate as the creation parameter, where the view
 * joins the document. The message maps of view, frame and application overlap, so one command id
 * shows who was asked first. The record keeps its value until the next handler runs, so a test
 * clears it before a command that may reach nobody.
 */
#include "FrameTestSupport.h"

#include "framework/AfxMessages.h"
#include "resources/resource.h"

namespace frametest {

std::string g_handledBy;

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
ON_WM_CREATE()
ON_MESSAGE(WM_INITIALUPDATE, &CTestView::OnInitialUpdate)
ON_COMMAND(ID_ALL, &CTestView::OnAll)
END_MESSAGE_MAP()

int CTestView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // A view joins the document the frame's context names.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // Both checks are needed, as tests also make views without a document.
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    // Zero lets the creation go on; -1 would destroy the window.
    return 0;
}

LRESULT CTestView::OnInitialUpdate(WPARAM, LPARAM)
{
    nInitialUpdates++;
    return 0;
}

void CTestView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Counts only calls that name this view, so news about another view changes nothing.
    if (bActivate && pActivateView == this)
        nActivations++;
    else if (!bActivate && pDeactiveView == this)
        nDeactivations++;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_ALL, &CTestFrame::OnAll)
ON_COMMAND(ID_FRAME_APP, &CTestFrame::OnFrameApp)
ON_COMMAND(ID_EDIT_COPY, &CTestFrame::OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CTestFrame::OnUpdateCopy)
ON_COMMAND(ID_EDIT_CUT, &CTestFrame::OnCut)
END_MESSAGE_MAP()

void CTestFrame::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(bCopyEnabled);
    pCmdUI->SetCheck(nCopyCheck);
    pCmdUI->SetText(strCopyText);
}

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_ALL, &CTestApp::OnAll)
ON_COMMAND(ID_FRAME_APP, &CTestApp::OnFrameApp)
ON_COMMAND(ID_APP_ONLY, &CTestApp::OnAppOnly)
ON_COMMAND(ID_TOP_AND_APP, &CTestApp::OnTopAndApp)
END_MESSAGE_MAP()

CTestFrame* MakeFrameWithView(CDocument* pDoc, int cx, int cy, DWORD dwStyle)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    context.m_pCurrentDoc = pDoc;
    auto* pFrame = new CTestFrame;
    RECT rect = {0, 0, 100, 100};
    if (!pFrame->Create(nullptr, "Frame", dwStyle, rect, nullptr, nullptr, 0, &context)) {
        delete pFrame;
        return nullptr;
    }
    // The size of the client area, whatever the frame's borders take.
    RECT rcWindow = {0, 0, cx, cy};
    ::AdjustWindowRectEx(&rcWindow, pFrame->GetStyle(), ::GetMenu(pFrame->m_hWnd) != nullptr, pFrame->GetExStyle());
    // Left and top become negative once borders are added, so the size is the difference of the
    // edges.
    pFrame->SetWindowPos(nullptr, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    return pFrame;
}

} // namespace frametest

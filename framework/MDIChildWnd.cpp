#include "framework/MDIChildWnd.h"

#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_WM_MDIACTIVATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
CMDIFrameWnd* AsMDIFrame(CWnd* pWnd)
{
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(pWnd) : nullptr;
}
} // namespace

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The system makes a window with this style an MDI child of the client
    // it is created in.
    cs.style |= WS_CHILD;
    cs.dwExStyle |= WS_EX_MDICHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (pParentWnd == nullptr)
        pParentWnd = AsMDIFrame(AfxGetMainWnd());
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr)
        return FALSE;
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    // The context reaches OnCreate through the MDI creation data the
    // system makes.
    return CreateFrameWindow(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd->m_hWndMDIClient, nullptr,
                             pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CMDIFrameWnd* pFrame = AsMDIFrame(pParentWnd);
    if (pParentWnd != nullptr && pFrame == nullptr)
        return FALSE;
    CString strTitle = LoadFrameTitle(nIDResource);
    if (!Create(RegisterFrameClass(nIDResource), strTitle, dwDefaultStyle, rectDefault, pFrame, pContext))
        return FALSE;
    FinishLoadFrame(nIDResource, strTitle, pContext);
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    const MDICREATESTRUCTA* pMdi = static_cast<const MDICREATESTRUCTA*>(lpcs->lpCreateParams);
    CCreateContext* pContext = pMdi != nullptr ? reinterpret_cast<CCreateContext*>(pMdi->lParam) : nullptr;
    return OnCreateHelper(lpcs, pContext);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // Child, MDI client, frame.
    HWND hClient = ::GetParent(m_hWnd);
    return hClient != nullptr ? AsMDIFrame(CWnd::FromHandlePermanent(::GetParent(hClient))) : nullptr;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hWnd = m_hWnd;
    MDIDestroy();
    return !::IsWindow(hWnd);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = pFrame != nullptr ? pFrame->MDIGetActive(&bMaximized) : nullptr;
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            // A new child follows the active one into the maximized state.
            nCmdShow = pActive != nullptr && pActive != this && bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    MDIActivate();
    if (pFrame != nullptr)
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    // The system has put the child's title beside the frame's (maximized)
    // or taken it away (restored); the frame's own part must match, with no
    // wait for an idle turn, which does not come while a prompt is up.
    // A child being made has no view yet: its first title comes with it.
    if ((nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED) && GetActiveView() != nullptr)
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            if (pFrame->MDIGetActive() == this)
                pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle)
        return;
    CDocument* pDoc = GetActiveDocument();
    CString strText = pDoc != nullptr ? pDoc->GetTitle() : m_strTitle;
    if (pDoc != nullptr && m_nWindow > 0)
        strText.AppendFormat(":%d", m_nWindow);
    CString strOld;
    GetWindowText(strOld);
    if (strOld == strText)
        return;
    AfxSetWindowText(m_hWnd, strText);
    // The Window menu lists the children by their titles: the client makes
    // the list again, or a second window of a document would stay listed
    // as it was made, without its name.
    if (HWND hClient = ::GetParent(m_hWnd))
        ::SendMessageA(hClient, WM_MDIREFRESHMENU, 0, 0);
}

CWnd* CMDIChildWnd::GetMessageBar()
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The child has no menu of its own: its shortcuts' commands go to the
    // MDI frame, which routes them back here first.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        if (pFrame != nullptr)
            return ::TranslateAcceleratorA(pFrame->m_hWnd, m_hAccelTable, pMsg) != 0;
    }
    return FALSE;
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return;
    HMENU hMenu = nullptr;
    if (bActivate)
        hMenu = hMenuAlt != nullptr ? hMenuAlt : (m_hMenuShared != nullptr ? m_hMenuShared : pFrame->m_hMenuDefault);
    else if (pActivateWnd == nullptr)
        hMenu = pFrame->m_hMenuDefault; // the last child goes
    if (hMenu == nullptr || ::GetMenu(pFrame->m_hWnd) == hMenu)
        return;
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                   reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenu)));
    ::DrawMenuBar(pFrame->m_hWnd);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    Default();
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    CView* pView = GetActiveView();
    if (pView != nullptr)
        pView->OnActivateView(bActivate, pView, pView);
    if (bActivate) {
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

#include "app/MainFrame.h"
#include <mbstring.h>
#include <shellapi.h>
#include "app/ChildFrame.h"
#include "app/DiagramApp.h"
#include "app/MainFrameMessages.h"
#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/ResourceException.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DROPFILES()
ON_MESSAGE(WM_STATUS_STATE, &CMainFrame::OnStatusState)
ON_MESSAGE(WM_STATUS_CURSOR, &CMainFrame::OnStatusCursor)
ON_MESSAGE(WM_STATUS_SELECTION, &CMainFrame::OnStatusSelection)
ON_MESSAGE(WM_QUERY_DOC_OPEN, &CMainFrame::OnQueryDocOpen)
ON_MESSAGE(WM_STATUS_PROGRESS, &CMainFrame::OnStatusProgress)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CURSOR, &CMainFrame::OnUpdateIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_POS, &CMainFrame::OnUpdateIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SIZE, &CMainFrame::OnUpdateIndicator)
ON_COMMAND(ID_VIEW_FULL_SCREEN, &CMainFrame::OnViewFullScreen)
ON_UPDATE_COMMAND_UI(ID_VIEW_FULL_SCREEN, &CMainFrame::OnUpdateViewFullScreen)
ON_COMMAND(ID_WINDOW_CLOSE, &CMainFrame::OnWindowClose)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnWindowCloseAll)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE, &CMainFrame::OnUpdateDiagramActive)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnUpdateDiagramActive)
END_MESSAGE_MAP()

namespace {

// The status bar's panes: the message, the cursor, the selection's position
// and size, and the three lock keys.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_CURSOR, ID_INDICATOR_POS, ID_INDICATOR_SIZE,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM,    ID_INDICATOR_SCRL};

// The styles that full-screen mode takes from the frames.
const DWORD kFrameStyles = WS_CAPTION | WS_THICKFRAME;

} // namespace

UINT CMainFrame::GetStateTextId(int nState)
{
    if (nState == -1)
        return AFX_IDS_IDLEMESSAGE;
    if (nState >= 0 && nState <= 36)
        return IDS_STATE_FIRST + nState;
    if (nState >= 37 && nState <= 39)
        return IDS_STATE_OLE_FIRST + (nState - 37);
    if (nState >= 40 && nState <= kLastControllerState)
        return IDS_STATE_SNAP_FIRST + (nState - 40);
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    // Other programs find the main window by its class name.
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, LORVANE_MAIN_CLASS, &wc)) {
        if (!::GetClassInfoA(hInst, cs.lpszClass, &wc) && !::GetClassInfoA(nullptr, cs.lpszClass, &wc))
            AfxThrowResourceException();
        // The frame lays out its bars itself: no redraw of all on each size.
        wc.style &= ~(CS_HREDRAW | CS_VREDRAW);
        wc.hInstance = hInst;
        wc.lpszClassName = LORVANE_MAIN_CLASS;
        wc.hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(IDR_LORVANE_MAIN));
        if (!::RegisterClassA(&wc))
            AfxThrowResourceException();
    }
    cs.lpszClass = LORVANE_MAIN_CLASS;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof(kIndicators) / sizeof(kIndicators[0]))))
        return -1;
    // The position panes start empty: their strings only size them.
    for (int i = 1; i <= 3; ++i)
        m_wndStatusBar.SetPaneText(i, "");
    return 0;
}

void CMainFrame::OnClose()
{
    if (m_bFullScreen)
        ToggleFullScreen();
    // The settings are written before the documents are asked about, so
    // they are kept even when the user then cancels the close.
    if (auto* pApp = dynamic_cast<CDiagramApp*>(AfxGetApp())) {
        pApp->SaveProfileName();
        pApp->SaveSettings();
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    ::SetActiveWindow(m_hWnd);
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        char szFile[MAX_PATH];
        if (::DragQueryFileA(hDropInfo, i, szFile, MAX_PATH) && AfxGetApp())
            AfxGetApp()->OpenDocumentFile(szFile);
    }
    ::DragFinish(hDropInfo);
}

CChildFrame* CMainFrame::GetActiveDiagramFrame() const { return dynamic_cast<CChildFrame*>(MDIGetActive()); }

LRESULT CMainFrame::OnStatusState(WPARAM wParam, LPARAM)
{
    // Any program may send this: a state outside the table shows nothing.
    const UINT nID = GetStateTextId(static_cast<int>(wParam));
    if (nID == 0)
        return 0;
    CString strText;
    strText.LoadString(nID);
    SetMessageText(strText);
    return 0;
}

LRESULT CMainFrame::OnStatusCursor(WPARAM, LPARAM lParam)
{
    const int nPane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_CURSOR);
    if (nPane < 0)
        return 0;
    CString strText;
    if (const float* p = reinterpret_cast<const float*>(lParam))
        strText.Format("Cursor: (%.2f, %.2f)", p[0], p[1]);
    m_wndStatusBar.SetPaneText(nPane, strText);
    return 0;
}

LRESULT CMainFrame::OnStatusSelection(WPARAM, LPARAM lParam)
{
    const int nPos = m_wndStatusBar.CommandToIndex(ID_INDICATOR_POS);
    const int nSize = m_wndStatusBar.CommandToIndex(ID_INDICATOR_SIZE);
    if (nPos < 0 || nSize < 0)
        return 0;
    CString strPos, strSize;
    if (const float* p = reinterpret_cast<const float*>(lParam)) {
        strPos.Format("Pos.: (%.2f, %.2f)", p[0], p[1]);
        strSize.Format("Size: %.2f x %.2f", p[2], p[3]);
    }
    m_wndStatusBar.SetPaneText(nPos, strPos);
    m_wndStatusBar.SetPaneText(nSize, strSize);
    return 0;
}

LRESULT CMainFrame::OnQueryDocOpen(WPARAM, LPARAM lParam)
{
    char szName[256] = "";
    if (!::GlobalGetAtomNameA(static_cast<ATOM>(lParam), szName, sizeof(szName)) || !szName[0])
        return 0;
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CDocument* pDoc = pFrame ? pFrame->GetActiveDocument() : nullptr;
    if (!pDoc || pDoc->GetPathName().IsEmpty())
        return 0;
    return _mbsicmp(reinterpret_cast<const unsigned char*>(szName),
                    reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(pDoc->GetPathName()))) == 0
               ? 1
               : 0;
}

LRESULT CMainFrame::OnStatusProgress(WPARAM wParam, LPARAM)
{
    const int nPos = static_cast<int>(wParam);
    if (nPos == -1) {
        if (m_bProgress) {
            m_wndProgress.DestroyWindow();
            m_bProgress = FALSE;
            CRect rc;
            m_wndStatusBar.GetItemRect(0, &rc);
            m_wndStatusBar.InvalidateRect(&rc);
        }
        return 0;
    }
    if (nPos < 0 || nPos > 100)
        return 0;
    CRect rc;
    m_wndStatusBar.GetItemRect(0, &rc);
    if (!m_bProgress) {
        m_wndStatusBar.SetPaneText(0, "");
        if (!m_wndProgress.Create(WS_CHILD | WS_VISIBLE, rc, &m_wndStatusBar, 1))
            return 0;
        m_wndProgress.SetRange32(0, 100);
        m_bProgress = TRUE;
    } else {
        m_wndProgress.MoveWindow(&rc);
    }
    m_wndProgress.SetPos(nPos);
    m_wndProgress.UpdateWindow();
    return 0;
}

void CMainFrame::OnUpdateIndicator(CCmdUI* pCmdUI)
{
    // The panes show what the view last sent; they are never switched off.
    pCmdUI->Enable(TRUE);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (m_bFullScreen && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        ToggleFullScreen();
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnViewFullScreen() { ToggleFullScreen(); }

void CMainFrame::OnUpdateViewFullScreen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveDiagramFrame() != nullptr);
    pCmdUI->SetCheck(m_bFullScreen);
}

void CMainFrame::OnUpdateDiagramActive(CCmdUI* pCmdUI) { pCmdUI->Enable(GetActiveDiagramFrame() != nullptr); }

void CMainFrame::ToggleFullScreen()
{
    CWaitCursor wait;
    if (!m_bFullScreen && !GetActiveDiagramFrame())
        return;
    SetRedraw(FALSE);
    if (!m_bFullScreen) {
        // Every bar of the frame but the status bar, which is remembered
        // on its own.
        m_hiddenBars.clear();
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (h == m_hWndMDIClient || h == m_wndStatusBar.m_hWnd)
                continue;
            m_hiddenBars.push_back({h, (::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0});
            ::ShowWindow(h, SW_HIDE);
        }
        // Its own style: with redrawing off the frame counts as hidden.
        m_bStatusBarWasVisible = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
        m_wndStatusBar.ShowWindow(SW_HIDE);
        m_bWasMaximized = IsZoomed();
        if (m_bWasMaximized)
            ShowWindow(SW_RESTORE);
        GetWindowRect(&m_rcBeforeFullScreen);
        ModifyStyle(kFrameStyles, WS_BORDER, 0);
        const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_FRAMECHANGED);
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) & ~kFrameStyles);
            ::SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        m_bFullScreen = TRUE;
    } else {
        ModifyStyle(WS_BORDER, kFrameStyles, 0);
        for (const HiddenBar& bar : m_hiddenBars) {
            if (bar.bVisible && ::IsWindow(bar.hWnd))
                ::ShowWindow(bar.hWnd, SW_SHOWNA);
        }
        m_hiddenBars.clear();
        if (m_bStatusBarWasVisible)
            m_wndStatusBar.ShowWindow(SW_SHOWNA);
        const RECT& rc = m_rcBeforeFullScreen;
        SetWindowPos(nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_FRAMECHANGED);
        m_bFullScreen = FALSE;
        if (m_bWasMaximized)
            ShowWindow(SW_SHOWMAXIMIZED);
        if (CChildFrame* pActive = GetActiveDiagramFrame()) {
            for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | kFrameStyles);
                ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
            }
            MDIMaximize(pActive);
        }
    }
    RecalcLayout();
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
}

BOOL CMainFrame::CloseActiveDiagram()
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CDocument* pDoc = pFrame ? pFrame->GetActiveDocument() : nullptr;
    if (!pDoc || !pDoc->SaveModified())
        return FALSE;
    pDoc->OnCloseDocument();
    return TRUE;
}

void CMainFrame::OnWindowClose() { CloseActiveDiagram(); }

void CMainFrame::OnWindowCloseAll()
{
    // A diagram window that stays active after its close (the user
    // cancelled the save prompt) ends the round: it is not asked again.
    HWND hWndLast = nullptr;
    while (CChildFrame* pFrame = GetActiveDiagramFrame()) {
        if (pFrame->m_hWnd == hWndLast)
            break;
        hWndLast = pFrame->m_hWnd;
        if (!CloseActiveDiagram())
            break;
    }
}

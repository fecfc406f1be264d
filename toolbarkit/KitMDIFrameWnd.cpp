#include "toolbarkit/KitMDIFrameWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/CmdUI.h"
#include "framework/GuardedTimer.h"
#include "framework/Menu.h"
#include "framework/MessageBox.h"
#include "toolbarkit/KitColorPaletteWnd.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitShownPlace.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

IMPLEMENT_DYNCREATE(CKitMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CKitMDIFrameWnd, CKitDockHost<CMDIFrameWnd>)
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKitMDIFrameWnd::OnIdleUpdateCmdUI)
ON_WM_DESTROY()
ON_WM_WINDOWPOSCHANGED()
ON_WM_ACTIVATE()
ON_MESSAGE(WM_KIT_RAISEFLOATING, &CKitMDIFrameWnd::OnKitRaiseFloating)
ON_MESSAGE(WM_KIT_RECALCLAYOUT, &CKitMDIFrameWnd::OnKitRecalcLayout)
ON_MESSAGE(WM_CREATE_USER_TOOLBAR, &CKitMDIFrameWnd::OnCreateUserToolBarMessage)
ON_MESSAGE(WM_DELETE_USER_TOOLBAR, &CKitMDIFrameWnd::OnDeleteUserToolBarMessage)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CKitMDIFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CKitMDIFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CKitMDIFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CKitMDIFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

CKitMDIFrameWnd::CKitMDIFrameWnd() = default;

void CKitMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CKitDockHost<CMDIFrameWnd>::OnWindowPosChanged(lpwndpos);
    // Shown, or brought to the top (activated): the display may stack this
    // window over its small frames once it has painted.
    if (lpwndpos && ((lpwndpos->flags & SWP_SHOWWINDOW) || !(lpwndpos->flags & SWP_NOZORDER)))
        m_bRaisePending = TRUE;
}

void CKitMDIFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CKitDockHost<CMDIFrameWnd>::OnActivate(nState, pWndOther, bMinimized);
    // Activated, the frame is put up over everything on the display.
    if (nState != WA_INACTIVE)
        m_bRaisePending = TRUE;
}

BOOL CKitMDIFrameWnd::IsRaisedWindow(HWND hWnd) const
{
    if (hWnd == m_hWnd)
        return FALSE;
    // The frame's small frames and torn-off palettes, and windows meant to
    // stay above every other (a splash window).
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (::GetWindow(hWnd, GW_OWNER) == m_hWnd &&
        (dynamic_cast<CKitMiniFrameWnd*>(pWnd) != nullptr || dynamic_cast<CKitColorPaletteWnd*>(pWnd) != nullptr))
        return TRUE;
    // A popup menu or a tip is topmost too, but the system shows and
    // removes it: taken off the display behind its back it comes back blank,
    // each item drawn only when the mouse passes over it. An open menu
    // rather holds the raise back until it has gone.
    char szClass[32] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (::lstrcmpiA(szClass, "#32768") == 0 || ::lstrcmpiA(szClass, TOOLTIPS_CLASSA) == 0)
        return FALSE;
    return (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 &&
           !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD);
}

BOOL CKitMDIFrameWnd::IsRaiseBlocked() const
{
    // The display puts a window that comes back up on top only when no
    // shown window stands before it in the system's order. A combo box's
    // drop-down list is such a window (a top-level window with the child
    // style, which the raise does not take off): a small frame shown again
    // under it stays under the frame on the display.
    const DWORD dwThread = ::GetCurrentThreadId();
    for (HWND hWnd = ::GetWindow(m_hWnd, GW_HWNDPREV); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDPREV)) {
        if (::IsWindowVisible(hWnd) && ::GetWindowThreadProcessId(hWnd, nullptr) == dwThread && !IsRaisedWindow(hWnd))
            return TRUE;
    }
    return FALSE;
}

void CKitMDIFrameWnd::RaiseOwnedWindows()
{
    // The display stacks the windows in the order they first appear, and
    // it puts a window up only some time after the program painted it: a
    // small frame shown before the frame appeared (a floating pane of the
    // first document, a floating bar of the saved layout) stays under it,
    // out of sight, though its menu item says that it shows. Taken off the
    // display and shown again a moment later, it comes on top, where an
    // owned window belongs. The same goes for a topmost window of the
    // program.
    if (IsRaiseBlocked()) {
        // Tried again at the first idle after the window went.
        m_bRaisePending = TRUE;
        return;
    }
    struct Owner {
        static BOOL CALLBACK Hide(HWND hWnd, LPARAM lParam)
        {
            auto* pFrame = reinterpret_cast<CKitMDIFrameWnd*>(lParam);
            if (!::IsWindowVisible(hWnd) || !pFrame->IsRaisedWindow(hWnd))
                return TRUE;
            // While it is off the screen a small frame still counts as
            // shown; hidden by the user meanwhile, it stays hidden.
            auto* pMini = dynamic_cast<CKitMiniFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
            if (pMini != nullptr && ::GetWindow(hWnd, GW_OWNER) == pFrame->m_hWnd)
                pMini->m_bRestacking = TRUE;
            SRaised raised = {hWnd, {}};
            ::GetWindowRect(hWnd, &raised.rcWindow);
            ::ShowWindow(hWnd, SW_HIDE);
            pFrame->m_raised.push_back(raised);
            return TRUE;
        }
    };
    ::EnumThreadWindows(::GetCurrentThreadId(), &Owner::Hide, reinterpret_cast<LPARAM>(this));
    if (!m_raised.empty())
        ::SetTimer(m_hWnd, kReshowTimer, kReshowDelay, &AfxGuardedTimerProc<&ReshowRaised>);
}

void CALLBACK CKitMDIFrameWnd::ReshowRaised(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::KillTimer(hWnd, nIDEvent);
    auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
    if (!pFrame)
        return;
    for (const SRaised& raised : pFrame->m_raised) {
        const HWND hRaised = raised.hWnd;
        if (!::IsWindow(hRaised))
            continue;
        auto* pMini = dynamic_cast<CKitMiniFrameWnd*>(CWnd::FromHandlePermanent(hRaised));
        if (pMini) {
            if (!pMini->m_bRestacking)
                continue;
            pMini->m_bRestacking = FALSE;
        }
        // The window comes back where it stood when it was hidden, should
        // the system hold another place for it by then.
        CRect rcNow;
        ::GetWindowRect(hRaised, &rcNow);
        if (rcNow.TopLeft() != CPoint(raised.rcWindow.left, raised.rcWindow.top))
            ::SetWindowPos(hRaised, nullptr, raised.rcWindow.left, raised.rcWindow.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(hRaised, SW_SHOWNOACTIVATE);
        // (A small frame asks for its place itself whenever it is shown.)
        if (!pMini)
            KitAskShownPlace(hRaised);
    }
    pFrame->m_raised.clear();
    // A drop-down list opened meanwhile stood above them: once more after
    // it went.
    if (pFrame->IsRaiseBlocked())
        pFrame->m_bRaisePending = TRUE;
}

void CALLBACK CKitMDIFrameWnd::RaiseLater(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::KillTimer(hWnd, nIDEvent);
    auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
    if (pFrame && pFrame->IsWindowVisible())
        pFrame->RaiseOwnedWindows();
}

LRESULT CKitMDIFrameWnd::OnKitRaiseFloating(WPARAM, LPARAM)
{
    m_bRaisePending = TRUE;
    return 0;
}

LRESULT CKitMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // Idle comes once the frame has painted; the display shows it a little
    // later.
    if (m_bRaisePending && IsWindowVisible()) {
        m_bRaisePending = FALSE;
        ::SetTimer(m_hWnd, kRaiseTimer, kRaiseDelay, &AfxGuardedTimerProc<&RaiseLater>);
    }
    return CKitDockHost<CMDIFrameWnd>::OnIdleUpdateCmdUI(wParam, lParam);
}

CKitMDIFrameWnd::~CKitMDIFrameWnd() { UnhookClient(); }

void CKitMDIFrameWnd::SetMenuBar(CKitMenuBar* pMenuBar)
{
    m_pMenuBar = pMenuBar;
    if (pMenuBar == nullptr || m_hWnd == nullptr)
        return;
    // The window's own menu line goes; its menu moves into the bar.
    if (::GetMenu(m_hWnd) != nullptr)
        TakeWindowMenu();
    else if (m_hMenuDefault != nullptr)
        pMenuBar->SetMenu(m_hMenuDefault);
}

void CKitMDIFrameWnd::TakeWindowMenu()
{
    HMENU hMenu = ::GetMenu(m_hWnd);
    if (hMenu == nullptr || m_pMenuBar == nullptr)
        return;
    ::SetMenu(m_hWnd, nullptr);
    // The MDI client puts a maximised child's system menu and buttons into
    // the menu line as pictures; the bar draws its own, and the pictures
    // would pile up in the shared menu each time it came back. They are
    // taken out, not destroyed: the system menu is the child's.
    for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; i--) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        if (::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info) && (info.fType & MFT_BITMAP))
            ::RemoveMenu(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    m_pMenuBar->SetMenu(hMenu);
}

BOOL CKitMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (m_pMenuBar != nullptr) {
        m_pMenuBar->SetDefaultMenuResId(nIDResource);
        SetMenuBar(m_pMenuBar);
        // The menu went into the bar while the window was made; it stays
        // the frame's own menu for when the last document closes.
        if (m_hMenuDefault == nullptr)
            m_hMenuDefault = m_pMenuBar->GetMenu();
    }
    if (CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance())
        pWorkspace->LoadState(this);
    return TRUE;
}

BOOL CKitMDIFrameWnd::CreateClient(LPCREATESTRUCTA lpCreateStruct, CMenu* pWindowMenu)
{
    if (!CMDIFrameWnd::CreateClient(lpCreateStruct, pWindowMenu))
        return FALSE;
    // The client puts the document kinds' menus into the window's menu line
    // (WM_MDISETMENU); with a menu bar they go to the bar instead.
    if (m_hWndHookedClient == nullptr) {
        m_pNextHookedFrame = s_pFirstHookedFrame;
        s_pFirstHookedFrame = this;
    }
    m_hWndHookedClient = m_hWndMDIClient;
    m_pfnClientProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWndMDIClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CKitMDIFrameWnd::ClientProc)));
    return TRUE;
}

CKitMDIFrameWnd* CKitMDIFrameWnd::s_pFirstHookedFrame = nullptr;

CKitMDIFrameWnd* CKitMDIFrameWnd::FrameOfClient(HWND hWndClient)
{
    CKitMDIFrameWnd* pFrame = s_pFirstHookedFrame;
    while (pFrame != nullptr && pFrame->m_hWndHookedClient != hWndClient)
        pFrame = pFrame->m_pNextHookedFrame;
    return pFrame;
}

void CKitMDIFrameWnd::UnhookClient()
{
    if (m_hWndHookedClient == nullptr)
        return;
    CKitMDIFrameWnd** ppLink = &s_pFirstHookedFrame;
    while (*ppLink != nullptr && *ppLink != this)
        ppLink = &(*ppLink)->m_pNextHookedFrame;
    if (*ppLink == this)
        *ppLink = m_pNextHookedFrame;
    m_pNextHookedFrame = nullptr;
    m_hWndHookedClient = nullptr;
}

LRESULT CALLBACK CKitMDIFrameWnd::ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CKitMDIFrameWnd* pFrame = FrameOfClient(hWnd);
    if (pFrame == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    WNDPROC pfnOld = pFrame->m_pfnClientProc;
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
        pFrame->UnhookClient();
        return ::CallWindowProcA(pfnOld, hWnd, message, wParam, lParam);
    }
    if (message == WM_MDISETMENU && ::IsMenu(reinterpret_cast<HMENU>(wParam)) && pFrame->m_pMenuBar != nullptr &&
        pFrame->m_hWnd != nullptr) {
        // With a menu bar the window has no menu line. The client is told
        // only of the new window list (a null frame menu leaves the line as
        // it is) and the bar takes the menu: letting the client put the
        // menu into the line for the bar to take it out again would lay
        // the whole window out twice. The answer is the menu shown before.
        const HMENU hMenu = reinterpret_cast<HMENU>(wParam);
        const HMENU hOld = pFrame->m_pMenuBar->GetMenu();
        ::CallWindowProcA(pfnOld, hWnd, message, 0, lParam);
        if (hMenu != hOld)
            pFrame->m_pMenuBar->SetMenu(hMenu);
        return reinterpret_cast<LRESULT>(hOld);
    }
    LRESULT lResult = ::CallWindowProcA(pfnOld, hWnd, message, wParam, lParam);
    if ((message == WM_MDISETMENU || message == WM_MDIREFRESHMENU) && pFrame->m_pMenuBar != nullptr &&
        pFrame->m_hWnd != nullptr) {
        // The client has set the window's menu (and filled its window
        // list); the bar takes it and the menu line goes.
        pFrame->TakeWindowMenu();
    }
    return lResult;
}

BOOL CKitMDIFrameWnd::OnShowPopupMenu(CMenu* pMenuPopup)
{
    // The user's tools stand where the menu has their placeholder.
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    if (pTools != nullptr && pMenuPopup != nullptr)
        pTools->ReplaceToolsEntry(pMenuPopup->m_hMenu);
    return TRUE;
}

BOOL CKitMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    if (pTools != nullptr && pTools->IsUserToolCmd(nID) && pHandlerInfo == nullptr) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(pTools->FindTool(nID) != nullptr);
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (!pTools->InvokeTool(nID))
                ::MessageBeep(MB_ICONEXCLAMATION);
            return TRUE;
        }
    }
    if (m_nFirstUserToolBar != 0 && nID >= m_nFirstUserToolBar && nID <= m_nLastUserToolBar && pHandlerInfo == nullptr) {
        CKitToolBar* pBar = FindUserToolBar(nID);
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            pCmdUI->Enable(pBar != nullptr);
            pCmdUI->SetCheck(pBar != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0);
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (pBar != nullptr)
                ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
            return TRUE;
        }
    }
    return CKitDockHost<CMDIFrameWnd>::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKitMDIFrameWnd::EnableUserToolBars(UINT nFirstID, UINT nLastID)
{
    if (nFirstID == 0 || nLastID < nFirstID)
        return;
    m_nFirstUserToolBar = nFirstID;
    m_nLastUserToolBar = nLastID;
}

BOOL CKitMDIFrameWnd::IsUserToolBar(const CKitControlBar* pBar) const
{
    return std::find(m_userToolBars.begin(), m_userToolBars.end(), pBar) != m_userToolBars.end();
}

CKitToolBar* CKitMDIFrameWnd::FindUserToolBar(UINT nID) const
{
    for (CKitToolBar* pBar : m_userToolBars) {
        if (pBar->m_hWnd != nullptr && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

CKitToolBar* CKitMDIFrameWnd::NewUserToolBar() { return new CKitToolBar; }

CKitToolBar* CKitMDIFrameWnd::MakeUserToolBar(UINT nID, LPCSTR lpszName)
{
    CKitToolBar* pBar = NewUserToolBar();
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    static_assert(dwStyle == 0x50402808, "a user toolbar's style");
    if (!pBar->Create(this, dwStyle, nID)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName != nullptr ? lpszName : "");
    pBar->SetBarStyle(pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_userToolBars.push_back(pBar);
    return pBar;
}

CKitToolBar* CKitMDIFrameWnd::CreateUserToolBar(LPCSTR lpszName)
{
    UINT nFree = 0;
    if (m_nFirstUserToolBar != 0) {
        for (UINT nID = m_nFirstUserToolBar; nID <= m_nLastUserToolBar && nFree == 0; ++nID) {
            if (FindUserToolBar(nID) == nullptr)
                nFree = nID;
        }
    }
    if (nFree == 0) {
        CString strFormat, strText;
        if (!strFormat.LoadString(IDS_KIT_USER_TOOLBARS_LIMIT))
            strFormat = "You can't create more than %d user-defined toolbars!";
        strText.Format(strFormat, static_cast<int>(m_nFirstUserToolBar != 0 ? m_nLastUserToolBar - m_nFirstUserToolBar + 1 : 0));
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    CKitToolBar* pBar = MakeUserToolBar(nFree, lpszName);
    if (pBar == nullptr)
        return nullptr;
    pBar->SetCustomized(TRUE);
    FloatControlBar(pBar, CPoint(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2),
                    CBRS_ALIGN_TOP);
    RecalcLayout();
    return pBar;
}

BOOL CKitMDIFrameWnd::DeleteUserToolBar(CKitToolBar* pBar)
{
    auto it = std::find(m_userToolBars.begin(), m_userToolBars.end(), pBar);
    if (it == m_userToolBars.end())
        return FALSE;
    m_userToolBars.erase(it);
    m_dockSite.DestroyBar(pBar);
    delete pBar;
    RecalcLayout();
    return TRUE;
}

void CKitMDIFrameWnd::RemoveAllUserToolBars()
{
    while (!m_userToolBars.empty())
        DeleteUserToolBar(m_userToolBars.back());
}

void CKitMDIFrameWnd::LoadUserToolBars(const CKitRegistry& key)
{
    RemoveAllUserToolBars();
    if (m_nFirstUserToolBar == 0 || !key.IsOpen())
        return;
    for (UINT nID = m_nFirstUserToolBar; nID <= m_nLastUserToolBar; ++nID) {
        CString strValue, strName;
        strValue.Format("UserToolBar%u", nID);
        if (!key.ReadString(strValue, strName, 256))
            continue;
        CKitToolBar* pBar = MakeUserToolBar(nID, strName);
        if (pBar == nullptr)
            continue;
        pBar->SetCustomized(TRUE);
        // Where it stood comes with the docking state; until then it floats.
        FloatControlBar(pBar, CPoint(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2),
                        CBRS_ALIGN_TOP);
    }
}

void CKitMDIFrameWnd::SaveUserToolBars(CKitRegistry& key) const
{
    for (CKitToolBar* pBar : m_userToolBars) {
        if (pBar->m_hWnd == nullptr)
            continue;
        CString strValue, strName;
        strValue.Format("UserToolBar%u", static_cast<UINT>(pBar->GetDlgCtrlID()));
        pBar->GetWindowText(strName);
        key.WriteString(strValue, strName);
    }
}

LRESULT CKitMDIFrameWnd::OnCreateUserToolBarMessage(WPARAM, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(CreateUserToolBar(reinterpret_cast<LPCSTR>(lParam)));
}

LRESULT CKitMDIFrameWnd::OnDeleteUserToolBarMessage(WPARAM, LPARAM lParam)
{
    return DeleteUserToolBar(reinterpret_cast<CKitToolBar*>(lParam)) ? 1 : 0;
}

BOOL CKitMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_pMenuBar != nullptr && m_pMenuBar->TranslateFrameMessage(pMsg))
        return TRUE;
    return CKitDockHost<CMDIFrameWnd>::PreTranslateMessage(pMsg);
}

void CKitMDIFrameWnd::OnClose()
{
    // The state is saved before the framework asks about the documents, so
    // that it is kept even when the user then cancels the close.
    m_dockSite.DestroyHiddenFloatingBars();
    if (CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance())
        pWorkspace->SaveState(this);
    CMDIFrameWnd::OnClose();
}

void CKitMDIFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Alt alone and Alt with the space bar keep the system's meaning.
    if ((nID & 0xFFF0) == SC_KEYMENU && m_pMenuBar != nullptr && lParam != 0 && lParam != ' ') {
        m_pMenuBar->OpenByMnemonic(static_cast<char>(lParam));
        return;
    }
    Default();
}

BOOL CKitMDIFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CKitMDIFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

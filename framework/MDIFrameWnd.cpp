/*
 * Runs a main frame around a system MDICLIENT window, which OnCreateClient makes and
 * m_hWndMDIClient holds. Commands and keystrokes are offered to the active child first and then to
 * the frame, with the system's own MDI handling for what belongs to it. The active child is not
 * remembered here: MDIGetActive asks the client each time, so routing, menu and title follow the
 * current activation. The arranging and activating methods only send messages to the client, so
 * they need it to exist.
 */
#include "framework/MDIFrameWnd.h"

#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameTitle.h"
#include "framework/MDIChildWnd.h"
#include "framework/Menu.h"
#include "framework/Resource.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
// Arrange, Cascade, Tile Horizontally and Tile Vertically follow one another;
// New Window comes just before them.
ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_NEW, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext*)
{
    // The frame's menu exists already (Create loaded it); its window menu
    // lists the children.
    HMENU hWindowMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    return CreateClient(lpcs, hWindowMenu != nullptr ? CMenu::FromHandle(hWindowMenu) : nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA lpcs, CMenu* pWindowMenu)
{
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
    // The system numbers the children upward from this id and uses the same numbers for their
    // entries in the window menu, so no command may share them.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // MDIS_ALLCHILDSTYLES lets children keep the window styles they ask for; without it the system
    // limits them.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    // Scroll bars asked of the frame belong to the client.
    if (lpcs != nullptr)
        dwStyle |= static_cast<DWORD>(lpcs->style) & (WS_HSCROLL | WS_VSCROLL);
    // The bars are taken off the frame, or both windows would show them; SWP_FRAMECHANGED has the
    // frame's border area worked out again.
    if (lpcs != nullptr && (lpcs->style & (WS_HSCROLL | WS_VSCROLL)))
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_FRAMECHANGED);
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

// Searches the bar from right to left and each popup from the bottom up, one level deep. Null
// means that no popup holds a window command, and the client then has no menu to list its children
// in.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (hMenuBar == nullptr)
        return nullptr;
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; i--) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (hPopup == nullptr)
            continue;
        // The popup that holds a window command is the window menu.
        for (int j = ::GetMenuItemCount(hPopup) - 1; j >= 0; j--) {
            // An entry that opens a submenu gives 0xFFFFFFFF and a separator gives 0, so neither
            // passes for a window command.
            UINT nID = ::GetMenuItemID(hPopup, j);
            if (nID >= ID_WINDOW_NEW && nID <= ID_WINDOW_SPLIT)
                return hPopup;
        }
    }
    return nullptr;
}

// DefFrameProcA needs the client's handle to do the frame's share of MDI work: activating a child
// picked from the window menu, handing the focus to the client and joining a maximized child's
// title to the caption. Plain DefWindowProcA would lose these.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The active child sees the command first, with its own window
    // procedure (its controls' notifications are its own).
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr && AfxCallWndProc(pActive, pActive->m_hWnd, WM_COMMAND, wParam, lParam) != 0)
        return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The window menu's list of children and the system menu's commands
    // are the MDI client's.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// Null when there is no client yet, no active child, or an active window whose permanent wrapper
// is not a CMDIChildWnd. When given, *pbMaximized is written in all these cases too, so callers
// need not preset it.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL bMaximized = FALSE;
    HWND hActive = m_hWndMDIClient != nullptr
                       ? reinterpret_cast<HWND>(
                             ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)))
                       : nullptr;
    CWnd* pWnd = hActive != nullptr ? CWnd::FromHandlePermanent(hActive) : nullptr;
    CMDIChildWnd* pChild =
        pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(pWnd) : nullptr;
    if (pbMaximized != nullptr)
        *pbMaximized = pChild != nullptr && bMaximized;
    return pChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate != nullptr)
        ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd != nullptr)
        ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd != nullptr)
        ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

// The zero wParam means starting from the active child; a nonzero lParam reverses the direction.
void CMDIFrameWnd::MDIPrev() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void CMDIFrameWnd::MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDITile(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }

// A null menu leaves the matching one unchanged. The message does not redraw the bar, so
// DrawMenuBar must follow. The old frame menu is handed back, not destroyed.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU hOld = reinterpret_cast<HMENU>(::SendMessageA(
        m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    ::DrawMenuBar(m_hWnd);
    return hOld != nullptr ? CMenu::FromHandle(hOld) : nullptr;
}

// An explicit hMenuAlt wins; otherwise the active child chooses, and m_hMenuDefault serves when
// there is none. A menu already in place is not set again.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (hMenuAlt == nullptr) {
        CMDIChildWnd* pActive = MDIGetActive();
        if (pActive != nullptr) {
            pActive->OnUpdateFrameMenu(TRUE, pActive, nullptr);
            return;
        }
        hMenuAlt = m_hMenuDefault;
    }
    if (hMenuAlt == nullptr || ::GetMenu(m_hWnd) == hMenuAlt)
        return;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                   reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
    ::DrawMenuBar(m_hWnd);
}

// Falls back to the frame itself, so callers never get null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive != nullptr ? static_cast<CFrameWnd*>(pActive) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    // A maximized child's title shows beside the frame's already (the
    // system adds it).
    CDocument* pDoc = bAddToTitle && pActive != nullptr && !bMaximized ? pActive->GetActiveDocument() : nullptr;
    if (pActive != nullptr && bMaximized) {
        // The window then shows "frame - [child]", never the frame's part
        // alone: the part is given again only when it changed, not on each
        // idle turn (every time the caption is drawn anew).
        CString strShown, strChild;
        GetWindowText(strShown);
        pActive->GetWindowText(strChild);
        // With "App" as the frame's text and "Doc1" as the child's, the caption already reads "App
        // - [Doc1]" and nothing is set.
        if (strShown == AfxGetFrameTitleText(this, nullptr) + " - [" + strChild + "]")
            return;
    }
    // For a maximized child pDoc is null, so only the frame's own part is set and the system adds
    // the child's title. The pointer stays valid for the call even if GetTitle returns a
    // temporary.
    UpdateFrameTitleForDocument(pDoc != nullptr ? static_cast<LPCSTR>(pDoc->GetTitle()) : nullptr);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pActive = MDIGetActive();
    // When the child handles the id, the frame's own handler for it does not run.
    if (pActive != nullptr && pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    CMDIChildWnd* pActive = MDIGetActive();
    // The active child's shortcuts (its document kind's) win.
    if (pActive != nullptr && pActive->PreTranslateMessage(pMsg))
        return TRUE;
    // CWnd's version is called, not CFrameWnd's, because the frame's own shortcuts must wait until
    // the MDI system keys below have been tried.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Ctrl+F4, Ctrl+F6 and the child's system menu.
        if (pActive != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
        if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    // FALSE tells the ON_COMMAND_EX routing that the command is still unhandled, so the search for
    // a handler goes on.
    default:
        return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// Opens another frame on the active child's document through the document's template. A missing
// child, document or template, or a failed creation, falls through as null to a single beep.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDoc = pActive != nullptr ? pActive->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDoc != nullptr ? pDoc->GetDocTemplate() : nullptr;
    CFrameWnd* pFrame = pTemplate != nullptr ? pTemplate->CreateNewFrame(pDoc, pActive) : nullptr;
    if (pFrame == nullptr) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // The new frame is finished here, not by CreateNewFrame: its views get their first update, and
    // TRUE makes it visible.
    pFrame->InitialUpdateFrame(pDoc, TRUE);
}

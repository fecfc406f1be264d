/*
 * Shows the top level of a menu as text buttons on a toolbar and opens the popups below them.
 * SetMenu fills the toolbar, and a button's id carries the position of its entry in m_hMenu.
 * Clicks come in through OnCommand and keys through TranslateFrameMessage, which the MDI frame
 * calls before its own key handling; both lead to TrackPopup. In customize mode a popup opens as
 * an editable window instead of a system menu, and commands can be dropped into it. The MDI frame
 * and the bar point at each other, so Create and the destructor keep the frame's pointer in step.
 */
#include "toolbarkit/KitMenuBar.h"

#include <algorithm>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MemoryDC.h"
#include "framework/Menu.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitPopupMenuWnd.h"
#include "toolbarkit/KitVisualManager.h"

#ifndef I_IMAGENONE
// Defined here only when the headers lack it; a button with this image index leaves no room for a
// picture.
#define I_IMAGENONE (-2)
#endif

IMPLEMENT_DYNAMIC(CKitMenuBar, CKitToolBar)

BEGIN_MESSAGE_MAP(CKitMenuBar, CKitToolBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The step in pixels from one MDI button to the next; the button itself is 2 less, 14 by 14.
constexpr int kMDIButton = 16;

// Made on first use, so that a call during another file's static initialisation already finds the
// list built.
std::vector<UINT>& BasicCommands()
{
    static std::vector<UINT> s_commands;
    return s_commands;
}

// One set of values for the whole program, not one for each bar.
struct SMenuLook {
    int nAnimation = CKitMenuBar::AnimationNone;
    BOOL bShadows = TRUE;
};
SMenuLook& MenuLook()
{
    static SMenuLook s_look;
    return s_look;
}
} // namespace

void CKitMenuBar::SetMenuAnimation(int nAnimation)
{
    // A value outside the range from AnimationNone to AnimationFade counts as AnimationNone; the
    // test relies on the constants standing in that order.
    MenuLook().nAnimation = nAnimation >= AnimationNone && nAnimation <= AnimationFade ? nAnimation : AnimationNone;
}
int CKitMenuBar::GetMenuAnimation() { return MenuLook().nAnimation; }
void CKitMenuBar::SetMenuShadows(BOOL bShadows) { MenuLook().bShadows = bShadows != FALSE; }
BOOL CKitMenuBar::GetMenuShadows() { return MenuLook().bShadows; }

UINT CKitMenuBar::GetAnimationFlags()
{
    // The system fades its menus by its own setting; the others it draws
    // as asked.
    switch (MenuLook().nAnimation) {
    case AnimationUnfold:
        // Both directions together let the popup grow from its top left corner, to the right and
        // down at once.
        return TPM_HORPOSANIMATION | TPM_VERPOSANIMATION;
    case AnimationSlide:
        return TPM_VERPOSANIMATION;
    case AnimationFade:
        return 0;
    default:
        return TPM_NOANIMATION;
    }
}

CKitMenuBar::~CKitMenuBar()
{
    // The drop-down holds this bar as the context of its close handler, so it has to go before the
    // bar does. The frame's pointer is cleared only while it still names this bar: another one may
    // have taken its place.
    CloseDropDown();
    CWnd* pParentFrame = GetDockingFrame();
    if (auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(pParentFrame))
        if (pFrame->GetMenuBar() == this)
            pFrame->SetMenuBar(nullptr);
}

BOOL CKitMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CreateEx(pParentWnd, TBSTYLE_FLAT | TBSTYLE_LIST, dwStyle, nID))
        return FALSE;
    // Text buttons only: no room for images.
    ::SendMessageA(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SetWindowText("Menu Bar");
    // SetMenuBar may hand the frame's menu over at once through SetMenu, so the toolbar must exist
    // and have its sizes set by now.
    if (auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(pParentWnd))
        pFrame->SetMenuBar(this);
    return TRUE;
}

// Keeps the handle itself, not a copy of the menu, and rebuilds the titles from it. Null leaves
// the bar empty; before the toolbar exists only the handle is stored.
void CKitMenuBar::SetMenu(HMENU hMenu)
{
    // What was being edited goes back into its menu first.
    CloseDropDown();
    m_hMenu = hMenu;
    if (m_hWndToolBar == nullptr)
        return;
    // Deletes the first button until the control reports that none is left.
    while (::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, 0, 0))
        ;
    int nCount = hMenu != nullptr ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info);
        // The pictures that the MDI client adds for a maximised child are
        // not menus of the program.
        if (info.fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW))
            continue;
        char sz[128] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz) - 1, MF_BYPOSITION);
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        // The id holds the menu position, not the button's index, because skipped entries make the
        // two differ. With a picture at 0, File at 1 and Edit at 2, File is button 0 with the id
        // kFirstButtonID + 1, and RunPopup subtracts kFirstButtonID to find popup 1.
        button.idCommand = static_cast<int>(kFirstButtonID + static_cast<UINT>(i));
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(sz);
        ::SendMessageA(m_hWndToolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }
    ::SendMessageA(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    ApplyOrientation(IsHorizontal());
    if (CKitDockSite* pSite = GetDockSite())
        pSite->GetFrame()->RecalcLayout();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
    // The bar keeps its size in its row when only its titles changed: which
    // of them fit is worked out here, or the titles of the menu before
    // (fewer, for the main window's menu) would decide it.
    FitButtons();
}

namespace {
// While a popup of the bar runs from the keyboard: Left in the popup itself
// (not in a submenu) and Right on an item without a submenu end it, and the
// bar opens the neighbouring popup.
struct SMenuKeyTracking {
    // Set only while a popup opened from the keyboard runs.
    HHOOK hHook = nullptr;
    int nStep = 0; // -1 Left, 1 Right
};
// The system passes a hook procedure no pointer of the caller's, so MenuKeyFilter and TrackPopup
// share their state here.
SMenuKeyTracking g_menuKeys;

// The open popup windows of this thread and the deepest one's menu.
int OpenPopupWindows(HMENU* phDeepest)
{
    int nCount = 0;
    *phDeepest = nullptr;
    const DWORD dwThread = ::GetCurrentThreadId();
    for (HWND h = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr); h;
         h = ::FindWindowExA(nullptr, h, "#32768", nullptr)) {
        // Other programs' menus have the same window class; the thread tells this one's apart.
        if (::GetWindowThreadProcessId(h, nullptr) != dwThread || !::IsWindowVisible(h))
            continue;
        ++nCount;
        // The popups are listed from the topmost: the deepest comes first.
        if (*phDeepest == nullptr)
            *phDeepest = reinterpret_cast<HMENU>(::SendMessageA(h, MN_GETHMENU, 0, 0));
    }
    return nCount;
}

// FALSE also when no item is marked or there is no menu, so that Right then moves on to the next
// title.
BOOL MarkedItemHasSubmenu(HMENU hMenu)
{
    const int nItems = hMenu != nullptr ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < nItems; i++) {
        // For an item with a submenu the high byte holds its item count, but the flags stay in the
        // low byte, so this test serves both kinds.
        if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            return ::GetSubMenu(hMenu, i) != nullptr;
    }
    return FALSE;
}

LRESULT CALLBACK MenuKeyFilter(int nCode, WPARAM wParam, LPARAM lParam)
{
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    // The hook also sees the messages of dialogs and message boxes; those are passed on untouched.
    if (nCode == MSGF_MENU && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
        HMENU hDeepest = nullptr;
        const int nOpen = OpenPopupWindows(&hDeepest);
        // With a submenu open nOpen is 2, so Left stays with the system, which closes the submenu;
        // with 1 it leaves the popup. Right leaves when the marked item of the deepest popup has
        // nothing to open.
        const BOOL bLeave = pMsg->wParam == VK_LEFT ? nOpen <= 1 : !MarkedItemHasSubmenu(hDeepest);
        if (bLeave) {
            // Stored before the menu ends, because TrackPopup reads the step as soon as RunPopup
            // returns. The result 1 keeps the key from the menu's own loop.
            g_menuKeys.nStep = pMsg->wParam == VK_LEFT ? -1 : 1;
            ::EndMenu();
            return 1;
        }
    }
    return ::CallNextHookEx(g_menuKeys.hHook, nCode, wParam, lParam);
}
} // namespace

// Returns only when the popup has closed and no step to a neighbour was asked for. From the
// keyboard, Left and Right lead through the loop again with a new index.
void CKitMenuBar::TrackPopup(int nIndex, BOOL bFromKeyboard)
{
    for (;;) {
        if (m_hMenu == nullptr || GetCount() <= 0)
            return;
        const int nCount = GetCount();
        // Cleared on each turn: a popup left by a choice or by Escape keeps it at 0, which ends
        // the loop.
        g_menuKeys.nStep = 0;
        if (bFromKeyboard) {
            SetKeyboardItem(nIndex);
            g_menuKeys.hHook = ::SetWindowsHookExA(WH_MSGFILTER, &MenuKeyFilter, nullptr, ::GetCurrentThreadId());
        }
        // A command without a popup runs inside RunPopup and may destroy the bar. The handle is
        // therefore copied first and checked before the loop touches a member again.
        HWND hBar = m_hWnd;
        RunPopup(nIndex, bFromKeyboard);
        if (g_menuKeys.hHook != nullptr) {
            ::UnhookWindowsHookEx(g_menuKeys.hHook);
            g_menuKeys.hHook = nullptr;
        }
        if (!::IsWindow(hBar) || g_menuKeys.nStep == 0)
            return;
        // Wraps at both ends: with 5 titles, Left from 0 gives (0 - 1 + 5) % 5 = 4 and Right from
        // 4 gives 0.
        nIndex = (nIndex + g_menuKeys.nStep + nCount) % nCount;
    }
}

// Takes one of three ways: the editable drop-down in customize mode, a plain command sent to the
// frame, or a system menu that holds the call until it closes.
void CKitMenuBar::RunPopup(int nIndex, BOOL bFromKeyboard)
{
    UINT nButtonID = GetItemID(nIndex);
    if (m_hMenu == nullptr || nButtonID < kFirstButtonID)
        return;
    // The editable popup runs no loop of its own: it stays open after this returns, so that
    // commands can be dragged into it.
    if (IsCustomizeMode()) {
        // A second click on the open title closes it.
        if (m_pDropDown != nullptr && m_nDropDownItem == nIndex)
            CloseDropDown();
        else
            OpenDropDown(nIndex);
        return;
    }
    int nItem = static_cast<int>(nButtonID - kFirstButtonID);
    CWnd* pTarget = GetDockingFrame();
    if (pTarget == nullptr)
        return;
    HMENU hPopup = ::GetSubMenu(m_hMenu, nItem);
    if (hPopup == nullptr) {
        // A top-level command without a popup runs at once.
        UINT nCmd = ::GetMenuItemID(m_hMenu, nItem);
        // The system answers -1 when the position has no command id to give; neither that nor 0 is
        // sent.
        if (nCmd != 0 && nCmd != static_cast<UINT>(-1))
            pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
        return;
    }
    if (auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(pTarget))
        if (!pFrame->OnShowPopupMenu(CMenu::FromHandle(hPopup)))
            return;
    // Comes after OnShowPopupMenu, which may have changed the items, so that this step and the
    // keys below work on the final menu.
    CKitMenuImages::Apply(hPopup);
    // The keys beside the items are those of the table the keys go through
    // now: the active document window's, else the frame's. A key assigned
    // on the Keyboard page shows there too.
    HACCEL hAccel = nullptr;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pTarget)) {
        hAccel = pFrame->m_hAccelTable;
        if (auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pFrame))
            if (CMDIChildWnd* pChild = pMDIFrame->MDIGetActive())
                if (pChild->m_hAccelTable != nullptr)
                    hAccel = pChild->m_hAccelTable;
    }
    CKitKeyboardManager::ShowKeysInMenu(hPopup, hAccel);
    // TrackPopupMenu wants screen coordinates, so both corners are mapped. The popup hangs below
    // the title of a horizontal bar and opens to the right of a vertical one.
    RECT rect;
    GetItemRect(nIndex, &rect);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
    ::SendMessageA(m_hWndToolBar, TB_PRESSBUTTON, nButtonID, MAKELPARAM(TRUE, 0));
    // From the keyboard the first item is marked, as in a menu line; the
    // popup's own loop reads the key.
    if (bFromKeyboard)
        ::PostMessageA(pTarget->m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    // The frame owns the popup: it brings the items up to date and gets the
    // chosen command, as with its own menu line.
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | GetAnimationFlags(), IsHorizontal() ? rect.left : rect.right,
                     IsHorizontal() ? rect.bottom : rect.top, 0, pTarget->m_hWnd, nullptr);
    // The menu's loop dispatches messages, so the toolbar may have gone by the time it ends.
    if (m_hWndToolBar != nullptr)
        ::SendMessageA(m_hWndToolBar, TB_PRESSBUTTON, nButtonID, MAKELPARAM(FALSE, 0));
}

BOOL CKitMenuBar::OpenDropDown(int nIndex)
{
    // One drop-down at a time: the members below describe a single popup and its title.
    CloseDropDown();
    const UINT nButtonID = GetItemID(nIndex);
    if (m_hMenu == nullptr || nButtonID < kFirstButtonID)
        return FALSE;
    HMENU hPopup = ::GetSubMenu(m_hMenu, static_cast<int>(nButtonID - kFirstButtonID));
    if (hPopup == nullptr)
        return FALSE;
    RECT rect;
    GetItemRect(nIndex, &rect);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
    auto* pWnd = new CKitPopupMenuWnd;
    const CPoint pt = IsHorizontal() ? CPoint(rect.left, rect.bottom) : CPoint(rect.right, rect.top);
    // If the window can't be made, the object is deleted here and the members keep saying that
    // nothing is open.
    if (!pWnd->Create(this, GetButtonText(nIndex), pt, hPopup, FALSE, TRUE)) {
        delete pWnd;
        return FALSE;
    }
    pWnd->SetCloseHandler(&CKitMenuBar::OnDropDownClosed, this);
    m_pDropDown = pWnd;
    m_nDropDownItem = nIndex;
    ::SendMessageA(m_hWndToolBar, TB_PRESSBUTTON, nButtonID, MAKELPARAM(TRUE, 0));
    return TRUE;
}

// The members are cleared after DestroyWindow, because OnDropDownClosed may run during it and
// needs both of them to release the pressed title. Calling this with nothing open does no harm.
void CKitMenuBar::CloseDropDown()
{
    if (m_pDropDown != nullptr && m_pDropDown->m_hWnd != nullptr)
        m_pDropDown->DestroyWindow();
    m_pDropDown = nullptr;
    m_nDropDownItem = -1;
}

void CKitMenuBar::OnDropDownClosed(CKitPopupMenuWnd* pWnd, void* pContext)
{
    auto* pBar = static_cast<CKitMenuBar*>(pContext);
    // A popup that is no longer the current one must not clear the state of its successor.
    if (pBar->m_pDropDown != pWnd)
        return;
    if (pBar->m_hWndToolBar != nullptr && pBar->m_nDropDownItem >= 0)
        ::SendMessageA(pBar->m_hWndToolBar, TB_PRESSBUTTON, pBar->GetItemID(pBar->m_nDropDownItem), MAKELPARAM(FALSE, 0));
    pBar->m_pDropDown = nullptr;
    pBar->m_nDropDownItem = -1;
}

void CKitMenuBar::OnDestroy()
{
    // Done before the base class handles the message, while the toolbar can still be told to
    // release the title.
    CloseDropDown();
    CKitToolBar::OnDestroy();
}

BOOL CKitMenuBar::OnDragOver(CPoint ptScreen)
{
    if (!IsCustomizeMode())
        return FALSE;
    const int nIndex = HitTestButton(ptScreen);
    if (nIndex < 0)
        return FALSE;
    // A drag reports many positions over one title; without this test the popup would be closed
    // and built again for each of them.
    if (m_nDropDownItem != nIndex)
        OpenDropDown(nIndex);
    return TRUE;
}

BOOL CKitMenuBar::OnDropCommand(UINT nID, CPoint ptScreen)
{
    if (!IsCustomizeMode() || nID == 0)
        return FALSE;
    const int nIndex = HitTestButton(ptScreen);
    // A drop on a title whose popup isn't open yet opens it first. A title without a popup refuses
    // the drop.
    if (nIndex < 0 || (m_nDropDownItem != nIndex && !OpenDropDown(nIndex)) || m_pDropDown == nullptr)
        return FALSE;
    // The command goes into the popup's own bar, not among the titles.
    if (!m_pDropDown->GetMenuBar()->InsertButton(nID, -1))
        return FALSE;
    m_pDropDown->RecalcLayout();
    return TRUE;
}

// The default menu is kept in the frame, not in the bar; without a docking frame the answer is
// null.
HMENU CKitMenuBar::GetDefaultMenu() const
{
    CFrameWnd* pFrame = GetDockingFrame();
    return pFrame != nullptr ? pFrame->m_hMenuDefault : nullptr;
}

// Changes only the frame's stored handle; the titles on show stay until SetMenu is called.
void CKitMenuBar::SetDefaultMenu(HMENU hMenu)
{
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->m_hMenuDefault = hMenu;
}

BOOL CKitMenuBar::AddMenuImages(UINT nIDToolBarResource)
{
    return CKitMenuImages::AddToolBarImages(nIDToolBarResource);
}

// Replaces the whole list, which all menu bars share. A null pointer empties it, whatever the
// count says.
void CKitMenuBar::SetBasicCommands(const UINT* pCommands, int nCount)
{
    BasicCommands().clear();
    for (int i = 0; pCommands != nullptr && i < nCount; i++)
        BasicCommands().push_back(pCommands[i]);
}

const std::vector<UINT>& CKitMenuBar::GetBasicCommands() { return BasicCommands(); }

// Asks the MDI client each time instead of keeping the handle, which could outlive the child. An
// active child that isn't maximised gives null.
HWND CKitMenuBar::GetMaximizedChild() const
{
    auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(GetDockingFrame());
    if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr)
        return nullptr;
    BOOL bMaximized = FALSE;
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    return hChild != nullptr && bMaximized ? hChild : nullptr;
}

CSize CKitMenuBar::CalcLayout(int nLength, BOOL bHorz)
{
    CSize size = CKitToolBar::CalcLayout(nLength, bHorz);
    if (IsFloating())
        return CalcFullSize(bHorz);
    // Docked, the bar fills at least the length offered: a width of 300 in a row of 800 becomes
    // 800, while 900 stays 900.
    if (bHorz)
        size.cx = std::max<LONG>(size.cx, nLength);
    else
        size.cy = std::max<LONG>(size.cy, nLength);
    return size;
}

void CKitMenuBar::GetInsideRect(CRect& rect) const
{
    CKitToolBar::GetInsideRect(rect);
    // Keeps 3 * 16 + 4 = 52 pixels free at the right for the MDI buttons. In a bar narrower than
    // that the rectangle becomes empty, not inverted.
    if (m_bMDIButtons && IsHorizontal())
        rect.right = std::max<LONG>(rect.left, rect.right - 3 * kMDIButton - 4);
}

// Counts from the right edge: in a client area 400 wide and 22 high, button 0 spans 350 to 364 and
// button 2 spans 382 to 396, both from 4 to 18 in height. Without MDI buttons the rectangle is
// empty, so no click can hit it.
CRect CKitMenuBar::GetMDIButtonRect(int nButton) const
{
    if (!m_bMDIButtons || nButton < 0 || nButton > 2)
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    int nTop = client.top + (client.Height() - kMDIButton + 2) / 2;
    int nLeft = client.right - 2 - (3 - nButton) * kMDIButton;
    return CRect(nLeft, nTop, nLeft + kMDIButton - 2, nTop + kMDIButton - 2);
}

void CKitMenuBar::OnPaint()
{
    // The base class paints first, or it would cover the MDI buttons.
    CKitToolBar::OnPaint();
    if (!m_bMDIButtons)
        return;
    const ClientAreaDC dc(m_hWnd);
    CKitVisualManager* pManager = CKitVisualManager::GetInstance();
    for (int i = 0; i < 3; i++)
        pManager->DrawMDIButton(dc.hdc, GetMDIButtonRect(i), i);
}

void CKitMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // In the order of the button numbers used by GetMDIButtonRect and DrawMDIButton.
    static const UINT commands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    for (int i = 0; i < 3; i++) {
        if (GetMDIButtonRect(i).PtInRect(point)) {
            // m_bMDIButtons is renewed only in OnUpdateCmdUI, so the child may be gone or restored
            // by now; the click is then swallowed.
            if (HWND hChild = GetMaximizedChild())
                ::SendMessageA(hChild, WM_SYSCOMMAND, commands[i], 0);
            return;
        }
    }
    CKitToolBar::OnLButtonDown(nFlags, point);
}

void CKitMenuBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    BOOL bMDIButtons = GetMaximizedChild() != nullptr;
    // The MDI buttons take room from the titles, so the titles are fitted again, but only when the
    // buttons come or go.
    if (bMDIButtons != m_bMDIButtons) {
        m_bMDIButtons = bMDIButtons;
        FitButtons();
    }
    // A framework path that put a menu back into the window's menu line:
    // the bar takes it over.
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr || pFrame->m_hWnd == nullptr)
        return;
    auto* pMDIFrame = dynamic_cast<CKitMDIFrameWnd*>(pFrame);
    if (pMDIFrame != nullptr && pMDIFrame->GetMenuBar() == this && ::GetMenu(pFrame->m_hWnd) != nullptr)
        pMDIFrame->TakeWindowMenu();
}

BOOL CKitMenuBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam names the control that sent the command; commands from menus and accelerators carry 0
    // and go on to the base class. The id of a title is no program command, so it is used up here
    // even when no button has it.
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar) {
        int nIndex = CommandToIndex(LOWORD(wParam));
        if (nIndex >= 0)
            TrackPopup(nIndex);
        return TRUE;
    }
    return CKitToolBar::OnCommand(wParam, lParam);
}

BOOL CKitMenuBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    // Menu titles need no tool tips nor prompts.
    if (pHdr->code == TTN_GETDISPINFOA || pHdr->code == TTN_GETDISPINFOW || pHdr->code == TBN_HOTITEMCHANGE) {
        *pResult = 0;
        // The result 0 also lets the hot item change, which the marking by SetKeyboardItem depends
        // on.
        return TRUE;
    }
    return CKitToolBar::OnNotify(wParam, lParam, pResult);
}

// Ignores case and gives the first title that fits, so of two titles with the same letter the
// second is not reached. For "&File" both f and F match.
int CKitMenuBar::FindMnemonic(char chKey) const
{
    auto upper = [](char ch) {
        char sz[2] = {ch, '\0'};
        ::CharUpperA(sz);
        return sz[0];
    };
    const char chWanted = upper(chKey);
    int nCount = GetCount();
    for (int i = 0; i < nCount; i++) {
        CString strText = GetButtonText(i);
        int nAmp = strText.Find('&');
        // An ampersand at the very end has no letter after it and is passed over.
        if (nAmp >= 0 && nAmp + 1 < strText.GetLength() && upper(strText[nAmp + 1]) == chWanted)
            return i;
    }
    return -1;
}

// Returns after the popup has closed. FALSE means that no title has the letter, which lets the
// caller pass the key on.
BOOL CKitMenuBar::OpenByMnemonic(char chKey, BOOL bFromKeyboard)
{
    const int nIndex = FindMnemonic(chKey);
    if (nIndex < 0)
        return FALSE;
    TrackPopup(nIndex, bFromKeyboard);
    // Left and Right may have moved the marking to another title meanwhile; it is taken off
    // wherever it stands.
    SetKeyboardItem(-1);
    return TRUE;
}

// Any negative index stands for no marking, and one past the last title is turned into -1. The
// toolbar shows the marked title as its hot item.
void CKitMenuBar::SetKeyboardItem(int nIndex)
{
    if (nIndex >= GetCount())
        nIndex = -1;
    m_nKeyboardItem = nIndex;
    if (m_hWndToolBar != nullptr)
        ::SendMessageA(m_hWndToolBar, TB_SETHOTITEM, static_cast<WPARAM>(nIndex), 0);
}

// TRUE means the message is used up and goes no further. While a title is marked, key presses stay
// with the bar, so the window with the focus doesn't act on them.
BOOL CKitMenuBar::TranslateFrameMessage(MSG* pMsg)
{
    if (m_hWnd == nullptr || !IsWindowVisible() || GetCount() <= 0)
        return FALSE;
    const BOOL bMarking = m_nKeyboardItem >= 0;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const UINT nKey = static_cast<UINT>(pMsg->wParam);
        // Bit 30 of lParam is set when the key was already down, so a held Alt that repeats
        // doesn't arm the flag again after another key cleared it.
        if (nKey == VK_MENU) {
            // Alt alone, unless another key comes before it goes up.
            if ((pMsg->lParam & (1L << 30)) == 0)
                m_bAltAlone = TRUE;
            return bMarking;
        }
        // Any other key ends the wait for Alt alone: after Alt and F, letting go of Alt doesn't
        // mark a title.
        m_bAltAlone = FALSE;
        // GetKeyState is negative while a key is down, so F10 counts only without Shift and Ctrl.
        // Pressed again, it takes the marking off.
        if (nKey == VK_F10 && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0) {
            SetKeyboardItem(bMarking ? -1 : 0);
            return TRUE;
        }
        if (!bMarking)
            return FALSE;
        const int nCount = GetCount();
        switch (nKey) {
        case VK_LEFT:
        case VK_RIGHT:
            // Left adds nCount - 1 so that the sum is never negative: with 4 titles, Left from 0
            // gives 3 % 4 = 3.
            SetKeyboardItem((m_nKeyboardItem + (nKey == VK_LEFT ? nCount - 1 : 1)) % nCount);
            return TRUE;
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN:
            TrackPopup(m_nKeyboardItem, TRUE);
            SetKeyboardItem(-1);
            return TRUE;
        case VK_ESCAPE:
            SetKeyboardItem(-1);
            return TRUE;
        default:
            // A letter comes as a character; the marked window never sees
            // the key.
            ::TranslateMessage(pMsg);
            return TRUE;
        }
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Alt went down and up with no key or click between: it works like F10. Using the message
        // up keeps the system from starting its own menu mode.
        if (pMsg->wParam == VK_MENU && m_bAltAlone) {
            m_bAltAlone = FALSE;
            SetKeyboardItem(bMarking ? -1 : 0);
            return TRUE;
        }
        return bMarking;
    case WM_SYSCHAR:
        // Alt and a letter; Alt with the space bar or the hyphen opens the
        // system menus as always.
        m_bAltAlone = FALSE;
        // When no title has the letter, FALSE lets the key go on to the window.
        if ((HIWORD(pMsg->lParam) & KF_ALTDOWN) != 0 && pMsg->wParam != ' ' && pMsg->wParam != '-')
            return OpenByMnemonic(static_cast<char>(pMsg->wParam));
        return FALSE;
    case WM_CHAR:
        if (!bMarking)
            return FALSE;
        // The character that TranslateMessage made of a key press above arrives here. One that
        // fits no title beeps and leaves the marking as it is.
        if (!OpenByMnemonic(static_cast<char>(pMsg->wParam)))
            ::MessageBeep(0);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A click ends the marking but is not used up: it still reaches the window it was meant
        // for.
        m_bAltAlone = FALSE;
        if (bMarking)
            SetKeyboardItem(-1);
        return FALSE;
    default:
        return FALSE;
    }
}

/*
 * Shows a menu as a column of toolbar buttons that the mouse can rearrange, and writes the column
 * back into the menu when the window is destroyed. Create imports the menu into the bar; in
 * customise mode the subclassed toolbar control passes mouse messages through CtrlProc and
 * OnCtrlMouse to DragButton, which rewrites the button list. OnDestroy exports the column before
 * it calls the close handler. Buttons refer to submenus by an index into m_subMenus, so that list
 * has to match the menu last imported.
 */
#include "toolbarkit/KitPopupMenuWnd.h"

#include <algorithm>

#include "framework/Menu.h"
#include "toolbarkit/KitCommandsListBox.h"
#include "toolbarkit/KitMenuBar.h"

#ifndef I_IMAGENONE
#define I_IMAGENONE (-2)
#endif
#ifndef CS_DROPSHADOW
#define CS_DROPSHADOW 0x00020000
#endif

IMPLEMENT_DYNAMIC(CKitPopupMenuBar, CKitToolBar)

namespace {
// Window property that leads from the control's handle back to its bar, since the static CtrlProc
// is given nothing but the handle.
const char kPopupBarProp[] = "LorvaneKitPopupBar";
// More items than any menu of the program has: a menu that claims more is
// cut there.
constexpr int kMaxMenuItems = 512;

CString MenuItemText(HMENU hMenu, int nItem)
{
    // The zeroed buffer makes an item without text come out as an empty string; a longer text is
    // cut to fit.
    char sz[256] = "";
    ::GetMenuStringA(hMenu, static_cast<UINT>(nItem), sz, sizeof(sz) - 1, MF_BYPOSITION);
    return CString(sz);
}
} // namespace

CKitPopupMenuBar::~CKitPopupMenuBar()
{
    // Puts the control's own procedure back before the object goes, so that no later message
    // reaches CtrlProc with a stale bar pointer.
    if (m_hWndToolBar != nullptr && m_pfnCtrlProc != nullptr) {
        ::SetWindowLongPtrA(m_hWndToolBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnCtrlProc));
        ::RemovePropA(m_hWndToolBar, kPopupBarProp);
    }
}

BOOL CKitPopupMenuBar::Create(CWnd* pParentWnd)
{
    if (!CreateEx(pParentWnd, TBSTYLE_FLAT | TBSTYLE_LIST, WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_IDW_TOOLBAR + 40))
        return FALSE;
    // The control's own clicks would press the buttons: while customising
    // the mouse moves them instead.
    ::SetPropA(m_hWndToolBar, kPopupBarProp, reinterpret_cast<HANDLE>(this));
    // The property is already set at this point because CtrlProc looks the bar up from its first
    // message on. The old procedure is kept for forwarding and for the destructor.
    m_pfnCtrlProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWndToolBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CKitPopupMenuBar::CtrlProc)));
    return TRUE;
}

BOOL CKitPopupMenuBar::ImportFromMenu(HMENU hMenu)
{
    if (m_hWndToolBar == nullptr || hMenu == nullptr || !::IsMenu(hMenu))
        return FALSE;
    // The handles are forgotten here, not destroyed: they belong to the menu, and ExportToMenu has
    // already destroyed those whose buttons were gone.
    m_subMenus.clear();
    m_texts.clear();
    std::vector<SButton> buttons;
    // GetMenuItemCount gives -1 on failure; the loop then does not run and the column comes out
    // empty.
    const int nCount = std::min(::GetMenuItemCount(hMenu), kMaxMenuItems);
    for (int i = 0; i < nCount; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        SButton button;
        if (info.fType & MFT_SEPARATOR) {
            buttons.push_back(button);
            continue;
        }
        const CString strText = MenuItemText(hMenu, i);
        if (info.hSubMenu != nullptr) {
            // The distance from kFirstSubMenuID is the index into m_subMenus, so the ID must be
            // taken before the push_back. The first submenu gets 0xEE00, the third 0xEE02.
            button.nID = kFirstSubMenuID + static_cast<UINT>(m_subMenus.size());
            m_subMenus.push_back(info.hSubMenu);
        } else {
            button.nID = info.wID;
        }
        // ID 0 marks a separator among the buttons, so a command with that ID gets no button.
        if (button.nID == 0)
            continue;
        m_texts.push_back({button.nID, strText});
        const int nTab = strText.Find('\t');
        button.strText = nTab >= 0 ? strText.Left(nTab) : strText;
        // A menu item shows its text, with the command's picture where it
        // has one.
        button.dwFlags = ButtonShowText;
        // A submenu's ID is made up here and names no command, so its button asks for no picture.
        if (info.hSubMenu != nullptr)
            button.dwFlags |= ButtonNoImage;
        buttons.push_back(button);
    }
    // A fresh column: nothing of the previous menu stays.
    SetButtons(nullptr, 0);
    if (!SetCustomButtons(buttons))
        return FALSE;
    EvenWidths();
    return TRUE;
}

// Empties hMenu, appends the buttons in column order, destroys the submenus that lost their button
// and imports the result again, which renumbers the rest. With two submenus and the first one
// dragged away, used ends as {FALSE, TRUE}: the first is destroyed, and the second, 0xEE01 until
// now, becomes 0xEE00.
BOOL CKitPopupMenuBar::ExportToMenu(HMENU hMenu)
{
    if (m_hWndToolBar == nullptr || hMenu == nullptr || !::IsMenu(hMenu))
        return FALSE;
    // Taken out, not deleted: the submenus move over to the new items.
    while (::GetMenuItemCount(hMenu) > 0)
        ::RemoveMenu(hMenu, 0, MF_BYPOSITION);
    std::vector<BOOL> used(m_subMenus.size(), FALSE);
    for (const SButton& button : GetButtons()) {
        if (button.nID == 0) {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Stays empty for a command that was dropped in after the import, as m_texts has no entry
        // for it; the fallbacks below then supply a text.
        CString strText;
        for (const SItemText& text : m_texts)
            if (text.nID == button.nID) {
                strText = text.strText;
                break;
            }
        // A text the user gave the button replaces the part before the tab.
        const int nTab = strText.Find('\t');
        const CString strShown = nTab >= 0 ? strText.Left(nTab) : strText;
        // With "&Copy\tCtrl+C" stored and "Duplicate" on the button, the menu gets
        // "Duplicate\tCtrl+C". An empty or unchanged button text leaves the stored one as it is.
        if (!button.strText.IsEmpty() && button.strText != strShown)
            strText = button.strText + (nTab >= 0 ? strText.Mid(nTab) : CString());
        if (strText.IsEmpty())
            strText = LoadCommandText(button.nID, TRUE);
        // Last resort, so that the item does not stand blank in the menu: the command's number.
        if (strText.IsEmpty())
            strText.Format("%u", button.nID);
        // The subtraction is unsigned, so an ID below the base wraps round to a huge number; the
        // test that follows keeps it away from m_subMenus.
        const size_t nSub = button.nID - kFirstSubMenuID;
        if (button.nID >= kFirstSubMenuID && nSub < m_subMenus.size()) {
            // One submenu handle must not hang in the menu twice, so a second button for it is
            // passed over.
            if (used[nSub])
                continue;
            used[nSub] = TRUE;
            ::AppendMenuA(hMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(m_subMenus[nSub]), strText);
        } else {
            ::AppendMenuA(hMenu, MF_STRING, button.nID, strText);
        }
    }
    // An unmarked submenu was detached by RemoveMenu above and no menu owns it any more, so it has
    // to be destroyed here.
    for (size_t i = 0; i < m_subMenus.size(); ++i)
        if (!used[i])
            ::DestroyMenu(m_subMenus[i]);
    // The column stands for the menu as it is now.
    return ImportFromMenu(hMenu);
}

BOOL CKitPopupMenuBar::InsertButton(UINT nID, int nIndex)
{
    if (nID == 0 || m_hWndToolBar == nullptr)
        return FALSE;
    std::vector<SButton> buttons = GetButtons();
    SButton button;
    button.nID = nID;
    button.dwFlags = ButtonShowText;
    // A negative index, such as the default -1, or one past the end appends the button.
    if (nIndex < 0 || nIndex > static_cast<int>(buttons.size()))
        nIndex = static_cast<int>(buttons.size());
    buttons.insert(buttons.begin() + nIndex, button);
    if (!SetCustomButtons(buttons))
        return FALSE;
    EvenWidths();
    return TRUE;
}

// Works in two passes, because the widest button must be known before a width is set: items
// measuring 60, 95 and 70 all end at 95. Separators are left out of the measuring but take the
// width too.
void CKitPopupMenuBar::EvenWidths()
{
    const int nCount = GetCount();
    int nWidest = 0;
    for (int i = 0; i < nCount; ++i) {
        RECT rc;
        if (GetItemID(i) != 0 &&
            ::SendMessageA(m_hWndToolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)))
            nWidest = std::max<int>(nWidest, rc.right - rc.left);
    }
    // Separators too: their line goes across the column.
    for (int i = 0; i < nCount; ++i) {
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_STYLE;
        ::SendMessageA(m_hWndToolBar, TB_GETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_SIZE;
        // With the autosize style the control would work the width out from the text, so the bit
        // must go for cx to hold. The other style bits, read just above, go back unchanged.
        info.fsStyle = static_cast<BYTE>(info.fsStyle & ~BTNS_AUTOSIZE);
        info.cx = static_cast<WORD>(nWidest);
        ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    }
    ApplyOrientation(FALSE);
}

BOOL CKitPopupMenuBar::DragButton(int nIndex, CPoint ptDropScreen)
{
    std::vector<SButton> buttons = GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()) || buttons[nIndex].nID == 0)
        return FALSE;
    const SButton button = buttons[nIndex];
    CRect rectBar;
    GetWindowRect(&rectBar);
    if (rectBar.PtInRect(ptDropScreen)) {
        // Within the column: the item moves.
        int nTo = GetDropIndex(ptDropScreen);
        // The drop index names a gap between items. The gaps before and after item 2 are 2 and 3,
        // and a drop in either leaves the order as it is.
        if (nTo == nIndex || nTo == nIndex + 1)
            return FALSE;
        buttons.erase(buttons.begin() + nIndex);
        // Taking the item out shifts the later gaps down by one. Moving B to gap 4 in A B C D E
        // leaves A C D E, and inserting at 3 gives A C D B E.
        if (nTo > nIndex)
            --nTo;
        buttons.insert(buttons.begin() + nTo, button);
    } else {
        CKitToolBar* pOther = CKitCommandsListBox::FindToolBarAt(ptDropScreen);
        if (pOther != nullptr) {
            // Onto another bar: a command goes there; a submenu has no
            // command to give and stays.
            if (button.nID >= kFirstSubMenuID && button.nID - kFirstSubMenuID < m_subMenus.size())
                return FALSE;
            if (!pOther->OnDropCommand(button.nID, ptDropScreen))
                return FALSE;
        }
        // Reached when the other bar took the command, and also when the drop hit no bar at all. A
        // removed submenu's handle stays in m_subMenus until ExportToMenu destroys it.
        buttons.erase(buttons.begin() + nIndex);
    }
    if (!SetCustomButtons(buttons))
        return FALSE;
    EvenWidths();
    // The number of items or the widest text may have changed, so the window is fitted to the
    // column again.
    if (auto* pWnd = dynamic_cast<CKitPopupMenuWnd*>(GetParent()))
        pWnd->RecalcLayout();
    return TRUE;
}

LRESULT CALLBACK CKitPopupMenuBar::CtrlProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pBar = reinterpret_cast<CKitPopupMenuBar*>(::GetPropA(hWnd, kPopupBarProp));
    if (pBar == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // A message that OnCtrlMouse handles stops here. The casts to short keep the sign: with the
    // mouse captured, a point left of or above the control is negative, and 0xFFF6 has to read as
    // -10.
    if (IsCustomizeMode() &&
        (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP ||
         message == WM_LBUTTONDBLCLK) &&
        pBar->OnCtrlMouse(message, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
        return 0;
    // Losing the capture calls off a pending drag without changing the column.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != hWnd)
        pBar->m_nPressed = -1;
    return ::CallWindowProcA(pBar->m_pfnCtrlProc, hWnd, message, wParam, lParam);
}

BOOL CKitPopupMenuBar::OnCtrlMouse(UINT message, CPoint point)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT pt = point;
        // TB_HITTEST answers with a negative number over a separator or beside the buttons.
        // Nothing is picked up then, but the click is still swallowed.
        const int nHit = static_cast<int>(::SendMessageA(m_hWndToolBar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        m_nPressed = nHit >= 0 && nHit < GetCount() && GetItemID(nHit) != 0 ? nHit : -1;
        m_ptPressed = point;
        m_bMoved = FALSE;
        if (m_nPressed >= 0)
            ::SetCapture(m_hWndToolBar);
        return TRUE;
    }
    case WM_MOUSEMOVE: {
        if (m_nPressed < 0)
            return FALSE;
        // A press becomes a drag once the mouse leaves the system's drag distance, so a plain
        // click changes nothing. The flag stays set even if the mouse comes back.
        if (std::abs(point.x - m_ptPressed.x) > ::GetSystemMetrics(SM_CXDRAG) ||
            std::abs(point.y - m_ptPressed.y) > ::GetSystemMetrics(SM_CYDRAG))
            m_bMoved = TRUE;
        if (m_bMoved) {
            POINT pt = point;
            ::ClientToScreen(m_hWndToolBar, &pt);
            // Over no bar the item would go away.
            ::SetCursor(::LoadCursor(nullptr, CKitCommandsListBox::FindToolBarAt(pt) != nullptr ? IDC_ARROW : IDC_NO));
        }
        return TRUE;
    }
    case WM_LBUTTONUP: {
        if (m_nPressed < 0)
            return TRUE;
        // Copied before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, on which
        // CtrlProc resets m_nPressed.
        const int nIndex = m_nPressed;
        const BOOL bMoved = m_bMoved;
        m_nPressed = -1;
        if (::GetCapture() == m_hWndToolBar)
            ::ReleaseCapture();
        if (bMoved) {
            POINT pt = point;
            ::ClientToScreen(m_hWndToolBar, &pt);
            DragButton(nIndex, pt);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BEGIN_MESSAGE_MAP(CKitPopupMenuWnd, CWnd)
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CKitPopupMenuWnd::~CKitPopupMenuWnd()
{
    // Destroyed here, while m_bar and m_hMenu still exist, so that OnDestroy can put the items
    // back.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CKitPopupMenuWnd::Create(CWnd* pOwner, LPCSTR lpszTitle, CPoint ptScreen, HMENU hMenu, BOOL bCaption,
                              BOOL bAutoDelete)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return FALSE;
    m_hMenu = hMenu;
    m_bCaption = bCaption;
    HWND hOwner = pOwner != nullptr ? ::GetAncestor(pOwner->m_hWnd, GA_ROOT) : nullptr;
    UINT nClassStyle = CS_DBLCLKS;
    if (CKitMenuBar::GetMenuShadows())
        nClassStyle |= CS_DROPSHADOW;
    LPCSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
    const DWORD dwStyle = bCaption ? (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER) : (WS_POPUP | WS_BORDER);
    // The size of 10 by 10 is provisional; RecalcLayout sets the real one once the bar has its
    // buttons.
    if (!CreateEx(WS_EX_TOOLWINDOW, lpszClass, lpszTitle != nullptr ? lpszTitle : "", dwStyle, ptScreen.x, ptScreen.y,
                  10, 10, hOwner, nullptr))
        return FALSE;
    if (!m_bar.Create(this) || !m_bar.ImportFromMenu(hMenu)) {
        // Cleared before DestroyWindow, or SaveState in OnDestroy would write an incomplete column
        // over the menu.
        m_hMenu = nullptr;
        DestroyWindow();
        return FALSE;
    }
    // Only a window that came up deletes itself: after a failure the caller
    // still holds the object.
    m_bAutoDelete = bAutoDelete;
    RecalcLayout();
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CKitPopupMenuWnd::RecalcLayout()
{
    if (m_hWnd == nullptr || m_bar.m_hWnd == nullptr)
        return;
    CSize size = m_bar.CalcFullSize(FALSE);
    // The minimum leaves an empty menu a column to drop items into.
    size.cx = std::max<LONG>(size.cx, 80);
    size.cy = std::max<LONG>(size.cy, 16);
    // AdjustWindowRectEx grows this client area outwards, so left and top can go negative; the
    // differences taken below are the outer size.
    RECT rect = {0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&rect, static_cast<DWORD>(GetStyle()), FALSE, static_cast<DWORD>(GetExStyle()));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKitPopupMenuWnd::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE can arrive while the window is still being created, before the bar has a window.
    if (m_bar.m_hWnd != nullptr)
        m_bar.MoveWindow(0, 0, cx, cy);
}

void CKitPopupMenuWnd::SaveState()
{
    // The handle is null after Discard or a failed Create, and IsMenu catches a menu destroyed in
    // the meantime.
    if (m_hMenu != nullptr && ::IsMenu(m_hMenu))
        m_bar.ExportToMenu(m_hMenu);
}

void CKitPopupMenuWnd::OnDestroy()
{
    SaveState();
    if (m_pfnClose != nullptr) {
        CloseHandler pfn = m_pfnClose;
        // Cleared before the call, so that the handler cannot be run a second time.
        m_pfnClose = nullptr;
        pfn(this, m_pCloseContext);
    }
    Default();
}

void CKitPopupMenuWnd::PostNcDestroy()
{
    // The window is completely gone by now. Nothing may touch the object after this line.
    if (m_bAutoDelete)
        delete this;
}

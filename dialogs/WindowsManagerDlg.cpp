/*
 * Shows the child windows of the MDI client in a multiple-selection list box and runs window
 * commands on the chosen lines. Each line carries its child's window handle as item data, so the
 * selection turns straight into handles. FillList rebuilds the lines together with m_bArrangeable
 * and m_cannotClose, and UpdateButtons weighs these two against the selection. Saving, closing and
 * minimising therefore end with FillList, SelectActive and UpdateButtons, in that order.
 * Activating ends the dialog, while cascading and tiling leave list and selection as they are.
 */
#include "dialogs/WindowsManagerDlg.h"

#include <algorithm>

#include "framework/DataExchange.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"

BEGIN_MESSAGE_MAP(CWindowsManagerDlg, CHelpDialog)
ON_LBN_SELCHANGE(IDC_CUST_WIN_LIST, &CWindowsManagerDlg::OnSelChange)
ON_LBN_DBLCLK(IDC_CUST_WIN_LIST, &CWindowsManagerDlg::OnActivate)
ON_BN_CLICKED(IDC_CUST_WIN_ACTIVATE, &CWindowsManagerDlg::OnActivate)
ON_BN_CLICKED(IDC_CUST_WIN_SAVE, &CWindowsManagerDlg::OnSave)
ON_BN_CLICKED(IDC_CUST_WIN_CLOSE, &CWindowsManagerDlg::OnCloseWindows)
ON_BN_CLICKED(IDC_CUST_WIN_MINIMIZE, &CWindowsManagerDlg::OnMinimize)
ON_BN_CLICKED(IDC_CUST_WIN_CASCADE, &CWindowsManagerDlg::OnCascade)
ON_BN_CLICKED(IDC_CUST_WIN_TILE_HORZ, &CWindowsManagerDlg::OnTileHorz)
ON_BN_CLICKED(IDC_CUST_WIN_TILE_VERT, &CWindowsManagerDlg::OnTileVert)
ON_BN_CLICKED(IDC_CUST_WIN_HELP, &CWindowsManagerDlg::OnHelpButton)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CWindowsManagerDlg::CWindowsManagerDlg(CMDIFrameWnd* pFrame, BOOL bShowHelp)
    : CHelpDialog(IDD_CUST_WINDOWS, pFrame), m_pFrame(pFrame), m_bShowHelp(bShowHelp)
{
}

void CWindowsManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_WIN_LIST, m_wndList);
}

BOOL CWindowsManagerDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    FillList();
    // Decided once, from the first FillList: if a child cannot be arranged, the four buttons are
    // hidden, not just disabled. This has to follow FillList, which sets the flag.
    if (!m_bArrangeable) {
        for (int nID : {IDC_CUST_WIN_TILE_HORZ, IDC_CUST_WIN_TILE_VERT, IDC_CUST_WIN_CASCADE, IDC_CUST_WIN_MINIMIZE})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    }
    SelectActive();
    UpdateButtons();
    GetDlgItem(IDC_CUST_WIN_HELP)->ShowWindow(m_bShowHelp ? SW_SHOW : SW_HIDE);
    return TRUE;
}

// Reads the client's children afresh. Without a frame or client window the list stays empty, so
// GetSelected returns nothing and the commands have no window to work on.
void CWindowsManagerDlg::FillList()
{
    HWND hList = List();
    ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    m_bArrangeable = TRUE;
    m_cannotClose.clear();
    if (m_pFrame != nullptr && m_pFrame->m_hWndMDIClient != nullptr) {
        for (HWND hChild = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            // Icon titles of minimised windows are the client's too.
            if (::GetWindow(hChild, GW_OWNER) != nullptr)
                continue;
            // Titles are cut to 255 characters here; OnDrawItem relies on that when it reads a
            // line back into a buffer of the same size.
            char szText[256] = "";
            ::GetWindowTextA(hChild, szText, sizeof(szText));
            // The handle must go to the line the list box reports, since a sorted list need not
            // put a new text last.
            const int nLine = static_cast<int>(::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText)));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(hChild));
            // A child without a system menu turns arranging off for the whole list: with three
            // children, one of them without the menu, m_bArrangeable ends FALSE for all three.
            HMENU hSysMenu = (::GetWindowLongA(hChild, GWL_STYLE) & WS_SYSMENU) ? ::GetSystemMenu(hChild, FALSE) : nullptr;
            if (hSysMenu != nullptr) {
                const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
                // The value -1 means the menu has no Close item at all, which counts the same as a
                // greyed or disabled one.
                if (nState == static_cast<UINT>(-1) || (nState & (MF_GRAYED | MF_DISABLED)))
                    m_cannotClose.push_back(hChild);
            } else {
                m_bArrangeable = FALSE;
            }
        }
    }
    ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hList, nullptr, TRUE);
}

std::vector<HWND> CWindowsManagerDlg::GetListedWindows() const
{
    std::vector<HWND> windows;
    const int nCount = static_cast<int>(::SendMessageA(List(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
        windows.push_back(reinterpret_cast<HWND>(::SendMessageA(List(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return windows;
}

// Collects the handles in list order. The result is a copy, so callers may rebuild the list or
// destroy windows while they walk through it.
std::vector<HWND> CWindowsManagerDlg::GetSelected() const
{
    std::vector<HWND> selected;
    const int nCount = static_cast<int>(::SendMessageA(List(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        if (::SendMessageA(List(), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            selected.push_back(reinterpret_cast<HWND>(::SendMessageA(List(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    }
    return selected;
}

// Replaces the selection with those given windows that are listed; handles not in the list are
// ignored. Setting a selection by message sends no LBN_SELCHANGE, so the buttons are updated here
// by hand.
void CWindowsManagerDlg::SelectWindows(const std::vector<HWND>& windows)
{
    ::SendMessageA(List(), LB_SETSEL, FALSE, -1);
    const std::vector<HWND> listed = GetListedWindows();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (std::find(windows.begin(), windows.end(), listed[i]) != windows.end())
            ::SendMessageA(List(), LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    UpdateButtons();
}

// Drops the whole selection, then selects the active child and puts the caret on it. With no
// active child nothing stays selected. Buttons are left alone, so callers run UpdateButtons
// afterwards.
void CWindowsManagerDlg::SelectActive()
{
    ::SendMessageA(List(), LB_SETSEL, FALSE, -1);
    if (m_pFrame == nullptr || m_pFrame->m_hWndMDIClient == nullptr)
        return;
    HWND hActive = reinterpret_cast<HWND>(::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    const std::vector<HWND> listed = GetListedWindows();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i] == hActive) {
            ::SendMessageA(List(), LB_SETSEL, TRUE, static_cast<LPARAM>(i));
            ::SendMessageA(List(), LB_SETCARETINDEX, i, FALSE);
        }
    }
}

void CWindowsManagerDlg::UpdateButtons()
{
    const std::vector<HWND> selected = GetSelected();
    const size_t n = selected.size();
    BOOL bClosable = n > 0;
    // One window that cannot be closed is enough to disable Close: with two selected and one of
    // them in m_cannotClose, the flag goes from 1 to 1 to 0.
    for (HWND hWnd : selected)
        bClosable &= std::find(m_cannotClose.begin(), m_cannotClose.end(), hWnd) == m_cannotClose.end();
    GetDlgItem(IDC_CUST_WIN_CLOSE)->EnableWindow(bClosable);
    GetDlgItem(IDC_CUST_WIN_SAVE)->EnableWindow(n > 0);
    // Tiling and cascading need at least two windows to arrange among each other, minimising just
    // one.
    for (int nID : {IDC_CUST_WIN_TILE_HORZ, IDC_CUST_WIN_TILE_VERT, IDC_CUST_WIN_CASCADE})
        GetDlgItem(nID)->EnableWindow(m_bArrangeable && n > 1);
    GetDlgItem(IDC_CUST_WIN_MINIMIZE)->EnableWindow(m_bArrangeable && n > 0);
    GetDlgItem(IDC_CUST_WIN_ACTIVATE)->EnableWindow(n == 1);
}

void CWindowsManagerDlg::OnSelChange() { UpdateButtons(); }

// Serves both the Activate button and a double click on a line. With no line or several lines
// selected it does nothing and the dialog stays open.
void CWindowsManagerDlg::Activate()
{
    const std::vector<HWND> selected = GetSelected();
    if (selected.size() != 1 || m_pFrame == nullptr)
        return;
    // A minimised window is restored first, so that it comes up open and not as an icon.
    if (::IsIconic(selected[0]))
        ::ShowWindow(selected[0], SW_RESTORE);
    ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(selected[0]), 0);
    EndDialog(IDOK);
}

void CWindowsManagerDlg::OnActivate() { Activate(); }

void CWindowsManagerDlg::SaveSelected()
{
    for (HWND hWnd : GetSelected()) {
        // Only a handle that already has a permanent framework object can lead to a document.
        // Other windows, and frames without an active document, are passed over.
        auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
        CDocument* pDoc = pFrame != nullptr ? pFrame->GetActiveDocument() : nullptr;
        if (pDoc != nullptr)
            pDoc->SaveModified();
    }
    // Titles may have changed with the saving, so the lines are read again.
    FillList();
    SelectActive();
    UpdateButtons();
}

void CWindowsManagerDlg::OnSave() { SaveSelected(); }

void CWindowsManagerDlg::CloseSelected()
{
    std::vector<HWND> selected = GetSelected();
    // Closes from the last selected line upwards and stops at the first window that stays. With A,
    // B and C selected, C closes and B is kept by the user, so A never gets WM_CLOSE. The frame
    // pointer needs no test here: without a frame the list is empty and the loop does not run.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        ::SendMessageA(*it, WM_CLOSE, 0, 0);
        // The user kept it open: the rest stay too.
        if (::IsWindow(*it) && ::GetParent(*it) == m_pFrame->m_hWndMDIClient)
            break;
    }
    FillList();
    SelectActive();
    UpdateButtons();
}

void CWindowsManagerDlg::OnCloseWindows() { CloseSelected(); }

void CWindowsManagerDlg::MinimizeSelected()
{
    for (HWND hWnd : GetSelected())
        ::ShowWindow(hWnd, SW_MINIMIZE);
    FillList();
    SelectActive();
    UpdateButtons();
}

void CWindowsManagerDlg::OnMinimize() { MinimizeSelected(); }

// Arranges just the selected windows by minimising the others first, as cascading and tiling pass
// over minimised children. With five listed and two selected, three become icons and two share the
// client area. Drawing in the client is locked meanwhile, so the single steps do not show; the
// lock must be released at the end, because only one window in the system can hold it.
void CWindowsManagerDlg::Arrange(UINT nMessage, WPARAM wParam)
{
    if (m_pFrame == nullptr)
        return;
    CWaitCursor wait;
    const std::vector<HWND> selected = GetSelected();
    const std::vector<HWND> listed = GetListedWindows();
    ::LockWindowUpdate(m_pFrame->m_hWndMDIClient);
    // Goes from the last line to the first, so the windows at the top of the list are restored
    // last.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        const BOOL bChosen = std::find(selected.begin(), selected.end(), *it) != selected.end();
        ::ShowWindow(*it, bChosen ? SW_RESTORE : SW_MINIMIZE);
    }
    ::SendMessageA(m_pFrame->m_hWndMDIClient, nMessage, wParam, 0);
    ::LockWindowUpdate(nullptr);
}

void CWindowsManagerDlg::OnCascade() { Arrange(WM_MDICASCADE, 0); }
void CWindowsManagerDlg::OnTileHorz() { Arrange(WM_MDITILE, MDITILE_HORIZONTAL); }
void CWindowsManagerDlg::OnTileVert() { Arrange(WM_MDITILE, MDITILE_VERTICAL); }

void CWindowsManagerDlg::OnHelpButton()
{
    // SendMessage returns only after the main window has handled the message, so the dialog
    // pointer in lParam stays valid throughout.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(0x810B, 0, reinterpret_cast<LPARAM>(this));
}

void CWindowsManagerDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw)
{
    // An item number of -1 comes from an empty list that has the focus: there is no line, and so
    // no window handle, to draw from.
    if (nIDCtl != IDC_CUST_WIN_LIST || lpDraw->itemID == static_cast<UINT>(-1)) {
        Default();
        return;
    }
    HDC hDC = lpDraw->hDC;
    RECT rc = lpDraw->rcItem;
    const BOOL bSelected = (lpDraw->itemState & ODS_SELECTED) != 0;
    // A mere focus change does not need the background filled again.
    if (lpDraw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        ::FillRect(hDC, &rc, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int cy = rc.bottom - rc.top;
    HWND hChild = reinterpret_cast<HWND>(lpDraw->itemData);
    // The icon comes from the window class, the small one first and the large one as a substitute.
    // With neither, the text still starts at the same place, so the titles stay aligned.
    HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICON));
    if (hIcon != nullptr)
        ::DrawIconEx(hDC, rc.left + 2, rc.top, hIcon, cy, cy, 0, nullptr, DI_NORMAL);
    char szText[256] = "";
    ::SendMessageA(lpDraw->hwndItem, LB_GETTEXT, lpDraw->itemID, reinterpret_cast<LPARAM>(szText));
    RECT rcText = rc;
    rcText.left += cy + 4;
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::DrawTextA(hDC, szText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (lpDraw->itemState & ODS_FOCUS)
        ::DrawFocusRect(hDC, &rc);
}

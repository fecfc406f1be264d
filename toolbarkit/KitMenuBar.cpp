#include "toolbarkit/KitMenuBar.h"

#include <algorithm>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitVisualManager.h"

#ifndef I_IMAGENONE
#define I_IMAGENONE (-2)
#endif

IMPLEMENT_DYNAMIC(CKitMenuBar, CKitToolBar)

BEGIN_MESSAGE_MAP(CKitMenuBar, CKitToolBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
constexpr int kMDIButton = 16;

std::vector<UINT>& BasicCommands()
{
    static std::vector<UINT> s_commands;
    return s_commands;
}
} // namespace

CKitMenuBar::~CKitMenuBar()
{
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
    if (auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(pParentWnd))
        pFrame->SetMenuBar(this);
    return TRUE;
}

void CKitMenuBar::SetMenu(HMENU hMenu)
{
    m_hMenu = hMenu;
    if (m_hWndToolBar == nullptr)
        return;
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
}

void CKitMenuBar::TrackPopup(int nIndex)
{
    UINT nButtonID = GetItemID(nIndex);
    if (m_hMenu == nullptr || nButtonID < kFirstButtonID)
        return;
    int nItem = static_cast<int>(nButtonID - kFirstButtonID);
    CWnd* pTarget = GetDockingFrame();
    if (pTarget == nullptr)
        return;
    HMENU hPopup = ::GetSubMenu(m_hMenu, nItem);
    if (hPopup == nullptr) {
        // A top-level command without a popup runs at once.
        UINT nCmd = ::GetMenuItemID(m_hMenu, nItem);
        if (nCmd != 0 && nCmd != static_cast<UINT>(-1))
            pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
        return;
    }
    if (auto* pFrame = dynamic_cast<CKitMDIFrameWnd*>(pTarget))
        if (!pFrame->OnShowPopupMenu(CMenu::FromHandle(hPopup)))
            return;
    CKitMenuImages::Apply(hPopup);
    RECT rect;
    GetItemRect(nIndex, &rect);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
    ::SendMessageA(m_hWndToolBar, TB_PRESSBUTTON, nButtonID, MAKELPARAM(TRUE, 0));
    // The frame owns the popup: it brings the items up to date and gets the
    // chosen command, as with its own menu line.
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, IsHorizontal() ? rect.left : rect.right,
                     IsHorizontal() ? rect.bottom : rect.top, 0, pTarget->m_hWnd, nullptr);
    if (m_hWndToolBar != nullptr)
        ::SendMessageA(m_hWndToolBar, TB_PRESSBUTTON, nButtonID, MAKELPARAM(FALSE, 0));
}

BOOL CKitMenuBar::AddMenuImages(UINT nIDToolBarResource)
{
    return CKitMenuImages::AddToolBarImages(nIDToolBarResource);
}

void CKitMenuBar::SetBasicCommands(const UINT* pCommands, int nCount)
{
    BasicCommands().clear();
    for (int i = 0; pCommands != nullptr && i < nCount; i++)
        BasicCommands().push_back(pCommands[i]);
}

const std::vector<UINT>& CKitMenuBar::GetBasicCommands() { return BasicCommands(); }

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
    if (bHorz)
        size.cx = std::max<LONG>(size.cx, nLength);
    else
        size.cy = std::max<LONG>(size.cy, nLength);
    return size;
}

void CKitMenuBar::GetInsideRect(CRect& rect) const
{
    CKitToolBar::GetInsideRect(rect);
    if (m_bMDIButtons && IsHorizontal())
        rect.right = std::max<LONG>(rect.left, rect.right - 3 * kMDIButton - 4);
}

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
    CKitToolBar::OnPaint();
    if (!m_bMDIButtons)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    CKitVisualManager* pManager = CKitVisualManager::GetInstance();
    for (int i = 0; i < 3; i++)
        pManager->DrawMDIButton(hDC, GetMDIButtonRect(i), i);
    ::ReleaseDC(m_hWnd, hDC);
}

void CKitMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    static const UINT commands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    for (int i = 0; i < 3; i++) {
        if (GetMDIButtonRect(i).PtInRect(point)) {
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
    if (bMDIButtons != m_bMDIButtons) {
        m_bMDIButtons = bMDIButtons;
        CRect client;
        GetClientRect(&client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
        Invalidate();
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
        return TRUE;
    }
    return CKitToolBar::OnNotify(wParam, lParam, pResult);
}

void CKitMenuBar::OpenByMnemonic(char chKey)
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
        if (nAmp >= 0 && nAmp + 1 < strText.GetLength() && upper(strText[nAmp + 1]) == chWanted) {
            TrackPopup(i);
            return;
        }
    }
}

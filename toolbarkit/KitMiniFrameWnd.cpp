#include "toolbarkit/KitMiniFrameWnd.h"

#include <algorithm>

#include "framework/FrameWnd.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitShownPlace.h"
#include "toolbarkit/KitSizingControlBar.h"

IMPLEMENT_DYNAMIC(CKitMiniFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CKitMiniFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(WM_ENTERSIZEMOVE, &CKitMiniFrameWnd::OnEnterSizeMove)
ON_MESSAGE(WM_EXITSIZEMOVE, &CKitMiniFrameWnd::OnExitSizeMove)
END_MESSAGE_MAP()

BOOL CKitMiniFrameWnd::Create(CKitDockSite* pSite, CPoint ptScreen, LPCSTR lpszTitle)
{
    m_pSite = pSite;
    // A popup must belong to a top-level window: a document's child frame
    // lends the main window.
    CWnd* pOwner = pSite->GetFrame()->GetTopLevelParent();
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // The small frame never takes the activation by itself: a window
    // manager gives the focus to a window that appears, and the keys the
    // user types belong to the view the pane serves. A control in the bar
    // that the user clicks still takes the focus.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, lpszClass, lpszTitle,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, ptScreen.x, ptScreen.y, 100,
                    50, AfxGetSafeHwnd(pOwner), nullptr);
}

void CKitMiniFrameWnd::SetBar(CKitControlBar* pBar)
{
    m_pBar = pBar;
    // A sizing pane lets the user size its small frame too.
    if (pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar)))
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | WS_THICKFRAME));
    ::SetParent(pBar->m_hWnd, m_hWnd);
    CString strTitle;
    pBar->GetWindowText(strTitle);
    SetWindowText(strTitle);
    RecalcLayout();
}

void CKitMiniFrameWnd::RecalcLayout()
{
    if (m_pBar == nullptr || m_hWnd == nullptr)
        return;
    CSize size;
    if (m_pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar)))
        size = static_cast<CKitSizingControlBar*>(m_pBar)->GetFloatingSize();
    else
        size = m_pBar->CalcLayout(32767, m_pBar->IsHorizontal());
    CRect rect(0, 0, std::max<LONG>(size.cx, 16), std::max<LONG>(size.cy, 8));
    ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rect.Width(), rect.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CRect client;
    GetClientRect(&client);
    m_pBar->MoveWindow(&client, TRUE);
}

void CKitMiniFrameWnd::OnClose()
{
    // Closing a floating bar hides it; the bar lives on with its frame.
    if (m_pBar != nullptr && m_pSite != nullptr)
        m_pSite->ShowControlBar(m_pBar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

void CKitMiniFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
    if (m_pBar == nullptr || nType == SIZE_MINIMIZED)
        return;
    m_pBar->MoveWindow(0, 0, cx, cy, TRUE);
    if (m_pBar->IsKindOf(RUNTIME_CLASS(CKitSizingControlBar))) {
        auto* pSizing = static_cast<CKitSizingControlBar*>(m_pBar);
        pSizing->m_sizeFloat = CSize(cx, cy);
    }
}

void CKitMiniFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    Default();
    if (lpwndpos == nullptr || !(lpwndpos->flags & SWP_SHOWWINDOW))
        return;
    KitAskShownPlace(m_hWnd);
}

LRESULT CKitMiniFrameWnd::OnEnterSizeMove(WPARAM, LPARAM)
{
    CRect rect;
    GetWindowRect(&rect);
    m_sizeAtMoveStart = rect.Size();
    return Default();
}

LRESULT CKitMiniFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    LRESULT lResult = Default();
    CRect rect;
    GetWindowRect(&rect);
    // Only a move docks, not a change of size. Docking destroys this
    // window: nothing of it is used after.
    if (m_pBar != nullptr && rect.Size() == m_sizeAtMoveStart) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        m_pBar->DockAtPoint(ptCursor);
    }
    return lResult;
}

void CKitMiniFrameWnd::PostNcDestroy()
{
    if (m_pSite != nullptr)
        m_pSite->OnMiniFrameGone(this);
    delete this;
}

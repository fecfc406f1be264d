/*
 * Lays a single progress control, a child window of the status bar, over one pane at a time.
 * EnablePaneProgressBar creates it on first use, moves it when another pane is named and sets it
 * back to zero; m_nProgressPane records where it is. Setting and reading the position work only
 * for that pane. PlaceProgress fits the control to the pane's rectangle and runs again after a
 * resize.
 */
#include "toolbarkit/KitStatusBar.h"

IMPLEMENT_DYNAMIC(CKitStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CKitStatusBar, CStatusBar)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CKitStatusBar::EnablePaneProgressBar(int nIndex, long nTotal, BOOL, COLORREF, COLORREF, COLORREF)
{
    if (m_hWnd == nullptr || !IsValidIndex(nIndex))
        return;
    // A negative total removes the bar only if this pane holds it; for another pane the call
    // changes nothing.
    if (nTotal < 0) {
        if (m_hWndProgress != nullptr && m_nProgressPane == nIndex) {
            ::DestroyWindow(m_hWndProgress);
            m_hWndProgress = nullptr;
            m_nProgressPane = -1;
            // The pane shows its text again.
            SetPaneText(nIndex, GetPaneText(nIndex), TRUE);
        }
        return;
    }
    if (m_hWndProgress == nullptr) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&icc);
        m_hWndProgress = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd, nullptr,
                                           ::GetModuleHandleA(nullptr), nullptr);
        if (m_hWndProgress == nullptr)
            return;
    }
    m_nProgressPane = nIndex;
    ::SendMessageA(m_hWndProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(nTotal));
    ::SendMessageA(m_hWndProgress, PBM_SETPOS, 0, 0);
    PlaceProgress();
}

void CKitStatusBar::SetPaneProgress(int nIndex, long nCurr, BOOL bUpdate)
{
    if (!HasProgressBar(nIndex))
        return;
    ::SendMessageA(m_hWndProgress, PBM_SETPOS, static_cast<WPARAM>(nCurr), 0);
    if (bUpdate)
        ::UpdateWindow(m_hWndProgress);
}

long CKitStatusBar::GetPaneProgress(int nIndex) const
{
    if (!HasProgressBar(nIndex))
        return -1;
    return static_cast<long>(::SendMessageA(m_hWndProgress, PBM_GETPOS, 0, 0));
}

void CKitStatusBar::PlaceProgress()
{
    if (m_hWndProgress == nullptr)
        return;
    RECT rect;
    GetItemRect(m_nProgressPane, &rect);
    ::InflateRect(&rect, -1, -1);
    ::MoveWindow(m_hWndProgress, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void CKitStatusBar::OnSize(UINT nType, int cx, int cy)
{
    // The base class goes first, so that PlaceProgress reads pane rectangles that match the new
    // size.
    CStatusBar::OnSize(nType, cx, cy);
    PlaceProgress();
}

void CKitStatusBar::OnDestroy()
{
    // Windows destroys the child control together with the bar, so just the handle is forgotten
    // here.
    m_hWndProgress = nullptr;
    m_nProgressPane = -1;
    Default();
}

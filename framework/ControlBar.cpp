/*
 * Lays bars out along a frame's edges and refreshes their items at idle time. On WM_SIZEPARENT a
 * visible, aligned bar cuts its strip off the rectangle in the shared layout record, adds its size
 * to the total and queues its move, so bars handled earlier sit further out. The idle message
 * picks a target frame and leaves the item work to the derived bar's OnUpdateCmdUI.
 */
#include "framework/ControlBar.h"

#include <algorithm>

#include "framework/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

void CControlBar::SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// Changes dwStyle in place: 0x50008200 returns 0x8200 and leaves 0x50000000. The mask covers the
// whole low word, so low window style bits go to the bar style too.
DWORD CControlBar::SplitBarStyle(DWORD& dwStyle)
{
    DWORD dwBarStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~static_cast<DWORD>(CBRS_ALL);
    return dwBarStyle;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size;
    // 32767 stands for "as long as possible"; OnSizeParent cuts it to the room left.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    // The borders the bar style asks for take room of their own.
    if (m_dwStyle & CBRS_BORDER_TOP)
        size.cy += 2;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        size.cy += 2;
    if (m_dwStyle & CBRS_BORDER_LEFT)
        size.cx += 2;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        size.cx += 2;
    return size;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // A vertical bar turns its borders with it: the defaults take 1 from left and right and 6
        // from top and bottom.
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

void CControlBar::PostNcDestroy()
{
    // Nothing may touch the object after this.
    if (m_bAutoDelete)
        delete this;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A hidden bar, or one that sits on no edge, takes no room.
    if (lpLayout == nullptr || !IsVisible() || (m_dwStyle & CBRS_ALIGN_ANY) == 0)
        return 0;
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    RECT& room = lpLayout->rect;
    // Room already used up gives a size of 0, never a negative one.
    size.cx = std::max<LONG>(0, std::min<LONG>(size.cx, room.right - room.left));
    size.cy = std::max<LONG>(0, std::min<LONG>(size.cy, room.bottom - room.top));
    lpLayout->sizeTotal.cx += size.cx;
    lpLayout->sizeTotal.cy += size.cy;

    // Copied before the room shrinks. With a room from 0 to 600, a bottom bar 22 high gets 578 to
    // 600 and the room then ends at 578.
    RECT rect = room;
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        room.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        rect.top = rect.bottom - size.cy;
        room.bottom -= size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        room.left += size.cx;
    } else {
        rect.left = rect.right - size.cx;
        room.right -= size.cx;
    }
    // An unstretched bar keeps its own length, although the strip taken from the room runs the
    // full edge.
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    // The frame that owns the bar decides, else the one it sits in.
    CFrameWnd* pTarget = nullptr;
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pTarget = static_cast<CFrameWnd*>(pOwner);
    if (pTarget == nullptr)
        pTarget = GetParentFrame();
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    if (lpLayout->hDWP == nullptr)
        return;
    // Screen coordinates are mapped to the parent's, so they compare with lpRect.
    RECT current;
    ::GetWindowRect(hWnd, &current);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&current), 2);
    if (::EqualRect(&current, lpRect))
        return;
    // The handle may change with each call, so the new one must be kept. A failure stores null,
    // and later calls then return early.
    lpLayout->hDWP =
        ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                         lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

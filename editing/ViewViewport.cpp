/*
 * Drives three scroll bar child windows from the viewport's logical geometry, and turns scroll and
 * wheel messages back into moves of the visible area. The bars themselves store range and page,
 * and visibility is decided by reading both back, so they must be set before
 * UpdateScrollBarVisibility runs. Setters such as SetWindowExt let the base class change the
 * mapping first, then clamp the origin, refresh the pages and sync visibility. Unless all three
 * bar windows exist, HasScrollBars turns that follow-up work into nothing and only the base
 * mapping changes.
 */
#include "editing/ViewViewport.h"

#include <cstdlib>

#include "framework/ScrollBar.h"

CViewViewport::CViewViewport()
    : m_cyHScroll(::GetSystemMetrics(SM_CYHSCROLL)), m_cxVScroll(::GetSystemMetrics(SM_CXVSCROLL))
{}

// Defined here, where CScrollBar is a complete type: the header only declares it forward, and
// destroying the unique_ptr members needs the full definition.
CViewViewport::~CViewViewport() = default;

BOOL CViewViewport::HasScrollBars() const
{
    // GetSafeHwnd is null for a bar whose window was not created or is already destroyed, so a
    // partly created set counts as no bars at all.
    return m_pHorzBar && m_pVertBar && m_pSizeBox && m_pHorzBar->GetSafeHwnd() && m_pVertBar->GetSafeHwnd() &&
           m_pSizeBox->GetSafeHwnd();
}

UINT CViewViewport::AllocateChildWindowId() { return m_nNextChildWindowId++; }

// The caller owns the result: CreateScrollBars puts it into a unique_ptr, so an override has to
// return an object made with new.
CScrollBar* CViewViewport::CreateScrollBarObject() { return new CScrollBar; }

// Creates the bars as empty rectangles, which LayoutScrollBars sizes later. The size box takes its
// id first, then the horizontal and the vertical bar: 2561, 2562 and 2563 if no id was drawn
// before. Without a host window nothing is created and the answer is 0.
int CViewViewport::CreateScrollBars()
{
    CWnd* pHost = GetHostWnd();
    if (!pHost)
        return 0;
    const RECT empty = {0, 0, 0, 0};
    const DWORD sizeBoxVisible = m_bHorzShown && m_bVertShown ? WS_VISIBLE : 0;
    m_pSizeBox.reset(CreateScrollBarObject());
    m_pSizeBox->Create(WS_CHILD | WS_DISABLED | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | sizeBoxVisible, empty,
                       pHost, AllocateChildWindowId());
    m_pHorzBar.reset(CreateScrollBarObject());
    m_pHorzBar->Create(WS_CHILD | SBS_BOTTOMALIGN | (m_bHorzShown ? WS_VISIBLE : 0), empty, pHost,
                       AllocateChildWindowId());
    m_pVertBar.reset(CreateScrollBarObject());
    m_pVertBar->Create(WS_CHILD | SBS_VERT | SBS_RIGHTALIGN | (m_bVertShown ? WS_VISIBLE : 0), empty, pHost,
                       AllocateChildWindowId());
    return 1;
}

void CViewViewport::UpdateScrollRanges()
{
    if (!HasScrollBars())
        return;
    const SIZE extent = GetScrollExtent();
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    // The extent is twice the model's size, so a quarter of it is half the model: a width of 1000
    // gives an extent of 2000 and a range of -500 to 1500.
    si.nMin = -(extent.cx / 4);
    si.nMax = (3 * extent.cx) / 4;
    m_pHorzBar->SetScrollInfo(&si, TRUE);
    si.nMin = -(extent.cy / 4);
    si.nMax = (3 * extent.cy) / 4;
    m_pVertBar->SetScrollInfo(&si, TRUE);
}

void CViewViewport::SetScrollPages(int width, int height)
{
    if (!HasScrollBars())
        return;
    // Every resize of the view sets the pages, several times while a window
    // is maximised: each bar is painted once, with the next paint, instead
    // of at every setting.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_PAGE;
    si.nPage = static_cast<UINT>(width);
    m_pHorzBar->SetScrollInfo(&si, FALSE);
    // A negative logical height counts by its size, so -600 gives a page of 600; cast directly to
    // UINT it would become a huge number.
    si.nPage = static_cast<UINT>(std::abs(height));
    m_pVertBar->SetScrollInfo(&si, FALSE);
    m_pHorzBar->Invalidate(TRUE);
    m_pVertBar->Invalidate(TRUE);
}

void CViewViewport::UpdateScrollPages()
{
    const SIZE size = GetLogicalSize();
    SetScrollPages(size.cx, size.cy);
}

BOOL CViewViewport::UpdateScrollBarVisibility()
{
    if (!HasScrollBars())
        return FALSE;
    SCROLLINFO h = {}, v = {};
    h.cbSize = v.cbSize = sizeof(SCROLLINFO);
    m_pHorzBar->GetScrollInfo(&h, SIF_RANGE | SIF_PAGE);
    m_pVertBar->GetScrollInfo(&v, SIF_RANGE | SIF_PAGE);
    // With a range of -500 to 1500 the span is 2000: a page of 1999 shows the bar, a page of 2000
    // already hides it.
    return ShowScrollBars(static_cast<int>(h.nPage) < h.nMax - h.nMin, static_cast<int>(v.nPage) < v.nMax - v.nMin);
}

BOOL CViewViewport::ShowScrollBars(BOOL bHorz, BOOL bVert)
{
    const BOOL bChanged = (bHorz != m_bHorzShown) || (bVert != m_bVertShown);
    m_bHorzShown = bHorz;
    m_bVertShown = bVert;
    if (m_pHorzBar && m_pHorzBar->GetSafeHwnd())
        m_pHorzBar->ShowWindow(bHorz ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (m_pVertBar && m_pVertBar->GetSafeHwnd())
        m_pVertBar->ShowWindow(bVert ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (m_pSizeBox && m_pSizeBox->GetSafeHwnd())
        m_pSizeBox->ShowWindow(bHorz && bVert ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The insets reserve the right edge for the vertical bar and the bottom edge for the
    // horizontal one, and a hidden bar takes 0. The result tells the caller that this room or the
    // bars changed, so the pages need setting again.
    const RECT insets = {0, 0, bVert ? m_cxVScroll : 0, bHorz ? m_cyHScroll : 0};
    // The first call gives the bars shown from the start their room.
    const BOOL bMoved = !::EqualRect(&insets, &m_rcScrollInsets);
    SetScrollInsets(&insets);
    return bChanged || bMoved;
}

void CViewViewport::LayoutScrollBars(int dx, int dy)
{
    if (!HasScrollBars())
        return;
    RECT margins;
    GetMargins(&margins);
    // Bounds plus margins give the outer frame, and taking off the insets gives the inner area.
    // The bars fill the strips between the two: with a right inset of 17 the vertical bar is 17
    // pixels wide, and it stops at inner.bottom to leave the corner to the size box.
    RECT window = m_rcBounds;
    window.left -= margins.left;
    window.top -= margins.top;
    window.right += margins.right;
    window.bottom += margins.bottom;
    ::OffsetRect(&window, -dx, -dy);
    RECT inner = window;
    inner.left += m_rcScrollInsets.left;
    inner.top += m_rcScrollInsets.top;
    inner.right -= m_rcScrollInsets.right;
    inner.bottom -= m_rcScrollInsets.bottom;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    m_pHorzBar->SetWindowPos(nullptr, window.left, inner.bottom, inner.right - window.left,
                             window.bottom - inner.bottom, flags);
    m_pVertBar->SetWindowPos(nullptr, inner.right, window.top, window.right - inner.right, inner.bottom - window.top,
                             flags);
    if (m_bHorzShown && m_bVertShown)
        m_pSizeBox->SetWindowPos(nullptr, inner.right, inner.bottom, m_cxVScroll, m_cyHScroll, flags);
    else
        m_pSizeBox->SetWindowPos(nullptr, 0, 0, 0, 0, flags);
}

void CViewViewport::UpdateScrollPositions()
{
    if (!HasScrollBars())
        return;
    const POINT origin = GetOrigin();
    int y = origin.y;
    // With the y axis pointing up, a larger origin lies higher in the diagram, while a bar's
    // positions grow downwards, so the position is mirrored. For a model of height 1000 at top 0
    // the extent is 2000: origin 1500 gives position 500, and origin 600 gives 1400.
    if (GetYDirection() == -1) {
        const POINT top = GetModelOrigin();
        y = top.y + std::abs(GetScrollExtent().cy + top.y - origin.y);
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = origin.x;
    m_pHorzBar->SetScrollInfo(&si, TRUE);
    si.nPos = y;
    m_pVertBar->SetScrollInfo(&si, TRUE);
}

void CViewViewport::RepaintAll(BOOL bUpdateNow) { InvalidateAll(!m_bNoErase, bUpdateNow); }

void CViewViewport::ClampToScrollRange()
{
    // The clamp of ScrollTo pulls a visible area that reaches past the
    // range back inside it. The diagram moved in the window then: what was
    // drawn (or rendered into the back buffer) with the old origin goes.
    const POINT before = GetOrigin();
    ScrollTo(0, 0);
    const POINT after = GetOrigin();
    if (m_bInitialized && (before.x != after.x || before.y != after.y))
        RepaintAll(FALSE);
}

// Moves the visible area by logical units and repaints only if it really moved, so pushing against
// the end of the range draws nothing. Answers 1 in either case, as the message counts as handled.
int CViewViewport::ScrollBarBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 1;
    const RECT before = GetVisibleRect();
    const RECT after = ScrollTo(dx, dy);
    if (!::EqualRect(&before, &after))
        RepaintAll(TRUE);
    return 1;
}

namespace {

// The step of a scroll code; 0 for the codes that move nothing (top, bottom,
// end of scroll).
int ScrollDelta(CScrollBar* pBar, int nLineStep, UINT nCode)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    pBar->GetScrollInfo(&si, SIF_ALL);
    switch (nCode) {
    case SB_LINEUP:
        return -nLineStep;
    case SB_LINEDOWN:
        return nLineStep;
    case SB_PAGEUP:
        return -static_cast<int>(si.nPage);
    case SB_PAGEDOWN:
        return static_cast<int>(si.nPage);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The drag distance comes from the bar's own 32-bit track position, because the position
        // in the message has only 16 bits. A thumb dragged from 100 to 140 gives 40.
        return si.nTrackPos - si.nPos;
    default:
        return 0;
    }
}

} // namespace

int CViewViewport::OnHScroll(UINT nCode, UINT, HWND hBar)
{
    // The handle is null when the message comes from a window's standard frame bar; that and
    // foreign bars are left to others by answering 0.
    if (!m_pHorzBar || !hBar || hBar != m_pHorzBar->GetSafeHwnd())
        return 0;
    // The codes above SB_THUMBTRACK are top, bottom and end of scroll: they are accepted without
    // any movement.
    if (nCode > SB_THUMBTRACK)
        return 1;
    return ScrollBarBy(ScrollDelta(m_pHorzBar.get(), m_nLineStep, nCode), 0);
}

int CViewViewport::OnVScroll(UINT nCode, UINT, HWND hBar)
{
    if (!m_pVertBar || !hBar || hBar != m_pVertBar->GetSafeHwnd())
        return 0;
    if (nCode > SB_THUMBTRACK)
        return 1;
    // The bar's delta is in downward steps; the direction factor turns it into logical units, so
    // one line down is +10 with a line step of 10, or -10 when the y axis points up.
    return ScrollBarBy(0, ScrollDelta(m_pVertBar.get(), m_nLineStep, nCode) * GetYDirection());
}

int CViewViewport::OnMouseWheel(UINT nKeys, short nDelta, POINT)
{
    // One notch is a delta of 120. A delta of -240 gives -2 notches, which with a line step of 10
    // scrolls 20 units down, or to the right in the horizontal case.
    const int notches = nDelta / WHEEL_DELTA;
    if (notches == 0)
        return 1;
    // Shift, or a hidden vertical bar, sends the wheel to the horizontal direction. If the
    // horizontal bar is hidden too, nothing moves.
    if ((nKeys & MK_SHIFT) || !m_bVertShown) {
        if (m_bHorzShown)
            ScrollBarBy(-notches * m_nLineStep, 0);
    } else {
        ScrollBarBy(0, -notches * m_nLineStep * GetYDirection());
    }
    return 1;
}

BOOL CViewViewport::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
        return OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL:
        return OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEWHEEL: {
        // Screen coordinates are signed: on a monitor left of or above the primary one they are
        // negative, and without the cast to short they would turn into large positive values.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
    }
    default:
        return CScrollViewport::HandleWindowMessage(message, wParam, lParam, pResult);
    }
}

// The qualified call goes straight to the buffered layer's Draw, past any override in the classes
// between.
void CViewViewport::Draw(CDC* pDC) { CBufferedViewportLayer::Draw(pDC); }

void CViewViewport::OnInitialUpdate()
{
    if (m_bInitialized)
        return;
    CScrollViewport::OnInitialUpdate();
    CreateScrollBars();
    UpdateScrollRanges();
    UpdateScrollPages();
    // Visibility compares the range and page set just above. When the bars take or give back room
    // the visible size differs, so the pages are set a second time before the layout.
    // m_bInitialized stays FALSE until the end, which holds back the repaints of the clamp and of
    // SyncVisibility.
    if (UpdateScrollBarVisibility())
        UpdateScrollPages();
    LayoutScrollBars(0, 0);
    UpdateScrollPositions();
    m_bInitialized = TRUE;
    // The buffer was last rendered before the diagram's size and extents
    // were known.
    RepaintAll(FALSE);
}

void CViewViewport::SyncVisibility(BOOL bLayout)
{
    if (UpdateScrollBarVisibility()) {
        // A bar that appeared or vanished changed the visible size: the
        // pages (and the thumbs' size) follow it.
        UpdateScrollPages();
        if (bLayout)
            LayoutScrollBars(0, 0);
        if (m_bInitialized)
            RepaintAll(FALSE);
    }
}

SIZE CViewViewport::GetScrollExtent()
{
    const SIZE size = GetModelSize();
    return SIZE{size.cx * 2, size.cy * 2};
}

SIZE CViewViewport::SetScale(float sx, float sy)
{
    // XOR marks and feedback are erased where they were drawn, before the
    // mapping they were drawn with is gone.
    RemoveOverlays();
    const SIZE result = CScrollViewport::SetScale(sx, sy);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPages();
        SyncVisibility(TRUE);
        RepaintAll(FALSE);
    }
    return result;
}

POINT CViewViewport::SetOrigin(int x, int y)
{
    if (x != m_ptOrigin.x || y != m_ptOrigin.y)
        RemoveOverlays();
    const POINT old = CScrollViewport::SetOrigin(x, y);
    // The layout comes before the clamp, and the thumbs are set after it, so that they show the
    // origin as clamped and not as requested.
    LayoutScrollBars(0, 0);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPositions();
    }
    return old;
}

SIZE CViewViewport::SetLogicalSize(int cx, int cy)
{
    const SIZE old = CScrollViewport::SetLogicalSize(cx, cy);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPages();
        LayoutScrollBars(0, 0);
        SyncVisibility(TRUE);
        UpdateScrollPositions();
    }
    return old;
}

SIZE* CViewViewport::SetViewportExt(SIZE* pOut, int cx, int cy)
{
    CScrollViewport::SetViewportExt(pOut, cx, cy);
    LayoutScrollBars(0, 0);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPages();
        SyncVisibility(FALSE);
    }
    return pOut;
}

SIZE* CViewViewport::SetWindowExt(SIZE* pOut, int cx, int cy)
{
    CScrollViewport::SetWindowExt(pOut, cx, cy);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPages();
        SyncVisibility(TRUE);
    }
    return pOut;
}

void CViewViewport::FollowModelExtent()
{
    if (HasScrollBars()) {
        // The ranges come first because SyncVisibility at the end compares them with the pages;
        // with the old ranges it would judge the bars by the former model size.
        UpdateScrollRanges();
        ClampToScrollRange();
        UpdateScrollPages();
        UpdateScrollPositions();
        SyncVisibility(TRUE);
    }
}

void CViewViewport::SetModelOrigin(int x, int y)
{
    CScrollViewport::SetModelOrigin(x, y);
    FollowModelExtent();
}

void CViewViewport::SetModelSize(int cx, int cy)
{
    CScrollViewport::SetModelSize(cx, cy);
    FollowModelExtent();
}

SIZE* CViewViewport::SetSize(SIZE* pOut, int cx, int cy)
{
    // The caller passes the outer size, and the base class gets what the bars leave: a width of
    // 800 with a right inset of 17 becomes 783.
    CScrollViewport::SetSize(pOut, cx - m_rcScrollInsets.left - m_rcScrollInsets.right,
                             cy - m_rcScrollInsets.top - m_rcScrollInsets.bottom);
    LayoutScrollBars(0, 0);
    if (HasScrollBars()) {
        ClampToScrollRange();
        UpdateScrollPages();
        SyncVisibility(TRUE);
    }
    return pOut;
}

POINT* CViewViewport::SetPosition(POINT* pOut, int x, int y)
{
    CScrollViewport::SetPosition(pOut, x, y);
    UpdateScrollPositions();
    return pOut;
}

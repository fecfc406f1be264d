/*
 * Keeps a document's size in logical and device units and turns it into bar settings, scrolling
 * and a viewport origin. SetScrollSizes and SetScaleToFitSize store the sizes; UpdateBars, run
 * from both once the window exists and from OnSize, decides which bars are needed. Bar and wheel
 * messages end in OnScrollBy, which clamps the move, shifts the window's contents and sets the
 * bar. The position has no field of its own: it is read back from the bars, so they must be
 * current before ViewportOrigin is asked where the document lies.
 */
#include "framework/ScrollView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/PrintInfo.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Converts between logical and device units of a mapping mode on the
// screen; sizes come out as magnitudes, points keep the mode's direction.
class CScreenMapping {
public:
    explicit CScreenMapping(int nMapMode) : m_hDC(::GetDC(nullptr))
    {
        m_nSaved = ::SaveDC(m_hDC);
        ::SetMapMode(m_hDC, nMapMode);
    }
    ~CScreenMapping()
    {
        ::RestoreDC(m_hDC, m_nSaved);
        ::ReleaseDC(nullptr, m_hDC);
    }
    CScreenMapping(const CScreenMapping&) = delete;
    CScreenMapping& operator=(const CScreenMapping&) = delete;

    CSize SizeToDevice(SIZE size) const
    {
        // LPtoDP converts points, so the size is taken as the distance between the converted
        // origin and far corner. The abs is needed because y comes out negative in the modes that
        // count upwards.
        POINT pts[2] = {{0, 0}, {size.cx, size.cy}};
        ::LPtoDP(m_hDC, pts, 2);
        return CSize(std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y));
    }
    CPoint PointToDevice(POINT pt) const
    {
        ::LPtoDP(m_hDC, &pt, 1);
        return pt;
    }
    CPoint PointToLogical(POINT pt) const
    {
        ::DPtoLP(m_hDC, &pt, 1);
        return pt;
    }

private:
    HDC m_hDC;
    int m_nSaved;
};

// Takes a long long so that OnScroll and OnScrollBy can add a step to a position without
// overflowing an int. With nMax 700, 750 gives 700 and -30 gives 0; a negative nMax also gives 0,
// because the lower bound is applied last.
int Clamp(long long value, int nMax) { return static_cast<int>(std::max(0LL, std::min<long long>(value, nMax))); }

} // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    const int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    if (nMapMode == MM_TEXT) {
        m_totalDev = sizeTotal;
        m_pageDev = sizePage;
        m_lineDev = sizeLine;
    } else {
        CScreenMapping mapping(nMapMode);
        m_totalDev = mapping.SizeToDevice(sizeTotal);
        m_pageDev = mapping.SizeToDevice(sizePage);
        m_lineDev = mapping.SizeToDevice(sizeLine);
    }
    m_totalDev = CSize(std::abs(m_totalDev.cx), std::abs(m_totalDev.cy));
    // The page must be settled before the line, which is derived from it: a device width of 1000
    // with no steps given yields a page of 100 and a line of 10.
    if (m_pageDev.cx <= 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy <= 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx <= 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy <= 0)
        m_lineDev.cy = m_pageDev.cy / 10;

    if (m_hWnd != nullptr) {
        UpdateBars();
        if (nOldMapMode != m_nMapMode)
            Invalidate(TRUE);
    }
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal)
{
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = sizeTotal;
    if (m_hWnd != nullptr) {
        // The bars go first: hiding them changes the client size.
        UpdateBars();
        CRect rect;
        GetClientRect(&rect);
        m_totalDev = rect.Size();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    if (m_hWnd == nullptr)
        return CPoint(0, 0);
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    const CPoint pt = GetDeviceScrollPosition();
    // Scale-to-fit is no mode that SetMapMode knows, and it has no bars, so its position needs no
    // conversion.
    if (m_nMapMode == MM_TEXT || m_nMapMode == MM_SCALETOFIT)
        return pt;
    return CScreenMapping(m_nMapMode).PointToLogical(pt);
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_SCALETOFIT)
        pt = CScreenMapping(m_nMapMode).PointToDevice(pt);
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    const CPoint old = GetDeviceScrollPosition();
    const int x = Clamp(ptDev.x, ScrollLimit(SB_HORZ));
    const int y = Clamp(ptDev.y, ScrollLimit(SB_VERT));
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // ScrollWindow takes the movement of the contents, the reverse of the position's change: going
    // from 100 to 140 moves them by -40.
    ScrollWindow(old.x - x, old.y - y);
}

void CScrollView::CenterOnPoint(CPoint ptCenter)
{
    CRect rect;
    GetClientRect(&rect);
    // The top-left goes half a window before the point: x 500 in a window 300 wide gives 350,
    // which is then clamped.
    ScrollToDevicePosition(CPoint(ptCenter.x - rect.Width() / 2, ptCenter.y - rect.Height() / 2));
}

int CScrollView::ScrollLimit(int nBar) const
{
    if ((GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) == 0)
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &si))
        return 0;
    // The range includes both ends, hence the + 1: UpdateBars sets 0 to total - 1, so a total of
    // 1000 with 300 visible gives 999 - 300 + 1 = 700.
    return std::max(0, si.nMax - si.nMin - static_cast<int>(si.nPage) + 1);
}

void CScrollView::GetTrueClientSize(CSize& size, CSize& sizeSb) const
{
    CRect rect;
    GetClientRect(&rect);
    size = rect.Size();
    sizeSb = CSize(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    // The room of the bars shown now is added back, so that UpdateBars decides from the same size
    // whichever bars are visible. A client width of 283 beside a bar of 17 counts as 300.
    const DWORD dwStyle = GetStyle();
    if (dwStyle & WS_VSCROLL)
        size.cx += sizeSb.cx;
    if (dwStyle & WS_HSCROLL)
        size.cy += sizeSb.cy;
}

void CScrollView::UpdateBars()
{
    // Showing or hiding a bar resizes the window, which comes back here.
    if (m_bInsideUpdate || m_hWnd == nullptr)
        return;
    m_bInsideUpdate = TRUE;

    CSize sizeClient, sizeSb;
    GetTrueClientSize(sizeClient, sizeSb);
    bool bNeedH = false, bNeedV = false;
    if (m_nMapMode != MM_SCALETOFIT) {
        // In a window of 300 by 200 with bars 17 thick, a document of 400 by 190 at first needs
        // only the horizontal bar. That leaves 183 of height, so the vertical one is needed too,
        // and the visible part becomes 283 by 183.
        bNeedH = m_totalDev.cx > sizeClient.cx;
        bNeedV = m_totalDev.cy > sizeClient.cy;
        // One bar takes room from the other direction.
        if (bNeedH && !bNeedV)
            bNeedV = m_totalDev.cy > sizeClient.cy - sizeSb.cy;
        else if (bNeedV && !bNeedH)
            bNeedH = m_totalDev.cx > sizeClient.cx - sizeSb.cx;
    }
    const CSize visible(sizeClient.cx - (bNeedV ? sizeSb.cx : 0), sizeClient.cy - (bNeedH ? sizeSb.cy : 0));

    // The position stays where it was as far as the document still reaches.
    const CPoint old = GetDeviceScrollPosition();
    const CPoint pos(bNeedH ? Clamp(old.x, m_totalDev.cx - visible.cx) : 0,
                     bNeedV ? Clamp(old.y, m_totalDev.cy - visible.cy) : 0);

    // A direction that needs no bar gets a range, page and position of zero, so that a later read
    // of the hidden bar's position gives 0.
    const auto setBar = [this](int nBar, bool bNeed, int nTotal, int nVisible, int nPos) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (bNeed) {
            si.nMax = nTotal - 1;
            si.nPage = static_cast<UINT>(std::max(nVisible, 0));
            si.nPos = nPos;
        }
        ::SetScrollInfo(m_hWnd, nBar, &si, TRUE);
        ::ShowScrollBar(m_hWnd, nBar, bNeed ? TRUE : FALSE);
    };
    setBar(SB_HORZ, bNeedH, m_totalDev.cx, visible.cx, pos.x);
    setBar(SB_VERT, bNeedV, m_totalDev.cy, visible.cy, pos.y);
    if (pos != old)
        ScrollWindow(old.x - pos.x, old.y - pos.y);

    m_bInsideUpdate = FALSE;
}

CPoint CScrollView::ViewportOrigin() const
{
    // The document moves up and left by the scroll position.
    CPoint ptOrg = -GetDeviceScrollPosition();
    // Only a direction with room to spare is centred: a document 300 wide in a window of 500
    // starts at 100, while a direction that does not fit keeps its scroll offset.
    if (m_bCenter && m_nMapMode != MM_SCALETOFIT) {
        CRect rect;
        GetClientRect(&rect);
        if (m_totalDev.cx < rect.Width())
            ptOrg.x = (rect.Width() - m_totalDev.cx) / 2;
        if (m_totalDev.cy < rect.Height())
            ptOrg.y = (rect.Height() - m_totalDev.cy) / 2;
    }
    return ptOrg;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode == MM_SCALETOFIT) {
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_totalLog);
        // A printed page is stretched over the printable area.
        if (pDC->IsPrinting())
            pDC->SetViewportExt(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        else
            pDC->SetViewportExt(m_totalDev);
    } else {
        pDC->SetMapMode(m_nMapMode);
    }
    // A printed page starts at its own top-left.
    pDC->SetViewportOrg(pDC->IsPrinting() ? CPoint(0, 0) : ViewportOrigin());
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CPoint ptOrg = ViewportOrigin();
    const CRect rcDocument(ptOrg.x, ptOrg.y, ptOrg.x + m_totalDev.cx, ptOrg.y + m_totalDev.cy);
    HDC hDC = pDC->GetSafeHdc();
    // The document is cut out of the clip region so that the fill touches only the area around it,
    // and RestoreDC brings the old region back. The rectangle is in device units, which match the
    // DC's own only while it has no mapping mode or origin set.
    const int nSaved = ::SaveDC(hDC);
    if (m_nMapMode != MM_SCALETOFIT)
        ::ExcludeClipRect(hDC, rcDocument.left, rcDocument.top, rcDocument.right, rcDocument.bottom);
    pDC->FillRect(&rcClient, pBrush);
    ::RestoreDC(hDC, nSaved);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CWnd* pParent = GetParentFrame();
    if (pParent == nullptr)
        pParent = GetParent();
    if (pParent == nullptr || m_nMapMode == MM_SCALETOFIT)
        return;
    // The window the view needs: the document plus the view's own border,
    // without bars (they go once the document fits).
    RECT rcNeeded = {0, 0, m_totalDev.cx, m_totalDev.cy};
    ::AdjustWindowRectEx(&rcNeeded, GetStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, GetExStyle());
    CRect rcView;
    GetWindowRect(&rcView);
    // The parent changes by the difference between what the view needs and what it has: 400 needed
    // against 500 present makes dx -100, and the parent gets 100 narrower.
    int dx = (rcNeeded.right - rcNeeded.left) - rcView.Width();
    int dy = (rcNeeded.bottom - rcNeeded.top) - rcView.Height();
    if (bShrinkOnly) {
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    CRect rcParent;
    pParent->GetWindowRect(&rcParent);
    pParent->SetWindowPos(nullptr, 0, 0, rcParent.Width() + dx, rcParent.Height() + dy,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const CPoint old = GetDeviceScrollPosition();
    long long x = old.x, y = old.y;
    const auto step = [nPos](BYTE code, long long& value, int nLine, int nPage) {
        switch (code) {
        case SB_TOP:
            value = 0;
            break;
        case SB_BOTTOM:
            value = INT_MAX;
            break;
        case SB_LINEUP:
            value -= nLine;
            break;
        case SB_LINEDOWN:
            value += nLine;
            break;
        case SB_PAGEUP:
            value -= nPage;
            break;
        case SB_PAGEDOWN:
            value += nPage;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            value = nPos;
            break;
        default:
            break; // 0xFF: this direction does not move
        }
    };
    step(LOBYTE(nScrollCode), x, m_lineDev.cx, m_pageDev.cx);
    step(HIBYTE(nScrollCode), y, m_lineDev.cy, m_pageDev.cy);
    // OnScrollBy takes a distance, so the target is turned back into one; a direction whose code
    // is 0xFF keeps its value and yields 0. From position 5, a line up of 10 gives target 0 and
    // distance -5.
    return OnScrollBy(CSize(Clamp(x, INT_MAX) - old.x, Clamp(y, INT_MAX) - old.y), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const CPoint old = GetDeviceScrollPosition();
    const int x = Clamp(static_cast<long long>(old.x) + sizeScroll.cx, ScrollLimit(SB_HORZ));
    const int y = Clamp(static_cast<long long>(old.y) + sizeScroll.cy, ScrollLimit(SB_VERT));
    if (x == old.x && y == old.y)
        return FALSE;
    if (bDoScroll) {
        ScrollWindow(old.x - x, old.y - y);
        if (x != old.x)
            SetScrollPos(SB_HORZ, x);
        if (y != old.y)
            SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The stretch follows the window here, so the new client size becomes the device total and the
    // whole contents must be repainted.
    if (m_nMapMode == MM_SCALETOFIT) {
        m_totalDev = CSize(cx, cy);
        Invalidate(TRUE);
    } else {
        UpdateBars();
    }
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll(MAKEWORD(nSBCode, 0xFF), nPos); }

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll(MAKEWORD(0xFF, nSBCode), nPos); }

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // The wheel with Shift or Ctrl means something else (zoom, say).
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    const bool bVert = ScrollLimit(SB_VERT) > 0;
    if (!bVert && ScrollLimit(SB_HORZ) == 0)
        return FALSE;

    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nPage = bVert ? m_pageDev.cy : m_pageDev.cx;
    const int nLine = bVert ? m_lineDev.cy : m_lineDev.cx;
    int nDisplacement;
    if (nLines == WHEEL_PAGESCROLL) {
        nDisplacement = zDelta > 0 ? -nPage : nPage;
    } else {
        // A notch moves nLines lines, but never more than a page.
        nDisplacement = ::MulDiv(-zDelta, static_cast<int>(nLines), WHEEL_DELTA) * nLine;
        // A positive delta scrolls up, hence the minus sign: a delta of 120 with 3 lines of 10
        // gives -30, which is cut to -20 when the page is 20.
        nDisplacement = std::max(-nPage, std::min(nDisplacement, nPage));
    }
    const BOOL bResult = OnScrollBy(bVert ? CSize(0, nDisplacement) : CSize(nDisplacement, 0), TRUE);
    if (bResult)
        UpdateWindow();
    return bResult;
}

/*
 * Shows a diagram scaled into a pane and lets the user drag a rectangle over it to zoom the view.
 * Resize works out the scale and the centred thumbnail place, then the visible rectangle, then
 * draws the bitmap that OnPaint copies. A drag runs inside OnLButtonDown: the tracker reports each
 * change to OnChangedRect, and the final rectangle is mapped back through the view's device units
 * to logical ones. Pane and view points are converted with m_k, m_rcDevice and m_rcThumb, which
 * must belong together; a scale of zero means that there is nothing to map or drag.
 */
#include "libraries/PanZoomBar.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/CommandHistory.h"
#include "document/DiagramModel.h"
#include "editing/DiagramView.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "framework/WaitCursor.h"

BEGIN_MESSAGE_MAP(CPanZoomBar, CKitSizingControlBar)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
const COLORREF kPanZoomGrey = RGB(0xAC, 0xAC, 0xAC);

// Uses floor because a plain cast cuts towards zero: 2.5 gives 3, and -2.6 gives -3 where casting
// v + 0.5 would give -2.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Draws no text: with ETO_OPAQUE the call fills the rectangle with the background colour, so no
// brush has to be made. Empty or reversed rectangles are skipped, which lets callers pass margins
// of zero width.
void PanZoomFill(HDC hdc, int l, int t, int r, int b, COLORREF cr)
{
    if (r <= l || b <= t)
        return;
    const RECT rc = {l, t, r, b};
    const COLORREF old = ::SetBkColor(hdc, cr);
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}
} // namespace

// ---- Tracker ----

void CPanZoomTracker::DrawTrackerRect(LPCRECT lpRect, CWnd*, CDC* pDC, CWnd* pWnd)
{
    if (!lpRect)
        return;
    HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
    // Declared at function level so that a DC obtained here lives until the drawing below is done.
    std::optional<ClientAreaDC> own;
    if (hdc == nullptr && pWnd) {
        own.emplace(pWnd->m_hWnd);
        hdc = own->hdc;
    }
    if (!hdc)
        return;
    // The pen is declared before the object that selects it, so it is destroyed after it. The XOR
    // mode makes a second drawing of the same rectangle restore the pixels.
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    const SelectedObject selectedPen(hdc, pen);
    const SelectedObject selectedBrush(hdc, ::GetStockObject(NULL_BRUSH));
    const int nOldRop = ::SetROP2(hdc, R2_XORPEN);
    ::Rectangle(hdc, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    ::SetROP2(hdc, nOldRop);
}

void CPanZoomTracker::AdjustRect(int nHandle, LPRECT lpRect) { CRectTracker::AdjustRect(nHandle, lpRect); }

// Corrects the dragged rectangle to the old proportions and invalidates the area that the old and
// new ones cover together, so that OnPaint removes one and draws the other.
void CPanZoomTracker::OnChangedRect(const CRect& rectOld)
{
    CPanZoomBar* pBar = m_pBar;
    if (!pBar || !pBar->m_hWnd)
        return;
    // The margin of 2 covers the outline, which OnPaint draws with a pen 2 pixels wide.
    CRect grown = rectOld;
    grown.NormalizeRect();
    grown.InflateRect(2, 2);
    if (m_rect == rectOld) {
        pBar->InvalidateRect(&grown, FALSE);
        return;
    }
    // The rectangle keeps its proportions: the other side follows.
    const BOOL bSized = m_rect.Width() != rectOld.Width() || m_rect.Height() != rectOld.Height();
    // A change of width takes precedence over one of height. From 80 by 60, a new width of 100
    // gives a height of 60 * 100 / 80 = 75. The top stays and the bottom moves; a result of 2 or
    // less becomes 3, so the rectangle cannot collapse.
    if (m_rect.Width() != rectOld.Width() && rectOld.Width() != 0) {
        int cy = RoundHalfUp(static_cast<double>(rectOld.Height()) * m_rect.Width() / rectOld.Width());
        if (cy <= 2)
            cy = 3;
        m_rect.bottom = m_rect.top + cy;
    } else if (m_rect.Height() != rectOld.Height() && rectOld.Height() != 0) {
        int cx = RoundHalfUp(static_cast<double>(rectOld.Width()) * m_rect.Height() / rectOld.Height());
        if (cx <= 2)
            cx = 3;
        m_rect.right = m_rect.left + cx;
    }
    m_rect.NormalizeRect();
    CRect both;
    both.UnionRect(&grown, &m_rect);
    pBar->InvalidateRect(&both, FALSE);
    pBar->SetTimer(CPanZoomBar::TimerId, 100);
    if (bSized)
        pBar->SendMessage(WM_TIMER, CPanZoomBar::TimerId, 0);
}

// ---- Pane ----

CPanZoomBar::CPanZoomBar() { m_tracker.m_pBar = this; }

CPanZoomBar::~CPanZoomBar() { ReleaseMemory(); }

BOOL CPanZoomBar::Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                         UINT nID, DWORD dwStyle)
{
    // Gives null for a view of another kind; the methods that use m_pView test it first.
    m_pView = dynamic_cast<CDiagramViewBase*>(pView);
    return CKitSizingControlBar::Create(lpszWindowName, pParentWnd, sizeDefault, bHasGripper, nID, dwStyle);
}

void CPanZoomBar::ReleaseMemory() { m_thumbnail.reset(); }

// Gets the diagram's rectangle in logical units and converts it with the viewport's present zoom
// and scroll, so the result is valid only until either changes. Normalizing keeps width and height
// positive if the mapping flips an axis.
BOOL CPanZoomBar::GetDiagramDeviceRect(CRect* pOut, CRect* pLogical)
{
    if (!m_pView || !m_pView->m_hWnd)
        return FALSE;
    CViewViewport* pViewport = m_pView->GetViewport();
    const POINT origin = pViewport->GetModelOrigin();
    const SIZE size = pViewport->GetModelSize();
    CRect logical(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
    CRect device = logical;
    pViewport->LPtoDP(&device);
    device.NormalizeRect();
    *pOut = device;
    if (pLogical)
        *pLogical = logical;
    return TRUE;
}

// With a scale of 0.25, a device left of 40 and a thumbnail left of 10, view x 240 becomes 0.25 *
// 200 + 10 = 60.
CPoint CPanZoomBar::ToPane(CPoint pt) const
{
    return CPoint(RoundHalfUp(m_k * (pt.x - m_rcDevice.left)) + m_rcThumb.left,
                  RoundHalfUp(m_k * (pt.y - m_rcDevice.top)) + m_rcThumb.top);
}

// The inverse of ToPane: 60 becomes 50 / 0.25 + 40 = 240. Rounding loses detail, as one pane pixel
// stands for four view pixels at that scale.
CPoint CPanZoomBar::ToView(CPoint pt) const
{
    // A pane without a scale (no diagram, no size) maps nothing anywhere.
    if (m_k <= 0.0)
        return CPoint(m_rcDevice.left, m_rcDevice.top);
    return CPoint(RoundHalfUp((pt.x - m_rcThumb.left) / m_k) + m_rcDevice.left,
                  RoundHalfUp((pt.y - m_rcThumb.top) / m_k) + m_rcDevice.top);
}

CRect CPanZoomBar::ComputeVisibleRect()
{
    if (!m_pView || !m_pView->m_hWnd || m_k <= 0.0)
        return CRect();
    CRect client;
    m_pView->GetClientRect(&client);
    CRect rc(ToPane(client.TopLeft()), ToPane(client.BottomRight()));
    rc.NormalizeRect();
    return rc;
}

void CPanZoomBar::Resize(int cx, int cy)
{
    // Cleared first, so that every early way out leaves the pane without a scale and OnLButtonDown
    // refuses to drag.
    m_k = 0.0;
    m_rcThumb.SetRectEmpty();
    if (cx <= 0 || cy <= 0) {
        // Nothing to show: no bitmap is kept.
        ReleaseMemory();
        return;
    }
    m_rcPane.SetRect(0, 0, cx, cy);
    CRect device;
    if (GetDiagramDeviceRect(&device, nullptr) && device.Width() > 0 && device.Height() > 0) {
        m_rcDevice = device;
        // The smaller ratio lets the whole diagram fit. A pane of 200 by 100 and a diagram of 800
        // by 600 give min(0.25, 0.167), a thumbnail of 133 by 100 and a left margin of 33.
        m_k = std::min(static_cast<double>(cx) / device.Width(), static_cast<double>(cy) / device.Height());
        const int tw = RoundHalfUp(device.Width() * m_k), th = RoundHalfUp(device.Height() * m_k);
        m_rcThumb.SetRect((cx - tw) / 2, (cy - th) / 2, (cx - tw) / 2 + tw, (cy - th) / 2 + th);
    }
    // Needs the scale, device rectangle and thumbnail place set above.
    m_rcDisplayed = ComputeVisibleRect();
    m_tracker.m_rect = m_rcDisplayed;
    RenderThumbnail();
}

void CPanZoomBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKitSizingControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    CDiagramModel* pModel = m_pView && m_pView->m_hWnd ? m_pView->GetViewport()->GetModel() : nullptr;
    CCommandHistory* pHistory = pModel ? pModel->GetCommandHistory() : nullptr;
    // A refit during a drag would overwrite the tracker's rectangle. The remembered values stay
    // untouched, so the change is still noticed at a later idle turn.
    if (!pHistory || m_bTracking)
        return;
    const void* pCommand = pHistory->CanUndo();
    const int nUndo = pHistory->GetUndoCount();
    const int nRedo = pHistory->GetRedoCount();
    // The counts are compared along with the pointer: an undo that takes them from 5 and 0 to 4
    // and 1 counts as a change.
    if (pCommand == m_pLastCommand && nUndo == m_nLastUndo && nRedo == m_nLastRedo)
        return;
    // The first look only takes note: the pane was fitted to the diagram
    // as the window opened.
    const bool bSeenBefore = m_nLastUndo >= 0;
    m_pLastCommand = pCommand;
    m_nLastUndo = nUndo;
    m_nLastRedo = nRedo;
    if (bSeenBefore && m_thumbnail)
        Refit();
}

void CPanZoomBar::Refit()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    Resize(client.Width(), client.Height());
    Invalidate(FALSE);
}

void CPanZoomBar::RenderThumbnail()
{
    CWaitCursor wait;
    ReleaseMemory();
    const int cx = m_rcPane.Width(), cy = m_rcPane.Height();
    if (cx <= 0 || cy <= 0)
        return;
    m_thumbnail = std::make_unique<MemoryBitmap>(cx, cy);
    // Without a bitmap the pointer is reset, and OnPaint then skips the copy.
    if (!*m_thumbnail) {
        ReleaseMemory();
        return;
    }
    const HDC hMemDC = m_thumbnail->GetDC();
    const CRect& t = m_rcThumb;
    CRect logical, device;
    if (t.IsRectEmpty() || !GetDiagramDeviceRect(&device, &logical)) {
        PanZoomFill(hMemDC, 0, 0, cx, cy, kPanZoomGrey);
        return;
    }
    PanZoomFill(hMemDC, t.left, t.top, t.right, t.bottom, RGB(255, 255, 255));
    // The fit fills the pane in at least one direction, so margins lie either at the sides or
    // above and below, and these four strips leave no corner bare.
    PanZoomFill(hMemDC, 0, 0, cx, t.top, kPanZoomGrey);
    PanZoomFill(hMemDC, 0, t.top, t.left, t.bottom, kPanZoomGrey);
    PanZoomFill(hMemDC, t.right, t.top, cx, t.bottom, kPanZoomGrey);
    PanZoomFill(hMemDC, t.left, t.bottom, t.right, cy, kPanZoomGrey);
    // The components drawn straight into the thumbnail: the diagram's
    // logical rectangle maps onto T. The page itself is the white of T.
    const int nSaved = ::SaveDC(hMemDC);
    ::IntersectClipRect(hMemDC, t.left, t.top, t.right, t.bottom);
    ::SetMapMode(hMemDC, MM_ANISOTROPIC);
    ::SetWindowOrgEx(hMemDC, logical.left, logical.top, nullptr);
    ::SetWindowExtEx(hMemDC, std::max(1, logical.Width()), std::max(1, logical.Height()), nullptr);
    ::SetViewportOrgEx(hMemDC, t.left, t.top, nullptr);
    ::SetViewportExtEx(hMemDC, std::max(1, t.Width()), std::max(1, t.Height()), nullptr);
    CDC dc;
    dc.Attach(hMemDC);
    m_pView->GetViewport()->DrawComponents(&dc, nullptr);
    // The thumbnail still owns the handle, so the wrapper must let go of it before it is
    // destroyed.
    dc.Detach();
    ::RestoreDC(hMemDC, nSaved);
}

void CPanZoomBar::OnSize(UINT nType, int cx, int cy)
{
    Resize(cx, cy);
    CKitSizingControlBar::OnSize(nType, cx, cy);
    Invalidate(TRUE);
}

// Reports the background as erased, since OnPaint covers the pane with the bitmap; erasing first
// would flicker.
BOOL CPanZoomBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CPanZoomBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (m_thumbnail)
        ::BitBlt(hdc, 0, 0, m_rcPane.Width(), m_rcPane.Height(), m_thumbnail->GetDC(), 0, 0, SRCCOPY);
    {
        // XORed with cyan, the white page turns red (255, 0, 0), so the outline stands out against
        // it.
        CPen pen;
        pen.CreatePen(PS_SOLID, 2, RGB(0, 255, 255));
        const SelectedObject selectedPen(hdc, pen);
        const SelectedObject selectedBrush(hdc, ::GetStockObject(NULL_BRUSH));
        const int nOldRop = ::SetROP2(hdc, R2_XORPEN);
        ::Rectangle(hdc, m_rcDisplayed.left, m_rcDisplayed.top, m_rcDisplayed.right, m_rcDisplayed.bottom);
        ::SetROP2(hdc, nOldRop);
    }
    if (m_bTracking) {
        CDC dc;
        dc.Attach(hdc);
        m_tracker.DrawTrackerRect(&m_tracker.m_rect, nullptr, &dc, this);
        dc.Detach();
    }
    ::EndPaint(m_hWnd, &ps);
}

// Edges catch points up to 3 pixels away. The sides are tested before top and bottom, so a corner
// counts as a side. Only one coordinate is compared, which is why callers first check that the
// point lies in the rectangle.
int CPanZoomBar::EdgeAt(CPoint point) const
{
    const CRect& r = m_tracker.m_rect;
    if (std::abs(point.x - r.left) < 4)
        return CRectTracker::hitLeft;
    if (std::abs(point.x - r.right) < 4)
        return CRectTracker::hitRight;
    if (std::abs(point.y - r.top) < 4)
        return CRectTracker::hitTop;
    if (std::abs(point.y - r.bottom) < 4)
        return CRectTracker::hitBottom;
    return CRectTracker::hitNothing;
}

BOOL CPanZoomBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CKitSizingControlBar::OnSetCursor(pWnd, nHitTest, message);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    LPCSTR cursor = IDC_ARROW;
    if (m_tracker.m_rect.PtInRect(pt)) {
        const int nEdge = EdgeAt(pt);
        cursor = nEdge == CRectTracker::hitLeft || nEdge == CRectTracker::hitRight
                     ? IDC_SIZEWE
                     : (nEdge == CRectTracker::hitNothing ? IDC_SIZEALL : IDC_SIZENS);
    }
    ::SetCursor(::LoadCursorA(nullptr, cursor));
    return TRUE;
}

void CPanZoomBar::OnLButtonDown(UINT, CPoint point)
{
    if (m_k <= 0.0 || !m_pView)
        return;
    // Lets OnPaint add the dotted tracker rectangle and holds back refits while the drag runs.
    m_bTracking = TRUE;
    const CRect before = m_tracker.m_rect;
    BOOL bChanged;
    const int nEdge = m_tracker.m_rect.PtInRect(point) ? EdgeAt(point) : CRectTracker::hitNothing;
    if (nEdge != CRectTracker::hitNothing)
        bChanged = m_tracker.TrackEdge(nEdge, this, point);
    else
        bChanged = m_tracker.Track(this, point, FALSE, this);
    m_bTracking = FALSE;
    if (!bChanged || m_tracker.m_rect == before) {
        Invalidate(FALSE);
        return;
    }
    CWaitCursor wait;
    CRect rc = m_tracker.m_rect;
    rc.NormalizeRect();
    // Pane points become view device points here and logical ones below, because the zoom is asked
    // for in the diagram's own units.
    CRect device(ToView(rc.TopLeft()), ToView(rc.BottomRight()));
    CViewViewport* pViewport = m_pView->GetViewport();
    pViewport->DPtoLP(&device);
    device.NormalizeRect();
    pViewport->ZoomToRect(&device);
    pViewport->InvalidateAll(TRUE, FALSE);
    // The same thumbnail stands for the diagram at its new zoom.
    CRect deviceNow;
    if (GetDiagramDeviceRect(&deviceNow, nullptr) && deviceNow.Width() > 0 && deviceNow.Height() > 0) {
        // The zoom changed the diagram's device size but not the thumbnail. If the width goes from
        // 800 to 1600, a scale of 0.25 must become 0.125 to keep the picture 200 wide.
        m_rcDevice = deviceNow;
        m_k = std::min(static_cast<double>(m_rcPane.Width()) / deviceNow.Width(),
                       static_cast<double>(m_rcPane.Height()) / deviceNow.Height());
    }
    // Taken from what the view now shows, which may differ from the rectangle the user left.
    m_rcDisplayed = ComputeVisibleRect();
    m_tracker.m_rect = m_rcDisplayed;
    Invalidate(FALSE);
}

void CPanZoomBar::OnTimer(UINT_PTR nIDEvent)
{
    // Only the pane's own one-shot timer stops here; the bar's other timers
    // keep running.
    if (nIDEvent == TimerId) {
        // A window timer repeats until it is killed, so the first tick has to end it.
        KillTimer(TimerId);
        return;
    }
    CKitSizingControlBar::OnTimer(nIDEvent);
}

#include "framework/RectTracker.h"

#include <algorithm>
#include <cstdlib>

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "framework/ProcessState.h"
#include "framework/Wnd.h"

namespace {
AfxTrackMessageSource& Source()
{
    static AfxTrackMessageSource source;
    return source;
}
CProcessStateReset g_resetSource([] { Source() = nullptr; });

// The next message of the drag; FALSE ends it as cancelled.
BOOL NextTrackMessage(MSG* pMsg)
{
    if (Source())
        return Source()(pMsg);
    const BOOL bGot = ::GetMessageA(pMsg, nullptr, 0, 0);
    if (bGot == 0) {
        // The quit belongs to the message loop outside the drag.
        ::PostQuitMessage(static_cast<int>(pMsg->wParam));
        return FALSE;
    }
    return bGot > 0;
}

// Which fields of the rectangle each handle moves: -1 the left (top), 1 the
// right (bottom), 0 none; the middle moves the top-left corner and the size
// follows.
struct HandleFields {
    int x, y;
};
constexpr HandleFields kHandleFields[] = {
    {-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1},
};

// Where a handle starts along one axis. lo and hi are the rectangle's edges
// in order; side says which edge the handle sits on (-1 the lower, 1 the
// higher, 0 the middle).
int HandleStart(int lo, int hi, int side, int size, bool bOutside)
{
    if (side < 0)
        return bOutside ? lo - size : lo;
    if (side > 0)
        return bOutside ? hi : hi - size;
    return (lo + hi) / 2 - size / 2;
}

// The side (-1 lower, 1 higher) on which the field of m_rect lies once the
// rectangle is in order; field is -1 for left/top and 1 for right/bottom.
int SideOf(int field, int nLow, int nHigh)
{
    const bool bInOrder = nLow <= nHigh;
    return bInOrder ? field : -field;
}

// Keeps the moved edge at least nMin from the fixed one: on its own side
// unless inverting is allowed, else on the side it is on now.
void KeepMinimum(LONG* pMoved, int nFixed, int nDir, int nMin, BOOL bAllowInvert)
{
    const int nDist = *pMoved - nFixed;
    if (!bAllowInvert) {
        if (nDist * nDir < nMin)
            *pMoved = nFixed + nDir * nMin;
        return;
    }
    if (std::abs(nDist) < nMin) {
        const int nSign = nDist == 0 ? nDir : (nDist < 0 ? -1 : 1);
        *pMoved = nFixed + nSign * nMin;
    }
}
} // namespace

AfxTrackMessageSource AfxSetTrackMessageSource(AfxTrackMessageSource source)
{
    AfxTrackMessageSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

CRectTracker::CRectTracker() { Construct(); }

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
{
    Construct();
    m_rect = *lpSrcRect;
    m_nStyle = nStyle;
}

void CRectTracker::Construct()
{
    // The width of in-place borders is a setting of the system's, 4 unless
    // the user chose another.
    m_nHandleSize = static_cast<int>(::GetProfileIntA("windows", "oleinplaceborderwidth", 4));
    if (m_nHandleSize < 1)
        m_nHandleSize = 4;
    m_sizeMin = CSize(m_nHandleSize * 2, m_nHandleSize * 2);
}

int CRectTracker::GetHandleSize(LPCRECT lpRect) const
{
    if (lpRect == nullptr)
        lpRect = &m_rect;
    int nSize = m_nHandleSize;
    if ((m_nStyle & resizeOutside) == 0) {
        const int nShorter = std::min(std::abs(lpRect->right - lpRect->left), std::abs(lpRect->bottom - lpRect->top));
        nSize = std::min(nSize, std::max(1, nShorter / 4));
    }
    return nSize;
}

UINT CRectTracker::GetHandleMask() const
{
    const int nSize = GetHandleSize() * 3;
    UINT mask = 0x0F; // the corners
    if (std::abs(m_rect.Width()) >= nSize)
        mask |= (1u << hitTop) | (1u << hitBottom);
    if (std::abs(m_rect.Height()) >= nSize)
        mask |= (1u << hitLeft) | (1u << hitRight);
    return mask;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int nSize = GetHandleSize();
    const bool bOutside = (m_nStyle & resizeOutside) != 0;
    const HandleFields& f = kHandleFields[nHandle];
    const int sideX = f.x == 0 ? 0 : SideOf(f.x, m_rect.left, m_rect.right);
    const int sideY = f.y == 0 ? 0 : SideOf(f.y, m_rect.top, m_rect.bottom);
    const int x = HandleStart(rect.left, rect.right, sideX, nSize, bOutside);
    const int y = HandleStart(rect.top, rect.bottom, sideY, nSize, bOutside);
    pHandleRect->SetRect(x, y, x + nSize, y + nSize);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if ((m_nStyle & (resizeOutside | hatchedBorder)) != 0) {
        const int nSize = GetHandleSize();
        rect.InflateRect(nSize, nSize);
    }
    *lpTrueRect = rect;
}

int CRectTracker::HitTestHandles(CPoint point) const
{
    int nHit = hitNothing;
    ForEachHandle([&](int nHandle, const CRect& handle) {
        if (nHit == hitNothing && handle.PtInRect(point))
            nHit = nHandle;
    });
    return nHit;
}

void CRectTracker::ForEachHandle(const std::function<void(int nHandle, const CRect& handle)>& fn) const
{
    if ((m_nStyle & (resizeInside | resizeOutside)) == 0)
        return;
    const UINT mask = GetHandleMask();
    for (int i = 0; i < 8; ++i) {
        if ((mask & (1u << i)) == 0)
            continue;
        CRect handle;
        GetHandleRect(i, &handle);
        fn(i, handle);
    }
}

int CRectTracker::HitTest(CPoint point) const
{
    const int nHandle = HitTestHandles(point);
    if (nHandle != hitNothing)
        return nHandle;
    CRect rectTrue;
    GetTrueRect(&rectTrue);
    return rectTrue.PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int nHandle) const
{
    if (nHandle < 0 || nHandle == hitMiddle)
        return nHandle;
    HandleFields f = kHandleFields[nHandle];
    if (m_rect.left > m_rect.right)
        f.x = -f.x;
    if (m_rect.top > m_rect.bottom)
        f.y = -f.y;
    for (int i = 0; i < 8; ++i) {
        if (kHandleFields[i].x == f.x && kHandleFields[i].y == f.y)
            return i;
    }
    return nHandle;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    if (nHitTest != HTCLIENT || pWnd == nullptr)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ::ScreenToClient(pWnd->m_hWnd, &point);
    const int nHandle = NormalizeHit(HitTest(point));
    if (nHandle < 0)
        return FALSE;
    LPCSTR idCursor = IDC_SIZEALL;
    switch (nHandle) {
    case hitTopLeft:
    case hitBottomRight:
        idCursor = IDC_SIZENWSE;
        break;
    case hitTopRight:
    case hitBottomLeft:
        idCursor = IDC_SIZENESW;
        break;
    case hitTop:
    case hitBottom:
        idCursor = IDC_SIZENS;
        break;
    case hitLeft:
    case hitRight:
        idCursor = IDC_SIZEWE;
        break;
    default:
        break;
    }
    ::SetCursor(::LoadCursorA(nullptr, idCursor));
    return TRUE;
}

void CRectTracker::Draw(CDC* pDC) const
{
    // The tracker lives in device units: drawing ignores the DC's mapping.
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);

    CRect rect = m_rect;
    rect.NormalizeRect();
    const int nSize = GetHandleSize();

    if ((m_nStyle & (hatchInside | hatchedBorder)) != 0) {
        // Hatched areas are drawn with the null pen, which leaves out the
        // rectangle's last column and row: hence the extra pixel.
        CBrush brush(HS_BDIAGONAL, RGB(0, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        pDC->SelectStockObject(NULL_PEN);
        pDC->SetBkMode(TRANSPARENT);
        if ((m_nStyle & hatchInside) != 0)
            pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        if ((m_nStyle & hatchedBorder) != 0) {
            CRect outer = rect;
            outer.InflateRect(nSize, nSize);
            const int nClip = pDC->SaveDC();
            pDC->ExcludeClipRect(&rect);
            pDC->Rectangle(outer.left, outer.top, outer.right + 1, outer.bottom + 1);
            pDC->RestoreDC(nClip);
        }
        pDC->SelectObject(pOldBrush);
    }

    if ((m_nStyle & (solidLine | dottedLine)) != 0) {
        CPen pen((m_nStyle & solidLine) != 0 ? PS_SOLID : PS_DOT, 0, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SetROP2(R2_COPYPEN);
        // The gaps of a dotted line are white, so that it shows on any
        // picture.
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->Rectangle(&rect);
        pDC->SelectObject(pOldPen);
    }

    ForEachHandle([pDC](int, const CRect& handle) { pDC->FillSolidRect(&handle, RGB(0, 0, 0)); });
    pDC->RestoreDC(nSaved);
}

void CRectTracker::GetModifyPointers(int nHandle, LONG** ppx, LONG** ppy, int* px, int* py)
{
    const HandleFields& f = kHandleFields[nHandle];
    *ppx = f.x < 0 ? &m_rect.left : (f.x > 0 ? &m_rect.right : nullptr);
    *ppy = f.y < 0 ? &m_rect.top : (f.y > 0 ? &m_rect.bottom : nullptr);
    if (px != nullptr)
        *px = *ppx != nullptr ? static_cast<int>(**ppx) : 0;
    if (py != nullptr)
        *py = *ppy != nullptr ? static_cast<int>(**ppy) : 0;
}

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    if (nHandle < 0 || nHandle == hitMiddle)
        return;
    const HandleFields& f = kHandleFields[nHandle];
    if (f.x < 0)
        KeepMinimum(&lpRect->left, lpRect->right, -1, m_sizeMin.cx, m_bAllowInvert);
    else if (f.x > 0)
        KeepMinimum(&lpRect->right, lpRect->left, 1, m_sizeMin.cx, m_bAllowInvert);
    if (f.y < 0)
        KeepMinimum(&lpRect->top, lpRect->bottom, -1, m_sizeMin.cy, m_bAllowInvert);
    else if (f.y > 0)
        KeepMinimum(&lpRect->bottom, lpRect->top, 1, m_sizeMin.cy, m_bAllowInvert);
}

void CRectTracker::OnChangedRect(const CRect& /*rectOld*/) {}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    CRect rect = *lpRect;
    rect.NormalizeRect();
    if (pWndClipTo != nullptr && pWnd != nullptr)
        ::MapWindowPoints(pWnd->m_hWnd, pWndClipTo->m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
    // A filled tracker drags as a filled rectangle, any other as a frame.
    CSize size(1, 1);
    if ((m_nStyle & hatchInside) != 0)
        size = CSize(rect.Width(), rect.Height());
    pDC->DrawDragRect(m_bFinalErase ? nullptr : &rect, size, m_bErase ? &m_rectLast : nullptr, m_sizeLast);
    m_rectLast = rect;
    m_sizeLast = size;
}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    const int nHandle = HitTest(point);
    if (nHandle < 0)
        return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(nHandle, pWnd, point, pWndClipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    m_bAllowInvert = bAllowInvert;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    if (!TrackHandle(hitBottomRight, pWnd, point, nullptr))
        return FALSE;
    CRect rect = m_rect;
    rect.NormalizeRect();
    return !rect.IsRectEmpty();
}

BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo)
{
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || nHandle < 0 || nHandle > hitMiddle)
        return FALSE;
    const HWND hWnd = pWnd->m_hWnd;
    // Someone else holds the mouse: no drag can start.
    if (::GetCapture() != nullptr)
        return FALSE;
    // The feedback is inverted over the window: its picture must be whole
    // first.
    ::UpdateWindow(hWnd);

    const CRect rectSave = m_rect;
    const int nWidth = m_rect.Width();
    const int nHeight = m_rect.Height();
    LONG *px = nullptr, *py = nullptr;
    int xStart = 0, yStart = 0;
    GetModifyPointers(nHandle, &px, &py, &xStart, &yStart);
    // The distance between the mouse and the edges it moves stays the same
    // all along the drag.
    const int xDiff = point.x - xStart;
    const int yDiff = point.y - yStart;

    ::SetCapture(hWnd);
    if (::GetCapture() != hWnd)
        return FALSE;
    const HWND hWndDraw = pWndClipTo != nullptr ? pWndClipTo->m_hWnd : hWnd;
    const HDC hDC = ::GetDCEx(hWndDraw, nullptr, DCX_CACHE);
    BorrowedDC drawDC(hDC);

    m_bErase = FALSE;
    m_bFinalErase = FALSE;
    BOOL bMoved = FALSE;
    BOOL bCommitted = FALSE;
    for (;;) {
        MSG msg = {};
        if (!NextTrackMessage(&msg) || ::GetCapture() != hWnd)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR)
            continue; // the keyboard belongs to the drag while it lasts
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) {
            ::DispatchMessageA(&msg);
            continue;
        }

        // Mouse positions are signed: with the capture they may lie left of
        // or above the window.
        CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
        if (msg.hwnd != nullptr && msg.hwnd != hWnd)
            ::MapWindowPoints(msg.hwnd, hWnd, &pt, 1);
        if (pt != point)
            bMoved = TRUE;

        const CRect rectOld = m_rect;
        if (px != nullptr)
            *px = pt.x - xDiff;
        if (py != nullptr)
            *py = pt.y - yDiff;
        if (nHandle == hitMiddle) {
            m_rect.right = m_rect.left + nWidth;
            m_rect.bottom = m_rect.top + nHeight;
        }
        AdjustRect(nHandle, &m_rect);

        const bool bUp = msg.message == WM_LBUTTONUP;
        m_bFinalErase = bUp;
        if (bUp || rectOld != m_rect) {
            if (bMoved || m_bErase)
                DrawTrackerRect(&m_rect, pWndClipTo, &drawDC.dc, pWnd);
            if (!m_bFinalErase && bMoved)
                m_bErase = TRUE;
            OnChangedRect(rectOld);
        }
        if (bUp) {
            bCommitted = bMoved;
            break;
        }
    }

    if (!bCommitted) {
        m_bFinalErase = TRUE;
        if (m_bErase)
            DrawTrackerRect(&m_rect, pWndClipTo, &drawDC.dc, pWnd);
        m_rect = rectSave;
    }
    ::ReleaseDC(hWndDraw, hDC);
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    return bCommitted;
}

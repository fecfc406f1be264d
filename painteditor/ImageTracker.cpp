/*
 * Runs a mouse drag over the canvas and delivers the resulting rectangle in image pixels. The
 * constructor snaps the start to the pixel grid and finds the handle that was hit; TrackMove or
 * TrackRubber then enters the base class's mouse loop, which calls AdjustRect for each move.
 * AdjustRect snaps the rectangle and hands ImageRect to the canvas as a live selection. Finish
 * restores the old selection and leaves the result in m_rect, which holds client pixels until then
 * and image pixels afterwards, so an object serves one drag.
 */
#include "painteditor/ImageTracker.h"

#include <algorithm>

#include "framework/DC.h"
#include "framework/Pen.h"
#include "painteditor/PaintArea.h"

CImageTracker::CImageTracker(CPaintArea* pCanvas, CPoint ptClient) : m_pCanvas(pCanvas)
{
    m_nStyle = dottedLine | resizeOutside;
    m_nHandleSize = 7;
    m_sizeMin = CSize(1, 1);
    // Image pixels, with right and bottom one past the last pixel.
    m_bounds = CRect(0, 0, pCanvas->m_image.GetWidth(), pCanvas->m_image.GetHeight());
    m_rectStart = pCanvas->m_selection;
    m_rect = pCanvas->ImageToClient(m_rectStart);
    m_rectLastClient = m_rect;
    // The point on the image's pixel grid.
    m_ptStart = pCanvas->ImageToClient(pCanvas->ClientToImage(ptClient));
    // Compares the point with m_rect, so both have to be set in client pixels first.
    m_nHit = HitTest(m_ptStart);
    // A selection of the whole image cannot be dragged by its middle; the press counts as a miss.
    if (m_nHit == hitMiddle && m_rectStart == m_bounds)
        m_nHit = hitNothing;
}

void CImageTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd)
{
    // A moved selection shows itself: its pixels follow the mouse.
    if (m_pCanvas->m_nTool == CPaintArea::ToolMoving)
        return;
    CRect rc(*lpRect);
    rc.NormalizeRect();
    // The frame is as thick as one image pixel, but at least 2: a zoom of 4.5 gives 4, a zoom of 1
    // gives 2.
    const int nThick = std::max(2, static_cast<int>(m_pCanvas->m_zoom));
    (void)pWndClipTo;
    (void)pWnd;
    CSize size(nThick, nThick);
    if (m_bFinalErase || !m_bErase || !m_bShowFrame)
        pDC->DrawDragRect(&rc, size, nullptr, size);
    else
        pDC->DrawDragRect(&rc, size, &m_rectLast, m_sizeLast);
    // The next call may need this rectangle and thickness to take the old frame away.
    m_rectLast = rc;
    m_sizeLast = size;
}

// Called by the tracking loop for each mouse move. Converting to image pixels and back moves the
// edges onto pixel borders; without a valid image only the base class's adjustment is made.
void CImageTracker::AdjustRect(int nHandle, LPRECT lpRect)
{
    CPaintArea& c = *m_pCanvas;
    if (c.m_image.IsValid() && c.m_image.GetWidth() > 0 && c.m_image.GetHeight() > 0) {
        CRect rc(*lpRect);
        if (nHandle == hitMiddle) {
            // A move keeps its size in image pixels.
            const CPoint tl = c.ImageToClient(c.ClientToImage(rc.TopLeft()));
            // The far corner is the snapped near corner plus the starting size. Converted on its
            // own, it could round differently and change the size by a pixel.
            const CPoint br = c.ImageToClient(c.ClientToImage(rc.TopLeft()) + m_rectStart.Size());
            rc = CRect(tl, br);
        } else {
            rc = c.ImageToClient(CRect(c.ClientToImage(rc.TopLeft()), c.ClientToImage(rc.BottomRight())));
        }
        *lpRect = rc;
        // The mouse stays near the image.
        CRect limit = c.ImageToClient(m_bounds);
        // The margin equals the handle size set in the constructor.
        limit.InflateRect(7, 7);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        c.ScreenToClient(&cursor);
        if (!limit.PtInRect(cursor)) {
            // PtInRect leaves out the right and bottom edges, so the last allowed position is one
            // less.
            cursor.x = std::clamp(cursor.x, limit.left, limit.right - 1);
            cursor.y = std::clamp(cursor.y, limit.top, limit.bottom - 1);
            c.ClientToScreen(&cursor);
            ::SetCursorPos(cursor.x, cursor.y);
        }
        // A move within the same image pixel gives the same rectangle and leaves the canvas alone.
        // m_rect is set before the call because ImageRect reads it.
        if (rc != m_rectLastClient) {
            m_rectLastClient = rc;
            m_rect = rc;
            c.SetSelection(ImageRect(), TRUE);
        }
    }
    CRectTracker::AdjustRect(nHandle, lpRect);
}

// Starts from the original selection and replaces only the edges that the dragged handle controls,
// so rounding cannot shift the others. Dragging the right handle of a selection from 10 to 20 out
// to 25 gives 10 to 25.
CRect CImageTracker::ImageRect() const
{
    CPaintArea& c = *m_pCanvas;
    const CRect tracked(c.ClientToImage(m_rect.TopLeft()), c.ClientToImage(m_rect.BottomRight()));
    CRect r = m_rectStart;
    switch (m_nHit) {
    case hitMiddle:
        // Only the offset is applied and nothing is clamped, so a moved selection keeps its size
        // and may lie partly outside the image.
        r.OffsetRect(tracked.left - m_rectStart.left, tracked.top - m_rectStart.top);
        return r;
    case hitNothing:
        r = tracked;
        break;
    default: {
        const bool left = m_nHit == hitTopLeft || m_nHit == hitBottomLeft || m_nHit == hitLeft;
        const bool right = m_nHit == hitTopRight || m_nHit == hitBottomRight || m_nHit == hitRight;
        const bool top = m_nHit == hitTopLeft || m_nHit == hitTopRight || m_nHit == hitTop;
        const bool bottom = m_nHit == hitBottomLeft || m_nHit == hitBottomRight || m_nHit == hitBottom;
        if (left)
            r.left = tracked.left;
        if (right)
            r.right = tracked.right;
        if (top)
            r.top = tracked.top;
        if (bottom)
            r.bottom = tracked.bottom;
        break;
    }
    }
    // Limits each edge but does not sort them; a drag past the opposite edge stays inverted until
    // Finish normalizes it.
    r.left = std::clamp(r.left, m_bounds.left, m_bounds.right);
    r.right = std::clamp(r.right, m_bounds.left, m_bounds.right);
    r.top = std::clamp(r.top, m_bounds.top, m_bounds.bottom);
    r.bottom = std::clamp(r.bottom, m_bounds.top, m_bounds.bottom);
    return r;
}

// Puts the starting selection back, so the caller decides what to do with the result. A cancelled
// or empty drag returns FALSE with m_rect set to the whole image.
BOOL CImageTracker::Finish(BOOL bTracked)
{
    m_pCanvas->SetSelection(m_rectStart, FALSE);
    if (bTracked) {
        CRect r = ImageRect();
        r.NormalizeRect();
        if (r.Width() > 0 && r.Height() > 0) {
            m_rect = r;
            return TRUE;
        }
    }
    m_rect = m_bounds;
    return FALSE;
}

BOOL CImageTracker::TrackMove(BOOL bShowFrame)
{
    m_bShowFrame = bShowFrame;
    return Finish(Track(m_pCanvas, m_ptStart, TRUE));
}

BOOL CImageTracker::TrackRubber(BOOL bShowFrame)
{
    m_bShowFrame = bShowFrame;
    // Makes ImageRect take all four edges from the drag, even if the press fell on a handle.
    m_nHit = hitNothing;
    return Finish(TrackRubberBand(m_pCanvas, m_ptStart, TRUE));
}

// Draws the dotted frame and the handles at rest. m_rect is in client pixels, so the device
// context is switched to plain pixel mapping and restored at the end.
void CImageTracker::Draw(CDC* pDC) const
{
    HDC hdc = pDC->GetSafeHdc();
    const int nSaved = ::SaveDC(hdc);
    ::SetMapMode(hdc, MM_TEXT);
    ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    ::SetWindowOrgEx(hdc, 0, 0, nullptr);
    CRect rc = m_rect;
    rc.NormalizeRect();
    rc.InflateRect(1, 1);
    CPen pen;
    // The colour is in blue, green, red order, so this is blue.
    pen.CreatePen(PS_DOT, 0, 0xFF0000);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
    ::SetROP2(hdc, R2_COPYPEN);
    ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    ::SelectObject(hdc, oldPen);
    if (m_nStyle & (resizeInside | resizeOutside)) {
        ::SelectObject(hdc, ::GetStockObject(WHITE_PEN));
        ::SelectObject(hdc, ::GetStockObject(BLACK_BRUSH));
        // Bit i of the mask stands for handle i.
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i)))
                continue;
            CRect h;
            const_cast<CImageTracker*>(this)->GetHandleRect(i, &h);
            ::Rectangle(hdc, h.left, h.top, h.right, h.bottom);
        }
    }
    ::SelectObject(hdc, oldBrush);
    ::RestoreDC(hdc, nSaved);
}

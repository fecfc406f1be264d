// CScrollView: a view onto a document bigger than its window. The document's
// size is given in logical units of a mapping mode; the view keeps it, and
// the page and line steps, in device units, shows a scroll bar only in the
// direction where the document does not fit, and moves the viewport origin
// by the scroll position in OnPrepareDC. MM_TEXT counts y downwards, the
// metric and English modes upwards (the document then lies at negative y).
// Scale-to-fit instead stretches the whole document over the window, without
// scroll bars.
#pragma once

#include "framework/Size.h"
#include "framework/View.h"

class CBrush;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The mapping mode of scale-to-fit (not one of the system's).
    enum { MM_SCALETOFIT = -1 };
    // The page and line steps worked out from the total size.
    static const SIZE sizeDefault;

    CScrollView() = default;

    // nMapMode is MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH,
    // MM_HIENGLISH or MM_TWIPS; the sizes are in its logical units. A page
    // step of sizeDefault (or 0) is a tenth of the total, a line step a tenth
    // of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    void SetScaleToFitSize(SIZE sizeTotal);

    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // The scroll position in logical units (y negative in the metric modes)
    // and in device units.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    // Scrolls so that the logical point is at the window's top-left, as far
    // as the document reaches.
    void ScrollToPosition(POINT pt);
    // Scrolls so that the document's device point is at the window's
    // centre, as far as the document reaches.
    void CenterOnPoint(CPoint ptCenter);
    // Paints what lies outside the document in the window with the brush;
    // for OnEraseBkgnd, on an unprepared DC.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    // Sizes the parent frame so that the view's window fits the document;
    // with bShrinkOnly it only gets smaller.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // The scroll-bar code of one direction (SB_*), the other direction's
    // byte 0xFF: LOBYTE horizontal, HIBYTE vertical. With bDoScroll FALSE
    // only answers whether it would scroll.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // Scrolls by the device distance, clamped to the document; FALSE when
    // nothing moves.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // Keeps the document's top-left at the window's top-left when the
    // window is bigger than the document (FALSE), or centres it (TRUE).
    BOOL m_bCenter = FALSE;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    // Brings the bars up to date with the window's size: each shown only
    // where the document does not fit, the position kept within reach.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog; // the document, logical units
    CSize m_totalDev; // the document, device units
    CSize m_pageDev;  // per page scroll
    CSize m_lineDev;  // per line scroll

    DECLARE_MESSAGE_MAP()

private:
    // The window's client size as it is without the bars, and the bars'
    // thickness.
    void GetTrueClientSize(CSize& size, CSize& sizeSb) const;
    // The furthest a bar of the direction may scroll (0 when hidden).
    int ScrollLimit(int nBar) const;
    // Where the document's origin lies in the window on the screen.
    CPoint ViewportOrigin() const;
    BOOL m_bInsideUpdate = FALSE;
};

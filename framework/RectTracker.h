// CRectTracker: the rectangle that the user moves and resizes with the mouse,
// or draws as a rubber band. m_rect is in the client coordinates of the
// window it is tracked in (device units). Handles are numbered after the
// edges of m_rect they move, so that a rectangle turned inside out still
// drags the edge under the mouse.
#pragma once

#include <windows.h>
#include <functional>

#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"

class CDC;
class CWnd;

// Where the tracking loop takes its next message. By default it waits for
// the thread's next message; a test installs a source that hands out the
// mouse moves, button releases and keys of a drag it made up. A source that
// answers FALSE ends the drag as cancelled.
using AfxTrackMessageSource = std::function<BOOL(MSG* pMsg)>;
// Installs the source (an empty one waits for real input again) and answers
// the one it replaces.
AfxTrackMessageSource AfxSetTrackMessageSource(AfxTrackMessageSource source);

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);
    virtual ~CRectTracker() = default;

    UINT m_nStyle = 0;
    CRect m_rect;
    // The smallest width and height a drag leaves (not for a move).
    CSize m_sizeMin;
    int m_nHandleSize = 0;

    // Outline, hatching and handles as the style says, in device units
    // whatever the DC's mapping mode.
    void Draw(CDC* pDC) const;
    // m_rect in order, grown by whatever Draw paints outside it.
    void GetTrueRect(LPRECT lpTrueRect) const;
    // For WM_SETCURSOR: the size or move cursor of the part under the mouse;
    // FALSE (nothing set) outside the client area or the tracker.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    // Drags the part of the tracker under point (client coordinates of pWnd)
    // until the left button goes up (TRUE: m_rect holds the new rectangle)
    // or Escape or the right button cancel (FALSE: m_rect as it was). A
    // click that does not move the mouse answers FALSE too. With
    // bAllowInvert a drag may turn the rectangle inside out. The feedback is
    // drawn in pWndClipTo when given, else in pWnd.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    // Draws a new rectangle from point; TRUE when the mouse moved and the
    // rectangle is not empty.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
    // The handle under the point, hitMiddle inside the true rectangle,
    // hitNothing elsewhere. Handles count only with a resize style.
    int HitTest(CPoint point) const;
    // The handle that stands where nHandle is seen once m_rect is put in
    // order: what the cursor shape follows.
    int NormalizeHit(int nHandle) const;

    // Draws the feedback of a drag: erases the last frame drawn (while
    // m_bErase) and draws lpRect's (unless m_bFinalErase).
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    // Called with each rectangle a drag comes to, before it is shown; keeps
    // the minimum size and, unless inverting is allowed, the orientation.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    // Called with the rectangle before the change after each change of a
    // drag, and at the button release.
    virtual void OnChangedRect(const CRect& rectOld);
    // Bit n set: handle n is shown. The side handles of a side shorter than
    // three handles are left out.
    virtual UINT GetHandleMask() const;

protected:
    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;

    // Inside handles shrink on a small rectangle so that they leave some of
    // it free.
    virtual int GetHandleSize(LPCRECT lpRect = nullptr) const;
    BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);
    int HitTestHandles(CPoint point) const;
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    // The fields of m_rect that nHandle moves (null for none) and their
    // values now; a move (hitMiddle) names the top-left corner.
    void GetModifyPointers(int nHandle, LONG** ppx, LONG** ppy, int* px, int* py);

private:
    void Construct();
    // Calls fn for each handle shown (none without a resize style).
    void ForEachHandle(const std::function<void(int nHandle, const CRect& handle)>& fn) const;
};

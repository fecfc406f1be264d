// CAutoScroll: the timer that scrolls a view step by step while a drag nears
// its edge. It knows the margin that counts as near, the step of one tick,
// the timer and whether it runs; the controller moves the view and the
// drag's feedback on each tick.
#pragma once

#include <windows.h>

class CAutoScroll {
public:
    // Sets the timer on the window once; setting it again on every move
    // would restart its interval, and a mouse that keeps moving near the
    // edge would never scroll. FALSE without a margin or a window.
    BOOL Start(HWND hWnd);
    void Stop(HWND hWnd);
    // The point lies inside the area but within the margin of an edge.
    BOOL IsNearEdge(const RECT& area, POINT point) const;
    // The step of one tick towards each edge the point is near, in logical
    // units (the y step still in the view's own direction): zero for a point
    // outside the area or clear of every edge.
    SIZE GetDelta(const RECT& area, POINT point) const;

    // Edge margin in device pixels, step in logical units.
    int m_nMargin = 20;
    int m_nStep = 10;
    UINT_PTR m_nTimerId = 1001;
    UINT m_nInterval = 100;
    // Whether the timer is running, and whether one of its ticks is being
    // handled.
    BOOL m_bTimerSet = FALSE;
    BOOL m_bInTick = FALSE;
};

/*
 * Runs the timer for edge scrolling and works out the step of a tick; m_bTimerSet ties Start to
 * Stop, and IsNearEdge and GetDelta apply the same margin.
 */
#include "editing/AutoScroll.h"

BOOL CAutoScroll::Start(HWND hWnd)
{
    if (m_nMargin <= 0 || hWnd == nullptr)
        return FALSE;
    if (m_bTimerSet)
        return TRUE;
    m_bTimerSet = ::SetTimer(hWnd, m_nTimerId, m_nInterval, nullptr) == m_nTimerId;
    return m_bTimerSet;
}

void CAutoScroll::Stop(HWND hWnd)
{
    if (m_bTimerSet && hWnd != nullptr)
        ::KillTimer(hWnd, m_nTimerId);
    // Cleared even without a window, so that a later Start sets the timer again.
    m_bTimerSet = FALSE;
}

BOOL CAutoScroll::IsNearEdge(const RECT& area, POINT point) const
{
    if (m_nMargin <= 0 || !::PtInRect(&area, point))
        return FALSE;
    const int m = m_nMargin;
    // For x from 0 to 200 and a margin of 20, 20 and 180 are near, 21 to 179 clear.
    return !(area.left + m < point.x && point.x < area.right - m && area.top + m < point.y &&
             point.y < area.bottom - m);
}

SIZE CAutoScroll::GetDelta(const RECT& area, POINT point) const
{
    SIZE delta = {0, 0};
    if (m_nMargin <= 0 || !::PtInRect(&area, point))
        return delta;
    const int m = m_nMargin;
    // In an area narrower than two margins the left edge wins. The axes are judged apart, so a
    // corner scrolls both ways.
    if (point.x <= area.left + m)
        delta.cx = -m_nStep;
    else if (point.x >= area.right - m)
        delta.cx = m_nStep;
    if (point.y <= area.top + m)
        delta.cy = -m_nStep;
    else if (point.y >= area.bottom - m)
        delta.cy = m_nStep;
    return delta;
}

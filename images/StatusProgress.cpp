/*
 * Turns row numbers into percentages and sends them synchronously to the main window.
 */
#include "images/StatusProgress.h"

#include "framework/Wnd.h"

void SendStatusProgress(WPARAM percent)
{
    if (HWND hWnd = AfxGetSafeHwnd(AfxGetMainWnd()))
        ::SendMessageA(hWnd, WM_STATUS_PROGRESS, percent, 0);
}

void CRowProgress::Row(LONG y)
{
    if (m_rows <= 0)
        return;
    // Widened to 64 bits, since y * 100 overflows a LONG from row 21474837 on.
    const LONG percent = static_cast<LONG>(static_cast<long long>(y) * 100 / m_rows);
    if (percent - m_lastSent > 10) {
        m_lastSent = percent;
        SendStatusProgress(static_cast<WPARAM>(percent));
    }
}

#include "editing/StatusReports.h"

#include <cstring>

#include "framework/Wnd.h"

namespace {

HWND MainWindow() { return AfxGetSafeHwnd(AfxGetMainWnd()); }

// The floats this thread is sending right now, and how many: the only ones a
// receiver reads. A pointer that another thread or program sends or posts
// is never this, so it is never read.
struct SendingFloats {
    const float* pValues;
    int nCount;
};
thread_local SendingFloats t_sending = {nullptr, 0};

int StatusFloatCount(UINT message)
{
    if (message == WM_STATUS_CURSOR)
        return 2;
    if (message == WM_STATUS_SELECTION)
        return 4;
    return 0;
}

} // namespace

void SendStatusFloats(HWND hWnd, UINT message, const float* pValues)
{
    // A send, never a post: the floats must outlive the receiver's reading.
    if (!hWnd)
        return;
    const SendingFloats outer = t_sending;
    t_sending = {pValues, StatusFloatCount(message)};
    ::SendMessageA(hWnd, message, 0, reinterpret_cast<LPARAM>(pValues));
    t_sending = outer;
}

void SendStatusState(int nState)
{
    if (HWND hWnd = MainWindow())
        ::SendMessageA(hWnd, WM_STATUS_STATE, static_cast<WPARAM>(nState), 0);
}

void SendStatusCursor(const float* pXY) { SendStatusFloats(MainWindow(), WM_STATUS_CURSOR, pXY); }

void SendStatusSelection(const float* pRect) { SendStatusFloats(MainWindow(), WM_STATUS_SELECTION, pRect); }

BOOL ReadStatusFloats(LPARAM lParam, float* pOut, int nCount)
{
    if (lParam == 0 || !pOut || nCount <= 0 || reinterpret_cast<const float*>(lParam) != t_sending.pValues ||
        nCount != t_sending.nCount)
        return FALSE;
    std::memcpy(pOut, t_sending.pValues, sizeof(float) * static_cast<size_t>(nCount));
    return TRUE;
}

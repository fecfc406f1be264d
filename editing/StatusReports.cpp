#include "editing/StatusReports.h"

#include <cstring>

#include "framework/Wnd.h"

namespace {

HWND MainWindow() { return AfxGetSafeHwnd(AfxGetMainWnd()); }

} // namespace

void SendStatusFloats(HWND hWnd, UINT message, const float* pValues)
{
    // A send, never a post: the floats must outlive the receiver's reading.
    if (hWnd)
        ::SendMessageA(hWnd, message, 0, reinterpret_cast<LPARAM>(pValues));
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
    if (lParam == 0 || !pOut || nCount <= 0)
        return FALSE;
    std::memcpy(pOut, reinterpret_cast<const void*>(lParam), sizeof(float) * static_cast<size_t>(nCount));
    return TRUE;
}

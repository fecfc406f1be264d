// Making windows of existing classes and moving the keyboard focus.
#include "framework/Wnd.h"

#include "framework/Resource.h"

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // Checked before the system call, so a wrapper that already has a window never makes a second
    // one.
    if (m_hWnd != nullptr)
        return FALSE;
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                  nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    if (hWnd == nullptr)
        return FALSE;
    return Attach(hWnd);
}

CWnd* CWnd::SetFocus()
{
    // Null here means that no window had the focus or that the call failed; the caller cannot tell
    // which.
    HWND hPrevious = ::SetFocus(m_hWnd);
    return hPrevious ? CWnd::FromHandle(hPrevious) : nullptr;
}

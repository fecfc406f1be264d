// CWnd: the window wrapper, so far what device contexts and message boxes
// need of it. The main window may be null (tests, start-up, shut-down).
#pragma once

#include <windows.h>
#include "framework/CmdTarget.h"
#include "framework/HandleMap.h"

class CDC;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    // Destroys a window still attached.
    ~CWnd() override;

    operator HWND() const { return m_hWnd; }
    // The window of this wrapper; a pointer that may be null (the main window
    // before it exists) asks AfxGetSafeHwnd instead.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The wrapper of a window: the attached one when there is one, else a
    // temporary wrapper that lives until AfxDeleteTempMaps.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    virtual BOOL DestroyWindow();

    // Device contexts of the window; each one from GetDC or GetWindowDC goes
    // back through ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(const PAINTSTRUCT* lpPaint) { ::EndPaint(m_hWnd, lpPaint); }

    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }

    // Child controls of a class that already exists (a system control): the
    // window is made and attached; nothing routes its messages through us.
    // FALSE when a window is attached already or the system refuses.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    // The window that had the focus before, or null.
    CWnd* SetFocus();

private:
    template <class, class>
    friend class afx_detail::CHandleMap;
    static CWnd* CreateTempObject(HWND hWnd);
    static void AssignTempHandle(CWnd& wnd, HWND hWnd) { wnd.m_hWnd = hWnd; }
};

// The window of a wrapper that may be null: null then.
inline HWND AfxGetSafeHwnd(const CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }

// The program's main window, or null before it exists and after it is gone.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pMainWnd);

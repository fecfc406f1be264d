// A host window on the screen for the flat controls, real mouse and key
// input through the system, a message pump, and the pixels of a control's
// whole window (frame included).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "framework/Rect.h"
#include "framework/Wnd.h"
#include "toolbars/UxTheme.h"

// Answers the theme question as the test wants, without the library.
class CFakeUxTheme : public CUxTheme {
public:
    explicit CFakeUxTheme(BOOL bThemed) : CUxTheme(NoLibrary{}), m_bThemed(bThemed) {}
    BOOL IsAppThemed() const override { return m_bThemed; }
    BOOL m_bThemed;
};

// The parent of the controls: records the control notifications it gets.
class CFlatTestHost : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> m_commands; // (id, code)
    std::vector<std::pair<UINT, COLORREF>> m_colors;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

public:
    int CountCommand(UINT nID, UINT nCode) const
    {
        int n = 0;
        for (const auto& c : m_commands)
            n += c.first == nID && c.second == nCode;
        return n;
    }
};

// Handles one waiting message; false when none waits.
inline bool PumpOne(HWND hWndStop = nullptr)
{
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (!CWnd::WalkPreTranslateTree(hWndStop, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

inline void PumpFor(DWORD ms, HWND hWndStop = nullptr)
{
    const DWORD end = ::GetTickCount() + ms;
    for (;;) {
        while (PumpOne(hWndStop)) {
        }
        if (static_cast<LONG>(::GetTickCount() - end) >= 0)
            break;
        ::Sleep(10);
    }
}

// Handles messages one at a time until the condition holds, and stops
// there: no later message (a timer, say) runs before the caller looks.
// False when the time is up first.
template <class F>
bool PumpUntil(F done, DWORD dwMilliseconds)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (PumpOne())
            continue;
        if (::GetTickCount() - dwStart > dwMilliseconds)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Long enough for two ticks of the hover timer.
inline void PumpHover() { PumpFor(260); }

inline void MoveMouseTo(POINT ptScreen)
{
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    PumpFor(30);
}

inline void MoveMouseAway()
{
    MoveMouseTo({::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2});
}

// The point of the window's client area, on the screen.
inline POINT ScreenPoint(HWND hWnd, int x, int y)
{
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

inline POINT CentreOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

inline void SendMouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(in));
}

// A click where the mouse is now, delivered by the system.
inline void ClickHere()
{
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpFor(40);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    PumpFor(60);
}

inline void ClickAt(POINT ptScreen)
{
    MoveMouseTo(ptScreen);
    ClickHere();
}

inline void PressKey(WORD vk, BOOL bAlt = FALSE)
{
    INPUT in[4] = {};
    int n = 0;
    if (bAlt) {
        in[n].type = INPUT_KEYBOARD;
        in[n++].ki.wVk = VK_MENU;
    }
    in[n].type = INPUT_KEYBOARD;
    in[n++].ki.wVk = vk;
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = vk;
    in[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    if (bAlt) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = VK_MENU;
        in[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ::SendInput(static_cast<UINT>(n), in, sizeof(INPUT));
    PumpFor(80);
}

// Letters or digits typed in one go and left in the queue: every key is
// there before any is handled, so no timer can come between them however
// slow the machine. The caller pumps.
inline void QueueKeys(const char* pszKeys)
{
    std::vector<INPUT> in;
    for (const char* p = pszKeys; *p; ++p) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = static_cast<WORD>(*p);
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(down);
        in.push_back(up);
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// A pixel of the window, frame included (window coordinates), as painted
// now; the window is brought up to date first.
inline COLORREF WindowPixel(HWND hWnd, int x, int y)
{
    HDC hdc = ::GetWindowDC(hWnd);
    COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}

inline void Repaint(HWND hWnd)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(30);
}

// Saves the screen under the rectangle as a 24-bit BMP in the working
// folder (testout/toolbars_tests), for a look.
void SaveScreenRect(const RECT& rect, const char* pszFile);

// Every test of the flat controls starts with a host on the screen, the
// flat look allowed (no visual styles) and the mouse away.
struct FlatControlTest : ::testing::Test {
    CFlatTestHost host;
    CFakeUxTheme unthemed{FALSE};
    CUxTheme* pOldTheme = nullptr;

    void SetUp() override;
    void TearDown() override;
    RECT At(int x, int y, int cx, int cy) const { return {x, y, x + cx, y + cy}; }
};

#define EXPECT_COLOR(expected, actual)                                                                                 \
    EXPECT_EQ(static_cast<unsigned>(expected), static_cast<unsigned>(actual))

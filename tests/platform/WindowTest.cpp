// A real window comes up on the test display and answers messages; the
// process runs with the Western European ANSI code page the program assumes.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

constexpr UINT kPing = WM_USER + 77;

LRESULT CALLBACK PingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kPing)
        return static_cast<LRESULT>(wParam + lParam);
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

} // namespace

TEST(Window, AnsiCodePageIs1252) { EXPECT_EQ(GetACP(), 1252u); }

TEST(Window, RealWindowAnswersMessages)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LorvanePlatformPing";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "Ping", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    ShowWindow(hWnd, SW_SHOW);
    UpdateWindow(hWnd);
    EXPECT_TRUE(IsWindowVisible(hWnd));
    EXPECT_EQ(SendMessageA(hWnd, kPing, 40, 2), 42);

    char title[32] = {};
    GetWindowTextA(hWnd, title, sizeof(title));
    EXPECT_STREQ(title, "Ping");
    RECT rc;
    ASSERT_TRUE(GetClientRect(hWnd, &rc));
    EXPECT_GT(rc.right, 0);

    // A posted message travels through the queue.
    PostMessageA(hWnd, WM_NULL, 0, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE));
    DestroyWindow(hWnd);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

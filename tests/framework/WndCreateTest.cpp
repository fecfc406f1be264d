// Windows of existing classes made through CWnd: attached on success, nothing
// kept on failure, and no second window over an attached one.
#include <gtest/gtest.h>

#include "framework/Wnd.h"

// Takes one CWnd through a whole life on real system windows: a class that does not exist, a
// creation, a refused second creation, then moving, showing, disabling and destroying. Later steps
// work on the window the earlier ones left, so their order matters.
TEST(WndCreate, MakesAttachesAndRefuses)
{
    CWnd unknown;
    EXPECT_FALSE(unknown.CreateEx(0, "NoSuchLorvaneClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, unknown.m_hWnd);

    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "Caption", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    char szText[16] = {};
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    EXPECT_STREQ("Caption", szText);
    EXPECT_EQ(::GetModuleHandleA(nullptr), reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(hWnd, GWLP_HINSTANCE)));
    EXPECT_FALSE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(hWnd, wnd.m_hWnd);

    wnd.MoveWindow(5, 6, 20, 10, FALSE);
    RECT r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(5, r.left);
    // MoveWindow takes a width and a height, GetWindowRect answers edges: top 6 plus height 10
    // gives bottom 16.
    EXPECT_EQ(16, r.bottom);
    EXPECT_FALSE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(wnd.IsWindowVisible());
    wnd.EnableWindow(FALSE);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hWnd));
}

// The message loop's idle processing frees the temporary wrappers that
// handling messages made, and leaves the handles they wrapped alone.
#include <gtest/gtest.h>

#include "framework/DC.h"
#include "framework/HandleMap.h"
#include "framework/WinThread.h"
#include "framework/Wnd.h"

TEST(WinThread, IdleFreesTheTemporaryWrappersAndKeepsTheirHandles)
{
    auto& dcs = afx_detail::CHandleMap<HDC, CDC>::Instance();
    auto& objects = afx_detail::CHandleMap<HGDIOBJ, CGdiObject>::Instance();
    auto& windows = afx_detail::CHandleMap<HWND, CWnd>::Instance();
    AfxDeleteTempMaps();

    HDC hDC = ::CreateCompatibleDC(nullptr);
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CDC::FromHandle(hDC);
    CGdiObject::FromHandle(::GetStockObject(BLACK_PEN));
    CWnd::FromHandle(hWnd);
    // An owned wrapper is not temporary and outlives the idle time.
    CPen owned;
    ASSERT_TRUE(owned.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    EXPECT_EQ(dcs.TemporaryCount(), 1u);
    EXPECT_EQ(objects.TemporaryCount(), 1u);
    EXPECT_EQ(windows.TemporaryCount(), 1u);

    CWinThread thread;
    EXPECT_FALSE(thread.OnIdle(0));
    EXPECT_EQ(dcs.TemporaryCount(), 0u);
    EXPECT_EQ(objects.TemporaryCount(), 0u);
    EXPECT_EQ(windows.TemporaryCount(), 0u);
    EXPECT_EQ(CPen::FromHandle(owned), &owned);
    EXPECT_NE(::GetObjectType(hDC), 0u);
    EXPECT_TRUE(::IsWindow(hWnd));

    ::DestroyWindow(hWnd);
    ::DeleteDC(hDC);
}

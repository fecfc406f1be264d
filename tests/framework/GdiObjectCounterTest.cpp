// The counter that the drawing tests trust to find GDI leaks sees what the
// program makes and frees, through the framework's wrappers and directly.
#include <gtest/gtest.h>

#include "common/GdiObjectCounter.h"
#include "framework/DC.h"
#include "framework/WindowDC.h"

TEST(GdiObjectCounter, SeesObjectsAndDcsLeftBehindAndFreed)
{
    CGdiObjectCounter counter;
    EXPECT_EQ(counter.Live(), 0u);

    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(4, 5, 6)));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memory, 4, 4));
    HDC hScreen = ::GetDC(nullptr);
    EXPECT_EQ(counter.Live(), 5u);
    EXPECT_EQ(counter.Describe(), "1 bitmap; 1 brush; 1 dc; 1 pen; 1 window dc; ");

    ::DeleteObject(hPen);
    brush.DeleteObject();
    bitmap.DeleteObject();
    memory.DeleteDC();
    ::ReleaseDC(nullptr, hScreen);
    {
        CClientDC screen(nullptr);
    }
    EXPECT_EQ(counter.Live(), 0u) << counter.Describe();
}

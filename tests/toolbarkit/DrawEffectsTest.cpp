// The kit's soft shadow over pixels already drawn.
#include <gtest/gtest.h>

#include "framework/DC.h"
#include "toolbarkit/DrawEffects.h"

// Paints a white 64 by 64 memory bitmap, lets the shadow blend over it, and reads single pixels
// back through their red channel. On white, every change is a darkening.
TEST(DrawEffects, TheShadowDarkensBesideAndBelowAndFadesOutward)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 64, 64);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT rcAll = {0, 0, 64, 64};
    ::FillRect(hMem, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const RECT rc = {10, 10, 40, 40};
    // The shadow is 6 deep, so beside an edge at 40 it covers pixels 40 to 45 and leaves 46 white.
    EXPECT_TRUE(CDrawEffects(CDC::FromHandle(hMem)).DrawShadow(rc, 6, 100, 55));
    const auto red = [&](int x, int y) { return GetRValue(::GetPixel(hMem, x, y)); };
    // Integer arithmetic: 255 * 55 / 100 is 140.
    EXPECT_EQ(255 * 55 / 100, red(40, 25)) << "darkest next to the rectangle";
    EXPECT_EQ(255 * 55 / 100, red(25, 40));
    EXPECT_LT(red(40, 25), red(43, 25));
    EXPECT_LT(red(43, 25), red(45, 25));
    EXPECT_LT(red(45, 25), 255);
    const POINT untouched[] = {{25, 25}, {46, 25}, {25, 46}, {40, 12}, {12, 40}, {46, 46}};
    for (const POINT& pt : untouched)
        EXPECT_EQ(255, red(pt.x, pt.y)) << pt.x << "," << pt.y;
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

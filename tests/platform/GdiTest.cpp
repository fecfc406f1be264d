// GDI draws into a DIB section and the pixels are what was drawn.
#include <windows.h>
#include <gtest/gtest.h>

TEST(Gdi, DrawsIntoDibSection)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 20;
    bmi.bmiHeader.biHeight = -10; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);

    RECT all = {0, 0, 20, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT left = {2, 1, 8, 9};
    FillRect(dc, &left, red);
    DeleteObject(red);
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    MoveToEx(dc, 10, 5, nullptr);
    LineTo(dc, 18, 5); // the end point is not drawn
    SelectObject(dc, oldPen);
    DeleteObject(blue);
    GdiFlush();

    auto pixel = [&](int x, int y) { return static_cast<const DWORD*>(bits)[y * 20 + x] & 0xFFFFFF; };
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(2, 1), 0xFF0000u); // DIB order is BGR: red lands in the top byte
    EXPECT_EQ(pixel(7, 8), 0xFF0000u);
    EXPECT_EQ(pixel(8, 8), 0xFFFFFFu);
    EXPECT_EQ(pixel(10, 5), 0x0000FFu);
    EXPECT_EQ(pixel(17, 5), 0x0000FFu);
    EXPECT_EQ(pixel(18, 5), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

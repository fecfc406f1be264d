// The canvas on the screen, driven with mouse and key messages, and the
// pixels of its image compared with an expected picture.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "painteditor/PaintArea.h"
#include "painteditor/PaintBitmap.h"

// Every pixel of an image, row by row from the top, as COLORREF.
std::vector<COLORREF> PixelsOf(const CPaintBitmap& image);
COLORREF PixelAt(const CPaintBitmap& image, int x, int y);

// An expected picture: a plain background and the pixels a test sets.
struct ExpectedPicture {
    int width, height;
    std::vector<COLORREF> pixels;
    ExpectedPicture(int w, int h, COLORREF back) : width(w), height(h), pixels(static_cast<size_t>(w * h), back) {}
    void Set(int x, int y, COLORREF c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y * width + x)] = c;
    }
    void Fill(int l, int t, int r, int b, COLORREF c) // inclusive
    {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                Set(x, y, c);
    }
};

// The first pixel that differs, or an empty text.
std::string FirstDifference(const std::vector<COLORREF>& actual, const std::vector<COLORREF>& expected, int width);

#define EXPECT_PIXELS(expected, image)                                                                                 \
    EXPECT_EQ("", FirstDifference(PixelsOf(image), (expected).pixels, (expected).width))

// A 32-bit white image drawn by GDI itself, the oracle of the shapes.
std::vector<COLORREF> GdiOracle(int width, int height, const std::function<void(HDC)>& draw);

// A top-level window holding the canvas as a child at 100 % with the image
// at client (7, 7): image point (x, y) is client point (x + 7, y + 7).
struct CanvasTest : ::testing::Test {
    CWnd host;
    CPaintArea canvas;

    void SetUp() override;
    void TearDown() override;
    void NewImage(int width, int height, int bpp = 32);

    static LPARAM At(int x, int y) { return MAKELPARAM(x + 7, y + 7); }
    void Down(int x, int y, bool right = false, UINT extra = 0);
    void Move(int x, int y, bool right = false, UINT extra = 0);
    void Up(int x, int y, bool right = false, UINT extra = 0);
    // Button down at the first point, moves through the rest, up at the last.
    void Drag(const std::vector<POINT>& points, bool right = false, UINT extra = 0);
    void Key(UINT vk);
    void Char(UINT ch);
    // Posts the moves and the release of a drag that a tracker loop will
    // take, then presses the button.
    void TrackDrag(const std::vector<POINT>& points, UINT extra = 0);
};

void PumpMessages();

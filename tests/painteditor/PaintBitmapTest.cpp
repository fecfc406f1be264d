// The paint bitmap: depths and palettes, the primitives against GDI's own
// drawing, changing the format, bounded sizes and the clipboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include <ole2.h>

#include "PaintTestSupport.h"
#include "painteditor/PaintLimits.h"
#include "tests/common/TestColors.h"

namespace {

// On a thread of its own, so that nothing else holds OLE there.
TEST(PaintBitmapTest, APictureStartsOleOnItsThreadUntilItGoes)
{
    // Starting at E_FAIL means a step that never ran cannot pass for S_OK or S_FALSE.
    HRESULT hrWhileAlive = E_FAIL, hrAfter = E_FAIL, hrKept = E_FAIL;
    // The results are checked only after join, so the thread has finished writing them and has
    // ended its own OLE use.
    std::thread([&] {
        {
            CPaintBitmap picture;
            // Already started: a second start only counts.
            hrWhileAlive = ::OleInitialize(nullptr);
            // S_FALSE counts as success and adds to the thread's OLE count, so it needs its own
            // OleUninitialize. Without it the count would stay above zero and the next start could
            // not return S_OK.
            if (SUCCEEDED(hrWhileAlive))
                ::OleUninitialize();
        }
        // S_OK comes back only when nothing on this thread holds OLE any more. This start is kept
        // until the end, so the second picture meets an OLE that is already running.
        hrAfter = ::OleInitialize(nullptr);
        // Started by someone else: the picture leaves it running.
        {
            CPaintBitmap picture;
        }
        hrKept = ::OleInitialize(nullptr);
        if (SUCCEEDED(hrKept))
            ::OleUninitialize();
        if (SUCCEEDED(hrAfter))
            ::OleUninitialize();
    }).join();
    EXPECT_EQ(S_FALSE, hrWhileAlive);
    EXPECT_EQ(S_OK, hrAfter) << "the picture gave OLE back";
    EXPECT_EQ(S_FALSE, hrKept);
}

TEST(PaintBitmapTest, DepthsGiveTheirColourCountsAndTables)
{
    struct Row {
        int bpp;
        DWORD colors;
        bool table;
    };
    // The 32-bit row expects 0xFFFFFFFF because the full count, 2 to the power 32, does not fit in
    // a DWORD.
    for (const Row& r : {Row{1, 2, true}, Row{4, 16, true}, Row{8, 256, true}, Row{24, 16777216, false},
                         Row{32, 0xFFFFFFFF, false}}) {
        CPaintBitmap image;
        ASSERT_TRUE(image.Create(8, 4, 1, r.bpp)) << r.bpp;
        EXPECT_EQ(r.colors, image.GetColorCount()) << r.bpp;
        EXPECT_EQ(r.table, image.GetColorTable() != nullptr) << r.bpp;
        EXPECT_TRUE(image.IsValid());
        // (7, 3) is the last pixel of the 8 x 4 picture, so the white of a new image has to reach
        // its far corner.
        EXPECT_EQ(kWhite, PixelAt(image, 7, 3)) << r.bpp;
        ASSERT_NE(nullptr, image.GetLogPalette());
        // The palette stops at 256 entries: 4 bits give 16, while 24 bits have 16777216 colours
        // and still give 256.
        EXPECT_EQ(r.colors <= 256 ? r.colors : 256u, image.GetLogPalette()->palNumEntries);
    }
    CPaintBitmap mono, sixteen;
    mono.Create(4, 4, 1, 1);
    const RGBQUAD* t = mono.GetColorTable();
    // The three bytes cannot be negative, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(0, t[0].rgbRed + t[0].rgbGreen + t[0].rgbBlue);
    EXPECT_EQ(255, t[1].rgbRed);
    sixteen.Create(4, 4, 1, 4);
    t = sixteen.GetColorTable();
    EXPECT_EQ(255, t[2].rgbBlue); // (0,0,255) third
    EXPECT_EQ(0, t[2].rgbRed);
    EXPECT_EQ(192, t[15].rgbRed);
}

TEST(PaintBitmapTest, DefaultPaletteEndsWithTheGreys)
{
    CPalette pal;
    CreateDefaultPalette(&pal, 0);
    PALETTEENTRY e[256] = {};
    ASSERT_EQ(256u, pal.GetPaletteEntries(0, 256, e));
    // The cube begins at index 16 with six levels a channel, 51 apart. One step in red moves one
    // entry, to 17, and one step in green moves six, to 22.
    EXPECT_EQ(51, e[16 + 1].peRed); // the cube: red fastest
    EXPECT_EQ(51, e[16 + 6].peGreen);
    // The cube takes 6 x 6 x 6 = 216 entries, so the greys run from 232 to 255. Entry 233 is the
    // second grey, at 11, and the last one reaches full white.
    EXPECT_EQ(11, e[16 + 216 + 1].peRed);
    EXPECT_EQ(255, e[255].peBlue);
}

TEST(PaintBitmapTest, PrimitivesDrawWhatGdiDraws)
{
    // Each case draws one shape twice, through the image's own method and through plain GDI calls,
    // and the two pictures must match pixel for pixel.
    struct Case {
        const char* name;
        std::function<void(CPaintBitmap&)> paint;
        std::function<void(HDC)> oracle;
    };
    // Runs f with an outline pen and no fill. The old pen and brush go back before DeleteObject,
    // because GDI does not delete a pen that is still selected into a DC.
    auto pen = [](HDC dc, int w, COLORREF c, const std::function<void()>& f) {
        HPEN p = ::CreatePen(PS_SOLID, w, c);
        HGDIOBJ o = ::SelectObject(dc, p);
        HGDIOBJ b = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        f();
        ::SelectObject(dc, o);
        ::SelectObject(dc, b);
        ::DeleteObject(p);
    };
    // The image's methods take inclusive corners and GDI's shapes exclusive ones, so the oracles
    // add one on the right and at the bottom. The reversed rectangle (10, 10)-(5, 5) is therefore
    // compared with Rectangle(5, 5, 11, 11).
    const std::vector<Case> cases = {
        {"dot width 1", [](CPaintBitmap& i) { i.DrawLine(3, 4, 3, 4, 1, kRed); },
         [](HDC dc) { ::SetPixelV(dc, 3, 4, kRed); }},
        {"line width 3",
         [](CPaintBitmap& i) { i.DrawLine(2, 2, 20, 9, 3, kBlue); },
         [&](HDC dc) {
             // LineTo stops short of its end point, so (20, 9) is set by hand afterwards.
             pen(dc, 3, kBlue, [&] {
                 ::MoveToEx(dc, 2, 2, nullptr);
                 ::LineTo(dc, 20, 9);
             });
             ::SetPixelV(dc, 20, 9, kBlue);
         }},
        {"rect reversed corners", [](CPaintBitmap& i) { i.DrawRect(10, 10, 5, 5, 1, kBlack, FALSE, FALSE); },
         [&](HDC dc) { pen(dc, 1, kBlack, [&] { ::Rectangle(dc, 5, 5, 11, 11); }); }},
        {"rounded rect 31x16", [](CPaintBitmap& i) { i.DrawRect(2, 2, 32, 17, 1, kBlack, FALSE, TRUE); },
         [&](HDC dc) { pen(dc, 1, kBlack, [&] { ::RoundRect(dc, 2, 2, 33, 18, 10, 5); }); }},
        {"filled ellipse",
         [](CPaintBitmap& i) { i.DrawEllipse(4, 3, 30, 20, 1, kGreen, TRUE); },
         [](HDC dc) {
             HBRUSH br = ::CreateSolidBrush(kGreen);
             HGDIOBJ o = ::SelectObject(dc, br);
             HGDIOBJ p = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
             ::Ellipse(dc, 4, 3, 31, 21);
             ::SelectObject(dc, o);
             ::SelectObject(dc, p);
             ::DeleteObject(br);
         }},
    };
    for (const Case& c : cases) {
        CPaintBitmap image;
        ASSERT_TRUE(image.Create(40, 30, 1, 32));
        c.paint(image);
        const std::vector<COLORREF> expected = GdiOracle(40, 30, c.oracle);
        EXPECT_EQ("", FirstDifference(PixelsOf(image), expected, 40)) << c.name;
    }
    CPaintBitmap image;
    image.Create(10, 10, 1, 32);
    // Drawing an empty text reports success and leaves all 100 pixels white.
    EXPECT_TRUE(image.DrawTextBox("", CRect(0, 0, 10, 10), DT_WORDBREAK, kBlack, nullptr));
    EXPECT_EQ(std::vector<COLORREF>(100, kWhite), PixelsOf(image));
}

TEST(PaintBitmapTest, FloodFillCoversTheRegionAsGdiDoes)
{
    // Walls with gaps: a ragged region with closed pockets.
    const auto walls = [](HDC dc) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, kBlack);
        HGDIOBJ old = ::SelectObject(dc, pen);
        // The strokes leave gaps for the fill to pass through. For i = 10 and j = 0 the vertical
        // one covers rows 1 to 8 and the next starts at 12, so rows 9 to 11 stay open in column
        // 10.
        for (int i = 10; i < 120; i += 13)
            for (int j = 0; j < 90; j += 11) {
                ::MoveToEx(dc, i, j + (i % 3), nullptr);
                ::LineTo(dc, i, j + 9);
                ::MoveToEx(dc, j + (i % 2), i * 3 / 4, nullptr);
                ::LineTo(dc, j + 8, i * 3 / 4);
            }
        ::Rectangle(dc, 60, 40, 75, 55); // a closed pocket
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    };
    const std::vector<COLORREF> expected = GdiOracle(120, 90, [&](HDC dc) {
        walls(dc);
        HBRUSH brush = ::CreateSolidBrush(kGreen);
        HGDIOBJ old = ::SelectObject(dc, brush);
        ::ExtFloodFill(dc, 2, 2, kWhite, FLOODFILLSURFACE);
        ::SelectObject(dc, old);
        ::DeleteObject(brush);
    });
    // One 32-bit oracle serves both depths, since PixelsOf turns either into the same COLORREF
    // values.
    for (int bpp : {24, 32}) {
        CPaintBitmap image;
        ASSERT_TRUE(image.Create(120, 90, 1, bpp));
        CDC* pDC = image.GetDrawingDC(nullptr, TRUE);
        walls(pDC->GetSafeHdc());
        image.ReleaseDrawingDC();
        ASSERT_TRUE(image.FloodFill(2, 2, kGreen));
        EXPECT_EQ("", FirstDifference(PixelsOf(image), expected, 120)) << bpp;
        // (67, 47) is the middle of the rectangle, whose outline runs from 60 to 74 across and
        // from 40 to 54 down without a gap.
        EXPECT_EQ(kWhite, PixelAt(image, 67, 47)) << bpp; // the pocket stays
        EXPECT_FALSE(image.FloodFill(-1, 2, kRed));
        // The last row is 89, so y = 90 is the first one outside.
        EXPECT_FALSE(image.FloodFill(2, 90, kRed));
    }
}

TEST(PaintBitmapTest, ChangeFormatKeepsPixelsFromTheOriginAndAddsWhite)
{
    CPaintBitmap image;
    ASSERT_TRUE(image.Create(40, 40, 1, 32));
    image.FillArea(CRect(0, 0, 40, 40), kBlue);
    image.DrawLine(20, 30, 20, 30, 1, kRed);
    // New pixel (x, y) shows old pixel (x + 20, y + 30). Of the 40 x 40 picture 20 x 10 pixels
    // remain, at the top left, and the red dot from (20, 30) lands on (0, 0).
    ASSERT_TRUE(image.ChangeFormat(60, 50, 1, 32, CPoint(20, 30)));
    EXPECT_EQ(60, image.GetWidth());
    EXPECT_EQ(50, image.GetHeight());
    ExpectedPicture expected(60, 50, kWhite);
    expected.Fill(0, 0, 19, 9, kBlue);
    expected.Set(0, 0, kRed);
    EXPECT_PIXELS(expected, image);
}

TEST(PaintBitmapTest, SizesThatWouldOverflowAreRefusedAndChangeNothing)
{
    CPaintBitmap image;
    ASSERT_TRUE(image.Create(10, 10, 1, 32));
    // The sizes cover zero, a negative side, a side one past the limit, and products that are too
    // large: 70000 x 70000 is 4.9 billion pixels, more than 32 bits can count.
    for (const SIZE s : {SIZE{0, 10}, SIZE{10, -1}, SIZE{70000, 70000}, SIZE{kPaintMaxSide + 1, 1},
                         SIZE{kPaintMaxSide, kPaintMaxSide}, SIZE{0x7FFFFFFF, 2}}) {
        EXPECT_FALSE(image.ChangeFormat(s.cx, s.cy, 1, 32, CPoint(0, 0))) << s.cx << "x" << s.cy;
        EXPECT_EQ(10, image.GetWidth());
        EXPECT_TRUE(image.IsValid());
        // A refused Create on a new object must leave it without an image, just as a refused
        // ChangeFormat must leave the old image in place.
        CPaintBitmap other;
        EXPECT_FALSE(other.Create(s.cx, s.cy, 1, 32));
        EXPECT_FALSE(other.IsValid());
    }
}

// A packed DIB on the clipboard, as another program puts a picture there:
// the system offers it as CF_BITMAP too.
void PutForeignDib(int w, int h, COLORREF c)
{
    const DWORD bytes = sizeof(BITMAPINFOHEADER) + static_cast<DWORD>(w * h * 4);
    // The clipboard needs movable memory. Once SetClipboardData succeeds the system owns the
    // block, so it is not freed here.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* p = static_cast<BYTE*>(::GlobalLock(mem));
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(p);
    *bih = {};
    bih->biSize = sizeof(*bih);
    bih->biWidth = w;
    bih->biHeight = h;
    bih->biPlanes = 1;
    bih->biBitCount = 32;
    auto* px = reinterpret_cast<DWORD*>(p + sizeof(*bih));
    // A 32-bit DIB word holds red in the high byte and COLORREF holds it in the low one, so RGB(1,
    // 2, 3) is stored as 0x010203. With a single colour the bottom-up row order makes no
    // difference.
    for (int i = 0; i < w * h; ++i)
        px[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    ::GlobalUnlock(mem);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_DIB, mem);
    ::CloseClipboard();
}

TEST(PaintBitmapTest, ClipboardSpeaksBitmapWithPaletteAndTakesAForeignPicture)
{
    CPaintBitmap image;
    // Eight bits give the image a colour table, which is why a palette is expected next to the
    // bitmap.
    ASSERT_TRUE(image.Create(30, 20, 1, 8));
    image.FillArea(CRect(5, 5, 15, 10), kRed);
    ASSERT_TRUE(image.CopyToClipboard(CRect(5, 5, 25, 15)));
    EXPECT_TRUE(IsBitmapOnClipboard());
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_PALETTE));
    EXPECT_EQ(CSize(20, 10), GetClipboardBitmapSize());

    CPaintBitmap target;
    ASSERT_TRUE(target.Create(30, 20, 1, 32));
    // The copied piece is 20 x 10 with red in its top left 10 x 5. The target rectangle is also 10
    // x 5, so only red arrives.
    ASSERT_TRUE(target.Paste(CRect(2, 3, 12, 8), FALSE));
    ExpectedPicture expected(30, 20, kWhite);
    expected.Fill(2, 3, 11, 7, kRed); // cut at the rectangle
    EXPECT_PIXELS(expected, target);

    PutForeignDib(6, 4, kGreen);
    EXPECT_EQ(CSize(6, 4), GetClipboardBitmapSize());
    ASSERT_TRUE(target.Paste(CRect(20, 10, 30, 20), TRUE));
    // The 6 x 4 picture keeps its size inside the 10 x 10 rectangle and covers columns 20 to 25
    // and rows 10 to 13.
    expected.Fill(20, 10, 25, 13, kGreen);
    EXPECT_PIXELS(expected, target);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Three bytes hold the two letters and the zero that must end CF_TEXT.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(::GlobalLock(text), "hi", 3);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    ::CloseClipboard();
    EXPECT_EQ(CSize(0, 0), GetClipboardBitmapSize());
    EXPECT_FALSE(target.Paste(nullptr, FALSE));
}

TEST(PaintBitmapTest, PasteTransparentLeavesKeyPixelsAsTheyWere)
{
    CPaintBitmap source;
    ASSERT_TRUE(source.Create(10, 10, 1, 32));
    source.FillAll(0xFCFCFC);
    source.FillArea(CRect(2, 2, 5, 5), kBlue);
    ASSERT_TRUE(source.CopyToClipboard(nullptr));
    CPaintBitmap target;
    ASSERT_TRUE(target.Create(20, 20, 1, 32));
    target.FillAll(kRed);
    ASSERT_TRUE(target.PasteTransparent(CRect(5, 5, 20, 20), 0xFCFCFC, FALSE));
    ExpectedPicture expected(20, 20, kRed);
    // The blue square covers 2 to 4 in the source and moves by 5, to 7 to 9. Around it the key
    // colour leaves the target red.
    expected.Fill(7, 7, 9, 9, kBlue);
    EXPECT_PIXELS(expected, target);
}

} // namespace

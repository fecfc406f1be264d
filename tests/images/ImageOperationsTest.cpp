// Resampling, palette reduction, grey conversion and mirroring, checked pixel
// by pixel on small pictures; the progress of resampling as a real main window
// receives it.
#include "PictureTestUtil.h"

#include "framework/Wnd.h"
#include "images/RasterBandCanvas.h"
#include "images/RasterType.h"
#include "images/StatusProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

RGBQUAD Rgb(BYTE r, BYTE g, BYTE b)
{
    RGBQUAD c = {b, g, r, 0};
    return c;
}

// A 24-bit picture from rows of colours, the bottom row first.
class TrueColour : public CRasterImage {
public:
    explicit TrueColour(const std::vector<std::vector<RGBQUAD>>& rows)
        : CRasterImage(static_cast<LONG>(rows[0].size()), static_cast<LONG>(rows.size()), 24, RIT_BMP)
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                SetPixelColor(static_cast<LONG>(x), static_cast<LONG>(y), rows[y][x]);
    }
};

// A palette picture: the given entries (the rest black), a transparent index
// and rows of indices, the bottom row first.
class Indexed : public CRasterImage {
public:
    Indexed(DWORD bpp, DWORD type, const std::vector<RGBQUAD>& entries, LONG transparentIndex,
            const std::vector<std::vector<BYTE>>& rows)
        : CRasterImage(static_cast<LONG>(rows[0].size()), static_cast<LONG>(rows.size()), bpp, type)
    {
        SetPalette(entries.data(), static_cast<DWORD>(entries.size()));
        SetTransparentIndex(transparentIndex);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                SetPixelIndex(static_cast<LONG>(x), static_cast<LONG>(y), rows[y][x]);
    }
};

// One channel of every pixel, bottom row first.
std::vector<std::vector<int>> Channel(const CRasterImage& image, BYTE RGBQUAD::*channel)
{
    std::vector<std::vector<int>> rows(image.GetHeight());
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            rows[y].push_back(image.GetPixelColor(x, y).*channel);
    return rows;
}

std::vector<std::vector<int>> Indices(const CRasterImage& image)
{
    std::vector<std::vector<int>> rows(image.GetHeight());
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            rows[y].push_back(image.GetPixelIndex(x, y));
    return rows;
}

using Grid = std::vector<std::vector<int>>;

// A main window that records every progress message it is sent.
class ProgressRecorder {
public:
    ProgressRecorder()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &ProgressRecorder::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LorvaneProgressRecorder";
        RegisterClassA(&wc);
        HWND hWnd =
            CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        m_wnd.Attach(hWnd);
        AfxSetMainWnd(&m_wnd);
        Sent().clear();
    }
    ~ProgressRecorder() { AfxSetMainWnd(nullptr); }
    bool Ready() const { return m_wnd.GetSafeHwnd() != nullptr; }

    // wParam of each message, as signed percentages; a message with an
    // lParam other than 0 is recorded as -1000.
    static std::vector<int>& Sent()
    {
        static std::vector<int> sent;
        return sent;
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_STATUS_PROGRESS) {
            Sent().push_back(lParam ? -1000 : static_cast<int>(wParam));
            return 0;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    CWnd m_wnd;
};

} // namespace

TEST(ImageOperations, ShrinkingATrueColourPictureAveragesTheAreaEachPixelCovers)
{
    // Whole 2 x 2 blocks: each result pixel is the truncated mean of four.
    {
        std::vector<std::vector<RGBQUAD>> rows(4);
        const int red[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 16}};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                rows[y].push_back(Rgb(static_cast<BYTE>(red[y][x]), 100, 0));
        TrueColour image(rows);
        ASSERT_TRUE(image.Resample(2, 2, 0));
        EXPECT_EQ(Channel(image, &RGBQUAD::rgbRed), (Grid{{2, 4}, {10, 12}}));
        EXPECT_EQ(Channel(image, &RGBQUAD::rgbGreen), (Grid{{100, 100}, {100, 100}}));
    }
    // 3 x 3 to 2 x 2: the middle row and column are split half and half, and
    // every sum is divided by 2250.
    std::vector<std::vector<RGBQUAD>> rows(3);
    const int red[3][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            rows[y].push_back(Rgb(static_cast<BYTE>(red[y][x]), static_cast<BYTE>(255 - red[y][x]), 7));
    TrueColour image(rows);
    ASSERT_TRUE(image.Resample(2, 2, 0));
    EXPECT_EQ(Channel(image, &RGBQUAD::rgbRed), (Grid{{23, 36}, {63, 76}}));
    EXPECT_EQ(Channel(image, &RGBQUAD::rgbGreen), (Grid{{231, 218}, {191, 178}}));
    EXPECT_EQ(Channel(image, &RGBQUAD::rgbBlue), (Grid{{7, 7}, {7, 7}}));

    // A pixel of the transparent colour that straddles a column boundary
    // counts wholly in the column where it starts, and not at all in the next.
    TrueColour keyed(rows);
    keyed.SetTransparentColor(keyed.GetPixelColor(1, 0));
    ASSERT_TRUE(keyed.Resample(2, 2, 0));
    EXPECT_EQ(Channel(keyed, &RGBQUAD::rgbRed), (Grid{{27, 32}, {63, 76}}));
}

TEST(ImageOperations, GrowingInterpolatesBilinearly)
{
    TrueColour image({{Rgb(0, 10, 0), Rgb(100, 10, 0)}, {Rgb(200, 10, 0), Rgb(255, 10, 0)}});
    image.SetDpiX(96);
    ASSERT_TRUE(image.Resample(4, 4, 0));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(Channel(image, &RGBQUAD::rgbRed),
              (Grid{{0, 50, 100, 100}, {100, 138, 177, 177}, {200, 227, 255, 255}, {200, 227, 255, 255}}));
    EXPECT_EQ(Channel(image, &RGBQUAD::rgbGreen)[1], (std::vector<int>{10, 10, 10, 10}));
    // The result is a new BMP picture with the start settings.
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_BMP));
    EXPECT_EQ(image.GetDpiX(), 72);

    // An area of one colour keeps exactly that colour at every fraction.
    // (Single-precision blends give 14 for 15 at a third of the way.)
    for (RGBQUAD c : {Rgb(255, 255, 255), Rgb(15, 11, 3)}) {
        TrueColour plain(std::vector<std::vector<RGBQUAD>>(2, std::vector<RGBQUAD>(2, c)));
        ASSERT_TRUE(plain.Resample(6, 12, 0));
        for (LONG y = 0; y < 12; ++y)
            for (LONG x = 0; x < 6; ++x) {
                const RGBQUAD p = plain.GetPixelColor(x, y);
                ASSERT_TRUE(p.rgbRed == c.rgbRed && p.rgbGreen == c.rgbGreen && p.rgbBlue == c.rgbBlue)
                    << x << "," << y;
            }
    }
}

TEST(ImageOperations, PalettePicturesInterpolateInColourAndTakeTheNearestEntry)
{
    Indexed image(8, RIT_GIF, {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(127, 127, 127)}, 1, {{0, 1}});
    ASSERT_TRUE(image.Resample(4, 1, 0));
    // The middle blend is 127.5, truncated to the grey entry.
    EXPECT_EQ(Indices(image), (Grid{{0, 2, 1, 1}}));
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_EQ(image.GetTransparentIndex(), 1);
    EXPECT_EQ(image.GetPaletteColor(2).rgbGreen, 127);
}

TEST(ImageOperations, NearestPixelPicksTheSourcePixelAtTheScaledPosition)
{
    // 3 x 2 to 2 x 4: columns 0 and 1 (1.5 truncated), rows 0, 0, 1, 1.
    std::vector<RGBQUAD> entries;
    for (int i = 0; i < 16; ++i)
        entries.push_back(Rgb(static_cast<BYTE>(i * 16), 0, static_cast<BYTE>(255 - i * 16)));
    Indexed image(4, RIT_GIF, entries, 5, {{1, 2, 3}, {4, 5, 6}});
    image.SetDpiY(150);
    image.AlphaCreate();
    const BYTE levels[2][3] = {{10, 20, 30}, {40, 50, 60}};
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 3; ++x)
            image.AlphaSetPixel(x, y, levels[y][x]);

    ASSERT_TRUE(image.Resample(2, 4, 1));
    EXPECT_EQ(image.GetBpp(), 4);
    EXPECT_EQ(Indices(image), (Grid{{1, 2}, {1, 2}, {4, 5}, {4, 5}}));
    EXPECT_EQ(image.GetTransparentIndex(), 5);
    EXPECT_EQ(image.GetDpiY(), 72);
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_BMP));
    // The alpha plane follows the same pixels.
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaGetPixel(1, 0), 20);
    EXPECT_EQ(image.AlphaGetPixel(0, 3), 40);
    EXPECT_EQ(image.AlphaGetPixel(1, 2), 50);
}

TEST(ImageOperations, TheAlphaPlaneIsResampledByNearestPixelWhenInterpolating)
{
    TrueColour image({{Rgb(1, 1, 1), Rgb(2, 2, 2)}, {Rgb(3, 3, 3), Rgb(4, 4, 4)}});
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSetPixel(0, 0, 10);
    image.AlphaSetPixel(1, 0, 20);
    image.AlphaSetPixel(0, 1, 30);
    image.AlphaSetPixel(1, 1, 40);
    ASSERT_TRUE(image.Resample(4, 4, 0));
    Grid alpha(4);
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            alpha[y].push_back(image.AlphaGetPixel(x, y));
    EXPECT_EQ(alpha, (Grid{{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}}));
}

TEST(ImageOperations, ResamplingReportsProgressToTheMainWindow)
{
    ProgressRecorder recorder;
    ASSERT_TRUE(recorder.Ready());
    std::vector<int>& sent = ProgressRecorder::Sent();

    CRasterImage image(100, 100, 24, RIT_BMP);
    image.SetPixelColor(3, 4, Rgb(9, 9, 9));

    // Same size, or a dimension of 0: no work and not a word.
    ASSERT_TRUE(image.Resample(100, 100, 0));
    EXPECT_EQ(image.GetPixelColor(3, 4).rgbRed, 9);
    EXPECT_FALSE(image.Resample(0, 50, 0));
    EXPECT_FALSE(image.Resample(50, 0, 1));
    EXPECT_EQ(image.GetWidth(), 100);
    EXPECT_TRUE(sent.empty());

    // Growing: a row's percentage goes out once it is more than 10 above the
    // last one sent, then the end.
    ASSERT_TRUE(image.Resample(200, 200, 0));
    EXPECT_EQ(sent, (std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 99, -1}));

    // Averaging sends only the end.
    sent.clear();
    ASSERT_TRUE(image.Resample(50, 50, 0));
    EXPECT_EQ(sent, (std::vector<int>{-1}));

    // Nearest pixel counts rows as well.
    sent.clear();
    ASSERT_TRUE(image.Resample(30, 30, 1));
    EXPECT_EQ(sent, (std::vector<int>{13, 26, 40, 53, 66, 80, 93, -1}));
}

// A picture drawn in bands and resampled on its way reports its rows as a
// picture resampled whole does; without resampling, or when the resized
// picture cannot be made, the bar is never started.
TEST(ImageOperations, ResamplingBandsReportsProgressToTheMainWindow)
{
    ProgressRecorder recorder;
    ASSERT_TRUE(recorder.Ready());
    std::vector<int>& sent = ProgressRecorder::Sent();

    CRasterBandCanvas canvas(20, 100, 30);
    ASSERT_TRUE(canvas.IsValid());
    int bands = 0;
    const auto draw = [&bands](CDC*, const RECT&) { ++bands; };
    ASSERT_TRUE(canvas.Export("banded.bmp", RIT_BMP, 10, 40, 0, -1, -1, draw));
    EXPECT_EQ(bands, 4);
    EXPECT_EQ(sent, (std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 99, -1}));
    CRasterImage back;
    ASSERT_TRUE(back.Load("banded.bmp"));
    EXPECT_EQ(back.GetHeight(), 40);

    // A picture of the canvas's own size is not resampled and says nothing.
    sent.clear();
    ASSERT_TRUE(canvas.Export("banded.bmp", RIT_BMP, 0, 0, 0, -1, -1, draw));
    EXPECT_TRUE(sent.empty());

    EXPECT_FALSE(canvas.Export("banded.bmp", RIT_BMP, 1 << 20, 1 << 20, 0, -1, -1, draw));
    EXPECT_TRUE(sent.empty());
    std::remove("banded.bmp");
}

TEST(ImageOperations, ResamplingWorksWithoutAMainWindowAndRefusesAnEmptyPicture)
{
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    TrueColour image({{Rgb(1, 2, 3), Rgb(4, 5, 6)}});
    ASSERT_TRUE(image.Resample(4, 2, 1));
    EXPECT_EQ(image.GetPixelColor(3, 1).rgbBlue, 6);

    CRasterImage empty(RIT_BMP);
    EXPECT_FALSE(empty.Resample(4, 4, 0));
    EXPECT_FALSE(empty.IsValid());

    // A result too large to hold fails and leaves the picture as it was.
    EXPECT_FALSE(image.Resample(1 << 20, 1 << 20, 1));
    EXPECT_FALSE(image.Resample(-4, 2, 0));
    EXPECT_EQ(image.GetWidth(), 4);
}

TEST(ImageOperations, AveragingALargePictureDownToOnePixel)
{
    // Three million by two pixels: each result pixel covers six million
    // source pixels, a divisor of six thousand million.
    CRasterImage image(3000000, 2, 24, RIT_BMP);
    ASSERT_TRUE(image.IsValid());
    std::memset(image.GetBits(0), 100, static_cast<size_t>(image.GetEffWidth()) * 2);
    ASSERT_TRUE(image.Resample(1, 1, 0));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbGreen, 100);
}

TEST(ImageOperations, DecreasingTheDepthDiffusesTheErrorToPixelsStillToCome)
{
    // Black, white, then the rest of the palette white as the quantiser's
    // unused entries are.
    RGBQUAD palette[256];
    for (RGBQUAD& c : palette)
        c = {255, 255, 255, 255};
    palette[0] = {0, 0, 0, 0};

    // Grey 100 everywhere. Bottom row: 100 -> black (+43 right, +25 up, +6
    // up right); 143 -> white (-49, -14, -28, -7); 51 -> black. Top row:
    // 111 -> black, 132 -> white, 52 -> black.
    TrueColour image(std::vector<std::vector<RGBQUAD>>(2, std::vector<RGBQUAD>(3, Rgb(100, 100, 100))));
    image.SetDpiX(96);
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSetPixel(2, 1, 77);
    ASSERT_TRUE(image.DecreaseBpp(8, true, palette));
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_EQ(Indices(image), (Grid{{0, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(image.GetPaletteColor(200).rgbRed, 255);
    EXPECT_EQ(image.AlphaGetPixel(2, 1), 77);
    EXPECT_EQ(image.GetDpiX(), 72);

    // Spread errors are clamped: 120 -> black sends +52 to 250, which stops
    // at 255 and so has no error of its own to pass on to 110.
    TrueColour clamped({{Rgb(120, 120, 120), Rgb(250, 250, 250), Rgb(110, 110, 110)}});
    ASSERT_TRUE(clamped.DecreaseBpp(8, true, palette));
    EXPECT_EQ(Indices(clamped), (Grid{{0, 1, 0}}));

    // Each channel carries its own error.
    palette[1] = {0, 0, 255, 0}; // red
    palette[2] = {255, 0, 0, 0}; // blue
    TrueColour colours({{Rgb(120, 30, 200), Rgb(250, 10, 90), Rgb(60, 60, 60), Rgb(200, 200, 10)},
                        {Rgb(90, 140, 20), Rgb(30, 230, 130), Rgb(255, 255, 255), Rgb(0, 0, 0)}});
    ASSERT_TRUE(colours.DecreaseBpp(8, true, palette));
    EXPECT_EQ(Indices(colours), (Grid{{2, 1, 0, 3}, {0, 3, 3, 0}}));

    // Without diffusion every pixel simply takes its nearest entry.
    TrueColour plain(std::vector<std::vector<RGBQUAD>>(1, std::vector<RGBQUAD>(3, Rgb(100, 100, 100))));
    ASSERT_TRUE(plain.DecreaseBpp(8, false, palette));
    EXPECT_EQ(Indices(plain), (Grid{{0, 0, 0}}));
}

TEST(ImageOperations, DecreasingTheDepthRefusesWhatItCannotDo)
{
    RGBQUAD palette[256] = {};
    CRasterImage eight(2, 2, 8, RIT_BMP);
    eight.SetPaletteColor(3, 1, 2, 3);
    eight.SetPixelIndex(1, 1, 3);
    EXPECT_TRUE(eight.DecreaseBpp(8, true, palette));
    EXPECT_EQ(eight.GetPixelIndex(1, 1), 3);
    EXPECT_EQ(eight.GetPaletteColor(3).rgbBlue, 3);
    EXPECT_FALSE(eight.DecreaseBpp(24, true, palette));
    EXPECT_EQ(eight.GetBpp(), 8);

    CRasterImage empty(RIT_BMP);
    EXPECT_FALSE(empty.DecreaseBpp(8, true, palette));
    CRasterImage deep(2, 2, 24, RIT_BMP);
    EXPECT_FALSE(deep.DecreaseBpp(8, true, nullptr));
    EXPECT_FALSE(deep.DecreaseBpp(5, true, palette));
    EXPECT_EQ(deep.GetBpp(), 24);
}

TEST(ImageOperations, GreyOfATrueColourPictureIsANewEightBitPicture)
{
    // (30 red + 59 green + 11 blue) / 100: 76, 150, 28, 18.
    TrueColour image({{Rgb(255, 0, 0), Rgb(0, 255, 0)}, {Rgb(0, 0, 255), Rgb(10, 20, 30)}});
    image.SetDpiX(96);
    image.SetDpiY(96);
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSetPixel(1, 1, 9);
    ASSERT_TRUE(image.GrayScale());
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_TRUE(image.IsGrayScale());
    EXPECT_EQ(Indices(image), (Grid{{76, 150}, {28, 18}}));
    EXPECT_EQ(image.GetDpiX(), 72);
    EXPECT_EQ(image.GetDpiY(), 72);
    EXPECT_EQ(image.AlphaGetPixel(1, 1), 9);

    CRasterImage empty(RIT_BMP);
    EXPECT_FALSE(empty.GrayScale());
}

TEST(ImageOperations, GreyOfAPalettePictureMapsEachEntryToItsGrey)
{
    // 8 bits: the pixels and the transparent index become greys in place and
    // the picture keeps its settings.
    Indexed eight(8, RIT_GIF, {Rgb(255, 0, 0), Rgb(10, 20, 30), Rgb(255, 255, 255)}, 0, {{0, 1, 2}});
    eight.SetDpiX(96);
    ASSERT_TRUE(eight.GrayScale());
    EXPECT_EQ(Indices(eight), (Grid{{76, 18, 255}}));
    EXPECT_EQ(eight.GetTransparentIndex(), 76);
    EXPECT_TRUE(eight.IsGrayScale());
    EXPECT_EQ(eight.GetDpiX(), 96);
    EXPECT_EQ(eight.GetType(), static_cast<DWORD>(RIT_GIF));

    // 4 bits: too few entries for the ramp, so an 8-bit picture of greys.
    std::vector<RGBQUAD> entries(8, Rgb(0, 0, 0));
    entries[0] = Rgb(0, 255, 0);
    entries[1] = Rgb(0, 0, 255);
    entries[7] = Rgb(255, 0, 0);
    Indexed four(4, RIT_BMP, entries, 7, {{7, 1, 0}});
    ASSERT_TRUE(four.GrayScale());
    EXPECT_EQ(four.GetBpp(), 8);
    EXPECT_TRUE(four.IsGrayScale());
    EXPECT_EQ(Indices(four), (Grid{{76, 28, 150}}));
    EXPECT_EQ(four.GetTransparentIndex(), 76);

    // A transparent index beyond a 1-bit palette marks no pixel, before or after.
    Indexed one(1, RIT_BMP, {Rgb(0, 0, 0), Rgb(255, 255, 255)}, 9, {{1, 0}});
    ASSERT_TRUE(one.GrayScale());
    EXPECT_EQ(Indices(one), (Grid{{255, 0}}));
    EXPECT_EQ(one.GetTransparentIndex(), -1);
}

TEST(ImageOperations, GreyKeepsThePerEntryAlphaOfAPalette)
{
    // Entries 0..3 are partly transparent. Each pixel keeps its entry's
    // alpha, except where entries meet in one grey: the most transparent of
    // them decides.
    CRasterImage image;
    ASSERT_TRUE(image.Load("codec_fixtures/png_trns_many.png", false)) << image.GetLastError();
    ASSERT_TRUE(image.HasPaletteAlpha());
    std::vector<int> before;
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            before.push_back(image.GetPixelColor(x, y).rgbReserved);
    ASSERT_TRUE(image.GrayScale());
    EXPECT_TRUE(image.IsGrayScale());
    EXPECT_TRUE(image.HasPaletteAlpha());
    std::vector<int> after, indices;
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x) {
            after.push_back(image.GetPixelColor(x, y).rgbReserved);
            indices.push_back(image.GetPixelIndex(x, y));
        }
    std::vector<int> mostTransparent(256, 255);
    for (size_t i = 0; i < before.size(); ++i) {
        int& least = mostTransparent[indices[i]];
        least = std::min(least, before[i]);
    }
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(after[i], mostTransparent[indices[i]]) << i;
    EXPECT_NE(std::count(after.begin(), after.end(), 64), 0);
    EXPECT_NE(std::count(after.begin(), after.end(), 255), 0);
}

TEST(ImageOperations, MirrorReversesEveryRowAtEachDepth)
{
    TrueColour colour(
        {{Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)}, {Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18)}});
    ASSERT_TRUE(colour.AlphaCreate());
    colour.AlphaSetPixel(0, 1, 50);
    colour.SetDpiX(96);
    ASSERT_TRUE(colour.Mirror());
    EXPECT_EQ(Channel(colour, &RGBQUAD::rgbRed), (Grid{{7, 4, 1}, {16, 13, 10}}));
    EXPECT_EQ(Channel(colour, &RGBQUAD::rgbBlue), (Grid{{9, 6, 3}, {18, 15, 12}}));
    EXPECT_EQ(colour.AlphaGetPixel(2, 1), 50);
    EXPECT_EQ(colour.AlphaGetPixel(0, 1), 0);
    EXPECT_EQ(colour.GetDpiX(), 96);

    struct Case {
        DWORD bpp;
        std::vector<BYTE> row;
    };
    const Case cases[] = {
        {8, {1, 2, 3, 200, 5}},
        {4, {1, 2, 3, 15, 5}},                  // odd width: half a byte left over
        {1, {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1}}, // crosses a byte
    };
    for (const Case& c : cases) {
        Indexed image(c.bpp, RIT_BMP, {}, 1, {c.row, c.row});
        ASSERT_TRUE(image.Mirror());
        const std::vector<int> reversed(c.row.rbegin(), c.row.rend());
        EXPECT_EQ(Indices(image), (Grid{reversed, reversed})) << c.bpp;
        EXPECT_EQ(image.GetTransparentIndex(), 1);
    }

    CRasterImage empty(RIT_BMP);
    EXPECT_FALSE(empty.Mirror());
}

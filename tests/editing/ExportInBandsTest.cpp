// The export of a picture at its own size in bands of rows against the one
// picture it was made of before: the same file, byte for byte, for a drawing
// whose components, thick lines and shadows cross the bands' edges. Leaves
// the files for tests/oracles/check_exports.py.
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/BandReach.h"
#include "editing/ViewportOptions.h"
#include "bench/ScaleDiagram.h"
#include "framework/MessageBoxRecorder.h"
#include "images/Dib.h"
#include "images/PictureTestUtil.h"
#include "images/RasterBandCanvas.h"
#include "images/RasterImage.h"
#include "images/RasterType.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/RectangleComponent.h"

namespace {

// The scale drawing of 900 components (about 1,250 x 1,000 pixels, four
// bands), with a thick-lined rectangle across the first bands' edge and a
// shadowed one whose shadow lies a band below it.
CDiagramModel* NewBandedDiagram()
{
    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(900, &layout);
    CRectangleComponent* pThick = new CRectangleComponent;
    pThick->Create(100, 240, 400, 250);
    CLineProperties line;
    line.SetWidth(6);
    pThick->PutProperty(&line);
    pDiagram->AppendChild(pThick);
    CRectangleComponent* pShadowed = new CRectangleComponent;
    pShadowed->Create(600, 100, 700, 150);
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(30);
    shadow.SetYOffset(300);
    shadow.SetShadowColor(RGB(0, 128, 0));
    pShadowed->PutProperty(&shadow);
    pDiagram->AppendChild(pShadowed);
    return pDiagram;
}

} // namespace

TEST(ExportInBands, TheFileIsTheOnePicturesFile)
{
    CDiagramModel* pDiagram = NewBandedDiagram();
    {
        CHostedViewport hosted(pDiagram, 500, 400);
        hosted.viewport.SetZoom(150, 150); // the picture is at 100 % all the same
        std::ofstream list("exports.txt");
        CMessageBoxRecorder boxes;
        const struct Case {
            int nWhat, type, quality, smoothing;
            const char* extension;
        } cases[] = {
            {0, RIT_PNG, -1, -1, "png"}, {2, RIT_PNG, -1, -1, "png"}, {0, RIT_JPG, -1, -1, "jpg"},
            {2, RIT_JPG, 30, 40, "jpg"}, {0, RIT_BMP, -1, -1, "bmp"}, {2, RIT_BMP, -1, -1, "bmp"},
            {0, RIT_TGA, -1, -1, "tga"}, {2, RIT_TIF, -1, -1, "tif"},
        };
        for (const Case& c : cases) {
            const std::string suffix = std::to_string(c.nWhat) + "_" + std::to_string(c.quality) + "." + c.extension;
            SCOPED_TRACE(suffix);
            const std::string one = "one_picture_" + suffix;
            const std::string bands = "bands_" + suffix;
            std::remove(one.c_str());
            std::remove(bands.c_str());
            ASSERT_TRUE(CRasterBandCanvas::WritesInRows(c.type));
            CDib picture;
            ASSERT_TRUE(hosted.viewport.RenderToBitmap(&picture, nullptr, c.nWhat, 0, 0));
            ASSERT_GT(picture.GetHeight(), 3 * 256);
            ASSERT_TRUE(picture.Export(one.c_str(), c.type, 120, 150, 0, c.quality, c.smoothing));
            ASSERT_TRUE(hosted.viewport.ExportPicture(bands.c_str(), c.type, nullptr, c.nWhat, 0, 0, 120, 150, 0,
                                                      c.quality, c.smoothing));
            const Bytes want = ReadBytes(one);
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(ReadBytes(bands) == want);

            std::unique_ptr<CRasterImage> image = picture.MakeRasterImage(c.type);
            ASSERT_TRUE(image);
            ASSERT_TRUE(WriteDump(bands + ".rgb", DumpOf(*image)));
            list << bands << ' ' << c.type << " 120 150 0 " << (c.quality == -1 ? 75 : c.quality) << " 0\n";
        }
        EXPECT_EQ(boxes.GetCount(), 0);
    }
    pDiagram->Release();
}

// Grey, a size asked for and GIF draw in bands too: grey converts each band's
// rows, a size resamples the rows as they come, and GIF takes its palette in
// one pass over the bands and its pixels in a second. The files are the one
// picture's all the same.
TEST(ExportInBands, GreySizedAndGifFilesAreTheOnePicturesFiles)
{
    CDiagramModel* pDiagram = NewBandedDiagram();
    {
        CHostedViewport hosted(pDiagram, 500, 400);
        std::ofstream list("exports_converted.txt");
        CMessageBoxRecorder boxes;
        const struct Case {
            int nWhat, type, cx, cy, grey, quality;
            const char* name;
        } cases[] = {
            {0, RIT_PNG, 0, 0, 1, -1, "grey.png"},
            {2, RIT_BMP, 0, 0, 1, -1, "grey.bmp"},
            {0, RIT_JPG, 0, 0, 1, 30, "grey.jpg"},
            {0, RIT_TIF, 0, 0, 1, -1, "grey.tif"},
            {0, RIT_GIF, 0, 0, 0, -1, "colour.gif"},
            {2, RIT_GIF, 0, 0, 1, -1, "grey.gif"},
            // Smaller both ways (area average), larger one way (bilinear).
            {0, RIT_PNG, 300, 200, 0, -1, "small.png"},
            {2, RIT_TIF, 1500, 601, 0, -1, "wide.tif"},
            {0, RIT_GIF, 301, 199, 0, -1, "small.gif"},
            {0, RIT_BMP, 400, 300, 1, -1, "small_grey.bmp"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string one = std::string("one_picture_") + c.name;
            const std::string bands = std::string("bands_") + c.name;
            std::remove(one.c_str());
            std::remove(bands.c_str());
            CDib picture;
            ASSERT_TRUE(hosted.viewport.RenderToBitmap(&picture, nullptr, c.nWhat, c.cx, c.cy));
            ASSERT_TRUE(picture.Export(one.c_str(), c.type, 120, 150, c.grey, c.quality, -1));
            ASSERT_TRUE(hosted.viewport.ExportPicture(bands.c_str(), c.type, nullptr, c.nWhat, c.cx, c.cy, 120, 150,
                                                      c.grey, c.quality, -1));
            const Bytes want = ReadBytes(one);
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(ReadBytes(bands) == want);

            std::unique_ptr<CRasterImage> image = picture.MakeRasterImage(c.type);
            ASSERT_TRUE(image);
            if (c.grey) {
                ASSERT_TRUE(image->GrayScale());
            }
            ASSERT_TRUE(WriteDump(bands + ".rgb", DumpOf(*image)));
            list << bands << ' ' << c.type << " 120 150 " << c.grey << ' ' << (c.quality == -1 ? 75 : c.quality)
                 << " 0\n";
        }
        EXPECT_EQ(boxes.GetCount(), 0);
    }
    pDiagram->Release();
}

// A page of a colour of its own is filled in every band, as in the one
// picture; a white one shows white where nothing is drawn.
TEST(ExportInBands, EveryBandHasThePagesColour)
{
    struct CPageOptions : CDefaultViewportOptions {
        COLORREF crPage = RGB(255, 255, 204);
        COLORREF GetColorPageBkgnd() const override { return crPage; }
    } options;
    SetViewportOptions(&options);
    CDiagramModel* pDiagram = NewBandedDiagram();
    {
        CHostedViewport hosted(pDiagram, 500, 400);
        for (COLORREF crPage : {RGB(255, 255, 204), RGB(255, 255, 255)}) {
            options.crPage = crPage;
            SCOPED_TRACE(crPage);
            std::remove("one_picture_page.png");
            std::remove("bands_page.png");
            CDib picture;
            ASSERT_TRUE(hosted.viewport.RenderToBitmap(&picture, nullptr, 0, 0, 0));
            ASSERT_GT(picture.GetHeight(), 3 * 256);
            ASSERT_TRUE(picture.Export("one_picture_page.png", RIT_PNG, 96, 96, 0, -1, -1));
            ASSERT_TRUE(hosted.viewport.ExportPicture("bands_page.png", RIT_PNG, nullptr, 0, 0, 0, 96, 96, 0, -1, -1));
            EXPECT_TRUE(ReadBytes("bands_page.png") == ReadBytes("one_picture_page.png"));
            // Between the boxes, in the first band and in the last.
            std::unique_ptr<CRasterImage> image = picture.MakeRasterImage(RIT_PNG);
            ASSERT_TRUE(image);
            for (LONG y : {LONG(2), image->GetHeight() - 3}) {
                const RGBQUAD at = image->GetPixelColor(2, y);
                EXPECT_EQ(crPage, RGB(at.rgbRed, at.rgbGreen, at.rgbBlue)) << y;
            }
        }
    }
    pDiagram->Release();
    SetViewportOptions(nullptr);
}

// The components a band meets are those whose reach meets it, edges
// included, in their order: short and tall reaches, one over the whole
// coordinate range, equal tops, empty ones at the origin, bands of every
// height and place, against a look at every reach.
TEST(ExportInBands, ABandMeetsExactlyTheReachesThatMeetIt)
{
    std::vector<RECT> reach;
    unsigned seed = 7;
    const auto next = [&seed](LONG n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<LONG>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 3000; ++i) {
        const LONG x = next(5000), y = next(4000) - 200;
        const LONG h = i % 97 == 0 ? 1500 + next(3000) : next(60); // some taller than a band
        reach.push_back(RECT{x, y, x + next(80), y + h});
    }
    reach[10] = RECT{LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX};
    reach[11] = RECT{0, 0, 0, 0};
    reach[12] = reach[13] = RECT{100, 500, 140, 520};
    const CBandReach bands(reach, 256);
    const RECT cases[] = {{0, 0, 5000, 255},      {0, 256, 5000, 511},     {-50, 3700, 5100, 4100},
                          {0, 500, 5000, 500},     {120, 519, 130, 600},    {0, -400, 5000, -201},
                          {0, 4500, 5000, 9000},   {2000, 1000, 2001, 1700}, {LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX}};
    for (const RECT& band : cases) {
        SCOPED_TRACE(testing::Message() << band.left << ", " << band.top << ", " << band.right << ", " << band.bottom);
        std::vector<int> want;
        for (int i = 0; i < static_cast<int>(reach.size()); ++i) {
            const RECT& rc = reach[static_cast<size_t>(i)];
            if (rc.right >= band.left && rc.left <= band.right && rc.bottom >= band.top && rc.top <= band.bottom)
                want.push_back(i);
        }
        std::vector<int> got;
        bands.Meeting(band, &got);
        EXPECT_EQ(want, got);
        EXPECT_FALSE(want.empty());
    }
}

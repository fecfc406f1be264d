// Pictures saved as files (read back on the Linux side by check_exports.py)
// and the octree that chooses a GIF's colours.
#include "PictureTestUtil.h"

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/MemFile.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/Pen.h"
#include "images/Dib.h"
#include "images/OctreeQuantizer.h"
#include "images/PngRowWriter.h"
#include "images/RasterBandCanvas.h"
#include "images/RasterCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

namespace {

using Colour = std::tuple<int, int, int>; // red, green, blue

std::vector<Colour> PaletteOf(const COctreeQuantizer& q)
{
    RGBQUAD entries[256];
    const UINT n = q.GetPalette(entries, 256);
    std::vector<Colour> out;
    for (UINT i = 0; i < n; ++i)
        out.emplace_back(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue);
    return out;
}

// 48 x 40 pixels of more than 256 colours.
void PaintGradient(CRasterImage& image)
{
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            image.SetPixelColor(
                x, y, RGBQUAD{static_cast<BYTE>(x * y % 256), static_cast<BYTE>(y * 6), static_cast<BYTE>(x * 5), 0});
}

bool MakeDib(CDib& dib)
{
    CRasterImage image(48, 40, 24, RIT_BMP);
    PaintGradient(image);
    return dib.FromRasterImage(&image) != FALSE;
}

std::string FileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A diagram in small: white, a framed box of a flat colour, a slanted line,
// so that rows repeat, runs are long and a few pixels differ.
void PaintDiagram(CRasterImage& image)
{
    const LONG w = image.GetWidth(), h = image.GetHeight();
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            const bool frame = (x == w / 4 || x == 3 * w / 4 || y == h / 4 || y == 3 * h / 4) && x >= w / 4 &&
                               x <= 3 * w / 4 && y >= h / 4 && y <= 3 * h / 4;
            const bool inside = x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4;
            RGBQUAD c = frame ? RGBQUAD{0, 0, 0, 0} : inside ? RGBQUAD{204, 229, 255, 0} : RGBQUAD{255, 255, 255, 0};
            if (x == y * w / h)
                c = RGBQUAD{0, 0, 255, 0};
            image.SetPixelColor(x, y, c);
        }
}

// A true-colour picture gets the small diagram; a palette picture a colour
// table of its own and runs of its indices.
void PaintPicture(CRasterImage& image)
{
    if (!image.GetPaletteSize()) {
        PaintDiagram(image);
        return;
    }
    for (DWORD i = 0; i < image.GetPaletteSize(); ++i)
        image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3),
                              static_cast<BYTE>(i * 7));
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            image.SetPixelIndex(x, y, static_cast<BYTE>((x / 2 + y) % image.GetPaletteSize()));
}

// The picture as the screen shows it: drawn into a bitmap compatible with
// the screen and read back.
std::unique_ptr<CRasterImage> ThroughScreenBitmap(CDib& dib)
{
    std::unique_ptr<CBitmap> bitmap(dib.CreateBitmap(nullptr));
    std::unique_ptr<CRasterImage> image(new CRasterImage(RIT_BMP));
    if (!bitmap || !image->CreateFromHBITMAP(static_cast<HBITMAP>(bitmap->m_hObject)))
        return nullptr;
    return image;
}

// A plain 32-bit BMP file whose fourth byte of every pixel is noise.
Bytes ThirtyTwoBitBmp(LONG width, LONG height)
{
    Bytes b(14 + 40 + 4 * width * height);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<unsigned long>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<unsigned long>(width));
    Put32(b, 22, static_cast<unsigned long>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    for (size_t i = 54; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 37 + (i >> 3));
    return b;
}

} // namespace

TEST(OctreeQuantizer, FewColoursComeBackExactlyInTreeOrder)
{
    COctreeQuantizer q(256, 7);
    // Children by the top bits of red, green, blue: white 7, red 4, blue 1, black 0.
    for (const Colour& c :
         {Colour{255, 255, 255}, Colour{255, 0, 0}, Colour{0, 0, 255}, Colour{0, 0, 0}, Colour{255, 0, 0}})
        q.AddColour(static_cast<BYTE>(std::get<0>(c)), static_cast<BYTE>(std::get<1>(c)),
                    static_cast<BYTE>(std::get<2>(c)));
    EXPECT_EQ(q.GetLeafCount(), 4u);
    EXPECT_EQ(PaletteOf(q), (std::vector<Colour>{{0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {255, 255, 255}}));

    // Seven colour bits: values that differ only in the lowest bit share a
    // leaf, whose colour is their average rounded down.
    COctreeQuantizer shared(256, 7);
    shared.AddColour(10, 20, 30);
    shared.AddColour(11, 21, 31);
    EXPECT_EQ(PaletteOf(shared), (std::vector<Colour>{{10, 20, 30}}));

    // A palette buffer smaller than the leaves is not overrun.
    RGBQUAD two[2];
    EXPECT_EQ(q.GetPalette(two, 2), 2u);
}

TEST(OctreeQuantizer, ManyColoursAreMergedDownToTheMaximum)
{
    COctreeQuantizer q(256, 7);
    for (int r = 0; r < 256; r += 4)
        for (int g = 0; g < 256; g += 4)
            for (int b = 0; b < 256; b += 32)
                q.AddColour(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    EXPECT_LE(q.GetLeafCount(), 256u);
    EXPECT_GT(q.GetLeafCount(), 64u);
    const std::vector<Colour> palette = PaletteOf(q);
    EXPECT_EQ(palette.size(), q.GetLeafCount());

    COctreeQuantizer few(16, 7);
    for (int v = 0; v < 256; ++v)
        few.AddColour(static_cast<BYTE>(v), static_cast<BYTE>(255 - v), 128);
    EXPECT_LE(few.GetLeafCount(), 16u);
}

TEST(OctreeQuantizer, OneColourOfALargePictureKeepsItsValue)
{
    // 17 million white pixels overflow 32-bit sums of one leaf.
    COctreeQuantizer q(256, 7);
    for (int i = 0; i < 17000000; ++i)
        q.AddColour(255, 254, 253);
    EXPECT_EQ(PaletteOf(q), (std::vector<Colour>{{255, 254, 253}}));
}

TEST(OctreeQuantizer, OnlyThePixelsOfTrueColourRowsAreFed)
{
    // One pixel a row: each row has a byte of padding, which is no pixel.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 1;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const BYTE rows[8] = {30, 20, 10, 0xEE, 60, 50, 40, 0xEE};
    COctreeQuantizer q(256, 8);
    ASSERT_TRUE(q.AddPixels(header, rows));
    EXPECT_EQ(PaletteOf(q), (std::vector<Colour>{{10, 20, 30}, {40, 50, 60}}));

    header.biBitCount = 8;
    COctreeQuantizer other(256, 8);
    EXPECT_FALSE(other.AddPixels(header, rows));
    EXPECT_EQ(other.GetLeafCount(), 0u);
}

TEST(DibExport, RasterImageHoldsThePictureInTheScreensDepth)
{
    CDib dib;
    ASSERT_TRUE(MakeDib(dib));
    std::unique_ptr<CRasterImage> image = dib.MakeRasterImage(RIT_PNG);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetType(), static_cast<DWORD>(RIT_PNG));
    EXPECT_EQ(image->GetBpp(), 24);
    CRasterImage gradient(48, 40, 24, RIT_BMP);
    PaintGradient(gradient);
    EXPECT_EQ(WorstDifference(DumpOf(*image), DumpOf(gradient)), 0);

    CDib empty;
    EXPECT_FALSE(empty.MakeRasterImage(RIT_BMP));
}

// The image the writers take holds what a screen bitmap of the picture
// holds, whatever the picture's depth and row padding; and a raster image
// taken into a picture keeps its header, colour table and rows.
TEST(DibExport, RasterImageMatchesTheScreenBitmapAtEveryDepth)
{
    const struct {
        LONG width, height;
        DWORD bpp;
    } shapes[] = {{37, 11, 24}, {1, 1, 24}, {5, 3, 8}, {13, 4, 4}, {9, 2, 1}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.bpp);
        CRasterImage source(shape.width, shape.height, shape.bpp, RIT_BMP);
        PaintPicture(source);
        source.SetDpiX(150);
        CDib dib;
        ASSERT_TRUE(dib.FromRasterImage(&source));
        ASSERT_NE(dib.GetInfo(), nullptr);
        EXPECT_EQ(std::memcmp(dib.GetInfo(), &source.GetHeader(), sizeof(BITMAPINFOHEADER)), 0);
        EXPECT_EQ(dib.GetDpiX(), 150);
        if (source.GetPaletteSize()) {
            EXPECT_EQ(std::memcmp(dib.GetColorTable(), source.GetPalette(), 4 * source.GetPaletteSize()), 0);
        }
        EXPECT_EQ(std::memcmp(dib.GetBits(), source.GetBits(), dib.GetRowSize() * shape.height), 0);

        std::unique_ptr<CRasterImage> direct = dib.MakeRasterImage(RIT_PNG);
        std::unique_ptr<CRasterImage> screen = ThroughScreenBitmap(dib);
        ASSERT_TRUE(direct);
        ASSERT_TRUE(screen);
        EXPECT_EQ(direct->GetBpp(), screen->GetBpp());
        EXPECT_EQ(direct->GetDpiX(), screen->GetDpiX());
        EXPECT_EQ(WorstDifference(DumpOf(*direct), DumpOf(*screen)), 0);
        EXPECT_EQ(WorstDifference(DumpOf(*direct), DumpOf(source)), 0);
    }

    // The fourth byte of a 32-bit picture is no colour.
    Bytes bmp = ThirtyTwoBitBmp(7, 3);
    CMemFile file(bmp.data(), static_cast<UINT>(bmp.size()));
    CDib deep;
    ASSERT_TRUE(deep.ReadBmp(&file));
    ASSERT_EQ(deep.GetBitsPerPixel(), 32);
    std::unique_ptr<CRasterImage> direct = deep.MakeRasterImage(RIT_PNG);
    std::unique_ptr<CRasterImage> screen = ThroughScreenBitmap(deep);
    ASSERT_TRUE(direct);
    ASSERT_TRUE(screen);
    EXPECT_EQ(direct->GetBpp(), 24);
    EXPECT_EQ(WorstDifference(DumpOf(*direct), DumpOf(*screen)), 0);
    const RGBQUAD corner = direct->GetPixelColor(6, 2);
    EXPECT_EQ(corner.rgbBlue, bmp[54 + 4 * (2 * 7 + 6)]);
    EXPECT_EQ(corner.rgbRed, bmp[54 + 4 * (2 * 7 + 6) + 2]);
}

// Every written format, left with what the file must hold for the oracle:
// exports.txt lists name, type, resolution, grey flag, JPEG quality and the
// number of colours the GIF's octree chose; <name>.rgb has the pixels.
TEST(DibExport, EachFormatIsWrittenWithItsSettings)
{
    struct Case {
        const char* name;
        int type, dpiX, dpiY, grey, quality, smoothing;
    };
    const Case cases[] = {
        {"export.bmp", RIT_BMP, 96, 96, 0, -1, -1},         {"export_res.bmp", RIT_BMP, 150, 300, 0, -1, -1},
        {"export_grey.bmp", RIT_BMP, 200, 100, 1, -1, -1},  {"export.png", RIT_PNG, 96, 96, 0, -1, -1},
        {"export_grey.png", RIT_PNG, 96, 96, 1, -1, -1},    {"export.tif", RIT_TIF, 150, 300, 0, -1, -1},
        {"export_grey.tif", RIT_TIF, 72, 600, 1, -1, -1},   {"export.tga", RIT_TGA, 96, 96, 0, -1, -1},
        {"export_grey.tga", RIT_TGA, 96, 96, 1, -1, -1},    {"export.jpg", RIT_JPG, 96, 96, 0, -1, -1},
        {"export_q30.jpg", RIT_JPG, 96, 96, 0, 30, -1},     {"export_grey.jpg", RIT_JPG, 96, 96, 1, 90, 0},
        {"export_smooth.jpg", RIT_JPG, 96, 96, 0, -1, 100}, {"export.gif", RIT_GIF, 96, 96, 0, -1, -1},
        {"export_grey.gif", RIT_GIF, 96, 96, 1, -1, -1},
    };
    CDib dib;
    ASSERT_TRUE(MakeDib(dib));
    std::unique_ptr<CRasterImage> source = dib.MakeRasterImage(RIT_BMP);
    ASSERT_TRUE(source);
    CRasterImage grey(*source, true, false);
    ASSERT_TRUE(grey.GrayScale());
    COctreeQuantizer octree(256, 7);
    ASSERT_TRUE(octree.AddPixels(source->GetHeader(), source->GetBits()));

    std::ofstream list("exports.txt");
    CMessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(c.name);
        ASSERT_TRUE(dib.Export(c.name, c.type, c.dpiX, c.dpiY, c.grey, c.quality, c.smoothing));
        const PixelDump want = DumpOf(c.grey ? grey : *source);
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", want));
        const UINT colours = c.type == RIT_GIF && !c.grey ? octree.GetLeafCount() : 0;
        list << c.name << ' ' << c.type << ' ' << c.dpiX << ' ' << c.dpiY << ' ' << c.grey << ' '
             << (c.quality == -1 ? 75 : c.quality) << ' ' << colours << '\n';

        // Our own reader sees the picture, grey where asked.
        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name));
        EXPECT_EQ(back.GetWidth(), 48);
        EXPECT_EQ(back.GetHeight(), 40);
        // True-colour TIFF files are JPEG-compressed.
        if (c.type == RIT_BMP || c.type == RIT_PNG || c.type == RIT_TGA || (c.type == RIT_TIF && c.grey)) {
            EXPECT_EQ(WorstDifference(DumpOf(back), want), 0);
        }
        if (c.grey) {
            EXPECT_TRUE(back.IsGrayScale());
        }
        if (c.type == RIT_GIF) {
            EXPECT_EQ(back.GetBpp(), 8);
        }
    }
    EXPECT_EQ(boxes.GetCount(), 0);
    // Smoothing reaches the encoder.
    EXPECT_NE(FileText("export_smooth.jpg"), FileText("export.jpg"));
}

// PNG files of flat pictures, of one row or one column, and of palettes keep
// every pixel, for our reader and for the oracle (added to its list).
TEST(DibExport, PngKeepsEveryPixelOfFlatAndNarrowPictures)
{
    const struct {
        const char* name;
        LONG width, height;
        DWORD bpp;
    } cases[] = {
        {"flat.png", 333, 77, 24}, {"dot.png", 1, 1, 24},   {"column.png", 1, 9, 24}, {"row.png", 13, 1, 24},
        {"flat8.png", 333, 77, 8}, {"flat4.png", 31, 5, 4}, {"flat1.png", 17, 3, 1},
    };
    std::ofstream list("exports.txt", std::ios::app);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage picture(c.width, c.height, c.bpp, RIT_PNG);
        PaintPicture(picture);
        std::remove(c.name);
        if (c.bpp == 24) {
            // The whole export path: picture, image, file.
            CDib dib;
            ASSERT_TRUE(dib.FromRasterImage(&picture));
            ASSERT_TRUE(dib.Export(c.name, RIT_PNG, 96, 96, 0, -1, -1));
        } else {
            ASSERT_TRUE(picture.Save(c.name, RIT_PNG));
        }
        const PixelDump want = DumpOf(picture);
        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name));
        EXPECT_EQ(WorstDifference(DumpOf(back), want), 0);
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", want));
        list << c.name << ' ' << RIT_PNG << " 96 96 0 75 0\n";
    }
}

// A small diagram of GDI calls: a filled, framed box, a slanted line in a
// colour of its own and a few single pixels, on what the DC holds.
void DrawSmallDiagram(CDC& dc)
{
    CBrush fill(RGB(204, 229, 255));
    CPen line(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush* pOldBrush = dc.SelectObject(&fill);
    const POINT box[4] = {{4, 3}, {30, 3}, {30, 17}, {4, 17}};
    dc.Polygon(box, 4);
    CPen* pOldPen = dc.SelectObject(&line);
    const POINT slant[3] = {{0, 22}, {36, 0}, {36, 22}};
    dc.Polyline(slant, 3);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    for (int x = 0; x < 37; x += 9)
        dc.SetPixel(x, 20, RGB(255, 0, x * 7));
}

// The canvas that a drawing is exported through gives the pixels that a
// bitmap compatible with the screen gets, white where nothing is drawn and
// with row padding left zero; its picture goes to the writers as it is (the
// PNG is added to the oracle's list) and keeps its memory through the
// image operations that move pictures between images.
TEST(DibExport, ARasterCanvasHoldsWhatAScreenBitmapGets)
{
    const LONG width = 37, height = 23; // rows of 111 bytes and one of padding
    CRasterCanvas canvas(width, height, RIT_PNG);
    ASSERT_TRUE(canvas.IsValid());
    DrawSmallDiagram(*canvas.GetDC());
    std::unique_ptr<CRasterImage> image = canvas.TakeImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(canvas.IsValid());
    EXPECT_EQ(canvas.GetDC(), nullptr);
    EXPECT_FALSE(canvas.TakeImage());

    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
    ::ReleaseDC(nullptr, screen.Detach());
    CBitmap* pOld = memory.SelectObject(&bitmap);
    memory.PatBlt(0, 0, width, height, WHITENESS);
    DrawSmallDiagram(memory);
    memory.SelectObject(pOld);
    CRasterImage expected(RIT_BMP);
    ASSERT_TRUE(expected.CreateFromHBITMAP(static_cast<HBITMAP>(bitmap.GetSafeHandle())));

    EXPECT_EQ(image->GetType(), static_cast<DWORD>(RIT_PNG));
    EXPECT_EQ(image->GetBpp(), 24);
    const PixelDump drawn = DumpOf(*image);
    EXPECT_EQ(WorstDifference(drawn, DumpOf(expected)), 0);
    const RGBQUAD corner = image->GetPixelColor(0, height - 1); // the top left
    EXPECT_EQ(corner.rgbRed + corner.rgbGreen + corner.rgbBlue, 3 * 255);
    for (LONG y = 0; y < height; ++y)
        EXPECT_EQ(image->GetBits(y)[3 * width], 0) << "row " << y;

    std::remove("canvas.png");
    ASSERT_TRUE(image->Save("canvas.png", RIT_PNG));
    CRasterImage back;
    ASSERT_TRUE(back.Load("canvas.png"));
    EXPECT_EQ(WorstDifference(DumpOf(back), drawn), 0);
    ASSERT_TRUE(WriteDump("canvas.png.rgb", drawn));
    std::ofstream("exports.txt", std::ios::app) << "canvas.png " << RIT_PNG << " 96 96 0 75 0\n";

    // A copy, a move and a resampling (which moves a new picture in) each
    // leave one owner of each memory block.
    CRasterImage copy(*image, true, false);
    EXPECT_EQ(WorstDifference(DumpOf(copy), drawn), 0);
    // The packed forms put the rows after the header, wherever the picture
    // keeps them: a handle, and a BMP file.
    HGLOBAL hPacked = image->CopyToHandle();
    ASSERT_TRUE(hPacked);
    EXPECT_EQ(::GlobalSize(hPacked), image->GetDibSize());
    CRasterImage fromHandle;
    EXPECT_TRUE(fromHandle.CreateFromHandle(hPacked));
    ::GlobalFree(hPacked);
    EXPECT_EQ(WorstDifference(DumpOf(fromHandle), drawn), 0);
    std::remove("canvas.bmp");
    ASSERT_TRUE(image->Save("canvas.bmp", RIT_BMP));
    CRasterImage fromBmp;
    ASSERT_TRUE(fromBmp.Load("canvas.bmp"));
    EXPECT_EQ(WorstDifference(DumpOf(fromBmp), drawn), 0);
    CRasterImage moved(RIT_BMP);
    moved.Transfer(*image);
    EXPECT_FALSE(image->IsValid());
    image.reset();
    EXPECT_EQ(WorstDifference(DumpOf(moved), drawn), 0);
    ASSERT_TRUE(moved.Resample(width * 2, height * 2));
    EXPECT_EQ(moved.GetWidth(), width * 2);
}

// A picture drawn a band of rows at a time and streamed to the file is the
// file that the whole picture of a canvas gives, byte for byte, whether the
// bands divide the rows or not, are a single row, or hold the picture whole.
TEST(DibExport, APictureDrawnInBandsIsTheFileOfTheWholePicture)
{
    const LONG width = 37, height = 23;
    CRasterCanvas whole(width, height, RIT_PNG);
    ASSERT_TRUE(whole.IsValid());
    DrawSmallDiagram(*whole.GetDC());
    std::unique_ptr<CRasterImage> image = whole.TakeImage();
    ASSERT_TRUE(image && image->Save("whole.png", RIT_PNG));
    const Bytes expected = ReadBytes("whole.png");
    ASSERT_FALSE(expected.empty());

    for (LONG rows : {1, 5, 23, 100}) {
        SCOPED_TRACE(rows);
        CRasterBandCanvas canvas(width, height, rows);
        ASSERT_TRUE(canvas.IsValid());
        EXPECT_EQ(canvas.GetBandRows(), std::min(rows, height));
        LONG next = 0;
        std::remove("bands.png");
        ASSERT_TRUE(canvas.SavePng("bands.png", [&](CDC* pDC, const RECT& rcBand) {
            EXPECT_EQ(rcBand.top, next);
            EXPECT_EQ(rcBand.bottom, std::min(next + rows, height));
            EXPECT_EQ(rcBand.right, width);
            next = rcBand.bottom;
            DrawSmallDiagram(*pDC);
        }));
        EXPECT_EQ(next, height);
        EXPECT_TRUE(ReadBytes("bands.png") == expected);
    }
}

// The same at a size whose rows fill several of the pieces that the image
// data is deflated in, each on a thread of its own, with bands that divide
// neither the rows nor the pieces; outside readers read the file (added to
// the export list).
TEST(DibExport, ALargePictureDrawnInBandsIsTheFileOfTheWholePicture)
{
    const LONG width = 1500, height = 1500;
    const auto draw = [](CDC& dc) {
        for (int i = 0; i < 120; ++i) {
            CBrush fill(RGB(i * 37 % 256, 255 - i, i * 11 % 256));
            CPen line(PS_SOLID, i % 3, RGB(i * 5 % 256, 0, 255 - i * 2));
            CBrush* pOldBrush = dc.SelectObject(&fill);
            CPen* pOldPen = dc.SelectObject(&line);
            const int x = i * 97 % 1400, y = i * 61 % 1400;
            dc.Rectangle(x, y, x + 40 + i % 60, y + 30 + i % 50);
            const POINT slant[2] = {{x, y}, {(x * 7 + 300) % 1500, (y * 3 + 200) % 1500}};
            dc.Polyline(slant, 2);
            dc.SelectObject(pOldPen);
            dc.SelectObject(pOldBrush);
        }
    };
    CRasterCanvas whole(width, height, RIT_PNG);
    ASSERT_TRUE(whole.IsValid());
    draw(*whole.GetDC());
    std::unique_ptr<CRasterImage> image = whole.TakeImage();
    std::remove("large_whole.png");
    ASSERT_TRUE(image && image->Save("large_whole.png", RIT_PNG));
    const Bytes expected = ReadBytes("large_whole.png");
    ASSERT_FALSE(expected.empty());

    CRasterBandCanvas canvas(width, height, 71);
    ASSERT_TRUE(canvas.IsValid());
    std::remove("large_bands.png");
    ASSERT_TRUE(canvas.SavePng("large_bands.png", [&](CDC* pDC, const RECT&) { draw(*pDC); }));
    EXPECT_TRUE(ReadBytes("large_bands.png") == expected);
    ASSERT_TRUE(WriteDump("large_bands.png.rgb", DumpOf(*image)));
    std::ofstream("exports_large.txt") << "large_bands.png " << RIT_PNG << " 96 96 0 75 0\n";
}

// A drawing that throws in the middle of the bands leaves through the save
// as it came, the rows of the band before it written meanwhile, and the
// canvas draws and writes the whole picture again afterwards.
TEST(DibExport, ADrawingThatThrowsMidwayLeavesTheCanvasWhole)
{
    const LONG width = 37, height = 23;
    CRasterBandCanvas canvas(width, height, 5);
    ASSERT_TRUE(canvas.IsValid());
    int nBands = 0;
    EXPECT_THROW(canvas.SavePng("thrown.png",
                                [&](CDC* pDC, const RECT&) {
                                    if (++nBands == 3)
                                        throw 7;
                                    DrawSmallDiagram(*pDC);
                                }),
                 int);
    EXPECT_EQ(nBands, 3);

    CRasterCanvas whole(width, height, RIT_PNG);
    DrawSmallDiagram(*whole.GetDC());
    std::unique_ptr<CRasterImage> image = whole.TakeImage();
    ASSERT_TRUE(image && image->Save("whole.png", RIT_PNG));
    ASSERT_TRUE(canvas.SavePng("again.png", [](CDC* pDC, const RECT&) { DrawSmallDiagram(*pDC); }));
    EXPECT_TRUE(ReadBytes("again.png") == ReadBytes("whole.png"));
}

// Pictures without pixels or with too many, files that cannot be made and
// rows missing or beyond the picture all fail.
TEST(DibExport, BandsAndRowsThatCannotBeWrittenFail)
{
    const LONG sizes[][3] = {{0, 5, 5}, {5, 0, 5}, {5, 5, 0}, {-3, 5, 5}, {40000, 40000, 40000}};
    for (const auto& size : sizes) {
        CRasterBandCanvas canvas(size[0], size[1], size[2]);
        EXPECT_FALSE(canvas.IsValid());
        EXPECT_FALSE(canvas.SavePng("never.png", [](CDC*, const RECT&) {}));
    }
    CRasterBandCanvas canvas(4, 4, 2);
    EXPECT_FALSE(canvas.SavePng("no such folder/x.png", [](CDC*, const RECT&) {}));

    const BYTE row[12] = {};
    CPngRowWriter shortOne;
    ASSERT_TRUE(shortOne.Open("rows.png", 4, 2));
    EXPECT_TRUE(shortOne.WriteRow(row));
    EXPECT_FALSE(shortOne.Close());
    CPngRowWriter longOne;
    ASSERT_TRUE(longOne.Open("rows.png", 4, 2));
    EXPECT_FALSE(longOne.Open("rows.png", 4, 2));
    EXPECT_TRUE(longOne.WriteRow(row) && longOne.WriteRow(row));
    EXPECT_FALSE(longOne.WriteRow(row));
    EXPECT_TRUE(longOne.Close());
    CRasterImage back;
    EXPECT_TRUE(back.Load("rows.png"));
    EXPECT_EQ(back.GetWidth(), 4);
    EXPECT_FALSE(CPngRowWriter().Open("rows.png", 0, 2));
}

// A picture asked for at a size too large to hold is not written, and the
// user is told why instead of being left with no file and no word.
TEST(DibExport, APictureTooLargeToMakeSaysSo)
{
    CMessageBoxRecorder boxes;
    CRasterBandCanvas canvas(40, 30, 10);
    ASSERT_TRUE(canvas.IsValid());
    std::remove("huge.png");
    EXPECT_FALSE(canvas.Export("huge.png", RIT_PNG, 10000, 10000, 0, -1, -1, [](CDC*, const RECT&) {}));
    EXPECT_TRUE(FileText("huge.png").empty());
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetLastText().Find("The picture is too large: 10000 x 10000 pixels"), 0) << boxes.GetLastText();
    EXPECT_EQ(boxes.GetBoxes()[0].nType, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST(DibExport, ARasterCanvasOfNoPixelsOrTooManyIsInvalid)
{
    const struct {
        LONG width, height;
    } sizes[] = {{0, 5}, {5, 0}, {-3, 5}, {5, -3}, {40000, 40000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        CRasterCanvas canvas(size.width, size.height, RIT_PNG);
        EXPECT_FALSE(canvas.IsValid());
        EXPECT_EQ(canvas.GetDC(), nullptr);
        EXPECT_FALSE(canvas.TakeImage());
    }
}

TEST(DibExport, FailuresLeaveFilesAloneAndSayWhy)
{
    CDib dib;
    ASSERT_TRUE(MakeDib(dib));
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(WriteBytes("kept.bin", Bytes{'k', 'e', 'e', 'p'}));
    // Types outside the formats fail at once, without a box.
    for (int type : {9, -1, 1000})
        EXPECT_FALSE(dib.Export("kept.bin", type, 96, 96, 0, -1, -1));
    EXPECT_EQ(FileText("kept.bin"), "keep");
    EXPECT_EQ(boxes.GetCount(), 0);

    // Nothing to save.
    CDib empty;
    std::remove("empty.bmp");
    EXPECT_FALSE(empty.Export("empty.bmp", RIT_BMP, 96, 96, 0, -1, -1));
    EXPECT_TRUE(FileText("empty.bmp").empty());

    // The writer's own text, or the file's when it cannot be opened.
    const struct {
        const char* path;
        int type;
        const char* text;
    } failures[] = {
        {"export.pcx", RIT_PCX, "Unsupported operation for this format"},
        {"export.ico", RIT_ICO, "Can't save this image as icon"},
        {"no such folder/export.png", RIT_PNG, "Error writing file"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        boxes.Clear();
        EXPECT_FALSE(dib.Export(f.path, f.type, 96, 96, 0, -1, -1));
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_STREQ(boxes.GetLastText(), f.text);
        EXPECT_EQ(boxes.GetBoxes()[0].nType, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

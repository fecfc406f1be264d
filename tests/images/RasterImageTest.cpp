// The raster image itself: format choice, dispatch, conversions from global
// DIBs and bitmaps, palette and pixel access.
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char kUnsupported[] = "Unsupported operation for this format";

// A packed DIB in a global block: 40-byte header, optional masks or colour
// table, rows.
HGLOBAL PackedDib(LONG width, LONG height, WORD bpp, DWORD compression, DWORD clrUsed, const Bytes& middle,
                  const Bytes& rows)
{
    // Fields not set here stay zero, biSizeImage among them, so a reader has to work out the row
    // size from width and depth.
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bpp;
    bih.biCompression = compression;
    // Zero stands for the full table of the depth, 256 entries at 8 bits, as in the usual DIB
    // rule.
    bih.biClrUsed = clrUsed;
    // 3780 pixels per metre is 96 dpi (96 / 0.0254 = 3779.5, rounded up); the 8-bit case reads it
    // back through GetDpiX.
    bih.biXPelsPerMeter = 3780;
    // The block is sized by the bytes handed in, not by what the header claims, so a test can
    // build a DIB whose header promises more than the block holds.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof bih + middle.size() + rows.size());
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    std::memcpy(p, &bih, sizeof bih);
    // An empty vector may have no buffer at all: memcpy must not see it.
    if (!middle.empty())
        std::memcpy(p + sizeof bih, middle.data(), middle.size());
    if (!rows.empty())
        std::memcpy(p + sizeof bih + middle.size(), rows.data(), rows.size());
    // The handle goes back unlocked and belongs to the caller, who frees it with GlobalFree.
    GlobalUnlock(h);
    return h;
}

// Lays out each value low byte first, which serves both colour masks and table entries: 0xFF0000
// becomes 00 00 FF 00, and read as a blue, green, red, reserved entry that is pure red.
Bytes Le32s(std::initializer_list<DWORD> values)
{
    Bytes b;
    for (DWORD v : values)
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

// Takes red, green, blue in that order, although RGBQUAD stores blue first, and ignores
// rgbReserved.
bool SameRgb(RGBQUAD c, BYTE r, BYTE g, BYTE b) { return c.rgbRed == r && c.rgbGreen == g && c.rgbBlue == b; }

} // namespace

TEST(RasterImage, StartsEmptyWithTheDefaults)
{
    CRasterImage image(RIT_PNG);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_PNG));
    EXPECT_EQ(image.GetDpiX(), 72);
    // 72 dpi in pixels per metre: 72 / 0.0254 = 2834.6, rounded to 2835.
    EXPECT_EQ(image.GetHeader().biXPelsPerMeter, 2835);
    EXPECT_EQ(image.GetTransparentIndex(), -1);
    EXPECT_STREQ(image.GetLastError(), "");
    // The setter has to update the header as well as the stored value, because the header is what
    // the next check reads.
    image.SetDpiX(96);
    EXPECT_EQ(image.GetHeader().biXPelsPerMeter, 3780);
}

TEST(RasterImage, CreateRoundsTheDepthAndRefusesImpossibleSizes)
{
    // Depths between the stored ones go up to the next one, so 2 becomes 4 and 5 becomes 8; 0
    // becomes 1, and 32 comes down to 24, which has no palette.
    const struct {
        DWORD asked;
        WORD depth;
        DWORD entries;
    } depths[] = {{0, 1, 2}, {2, 4, 16}, {5, 8, 256}, {16, 24, 0}, {32, 24, 0}};
    for (const auto& d : depths) {
        CRasterImage image(5, 3, d.asked, RIT_BMP);
        EXPECT_EQ(image.GetBpp(), d.depth);
        EXPECT_EQ(image.GetPaletteSize(), d.entries);
        // Rows are padded to whole 32-bit words. Five pixels of 4 bits are 20 bits and take 4
        // bytes; five of 24 bits are 120 bits and take 16.
        EXPECT_EQ(image.GetEffWidth(), static_cast<LONG>((5 * d.depth + 31) / 32 * 4));
        // Header, table and three padded rows: at 8 bits that is 40 + 1024 + 3 * 8 = 1088 bytes.
        EXPECT_EQ(image.GetDibSize(), 40 + 4 * d.entries + 3 * image.GetEffWidth());
    }
    CRasterImage image;
    EXPECT_EQ(image.Create(10, -1, 8, RIT_BMP), nullptr);
    EXPECT_EQ(image.Create(0x7FFFFFFF, 0x7FFFFFFF, 24, RIT_BMP), nullptr);
    // Each side is reasonable here, but the product is 4,900,000,000 bytes. In 32 bits that would
    // wrap to 605,032,704 and look like a size that can be had.
    EXPECT_EQ(image.Create(70000, 70000, 8, RIT_BMP), nullptr);
    EXPECT_FALSE(image.IsValid());
}

TEST(RasterImage, LoadChoosesByExtensionAndTriesTheOthers)
{
    // The contents and the names are deliberately mismatched below: an icon under a .bmp name,
    // then a BMP with an upper-case extension and one with none.
    const Bytes icon = ReadBytes("fixtures/ico4_16.ico");
    const Bytes bmp = ReadBytes("fixtures/bmp8.bmp");
    ASSERT_TRUE(WriteBytes("icon_named.bmp", icon));
    ASSERT_TRUE(WriteBytes("UPPER.BMP", bmp));
    ASSERT_TRUE(WriteBytes("no_extension", bmp));
    ASSERT_TRUE(WriteBytes("junk.bmp", Bytes(100, 'x')));
    ASSERT_TRUE(WriteBytes("junk", Bytes(100, 'x')));

    CRasterImage image;
    // With false only the reader chosen by the extension is asked, so the icon data is refused;
    // true lets the other readers try, and GetType then tells which one took it.
    EXPECT_FALSE(image.Load("icon_named.bmp", false));
    EXPECT_STREQ(image.GetLastError(), "Not a BMP");
    EXPECT_TRUE(image.Load("icon_named.bmp", true));
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_ICO));

    EXPECT_TRUE(image.Load("UPPER.BMP", false));
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_BMP));
    // Without an extension no reader is chosen, so only the call that may try the others can
    // succeed.
    EXPECT_TRUE(image.Load("no_extension", false) == FALSE);
    EXPECT_TRUE(image.Load("no_extension", true));
    EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_BMP));

    // Nothing accepts it: the text of the reader the extension chose stays.
    CRasterImage junk;
    EXPECT_FALSE(junk.Load("junk.bmp", true));
    EXPECT_STREQ(junk.GetLastError(), "Not a BMP");
    EXPECT_FALSE(junk.IsValid());
    CRasterImage nameless;
    EXPECT_FALSE(nameless.Load("junk", true));
    EXPECT_STREQ(nameless.GetLastError(), "");

    CRasterImage missing;
    // A marker text: a file that cannot be opened must fail without touching the last error, so
    // the marker has to survive the call.
    missing.SetLastError("before");
    EXPECT_FALSE(missing.Load("does_not_exist.bmp", true));
    EXPECT_STREQ(missing.GetLastError(), "before");
}

TEST(RasterImage, FormatsWithoutACodecAreUnsupported)
{
    CRasterImage image(4, 4, 8, RIT_BMP);
    // The ul suffix gives 99 the same type as the DWORD casts; a braced list in a range-for needs
    // one common element type.
    for (DWORD type : {static_cast<DWORD>(RIT_PCX), static_cast<DWORD>(RIT_MNG), 99ul}) {
        // Reset in each round, so that the text left by the previous type cannot satisfy the
        // check.
        image.SetLastError("");
        EXPECT_FALSE(image.Save("unsupported.out", type));
        EXPECT_STREQ(image.GetLastError(), kUnsupported);
    }
    image.SetLastError("");
    EXPECT_FALSE(DecodeBytes(image, ReadBytes("fixtures/bmp8.bmp"), RIT_MNG));
    EXPECT_STREQ(image.GetLastError(), kUnsupported);
    EXPECT_TRUE(image.IsValid()) << "a failed decode keeps the picture";
    EXPECT_FALSE(image.Save("no_such_folder\\x.bmp", RIT_BMP));
}

TEST(RasterImage, WritersReportAFileThatRefusesBytes)
{
    // The file has to exist beforehand, because opening with "rb" does not create it.
    ASSERT_TRUE(WriteBytes("readonly.bin", Bytes(4, 0)));
    // Both writers take 16 x 16 at 4 bits, so a failure below comes from the stream and not from a
    // refusal of the picture.
    CRasterImage image(16, 16, 4, RIT_BMP);
    for (DWORD type : {static_cast<DWORD>(RIT_BMP), static_cast<DWORD>(RIT_ICO)}) {
        FILE* f = std::fopen("readonly.bin", "rb"); // every write fails
        ASSERT_NE(f, nullptr);
        image.SetLastError("");
        EXPECT_FALSE(image.Encode(f, type));
        EXPECT_STREQ(image.GetLastError(), "Error writing file");
        std::fclose(f);
    }
    CRasterImage deep(16, 16, 24, RIT_BMP);
    EXPECT_FALSE(deep.Save("deep.ico", RIT_ICO));
    EXPECT_STREQ(deep.GetLastError(), "Can't save this image as icon");
    // An icon directory entry keeps the width in a single byte, and 256 is the first width that
    // does not fit it as a plain number.
    CRasterImage wide(256, 16, 8, RIT_BMP);
    EXPECT_FALSE(wide.Save("wide.ico", RIT_ICO));
    EXPECT_STREQ(wide.GetLastError(), "Can't save this image as icon");
}

TEST(RasterImage, GlobalDibsOfEveryKindConvert)
{
    // 8 bits, 256 colours: the palette and the indices come across.
    Bytes table;
    // Entries are stored blue, green, red, reserved, so entry 200 is blue 200, green 55, red 7.
    for (int i = 0; i < 256; ++i)
        table.insert(table.end(), {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0});
    HGLOBAL h = PackedDib(3, 2, 8, BI_RGB, 0, table, Bytes{1, 2, 3, 0, 4, 5, 6, 0});
    CRasterImage image;
    ASSERT_TRUE(image.CreateFromHandle(h));
    // The block is freed before the picture is looked at, so the checks hold only if the image has
    // its own copy of the pixels. The later cases keep this order.
    GlobalFree(h);
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_EQ(image.GetDpiX(), 96);
    // Three indices and one padding byte make a row, and the bottom row is stored first, so (2, 1)
    // is the third byte of the second row.
    EXPECT_EQ(image.GetPixelIndex(2, 1), 6);
    EXPECT_TRUE(SameRgb(image.GetPaletteColor(200), 7, 55, 200));

    // 4 bits with a 3-entry table: the rows start behind those 3 entries.
    h = PackedDib(2, 1, 4, BI_RGB, 3, Le32s({0x0000FF, 0x00FF00, 0xFF0000}), Bytes{0x21, 0, 0, 0});
    ASSERT_TRUE(image.CreateFromHandle(h));
    GlobalFree(h);
    // The high half of 0x21 is the left pixel: index 2, which is red, then index 1, green. A
    // reader that assumed 16 entries would look for the rows 13 * 4 = 52 bytes too far on.
    EXPECT_TRUE(SameRgb(image.GetPixelColor(0, 0), 0xFF, 0, 0));
    EXPECT_TRUE(SameRgb(image.GetPixelColor(1, 0), 0, 0xFF, 0));
    // Entry 3 is not in the file's table and must come out black, not as bytes taken from the
    // rows.
    EXPECT_TRUE(SameRgb(image.GetPaletteColor(3), 0, 0, 0));

    // 16 bits: 5-6-5 fields, and plain rows taken as 5-5-5.
    h = PackedDib(2, 1, 16, BI_BITFIELDS, 0, Le32s({0xF800, 0x07E0, 0x001F}), Bytes{0xFF, 0xFF, 0x1F, 0x00});
    ASSERT_TRUE(image.CreateFromHandle(h));
    GlobalFree(h);
    EXPECT_EQ(image.GetBpp(), 24);
    // Each field lands in the top bits of its byte and the low bits stay zero, so full 5-bit
    // fields give 0xF8 and the full 6-bit green gives 0xFC, not 0xFF.
    EXPECT_TRUE(SameRgb(image.GetPixelColor(0, 0), 0xF8, 0xFC, 0xF8));
    EXPECT_TRUE(SameRgb(image.GetPixelColor(1, 0), 0, 0, 0xF8));
    h = PackedDib(1, 1, 16, BI_RGB, 0, Bytes(), Bytes{0xFF, 0x7F, 0, 0});
    ASSERT_TRUE(image.CreateFromHandle(h));
    GlobalFree(h);
    EXPECT_TRUE(SameRgb(image.GetPixelColor(0, 0), 0xF8, 0xF8, 0xF8));

    // 32 bits, plain and stored top row first.
    h = PackedDib(1, -2, 32, BI_RGB, 0, Bytes(), Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(image.CreateFromHandle(h));
    GlobalFree(h);
    // A negative height means the first stored row is the top one, y = 1 here. Its bytes 1, 2, 3
    // are blue, green, red, and the fourth is not part of the colour.
    EXPECT_TRUE(SameRgb(image.GetPixelColor(0, 1), 3, 2, 1));
    EXPECT_TRUE(SameRgb(image.GetPixelColor(0, 0), 7, 6, 5));

    // A handle smaller than its header says, and run-length DIBs, are refused.
    h = PackedDib(100, 100, 24, BI_RGB, 0, Bytes(), Bytes(30, 0));
    // The header asks for 100 rows of 300 bytes, 30000 in all, while the block was given 30.
    EXPECT_FALSE(image.CreateFromHandle(h));
    GlobalFree(h);
    h = PackedDib(4, 4, 8, BI_RLE8, 0, table, Bytes{0, 1});
    EXPECT_FALSE(image.CreateFromHandle(h));
    GlobalFree(h);
    EXPECT_FALSE(image.CreateFromHandle(nullptr));
}

TEST(RasterImage, CopiesHandlesAndBitmaps)
{
    CRasterImage image(3, 2, 8, RIT_GIF);
    image.SetDpiX(300);
    image.SetPaletteColor(9, 10, 20, 30);
    image.SetPixelIndex(1, 1, 9);
    HGLOBAL h = image.CopyToHandle();
    ASSERT_NE(h, nullptr);
    // The packed size is 40 + 1024 + 2 rows of 4 bytes = 1096.
    EXPECT_EQ(GlobalSize(h), image.GetDibSize());
    CRasterImage back;
    ASSERT_TRUE(back.CreateFromHandle(h));
    GlobalFree(h);
    EXPECT_TRUE(SameRgb(back.GetPixelColor(1, 1), 10, 20, 30));

    CRasterImage copy(image, true, false);
    EXPECT_EQ(copy.GetType(), static_cast<DWORD>(RIT_GIF));
    EXPECT_EQ(copy.GetPixelIndex(1, 1), 9);
    // The second argument decides whether the pixels come along; the palette comes either way, so
    // index 9 is gone from (1, 1) while entry 9 keeps its colour.
    CRasterImage paletteOnly(image, false, false);
    EXPECT_EQ(paletteOnly.GetPixelIndex(1, 1), 0);
    EXPECT_TRUE(SameRgb(paletteOnly.GetPaletteColor(9), 10, 20, 30));
    // The copy's header states the resolution it took, as a saved file will.
    EXPECT_EQ(paletteOnly.GetDpiX(), 300);
    // 300 / 0.0254 = 11811 pixels per metre.
    EXPECT_EQ(paletteOnly.GetHeader().biXPelsPerMeter, 11811);
    CRasterImage taker;
    // The picture is moved, not shared: the source is left empty.
    taker.Transfer(copy);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(taker.GetPixelIndex(1, 1), 9);

    HDC screen = GetDC(nullptr);
    // Made from the screen and not from the memory DC, whose initial bitmap is 1 bit deep and
    // would give a monochrome one.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 3);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    PatBlt(mem, 0, 0, 4, 3, WHITENESS);
    SetPixel(mem, 0, 0, RGB(200, 100, 50)); // top-left: row 2 from the bottom
    // The bitmap must be out of the DC before its bits are read, since GetDIBits requires that,
    // and before DeleteObject, which fails on a selected bitmap.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    CRasterImage fromBitmap;
    ASSERT_TRUE(fromBitmap.CreateFromHBITMAP(bmp));
    DeleteObject(bmp);
    EXPECT_EQ(fromBitmap.GetBpp(), 24);
    EXPECT_TRUE(SameRgb(fromBitmap.GetPixelColor(0, 2), 200, 100, 50));
    EXPECT_TRUE(SameRgb(fromBitmap.GetPixelColor(3, 0), 255, 255, 255));
    // A null bitmap counts as success and empties the image, so the return value alone does not
    // tell whether there is a picture.
    EXPECT_TRUE(fromBitmap.CreateFromHBITMAP(nullptr));
    EXPECT_FALSE(fromBitmap.IsValid());

    // A resource that is there but no picture: read through a temporary
    // file, which is gone afterwards.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // Counts the matching files in the temporary folder. The count is compared before and after,
    // not with zero, as other files of that pattern may already lie there.
    auto temporaries = [&] {
        int n = 0;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((std::string(folder) + "IMG*.tmp").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            // FindFirstFileA has already delivered the first match, so it is counted before the
            // next one is asked for.
            do
                ++n;
            while (FindNextFileA(find, &found));
            FindClose(find);
        }
        return n;
    };
    const int before = temporaries();
    CRasterImage version;
    // Needs a version resource with id 1 in the test program. Without it the handle would be null,
    // and the text would be the one of the missing resource below.
    EXPECT_FALSE(version.LoadResource(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION), RIT_BMP));
    EXPECT_STREQ(version.GetLastError(), "Not a BMP");
    EXPECT_EQ(temporaries(), before);

    CRasterImage noResource;
    EXPECT_FALSE(noResource.LoadResource(FindResourceA(nullptr, "NO_SUCH_PICTURE", RT_RCDATA), RIT_BMP));
    EXPECT_STREQ(noResource.GetLastError(), "Unable to load resource!");
}

TEST(RasterImage, PaletteAndPixelAccess)
{
    CRasterImage image(9, 2, 4, RIT_BMP);
    // RGBQUAD is filled blue first, so this is red 30, green 20, blue 10. SetPaletteColor takes
    // red first, which makes entry 3 the same colour as entry 0.
    const RGBQUAD twice = {10, 20, 30, 0};
    image.SetPalette(&twice, 1);
    image.SetPaletteColor(3, 30, 20, 10);
    image.SetPaletteColor(5, 200, 0, 0);
    EXPECT_EQ(image.GetNearestIndex(RGBQUAD{10, 20, 30, 0}), 0) << "the first of two equal entries";
    EXPECT_EQ(image.GetNearestIndex(RGBQUAD{12, 21, 29, 0}), 0);
    // Red 180, green 10, blue 0 is in no entry set here; the nearest is entry 5 with red 200, so
    // that index is stored.
    image.SetPixelColor(8, 1, RGBQUAD{0, 10, 180, 0});
    EXPECT_EQ(image.GetPixelIndex(8, 1), 5);
    EXPECT_EQ(image.GetPixelIndex(7, 1), 0);
    EXPECT_EQ(image.GetPixelIndex(100, 1), 0) << "outside, no transparent index";
    image.SetTransparentIndex(5);
    // Outside the picture the transparent index is returned once there is one, and 0 before that.
    EXPECT_EQ(image.GetPixelIndex(-1, 0), 5);
    EXPECT_TRUE(image.IsTransparent(8, 1));
    // Pixels and palette entries are exchanged together: pixels of 5 become 0 and those of 0
    // become 5, while the colours change places too, so the picture looks the same.
    image.SwapIndex(5, 0);
    EXPECT_EQ(image.GetPixelIndex(8, 1), 0);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 5);
    EXPECT_TRUE(SameRgb(image.GetPaletteColor(0), 200, 0, 0));

    CRasterImage grey(2, 2, 8, RIT_BMP);
    EXPECT_FALSE(grey.IsGrayScale());
    grey.SetGrayPalette();
    EXPECT_TRUE(grey.IsGrayScale());
    CRasterImage four(2, 2, 4, RIT_BMP);
    four.SetGrayPalette();
    EXPECT_TRUE(SameRgb(four.GetPaletteColor(15), 255, 255, 255));
    // Sixteen greys are spread over 0 to 255 in steps of 255 / 15 = 17.
    EXPECT_TRUE(SameRgb(four.GetPaletteColor(1), 17, 17, 17));

    CRasterImage one(10, 1, 1, RIT_BMP);
    one.SetPixelIndex(9, 0, 1);
    // The leftmost pixel is the highest bit, so pixel 9 is the second bit of the second byte,
    // 0x40.
    EXPECT_EQ(one.GetBits()[1], 0x40);
    EXPECT_TRUE(one.AlphaCreate());
    one.AlphaSetPixel(0, 0, 9);
    one.AlphaMirror();
    // Mirroring sends column x to width - 1 - x, so the value set at 0 turns up at 9; column 10 is
    // outside and reads as 0.
    EXPECT_EQ(one.AlphaGetPixel(9, 0), 9);
    EXPECT_EQ(one.AlphaGetPixel(10, 0), 0);
}

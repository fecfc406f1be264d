// JPEG, PNG and TIFF files made by outside encoders read with the pixels PIL
// reads from them; the files we write read back here and are left for the
// Linux-side oracle (PIL, identify and tiffinfo).
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const std::string kDir = "codec_fixtures/";

// One line of the fixture list: a file name and the largest difference from its dump that still
// passes.
struct Listed {
    std::string name;
    int tolerance;
};

std::vector<Listed> CodecFixtures()
{
    std::vector<Listed> names;
    // The path is relative, so the tests must run from the directory that holds codec_fixtures. A
    // list that cannot be opened gives an empty vector, not an error.
    std::ifstream list(kDir + "list.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream in(line);
        Listed l;
        // A line without both a name and a number, such as a blank one, is passed over.
        if (in >> l.name >> l.tolerance)
            names.push_back(l);
    }
    return names;
}

// The alpha plane as a dump of one byte a pixel, top row first.
Bytes AlphaOf(const CRasterImage& image)
{
    Bytes a;
    // Row 0 is the bottom row of a picture, so y counts down to put the top row first, as the
    // dumps have it.
    for (LONG y = image.GetHeight() - 1; y >= 0; --y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            a.push_back(image.AlphaGetPixel(x, y));
    return a;
}

enum class Palette {
    colour,
    grey,     // the even grey ramp of the depth
    inverted, // the same ramp from white down
};

// A picture of any depth filled from a fixed pattern; 24-bit pictures get a
// smooth one, which JPEG keeps close.
void Fill(CRasterImage& image, Palette kind = Palette::colour)
{
    // Zero for a 24-bit picture, which has no palette; further down this chooses between writing
    // indices and writing colours.
    const DWORD entries = image.GetPaletteSize();
    if (kind != Palette::colour) {
        image.SetGrayPalette();
        // Swaps entries from both ends towards the middle and stops halfway, as going on would
        // swap them back: 16 entries take 8 swaps, 2 entries take one. It runs before the pixels
        // are set, so they are drawn through the finished ramp.
        for (DWORD i = 0; kind == Palette::inverted && i < entries / 2; ++i)
            image.SwapIndex(static_cast<BYTE>(i), static_cast<BYTE>(entries - 1 - i));
    } else
        for (DWORD i = 0; i < entries; ++i)
            image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i * 11),
                                  static_cast<BYTE>(i * 91 + 7));
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x) {
            // Gives runs of two equal pixels that shift from row to row, and the remainder keeps
            // the index inside the palette: with 16 entries, x 10 and y 5 give 5 + 15 = 20, so
            // index 4.
            if (entries)
                image.SetPixelIndex(x, y, static_cast<BYTE>((x / 2 + y * 3) % entries));
            else
                image.SetPixelColor(
                    x, y,
                    RGBQUAD{static_cast<BYTE>(x * 6), static_cast<BYTE>(y * 9), static_cast<BYTE>((x + y) * 3), 0});
        }
}

} // namespace

TEST(CodecFiles, OutsideEncodersReadAsPilReadsThem)
{
    const auto fixtures = CodecFixtures();
    // Without this an absent list would let the loop run zero times and the test pass.
    ASSERT_GE(fixtures.size(), 30u) << "codec_fixtures/list.txt is missing or short";
    for (const Listed& f : fixtures) {
        SCOPED_TRACE(f.name);
        CRasterImage image;
        // With false, only the reader chosen by the name is tried, so a file that its own reader
        // cannot take fails here and is not rescued by another.
        ASSERT_TRUE(image.Load((kDir + f.name).c_str(), false)) << image.GetLastError();
        EXPECT_LE(WorstDifference(DumpOf(image), ReadDump(kDir + f.name + ".rgb")), f.tolerance);
        // An empty alpha dump stands for a fixture without alpha, and the picture must then report
        // none either.
        const PixelDump alpha = ReadDump(kDir + f.name + ".alpha");
        EXPECT_EQ(image.HasAlpha(), !alpha.rgb.empty());
        if (!alpha.rgb.empty()) {
            EXPECT_TRUE(AlphaOf(image) == alpha.rgb);
        }
    }
}

TEST(CodecFiles, DepthsPalettesAndTransparencyOfTheReadPictures)
{
    // What the reader should make of each file. Depths with no match in memory are changed: 16-bit
    // samples come back as 8 bits each, 2-bit PNGs as 4 bits a pixel and a 2-bit TIFF as 8. A
    // transparentIndex of -1 means that no palette entry is the transparent one.
    struct Case {
        const char* name;
        DWORD type;
        WORD bpp;
        bool alpha;
        LONG transparentIndex;
    } cases[] = {
        {"jpeg_rgb.jpg", RIT_JPG, 24, false, -1},
        {"jpeg_grey.jpg", RIT_JPG, 8, false, -1},
        {"jpeg_cmyk.jpg", RIT_JPG, 24, false, -1},
        {"png_rgb16.png", RIT_PNG, 24, false, -1},
        {"png_grey16.png", RIT_PNG, 8, false, -1},
        {"png_grey2.png", RIT_PNG, 4, false, -1},
        {"png_pal2.png", RIT_PNG, 4, false, -1},
        {"png_pal1.png", RIT_PNG, 1, false, -1},
        {"png_rgba.png", RIT_PNG, 24, true, -1},
        {"png_ga16.png", RIT_PNG, 24, true, -1},
        {"png_trns0.png", RIT_PNG, 4, false, 0},
        {"tif_bw_fax3.tif", RIT_TIF, 1, false, -1},
        {"tif_grey4.tif", RIT_TIF, 4, false, -1},
        {"tif_pal8.tif", RIT_TIF, 8, false, -1},
        {"tif_grey16.tif", RIT_TIF, 8, false, -1},
        {"tif_cmyk.tif", RIT_TIF, 24, false, -1},
        {"tif_rgb_jpeg.tif", RIT_TIF, 24, false, -1},
        {"tif_grey2.tif", RIT_TIF, 8, false, -1},
        {"tif_pal1.tif", RIT_TIF, 8, false, -1},
        // Tiled files keep the depths of their strip-made sources.
        {"tif_pal4_tiled_none.tif", RIT_TIF, 4, false, -1},
        {"tif_bw_black_tiled_none.tif", RIT_TIF, 1, false, -1},
        {"tif_pal8_tiled_packbits.tif", RIT_TIF, 8, false, -1},
        {"tif_grey16_tiled_none.tif", RIT_TIF, 8, false, -1},
        {"tif_rgb_tiled_none.tif", RIT_TIF, 24, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        ASSERT_TRUE(image.Load((kDir + c.name).c_str(), false)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), c.type);
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        EXPECT_EQ(image.GetTransparentIndex(), c.transparentIndex);
    }
    CRasterImage grey;
    ASSERT_TRUE(grey.Load((kDir + "jpeg_grey.jpg").c_str(), false));
    EXPECT_EQ(grey.GetPaletteSize(), 256u);
    EXPECT_TRUE(grey.IsGrayScale());
    EXPECT_EQ(grey.GetDpiX(), 72);

    // A table of several entries is kept in the palette's spare bytes.
    CRasterImage many;
    // Loads a palette picture with several degrees of transparency, which a single transparent
    // index could not express; that is why the index is expected to stay at -1.
    ASSERT_TRUE(many.Load((kDir + "png_trns_many.png").c_str(), false));
    EXPECT_TRUE(many.HasPaletteAlpha());
    EXPECT_EQ(many.GetTransparentIndex(), -1);
    // Entries 0 to 3 have their own alpha, 4 and 5 are fully opaque.
    const BYTE want[] = {0, 64, 128, 200, 255, 255};
    for (BYTE i = 0; i < 6; ++i)
        EXPECT_EQ(many.GetPaletteColor(i).rgbReserved, want[i]) << int(i);

    // Written again, the table goes with it; the oracle reads the alpha of
    // every pixel from it.
    ASSERT_TRUE(many.Save("trns_many.png", RIT_PNG));
    CRasterImage again;
    ASSERT_TRUE(again.Load("trns_many.png", false));
    EXPECT_TRUE(again.HasPaletteAlpha());
    EXPECT_EQ(again.GetPaletteColor(3).rgbReserved, 200);
    PixelDump alpha;
    alpha.width = many.GetWidth();
    alpha.height = many.GetHeight();
    // The alpha of this picture sits in its palette and not in a plane, so it is taken from the
    // colour of each pixel, top row first.
    for (LONG y = many.GetHeight() - 1; y >= 0; --y)
        for (LONG x = 0; x < many.GetWidth(); ++x)
            alpha.rgb.push_back(many.GetPixelColor(x, y).rgbReserved);
    ASSERT_TRUE(WriteDump("trns_many.png.alpha", alpha));
    ASSERT_TRUE(WriteDump("trns_many.png.rgb", DumpOf(many)));
    // A list of its own, because opening codecs_written.txt here would wipe what the test of
    // written pictures puts there, or be wiped by it.
    std::ofstream("codecs_written_more.txt") << "trns_many.png 0\n";
}

TEST(CodecFiles, TiffPagesResolutionAndLzw)
{
    // Width and height of each page; no two pages share a size, so loading the wrong page shows at
    // once.
    const LONG sizes[3][2] = {{37, 21}, {20, 10}, {9, 7}};
    for (LONG page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        CRasterImage image(RIT_TIF);
        // The page has to be chosen before Load, which decodes just that one while still reporting
        // the count of all three.
        image.SetFrame(page);
        ASSERT_TRUE(image.Load((kDir + "tif_pages.tif").c_str(), false)) << image.GetLastError();
        EXPECT_EQ(image.GetFrameCount(), 3);
        EXPECT_EQ(image.GetWidth(), sizes[page][0]);
        EXPECT_EQ(image.GetHeight(), sizes[page][1]);
        // PIL takes the high byte of the colour map's 16-bit values, we scale them.
        EXPECT_LE(WorstDifference(DumpOf(image), ReadDump(kDir + "tif_pages.tif." + std::to_string(page) + ".rgb")),
                  page == 1 ? 1 : 0);
        if (page == 0) {
            EXPECT_EQ(image.GetDpiX(), 150);
            EXPECT_EQ(image.GetDpiY(), 150);
        }
    }
    // Pages count from 0, so 3 is the first one past the end. Load must fail with a message and
    // not fall back to another page.
    CRasterImage beyond(RIT_TIF);
    beyond.SetFrame(3);
    EXPECT_FALSE(beyond.Load((kDir + "tif_pages.tif").c_str(), false));
    EXPECT_STREQ(beyond.GetLastError(), "Error: page not present in TIFF file");

    CRasterImage lzw;
    // An LZW file is refused with this exact text, and the object must not be left holding a
    // half-made picture.
    EXPECT_FALSE(lzw.Load((kDir + "tif_lzw.tif").c_str(), false));
    EXPECT_STREQ(lzw.GetLastError(), "LZW compression is no longer supported due to Unisys patent enforcement");
    EXPECT_FALSE(lzw.IsValid());
}

TEST(CodecFiles, WrittenPicturesReadBackAndAreLeftForTheOracle)
{
    // One picture to write. The tolerance serves twice: for the comparison here and, through the
    // list file, for the oracle. The 24-bit TIFF needs 12 because it is compressed as JPEG inside.
    struct Case {
        const char* name;
        WORD bpp;
        Palette palette;
        DWORD type;
        int tolerance;           // JPEG loses a little
        const char* tiffNeedles; // what tiffinfo must say, ';' between
    } cases[] = {
        {"out24.jpg", 24, Palette::colour, RIT_JPG, 12, nullptr},
        {"out8grey.jpg", 8, Palette::grey, RIT_JPG, 8, nullptr},
        {"out1.png", 1, Palette::colour, RIT_PNG, 0, nullptr},
        {"out4.png", 4, Palette::colour, RIT_PNG, 0, nullptr},
        {"out8.png", 8, Palette::colour, RIT_PNG, 0, nullptr},
        {"out24.png", 24, Palette::colour, RIT_PNG, 0, nullptr},
        {"out1.tif", 1, Palette::grey, RIT_TIF, 0, "CCITT Group 3;min-is-black"},
        {"out1white.tif", 1, Palette::inverted, RIT_TIF, 0, "CCITT Group 3;min-is-white"},
        {"out4.tif", 4, Palette::colour, RIT_TIF, 0, "Compression Scheme: None;palette color"},
        {"out4grey.tif", 4, Palette::grey, RIT_TIF, 0, "Compression Scheme: None;min-is-black"},
        {"out8.tif", 8, Palette::colour, RIT_TIF, 0, "PackBits;palette color"},
        {"out8grey.tif", 8, Palette::grey, RIT_TIF, 0, "PackBits;min-is-black"},
        {"out24.tif", 24, Palette::colour, RIT_TIF, 12, "Compression Scheme: JPEG;RGB color"},
    };
    // Each line is a name and a tolerance, the same layout as the fixture list.
    std::ofstream list("codecs_written.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 37 pixels make awkward rows: at 1 bit they fill four bytes and 5 bits of a fifth, at 24
        // bits they take 111 bytes, which is no multiple of four. Mistakes in row padding
        // therefore show.
        CRasterImage image(37, 21, c.bpp, RIT_BMP);
        Fill(image, c.palette);
        // The two resolutions differ so that a writer which swaps them is caught.
        image.SetDpiX(96);
        image.SetDpiY(150);
        ASSERT_TRUE(image.Save(c.name, c.type)) << image.GetLastError();
        // This dump holds the source pixels, not what the file gives back, so the loss of a JPEG
        // is measured against the picture as drawn.
        const PixelDump want = DumpOf(image);
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", want));
        list << c.name << " " << c.tolerance << "\n";
        if (c.tiffNeedles) {
            std::ofstream needles(std::string(c.name) + ".tiffinfo");
            needles << "Resolution: 96, 150 pixels/inch;" << c.tiffNeedles;
        }

        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name, false)) << back.GetLastError();
        // JPEG keeps only 8-bit grey or 24-bit colour; the other formats must return the depth
        // they were given.
        EXPECT_EQ(back.GetBpp(), c.type == RIT_JPG ? (c.palette == Palette::grey ? 8 : 24) : c.bpp);
        EXPECT_LE(WorstDifference(DumpOf(back), want), c.tolerance);
        // Only TIFF is expected to bring back the 96 by 150 set above; JPEG and PNG pictures read
        // as 72 both ways.
        EXPECT_EQ(back.GetDpiX(), c.type == RIT_TIF ? 96 : 72);
        EXPECT_EQ(back.GetDpiY(), c.type == RIT_TIF ? 150 : 72);
    }

    // Transparency: a palette picture's transparent colour moves to index 0
    // (in the picture saved too); a 24-bit picture's key colour and alpha
    // plane become the file's alpha channel.
    CRasterImage keyed(37, 21, 4, RIT_BMP);
    Fill(keyed);
    keyed.SetTransparentIndex(5);
    // Entry 5 of the pattern is red 185, green 200 and blue 206 (462 less 256). It is copied now
    // because saving moves it to another index.
    const RGBQUAD key = keyed.GetPaletteColor(5);
    // Taken before Save, so the comparison after it proves that pixels and palette were renumbered
    // together and the picture looks the same.
    const PixelDump before = DumpOf(keyed);
    ASSERT_TRUE(keyed.Save("keyed4.png", RIT_PNG));
    EXPECT_EQ(keyed.GetTransparentIndex(), 0);
    EXPECT_EQ(keyed.GetPaletteColor(0).rgbRed, key.rgbRed);
    EXPECT_EQ(WorstDifference(DumpOf(keyed), before), 0);
    CRasterImage keyedBack;
    ASSERT_TRUE(keyedBack.Load("keyed4.png", false));
    EXPECT_EQ(keyedBack.GetTransparentIndex(), 0);
    ASSERT_TRUE(WriteDump("keyed4.png.rgb", before));
    list << "keyed4.png 0\n";

    CRasterImage rgba(37, 21, 24, RIT_BMP);
    Fill(rgba);
    ASSERT_TRUE(rgba.AlphaCreate());
    Bytes alpha;
    // Runs from the top row down, so that the vector has the order AlphaOf returns and the dump
    // needs.
    for (LONG y = 20; y >= 0; --y)
        for (LONG x = 0; x < 37; ++x) {
            // The value wraps in a byte: x 36 and y 20 give 272, stored as 16. The plane thus
            // holds many degrees of alpha, not just clear and opaque.
            rgba.AlphaSetPixel(x, y, static_cast<BYTE>(x * 7 + y));
            alpha.push_back(static_cast<BYTE>(x * 7 + y));
        }
    ASSERT_TRUE(rgba.Save("alpha24.png", RIT_PNG));
    CRasterImage rgbaBack;
    ASSERT_TRUE(rgbaBack.Load("alpha24.png", false));
    EXPECT_TRUE(AlphaOf(rgbaBack) == alpha);
    ASSERT_TRUE(WriteDump("alpha24.png.rgb", DumpOf(rgba)));
    PixelDump alphaDump;
    alphaDump.width = 37;
    alphaDump.height = 21;
    alphaDump.rgb = alpha;
    ASSERT_TRUE(WriteDump("alpha24.png.alpha", alphaDump));
    list << "alpha24.png 0\n";

    CRasterImage key24(37, 21, 24, RIT_BMP);
    Fill(key24);
    key24.SetTransparentIndex(0); // the key colour stays black
    ASSERT_TRUE(key24.Save("key24.png", RIT_PNG));
    EXPECT_FALSE(key24.HasAlpha()) << "saving leaves the picture as it was";
    CRasterImage key24Back;
    ASSERT_TRUE(key24Back.Load("key24.png", false));
    ASSERT_TRUE(key24Back.HasAlpha());
    for (LONG y = 0; y < 21; ++y)
        for (LONG x = 0; x < 37; ++x) {
            const RGBQUAD p = key24.GetPixelColor(x, y);
            // With this pattern and size only the pixel at 0,0 is black, as no product reaches 256
            // (the largest is 36 * 6 = 216). One pixel must come back clear and the rest opaque.
            const bool isKey = p.rgbRed == 0 && p.rgbGreen == 0 && p.rgbBlue == 0;
            EXPECT_EQ(key24Back.AlphaGetPixel(x, y), isKey ? 0 : 255) << x << "," << y;
        }
}

// A true-colour PNG is packed with the library's own settings: the zlib
// stream of its first data chunk says the default level (flag 2), not the
// fastest one, which wrote diagrams two to three times larger.
TEST(CodecFiles, TrueColourPngUsesTheDefaultCompression)
{
    CRasterImage image(200, 120, 24, RIT_BMP);
    Fill(image, Palette::colour);
    ASSERT_TRUE(image.Save("default_level.png", RIT_PNG)) << image.GetLastError();
    const Bytes file = ReadBytes("default_level.png");
    // Skips the 8-byte PNG signature; at then stands on the length field of the first chunk.
    size_t at = 8;
    // The ten bytes asked for are the length, the type and the two-byte zlib header, so the reads
    // below stay inside the file. If no IDAT turns up, the loop ends past that limit and the
    // ASSERT_LE fails.
    while (at + 10 <= file.size() && std::string(file.begin() + at + 4, file.begin() + at + 8) != "IDAT") {
        // Chunk lengths are big-endian and count the data alone; the 12 added covers length, type
        // and checksum. IHDR has 13 bytes of data, so the next chunk starts at 8 + 25 = 33.
        const size_t length = (size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        at += 12 + length;
    }
    ASSERT_LE(at + 10, file.size());
    // The second byte of the zlib header; its top two bits tell the compression level.
    const BYTE flags = file[at + 9];
    EXPECT_EQ(2, flags >> 6);
}

TEST(CodecFiles, JpegQualityAndColourRules)
{
    CRasterImage image(64, 48, 24, RIT_BMP);
    Fill(image);
    // Saved before SetJpegQuality is called, so this file has the default quality and the second
    // one, of the same picture, must be smaller.
    ASSERT_TRUE(image.Save("q75.jpg", RIT_JPG));
    image.SetJpegQuality(30);
    ASSERT_TRUE(image.Save("q30.jpg", RIT_JPG));
    EXPECT_LT(ReadBytes("q30.jpg").size(), ReadBytes("q75.jpg").size());

    CRasterImage colours(16, 16, 8, RIT_BMP);
    Fill(colours);
    // An 8-bit picture is accepted only when its palette is grey; this one has the coloured
    // pattern, and Save refuses it without converting.
    EXPECT_FALSE(colours.Save("colours.jpg", RIT_JPG));
    EXPECT_STREQ(colours.GetLastError(), "JPEG can save only RGB or GreyScale images");

    // A 1-bit picture whose palette is the identity is grey: its two values
    // are written one byte a pixel.
    CRasterImage bits(40, 3, 1, RIT_BMP);
    // Makes entry 1 the colour 1,1,1, so that each index equals its grey value.
    bits.SetPaletteColor(1, 1, 1, 1);
    for (LONG x = 0; x < 40; x += 2)
        bits.SetPixelIndex(x, 1, 1);
    ASSERT_TRUE(bits.Save("bits.jpg", RIT_JPG)) << bits.GetLastError();
    CRasterImage back;
    ASSERT_TRUE(back.Load("bits.jpg", false));
    EXPECT_EQ(back.GetBpp(), 8);
    EXPECT_EQ(back.GetWidth(), 40);
    // Row 0 was never drawn on and holds only zeros; the 2 leaves room for JPEG loss, which can
    // spread from the dotted row above it.
    for (LONG x = 0; x < 40; ++x)
        EXPECT_LE(back.GetPixelIndex(x, 0), 2) << x;
}

TEST(CodecFiles, WritersReportAFileThatRefusesBytes)
{
    WriteBytes("readonly.bin", Bytes{1});
    struct Case {
        // A null text means that the message is not compared; Encode must still return false.
        DWORD type;
        const char* text;
    } cases[] = {{RIT_JPG, ""}, {RIT_PNG, "Error saving PNG file"}, {RIT_TIF, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRasterImage image(37, 21, 24, RIT_BMP);
        Fill(image);
        // Opened for reading only, so the encoder gets a valid handle on which every write fails.
        FILE* f = std::fopen("readonly.bin", "rb");
        ASSERT_TRUE(f);
        EXPECT_FALSE(image.Encode(f, c.type));
        std::fclose(f);
        if (c.text) {
            EXPECT_STREQ(image.GetLastError(), c.text);
        }
    }
}

TEST(CodecFiles, NamesChooseTheFirstReaderAndOthersFollow)
{
    // The contents go under names that do not fit them, or fit only in upper case, or have no
    // extension.
    const Bytes jpeg = ReadBytes(kDir + "jpeg_rgb.jpg");
    ASSERT_TRUE(WriteBytes("photo.bmp", jpeg));
    ASSERT_TRUE(WriteBytes("PHOTO.JPG", jpeg));
    ASSERT_TRUE(WriteBytes("photo", ReadBytes(kDir + "tif_rgb.tif")));

    CRasterImage strict;
    // The name picks the BMP reader and false stops the search there, so its own error is the one
    // reported.
    EXPECT_FALSE(strict.Load("photo.bmp", false));
    EXPECT_STREQ(strict.GetLastError(), "Not a BMP");
    struct Case {
        const char* name;
        DWORD type;
    } cases[] = {{"photo.bmp", RIT_JPG}, {"PHOTO.JPG", RIT_JPG}, {"photo", RIT_TIF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        // With true the other readers get their turn, and GetType must name the format found in
        // the bytes: photo.bmp reports JPEG.
        ASSERT_TRUE(image.Load(c.name, true)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), c.type);
        EXPECT_EQ(image.GetWidth(), 37);
    }
}

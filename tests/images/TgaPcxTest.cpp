// TGA and PCX files: the layouts outside encoders never write, what we write
// (left for the oracle), and damaged or hostile files.
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Stores the low byte first, as both formats do, and keeps only the low 16 bits of the value.
void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A TGA header and the bytes behind it (identification, map, pixels).
Bytes MakeTga(int type, int depth, int width, int height, int descriptor, const Bytes& rest, int mapLength = 0,
              int mapBits = 0, int idLength = 0)
{
    // The header starts as zeros, so the fields not set below, such as the map's first entry and
    // the picture's origin, stay 0.
    Bytes b(18);
    b[0] = static_cast<unsigned char>(idLength);
    // The map flag follows from the length, so a file with map entries always announces them.
    b[1] = mapLength ? 1 : 0;
    b[2] = static_cast<unsigned char>(type);
    Put16(b, 5, mapLength);
    b[7] = static_cast<unsigned char>(mapBits);
    Put16(b, 12, width);
    Put16(b, 14, height);
    b[16] = static_cast<unsigned char>(depth);
    // The low four bits count the alpha bits of a pixel; 0x10 means right to left and 0x20 top row
    // first. With 0 the rows are stored bottom first.
    b[17] = static_cast<unsigned char>(descriptor);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// A PCX header (16-entry palette of greys 0, 17, 34...) and the coded data.
Bytes MakePcx(int bits, int planes, int width, int height, int lineBytes, const Bytes& data)
{
    Bytes b(128);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<unsigned char>(bits);
    // The header holds the last column and row, not the size: a width of 12 is stored as 11, with
    // the left and top edges at 0.
    Put16(b, 8, width - 1);
    Put16(b, 10, height - 1);
    // i / 3 gives the three bytes of an entry the same value, so entry 1 is 17, 17, 17 and entry
    // 15 is 255.
    for (int i = 0; i < 48; ++i)
        b[16 + i] = static_cast<unsigned char>(i / 3 * 17);
    b[65] = static_cast<unsigned char>(planes);
    // This counts the bytes of one line in one plane, so a full scan line is planes * lineBytes
    // long. The tests also pass values that do not fit the width.
    Put16(b, 66, lineBytes);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// One damaged file: the label shown in the trace, the bytes, and the exact error text the decoder
// must leave.
struct Failure {
    const char* what;
    Bytes file;
    const char* text;
};

void ExpectFailures(const std::vector<Failure>& cases, DWORD type)
{
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image for each case, so neither a text nor a picture from the case before can
        // answer the checks.
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, c.file, type));
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
    }
}

// Every cut of a fixture fails with one of the given texts.
void ExpectCutsFail(const char* name, DWORD type, std::initializer_list<std::string> texts)
{
    SCOPED_TRACE(name);
    const Bytes whole = ReadBytes(std::string("fixtures/") + name);
    // A tiny fixture would pass with hardly a cut made, so the size is checked first.
    ASSERT_GT(whole.size(), 150u);
    // Every length up to 200 is tried, to meet each header field, and then every ninth to keep
    // long files quick. The whole file is not among the cuts.
    for (size_t cut = 0; cut < whole.size(); cut += cut < 200 ? 1 : 9) {
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, Bytes(whole.begin(), whole.begin() + cut), type)) << "cut at " << cut;
        // The list holds std::string so that std::find compares the characters; with plain
        // pointers it would compare addresses.
        EXPECT_NE(std::find(texts.begin(), texts.end(), image.GetLastError()), texts.end())
            << "cut at " << cut << ": " << image.GetLastError();
    }
}

} // namespace

TEST(TgaFiles, DepthsPalettesAndAlpha)
{
    struct Case {
        const char* name;
        WORD bpp;
        bool alpha;
        bool grey;
    } cases[] = {{"tga8.tga", 8, false, false},       {"tga8_rle.tga", 8, false, false},
                 {"tga_grey.tga", 8, false, true},    {"tga_grey_rle.tga", 8, false, true},
                 {"tga24_rle.tga", 24, false, false}, {"tga32.tga", 24, true, false},
                 {"tga32_rle.tga", 24, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        ASSERT_TRUE(image.Load((std::string("fixtures/") + c.name).c_str(), false)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_TGA));
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        EXPECT_EQ(image.IsGrayScale(), c.grey);
        // A picture without an alpha channel answers 0, not 255, so callers have to ask HasAlpha
        // before they read 0 as transparent.
        EXPECT_EQ(image.AlphaGetPixel(36, 20), c.alpha ? 255 : 0);
    }

    // 32 bits: the fourth byte is alpha, and a mirrored picture's alpha is
    // mirrored with it. Rows top first, right to left.
    const Bytes px = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 11, 12, 13, 40};
    CRasterImage deep;
    // 0x30 sets top first and right to left, and 8 counts the alpha bits. The first stored pixel,
    // with alpha 10, therefore belongs at the top right, (1, 1), and the last at (0, 0).
    ASSERT_TRUE(DecodeBytes(deep, MakeTga(2, 32, 2, 2, 0x30 | 8, px), RIT_TGA)) << deep.GetLastError();
    EXPECT_EQ(deep.AlphaGetPixel(1, 1), 10);
    EXPECT_EQ(deep.AlphaGetPixel(0, 1), 20);
    EXPECT_EQ(deep.AlphaGetPixel(0, 0), 40);
    // The bytes of a pixel are blue, green, red, alpha, so the last one, 11, 12, 13, 40, has red
    // 13.
    EXPECT_EQ(deep.GetPixelColor(0, 0).rgbRed, 13);
    EXPECT_EQ(deep.GetPixelColor(1, 1).rgbBlue, 1);

    // 16 bits: 5-5-5 fields in the top bits of each byte; the attribute bit
    // is alpha when the descriptor counts one alpha bit.
    CRasterImage five(RIT_TGA);
    // Low byte first, the pixels are 0x7FFF and 0x801F: white with the attribute bit clear, and
    // blue with it set. The single alpha bit widens to 0 or 255.
    ASSERT_TRUE(DecodeBytes(five, MakeTga(2, 16, 2, 1, 1, Bytes{0xFF, 0x7F, 0x1F, 0x80}), RIT_TGA));
    EXPECT_EQ(five.GetBpp(), 24);
    const RGBQUAD white = five.GetPixelColor(0, 0), blue = five.GetPixelColor(1, 0);
    EXPECT_EQ(white.rgbRed, 0xF8);
    EXPECT_EQ(white.rgbGreen, 0xF8);
    EXPECT_EQ(blue.rgbBlue, 0xF8);
    EXPECT_EQ(blue.rgbGreen, 0);
    EXPECT_EQ(five.AlphaGetPixel(0, 0), 0);
    EXPECT_EQ(five.AlphaGetPixel(1, 0), 255);

    // A run-length packet may run on into the next row; a colour map longer
    // than 256 entries keeps its first 256.
    Bytes map;
    // Three bytes an entry, blue first, so entry 7 has blue 7 and red 248. The 44 entries past 256
    // are dropped, but their 132 bytes must still be skipped to reach the pixels.
    for (int i = 0; i < 300; ++i)
        map.insert(map.end(), {static_cast<unsigned char>(i), 0, static_cast<unsigned char>(255 - i)});
    // 0x82 repeats 7 three times, filling the first row and the start of the second; 0x00 brings
    // one literal pixel, 9. That makes all four pixels, and the last packet is surplus.
    map.insert(map.end(), {0x82, 7, 0x00, 9, 0x80, 255});
    CRasterImage runs;
    ASSERT_TRUE(DecodeBytes(runs, MakeTga(9, 8, 2, 2, 0, map, 300, 24), RIT_TGA)) << runs.GetLastError();
    // The rows are stored bottom first, while this list starts with the top row, so 7, 9 comes
    // before 7, 7.
    EXPECT_EQ(IndicesOf(runs), (std::vector<int>{7, 9, 7, 7}));
    EXPECT_EQ(runs.GetPaletteColor(255).rgbBlue, 255);
    EXPECT_EQ(runs.GetPaletteColor(7).rgbRed, 248);
}

TEST(TgaFiles, WrittenPicturesReadBackAndAreLeftForTheOracle)
{
    struct Case {
        const char* name;
        WORD bpp;
        bool alpha;
        // Exact sizes show the layout: an 18-byte header, 256 * 3 palette bytes at 8 bits, and
        // rows without padding, 37 bytes each and not 40.
        size_t size;
    } cases[] = {{"tgaout8.tga", 8, false, 18 + 768 + 37 * 21},
                 {"tgaout24.tga", 24, false, 18 + 37 * 21 * 3},
                 {"tgaout32.tga", 24, true, 18 + 37 * 21 * 4}};
    std::ofstream list("written_tga.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(37, 21, c.bpp, RIT_BMP);
        // Green falls by one from entry to entry, so no two entries are alike and a shifted or
        // reordered palette shows up when read back.
        for (int i = 0; i < 256; ++i)
            image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i),
                                  static_cast<BYTE>(i * 91 + 7));
        // The alpha channel is created only for the case that wants one; for the others the
        // condition is true without the call.
        ASSERT_TRUE(!c.alpha || image.AlphaCreate());
        for (LONG y = 0; y < 21; ++y)
            for (LONG x = 0; x < 37; ++x) {
                if (c.bpp == 8)
                    image.SetPixelIndex(x, y, static_cast<BYTE>(x * 7 + y * 11));
                else
                    image.SetPixelColor(
                        x, y,
                        RGBQUAD{static_cast<BYTE>(x * 6), static_cast<BYTE>(y * 9), static_cast<BYTE>((x ^ y) * 5), 0});
                image.AlphaSetPixel(x, y, static_cast<BYTE>(x * y));
            }
        ASSERT_TRUE(image.Save(c.name, RIT_TGA)) << image.GetLastError();
        // The dump holds the colours the picture had when saved, next to the file under the same
        // name, and the list names the files to be checked against such dumps.
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", DumpOf(image)));
        list << c.name << "\n";
        const Bytes b = ReadBytes(c.name);
        EXPECT_EQ(b.size(), c.size);
        // Byte 16 is the depth of a pixel: a 24-bit picture with alpha is written with four bytes
        // each, so it says 32.
        EXPECT_EQ(b[16], c.alpha ? 32 : c.bpp);

        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name, false)) << back.GetLastError();
        EXPECT_EQ(back.GetBpp(), c.bpp);
        EXPECT_EQ(WorstDifference(DumpOf(back), DumpOf(image)), 0);
        if (c.bpp == 8) {
            // Equal colours are not enough here, since a writer could renumber the palette and
            // still look right; the indices must be the same too.
            EXPECT_EQ(IndicesOf(back), IndicesOf(image));
            for (int i = 0; i < 256; ++i)
                EXPECT_EQ(back.GetPaletteColor(static_cast<BYTE>(i)).rgbGreen, 255 - i);
        }
        EXPECT_EQ(back.HasAlpha(), c.alpha);
        // The alpha was stored as a byte, so the corner holds 36 * 20 = 720, reduced to 208.
        EXPECT_EQ(back.AlphaGetPixel(36, 20), c.alpha ? 36 * 20 % 256 : 0);
    }

    // Sizes beyond 16 bits are not cut down to wrong ones.
    for (DWORD type : {RIT_TGA, RIT_GIF}) {
        // In a 16-bit field 70000 would become 4464, a believable but wrong width, so the writer
        // has to fail instead.
        CRasterImage wide(70000, 1, 8, RIT_BMP);
        // Confirms that the picture itself can be made, so the failure below belongs to the
        // writer.
        ASSERT_TRUE(wide.IsValid());
        EXPECT_FALSE(wide.Save("wide.bin", type));
        EXPECT_STREQ(wide.GetLastError(), "Error writing file");
    }
    for (WORD bpp : {1, 4}) {
        CRasterImage shallow(4, 4, bpp, RIT_BMP);
        EXPECT_FALSE(shallow.Save("shallow.tga", RIT_TGA));
        EXPECT_STREQ(shallow.GetLastError(), "Bit depth must be 8 or 24");
    }
}

TEST(DamagedTga, HostileHeadersAndDataFailWithTheirText)
{
    const char* kNot = "Not a TGA";
    const char* kCreate = "TGA Create failed";
    const char* kType = "Unknown TGA image type";
    const char* kCorrupt = "corrupted TGA";
    // Twelve bytes are just the pixels of a 2 x 2 picture at 24 bits, so the cases with a bad type
    // or depth do not fail for lack of data.
    const Bytes px(12, 7);
    // A packet byte below 0x80 announces that many literal pixels plus one: 0x03 promises four
    // pixels, 12 bytes, and only 4 follow. From 0x80 on, it repeats one pixel, so 0x82 covers
    // three of the four pixels and the data ends there.
    std::vector<Failure> cases = {
        {"empty file", Bytes(), kNot},
        {"short header", Bytes(17, 0), kNot},
        {"no image type", MakeTga(0, 24, 2, 2, 0, px), kType},
        {"image type 4", MakeTga(4, 24, 2, 2, 0, px), kType},
        {"image type 12", MakeTga(12, 24, 2, 2, 0, px), kType},
        {"zero width", MakeTga(2, 24, 0, 2, 0, px), kCreate},
        {"7 bits a pixel", MakeTga(2, 7, 2, 2, 0, px), kCreate},
        {"identification beyond the file", MakeTga(2, 24, 2, 2, 0, Bytes(5, 0), 0, 0, 200), kCorrupt},
        {"colour map cut off", MakeTga(1, 8, 2, 2, 0, Bytes(30, 0), 256, 24), kCorrupt},
        // Entry sizes the format does not define, with the file long enough
        // for the map they claim.
        {"colour map of 255-bit entries", MakeTga(1, 8, 2, 2, 0, Bytes(2 * 32 + 4, 0x41), 2, 255), kCorrupt},
        {"colour map of 64-bit entries", MakeTga(1, 8, 2, 2, 0, Bytes(2 * 8 + 4, 0x41), 2, 64), kCorrupt},
        {"colour map of 8-bit entries", MakeTga(1, 8, 2, 2, 0, Bytes(2 + 4, 0x41), 2, 8), kCorrupt},
        {"rows cut off", MakeTga(2, 24, 2, 2, 0, Bytes(11, 0)), kCorrupt},
        {"run-length rows cut off", MakeTga(10, 24, 2, 2, 0, Bytes{0x82, 1, 2, 3}), kCorrupt},
        {"literal packet cut off", MakeTga(10, 24, 2, 2, 0, Bytes{0x03, 1, 2, 3, 4}), kCorrupt},
        // 65535 x 65535 pixels that a few bytes cannot hold: never allocated.
        {"huge plain picture", MakeTga(2, 32, 65535, 65535, 0, px), kCorrupt},
        {"huge run-length picture", MakeTga(10, 32, 65535, 65535, 0, Bytes{0xFF, 1, 2, 3, 4}), kCorrupt},
    };
    ExpectFailures(cases, RIT_TGA);
    // A cut leaves the remaining bytes as they were, so it can only shorten the header or the
    // data; the texts for a bad type or size must not appear.
    for (const char* name : {"tga8.tga", "tga8_rle.tga", "tga24_rle.tga", "tga32_rle.tga", "tga24_top.tga"})
        ExpectCutsFail(name, RIT_TGA, {kNot, kCorrupt});
}

TEST(PcxFiles, DepthsOfTheReadPictures)
{
    // Two bits a pixel come out as 4, the next depth a picture can have, and four 1-bit planes are
    // joined into 4-bit indices.
    struct Case {
        const char* name;
        WORD bpp;
    } cases[] = {{"pcx1.pcx", 1}, {"pcx2_packed.pcx", 4}, {"pcx4_packed.pcx", 4}, {"pcx4_planes.pcx", 4},
                 {"pcx8.pcx", 8}, {"pcx8_netpbm.pcx", 8}, {"pcx24.pcx", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        ASSERT_TRUE(image.Load((std::string("fixtures/") + c.name).c_str(), false)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_PCX));
        EXPECT_EQ(image.GetBpp(), c.bpp);
    }
    // PCX can be read but not written, so even an ordinary 8-bit picture is refused.
    CRasterImage image(4, 4, 8, RIT_BMP);
    EXPECT_FALSE(image.Save("never.pcx", RIT_PCX));
    EXPECT_STREQ(image.GetLastError(), "Unsupported operation for this format");
}

TEST(PcxFiles, ShortLinesAndOddPlanes)
{
    // A line of one byte for a picture 12 pixels wide: the pixels it cannot
    // hold stay 0, and nothing is read beyond it.
    CRasterImage narrow;
    // Each line has the one byte 0x12 or 0x34, which is two 4-bit pixels, high half first; the
    // other ten columns have no data.
    ASSERT_TRUE(DecodeBytes(narrow, MakePcx(4, 1, 12, 2, 1, Bytes{0x12, 0x34}), RIT_PCX)) << narrow.GetLastError();
    EXPECT_EQ(IndicesOf(narrow),
              (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Lines of no bytes at all: a picture of index 0.
    CRasterImage empty;
    ASSERT_TRUE(DecodeBytes(empty, MakePcx(4, 1, 3, 2, 0, Bytes{}), RIT_PCX)) << empty.GetLastError();
    EXPECT_EQ(IndicesOf(empty), (std::vector<int>(6, 0)));
    // Two 1-bit planes make a 1-bit picture of the first plane's bits.
    CRasterImage two;
    // 0xA0 is 1010 0000, the pixels expected below. The second plane, 0x60, would set other pixels
    // if it were used.
    ASSERT_TRUE(DecodeBytes(two, MakePcx(1, 2, 8, 1, 1, Bytes{0xA0, 0x60}), RIT_PCX)) << two.GetLastError();
    EXPECT_EQ(two.GetBpp(), 1);
    EXPECT_EQ(IndicesOf(two), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));
    // Runs: 0xC3 repeats the next byte three times.
    CRasterImage runs;
    // The decoded bytes are red, green and blue of each line in turn, and a run may cross the
    // planes: 200 three times fills the top pixel. Bytes with both top bits set count as run
    // marks, so the value 0xC5 has to be written as a run of one, 0xC1 0xC5.
    ASSERT_TRUE(DecodeBytes(runs, MakePcx(8, 3, 1, 2, 1, Bytes{0xC3, 200, 0xC1, 0xC5, 9, 10}), RIT_PCX));
    EXPECT_EQ(runs.GetPixelColor(0, 1).rgbRed, 200);
    EXPECT_EQ(runs.GetPixelColor(0, 1).rgbBlue, 200);
    EXPECT_EQ(runs.GetPixelColor(0, 0).rgbRed, 0xC5);
    EXPECT_EQ(runs.GetPixelColor(0, 0).rgbBlue, 10);
}

TEST(DamagedPcx, HostileHeadersAndDataFailWithTheirText)
{
    // Takes the bytes by value and returns the changed copy, so good and palette stay whole for
    // the other cases and the calls can be nested.
    auto spoil = [](Bytes b, size_t at, unsigned char v) {
        b[at] = v;
        return b;
    };
    // Four pixels follow the 128-byte header, then 12, the mark in front of a 256-colour palette,
    // at offset 132. The palette itself is left out, which is the case "palette cut off".
    const Bytes good = MakePcx(8, 1, 2, 2, 2, Bytes{1, 2, 3, 4, 12});
    Bytes palette = good;
    // Adds the 768 palette bytes, all 5, and so completes the file that most of the spoiled ones
    // start from.
    palette.resize(palette.size() + 768, 5);
    // The small three-plane pictures of 2 x 1 need 3 * 2 = 6 decoded bytes. After five literal
    // ones, 0xC2 asks for two more where one is left. Setting byte 4, the left edge, to 9 puts it
    // past the right edge at 1.
    std::vector<Failure> cases = {
        {"empty file", Bytes(), "Can't read PCX image"},
        {"short header", Bytes(good.begin(), good.begin() + 127), "Can't read PCX image"},
        {"manufacturer 11", spoil(good, 0, 11), "Error: Not a PCX file"},
        {"encoding 0", spoil(good, 2, 0), "PCX file has unknown encoding scheme"},
        {"five 1-bit planes", MakePcx(1, 5, 8, 1, 1, Bytes(5, 0)), "Can't handle image with more than 4 planes"},
        {"3 bits a pixel", MakePcx(3, 1, 8, 1, 3, Bytes(3, 0)), "Can't handle bits per pixel image with planes."},
        {"8 bits in 2 planes", MakePcx(8, 2, 8, 1, 8, Bytes(16, 0)), "Can't handle bits per pixel image with planes."},
        {"no planes", MakePcx(1, 0, 8, 1, 1, Bytes(1, 0)), "Can't handle bits per pixel image with planes."},
        {"4 bits in 3 planes", MakePcx(4, 3, 2, 1, 1, Bytes(3, 0)), "Can't handle more than 1 bit per pixel"},
        {"repeat past the end", MakePcx(8, 3, 2, 1, 2, Bytes{1, 2, 3, 4, 5, 0xC2, 7}),
         "repeat count spans end of image"},
        {"data cut off", MakePcx(8, 3, 2, 1, 2, Bytes{1, 2, 3}), "corrupted PCX"},
        {"repeat value cut off", MakePcx(8, 3, 2, 1, 2, Bytes{1, 2, 3, 4, 5, 0xC1}), "corrupted PCX"},
        {"palette mark missing", spoil(palette, 132, 13), "bad color map signature"},
        {"palette cut off", good, "corrupted PCX"},
        {"right edge left of the left one", spoil(palette, 4, 9), "corrupted PCX"},
        // 65535 x 65535 pixels that a few bytes cannot hold: never allocated.
        {"huge picture", spoil(spoil(spoil(spoil(palette, 8, 0xFF), 9, 0xFF), 10, 0xFF), 11, 0xFF), "corrupted PCX"},
        // Lines of no bytes make a picture of any size out of nothing.
        {"10000 square of empty lines",
         [] {
             // With 0 bytes a line the data can never be too short, yet the size asks for 100
             // million pixels, so comparing the data with the line length alone would let it
             // through.
             Bytes b = MakePcx(8, 1, 10000, 10000, 0, Bytes{12});
             b.resize(b.size() + 768, 5);
             return b;
         }(),
         "corrupted PCX"},
    };
    ExpectFailures(cases, RIT_PCX);
    CRasterImage whole;
    // The unspoiled file must decode, which shows that the cases made from it fail because of the
    // bytes changed in them.
    ASSERT_TRUE(DecodeBytes(whole, palette, RIT_PCX)) << whole.GetLastError();
    EXPECT_EQ(IndicesOf(whole), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(whole.GetPaletteColor(200).rgbGreen, 5);

    // The header, the coded data and the palette mark have texts of their own, so which one
    // appears depends on where the cut falls.
    for (const char* name : {"pcx8.pcx", "pcx24.pcx", "pcx4_planes.pcx", "pcx1.pcx"})
        ExpectCutsFail(name, RIT_PCX, {"Can't read PCX image", "corrupted PCX", "bad color map signature"});
}

// Pictures made by outside encoders read with the pixels PIL reads from them,
// and pictures we write, left for the Linux-side oracle (PIL and ImageMagick).
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The path is relative to the working directory. A missing list gives an empty vector, not an
// error, so the caller has to check the count.
std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    std::ifstream list("fixtures/list.txt");
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// 16-bit pictures: we shift the fields to the top of each byte, PIL scales
// them to the full range, so the two differ by less than one field step.
int Tolerance(const std::string& name) { return name.rfind("bmp16", 0) == 0 ? 7 : 0; }

// Fills a picture of any depth from a fixed pattern.
void FillPattern(CRasterImage& image)
{
    const LONG width = image.GetWidth(), height = image.GetHeight();
    // Pictures without a palette report 0 entries, which skips the colour loop and selects direct
    // colours below.
    const DWORD entries = image.GetPaletteSize();
    // The casts keep the low byte, so the values wrap: entry 8 gets 8 * 37 = 296, stored as 40.
    for (DWORD i = 0; i < entries; ++i)
        image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i * 11),
                              static_cast<BYTE>(i * 91 + 7));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            // The remainder keeps the index inside the palette: at 1 bit, x = 4 and y = 1 give 2 +
            // 3 = 5, so index 1. Halving x makes neighbours equal in pairs.
            if (entries)
                image.SetPixelIndex(x, y, static_cast<BYTE>((x / 2 + y * 3) % entries));
            else
                image.SetPixelColor(
                    x, y,
                    RGBQUAD{static_cast<BYTE>(x * 6), static_cast<BYTE>(y * 9), static_cast<BYTE>((x ^ y) * 5), 0});
        }
}

} // namespace

TEST(PictureFiles, OutsideEncodersReadAsPilReadsThem)
{
    const auto names = FixtureNames();
    ASSERT_GE(names.size(), 20u) << "fixtures/list.txt is missing or short";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CRasterImage image;
        ASSERT_TRUE(image.Load(("fixtures/" + name).c_str(), false)) << image.GetLastError();
        // The tolerance of 7 is the gap at a full 5-bit field: 31 shifted up is 248, while scaling
        // gives 255. Other pictures must match exactly.
        EXPECT_LE(WorstDifference(DumpOf(image), ReadDump("fixtures/" + name + ".rgb")), Tolerance(name));
    }
}

TEST(PictureFiles, DepthsAndFormatsOfTheReadPictures)
{
    struct Case {
        const char* name;
        DWORD type;
        // The depth after loading, which may differ from the file's: bmp16_565.bmp is expected at
        // 24, while the run-length pictures keep their 4 or 8 bits.
        WORD bpp;
        LONG width;
    } cases[] = {
        {"bmp1.bmp", RIT_BMP, 1, 37},        {"rle4.bmp", RIT_BMP, 4, 37},          {"bmp8_rle.bmp", RIT_BMP, 8, 37},
        {"bmp16_565.bmp", RIT_BMP, 24, 37},  {"bmp32_fields.bmp", RIT_BMP, 24, 37}, {"os2_8.bmp", RIT_BMP, 8, 37},
        {"ico24_256.ico", RIT_ICO, 24, 256}, {"ico32_16.ico", RIT_ICO, 24, 16},     {"ico4_16.ico", RIT_ICO, 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        ASSERT_TRUE(image.Load((std::string("fixtures/") + c.name).c_str(), false));
        EXPECT_EQ(image.GetType(), c.type);
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(image.GetWidth(), c.width);
    }
}

TEST(PictureFiles, IconsGiveTheImageAskedFor)
{
    for (LONG frame : {0, 1}) {
        SCOPED_TRACE(frame);
        CRasterImage image(RIT_ICO);
        // The frame has to be set before Load, which reads just the one chosen.
        image.SetFrame(frame);
        ASSERT_TRUE(image.Load("fixtures/ico_two.ico", false));
        EXPECT_EQ(image.GetFrameCount(), 2);
        // The two images differ in depth, so this alone tells which was read.
        EXPECT_EQ(image.GetBpp(), frame ? 1 : 4);
        EXPECT_EQ(WorstDifference(DumpOf(image), ReadDump("fixtures/ico_two.ico." + std::to_string(frame) + ".rgb")),
                  0);
    }
    CRasterImage beyond(RIT_ICO);
    // Frames count from 0, so 2 is the first one past the end of a file with two.
    beyond.SetFrame(2);
    EXPECT_FALSE(beyond.Load("fixtures/ico_two.ico", false));
    EXPECT_FALSE(beyond.IsValid());
}

TEST(PictureFiles, WrittenPicturesReadBackAndAreLeftForTheOracle)
{
    struct Case {
        const char* name;
        // A width of 37 leaves rows that need padding to four bytes: 5 to 8 at 1 bit, 19 to 20 at
        // 4 bits, 37 to 40 at 8 bits and 111 to 112 at 24 bits.
        LONG width, height;
        WORD bpp;
        DWORD type;
    } cases[] = {
        {"out1.bmp", 37, 21, 1, RIT_BMP},   {"out4.bmp", 37, 21, 4, RIT_BMP}, {"out8.bmp", 37, 21, 8, RIT_BMP},
        {"out24.bmp", 37, 21, 24, RIT_BMP}, {"out1.ico", 37, 21, 1, RIT_ICO}, {"out4.ico", 16, 16, 4, RIT_ICO},
        {"out8.ico", 32, 32, 8, RIT_ICO},
    };
    std::ofstream list("written.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bpp, RIT_BMP);
        FillPattern(image);
        image.SetDpiX(96);
        image.SetDpiY(150);
        ASSERT_TRUE(image.Save(c.name, c.type)) << image.GetLastError();
        const PixelDump want = DumpOf(image);
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", want));
        // Listed only once picture and dump are both written, since a failed ASSERT above ends the
        // test first.
        list << c.name << "\n";

        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name, false)) << back.GetLastError();
        EXPECT_EQ(back.GetBpp(), c.bpp);
        EXPECT_EQ(WorstDifference(DumpOf(back), want), 0);
        // BMP headers hold pixels per metre, so 96 becomes about 3780 (96 / 0.0254 = 3779.5) and
        // must round back to 96. The two values differ so that swapped axes would show.
        if (c.type == RIT_BMP) {
            EXPECT_EQ(back.GetDpiX(), 96);
            EXPECT_EQ(back.GetDpiY(), 150);
        }
    }
}

TEST(PictureFiles, IconLayoutHasWordAlignedMaskRows)
{
    // 32 x 32 at 8 bits: 6 + 16 header and entry, 40 + 1024 header and
    // colours, 32 rows of 32 bytes, 32 mask rows of 4 bytes.
    CRasterImage image(32, 32, 8, RIT_BMP);
    FillPattern(image);
    ASSERT_TRUE(image.Save("layout.ico", RIT_ICO));
    const Bytes b = ReadBytes("layout.ico");
    ASSERT_EQ(b.size(), 22u + 40 + 1024 + 1024 + 128);
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[8], 0); // 256 colours do not fit the byte
    // The entry's size field, lowest byte first, at 8 bytes into the entry that follows the 6-byte
    // header. Here it is 2238 - 22 = 2216, or 0x08A8, stored as 0xA8, 0x08, 0, 0.
    const DWORD bytesInRes = b[14] | b[15] << 8 | b[16] << 16 | b[17] << 24;
    EXPECT_EQ(bytesInRes, b.size() - 22);
    // A 37-pixel wide picture needs 8 mask bytes a row, not 37 / 4 bits.
    CRasterImage odd(37, 3, 1, RIT_BMP);
    ASSERT_TRUE(odd.Save("odd.ico", RIT_ICO));
    // The terms are header and entry, bitmap header, two colours of 4 bytes, then three picture
    // rows and three mask rows. At 1 bit both kinds of row need 37 bits, so 5 bytes padded to 8,
    // and the file has 118 bytes.
    EXPECT_EQ(ReadBytes("odd.ico").size(), 22u + 40 + 8 + 3 * 8 + 3 * 8);
}

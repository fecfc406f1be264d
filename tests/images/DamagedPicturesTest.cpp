// Damaged and hostile picture files: each ends in FALSE with the reader's
// text, never a crash, an over-read or an allocation sized from the header.
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Feeds BMP and ICO readers byte buffers held in memory and checks how decoding ends. Files come
// from two sources: BMPs built field by field with MakeBmp, and fixtures read from disk, which are
// then cut short or altered. DecodeBytes runs a buffer through a CRasterImage, whose result, error
// text and validity are then compared with what the case expects. The BMP texts below are compared
// word for word, so they must match the reader's; rejected icons are expected to leave an empty
// text. A few tests decode sound data instead, pinning down pixels where runs overshoot or masks
// are absent.
const char kNotBmp[] = "Not a BMP";
const char kInfo[] = "Error reading BMP info";
const char kNoMemory[] = "Can't allocate memory";
const char kCompression[] = "compression type not supported";
const char kUnknown[] = "unknown compression";

// A BMP with a 40-byte header, a full colour table for its depth and the
// given row bytes; tests then spoil single fields.
Bytes MakeBmp(long width, long height, unsigned bpp, unsigned compression, const Bytes& rows)
{
    // Up to 8 bits the table has 2^bpp entries of 4 bytes: 8 bits give 256 entries and rows at 54
    // + 1024 = 1078, while 24 bits give none and rows at 54.
    const unsigned entries = bpp <= 8 ? 1u << bpp : 0;
    Bytes b(54 + 4 * entries);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, b.size() + rows.size());
    // The row offset is the buffer's size at this point, so this must run before the rows are
    // appended.
    Put32(b, 10, b.size());
    Put32(b, 14, 40);
    Put32(b, 18, width);
    // A negative height marks rows stored top first.
    Put32(b, 22, height);
    Put16(b, 26, 1);
    Put16(b, 28, bpp);
    Put32(b, 30, compression);
    Put32(b, 34, rows.size());
    for (unsigned i = 0; i < entries; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<unsigned char>(i);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Parentheses matter here: braces would make a list of two bytes, n and v, instead of n copies of
// v.
Bytes Repeat(size_t n, unsigned char v) { return Bytes(n, v); }

} // namespace

TEST(DamagedBmp, HostileHeadersFailWithTheirText)
{
    struct Case {
        const char* what;
        Bytes file;
        const char* text;
    };
    std::vector<Case> cases;
    // Takes the buffer by value, so the good file stays intact and each case differs from it in
    // one field. With wide false only two bytes are written, which keeps the neighbouring 16-bit
    // field as it was.
    auto spoil = [&](const char* what, Bytes b, size_t at, unsigned long v, const char* text, bool wide = true) {
        if (wide)
            Put32(b, at, v);
        else
            Put16(b, at, v);
        cases.push_back({what, b, text});
    };
    // Sound base: a row of 4 one-byte pixels needs no padding, so 2 rows take exactly the 8 bytes
    // given.
    const Bytes good = MakeBmp(4, 2, 8, 0, Repeat(8, 1));
    cases.push_back({"empty file", Bytes(), kNotBmp});
    cases.push_back({"short file header", Bytes(good.begin(), good.begin() + 10), kNotBmp});
    spoil("wrong type word", good, 0, 0x4D41, kNotBmp, false);
    // 16 bytes hold the 14-byte file header but only half of the 4-byte header size that follows.
    cases.push_back({"no info header", Bytes(good.begin(), good.begin() + 16), kInfo});
    spoil("header size 7", good, 14, 7, kInfo);
    spoil("header size beyond any kind", good, 14, 4000, kInfo);
    spoil("zero width", good, 18, 0, kNoMemory);
    spoil("negative width", good, 18, static_cast<unsigned long>(-4L), kNoMemory);
    // The most negative long has no positive counterpart, so turning it into a row count by
    // negation would overflow.
    spoil("most negative height", good, 22, static_cast<unsigned long>(LONG_MIN), kNoMemory);
    spoil("3 bits a pixel", good, 28, 3, kInfo, false);
    spoil("rows beyond the file", good, 10, 100000, kInfo);
    spoil("rows inside the header", good, 10, 20, kInfo);
    // Three rows need 12 bytes and the file has 8.
    spoil("more rows than the file holds", good, 22, 3, kInfo);
    spoil("JPEG inside a palette picture", good, 30, 4, kCompression);
    cases.push_back({"RLE4 code on 8-bit rows", MakeBmp(4, 2, 8, 2, Bytes{0, 1}), kCompression});
    cases.push_back({"RLE8 rows stored top first", MakeBmp(4, -2, 8, 1, Bytes{0, 1}), kCompression});
    // This and the next case carry all their row bytes (2 x 12 and 2 x 16), so only the pairing of
    // depth and compression can be refused.
    cases.push_back({"24 bits with RLE", MakeBmp(4, 2, 24, 1, Repeat(24, 0)), kUnknown});
    cases.push_back({"32 bits without fields", MakeBmp(4, 2, 32, 0, Repeat(32, 0)), kUnknown});
    // Compression 3 puts three colour masks after the 40-byte header, which is exactly where this
    // file ends.
    cases.push_back({"16 bits, masks cut off", MakeBmp(4, 2, 16, 3, Bytes()), kInfo});
    // Sizes that would need gigabytes: refused before anything is allocated.
    cases.push_back({"huge plain picture", MakeBmp(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, Repeat(16, 0)), kInfo});
    // Run-length rows have no size that follows from width and height, so a short file proves
    // nothing here; the 3.6 billion pixels themselves are refused, hence the memory text. The
    // plain pictures around it fail because their rows are missing.
    cases.push_back({"huge run-length picture", MakeBmp(60000, 60000, 8, 1, Bytes{0, 1}), kNoMemory});
    cases.push_back({"huge 16-bit picture", MakeBmp(40000, 40000, 16, 0, Repeat(64, 0)), kInfo});
    // The run fills row 0 and the row is ended, but the data stops with neither row 1 nor an end
    // mark.
    cases.push_back({"run-length data ends early", MakeBmp(4, 2, 8, 1, Bytes{4, 9, 0, 0}), kInfo});
    cases.push_back({"literal run cut off", MakeBmp(4, 2, 8, 1, Bytes{0, 4, 1, 2}), kInfo});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case, so that no text or picture left by an earlier one can
        // satisfy the checks.
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, c.file, RIT_BMP));
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
    }
}

TEST(DamagedBmp, RunsAndDeltasStopAtTheRowAndThePicture)
{
    // 8 x 3: a run of 255 on row 0, a literal run of 20 on row 1, a run of 2
    // on row 2, then a delta far beyond the picture, which ends it.
    Bytes rle = {255, 5, 0, 0, 0, 20};
    for (int i = 0; i < 20; ++i)
        rle.push_back(static_cast<unsigned char>(100 + i));
    // Ends row 1, paints two pixels of row 2, then moves 200 right and 200 up. The pair 7, 7
    // behind the delta would be another run and must leave no trace.
    rle.insert(rle.end(), {0, 0, 2, 9, 0, 2, 200, 200, 7, 7});
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, MakeBmp(8, 3, 8, 1, rle), RIT_BMP)) << image.GetLastError();
    // Row 0 is the first row in the file, the bottom one of the picture. Pixels that no run
    // reaches, such as x from 2 on in row 2, read as index 0.
    for (LONG x = 0; x < 8; ++x) {
        EXPECT_EQ(image.GetPixelIndex(x, 0), 5);
        EXPECT_EQ(image.GetPixelIndex(x, 1), 100 + x);
        EXPECT_EQ(image.GetPixelIndex(x, 2), x < 2 ? 9 : 0);
    }

    // RLE4: a literal run of 3 nibbles takes 2 bytes and no filler, one of 5
    // nibbles 3 bytes and a filler; a run alternates the nibbles of its byte.
    Bytes rle4 = {0, 3, 0x12, 0x30, 5, 0xAB, 0, 0, 0, 5, 0x45, 0x67, 0x80, 0, 2, 0xCD, 0, 1};
    // The same image object is decoded into again, so the new picture has to replace the 8 x 3
    // one.
    ASSERT_TRUE(DecodeBytes(image, MakeBmp(8, 2, 4, 2, rle4), RIT_BMP)) << image.GetLastError();
    // Row 0 is the literal 1 2 3 followed by A B A B A. Row 1 is 4 5 6 7 8, then C D, and its last
    // pixel stays 0 because the end mark comes first.
    const int want[2][8] = {{1, 2, 3, 0xA, 0xB, 0xA, 0xB, 0xA}, {4, 5, 6, 7, 8, 0xC, 0xD, 0}};
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 8; ++x)
            EXPECT_EQ(image.GetPixelIndex(x, y), want[y][x]) << x << "," << y;
}

TEST(DamagedBmp, SixteenBitRowsWithoutMasksAreFiveFiveFive)
{
    CRasterImage image;
    // The pixels are 0x7FFF and 0x001F. Five bits of 31 shifted up by 3 give 0xF8, not 0xFF. Read
    // as 5-6-5, the first would have a red of only 15, or 0x78, so the check tells the two layouts
    // apart.
    ASSERT_TRUE(DecodeBytes(image, MakeBmp(2, 1, 16, 0, Bytes{0xFF, 0x7F, 0x1F, 0x00}), RIT_BMP));
    EXPECT_EQ(image.GetBpp(), 24);
    const RGBQUAD white = image.GetPixelColor(0, 0), blue = image.GetPixelColor(1, 0);
    EXPECT_EQ(white.rgbRed, 0xF8);
    EXPECT_EQ(white.rgbGreen, 0xF8);
    EXPECT_EQ(white.rgbBlue, 0xF8);
    EXPECT_EQ(blue.rgbBlue, 0xF8);
    EXPECT_EQ(blue.rgbRed, 0);
}

TEST(DamagedBmp, TruncatedFixturesFailAtEveryLength)
{
    for (const char* name : {"bmp1.bmp", "bmp8_rle.bmp", "bmp8_v5_rle.bmp", "rle4.bmp", "os2_8.bmp", "os2_4.bmp",
                             "bmp16_565.bmp", "bmp32_fields.bmp", "topdown24.bmp", "rle8_delta.bmp"}) {
        SCOPED_TRACE(name);
        const Bytes whole = ReadBytes(std::string("fixtures/") + name);
        ASSERT_FALSE(whole.empty());
        // Cuts go byte by byte through the first 160 bytes, where headers and tables lie, then in
        // steps of 13 to keep the run short. The whole file is never among them, so failure is
        // right every time.
        for (size_t cut = 0; cut < whole.size(); cut += cut < 160 ? 1 : 13) {
            CRasterImage image;
            const BOOL ok = DecodeBytes(image, Bytes(whole.begin(), whole.begin() + cut), RIT_BMP);
            EXPECT_FALSE(ok) << "cut at " << cut;
            // Held as a string so that == compares characters, not pointers. Only these two texts
            // will do: a cut file must not be reported as out of memory or as an unsupported
            // compression.
            const std::string text = image.GetLastError();
            EXPECT_TRUE(text == kNotBmp || text == kInfo) << "cut at " << cut << ": " << text;
        }
    }
}

TEST(DamagedIcon, HostileDirectoriesFailQuietly)
{
    const Bytes good = ReadBytes("fixtures/ico4_16.ico");
    // 6 bytes of directory header, a 16-byte entry and a 40-byte picture header make 62, so the
    // offsets poked below all lie inside the file.
    ASSERT_GT(good.size(), 62u);
    struct Case {
        const char* what;
        size_t at;
        unsigned long value;
        // Picks how many bytes are overwritten; 1 is used for the directory entry's width, a
        // single byte at offset 6.
        int width; // 2 or 4 bytes
    } cases[] = {
        {"reserved word set", 0, 1, 2},
        {"cursor type", 2, 2, 2},
        {"65535 images in a small file", 4, 0xFFFF, 2},
        {"image offset beyond the file", 18, 0x7FFFFFF0, 4},
        {"directory width differs", 6, 17, 1},
        {"header size 12", 22, 12, 4},
        {"height not doubled", 30, 16, 4},
        {"16 bits a pixel", 36, 16, 2},
        {"compressed image", 38, 1, 4},
        {"image that is a PNG", 22, 0x474E5089, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        if (c.width == 1)
            b[c.at] = static_cast<unsigned char>(c.value);
        else if (c.width == 2)
            Put16(b, c.at, c.value);
        else
            Put32(b, c.at, c.value);
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, b, RIT_ICO));
        EXPECT_STREQ(image.GetLastError(), "");
    }
    CRasterImage second;
    // Frames count from 0, so 1 asks for a second image. The failed decode must also leave the
    // frame count at 0.
    second.SetFrame(1);
    EXPECT_FALSE(DecodeBytes(second, good, RIT_ICO)) << "the file has one image";
    EXPECT_EQ(second.GetFrameCount(), 0);
}

TEST(DamagedIcon, TruncatedIconsFailUntilTheirColourRowsAreWhole)
{
    for (const char* name : {"ico1_32.ico", "ico8_48.ico", "ico32_16.ico"}) {
        SCOPED_TRACE(name);
        const Bytes whole = ReadBytes(std::string("fixtures/") + name);
        ASSERT_GT(whole.size(), 22u);
        // Byte 6 is the first entry's width, also used as the height, so a fixture added here must
        // be square. It must also be under 256, which the format stores as 0.
        const size_t size = whole[6];
        // Mask rows hold one bit a pixel, padded to 4 bytes: 48 pixels take 8 bytes a row, 384 in
        // all. The sum works as a threshold because the mask comes last in the file.
        const size_t maskBytes = (size + 31) / 32 * 4 * size; // the mask is not read
        for (size_t cut = 0; cut < whole.size(); cut += cut < 100 ? 1 : 11) {
            CRasterImage image;
            EXPECT_EQ(DecodeBytes(image, Bytes(whole.begin(), whole.begin() + cut), RIT_ICO),
                      cut >= whole.size() - maskBytes ? TRUE : FALSE)
                << "cut at " << cut;
        }
    }
}

TEST(DamagedPictures, SpoiledHeaderBytesNeverCrashTheReaders)
{
    // A fixed sequence of spoilt copies: a few bytes of the headers and
    // tables changed at random. Each must decode or fail cleanly.
    unsigned long seed = 12345;
    const struct {
        const char* name;
        DWORD type;
    } files[] = {{"bmp8_rle.bmp", RIT_BMP}, {"rle4.bmp", RIT_BMP},    {"bmp16_565.bmp", RIT_BMP},
                 {"os2_8.bmp", RIT_BMP},    {"ico8_48.ico", RIT_ICO}, {"ico32_16.ico", RIT_ICO}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const Bytes whole = ReadBytes(std::string("fixtures/") + f.name);
        // Keeps the 160 bytes offered for spoiling within each fixture.
        ASSERT_GT(whole.size(), 160u);
        for (int round = 0; round < 200; ++round) {
            CRasterImage image;
            // The decode is an argument, so it has finished before WholeOrEmpty begins its check.
            // The outcome may go either way; no error text is compared, as a random change can
            // trip different checks.
            ASSERT_TRUE(WholeOrEmpty(image, DecodeBytes(image, SpoiltCopy(whole, 160, seed), f.type)));
        }
    }
}

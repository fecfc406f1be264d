// GIF files: what outside encoders wrote, what we write (left for the oracle,
// which reads it with PIL, ImageMagick and giftext), and hand-made code
// streams that are damaged or hostile.
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace {

// Packs codes, each of its own width, least significant bit first, into
// data sub-blocks of at most 255 bytes, ending with the zero size byte.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes, size_t blockSize = 255)
{
    Bytes data;
    unsigned long acc = 0;
    int bits = 0;
    for (const auto& c : codes) {
        acc |= static_cast<unsigned long>(c.first) << bits;
        bits += c.second;
        while (bits >= 8) {
            data.push_back(static_cast<unsigned char>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data.push_back(static_cast<unsigned char>(acc));
    Bytes out;
    for (size_t i = 0; i < data.size(); i += blockSize) {
        const size_t n = std::min(blockSize, data.size() - i);
        out.push_back(static_cast<unsigned char>(n));
        out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

// Literal pixel codes (after a clear code) as a decoder reads them: the code
// width grows once the next free code reaches the limit, up to 12 bits.
std::vector<std::pair<int, int>> LiteralCodes(int minSize, const std::vector<int>& pixels, bool end = true)
{
    const int clear = 1 << minSize;
    int size = minSize + 1, next = clear + 2;
    std::vector<std::pair<int, int>> codes = {{clear, size}};
    for (size_t i = 0; i < pixels.size(); ++i) {
        codes.push_back({pixels[i], size});
        if (i == 0)
            continue; // the first code after a clear makes no entry
        if (next < 4096)
            ++next;
        if (next == (1 << size) && size < 12)
            ++size;
    }
    if (end)
        codes.push_back({clear + 1, size});
    return codes;
}

// A GIF89a file with a global table of 2^tableBits grey entries, an
// optional graphic control block and one image around the given data.
Bytes MakeGif(int width, int height, int tableBits, const Bytes& data, int transparent = -1, bool interlaced = false,
              int delay = 0)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    put16(width);
    put16(height);
    b.push_back(static_cast<unsigned char>(0x80 | (tableBits - 1)));
    b.push_back(0);
    b.push_back(0);
    const int entries = 1 << tableBits;
    for (int i = 0; i < entries; ++i) {
        const unsigned char v = static_cast<unsigned char>(i * 255 / (entries - 1));
        b.insert(b.end(), {v, v, v});
    }
    if (transparent >= 0 || delay) {
        b.insert(b.end(), {0x21, 0xF9, 4, static_cast<unsigned char>(transparent >= 0 ? 1 : 0)});
        put16(delay);
        b.insert(b.end(), {static_cast<unsigned char>(transparent >= 0 ? transparent : 0), 0});
    }
    b.push_back(0x2C);
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    b.push_back(interlaced ? 0x40 : 0);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0x3B);
    return b;
}

Bytes WithMinSize(int minSize, const Bytes& codes)
{
    Bytes b = {static_cast<unsigned char>(minSize)};
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

// Where the image data of a file we wrote starts: header, table, control
// block, descriptor.
size_t DataOffset(const Bytes& gif)
{
    const size_t table = 3u << ((gif[10] & 7) + 1);
    return 13 + table + 8 + 10;
}

} // namespace

TEST(GifFiles, DepthAndTransparencyComeFromTheFile)
{
    struct Case {
        const char* name;
        WORD bpp;
        LONG transparent;
    } cases[] = {{"gif1.gif", 1, -1}, {"gif4.gif", 4, -1},  {"gif4_transparent.gif", 4, 15},
                 {"gif8.gif", 8, -1}, {"gif87.gif", 4, -1}, {"gif8_interlaced.gif", 8, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image;
        ASSERT_TRUE(image.Load((std::string("fixtures/") + c.name).c_str(), false));
        EXPECT_EQ(image.GetType(), static_cast<DWORD>(RIT_GIF));
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(image.GetTransparentIndex(), c.transparent);
    }
    // An animation gives its first image.
    CRasterImage first;
    ASSERT_TRUE(first.Load("fixtures/gif_animated.gif", false));
    EXPECT_EQ(first.GetBpp(), 4);
    EXPECT_EQ(WorstDifference(DumpOf(first), ReadDump("fixtures/gif4.gif.rgb")), 0);

    // The transparent colour of a short table gets white entries behind it;
    // a full table keeps its own unless it holds no white.
    CRasterImage grey;
    ASSERT_TRUE(DecodeBytes(grey, MakeGif(2, 1, 3, WithMinSize(3, PackCodes(LiteralCodes(3, {7, 1}))), 1), RIT_GIF));
    EXPECT_EQ(grey.GetPaletteSize(), 16u);
    EXPECT_EQ(grey.GetPaletteColor(7).rgbRed, 255);
    EXPECT_EQ(grey.GetPaletteColor(8).rgbGreen, 255);
    EXPECT_EQ(grey.GetPaletteColor(15).rgbBlue, 255);
    EXPECT_EQ(grey.GetTransparentIndex(), 1);
    Bytes full = MakeGif(2, 1, 8, WithMinSize(8, PackCodes(LiteralCodes(8, {0, 255}))), 0, false, 120);
    ASSERT_EQ(full[13 + 768], 0x21);
    for (int i = 0; i < 3; ++i)
        full[13 + 255 * 3 + i] = 7; // no white left in the table
    CRasterImage deep;
    ASSERT_TRUE(DecodeBytes(deep, full, RIT_GIF));
    EXPECT_EQ(deep.GetPaletteColor(255).rgbRed, 255);
    EXPECT_EQ(deep.GetPaletteColor(254).rgbRed, 254);

    // Without any colour table the picture keeps all 8 bits of each index.
    Bytes bare = MakeGif(2, 1, 1, WithMinSize(8, PackCodes(LiteralCodes(8, {200, 17}))));
    bare[10] = 0;
    bare.erase(bare.begin() + 13, bare.begin() + 19);
    CRasterImage untabled;
    ASSERT_TRUE(DecodeBytes(untabled, bare, RIT_GIF));
    EXPECT_EQ(untabled.GetBpp(), 8);
    EXPECT_EQ(IndicesOf(untabled), (std::vector<int>{200, 17}));
}

TEST(GifFiles, InterlacedRowsArriveInTheirPasses)
{
    // Ten one-pixel rows: the n-th line of the file goes to the n-th row of
    // the pass order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    std::vector<int> lines = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CRasterImage image;
    ASSERT_TRUE(
        DecodeBytes(image, MakeGif(1, 10, 4, WithMinSize(4, PackCodes(LiteralCodes(4, lines))), -1, true), RIT_GIF));
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(image.GetPixelIndex(0, 9 - order[n]), n) << "line " << n;
    // Three rows: passes that start beyond the picture are skipped.
    ASSERT_TRUE(
        DecodeBytes(image, MakeGif(1, 3, 4, WithMinSize(4, PackCodes(LiteralCodes(4, {5, 6, 7}))), -1, true), RIT_GIF));
    EXPECT_EQ(IndicesOf(image), (std::vector<int>{5, 7, 6}));
}

TEST(GifFiles, CodeWidthsGrowToTwelveBitsAndAFullTableKeepsDecoding)
{
    // 6000 literal codes after one clear: the table fills at 4096 and the
    // codes stay 12 bits wide, each still one pixel.
    std::vector<int> pixels;
    for (int i = 0; i < 6000; ++i)
        pixels.push_back((i * 7 + i / 13) & 0xFF);
    CRasterImage image;
    ASSERT_TRUE(DecodeBytes(image, MakeGif(100, 60, 8, WithMinSize(8, PackCodes(LiteralCodes(8, pixels)))), RIT_GIF));
    EXPECT_EQ(IndicesOf(image), pixels);
}

TEST(GifFiles, WrittenPicturesReadBackAndAreLeftForTheOracle)
{
    struct Case {
        const char* name;
        LONG width, height;
        WORD bpp;
        LONG transparent;
        bool noise;
    } cases[] = {
        {"gifout1.gif", 37, 21, 1, -1, false},        {"gifout4.gif", 37, 21, 4, 3, false},
        {"gifout8.gif", 37, 21, 8, 200, false},       {"gifout8_noise.gif", 160, 120, 8, -1, true},
        {"gifout8_flat.gif", 300, 300, 8, -1, false},
    };
    std::ofstream list("written_gif.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image(c.width, c.height, c.bpp, RIT_BMP);
        const DWORD entries = image.GetPaletteSize();
        for (DWORD i = 0; i < entries; ++i)
            image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i),
                                  static_cast<BYTE>(i * 91 + 7));
        unsigned long seed = 99;
        const bool flat = c.width == 300;
        for (LONG y = 0; y < c.height; ++y)
            for (LONG x = 0; x < c.width; ++x) {
                seed = seed * 1103515245 + 12345;
                const DWORD k = c.noise ? (seed >> 16) : flat ? 77 : static_cast<DWORD>(x / 2 + y * 3);
                image.SetPixelIndex(x, y, static_cast<BYTE>(k % entries));
            }
        image.SetTransparentIndex(c.transparent);
        ASSERT_TRUE(image.Save(c.name, RIT_GIF)) << image.GetLastError();
        ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", DumpOf(image)));
        list << c.name << "\n";

        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name, false));
        EXPECT_EQ(back.GetBpp(), c.bpp);
        EXPECT_EQ(back.GetTransparentIndex(), c.transparent);
        EXPECT_EQ(IndicesOf(back), IndicesOf(image));
        // With a transparent colour, a full table without white ends in white.
        for (DWORD i = 0; i < entries; ++i)
            EXPECT_EQ(back.GetPaletteColor(static_cast<BYTE>(i)).rgbGreen,
                      i == 255 && c.transparent >= 0 ? 255 : static_cast<BYTE>(255 - i));

        const Bytes b = ReadBytes(c.name);
        ASSERT_GT(b.size(), 40u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
        EXPECT_EQ(b[10], c.bpp == 8 ? 0xE7 : c.bpp == 4 ? 0xE3 : 0x80);
        // Every data sub-block but the last holds 254 bytes.
        size_t at = DataOffset(b);
        EXPECT_EQ(b[at - 1], 0); // descriptor flags: no local table, not interlaced
        EXPECT_EQ(b[at], std::max<int>(c.bpp, 2));
        size_t blocks = 0;
        for (++at; at < b.size() && b[at] != 0; at += b[at] + 1, ++blocks) {
            const bool last = at + b[at] + 1 < b.size() && b[at + b[at] + 1] == 0;
            EXPECT_TRUE(last || b[at] == 254) << "block " << blocks;
        }
        EXPECT_EQ(at + 2, b.size());
        EXPECT_EQ(b.back(), 0x3B);
    }
}

TEST(GifFiles, ControlBlockCarriesTransparencyAndDelay)
{
    CRasterImage image(5, 3, 4, RIT_BMP);
    ASSERT_TRUE(image.Save("control.gif", RIT_GIF));
    Bytes b = ReadBytes("control.gif");
    size_t gce = 13 + 48;
    ASSERT_GT(b.size(), gce + 8);
    EXPECT_EQ(Bytes(b.begin() + gce, b.begin() + gce + 8), (Bytes{0x21, 0xF9, 4, 0, 0, 0, 0xFF, 0}));

    // A written delay reads back; a 1-bit picture codes from 3 bits.
    CRasterImage one(9, 2, 1, RIT_BMP);
    one.SetTransparentIndex(1);
    ASSERT_TRUE(one.Save("control1.gif", RIT_GIF));
    b = ReadBytes("control1.gif");
    gce = 13 + 6;
    EXPECT_EQ(Bytes(b.begin() + gce, b.begin() + gce + 8), (Bytes{0x21, 0xF9, 4, 1, 0, 0, 1, 0}));
    EXPECT_EQ(b[DataOffset(b)], 2);

    // The delay of a file read travels into the file written from it.
    CRasterImage animated;
    ASSERT_TRUE(animated.Load("fixtures/gif_animated.gif", false));
    ASSERT_TRUE(animated.Save("delay.gif", RIT_GIF));
    b = ReadBytes("delay.gif");
    gce = 13 + 48;
    EXPECT_EQ(b[gce + 4] | b[gce + 5] << 8, 37);
}

TEST(GifFiles, WriterRefusesDeepPicturesAndReportsFullDisks)
{
    CRasterImage deep(4, 4, 24, RIT_BMP);
    EXPECT_FALSE(deep.Save("deep.gif", RIT_GIF));
    EXPECT_STREQ(deep.GetLastError(), "GIF Images must be 8 bit or less");
    CRasterImage image(4, 4, 8, RIT_BMP);
    EXPECT_FALSE(image.WriteGif(nullptr));
    EXPECT_STREQ(image.GetLastError(), "Can't open GIF for writing");

    // A file that takes no bytes (opened for reading) fails the save.
    ASSERT_TRUE(WriteBytes("readonly.gif", Bytes{1}));
    FILE* f = std::fopen("readonly.gif", "rb");
    ASSERT_NE(f, nullptr);
    CRasterImage refused(40, 40, 8, RIT_BMP);
    EXPECT_FALSE(refused.Encode(f, RIT_GIF));
    std::fclose(f);
    EXPECT_STREQ(refused.GetLastError(), "Write Error in GIF file");
}

TEST(DamagedGif, HostileCodeStreamsEndInAPartialPicture)
{
    auto literal = [](int minSize, std::vector<int> px) {
        return WithMinSize(minSize, PackCodes(LiteralCodes(minSize, px)));
    };
    struct Case {
        const char* what;
        Bytes data;
        std::vector<int> want; // the 4 x 2 picture's indices, top row first
    } cases[] = {
        {"minimum code size 0", WithMinSize(0, PackCodes({{1, 1}, {0, 1}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"minimum code size 1", WithMinSize(1, PackCodes({{2, 2}, {1, 2}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"minimum code size 10", WithMinSize(10, PackCodes({{1024, 11}, {5, 11}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"minimum code size 255", WithMinSize(255, PackCodes({{1, 8}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"end code at once", WithMinSize(2, PackCodes({{4, 3}, {5, 3}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no clear code first", WithMinSize(2, PackCodes({{1, 3}, {2, 3}, {5, 3}})), {1, 2, 0, 0, 0, 0, 0, 0}},
        {"data ends early", literal(2, {1, 2, 3}), {1, 2, 3, 0, 0, 0, 0, 0}},
        {"more pixels than the picture", literal(2, std::vector<int>(40, 3)), {3, 3, 3, 3, 3, 3, 3, 3}},
        // Codes beyond the table: taken as the next free code.
        {"first code beyond the table",
         WithMinSize(2, PackCodes({{4, 3}, {7, 3}, {1, 3}, {5, 3}})),
         {0, 1, 0, 0, 0, 0, 0, 0}},
        {"code far beyond the next free one",
         WithMinSize(2, PackCodes({{4, 3}, {2, 3}, {7, 3}, {5, 3}})),
         {2, 2, 2, 0, 0, 0, 0, 0}},
        {"clear codes only", WithMinSize(2, PackCodes({{4, 3}, {4, 3}, {4, 3}, {4, 3}})), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"pixel values beyond the picture's depth", literal(8, {0xAB, 0x15, 0xFF, 0x10}), {0xB, 5, 0xF, 0, 0, 0, 0, 0}},
        {"no data at all", Bytes{}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRasterImage image;
        // The table has 4 entries: a 4-bit picture, whose index nibbles stay apart.
        ASSERT_TRUE(DecodeBytes(image, MakeGif(4, 2, 2, c.data), RIT_GIF));
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(IndicesOf(image), c.want);
    }

    // Prefix chains as long as the table: each code one pixel longer than
    // the one before, up to 3839 pixels of colour 5 for code 4095.
    std::vector<std::pair<int, int>> codes = {{256, 9}, {5, 9}};
    int size = 9;
    for (int next = 258, code = 258; next < 4096; ++code) {
        codes.push_back({code, size});
        if (++next == (1 << size) && size < 12)
            ++size;
    }
    for (int i = 0; i < 50; ++i)
        codes.push_back({4095, 12});
    CRasterImage chain;
    ASSERT_TRUE(DecodeBytes(chain, MakeGif(2000, 5000, 8, WithMinSize(8, PackCodes(codes))), RIT_GIF));
    // 1 + (2 + ... + 3839) + 50 x 3839 = 7 562 830 pixels: row 3781 from
    // the top ends after 830 of them.
    EXPECT_EQ(chain.GetPixelIndex(829, 4999 - 3781), 5);
    EXPECT_EQ(chain.GetPixelIndex(830, 4999 - 3781), 0);
    EXPECT_EQ(chain.GetPixelIndex(1999, 4999 - 3780), 5);
}

TEST(DamagedGif, SignatureBlocksAndSizes)
{
    const Bytes good = MakeGif(4, 2, 2, WithMinSize(2, PackCodes(LiteralCodes(2, {1, 2, 3, 0, 1, 2, 3, 0}))));
    struct Case {
        const char* what;
        Bytes file;
        BOOL ok;
        bool picture;
    };
    std::vector<Case> cases;
    auto spoil = [&](const char* what, size_t at, unsigned char v, BOOL ok, bool picture) {
        Bytes b = good;
        b[at] = v;
        cases.push_back({what, b, ok, picture});
    };
    cases.push_back({"empty file", Bytes(), FALSE, false});
    cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 6), FALSE, false});
    spoil("GIF9 signature", 3, '9', FALSE, false);
    cases.push_back({"screen only", Bytes(good.begin(), good.begin() + 13), TRUE, false});
    spoil("unknown block", 25, 0x99, TRUE, false);
    spoil("zero width", 30, 0, TRUE, false);
    // 65535 x 65535 pixels from a few bytes of code: never allocated.
    Bytes huge = good;
    huge[30] = huge[31] = huge[32] = huge[33] = 0xFF;
    cases.push_back({"huge picture", huge, TRUE, false});
    // 65535 x 1200 pixels behind 24,000 bytes: 12-bit codes of at most 4096
    // pixels each give no more than 65.5 million.
    Bytes padded = MakeGif(65535, 1200, 8, WithMinSize(8, PackCodes({{256, 9}, {1, 9}, {257, 9}})));
    padded.insert(padded.end(), 24000, 0);
    cases.push_back({"more pixels than 24,000 bytes can code", padded, TRUE, false});
    // A local table of 256 entries that the file does not hold.
    spoil("local table cut off", 34, 0x87, TRUE, false);
    Bytes control = MakeGif(4, 2, 2, WithMinSize(2, PackCodes(LiteralCodes(2, {1}))), 2);
    control[27] = 5; // a control block of 5 bytes ends reading
    cases.push_back({"control block of 5 bytes", control, TRUE, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRasterImage image;
        EXPECT_EQ(DecodeBytes(image, c.file, RIT_GIF), c.ok);
        EXPECT_EQ(image.IsValid(), c.picture);
        EXPECT_STREQ(image.GetLastError(), "");
    }
}

TEST(DamagedGif, TruncatedAndSpoiltFilesNeverCrash)
{
    unsigned long seed = 4242;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
    for (const char* name : {"gif1.gif", "gif4_transparent.gif", "gif8_interlaced.gif", "gif_deep.gif"}) {
        SCOPED_TRACE(name);
        const Bytes whole = ReadBytes(std::string("fixtures/") + name);
        ASSERT_GT(whole.size(), 100u);
        for (size_t cut = 0; cut < whole.size(); cut += cut < 100 ? 1 : 7) {
            CRasterImage image;
            const BOOL ok = DecodeBytes(image, Bytes(whole.begin(), whole.begin() + cut), RIT_GIF);
            EXPECT_EQ(ok, cut >= 13 ? TRUE : FALSE) << "cut at " << cut;
        }
        for (int round = 0; round < 300; ++round) {
            Bytes b = whole;
            for (unsigned n = 1 + next() % 6; n > 0; --n)
                b[next() % b.size()] = static_cast<unsigned char>(next());
            CRasterImage image;
            if (DecodeBytes(image, b, RIT_GIF) && image.IsValid()) {
                ASSERT_GT(image.GetWidth(), 0);
                ASSERT_GT(image.GetHeight(), 0);
            }
        }
    }
}

// The PNG writer's own file layout and its image data deflated on several
// threads: one zlib stream that inflates to the filtered rows, the same
// bytes whatever the number of threads.
#include "PictureTestUtil.h"

#include "images/ParallelDeflate.h"
#include "images/PngPacking.h"
#include "images/PngStreamWriter.h"
#include "images/RasterType.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Inflates a whole zlib stream, its Adler-32 checked; false when it is not
// one stream ending exactly at its last byte.
bool Inflate(const Bytes& stream, Bytes* pOut)
{
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    pOut->clear();
    unsigned char buffer[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        pOut->insert(pOut->end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    const bool ended = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return ended;
}

// Input that deflate finds matches in, near and far, and noise between.
Bytes SampleInput(size_t n)
{
    Bytes in(n);
    unsigned seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        in[i] = (i / 700) % 3 == 0 ? static_cast<unsigned char>(seed >> 24) : static_cast<unsigned char>(i % 251);
    }
    return in;
}

// The stream of the input, handed over in bites of varying sizes, in
// pieces of nPieceBytes on nWorkers threads.
Bytes Deflated(const Bytes& in, size_t nPieceBytes, int nWorkers, int* pThreads)
{
    Bytes out;
    CParallelDeflate deflate;
    EXPECT_TRUE(deflate.Begin(nPieceBytes, kPngTrueColourLevel, kPngTrueColourStrategy, nWorkers,
                              [&out](const BYTE* p, size_t n) {
                                  out.insert(out.end(), p, p + n);
                                  return true;
                              }));
    *pThreads = deflate.GetThreadCount();
    for (size_t at = 0, bite = 1; at < in.size(); at += bite, bite = bite % 4093 + 517) {
        bite = std::min(bite, in.size() - at);
        BYTE* p = deflate.Reserve(bite);
        if (!p) {
            ADD_FAILURE() << "no room at " << at;
            return Bytes();
        }
        std::memcpy(p, in.data() + at, bite);
    }
    EXPECT_TRUE(deflate.Finish());
    return out;
}

struct SChunk {
    std::string type;
    Bytes data;
};

// The chunks of a PNG file after its signature; a chunk whose CRC is wrong
// or that runs past the end fails the test.
std::vector<SChunk> ChunksOf(const Bytes& file)
{
    std::vector<SChunk> chunks;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const size_t length = (size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "chunk past the end at " << at;
            break;
        }
        const unsigned char* p = file.data() + at + 4;
        const uLong crc = crc32(0L, p, static_cast<uInt>(4 + length));
        const uLong stored =
            (uLong(p[4 + length]) << 24) | (p[5 + length] << 16) | (p[6 + length] << 8) | p[7 + length];
        EXPECT_EQ(crc, stored) << "chunk at " << at;
        chunks.push_back(SChunk{std::string(p, p + 4), Bytes(p + 4, p + 4 + length)});
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size());
    return chunks;
}

// A picture of blue-green-red rows (with alpha: red-green-blue-alpha), top
// row first, with flat runs, gradients and noise.
Bytes SamplePixels(LONG width, LONG height, int channels)
{
    Bytes pixels(size_t(width) * height * channels);
    unsigned seed = 7;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                seed = seed * 1103515245u + 12345u;
                const size_t i = (size_t(y) * width + x) * channels + c;
                pixels[i] = (x / 40 + y / 30) % 5 == 0 ? static_cast<unsigned char>(seed >> 24)
                            : (x / 90) % 2             ? static_cast<unsigned char>(x * (c + 1) + y)
                                                       : 255;
            }
    return pixels;
}

// What the file's rows must inflate to: each row the "up" filter's type
// byte and its bytes less those above, red first.
Bytes FilteredRows(const Bytes& pixels, LONG width, LONG height, int channels)
{
    Bytes rows;
    const size_t n = size_t(width) * channels;
    for (LONG y = 0; y < height; ++y) {
        rows.push_back(2);
        for (size_t i = 0; i < n; ++i) {
            // Blue and red change places in a row without alpha.
            const size_t from = channels == 3 ? i - i % 3 + 2 - i % 3 : i;
            const unsigned char above = y ? pixels[(y - 1) * n + from] : 0;
            rows.push_back(static_cast<unsigned char>(pixels[y * n + from] - above));
        }
    }
    return rows;
}

Bytes WritePng(const char* name, const Bytes& pixels, LONG width, LONG height, bool withAlpha, int nWorkers)
{
    FILE* f = std::fopen(name, "wb");
    if (!f)
        return Bytes();
    CPngStreamWriter writer;
    bool ok = writer.Begin(f, width, height, withAlpha, nWorkers);
    const size_t n = size_t(width) * (withAlpha ? 4 : 3);
    for (LONG y = 0; y < height && ok; ++y)
        ok = writer.WriteRow(pixels.data() + y * n);
    // Beyond the last row.
    EXPECT_FALSE(writer.WriteRow(pixels.data()));
    ok = writer.End() && ok;
    ok = std::fclose(f) == 0 && ok;
    EXPECT_TRUE(ok) << name;
    return ReadBytes(name);
}

} // namespace

// The pieces' outputs make one zlib stream that inflates to the input,
// whether the pieces are deflated on the caller's thread or on two, three
// or four threads, in the same bytes; a piece larger than the input makes
// the same stream as a one-piece deflate would.
TEST(ParallelDeflate, PiecesMakeOneStreamWhateverTheThreads)
{
    const Bytes in = SampleInput(3 * 1000 * 1000 + 77);
    int nThreads = -1;
    const Bytes one = Deflated(in, 100 * 1000, 1, &nThreads);
    EXPECT_EQ(nThreads, 0);
    Bytes back;
    ASSERT_TRUE(Inflate(one, &back));
    EXPECT_TRUE(back == in);
    EXPECT_EQ(one[0], 0x78);
    EXPECT_EQ(one[1], 0x9C);
    for (int nWorkers : {2, 3, 4, 9}) {
        SCOPED_TRACE(nWorkers);
        EXPECT_TRUE(Deflated(in, 100 * 1000, nWorkers, &nThreads) == one);
        EXPECT_EQ(nThreads, std::min(nWorkers, 4));
    }

    // One piece: about the size zlib alone makes of the input at the level.
    const Bytes whole = Deflated(in, in.size(), 3, &nThreads);
    ASSERT_TRUE(Inflate(whole, &back));
    EXPECT_TRUE(back == in);
    uLongf nZlib = compressBound(static_cast<uLong>(in.size()));
    Bytes alone(nZlib);
    ASSERT_EQ(compress2(alone.data(), &nZlib, in.data(), static_cast<uLong>(in.size()), kPngTrueColourLevel), Z_OK);
    EXPECT_LE(whole.size(), nZlib + nZlib / 100);
    // The pieces cost little beside it.
    EXPECT_LT(one.size(), whole.size() + whole.size() / 100);
}

// Another level is zlib's own deflate, in the same pieces: the same stream
// whatever the threads, inflating to the input.
TEST(ParallelDeflate, OtherLevelsDeflateWithZlib)
{
    const Bytes in = SampleInput(1000 * 1000);
    std::vector<Bytes> streams;
    for (int nWorkers : {1, 3}) {
        Bytes out;
        CParallelDeflate deflate;
        ASSERT_TRUE(deflate.Begin(100 * 1000, 1, Z_DEFAULT_STRATEGY, nWorkers, [&out](const BYTE* p, size_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        }));
        for (size_t at = 0; at < in.size(); at += 10000)
            std::memcpy(deflate.Reserve(10000), in.data() + at, 10000);
        ASSERT_TRUE(deflate.Finish());
        streams.push_back(out);
    }
    EXPECT_EQ(streams[0][1], 0x01);
    EXPECT_TRUE(streams[0] == streams[1]);
    Bytes back;
    ASSERT_TRUE(Inflate(streams[0], &back));
    EXPECT_TRUE(back == in);
}

// Output that is refused ends the stream with a failure, the threads still
// at work on the pieces handed over; nothing hangs or outlives the stream.
TEST(ParallelDeflate, RefusedOutputFailsTheStream)
{
    const Bytes in = SampleInput(2 * 1000 * 1000);
    for (size_t nAccepted : {size_t(0), size_t(3), size_t(5000)}) {
        SCOPED_TRACE(nAccepted);
        size_t nTaken = 0;
        CParallelDeflate deflate;
        const bool begun =
            deflate.Begin(50 * 1000, kPngTrueColourLevel, kPngTrueColourStrategy, 4, [&](const BYTE*, size_t n) {
                nTaken += n;
                return nTaken <= nAccepted;
            });
        if (nAccepted == 0) {
            EXPECT_FALSE(begun);
            EXPECT_FALSE(deflate.Reserve(10));
            continue;
        }
        ASSERT_TRUE(begun);
        bool refused = false;
        for (size_t at = 0; at < in.size() && !refused; at += 10000) {
            BYTE* p = deflate.Reserve(10000);
            refused = !p;
            if (p)
                std::memcpy(p, in.data() + at, 10000);
        }
        EXPECT_FALSE(deflate.Finish());
        EXPECT_FALSE(deflate.Reserve(1));
    }
    CParallelDeflate deflate;
    EXPECT_FALSE(deflate.Begin(0, 6, Z_DEFAULT_STRATEGY, 2, [](const BYTE*, size_t) { return true; }));
    EXPECT_FALSE(deflate.Finish());
}

// A true-colour PNG: signature, header, image data chunks of a fixed size
// but the last, end; the data one zlib stream that inflates to the rows
// "up"-filtered, over many pieces; the same bytes on one, two or four
// threads; read back by our own reader and (through the export list) by
// PIL and ImageMagick. With alpha, the rows come in as they are stored.
TEST(PngStream, TheFileHoldsTheFilteredRowsWhateverTheThreads)
{
    const struct {
        const char* name;
        LONG width, height;
        bool withAlpha;
    } cases[] = {
        {"stream.png", 1203, 1801, false}, {"stream_alpha.png", 61, 35, true}, {"stream_dot.png", 1, 1, false}};
    std::ofstream list("exports_stream.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int channels = c.withAlpha ? 4 : 3;
        const Bytes pixels = SamplePixels(c.width, c.height, channels);
        const Bytes file = WritePng(c.name, pixels, c.width, c.height, c.withAlpha, 1);
        const std::vector<SChunk> chunks = ChunksOf(file);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        const Bytes header = {0,
                              0,
                              BYTE(c.width >> 8),
                              BYTE(c.width),
                              0,
                              0,
                              BYTE(c.height >> 8),
                              BYTE(c.height),
                              8,
                              BYTE(c.withAlpha ? 6 : 2),
                              0,
                              0,
                              0};
        EXPECT_TRUE(chunks.front().data == header);
        EXPECT_EQ(chunks.back().type, "IEND");
        EXPECT_TRUE(chunks.back().data.empty());
        Bytes stream;
        for (size_t i = 1; i + 1 < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].type, "IDAT");
            if (i + 2 < chunks.size()) {
                EXPECT_EQ(chunks[i].data.size(), kPngChunkBytes);
            }
            stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
        }
        Bytes rows;
        ASSERT_TRUE(Inflate(stream, &rows));
        EXPECT_TRUE(rows == FilteredRows(pixels, c.width, c.height, channels));
        for (int nWorkers : {2, 4})
            EXPECT_TRUE(WritePng("stream_threads.png", pixels, c.width, c.height, c.withAlpha, nWorkers) == file)
                << nWorkers << " threads";

        CRasterImage back;
        ASSERT_TRUE(back.Load(c.name, false));
        ASSERT_EQ(back.GetWidth(), c.width);
        ASSERT_EQ(back.GetHeight(), c.height);
        PixelDump want;
        want.width = c.width;
        want.height = c.height;
        for (size_t i = 0; i < pixels.size(); i += channels)
            for (int k = 0; k < 3; ++k)
                want.rgb.push_back(pixels[i + (c.withAlpha ? k : 2 - k)]);
        EXPECT_EQ(WorstDifference(DumpOf(back), want), 0);
        if (c.withAlpha) {
            EXPECT_TRUE(back.HasAlpha());
            EXPECT_EQ(back.AlphaGetPixel(5, c.height - 1), pixels[4 * 5 + 3]);
        } else {
            ASSERT_TRUE(WriteDump(std::string(c.name) + ".rgb", want));
            list << c.name << ' ' << RIT_PNG << " 96 96 0 75 0\n";
        }
    }
}

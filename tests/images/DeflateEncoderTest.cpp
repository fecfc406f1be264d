// The encoder of one deflate piece: what it writes inflates (zlib's raw
// inflate, given the same dictionary) to exactly its input, final or not,
// for inputs of every shape it treats apart; its files are no larger than
// zlib's at level 6; its codes are complete and within their length.
#include "images/DeflateEncoder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Data;

// Inflates a raw deflate piece after the dictionary; a final piece must
// end the stream at its last byte, any other use every byte and end on
// an empty stored block.
bool InflatePiece(const Data& dict, const Data& piece, bool bFinal, Data* pOut)
{
    z_stream z = {};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    bool ok = dict.empty() || inflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size())) == Z_OK;
    pOut->clear();
    z.next_in = const_cast<Bytef*>(piece.data());
    z.avail_in = static_cast<uInt>(piece.size());
    int result = Z_OK;
    while (ok) {
        unsigned char buffer[65536];
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_SYNC_FLUSH);
        pOut->insert(pOut->end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (result != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    inflateEnd(&z);
    if (!ok || z.avail_in != 0)
        return false;
    if (bFinal)
        return result == Z_STREAM_END;
    // Everything taken, nothing ended: the piece stops after an empty
    // stored block.
    const uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
    return (result == Z_OK || result == Z_BUF_ERROR) && piece.size() >= 4 &&
           std::memcmp(piece.data() + piece.size() - 4, empty, 4) == 0;
}

// zlib's raw deflate of the piece after the dictionary at level 6: its size.
size_t ZlibLevel6Size(const Data& dict, const Data& in)
{
    z_stream z = {};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (!dict.empty())
        deflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size()));
    Data out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const size_t n = out.size() - z.avail_out;
    deflateEnd(&z);
    return n;
}

// The encoder's piece of the input after the dictionary, the two laid out
// one after the other as the encoder reads them.
// The Adler-32 it gives must be that of the input.
bool DeflateAfter(CDeflateEncoder& deflate, const Data& dict, const Data& in, bool bFinal, Data* pOut)
{
    Data both(dict);
    both.insert(both.end(), in.begin(), in.end());
    uint32_t adler = 0;
    if (!deflate.Deflate(both.data() + dict.size(), dict.size(), in.size(), bFinal, pOut, &adler))
        return false;
    EXPECT_EQ(adler, adler32(1L, in.data(), static_cast<uInt>(in.size())));
    return true;
}

unsigned g_pieceSeed = 1;
uint8_t NextRandom()
{
    g_pieceSeed = g_pieceSeed * 1103515245u + 12345u;
    return static_cast<uint8_t>(g_pieceSeed >> 24);
}

// Rows of width RGB pixels "up"-filtered: the filter type byte, then each
// byte less the one above. pixel(x, y, c) gives the picture.
template <class F>
Data UpFilteredRows(int width, int height, F pixel)
{
    Data rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(2);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rows.push_back(static_cast<uint8_t>(pixel(x, y, c) - (y ? pixel(x, y - 1, c) : 0)));
    }
    return rows;
}

// A smooth picture with noise, as a photograph is; the noise the same
// for a pixel however often it is asked for.
int PhotoPixel(int x, int y, int c)
{
    unsigned h = static_cast<unsigned>(x * 7919 + y * 104729 + c * 31) * 2654435761u;
    const double v = 110 + 60 * std::sin(x / 50.0 + c) * std::cos(y / 40.0) + 40.0 * x / 300 + 30.0 * y / 200 +
                     static_cast<int>((h >> 24) % 13) - 6;
    return static_cast<int>(std::lround(std::fmax(0, std::fmin(255, v))));
}

// A diagram: white, boxes outlined in black in a grid, lines between them.
int DiagramPixel(int x, int y, int c)
{
    const int bx = x % 120, by = y % 90;
    if ((bx >= 10 && bx <= 80 && (by == 10 || by == 11 || by == 60)) ||
        (by >= 10 && by <= 60 && (bx == 10 || bx == 80)))
        return c == 2 ? 200 : 0;
    if (by == 35 && bx > 80)
        return 60;
    return 255;
}

Data TextLike(size_t n)
{
    const char* words[] = {"deflate ", "the ", "rows ", "inflate ", "a ", "picture ", "of ", "boxes\n", "lines, "};
    std::string s;
    while (s.size() < n)
        s += words[NextRandom() % 9];
    return Data(s.begin(), s.begin() + n);
}

Data RunIn(size_t before, uint8_t b, size_t n, size_t after)
{
    Data d;
    for (size_t i = 0; i < before; ++i)
        d.push_back(static_cast<uint8_t>('a' + i % 26));
    d.insert(d.end(), n, b);
    for (size_t i = 0; i < after; ++i)
        d.push_back(NextRandom());
    return d;
}

} // namespace

// Each input inflates back exactly, as the last piece and as one before
// others; the piece with a dictionary refers into it; pictures, text and
// noise come out no larger than zlib's level 6 makes them (or barely).
TEST(DeflateEncoder, PiecesInflateToTheirInput)
{
    g_pieceSeed = 1;
    Data noise(100000);
    for (uint8_t& b : noise)
        b = NextRandom();
    Data zeroRows;
    for (int row = 0; row < 40; ++row) {
        zeroRows.push_back(2);
        zeroRows.insert(zeroRows.end(), 1500, 0);
        // Every tenth row has something in it.
        if (row % 10 == 9)
            for (int i = 0; i < 300; ++i)
                zeroRows[zeroRows.size() - 1 - i * 5] = static_cast<uint8_t>(i);
    }
    Data window = TextLike(40000);
    Data afterWindow(window.end() - 20000, window.end());
    afterWindow.insert(afterWindow.end(), noise.begin(), noise.begin() + 500);
    const struct {
        const char* name;
        Data dict, in;
        double mostOfZlib; // at most this times zlib's size, 0 for no bound
    } cases[] = {
        {"empty", {}, {}, 0},
        {"one byte", {}, {42}, 0},
        {"run of 3", {}, RunIn(5, 'x', 3, 5), 0},
        {"run of 257", {}, RunIn(5, 'x', 257, 5), 0},
        {"run of 258", {}, RunIn(5, 'x', 258, 5), 0},
        {"run of 259", {}, RunIn(5, 'x', 259, 5), 0},
        {"run of 260", {}, RunIn(5, 'x', 260, 5), 0},
        {"run of 517", {}, RunIn(5, 'x', 517, 0), 0},
        {"run at the start", {}, RunIn(0, 0, 1000, 3), 0},
        {"run over the window", {}, RunIn(1, 0, 40000, 2), 1.0},
        {"runs from the dictionary", Data(100, 9), RunIn(0, 9, 3000, 1), 0},
        {"zero rows", {}, zeroRows, 1.0},
        {"noise", {}, noise, 1.0}, // stored, as zlib stores it
        {"text", {}, TextLike(300000), 1.01},
        {"the dictionary's text again", window, afterWindow, 1.0},
        {"photograph", {}, UpFilteredRows(300, 200, PhotoPixel), 1.01},
        {"diagram", {}, UpFilteredRows(700, 500, DiagramPixel), 1.0},
    };
    CDeflateEncoder deflate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data out[2];
        for (bool bFinal : {true, false}) {
            Data& o = out[bFinal];
            ASSERT_TRUE(DeflateAfter(deflate, c.dict, c.in, bFinal, &o));
            Data back;
            EXPECT_TRUE(InflatePiece(c.dict, o, bFinal, &back)) << (bFinal ? "final" : "not final");
            EXPECT_TRUE(back == c.in) << (bFinal ? "final" : "not final");
        }
        // A piece's bytes are its own: the same again.
        Data again;
        ASSERT_TRUE(DeflateAfter(deflate, c.dict, c.in, true, &again));
        EXPECT_TRUE(again == out[1]);
        if (c.mostOfZlib > 0) {
            EXPECT_LE(out[1].size(), ZlibLevel6Size(c.dict, c.in) * c.mostOfZlib);
        }
    }
    // The dictionary is what makes its text again small.
    Data alone, withDict;
    ASSERT_TRUE(DeflateAfter(deflate, {}, afterWindow, true, &alone));
    ASSERT_TRUE(DeflateAfter(deflate, window, afterWindow, true, &withDict));
    EXPECT_LT(withDict.size(), alone.size() / 4);
}

// Code lengths for counts that make Huffman's code deeper than allowed
// (Fibonacci's numbers) and for few symbols: complete codes (the Kraft sum
// exactly one), none too long, none longer for a more frequent symbol.
TEST(DeflateEncoder, CodeLengthsAreCompleteAndBounded)
{
    std::vector<uint32_t> fibonacci(286, 0);
    uint32_t a = 1, b = 1;
    for (int i = 0; i < 30; ++i) {
        fibonacci[i * 9] = a;
        const uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::vector<uint32_t> steep(19, 0);
    for (int i = 0; i < 19; ++i)
        steep[i] = 1u << i;
    std::vector<uint32_t> one(30, 0), none(30, 0), flat(286, 5);
    one[17] = 1000;
    const struct {
        const char* name;
        const std::vector<uint32_t>& counts;
        int maxBits;
    } cases[] = {
        {"Fibonacci", fibonacci, 15}, {"steep", steep, 7}, {"one", one, 15}, {"none", none, 15}, {"flat", flat, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.counts.size());
        std::vector<uint8_t> lengths(n, 99);
        CDeflateEncoder::CodeLengths(c.counts.data(), n, c.maxBits, lengths.data());
        uint64_t kraft = 0;
        int nCoded = 0;
        for (int i = 0; i < n; ++i) {
            ASSERT_LE(lengths[i], c.maxBits);
            if (c.counts[i]) {
                EXPECT_GT(lengths[i], 0);
            }
            if (lengths[i]) {
                kraft += uint64_t(1) << (c.maxBits - lengths[i]);
                ++nCoded;
            }
            for (int j = 0; j < n; ++j) {
                if (c.counts[i] && c.counts[i] > c.counts[j] && lengths[j]) {
                    EXPECT_LE(lengths[i], lengths[j]) << i << " against " << j;
                }
            }
        }
        EXPECT_EQ(kraft, uint64_t(1) << c.maxBits);
        EXPECT_GE(nCoded, 2);
    }
}

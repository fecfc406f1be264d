#include "images/PngStreamWriter.h"

#include "images/ParallelDeflate.h"
#include "images/PngPacking.h"

#include <zlib.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The filter type byte that starts each row: "up".
const BYTE kFilterUp = 2;
static_assert(kPngTrueColourFilters == PNG_FILTER_UP, "the rows are filtered up");

void PutBe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

// One chunk: its length, type, data and the CRC of type and data.
bool WriteChunk(FILE* file, const char* type, const BYTE* data, size_t n)
{
    BYTE head[8];
    PutBe32(head, static_cast<DWORD>(n));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (n)
        crc = crc32(crc, data, static_cast<uInt>(n));
    BYTE tail[4];
    PutBe32(tail, static_cast<DWORD>(crc));
    return std::fwrite(head, 1, 8, file) == 8 && (n == 0 || std::fwrite(data, 1, n, file) == n) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// The "up" filter of n bytes of blue-green-red pixels, red first for the
// file; the pixels become the ones above.
void FilterPixels(const BYTE* row, BYTE* above, BYTE* out, size_t n)
{
    for (size_t i = 0; i < n; i += 3) {
        const BYTE blue = row[i], green = row[i + 1], red = row[i + 2];
        out[i] = static_cast<BYTE>(red - above[i + 2]);
        out[i + 1] = static_cast<BYTE>(green - above[i + 1]);
        out[i + 2] = static_cast<BYTE>(blue - above[i]);
        above[i] = blue;
        above[i + 1] = green;
        above[i + 2] = red;
    }
}

// Four pixels filtered as FilterPixels does, or zeros when they are the
// same as those above.
inline void FilterQuad(const BYTE* row, BYTE* above, BYTE* out)
{
    DWORD now[3], before[3];
    std::memcpy(now, row, 12);
    std::memcpy(before, above, 12);
    if (now[0] == before[0] && now[1] == before[1] && now[2] == before[2])
        std::memset(out, 0, 12);
    else
        FilterPixels(row, above, out, 12);
}

} // namespace

struct CPngStreamWriter::SState {
    FILE* file = nullptr;
    LONG nHeight = 0, nWritten = 0;
    size_t nRowBytes = 0; // a row's pixel bytes, without its filter byte
    bool bAlpha = false, bFailed = false;
    std::vector<BYTE> previous; // the row before, as it came
    std::vector<BYTE> chunk;    // image data waiting for its chunk
    size_t nChunk = 0;
    CParallelDeflate deflate;

    // Fills the chunks with the stream's bytes, writing each one full.
    bool Take(const BYTE* p, size_t n)
    {
        while (n) {
            const size_t step = std::min(n, chunk.size() - nChunk);
            std::memcpy(chunk.data() + nChunk, p, step);
            nChunk += step;
            p += step;
            n -= step;
            if (nChunk == chunk.size() && !Flush())
                return false;
        }
        return true;
    }

    bool Flush()
    {
        const bool ok = WriteChunk(file, "IDAT", chunk.data(), nChunk);
        nChunk = 0;
        return ok;
    }
};

CPngStreamWriter::CPngStreamWriter() = default;

CPngStreamWriter::~CPngStreamWriter() = default;

bool CPngStreamWriter::Begin(FILE* file, LONG width, LONG height, bool withAlpha, int nWorkers)
{
    if (m || !file || width <= 0 || height <= 0)
        return false;
    const size_t channels = withAlpha ? 4 : 3;
    // The file's limit on a side, and a row that fits in memory.
    if (static_cast<unsigned long>(width) > 0x7FFFFFFFul / channels)
        return false;
    m.reset(new (std::nothrow) SState);
    if (!m)
        return false;
    m->bFailed = true;
    m->file = file;
    m->nHeight = height;
    m->bAlpha = withAlpha;
    m->nRowBytes = channels * static_cast<size_t>(width);
    const size_t nLineBytes = m->nRowBytes + 1;
    try {
        m->previous.assign(m->nRowBytes, 0);
        m->chunk.resize(kPngChunkBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BYTE header[13];
    PutBe32(header, static_cast<DWORD>(width));
    PutBe32(header + 4, static_cast<DWORD>(height));
    header[8] = 8;                            // bits a channel
    header[9] = withAlpha ? 6 : 2;            // true colour, with alpha or without
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, not interlaced
    if (std::fwrite(kPngSignature, 1, sizeof kPngSignature, file) != sizeof kPngSignature ||
        !WriteChunk(file, "IHDR", header, sizeof header))
        return false;
    // Pieces of whole rows, so that a row is never split between them.
    const size_t nPieceBytes = std::max<size_t>(1, kPngPieceBytes / nLineBytes) * nLineBytes;
    SState* state = m.get();
    m->bFailed = !m->deflate.Begin(nPieceBytes, kPngTrueColourLevel, kPngTrueColourStrategy, nWorkers,
                                   [state](const BYTE* p, size_t n) { return state->Take(p, n); });
    return !m->bFailed;
}

bool CPngStreamWriter::WriteRow(const BYTE* row)
{
    if (!m || m->bFailed || !row || m->nWritten >= m->nHeight)
        return false;
    BYTE* out = m->deflate.Reserve(m->nRowBytes + 1);
    if (!out) {
        m->bFailed = true;
        return false;
    }
    // Each byte less the one above it, red first for the file; the row
    // becomes the one above in the same pass.
    *out++ = kFilterUp;
    BYTE* above = m->previous.data();
    const size_t n = m->nRowBytes;
    if (m->bAlpha) {
        for (size_t i = 0; i < n; ++i) {
            out[i] = static_cast<BYTE>(row[i] - above[i]);
            above[i] = row[i];
        }
    } else {
        // Sixteen pixels at a time, then four: pixels the same as those
        // above, as most of a diagram is, are zeros and leave the row above
        // as it is.
        const __m128i zero = _mm_setzero_si128();
        size_t i = 0;
        while (i + 48 <= n) {
            const __m128i* now = reinterpret_cast<const __m128i*>(row + i);
            const __m128i* before = reinterpret_cast<const __m128i*>(above + i);
            const __m128i same = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(now), _mm_loadu_si128(before)),
                              _mm_cmpeq_epi8(_mm_loadu_si128(now + 1), _mm_loadu_si128(before + 1))),
                _mm_cmpeq_epi8(_mm_loadu_si128(now + 2), _mm_loadu_si128(before + 2)));
            if (_mm_movemask_epi8(same) == 0xFFFF) {
                __m128i* zeros = reinterpret_cast<__m128i*>(out + i);
                _mm_storeu_si128(zeros, zero);
                _mm_storeu_si128(zeros + 1, zero);
                _mm_storeu_si128(zeros + 2, zero);
                i += 48;
                continue;
            }
            for (const size_t end = i + 48; i < end; i += 12)
                FilterQuad(row + i, above + i, out + i);
        }
        for (; i + 12 <= n; i += 12)
            FilterQuad(row + i, above + i, out + i);
        FilterPixels(row + i, above + i, out + i, n - i);
    }
    ++m->nWritten;
    return true;
}

bool CPngStreamWriter::End()
{
    if (!m || m->bFailed || m->nWritten != m->nHeight)
        return false;
    m->bFailed = true;
    if (!m->deflate.Finish() || (m->nChunk && !m->Flush()) || !WriteChunk(m->file, "IEND", nullptr, 0))
        return false;
    m->bFailed = false;
    return true;
}

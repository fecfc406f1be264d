// The GIF reader and writer of CRasterImage, with their own variable-length
// code (LZW) decoder and encoder. The reader takes the first image of a file;
// the writer stores one non-interlaced GIF87a image of at most 8 bits a pixel.
#include "images/RasterImage.h"

#include "images/PictureStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kCantOpen[] = "Can't open GIF for writing";
const char kTooDeep[] = "GIF Images must be 8 bit or less";
const char kWriteError[] = "Write Error in GIF file";

const int kMaxBits = 12;
const int kTableSize = 1 << kMaxBits; // 4096 codes

// Bytes of the file, one at a time; -1 once it has ended.
class GifInput {
public:
    explicit GifInput(FILE* file) : m_file(file) {}
    int Byte() { return std::getc(m_file); }
    bool Read(void* buffer, size_t n) { return n == 0 || std::fread(buffer, 1, n, m_file) == n; }
    // Skips data sub-blocks up to and including the zero size byte.
    bool SkipSubBlocks()
    {
        for (;;) {
            const int n = Byte();
            if (n <= 0)
                return n == 0;
            if (std::fseek(m_file, n, SEEK_CUR) != 0)
                return false;
        }
    }
    // Bytes from here to the end of the file.
    unsigned long long Remaining() const
    {
        const long here = std::ftell(m_file);
        if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
            return 0;
        const long end = std::ftell(m_file);
        std::fseek(m_file, here, SEEK_SET);
        return end > here ? static_cast<unsigned long long>(end - here) : 0;
    }

private:
    FILE* m_file;
};

// Expands the codes of one image into the picture's rows, from the top row
// down (or in the four passes of an interlaced image). Damaged data ends the
// decoding early: whatever was decoded by then stays in the picture.
class GifDecoder {
public:
    GifDecoder(GifInput& in, CRasterImage& image, bool interlaced)
        : m_in(in), m_image(image), m_width(image.GetWidth()), m_height(image.GetHeight()), m_interlaced(interlaced),
          m_row(interlaced ? 0 : image.GetHeight() - 1)
    {
        m_line.reserve(static_cast<size_t>(m_width));
    }

    void Run()
    {
        const int minSize = m_in.Byte();
        if (minSize < 2 || minSize > 9)
            return;
        m_clear = 1 << minSize;
        m_end = m_clear + 1;
        m_minSize = minSize;
        if (Decode() && !m_line.empty())
            StoreLine();
    }

private:
    // False when the picture is full and decoding must stop.
    bool Decode()
    {
        int prev = -1;
        int first = 0;
        bool reset = true; // the codes start as if behind a clear code
        for (;;) {
            if (reset) {
                ResetTable();
                int code = NextCode();
                while (code == m_clear)
                    code = NextCode();
                if (code < 0 || code == m_end)
                    return true;
                if (code >= m_free)
                    code = 0;
                prev = first = code;
                reset = false;
                if (!Put(static_cast<BYTE>(code)))
                    return false;
                continue;
            }
            int code = NextCode();
            if (code < 0 || code == m_end)
                return true;
            if (code == m_clear) {
                reset = true;
                continue;
            }
            // Damaged data may name a code beyond the next free one; it is
            // taken as the next free one, so the previous code always names
            // an entry of the table.
            if (code > m_free)
                code = m_free;
            // A code not yet in the table is the previous string followed by
            // its own first character.
            int depth = 0;
            int walk = code;
            if (code >= m_free) {
                m_stack[depth++] = static_cast<BYTE>(first);
                walk = prev;
            }
            // Every entry's prefix is an older code, so the walk ends.
            while (walk > m_end && depth < kTableSize) {
                m_stack[depth++] = m_suffix[walk];
                walk = m_prefix[walk];
            }
            if (walk >= m_clear)
                walk = 0;
            first = walk;
            m_stack[depth++] = static_cast<BYTE>(first);
            if (m_free < m_limit) {
                m_prefix[m_free] = static_cast<WORD>(prev);
                m_suffix[m_free] = static_cast<BYTE>(first);
                ++m_free;
                if (m_free >= m_limit && m_size < kMaxBits) {
                    ++m_size;
                    m_limit <<= 1;
                }
            }
            prev = code;
            while (depth > 0)
                if (!Put(m_stack[--depth]))
                    return false;
        }
    }

    void ResetTable()
    {
        m_size = m_minSize + 1;
        m_limit = 1 << m_size;
        m_free = m_clear + 2;
    }

    // The next code, least significant bit first; -1 at the end of the data.
    int NextCode()
    {
        while (m_bitCount < m_size) {
            if (m_blockLeft == 0) {
                const int n = m_in.Byte();
                if (n <= 0)
                    return -1;
                m_blockLeft = n;
            }
            const int b = m_in.Byte();
            if (b < 0)
                return -1;
            --m_blockLeft;
            m_bits |= static_cast<unsigned long>(b) << m_bitCount;
            m_bitCount += 8;
        }
        const int code = static_cast<int>(m_bits & ((1ul << m_size) - 1));
        m_bits >>= m_size;
        m_bitCount -= m_size;
        return code;
    }

    bool Put(BYTE pixel)
    {
        m_line.push_back(pixel);
        return static_cast<LONG>(m_line.size()) < m_width || StoreLine();
    }

    // Packs the line into its row; false once no row is left for another.
    bool StoreLine()
    {
        const LONG y = m_interlaced ? m_height - 1 - m_row : m_row;
        if (y < 0 || y >= m_height)
            return false;
        BYTE* row = m_image.GetBits(y);
        const WORD bpp = m_image.GetBpp();
        for (size_t x = 0; x < m_line.size(); ++x) {
            const BYTE v = m_line[x];
            if (bpp == 8)
                row[x] = v;
            else if (bpp == 4)
                row[x >> 1] = static_cast<BYTE>((x & 1) ? ((row[x >> 1] & 0xF0) | (v & 0x0F))
                                                        : ((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4)));
            else {
                const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
                row[x >> 3] = static_cast<BYTE>((v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
            }
        }
        m_line.clear();
        return NextRow();
    }

    bool NextRow()
    {
        if (!m_interlaced)
            return --m_row >= 0;
        // Passes: every 8th row from 0, every 8th from 4, every 4th from 2,
        // every 2nd from 1; a pass that starts beyond the picture is skipped.
        static const LONG kStart[4] = {0, 4, 2, 1};
        static const LONG kStep[4] = {8, 8, 4, 2};
        m_row += kStep[m_pass];
        while (m_row >= m_height) {
            if (++m_pass >= 4)
                return false;
            m_row = kStart[m_pass];
        }
        return true;
    }

    GifInput& m_in;
    CRasterImage& m_image;
    const LONG m_width;
    const LONG m_height;
    const bool m_interlaced;
    LONG m_row;
    int m_pass = 0;

    int m_minSize = 0, m_clear = 0, m_end = 0, m_free = 0, m_size = 0, m_limit = 0;
    int m_blockLeft = 0;
    unsigned long m_bits = 0;
    int m_bitCount = 0;
    WORD m_prefix[kTableSize] = {};
    BYTE m_suffix[kTableSize] = {};
    BYTE m_stack[kTableSize + 1] = {};
    std::vector<BYTE> m_line;
};

// The depth that holds a colour table of this many entries; without a
// table the codes may name any of 256 indices.
WORD DepthForTable(int entries) { return entries == 2 ? 1 : (entries > 0 && entries <= 16) ? 4 : 8; }

// Most pixels that this many bytes of code can stand for. A code of n bits
// names one of the first 2^n entries, whose string is no longer than that:
// 12-bit codes give the most pixels a bit, a table's length in 12 bits.
unsigned long long MostPixels(unsigned long long bytes) { return (bytes * 8 / kMaxBits + 1) * kTableSize; }

} // namespace

BOOL CRasterImage::ReadGif(FILE* file)
{
    if (!file)
        return FALSE;
    GifInput in(file);
    BYTE screen[13];
    if (!in.Read(screen, sizeof screen) || std::memcmp(screen, "GIF8", 4) != 0)
        return FALSE;

    BYTE table[256 * 3];
    int entries = 0;
    if (screen[10] & 0x80) {
        entries = 2 << (screen[10] & 7);
        if (!in.Read(table, 3 * entries))
            return TRUE;
    }

    for (;;) {
        const int introducer = in.Byte();
        if (introducer == 0x21) {
            const int label = in.Byte();
            if (label == 0xF9) {
                BYTE gce[4];
                if (in.Byte() != 4 || !in.Read(gce, sizeof gce))
                    return TRUE;
                if (gce[0] & 1)
                    settings.transparentIndex = gce[3];
                settings.frameDelay = gce[1] | (gce[2] << 8);
            }
            if (label < 0 || !in.SkipSubBlocks())
                return TRUE;
            continue;
        }
        if (introducer != 0x2C)
            return TRUE; // the trailer, the end of the file or a damaged block

        BYTE desc[9];
        if (!in.Read(desc, sizeof desc))
            return TRUE;
        if (desc[8] & 0x80) {
            entries = 2 << (desc[8] & 7);
            if (!in.Read(table, 3 * entries))
                return TRUE;
        }
        const LONG width = desc[4] | (desc[5] << 8);
        const LONG height = desc[6] | (desc[7] << 8);
        // A picture larger than its data could ever fill is not made.
        if (static_cast<unsigned long long>(width) * height > MostPixels(in.Remaining()) ||
            !Create(width, height, DepthForTable(entries), settings.type))
            return TRUE;

        if (entries) {
            // A transparent colour gets a white palette behind the table.
            RGBQUAD palette[256];
            bool white = false;
            for (int i = 0; i < entries; ++i) {
                palette[i] = RGBQUAD{table[3 * i + 2], table[3 * i + 1], table[3 * i], 0};
                white = white || (table[3 * i] == 255 && table[3 * i + 1] == 255 && table[3 * i + 2] == 255);
            }
            DWORD count = static_cast<DWORD>(entries);
            if (settings.transparentIndex >= 0) {
                for (int i = entries; i < 256; ++i)
                    palette[i] = RGBQUAD{255, 255, 255, 0};
                if (entries == 256 && !white)
                    palette[255] = RGBQUAD{255, 255, 255, 0};
                count = 256;
            }
            SetPalette(palette, count);
        }
        GifDecoder(in, *this, (desc[8] & 0x40) != 0).Run();
        return TRUE; // only the first image is read
    }
}

namespace {

// The variable-length code encoder: strings of pixels are looked up in an
// open-addressed hash table and their codes packed into data sub-blocks.
class GifEncoder {
public:
    GifEncoder(FILE* file, const CRasterImage& image, int initBits) : m_file(file), m_image(image), m_initBits(initBits)
    {}

    void Run()
    {
        const LONG width = m_image.GetWidth();
        const LONG height = m_image.GetHeight();
        m_size = m_initBits;
        m_maxCode = (1 << m_size) - 1;
        m_clearCode = 1 << (m_initBits - 1);
        m_endCode = m_clearCode + 1;
        m_free = m_clearCode + 2;
        ClearHash();
        Output(m_clearCode);

        int string = -1;
        for (LONG y = height - 1; y >= 0; --y)
            for (LONG x = 0; x < width; ++x) {
                const int c = m_image.GetPixelIndex(x, y);
                if (string < 0) {
                    string = c;
                    continue;
                }
                const long key = (static_cast<long>(c) << kMaxBits) + string;
                int slot = (c << kHashShift) ^ string;
                if (m_hash[slot] == key) {
                    string = m_code[slot];
                    continue;
                }
                if (m_hash[slot] >= 0) {
                    const int displacement = slot == 0 ? 1 : kHashSize - slot;
                    bool found = false;
                    do {
                        if ((slot -= displacement) < 0)
                            slot += kHashSize;
                        if (m_hash[slot] == key) {
                            found = true;
                            break;
                        }
                    } while (m_hash[slot] >= 0);
                    if (found) {
                        string = m_code[slot];
                        continue;
                    }
                }
                Output(string);
                string = c;
                if (m_free < kTableSize) {
                    m_code[slot] = static_cast<WORD>(m_free++);
                    m_hash[slot] = key;
                } else {
                    ClearHash();
                    m_free = m_clearCode + 2;
                    m_clearFlag = true;
                    Output(m_clearCode);
                }
            }
        if (string >= 0)
            Output(string);
        Output(m_endCode);
    }

private:
    static const int kHashSize = 5003;
    static const int kHashShift = 4; // 8 less the doublings that take 5003 past 65535

    void ClearHash() { std::fill(m_hash, m_hash + kHashSize, -1L); }

    void Output(int code)
    {
        m_accumulator |= static_cast<unsigned long>(code) << m_bitCount;
        m_bitCount += m_size;
        while (m_bitCount >= 8) {
            Put(static_cast<BYTE>(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bitCount -= 8;
        }
        if (m_free > m_maxCode || m_clearFlag) {
            if (m_clearFlag) {
                m_size = m_initBits;
                m_maxCode = (1 << m_size) - 1;
                m_clearFlag = false;
            } else {
                ++m_size;
                m_maxCode = m_size == kMaxBits ? kTableSize : (1 << m_size) - 1;
            }
        }
        if (code == m_endCode) {
            while (m_bitCount > 0) {
                Put(static_cast<BYTE>(m_accumulator & 0xFF));
                m_accumulator >>= 8;
                m_bitCount -= 8;
            }
            Flush();
        }
    }

    // Data sub-blocks hold 254 bytes each, the last one what is left.
    void Put(BYTE b)
    {
        m_packet[m_count++] = b;
        if (m_count >= 254)
            Flush();
    }

    void Flush()
    {
        if (m_count == 0)
            return;
        const BYTE n = static_cast<BYTE>(m_count);
        WriteAll(m_file, &n, 1);
        WriteAll(m_file, m_packet, m_count);
        m_count = 0;
    }

    FILE* m_file;
    const CRasterImage& m_image;
    const int m_initBits;
    int m_size = 0, m_maxCode = 0, m_clearCode = 0, m_endCode = 0, m_free = 0;
    bool m_clearFlag = false;
    unsigned long m_accumulator = 0;
    int m_bitCount = 0;
    long m_hash[kHashSize];
    WORD m_code[kHashSize] = {};
    BYTE m_packet[256];
    int m_count = 0;
};

void Put16(std::vector<BYTE>& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

} // namespace

BOOL CRasterImage::WriteGif(FILE* file)
{
    if (!file) {
        SetLastError(kCantOpen);
        return FALSE;
    }
    const WORD bpp = header.biBitCount;
    if (bpp > 8) {
        SetLastError(kTooDeep);
        return FALSE;
    }
    if (!dib)
        return FALSE;
    // Sizes are stored in 16 bits: a larger picture would be cut to a
    // wrong size, so it is not written at all.
    if (header.biWidth > 0xFFFF || header.biHeight > 0xFFFF) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }

    std::vector<BYTE> head;
    const char signature[] = "GIF87a";
    head.insert(head.end(), signature, signature + 6);
    Put16(head, static_cast<unsigned>(header.biWidth));
    Put16(head, static_cast<unsigned>(header.biHeight));
    head.push_back(static_cast<BYTE>(0x80 | ((bpp - 1) << 5) | (bpp - 1)));
    head.push_back(0); // background colour
    head.push_back(0); // aspect ratio
    const RGBQUAD* palette = GetPalette();
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        head.push_back(palette[i].rgbRed);
        head.push_back(palette[i].rgbGreen);
        head.push_back(palette[i].rgbBlue);
    }
    const bool transparent = settings.transparentIndex >= 0;
    const BYTE control[] = {0x21, 0xF9, 4, static_cast<BYTE>(transparent ? 1 : 0)};
    head.insert(head.end(), control, control + sizeof control);
    Put16(head, settings.frameDelay & 0xFFFF);
    head.push_back(static_cast<BYTE>(transparent ? settings.transparentIndex : 0xFF));
    head.push_back(0);
    head.push_back(0x2C);
    Put16(head, 0);
    Put16(head, 0);
    Put16(head, static_cast<unsigned>(header.biWidth));
    Put16(head, static_cast<unsigned>(header.biHeight));
    head.push_back(0); // no local table, not interlaced
    const int minSize = std::max<int>(bpp, 2);
    head.push_back(static_cast<BYTE>(minSize));
    WriteAll(file, head.data(), head.size());

    GifEncoder(file, *this, minSize + 1).Run();
    const BYTE tail[] = {0, 0x3B};
    WriteAll(file, tail, sizeof tail);
    // A file that refused bytes is a failed save, not a good one.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        SetLastError(kWriteError);
        return FALSE;
    }
    return TRUE;
}

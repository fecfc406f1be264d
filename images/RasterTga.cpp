// The TGA reader and writer of CRasterImage: colour-mapped, true-colour and
// grey pictures, plain or run-length coded, rows in any of the four orders.
#include "images/RasterImage.h"

#include "images/PictureStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kNotTga[] = "Not a TGA";
const char kCreateFailed[] = "TGA Create failed";
const char kUnknownType[] = "Unknown TGA image type";
const char kCorruptedTga[] = "corrupted TGA";
const char kDepth[] = "Bit depth must be 8 or 24";

const BYTE kTopFirst = 0x20;    // descriptor: the first row is the top row
const BYTE kRightToLeft = 0x10; // descriptor: rows run right to left

#pragma pack(push, 1)
struct TgaHeader {
    BYTE idLength;
    BYTE colorMapType;
    BYTE imageType;
    WORD firstEntry;
    WORD colorMapLength;
    BYTE colorMapEntrySize;
    WORD xOrigin;
    WORD yOrigin;
    WORD width;
    WORD height;
    BYTE pixelDepth;
    BYTE descriptor;
};
#pragma pack(pop)
static_assert(sizeof(TgaHeader) == 18, "TGA header is 18 bytes");

// Bytes a pixel or a colour-map entry takes for its size in bits.
int BytesFor(int bits) { return (bits + 7) / 8; }

// Reads the pixels of a run-length coded picture. A packet may run on into
// the next row: what is left of it is carried over.
class TgaPackets {
public:
    TgaPackets(CPictureStream& in, int size) : m_in(in), m_size(size) {}

    void Next(BYTE* pixel)
    {
        if (m_left == 0) {
            BYTE head;
            m_in.Read(&head, 1, kCorruptedTga);
            m_run = (head & 0x80) != 0;
            m_left = (head & 0x7F) + 1;
            if (m_run)
                m_in.Read(m_value, m_size, kCorruptedTga);
        }
        --m_left;
        if (m_run)
            std::memcpy(pixel, m_value, m_size);
        else
            m_in.Read(pixel, m_size, kCorruptedTga);
    }

private:
    CPictureStream& m_in;
    const int m_size;
    bool m_run = false;
    int m_left = 0;
    BYTE m_value[4] = {};
};

} // namespace

BOOL CRasterImage::ReadTga(FILE* file)
{
    if (!file)
        return FALSE;
    try {
        CPictureStream in(file);
        TgaHeader th;
        in.Read(&th, sizeof th, kNotTga);
        in.Seek(in.Tell() + th.idLength, kCorruptedTga);

        const int depth = th.pixelDepth;
        const int size = BytesFor(depth);
        const bool rle = th.imageType >= 9 && th.imageType <= 11;
        if (!rle && (th.imageType < 1 || th.imageType > 3))
            throw CPictureError{kUnknownType};
        // The row reader knows grey or mapped bytes, 5-5-5 pixels and
        // blue-green-red pixels with or without a fourth byte.
        if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
            throw CPictureError{kCreateFailed};
        // A colour-map entry is 15, 16, 24 or 32 bits; any other size would
        // have the map read into a pixel buffer that cannot hold its entries.
        const BYTE entryBits = th.colorMapEntrySize;
        if (th.colorMapType == 1 && th.colorMapLength && entryBits != 15 && entryBits != 16 && entryBits != 24 &&
            entryBits != 32)
            throw CPictureError{kCorruptedTga};
        const int entrySize = th.colorMapType == 1 ? BytesFor(entryBits) : 0;
        const unsigned long long mapBytes = static_cast<unsigned long long>(th.colorMapLength) * entrySize;

        // The file must be able to hold the pixels before they get memory: a
        // run-length packet of one header and one pixel gives 128 pixels.
        const unsigned long long pixels = static_cast<unsigned long long>(th.width) * th.height;
        const unsigned long long data = in.Remaining() > mapBytes ? in.Remaining() - mapBytes : 0;
        if (rle ? pixels > (data / (1 + size) + 1) * 128 : pixels * size > data)
            throw CPictureError{kCorruptedTga};

        const bool withAlpha = depth == 16 || depth == 32;
        if (!Create(th.width, th.height, withAlpha ? 24 : depth, settings.type) || (withAlpha && !AlphaCreate()))
            throw CPictureError{kCreateFailed};

        // Entries beyond the picture's 256 colours are read past.
        for (unsigned i = 0; entrySize && i < th.colorMapLength; ++i) {
            BYTE e[4] = {};
            in.Read(e, entrySize, kCorruptedTga);
            const unsigned v = e[0] | (e[1] << 8);
            if (i >= 256)
                continue;
            if (entrySize == 2)
                SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(((v >> 10) & 0x1F) << 3),
                                static_cast<BYTE>(((v >> 5) & 0x1F) << 3), static_cast<BYTE>((v & 0x1F) << 3));
            else
                SetPaletteColor(static_cast<BYTE>(i), e[2], e[1], e[0]);
        }
        if (th.imageType == 3 || th.imageType == 11)
            SetGrayPalette();

        const LONG width = th.width, height = th.height;
        // 5-5-5 pixels carry an attribute bit, which is alpha when the
        // descriptor counts alpha bits.
        const bool attributeAlpha = (th.descriptor & 0x0F) != 0;
        TgaPackets packets(in, size);
        std::vector<BYTE> line(static_cast<size_t>(width) * size);
        for (LONG i = 0; i < height; ++i) {
            const LONG y = (th.descriptor & kTopFirst) ? height - 1 - i : i;
            if (rle)
                for (LONG x = 0; x < width; ++x)
                    packets.Next(&line[static_cast<size_t>(x) * size]);
            else
                in.Read(line.data(), line.size(), kCorruptedTga);
            BYTE* row = GetBits(y);
            for (LONG x = 0; x < width; ++x) {
                const BYTE* p = &line[static_cast<size_t>(x) * size];
                switch (size) {
                case 1:
                    row[x] = p[0];
                    break;
                case 2: {
                    const unsigned v = p[0] | (p[1] << 8);
                    row[3 * x] = static_cast<BYTE>((v & 0x1F) << 3);
                    row[3 * x + 1] = static_cast<BYTE>(((v >> 5) & 0x1F) << 3);
                    row[3 * x + 2] = static_cast<BYTE>(((v >> 10) & 0x1F) << 3);
                    if (withAlpha)
                        AlphaSetPixel(x, y, (attributeAlpha && !(v & 0x8000)) ? 0 : 255);
                    break;
                }
                default:
                    std::memcpy(row + 3 * x, p, 3);
                    if (size == 4)
                        AlphaSetPixel(x, y, p[3]);
                    break;
                }
            }
        }

        // Rows that run right to left are turned round.
        if (th.descriptor & kRightToLeft)
            Mirror();
        return TRUE;
    } catch (const CPictureError& e) {
        SetLastError(e.text);
        return FALSE;
    }
}

BOOL CRasterImage::WriteTga(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    const WORD bpp = header.biBitCount;
    if (bpp < 8) {
        SetLastError(kDepth);
        return FALSE;
    }
    // Sizes are stored in 16 bits: a larger picture would be cut to a
    // wrong size, so it is not written at all.
    if (header.biWidth > 0xFFFF || header.biHeight > 0xFFFF) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }
    const bool mapped = bpp == 8;
    const bool withAlpha = bpp == 24 && alpha != nullptr;
    TgaHeader th{};
    th.colorMapType = header.biClrUsed ? 1 : 0;
    th.imageType = mapped ? 1 : 2;
    th.colorMapLength = mapped ? 256 : 0;
    th.colorMapEntrySize = mapped ? 24 : 0;
    th.width = static_cast<WORD>(header.biWidth);
    th.height = static_cast<WORD>(header.biHeight);
    th.pixelDepth = static_cast<BYTE>(withAlpha ? 32 : bpp);
    // The fourth byte of a pixel is alpha only when the descriptor counts
    // its 8 bits; other readers would drop it.
    th.descriptor = withAlpha ? 8 : 0;

    std::vector<BYTE> out(reinterpret_cast<const BYTE*>(&th), reinterpret_cast<const BYTE*>(&th) + sizeof th);
    if (mapped) {
        const RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < 256; ++i) {
            const RGBQUAD c = i < header.biClrUsed ? pal[i] : RGBQUAD{0, 0, 0, 0};
            out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
        }
    }
    bool ok = WriteAll(file, out.data(), out.size());
    // Rows from the bottom up, without the filler bytes of the picture's rows.
    const LONG width = header.biWidth;
    for (LONG y = 0; ok && y < header.biHeight; ++y) {
        const BYTE* row = GetBits(y);
        out.clear();
        if (withAlpha)
            for (LONG x = 0; x < width; ++x)
                out.insert(out.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2],
                                       static_cast<BYTE>(AlphaGetPixel(x, y) * settings.alphaMax / 255)});
        else
            out.assign(row, row + static_cast<size_t>(width) * (bpp / 8));
        ok = WriteAll(file, out.data(), out.size());
    }
    if (!ok || std::fflush(file) != 0) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }
    return TRUE;
}

bool CRasterImage::WriteTrueColourTgaHead(FILE* file, LONG width, LONG height)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    TgaHeader th{};
    th.imageType = 2;
    th.width = static_cast<WORD>(width);
    th.height = static_cast<WORD>(height);
    th.pixelDepth = 24;
    return WriteAll(file, &th, sizeof th);
}

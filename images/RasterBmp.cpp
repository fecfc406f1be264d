// The BMP reader and writer of CRasterImage.
#include "images/RasterImage.h"

#include "images/PictureLimits.h"
#include "images/PictureStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// These texts travel in a CPictureError and become the last error when ReadBmp catches it.
const char kNotBmp[] = "Not a BMP";
const char kBadInfo[] = "Error reading BMP info";
const char kNoBuffer[] = "can't allocate memory";
const char kCompression[] = "compression type not supported";
const char kUnknownCompression[] = "unknown compression";

const DWORD kCoreHeader = 12;     // the older header: 16-bit sizes, 3-byte colours
const DWORD kLargestHeader = 124; // BITMAPV5HEADER
// Run-length rows may end early, so no ratio bounds them; pictures far
// beyond what their runs could fill are refused all the same.
const unsigned long long kRleExpansion = 1024;

#pragma pack(push, 1)
// Read and written as raw bytes, hence the packing: with natural alignment two bytes of padding
// would follow type, and every later field would be read from the wrong place.
struct FileHeader {
    WORD type;
    DWORD size;
    WORD reserved1;
    WORD reserved2;
    DWORD offBits;
};
// What follows the 4-byte size field in the older header: 4 + 8 bytes make the 12 of kCoreHeader.
// Its sizes are unsigned, so such a picture is never stored top row first.
struct CoreHeader {
    WORD width;
    WORD height;
    WORD planes;
    WORD bitCount;
};
#pragma pack(pop)
static_assert(sizeof(FileHeader) == 14, "BMP file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BMP info header is 40 bytes");

} // namespace

// Collects either kind of header into one BITMAPINFOHEADER, checks it against the file's length,
// and only then makes the picture and fills in palette and pixels. Each check that fails throws a
// CPictureError, which the end of the method turns into the last error and FALSE.
BOOL CRasterImage::ReadBmp(FILE* file)
{
    if (!file)
        return FALSE;
    try {
        CPictureStream in(file);
        // Offsets inside a BMP count from its file header, so they are all added to this position;
        // the picture need not begin at the start of the file.
        const long start = in.Tell();
        FileHeader bf;
        in.Read(&bf, sizeof bf, kNotBmp);
        // The letters "BM" read as a little-endian word.
        if (bf.type != 0x4D42)
            throw CPictureError{kNotBmp};

        // Zeroed because the older header fills four fields only: its compression then stays
        // BI_RGB and its biClrUsed 0, meaning a full colour table.
        BITMAPINFOHEADER bih{};
        in.Read(&bih.biSize, sizeof bih.biSize, kBadInfo);
        const DWORD headerSize = bih.biSize;
        const bool core = headerSize == kCoreHeader;
        if (core) {
            CoreHeader ch;
            in.Read(&ch, sizeof ch, kBadInfo);
            bih.biWidth = ch.width;
            bih.biHeight = ch.height;
            bih.biPlanes = ch.planes;
            bih.biBitCount = ch.bitCount;
        } else if (headerSize >= sizeof bih && headerSize <= kLargestHeader) {
            // The size field is already in, so 36 bytes are left to read. What a larger header
            // holds beyond its first 40 bytes is passed over by the seeks below.
            in.Read(reinterpret_cast<BYTE*>(&bih) + 4, sizeof bih - 4, kBadInfo);
        } else {
            throw CPictureError{kBadInfo};
        }
        // From here bih describes a plain 40-byte header; headerSize keeps the file's own value,
        // which the offsets below need.
        bih.biSize = sizeof bih;

        const WORD bpp = bih.biBitCount;
        const DWORD compression = bih.biCompression;
        // No picture can be made of these sizes, as of any other too large.
        if (bih.biWidth <= 0 || bih.biHeight == 0 || bih.biHeight == LONG_MIN)
            throw CPictureError{kPictureNoMemory};
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            throw CPictureError{kBadInfo};
        bool rle = false;
        if (bpp <= 8) {
            // At 1 bit a pixel the comparison is with ~0u, which equals neither code, so run
            // lengths are refused there too.
            if (compression == BI_RLE8 || compression == BI_RLE4) {
                // A run-length code fits one depth only, and never rows stored top first.
                if (compression != (bpp == 8 ? BI_RLE8 : bpp == 4 ? BI_RLE4 : ~0u) || bih.biHeight < 0)
                    throw CPictureError{kCompression};
                rle = true;
            } else if (compression != BI_RGB)
                throw CPictureError{kCompression};
        } else if ((bpp == 24 && compression != BI_RGB) || (bpp == 32 && compression != BI_BITFIELDS))
            throw CPictureError{kUnknownCompression};
        const bool topDown = bih.biHeight < 0;
        // LONG_MIN, which has no positive counterpart, was refused above, so the negation cannot
        // overflow.
        const LONG height = topDown ? -bih.biHeight : bih.biHeight;

        // Where the parts lie: masks right behind the first 40 header bytes
        // (inside the larger headers), the colour table behind the whole header.
        const long headerEnd = start + 14 + static_cast<long>(headerSize);
        // Red, green and blue at five bits each, used for 16-bit pixels when the file brings no
        // masks of its own.
        DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (compression == BI_BITFIELDS) {
            in.Seek(start + 14 + 40, kBadInfo);
            in.Read(masks, sizeof masks, kBadInfo);
        }
        const DWORD entries = bpp <= 8 ? (1u << bpp) : 0;
        // A count of 0, or one above what the depth can index, means the full table. An 8-bit file
        // with biClrUsed 16 has 16 entries of 4 bytes, so with a 40-byte header its rows would
        // start at 14 + 40 + 64 = 118.
        const DWORD tableEntries = (!core && bih.biClrUsed && bih.biClrUsed < entries) ? bih.biClrUsed : entries;
        const DWORD entrySize = core ? 3 : 4;
        long rows = headerEnd + static_cast<long>(tableEntries * entrySize);
        if (compression == BI_BITFIELDS && headerSize == sizeof bih)
            rows += sizeof masks;
        // The file's own offset wins over the computed one, but may point neither into the headers
        // nor past the end; 0 leaves the computed place.
        if (bf.offBits) {
            if (bf.offBits < 14 + headerSize || bf.offBits > static_cast<DWORD>(in.Length() - start))
                throw CPictureError{kBadInfo};
            rows = start + static_cast<long>(bf.offBits);
        }

        // The file must hold what the header promises before anything is allocated.
        const unsigned long long srcRow = (static_cast<unsigned long long>(bih.biWidth) * bpp + 31) / 32 * 4;
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, stored in 12 bytes, so
        // two rows take 24. The 64-bit arithmetic keeps large sizes from wrapping round before the
        // comparison.
        const unsigned long long srcBytes = srcRow * static_cast<unsigned long long>(height);
        // Rows placed past the end count as no bytes, since the unsigned difference would
        // otherwise come out huge.
        const unsigned long long available = rows <= in.Length() ? in.Length() - rows : 0;
        if (rle) {
            if (!PlausiblePicture(srcBytes, available, kRleExpansion))
                throw CPictureError{kPictureNoMemory};
        } else if (srcBytes > available)
            throw CPictureError{kBadInfo};

        if (!Create(bih.biWidth, height, bpp, settings.type))
            throw CPictureError{kPictureNoMemory};
        TakeResolution(bih);

        if (entries) {
            in.Seek(headerEnd, kBadInfo);
            RGBQUAD* pal = GetPalette();
            for (DWORD i = 0; i < tableEntries; ++i) {
                BYTE c[4] = {0, 0, 0, 0};
                in.Read(c, entrySize, kBadInfo);
                pal[i].rgbBlue = c[0];
                pal[i].rgbGreen = c[1];
                pal[i].rgbRed = c[2];
                pal[i].rgbReserved = 0;
            }
        }

        // The rows need not follow the colour table directly, as offBits may leave a gap.
        in.Seek(rows, kBadInfo);
        if (rle) {
            DecodeRle(in, compression == BI_RLE4);
        } else if (bpp == 16 || bpp == 32) {
            std::vector<BYTE> buffer;
            // Caught here because the outer handler takes only CPictureError; a bad_alloc would
            // otherwise leave ReadBmp.
            try {
                buffer.resize(static_cast<size_t>(srcBytes));
            } catch (const std::bad_alloc&) {
                throw CPictureError{kNoBuffer};
            }
            in.Read(buffer.data(), buffer.size(), kBadInfo);
            ConvertBitfields(buffer.data(), buffer.size(), bpp, masks[0], masks[1], masks[2]);
        } else {
            in.Read(bits, header.biSizeImage, kBadInfo);
        }
        // The rows went in in file order, the top one where the bottom one belongs, so they are
        // turned over once all are in.
        if (topDown)
            FlipRows();
        std::memcpy(dib, &header, sizeof header);
        return TRUE;
    } catch (const CPictureError& e) {
        SetLastError(e.text);
        return FALSE;
    }
}

// Run-length rows, 8 or 4 bits a pixel. Runs, literal runs and deltas are cut
// at the end of their row and of the picture; reading stops at the end of
// the picture or its marker. A file that ends before either is damaged.
void CRasterImage::DecodeRle(CPictureStream& in, bool rle4)
{
    const LONG width = header.biWidth;
    const LONG height = header.biHeight;
    LONG x = 0, y = 0;
    // Drops a pixel outside the picture. At 4 bits two pixels share a byte, the even one in the
    // high half: pixel 5 is the low half of byte 2, and the other half is kept.
    auto put = [&](LONG px, BYTE v) {
        if (px >= width || y >= height)
            return;
        BYTE* row = GetBits(y);
        if (rle4)
            row[px >> 1] =
                static_cast<BYTE>((px & 1) ? ((row[px >> 1] & 0xF0) | (v & 0x0F)) : ((row[px >> 1] & 0x0F) | (v << 4)));
        else
            row[px] = v;
    };
    // The longest literal run is 255 pixels, which at 8 bits takes 255 bytes and one of padding.
    BYTE literal[256];
    while (y < height) {
        BYTE pair[2];
        in.Read(pair, 2, kBadInfo);
        // A count above 0 is a run; 0 makes the second byte a code. At 4 bits a run alternates the
        // two halves of its byte: count 5 with 0x12 gives 1, 2, 1, 2, 1.
        if (pair[0]) {
            const BYTE v = pair[1];
            for (int k = 0; k < pair[0] && x + k < width; ++k)
                put(x + k, rle4 ? ((k & 1) ? (v & 0x0F) : (v >> 4)) : v);
            // Held at the width, so that further runs in a full row draw nothing until an end of
            // row or a delta moves on.
            x = std::min<LONG>(x + pair[0], width);
            continue;
        }
        switch (pair[1]) {
        case 0: // end of row
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return;
        case 2: // delta: right and up
        {
            BYTE d[2];
            in.Read(d, 2, kBadInfo);
            x = std::min<LONG>(x + d[0], width);
            // May go past the last row, which ends the loop.
            y += d[1];
            break;
        }
        default: // literal pixels, padded to a whole number of 16-bit words
        {
            const int n = pair[1];
            // Five literal pixels take 3 bytes at 4 bits, read as 4 with the padding, or 5 at 8
            // bits, read as 6.
            const int bytes = rle4 ? (n + 1) / 2 : n;
            in.Read(literal, bytes + (bytes & 1), kBadInfo);
            for (int k = 0; k < n && x + k < width; ++k)
                put(x + k, rle4 ? ((k & 1) ? (literal[k / 2] & 0x0F) : (literal[k / 2] >> 4)) : literal[k]);
            x = std::min<LONG>(x + n, width);
            break;
        }
        }
    }
}

BOOL CRasterImage::WriteBmp(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    // The head is written out of dib, so its copy of the header is brought up to date first.
    std::memcpy(dib, &header, sizeof header);
    const DWORD size = GetDibSize();
    FileHeader bf;
    bf.type = 0x4D42;
    bf.size = 14 + size;
    bf.reserved1 = 0;
    bf.reserved2 = 0;
    // A palette of 256 colours puts the pixels at 14 + 40 + 1024 = 1078.
    bf.offBits = 14 + 40 + 4 * header.biClrUsed;
    // The flush belongs to the test: buffered bytes may fail to reach the disk only then.
    if (!WriteAll(file, &bf, sizeof bf) || !WriteAll(file, dib, HeadBytes()) ||
        !WriteAll(file, bits, header.biSizeImage) || std::fflush(file) != 0) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }
    return TRUE;
}

// Writes the 54 bytes before the pixels and nothing else; the caller adds the rows, bottom one
// first and each padded to four bytes.
bool CRasterImage::WriteTrueColourBmpHead(FILE* file, LONG width, LONG height, LONG dpiX, LONG dpiY)
{
    // The header of Make for a 24-bit picture, and the resolution SetDpiX
    // and SetDpiY give it.
    CRasterImage sizes;
    sizes.SetDpiX(dpiX);
    sizes.SetDpiY(dpiY);
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    const unsigned long long image =
        (static_cast<unsigned long long>(width) * 24 + 31) / 32 * 4 * static_cast<unsigned long long>(height);
    // The file size must fit the header's 32-bit field, 54 bytes of headers included. A negative
    // size only spoils the product above, which is not used once this test refuses it; nothing has
    // been written by then.
    if (width <= 0 || height <= 0 || image + 54 > 0xFFFFFFFFull)
        return false;
    bih.biSizeImage = static_cast<DWORD>(image);
    bih.biXPelsPerMeter = sizes.header.biXPelsPerMeter;
    bih.biYPelsPerMeter = sizes.header.biYPelsPerMeter;
    FileHeader bf;
    bf.type = 0x4D42;
    bf.size = static_cast<DWORD>(14 + sizeof bih + image);
    bf.reserved1 = 0;
    bf.reserved2 = 0;
    bf.offBits = 14 + sizeof bih;
    return WriteAll(file, &bf, sizeof bf) && WriteAll(file, &bih, sizeof bih);
}

// The icon reader and writer of CRasterImage. The reader takes the colour
// image of one icon entry; the transparency mask behind it is not read.
#include "images/RasterImage.h"

#include "images/PictureStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kNotIcon[] = "Can't save this image as icon";

#pragma pack(push, 1)
// Both structs go to and from the file as raw bytes, so the field order and the 1-byte packing are
// the file's own layout.
struct IconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    DWORD imageOffset;
};
#pragma pack(pop)
static_assert(sizeof(IconHeader) == 6, "icon header is 6 bytes");
static_assert(sizeof(IconEntry) == 16, "icon directory entry is 16 bytes");

// Failures of the icon reader carry no text of their own.
const char kNoText[] = "";

} // namespace

// settings.frame picks the entry, counted from 0. settings.frameCount is set as soon as the header
// is accepted, even if the entry is then refused. Sizes are compared with the bytes left before
// memory is taken for them, and a CPictureError from the stream ends as FALSE.
BOOL CRasterImage::ReadIco(FILE* file)
{
    if (!file)
        return FALSE;
    try {
        CPictureStream in(file);
        // Entry offsets count from where the icon begins, which need not be the start of the file.
        const long start = in.Tell();
        IconHeader ih;
        in.Read(&ih, sizeof ih, kNoText);
        if (ih.reserved != 0 || ih.type != 1)
            return FALSE;
        settings.frameCount = ih.count;
        if (settings.frame < 0 || settings.frame >= ih.count ||
            static_cast<size_t>(ih.count) * sizeof(IconEntry) > in.Remaining())
            return FALSE;
        std::vector<IconEntry> entries(ih.count);
        in.Read(entries.data(), entries.size() * sizeof(IconEntry), kNoText);
        const IconEntry& e = entries[settings.frame];

        // A size byte of 0 stands for 256 pixels. The depth is the image
        // header's: the directory's colour count is 0 for every deep image.
        const LONG width = e.width ? e.width : 256;
        const LONG height = e.height ? e.height : 256;
        if (e.imageOffset > static_cast<DWORD>(in.Length() - start))
            return FALSE;
        in.Seek(start + static_cast<long>(e.imageOffset), kNoText);
        BITMAPINFOHEADER bih;
        in.Read(&bih, sizeof bih, kNoText);
        const WORD bpp = bih.biBitCount;
        // The stored height covers the colour image and the mask together, so a 32 x 32 icon has a
        // biHeight of 64. A header that disagrees with its directory entry is refused.
        if (bih.biSize != sizeof bih || bih.biWidth != width || bih.biHeight != 2 * height ||
            bih.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
            return FALSE;
        const DWORD paletteSize = bpp <= 8 ? (1u << bpp) : 0;
        // A table shorter than the depth allows is read as it is, and the remaining palette
        // entries keep the zeros that Create left there.
        const DWORD tableEntries = (bih.biClrUsed && bih.biClrUsed < paletteSize) ? bih.biClrUsed : paletteSize;
        const size_t srcRow = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
        if (4 * tableEntries + srcRow * height > in.Remaining())
            return FALSE;

        settings.transparentIndex = -1;
        if (!Create(width, height, bpp, settings.type))
            return FALSE;
        if (tableEntries)
            in.Read(GetPalette(), 4 * tableEntries, kNoText);
        // Create holds a 32-bit picture as 24-bit rows, so these source rows need a buffer and a
        // conversion, which drops the fourth byte. The other depths are held unchanged with the
        // same row padding and are read straight into place.
        if (bpp == 32) {
            std::vector<BYTE> rows(srcRow * height);
            in.Read(rows.data(), rows.size(), kNoText);
            ConvertBitfields(rows.data(), rows.size(), 32, 0xFF0000, 0x00FF00, 0x0000FF);
        } else {
            in.Read(bits, header.biSizeImage, kNoText);
        }
        return TRUE;
    } catch (const CPictureError&) {
        return FALSE;
    }
}

BOOL CRasterImage::WriteIco(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    const LONG width = header.biWidth;
    const LONG height = header.biHeight;
    // Each side has to fit the one-byte size fields of the directory entry.
    if (header.biBitCount > 8 || width > 255 || height > 255) {
        SetLastError(kNotIcon);
        return FALSE;
    }
    const DWORD entries = header.biClrUsed;
    if (!entries)
        return FALSE;
    // Mask rows are 1 bit a pixel, padded to 32 bits like every DIB row.
    const DWORD maskRow = 4 * ((width + 31) / 32);
    const DWORD maskBytes = maskRow * height;
    const DWORD colourBytes = height * settings.effWidth;

    IconHeader ih = {0, 1, 1};
    IconEntry e;
    e.width = static_cast<BYTE>(width);
    e.height = static_cast<BYTE>(height);
    // A full palette of 256 entries wraps to 0 in this byte.
    e.colorCount = static_cast<BYTE>(entries);
    e.reserved = 0;
    e.planes = 0;
    e.bitCount = header.biBitCount;
    // The 40 is the BITMAPINFOHEADER. A 16 x 16 icon of 4 bits takes 128 bytes of colour, 64 of
    // mask, 64 of palette and 40 of header: 296.
    e.bytesInRes = colourBytes + maskBytes + 4 * entries + 40;
    e.imageOffset = sizeof ih + sizeof e;
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = width;
    bih.biHeight = 2 * height;
    bih.biPlanes = 1;
    bih.biBitCount = header.biBitCount;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = colourBytes;
    const std::vector<BYTE> mask(maskBytes, 0); // every pixel opaque

    // The order is fixed: imageOffset is 22, right behind the two directory structs, and a reader
    // expects header, palette, colour rows and mask from there on.
    if (!WriteAll(file, &ih, sizeof ih) || !WriteAll(file, &e, sizeof e) || !WriteAll(file, &bih, sizeof bih) ||
        !WriteAll(file, GetPalette(), 4 * entries) || !WriteAll(file, bits, colourBytes) ||
        !WriteAll(file, mask.data(), mask.size()) || std::fflush(file) != 0) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }
    return TRUE;
}

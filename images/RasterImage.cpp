/*
 * Holds a picture in memory as a device-independent bitmap and moves it between files, resources,
 * global memory, GDI bitmaps and single pixels. Make lays out header, palette and rows for the
 * other creators, and ResetPicture frees them. Loading runs a format's reader on a temporary
 * picture whose buffers Transfer then takes over; saving runs the writer on a ghost that borrows
 * this picture's buffers. The header member is the master copy, and the one at the start of dib
 * has to be refreshed after a change. Rows are stored bottom first, at 1, 4, 8 or 24 bits a pixel.
 */
#include "images/RasterImage.h"

#include "framework/GlobalBlock.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "images/PictureLimits.h"
#include "images/PictureStream.h"
#include "images/RasterImageTypes.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char kUnsupported[] = "Unsupported operation for this format";
const char kNoResource[] = "Unable to load resource!";
const char kGetDIBitsFailed[] = "GetDIBits failed";

// Indexed by format type, with the dot, since Load compares from the last dot of the name on. Each
// type has one spelling: a name ending in .jpeg matches none.
const char* const kExtensions[RIT_COUNT] = {".BMP", ".GIF", ".JPG", ".PNG", ".MNG", ".ICO", ".TIF", ".TGA", ".PCX"};

// Decode calls these on a temporary picture and Encode on a ghost, not on the picture the caller
// holds.
typedef BOOL (CRasterImage::*Codec)(FILE*);
struct FormatCodecs {
    Codec read;
    Codec write;
};

// Readers and writers by format type; the formats without an entry yet answer
// "unsupported" until their codec is added here.
const FormatCodecs kCodecs[RIT_COUNT] = {
    {&CRasterImage::ReadBmp, &CRasterImage::WriteBmp}, // BMP
    {&CRasterImage::ReadGif, &CRasterImage::WriteGif}, // GIF
    {&CRasterImage::ReadJpg, &CRasterImage::WriteJpg}, // JPG
    {&CRasterImage::ReadPng, &CRasterImage::WritePng}, // PNG
    {nullptr, nullptr},                                // MNG: never
    {&CRasterImage::ReadIco, &CRasterImage::WriteIco}, // ICO
    {&CRasterImage::ReadTif, &CRasterImage::WriteTif}, // TIF
    {&CRasterImage::ReadTga, &CRasterImage::WriteTga}, // TGA
    {&CRasterImage::ReadPcx, nullptr},                 // PCX: reading only
};

// Decode and Encode use the result without a null test, so a type given a codec in the table above
// needs a case here as well.
std::unique_ptr<CRasterImage> NewOfType(DWORD type)
{
    switch (type) {
    case RIT_BMP:
        return std::make_unique<CRasterImageBmp>();
    case RIT_GIF:
        return std::make_unique<CRasterImageGif>();
    case RIT_JPG:
        return std::make_unique<CRasterImageJpg>();
    case RIT_PNG:
        return std::make_unique<CRasterImagePng>();
    case RIT_ICO:
        return std::make_unique<CRasterImageIco>();
    case RIT_TIF:
        return std::make_unique<CRasterImageTif>();
    case RIT_TGA:
        return std::make_unique<CRasterImageTga>();
    case RIT_PCX:
        return std::make_unique<CRasterImagePcx>();
    default:
        return nullptr;
    }
}

// 2, 16 or 256 entries for 1, 4 or 8 bits; deeper pictures have no palette.
DWORD PaletteEntries(WORD bpp) { return bpp <= 8 ? (1u << bpp) : 0; }

// Where one colour field of a bit-field pixel lies.
struct Field {
    DWORD mask;
    int shift;
    int width;
    // Finds the lowest set bit and the run of ones from there: 0x03E0 gives shift 5 and width 5.
    // An empty mask keeps width 0, for which Take returns 0; without the early return the first
    // loop would find no bit to stop at.
    explicit Field(DWORD m) : mask(m), shift(0), width(0)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + width < 32 && ((m >> (shift + width)) & 1))
            ++width;
    }
    // The field scaled so that its top bit becomes bit 7.
    BYTE Take(DWORD pixel) const
    {
        if (!width)
            return 0;
        const DWORD v = (pixel & mask) >> shift;
        // Wide fields lose their low bits and narrow ones are filled with zeros, so the 5-bit
        // value 31 becomes 248.
        return static_cast<BYTE>(width >= 8 ? v >> (width - 8) : v << (8 - width));
    }
};

// Deletes the named file at the end of its scope, on whichever path that is left; an empty path
// means there is nothing to delete.
struct TempFile {
    char path[MAX_PATH + 1] = {};
    ~TempFile()
    {
        if (path[0])
            DeleteFileA(path);
    }
};

} // namespace

CRasterImage::CRasterImage(DWORD type) { Startup(type); }

// Create may fail and leave the picture empty, which a constructor cannot report, so a caller has
// to check for pixels afterwards.
CRasterImage::CRasterImage(LONG width, LONG height, DWORD bpp, DWORD type)
{
    Startup(type);
    Create(width, height, bpp, type);
}

// Startup comes first because Copy soon reaches ResetPicture, which tests and frees the pointers
// that Startup sets to null.
CRasterImage::CRasterImage(const CRasterImage& src, bool copyPixels, bool copyAlpha)
{
    Startup(src.settings.type);
    Copy(src, copyPixels, copyAlpha);
}

CRasterImage::~CRasterImage() { ResetPicture(); }

// Drops the pixels, palette and alpha but leaves header and settings, so the type, resolution and
// error text survive. A ghost only forgets its pointers, as the buffers belong to its source.
void CRasterImage::ResetPicture()
{
    if (!ghostOf) {
        std::free(alpha);
        rowsBitmap.DeleteObject();
        std::free(dib);
    }
    alpha = nullptr;
    dib = nullptr;
    bits = nullptr;
}

// Sets the pointers to null without freeing anything: a picture that holds buffers needs
// ResetPicture first, as in Load.
void CRasterImage::Startup(DWORD type)
{
    dib = nullptr;
    bits = nullptr;
    alpha = nullptr;
    ghostOf = nullptr;
    std::memset(&header, 0, sizeof header);
    header.biSize = sizeof(BITMAPINFOHEADER);
    std::memset(&settings, 0, sizeof settings);
    settings.type = type;
    settings.jpegQuality = 75;
    settings.jpegSmoothing = 0;
    settings.alphaMax = 255;
    settings.transparentIndex = -1;
    // These write into both header and settings, so they have to follow the two memsets.
    SetDpiX(72);
    SetDpiY(72);
}

// Returns the block that starts with the header, or null, in which case the old picture is gone
// too.
void* CRasterImage::Create(LONG width, LONG height, DWORD bpp, DWORD type)
{
    return Make(width, height, bpp, type, nullptr);
}

// The picture keeps ownership of the returned bitmap, so a caller must not delete it and must
// select it out of its DC before the picture is reset or destroyed. Null on any failure.
HBITMAP CRasterImage::CreateDrawable(LONG width, LONG height, DWORD type)
{
    HBITMAP hBitmap = nullptr;
    Make(width, height, 24, type, &hBitmap);
    return hBitmap;
}

namespace {
// The depths that are stored: 2 bits go up to 4, and 16 and 32 bits are both held as 24.
WORD HeldDepth(DWORD bpp) { return bpp <= 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24; }
unsigned long long HeldRowBytes(LONG width, WORD depth)
{
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which round up to 8 words or
    // 32 bytes. The 64-bit arithmetic keeps a huge width from wrapping.
    return (static_cast<unsigned long long>(width) * depth + 31) / 32 * 4;
}
// What a picture takes held: header, palette and rows.
unsigned long long HeldBytes(LONG width, LONG height, DWORD bpp)
{
    const WORD depth = HeldDepth(bpp);
    return sizeof(BITMAPINFOHEADER) + 4ull * PaletteEntries(depth) +
           HeldRowBytes(width, depth) * static_cast<unsigned long long>(height);
}
} // namespace

// Answers true and leaves a message for the user when the size is over the limit; it allocates
// nothing and leaves the picture alone. Make applies the same limit but sets no text.
bool CRasterImage::RefuseTooLarge(LONG width, LONG height, DWORD bpp)
{
    const unsigned long long bytes = HeldBytes(width, height, bpp);
    if (bytes <= kMaxPictureBytes)
        return false;
    // The largest square full-colour picture held, for a size the user
    // knows.
    LONG side = static_cast<LONG>(std::sqrt(static_cast<double>(kMaxPictureBytes) / 3));
    // The square root ignores the header and the row padding, so the estimate is lowered until the
    // square really fits.
    while (side > 1 && HeldBytes(side, side, 24) > kMaxPictureBytes)
        --side;
    const unsigned long long mb = 1ull << 20;
    char text[sizeof settings.lastError];
    // The size needed is rounded up and the limit down, so even a picture one byte over the limit
    // shows a larger first number than second.
    std::snprintf(text, sizeof text,
                  "The picture is too large: %ld x %ld pixels take %llu MB, and a picture may take at most %llu MB "
                  "(about %ld x %ld pixels in full colour).",
                  static_cast<long>(width), static_cast<long>(height), (bytes + mb - 1) / mb, kMaxPictureBytes / mb,
                  static_cast<long>(side), static_cast<long>(side));
    SetLastError(text);
    return true;
}

// The old picture is freed before the size is looked at, so a refused size also leaves an empty
// picture. Without pBitmap everything lies in one block; with it the rows live in a DIB section
// that rowsBitmap owns, and dib holds just header and palette.
void* CRasterImage::Make(LONG width, LONG height, DWORD bpp, DWORD type, HBITMAP* pBitmap)
{
    ResetPicture();
    if (width <= 0 || height <= 0)
        return nullptr;
    const WORD depth = HeldDepth(bpp);
    const unsigned long long rowBytes = HeldRowBytes(width, depth);
    const unsigned long long image = rowBytes * static_cast<unsigned long long>(height);
    const DWORD entries = PaletteEntries(depth);
    const unsigned long long total = HeldBytes(width, height, bpp);
    // The limit is tested on the 64-bit sizes, before they are narrowed for calloc and the header
    // fields.
    if (total > kMaxPictureBytes)
        return nullptr;

    // The header and palette alone when the rows are a DIB section's bits.
    dib = static_cast<BYTE*>(std::calloc(static_cast<size_t>(pBitmap ? total - image : total), 1));
    if (!dib)
        return nullptr;
    settings.type = type;
    settings.effWidth = static_cast<LONG>(rowBytes);
    // 1 is a picture with a palette and 2 one without; AlphaCreate turns 2 into 4.
    settings.colorType = entries ? 1 : 2;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(image);
    header.biClrUsed = entries;
    header.biClrImportant = 0;
    // The header states the resolution the image holds, which a copy has
    // just taken from its source.
    SetDpiX(settings.dpiX);
    SetDpiY(settings.dpiY);
    // Has to follow the resolution calls, which change only the member, and precede
    // CreateDIBSection, which reads this copy.
    std::memcpy(dib, &header, sizeof header);
    // The palette lies between header and rows, so 8-bit rows start at byte 40 + 1024 = 1064 and
    // 24-bit rows at byte 40.
    bits = dib + sizeof header + 4 * entries;
    if (pBitmap) {
        // Fresh bits of a DIB section are zero, as calloc's are.
        void* pBits = nullptr;
        if (!rowsBitmap.CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, &pBits) ||
            !pBits) {
            ResetPicture();
            return nullptr;
        }
        // From here the rows are outside the dib block, so code that wants the whole picture in
        // one piece must go through CopyPacked.
        bits = static_cast<BYTE*>(pBits);
        *pBitmap = rowsBitmap;
    }
    return dib;
}

// Joins head and rows into one packed DIB, wherever the rows are kept. The target needs room for
// GetDibSize bytes.
void CRasterImage::CopyPacked(BYTE* out) const
{
    std::memcpy(out, dib, HeadBytes());
    std::memcpy(out + HeadBytes(), bits, header.biSizeImage);
}

// src must be another picture, since Create frees the old buffers before anything is read from
// src. Without copyPixels the result has the size, depth and palette of src and zeroed rows.
void CRasterImage::Copy(const CRasterImage& src, bool copyPixels, bool copyAlpha)
{
    // Taken before Create, which builds the new header's resolution from settings.
    settings = src.settings;
    if (!src.dib) {
        ResetPicture();
        return;
    }
    if (!Create(src.header.biWidth, src.header.biHeight, src.header.biBitCount, src.settings.type))
        return;
    if (copyPixels) {
        header = src.header;
        src.CopyPacked(dib);
    } else {
        std::memcpy(GetPalette(), src.GetPalette(), 4 * std::min<DWORD>(src.header.biClrUsed, 256));
    }
    if (copyAlpha && src.alpha)
        AlphaCopy(src);
}

// Takes over the buffers and leaves other without any, so its destructor frees nothing. other must
// own its buffers: those of a ghost would end up with two owners. All settings are replaced, the
// type and the error text included.
void CRasterImage::Transfer(CRasterImage& other)
{
    ResetPicture();
    header = other.header;
    settings = other.settings;
    dib = other.dib;
    bits = other.bits;
    alpha = other.alpha;
    rowsBitmap.Attach(other.rowsBitmap.Detach());
    other.dib = nullptr;
    other.bits = nullptr;
    other.alpha = nullptr;
}

// Borrows the source's buffers without copying, so the source must outlive the ghost and keep its
// picture meanwhile, and a pixel written through the ghost changes the source.
void CRasterImage::BecomeGhostOf(CRasterImage& source)
{
    ResetPicture();
    // The ghost keeps its own format type, because it stands for the format being written and not
    // the one the source came from.
    const DWORD type = settings.type;
    header = source.header;
    settings = source.settings;
    settings.type = type;
    dib = source.dib;
    bits = source.bits;
    alpha = source.alpha;
    ghostOf = &source;
}

// The size as one packed block, which is more than dib itself holds when the rows are in a DIB
// section.
DWORD CRasterImage::GetDibSize() const
{
    return dib ? sizeof(BITMAPINFOHEADER) + 4 * header.biClrUsed + header.biSizeImage : 0;
}

// Points into dib, so it is valid only until the picture is reset or created anew; null for 24-bit
// pictures.
RGBQUAD* CRasterImage::GetPalette() const
{
    return (dib && header.biClrUsed) ? reinterpret_cast<RGBQUAD*>(dib + sizeof(BITMAPINFOHEADER)) : nullptr;
}

// Row 0 is the bottom row of the picture. The cast makes the offset a size_t product, so large
// pictures do not overflow a LONG.
BYTE* CRasterImage::GetBits(LONG row) const
{
    if (!bits || row < 0 || row >= header.biHeight)
        return nullptr;
    return bits + static_cast<size_t>(row) * settings.effWidth;
}

// Inside the class this member hides the Windows function of the same name. Long texts are cut,
// and the last byte is set by hand because strncpy adds no terminator when the buffer is full.
void CRasterImage::SetLastError(const char* text)
{
    std::strncpy(settings.lastError, text ? text : "", sizeof settings.lastError - 1);
    settings.lastError[sizeof settings.lastError - 1] = '\0';
}

// The caller owns the returned handle. The lock sits in its own block so that it ends before the
// handle is given away.
HGLOBAL CRasterImage::CopyToHandle() const
{
    if (!dib)
        return nullptr;
    const DWORD size = GetDibSize();
    CGlobalHandle h(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    {
        CGlobalLock lock(h.Get());
        if (!lock.Data())
            return nullptr;
        CopyPacked(static_cast<BYTE*>(lock.Data()));
        // SetDpiX and SetDpiY change only the member, so it is laid over the older header that
        // came with dib.
        std::memcpy(lock.Data(), &header, sizeof header);
    }
    return h.Detach();
}

// Takes a packed DIB and leaves the handle with the caller. Each offset is checked against the
// size of the memory block before it is read, and 16-bit and 32-bit pixels end up as 24-bit ones.
BOOL CRasterImage::CreateFromHandle(HGLOBAL hDib)
{
    ResetPicture();
    CGlobalLock lock(hDib);
    if (!lock.Data())
        return FALSE;
    const size_t size = lock.Size();
    const BYTE* src = static_cast<const BYTE*>(lock.Data());
    BITMAPINFOHEADER bih;
    if (size < sizeof bih)
        return FALSE;
    std::memcpy(&bih, src, sizeof bih);
    const WORD bpp = bih.biBitCount;
    // A longer header is accepted, as its first 40 bytes are the plain one. LONG_MIN has no
    // positive counterpart, so the negation below would overflow.
    if (bih.biSize < sizeof bih || bih.biSize > size || bih.biWidth <= 0 || bih.biHeight == 0 ||
        bih.biHeight == LONG_MIN)
        return FALSE;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return FALSE;
    const bool fields = bpp == 16 || bpp == 32;
    if (bih.biCompression != BI_RGB && !(fields && bih.biCompression == BI_BITFIELDS))
        return FALSE;
    const LONG height = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;

    // What the handle holds after the header: the masks of a bit-field DIB
    // with a plain 40-byte header, then a colour table, then the rows.
    unsigned long long offset = bih.biSize;
    // Longer headers carry the masks within themselves, so biSize already counts them.
    if (bih.biCompression == BI_BITFIELDS && bih.biSize == sizeof bih)
        offset += 12;
    const DWORD entries = PaletteEntries(bpp);
    DWORD tableEntries = entries;
    // Up to 8 bits, 0 or an excessive count means the full table. Deeper pictures need none, but
    // one that is stated still takes space before the rows and has to be skipped.
    if (bih.biClrUsed && (bpp > 8 || bih.biClrUsed < entries))
        tableEntries = bih.biClrUsed;
    if (tableEntries > 256)
        return FALSE;
    const unsigned long long table = offset;
    offset += 4ull * tableEntries;
    const unsigned long long srcRow = (static_cast<unsigned long long>(bih.biWidth) * bpp + 31) / 32 * 4;
    // The sum is 64-bit, so large sizes cannot wrap round and pass the test.
    if (offset + srcRow * height > size)
        return FALSE;

    if (!Create(bih.biWidth, height, bpp, settings.type))
        return FALSE;
    // Create has just written the old resolution into both headers, so the new one is taken
    // afterwards and the copy in dib renewed.
    TakeResolution(bih);
    std::memcpy(dib, &header, sizeof header);

    if (fields) {
        DWORD masks[3];
        // The masks start at byte 40 in either case: behind a plain header, or as the first fields
        // past the plain part of a longer one.
        if (bih.biCompression == BI_BITFIELDS)
            std::memcpy(masks, src + sizeof bih, sizeof masks);
        else if (bpp == 16)
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        else
            masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        ConvertBitfields(src + offset, static_cast<size_t>(size - offset), bpp, masks[0], masks[1], masks[2]);
    } else {
        // Entries that a short table does not supply stay black.
        if (entries)
            std::memcpy(GetPalette(), src + table, 4 * std::min(tableEntries, entries));
        std::memcpy(bits, src + offset, header.biSizeImage);
    }
    // A negative height means that the top row comes first, while this class keeps the bottom row
    // first.
    if (bih.biHeight < 0)
        FlipRows();
    return TRUE;
}

// A null bitmap is not an error: it gives an empty picture and TRUE. Otherwise the pixels are
// copied, and the caller keeps the bitmap.
BOOL CRasterImage::CreateFromHBITMAP(HBITMAP hBitmap)
{
    ResetPicture();
    if (!hBitmap)
        return TRUE;
    BITMAP bm;
    if (!GetObject(hBitmap, sizeof bm, &bm) ||
        !Create(bm.bmWidth, bm.bmHeight, bm.bmBitsPixel * bm.bmPlanes, settings.type))
        return FALSE;
    ScreenDC screen;
    // GDI converts to the depth stated in the header in dib, so a 32-bit bitmap arrives as 24
    // bits; for a palette picture it also fills the colour table behind that header.
    const int lines =
        GetDIBits(screen.hdc, hBitmap, 0, header.biHeight, bits, reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
    // GetDIBits may rewrite the header it was given; the image's own stays.
    std::memcpy(dib, &header, sizeof header);
    if (!lines) {
        SetLastError(kGetDIBitsFailed);
        return FALSE;
    }
    return TRUE;
}

// A resolution in dots per inch as the header's pixels per metre: 72 gives 2835.
static LONG PixelsPerMetre(LONG dpi) { return TruncatePlusHalf(dpi * 39.37007874015748); }

// Keeps the settings and the header member in step; the header copy in dib is left for the caller
// to renew.
void CRasterImage::SetDpiX(LONG dpi)
{
    settings.dpiX = dpi;
    header.biXPelsPerMeter = PixelsPerMetre(dpi);
}

// Files that store no resolution (0 pixels per metre) keep the default.
void CRasterImage::TakeResolution(const BITMAPINFOHEADER& bih)
{
    // Undoes PixelsPerMetre: 2835 * 0.0254 is 72.009, which rounds back to 72.
    if (bih.biXPelsPerMeter > 0)
        SetDpiX(RoundHalfAwayFromZero(bih.biXPelsPerMeter * 0.0254));
    if (bih.biYPelsPerMeter > 0)
        SetDpiY(RoundHalfAwayFromZero(bih.biYPelsPerMeter * 0.0254));
}

void CRasterImage::SetDpiY(LONG dpi)
{
    settings.dpiY = dpi;
    header.biYPelsPerMeter = PixelsPerMetre(dpi);
}

// Fills a 24-bit picture that has already been created from rows of the same width, height and
// order, each padded to 4 bytes. Returns false without touching a pixel if the depths do not suit
// or the source is too short.
bool CRasterImage::ConvertBitfields(const BYTE* src, size_t srcBytes, WORD bpp, DWORD redMask, DWORD greenMask,
                                    DWORD blueMask)
{
    const LONG width = header.biWidth;
    const LONG height = header.biHeight;
    const size_t srcRow = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    if (!bits || header.biBitCount != 24 || (bpp != 16 && bpp != 32) || srcRow * height > srcBytes)
        return false;
    const Field red(redMask), green(greenMask), blue(blueMask);
    for (LONG y = 0; y < height; ++y) {
        const BYTE* in = src + srcRow * y;
        BYTE* out = GetBits(y);
        for (LONG x = 0; x < width; ++x) {
            DWORD px;
            // Built byte by byte, lowest first. The top byte is widened to DWORD before its shift,
            // since as an int it could run into the sign bit.
            if (bpp == 16)
                px = in[2 * x] | (in[2 * x + 1] << 8);
            else
                px = in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16) |
                     (static_cast<DWORD>(in[4 * x + 3]) << 24);
            // Stored as blue, green, red: a 16-bit pixel 0x7C00 with 5-bit fields becomes 0, 0,
            // 248.
            out[3 * x] = blue.Take(px);
            out[3 * x + 1] = green.Take(px);
            out[3 * x + 2] = red.Take(px);
        }
    }
    return true;
}

// Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 change places and row 2
// stays. The alpha plane is not touched.
void CRasterImage::FlipRows()
{
    const LONG height = header.biHeight;
    std::unique_ptr<BYTE[]> row(new BYTE[settings.effWidth]);
    for (LONG y = 0; y < height / 2; ++y) {
        BYTE* a = GetBits(y);
        BYTE* b = GetBits(height - 1 - y);
        std::memcpy(row.get(), a, settings.effWidth);
        std::memcpy(a, b, settings.effWidth);
        std::memcpy(b, row.get(), settings.effWidth);
    }
}

// ---------------------------------------------------------------- files

BOOL CRasterImage::Load(const char* path, bool tryOtherFormats)
{
    if (!path)
        return FALSE;
    // Only the part behind the last separator is searched for a dot, so a folder name containing
    // one is not taken for an extension.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    const char* dot = std::strrchr(name, '.');
    int expected = -1;
    if (dot && std::strlen(dot) >= 2)
        for (int t = 0; t < RIT_COUNT; ++t)
            if (!lstrcmpiA(dot, kExtensions[t]))
                expected = t;

    // The format named by the extension goes first. If only this attempt is made and fails, the
    // old picture is still there, because Decode replaces it only on success.
    if (expected >= 0) {
        FilePtr file(std::fopen(path, "rb"));
        if (!file)
            return FALSE;
        if (Decode(file.get(), expected))
            return TRUE;
    }
    if (!tryOtherFormats)
        return FALSE;

    // Startup clears the settings on each turn of the loop, so the error from the first attempt is
    // kept aside; the user should see that one and not the last guess's.
    char saved[sizeof settings.lastError];
    std::memcpy(saved, settings.lastError, sizeof saved);
    for (int t = 0; t < RIT_COUNT; ++t) {
        if (t == expected)
            continue;
        // This order matters, as Startup would lose the buffers. It also sets the frame back to 0,
        // so the other formats are tried with their first image.
        ResetPicture();
        Startup(t);
        // Opened afresh for each format, so every reader starts at the first byte whatever the one
        // before has consumed.
        FilePtr file(std::fopen(path, "rb"));
        if (!file)
            return FALSE;
        if (Decode(file.get(), t))
            return TRUE;
    }
    std::memcpy(settings.lastError, saved, sizeof saved);
    return FALSE;
}

BOOL CRasterImage::Save(const char* path, DWORD type)
{
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return FALSE;
    BOOL ok = Encode(file, type);
    // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed
    // save. An error that Encode has already reported keeps its own text.
    if (std::fclose(file) != 0 && ok) {
        SetLastError(kPictureWriteFailed);
        ok = FALSE;
    }
    return ok;
}

// The reader works on a temporary picture, so a failure leaves this one unchanged apart from its
// error text. On success the temporary's settings replace these as well.
BOOL CRasterImage::Decode(FILE* file, DWORD type)
{
    // The range test has to come first, because type indexes the table.
    if (type >= RIT_COUNT || !kCodecs[type].read) {
        SetLastError(kUnsupported);
        return FALSE;
    }
    std::unique_ptr<CRasterImage> temp = NewOfType(type);
    // The frame number is passed on for these two formats only; the others start from their
    // defaults.
    if (type == RIT_ICO || type == RIT_TIF)
        temp->settings.frame = settings.frame;
    if (file && (temp.get()->*kCodecs[type].read)(file)) {
        Transfer(*temp);
        return TRUE;
    }
    SetLastError(temp->settings.lastError);
    return FALSE;
}

// The writer sees this picture through a ghost, so no pixels are copied, and the ghost's
// destructor leaves the buffers alone. Only the error text has to be brought back.
BOOL CRasterImage::Encode(FILE* file, DWORD type)
{
    if (type >= RIT_COUNT || !kCodecs[type].write) {
        SetLastError(kUnsupported);
        return FALSE;
    }
    std::unique_ptr<CRasterImage> ghost = NewOfType(type);
    ghost->BecomeGhostOf(*this);
    if (file && (ghost.get()->*kCodecs[type].write)(file))
        return TRUE;
    SetLastError(ghost->settings.lastError);
    return FALSE;
}

// The readers work on a FILE, so the resource is first written to a temporary file and decoded
// from there.
BOOL CRasterImage::LoadResource(HRSRC hRes, DWORD type, HMODULE hModule)
{
    HGLOBAL hData = hRes ? ::LoadResource(hModule, hRes) : nullptr;
    if (!hData) {
        SetLastError(kNoResource);
        return FALSE;
    }
    const void* data = LockResource(hData);
    const DWORD size = SizeofResource(hModule, hRes);
    if (!data)
        return FALSE;

    char folder[MAX_PATH + 1] = {};
    // Declared before file and therefore destroyed after it: Windows does not delete a file that
    // the C library still has open.
    TempFile temp;
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "IMG", 0, temp.path))
        return FALSE;
    FilePtr file(std::fopen(temp.path, "w+b"));
    if (!file || !WriteAll(file.get(), data, size) || std::fflush(file.get()) != 0)
        return FALSE;
    // A stream opened for both must be repositioned between writing and reading, and the reader
    // has to start at the first byte.
    std::rewind(file.get());
    return Decode(file.get(), type);
}

// ---------------------------------------------------------------- pixels

bool CRasterImage::Inside(LONG x, LONG y) const
{
    // Also false when there is no picture, so callers need no separate test of dib.
    return dib && x >= 0 && y >= 0 && x < header.biWidth && y < header.biHeight;
}

// Points outside the picture read as the transparent index, or 0 if there is none. A 24-bit
// picture has no indices and gives 0 throughout.
BYTE CRasterImage::GetPixelIndex(LONG x, LONG y) const
{
    if (!dib || !header.biClrUsed)
        return 0;
    if (!Inside(x, y))
        return settings.transparentIndex >= 0 ? static_cast<BYTE>(settings.transparentIndex) : 0;
    const BYTE* row = GetBits(y);
    switch (header.biBitCount) {
    case 8:
        return row[x];
    case 4:
        // The left pixel of each pair is in the high half: x = 5 is the low half of byte 2.
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default:
        // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Replaces only the bits of this pixel, so its neighbours in the same byte stay. An index too
// large for the depth loses its high bits: 20 is stored as 4 in a 4-bit picture.
void CRasterImage::SetPixelIndex(LONG x, LONG y, BYTE index)
{
    if (!header.biClrUsed || !Inside(x, y))
        return;
    BYTE* row = GetBits(y);
    switch (header.biBitCount) {
    case 8:
        row[x] = index;
        break;
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        break;
    }
    default: {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    }
}

// Looks the colour up in the palette where there is one. Outside the picture it is the transparent
// colour if a transparent index is set, else black.
RGBQUAD CRasterImage::GetPixelColor(LONG x, LONG y) const
{
    RGBQUAD c = {0, 0, 0, 0};
    if (!dib)
        return c;
    if (!Inside(x, y))
        return settings.transparentIndex >= 0 ? GetTransparentColor() : c;
    if (header.biClrUsed)
        return GetPaletteColor(GetPixelIndex(x, y));
    const BYTE* p = GetBits(y) + 3 * x;
    c.rgbBlue = p[0];
    c.rgbGreen = p[1];
    c.rgbRed = p[2];
    return c;
}

// A palette picture gets the nearest colour it already has; the palette itself is not extended.
void CRasterImage::SetPixelColor(LONG x, LONG y, RGBQUAD colour)
{
    if (!Inside(x, y))
        return;
    if (header.biClrUsed) {
        SetPixelIndex(x, y, GetNearestIndex(colour));
        return;
    }
    BYTE* p = GetBits(y) + 3 * x;
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
}

// Compares squared distances in red, green and blue. An exact match ends the search, and of
// equally near entries the lowest index wins, because only a smaller distance replaces the best.
BYTE CRasterImage::GetNearestIndex(RGBQUAD colour) const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return 0;
    long best = LONG_MAX;
    BYTE index = 0;
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        const long db = pal[i].rgbBlue - colour.rgbBlue;
        const long dg = pal[i].rgbGreen - colour.rgbGreen;
        const long dr = pal[i].rgbRed - colour.rgbRed;
        const long d = db * db + dg * dg + dr * dr;
        if (d == 0)
            return static_cast<BYTE>(i);
        if (d < best) {
            best = d;
            index = static_cast<BYTE>(i);
        }
    }
    return index;
}

// An index beyond the palette, or a picture without one, gives black.
RGBQUAD CRasterImage::GetPaletteColor(BYTE index) const
{
    const RGBQUAD* pal = GetPalette();
    RGBQUAD c = {0, 0, 0, 0};
    return (pal && index < header.biClrUsed) ? pal[index] : c;
}

// The alpha value is kept in the entry's rgbReserved byte.
void CRasterImage::SetPaletteColor(BYTE index, BYTE red, BYTE green, BYTE blue, BYTE alphaValue)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || index >= header.biClrUsed)
        return;
    pal[index].rgbRed = red;
    pal[index].rgbGreen = green;
    pal[index].rgbBlue = blue;
    pal[index].rgbReserved = alphaValue;
}

// Entries beyond the palette's size are dropped, and a shorter list leaves the remaining colours
// as they were. The number of colours does not change.
void CRasterImage::SetPalette(const RGBQUAD* entries, DWORD count)
{
    RGBQUAD* pal = GetPalette();
    if (pal && entries)
        std::memcpy(pal, entries, 4 * std::min(count, header.biClrUsed));
}

void CRasterImage::SetPalette(const RGBTRIPLE* entries, DWORD count)
{
    if (!entries)
        return;
    const DWORD n = std::min(count, header.biClrUsed);
    for (DWORD i = 0; i < n; ++i)
        SetPaletteColor(static_cast<BYTE>(i), entries[i].rgbtRed, entries[i].rgbtGreen, entries[i].rgbtBlue);
}

void CRasterImage::SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, DWORD count)
{
    if (!red || !green)
        return;
    // Without a blue list the green values serve for both.
    if (!blue)
        blue = green;
    const DWORD n = std::min(count, header.biClrUsed);
    for (DWORD i = 0; i < n; ++i)
        SetPaletteColor(static_cast<BYTE>(i), red[i], green[i], blue[i]);
}

// Spreads the greys evenly from black to white: the step is 255 for 2 entries, 17 for 16 and 1 for
// 256. Pixels keep their indices. Fewer than 2 entries are turned away, as the step would divide
// by zero.
void CRasterImage::SetGrayPalette()
{
    const DWORD n = header.biClrUsed;
    if (!GetPalette() || n < 2)
        return;
    const DWORD step = 255 / (n - 1);
    for (DWORD i = 0; i < n; ++i) {
        const BYTE v = static_cast<BYTE>(i * step);
        SetPaletteColor(static_cast<BYTE>(i), v, v, v);
    }
}

// True only if each entry is the grey of its own index, so that an index can be used directly as a
// brightness. A 16-colour ramp of 0, 17, 34 and so on does not count.
bool CRasterImage::IsGrayScale() const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (DWORD i = 0; i < header.biClrUsed; ++i)
        if (pal[i].rgbBlue != i || pal[i].rgbGreen != i || pal[i].rgbRed != i)
            return false;
    return true;
}

// Exchanges two palette entries and the pixels that use them, so the picture looks the same
// afterwards.
void CRasterImage::SwapIndex(BYTE i, BYTE j)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || i >= header.biClrUsed || j >= header.biClrUsed || i == j)
        return;
    std::swap(pal[i], pal[j]);
    for (LONG y = 0; y < header.biHeight; ++y)
        for (LONG x = 0; x < header.biWidth; ++x) {
            // Read once, before any change, so a pixel just turned from i into j is not turned
            // back.
            const BYTE k = GetPixelIndex(x, y);
            if (k == i)
                SetPixelIndex(x, y, j);
            else if (k == j)
                SetPixelIndex(x, y, i);
        }
}

// With a palette and a transparent index it is that entry's colour; otherwise the colour kept in
// settings.
RGBQUAD CRasterImage::GetTransparentColor() const
{
    if (header.biBitCount < 24 && settings.transparentIndex >= 0)
        return GetPaletteColor(static_cast<BYTE>(settings.transparentIndex));
    return settings.transparentColor;
}

// Compares colours and not indices, so every palette entry with the transparent colour counts as
// transparent.
bool CRasterImage::IsTransparent(LONG x, LONG y) const
{
    const RGBQUAD p = GetPixelColor(x, y);
    const RGBQUAD t = GetTransparentColor();
    return p.rgbBlue == t.rgbBlue && p.rgbGreen == t.rgbGreen && p.rgbRed == t.rgbRed;
}

// Works on the caller's row, with length in bytes and not pixels. It stops at the last whole group
// of three, so padding of one or two bytes stays as it is.
void CRasterImage::SwapRedBlue(BYTE* row, LONG length) const
{
    if (!row || header.biClrUsed)
        return;
    const LONG n = std::min(length, settings.effWidth);
    for (LONG i = 0; i + 2 < n; i += 3)
        std::swap(row[i], row[i + 2]);
}

// ---------------------------------------------------------------- alpha

bool CRasterImage::AlphaCreate()
{
    if (!dib)
        return false;
    if (!alpha) {
        alpha = static_cast<BYTE*>(std::calloc(static_cast<size_t>(header.biWidth) * header.biHeight, 1));
        if (!alpha)
            return false;
    }
    if (header.biBitCount == 24)
        settings.colorType = 4;
    return true;
}

// A ghost only lets go of the plane, which its source still uses.
void CRasterImage::AlphaDelete()
{
    if (!ghostOf)
        std::free(alpha);
    alpha = nullptr;
    if (header.biBitCount == 24)
        settings.colorType = 2;
}

void CRasterImage::AlphaSet(BYTE level)
{
    if (alpha)
        std::memset(alpha, level, static_cast<size_t>(header.biWidth) * header.biHeight);
}

// Needs a plane in from and equal sizes, since the levels are copied as one block. alphaMax goes
// along because it belongs to those levels.
bool CRasterImage::AlphaCopy(const CRasterImage& from)
{
    if (!from.alpha || from.header.biWidth != header.biWidth || from.header.biHeight != header.biHeight ||
        !AlphaCreate())
        return false;
    std::memcpy(alpha, from.alpha, static_cast<size_t>(header.biWidth) * header.biHeight);
    settings.alphaMax = from.settings.alphaMax;
    return true;
}

BYTE CRasterImage::AlphaGetPixel(LONG x, LONG y) const
{
    // The row length here is the width itself and not effWidth, as alpha rows are unpadded.
    // Without a plane, or outside the picture, the level is 0.
    return (alpha && Inside(x, y)) ? alpha[static_cast<size_t>(y) * header.biWidth + x] : 0;
}

void CRasterImage::AlphaSetPixel(LONG x, LONG y, BYTE level)
{
    if (alpha && Inside(x, y))
        alpha[static_cast<size_t>(y) * header.biWidth + x] = level;
}

// Reverses each row from left to right in the alpha plane only; the pixels have to be mirrored
// separately to match.
void CRasterImage::AlphaMirror()
{
    if (!alpha)
        return;
    for (LONG y = 0; y < header.biHeight; ++y) {
        BYTE* row = alpha + static_cast<size_t>(y) * header.biWidth;
        std::reverse(row, row + header.biWidth);
    }
}

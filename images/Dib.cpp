/*
 * Keeps a picture in two memory blocks, one for the header with its colour table and one for the
 * pixel rows, and loads, stores, converts and draws it. The pointers info, colorTable and bits are
 * views into those blocks, so PointIntoBlocks has to follow whenever a block is allocated, swapped
 * or freed. Archives, BMP files and decoded images are read into local blocks first, checked, and
 * handed over through TakeBlocks; resources and device bitmaps fill the member blocks directly.
 * Rows lie bottom first and are padded to 4 bytes, which AlignRows establishes where rowsAligned
 * is not yet set. Drawing passes the blocks to GDI, and the transparent path shares its key-colour
 * helpers with SplitAtKey.
 */
#include "images/Dib.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/File.h"
#include "framework/MessageBox.h"
#include "framework/Resource.h"
#include "framework/WaitCursor.h"
#include "images/LittleEndian.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "images/PictureLimits.h"
#include "images/RasterImage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

IMPLEMENT_SERIAL_NAMED(CDib, CObject, 1, "c1b")

namespace {

const WORD kBmpType = 0x4D42; // "BM"
// The size of a BMP file header on disk: type 2, total size 4, two reserved words 2 + 2, offset of
// the rows 4, which makes 14. Serialize writes exactly these fields one by one.
const DWORD kFileHeader = 14;
const DWORD kInfoHeader = sizeof(BITMAPINFOHEADER);
// Room kept behind a read header and colour table, so that the table of a
// picture whose file stores a short one can still be used as a full one.
const DWORD kHeaderSlack = 1010;
// The mask region is built from regions of this many rectangles each: the
// system's region union costs as much as the region already holds for every
// rectangle added, so batches stay small and are merged pairwise.
const DWORD kRegionBatch = 64;
// A mask of more runs than this gives no region: it would take the system
// minutes and hundreds of megabytes, and no icon mask comes near it.
const DWORD kMaxRegionRects = 1u << 20;
// A transparent picture is drawn in bands of rows of about this many bytes,
// so that drawing holds no more than a band's copy beside the picture.
const size_t kTransparentBandBytes = 1u << 20;

// The entries of a full colour table. Zero for depths above 8 bits, which have no table, and for
// depth 0, which Clear sets.
WORD ColorsFor(LONG bpp) { return bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0; }

// Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes. The arithmetic is 64-bit so that a large width times the depth cannot wrap.
// The width must not be negative, as the cast would turn it into a huge number.
unsigned long long RowBytes(LONG width, LONG bpp)
{
    return (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(bpp) + 31) / 32 * 4;
}

bool KnownDepth(LONG bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// The only header a CDib keeps: 40 bytes, no compression, rows bottom first.
bool PlainHeader(const BITMAPINFOHEADER* h)
{
    // Demanding a positive height also refuses pictures stored top row first, which have a
    // negative one. A positive width is what RowBytes needs, so callers test the header before
    // they compute sizes from it.
    return h->biSize == sizeof(BITMAPINFOHEADER) && h->biCompression == BI_RGB && h->biWidth > 0 && h->biHeight > 0 &&
           KnownDepth(h->biBitCount);
}

} // namespace

// The screen supplies the starting resolution and plane count; the resolution stays until a source
// that knows its own, such as FromRasterImage, replaces it.
CDib::CDib()
{
    ScreenDC screen;
    dpiX = GetDeviceCaps(screen.hdc, LOGPIXELSX);
    dpiY = GetDeviceCaps(screen.hdc, LOGPIXELSY);
    planes = GetDeviceCaps(screen.hdc, PLANES);
    const int deviceBits = GetDeviceCaps(screen.hdc, BITSPIXEL);
    // Only depths that work through a palette are kept. A 32-bit screen gives 0 here, which makes
    // UpdateHalftone switch halftoning off.
    deviceBitsPerPixel = (deviceBits == 1 || deviceBits == 2 || deviceBits == 4 || deviceBits == 8) ? deviceBits : 0;
}

CDib::~CDib() = default;

// With an empty header block, info and colorTable both become null, and the other methods take a
// null info to mean that there is no picture.
void CDib::PointIntoBlocks()
{
    info = reinterpret_cast<BITMAPINFOHEADER*>(infoBlock.Data());
    colorTable = info ? reinterpret_cast<RGBQUAD*>(infoBlock.Data() + kInfoHeader) : nullptr;
    bits = bitsBlock.Data();
}

// Depth and colorCount change together, because CreatePalette and KeyEntries use colorCount as the
// number of entries in the table.
void CDib::SetDepth(LONG bpp)
{
    bitsPerPixel = bpp;
    colorCount = ColorsFor(bpp);
}

// The padded size, even while the rows in memory are still packed; code that steps through the
// rows with it needs AlignRows first.
DWORD CDib::GetRowSize() const { return static_cast<DWORD>(RowBytes(width, bitsPerPixel)); }

// True only on a palette screen whose depth differs from the picture's: a 24-bit picture on an
// 8-bit screen is halftoned, an 8-bit picture there is not.
void CDib::UpdateHalftone() { useHalftone = deviceBitsPerPixel != 0 && deviceBitsPerPixel != bitsPerPixel; }

BOOL CDib::Clear()
{
    infoBlock.Free();
    bitsBlock.Free();
    // The blocks are gone, so the views must become null before anything else looks at them. The
    // resolution is not reset.
    PointIntoBlocks();
    palette.reset();
    width = 0;
    height = 0;
    SetDepth(0);
    rowsAligned = FALSE;
    return TRUE;
}

// Rebuilds the logical palette from the colour table. Pictures deeper than 8 bits need none and
// count as success; a picture without a header is a failure.
BOOL CDib::CreatePalette()
{
    if (!info)
        return FALSE;
    if (bitsPerPixel > 8)
        return TRUE;
    // The table holds colorCount entries at most, whatever the header claims.
    const DWORD entries = std::min<DWORD>(info->biClrUsed ? info->biClrUsed : colorCount, colorCount);
    // The vector starts zeroed and the palette always gets colorCount entries, so a short table is
    // filled up with black: an 8-bit picture with biClrUsed 16 gets its 16 colours and 240 black
    // ones.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + colorCount * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = colorCount;
    for (DWORD i = 0; i < entries; ++i) {
        lp->palPalEntry[i].peRed = colorTable[i].rgbRed;
        lp->palPalEntry[i].peGreen = colorTable[i].rgbGreen;
        lp->palPalEntry[i].peBlue = colorTable[i].rgbBlue;
        lp->palPalEntry[i].peFlags = 0;
    }
    palette.reset(new CPalette);
    return palette->CreatePalette(lp);
}

// Widens tightly packed rows to the 4-byte boundary GDI expects. When memory runs out it returns
// FALSE with the rows and the flag unchanged, so a later call can try again.
BOOL CDib::AlignRows()
{
    if (rowsAligned)
        return TRUE;
    // For 5 pixels of 24 bits packed is 15 bytes and aligned is 16; for 10 pixels of 1 bit they
    // are 2 and 4. Where both are equal nothing is moved and only the flag is set.
    const size_t packed = static_cast<size_t>((static_cast<unsigned long long>(width) * bitsPerPixel + 7) / 8);
    const size_t aligned = GetRowSize();
    if (bits && packed != aligned && height > 0) {
        CGlobalBlock wider;
        if (!wider.Allocate(aligned * height))
            return FALSE;
        // Stops at the last row the old block holds completely, so a block shorter than the height
        // implies is not read past its end.
        for (LONG r = 0; r < height && (r + 1) * packed <= bitsBlock.Size(); ++r)
            std::memcpy(wider.Data() + r * aligned, bits + r * packed, packed);
        bitsBlock.Swap(wider);
        PointIntoBlocks();
    }
    rowsAligned = TRUE;
    return TRUE;
}

// Brings the derived state in line with the picture. With a header present, the palette and the
// halftone flag are rebuilt from it; without one, a header is made from width, height and depth,
// with room for a full colour table.
BOOL CDib::CompleteHeader()
{
    if (info)
        CreatePalette();
    AlignRows();
    UpdateHalftone();
    if (!info) {
        if (!infoBlock.Allocate(kInfoHeader + 4 * colorCount))
            return FALSE;
        PointIntoBlocks();
        info->biSize = kInfoHeader;
        info->biWidth = width;
        info->biHeight = height;
        info->biPlanes = static_cast<WORD>(planes);
        info->biBitCount = static_cast<WORD>(bitsPerPixel);
        info->biCompression = BI_RGB;
        info->biSizeImage = GetRowSize() * height;
    }
    return TRUE;
}

// ---------------------------------------------------------------- archive

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Has to come before the sizes are worked out, because rowBytes and the write below assume
        // padded rows.
        AlignRows();
        // A full table is stored whatever biClrUsed says. A 1-bit picture has 2 entries of 4
        // bytes, so its rows start at 14 + 40 + 8 = 62.
        const DWORD colours = info ? ColorsFor(bitsPerPixel) : 0;
        const DWORD rowBytes = info && bits ? GetRowSize() * height : 0;
        ar << kBmpType << static_cast<DWORD>(kFileHeader + kInfoHeader + 4 * colours + rowBytes) << WORD(0) << WORD(0)
           << static_cast<DWORD>(kFileHeader + kInfoHeader + 4 * colours);
        if (info) {
            ar.Write(info, kInfoHeader);
            ar.Write(colorTable, 4 * colours);
            ar.Write(bits, rowBytes);
        } else {
            // A picture without a header is stored as a header with zero width and height, which
            // the loading branch recognises and takes as empty.
            BITMAPINFOHEADER empty{};
            empty.biSize = kInfoHeader;
            ar.Write(&empty, kInfoHeader);
        }
        return;
    }

    // Loading: every size comes from the archive, so each is checked before
    // it is used; a damaged picture throws rather than leave the archive
    // positioned somewhere inside it.
    Clear();
    BYTE fh[kFileHeader];
    if (ar.Read(fh, kFileHeader) != kFileHeader)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // The offset of the rows stands behind the type (2 bytes), the total size (4) and the two
    // reserved words (4), so at byte 10.
    const DWORD offBits = Le32(fh + 10);
    // The offset must lie between 54, no colour table, and 1078, a table of 256 entries. The lower
    // bound keeps the subtraction of kFileHeader below from wrapping and ensures that a whole info
    // header is read.
    if ((fh[0] | fh[1] << 8) != kBmpType || offBits < kFileHeader + kInfoHeader ||
        offBits > kFileHeader + kInfoHeader + 4 * 256)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    CGlobalBlock newInfo, newBits;
    // The smallest offset, 54, plus the slack gives 1064 bytes, which is exactly a 40-byte header
    // and 256 entries of 4 bytes. Larger offsets only add room.
    if (!newInfo.Allocate(offBits + kHeaderSlack))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // Reading up to the offset, and not just the header and the table, leaves the archive at the
    // first row.
    if (ar.Read(newInfo.Data(), offBits - kFileHeader) != offBits - kFileHeader)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(newInfo.Data());
    // Tested before PlainHeader, which would refuse a zero size and turn a stored empty picture
    // into an error.
    if (h->biWidth == 0 || h->biHeight == 0)
        return; // an empty picture was stored
    if (!PlainHeader(h))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // The product is 64-bit and is held against the limit before it is narrowed for the allocation
    // and the read.
    const unsigned long long rowBytes = RowBytes(h->biWidth, h->biBitCount) * h->biHeight;
    if (rowBytes > kMaxPictureBytes)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    ar.CheckCount(rowBytes);
    if (!newBits.Allocate(static_cast<SIZE_T>(rowBytes)))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    if (ar.Read(newBits.Data(), static_cast<UINT>(rowBytes)) != rowBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);

    // The blocks are handed over only after everything has been read, so an exception above leaves
    // the picture empty and not half filled.
    TakeBlocks(newInfo, newBits);
}

// Puts read blocks in place; the header decides size and depth.
void CDib::TakeBlocks(CGlobalBlock& newInfo, CGlobalBlock& newBits)
{
    // The header must have passed PlainHeader, and the rows must be padded already, since
    // rowsAligned is set without a look at them. No palette is built here; SplitAtKey calls
    // CompleteHeader afterwards for that.
    infoBlock.Swap(newInfo);
    bitsBlock.Swap(newBits);
    PointIntoBlocks();
    width = info->biWidth;
    height = info->biHeight;
    SetDepth(info->biBitCount);
    rowsAligned = TRUE;
}

// ---------------------------------------------------------------- copies

BOOL CDib::CopyFrom(const CDib& other)
{
    // Without this test the Clear below would wipe the very picture that is being copied.
    if (&other == this)
        return TRUE;
    CGlobalBlock newInfo, newBits;
    if ((other.infoBlock.Data() && !newInfo.Allocate(other.infoBlock.Size())) ||
        (other.bitsBlock.Data() && !newBits.Allocate(other.bitsBlock.Size()))) {
        // Running out of memory leaves this picture empty; it does not keep its former content.
        Clear();
        return FALSE;
    }
    if (newInfo.Data())
        std::memcpy(newInfo.Data(), other.infoBlock.Data(), newInfo.Size());
    if (newBits.Data())
        std::memcpy(newBits.Data(), other.bitsBlock.Data(), newBits.Size());
    Clear();
    infoBlock.Swap(newInfo);
    bitsBlock.Swap(newBits);
    PointIntoBlocks();
    dpiX = other.dpiX;
    dpiY = other.dpiY;
    transparent = other.transparent;
    transparentColor = other.transparentColor;
    width = other.width;
    height = other.height;
    SetDepth(other.bitsPerPixel);
    planes = other.planes;
    rowsAligned = other.rowsAligned;
    useHalftone = other.useHalftone;
    // The palette is made anew from the copied table, because each picture owns its palette object
    // and they cannot share one.
    if (info)
        CreatePalette();
    return TRUE;
}

// Moves the picture over without copying pixels, so it needs no memory for them. The other picture
// is empty afterwards.
BOOL CDib::TakeOver(CDib& other)
{
    if (&other == this)
        return TRUE;
    // Emptying this picture first means the swaps hand the other one empty blocks.
    Clear();
    infoBlock.Swap(other.infoBlock);
    bitsBlock.Swap(other.bitsBlock);
    palette = std::move(other.palette);
    PointIntoBlocks();
    dpiX = other.dpiX;
    dpiY = other.dpiY;
    bitsPerPixel = other.bitsPerPixel;
    deviceBitsPerPixel = other.deviceBitsPerPixel;
    planes = other.planes;
    rowsAligned = other.rowsAligned;
    width = other.width;
    height = other.height;
    colorCount = other.colorCount;
    useHalftone = other.useHalftone;
    transparent = other.transparent;
    transparentColor = other.transparentColor;
    // The other's info and bits still point into blocks that now belong to this picture; Clear
    // makes them null and resets its size and depth.
    other.Clear();
    return TRUE;
}

// ---------------------------------------------------------------- sources

BOOL CDib::FromBitmap(CDC* pDC, CBitmap* pBitmap)
{
    BITMAP bm;
    if (!pBitmap || !pBitmap->m_hObject || !pBitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    // The bitmap has been checked by now, so an unusable one leaves the current picture as it was.
    // From here on a failure leaves it empty.
    Clear();
    const LONG deviceDepth = bm.bmBitsPixel * bm.bmPlanes;
    // The device depth is rounded up to one of the depths 1, 4, 8 and 24: four planes of 1 bit
    // give 4, while 16 and 32 bits both give 24.
    SetDepth(deviceDepth <= 1 ? 1 : deviceDepth <= 4 ? 4 : deviceDepth <= 8 ? 8 : 24);
    width = bm.bmWidth;
    height = bm.bmHeight;
    const unsigned long long rows = RowBytes(width, bitsPerPixel) * height;
    const unsigned long long deviceRows = RowBytes(width, bm.bmBitsPixel) * height;
    // The block takes the larger of the two layouts. For a 32-bit bitmap 100 pixels wide a 24-bit
    // row needs 300 bytes and a device row 400, so 400 are allocated for each row.
    if (std::max(rows, deviceRows) > kMaxPictureBytes || !infoBlock.Allocate(kInfoHeader + 4 * colorCount) ||
        !bitsBlock.Allocate(static_cast<SIZE_T>(std::max(rows, deviceRows)))) {
        Clear();
        return FALSE;
    }
    PointIntoBlocks();
    info->biSize = kInfoHeader;
    info->biWidth = width;
    info->biHeight = height;
    info->biPlanes = 1;
    info->biBitCount = static_cast<WORD>(bitsPerPixel);
    info->biCompression = BI_RGB;
    info->biSizeImage = static_cast<DWORD>(deviceRows);

    ScreenDC screen;
    HDC hdc = (pDC && pDC->m_hDC) ? pDC->m_hDC : screen.hdc;
    if (!GetDIBits(hdc, static_cast<HBITMAP>(pBitmap->m_hObject), 0, height, bits, reinterpret_cast<BITMAPINFO*>(info),
                   DIB_RGB_COLORS)) {
        Clear();
        return FALSE;
    }
    // Zero stands for a full table, so CreatePalette takes over all the colorCount entries that
    // GetDIBits filled in.
    info->biClrUsed = 0;
    CreatePalette();
    rowsAligned = TRUE;
    UpdateHalftone();
    return TRUE;
}

BOOL CDib::FromRasterImage(CRasterImage* image)
{
    if (!image || !image->IsValid() || image->GetBpp() == 16)
        return FALSE;
    // The image's header, colour table and rows go straight into our own
    // blocks: a picture of a rendered diagram is tens of megabytes, and every
    // extra copy costs its time and its memory.
    const BITMAPINFOHEADER& h = image->GetHeader();
    const DWORD depth = static_cast<DWORD>(h.biBitCount) * h.biPlanes;
    // A biClrUsed of zero means the full table: at 8 bits that is 1 << 8 = 256 entries. From 16
    // bits on there is no table.
    const DWORD colours = depth < 16 ? (h.biClrUsed ? h.biClrUsed : 1u << depth) : 0;
    // The reference h belongs to the image and not to this picture, so it stays valid. A refusal
    // from here on leaves the picture empty.
    Clear();
    if (!PlainHeader(&h) || colours > 256)
        return FALSE;
    const unsigned long long rowBytes = RowBytes(h.biWidth, h.biBitCount) * h.biHeight;
    const unsigned long long imageRows =
        static_cast<unsigned long long>(image->GetEffWidth()) * static_cast<unsigned long long>(h.biHeight);
    const RGBQUAD* table = image->GetPalette();
    // The header may claim more colours than the image holds, so the smaller number bounds the
    // copy.
    const DWORD tableEntries = table ? std::min<DWORD>(colours, image->GetPaletteSize()) : 0;
    CGlobalBlock newInfo, newBits;
    // The rows are copied in one piece with our own row size, so the image must hold at least that
    // many bytes. The header block gets the same slack as in Serialize, so it has room for a full
    // table.
    if (rowBytes > kMaxPictureBytes || rowBytes > imageRows ||
        !newInfo.Allocate(kFileHeader + kInfoHeader + 4 * colours + kHeaderSlack) ||
        !newBits.Allocate(static_cast<SIZE_T>(rowBytes)))
        return FALSE;
    std::memcpy(newInfo.Data(), &h, kInfoHeader);
    if (tableEntries)
        std::memcpy(newInfo.Data() + kInfoHeader, table, 4 * tableEntries);
    std::memcpy(newBits.Data(), image->GetBits(), static_cast<size_t>(rowBytes));
    TakeBlocks(newInfo, newBits);
    // The image names its transparent pixels by a table index, while this class keeps a colour;
    // drawing later treats every pixel of that colour as transparent. A negative index means there
    // is none.
    if (image->GetTransparentIndex() >= 0) {
        const RGBQUAD c = image->GetTransparentColor();
        transparent = TRUE;
        transparentColor = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    dpiX = image->GetDpiX();
    dpiY = image->GetDpiY();
    return TRUE;
}

BOOL CDib::FromGlobalDib(HGLOBAL hDib)
{
    CWaitCursor wait;
    CRasterImage image(RIT_BMP);
    return image.CreateFromHandle(hDib) && FromRasterImage(&image);
}

// Only the plain form (a 40-byte header, no compression, rows bottom first,
// the colour table right behind the header) is read here; every other BMP is
// left to the picture codecs.
BOOL CDib::ReadBmp(CFile* file)
{
    // Returns FALSE for anything it does not read itself, which Load takes as the sign to try the
    // codecs.
    Clear();
    if (!file)
        return FALSE;
    try {
        BYTE fh[kFileHeader];
        // Offsets count from the current position, so a BMP that begins further inside a file is
        // read as well.
        const DWORD start = file->GetPosition();
        const DWORD length = file->GetLength();
        if (file->Read(fh, kFileHeader) != kFileHeader || (fh[0] | fh[1] << 8) != kBmpType)
            return FALSE;
        const DWORD offBits = Le32(fh + 10);
        // The tests run in this order because the numbers are unsigned: start > length has to be
        // ruled out before length - start is computed.
        if (offBits < kFileHeader + kInfoHeader || offBits > kFileHeader + kInfoHeader + 4 * 256 || start > length ||
            offBits > length - start)
            return FALSE;
        CGlobalBlock newInfo, newBits;
        if (!newInfo.Allocate(offBits + kHeaderSlack) ||
            file->Read(newInfo.Data(), offBits - kFileHeader) != offBits - kFileHeader)
            return FALSE;
        const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(newInfo.Data());
        if (!PlainHeader(h))
            return FALSE;
        const unsigned long long rowBytes = RowBytes(h->biWidth, h->biBitCount) * h->biHeight;
        // The subtraction cannot wrap, since offBits was found to be at most length - start. A
        // 24-bit picture of 100 by 100 pixels has 100 rows of 300 bytes, so 30000 bytes must
        // follow its offset of 54.
        if (rowBytes > kMaxPictureBytes || rowBytes > length - start - offBits ||
            !newBits.Allocate(static_cast<SIZE_T>(rowBytes)) ||
            file->Read(newBits.Data(), static_cast<UINT>(rowBytes)) != rowBytes)
            return FALSE;
        TakeBlocks(newInfo, newBits);
        return TRUE;
    } catch (CException* e) {
        // Framework exceptions are caught by pointer and have to be released through Delete. A
        // read error then counts like any other unreadable file.
        e->Delete();
        Clear();
        return FALSE;
    }
}

// Looks for a bitmap resource first and, if there is none of that name, for GIF, JPG and PNG
// resources. A bitmap that is found but cannot be used ends the search with FALSE.
BOOL CDib::LoadResource(LPCSTR name)
{
    Clear();
    HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    HRSRC res = FindResourceA(module, name, RT_BITMAP);
    if (res) {
        HGLOBAL loaded = ::LoadResource(module, res);
        const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
        const DWORD size = SizeofResource(module, res);
        if (!data || size < kInfoHeader)
            return FALSE;
        // A bitmap resource starts directly with the info header, without a file header. It is
        // copied because biSize is changed further down and the resource itself must not be
        // written to.
        BITMAPINFOHEADER bih;
        std::memcpy(&bih, data, sizeof bih);
        if (bih.biSize < kInfoHeader || bih.biSize > size || bih.biCompression != BI_RGB || bih.biWidth <= 0 ||
            bih.biHeight <= 0 || !KnownDepth(bih.biBitCount))
            return FALSE;
        // The colour table follows the resource's own header, whatever its size;
        // the picture keeps a 40-byte header.
        const DWORD tableAt = bih.biSize;
        const WORD colours = ColorsFor(bih.biBitCount);
        // A short table shifts the rows forward: an 8-bit picture with biClrUsed 16 has 64 bytes
        // of table, so behind a 40-byte header its rows start at 104. The picture's own block
        // still gets room for 256 entries.
        const DWORD tableEntries = (bih.biClrUsed && bih.biClrUsed < colours) ? bih.biClrUsed : colours;
        const unsigned long long rowsAt = tableAt + 4ull * tableEntries;
        const unsigned long long rowBytes = RowBytes(bih.biWidth, bih.biBitCount) * bih.biHeight;
        if (rowsAt + rowBytes > size || !infoBlock.Allocate(kInfoHeader + 4 * colours) ||
            !bitsBlock.Allocate(static_cast<SIZE_T>(rowBytes))) {
            Clear();
            return FALSE;
        }
        PointIntoBlocks();
        // The table is stored right behind 40 bytes, where PointIntoBlocks expects it, so the
        // header must no longer claim a larger size.
        bih.biSize = kInfoHeader;
        std::memcpy(info, &bih, sizeof bih);
        std::memcpy(colorTable, data + tableAt, 4 * tableEntries);
        std::memcpy(bits, data + rowsAt, static_cast<size_t>(rowBytes));
        width = bih.biWidth;
        height = bih.biHeight;
        SetDepth(bih.biBitCount);
        rowsAligned = TRUE;
        return CompleteHeader();
    }

    // Pictures of the other formats are kept under resource types of their own.
    static const struct {
        const char* type;
        DWORD format;
    } kinds[] = {{"GIF", RIT_GIF}, {"JPG", RIT_JPG}, {"PNG", RIT_PNG}};
    // These types are looked up only in the program's own module. A resource that fails to decode
    // does not end the search; the next type is tried.
    HMODULE exe = GetModuleHandleA(nullptr);
    for (const auto& kind : kinds) {
        HRSRC found = FindResourceA(exe, name, kind.type);
        if (!found)
            continue;
        CRasterImage image(kind.format);
        if (image.LoadResource(found, kind.format, exe))
            return FromRasterImage(&image);
    }
    return FALSE;
}

// Returns a new picture that the caller has to delete, or null. The plain BMP reader goes first,
// and only what it declines goes through the codecs.
CDib* CDib::Load(LPCSTR path, BOOL quiet)
{
    CWaitCursor wait;
    std::unique_ptr<CDib> dib(new CDib);
    {
        // The inner scope closes the file before the codecs open the same path again.
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        if (dib->ReadBmp(&file))
            return dib.release();
    }
    CRasterImage image;
    if (image.Load(path, !quiet) && dib->FromRasterImage(&image))
        return dib.release();
    if (!quiet)
        AfxMessageBox(image.GetLastError(), MB_OK | MB_ICONERROR);
    return nullptr;
}

// Loads into a separate picture and moves it over only on success, so a failed load leaves the
// target, or this picture when no target is given, as it was.
BOOL CDib::LoadImageFile(LPCSTR path, CDib* target, BOOL quiet)
{
    std::unique_ptr<CDib> loaded(Load(path, quiet));
    if (!loaded)
        return FALSE;
    return (target ? target : this)->TakeOver(*loaded);
}

// Draws the picture into a memory bitmap made for the target device and hands that bitmap out. The
// caller owns the result; null comes back when there is no picture or no memory bitmap.
CBitmap* CDib::CreateBitmap(CDC* pDC)
{
    if (!info || !bits)
        return nullptr;
    ScreenDC screen;
    HDC target = (pDC && pDC->m_hDC) ? pDC->m_hDC : screen.hdc;
    MemoryBitmap drawing(width, height, target);
    if (!drawing)
        return nullptr;
    StretchDIBits(drawing.GetDC(), 0, 0, width, height, 0, 0, width, height, bits, reinterpret_cast<BITMAPINFO*>(info),
                  DIB_RGB_COLORS, SRCCOPY);
    std::unique_ptr<CBitmap> bitmap(new CBitmap);
    // Detaching takes the handle away from the drawing object, so the returned bitmap is its one
    // owner.
    bitmap->Attach(drawing.DetachBitmap());
    return bitmap.release();
}

// ---------------------------------------------------------------- drawing

BOOL CDib::Draw(CDC* pDC, int x, int y, int cx, int cy, DWORD rop)
{
    // A transparent picture ignores the caller's raster operation. SRCPAINT combines by OR, which
    // works because the mask has made the covered pixels black and the key-coloured pixels of the
    // picture are black too.
    if (transparent)
        return DrawTransparent(pDC, x, y, cx, cy, SRCPAINT);
    const RECT dst = {x, y, x + cx, y + cy};
    const RECT src = {0, 0, width, height};
    return DrawDib(pDC, &dst, &src, bits, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS, rop) > 0;
}

// Gives the number of lines drawn, with any error value below zero turned into 0, so callers need
// only test for more than 0.
int CDib::DrawDib(CDC* pDC, LPCRECT dst, LPCRECT src, const void* rows, const BITMAPINFO* header, UINT usage, DWORD rop)
{
    if (!pDC || !pDC->m_hDC || !rows || !header)
        return 0;
    auto stretch = [&] {
        return StretchDIBits(pDC->m_hDC, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src->left,
                             src->top, src->right - src->left, src->bottom - src->top, rows, header, usage, rop);
    };
    if (!useHalftone)
        return std::max(stretch(), 0);
    CPalette halftone;
    halftone.CreateHalftonePalette(pDC);
    CPalette* old = pDC->SelectPalette(&halftone, FALSE);
    pDC->RealizePalette();
    // The stretch mode is an attribute of the context, so it is set on the attribute DC where
    // there is a separate one.
    const HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    const int oldMode = SetStretchBltMode(attrib, HALFTONE);
    const int lines = stretch();
    SetStretchBltMode(attrib, oldMode);
    // The halftone palette is destroyed when this method ends, so it has to be out of the DC
    // before that.
    pDC->SelectPalette(old, FALSE);
    return std::max(lines, 0);
}

namespace {

// A 5-bit field of a 16-bit pixel widened to 8 bits, its top bits repeated
// below so that 31 gives 255, as the system widens it.
BYTE Widen5(unsigned v) { return static_cast<BYTE>((v << 3) | (v >> 2)); }

// Sets the bit of every key-coloured pixel of a stored row in `mask` (1 bit
// a pixel, the first pixel in the top bit). Palette pictures name their key
// entries in keyEntry.
void MarkKeyPixels(const BYTE* row, LONG width, LONG bpp, const bool* keyEntry, COLORREF key, BYTE* mask)
{
    // Bits are only set here and never cleared, so the mask row has to come in zeroed.
    const BYTE red = GetRValue(key), green = GetGValue(key), blue = GetBValue(key);
    const int pixelBytes = bpp / 8;
    for (LONG x = 0; x < width; ++x) {
        bool isKey;
        switch (bpp) {
        case 1:
            // The first pixel is the top bit: pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
            isKey = keyEntry[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // Two pixels share a byte, the even one in the upper half.
            isKey = keyEntry[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            isKey = keyEntry[row[x]];
            break;
        case 16: {
            // The fields are 5-5-5 with the top bit ignored: 0x7C00 widens to red 255, green 0,
            // blue 0 and so matches a pure red key.
            const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            isKey = Widen5((v >> 10) & 0x1F) == red && Widen5((v >> 5) & 0x1F) == green && Widen5(v & 0x1F) == blue;
            break;
        }
        default: {
            // Pixels are stored blue, green, red. The fourth byte of a 32-bit pixel takes no part
            // in the comparison.
            const BYTE* p = row + static_cast<size_t>(x) * pixelBytes;
            isKey = p[0] == blue && p[1] == green && p[2] == red;
            break;
        }
        }
        if (isKey)
            mask[x >> 3] = static_cast<BYTE>(mask[x >> 3] | (0x80 >> (x & 7)));
    }
}

// Splits one stored row at the key colour: the key-coloured pixels get their
// bit set in maskRow, and, for pictures deeper than 8 bits, copyRow (when
// given) gets the row with those pixels black.
void SplitRowAtKey(const BYTE* row, LONG width, LONG bpp, const bool* keyEntry, COLORREF key, BYTE* maskRow,
                   BYTE* copyRow, size_t rowSize)
{
    // The mask is needed at every depth. Palette pictures stop after it, because their key colour
    // is turned black in the colour table and their rows can stay as they are.
    MarkKeyPixels(row, width, bpp, keyEntry, key, maskRow);
    if (bpp <= 8 || !copyRow)
        return;
    const int pixelBytes = bpp / 8;
    // The whole row is copied, padding included, and then the pixels marked in the mask are
    // overwritten with zeros.
    std::memcpy(copyRow, row, rowSize);
    for (LONG px = 0; px < width; ++px)
        if (maskRow[px >> 3] & (0x80 >> (px & 7)))
            std::memset(copyRow + static_cast<size_t>(px) * pixelBytes, 0, pixelBytes);
}

// Where a row boundary of the picture falls in a destination of `extent`
// pixels for `rows` rows.
int ScaledRow(LONG row, int extent, LONG rows) { return static_cast<int>(static_cast<long long>(row) * extent / rows); }

} // namespace

// Marks the table entries of the key colour and writes a table in which they are black. Several
// entries of that colour are all marked. For pictures deeper than 8 bits it does nothing.
void CDib::KeyEntries(COLORREF key, bool* keyEntry, RGBQUAD* table) const
{
    const RGBQUAD black = {0, 0, 0, 0};
    for (DWORD i = 0; bitsPerPixel <= 8 && i < colorCount; ++i) {
        const RGBQUAD c = colorTable[i];
        // RGB leaves the top byte zero, so the key's top byte is masked off before comparing.
        keyEntry[i] = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == (key & 0xFFFFFF);
        table[i] = keyEntry[i] ? black : c;
    }
}

// Splits the picture into a 1-bit mask, white where the key colour was, and a copy whose
// key-coloured pixels are black. Both are built in local blocks, so a shortage of memory there
// leaves the two targets untouched.
BOOL CDib::SplitAtKey(COLORREF key, CDib& mask, CDib& masked)
{
    if (!info || !bits || width <= 0 || height <= 0 || !AlignRows())
        return FALSE;
    const size_t rowSize = GetRowSize();
    const size_t maskRowSize = static_cast<size_t>(RowBytes(width, 1));
    CGlobalBlock maskInfo, maskBits, maskedInfo, maskedBits;
    if (!maskInfo.Allocate(kInfoHeader + 2 * sizeof(RGBQUAD)) || !maskBits.Allocate(maskRowSize * height) ||
        !maskedInfo.Allocate(infoBlock.Size()) || !maskedBits.Allocate(rowSize * height))
        return FALSE;
    BITMAPINFOHEADER* maskHeader = reinterpret_cast<BITMAPINFOHEADER*>(maskInfo.Data());
    maskHeader->biSize = kInfoHeader;
    maskHeader->biWidth = width;
    maskHeader->biHeight = height;
    maskHeader->biPlanes = 1;
    maskHeader->biBitCount = 1;
    maskHeader->biCompression = BI_RGB;
    maskHeader->biSizeImage = static_cast<DWORD>(maskRowSize * height);
    maskHeader->biClrUsed = 2;
    reinterpret_cast<RGBQUAD*>(maskInfo.Data() + kInfoHeader)[1] = RGBQUAD{255, 255, 255, 0};
    std::memcpy(maskedInfo.Data(), infoBlock.Data(), infoBlock.Size());
    bool keyEntry[256] = {};
    KeyEntries(key, keyEntry, reinterpret_cast<RGBQUAD*>(maskedInfo.Data() + kInfoHeader));
    // A palette picture keeps its rows unchanged, since SplitRowAtKey writes no copy for it; the
    // deeper rows are written by the loop below.
    if (bitsPerPixel <= 8)
        std::memcpy(maskedBits.Data(), bits, rowSize * height);
    for (LONG r = 0; r < height; ++r)
        SplitRowAtKey(bits + r * rowSize, width, bitsPerPixel, keyEntry, key, maskBits.Data() + r * maskRowSize,
                      maskedBits.Data() + r * rowSize, rowSize);
    for (CDib* part : {&mask, &masked}) {
        part->Clear();
        part->dpiX = dpiX;
        part->dpiY = dpiY;
    }
    mask.TakeBlocks(maskInfo, maskBits);
    masked.TakeBlocks(maskedInfo, maskedBits);
    // TakeBlocks sets only size and depth; this adds the palettes and the halftone flags.
    return mask.CompleteHeader() && masked.CompleteHeader();
}

// The picture is drawn band by band, top down, each band twice: a 1-bit mask
// (white under key-coloured pixels, black elsewhere) with SRCAND clears what
// the picture covers, then the picture with its key-coloured pixels black
// goes on with the raster operation. A palette picture draws its own rows
// through a colour table whose key entries are black; a deeper one draws a
// copy of the band's rows. Nothing of the picture's size is copied, so a
// large picture costs no more memory to draw than a small one.
BOOL CDib::DrawTransparent(CDC* pDC, int x, int y, int cx, int cy, DWORD rop)
{
    if (!pDC || !pDC->m_hDC || !info || !bits || width <= 0 || height <= 0 || !AlignRows())
        return FALSE;
    const HDC target = pDC->m_hDC;
    const bool mapped = bitsPerPixel <= 8;
    const size_t rowSize = GetRowSize();
    const size_t maskRowSize = static_cast<size_t>(RowBytes(width, 1));

    // Both have the layout of a BITMAPINFO with a full table, so their addresses can be passed to
    // StretchDIBits as such. They start zeroed, which makes entry 0 of the mask black.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } colour{}, mask{};
    colour.header = *info;
    // Each band has its own height, and an uncompressed picture may leave the image size at zero.
    colour.header.biSizeImage = 0;
    bool keyEntry[256] = {};
    KeyEntries(transparentColor, keyEntry, colour.colours);
    mask.header.biSize = sizeof(BITMAPINFOHEADER);
    mask.header.biWidth = width;
    mask.header.biPlanes = 1;
    mask.header.biBitCount = 1;
    mask.header.biCompression = BI_RGB;
    mask.header.biClrUsed = 2;
    mask.colours[1] = RGBQUAD{255, 255, 255, 0};

    // A 24-bit picture 1000 pixels wide has rows of 3000 bytes and mask rows of 128, so a band
    // takes 1048576 / 3128 = 335 rows. There is at least one row however wide the picture is, and
    // never more than the height.
    const LONG bandRows = static_cast<LONG>(
        std::min<size_t>(height, std::max<size_t>(1, kTransparentBandBytes / (maskRowSize + (mapped ? 0 : rowSize)))));
    std::vector<BYTE> maskRows, colourRows;
    try {
        maskRows.resize(maskRowSize * bandRows);
        if (!mapped)
            colourRows.resize(rowSize * bandRows);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }

    const HPALETTE hPalette = palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr;
    const HPALETTE targetPalette = hPalette ? SelectPalette(target, hPalette, FALSE) : nullptr;
    if (hPalette)
        RealizePalette(target);
    // Stretching may not blend: the mask must stay black and white.
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);

    BOOL ok = TRUE;
    for (LONG top = 0; ok && top < height; top += bandRows) {
        const LONG n = std::min(bandRows, height - top);
        // With 100 rows in bands of 40, the first band begins at stored row 60, the second at 20,
        // and the last one, of 20 rows, at 0.
        const LONG bottomRow = height - top - n; // rows are stored bottom first
        // Both edges come from the same formula, so a band starts exactly where the previous one
        // ended. The bands of 100 rows drawn 50 high meet at 20 and 40, without gap or overlap.
        const int y0 = y + ScaledRow(top, cy, height), y1 = y + ScaledRow(top + n, cy, height);
        // When a picture is shrunk strongly, a band can fall between two destination rows, and
        // then there is nothing to draw.
        if (y0 == y1)
            continue;
        // The buffer still holds the previous band's bits, and MarkKeyPixels only adds to them.
        std::fill(maskRows.begin(), maskRows.begin() + maskRowSize * n, 0);
        for (LONG i = 0; i < n; ++i)
            SplitRowAtKey(bits + (bottomRow + i) * rowSize, width, bitsPerPixel, keyEntry, transparentColor,
                          &maskRows[i * maskRowSize], mapped ? nullptr : &colourRows[i * rowSize], rowSize);
        mask.header.biHeight = n;
        colour.header.biHeight = n;
        const void* colourBits = mapped ? bits + bottomRow * rowSize : colourRows.data();
        // The mask must go first. Where it is white the AND keeps the destination and the black
        // picture pixel adds nothing to an OR; where it is black the destination becomes 0 and
        // takes the picture's colour. If the mask fails, the picture is not drawn.
        ok = StretchDIBits(target, x, y0, cx, y1 - y0, 0, 0, width, n, maskRows.data(),
                           reinterpret_cast<const BITMAPINFO*>(&mask), DIB_RGB_COLORS, SRCAND) != 0 &&
             StretchDIBits(target, x, y0, cx, y1 - y0, 0, 0, width, n, colourBits,
                           reinterpret_cast<const BITMAPINFO*>(&colour), DIB_RGB_COLORS, rop) != 0;
    }

    // A failed band ends the loop and does not return, so the stretch mode and the palette are put
    // back in that case too.
    pDC->SetStretchBltMode(oldMode);
    if (targetPalette)
        SelectPalette(target, targetPalette, FALSE);
    return ok;
}

// Copies pixels one to one. With rows stored bottom first, srcY counts from the bottom edge of the
// picture.
void CDib::DrawUnscaled(CDC* pDC, int x, int y, int cx, int cy, int srcX, int srcY)
{
    if (!pDC || !info || !bits)
        return;
    SetDIBitsToDevice(pDC->m_hDC, x, y, cx, cy, srcX, srcY, 0, height, bits, reinterpret_cast<BITMAPINFO*>(info),
                      DIB_RGB_COLORS);
}

// Draws the plain pixels with SRCCOPY, paying no regard to the transparent colour or the halftone
// setting that Draw honours.
void CDib::DrawStretched(CDC* pDC, LPCRECT dst, LPCRECT src)
{
    if (!pDC || !info || !bits || !dst || !src)
        return;
    StretchDIBits(pDC->m_hDC, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src->left, src->top,
                  src->right - src->left, src->bottom - src->top, bits, reinterpret_cast<BITMAPINFO*>(info),
                  DIB_RGB_COLORS, SRCCOPY);
}

namespace {

// The first pixel at or after x whose bit is `bit`, or the width; whole
// bytes without such a pixel are passed at once.
LONG NextPixelWith(const BYTE* row, LONG x, LONG width, bool bit)
{
    // A byte is skipped only from its first pixel. The jump may pass the end of the row: at width
    // 20 an unmatched third byte takes x from 16 to 24, and the result is still 20.
    const BYTE without = bit ? 0x00 : 0xFF;
    while (x < width) {
        if ((x & 7) == 0 && row[x >> 3] == without) {
            x += 8;
            continue;
        }
        if (((row[x >> 3] >> (7 - (x & 7))) & 1) == static_cast<int>(bit))
            return x;
        ++x;
    }
    return width;
}

} // namespace

// Builds the region of the pixels whose bit is 0, without consulting the colour table. The caller
// owns the handle. Null means failure or a picture that is not 1-bit.
HRGN CDib::CreateMaskRegion() const
{
    if (bitsPerPixel != 1 || !bits)
        return nullptr;
    // Batches are merged like the digits of a binary counter: level k holds
    // the union of 2^k batches, so that each rectangle takes part in a
    // number of unions that grows with the logarithm of the count only.
    std::vector<std::unique_ptr<CRgn>> levels;
    // A new batch moves up through the occupied levels like a carry: the third batch rests at
    // level 0, and the fourth merges with levels 0 and 1 and settles at level 2.
    auto merge = [&](std::unique_ptr<CRgn> rgn) {
        for (size_t k = 0;; ++k) {
            if (k == levels.size()) {
                levels.push_back(std::move(rgn));
                return true;
            }
            if (!levels[k]) {
                levels[k] = std::move(rgn);
                return true;
            }
            if (CombineRgn(*rgn, *rgn, *levels[k], RGN_OR) == ERROR)
                return false;
            levels[k].reset();
        }
    };
    std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + kRegionBatch * sizeof(RECT));
    RGNDATAHEADER* header = reinterpret_cast<RGNDATAHEADER*>(buffer.data());
    RECT* rects = reinterpret_cast<RECT*>(buffer.data() + sizeof(RGNDATAHEADER));
    auto restart = [&] {
        header->dwSize = sizeof(RGNDATAHEADER);
        header->iType = RDH_RECTANGLES;
        header->nCount = 0;
        header->nRgnSize = 0;
        // The bounds start inside out, so the first rectangle's minimum and maximum replace all
        // four sides.
        SetRect(&header->rcBound, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0);
    };
    auto flush = [&] {
        // The final call may come with no rectangles waiting, which counts as success.
        if (!header->nCount)
            return true;
        std::unique_ptr<CRgn> batch(new CRgn);
        if (!batch->CreateFromData(nullptr, sizeof(RGNDATAHEADER) + header->nCount * sizeof(RECT),
                                   reinterpret_cast<const RGNDATA*>(buffer.data())) ||
            !merge(std::move(batch)))
            return false;
        restart();
        return true;
    };
    restart();
    const DWORD rowSize = GetRowSize();
    DWORD total = 0;
    for (LONG r = 0; r < height; ++r) {
        const BYTE* row = bits + static_cast<size_t>(r) * rowSize;
        for (LONG x = NextPixelWith(row, 0, width, false); x < width;) {
            // Each run of 0 bits becomes one rectangle, its right edge exclusive: in a row of 8
            // pixels with the bits 11000111 the run goes from 2 to 5.
            const LONG end = NextPixelWith(row, x, width, true);
            if (++total > kMaxRegionRects)
                return nullptr;
            RECT& rc = rects[header->nCount++];
            // Stored row 0 is the bottom one, so in a picture 10 rows high it covers y from 9 to
            // 10.
            SetRect(&rc, x, height - r - 1, end, height - r);
            header->rcBound.left = std::min(header->rcBound.left, rc.left);
            header->rcBound.top = std::min(header->rcBound.top, rc.top);
            header->rcBound.right = std::max(header->rcBound.right, rc.right);
            header->rcBound.bottom = std::max(header->rcBound.bottom, rc.bottom);
            // The array holds exactly kRegionBatch rectangles, so it must be emptied before the
            // next one is written.
            if (header->nCount == kRegionBatch && !flush())
                return nullptr;
            x = NextPixelWith(row, end, width, false);
        }
    }
    // Sends off the last batch, which is usually not full, before the levels are joined.
    if (!flush())
        return nullptr;
    // Starting from an empty region means that a mask without any 0 bits gives an empty region,
    // not null.
    std::unique_ptr<CRgn> result(new CRgn);
    if (!result->CreateRectRgn(0, 0, 0, 0))
        return nullptr;
    for (const std::unique_ptr<CRgn>& level : levels)
        if (level && CombineRgn(*result, *result, *level, RGN_OR) == ERROR)
            return nullptr;
    return static_cast<HRGN>(result->Detach());
}

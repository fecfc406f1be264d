/*
 * Keeps one picture as a device-independent bitmap section whose pixels can be reached both
 * through GDI and directly through a memory pointer. The create and copy methods free the old
 * picture, build a header, make the section from it and then set up pixels, colour table and
 * logical palette. Drawing primitives borrow a single per-image DC for the length of one call,
 * while blits and colour table access select the section into a temporary memory DC. GDI lets a
 * bitmap be selected into only one DC at a time, so the drawing DC has to be released before those
 * run.
 */
#include "painteditor/PaintBitmap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <ole2.h>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/Font.h"
#include "framework/MessageBox.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "painteditor/PaintLimits.h"

IMPLEMENT_DYNCREATE(CPaintBitmap, CObject)

namespace {

// Scratch results shared by every image: valid until the next call of the
// same operation on any image.
RGBQUAD g_colorTable[256];
// The fields follow the layout of LOGPALETTE, with room for 256 entries instead of one, because
// GetLogPalette hands out this block under that type.
struct {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
} g_logPalette;

// Each row is red, green, blue. Black and white come first so that a palette cut to two entries is
// still black and white, and ChangeFormat indexes the same table for 16-colour pictures.
const BYTE kStandardColors[16][3] = {{0, 0, 0},     {255, 255, 255}, {0, 0, 255},     {0, 255, 0},
                                     {0, 255, 255}, {255, 0, 0},     {255, 0, 255},   {255, 255, 0},
                                     {0, 0, 128},   {0, 128, 0},     {0, 128, 128},   {128, 0, 0},
                                     {128, 0, 128}, {128, 128, 0},   {128, 128, 128}, {192, 192, 192}};

// The default entries, in order: standard colours, colour cube, greys.
void DefaultEntries(PALETTEENTRY* entries, int nCount)
{
    int n = 0;
    // Entries past nCount are dropped, so the loops below can run in full for a small palette.
    // With nCount 16 only the standard colours are stored.
    auto add = [&](BYTE r, BYTE g, BYTE b) {
        if (n < nCount)
            entries[n++] = {r, g, b, 0};
    };
    for (const auto& c : kStandardColors)
        add(c[0], c[1], c[2]);
    // Six levels per channel, 0 to 255 in steps of 51, give 216 entries with red changing fastest.
    // They start at index 16, so index 17 is (51, 0, 0).
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r)
                add(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51));
    // The last 24 entries fill the palette: 16 + 216 + 24 = 256. The division truncates, so k = 1
    // gives 11, while k = 23 reaches exactly 255.
    for (int k = 0; k < 24; ++k) {
        const BYTE v = static_cast<BYTE>(255 * k / 23);
        add(v, v, v);
    }
}

// A LOGPALETTE with space for a full table on the stack. Get() reinterprets the object, so the
// fields must stay in this order with nothing placed before them. Entries that are not filled in
// stay black.
struct PaletteBuffer {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY entries[256] = {};
    LOGPALETTE* Get() { return reinterpret_cast<LOGPALETTE*>(this); }
};

// Realises a palette in a DC for one blit and puts the previous one back.
struct PaletteIn {
    HDC hdc;
    HPALETTE old = nullptr;
    PaletteIn(HDC d, HPALETTE pal) : hdc(d)
    {
        // A null palette leaves old null as well, which turns the destructor into a no-op. Callers
        // can therefore pass null when no palette is wanted instead of branching.
        if (pal) {
            old = ::SelectPalette(d, pal, FALSE);
            ::RealizePalette(d);
        }
    }
    ~PaletteIn()
    {
        if (old)
            ::SelectPalette(hdc, old, FALSE);
    }
    // A copy would put the old palette back twice, the first time while the blit may still need
    // the new one.
    PaletteIn(const PaletteIn&) = delete;
    PaletteIn& operator=(const PaletteIn&) = delete;
};

// The clipboard, opened for one operation and closed on every path.
struct OpenedClipboard {
    // The open can fail, for instance while another window holds the clipboard, so callers test
    // this before touching any clipboard data.
    BOOL open;
    explicit OpenedClipboard(HWND owner) : open(::OpenClipboard(owner)) {}
    ~OpenedClipboard()
    {
        if (open)
            ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

BOOL IsPaletteDevice(HDC hdc) { return (::GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) != 0; }

// The drawing DC of an image for one primitive: released on every path.
class DrawingScope {
public:
    // Opening a scope calls GetDrawingDC, which first closes a drawing DC already open on the
    // image. Two scopes on the same image must therefore not overlap. Pens and brushes declared
    // after the scope are destroyed before the DC goes.
    explicit DrawingScope(CPaintBitmap& image) : m_image(image), m_pDC(image.GetDrawingDC(nullptr, TRUE)) {}
    ~DrawingScope()
    {
        if (m_pDC)
            m_image.ReleaseDrawingDC();
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;
    // Null means the DC could not be opened, and each primitive checks for it before drawing.
    HDC Get() const { return m_pDC ? m_pDC->GetSafeHdc() : nullptr; }

private:
    CPaintBitmap& m_image;
    CDC* m_pDC;
};

} // namespace

// Number of colours a pixel can hold: 1 bit gives 2, 8 bits give 256, 24 bits give 16777216. From
// 32 bits up the result is capped, because shifting a 32-bit value by 32 is undefined.
DWORD PaintColorCount(int nPlanes, int nBitsPerPixel)
{
    const int bits = nPlanes * nBitsPerPixel;
    if (bits >= 32)
        return 0xFFFFFFFFu;
    if (bits <= 0)
        return 1;
    return 1u << bits;
}

// Bytes in one pixel row, rounded up to a multiple of four as DIB rows require. For 24 bits and
// width 5: 120 + 31 = 151, cut to 128 bits, which is 16 bytes, 15 of pixels and one of padding.
DWORD PaintRowStride(int nBitsPerPixel, int nWidth)
{
    return static_cast<DWORD>(((static_cast<unsigned long long>(nBitsPerPixel) * nWidth + 31) & ~31ull) / 8);
}

BOOL PaintSizeAllowed(int nWidth, int nHeight, int nBitsPerPixel)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kPaintMaxSide || nHeight > kPaintMaxSide)
        return FALSE;
    // The byte count is formed in 64 bits, so it can't wrap before it is compared with the limit.
    // A depth below 1 is counted as 1.
    const unsigned long long bytes =
        ((static_cast<unsigned long long>(std::max(nBitsPerPixel, 1)) * nWidth + 31) & ~31ull) / 8 * nHeight;
    return bytes <= kPaintMaxBytes;
}

// Replaces whatever the palette object held. A count outside 1 to 256 is taken as 256, and a null
// pointer is ignored.
void CreateDefaultPalette(CPalette* pPalette, int nCount)
{
    if (!pPalette)
        return;
    if (nCount < 1 || nCount > 256)
        nCount = 256;
    pPalette->DeleteObject();
    PaletteBuffer pal;
    pal.palNumEntries = static_cast<WORD>(nCount);
    DefaultEntries(pal.entries, nCount);
    pPalette->CreatePalette(pal.Get());
}

BOOL IsBitmapOnClipboard()
{
    // GetPriorityClipboardFormat returns 0 for an empty clipboard and -1 when the format is not
    // there, so only an exact match counts. The clipboard need not be opened for this.
    UINT formats[] = {CF_BITMAP};
    return ::GetPriorityClipboardFormat(formats, 1) == static_cast<int>(CF_BITMAP);
}

CSize GetClipboardBitmapSize()
{
    CSize size(0, 0);
    if (!::IsClipboardFormatAvailable(CF_BITMAP))
        return size;
    OpenedClipboard clip(nullptr);
    if (!clip.open)
        return size;
    // The handle stays the property of the clipboard: it is only measured here and must not be
    // deleted. On failure the size stays 0 by 0.
    HBITMAP hBitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP bm = {};
    if (hBitmap && ::GetObjectA(hBitmap, sizeof(bm), &bm))
        size = CSize(bm.bmWidth, bm.bmHeight);
    return size;
}

CPaintBitmap::CPaintBitmap()
{
    // The picture's clipboard work needs OLE on this thread. When it is up
    // already the probe's own count is given back at once; otherwise this
    // picture keeps it until it goes.
    const HRESULT hr = ::OleInitialize(nullptr);
    if (hr == S_OK)
        m_bOleInitialized = TRUE;
    else if (hr == S_FALSE)
        ::OleUninitialize();
    else
        AfxMessageBox("OLE initialization failed!", MB_OK);
}

CPaintBitmap::~CPaintBitmap()
{
    Free();
    ReleaseDrawingDC();
    if (m_bOleInitialized)
        ::OleUninitialize();
}

void CPaintBitmap::Free()
{
    // The DC goes first because GDI will not delete a bitmap that is still selected. The palette
    // is left alone here; the create methods replace it themselves.
    ReleaseDrawingDC();
    // The header was allocated as a BYTE array in AllocHeader, so it has to be deleted as one.
    delete[] reinterpret_cast<BYTE*>(m_pInfo);
    m_pInfo = nullptr;
    m_nInfoSize = 0;
    m_section.DeleteObject();
    // The pixel memory belonged to the section and went with it, so the pointer is only cleared.
    m_pBits = nullptr;
    m_bm = {};
    m_nColors = 0;
}

BOOL CPaintBitmap::IsValid() const
{
    // The bits are the section's own for as long as it lives.
    return m_section.m_hObject != nullptr && m_pBits != nullptr && m_pInfo != nullptr;
}

// Allocates and fills the header that MakeSection needs. It overwrites m_pInfo without freeing it,
// so callers run Free first. On failure m_pInfo is null and there is nothing to undo.
BOOL CPaintBitmap::AllocHeader(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel)
{
    m_nColors = PaintColorCount(nPlanes, nBitsPerPixel);
    const DWORD nTable = m_nColors <= 256 ? m_nColors : 0;
    // Above 256 colours there is no colour table. BITMAPINFO already contains one entry, so the
    // block has one to spare: at 8 bits it is 44 + 1024 = 1068 bytes.
    m_nInfoSize = sizeof(BITMAPINFO) + 4 * nTable;
    m_pInfo = reinterpret_cast<BITMAPINFO*>(new (std::nothrow) BYTE[m_nInfoSize]);
    if (!m_pInfo)
        return FALSE;
    std::memset(m_pInfo, 0, m_nInfoSize);
    BITMAPINFOHEADER& h = m_pInfo->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = nWidth;
    h.biHeight = nHeight;
    h.biPlanes = static_cast<WORD>(nPlanes & 0xFF);
    h.biBitCount = static_cast<WORD>(nBitsPerPixel & 0xFF);
    h.biCompression = BI_RGB;
    h.biSizeImage = PaintRowStride(nBitsPerPixel, nWidth) * static_cast<DWORD>(nHeight);
    return TRUE;
}

// Turns the prepared header into a section. GDI allocates the pixels and returns their address in
// m_pBits, and m_bm keeps the resulting dimensions. The header is left in place on failure, so the
// callers free it.
BOOL CPaintBitmap::MakeSection(HDC hdc)
{
    if (!m_section.CreateDIBSection(hdc, m_pInfo, static_cast<UINT>(m_nUsage), &m_pBits)) {
        m_pBits = nullptr;
        return FALSE;
    }
    m_section.GetBitmap(&m_bm);
    return TRUE;
}

// Builds a new picture, and the old one is gone even when this fails. Given pixels must already
// have the depth asked for, with bottom-up rows padded as in PaintRowStride. Without pixels the
// picture is filled with white.
BOOL CPaintBitmap::Create(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, const void* pBits,
                          const LOGPALETTE* pPalette)
{
    Free();
    // A size from a dialog or a file is bounded before any byte count is
    // formed from it: width x height x depth must not wrap.
    if (nPlanes != 1 || !PaintSizeAllowed(nWidth, nHeight, nBitsPerPixel))
        return FALSE;
    if (!AllocHeader(nWidth, nHeight, nPlanes, nBitsPerPixel))
        return FALSE;
    m_palette.DeleteObject();
    if (m_nColors <= 256 && pPalette && pPalette->palNumEntries > 0) {
        PaletteBuffer pal;
        pal.palNumEntries = static_cast<WORD>(m_nColors);
        // A short palette is repeated to fill the table. With 16 entries given for 256 colours,
        // index 17 takes entry 1.
        for (DWORD i = 0; i < m_nColors; ++i)
            pal.entries[i] = pPalette->palPalEntry[i % pPalette->palNumEntries];
        m_palette.CreatePalette(pal.Get());
    } else {
        CreateDefaultPalette(&m_palette, m_nColors <= 256 ? static_cast<int>(m_nColors) : 256);
    }
    // The colour table is read back from the palette just made, so pixel indexes and palette
    // indexes name the same colours. The byte order changes here: a palette entry starts with red,
    // an RGBQUAD with blue.
    if (m_nColors <= 256) {
        PALETTEENTRY entries[256] = {};
        const UINT n = m_palette.GetPaletteEntries(0, m_nColors, entries);
        for (UINT i = 0; i < n; ++i)
            m_pInfo->bmiColors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    }
    ScreenDC screen;
    PaletteIn pal(screen.hdc, m_bUsePalette ? static_cast<HPALETTE>(m_palette.m_hObject) : nullptr);
    if (!MakeSection(screen.hdc)) {
        Free();
        return FALSE;
    }
    if (pBits)
        ::SetDIBits(screen.hdc, m_section, 0, static_cast<UINT>(nHeight), pBits, m_pInfo, DIB_RGB_COLORS);
    else
        FillAll(0x02FFFFFF);
    return TRUE;
}

BOOL CPaintBitmap::CreateFromBitmap(HBITMAP hBitmap)
{
    Free();
    BITMAP src = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(src), &src))
        return FALSE;
    // Planes are folded into the depth, since the section always has one plane: 4 planes of 1 bit
    // become 4 bits per pixel.
    const int bpp = src.bmPlanes * src.bmBitsPixel;
    if (!PaintSizeAllowed(src.bmWidth, src.bmHeight, bpp))
        return FALSE;
    if (!AllocHeader(src.bmWidth, src.bmHeight, 1, bpp))
        return FALSE;
    // The palette comes from the bitmap's own colour table, when it has one.
    m_palette.DeleteObject();
    {
        // The inner block ends this DC before GetDIBits runs below, which requires that the bitmap
        // is not selected into a DC.
        MemoryDC mem(nullptr);
        mem.Select(hBitmap);
        RGBQUAD table[256] = {};
        // Only a DIB section has a colour table to read. For other bitmaps the count is 0 and the
        // default palette is used.
        const UINT n = m_nColors <= 256 ? ::GetDIBColorTable(mem.hdc, 0, 256, table) : 0;
        if (n > 0) {
            PaletteBuffer pal;
            pal.palNumEntries = static_cast<WORD>(m_nColors);
            for (UINT i = 0; i < n && i < m_nColors; ++i)
                pal.entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
            m_palette.CreatePalette(pal.Get());
        } else {
            CreateDefaultPalette(&m_palette, 256);
        }
    }
    ScreenDC screen;
    PaletteIn pal(screen.hdc, m_bUsePalette ? static_cast<HPALETTE>(m_palette.m_hObject) : nullptr);
    BITMAPINFOHEADER& h = m_pInfo->bmiHeader;
    // With a null buffer GetDIBits copies no pixels and only fills in the header and, at low
    // depths, the colour table the section is then made with.
    if (!::GetDIBits(screen.hdc, hBitmap, 0, static_cast<UINT>(src.bmHeight), nullptr, m_pInfo, DIB_RGB_COLORS)) {
        Free();
        return FALSE;
    }
    // The query may answer with a compressed or a bit-field layout: the
    // section is always plain rows of the bitmap's depth.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = src.bmWidth;
    h.biHeight = src.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = PaintRowStride(bpp, src.bmWidth) * static_cast<DWORD>(src.bmHeight);
    if (!MakeSection(screen.hdc)) {
        Free();
        return FALSE;
    }
    MemoryDC from(screen.hdc), to(screen.hdc);
    from.Select(hBitmap);
    to.Select(m_section);
    if (!::BitBlt(to.hdc, 0, 0, src.bmWidth, src.bmHeight, from.hdc, 0, 0, SRCCOPY)) {
        // The section has to leave the DC before Free, because a selected bitmap can't be deleted.
        to.Deselect();
        Free();
        return FALSE;
    }
    return TRUE;
}

// Accepts uncompressed, single-plane DIBs with at least a full BITMAPINFOHEADER. When pBits is
// null the pixels are left for the caller to fill, as CopyFrom does.
BOOL CPaintBitmap::CreateFromDib(const BITMAPINFO* pInfo, const void* pBits)
{
    Free();
    if (!pInfo || pInfo->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const BITMAPINFOHEADER& src = pInfo->bmiHeader;
    // A negative height marks a top-down DIB. Sizes are worked out from the absolute value, while
    // the header keeps the sign and so the row order.
    const int height = src.biHeight < 0 ? -src.biHeight : src.biHeight;
    if (src.biPlanes != 1 || src.biCompression != BI_RGB || !PaintSizeAllowed(src.biWidth, height, src.biBitCount))
        return FALSE;
    if (!AllocHeader(src.biWidth, src.biHeight, 1, src.biBitCount))
        return FALSE;
    std::memcpy(m_pInfo, pInfo, m_nInfoSize);
    m_pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Zero means the full table for the depth, which matches the room AllocHeader reserved.
    m_pInfo->bmiHeader.biClrUsed = 0;
    m_pInfo->bmiHeader.biSizeImage = PaintRowStride(src.biBitCount, src.biWidth) * static_cast<DWORD>(height);
    ScreenDC screen;
    if (!MakeSection(screen.hdc)) {
        Free();
        return FALSE;
    }
    if (pBits)
        ::SetDIBits(screen.hdc, m_section, 0, static_cast<UINT>(height), pBits, m_pInfo, DIB_RGB_COLORS);
    // Runs after the section exists, since the palette is read from the section's colour table.
    BuildPalette();
    return TRUE;
}

// Makes this image equal to the other in pixels, colour table and palette. Copying from itself
// changes nothing, and copying from an empty image empties this one and returns FALSE.
BOOL CPaintBitmap::CopyFrom(const CPaintBitmap& other)
{
    if (&other == this)
        return TRUE;
    if (!other.m_pInfo || !other.m_pBits) {
        Free();
        return FALSE;
    }
    // A copy of the same size and depth reuses this image's pixel memory:
    // an undo step on a large picture costs a copy, not a new section.
    if (m_pInfo && m_pBits && m_nInfoSize == other.m_nInfoSize &&
        std::memcmp(&m_pInfo->bmiHeader, &other.m_pInfo->bmiHeader, sizeof(BITMAPINFOHEADER)) == 0) {
        // SetColorTable below selects the section into its own DC, which fails while the drawing
        // DC still holds it.
        ReleaseDrawingDC();
        ::GdiFlush();
        std::memcpy(m_pBits, other.m_pBits, m_pInfo->bmiHeader.biSizeImage);
        if (other.m_nColors <= 256) {
            std::memcpy(m_pInfo->bmiColors, other.m_pInfo->bmiColors, 4 * other.m_nColors);
            SetColorTable(other.m_nColors, other.m_pInfo->bmiColors);
        }
        if (other.m_palette.m_hObject)
            CopyPalette(const_cast<CPalette*>(&other.m_palette));
        return TRUE;
    }
    // Same header, same rows: the pixels are copied as they are, which is
    // many times faster than SetDIBits on a large picture.
    if (!CreateFromDib(other.m_pInfo, nullptr))
        return FALSE;
    ::GdiFlush();
    std::memcpy(m_pBits, other.m_pBits, std::min(m_pInfo->bmiHeader.biSizeImage, other.m_pInfo->bmiHeader.biSizeImage));
    if (other.m_palette.m_hObject)
        CopyPalette(const_cast<CPalette*>(&other.m_palette));
    // Copying the palette also rewrites the colour table through SetPalette, so the source's own
    // table is put in last.
    if (other.m_nColors <= 256 && m_nColors <= 256)
        SetColorTable(other.m_nColors, other.m_pInfo->bmiColors);
    return TRUE;
}

// Redraws the picture in a new size or depth. The pixel at origin moves to (0, 0), and what falls
// outside the new size is cut off. The work is done in a temporary image, so this one is untouched
// until the final CopyFrom.
BOOL CPaintBitmap::ChangeFormat(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, CPoint origin)
{
    if (!PaintSizeAllowed(nWidth, nHeight, nPlanes * nBitsPerPixel))
        return FALSE;
    PaletteBuffer pal;
    LOGPALETTE* pPal = nullptr;
    if (LOGPALETTE* cur = GetLogPalette()) {
        // The entries are copied out because GetLogPalette returns a shared buffer that a later
        // call on any image would overwrite.
        pal.palNumEntries = cur->palNumEntries;
        std::memcpy(pal.entries, cur->palPalEntry, sizeof(PALETTEENTRY) * cur->palNumEntries);
        // At 1 and 4 bits the first entries are replaced with the fixed colours, so the picture is
        // matched against black and white or the 16 standard colours instead of the start of the
        // old palette.
        if (nBitsPerPixel == 1) {
            pal.entries[0] = {0, 0, 0, 0};
            if (pal.palNumEntries > 1)
                pal.entries[1] = {255, 255, 255, 0};
        } else if (nBitsPerPixel == 4) {
            for (int i = 0; i < 16 && i < pal.palNumEntries; ++i)
                pal.entries[i] = {kStandardColors[i][0], kStandardColors[i][1], kStandardColors[i][2], 0};
        }
        pPal = pal.Get();
    }
    CPaintBitmap temp;
    if (!temp.Create(nWidth, nHeight, nPlanes, nBitsPerPixel, nullptr, pPal))
        return FALSE;
    // Areas the old picture doesn't reach, as when the canvas grows, stay white.
    temp.FillAll(0xFFFFFF);
    if (CDC* pDC = temp.GetDrawingDC(nullptr, TRUE)) {
        PaletteIn p(pDC->GetSafeHdc(), m_palette.m_hObject ? static_cast<HPALETTE>(m_palette.m_hObject) : nullptr);
        Draw(pDC, 0, 0, origin, CSize(GetWidth(), GetHeight()));
        temp.ReleaseDrawingDC();
    }
    return CopyFrom(temp);
}

// Returns null for pictures above 256 colours. Otherwise the result has 256 entries, and those
// past the picture's own table are zero.
RGBQUAD* CPaintBitmap::GetColorTable()
{
    if (!m_section.m_hObject || m_nColors > 256)
        return nullptr;
    MemoryDC mem(nullptr);
    mem.Select(m_section);
    std::memset(g_colorTable, 0, sizeof(g_colorTable));
    ::GetDIBColorTable(mem.hdc, 0, 256, g_colorTable);
    return g_colorTable;
}

// Changes the colours in the section and in the header copy together, because SetDIBits and
// CopyFrom read the header's table. Pixel indexes are untouched, so the picture changes colour at
// once. The drawing DC must be closed.
BOOL CPaintBitmap::SetColorTable(UINT nCount, const RGBQUAD* pTable)
{
    if (nCount == 0 || nCount > 256 || !pTable || m_nColors > 256 || !m_section.m_hObject)
        return FALSE;
    MemoryDC mem(nullptr);
    mem.Select(m_section);
    const UINT n = ::SetDIBColorTable(mem.hdc, 0, nCount, pTable);
    if (m_pInfo)
        std::memcpy(m_pInfo->bmiColors, pTable, sizeof(RGBQUAD) * std::min<UINT>(nCount, m_nColors));
    return n > 0;
}

// Null means the image has no palette. Copy the result before calling this again for another
// image.
LOGPALETTE* CPaintBitmap::GetLogPalette() const
{
    if (!m_palette.m_hObject)
        return nullptr;
    g_logPalette.palVersion = 0x300;
    const int n = std::min(m_palette.GetEntryCount(), 256);
    g_logPalette.palNumEntries = static_cast<WORD>(
        m_palette.GetPaletteEntries(0, static_cast<UINT>(n), g_logPalette.palPalEntry));
    return reinterpret_cast<LOGPALETTE*>(&g_logPalette);
}

// Derives the logical palette from the section's colour table, or falls back to the default one if
// there is no table or creation fails. With palettes switched off the old one is just removed.
BOOL CPaintBitmap::BuildPalette()
{
    m_palette.DeleteObject();
    if (!m_bUsePalette)
        return TRUE;
    if (m_nColors <= 256 && m_section.m_hObject) {
        RGBQUAD table[256] = {};
        UINT n;
        {
            MemoryDC mem(nullptr);
            mem.Select(m_section);
            n = ::GetDIBColorTable(mem.hdc, 0, 256, table);
        }
        if (n > 0) {
            PaletteBuffer pal;
            pal.palNumEntries = static_cast<WORD>(m_nColors);
            for (UINT i = 0; i < n && i < m_nColors; ++i)
                pal.entries[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
            if (m_palette.CreatePalette(pal.Get()))
                return TRUE;
        }
    }
    CreateDefaultPalette(&m_palette, 256);
    return TRUE;
}

// Installs a palette and, for pictures with a colour table, the same colours there. An unusable
// palette leads to a rebuild from the colour table and FALSE.
BOOL CPaintBitmap::SetPalette(const LOGPALETTE* pPalette)
{
    if (!pPalette || pPalette->palNumEntries == 0 || pPalette->palNumEntries > 256) {
        BuildPalette();
        return FALSE;
    }
    m_palette.DeleteObject();
    m_palette.CreatePalette(pPalette);
    if (m_nColors <= 256) {
        RGBQUAD table[256];
        const UINT n = pPalette->palNumEntries;
        for (UINT i = 0; i < n; ++i)
            table[i] = {pPalette->palPalEntry[i].peBlue, pPalette->palPalEntry[i].peGreen,
                        pPalette->palPalEntry[i].peRed, 0};
        // A palette longer than the table is cut: 256 entries given to a 4-bit picture set only
        // its first 16 colours.
        SetColorTable(std::min<UINT>(n, m_nColors), table);
    }
    return TRUE;
}

// Goes through SetPalette, so it can change the colour table as well. Palettes that are empty or
// longer than 256 entries are refused and change nothing.
BOOL CPaintBitmap::CopyPalette(CPalette* pPalette)
{
    if (!pPalette || !pPalette->m_hObject)
        return FALSE;
    const int n = pPalette->GetEntryCount();
    if (n < 1 || n > 256)
        return FALSE;
    PaletteBuffer pal;
    pal.palNumEntries = static_cast<WORD>(pPalette->GetPaletteEntries(0, static_cast<UINT>(n), pal.entries));
    return SetPalette(pal.Get());
}

// The returned DC belongs to the image and is valid until ReleaseDrawingDC or the next call here.
// What was selected before is saved so it can be put back. Null means there is no picture or the
// DC could not be set up.
CDC* CPaintBitmap::GetDrawingDC(CDC* pCompatible, BOOL bSelectPalette)
{
    ReleaseDrawingDC();
    if (!m_section.m_hObject)
        return nullptr;
    if (!m_drawDC.CreateCompatibleDC(pCompatible))
        return nullptr;
    HDC hdc = m_drawDC.GetSafeHdc();
    m_hSavedBitmap = ::SelectObject(hdc, m_section);
    if (!m_hSavedBitmap) {
        m_drawDC.DeleteDC();
        return nullptr;
    }
    if (bSelectPalette && m_bUsePalette) {
        if (!m_palette.m_hObject)
            BuildPalette();
        if (m_palette.m_hObject) {
            m_hSavedPalette = ::SelectPalette(hdc, static_cast<HPALETTE>(m_palette.m_hObject), FALSE);
            ::RealizePalette(hdc);
        }
    }
    return &m_drawDC;
}

// Restores the saved palette and bitmap before deleting the DC, which frees the section for use in
// other DCs. With no DC open it returns at once, so repeated calls do no harm.
void CPaintBitmap::ReleaseDrawingDC()
{
    HDC hdc = m_drawDC.GetSafeHdc();
    if (!hdc)
        return;
    if (m_hSavedPalette)
        ::SelectPalette(hdc, m_hSavedPalette, FALSE);
    if (m_hSavedBitmap)
        ::SelectObject(hdc, m_hSavedBitmap);
    m_hSavedPalette = nullptr;
    m_hSavedBitmap = nullptr;
    m_drawDC.DeleteDC();
}

BOOL CPaintBitmap::DrawDot(int x, int y, int nWidth, COLORREF color)
{
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    // A width of up to 1 is one exact pixel. Wider dots come from the pen: a one-pixel ellipse
    // drawn with a pen of nWidth leaves a round spot.
    if (nWidth <= 1)
        return ::SetPixelV(dc.Get(), x, y, color);
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, nWidth, color))
        return FALSE;
    const SelectedObject p(dc.Get(), pen);
    return ::Ellipse(dc.Get(), x, y, x + 1, y + 1);
}

// LineTo stops just short of its end point, so the last pixel is set separately. For the same
// reason a thin line of zero length is drawn as a single pixel, as LineTo would leave nothing.
BOOL CPaintBitmap::DrawLine(int x1, int y1, int x2, int y2, int nWidth, COLORREF color)
{
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    if (nWidth <= 1 && x1 == x2 && y1 == y2)
        return ::SetPixelV(dc.Get(), x1, y1, color);
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, nWidth, color))
        return FALSE;
    const SelectedObject p(dc.Get(), pen);
    ::MoveToEx(dc.Get(), x1, y1, nullptr);
    ::LineTo(dc.Get(), x2, y2);
    ::SetPixelV(dc.Get(), x2, y2, color);
    return TRUE;
}

namespace {
enum class PaintShape { Rect, RoundRect, Ellipse };

BOOL DrawPaintShape(HDC hdc, int x1, int y1, int x2, int y2, int nWidth, COLORREF color, BOOL bFilled,
                    PaintShape shape)
{
    if (nWidth <= 1 && x1 == x2 && y1 == y2)
        return ::SetPixelV(hdc, x1, y1, color);
    // Corners are inclusive: the far edges grow by one pixel.
    CRect rc(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    CPen pen;
    CBrush brush;
    // Just one of the two objects is created: a filled shape uses the brush and no outline, an
    // outlined one uses the pen and leaves its inside alone.
    if (bFilled ? !brush.CreateSolidBrush(color) : !pen.CreatePen(PS_SOLID, nWidth, color))
        return FALSE;
    // Declared after the pen and brush, so it is destroyed before them; GDI does not delete a pen
    // or brush that is still selected.
    const SelectedObject p(hdc, bFilled ? ::GetStockObject(NULL_PEN) : pen.m_hObject);
    const SelectedObject b(hdc, bFilled ? brush.m_hObject : ::GetStockObject(NULL_BRUSH));
    switch (shape) {
    case PaintShape::RoundRect:
        // The corner ellipse is a third of the shape's size, so a box 30 wide and 12 high gets
        // corners of 10 by 4.
        return ::RoundRect(hdc, rc.left, rc.top, rc.right, rc.bottom, rc.Width() / 3, rc.Height() / 3);
    case PaintShape::Ellipse:
        return ::Ellipse(hdc, rc.left, rc.top, rc.right, rc.bottom);
    default:
        return ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
    }
}
} // namespace

BOOL CPaintBitmap::DrawRect(int x1, int y1, int x2, int y2, int nWidth, COLORREF color, BOOL bFilled,
                            BOOL bRounded)
{
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    return DrawPaintShape(dc.Get(), x1, y1, x2, y2, nWidth, color, bFilled,
                          bRounded ? PaintShape::RoundRect : PaintShape::Rect);
}

BOOL CPaintBitmap::DrawEllipse(int x1, int y1, int x2, int y2, int nWidth, COLORREF color, BOOL bFilled)
{
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    return DrawPaintShape(dc.Get(), x1, y1, x2, y2, nWidth, color, bFilled, PaintShape::Ellipse);
}

// Empty text counts as success and draws nothing. The result is otherwise whether DrawText
// reported a height above zero.
BOOL CPaintBitmap::DrawTextBox(LPCSTR pszText, LPCRECT pRect, UINT nFormat, COLORREF color, CFont* pFont)
{
    if (!pszText || !*pszText)
        return TRUE;
    if (!pRect)
        return FALSE;
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    // A local copy is normalised, so corners may come in either order and the caller's rectangle
    // is never altered.
    CRect rc(*pRect);
    rc.NormalizeRect();
    if (color == 0xFF000000)
        color = ::GetSysColor(COLOR_WINDOWTEXT);
    HGDIOBJ oldFont = pFont && pFont->m_hObject ? ::SelectObject(dc.Get(), pFont->m_hObject) : nullptr;
    ::SetTextColor(dc.Get(), color);
    ::SetBkMode(dc.Get(), TRANSPARENT);
    const int h = ::DrawTextA(dc.Get(), pszText, -1, &rc, nFormat);
    if (oldFont)
        ::SelectObject(dc.Get(), oldFont);
    return h > 0;
}

namespace {

// The region of the colour under (x, y), 4-connected, filled span by span
// straight in the pixels of a 24- or 32-bit section: the system's flood
// fill is far too slow on a large picture (and stops short under Wine).
template <int Bytes>
void FillSpans(BYTE* bits, int width, int height, DWORD stride, int x, int y, DWORD from, DWORD to)
{
    // Rows are stored bottom-up, so y is flipped: with height 10, row 0 of the picture is the
    // tenth row in memory.
    auto at = [&](int px, int py) { return bits + static_cast<size_t>(height - 1 - py) * stride + px * Bytes; };
    auto get = [&](int px, int py) {
        const BYTE* p = at(px, py);
        return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    // Only the three colour bytes are written, so the fourth byte of a 32-bit pixel keeps its
    // value.
    auto put = [&](int px, int py) {
        BYTE* p = at(px, py);
        p[0] = static_cast<BYTE>(to);
        p[1] = static_cast<BYTE>(to >> 8);
        p[2] = static_cast<BYTE>(to >> 16);
    };
    // Pending seeds live on the heap rather than in recursive calls, so a large region can't
    // exhaust the thread's stack.
    std::vector<POINT> stack;
    stack.push_back({x, y});
    while (!stack.empty()) {
        const POINT seed = stack.back();
        stack.pop_back();
        // A seed may have been filled through another span since it was pushed, so it is tested
        // again.
        if (get(seed.x, seed.y) != from)
            continue;
        int left = seed.x, right = seed.x;
        while (left > 0 && get(left - 1, seed.y) == from)
            --left;
        while (right < width - 1 && get(right + 1, seed.y) == from)
            ++right;
        for (int px = left; px <= right; ++px)
            put(px, seed.y);
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            // One seed per run of matching pixels is enough, because the span search widens it
            // later. If columns 3 to 6 read match, match, other, match, seeds go in at 3 and 6.
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool match = get(px, ny) == from;
                if (match && !inRun)
                    stack.push_back({px, ny});
                inRun = match;
            }
        }
    }
}

} // namespace

// Bottom-up 24- and 32-bit pictures are filled directly in memory; the others go through GDI. A
// start point outside the picture gives FALSE.
BOOL CPaintBitmap::FloodFill(int x, int y, COLORREF color)
{
    const int bpp = GetBitsPerPixel();
    if ((bpp == 24 || bpp == 32) && IsValid() && m_pInfo->bmiHeader.biHeight > 0) {
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
            return FALSE;
        ::GdiFlush();
        // Pixels hold blue, green, red from the low byte up.
        const DWORD to = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
        auto* bits = static_cast<BYTE*>(m_pBits);
        const DWORD stride = PaintRowStride(bpp, GetWidth());
        const BYTE* p = bits + static_cast<size_t>(GetHeight() - 1 - y) * stride + x * (bpp / 8);
        const DWORD from = static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Needed for the fill to end: filled pixels stop matching only because their colour
        // differs from the old one.
        if (from == to)
            return TRUE;
        if (bpp == 32)
            FillSpans<4>(bits, GetWidth(), GetHeight(), stride, x, y, from, to);
        else
            FillSpans<3>(bits, GetWidth(), GetHeight(), stride, x, y, from, to);
        return TRUE;
    }
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    CBrush brush;
    if (!brush.CreateSolidBrush(color))
        return FALSE;
    const SelectedObject b(dc.Get(), brush);
    // The colour found here bounds the fill, which spreads for as long as it meets that same
    // colour. CLR_INVALID means the point lies outside the picture.
    const COLORREF under = ::GetPixel(dc.Get(), x, y);
    if (under == CLR_INVALID)
        return FALSE;
    return ::ExtFloodFill(dc.Get(), x, y, under, FLOODFILLSURFACE);
}

BOOL CPaintBitmap::FillArea(LPCRECT pRect, COLORREF color)
{
    if (!pRect)
        return FALSE;
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    CBrush brush;
    if (!brush.CreateSolidBrush(color))
        return FALSE;
    return ::FillRect(dc.Get(), pRect, brush) != 0;
}

// The rectangle reaches one pixel past the right and bottom edges, and GDI clips the excess.
BOOL CPaintBitmap::FillAll(COLORREF color)
{
    const CRect rc(0, 0, GetWidth() + 1, GetHeight() + 1);
    return FillArea(&rc, color);
}

// Returns 0, the same value as black, when no DC can be opened, and CLR_INVALID for a point
// outside the picture.
COLORREF CPaintBitmap::GetPixelColor(int x, int y)
{
    DrawingScope dc(*this);
    if (!dc.Get())
        return 0;
    return ::GetPixel(dc.Get(), x, y);
}

// Shared by the four drawing methods below. The section is selected into a temporary DC, so this
// image's own drawing DC must be closed. The key is used only when bTransparent is set.
BOOL CPaintBitmap::BlitOnto(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh, BOOL bStretch,
                            BOOL bTransparent, COLORREF key)
{
    if (!m_section.m_hObject || !pDC || !pDC->GetSafeHdc())
        return FALSE;
    HDC target = pDC->GetSafeHdc();
    // Palettes matter only on a device that has one itself; elsewhere both DCs are left as they
    // are.
    const BOOL bPalette = m_bUsePalette && m_palette.m_hObject && IsPaletteDevice(target);
    PaletteIn targetPal(target, bPalette ? static_cast<HPALETTE>(m_palette.m_hObject) : nullptr);
    MemoryDC src(target);
    src.Select(m_section);
    if (bPalette)
        src.Realize(static_cast<HPALETTE>(m_palette.m_hObject));
    if (!bTransparent) {
        if (!bStretch)
            return ::BitBlt(target, x, y, cx, cy, src.hdc, sx, sy, SRCCOPY);
        // COLORONCOLOR drops surplus rows and columns instead of combining them, which suits
        // colour pictures. The target's mode is restored afterwards.
        const int oldMode = ::SetStretchBltMode(target, COLORONCOLOR);
        const BOOL ok = ::StretchBlt(target, x, y, cx, cy, src.hdc, sx, sy, sw, sh, SRCCOPY);
        ::SetStretchBltMode(target, oldMode);
        return ok;
    }
    // Key pixels left out: a copy of the part, a mask where the copy is the
    // key, the key pixels of the copy blanked, then AND mask, OR copy.
    CBitmap copy, mask;
    copy.CreateCompatibleBitmap(pDC, sw, sh);
    mask.CreateBitmap(sw, sh, 1, 1, nullptr);
    if (!copy.m_hObject || !mask.m_hObject)
        return FALSE;
    MemoryDC copyDC(target), maskDC(target);
    copyDC.Select(copy);
    maskDC.Select(mask);
    ::BitBlt(copyDC.hdc, 0, 0, sw, sh, src.hdc, sx, sy, SRCCOPY);
    ::SetBkColor(copyDC.hdc, key);
    ::BitBlt(maskDC.hdc, 0, 0, sw, sh, copyDC.hdc, 0, 0, SRCCOPY);
    ::SetBkColor(copyDC.hdc, RGB(0, 0, 0));
    ::SetTextColor(copyDC.hdc, RGB(255, 255, 255));
    ::BitBlt(copyDC.hdc, 0, 0, sw, sh, maskDC.hdc, 0, 0, SRCAND);
    // With these colours a mask bit of 1, a key pixel, turns white and the AND keeps the target. A
    // 0 bit turns black and clears it, and the OR then puts the picture's pixel there.
    const COLORREF oldBk = ::SetBkColor(target, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    BOOL ok;
    // Mask and copy are stretched with the same mode and sizes, so both lose the same rows and
    // columns and still line up.
    if (bStretch) {
        const int oldMode = ::SetStretchBltMode(target, COLORONCOLOR);
        ok = ::StretchBlt(target, x, y, cx, cy, maskDC.hdc, 0, 0, sw, sh, SRCAND) &&
             ::StretchBlt(target, x, y, cx, cy, copyDC.hdc, 0, 0, sw, sh, SRCPAINT);
        ::SetStretchBltMode(target, oldMode);
    } else {
        ok = ::BitBlt(target, x, y, sw, sh, maskDC.hdc, 0, 0, SRCAND) &&
             ::BitBlt(target, x, y, sw, sh, copyDC.hdc, 0, 0, SRCPAINT);
    }
    ::SetBkColor(target, oldBk);
    ::SetTextColor(target, oldText);
    return ok;
}

// An empty size means the whole picture's width and height, which is why callers with a possibly
// empty area must check it first.
BOOL CPaintBitmap::Draw(CDC* pDC, int x, int y, CPoint ptSource, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0)
        size = CSize(GetWidth(), GetHeight());
    return BlitOnto(pDC, x, y, size.cx, size.cy, ptSource.x, ptSource.y, size.cx, size.cy, FALSE, FALSE, 0);
}

BOOL CPaintBitmap::StretchDraw(CDC* pDC, int x, int y, int cx, int cy)
{
    return BlitOnto(pDC, x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), TRUE, FALSE, 0);
}

BOOL CPaintBitmap::DrawTransparent(CDC* pDC, int x, int y, COLORREF key, CPoint ptSource, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0)
        size = CSize(GetWidth(), GetHeight());
    return BlitOnto(pDC, x, y, size.cx, size.cy, ptSource.x, ptSource.y, size.cx, size.cy, FALSE, TRUE, key);
}

BOOL CPaintBitmap::StretchDrawTransparent(CDC* pDC, int x, int y, int cx, int cy, COLORREF key)
{
    return BlitOnto(pDC, x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), TRUE, TRUE, key);
}

// Copies the given part, or the whole picture when pRect is null. An empty rectangle is refused
// here, since Draw would take it to mean the full size.
BOOL CPaintBitmap::CopyToClipboard(LPCRECT pRect)
{
    if (!IsValid())
        return FALSE;
    CRect rc = pRect ? CRect(*pRect) : CRect(0, 0, GetWidth(), GetHeight());
    rc.NormalizeRect();
    if (rc.IsRectEmpty())
        return FALSE;
    ScreenDC screen;
    CBitmap copy;
    {
        MemoryBitmap drawing(rc.Width(), rc.Height(), screen.hdc);
        if (!drawing)
            return FALSE;
        CDC* pDC = CDC::FromHandle(drawing.GetDC());
        Draw(pDC, 0, 0, rc.TopLeft(), rc.Size());
        copy.Attach(drawing.DetachBitmap());
    }
    // Opened only once the copy is ready, so a failure while building it leaves the clipboard's
    // earlier contents in place.
    OpenedClipboard clip(nullptr);
    if (!clip.open)
        return FALSE;
    ::EmptyClipboard();
    // The clipboard owns what it takes; what it refuses is freed here.
    if (LOGPALETTE* pLog = GetLogPalette()) {
        CPalette palette;
        if (palette.CreatePalette(pLog) && ::SetClipboardData(CF_PALETTE, palette))
            palette.Detach();
    }
    if (!::SetClipboardData(CF_BITMAP, copy))
        return FALSE;
    copy.Detach();
    return TRUE;
}

// Draws the clipboard bitmap at its natural size from the target's top left corner; the clip
// region cuts off what is larger than the target.
BOOL CPaintBitmap::Paste(LPCRECT pRect, BOOL bUseClipboardPalette)
{
    if (!::IsClipboardFormatAvailable(CF_BITMAP) || !m_section.m_hObject)
        return FALSE;
    OpenedClipboard clip(nullptr);
    if (!clip.open)
        return FALSE;
    HBITMAP hBitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP bm = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(bm), &bm))
        return FALSE;
    CRect target = pRect ? CRect(*pRect) : CRect(0, 0, GetWidth(), GetHeight());
    HPALETTE hClipPal = ::IsClipboardFormatAvailable(CF_PALETTE)
                            ? static_cast<HPALETTE>(::GetClipboardData(CF_PALETTE))
                            : nullptr;
    // Done before the drawing DC is opened, because changing the palette also writes the colour
    // table, and that selects the section into another DC.
    if (hClipPal && bUseClipboardPalette)
        CopyPalette(CPalette::FromHandle(hClipPal));
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    ::SelectClipRgn(dc.Get(), nullptr);
    ::IntersectClipRect(dc.Get(), target.left, target.top, target.right, target.bottom);
    MemoryDC src(dc.Get());
    src.Select(hBitmap);
    if (hClipPal)
        src.Realize(hClipPal);
    return ::BitBlt(dc.Get(), target.left, target.top, bm.bmWidth, bm.bmHeight, src.hdc, 0, 0, SRCCOPY);
}

// Pastes into a temporary image first, then draws that over this picture without the key pixels.
// Both images have the same depth, and the temporary one starts with this picture's palette and
// colour table.
BOOL CPaintBitmap::PasteTransparent(LPCRECT pRect, COLORREF key, BOOL bUseClipboardPalette)
{
    if (!m_section.m_hObject)
        return FALSE;
    CRect target = pRect ? CRect(*pRect) : CRect(0, 0, GetWidth(), GetHeight());
    target.NormalizeRect();
    CPaintBitmap temp;
    if (!temp.Create(target.Width(), target.Height(), 1, GetBitsPerPixel(), nullptr, GetLogPalette()))
        return FALSE;
    if (RGBQUAD* table = GetColorTable())
        temp.SetColorTable(m_nColors, table);
    // Where the clipboard bitmap is smaller than the target, the rest keeps the key colour and so
    // lets this picture show through.
    temp.FillAll(key);
    if (!temp.Paste(nullptr, bUseClipboardPalette))
        return FALSE;
    // The temporary image has taken over the clipboard's palette, so this one follows it to keep
    // their colours in step. It happens before the drawing DC below takes hold of the section.
    if (bUseClipboardPalette) {
        CopyPalette(temp.GetPalette());
        if (RGBQUAD* table = temp.GetColorTable())
            SetColorTable(m_nColors, table);
    }
    DrawingScope dc(*this);
    if (!dc.Get())
        return FALSE;
    return temp.DrawTransparent(CDC::FromHandle(dc.Get()), target.left, target.top, key);
}

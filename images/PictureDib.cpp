#include "images/PictureDib.h"

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/Resource.h"
#include "images/EnhMetafileBytes.h"
#include "images/EnhMetafilePlayer.h"
#include "images/LittleEndian.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"

#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL_NAMED(CPictureDib, CDib, 1, "c26")

namespace {

const DWORD kIconFileHeader = 6;
const DWORD kIconDirEntry = 16;
const DWORD kGroupDirEntry = 14;
const DWORD kIconFormat = 0x00030000;
// Enhanced metafiles are played into a square of this many pixels.
const int kMetafileSize = 200;

// One image of an icon as its file or resource holds it: a BITMAPINFOHEADER
// (with twice the height, colour rows and mask rows), its colour table, the
// colour rows, then the 1-bit mask rows.
struct IconImage {
    std::vector<BYTE> bytes;
    LONG width = 0;
    LONG height = 0;
    WORD colorBits = 0;
    DWORD colorRowsAt = 0;
    DWORD maskRowsAt = 0;

    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data()); }

    // Derives the fields from the header; false when the header or the rows
    // it describes do not fit in the bytes, so that nothing reads past them.
    bool Describe()
    {
        if (bytes.size() < sizeof(BITMAPINFOHEADER))
            return false;
        const BITMAPINFOHEADER& h = Header();
        // One plane and plain rows only: the system reads the rows of other
        // layouts by rules of its own, which the sizes below would not bound.
        if (h.biPlanes != 1 || h.biCompression != BI_RGB)
            return false;
        colorBits = h.biBitCount;
        const DWORD defaultTable = colorBits == 1 ? 2 : colorBits == 4 ? 16 : colorBits == 8 ? 256 : 0;
        const DWORD tableEntries = h.biClrUsed ? h.biClrUsed : defaultTable;
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > bytes.size() || h.biWidth <= 0 || h.biHeight < 2 ||
            tableEntries > 256 ||
            !(colorBits == 1 || colorBits == 4 || colorBits == 8 || colorBits == 16 || colorBits == 24 ||
              colorBits == 32))
            return false;
        width = h.biWidth;
        height = h.biHeight / 2;
        const unsigned long long colorRow = (static_cast<unsigned long long>(width) * colorBits + 31) / 32 * 4;
        const unsigned long long maskRow = (static_cast<unsigned long long>(width) + 31) / 32 * 4;
        const unsigned long long colorAt = h.biSize + 4ull * tableEntries;
        const unsigned long long maskAt = colorAt + colorRow * height;
        if (maskAt + maskRow * height > bytes.size())
            return false;
        colorRowsAt = static_cast<DWORD>(colorAt);
        maskRowsAt = static_cast<DWORD>(maskAt);
        return true;
    }
};

// The first image of an icon file. Every entry of the directory must lie
// inside the file, as a reader of each image would need; only the first
// image is kept, as it is the only one drawn.
bool ReadIconFile(LPCSTR path, IconImage& first)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareExclusive))
        return false;
    try {
        const DWORD length = file.GetLength();
        BYTE header[kIconFileHeader];
        if (file.Read(header, kIconFileHeader) != kIconFileHeader || Le16(header) != 0 || Le16(header + 2) != 1)
            return false;
        const DWORD count = Le16(header + 4);
        if (count == 0 || count * kIconDirEntry > length - kIconFileHeader)
            return false;
        std::vector<BYTE> directory(count * kIconDirEntry);
        if (file.Read(directory.data(), static_cast<UINT>(directory.size())) != directory.size())
            return false;
        for (DWORD i = 0; i < count; ++i) {
            const DWORD bytes = Le32(&directory[i * kIconDirEntry + 8]);
            const DWORD offset = Le32(&directory[i * kIconDirEntry + 12]);
            if (offset > length || bytes > length - offset)
                return false;
        }
        const DWORD bytes = Le32(&directory[8]);
        first.bytes.resize(bytes);
        file.Seek(static_cast<LONG>(Le32(&directory[12])), CFile::begin);
        if (file.Read(first.bytes.data(), bytes) != bytes)
            return false;
        return first.Describe();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The first image of a group-icon resource; every icon the group names must
// be there.
bool ReadIconGroup(UINT id, IconImage& first)
{
    LPCSTR name = MAKEINTRESOURCEA(id);
    HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
    HRSRC group = FindResourceA(module, name, RT_GROUP_ICON);
    HGLOBAL loaded = group ? LoadResource(module, group) : nullptr;
    const BYTE* dir = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = group ? SizeofResource(module, group) : 0;
    if (!dir || size < kIconFileHeader)
        return false;
    const DWORD count = Le16(dir + 4);
    if (count == 0 || count * kGroupDirEntry > size - kIconFileHeader)
        return false;
    for (DWORD i = 0; i < count; ++i) {
        const WORD iconId = Le16(dir + kIconFileHeader + i * kGroupDirEntry + 12);
        HRSRC icon = FindResourceA(module, MAKEINTRESOURCEA(iconId), RT_ICON);
        if (!icon)
            return false;
        if (i > 0)
            continue;
        HGLOBAL iconLoaded = LoadResource(module, icon);
        const BYTE* data = iconLoaded ? static_cast<const BYTE*>(LockResource(iconLoaded)) : nullptr;
        if (!data)
            return false;
        first.bytes.assign(data, data + SizeofResource(module, icon));
    }
    return first.Describe();
}

} // namespace

CPictureDib::CPictureDib() = default;

CPictureDib::~CPictureDib() = default;

BOOL CPictureDib::TakeBitmap(CDC* pDC, CBitmap* pBitmap)
{
    CDib made;
    if (!made.FromBitmap(pDC, pBitmap))
        return FALSE;
    const BOOL keyed = transparent;
    const COLORREF key = transparentColor;
    TakeOver(made);
    transparent = keyed;
    transparentColor = key;
    return TRUE;
}

BOOL CPictureDib::LoadIconFile(LPCSTR path, COLORREF background)
{
    IconImage image;
    return ReadIconFile(path, image) &&
           FromIconBytes(image.bytes.data(), static_cast<DWORD>(image.bytes.size()), background);
}

BOOL CPictureDib::LoadIconResource(UINT id, COLORREF background)
{
    IconImage image;
    return ReadIconGroup(id, image) &&
           FromIconBytes(image.bytes.data(), static_cast<DWORD>(image.bytes.size()), background);
}

BOOL CPictureDib::FromIconBytes(const BYTE* bytes, DWORD count, COLORREF background)
{
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    PBYTE data = const_cast<PBYTE>(bytes);
    CIconHandle icon(
        CreateIconFromResourceEx(data, count, TRUE, kIconFormat, h->biWidth, h->biHeight / 2, LR_DEFAULTCOLOR));
    if (!icon && h->biPlanes * h->biBitCount != 16)
        icon.Reset(CreateIconFromResource(data, count, TRUE, kIconFormat));
    if (!icon)
        return FALSE;

    ICONINFO ii{};
    if (!GetIconInfo(icon.Get(), &ii))
        return FALSE;
    CBitmap colour, mask;
    colour.Attach(ii.hbmColor);
    mask.Attach(ii.hbmMask);
    BITMAP bm;
    if (!ii.fIcon || !colour.m_hObject || !colour.GetBitmap(&bm))
        return FALSE;

    ScreenDC screen;
    CBitmap canvas;
    if (!canvas.CreateBitmap(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel, nullptr))
        return FALSE;
    {
        MemoryDC mem(screen.hdc);
        if (!mem.hdc)
            return FALSE;
        mem.Select(static_cast<HBITMAP>(canvas.m_hObject));
        CBrush brush;
        brush.CreateSolidBrush(background);
        const RECT all = {0, 0, bm.bmWidth, bm.bmHeight};
        FillRect(mem.hdc, &all, static_cast<HBRUSH>(brush.m_hObject));
        if (!DrawIconEx(mem.hdc, 0, 0, icon.Get(), 0, 0, 0, nullptr, DI_NORMAL))
            return FALSE;
    }
    return TakeBitmap(nullptr, &canvas);
}

BOOL CPictureDib::LoadMetafile(LPCSTR path)
{
    // The file's bytes pass the same check as a metafile in a diagram.
    HENHMETAFILE metafile = LoadEnhMetafileFile(path);
    if (!metafile)
        return FALSE;
    ScreenDC screen;
    // The bitmap takes the screen's format: one made like the memory DC's
    // own would be monochrome.
    MemoryBitmap drawing(kMetafileSize, kMetafileSize, screen.hdc);
    const BOOL ok = drawing ? TRUE : FALSE;
    if (ok) {
        const RECT all = {0, 0, kMetafileSize, kMetafileSize};
        FillRect(drawing.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PlayEnhMetafileBounded(drawing.GetDC(), metafile, &all);
    }
    DeleteEnhMetaFile(metafile);
    CBitmap canvas;
    canvas.Attach(drawing.DetachBitmap());
    return ok && TakeBitmap(nullptr, &canvas);
}

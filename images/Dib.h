// CDib: the program's picture, a device-independent bitmap kept in two
// locked global-memory blocks (the header with its colour table, and the
// rows). It draws itself stretched or with a colour key, converts from
// device bitmaps, global DIB handles and raster images, and is stored in
// archives as a complete BMP file image.
#pragma once

#include "framework/Object.h"
#include "framework/GlobalBlock.h"

#include <windows.h>

#include <memory>

class CArchive;
class CBitmap;
class CDC;
class CFile;
class CPalette;
class CRasterImage;

class CDib : public CObject {
    DECLARE_SERIAL(CDib)
public:
    CDib();
    ~CDib() override;

    void Serialize(CArchive& ar) override;
    virtual BOOL CreatePalette();
    virtual BOOL Clear();
    virtual BOOL CompleteHeader();

    BOOL CopyFrom(const CDib& other);
    BOOL TakeOver(CDib& other);
    BOOL FromBitmap(CDC* pDC, CBitmap* pBitmap);
    BOOL FromRasterImage(CRasterImage* image);
    BOOL FromGlobalDib(HGLOBAL hDib);
    BOOL ReadBmp(CFile* file);
    BOOL LoadResource(LPCSTR name);
    static CDib* Load(LPCSTR path, BOOL quiet);
    BOOL LoadImageFile(LPCSTR path, CDib* target, BOOL quiet);
    // A bitmap compatible with the DC (the screen when none) holding the
    // picture; the caller owns it.
    CBitmap* CreateBitmap(CDC* pDC);
    // The picture as a raster image of the format type, drawn through a
    // bitmap compatible with the screen (so of the screen's depth); null when
    // that fails.
    std::unique_ptr<CRasterImage> MakeRasterImage(int type);
    // Saves the picture in the format type (0..8) with the resolution, grey or
    // not, and for JPEG the quality and smoothing (-1 keeps each). Failures
    // are shown in an error box.
    BOOL Export(LPCSTR path, int type, int dpiX, int dpiY, int grey, int jpegQuality, int jpegSmoothing);
    // The second half of Export, for a picture made otherwise: image (true
    // colour, or grey or reduced to a palette already) takes the grey, the
    // resolution, the JPEG settings and for GIF the palette, and is saved.
    static BOOL SaveExport(CRasterImage& image, LPCSTR path, int type, int dpiX, int dpiY, int grey, int jpegQuality,
                           int jpegSmoothing);

    BOOL Draw(CDC* pDC, int x, int y, int cx, int cy, DWORD rop = SRCCOPY);
    int DrawDib(CDC* pDC, LPCRECT dst, LPCRECT src, const void* rows, const BITMAPINFO* header, UINT usage, DWORD rop);
    BOOL DrawTransparent(CDC* pDC, int x, int y, int cx, int cy, DWORD rop);
    void DrawUnscaled(CDC* pDC, int x, int y, int cx, int cy, int srcX, int srcY);
    void DrawStretched(CDC* pDC, LPCRECT dst, LPCRECT src);
    // The key-coloured pixels as a 1-bit picture (white under the key colour,
    // black elsewhere) in mask, and the picture with those pixels black, at
    // its own depth, in masked; FALSE, leaving both as they were, when the
    // memory is not there.
    BOOL SplitAtKey(COLORREF key, CDib& mask, CDib& masked);
    // The 0-valued pixels of a 1-bit picture (the opaque part of an icon
    // mask) in top-down coordinates; null for other depths. The caller owns it.
    HRGN CreateMaskRegion() const;

    LONG GetWidth() const { return width; }
    LONG GetHeight() const { return height; }
    WORD GetBitsPerPixel() const { return static_cast<WORD>(bitsPerPixel); }
    WORD GetColorCount() const { return colorCount; }
    bool IsEmpty() const { return info == nullptr; }
    BYTE* GetBits() const { return bits; }
    BITMAPINFOHEADER* GetInfo() const { return info; }
    RGBQUAD* GetColorTable() const { return colorTable; }
    CPalette* GetPalette() const { return palette.get(); }
    LONG GetDpiX() const { return dpiX; }
    LONG GetDpiY() const { return dpiY; }
    // Row size in bytes, a multiple of 4.
    DWORD GetRowSize() const;

    // Set by FromRasterImage and by callers: pixels of this colour are not drawn.
    BOOL transparent = FALSE;
    COLORREF transparentColor = 0;

protected:
    LONG dpiX = 0;
    LONG dpiY = 0;
    LONG bitsPerPixel = 0;
    LONG deviceBitsPerPixel = 0;
    LONG planes = 1;
    BOOL rowsAligned = FALSE;
    LONG width = 0;
    LONG height = 0;
    WORD colorCount = 0;
    std::unique_ptr<CPalette> palette;
    BYTE* bits = nullptr;
    BITMAPINFOHEADER* info = nullptr;
    RGBQUAD* colorTable = nullptr;
    BOOL useHalftone = FALSE;

private:
    void PointIntoBlocks();
    void SetDepth(LONG bpp);
    BOOL AlignRows();
    void UpdateHalftone();
    void TakeBlocks(CGlobalBlock& newInfo, CGlobalBlock& newBits);
    // Which palette entries have the key colour, and the colour table with
    // those entries black; nothing for pictures deeper than 8 bits.
    void KeyEntries(COLORREF key, bool* keyEntry, RGBQUAD* table) const;

    CGlobalBlock infoBlock;
    CGlobalBlock bitsBlock;
};

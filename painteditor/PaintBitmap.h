// CPaintBitmap: the raster image of the picture editor. A DIB section with
// its logical palette, the drawing primitives the paint tools call, blits
// onto a DC (plain, stretched, with a transparent key colour) and the
// exchange with the clipboard as CF_BITMAP with CF_PALETTE.
#pragma once

#include <windows.h>

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/Object.h"
#include "framework/Palette.h"
#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"

class CFont;

class CPaintBitmap : public CObject {
    DECLARE_DYNCREATE(CPaintBitmap)
public:
    CPaintBitmap();
    ~CPaintBitmap() override;
    CPaintBitmap(const CPaintBitmap&) = delete;
    CPaintBitmap& operator=(const CPaintBitmap&) = delete;

    void Free();
    BOOL IsValid() const;

    BOOL Create(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, const void* pBits = nullptr,
                const LOGPALETTE* pPalette = nullptr);
    BOOL CreateFromBitmap(HBITMAP hBitmap);
    BOOL CreateFromDib(const BITMAPINFO* pInfo, const void* pBits);
    BOOL CopyFrom(const CPaintBitmap& other);
    BOOL ChangeFormat(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, CPoint origin);

    RGBQUAD* GetColorTable();
    BOOL SetColorTable(UINT nCount, const RGBQUAD* pTable);
    LOGPALETTE* GetLogPalette() const;
    BOOL BuildPalette();
    BOOL SetPalette(const LOGPALETTE* pPalette);
    BOOL CopyPalette(CPalette* pPalette);

    CDC* GetDrawingDC(CDC* pCompatible, BOOL bSelectPalette);
    void ReleaseDrawingDC();

    BOOL DrawDot(int x, int y, int nWidth, COLORREF color);
    BOOL DrawLine(int x1, int y1, int x2, int y2, int nWidth, COLORREF color);
    BOOL DrawRect(int x1, int y1, int x2, int y2, int nWidth, COLORREF color, BOOL bFilled, BOOL bRounded);
    BOOL DrawEllipse(int x1, int y1, int x2, int y2, int nWidth, COLORREF color, BOOL bFilled);
    BOOL DrawTextBox(LPCSTR pszText, LPCRECT pRect, UINT nFormat, COLORREF color, CFont* pFont);
    BOOL FloodFill(int x, int y, COLORREF color);
    BOOL FillArea(LPCRECT pRect, COLORREF color);
    BOOL FillAll(COLORREF color);
    COLORREF GetPixelColor(int x, int y);

    BOOL Draw(CDC* pDC, int x, int y, CPoint ptSource = CPoint(0, 0), CSize size = CSize(0, 0));
    BOOL StretchDraw(CDC* pDC, int x, int y, int cx, int cy);
    BOOL DrawTransparent(CDC* pDC, int x, int y, COLORREF key, CPoint ptSource = CPoint(0, 0),
                         CSize size = CSize(0, 0));
    BOOL StretchDrawTransparent(CDC* pDC, int x, int y, int cx, int cy, COLORREF key);

    BOOL CopyToClipboard(LPCRECT pRect);
    BOOL Paste(LPCRECT pRect, BOOL bUseClipboardPalette);
    BOOL PasteTransparent(LPCRECT pRect, COLORREF key, BOOL bUseClipboardPalette);

    int GetWidth() const { return m_bm.bmWidth; }
    int GetHeight() const { return m_bm.bmHeight; }
    int GetPlanes() const { return m_bm.bmPlanes; }
    int GetBitsPerPixel() const { return m_bm.bmBitsPixel; }
    DWORD GetColorCount() const { return m_nColors; }
    HBITMAP GetSection() const { return m_section; }
    const BITMAP& GetBitmapInfo() const { return m_bm; }
    BITMAPINFO* GetHeader() const { return m_pInfo; }
    void* GetBits() const { return m_pBits; }
    CPalette* GetPalette() { return &m_palette; }
    BOOL HasPalette() const { return m_palette.m_hObject != nullptr; }

    // The palette is selected into every DC that draws or blits the image
    // while this is set; placing a floating selection clears it for a blit.
    BOOL m_bUsePalette = TRUE;
    // Set when this picture started OLE on its thread.
    BOOL m_bOleInitialized = FALSE;

private:
    BITMAP m_bm = {};
    CBitmap m_section;
    void* m_pBits = nullptr;
    BITMAPINFO* m_pInfo = nullptr;
    DWORD m_nInfoSize = 0;
    CPalette m_palette;
    DWORD m_nColors = 0;
    int m_nUsage = DIB_RGB_COLORS;
    CDC m_drawDC;
    HGDIOBJ m_hSavedBitmap = nullptr;
    HPALETTE m_hSavedPalette = nullptr;

    BOOL AllocHeader(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel);
    BOOL MakeSection(HDC hdc);
    BOOL BlitOnto(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh, BOOL bStretch,
                  BOOL bTransparent, COLORREF key);
};

// Colour count of a depth: 2 to the power planes x bits, 0xFFFFFFFF for 32.
DWORD PaintColorCount(int nPlanes, int nBitsPerPixel);
// Bytes of a DIB row: whole 32-bit words.
DWORD PaintRowStride(int nBitsPerPixel, int nWidth);
// The default palette: 16 standard colours, a 6x6x6 cube, 24 greys, cut
// off at nCount (a count outside 1..256 means 256).
void CreateDefaultPalette(CPalette* pPalette, int nCount);
BOOL IsBitmapOnClipboard();
CSize GetClipboardBitmapSize();

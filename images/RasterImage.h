// CRasterImage: one picture held as a packed device-independent bitmap in heap
// memory, with its palette, resolution and the text of the last failure, and
// the readers and writers of the picture file formats.
#pragma once

#include <windows.h>
#include <cstdio>

#include "framework/Bitmap.h"
#include "framework/Object.h"
#include "images/RasterType.h"

class CPictureStream;

class CRasterImage : public CObject {
public:
    // Everything an image carries besides its pixels; copied whole between
    // images (Copy, Transfer, the writers' ghosts).
    struct Settings {
        LONG effWidth;  // row size in bytes, a multiple of 4
        DWORD type;     // RasterImageType
        BYTE colorType; // 1 palette, 2 24-bit, 4 24-bit with alpha
        char lastError[256];
        LONG transparentIndex; // -1 when none
        RGBQUAD transparentColor;
        BYTE jpegQuality;
        BYTE jpegSmoothing;
        LONG frame; // image of a multi-image file to read
        LONG frameCount;
        DWORD frameDelay;
        LONG dpiX;
        LONG dpiY;
        BYTE alphaMax;
        BYTE paletteAlpha;
    };

    explicit CRasterImage(DWORD type = RIT_BMP);
    CRasterImage(LONG width, LONG height, DWORD bpp, DWORD type);
    CRasterImage(const CRasterImage& src, bool copyPixels, bool copyAlpha);
    CRasterImage(const CRasterImage&) = delete;
    CRasterImage& operator=(const CRasterImage&) = delete;
    virtual ~CRasterImage();

    void Startup(DWORD type);
    void* Create(LONG width, LONG height, DWORD bpp, DWORD type);
    // A 24-bit picture as Create makes it whose rows are the bits of a DIB
    // section, which comes back for a DC to draw straight into the picture
    // (null on failure). The image owns the bitmap and deletes it with the
    // picture, so a DC must let it go first. Its memory is private and fresh,
    // the cheapest there is for the first touch of tens of megabytes.
    HBITMAP CreateDrawable(LONG width, LONG height, DWORD type);
    void Copy(const CRasterImage& src, bool copyPixels, bool copyAlpha);
    void Transfer(CRasterImage& other);
    HGLOBAL CopyToHandle() const;
    BOOL CreateFromHandle(HGLOBAL hDib);
    BOOL CreateFromHBITMAP(HBITMAP hBitmap);
    void SetDpiX(LONG dpi);
    void SetDpiY(LONG dpi);

    BOOL Load(const char* path, bool tryOtherFormats = true);
    BOOL Save(const char* path, DWORD type);
    BOOL Decode(FILE* file, DWORD type);
    BOOL Encode(FILE* file, DWORD type);
    BOOL LoadResource(HRSRC hRes, DWORD type, HMODULE hModule = nullptr);

    // Pixels: x from the left, y from the bottom row.
    BYTE GetPixelIndex(LONG x, LONG y) const;
    void SetPixelIndex(LONG x, LONG y, BYTE index);
    RGBQUAD GetPixelColor(LONG x, LONG y) const;
    void SetPixelColor(LONG x, LONG y, RGBQUAD colour);
    BYTE GetNearestIndex(RGBQUAD colour) const;
    RGBQUAD GetPaletteColor(BYTE index) const;
    void SetPaletteColor(BYTE index, BYTE red, BYTE green, BYTE blue, BYTE alphaValue = 0);
    void SetPalette(const RGBQUAD* entries, DWORD count);
    void SetPalette(const RGBTRIPLE* entries, DWORD count);
    void SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, DWORD count);
    void SetGrayPalette();
    bool IsGrayScale() const;
    void SwapIndex(BYTE i, BYTE j);
    RGBQUAD GetTransparentColor() const;
    bool IsTransparent(LONG x, LONG y) const;
    void SwapRedBlue(BYTE* row, LONG length) const;

    // Alpha plane: one byte per pixel, rows bottom first.
    bool AlphaCreate();
    void AlphaDelete();
    void AlphaSet(BYTE level);
    bool AlphaCopy(const CRasterImage& from);
    BYTE AlphaGetPixel(LONG x, LONG y) const;
    void AlphaSetPixel(LONG x, LONG y, BYTE level);
    void AlphaMirror();
    bool HasAlpha() const { return alpha != nullptr; }

    // Transformations of the whole picture; each result takes the place of
    // the picture, with the settings its operation says it keeps.
    BOOL Resample(LONG newWidth, LONG newHeight, int mode = 0);
    BOOL DecreaseBpp(DWORD bpp, bool errorDiffusion, const RGBQUAD* palette);
    BOOL GrayScale();
    // The grey that GrayScale gives a colour.
    static BYTE GreyLevel(BYTE red, BYTE green, BYTE blue)
    {
        return static_cast<BYTE>((30 * red + 59 * green + 11 * blue) / 100);
    }
    BOOL Mirror();

    // File formats; each works on an object of the format's own class.
    BOOL ReadBmp(FILE* file);
    BOOL WriteBmp(FILE* file);
    BOOL ReadJpg(FILE* file);
    BOOL WriteJpg(FILE* file);
    BOOL ReadPng(FILE* file);
    BOOL WritePng(FILE* file);
    // The PNG of a picture without a palette, its alpha made from the
    // alpha plane or the transparent colour; false on any failure.
    bool WriteTrueColourPng(FILE* file);
    BOOL ReadTif(FILE* file);
    BOOL WriteTif(FILE* file);
    BOOL ReadIco(FILE* file);
    BOOL WriteIco(FILE* file);
    BOOL ReadGif(FILE* file);
    BOOL WriteGif(FILE* file);
    BOOL ReadTga(FILE* file);
    BOOL WriteTga(FILE* file);
    BOOL ReadPcx(FILE* file);
    // What WriteBmp and WriteTga write before the rows of a 24-bit picture
    // without alpha, for a writer that has the rows a band at a time.
    static bool WriteTrueColourBmpHead(FILE* file, LONG width, LONG height, LONG dpiX, LONG dpiY);
    static bool WriteTrueColourTgaHead(FILE* file, LONG width, LONG height);

    bool IsValid() const { return dib != nullptr; }
    LONG GetWidth() const { return header.biWidth; }
    LONG GetHeight() const { return header.biHeight; }
    WORD GetBpp() const { return header.biBitCount; }
    DWORD GetType() const { return settings.type; }
    LONG GetEffWidth() const { return settings.effWidth; }
    DWORD GetPaletteSize() const { return header.biClrUsed; }
    RGBQUAD* GetPalette() const;
    BYTE* GetBits(LONG row = 0) const;
    const BITMAPINFOHEADER& GetHeader() const { return header; }
    DWORD GetDibSize() const;
    LONG GetDpiX() const { return settings.dpiX; }
    LONG GetDpiY() const { return settings.dpiY; }
    LONG GetTransparentIndex() const { return settings.transparentIndex; }
    void SetTransparentIndex(LONG index) { settings.transparentIndex = index; }
    void SetTransparentColor(RGBQUAD colour) { settings.transparentColor = colour; }
    LONG GetFrame() const { return settings.frame; }
    void SetFrame(LONG frame) { settings.frame = frame; }
    LONG GetFrameCount() const { return settings.frameCount; }
    BYTE GetJpegQuality() const { return settings.jpegQuality; }
    void SetJpegQuality(BYTE quality) { settings.jpegQuality = quality; }
    BYTE GetJpegSmoothing() const { return settings.jpegSmoothing; }
    void SetJpegSmoothing(BYTE smoothing) { settings.jpegSmoothing = smoothing; }
    bool HasPaletteAlpha() const { return settings.paletteAlpha != 0; }
    const char* GetLastError() const { return settings.lastError; }
    void SetLastError(const char* text);
    // Whether a picture of this size and depth is beyond what we hold; when
    // it is, the last error says so and names the limit.
    bool RefuseTooLarge(LONG width, LONG height, DWORD bpp);

protected:
    void BecomeGhostOf(CRasterImage& source);

private:
    void ResetPicture();
    void* Make(LONG width, LONG height, DWORD bpp, DWORD type, HBITMAP* pBitmap);
    // The header and palette, which the rows follow in the packed form.
    size_t HeadBytes() const { return sizeof(BITMAPINFOHEADER) + 4 * header.biClrUsed; }
    // The packed picture (GetDibSize bytes) into out, wherever the rows are.
    void CopyPacked(BYTE* out) const;
    bool Inside(LONG x, LONG y) const;
    bool ConvertBitfields(const BYTE* src, size_t srcBytes, WORD bpp, DWORD redMask, DWORD greenMask, DWORD blueMask);
    void FlipRows();
    void TakeResolution(const BITMAPINFOHEADER& bih);
    void DecodeRle(CPictureStream& in, bool rle4);

    BYTE* dib = nullptr;
    BITMAPINFOHEADER header{};
    BYTE* bits = nullptr;
    CRasterImage* ghostOf = nullptr;
    Settings settings{};
    BYTE* alpha = nullptr;
    CBitmap rowsBitmap; // the DIB section whose bits are the rows
};

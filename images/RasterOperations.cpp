// Reduction to a palette, conversion to grey and mirroring of a picture.
#include "images/RasterImage.h"

#include "images/RowDither.h"

#include <algorithm>
#include <cstring>

namespace {

BYTE GreyOf(RGBQUAD c) { return CRasterImage::GreyLevel(c.rgbRed, c.rgbGreen, c.rgbBlue); }

BYTE Clamped(int v) { return static_cast<BYTE>(std::min(255, std::max(0, v))); }

// Adds weight sixteenths of an error to one pixel that is still to come.
void Spread(CRasterImage& image, LONG x, LONG y, const int error[3], int weight)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return;
    RGBQUAD c = image.GetPixelColor(x, y);
    c.rgbRed = Clamped(c.rgbRed + error[0] * weight / 16);
    c.rgbGreen = Clamped(c.rgbGreen + error[1] * weight / 16);
    c.rgbBlue = Clamped(c.rgbBlue + error[2] * weight / 16);
    image.SetPixelColor(x, y, c);
}

} // namespace

BOOL CRasterImage::DecreaseBpp(DWORD bpp, bool errorDiffusion, const RGBQUAD* palette)
{
    if (!dib || bpp > header.biBitCount)
        return FALSE;
    if (bpp == header.biBitCount)
        return TRUE;
    // Only the palette depths can be reached, and only with a palette to reach.
    if ((bpp != 1 && bpp != 4 && bpp != 8) || !palette)
        return FALSE;

    CRasterImage result(settings.type);
    if (!result.Create(header.biWidth, header.biHeight, bpp, settings.type))
        return FALSE;
    result.SetPalette(palette, 256);
    if (alpha && !result.AlphaCopy(*this))
        return FALSE;

    if (!header.biClrUsed) {
        // True colours: the rows as they are, the error carried in the
        // ditherer's own rows.
        CRowDither dither(&result, errorDiffusion);
        for (LONG y = 0; y < header.biHeight; ++y)
            dither.AddRow(GetBits(y));
        dither.Finish();
        Transfer(result);
        return TRUE;
    }
    // Rows from the bottom one up; the error of each pixel goes to its
    // neighbours still to come, in sixteenths that add up to 14. A palette
    // picture takes the error into its own pixels, each nearest its palette.
    for (LONG y = 0; y < header.biHeight; ++y)
        for (LONG x = 0; x < header.biWidth; ++x) {
            const RGBQUAD c = GetPixelColor(x, y);
            result.SetPixelColor(x, y, c);
            if (!errorDiffusion)
                continue;
            const RGBQUAD q = result.GetPixelColor(x, y);
            const int error[3] = {c.rgbRed - q.rgbRed, c.rgbGreen - q.rgbGreen, c.rgbBlue - q.rgbBlue};
            Spread(*this, x + 1, y, error, 7);
            Spread(*this, x - 1, y + 1, error, 2);
            Spread(*this, x, y + 1, error, 4);
            Spread(*this, x + 1, y + 1, error, 1);
        }
    Transfer(result);
    return TRUE;
}

BOOL CRasterImage::GrayScale()
{
    if (!dib)
        return FALSE;
    const LONG width = header.biWidth, height = header.biHeight;

    if (header.biBitCount > 8) {
        CRasterImage result(settings.type);
        if (!result.Create(width, height, 8, settings.type))
            return FALSE;
        result.SetGrayPalette();
        if (alpha && !result.AlphaCopy(*this))
            return FALSE;
        for (LONG y = 0; y < height; ++y) {
            BYTE* out = result.GetBits(y);
            for (LONG x = 0; x < width; ++x)
                out[x] = GreyOf(GetPixelColor(x, y));
        }
        Transfer(result);
        return TRUE;
    }

    // Each palette entry's grey becomes the index of that grey in a ramp.
    const DWORD entries = std::min<DWORD>(header.biClrUsed, 256);
    BYTE grey[256] = {};
    for (DWORD i = 0; i < entries; ++i)
        grey[i] = GreyOf(GetPaletteColor(static_cast<BYTE>(i)));
    // Per-entry alpha goes with each entry to its grey. Where entries of
    // different alpha meet in one grey the most transparent wins, as the
    // transparent index makes every pixel of its grey transparent; greys
    // that no entry takes are opaque.
    BYTE greyAlpha[256];
    std::memset(greyAlpha, 255, sizeof greyAlpha);
    for (DWORD i = 0; settings.paletteAlpha && i < entries; ++i)
        greyAlpha[grey[i]] = std::min(greyAlpha[grey[i]], GetPaletteColor(static_cast<BYTE>(i)).rgbReserved);
    const auto toGreyRamp = [&](CRasterImage& image) {
        image.SetGrayPalette();
        image.settings.paletteAlpha = settings.paletteAlpha;
        RGBQUAD* ramp = image.GetPalette();
        for (DWORD g = 0; settings.paletteAlpha && g < 256; ++g)
            ramp[g].rgbReserved = greyAlpha[g];
    };

    const LONG index = settings.transparentIndex;
    // An index outside the palette marks no pixel, and must not come to mark
    // the grey of that number.
    const LONG transparent = (index >= 0 && static_cast<DWORD>(index) < entries) ? grey[index] : -1;

    if (header.biBitCount == 8) {
        settings.transparentIndex = transparent;
        for (LONG y = 0; y < height; ++y) {
            BYTE* row = GetBits(y);
            for (LONG x = 0; x < width; ++x)
                row[x] = grey[row[x]];
        }
        toGreyRamp(*this);
        return TRUE;
    }

    // Fewer than 256 entries cannot hold the ramp: the picture becomes 8-bit,
    // keeping its transparent grey, its entries' alpha and its alpha plane.
    CRasterImage result(settings.type);
    if (!result.Create(width, height, 8, settings.type))
        return FALSE;
    toGreyRamp(result);
    result.settings.transparentIndex = transparent;
    if (alpha && !result.AlphaCopy(*this))
        return FALSE;
    for (LONG y = 0; y < height; ++y) {
        BYTE* out = result.GetBits(y);
        for (LONG x = 0; x < width; ++x)
            out[x] = grey[GetPixelIndex(x, y)];
    }
    Transfer(result);
    return TRUE;
}

BOOL CRasterImage::Mirror()
{
    if (!dib)
        return FALSE;
    const LONG width = header.biWidth;
    for (LONG y = 0; y < header.biHeight; ++y) {
        BYTE* row = GetBits(y);
        switch (header.biBitCount) {
        case 24:
            for (LONG a = 0, b = width - 1; a < b; ++a, --b)
                std::swap_ranges(row + 3 * a, row + 3 * a + 3, row + 3 * b);
            break;
        case 8:
            std::reverse(row, row + width);
            break;
        default:
            for (LONG a = 0, b = width - 1; a < b; ++a, --b) {
                const BYTE left = GetPixelIndex(a, y);
                SetPixelIndex(a, y, GetPixelIndex(b, y));
                SetPixelIndex(b, y, left);
            }
            break;
        }
    }
    AlphaMirror();
    return TRUE;
}

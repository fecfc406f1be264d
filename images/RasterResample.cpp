// Resampling a picture to a new size: nearest pixel, bilinear interpolation,
// and area averaging when a true-colour picture shrinks both ways.
#include "images/RasterImage.h"

#include "images/RasterType.h"
#include "images/StatusProgress.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The source pixel under a result pixel: the scaled coordinate, cut down to
// a whole pixel and kept inside the picture.
LONG SourceIndex(LONG result, float scale, LONG sourceCount)
{
    const LONG i = TruncateTowardZero(static_cast<float>(result) * scale);
    return std::min(std::max(i, 0L), sourceCount - 1);
}

// Where each of `count` result columns (or rows) begins in source pixels;
// the last one ends exactly at the source's edge.
std::vector<float> CellBounds(LONG count, float scale, LONG sourceCount)
{
    std::vector<float> bounds(static_cast<size_t>(count) + 1);
    for (LONG i = 1; i < count; ++i)
        bounds[i] = static_cast<float>(i) * scale;
    bounds[0] = 0.0f;
    bounds[count] = static_cast<float>(sourceCount);
    return bounds;
}

// The share, in thousandths, of source pixel i that lies left of (below) a
// cell boundary b crossing it; the other cell receives the rest.
LONG ShareBefore(LONG i, float b) { return TruncateTowardZero((b - static_cast<float>(i)) * 1000.0f); }

// How much of source pixel i falls into the cell [lo, hi), in thousandths.
// A pixel of the transparent colour is never split: it counts wholly in the
// cell where it starts.
LONG Share(LONG i, float lo, float hi, bool whole)
{
    const float start = static_cast<float>(i);
    if (start < lo)
        return whole ? 0 : 1000 - ShareBefore(i, lo);
    if (start + 1.0f > hi && !whole)
        return ShareBefore(i, hi);
    return 1000;
}

// Each result pixel is the average of the source area it covers.
void AreaAverage(const CRasterImage& src, CRasterImage& dst, float sx, float sy)
{
    const LONG width = src.GetWidth(), height = src.GetHeight();
    const LONG newWidth = dst.GetWidth(), newHeight = dst.GetHeight();
    const std::vector<float> cols = CellBounds(newWidth, sx, width);
    const std::vector<float> rows = CellBounds(newHeight, sy, height);
    // Wider than int: a large picture shrunk to a few pixels covers more than
    // two million source pixels with each one.
    const long long divisor = static_cast<long long>(sx * sy * 1000.0f);
    for (LONG ry = 0; ry < newHeight; ++ry) {
        const LONG y0 = TruncateTowardZero(rows[ry]);
        const LONG y1 = std::min(height, static_cast<LONG>(std::ceil(rows[ry + 1])));
        BYTE* out = dst.GetBits(ry);
        for (LONG rx = 0; rx < newWidth; ++rx) {
            const LONG x0 = TruncateTowardZero(cols[rx]);
            const LONG x1 = std::min(width, static_cast<LONG>(std::ceil(cols[rx + 1])));
            long long sum[3] = {0, 0, 0};
            for (LONG y = y0; y < y1; ++y) {
                const BYTE* in = src.GetBits(y);
                for (LONG x = x0; x < x1; ++x) {
                    const bool whole = src.IsTransparent(x, y);
                    const long long weight = static_cast<long long>(Share(x, cols[rx], cols[rx + 1], whole)) *
                                             Share(y, rows[ry], rows[ry + 1], whole) / 1000;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += weight * in[3 * x + c];
                }
            }
            for (int c = 0; c < 3; ++c)
                out[3 * rx + c] = static_cast<BYTE>(std::min<long long>(255, sum[c] / divisor));
        }
    }
}

// Bilinear blend of four colours. Worked out in double precision, where the
// products of single-precision fractions and byte values are exact, so that
// an area of one colour gives back exactly that colour before truncation.
BYTE Blend(double dx, double dy, BYTE c00, BYTE c01, BYTE c10, BYTE c11)
{
    const double v = (1.0 - dx) * ((1.0 - dy) * c00 + dy * c01) + dx * ((1.0 - dy) * c10 + dy * c11);
    return static_cast<BYTE>(std::min(255, std::max(0, static_cast<int>(v))));
}

} // namespace

BOOL CRasterImage::Resample(LONG newWidth, LONG newHeight, int mode)
{
    if (newWidth <= 0 || newHeight <= 0 || !dib)
        return FALSE;
    const LONG width = header.biWidth, height = header.biHeight;
    if (newWidth == width && newHeight == height)
        return TRUE;
    const float sx = static_cast<float>(width) / static_cast<float>(newWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(newHeight);

    // The result keeps the palette and the transparency; everything else of
    // its settings starts afresh.
    CRasterImage result(RIT_BMP);
    if (!result.Create(newWidth, newHeight, header.biBitCount, RIT_BMP))
        return FALSE;
    if (header.biClrUsed)
        std::memcpy(result.GetPalette(), GetPalette(), 4 * std::min<DWORD>(header.biClrUsed, 256));
    result.settings.transparentIndex = settings.transparentIndex;
    result.settings.transparentColor = settings.transparentColor;
    result.settings.paletteAlpha = settings.paletteAlpha;
    if (alpha) {
        if (!result.AlphaCreate())
            return FALSE;
        result.settings.alphaMax = settings.alphaMax;
        for (LONG y = 0; y < newHeight; ++y)
            for (LONG x = 0; x < newWidth; ++x)
                result.AlphaSetPixel(x, y, AlphaGetPixel(SourceIndex(x, sx, width), SourceIndex(y, sy, height)));
    }

    CRowProgress progress(newHeight);
    if (mode != 0) {
        for (LONG y = 0; y < newHeight; ++y) {
            progress.Row(y);
            const LONG srcY = SourceIndex(y, sy, height);
            for (LONG x = 0; x < newWidth; ++x)
                result.SetPixelColor(x, y, GetPixelColor(SourceIndex(x, sx, width), srcY));
        }
    } else if (header.biBitCount == 24 && newWidth < width && newHeight < height) {
        AreaAverage(*this, result, sx, sy);
    } else {
        for (LONG y = 0; y < newHeight; ++y) {
            progress.Row(y);
            const float fy = static_cast<float>(y) * sy;
            const LONG y0 = std::min<LONG>(TruncateTowardZero(fy), height - 1);
            const LONG y1 = std::min(y0 + 1, height - 1);
            const float dy = fy - static_cast<float>(y0);
            for (LONG x = 0; x < newWidth; ++x) {
                const float fx = static_cast<float>(x) * sx;
                const LONG x0 = std::min<LONG>(TruncateTowardZero(fx), width - 1);
                const LONG x1 = std::min(x0 + 1, width - 1);
                const float dx = fx - static_cast<float>(x0);
                const RGBQUAD c00 = GetPixelColor(x0, y0), c01 = GetPixelColor(x0, y1);
                const RGBQUAD c10 = GetPixelColor(x1, y0), c11 = GetPixelColor(x1, y1);
                RGBQUAD c = {0, 0, 0, 0};
                c.rgbBlue = Blend(dx, dy, c00.rgbBlue, c01.rgbBlue, c10.rgbBlue, c11.rgbBlue);
                c.rgbGreen = Blend(dx, dy, c00.rgbGreen, c01.rgbGreen, c10.rgbGreen, c11.rgbGreen);
                c.rgbRed = Blend(dx, dy, c00.rgbRed, c01.rgbRed, c10.rgbRed, c11.rgbRed);
                result.SetPixelColor(x, y, c);
            }
        }
    }
    progress.Done();
    Transfer(result);
    return TRUE;
}

// Resampling a picture to a new size: nearest pixel, bilinear interpolation,
// and area averaging when a true-colour picture shrinks both ways.
#include "images/RasterImage.h"
#include "images/RowResampler.h"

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

// Result row ry of the area average: each result pixel is the average of
// the source area it covers. row(y) gives source row y (blue, green, red);
// pixels of the key colour are never split.
template <class FRow>
void AreaAverageRow(const FRow& row, RGBQUAD key, LONG width, LONG height, const std::vector<float>& cols,
                    const std::vector<float>& rows, long long divisor, LONG ry, BYTE* out)
{
    const LONG newWidth = static_cast<LONG>(cols.size()) - 1;
    const LONG y0 = TruncateTowardZero(rows[ry]);
    const LONG y1 = std::min(height, static_cast<LONG>(std::ceil(rows[ry + 1])));
    for (LONG rx = 0; rx < newWidth; ++rx) {
        const LONG x0 = TruncateTowardZero(cols[rx]);
        const LONG x1 = std::min(width, static_cast<LONG>(std::ceil(cols[rx + 1])));
        long long sum[3] = {0, 0, 0};
        for (LONG y = y0; y < y1; ++y) {
            const BYTE* in = row(y);
            for (LONG x = x0; x < x1; ++x) {
                const BYTE* p = in + 3 * x;
                const bool whole = p[0] == key.rgbBlue && p[1] == key.rgbGreen && p[2] == key.rgbRed;
                const long long weight = static_cast<long long>(Share(x, cols[rx], cols[rx + 1], whole)) *
                                         Share(y, rows[ry], rows[ry + 1], whole) / 1000;
                for (int c = 0; c < 3; ++c)
                    sum[c] += weight * p[c];
            }
        }
        for (int c = 0; c < 3; ++c)
            out[3 * rx + c] = static_cast<BYTE>(std::min<long long>(255, sum[c] / divisor));
    }
}

// Wider than int: a large picture shrunk to a few pixels covers more than
// two million source pixels with each one.
long long AreaDivisor(float sx, float sy) { return static_cast<long long>(sx * sy * 1000.0f); }

// Bilinear blend of four colours. Worked out in double precision, where the
// products of single-precision fractions and byte values are exact, so that
// an area of one colour gives back exactly that colour before truncation.
BYTE Blend(double dx, double dy, BYTE c00, BYTE c01, BYTE c10, BYTE c11)
{
    const double v = (1.0 - dx) * ((1.0 - dy) * c00 + dy * c01) + dx * ((1.0 - dy) * c10 + dy * c11);
    return static_cast<BYTE>(std::min(255, std::max(0, static_cast<int>(v))));
}

// The two source rows that bilinear result row y blends.
void BilinearRows(LONG y, float sy, LONG height, LONG* pY0, LONG* pY1)
{
    *pY0 = std::min<LONG>(TruncateTowardZero(static_cast<float>(y) * sy), height - 1);
    *pY1 = std::min(*pY0 + 1, height - 1);
}

// Result row y of the bilinear interpolation: pixel(x, y) gives a source
// colour, set(x, c) takes a result colour.
template <class FPixel, class FSet>
void BilinearRow(const FPixel& pixel, const FSet& set, LONG width, LONG height, float sx, float sy, LONG newWidth,
                 LONG y)
{
    LONG y0 = 0, y1 = 0;
    BilinearRows(y, sy, height, &y0, &y1);
    const float fy = static_cast<float>(y) * sy;
    const float dy = fy - static_cast<float>(y0);
    for (LONG x = 0; x < newWidth; ++x) {
        const float fx = static_cast<float>(x) * sx;
        const LONG x0 = std::min<LONG>(TruncateTowardZero(fx), width - 1);
        const LONG x1 = std::min(x0 + 1, width - 1);
        const float dx = fx - static_cast<float>(x0);
        const RGBQUAD c00 = pixel(x0, y0), c01 = pixel(x0, y1);
        const RGBQUAD c10 = pixel(x1, y0), c11 = pixel(x1, y1);
        RGBQUAD c = {0, 0, 0, 0};
        c.rgbBlue = Blend(dx, dy, c00.rgbBlue, c01.rgbBlue, c10.rgbBlue, c11.rgbBlue);
        c.rgbGreen = Blend(dx, dy, c00.rgbGreen, c01.rgbGreen, c10.rgbGreen, c11.rgbGreen);
        c.rgbRed = Blend(dx, dy, c00.rgbRed, c01.rgbRed, c10.rgbRed, c11.rgbRed);
        set(x, c);
    }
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
        const std::vector<float> cols = CellBounds(newWidth, sx, width);
        const std::vector<float> rows = CellBounds(newHeight, sy, height);
        const RGBQUAD key = GetTransparentColor();
        const auto row = [this](LONG y) -> const BYTE* { return GetBits(y); };
        for (LONG ry = 0; ry < newHeight; ++ry)
            AreaAverageRow(row, key, width, height, cols, rows, AreaDivisor(sx, sy), ry, result.GetBits(ry));
    } else {
        const auto pixel = [this](LONG x, LONG y) { return GetPixelColor(x, y); };
        for (LONG y = 0; y < newHeight; ++y) {
            progress.Row(y);
            BilinearRow(pixel, [&](LONG x, RGBQUAD c) { result.SetPixelColor(x, y, c); }, width, height, sx, sy,
                        newWidth, y);
        }
    }
    progress.Done();
    Transfer(result);
    return TRUE;
}

CRowResampler::CRowResampler(CRasterImage* pTarget, LONG width, LONG height, RGBQUAD key)
    : m_pTarget(pTarget), m_nWidth(width), m_nHeight(height), m_key(key)
{
    if (!pTarget || pTarget->GetBpp() != 24 || width <= 0 || height <= 0)
        return;
    const LONG newWidth = pTarget->GetWidth(), newHeight = pTarget->GetHeight();
    m_sx = static_cast<float>(width) / static_cast<float>(newWidth);
    m_sy = static_cast<float>(height) / static_cast<float>(newHeight);
    m_bSame = newWidth == width && newHeight == height;
    m_bArea = newWidth < width && newHeight < height;
    if (m_bArea) {
        m_cols = CellBounds(newWidth, m_sx, width);
        m_rows = CellBounds(newHeight, m_sy, height);
    }
    m_bValid = true;
}

void CRowResampler::NeededRows(LONG ry, LONG* pFirst, LONG* pLast) const
{
    if (m_bSame) {
        *pFirst = *pLast = ry;
    } else if (m_bArea) {
        *pFirst = TruncateTowardZero(m_rows[ry]);
        *pLast = std::min(m_nHeight, static_cast<LONG>(std::ceil(m_rows[ry + 1]))) - 1;
    } else {
        BilinearRows(ry, m_sy, m_nHeight, pFirst, pLast);
    }
}

BOOL CRowResampler::AddRow(const BYTE* row)
{
    if (!m_bValid || !row || m_nGiven >= m_nHeight)
        return FALSE;
    m_window.emplace_back(row, row + static_cast<size_t>(m_nWidth) * 3);
    ++m_nGiven;
    const LONG newWidth = m_pTarget->GetWidth(), newHeight = m_pTarget->GetHeight();
    const auto source = [this](LONG y) -> const BYTE* { return m_window[static_cast<size_t>(y - m_nFirst)].data(); };
    while (m_nMade < newHeight) {
        LONG first = 0, last = 0;
        NeededRows(m_nMade, &first, &last);
        if (last >= m_nGiven)
            break;
        BYTE* out = m_pTarget->GetBits(m_nMade);
        if (m_bSame) {
            std::memcpy(out, source(m_nMade), static_cast<size_t>(m_nWidth) * 3);
        } else if (m_bArea) {
            AreaAverageRow(source, m_key, m_nWidth, m_nHeight, m_cols, m_rows, AreaDivisor(m_sx, m_sy), m_nMade, out);
        } else {
            const auto pixel = [&source](LONG x, LONG y) {
                const BYTE* p = source(y) + 3 * x;
                return RGBQUAD{p[0], p[1], p[2], 0};
            };
            BilinearRow(pixel, [out](LONG x, RGBQUAD c) {
                out[3 * x] = c.rgbBlue;
                out[3 * x + 1] = c.rgbGreen;
                out[3 * x + 2] = c.rgbRed;
            }, m_nWidth, m_nHeight, m_sx, m_sy, newWidth, m_nMade);
        }
        ++m_nMade;
    }
    // Rows no result row still to come needs are let go.
    LONG keep = m_nGiven;
    if (m_nMade < newHeight) {
        LONG last = 0;
        NeededRows(m_nMade, &keep, &last);
    }
    while (m_nFirst < keep && !m_window.empty()) {
        m_window.pop_front();
        ++m_nFirst;
    }
    return TRUE;
}

BOOL CRowResampler::Finish() const
{
    return m_bValid && m_nGiven == m_nHeight && m_nMade == m_pTarget->GetHeight();
}

#include "images/RowDither.h"

#include "images/RasterImage.h"

#include <algorithm>
#include <cstring>

namespace {

BYTE DitherClamped(int v) { return static_cast<BYTE>(std::min(255, std::max(0, v))); }

// Adds weight sixteenths of an error to a blue-green-red pixel still to come.
void SpreadTo(BYTE* p, const int error[3], int weight)
{
    p[2] = DitherClamped(p[2] + error[0] * weight / 16);
    p[1] = DitherClamped(p[1] + error[1] * weight / 16);
    p[0] = DitherClamped(p[0] + error[2] * weight / 16);
}

} // namespace

CRowDither::CRowDither(CRasterImage* pTarget, bool bErrorDiffusion)
    : m_pTarget(pTarget), m_bDiffuse(bErrorDiffusion), m_nWidth(pTarget ? pTarget->GetWidth() : 0),
      m_nHeight(pTarget ? pTarget->GetHeight() : 0)
{
    m_row.resize(static_cast<size_t>(std::max<LONG>(m_nWidth, 0)) * 3);
    m_above.resize(m_row.size());
    m_cache.assign(static_cast<size_t>(1) << kCacheBits, SCached{});
}

BOOL CRowDither::AddRow(const BYTE* row)
{
    if (!row || m_nGiven >= m_nHeight || m_nWidth <= 0)
        return FALSE;
    if (m_nGiven == 0) {
        std::memcpy(m_row.data(), row, m_row.size());
    } else {
        // The held row's error reaches this one before it is reduced.
        std::memcpy(m_above.data(), row, m_above.size());
        Reduce(true);
        m_row.swap(m_above);
    }
    ++m_nGiven;
    return TRUE;
}

BOOL CRowDither::Finish()
{
    if (m_nGiven != m_nHeight || m_nWidth <= 0)
        return FALSE;
    Reduce(false);
    return TRUE;
}

void CRowDither::Reduce(bool bAbove)
{
    const LONG y = m_nGiven - 1;
    BYTE* p = m_row.data();
    BYTE* up = m_above.data();
    for (LONG x = 0; x < m_nWidth; ++x) {
        BYTE* px = p + 3 * x;
        RGBQUAD c = {px[0], px[1], px[2], 0};
        const BYTE index = Nearest(c);
        m_pTarget->SetPixelIndex(x, y, index);
        if (!m_bDiffuse)
            continue;
        const RGBQUAD q = m_pTarget->GetPaletteColor(index);
        const int error[3] = {c.rgbRed - q.rgbRed, c.rgbGreen - q.rgbGreen, c.rgbBlue - q.rgbBlue};
        if (x + 1 < m_nWidth)
            SpreadTo(px + 3, error, 7);
        if (!bAbove)
            continue;
        if (x > 0)
            SpreadTo(up + 3 * (x - 1), error, 2);
        SpreadTo(up + 3 * x, error, 4);
        if (x + 1 < m_nWidth)
            SpreadTo(up + 3 * (x + 1), error, 1);
    }
}

BYTE CRowDither::Nearest(RGBQUAD c)
{
    // A diagram has few colours, and a flat area after diffusion fewer
    // still: the search over the palette is made once for each colour that
    // lands in a slot of the cache.
    const DWORD key = (static_cast<DWORD>(c.rgbRed) << 16) | (static_cast<DWORD>(c.rgbGreen) << 8) | c.rgbBlue;
    SCached& slot = m_cache[(key * 2654435761u) >> (32 - kCacheBits)];
    if (slot.key != key) {
        slot.key = key;
        slot.index = m_pTarget->GetNearestIndex(c);
    }
    return slot.index;
}

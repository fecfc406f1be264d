/*
 * Darkens the pixels already on a device context in two bands beside and below a rectangle, with
 * DrawShadow finding each pixel's distance into the shadow and ShadowPercent turning it into a
 * brightness.
 */
#include "toolbarkit/DrawEffects.h"

#include <algorithm>
#include <cmath>

#include "framework/DC.h"

// Linear between the two limits: with depth 4 and brightnesses 100 and 50, distances 0, 1, 2 and 3
// give 50, 62, 75 and 87 percent, the fraction being cut off. From nDepth on, or with no depth,
// the result is nMinBrightness, so the division never sees zero.
int CDrawEffects::ShadowPercent(double dDistance, int nDepth, int nMinBrightness, int nMaxBrightness)
{
    if (nDepth <= 0 || dDistance >= nDepth)
        return nMinBrightness;
    const double d = std::max(0.0, dDistance);
    return nMaxBrightness + static_cast<int>((nMinBrightness - nMaxBrightness) * d / nDepth);
}

BOOL CDrawEffects::DrawShadow(const RECT& rect, int nDepth, int nMinBrightness, int nMaxBrightness, CBitmap*, CBitmap*)
{
    HDC hdc = m_pDC ? m_pDC->GetSafeHdc() : nullptr;
    if (hdc == nullptr || nDepth <= 0 || rect.right <= rect.left || rect.bottom <= rect.top)
        return FALSE;
    const auto darken = [&](int x, int y, double dDistance) {
        const int nPercent = ShadowPercent(dDistance, nDepth, nMinBrightness, nMaxBrightness);
        if (nPercent >= 100)
            return;
        const COLORREF cr = ::GetPixel(hdc, x, y);
        if (cr == CLR_INVALID)
            return;
        ::SetPixel(hdc, x, y,
                   RGB(GetRValue(cr) * nPercent / 100, GetGValue(cr) * nPercent / 100, GetBValue(cr) * nPercent / 100));
    };
    // The right band starts nDepth pixels below the top and the bottom band
    // nDepth pixels right of the left edge; both fade in over their first
    // nDepth pixels, and the corner fades with the distance from it.
    for (int y = rect.top + nDepth; y < rect.bottom + nDepth; ++y) {
        for (int i = 0; i < nDepth; ++i) {
            double d = i;
            if (y < rect.top + 2 * nDepth)
                d = std::max(d, static_cast<double>(rect.top + 2 * nDepth - 1 - y));
            // Level with the corner this replaces the distance found above: 3 pixels right and 4
            // down gives 5.
            if (y >= rect.bottom)
                d = std::hypot(static_cast<double>(i), static_cast<double>(y - rect.bottom));
            darken(rect.right + i, y, d);
        }
    }
    for (int x = rect.left + nDepth; x < rect.right; ++x) {
        for (int j = 0; j < nDepth; ++j) {
            double d = j;
            if (x < rect.left + 2 * nDepth)
                d = std::max(d, static_cast<double>(rect.left + 2 * nDepth - 1 - x));
            darken(x, rect.bottom + j, d);
        }
    }
    return TRUE;
}

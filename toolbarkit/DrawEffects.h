// CDrawEffects: drawing helpers of the toolbar kit over a device context.
#pragma once

#include <windows.h>

class CDC;
class CBitmap;

class CDrawEffects {
public:
    explicit CDrawEffects(CDC* pDC) : m_pDC(pDC) {}

    // A soft shadow of nDepth pixels to the right of and below rect: the
    // pixels already there are darkened, to nMaxBrightness percent of their
    // brightness beside the rectangle and fading to nMinBrightness percent
    // at the shadow's outer edge. The two bitmaps, when given, would keep
    // the background under the shadow; nothing is saved without them.
    BOOL DrawShadow(const RECT& rect, int nDepth, int nMinBrightness = 100, int nMaxBrightness = 50,
                    CBitmap* pBmpSaveBottom = nullptr, CBitmap* pBmpSaveRight = nullptr);

    // The brightness percentage of a shadow pixel nDistance pixels (0 next
    // to the rectangle) into a shadow of nDepth pixels.
    static int ShadowPercent(double dDistance, int nDepth, int nMinBrightness, int nMaxBrightness);

private:
    CDC* m_pDC;
};

/*
 * Gives the physical length of one logical unit as a number paired with its unit: millimetres for
 * the two metric modes, inches for the others. Fixed modes take constants, while the pixel-based
 * modes divide by the screen's resolution. That resolution sits in two file-level counts, filled
 * on first need through ReadScreenPixelsPerInch and shared by later calls.
 */
#include "model/LogicalUnitSize.h"

#include "framework/DC.h"

namespace {

int g_nPixelsPerInchX = 0;
int g_nPixelsPerInchY = 0;

// One pixel of an extent, in inches: (viewport / window) / pixels per inch.
// An empty window extent counts as 1.
float PixelRatioInches(LONG viewport, LONG window, int nPixelsPerInch)
{
    // A viewport of 1 over a window of 10 scales by 0.1; at 96 pixels per inch that is about
    // 0.00104 inch. Extents of opposite sign give a negative size.
    const float scale = static_cast<float>(viewport) / static_cast<float>(window != 0 ? window : 1);
    return scale / static_cast<float>(nPixelsPerInch);
}

} // namespace

void ReadScreenPixelsPerInch(int* pX, int* pY)
{
    CDC dc;
    *pX = 0;
    *pY = 0;
    // On failure both counts stay 0, which GetLogicalUnitSize takes as not yet read.
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    *pX = dc.GetDeviceCaps(LOGPIXELSX);
    *pY = dc.GetDeviceCaps(LOGPIXELSY);
}

void GetLogicalUnitSize(int nMapMode, SIZE windowExt, SIZE viewportExt, CUnitValue* pX, CUnitValue* pY)
{
    float x = 0.0f;
    float y = 0.0f;
    WORD wUnit = UNIT_INCHES;
    switch (nMapMode) {
    case MM_LOMETRIC:
        wUnit = UNIT_MILLIMETERS;
        x = y = 0.1f;
        break;
    case MM_HIMETRIC:
        wUnit = UNIT_MILLIMETERS;
        x = y = 0.01f;
        break;
    case MM_LOENGLISH:
        x = y = 0.01f;
        break;
    case MM_HIENGLISH:
        x = y = 0.001f;
        break;
    case MM_TWIPS:
        // A twip is a twentieth of a point and an inch has 72 points: 20 * 72 = 1440.
        x = y = 1.0f / 1440.0f;
        break;
    case MM_TEXT:
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (g_nPixelsPerInchX == 0 || g_nPixelsPerInchY == 0)
            ReadScreenPixelsPerInch(&g_nPixelsPerInchX, &g_nPixelsPerInchY);
        if (nMapMode == MM_TEXT) {
            x = 1.0f / static_cast<float>(g_nPixelsPerInchX);
            y = 1.0f / static_cast<float>(g_nPixelsPerInchY);
        } else {
            x = PixelRatioInches(viewportExt.cx, windowExt.cx, g_nPixelsPerInchX);
            y = PixelRatioInches(viewportExt.cy, windowExt.cy, g_nPixelsPerInchY);
        }
        break;
    default:
        return;
    }
    *pX = CUnitValue(wUnit, x);
    *pY = CUnitValue(wUnit, y);
}

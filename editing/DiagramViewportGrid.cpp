// The two grids of the diagram viewport: the fixed dot grid and the adaptive
// line grid, whose visible steps also give the snap spacing.
#include "editing/DiagramViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "editing/ViewportDC.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"

namespace {

// ---- Colours: lightness in hue, lightness and saturation ----

struct SHls {
    // Hue runs from 0 to 1 around the colour circle, with red at 0, green at 1/3 and blue at 2/3;
    // lightness and saturation lie between 0 and 1.
    double h, l, s;
};

// Lightness is the midpoint of the largest and smallest channel, and the largest channel decides
// which third of the circle the hue is in. The grids then change l alone, so their shades keep the
// hue of m_crGrid.
SHls ToHls(COLORREF color)
{
    const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
    const double maxc = std::max({r, g, b}), minc = std::min({r, g, b});
    SHls hls = {0.0, (maxc + minc) / 2.0, 0.0};
    // Grey has no hue and would divide by zero below, so it leaves with saturation 0, which
    // FromHls tests for.
    if (maxc == minc)
        return hls;
    const double d = maxc - minc;
    hls.s = hls.l <= 0.5 ? d / (maxc + minc) : d / (2.0 - maxc - minc);
    if (maxc == r)
        hls.h = (g - b) / d;
    else if (maxc == g)
        hls.h = 2.0 + (b - r) / d;
    else
        hls.h = 4.0 + (r - g) / d;
    // Sixths become a fraction of the whole circle. A hue just short of red comes out negative:
    // RGB(255, 0, 128) gives about -0.50, then -0.084, and wraps to 0.916.
    hls.h /= 6.0;
    if (hls.h < 0)
        hls.h += 1.0;
    return hls;
}

// One channel's value at hue h: a ramp from m1 up to m2 over the first sixth of the circle, flat
// at m2 until one half, a ramp down until two thirds, then flat at m1.
double HueToChannel(double m1, double m2, double h)
{
    // FromHls passes hues shifted by a third either way, which can leave the range 0 to 1;
    // subtracting the floor turns -1/3 into 2/3.
    h = h - std::floor(h);
    if (h < 1.0 / 6.0)
        return m1 + (m2 - m1) * h * 6.0;
    if (h < 0.5)
        return m2;
    if (h < 2.0 / 3.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}

COLORREF FromHls(const SHls& hls)
{
    auto channel = [](double v) { return static_cast<BYTE>(RoundHalfAwayFromZero(v * 255.0)); };
    if (hls.s == 0.0)
        return RGB(channel(hls.l), channel(hls.l), channel(hls.l));
    // m2 is the highest channel and m1 the lowest. Pure red with its lightness halved to 0.25
    // gives m2 = 0.5 and m1 = 0, which ends as RGB(128, 0, 0).
    const double m2 = hls.l <= 0.5 ? hls.l * (1.0 + hls.s) : hls.l + hls.s - hls.l * hls.s;
    const double m1 = 2.0 * hls.l - m2;
    return RGB(channel(HueToChannel(m1, m2, hls.h + 1.0 / 3.0)), channel(HueToChannel(m1, m2, hls.h)),
               channel(HueToChannel(m1, m2, hls.h - 1.0 / 3.0)));
}

// ---- The adaptive grid's ladder of steps ----

struct SStep {
    // Kept per step because the ladders for feet, yards and miles change to smaller units on the
    // way down.
    WORD wUnit;
    float fValue;
};

constexpr int kSteps = 10;

struct SLadder {
    // Ordered from coarse to fine: drawing gives the first visible step the strongest colour, and
    // the snap search starts at the end to find the finest.
    SStep steps[kSteps];
    int nCoarse; // steps dropped when they are too wide
};

// A ladder must fill all kSteps entries, since the layout walks the whole array and an entry left
// out would be a step of length 0.
SLadder LadderFor(WORD wUnit)
{
    const WORD in = UNIT_INCHES, ft = UNIT_FEET, yd = UNIT_YARDS;
    switch (wUnit) {
    case UNIT_MILLIMETERS:
    case UNIT_KILOMETERS:
        // With nCoarse 4 the steps from 10000 to 10 may vanish when too wide, while those from 5
        // down stay however wide they get.
        return {{{wUnit, 10000},
                 {wUnit, 1000},
                 {wUnit, 100},
                 {wUnit, 10},
                 {wUnit, 5},
                 {wUnit, 1},
                 {wUnit, 0.5f},
                 {wUnit, 0.1f},
                 {wUnit, 0.05f},
                 {wUnit, 0.01f}},
                4};
    case UNIT_CENTIMETERS:
        return {{{wUnit, 100},
                 {wUnit, 10},
                 {wUnit, 5},
                 {wUnit, 1},
                 {wUnit, 0.5f},
                 {wUnit, 0.1f},
                 {wUnit, 0.05f},
                 {wUnit, 0.01f},
                 {wUnit, 0.005f},
                 {wUnit, 0.001f}},
                4};
    case UNIT_METERS:
        return {{{wUnit, 1000},
                 {wUnit, 100},
                 {wUnit, 10},
                 {wUnit, 5},
                 {wUnit, 1},
                 {wUnit, 0.5f},
                 {wUnit, 0.1f},
                 {wUnit, 0.05f},
                 {wUnit, 0.01f},
                 {wUnit, 0.005f}},
                4};
    case UNIT_INCHES:
        return {{{in, 36},
                 {in, 12},
                 {in, 1},
                 {in, 1 / 2.0f},
                 {in, 1 / 4.0f},
                 {in, 1 / 8.0f},
                 {in, 1 / 16.0f},
                 {in, 1 / 32.0f},
                 {in, 1 / 64.0f},
                 {in, 1 / 128.0f}},
                2};
    case UNIT_FEET:
        return {{{ft, 12},
                 {ft, 3},
                 {ft, 1},
                 {in, 6},
                 {in, 1},
                 {in, 1 / 2.0f},
                 {in, 1 / 4.0f},
                 {in, 1 / 8.0f},
                 {in, 1 / 16.0f},
                 {in, 1 / 32.0f}},
                2};
    case UNIT_YARDS:
        return {{{yd, 25},
                 {yd, 10},
                 {yd, 1},
                 {ft, 1},
                 {in, 6},
                 {in, 1},
                 {in, 1 / 2.0f},
                 {in, 1 / 4.0f},
                 {in, 1 / 8.0f},
                 {in, 1 / 16.0f}},
                2};
    case UNIT_MILES:
        return {{{UNIT_MILES, 1},
                 {UNIT_MILES, 0.5f},
                 {yd, 50},
                 {yd, 25},
                 {yd, 10},
                 {yd, 1},
                 {ft, 1},
                 {ft, 0.5f},
                 {ft, 0.25f},
                 {ft, 0.125f}},
                2};
    // A unit without its own ladder gets halves from 1 down to 1/512, and nCoarse 0 keeps any of
    // them from being dropped as too wide.
    default: {
        SLadder ladder = {};
        float f = 1.0f;
        for (int k = 0; k < kSteps; ++k, f /= 2.0f)
            ladder.steps[k] = {wUnit, f};
        ladder.nCoarse = 0;
        return ladder;
    }
    }
}

// The positions from the first multiple of the step at or after the start,
// a float accumulator rounded half away from zero, while below the end.
template <class TFunc>
void ForEachLine(float fStep, int nStart, int nEnd, TFunc each)
{
    // Written as a negation so that NaN is refused along with zero and negative steps, which would
    // not carry the loop towards nEnd.
    if (!(fStep > 0.0f))
        return;
    // With step 2.5 and start 6 the first position is ceil(2.4) * 2.5 = 7.5, so the lines fall on
    // 8, 10, 13 and so on. The sum itself stays unrounded, or the rounding would pile up.
    for (float f = std::ceil(nStart / fStep) * fStep;; f += fStep) {
        const int v = RoundHalfAwayFromZero(f);
        if (v >= nEnd)
            break;
        each(v);
    }
}

// Pixels of a logical length along the axis, as the DC maps it.
int PixelsOf(CDC* pDC, float fLogical, int nAxis)
{
    // The cast drops the fraction, so a step shorter than one logical unit measures 0 pixels and
    // fails the visibility tests.
    SIZE size = {nAxis == 0 ? static_cast<int>(fLogical) : 0, nAxis == 0 ? 0 : static_cast<int>(fLogical)};
    pDC->LPtoDP(&size);
    return std::abs(nAxis == 0 ? size.cx : size.cy);
}

} // namespace

// The lower limit grows with the scale's ratio: 1/64 inch at ratio 1, 1/32 inch at ratio 2.
// Without a unit scale the ratio counts as 1.
CUnitValue CDiagramViewport::GetMinGridSize()
{
    const float fRatio = m_pUnitScale ? m_pUnitScale->GetRatio() : 1.0f;
    return CUnitValue(UNIT_INCHES, fRatio / 64.0f);
}

CUnitValue CDiagramViewport::GetMaxGridSize()
{
    const float fRatio = m_pUnitScale ? m_pUnitScale->GetRatio() : 1.0f;
    return CUnitValue(UNIT_INCHES, 6.0f * fRatio);
}

namespace {

// A length in pixels at 100 % on both axes.
SIZE ScreenPixelsOf(CDiagramViewport* pViewport, CUnitScale* pScale, const CUnitValue& length)
{
    float fx = 0.0f, fy = 0.0f;
    if (pScale) {
        pScale->LengthToLogical(length, &fx, 0);
        pScale->LengthToLogical(length, &fy, 1);
    }
    CViewportDC dc(pViewport, 0);
    pViewport->SetupDC(&dc, FALSE);
    return SIZE{PixelsOf(&dc, fx, 0), PixelsOf(&dc, fy, 1)};
}

} // namespace

SIZE CDiagramViewport::GetMinGridPixels() { return ScreenPixelsOf(this, m_pUnitScale, GetMinGridSize()); }

SIZE CDiagramViewport::GetMaxGridPixels() { return ScreenPixelsOf(this, m_pUnitScale, GetMaxGridSize()); }

// The dots are anchored at the model origin, whereas the adaptive grid's lines are multiples
// counted from logical 0.
void CDiagramViewport::DrawGrid(CDC* pDC, const RECT* pLogical)
{
    if (!m_bGridVisible || pDC->IsPrinting() || !m_pUnitScale)
        return;
    float sx = 0.0f, sy = 0.0f;
    m_pUnitScale->LengthToLogical(m_gridSpacingX, &sx, 0);
    m_pUnitScale->LengthToLogical(m_gridSpacingY, &sy, 1);
    // Both spacings are divisors and loop increments further down, so zero, negative and NaN
    // values must end here.
    if (!(sx > 0.0f) || !(sy > 0.0f))
        return;
    const int px = PixelsOf(pDC, sx, 0), py = PixelsOf(pDC, sy, 1);
    const SIZE minPixels = GetMinGridPixels(), maxPixels = GetMaxGridPixels();
    // Dots are set one by one: a grid too fine to see would cost the most.
    if (px < minPixels.cx || py < minPixels.cy || px > maxPixels.cx || py > maxPixels.cy)
        return;
    const POINT model = GetModelOrigin();
    // First dot at or after the left edge: with the origin at 100, a spacing of 25 and left at
    // 130, ceil(1.2) = 2 gives 150.
    const float x0 = model.x + std::ceil((pLogical->left - model.x) / sx) * sx;
    const float y0 = model.y + std::ceil((pLogical->top - model.y) / sy) * sy;
    SHls hls = ToHls(m_crGrid);
    hls.l *= 0.5;
    const COLORREF crDot = FromHls(hls);
    HDC hDC = pDC->GetSafeHdc();

    constexpr int kBatch = 100;
    // Positions are rounded once per batch and reused for its dots; neither vector grows past
    // kBatch entries, however large the area is.
    std::vector<int> xs, ys;
    float fx = x0;
    while (RoundHalfAwayFromZero(fx) < pLogical->right) {
        xs.clear();
        while (static_cast<int>(xs.size()) < kBatch && RoundHalfAwayFromZero(fx) < pLogical->right) {
            xs.push_back(RoundHalfAwayFromZero(fx));
            fx += sx;
        }
        // Each batch of columns runs down the full height, so y starts over while fx carries on
        // from the batch before.
        float fy = y0;
        while (RoundHalfAwayFromZero(fy) < pLogical->bottom) {
            ys.clear();
            while (static_cast<int>(ys.size()) < kBatch && RoundHalfAwayFromZero(fy) < pLogical->bottom) {
                ys.push_back(RoundHalfAwayFromZero(fy));
                fy += sy;
            }
            for (int x : xs) {
                for (int y : ys)
                    ::SetPixel(hDC, x, y, crDot);
            }
        }
    }
}

void CDiagramViewport::DrawAdaptiveGrid(CDC* pDC, const RECT* pLogical)
{
    if (m_bGridVisible && !pDC->IsPrinting())
        LayoutAdaptiveGrid(pDC, pLogical, TRUE, FALSE);
}

void CDiagramViewport::UpdateAdaptiveSnap()
{
    // With the fixed grid the spacing members are what DrawGrid draws, so the zoom must not
    // overwrite them.
    if (m_bFixedGrid)
        return;
    const RECT empty = {0, 0, 0, 0};
    LayoutAdaptiveGrid(nullptr, &empty, FALSE, TRUE);
}

// Decides per axis which ladder steps are visible, then draws them, derives the snap spacing from
// them, or both. Sharing that decision keeps snapping in line with the lines on screen.
void CDiagramViewport::LayoutAdaptiveGrid(CDC* pDC, const RECT* pLogical, BOOL bDraw, BOOL bUpdateSnap)
{
    if (!m_pUnitScale)
        return;
    const WORD wUnit = m_pUnitScale->GetUnit();
    const SLadder ladder = LadderFor(wUnit);
    std::unique_ptr<CViewportDC> pOwnDC;
    if (!pDC) {
        pOwnDC.reset(new CViewportDC(this, 1));
        pDC = pOwnDC.get();
    }
    float stepX[kSteps], stepY[kSteps];
    bool onX[kSteps], onY[kSteps];
    for (int k = 0; k < kSteps; ++k) {
        m_pUnitScale->LengthToLogical(CUnitValue(ladder.steps[k].wUnit, ladder.steps[k].fValue), &stepX[k], 0);
        m_pUnitScale->LengthToLogical(CUnitValue(ladder.steps[k].wUnit, ladder.steps[k].fValue), &stepY[k], 1);
        const int nx = PixelsOf(pDC, stepX[k], 0), ny = PixelsOf(pDC, stepY[k], 1);
        // A step shows from 10 pixels up, and the first nCoarse steps only up to 500. At 4 pixels
        // per millimetre, 10000 and 1000 are too wide, 100, 10 and 5 show at 400, 40 and 20
        // pixels, and 1 is too fine. Step 0 is exempt from the lower limit, so zooming far out
        // still leaves a grid.
        onX[k] = (nx >= 10 || k == 0) && !(nx > 500 && k < ladder.nCoarse);
        onY[k] = (ny >= 10 || k == 0) && !(ny > 500 && k < ladder.nCoarse);
    }

    if (bDraw) {
        COLORREF colors[4];
        const SHls base = ToHls(m_crGrid);
        colors[0] = m_crGrid;
        for (int i = 1; i < 4; ++i) {
            SHls lighter = base;
            // Each shade goes another quarter of the way to white without reaching it: lightness
            // 0.5 yields 0.625, 0.75 and 0.875.
            lighter.l = base.l + i * (1.0 - base.l) / 4.0;
            colors[i] = FromHls(lighter);
        }
        HDC hDC = pDC->GetSafeHdc();
        // Finer steps hit the coarser lines again; remembering the drawn positions keeps a lighter
        // pen from painting over a darker line.
        std::set<int> rows, columns;
        int nColor = 0;
        for (int k = 0; k < kSteps; ++k) {
            if (!onX[k] && !onY[k])
                continue;
            // Both directions of one step share its colour; each finer step
            // that shows is lighter, down to the fourth shade.
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, colors[nColor]);
            // Declared after the pen, so it is destroyed first and the pen is no longer selected
            // when it is deleted.
            const SelectedObject selected(hDC, pen);
            if (onY[k]) {
                ForEachLine(stepY[k], pLogical->top, pLogical->bottom, [&](int y) {
                    if (rows.insert(y).second) {
                        ::MoveToEx(hDC, pLogical->left, y, nullptr);
                        ::LineTo(hDC, pLogical->right, y);
                    }
                });
            }
            if (onX[k]) {
                ForEachLine(stepX[k], pLogical->left, pLogical->right, [&](int x) {
                    if (columns.insert(x).second) {
                        ::MoveToEx(hDC, x, pLogical->top, nullptr);
                        ::LineTo(hDC, x, pLogical->bottom);
                    }
                });
            }
            nColor = std::min(nColor + 1, 3);
        }
    }

    if (bUpdateSnap) {
        // These 10 logical units stand for an axis on which no step is visible.
        float fx = 10.0f, fy = 10.0f;
        for (int k = kSteps - 1; k >= 0; --k) {
            if (onX[k]) {
                fx = stepX[k];
                break;
            }
        }
        for (int k = kSteps - 1; k >= 0; --k) {
            if (onY[k]) {
                fy = stepY[k];
                break;
            }
        }
        // Snapping works at half the finest visible step.
        fx /= 2.0f;
        fy /= 2.0f;
        // The spacing is built in the scale's own unit, even where the finest step came from a
        // ladder row in another one.
        CUnitValue x(wUnit), y(wUnit);
        m_pUnitScale->LogicalToLength(&fx, &x, 0);
        m_pUnitScale->LogicalToLength(&fy, &y, 1);
        m_gridSpacingX = x;
        m_gridSpacingY = y;
    }
}

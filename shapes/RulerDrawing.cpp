// The ruler's painting: the background, the band, up to seven levels of
// ticks thinned out by the two detail thresholds, and the numbers of one
// level, drawn in screen pixels so that they keep their size at every zoom.
#include "shapes/RulerComponent.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "framework/DC.h"
#include "framework/Pen.h"
#include "model/EngineOptions.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"

namespace {

// Room across the band on either side, and the gap between a number and its tick.
const LONG kBandInset = 4;
const LONG kTickBaseGap = 3;
const int kLabelGap = 5;
const int kLabelCharacters = 6;

bool IsUsableSpacing(double spacing) { return std::isfinite(spacing) && spacing > 0.0; }

// Calls visit(index, position) for the ticks index × spacing + origin whose
// rounded positions lie in [lo, hi), from the first index on. Ticks closer
// than one logical unit share positions: each position is visited once, so
// the walk never takes more steps than the span has units.
template <class FVisit>
void WalkTicks(double first, double spacing, LONG origin, LONG lo, LONG hi, FVisit visit)
{
    double index = first;
    bool bAny = false;
    int last = 0;
    for (;;) {
        const int at = RoundHalfAwayFromZero(index * spacing + static_cast<double>(origin));
        if (at < lo || at >= hi)
            return;
        if (!bAny || at != last)
            visit(index, at);
        bAny = true;
        last = at;
        double next = index + 1.0;
        if (spacing < 1.0)
            next = std::fmax(next, std::ceil((at + 0.5 - static_cast<double>(origin)) / spacing));
        index = next;
    }
}

// The mapping that a number is drawn outside of.
struct SavedMapping {
    explicit SavedMapping(CDC* pDC)
        : m_pDC(pDC), m_nMode(pDC->GetMapMode()), m_windowOrg(pDC->GetWindowOrg()),
          m_viewportOrg(pDC->GetViewportOrg()), m_windowExt(pDC->GetWindowExt()), m_viewportExt(pDC->GetViewportExt())
    {}
    ~SavedMapping()
    {
        m_pDC->SetMapMode(m_nMode);
        m_pDC->SetWindowExt(m_windowExt);
        m_pDC->SetViewportExt(m_viewportExt);
        m_pDC->SetWindowOrg(m_windowOrg);
        m_pDC->SetViewportOrg(m_viewportOrg);
    }
    SavedMapping(const SavedMapping&) = delete;
    SavedMapping& operator=(const SavedMapping&) = delete;

    CDC* m_pDC;
    int m_nMode;
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    CSize m_windowExt;
    CSize m_viewportExt;
};

} // namespace

void CRulerComponent::DrawShape(CDC* pDC)
{
    const bool bHorizontal = ReadLongOr(PROPID_RULER_ORIENTATION, RULER_HORIZONTAL) == RULER_HORIZONTAL;
    const LONG nUpperDetail = ReadLongOr(PROPID_UPPER_DETAIL, 500);
    const LONG nLowerDetail = ReadLongOr(PROPID_LOWER_DETAIL, 8);

    // Only the part of the ruler that the DC shows along its axis is walked:
    // the box around the clip region, of whatever shape. A DC that shows
    // nothing, or cannot say what it shows, gets nothing; the ruler's stored
    // length may be far longer than anything a screen can show.
    RECT rc;
    GetRect(&rc);
    RECT clip;
    const int nClip = pDC->GetClipBox(&clip);
    if (nClip != SIMPLEREGION && nClip != COMPLEXREGION)
        return;
    if (clip.left > clip.right)
        std::swap(clip.left, clip.right);
    if (clip.top > clip.bottom)
        std::swap(clip.top, clip.bottom);
    if (bHorizontal) {
        rc.left = clip.left;
        rc.right = clip.right;
    } else {
        rc.top = clip.top;
        rc.bottom = clip.bottom;
    }
    const RECT visible = rc;

    TEXTMETRICA tm = {};
    pDC->GetTextMetrics(&tm);
    SIZE labelSize = {kLabelCharacters * tm.tmAveCharWidth, tm.tmHeight};
    pDC->LPtoDP(&labelSize);

    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    const POINT farCorner = GetVertexCount() > 2 ? GetDevicePoints()[2] : POINT{0, 0};
    RECT band;
    if (bHorizontal) {
        rc.top += kBandInset;
        rc.bottom -= kBandInset;
        band = RECT{0, rc.top, farCorner.x, rc.bottom};
    } else {
        rc.left += kBandInset;
        rc.right -= kBandInset;
        band = RECT{rc.left, 0, rc.right, farCorner.y};
    }
    pDC->FillSolidRect(&band, EngineRulerFillColor());

    if (!m_pUnitScale)
        return;

    CUnitValue levels[RULER_LEVEL_COUNT];
    int nLabelLevel = GetTickLevels(m_pUnitScale->GetUnit(), levels);
    const LONG lo = bHorizontal ? visible.left : visible.top;
    const LONG hi = bHorizontal ? visible.right : visible.bottom;
    const LONG originAlong = bHorizontal ? m_nOriginX : m_nOriginY;
    const LONG originAcross = bHorizontal ? m_nOriginY : m_nOriginX;
    double spacing[RULER_LEVEL_COUNT];
    double first[RULER_LEVEL_COUNT];
    for (int k = 0; k < RULER_LEVEL_COUNT; ++k) {
        float fLogical = 0.0f;
        m_pUnitScale->LengthToLogical(levels[k], &fLogical, bHorizontal ? 0 : 1);
        spacing[k] = fLogical;
        // Counted from the ruler's zero, so that a zero inside the span
        // still has its ticks on both sides.
        first[k] = IsUsableSpacing(spacing[k]) ? std::ceil((lo - static_cast<double>(originAlong)) / spacing[k]) : 0.0;
    }

    const LONG nBandWidth = bHorizontal ? rc.bottom - rc.top : rc.right - rc.left;
    LONG nTickLength = nBandWidth;
    const LONG base = originAcross + nBandWidth + kTickBaseGap;

    CPen pen;
    pen.CreatePen(PS_SOLID, 0, EngineRulerFontColor());
    CPen* pOldPen = pDC->SelectObject(&pen);
    int nLastWide = -1;
    for (int k = 0; k < RULER_LEVEL_COUNT; ++k) {
        if (!IsUsableSpacing(spacing[k])) {
            // A scale that gives no length draws no ticks on this level.
            if (k == nLabelLevel)
                nLabelLevel = nLastWide;
            continue;
        }
        SIZE step = {0, 0};
        (bHorizontal ? step.cx : step.cy) = TruncateTowardZero(spacing[k]);
        pDC->LPtoDP(&step);
        const LONG nPixels = std::labs(bHorizontal ? step.cx : step.cy);

        const bool bTooCoarse = nPixels > nUpperDetail && k < nLabelLevel;
        const bool bTooFine = nPixels < nLowerDetail && k > 0;
        if (bTooCoarse || bTooFine) {
            if (k == nLabelLevel)
                nLabelLevel = nLastWide;
            continue;
        }
        if (nBandWidth > 0) {
            WalkTicks(first[k], spacing[k], originAlong, lo, hi, [&](double, int at) {
                if (bHorizontal) {
                    pDC->MoveTo(at, base);
                    pDC->LineTo(at, base - nTickLength);
                } else {
                    pDC->MoveTo(base, at);
                    pDC->LineTo(base - nTickLength, at);
                }
            });
        }
        nTickLength = 2 * nTickLength / 3;
        if (labelSize.cx <= nPixels)
            nLastWide = k;
        else if (k == nLabelLevel)
            nLabelLevel = nLastWide;
    }
    pDC->SelectObject(pOldPen);
    const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);

    if (nLabelLevel >= 0 && nLabelLevel < RULER_LEVEL_COUNT && IsUsableSpacing(spacing[nLabelLevel])) {
        const double length = levels[nLabelLevel].m_fValue;
        const LONG nVisibleAcross = bHorizontal ? visible.bottom - visible.top : visible.right - visible.left;
        const int nCentred = static_cast<int>((nVisibleAcross - labelSize.cy) / 2);
        WalkTicks(first[nLabelLevel], spacing[nLabelLevel], originAlong, lo, hi, [&](double index, int at) {
            CString text;
            text.Format("%d", RoundHalfAwayFromZero(index * length));
            POINT point = bHorizontal ? POINT{at, originAcross} : POINT{originAcross, at};
            pDC->LPtoDP(&point);
            SavedMapping saved(pDC);
            pDC->SetMapMode(MM_TEXT);
            pDC->SetWindowOrg(0, 0);
            pDC->SetViewportOrg(0, 0);
            if (bHorizontal) {
                pDC->TextOut(point.x + kLabelGap, point.y + nCentred, text);
            } else {
                // The turned font writes upward from its start, which lies
                // the text's length below the tick.
                const CSize extent = pDC->GetTextExtent(text);
                pDC->TextOut(point.x + nCentred, point.y + kLabelGap + extent.cx, text);
            }
        });
    }
    pDC->SetBkMode(nOldBkMode);
}

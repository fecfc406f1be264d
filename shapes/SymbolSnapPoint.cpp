#include "shapes/SymbolSnapPoint.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/Pen.h"
#include "model/CoordinateRange.h"
#include "model/DrawingPass.h"
#include "model/FillProperties.h"
#include "model/TransformStack.h"

IMPLEMENT_SERIAL_NAMED(CSymbolSnapPoint, CSnapPoint, 1 | VERSIONABLE_SCHEMA, "c1e")
IMPLEMENT_COMPONENT_DESCRIPTORS(CSymbolSnapPoint, CSnapPoint::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kSymbolSnapPointSchema = 1;

// The ring's pens. Every port of a diagram usually shares its colour, and a
// pen made and deleted for each of thousands of ports is most of the time
// they take to draw. The first colours asked for keep their pens for the
// life of the program, so that a drawing pass may leave one in a DC after a
// ring (the pass takes it out when the next component needs another pen).
// Further colours share one more pen, made again when the colour changes,
// which the ring selects and takes out itself: it is never deleted while a
// DC holds it.
class CRingPens {
public:
    // The kept pen of the colour; null when every kept pen has another
    // colour, or the pen cannot be made.
    HGDIOBJ Kept(COLORREF crColor)
    {
        for (const SKept& kept : m_kept)
            if (kept.crColor == crColor)
                return kept.pPen->GetSafeHandle();
        if (m_kept.size() >= kKeptPens)
            return nullptr;
        std::unique_ptr<CPen> pPen(new CPen);
        if (!pPen->CreatePen(PS_SOLID, 0, crColor))
            return nullptr;
        m_kept.push_back(SKept{crColor, std::move(pPen)});
        return m_kept.back().pPen->GetSafeHandle();
    }
    // The kept pen, else the shared one made for the colour.
    HGDIOBJ Any(COLORREF crColor)
    {
        if (HGDIOBJ hPen = Kept(crColor))
            return hPen;
        if (!m_spare.GetSafeHandle() || m_crSpare != crColor) {
            m_spare.DeleteObject();
            m_spare.CreatePen(PS_SOLID, 0, crColor);
            m_crSpare = crColor;
        }
        return m_spare.GetSafeHandle();
    }

private:
    static const size_t kKeptPens = 16;
    struct SKept {
        COLORREF crColor;
        std::unique_ptr<CPen> pPen;
    };
    std::vector<SKept> m_kept;
    CPen m_spare;
    COLORREF m_crSpare = 0;
};

CRingPens& RingPens()
{
    static CRingPens pens;
    return pens;
}

// Device pixels drawn through the DC for the life of the object. Where the
// mapping takes whole logical units onto the pixels wanted (it only moves, or
// it shrinks, or it grows by a ratio that divides them evenly, with no
// world transform), the points become those logical units and the DC keeps
// its mapping: switching it makes the system select the font and pen again,
// twice for every marker, which is most of what a large drawing at a reduced
// scale costs. Otherwise the DC is switched to MM_TEXT with both origins at 0
// and then given back its mode, origins and, for MM_ANISOTROPIC, extents,
// which MM_TEXT resets; an isotropic mapping, whose extents the system
// adjusts when they are set, is saved whole.
class CDeviceMapping {
public:
    // pPoints holds nCount device pixels, replaced by what reaches them; the
    // logical coordinates stay within kLimit.
    CDeviceMapping(CDC* pDC, POINT* pPoints, int nCount, LONGLONG kLimit) : m_pDC(pDC), m_nMode(pDC->GetMapMode())
    {
        if (m_nMode != MM_ISOTROPIC) {
            m_viewportOrg = pDC->GetViewportOrg();
            m_windowOrg = pDC->GetWindowOrg();
            if (m_nMode == MM_ANISOTROPIC) {
                m_viewportExt = pDC->GetViewportExt();
                m_windowExt = pDC->GetWindowExt();
            }
            if (::GetGraphicsMode(pDC->m_hAttribDC) == GM_COMPATIBLE &&
                (m_nMode == MM_TEXT || m_nMode == MM_ANISOTROPIC) && Reach(pPoints, nCount, kLimit)) {
                m_bKept = true;
                return;
            }
            pDC->SetMapMode(MM_TEXT);
        } else {
            m_bSaved = pDC->SaveDC() != 0;
            pDC->SetMapMode(MM_TEXT);
        }
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
    }
    ~CDeviceMapping()
    {
        if (m_bKept)
            return;
        if (m_nMode == MM_ISOTROPIC) {
            if (m_bSaved)
                m_pDC->RestoreDC(-1);
            return;
        }
        m_pDC->SetMapMode(m_nMode);
        if (m_nMode == MM_ANISOTROPIC) {
            m_pDC->SetWindowExt(m_windowExt);
            m_pDC->SetViewportExt(m_viewportExt);
        }
        m_pDC->SetViewportOrg(m_viewportOrg);
        m_pDC->SetWindowOrg(m_windowOrg);
    }
    CDeviceMapping(const CDeviceMapping&) = delete;
    CDeviceMapping& operator=(const CDeviceMapping&) = delete;

private:
    static const int kMaxPoints = 17;

    static bool IsNear(POINT point, LONG kNear)
    {
        return point.x <= kNear && point.x >= -kNear && point.y <= kNear && point.y >= -kNear;
    }

    // The logical coordinate nearest to the one that the mapping takes
    // exactly onto the pixel. When the mapping shrinks, every pixel is the
    // image of such a coordinate, even where the ratio does not divide it;
    // Reach checks that the system takes it there.
    static bool Logical(LONG pixel, LONG viewportOrg, LONG windowOrg, LONG viewportExt, LONG windowExt, LONGLONG kLimit,
                        LONG& out)
    {
        if (viewportExt == 0)
            return false;
        LONGLONG scaled = (LONGLONG(pixel) - viewportOrg) * windowExt;
        LONGLONG divisor = viewportExt;
        if (divisor < 0) {
            divisor = -divisor;
            scaled = -scaled;
        }
        // Rounded to the nearest, halves away from zero.
        const LONGLONG quotient = scaled >= 0 ? (2 * scaled + divisor) / (2 * divisor)
                                              : -((-2 * scaled + divisor) / (2 * divisor));
        const LONGLONG value = windowOrg + quotient;
        if (value > kLimit || value < -kLimit)
            return false;
        out = static_cast<LONG>(value);
        return true;
    }

    // The distinct logical coordinates of one axis and the pixels wanted
    // for them. A coordinate wanted at two pixels gets two entries, which
    // the mapping cannot both meet.
    struct SCheck {
        LONG logical[kMaxPoints];
        LONG pixel[kMaxPoints];
        int nCount = 0;
        void Add(LONG nLogical, LONG nPixel)
        {
            for (int i = 0; i < nCount; ++i)
                if (logical[i] == nLogical && pixel[i] == nPixel)
                    return;
            logical[nCount] = nLogical;
            pixel[nCount] = nPixel;
            ++nCount;
        }
    };

    bool Reach(POINT* pPoints, int nCount, LONGLONG kLimit)
    {
        // The system maps through factors of limited precision (single
        // floats under Wine), which far from the origin round a unit onto
        // the next pixel; near it they cannot.
        const LONG kNear = 1L << 20;
        kLimit = std::min<LONGLONG>(kLimit, kNear);
        if (nCount > kMaxPoints || !IsNear(m_viewportOrg, kNear) || !IsNear(m_windowOrg, kNear))
            return false;
        POINT logical[kMaxPoints];
        for (int i = 0; i < nCount; ++i) {
            if (!Logical(pPoints[i].x, m_viewportOrg.x, m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx, kLimit,
                         logical[i].x) ||
                !Logical(pPoints[i].y, m_viewportOrg.y, m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy, kLimit,
                         logical[i].y))
                return false;
        }
        if (m_viewportExt != m_windowExt) {
            // Whatever else the mapping does (a ratio that does not divide
            // the points, a layout from right to left), the points must come
            // back where they were asked for. Without a world transform a
            // pixel's column follows from the logical x alone and its row
            // from the logical y: each distinct coordinate is mapped once,
            // as the system's mapping of a point costs more than the rest.
            SCheck xs, ys;
            for (int i = 0; i < nCount; ++i) {
                xs.Add(logical[i].x, pPoints[i].x);
                ys.Add(logical[i].y, pPoints[i].y);
            }
            POINT check[kMaxPoints];
            const int nCheck = std::max(xs.nCount, ys.nCount);
            for (int i = 0; i < nCheck; ++i)
                check[i] = POINT{xs.logical[std::min(i, xs.nCount - 1)], ys.logical[std::min(i, ys.nCount - 1)]};
            m_pDC->LPtoDP(check, nCheck);
            for (int i = 0; i < nCheck; ++i)
                if (check[i].x != xs.pixel[std::min(i, xs.nCount - 1)] ||
                    check[i].y != ys.pixel[std::min(i, ys.nCount - 1)])
                    return false;
        }
        std::copy(logical, logical + nCount, pPoints);
        return true;
    }

    CDC* m_pDC;
    int m_nMode;
    bool m_bSaved = false;
    bool m_bKept = false;
    CPoint m_viewportOrg, m_windowOrg;
    CSize m_viewportExt = CSize(1, 1), m_windowExt = CSize(1, 1);
};

} // namespace

CSymbolSnapPoint::CSymbolSnapPoint() { DescribeClassProperties(); }

CSymbolSnapPoint::CSymbolSnapPoint(const CSymbolSnapPoint& other) : CSnapPoint(other), m_nRadius(other.m_nRadius)
{
    DescribeClassProperties();
}

CSymbolSnapPoint::~CSymbolSnapPoint() = default;

CComponent* CSymbolSnapPoint::Clone() const { return new CSymbolSnapPoint(*this); }

void CSymbolSnapPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSymbolSnapPointSchema << static_cast<LONG>(m_nRadius);
    } else {
        DWORD nSchema;
        LONG nRadius;
        ar >> nSchema >> nRadius; // any schema is accepted
        m_nRadius = ClampCoordinate(nRadius);
    }
    CSnapPoint::Serialize(ar);
}

void CSymbolSnapPoint::SetProperties(CPropertyValueList* pValues)
{
    CSnapPoint::SetProperties(pValues);
    CFillProperties fill;
    fill.SetFillStyle(CFillProperties::StyleNone);
    PutProperty(&fill);
}

BOOL CSymbolSnapPoint::Create(int x, int y, int nRadius)
{
    SetRadius(nRadius);
    SetProperties(nullptr);
    return CSnapPoint::Create(POINT{x, y});
}

void CSymbolSnapPoint::SetRadius(int nRadius)
{
    m_nRadius = nRadius;
    UpdateBounds(nullptr, TRUE);
}

void CSymbolSnapPoint::PrepareDC(CDC* pDC)
{
    CDrawingPass& pass = CDrawingPass::Current();
    const HGDIOBJ hPen = RingPens().Kept(GetColor());
    if (!hPen || GetTrackingFlag() || !pass.IsOpen(pDC) || !CanDrawInPass()) {
        CShapeComponent::PrepareDC(pDC);
        return;
    }
    SDrawingState own;
    own.hPen = hPen;
    own.nMask = SDrawingState::Pen;
    // The ring reads the pen alone (its corners get their colour directly).
    pass.PushLean(this, pDC, own, SDrawingState::Pen);
    MapVerticesToDevice();
}

void CSymbolSnapPoint::DrawShape(CDC* pDC)
{
    if (!pDC || GetVertexCount() != 1 || pDC->IsPrinting())
        return;
    // The device point of this pass, in pixels: the marker keeps its size
    // whatever the zoom.
    POINT pixel = GetDevicePoints()[0];
    pDC->LPtoDP(&pixel);
    // A radius set through the interface, or a pixel far out at a high zoom,
    // must not overflow the pixel arithmetic; GDI takes no coordinates beyond
    // the coordinate range anyway.
    const LONG r = m_nRadius;
    if (r != ClampCoordinate(r) || pixel.x != ClampCoordinate(pixel.x) || pixel.y != ClampCoordinate(pixel.y))
        return;

    const int L = pixel.x - r + 1, R = pixel.x + r - 1;
    const int T = pixel.y - r + 1, B = pixel.y + r - 1;
    const COLORREF crColor = GetColor();
    // A square ring with its corners cut by two pixels, and the four corner
    // pixels. Where the pen's colour simply replaces the pixels, a line one
    // pixel long paints just its first pixel as SetPixel does: the corners
    // then go with the ring in one call.
    const bool bOneCall = pDC->GetROP2() == R2_COPYPEN && ::GetGraphicsMode(pDC->m_hAttribDC) == GM_COMPATIBLE;
    POINT points[9 + 2 * 4] = {{L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B - 2}, {R - 2, B},
                               {L + 2, B}, {L, B - 2}, {L, T + 2}, {L + 2, T}};
    const POINT corners[4] = {{L, T}, {R, B}, {R, T}, {L, B}};
    for (int i = 0; i < 4; ++i) {
        if (bOneCall) {
            points[9 + 2 * i] = corners[i];
            points[10 + 2 * i] = POINT{corners[i].x + 1, corners[i].y};
        } else {
            points[9 + i] = corners[i];
        }
    }
    CDeviceMapping mapping(pDC, points, bOneCall ? 9 + 2 * 4 : 9 + 4, kMaxCoordinate);
    // Within a drawing pass the pen is usually in the DC already. A solid
    // pen draws the same on any background mode, which is left as it is.
    const HGDIOBJ hPen = RingPens().Any(crColor);
    const bool bSelect = !CDrawingPass::Current().HoldsPen(pDC, hPen);
    const HGDIOBJ hOldPen = bSelect ? pDC->SelectObject(hPen) : nullptr;
    if (bOneCall) {
        const DWORD counts[5] = {9, 2, 2, 2, 2};
        pDC->PolyPolyline(points, counts, 5);
    } else {
        for (int i = 0; i < 4; ++i)
            pDC->SetPixel(points[9 + i].x, points[9 + i].y, crColor);
        pDC->Polyline(points, 9);
    }

    if (bSelect)
        pDC->SelectObject(hOldPen);
}

void CSymbolSnapPoint::BuildOutline(COutline* pOutline)
{
    if (!pOutline || GetVertexCount() != 1)
        return;
    CTransform top;
    CTransformStack::Current().Top(&top);
    const POINT vertex = GetVertexData()[0];
    POINT point;
    top.TransformPoint(&point, vertex.x, vertex.y);
    const POINT corners[4] = {point, point, point, point};
    pOutline->SetPolygon(corners, 4);
}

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

// The DC in device pixels for the life of the object, and its mapping back
// afterwards. A mapping that only moves (extents equal, no world transform)
// is kept, and the drawing is moved by Offset() instead. Any other is
// switched to MM_TEXT with both origins at 0 and then given back its mode,
// origins and, for MM_ANISOTROPIC, extents, which MM_TEXT resets; an
// isotropic mapping, whose extents the system adjusts when they are set, is
// saved whole.
class CDeviceMapping {
public:
    // The pixel and its moved coordinates stay within kLimit.
    CDeviceMapping(CDC* pDC, POINT pixel, LONGLONG kLimit) : m_pDC(pDC), m_nMode(pDC->GetMapMode())
    {
        if (m_nMode == MM_ISOTROPIC) {
            m_bSaved = pDC->SaveDC() != 0;
        } else {
            m_viewportOrg = pDC->GetViewportOrg();
            m_windowOrg = pDC->GetWindowOrg();
            if (m_nMode == MM_ANISOTROPIC) {
                m_viewportExt = pDC->GetViewportExt();
                m_windowExt = pDC->GetWindowExt();
            }
            const bool bSameExtents = m_nMode == MM_TEXT || (m_nMode == MM_ANISOTROPIC && m_viewportExt == m_windowExt);
            const LONGLONG dx = LONGLONG(m_windowOrg.x) - m_viewportOrg.x;
            const LONGLONG dy = LONGLONG(m_windowOrg.y) - m_viewportOrg.y;
            const bool bNear = llabs(pixel.x + dx) <= kLimit && llabs(pixel.y + dy) <= kLimit;
            if (bSameExtents && bNear && ::GetGraphicsMode(pDC->m_hAttribDC) == GM_COMPATIBLE) {
                m_bMoved = true;
                m_offset = CPoint(static_cast<int>(dx), static_cast<int>(dy));
                return;
            }
        }
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
    }
    ~CDeviceMapping()
    {
        if (m_bMoved)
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

    // What a device pixel's coordinates take to reach it.
    POINT Offset() const { return m_offset; }

private:
    CDC* m_pDC;
    int m_nMode;
    bool m_bSaved = false;
    bool m_bMoved = false;
    CPoint m_offset = CPoint(0, 0);
    CPoint m_viewportOrg, m_windowOrg;
    CSize m_viewportExt, m_windowExt;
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
    pass.PushLean(this, pDC, own);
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

    CDeviceMapping mapping(pDC, pixel, kMaxCoordinate);
    pixel.x += mapping.Offset().x;
    pixel.y += mapping.Offset().y;
    const int L = pixel.x - r + 1, R = pixel.x + r - 1;
    const int T = pixel.y - r + 1, B = pixel.y + r - 1;
    const COLORREF crColor = GetColor();
    // Within a drawing pass the pen is usually in the DC already. A solid
    // pen draws the same on any background mode, which is left as it is.
    const HGDIOBJ hPen = RingPens().Any(crColor);
    const bool bSelect = !CDrawingPass::Current().HoldsPen(pDC, hPen);
    const HGDIOBJ hOldPen = bSelect ? pDC->SelectObject(hPen) : nullptr;

    // A square ring with its corners cut by two pixels, and the four corner
    // pixels.
    const POINT ring[9] = {{L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B - 2}, {R - 2, B},
                           {L + 2, B}, {L, B - 2}, {L, T + 2}, {L + 2, T}};
    const POINT corners[4] = {{L, T}, {R, B}, {R, T}, {L, B}};
    if (pDC->GetROP2() == R2_COPYPEN && ::GetGraphicsMode(pDC->m_hAttribDC) == GM_COMPATIBLE) {
        // Where the pen's colour simply replaces the pixels, a line one pixel
        // long paints just its first pixel as SetPixel does: the corners go
        // with the ring in one call.
        POINT points[9 + 2 * 4];
        std::copy(ring, ring + 9, points);
        for (int i = 0; i < 4; ++i) {
            points[9 + 2 * i] = corners[i];
            points[10 + 2 * i] = POINT{corners[i].x + 1, corners[i].y};
        }
        const DWORD counts[5] = {9, 2, 2, 2, 2};
        pDC->PolyPolyline(points, counts, 5);
    } else {
        for (const POINT& corner : corners)
            pDC->SetPixel(corner.x, corner.y, crColor);
        pDC->Polyline(ring, 9);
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

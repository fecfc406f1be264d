#include "shapes/SymbolSnapPoint.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/Pen.h"
#include "model/CoordinateRange.h"
#include "model/FillProperties.h"
#include "model/TransformStack.h"

IMPLEMENT_SERIAL_NAMED(CSymbolSnapPoint, CSnapPoint, 1 | VERSIONABLE_SCHEMA, "c1e")
IMPLEMENT_COMPONENT_DESCRIPTORS(CSymbolSnapPoint, CSnapPoint::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {
const DWORD kSymbolSnapPointSchema = 1;
}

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

    const int nOldMapMode = pDC->GetMapMode();
    const CPoint ptOldViewportOrg = pDC->GetViewportOrg();
    const CPoint ptOldWindowOrg = pDC->GetWindowOrg();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);

    const int L = pixel.x - r + 1, R = pixel.x + r - 1;
    const int T = pixel.y - r + 1, B = pixel.y + r - 1;
    const COLORREF crColor = GetColor();
    CPen pen(PS_SOLID, 0, crColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);

    pDC->SetPixel(L, T, crColor);
    pDC->SetPixel(R, B, crColor);
    pDC->SetPixel(R, T, crColor);
    pDC->SetPixel(L, B, crColor);
    // A square ring with its corners cut by two pixels.
    const POINT ring[9] = {{L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B - 2}, {R - 2, B},
                           {L + 2, B}, {L, B - 2}, {L, T + 2}, {L + 2, T}};
    pDC->Polyline(ring, 9);

    pDC->SelectObject(pOldPen);
    pDC->SetBkMode(nOldBkMode);
    pDC->SetMapMode(nOldMapMode);
    pDC->SetViewportOrg(ptOldViewportOrg);
    pDC->SetWindowOrg(ptOldWindowOrg);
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

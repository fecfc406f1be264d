/*
 * Turns a curve into a closed, filled shape. Drawing and hit testing both build the same GDI path
 * from the curve's chain and a closing line, and then use it up, one by painting and the other by
 * clipping. The outline and the bounds do not use that path; they are made from the points as a
 * closed Bezier.
 */
#include "shapes/ClosedCurveComponent.h"

#include "framework/DC.h"
#include "model/FillProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"

IMPLEMENT_SERIAL_NAMED(CClosedCurveComponent, CCurveComponent, 1 | VERSIONABLE_SCHEMA, "c1f")
IMPLEMENT_COMPONENT_DESCRIPTORS(CClosedCurveComponent, CCurveComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kClosedCurveSchema = 1;

} // namespace

CClosedCurveComponent::CClosedCurveComponent() { DescribeClassProperties(); }

CClosedCurveComponent::CClosedCurveComponent(const CClosedCurveComponent& other) : CCurveComponent(other)
{
    DescribeClassProperties();
}

CClosedCurveComponent::~CClosedCurveComponent() = default;

CComponent* CClosedCurveComponent::Clone() const { return new CClosedCurveComponent(*this); }

void CClosedCurveComponent::Serialize(CArchive& ar)
{
    // The schema word comes before the curve's own part, and loading reads in the same order.
    SerializeClassSchemaWord(ar, kClosedCurveSchema);
    CCurveComponent::Serialize(ar);
}

BOOL CClosedCurveComponent::IsClosedShape() { return TRUE; }

BOOL CClosedCurveComponent::Create(const CPointArray* pPoints)
{
    // The vertex count decides whether to go on, not the result: a curve that has points but
    // reported a failure still gets its fill and type name, and the answer is FALSE.
    const BOOL bCreated = CCurveComponent::Create(pPoints);
    if (GetVertexCount() == 0)
        return FALSE; // no points: nothing was made
    const CFillProperties fill(PROPID_FILL);
    PutProperty(&fill);
    const BOOL bNamed = SetTypeNameFromResource(IDS_TYPE_CLOSED_CURVE);
    return bCreated && bNamed;
}

void CClosedCurveComponent::BuildPath(CDC* pDC)
{
    const int n = GetVertexCount();
    pDC->BeginPath();
    DrawChain(pDC, true);
    const POINT* pPoints = GetDevicePoints();
    // A chain from (0, 0) that ends at (30, 0) gets a line back to (0, 0); one that ends where it
    // began gets none.
    if (n > 0 && (pPoints[n - 1].x != pPoints[0].x || pPoints[n - 1].y != pPoints[0].y)) {
        pDC->MoveTo(pPoints[n - 1]);
        pDC->LineTo(pPoints[0]);
    }
    pDC->EndPath();
}

void CClosedCurveComponent::DrawShape(CDC* pDC)
{
    BuildPath(pDC);
    // Painting discards the path from the DC, so each use has to build it again.
    pDC->StrokeAndFillPath();
}

RECT* CClosedCurveComponent::GetHitRegion(RECT* pOut, CDC* pDC)
{
    BuildPath(pDC);
    // The path is intersected with the clipping already in force, and the result stays on the DC
    // after the return. The caller has to restore the clip region.
    pDC->SelectClipPath(RGN_AND);
    COutline outline;
    BuildOutline(&outline);
    *pOut = outline.GetBounds();
    return pOut;
}

void CClosedCurveComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (m_vertices.empty()) {
        CShapeComponent::BuildOutline(pOutline);
        return;
    }
    // The device points are mapped afresh before they are read, so the outline follows the current
    // transform.
    MapVerticesToDevice();
    pOutline->SetClosedBezier(GetDevicePoints(), GetVertexCount());
    if (!IsLayerLocked())
        AppendEditableControlPolygon(*pOutline);
}

COutline* CClosedCurveComponent::GetBounds(COutline* pOut)
{
    const std::vector<POINT> points = GetBoundsPoints();
    if (points.empty())
        pOut->RemoveAll();
    else
        pOut->SetClosedBezier(points.data(), static_cast<int>(points.size()));
    return pOut;
}

/*
 * Creates, stores, draws and outlines an open chain of Bezier segments. The vertices are the
 * lasting data; drawing and the hit outline work on device points mapped from them, while the
 * bounds map a copy of the vertices through the own transform. BuildOutline refreshes the device
 * points itself, whereas DrawChain uses them as they stand, so they must be mapped before drawing.
 */
#include "shapes/CurveComponent.h"

#include "framework/DC.h"
#include "model/EditProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/MetafileOutline.h"

IMPLEMENT_SERIAL_NAMED(CCurveComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c25")
IMPLEMENT_COMPONENT_DESCRIPTORS(CCurveComponent, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kCurveSchema = 1;

} // namespace

CCurveComponent::CCurveComponent() { DescribeClassProperties(); }

CCurveComponent::CCurveComponent(const CCurveComponent& other) : CShapeComponent(other) { DescribeClassProperties(); }

CCurveComponent::~CCurveComponent() = default;

CComponent* CCurveComponent::Clone() const { return new CCurveComponent(*this); }

void CCurveComponent::Serialize(CArchive& ar)
{
    // The schema word stands before the base class's data in the archive; changing this order
    // would make stored diagrams unreadable.
    SerializeClassSchemaWord(ar, kCurveSchema);
    CShapeComponent::Serialize(ar);
}

BOOL CCurveComponent::IsClosedShape() { return FALSE; }

BOOL CCurveComponent::Create(const CPointArray* pPoints)
{
    if (!pPoints || pPoints->GetSize() <= 0)
        return FALSE;
    // Six points give (6 - 1) / 3 = 1 segment, so four are kept and two dropped. One to three
    // points give no segment and leave a single vertex, which is why later code tests the vertex
    // count.
    const int nSegments = (pPoints->GetSize() - 1) / 3;
    SetVertexPoints(pPoints->GetData(), 3 * nSegments + 1);
    const CLineProperties line(PROPID_LINE);
    PutProperty(&line);
    return FinishCreate(IDS_TYPE_CURVE);
}

// ---- Drawing ----

void CCurveComponent::DrawChain(CDC* pDC, bool bClosed)
{
    // Only the curve goes into a metafile: the control polygon and the line
    // ends that the hit-test outline also holds are no part of the picture.
    if (IsMetafileDC(pDC))
        DrawBezierAsPolygons(pDC, GetDevicePoints(), GetVertexCount(), bClosed);
    else
        pDC->PolyBezier(GetDevicePoints(), GetVertexCount());
}

void CCurveComponent::DrawShape(CDC* pDC)
{
    DrawChain(pDC, false);
    // The hooks draw nothing but line ends: without any, no pen is made.
    if (GetSourceLineEnd() || GetTargetLineEnd())
        DrawWithCurrentPen(pDC);
}

void CCurveComponent::UpdateStartLineEnd(CDC* pDC)
{
    // The arrowhead sits on vertex 0 and takes its direction from the first control point, vertex
    // 1. The test keeps both indexes valid for a chain of one vertex.
    if (GetVertexCount() >= 2)
        DrawLineEnd(pDC, GetSourceLineEnd(), 0, 1);
}

void CCurveComponent::UpdateEndLineEnd(CDC* pDC)
{
    const int n = GetVertexCount();
    // With four vertices the tip is vertex 3 and the direction comes from vertex 2, the last
    // control point.
    if (n >= 2)
        DrawLineEnd(pDC, GetTargetLineEnd(), n - 1, n - 2);
}

// ---- Outline and bounds ----

void CCurveComponent::AppendEditableControlPolygon(COutline& outline)
{
    // The id and the cast are both tested before a flag is read; without a proper Edit group the
    // control polygon is simply left out.
    CProperty* pValue = FindProperty(PROPID_EDIT, FALSE);
    const CEditProperties* pEdit =
        pValue && pValue->GetId() == PROPID_EDIT ? dynamic_cast<CEditProperties*>(pValue) : nullptr;
    if (!pEdit || !pEdit->GetFlagOf<CEditProperties::SubCanEditVertices>() ||
        pEdit->GetFlagOf<CEditProperties::SubEditReadOnly>() || !pEdit->GetFlagOf<CEditProperties::SubCanMove>())
        return;
    COutline polygon;
    polygon.SetPolyline(GetDevicePoints(), GetVertexCount());
    outline.Append(polygon);
}

void CCurveComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (m_vertices.empty()) {
        CShapeComponent::BuildOutline(pOutline);
        return;
    }
    // Mapping comes first because the following calls read the device points. SetBezier then lays
    // down the curve to which the polygon and the line ends are appended.
    MapVerticesToDevice();
    pOutline->SetBezier(GetDevicePoints(), GetVertexCount());
    AppendEditableControlPolygon(*pOutline);
    AppendLineEndOutlines(*pOutline, GetDevicePoints(), GetVertexCount());
}

std::vector<POINT> CCurveComponent::GetBoundsPoints()
{
    std::vector<POINT> points(m_vertices.begin(), m_vertices.end());
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points.data(), GetVertexCount());
    // The first point is repeated after the mapping, so the copy is already transformed and the
    // count given to TransformPoints matches the vertices.
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

COutline* CCurveComponent::GetBounds(COutline* pOut)
{
    const std::vector<POINT> points = GetBoundsPoints();
    // A curve without vertices clears the caller's outline, so no earlier bounds remain in it.
    if (points.empty())
        pOut->RemoveAll();
    else
        pOut->SetBezier(points.data(), static_cast<int>(points.size()));
    return pOut;
}

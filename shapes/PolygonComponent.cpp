/*
 * Draws a closed polygon over the vertices the base class keeps, and takes those vertices from a
 * point array on creation. DrawShape hands the base's device points to the DC as they stand.
 */
#include "shapes/PolygonComponent.h"

#include "framework/DC.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/DefaultShapeGroups.h"

IMPLEMENT_SERIAL_NAMED(CPolygonComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c33")
IMPLEMENT_COMPONENT_DESCRIPTORS(CPolygonComponent, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kPolygonSchema = 1;

} // namespace

CPolygonComponent::CPolygonComponent() { DescribeClassProperties(); }

CPolygonComponent::CPolygonComponent(const CPolygonComponent& other) : CShapeComponent(other)
{
    DescribeClassProperties();
}

CPolygonComponent::~CPolygonComponent() = default;

CComponent* CPolygonComponent::Clone() const { return new CPolygonComponent(*this); }

void CPolygonComponent::Serialize(CArchive& ar)
{
    // The schema word comes before the base record when reading and writing alike, so this order
    // is part of the file format.
    SerializeClassSchemaWord(ar, kPolygonSchema);
    CShapeComponent::Serialize(ar);
}

BOOL CPolygonComponent::IsClosedShape() { return TRUE; }
BOOL CPolygonComponent::HasVertices() { return TRUE; }
// With four vertices one may go, leaving a triangle; with three the answer is FALSE.
BOOL CPolygonComponent::CanDeleteVertex() { return GetVertexCount() > 3; }

void CPolygonComponent::DrawShape(CDC* pDC) { pDC->Polygon(GetDevicePoints(), GetVertexCount()); }

BOOL CPolygonComponent::Create(const CPointArray* pPoints)
{
    if (!pPoints)
        return FALSE;
    SetVertices(pPoints);
    PutDefaultLineAndFill(*this);
    return FinishCreate(IDS_TYPE_POLYGON);
}

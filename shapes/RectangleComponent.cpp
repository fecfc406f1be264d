/*
 * Builds a rectangle from four shape vertices and draws them as a polygon. Create and CreatePlain
 * both lay the corners through SetCorners and end in FinishCreate; just Create puts the line and
 * fill groups in between. A corner drag goes to MoveRectangleCorner, which moves the neighbouring
 * corners along.
 */
#include "shapes/RectangleComponent.h"

#include "framework/DC.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/DefaultShapeGroups.h"
#include "shapes/RectangleCorners.h"

IMPLEMENT_SERIAL_NAMED(CRectangleComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c35")

namespace {

const DWORD kRectangleSchema = 1;

// The property sheet offers a rectangle's fill and line as groups of their own.
bool DescribeRectangleProperties(CDescriptorMap& map, CPropertyEnumList*)
{
    // The && stops at the first descriptor that cannot be added, and the failure is passed on.
    return AddPropertyDescriptor(map, PROPID_FILL, IDS_PROP_FILL, IDS_PROP_FILL_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr);
}

} // namespace

// Stands below the unnamed namespace because it names the function defined there.
IMPLEMENT_COMPONENT_DESCRIPTORS(CRectangleComponent, CShapeComponent::GetClassDescriptorMap(),
                                DescribeRectangleProperties)

CRectangleComponent::CRectangleComponent() { DescribeClassProperties(); }

CRectangleComponent::CRectangleComponent(const CRectangleComponent& other) : CShapeComponent(other)
{
    DescribeClassProperties();
}

CRectangleComponent::~CRectangleComponent() = default;

CComponent* CRectangleComponent::Clone() const { return new CRectangleComponent(*this); }

void CRectangleComponent::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kRectangleSchema);
    CShapeComponent::Serialize(ar);
}

BOOL CRectangleComponent::IsClosedShape() { return TRUE; }

void CRectangleComponent::DrawShape(CDC* pDC) { pDC->Polygon(GetDevicePoints(), GetVertexCount()); }

// The result code is passed through unchanged, so a refused drag reaches the caller.
int CRectangleComponent::MoveVertex(int nIndex, int dx, int dy) { return MoveRectangleCorner(*this, nIndex, dx, dy); }

void CRectangleComponent::SetCorners(int left, int top, int right, int bottom)
{
    // The count is set first so that the four vertices exist when SetRect places the corners.
    SetVertexCount(4);
    SetRect(RECT{left, top, right, bottom});
}

BOOL CRectangleComponent::Create(int left, int top, int right, int bottom)
{
    SetCorners(left, top, right, bottom);
    PutDefaultLineAndFill(*this);
    return FinishCreate(IDS_TYPE_RECTANGLE);
}

BOOL CRectangleComponent::CreatePlain(int left, int top, int right, int bottom)
{
    SetCorners(left, top, right, bottom);
    return FinishCreate(IDS_TYPE_RECTANGLE);
}

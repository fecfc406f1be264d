/*
 * Gives a line its own serial class and type name; geometry, drawing and the rest of the stored
 * record come from CLineComponent.
 */
#include "shapes/PolylineComponent.h"

#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"

IMPLEMENT_SERIAL_NAMED(CPolylineComponent, CLineComponent, 1 | VERSIONABLE_SCHEMA, "c61")
IMPLEMENT_COMPONENT_DESCRIPTORS(CPolylineComponent, CLineComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kPolylineSchema = 1;

} // namespace

CPolylineComponent::CPolylineComponent() { DescribeClassProperties(); }

CPolylineComponent::CPolylineComponent(const CPolylineComponent& other) : CLineComponent(other)
{
    DescribeClassProperties();
}

CPolylineComponent::~CPolylineComponent() = default;

CComponent* CPolylineComponent::Clone() const { return new CPolylineComponent(*this); }

void CPolylineComponent::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kPolylineSchema);
    CLineComponent::Serialize(ar);
}

BOOL CPolylineComponent::Create(const CPointArray* pPoints)
{
    // The qualified call is needed, since a bare Create would call this method again. The type
    // name is set only after the line's creation has succeeded.
    return CLineComponent::Create(pPoints) && SetTypeNameFromResource(IDS_TYPE_POLYLINE);
}

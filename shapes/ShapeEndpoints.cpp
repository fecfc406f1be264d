// Setting one line-end style of an open shape's Line group.
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/ShapeComponent.h"

namespace {

// A fresh Line group carries the one member; the mask makes the component
// change only that member of its own group, through the pool, so that other
// components that share the old value keep it.
void SetEndpointStyle(CShapeComponent& shape, int nStyle, bool bSource)
{
    if (shape.IsClosedShape() || !CLineProperties::IsLineEndStyle(nStyle))
        return;
    CLineProperties line(PROPID_LINE);
    if (bSource)
        line.SetSourceEndStyle(nStyle);
    else
        line.SetTargetEndStyle(nStyle);
    shape.SetProperty(&line, bSource ? CLineProperties::MaskSourceEnd : CLineProperties::MaskTargetEnd);
}

} // namespace

void CShapeComponent::SetSourceEndpoint(int nStyle) { SetEndpointStyle(*this, nStyle, true); }
void CShapeComponent::SetTargetEndpoint(int nStyle) { SetEndpointStyle(*this, nStyle, false); }

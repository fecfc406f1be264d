// Setting one line-end style of an open shape's Line group, and placing
// the line ends on the shape's points.
#include "framework/DC.h"
#include "model/LineEnd.h"
#include "model/LineProperties.h"
#include "model/Outline.h"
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

namespace {

void PlaceLineEnd(CLineEnd* pEnd, const POINT& tip, const POINT& direction)
{
    pEnd->SetSegment(direction.x, direction.y, tip.x, tip.y);
}

} // namespace

void CShapeComponent::DrawLineEnd(CDC* pDC, CLineEnd* pEnd, int nTip, int nDirection)
{
    if (!pEnd)
        return;
    PlaceLineEnd(pEnd, GetDevicePoints()[nTip], GetDevicePoints()[nDirection]);
    pEnd->Draw(pDC);
}

void CShapeComponent::AppendLineEndOutlines(COutline& outline, const POINT* pPoints, int nCount)
{
    if (nCount < 2)
        return;
    struct SPlacement {
        CLineEnd* pEnd;
        int nTip;
        int nDirection;
    };
    const SPlacement placements[] = {{GetSourceLineEnd(), 0, 1}, {GetTargetLineEnd(), nCount - 1, nCount - 2}};
    for (const SPlacement& placement : placements) {
        if (!placement.pEnd)
            continue;
        PlaceLineEnd(placement.pEnd, pPoints[placement.nTip], pPoints[placement.nDirection]);
        COutline end;
        placement.pEnd->AddToOutline(end);
        outline.Append(end);
    }
}

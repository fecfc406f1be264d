// The shared part of the connector path lines: the Link spacing, clipping an
// end at the attached shape's outline, and the straight route.
#include "shapes/ConnectorPathLine.h"

#include "model/NumberProperty.h"
#include "model/PropertyIds.h"
#include "shapes/SnapPoint.h"

namespace {

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

POINT WorldVertex(CShapeComponent& line, int nIndex)
{
    POINT point;
    line.GetVertexWorld(&point, nIndex);
    return point;
}

// Puts a vertex at a world point; true when that moved it.
bool PutWorldVertex(CShapeComponent& line, int nIndex, POINT point)
{
    POINT previous;
    line.SetVertexWorld(&previous, nIndex, point);
    return !SamePoint(previous, WorldVertex(line, nIndex));
}

bool Clips(CSnapPoint* pPort) { return pPort && pPort->GetClipToOwnerOutline(); }

} // namespace

int GetLinkSpacing(CComponent& path)
{
    CComponent* pParent = path.GetParent();
    CNumberProperty spacing(PROPID_LINK_SPACING);
    if (!pParent || !pParent->GetPropertyInto(PROPID_LINK_SPACING, &spacing))
        return kDefaultLinkSpacing;
    return spacing.GetValue();
}

POINT GetPathStartPoint(CShapeComponent& line)
{
    return line.GetVertexCount() < 2 ? POINT{0, 0} : WorldVertex(line, 0);
}

POINT GetPathEndPoint(CShapeComponent& line)
{
    const int n = line.GetVertexCount();
    return n < 2 ? POINT{0, 0} : WorldVertex(line, n - 1);
}

bool ClipPathEnd(CShapeComponent& line, int nVertex, CSnapPoint* pPort, POINT reference, int nSpacing)
{
    CComponent* pOwner = pPort ? pPort->GetOwner() : nullptr;
    COutline* pOutline = pOwner ? pOwner->GetFrameOutline() : nullptr;
    if (!pOutline)
        return false;
    POINT clipped;
    pOutline->ClipSegment(clipped, pPort->GetPosition(), reference, nSpacing);
    return PutWorldVertex(line, nVertex, clipped);
}

bool RouteStraightPath(CShapeComponent& line, CSnapPoint* pSource, CSnapPoint* pTarget, int nSpacing)
{
    const int n = line.GetVertexCount();
    if (n < 2)
        return false;
    const POINT start = pSource ? pSource->GetPosition() : WorldVertex(line, 0);
    const POINT end = pTarget ? pTarget->GetPosition() : WorldVertex(line, n - 1);
    bool bChanged = PutWorldVertex(line, 0, start);
    bChanged = PutWorldVertex(line, n - 1, end) || bChanged;
    // Each end is clipped towards its neighbour as it stands by then: on a
    // two-vertex path the target end is clipped towards the clipped source.
    if (Clips(pSource))
        bChanged = ClipPathEnd(line, 0, pSource, WorldVertex(line, 1), nSpacing) || bChanged;
    if (Clips(pTarget))
        bChanged = ClipPathEnd(line, n - 1, pTarget, WorldVertex(line, n - 2), nSpacing) || bChanged;
    return bChanged;
}

bool AdjustStraightPathEnds(CShapeComponent& line, int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget, int nSpacing)
{
    const int n = line.GetVertexCount();
    bool bChanged = false;
    if (n < 2)
        return false;
    if (nIndex == 1 && Clips(pSource))
        bChanged = ClipPathEnd(line, 0, pSource, WorldVertex(line, 1), nSpacing);
    if (nIndex == n - 2 && Clips(pTarget))
        bChanged = ClipPathEnd(line, n - 1, pTarget, WorldVertex(line, n - 2), nSpacing) || bChanged;
    return bChanged;
}

/*
 * Lays an orthogonal route between two ports. Route first puts the ends on the ports, then chooses
 * a direction for each end and turns it where the attached shapes coincide or crowd each other.
 * PlaceEnd then clips an end or replaces its direction, and Reroute lays the path from the result.
 * Each step builds on the one before, so their order matters.
 */
#include "shapes/DynamicConnectorLine.h"

#include "model/Geometry.h"
#include "model/PropertyIds.h"
#include "shapes/SnapPoint.h"

IMPLEMENT_SERIAL_NAMED(CDynamicConnectorLine, CLineComponent, 1 | VERSIONABLE_SCHEMA, "c30")
IMPLEMENT_COMPONENT_DESCRIPTORS(CDynamicConnectorLine, CLineComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

// The routing margins (left, top, right, bottom). Half of each, around the
// attached shapes, decides whether two of them come too close.
const LONG kMargins[4] = {50, 50, 50, 50};

// The owner must not be null; both callers test it first.
RECT OwnerRect(CComponent* pOwner)
{
    RECT rc;
    pOwner->GetBoundsInterface()->GetRect(&rc);
    return rc;
}

RECT Grown(RECT rc)
{
    // Each side moves out by 25, so shapes less than 50 apart count as close. With a right edge at
    // 100 and a neighbour's left edge at 140, the grown edges are 125 and 115 and overlap; at 150
    // they merely touch, which IntersectRect does not count.
    rc.left -= kMargins[0] / 2;
    rc.top -= kMargins[1] / 2;
    rc.right += kMargins[2] / 2;
    rc.bottom += kMargins[3] / 2;
    return rc;
}

// Just outside the rectangle from the point, along the direction.
POINT LeaveRect(POINT point, const RECT& rc, const SIZE& direction)
{
    // A zero component leaves its coordinate alone: from (150, 80) along (1, 0), with the right
    // edge at 200, the result is (201, 80).
    if (direction.cx < 0)
        point.x = rc.left - 1;
    else if (direction.cx > 0)
        point.x = rc.right + 1;
    if (direction.cy < 0)
        point.y = rc.top - 1;
    else if (direction.cy > 0)
        point.y = rc.bottom + 1;
    return point;
}

} // namespace

CDynamicConnectorLine::CDynamicConnectorLine()
{
    if (!IsConstructedForLoad())
        SetLongValue(PROPID_ORTHOGONAL, 1);
    DescribeClassProperties();
}

CDynamicConnectorLine::CDynamicConnectorLine(const CDynamicConnectorLine& other) : TConnectorPathLine(other)
{
    DescribeClassProperties();
}

CDynamicConnectorLine::~CDynamicConnectorLine() = default;

CComponent* CDynamicConnectorLine::Clone() const { return new CDynamicConnectorLine(*this); }

bool CDynamicConnectorLine::AdjustEnds(int, CSnapPoint*, CSnapPoint*) { return false; }

void CDynamicConnectorLine::PlaceEnd(int nVertex, CSnapPoint* pPort, SIZE& direction, int nSpacing)
{
    CComponent* pOwner = pPort ? pPort->GetOwner() : nullptr;
    // An end without an attached shape keeps its vertex and the direction it was given.
    if (!pOwner)
        return;
    const RECT rc = OwnerRect(pOwner);
    POINT at;
    GetVertexWorld(&at, nVertex);
    // A clipping port uses the direction to move the vertex onto the outline. Any other port
    // leaves the vertex in place and changes the direction, which goes back to Route through the
    // reference.
    if (pPort->GetClipToOwnerOutline())
        ClipPathEnd(*this, nVertex, pPort, LeaveRect(at, rc, direction), nSpacing);
    else
        GetDirectionToPoint(&direction, at, rc);
}

bool CDynamicConnectorLine::Route(CSnapPoint* pSource, CSnapPoint* pTarget)
{
    const int n = GetVertexCount();
    if (n < 2)
        return false;
    const int nSpacing = GetLinkSpacing(*this);
    POINT ignored;
    // An end without a port stays where its vertex is.
    if (pSource)
        SetVertexWorld(&ignored, 0, pSource->GetPosition());
    if (pTarget)
        SetVertexWorld(&ignored, n - 1, pTarget->GetPosition());

    SIZE start = {0, 0};
    SIZE end = {0, 0};
    GetDefaultEndDirections(&start, &end);
    CComponent* pSourceOwner = pSource ? pSource->GetOwner() : nullptr;
    CComponent* pTargetOwner = pTarget ? pTarget->GetOwner() : nullptr;
    if (pSourceOwner && pTargetOwner) {
        // A path from a shape to itself leaves across where it would have
        // left along; two shapes that come close turn both ends a quarter.
        const RECT rcSource = Grown(OwnerRect(pSourceOwner));
        const RECT rcTarget = Grown(OwnerRect(pTargetOwner));
        RECT overlap;
        // Equal rectangles also intersect, so this test has to come first. It compares bounds, not
        // owners, so two shapes with the same bounds are treated as one. A start of (1, 0) becomes
        // (0, 1); in the other branch an end of (1, 0) becomes (0, -1).
        if (EqualRect(&rcSource, &rcTarget)) {
            start = SIZE{start.cy, start.cx};
        } else if (IntersectRect(&overlap, &rcSource, &rcTarget)) {
            start = SIZE{start.cy, start.cx};
            end = SIZE{-end.cy, -end.cx};
        }
    }
    // Both calls may change their direction, so they must run before Reroute reads it.
    PlaceEnd(0, pSource, start, nSpacing);
    PlaceEnd(n - 1, pTarget, end, nSpacing);
    Reroute(start, end);
    return true;
}

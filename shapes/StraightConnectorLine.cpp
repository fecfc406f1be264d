/*
 * Routes a connector as a straight path by handing itself, the two ports and its link spacing to
 * shared path functions, whose result goes back to the caller unchanged. Copies, whether from a
 * plain line or from another such path, are built by the base class.
 */
#include "shapes/StraightConnectorLine.h"

IMPLEMENT_SERIAL_NAMED(CStraightConnectorLine, CLineComponent, 1 | VERSIONABLE_SCHEMA, "c2f")
IMPLEMENT_COMPONENT_DESCRIPTORS(CStraightConnectorLine, CLineComponent::GetClassDescriptorMap(), NoOwnDescriptors)

CStraightConnectorLine::CStraightConnectorLine() { DescribeClassProperties(); }

CStraightConnectorLine::CStraightConnectorLine(const CLineComponent& other) : TConnectorPathLine(other)
{
    DescribeClassProperties();
}

CStraightConnectorLine::CStraightConnectorLine(const CStraightConnectorLine& other) : TConnectorPathLine(other)
{
    DescribeClassProperties();
}

CStraightConnectorLine::~CStraightConnectorLine() = default;

CComponent* CStraightConnectorLine::Clone() const { return new CStraightConnectorLine(*this); }

// The spacing is asked for on each call, here and in AdjustEnds, so no stored copy can go stale.
bool CStraightConnectorLine::Route(CSnapPoint* pSource, CSnapPoint* pTarget)
{
    return RouteStraightPath(*this, pSource, pTarget, GetLinkSpacing(*this));
}

bool CStraightConnectorLine::AdjustEnds(int nIndex, CSnapPoint* pSource, CSnapPoint* pTarget)
{
    return AdjustStraightPathEnds(*this, nIndex, pSource, pTarget, GetLinkSpacing(*this));
}

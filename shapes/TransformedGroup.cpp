/*
 * Stores and loads a group together with the transform it owns and its reference point, and takes
 * its bounds from the frame outline. Loading must read the fields in the order they were stored,
 * with the base group's data last.
 */
#include "shapes/TransformedGroup.h"

#include "framework/Archive.h"
#include "model/CoordinateRange.h"

IMPLEMENT_SERIAL_NAMED(CTransformedGroup, CGroupComponent, 1 | VERSIONABLE_SCHEMA, "c84")
IMPLEMENT_COMPONENT_DESCRIPTORS(CTransformedGroup, CGroupComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kTransformedGroupSchema = 1;

} // namespace

CTransformedGroup::CTransformedGroup() { DescribeClassProperties(); }

CTransformedGroup::CTransformedGroup(const CTransformedGroup& other) : CGroupComponent(other)
{
    DescribeClassProperties();
}

CTransformedGroup::~CTransformedGroup() = default;

CComponent* CTransformedGroup::Clone() const { return new CTransformedGroup(*this); }

void CTransformedGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kTransformedGroupSchema;
        ar.WriteObject(m_pExtraTransform.get());
        ar << static_cast<LONG>(m_ptReference.x) << static_cast<LONG>(m_ptReference.y);
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        // The group owns its transform: one read before belongs elsewhere.
        m_pExtraTransform.reset(static_cast<CTransform*>(ar.ReadNewObject(RUNTIME_CLASS(CTransform), TRUE)));
        // The corner goes through LONG both ways, and the loaded point is clamped before the group
        // keeps it.
        LONG x, y;
        ar >> x >> y;
        m_ptReference = ClampPoint(POINT{x, y});
    }
    CGroupComponent::Serialize(ar);
}

COutline* CTransformedGroup::GetBounds(COutline* pOut)
{
    // The outline is copied into the caller's object, so later changes to it leave the frame
    // alone.
    pOut->Assign(*GetFrameOutline());
    return pOut;
}

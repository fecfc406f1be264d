/*
 * Implements a component that exists through its children. Serialize puts a schema word ahead of
 * the base component's data, and Draw walks m_children twice between PushTransform and
 * PopTransform.
 */
#include "shapes/GroupComponent.h"

#include "model/DrawingPass.h"
#include "shapes/ClassSchemaWord.h"

IMPLEMENT_SERIAL_NAMED(CGroupComponent, CComponent, 1 | VERSIONABLE_SCHEMA, "c60")
IMPLEMENT_COMPONENT_DESCRIPTORS(CGroupComponent, CComponent::GetComponentDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kGroupSchema = 1;

} // namespace

CGroupComponent::CGroupComponent() { DescribeClassProperties(); }

CGroupComponent::CGroupComponent(const CGroupComponent& other) : CComponent(other) { DescribeClassProperties(); }

CGroupComponent::~CGroupComponent() = default;

CComponent* CGroupComponent::Clone() const { return new CGroupComponent(*this); }

void CGroupComponent::Serialize(CArchive& ar)
{
    // The word comes before the base part both in storing and in loading, so the order of these
    // two calls is part of the file format.
    SerializeClassSchemaWord(ar, kGroupSchema);
    CComponent::Serialize(ar);
}

void CGroupComponent::Draw(CDC* pDC)
{
    // A hidden group hides its children too, as none is reached.
    if (!pDC || !IsVisible())
        return;
    CDrawingPassScope pass(pDC);
    PushTransform();
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (CComponent* pChild = m_children[i])
            pChild->DrawShadow(pDC);
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (CComponent* pChild = m_children[i])
            pChild->GetGraphicInterface()->Draw(pDC);
    }
    PopTransform();
}

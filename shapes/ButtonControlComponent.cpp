/*
 * Hosts a system push button that starts with the control id 1 and the caption "Button"; the base
 * class creates its window and reads and writes its record.
 */
#include "shapes/ButtonControlComponent.h"

IMPLEMENT_SERIAL_NAMED(CButtonControlComponent, CChildControlComponent, 1 | VERSIONABLE_SCHEMA, "c3c")
IMPLEMENT_COMPONENT_DESCRIPTORS(CButtonControlComponent, CChildControlComponent::GetClassDescriptorMap(),
                                NoOwnDescriptors)

CButtonControlComponent::CButtonControlComponent() : CChildControlComponent(1)
{
    AddCaption("Button");
    DescribeClassProperties();
}

CButtonControlComponent::CButtonControlComponent(const CButtonControlComponent& other) : CChildControlComponent(other)
{
    DescribeClassProperties();
}

CButtonControlComponent::~CButtonControlComponent() = default;

CComponent* CButtonControlComponent::Clone() const { return new CButtonControlComponent(*this); }

// Calls the short record instead of the base's Serialize, which would also store the control id
// and so change the layout.
void CButtonControlComponent::Serialize(CArchive& ar) { SerializeControlRecord(ar); }

BOOL CButtonControlComponent::CreateControlWindow(HWND hWndParent) { return CreateChildControl(hWndParent, "BUTTON"); }

/*
 * Hosts a Windows edit box in a diagram. It supplies the window class name, and the child control
 * base class creates the window and reads and writes the record.
 */
#include "shapes/EditControlComponent.h"

IMPLEMENT_SERIAL_NAMED(CEditControlComponent, CChildControlComponent, 1 | VERSIONABLE_SCHEMA, "c3b")
IMPLEMENT_COMPONENT_DESCRIPTORS(CEditControlComponent, CChildControlComponent::GetClassDescriptorMap(),
                                NoOwnDescriptors)

CEditControlComponent::CEditControlComponent() : CChildControlComponent(1)
{
    // The caption is added by this constructor alone; a copy relies on the base class's copy
    // constructor.
    AddCaption("Button");
    DescribeClassProperties();
}

CEditControlComponent::CEditControlComponent(const CEditControlComponent& other) : CChildControlComponent(other)
{
    DescribeClassProperties();
}

CEditControlComponent::~CEditControlComponent() = default;

CComponent* CEditControlComponent::Clone() const { return new CEditControlComponent(*this); }

// This class adds no data of its own to the shared control record.
void CEditControlComponent::Serialize(CArchive& ar) { SerializeControlRecord(ar); }

BOOL CEditControlComponent::CreateControlWindow(HWND hWndParent) { return CreateChildControl(hWndParent, "EDIT"); }

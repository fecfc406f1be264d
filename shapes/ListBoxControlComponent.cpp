/*
 * Supplies what is particular to a list box, its window class name and the empty caption of a new
 * control, and leaves its archive record and the making of the window to the child control base.
 */
#include "shapes/ListBoxControlComponent.h"

IMPLEMENT_SERIAL_NAMED(CListBoxControlComponent, CChildControlComponent, 1 | VERSIONABLE_SCHEMA, "c3e")
IMPLEMENT_COMPONENT_DESCRIPTORS(CListBoxControlComponent, CChildControlComponent::GetClassDescriptorMap(),
                                NoOwnDescriptors)

CListBoxControlComponent::CListBoxControlComponent() : CChildControlComponent(1)
{
    // Added for a new control only; the copy constructor makes no such call.
    AddCaption("");
    DescribeClassProperties();
}

CListBoxControlComponent::CListBoxControlComponent(const CListBoxControlComponent& other)
    : CChildControlComponent(other)
{
    DescribeClassProperties();
}

CListBoxControlComponent::~CListBoxControlComponent() = default;

CComponent* CListBoxControlComponent::Clone() const { return new CListBoxControlComponent(*this); }

void CListBoxControlComponent::Serialize(CArchive& ar) { SerializeControlRecord(ar); }

BOOL CListBoxControlComponent::CreateControlWindow(HWND hWndParent)
{
    return CreateChildControl(hWndParent, "LISTBOX");
}

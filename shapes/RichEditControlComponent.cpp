/*
 * Hosts a rich edit window as a child control, leaving the stored record and the making of the
 * window to the base class. Create and CreateControlWindow both load the rich edit library first
 * and fail without it.
 */
#include "shapes/RichEditControlComponent.h"

#include "shapes/RichEditLibrary.h"

IMPLEMENT_SERIAL_NAMED(CRichEditControlComponent, CChildControlComponent, 1 | VERSIONABLE_SCHEMA, "c3d")
IMPLEMENT_COMPONENT_DESCRIPTORS(CRichEditControlComponent, CChildControlComponent::GetClassDescriptorMap(),
                                NoOwnDescriptors)

CRichEditControlComponent::CRichEditControlComponent() : CChildControlComponent(1)
{
    AddCaption("");
    DescribeClassProperties();
}

CRichEditControlComponent::CRichEditControlComponent(const CRichEditControlComponent& other)
    : CChildControlComponent(other)
{
    DescribeClassProperties();
}

CRichEditControlComponent::~CRichEditControlComponent() = default;

CComponent* CRichEditControlComponent::Clone() const { return new CRichEditControlComponent(*this); }

// Reading and writing both go through the base's control record; this class adds no field of its
// own here.
void CRichEditControlComponent::Serialize(CArchive& ar) { SerializeControlRecord(ar); }

BOOL CRichEditControlComponent::Create(const RECT& rect)
{
    if (!LoadRichEditLibrary())
        return FALSE;
    return CChildControlComponent::Create(rect);
}

// A repeated load just raises the DLL's reference count in the process.
BOOL CRichEditControlComponent::CreateControlWindow(HWND hWndParent)
{
    // A component read from a file has never been through Create: the
    // window class comes with the library.
    if (!LoadRichEditLibrary())
        return FALSE;
    return CChildControlComponent::CreateChildControl(hWndParent, "RichEdit20A");
}

/*
 * Creates a system control as the window of a diagram component and stores its data. A concrete
 * class passes its window class name to CreateChildControl, which takes the text from the caption
 * property and the place from the component's bounds. There are two record forms, one with the
 * control id and one without, and a class must read the form it writes.
 */
#include "shapes/ChildControlComponent.h"

#include "framework/Archive.h"
#include "model/PropertyIds.h"
#include "model/StringProperty.h"
#include "shapes/ClassSchemaWord.h"

namespace {
const DWORD kChildControlSchema = 1;
const DWORD kControlSchema = 1;
} // namespace

IMPLEMENT_SERIAL_NAMED(CChildControlComponent, CWindowComponent, 1 | VERSIONABLE_SCHEMA, "c3a")
IMPLEMENT_COMPONENT_DESCRIPTORS(CChildControlComponent, CWindowComponent::GetClassDescriptorMap(), NoOwnDescriptors)

CChildControlComponent::CChildControlComponent() : CChildControlComponent(1) {}

CChildControlComponent::CChildControlComponent(int nControlId) : m_nControlId(nControlId) { DescribeClassProperties(); }

CChildControlComponent::CChildControlComponent(const CChildControlComponent& other)
    : CWindowComponent(other), m_nControlId(1)
{
    DescribeClassProperties();
}

CChildControlComponent::~CChildControlComponent() = default;

CComponent* CChildControlComponent::Clone() const { return new CChildControlComponent(*this); }

void CChildControlComponent::Serialize(CArchive& ar)
{
    CWindowComponent::Serialize(ar);
    SerializeClassSchemaWord(ar, kChildControlSchema);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nControlId);
    } else {
        LONG nControlId;
        ar >> nControlId;
        m_nControlId = nControlId;
    }
}

void CChildControlComponent::SerializeControlRecord(CArchive& ar)
{
    // Begins like Serialize but ends after the schema word, so neither method can read the other's
    // record.
    CWindowComponent::Serialize(ar);
    SerializeClassSchemaWord(ar, kControlSchema);
}

void CChildControlComponent::AddCaption(LPCSTR pszCaption)
{
    CStringProperty caption(PROPID_CAPTION);
    caption.SetText(pszCaption);
    AddProperty(&caption);
}

BOOL CChildControlComponent::CreateChildControl(HWND hWndParent, LPCSTR pszClassName)
{
    // A component has one window at a time; a second request fails and leaves the first alone.
    if (HasControlWindow())
        return FALSE;
    // The handle of a window that went with an earlier parent.
    m_wnd.Detach();
    CString strCaption;
    // A caption that is missing or cannot be read gives a control without text; it does not stop
    // the window from being created.
    try {
        if (!GetStringValue(PROPID_CAPTION, &strCaption))
            strCaption.Empty();
    } catch (CException* e) {
        e->Delete();
        strCaption.Empty();
    }
    RECT r;
    GetBoundsInterface()->GetRect(&r);
    // For a child window the menu argument carries the control id. Bounds of (10, 20, 110, 50)
    // give a window at (10, 20) that is 100 wide and 30 high.
    return m_wnd.CreateEx(0, pszClassName, strCaption, WS_CHILD | WS_DISABLED, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, hWndParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_nControlId)));
}

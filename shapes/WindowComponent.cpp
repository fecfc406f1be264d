/*
 * Ties a component to a live window that follows it on the drawing. The stored rectangle, put
 * through a transform, gives the outlines, while painting moves the window to the component's
 * current bounds in device pixels. Without a live window, or during tracking, a plain rectangle is
 * drawn instead. The window handle can outlive its window, so most paths ask HasControlWindow
 * first. A change of the container's edit mode enables or disables the window.
 */
#include "shapes/WindowComponent.h"

#include <algorithm>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "model/BoolProperty.h"
#include "model/CoordinateRange.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/TransformStack.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/CornerOutline.h"

namespace {

const DWORD kWindowSchema = 1;

// The chain stops at the first descriptor that can't be added and answers false. The two yes/no
// properties share pBooleans as their list of choices.
bool DescribeWindowProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    return AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_TABSTOP, IDS_PROP_TABSTOP, IDS_PROP_TABSTOP_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_HIDDEN, IDS_PROP_HIDDEN, IDS_PROP_HIDDEN_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_TABINDEX, IDS_PROP_TABINDEX, IDS_PROP_TABINDEX_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr);
}

} // namespace

IMPLEMENT_SERIAL_NAMED(CWindowComponent, CComponent, 1 | VERSIONABLE_SCHEMA, "c39")
IMPLEMENT_COMPONENT_DESCRIPTORS(CWindowComponent, CComponent::GetComponentDescriptorMap(), DescribeWindowProperties)

CWindowComponent::CWindowComponent() : m_sink(this)
{
    // An object built for loading skips these defaults. Any other starts as a visible tab stop
    // with tab index -1.
    if (!IsConstructedForLoad()) {
        CLineProperties line(PROPID_LINE);
        AddProperty(&line);
        CBoolProperty tabstop(PROPID_TABSTOP);
        tabstop.SetValue(1);
        AddProperty(&tabstop);
        CNumberProperty tabindex(PROPID_TABINDEX);
        tabindex.SetValue(-1);
        AddProperty(&tabindex);
        CBoolProperty hidden(PROPID_HIDDEN);
        hidden.SetValue(0);
        AddProperty(&hidden);
    }
    DescribeClassProperties();
}

// The sink is bound to the copy, not to other, and the window isn't copied, so two components
// never share one handle.
CWindowComponent::CWindowComponent(const CWindowComponent& other)
    : CComponent(other), m_sink(this), m_rect(other.m_rect)
{
    DescribeClassProperties();
}

CWindowComponent::~CWindowComponent()
{
    // A handle whose window went with its parent must not reach
    // DestroyWindow: the system may have given it to another window.
    if (m_wnd.m_hWnd && !HasControlWindow())
        m_wnd.Detach();
    m_wnd.DestroyWindow();
}

CComponent* CWindowComponent::Clone() const { return new CWindowComponent(*this); }

BOOL CWindowComponent::IsClosedShape() { return TRUE; }

bool CWindowComponent::QueryInterface(const GUID& iid, void** ppOut)
{
    // The sink is a member, so its address is handed out rather than this. A null ppOut just asks
    // whether the interface is supported, and this branch adds no reference.
    if (IsEqualGUID(iid, IID_IPropertyNotifySink)) {
        if (ppOut)
            *ppOut = static_cast<IPropertyNotifySink*>(&m_sink);
        return true;
    }
    return CComponent::QueryInterface(iid, ppOut);
}

void CWindowComponent::Serialize(CArchive& ar)
{
    // Base data, schema word, rectangle: loading relies on the same order.
    CComponent::Serialize(ar);
    SerializeClassSchemaWord(ar, kWindowSchema);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_rect.left) << static_cast<LONG>(m_rect.top) << static_cast<LONG>(m_rect.right)
           << static_cast<LONG>(m_rect.bottom);
    } else {
        LONG left, top, right, bottom;
        ar >> left >> top >> right >> bottom;
        m_rect = ClampRect(RECT{left, top, right, bottom});
    }
}

// ---- Creation and the window ----

BOOL CWindowComponent::Create(const RECT& rect)
{
    // Only the rectangle and the type name are set here; no window is made.
    m_rect = rect;
    return InitTypeName(IDS_TYPE_WINDOW);
}

// Makes no window, so with this version alone DrawShape falls back to the rectangle.
BOOL CWindowComponent::CreateControlWindow(HWND) { return FALSE; }

BOOL CWindowComponent::DestroyControlWindow()
{
    // Having no live window counts as success, so a second call does no harm.
    if (!HasControlWindow())
        return TRUE;
    return m_wnd.DestroyWindow();
}

BOOL CWindowComponent::IsChildWindow(HWND hWnd) { return ::IsChild(m_wnd.m_hWnd, hWnd); }

BOOL CWindowComponent::HasControlWindow() const { return m_wnd.m_hWnd && ::IsWindow(m_wnd.m_hWnd); }

BOOL CWindowComponent::SetFocus()
{
    m_wnd.SetFocus();
    return TRUE;
}

// A missing property reads as 1, so the component then counts as hidden.
BOOL CWindowComponent::IsHidden() { return ReadLongOr(PROPID_HIDDEN, 1) != 0; }

void CWindowComponent::OnPropertyChanged(int nId)
{
    IPropertyContainer* pContainer = GetAncestorPropertyContainer();
    if (!pContainer || nId != PROPID_EDIT_MODE)
        return;
    LONG nEditMode = 0;
    try {
        if (!pContainer->GetLongValue(PROPID_EDIT_MODE, &nEditMode))
            return;
    } catch (CException* e) {
        // A value of the wrong class leaves the window as it is.
        e->Delete();
        return;
    }
    // Edit mode 0 enables the window; any other value disables it and keeps mouse and keyboard
    // input from it.
    if (HasControlWindow())
        m_wnd.EnableWindow(nEditMode == 0);
}

// ---- Drawing ----

void CWindowComponent::DrawShape(CDC* pDC)
{
    RECT r = m_rcBounds;
    if (m_bTracking || !HasControlWindow()) {
        pDC->Rectangle(&r);
        return;
    }
    const BOOL bHidden = IsHidden();
    // Hidden while it moves, so that it never shows at its old place; a
    // component hidden since its last paint loses its window here too.
    m_wnd.ShowWindow(SW_HIDE);
    pDC->LPtoDP(&r);
    // A mapping that turns an axis round still gives the window its size.
    RECT device = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
    // With r.left 300 and r.right 100 the window goes to 100 and is 200 wide. FALSE asks for no
    // repaint, as the window is still hidden.
    m_wnd.MoveWindow(device.left, device.top, device.right - device.left, device.bottom - device.top, FALSE);
    if (!bHidden)
        m_wnd.ShowWindow(SW_SHOW);
}

// ---- Geometry ----

COutline* CWindowComponent::GetBounds(COutline* pOut)
{
    // Uses the component's own transform, where BuildOutline takes the one on top of the current
    // stack.
    SetCornerOutline(*pOut, m_rect, GetTransform());
    return pOut;
}

void CWindowComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    CTransform top;
    CTransformStack::Current().Top(&top);
    SetCornerOutline(*pOutline, m_rect, &top);
}

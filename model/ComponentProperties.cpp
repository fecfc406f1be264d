// The property list of a component and its IPropertyContainer: values are
// found by the id they own, read typed, as VARIANTs or as text, and changed
// only on clones that are stored again through the pool.
#include "model/Component.h"

#include "framework/Exception.h"
#include "model/EngineGuids.h"
#include "model/OleValue.h"
#include "model/Property.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/PropertyPool.h"
#include "model/PropertyText.h"

namespace {

// The group container of a value, or null for a scalar.
IPropertyContainer* GroupOf(CProperty* pValue)
{
    IPropertyContainer* pContainer = nullptr;
    // QueryInterface is tested as a plain truth value here, non-zero meaning success, so it must
    // not be read as a COM HRESULT, where S_OK is zero.
    if (pValue && pValue->QueryInterface(IID_IPropertyContainer, reinterpret_cast<void**>(&pContainer)))
        return pContainer;
    return nullptr;
}

// Holds a reference on a group's container for the length of a call.
class CContainerRef {
public:
    // Takes a reference of its own and the destructor gives back exactly that one, so the caller's
    // count is unchanged afterwards. Copying is deleted because a copy would release a second time
    // without having added.
    explicit CContainerRef(IPropertyContainer* pContainer) : m_pContainer(pContainer) { AddRefInterface(m_pContainer); }
    ~CContainerRef() { ReleaseInterface(m_pContainer); }
    CContainerRef(const CContainerRef&) = delete;
    CContainerRef& operator=(const CContainerRef&) = delete;
    IPropertyContainer* operator->() const { return m_pContainer; }

private:
    IPropertyContainer* m_pContainer;
};

} // namespace

// ---- The list ----

CProperty* CComponent::FindProperty(int nId, BOOL bSearchParents)
{
    // The first value that owns the id wins, and since InsertAtHead puts values in front, the
    // latest inserted is asked first. The value found may be a group whose own id differs from
    // nId. The pointer is the list's: no reference is added for the caller.
    for (CProperty* pValue : m_properties) {
        if (pValue->OwnsId(nId))
            return pValue;
    }
    // Parents are asked only after the component's own list has no owner for the id, so the
    // nearest value hides those further up.
    if (bSearchParents && m_pParent)
        return m_pParent->FindProperty(nId, bSearchParents);
    return nullptr;
}

CProperty* CComponent::GetPropertyValueAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_properties.size()))
        return nullptr;
    return m_properties[static_cast<size_t>(nIndex)];
}

// Compares the value's own id, where FindProperty asks OwnsId. An id inside a group therefore
// gives -1 here although FindProperty finds the group, so SetProperty and RemoveProperty work on
// whole values only.
int CComponent::FindEntry(int nId) const
{
    for (size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i]->GetId() == nId)
            return static_cast<int>(i);
    }
    return -1;
}

// The list takes over the caller's reference, such as the one Intern returns, and gives it up
// later in RemoveProperty, SetProperty or ReleaseAllProperties.
void CComponent::InsertAtHead(CProperty* pReferenced)
{
    m_properties.insert(m_properties.begin(), pReferenced);
    NoteValueChanged(pReferenced);
}

// Puts back to -1 the states that depend on the value; null stands for any value and resets both.
// A value that owns PROPID_VISIBLE but not PROPID_SHADOW resets m_nVisibleState and returns before
// the shadow state and the bounds are touched.
void CComponent::NoteValueChanged(const CProperty* pValue)
{
    if (!pValue || pValue->OwnsId(PROPID_VISIBLE) || pValue->OwnsId(PROPID_LAYER_FLAGS))
        m_nVisibleState = -1;
    if (pValue && !pValue->OwnsId(PROPID_SHADOW))
        return;
    m_nShadowState = -1;
    NoteBoundsChangedQuietly();
}

void CComponent::ReleaseAllProperties()
{
    // The list is emptied by the swap before the first Release, so whatever runs during a release
    // finds no half-released entries in m_properties.
    decltype(m_properties) values;
    values.swap(m_properties);
    for (CProperty* pValue : values)
        pValue->Release();
    NoteValueChanged(nullptr);
}

CPropertyDescriptor* CComponent::GetPropertyDescriptor(int nIndex)
{
    // Null outside 0 .. count - 1, the count itself included.
    return GetDescriptorMap()->GetDescriptorAt(nIndex);
}

BOOL CComponent::GetPropertyInto(int nId, CProperty* pValue)
{
    CProperty* pFound = FindProperty(nId, FALSE);
    if (!pFound || !pValue)
        return FALSE;
    // For an id inside a group, pFound is the group, so the whole group is assigned and not the
    // one member.
    pValue->Assign(pFound, 0xFFFF);
    return TRUE;
}

BOOL CComponent::SetProperty(const CProperty* pValue, int nMask)
{
    if (!pValue)
        return FALSE;
    const int nEntry = FindEntry(pValue->GetId());
    if (nEntry < 0)
        return FALSE;
    // The slot is written only after Assign and Intern have succeeded: if either throws, the list
    // keeps its old value and the unique_ptr frees the clone.
    CProperty*& slot = m_properties[static_cast<size_t>(nEntry)];
    std::unique_ptr<CProperty> clone(slot->Clone());
    clone->Assign(pValue, nMask);
    CProperty* pPooled = GetPropertyPool()->Intern(clone.get());
    // The old value is released only after Intern has returned and the slot is filled. If the pool
    // answers with the same object, releasing first could destroy it while the list still needs
    // it.
    CProperty* pOld = slot;
    slot = pPooled;
    pOld->Release();
    clone.reset();
    NoteValueChanged(pPooled);
    OnPropertyValueChanged(pPooled);
    return TRUE;
}

BOOL CComponent::SetWholeProperty(const CProperty* pValue) { return SetProperty(pValue, 0xFFFF); }

BOOL CComponent::AddProperty(const CProperty* pValue)
{
    // FindProperty goes by ownership, so a value is also refused when a group in the list already
    // covers its id.
    if (!pValue || FindProperty(pValue->GetId(), FALSE))
        return FALSE;
    InsertAtHead(GetPropertyPool()->Intern(pValue));
    return TRUE;
}

void CComponent::PutProperty(const CProperty* pValue)
{
    // With null ruled out first, FALSE from SetProperty can only mean that no entry has exactly
    // this id, and the value is then inserted.
    if (!pValue || SetProperty(pValue, 0xFFFF))
        return;
    InsertAtHead(GetPropertyPool()->Intern(pValue));
}

BOOL CComponent::RemoveProperty(int nId)
{
    const int nEntry = FindEntry(nId);
    if (nEntry < 0)
        return FALSE;
    CProperty* pValue = m_properties[static_cast<size_t>(nEntry)];
    m_properties.erase(m_properties.begin() + nEntry);
    // NoteValueChanged still asks the value which ids it owns, so the list's reference must be
    // released after it.
    NoteValueChanged(pValue);
    pValue->Release();
    return TRUE;
}

void CComponent::SetProperties(CPropertyValueList* pValues)
{
    if (!pValues)
        return;
    // Values without an entry in the list are skipped, not added, because the result of
    // SetProperty is ignored.
    for (int i = 0; i < pValues->GetSize(); ++i)
        SetProperty((*pValues)[i], 0xFFFF);
}

// Exchanges each value for what the pool now returns for it, here and in all descendants. As in
// SetProperty, the new reference is held before the old one is released. Neither NoteValueChanged
// nor OnPropertyValueChanged is called.
void CComponent::ReinternProperties()
{
    for (CProperty*& slot : m_properties) {
        CProperty* pPooled = GetPropertyPool()->Intern(slot);
        CProperty* pOld = slot;
        slot = pPooled;
        pOld->Release();
    }
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->ReinternProperties();
    }
}

IPropertyContainer* CComponent::GetAncestorPropertyContainer()
{
    // The search starts at the parent, so the component's own container is not a candidate; the
    // nearest ancestor that answers is returned.
    for (CComponent* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent) {
        IPropertyContainer* pContainer = nullptr;
        if (pAncestor->QueryInterface(IID_IPropertyContainer, reinterpret_cast<void**>(&pContainer)))
            return pContainer;
    }
    return nullptr;
}

// SetProperty calls this once the new value is in its slot and the states are reset; inserting or
// removing a value does not.
void CComponent::OnPropertyValueChanged(CProperty*) {}
void CComponent::OnPropertyChanged(int) {}

// ---- Typed access ----

template <class FGroup, class FScalar>
BOOL CComponent::TypedGet(int nId, FGroup group, FScalar scalar)
{
    CProperty* pValue = FindProperty(nId, FALSE);
    if (!pValue)
        return FALSE;
    // A group numbers its members from its own id: with a group of id 100, asking for 103 passes 3
    // and asking for 100 passes 0. The group's answer is the result, while a scalar that does not
    // throw counts as read.
    if (IPropertyContainer* pContainer = GroupOf(pValue)) {
        CContainerRef held(pContainer);
        return group(pContainer, nId - pValue->GetId());
    }
    scalar(pValue);
    return TRUE;
}

template <class FGroup, class FScalar>
BOOL CComponent::TypedSet(int nId, FGroup group, FScalar scalar)
{
    CProperty* pValue = FindProperty(nId, FALSE);
    if (!pValue)
        return FALSE;
    // A conversion error leaves the list as it is; the clone goes with the
    // exception.
    std::unique_ptr<CProperty> clone(pValue->Clone());
    // The container comes from the clone, not from the value in the list, so a group that refuses
    // the change leaves the list untouched. No CContainerRef is needed, as the unique_ptr keeps
    // the clone alive until the return.
    if (IPropertyContainer* pContainer = GroupOf(clone.get())) {
        if (!group(pContainer, nId - clone->GetId()))
            return FALSE;
    } else {
        scalar(clone.get());
    }
    // The clone carries the owner's id even when nId named a group's member, so SetProperty finds
    // the entry and replaces the whole value.
    return SetProperty(clone.get(), 0xFFFF);
}

BOOL CComponent::GetReservedValue(int nId, LONG* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetReservedValue(nSub, pOut); },
        [=](CProperty* p) { p->GetReservedValue(pOut); });
}

BOOL CComponent::GetColorValue(int nId, DWORD* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetColorValue(nSub, pOut); },
        [=](CProperty* p) { p->GetColorValue(pOut); });
}

BOOL CComponent::GetScalarValue(int nId, LONG* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetScalarValue(nSub, pOut); },
        [=](CProperty* p) { p->GetScalarValue(pOut); });
}

BOOL CComponent::GetLongValue(int nId, LONG* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetLongValue(nSub, pOut); },
        [=](CProperty* p) { p->GetLongValue(pOut); });
}

BOOL CComponent::GetStringValue(int nId, CString* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetStringValue(nSub, pOut); },
        [=](CProperty* p) { p->GetText(pOut); });
}

BOOL CComponent::SetReservedValue(int nId, LONG value)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetReservedValue(nSub, value); },
        [=](CProperty* p) { p->SetReservedValue(value); });
}

BOOL CComponent::SetColorValue(int nId, DWORD value)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetColorValue(nSub, value); },
        [=](CProperty* p) { p->SetColorValue(value); });
}

BOOL CComponent::SetScalarValue(int nId, LONG value)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetScalarValue(nSub, value); },
        [=](CProperty* p) { p->SetScalarValue(value); });
}

BOOL CComponent::SetLongValue(int nId, LONG value)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetLongValue(nSub, value); },
        [=](CProperty* p) { p->SetLongValue(value); });
}

BOOL CComponent::SetStringValue(int nId, LPCSTR pszValue)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetStringValue(nSub, pszValue); },
        [=](CProperty* p) { p->SetText(pszValue); });
}

LONG CComponent::ReadLongOr(int nId, LONG fallback)
{
    LONG value = fallback;
    try {
        // The fallback is assigned again because a group may have written to value before
        // answering FALSE.
        if (!GetLongValue(nId, &value))
            value = fallback;
    } catch (CException* e) {
        // A value of the wrong class (a damaged file) reads as the fallback.
        e->Delete();
        value = fallback;
    }
    return value;
}

DWORD CComponent::ReadColorOr(int nId, DWORD fallback)
{
    DWORD value = fallback;
    try {
        if (!GetColorValue(nId, &value))
            value = fallback;
    } catch (CException* e) {
        // The exception is caught by pointer, so it has to be disposed of here. Exceptions of
        // other types pass through to the caller.
        e->Delete();
        value = fallback;
    }
    return value;
}

// ---- VARIANT and text access ----

BOOL CComponent::GetValue(int nId, VARIANT* pOut)
{
    return TypedGet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->GetValue(nSub, pOut); },
        [=](CProperty* p) { p->GetVariant(pOut); });
}

BOOL CComponent::SetValue(int nId, const VARIANT* pValue)
{
    return TypedSet(
        nId, [=](IPropertyContainer* p, int nSub) { return p->SetValue(nSub, pValue); },
        [=](CProperty* p) { p->SetVariant(pValue); });
}

BOOL CComponent::GetGroupInterface(int nId, IPropertyContainer** ppOut)
{
    if (ppOut)
        *ppOut = nullptr;
    CProperty* pValue = FindProperty(nId, FALSE);
    // Only the group's own id is accepted: a member's id finds the group too, but answers FALSE.
    // With a null ppOut the call merely tells whether the id names a group.
    if (!pValue || pValue->GetId() != nId)
        return FALSE;
    IPropertyContainer* pContainer = GroupOf(pValue);
    if (!pContainer)
        return FALSE;
    if (ppOut)
        *ppOut = pContainer;
    return TRUE;
}

BOOL CComponent::GetValueText(int nId, BSTR* pOut)
{
    if (CPropertyDescriptor* pDescriptor = GetDescriptorMap()->FindDescriptor(nId)) {
        CVariantGuard value;
        // When there is no value or it does not convert to text, control falls through to the
        // group below; a scalar then ends with FALSE.
        if (GetValue(nId, value.Ptr()) && DescriptorValueToText(pDescriptor, value.Ptr(), pOut))
            return TRUE;
    }
    CProperty* pValue = FindProperty(nId, FALSE);
    if (IPropertyContainer* pContainer = GroupOf(pValue)) {
        CContainerRef held(pContainer);
        return pContainer->GetValueText(nId - pValue->GetId(), pOut);
    }
    return FALSE;
}

BOOL CComponent::SetValueText(int nId, LPCWSTR pszText)
{
    if (CPropertyDescriptor* pDescriptor = GetDescriptorMap()->FindDescriptor(nId)) {
        CVariantGuard current;
        // The value read is not used further; the read only establishes that the component has
        // one. Once it succeeds, the descriptor decides the outcome and the group path below is
        // not tried.
        if (GetValue(nId, current.Ptr())) {
            // Only plain values take text; a choice or colour answers the
            // read and changes nothing.
            if (pDescriptor->GetFlags() != PROPFLAG_PLAIN)
                return TRUE;
            CVariantGuard converted;
            // A text that does not convert is an edit that did not happen.
            if (!TextToVariant(pszText, pDescriptor->GetVarType(), converted.Ptr()))
                return FALSE;
            return SetValue(nId, converted.Ptr());
        }
    }
    CProperty* pValue = FindProperty(nId, FALSE);
    // GroupOf accepts null, so an id that nothing owns ends in the FALSE below, and pValue is used
    // only where a container was found.
    if (IPropertyContainer* pContainer = GroupOf(pValue)) {
        CContainerRef held(pContainer);
        return pContainer->SetValueText(nId - pValue->GetId(), pszText);
    }
    return FALSE;
}

// ---- Descriptor lookups ----

int CComponent::GetPropertyCount() { return GetDescriptorMap()->GetCount(); }
CPropertyDescriptor* CComponent::GetDescriptorAt(int nIndex) { return GetDescriptorMap()->GetDescriptorAt(nIndex); }
CPropertyDescriptor* CComponent::FindDescriptor(int nId) { return GetDescriptorMap()->FindDescriptor(nId); }

CPropertyDescriptor* CComponent::FindDescriptorByName(LPCWSTR pszName)
{
    return GetDescriptorMap()->FindDescriptorByName(pszName);
}

BOOL CComponent::ReservedQuery(int, void** ppOut)
{
    if (ppOut)
        *ppOut = nullptr;
    return FALSE;
}

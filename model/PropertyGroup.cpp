/*
 * Lets a property value made of several fields be read and written one field at a time by sub id.
 * A lookup in the descriptor map gives an entry with a descriptor, which tells how the field is
 * presented, and an accessor, which moves the data. The text calls are built on GetValue and
 * SetValue, with a conversion in between. Identity and lifetime are passed to the CProperty side
 * of the same object, so both sides share one reference count.
 */
#include "model/PropertyGroup.h"

#include "model/DescriptorMap.h"
#include "model/EngineGuids.h"
#include "model/LVPropCvtException.h"
#include "model/OleValue.h"
#include "model/Property.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyText.h"

// The conversion mode is passed to reads and writes alike, so SetValue expects the VARIANT type
// that GetValue produces.
CPropertyGroup::CPropertyGroup(int nCount, BOOL bFullConversions)
    : m_nCount(nCount), m_bFullConversions(bFullConversions)
{}

CPropertyGroup::CPropertyGroup(const CPropertyGroup& other)
    : TInterfacePair<IPropertyContainer>(), m_nCount(other.m_nCount), m_bFullConversions(other.m_bFullConversions)
{}

CPropertyGroup::~CPropertyGroup() = default;

// Casts across to the value side of the object; the answer is null when the concrete class is not
// also a CProperty.
CProperty* CPropertyGroup::GetGroupProperty() { return dynamic_cast<CProperty*>(this); }

bool CPropertyGroup::QueryInterface(const GUID& iid, void** ppOut)
{
    // Container ids are answered here without needing a value side; other ids go to CProperty, so
    // they give the same pointers from either side.
    if (IsEqualGUID(iid, IID_IPropertyContainer) || IsEqualGUID(iid, IID_IPropertyContainer2)) {
        if (ppOut)
            *ppOut = GetPropertyContainer();
        return true;
    }
    CProperty* pValue = GetGroupProperty();
    if (!pValue) {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    return pValue->QueryInterface(iid, ppOut);
}

LONG CPropertyGroup::AddRef()
{
    CProperty* pValue = GetGroupProperty();
    // Without a value side there is no count to keep: the constant 1 says the object is still
    // alive, and Release destroys nothing.
    return pValue ? pValue->AddRef() : 1;
}

LONG CPropertyGroup::Release()
{
    CProperty* pValue = GetGroupProperty();
    return pValue ? pValue->Release() : 1;
}

int CPropertyGroup::GetPropertyCount() { return GetDescriptorMap()->GetCount(); }

CPropertyDescriptor* CPropertyGroup::GetDescriptorAt(int nIndex) { return GetDescriptorMap()->GetDescriptorAt(nIndex); }

CPropertyDescriptor* CPropertyGroup::FindDescriptor(int nSubId) { return GetDescriptorMap()->FindDescriptor(nSubId); }

CPropertyDescriptor* CPropertyGroup::FindDescriptorByName(LPCWSTR pszName)
{
    return GetDescriptorMap()->FindDescriptorByName(pszName);
}

BOOL CPropertyGroup::ReservedQuery(int, void** ppOut)
{
    if (ppOut)
        *ppOut = nullptr;
    return FALSE;
}

BOOL CPropertyGroup::GetGroupInterface(int, IPropertyContainer** ppOut)
{
    if (ppOut)
        *ppOut = nullptr;
    return FALSE;
}

const CDescriptorMapValue* CPropertyGroup::LookupEntry(int nSubId) { return GetDescriptorMap()->Lookup(nSubId); }

BOOL CPropertyGroup::GetValue(int nSubId, VARIANT* pOut)
{
    const CDescriptorMapValue* pEntry = LookupEntry(nSubId);
    if (!pEntry || !pEntry->GetAccessor() || !pOut)
        return FALSE;
    // Read overwrites the output without freeing it, so the caller must pass a VARIANT that owns
    // nothing. On FALSE the output is untouched.
    pEntry->GetAccessor()->Read(*this, pOut, m_bFullConversions);
    return TRUE;
}

BOOL CPropertyGroup::SetValue(int nSubId, const VARIANT* pValue)
{
    const CDescriptorMapValue* pEntry = LookupEntry(nSubId);
    if (!pEntry || !pEntry->GetAccessor())
        return FALSE;
    // TRUE tells that the sub id has an accessor, not that the field changed: a null value or one
    // of another type leaves the field alone. Callers must bring the value to the field's type
    // first, as SetValueText does.
    if (pValue)
        pEntry->GetAccessor()->Write(*this, *pValue, m_bFullConversions);
    return TRUE;
}

BOOL CPropertyGroup::GetValueText(int nSubId, BSTR* pOut)
{
    const CDescriptorMapValue* pEntry = LookupEntry(nSubId);
    if (!pEntry || !pEntry->GetDescriptor() || !pOut)
        return FALSE;
    // The guard frees what the read allocates, such as the BSTR of a text field, on each way out.
    CVariantGuard value;
    if (!GetValue(nSubId, value.Ptr()))
        return FALSE;
    return DescriptorValueToText(pEntry->GetDescriptor(), value.Ptr(), pOut);
}

BOOL CPropertyGroup::SetValueText(int nSubId, LPCWSTR pszText)
{
    const CDescriptorMapValue* pEntry = LookupEntry(nSubId);
    if (!pEntry || !pEntry->GetDescriptor())
        return FALSE;
    CVariantGuard current;
    // The read doubles as the test for an accessor: once it has succeeded, the accessor can be
    // used below without a null check.
    const BOOL bRead = GetValue(nSubId, current.Ptr());
    const CPropertyDescriptor* pDescriptor = pEntry->GetDescriptor();
    // The flags are compared as a whole, so 1 passes but 3 (plain and colour) does not. For fields
    // that are not plain the text is ignored and the answer is just whether the field could be
    // read.
    if (pDescriptor->GetFlags() != PROPFLAG_PLAIN || !bRead)
        return bRead;

    // A text that does not convert to the descriptor's type is an edit that
    // did not happen: it is refused, not answered with the read's success.
    CVariantGuard converted;
    if (!TextToVariant(pszText, pDescriptor->GetVarType(), converted.Ptr()))
        return FALSE;
    // The descriptor may name a wider or different type than the field (an
    // int field described as VT_INT); the accessor takes only its own type,
    // so the text is brought to that type before it is set.
    const VARTYPE vtField = pEntry->GetAccessor()->GetVarType(m_bFullConversions);
    // For a LONG field described as VT_INT, the text "12" becomes a VT_INT 12 and is then changed
    // in place to VT_I4, which Write accepts. The thread locale governs this step, and a failed
    // change leaves the field as it was.
    if (converted.Get().vt != vtField &&
        FAILED(VariantChangeTypeEx(converted.Ptr(), converted.Ptr(), GetThreadLocale(), 0, vtField)))
        return FALSE;
    return SetValue(nSubId, converted.Ptr());
}

// Answers FALSE for a sub id out of range and raises the conversion exception for one in range, so
// callers must be ready for both. It never answers TRUE.
BOOL CPropertyGroup::RefuseTypedAccess(int nSubId) const
{
    if (!IsSubIdInRange(nSubId))
        return FALSE;
    ThrowPropCvtException();
}

// These typed calls ignore their value or output argument, so an output variable keeps its old
// content.
BOOL CPropertyGroup::GetReservedValue(int nSubId, LONG*) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::GetColorValue(int nSubId, DWORD*) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::GetScalarValue(int nSubId, LONG*) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::GetLongValue(int nSubId, LONG*) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::GetStringValue(int nSubId, CString*) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::SetReservedValue(int nSubId, LONG) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::SetColorValue(int nSubId, DWORD) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::SetScalarValue(int nSubId, LONG) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::SetLongValue(int nSubId, LONG) { return RefuseTypedAccess(nSubId); }
BOOL CPropertyGroup::SetStringValue(int nSubId, LPCSTR) { return RefuseTypedAccess(nSubId); }

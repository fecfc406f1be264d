/*
 * Gives every property value its base behaviour: identity, reference count, id and serialised
 * form. A bare value knows only its id, so copying, assigning, comparing and storing deal with
 * that alone, and derived classes override these to add their own data. The typed slots raise a
 * conversion error by default, which lets a value class implement just the kinds it serves. Group
 * values are reached through AsPropertyGroup, which leads a query to their container.
 */
#include "model/Property.h"

#include "framework/Archive.h"
#include "model/EngineGuids.h"
#include "model/LVPropCvtException.h"
#include "model/PropertyGroup.h"
#include "model/ValueHash.h"

IMPLEMENT_SERIAL_NAMED(CProperty, CObject, VERSIONABLE_SCHEMA | 1, "c50")

CProperty::CProperty(int nId) : m_nId(nId), m_nRefCount(0) {}

// The count starts at 0 rather than being copied, because nobody holds the new object yet.
CProperty::CProperty(const CProperty& other) : CObject(), m_nId(other.m_nId), m_nRefCount(0) {}

CProperty::~CProperty() = default;

bool CProperty::QueryInterface(const GUID& iid, void** ppOut)
{
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IEngineObject)) {
        // The cast to the exact base must come before the conversion to void*, since base
        // subobjects can lie at different addresses.
        pFound = static_cast<IEngineObject*>(this);
    } else if (IsEqualGUID(iid, IID_IEngineObject2)) {
        pFound = static_cast<IRefCount*>(this);
    } else if (IsEqualGUID(iid, IID_IPropertyContainer) || IsEqualGUID(iid, IID_IPropertyContainer2)) {
        if (CPropertyGroup* pGroup = AsPropertyGroup())
            pFound = pGroup->GetPropertyContainer();
    }
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

CPropertyGroup* CProperty::AsPropertyGroup() { return dynamic_cast<CPropertyGroup*>(this); }

LONG CProperty::AddRef() { return ++m_nRefCount; }

LONG CProperty::Release()
{
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

void CProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(1) << static_cast<LONG>(m_nId);
    } else {
        LONG nSchema = 0;
        LONG nId = 0;
        // Reads in the order of storing: the leading LONG has to be consumed so that the second
        // read lands on the id.
        ar >> nSchema >> nId;
        m_nId = static_cast<int>(nId);
    }
}

BOOL CProperty::OwnsId(int nId) const { return nId == m_nId; }

CProperty* CProperty::Clone() const { return new CProperty(*this); }

void CProperty::Assign(const CProperty* pOther, int)
{
    if (pOther)
        m_nId = pOther->m_nId;
}

BOOL CProperty::IsEqual(const CProperty* pOther) const { return pOther && pOther->m_nId == m_nId; }

// A value of this bare class equals any value with its id; the pool keeps
// such values apart (see CPropertyPool), so the class is part of every hash.
DWORD CProperty::HashValue() const { return CValueHash().AddPointer(GetRuntimeClass()).Add(m_nId).Get(); }

// Compares the runtime class exactly, so a value of a derived class does not match one of its
// base.
bool CProperty::IsSameClass(const CProperty* pOther) const
{
    return pOther && pOther->GetRuntimeClass() == GetRuntimeClass();
}

// The text pair forwards to virtual slots, so a class that overrides GetText and SetText gets
// ToText and FromText as well.
void CProperty::ToText(CString* pOut) const { GetText(pOut); }
void CProperty::FromText(LPCSTR pszText) { SetText(pszText); }

void CProperty::GetVariant(VARIANT*) const { ThrowPropCvtException(); }
void CProperty::GetReservedValue(LONG*) const { ThrowPropCvtException(); }
void CProperty::GetColorValue(DWORD*) const { ThrowPropCvtException(); }
void CProperty::GetScalarValue(LONG*) const { ThrowPropCvtException(); }
void CProperty::GetLongValue(LONG*) const { ThrowPropCvtException(); }
void CProperty::GetText(CString*) const { ThrowPropCvtException(); }
void CProperty::SetVariant(const VARIANT*) { ThrowPropCvtException(); }
void CProperty::SetReservedValue(LONG) { ThrowPropCvtException(); }
void CProperty::SetColorValue(DWORD) { ThrowPropCvtException(); }
void CProperty::SetScalarValue(LONG) { ThrowPropCvtException(); }
void CProperty::SetLongValue(LONG) { ThrowPropCvtException(); }
void CProperty::SetText(LPCSTR) { ThrowPropCvtException(); }

CArchive& ArchiveReadProperty(CArchive& ar, CProperty*& pValue)
{
    pValue = static_cast<CProperty*>(ar.ReadObject(RUNTIME_CLASS(CProperty)));
    return ar;
}

/*
 * Holds the fixed facts about one property and hands them out under COM-style ownership. Texts are
 * copied on the way in and again on the way out, while the choice list is shared by reference
 * count. The value type is not a constructor argument: it stays VT_EMPTY until SetVarType is
 * called.
 */
#include "model/PropertyDescriptor.h"

#include "model/EngineGuids.h"
#include "model/PropertyEnumList.h"

CPropertyDescriptor::CPropertyDescriptor(int nId, LPCWSTR pszName, LPCWSTR pszDescription, int nFlags,
                                         CPropertyEnumList* pEnumList)
    : m_nFlags(nFlags), m_nId(nId), m_name(pszName ? SysAllocString(pszName) : nullptr),
      m_description(pszDescription ? SysAllocString(pszDescription) : nullptr), m_pEnumList(pEnumList)
{
    // The list is held by a plain pointer, so this reference is taken by hand and given back in
    // the destructor.
    if (m_pEnumList)
        m_pEnumList->AddRef();
}

CPropertyDescriptor::~CPropertyDescriptor()
{
    if (m_pEnumList)
        m_pEnumList->Release();
}

bool CPropertyDescriptor::QueryInterface(const GUID& iid, void** ppOut)
{
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IPropertyDescriptor) || IsEqualGUID(iid, IID_IEngineObject))
        pFound = static_cast<IEngineObject*>(this);
    else if (IsEqualGUID(iid, IID_IEngineObject2))
        pFound = static_cast<IRefCount*>(this);
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

LONG CPropertyDescriptor::AddRef() { return ++m_nRefCount; }

LONG CPropertyDescriptor::Release()
{
    const LONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

int CPropertyDescriptor::GetId() const { return m_nId; }
VARTYPE CPropertyDescriptor::GetVarType() const { return m_vt; }
int CPropertyDescriptor::GetFlags() const { return m_nFlags; }
int CPropertyDescriptor::GetTag() const { return m_nTag; }
void CPropertyDescriptor::SetVarType(VARTYPE vt) { m_vt = vt; }

// Copies by stored length, not up to the first null character, so embedded nulls survive.
static BSTR CopyBstr(BSTR bstr) { return bstr ? SysAllocStringLen(bstr, SysStringLen(bstr)) : nullptr; }

BSTR CPropertyDescriptor::GetName() const { return CopyBstr(m_name.Get()); }
BSTR CPropertyDescriptor::GetDescription() const { return CopyBstr(m_description.Get()); }

CPropertyEnumList* CPropertyDescriptor::GetEnumList() const
{
    // The added reference belongs to the caller, who must release it; PeekEnumList serves callers
    // that only look.
    if (m_pEnumList)
        m_pEnumList->AddRef();
    return m_pEnumList;
}

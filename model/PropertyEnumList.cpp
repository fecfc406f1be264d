/*
 * Keeps the choices of a property in two parallel vectors, one of values and one of texts, joined
 * by index. Add is the one place where they grow, and it appends to both, so a check against the
 * value count also covers the texts. The list owns deep copies of its values and releases them
 * when the last reference goes.
 */
#include "model/PropertyEnumList.h"

#include "model/EngineGuids.h"

CPropertyEnumList::CPropertyEnumList() = default;

CPropertyEnumList::~CPropertyEnumList()
{
    // VARIANT has no destructor, so strings and objects held by the values must be freed here
    // before the vector goes.
    for (VARIANT& value : m_values)
        VariantClear(&value);
}

bool CPropertyEnumList::QueryInterface(const GUID& iid, void** ppOut)
{
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IPropertyEnumList) || IsEqualGUID(iid, IID_IEngineObject))
        pFound = static_cast<IEngineObject*>(this);
    else if (IsEqualGUID(iid, IID_IEngineObject2))
        pFound = static_cast<IRefCount*>(this);
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

LONG CPropertyEnumList::AddRef() { return ++m_nRefCount; }

LONG CPropertyEnumList::Release()
{
    const LONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

bool CPropertyEnumList::IsIndexValid(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_values.size());
}

int CPropertyEnumList::GetCount() const { return static_cast<int>(m_values.size()); }

void CPropertyEnumList::GetValue(int nIndex, VARIANT* pOut) const
{
    if (!IsIndexValid(nIndex) || !pOut)
        return;
    // The caller must pass an initialised VARIANT, because clearing reads its type to decide what
    // to free.
    VariantClear(pOut);
    VariantCopy(pOut, const_cast<VARIANT*>(&m_values[static_cast<size_t>(nIndex)]));
}

void CPropertyEnumList::SetValue(int nIndex, const VARIANT* pValue)
{
    if (!IsIndexValid(nIndex) || !pValue)
        return;
    // VariantCopy frees the old value of the entry before it stores the new one.
    VariantCopy(&m_values[static_cast<size_t>(nIndex)], const_cast<VARIANT*>(pValue));
}

void CPropertyEnumList::GetText(int nIndex, BSTR* pOut) const
{
    if (!pOut)
        return;
    if (!IsIndexValid(nIndex)) {
        *pOut = nullptr;
        return;
    }
    const std::wstring& text = m_texts[static_cast<size_t>(nIndex)];
    *pOut = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
}

void CPropertyEnumList::SetText(int nIndex, LPCWSTR pszText)
{
    if (IsIndexValid(nIndex))
        m_texts[static_cast<size_t>(nIndex)] = pszText ? pszText : L"";
}

void CPropertyEnumList::Add(const VARIANT* pValue, LPCWSTR pszText)
{
    VARIANT copy;
    VariantInit(&copy);
    if (pValue)
        VariantCopy(&copy, const_cast<VARIANT*>(pValue));
    // The vector takes the bits of the copy and with them its ownership, so the local must not be
    // cleared afterwards. A null pValue adds an empty value.
    m_values.push_back(copy);
    m_texts.push_back(pszText ? pszText : L"");
}

// The pointer leads into the vector, so a later Add may invalidate it.
const VARIANT* CPropertyEnumList::PeekValue(int nIndex) const
{
    return IsIndexValid(nIndex) ? &m_values[static_cast<size_t>(nIndex)] : nullptr;
}

CPropertyEnumList* CreateBooleanEnumList()
{
    // Returned with a count of 0: the caller must take a reference, and its Release then destroys
    // the list unless others hold it.
    CPropertyEnumList* pList = new CPropertyEnumList;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    pList->Add(&value, L"True");
    // One local serves both entries, since Add copies it and a VT_BOOL owns nothing to free. True
    // ends up at index 0 and false at index 1.
    value.boolVal = VARIANT_FALSE;
    pList->Add(&value, L"False");
    return pList;
}

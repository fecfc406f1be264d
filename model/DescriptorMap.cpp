/*
 * Keeps property descriptors by id, each entry holding a reference on its descriptor and its own
 * copy of the accessor. Entries are added through SetAt, also by CopyFrom, so copied maps share
 * descriptors but not accessors. Lookups add no reference, and an entry pointer is good only until
 * that entry is replaced or removed.
 */
#include "model/DescriptorMap.h"

#include <cwchar>
#include <iterator>

#include "model/PropertyDescriptor.h"

CDescriptorMapValue::CDescriptorMapValue(CPropertyDescriptor* pDescriptor, const CPropertyAccessor* pAccessor)
    : m_pDescriptor(pDescriptor), m_pAccessor(pAccessor ? new CPropertyAccessor(*pAccessor) : nullptr)
{
    if (m_pDescriptor)
        m_pDescriptor->AddRef();
}

// Delegating gives the copy its own reference and accessor, which SetAt needs when it copies its
// local value into the map.
CDescriptorMapValue::CDescriptorMapValue(const CDescriptorMapValue& other)
    : CDescriptorMapValue(other.m_pDescriptor, other.m_pAccessor.get())
{}

CDescriptorMapValue::~CDescriptorMapValue()
{
    if (m_pDescriptor)
        m_pDescriptor->Release();
}

const CDescriptorMapValue* CDescriptorMap::Lookup(int nId) const
{
    const auto it = m_entries.find(nId);
    return it == m_entries.end() ? nullptr : &it->second;
}

const CDescriptorMapValue* CDescriptorMap::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    // Steps through the map from its start: with ids 3, 7 and 9, index 1 gives the entry of 7.
    return &std::next(m_entries.begin(), nIndex)->second;
}

CPropertyDescriptor* CDescriptorMap::FindDescriptor(int nId) const
{
    const CDescriptorMapValue* pValue = Lookup(nId);
    return pValue ? pValue->GetDescriptor() : nullptr;
}

CPropertyDescriptor* CDescriptorMap::GetDescriptorAt(int nIndex) const
{
    const CDescriptorMapValue* pValue = GetAt(nIndex);
    return pValue ? pValue->GetDescriptor() : nullptr;
}

CPropertyDescriptor* CDescriptorMap::FindDescriptorByName(LPCWSTR pszName) const
{
    if (!pszName)
        return nullptr;
    for (const auto& entry : m_entries) {
        CPropertyDescriptor* pDescriptor = entry.second.GetDescriptor();
        // A descriptor without a name matches nothing, not even an empty pszName.
        const BSTR name = pDescriptor ? pDescriptor->PeekName() : nullptr;
        if (name && std::wcscmp(name, pszName) == 0)
            return pDescriptor;
    }
    return nullptr;
}

void CDescriptorMap::SetAt(CPropertyDescriptor* pDescriptor, const CPropertyAccessor* pAccessor)
{
    if (!pDescriptor)
        return;
    // The new entry holds its reference before the old one (which may hold
    // the only other reference on the same descriptor) goes.
    const CDescriptorMapValue value(pDescriptor, pAccessor);
    const int nId = pDescriptor->GetId();
    // emplace leaves an existing key as it is, so the old entry must go first.
    m_entries.erase(nId);
    m_entries.emplace(nId, value);
}

void CDescriptorMap::CopyFrom(const CDescriptorMap& other)
{
    // SetAt erases entries, which would invalidate this loop's iterator if both maps were one.
    if (&other == this)
        return;
    for (const auto& entry : other.m_entries)
        SetAt(entry.second.GetDescriptor(), entry.second.GetAccessor());
}

void CDescriptorMap::RemoveAll()
{
    m_entries.clear();
    m_bDescribed = false;
}

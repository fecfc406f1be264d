#include "model/PropertyPool.h"

#include "model/Property.h"

namespace {

bool IsBare(const CProperty* pValue) { return pValue->GetRuntimeClass() == RUNTIME_CLASS(CProperty); }

} // namespace

CPropertyPool::CPropertyPool() = default;

CPropertyPool::~CPropertyPool()
{
    Purge();
    std::vector<CProperty*> left;
    for (const auto& entry : m_values)
        left.push_back(entry.second.pValue);
    m_values.clear();
    m_bare.clear();
    for (CProperty* pValue : left)
        pValue->Release();
}

CProperty* CPropertyPool::Find(const CProperty* pValue, DWORD nHash) const
{
    const Pooled* pFound = nullptr;
    auto range = m_values.equal_range(nHash);
    for (auto it = range.first; it != range.second; ++it) {
        const Pooled& pooled = it->second;
        if ((!pFound || pooled.nSerial < pFound->nSerial) && pooled.pValue->IsEqual(pValue))
            pFound = &pooled;
    }
    auto bare = m_bare.find(pValue->GetId());
    if (bare != m_bare.end() && (!pFound || bare->second.nSerial < pFound->nSerial) &&
        bare->second.pValue->IsEqual(pValue))
        pFound = &bare->second;
    return pFound ? pFound->pValue : nullptr;
}

CProperty* CPropertyPool::Intern(const CProperty* pValue)
{
    if (!pValue)
        return nullptr;
    const DWORD nHash = pValue->HashValue();
    if (CProperty* pPooled = Find(pValue, nHash)) {
        pPooled->AddRef();
        return pPooled;
    }
    CProperty* pClone = pValue->Clone();
    pClone->AddRef();
    const Pooled pooled = {pClone, m_nNextSerial++};
    m_values.emplace(nHash, pooled);
    if (IsBare(pClone) && m_bare.find(pClone->GetId()) == m_bare.end())
        m_bare.emplace(pClone->GetId(), pooled);
    pClone->AddRef();
    return pClone;
}

void CPropertyPool::Purge()
{
    // Entries are dropped where they stand rather than looked up again by
    // hash, so that a value somebody changed in place cannot stay behind.
    std::vector<CProperty*> unused;
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (it->second.pValue->GetRefCount() <= 1) {
            unused.push_back(it->second.pValue);
            it = m_values.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_bare.begin(); it != m_bare.end();) {
        if (it->second.pValue->GetRefCount() <= 1)
            it = m_bare.erase(it);
        else
            ++it;
    }
    for (CProperty* pValue : unused)
        pValue->Release();
}

CPropertyPool* GetPropertyPool()
{
    static CPropertyPool pool;
    return &pool;
}

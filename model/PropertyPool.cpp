#include "model/PropertyPool.h"

#include "framework/FlatHashMap.h"
#include "model/Property.h"

namespace {

bool IsBare(const CProperty* pValue) { return pValue->GetRuntimeClass() == RUNTIME_CLASS(CProperty); }

} // namespace

CPropertyPool::CPropertyPool() = default;

CPropertyPool::~CPropertyPool()
{
    Purge();
    std::vector<CProperty*> left;
    for (const Pooled& slot : m_slots)
        if (slot.pValue)
            left.push_back(slot.pValue);
    m_slots.clear();
    m_nCount = 0;
    m_bare.clear();
    for (CProperty* pValue : left)
        pValue->Release();
}

CProperty* CPropertyPool::Find(const CProperty* pValue, DWORD nHash) const
{
    const Pooled* pFound = nullptr;
    if (m_nCount > 0) {
        const size_t nMask = m_slots.size() - 1;
        for (size_t i = SFlatHashMix::Slot(nHash, m_nBits);; i = (i + 1) & nMask) {
            const Pooled& pooled = m_slots[i];
            if (!pooled.pValue)
                break;
            if (pooled.nHash == nHash && (!pFound || pooled.nSerial < pFound->nSerial) &&
                pooled.pValue->IsEqual(pValue))
                pFound = &pooled;
        }
    }
    auto bare = m_bare.find(pValue->GetId());
    if (bare != m_bare.end() && (!pFound || bare->second.nSerial < pFound->nSerial) &&
        bare->second.pValue->IsEqual(pValue))
        pFound = &bare->second;
    return pFound ? pFound->pValue : nullptr;
}

void CPropertyPool::Place(const Pooled& pooled)
{
    if ((m_nCount + 1) * 2 > m_slots.size())
        Rebuild(m_nCount + 1);
    PutInFreeSlot(pooled);
}

void CPropertyPool::PutInFreeSlot(const Pooled& pooled)
{
    const size_t nMask = m_slots.size() - 1;
    size_t i = SFlatHashMix::Slot(pooled.nHash, m_nBits);
    while (m_slots[i].pValue)
        i = (i + 1) & nMask;
    m_slots[i] = pooled;
    ++m_nCount;
}

void CPropertyPool::Rebuild(size_t nCount)
{
    int nBits = 4;
    while ((size_t(1) << nBits) < nCount * 2)
        ++nBits;
    std::vector<Pooled> old(size_t(1) << nBits, Pooled{nullptr, 0, 0});
    old.swap(m_slots);
    m_nBits = nBits;
    m_nCount = 0;
    for (const Pooled& pooled : old)
        if (pooled.pValue)
            PutInFreeSlot(pooled);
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
    const Pooled pooled = {pClone, nHash, m_nNextSerial++};
    Place(pooled);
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
    size_t nKept = 0;
    for (Pooled& slot : m_slots) {
        if (!slot.pValue)
            continue;
        if (slot.pValue->GetRefCount() <= 1) {
            unused.push_back(slot.pValue);
            slot.pValue = nullptr;
        } else {
            ++nKept;
        }
    }
    // The values left are placed again: a slot emptied in a run of probes
    // would hide the values after it.
    if (!unused.empty())
        Rebuild(nKept);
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

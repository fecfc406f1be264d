#include "model/PropertyPool.h"

#include "framework/FlatHashMap.h"
#include "model/Property.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// The tables that pools gave up, kept by size for the next table of that
// size: a large table is memory of its own from the system, given back
// when freed, and the first touch of each of its pages again cost most of
// naming a large drawing's values once more (after it was closed, or in the
// next pool). Small tables are reused by the heap itself and go back to it.
class CKeptTables {
public:
    template <class T>
    T* Take(size_t nCount)
    {
        const size_t nBytes = nCount * sizeof(T);
        void* p = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = std::find_if(m_kept.begin(), m_kept.end(),
                                   [&](const std::pair<size_t, void*>& kept) { return kept.first == nBytes; });
            if (it != m_kept.end()) {
                p = it->second;
                m_nKeptBytes -= nBytes;
                m_kept.erase(it);
            }
        }
        if (!p)
            p = ::operator new(nBytes);
        T* pTable = static_cast<T*>(p);
        std::uninitialized_fill_n(pTable, nCount, T());
        return pTable;
    }

    template <class T>
    void Give(T* pTable, size_t nCount) noexcept
    {
        if (!pTable)
            return;
        const size_t nBytes = nCount * sizeof(T);
        if (nBytes >= kLeastKept) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_nKeptBytes + nBytes <= kMostKept) {
                try {
                    m_kept.emplace_back(nBytes, pTable);
                    m_nKeptBytes += nBytes;
                    return;
                } catch (...) {
                }
            }
        }
        ::operator delete(pTable);
    }

private:
    // Below this the heap keeps freed memory itself.
    static const size_t kLeastKept = 64 * 1024;
    // Enough for the tables of a million values, each size once; little of
    // the 32-bit address space, which pictures need.
    static const size_t kMostKept = 32 * 1024 * 1024;
    std::mutex m_lock;
    std::vector<std::pair<size_t, void*>> m_kept;
    size_t m_nKeptBytes = 0;
};

// Made on first use and never destroyed: the program's pool gives its table
// back at exit.
CKeptTables& KeptTables()
{
    static CKeptTables* pTables = new CKeptTables;
    return *pTables;
}

bool IsBare(const CProperty* pValue) { return pValue->GetRuntimeClass() == RUNTIME_CLASS(CProperty); }

} // namespace

CPropertyPool::CPropertyPool() = default;

CPropertyPool::~CPropertyPool()
{
    Purge();
    std::vector<CProperty*> left;
    for (size_t i = 0; i < m_nSlots; ++i)
        if (m_slots[i].pValue)
            left.push_back(m_slots[i].pValue);
    KeptTables().Give(m_slots, m_nSlots);
    m_slots = nullptr;
    m_nSlots = 0;
    m_nCount = 0;
    m_bare.clear();
    for (CProperty* pValue : left)
        pValue->Release();
}

CProperty* CPropertyPool::Find(const CProperty* pValue, DWORD nHash) const
{
    const Pooled* pFound = nullptr;
    if (m_nCount > 0) {
        const size_t nMask = m_nSlots - 1;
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
    if ((m_nCount + 1) * 2 > m_nSlots)
        Rebuild(m_nCount + 1);
    PutInFreeSlot(pooled);
}

void CPropertyPool::PutInFreeSlot(const Pooled& pooled)
{
    const size_t nMask = m_nSlots - 1;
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
    Pooled* pOld = m_slots;
    const size_t nOld = m_nSlots;
    m_slots = KeptTables().Take<Pooled>(size_t(1) << nBits);
    m_nSlots = size_t(1) << nBits;
    m_nBits = nBits;
    m_nCount = 0;
    for (size_t i = 0; i < nOld; ++i)
        if (pOld[i].pValue)
            PutInFreeSlot(pOld[i]);
    KeptTables().Give(pOld, nOld);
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
    for (size_t i = 0; i < m_nSlots; ++i) {
        Pooled& slot = m_slots[i];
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

// The hash table behind the framework's maps: buckets of chained entries, 17
// buckets unless InitHashTable says otherwise, entries taken from blocks of
// nBlockSize. Walking a map visits the buckets in order and each chain from
// its newest entry.
#pragma once

#include <windows.h>
#include <new>
#include "framework/MemoryException.h"
#include "framework/NodePool.h"
#include "framework/Object.h"
#include "framework/Position.h"

namespace afx_detail {

// TRAITS gives: static UINT Hash(ARG_KEY), static bool Equal(const KEY&, ARG_KEY).
template <class KEY, class ARG_KEY, class VALUE, class TRAITS>
class CHashMap : public CObject {
public:
    // No bucket array is made here. The first insertion makes it, so a map that stays empty costs
    // no table.
    explicit CHashMap(int nBlockSize) : m_pool(nBlockSize) {}
    ~CHashMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // A miss leaves rValue untouched and adds nothing, unlike operator[].
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value of the key, made (null) when the key is new.
    VALUE& operator[](ARG_KEY key)
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == nullptr) {
            // RemoveAll drops the table but keeps m_nHashTableSize, so a map that was emptied gets
            // the same number of buckets back here.
            if (m_pHashTable == nullptr)
                InitHashTable(m_nHashTableSize);
            // The new entry points at the old head of its chain and becomes the head only on the
            // next line, once it is fully built. With 17 buckets, hashes 23 and 40 both land in
            // bucket 6, and the later one is found first.
            pAssoc = ::new (m_pool.Take()) CAssoc{m_pHashTable[nHash % m_nHashTableSize], nHash, KEY(key), VALUE()};
            m_pHashTable[nHash % m_nHashTableSize] = pAssoc;
            ++m_nCount;
        }
        return pAssoc->value;
    }
    // A new key gets a VALUE() first and is then assigned; an existing one is overwritten and the
    // count stays.
    void SetAt(ARG_KEY key, VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_pHashTable == nullptr)
            return FALSE;
        UINT nHash = TRAITS::Hash(key);
        // ppAssocPrev is the address of the link that leads to the entry, either the bucket slot
        // or the pNext before it, so the head of a chain is unlinked just like any other entry.
        for (CAssoc** ppAssocPrev = &m_pHashTable[nHash % m_nHashTableSize]; *ppAssocPrev != nullptr;
             ppAssocPrev = &(*ppAssocPrev)->pNext) {
            CAssoc* pAssoc = *ppAssocPrev;
            if (pAssoc->nHashValue == nHash && TRAITS::Equal(pAssoc->key, key)) {
                *ppAssocPrev = pAssoc->pNext;
                // Entries are built by placement new in pool storage, so the destructor has to be
                // called by hand before the storage goes back.
                pAssoc->~CAssoc();
                m_pool.Give(pAssoc);
                if (--m_nCount == 0)
                    RemoveAll(); // the blocks go with the last entry
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        if (m_pHashTable != nullptr) {
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
                for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;) {
                    // The link is read first, because the entry is gone after its destructor.
                    CAssoc* pNext = pAssoc->pNext;
                    pAssoc->~CAssoc();
                    pAssoc = pNext;
                }
            delete[] m_pHashTable;
            m_pHashTable = nullptr;
        }
        m_nCount = 0;
        // Comes last: the entries destroyed above live in the pool's blocks.
        m_pool.FreeAll();
    }

    // BEFORE_START_POSITION is a marker, not an entry; NextAssoc turns it into the first entry. An
    // empty map gives null, so a loop on the position never starts.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets of an empty map (at least 1).
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        // Entries are chained by hash modulo the old size and would not be found under a new one,
        // so a map with entries keeps its table and the call does nothing.
        if (m_nCount != 0)
            return;
        if (nHashSize == 0)
            nHashSize = 1;
        delete[] m_pHashTable;
        // Cleared before the allocation, so that if it fails and throws, the map is left without a
        // table but with its former size, and can still be used.
        m_pHashTable = nullptr;
        if (bAllocNow) {
            m_pHashTable = new (std::nothrow) CAssoc*[nHashSize]();
            if (m_pHashTable == nullptr)
                AfxThrowMemoryException();
        }
        m_nHashTableSize = nHashSize;
    }
    UINT HashKey(ARG_KEY key) const { return TRAITS::Hash(key); }

protected:
    // The full hash is kept, not the bucket index: it spares most key comparisons and lets
    // NextAssoc find an entry's bucket without hashing the key again.
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
    {
        // Set even when there is no table, since operator[] places the new entry by it after a
        // miss.
        nHash = TRAITS::Hash(key);
        if (m_pHashTable == nullptr)
            return nullptr;
        for (CAssoc* pAssoc = m_pHashTable[nHash % m_nHashTableSize]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
            if (pAssoc->nHashValue == nHash && TRAITS::Equal(pAssoc->key, key))
                return pAssoc;
        return nullptr;
    }

    // The entry at rNextPosition; rNextPosition moves on (null after the last).
    CAssoc* NextAssoc(POSITION& rNextPosition) const
    {
        CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
        if (rNextPosition == BEFORE_START_POSITION) {
            pAssocRet = nullptr;
            for (UINT nBucket = 0; m_pHashTable != nullptr && nBucket < m_nHashTableSize; ++nBucket)
                if ((pAssocRet = m_pHashTable[nBucket]) != nullptr)
                    break;
        }
        if (pAssocRet == nullptr) {
            rNextPosition = nullptr;
            return nullptr;
        }
        CAssoc* pAssocNext = pAssocRet->pNext;
        // When the chain ends, the search goes on in the bucket after this one: an entry with hash
        // 40 among 17 buckets sits in bucket 6, so it starts at 7.
        for (UINT nBucket = pAssocRet->nHashValue % m_nHashTableSize + 1;
             pAssocNext == nullptr && nBucket < m_nHashTableSize; ++nBucket)
            pAssocNext = m_pHashTable[nBucket];
        // The position already names the following entry, so the caller may remove the one
        // returned. Removing the one the position names would leave it pointing at a released
        // entry.
        rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
        return pAssocRet;
    }

private:
    // May be null only while the map has no entries; any entry implies a table.
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
    CNodePool<CAssoc> m_pool;
};

} // namespace afx_detail

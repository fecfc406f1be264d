// The one pool that makes equal property values one shared object. A
// component stores the pool's value instead of its own copy; pooled values
// are never changed in place.
#pragma once

#include <windows.h>
#include <unordered_map>

class CProperty;

class CPropertyPool {
public:
    CPropertyPool();
    CPropertyPool(const CPropertyPool&) = delete;
    CPropertyPool& operator=(const CPropertyPool&) = delete;
    // Purges, then drops the pool's reference on what is left.
    ~CPropertyPool();

    // The pooled value equal to pValue (a clone of it when there is none yet),
    // with one reference added for the caller. pValue itself never enters
    // the pool and keeps its count. Equal values are found through a table
    // keyed by the values' hashes, in constant expected time.
    CProperty* Intern(const CProperty* pValue);
    // Drops the values that only the pool still holds.
    void Purge();
    int GetCount() { return static_cast<int>(m_nCount); }

private:
    struct Pooled {
        CProperty* pValue; // one reference held; null in an empty slot
        DWORD nHash;
        DWORD nSerial; // the order in which values entered the pool
    };
    // The earliest pooled value equal to pValue, or null.
    CProperty* Find(const CProperty* pValue, DWORD nHash) const;
    // Puts the value into its slot, the table made larger first if needed.
    void Place(const Pooled& pooled);
    // The first empty slot from the value's own on takes it.
    void PutInFreeSlot(const Pooled& pooled);
    // A table of twice the values' count at least, filled again.
    void Rebuild(size_t nCount);

    // The values by their hashes, in one open table probed linearly: a
    // lookup reads one slot and the value it compares, with no node in
    // between and no allocation per value. The table's memory comes from
    // the tables that pools gave up (PropertyPool.cpp).
    Pooled* m_slots = nullptr;
    size_t m_nSlots = 0;
    size_t m_nCount = 0;
    int m_nBits = 0;
    // Values of the bare value class, which equal every value of their id
    // whatever its class: an interned value of another class also finds one
    // that entered before any equal of its own class.
    std::unordered_map<int, Pooled> m_bare;
    DWORD m_nNextSerial = 0;
};

// The program's pool, made on first use and destroyed at exit.
CPropertyPool* GetPropertyPool();

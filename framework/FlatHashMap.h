// A hash map for pointer and integer keys, for the lookups that a large
// diagram makes once per component and an archive once per stored object.
// The entries lie side by side in the order they were added (an erased
// entry's place is taken by the last one); a power-of-two table of entry
// numbers, probed linearly, finds them. The key is mixed by one
// multiplication (its high bits choose the slot), so that pointers that
// differ only in their low bits spread, and no division is needed. A copy is
// two flat copies, with no allocation per entry.
//
// Iterators and references to entries stay valid until the map grows or an
// entry is erased.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

// The slot chooser of CFlatHashMap: the key's bits times the golden ratio,
// the product's top nBits bits (1 to 32).
struct SFlatHashMix {
    template <class K>
    static uint64_t Bits(K key)
    {
        if constexpr (std::is_pointer<K>::value)
            return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        else
            return static_cast<uint64_t>(key);
    }
    template <class K>
    static size_t Slot(K key, int nBits)
    {
        return static_cast<size_t>((Bits(key) * 0x9E3779B97F4A7C15ull) >> (64 - nBits));
    }
};

template <class K, class V>
class CFlatHashMap {
    static_assert(std::is_pointer<K>::value || std::is_integral<K>::value, "pointer or integer keys");

public:
    typedef K key_type;
    typedef V mapped_type;
    typedef std::pair<K, V> value_type;
    typedef typename std::vector<value_type>::iterator iterator;
    typedef typename std::vector<value_type>::const_iterator const_iterator;

    CFlatHashMap() = default;
    CFlatHashMap(std::initializer_list<value_type> entries)
    {
        reserve(entries.size());
        for (const value_type& entry : entries)
            insert(entry);
    }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    // Keeps the table, as a map that is filled again is likely to be as big.
    void clear()
    {
        if (m_entries.empty())
            return;
        m_entries.clear();
        for (int32_t& slot : m_slots)
            slot = kEmpty;
    }
    void swap(CFlatHashMap& other)
    {
        m_entries.swap(other.m_entries);
        m_slots.swap(other.m_slots);
        std::swap(m_nBits, other.m_nBits);
    }
    // Room for nCount entries without growing.
    void reserve(size_t nCount)
    {
        m_entries.reserve(nCount);
        if (nCount * 2 > m_slots.size())
            Rehash(nCount);
    }

    iterator find(K key)
    {
        const size_t nSlot = FindSlot(key);
        return nSlot == kNone ? end() : begin() + m_slots[nSlot];
    }
    const_iterator find(K key) const
    {
        const size_t nSlot = FindSlot(key);
        return nSlot == kNone ? end() : begin() + m_slots[nSlot];
    }
    size_t count(K key) const { return FindSlot(key) == kNone ? 0 : 1; }
    // find, trying the entry at nHint first: a caller that looks keys up in
    // the order they were added passes the place after the last one found
    // and reads the entries one after the other, never the table.
    iterator find(K key, size_t nHint)
    {
        return nHint < m_entries.size() && m_entries[nHint].first == key ? begin() + nHint : find(key);
    }
    const_iterator find(K key, size_t nHint) const
    {
        return nHint < m_entries.size() && m_entries[nHint].first == key ? begin() + nHint : find(key);
    }

    // Adds the entry unless the key is there; answers the key's entry and
    // whether it was added.
    std::pair<iterator, bool> insert(const value_type& entry)
    {
        size_t nSlot = FindSlot(entry.first);
        if (nSlot != kNone)
            return {begin() + m_slots[nSlot], false};
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            Rehash(m_entries.size() + 1);
        nSlot = FreeSlot(entry.first);
        m_slots[nSlot] = static_cast<int32_t>(m_entries.size());
        m_entries.push_back(entry);
        return {end() - 1, true};
    }
    V& operator[](K key) { return insert(value_type(key, V())).first->second; }

    // Answers 1 when the key had an entry; the last entry takes its place.
    size_t erase(K key)
    {
        const size_t nSlot = FindSlot(key);
        if (nSlot == kNone)
            return 0;
        const int32_t nEntry = m_slots[nSlot];
        CloseSlot(nSlot);
        const int32_t nLast = static_cast<int32_t>(m_entries.size() - 1);
        if (nEntry != nLast) {
            m_slots[FindSlot(m_entries[nLast].first)] = nEntry;
            m_entries[nEntry] = std::move(m_entries[nLast]);
        }
        m_entries.pop_back();
        return 1;
    }
    void erase(iterator where) { erase(where->first); }

private:
    enum : int32_t { kEmpty = -1 };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t Mask() const { return m_slots.size() - 1; }

    size_t FindSlot(K key) const
    {
        if (m_slots.empty())
            return kNone;
        for (size_t nSlot = SFlatHashMix::Slot(key, m_nBits);; nSlot = (nSlot + 1) & Mask()) {
            const int32_t nEntry = m_slots[nSlot];
            if (nEntry == kEmpty)
                return kNone;
            if (m_entries[nEntry].first == key)
                return nSlot;
        }
    }
    // The first empty slot of the key's run; the table is never full.
    size_t FreeSlot(K key) const
    {
        size_t nSlot = SFlatHashMix::Slot(key, m_nBits);
        while (m_slots[nSlot] != kEmpty)
            nSlot = (nSlot + 1) & Mask();
        return nSlot;
    }
    // Empties the slot and moves back the later entries of its run that
    // would no longer be found past the gap.
    void CloseSlot(size_t nGap)
    {
        m_slots[nGap] = kEmpty;
        for (size_t nSlot = (nGap + 1) & Mask(); m_slots[nSlot] != kEmpty; nSlot = (nSlot + 1) & Mask()) {
            const size_t nHome = SFlatHashMix::Slot(m_entries[m_slots[nSlot]].first, m_nBits);
            // Whether the home lies cyclically in (gap, slot]: then it stays.
            const bool bStays = nGap < nSlot ? (nHome > nGap && nHome <= nSlot) : (nHome > nGap || nHome <= nSlot);
            if (bStays)
                continue;
            m_slots[nGap] = m_slots[nSlot];
            m_slots[nSlot] = kEmpty;
            nGap = nSlot;
        }
    }
    // A table of at least twice nCount slots (and 8), filled from the entries.
    void Rehash(size_t nCount)
    {
        int nBits = 3;
        while ((size_t(1) << nBits) < nCount * 2)
            ++nBits;
        m_nBits = nBits;
        m_slots.assign(size_t(1) << nBits, kEmpty);
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_slots[FreeSlot(m_entries[i].first)] = static_cast<int32_t>(i);
    }

    std::vector<value_type> m_entries;
    std::vector<int32_t> m_slots;
    int m_nBits = 0;
};

// The keys of a CFlatHashMap alone, for membership tests.
template <class K>
class CFlatHashSet {
public:
    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    void clear() { m_map.clear(); }
    void reserve(size_t nCount) { m_map.reserve(nCount); }
    // Whether the key was added (false when it was there).
    bool insert(K key) { return m_map.insert({key, 0}).second; }
    size_t count(K key) const { return m_map.count(key); }
    size_t erase(K key) { return m_map.erase(key); }

private:
    CFlatHashMap<K, char> m_map;
};

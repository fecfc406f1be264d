// A short list of plain items that components hold by the ten thousand:
// a pointer and two 32-bit counts where a vector holds three pointers, and a
// single item stands in the list itself instead of in a block of its own.
// The room of items kept apart shares the place of the single item, which a
// point fills already: a list of points is then twelve bytes.
// More items live with the components. The operations are those of
// std::vector that the components use, with the same meaning (resize and
// assign fill with the given or value-initialised items).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "model/ComponentMemory.h"

// The count of a compact list, whose top bit tells that its items live
// apart, and the room of those items where it does not fit beside their
// pointer in the place of the single item.
template <bool bRoomBeside>
struct TCompactListCount {
    uint32_t m_nSize : 31;
    uint32_t m_bApart : 1;
};
template <>
struct TCompactListCount<false> {
    uint32_t m_nSize : 31;
    uint32_t m_bApart : 1;
    uint32_t m_nRoom;
};

template <class T>
class TCompactList : private TCompactListCount<(sizeof(T) >= sizeof(T*) + sizeof(uint32_t))> {
    static_assert(std::is_trivially_copyable<T>::value, "the list copies its items as bytes");
    static const bool kRoomBeside = sizeof(T) >= sizeof(T*) + sizeof(uint32_t);
    typedef TCompactListCount<kRoomBeside> TCount;
    using TCount::m_nSize;
    using TCount::m_bApart;

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    TCompactList() noexcept : TCount(), m_one() {}
    TCompactList(const TCompactList& other) : TCompactList() { assign(other.begin(), other.end()); }
    TCompactList(TCompactList&& other) noexcept : TCompactList() { swap(other); }
    TCompactList& operator=(const TCompactList& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    TCompactList& operator=(TCompactList&& other) noexcept
    {
        TCompactList taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~TCompactList() { FreeHeap(); }

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_t capacity() const { return IsHeap() ? Room() : kInline; }
    T* data() { return IsHeap() ? m_apart.pItems : &m_one; }
    const T* data() const { return IsHeap() ? m_apart.pItems : &m_one; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_nSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_nSize; }
    T& operator[](size_t nIndex) { return data()[nIndex]; }
    const T& operator[](size_t nIndex) const { return data()[nIndex]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_nSize - 1]; }
    const T& back() const { return data()[m_nSize - 1]; }

    void clear() { m_nSize = 0; }
    void reserve(size_t nCount)
    {
        if (nCount > capacity())
            Reallocate(nCount);
    }
    void push_back(T item)
    {
        if (m_nSize == capacity())
            Reallocate(Grown(m_nSize + 1));
        data()[m_nSize++] = item;
    }
    void resize(size_t nCount, T fill = T())
    {
        reserve(nCount);
        for (size_t i = m_nSize; i < nCount; ++i)
            data()[i] = fill;
        m_nSize = Count(nCount);
    }
    void assign(size_t nCount, T fill)
    {
        clear();
        resize(nCount, fill);
    }
    // The items may be the list's own.
    void assign(const T* pFirst, const T* pLast)
    {
        const size_t nCount = static_cast<size_t>(pLast - pFirst);
        if (nCount > capacity()) {
            TCompactList bigger;
            bigger.Reallocate(nCount);
            std::memcpy(bigger.data(), pFirst, nCount * sizeof(T));
            bigger.m_nSize = Count(nCount);
            swap(bigger);
            return;
        }
        if (nCount)
            std::memmove(data(), pFirst, nCount * sizeof(T));
        m_nSize = Count(nCount);
    }
    iterator insert(const_iterator position, T item)
    {
        const size_t nIndex = static_cast<size_t>(position - begin());
        if (m_nSize == capacity())
            Reallocate(Grown(m_nSize + 1));
        T* p = data();
        std::memmove(p + nIndex + 1, p + nIndex, (m_nSize - nIndex) * sizeof(T));
        p[nIndex] = item;
        ++m_nSize;
        return p + nIndex;
    }
    iterator erase(const_iterator position)
    {
        const size_t nIndex = static_cast<size_t>(position - begin());
        T* p = data();
        std::memmove(p + nIndex, p + nIndex + 1, (m_nSize - nIndex - 1) * sizeof(T));
        --m_nSize;
        return p + nIndex;
    }
    void swap(TCompactList& other) noexcept
    {
        std::swap(m_storage, other.m_storage);
        std::swap(static_cast<TCount&>(*this), static_cast<TCount&>(other));
    }

private:
    static const size_t kInline = 1;

    bool IsHeap() const { return m_bApart != 0; }
    // Counts and sizes in bytes stay below 2^31.
    static uint32_t Count(size_t n)
    {
        if (n > INT32_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<uint32_t>(n);
    }
    size_t Grown(size_t nNeeded) const { return nNeeded < 2 * size() ? 2 * size() : nNeeded; }
    // Room for nCount items (more than inline), the items kept.
    void Reallocate(size_t nCount)
    {
        const uint32_t nCapacity = Count(nCount);
        T* pNew = static_cast<T*>(AllocateComponentMemory(nCapacity * sizeof(T)));
        if (m_nSize)
            std::memcpy(pNew, data(), m_nSize * sizeof(T));
        FreeHeap();
        m_apart.pItems = pNew;
        Room() = nCapacity;
        m_bApart = 1;
    }
    void FreeHeap()
    {
        if (IsHeap())
            FreeComponentMemory(m_apart.pItems);
        m_bApart = 0;
    }

    // Items beyond kInline live apart, with their room beside the pointer
    // where it fits.
    struct SApartWithRoom {
        T* pItems;
        uint32_t nCapacity;
    };
    struct SApartAlone {
        T* pItems;
    };
    typedef typename std::conditional<kRoomBeside, SApartWithRoom, SApartAlone>::type SApart;
    uint32_t& Room() { return RoomOf(*this); }
    uint32_t Room() const { return RoomOf(const_cast<TCompactList&>(*this)); }
    static uint32_t& RoomOf(TCompactList& list)
    {
        if constexpr (kRoomBeside)
            return list.m_apart.nCapacity;
        else
            return list.m_nRoom;
    }

    union {
        T m_one;
        SApart m_apart;
        struct {
            char bytes[sizeof(T) > sizeof(SApart) ? sizeof(T) : sizeof(SApart)];
        } m_storage;
    };
};

// A short list of plain items that components hold by the ten thousand:
// a pointer and two 32-bit counts where a vector holds three pointers, and a
// single item stands in the list itself instead of in a block of its own.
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

template <class T>
class TCompactList {
    static_assert(std::is_trivially_copyable<T>::value, "the list copies its items as bytes");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    TCompactList() noexcept : m_one() {}
    TCompactList(const TCompactList& other) : m_one() { assign(other.begin(), other.end()); }
    TCompactList(TCompactList&& other) noexcept : m_one() { swap(other); }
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
    size_t capacity() const { return IsHeap() ? m_nCapacity : kInline; }
    T* data() { return IsHeap() ? m_pHeap : &m_one; }
    const T* data() const { return IsHeap() ? m_pHeap : &m_one; }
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
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nCapacity, other.m_nCapacity);
    }

private:
    static const size_t kInline = 1;

    bool IsHeap() const { return m_nCapacity > kInline; }
    static uint32_t Count(size_t n)
    {
        if (n > UINT32_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<uint32_t>(n);
    }
    size_t Grown(size_t nNeeded) const { return nNeeded < 2 * m_nSize ? 2 * m_nSize : nNeeded; }
    // Room for nCount items (more than inline), the items kept.
    void Reallocate(size_t nCount)
    {
        const uint32_t nCapacity = Count(nCount);
        T* pNew = static_cast<T*>(AllocateComponentMemory(nCapacity * sizeof(T)));
        if (m_nSize)
            std::memcpy(pNew, data(), m_nSize * sizeof(T));
        FreeHeap();
        m_pHeap = pNew;
        m_nCapacity = nCapacity;
    }
    void FreeHeap()
    {
        if (IsHeap())
            FreeComponentMemory(m_pHeap);
        m_nCapacity = 0;
    }

    union {
        T* m_pHeap;
        T m_one;
        struct {
            char bytes[sizeof(T) > sizeof(T*) ? sizeof(T) : sizeof(T*)];
        } m_storage;
    };
    uint32_t m_nSize = 0;
    // Beyond kInline the items live apart; 0 or kInline while inline.
    uint32_t m_nCapacity = 0;
};

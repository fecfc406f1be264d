// CArray: the framework's growable array. Storage grows by the framework's
// rule (ArrayGrowth.h) with the grow-by step given to SetSize. New places are
// value-initialised: null pointers, zero numbers, empty strings.
#pragma once

#include <windows.h>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include "framework/ArrayGrowth.h"
#include "framework/MemoryException.h"
#include "framework/NotSupportedException.h"
#include "framework/Object.h"

// The first m_nSize places hold constructed elements; the places from there up to m_nMaxSize are
// raw memory. A place must therefore be constructed before it is assigned to, and destroyed when
// the size drops below it. Pointers and references to elements become invalid when the storage
// moves.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override { RemoveAll(); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // -1 for an empty array, so a loop that runs up to and including it does nothing.
    int GetUpperBound() const { return m_nSize - 1; }

    // nGrowBy < 0 keeps the current step; 0 means the default rule.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    // Frees the storage as well but keeps the grow-by step. Pointer elements are dropped without
    // deleting what they point at.
    void RemoveAll() { SetSize(0, -1); }

    // Indexes are checked: a bad one throws CNotSupportedException.
    const TYPE& GetAt(int nIndex) const { return m_pData[CheckIndex(nIndex)]; }
    TYPE& GetAt(int nIndex) { return m_pData[CheckIndex(nIndex)]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[CheckIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(int nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(int nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return GetAt(nIndex); }
    // Null while there is no storage; fetch it again after a call that may grow, trim or empty the
    // array.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    // With step 0, an empty array gets 1 place on the first Add, 5 on the second and 9 on the
    // sixth.
    int Add(ARG_TYPE newElement)
    {
        int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends the other array's elements and answers the index of the first.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void InsertAt(int nStartIndex, const CArray* pNewArray);
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    TYPE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;

    int CheckIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowNotSupportedException();
        return nIndex;
    }

    // Reads nCount elements with readElement(TYPE&) into an emptied array.
    // Storage grows with the elements actually read (doubling, never past
    // nCount), so a hostile count in a short archive ends in the archive's
    // end-of-file before it can claim memory the data could not fill.
    template <class READ>
    void LoadElements(DWORD_PTR nCount, READ readElement)
    {
        RemoveAll();
        if (nCount > static_cast<DWORD_PTR>(INT_MAX))
            nCount = INT_MAX; // the data runs out long before
        const int nTotal = static_cast<int>(nCount);
        while (m_nSize < nTotal) {
            if (m_nSize == m_nMaxSize) {
                // For 200 elements the storage goes 64, 128, 200. Comparing what is left with
                // nMore, instead of adding first, keeps the sum from overflowing.
                int nMore = m_nMaxSize < 64 ? 64 : m_nMaxSize;
                Reallocate(nTotal - m_nSize < nMore ? nTotal : m_nSize + nMore);
            }
            ::new (static_cast<void*>(m_pData + m_nSize)) TYPE();
            // Counted before it is read, so that if readElement throws, the new element already
            // belongs to the array and is destroyed with it.
            ++m_nSize;
            readElement(m_pData[m_nSize - 1]);
        }
    }

private:
    static TYPE* Allocate(int nCount)
    {
        // Limits the size in bytes, not just the count, so the multiplication below cannot
        // overflow: 8-byte elements stop at 268435455 places.
        if (nCount < 0 || static_cast<size_t>(nCount) > static_cast<size_t>(INT_MAX) / sizeof(TYPE))
            AfxThrowMemoryException();
        // The nothrow form answers null on failure, which lets the framework's own memory
        // exception be thrown instead of std::bad_alloc.
        void* p = ::operator new(static_cast<size_t>(nCount) * sizeof(TYPE), std::nothrow);
        if (p == nullptr)
            AfxThrowMemoryException();
        return static_cast<TYPE*>(p);
    }
    static void Construct(TYPE* p, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            ::new (static_cast<void*>(p + i)) TYPE();
    }
    static void Destroy(TYPE* p, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            p[i].~TYPE();
    }
    // Moves the elements into new storage of nNewMax places.
    void Reallocate(int nNewMax)
    {
        // Allocation comes first: if it throws, the old storage and its elements are untouched.
        // nNewMax must be at least m_nSize.
        TYPE* pNewData = Allocate(nNewMax);
        if (std::is_trivially_copyable<TYPE>::value) {
            // An empty array may have a null m_pData, which must not reach memcpy.
            if (m_nSize > 0)
                std::memcpy(static_cast<void*>(pNewData), static_cast<const void*>(m_pData), m_nSize * sizeof(TYPE));
        } else {
            for (int i = 0; i < m_nSize; ++i) {
                ::new (static_cast<void*>(pNewData + i)) TYPE(std::move(m_pData[i]));
                m_pData[i].~TYPE();
            }
        }
        ::operator delete(m_pData);
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        AfxThrowNotSupportedException();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    // Size 0 gives the storage back, unlike RemoveAt of all elements, which keeps the places for
    // reuse.
    if (nNewSize == 0) {
        Destroy(m_pData, m_nSize);
        ::operator delete(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == nullptr) {
        int nAllocSize = AfxArrayGrowCapacity(0, 0, nNewSize, m_nGrowBy);
        m_pData = Allocate(nAllocSize);
        m_nMaxSize = nAllocSize;
        Construct(m_pData, nNewSize);
        m_nSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        // Within the storage nothing moves: growing constructs the added places, shrinking
        // destroys the surplus and keeps the capacity.
        if (nNewSize > m_nSize)
            Construct(m_pData + m_nSize, nNewSize - m_nSize);
        else
            Destroy(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        // With step 0, a full array of 100 asked for 101 gets 112 places, since 100 / 8 is 12.
        Reallocate(AfxArrayGrowCapacity(m_nSize, m_nMaxSize, nNewSize, m_nGrowBy));
        Construct(m_pData + m_nSize, nNewSize - m_nSize);
        m_nSize = nNewSize;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    // Nothing to move, so the storage is released and m_pData returns to null, the state SetSize
    // takes as having no storage.
    if (m_nSize == 0) {
        ::operator delete(m_pData);
        m_pData = nullptr;
        m_nMaxSize = 0;
        return;
    }
    Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        AfxThrowNotSupportedException();
    // The element may live in this array: copy it before the storage moves.
    TYPE copy(newElement);
    // Places skipped over are value-initialised: index 5 on an array of 2 gives size 6, with 2 to
    // 4 empty.
    if (nIndex >= m_nSize)
        SetSize(nIndex == INT_MAX ? INT_MAX : nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    int nOldSize = m_nSize;
    // Taken before SetSize, because when src is this array its m_nSize grows as well.
    int nCount = src.m_nSize;
    if (nCount > INT_MAX - nOldSize)
        AfxThrowMemoryException();
    SetSize(nOldSize + nCount);
    for (int i = 0; i < nCount; ++i)
        m_pData[nOldSize + i] = src.m_pData[i]; // src may be this array
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    // Elements that stay are assigned over below, not rebuilt, and this array keeps its own
    // grow-by step.
    SetSize(src.m_nSize);
    for (int i = 0; i < m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        AfxThrowNotSupportedException();
    // newElement may refer to an element here, which the resize or the shifting below would move
    // away.
    TYPE copy(newElement);
    if (nIndex >= m_nSize) {
        if (nCount > INT_MAX - nIndex)
            AfxThrowMemoryException();
        SetSize(nIndex + nCount, -1); // grows past the end
    } else {
        int nOldSize = m_nSize;
        if (nCount > INT_MAX - nOldSize)
            AfxThrowMemoryException();
        SetSize(nOldSize + nCount, -1);
        // Works from the back so that no element is overwritten before it has moved: inserting one
        // at 1 in {a, b, c} moves c to 3, then b to 2.
        for (int i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, const CArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0)
        AfxThrowNotSupportedException();
    if (pNewArray->GetSize() == 0)
        return;
    CArray copy; // pNewArray may be this array
    copy.Copy(*pNewArray);
    // Opens the whole gap at once with copies of the first element, so the tail shifts a single
    // time; the loop then fills in the others.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (int i = 1; i < copy.GetSize(); ++i)
        SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    // nIndex may equal m_nSize when nCount is 0. Subtracting avoids the overflow that nIndex +
    // nCount could have.
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        AfxThrowNotSupportedException();
    int nMoveCount = m_nSize - (nIndex + nCount);
    for (int i = 0; i < nMoveCount; ++i)
        m_pData[nIndex + i] = std::move(m_pData[nIndex + nCount + i]);
    // The survivors have moved down, so the places to destroy are the last nCount: removing index
    // 1 of {a, b, c} moves c to 1 and destroys place 2.
    Destroy(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

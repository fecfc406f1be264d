// Global memory: CGlobalBlock, a moveable, zero-filled block that stays
// locked for as long as it is owned, and is unlocked and freed when its owner
// lets it go; CGlobalLock, the lock of a block someone else owns, for as long
// as the lock object lives.
#pragma once

#include <windows.h>

#include <cstring>
#include <utility>

class CGlobalBlock {
public:
    CGlobalBlock() = default;
    ~CGlobalBlock() { Free(); }
    CGlobalBlock(const CGlobalBlock&) = delete;
    CGlobalBlock& operator=(const CGlobalBlock&) = delete;

    // Replaces the block by a new one of the given size; false (and empty)
    // when the memory is not there.
    bool Allocate(SIZE_T size)
    {
        Free();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
        if (!h)
            return false;
        m_data = static_cast<BYTE*>(GlobalLock(h));
        if (!m_data) {
            GlobalFree(h);
            return false;
        }
        m_size = size;
        return true;
    }

    void Free()
    {
        if (m_data) {
            HGLOBAL h = GlobalHandle(m_data);
            GlobalUnlock(h);
            GlobalFree(h);
        }
        m_data = nullptr;
        m_size = 0;
    }

    void Swap(CGlobalBlock& other)
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

    BYTE* Data() const { return m_data; }
    SIZE_T Size() const { return m_size; }

private:
    BYTE* m_data = nullptr;
    SIZE_T m_size = 0;
};

class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL h) : m_h(h), m_data(h ? ::GlobalLock(h) : nullptr) {}
    ~CGlobalLock()
    {
        if (m_data)
            ::GlobalUnlock(m_h);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;

    // Null when the block could not be locked.
    void* Data() const { return m_data; }
    // The block's size, which may be more than was asked for.
    SIZE_T Size() const { return m_data ? ::GlobalSize(m_h) : 0; }

private:
    HGLOBAL m_h;
    void* m_data;
};

// A copy of a global block, as large as the block is; null for null or when
// memory runs out. The caller frees it.
inline HGLOBAL AfxCopyGlobal(HGLOBAL hSource)
{
    CGlobalLock source(hSource);
    if (source.Data() == nullptr)
        return nullptr;
    const SIZE_T size = source.Size();
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (hCopy == nullptr)
        return nullptr;
    {
        CGlobalLock target(hCopy);
        if (target.Data() != nullptr) {
            std::memcpy(target.Data(), source.Data(), size);
            return hCopy;
        }
    }
    ::GlobalFree(hCopy);
    return nullptr;
}

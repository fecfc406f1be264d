// Where components live. Opening a big drawing makes tens of thousands of
// them at once, and closing it frees them all. Under Wine the heap grows a
// page at a time for blocks of their size, and every step costs far more
// than the component itself; so components come from large blocks carved
// into slots of one size each. A block goes back to the heap when its last
// slot is freed, unless it is the only block of its size with room left.
#pragma once

#include <cstddef>
#include <new>

// Storage for one object of nSize bytes, aligned as the heap aligns; throws
// std::bad_alloc when there is no memory. Sizes beyond what the blocks carve
// come from the heap directly.
void* AllocateComponentMemory(size_t nSize);
// Gives back storage from AllocateComponentMemory (null is ignored).
void FreeComponentMemory(void* p) noexcept;

// Bytes the blocks hold from the heap, for measurements and tests.
size_t GetComponentMemoryBlockBytes();

// Gives back to the system the empty memory beyond what the heap keeps for
// the next components (128 MB, or as much as the components in use hold, up
// to 384 MB), and answers how many bytes went back. Freeing a big drawing
// leaves that to this call, which the program makes when its message loop
// falls idle: the closed window is gone and the frame drawn again by then.
// Until then the memory serves the next components made.
size_t TrimComponentMemory();

// While one of these lives (they nest), every size that needs a new block
// gets the blocks after it committed ahead, and a worker thread touches
// their pages while the thread that makes the components fills the block
// before. The first touch of fresh memory is what makes a big drawing slow
// to load on some machines; this way the touching overlaps the reading. A
// block is handed out only once the worker is done with it or before it has
// begun on it, so the worker never touches memory in use. The worker ends
// with the last scope, and blocks made ahead that were not needed go back.
// While the heap holds the memory of blocks given back earlier (a drawing
// opened after another was closed), that memory serves first and nothing
// is made ahead. Only a reader that knows many components are coming should make one.
class CComponentMemoryPrefault {
public:
    CComponentMemoryPrefault();
    ~CComponentMemoryPrefault();
    CComponentMemoryPrefault(const CComponentMemoryPrefault&) = delete;
    CComponentMemoryPrefault& operator=(const CComponentMemoryPrefault&) = delete;
};

// Blocks the worker of the scopes above has touched, and blocks handed out
// that it had made ahead, since the program started; and the bytes of
// blocks given back to the heap that new blocks have not taken again (while
// there are any, new blocks come from memory touched before, and none are
// made ahead). For tests.
struct SComponentPrefaultCounts {
    size_t nTouched = 0;
    size_t nUsed = 0;
    size_t nGivenBack = 0;
};
SComponentPrefaultCounts GetComponentPrefaultCounts();

// The same storage for a component's small lists (its property values), so
// that they too are made without growing the heap a page at a time.
template <class T>
struct TComponentAllocator {
    typedef T value_type;
    TComponentAllocator() = default;
    template <class U>
    TComponentAllocator(const TComponentAllocator<U>&) noexcept
    {}
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateComponentMemory(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { FreeComponentMemory(p); }
};

template <class T, class U>
bool operator==(const TComponentAllocator<T>&, const TComponentAllocator<U>&)
{
    return true;
}
template <class T, class U>
bool operator!=(const TComponentAllocator<T>&, const TComponentAllocator<U>&)
{
    return false;
}

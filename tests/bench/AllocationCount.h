// Counts every allocation of the program that includes this header (once,
// in one source file of the executable), so that what a component takes is
// measured in the bytes it asks for and the blocks it asks them in.
#pragma once

#include <cstdlib>
#include <new>

namespace bench_allocations {
inline size_t g_nBytes = 0, g_nBlocks = 0, g_nCalls = 0;
} // namespace bench_allocations

void* operator new(size_t nSize)
{
    size_t* p = static_cast<size_t*>(std::malloc(nSize + sizeof(size_t) * 2));
    if (!p)
        throw std::bad_alloc();
    p[0] = nSize;
    bench_allocations::g_nBytes += nSize;
    ++bench_allocations::g_nBlocks;
    ++bench_allocations::g_nCalls;
    return p + 2;
}

void operator delete(void* pBlock) noexcept
{
    if (!pBlock)
        return;
    size_t* p = static_cast<size_t*>(pBlock) - 2;
    bench_allocations::g_nBytes -= p[0];
    --bench_allocations::g_nBlocks;
    std::free(p);
}

void* operator new[](size_t nSize) { return operator new(nSize); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

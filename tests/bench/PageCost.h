// The machine's own cost of fresh memory: committing bytes, writing once to
// each of their pages and giving them back, with nothing of the program in
// between. Loading and freeing a big drawing pay the same for the memory it
// holds; printed beside their figures, it tells what the program adds.
#pragma once

#include <windows.h>

#include <psapi.h>

#include <cstddef>
#include <cstdio>

#include "BenchClock.h"

struct SPageCost {
    double touch = 0;    // commit and first write to every page, seconds
    double giveBack = 0; // release of the same memory, seconds
};

inline SPageCost MeasurePageCost(size_t nBytes)
{
    SPageCost cost;
    const size_t kPage = 4096;
    nBytes = (nBytes + kPage - 1) / kPage * kPage;
    if (nBytes == 0)
        return cost;
    double t = BenchNow();
    char* p = static_cast<char*>(::VirtualAlloc(nullptr, nBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!p)
        return cost;
    for (size_t i = 0; i < nBytes; i += kPage)
        static_cast<volatile char*>(p)[i] = 1;
    cost.touch = BenchNow() - t;
    t = BenchNow();
    ::VirtualFree(p, 0, MEM_RELEASE);
    cost.giveBack = BenchNow() - t;
    return cost;
}

// The private bytes of the process: what it has committed. Only memory
// committed anew pays the page cost; memory the allocators kept from what
// was freed before does not.
inline double CommittedBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return double(counters.PagefileUsage);
}

// The share of a cost measured for nMeasured bytes that nBytes pay.
inline double CostOf(double seconds, double nBytes, size_t nMeasured)
{
    return nMeasured ? seconds * nBytes / double(nMeasured) : 0;
}

// "  page cost of 32.1 MiB fresh: touch 0.120 s, give back 0.010 s"
inline SPageCost PrintPageCost(size_t nBytes)
{
    const SPageCost cost = MeasurePageCost(nBytes);
    std::printf("  page cost of %.1f MiB fresh (commit + first write page by page, then release): touch %.3f s, "
                "give back %.3f s\n",
                nBytes / 1048576.0, cost.touch, cost.giveBack);
    return cost;
}

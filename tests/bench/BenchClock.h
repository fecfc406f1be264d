// The benchmarks' clock: seconds from the performance counter.
#pragma once

#include <windows.h>

inline double BenchNow()
{
    LARGE_INTEGER freq, count;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(freq.QuadPart);
}

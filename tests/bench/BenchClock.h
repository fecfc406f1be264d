// The benchmarks' clock: seconds from the performance counter, and the
// whole time of a process that runs this program again.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline double BenchNow()
{
    LARGE_INTEGER freq, count;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(freq.QuadPart);
}

// Runs this program with the arguments; its exit code, or -1. The whole time
// of the process is filled in; the process prints its own peak working set,
// which Wine does not always tell for a process that has ended.
inline int RunChild(const std::string& args, double* pSeconds)
{
    char szSelf[MAX_PATH];
    ::GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    std::string command = std::string("\"") + szSelf + "\" " + args;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    const double t0 = BenchNow();
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    *pSeconds = BenchNow() - t0;
    DWORD dwExit = 0;
    ::GetExitCodeProcess(process.hProcess, &dwExit);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(dwExit);
}

// A process that starts and ends at once ("--empty"): what Wine's own
// start-up costs beside each whole-process figure.
// A step the measurement relies on: a refusal ends the run, since its timings
// would mean nothing.
template <class T>
void BenchRequire(const T& result, const char* pszWhat)
{
    if (!result) {
        std::fprintf(stderr, "bench: %s failed\n", pszWhat);
        std::exit(1);
    }
}

inline bool IsEmptyRun(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], "--empty") == 0; }

// "--desktop": keeps Wine's desktop up for a benchmark that starts programs
// one after another from outside Wine, as a user's desktop is up: a window
// of its own until the process is ended. Without it the first window of each
// run starts the desktop again, and the desktop lingers a second after the
// run, holding the output the run was started with.
inline bool IsDesktopRun(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], "--desktop") == 0; }

inline int HoldDesktop()
{
    if (!::CreateWindowExA(0, "STATIC", "desktop", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr))
        return 1;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    return 0;
}

// The median whole time of nRuns empty runs of this program, or -1.
inline double EmptyProcessSeconds(int nRuns = 5)
{
    std::vector<double> runs;
    for (int i = 0; i < nRuns; ++i) {
        double seconds = 0;
        if (RunChild("--empty", &seconds) != 0)
            return -1;
        runs.push_back(seconds);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

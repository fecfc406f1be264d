// A test program that ends in the middle of its run in the ways a crash can
// end one under Wine, for the check that the test runner fails such a run.
//   early_exit_program pass        all tests pass
//   early_exit_program exit0       ends with exit status 0 before its summary
//   early_exit_program fault       an access violation inside a test
//   early_exit_program fail        a test fails
//   early_exit_program threadfault a thread runs and ends, then an access
//                                  violation inside a test
//   early_exit_program teardownfault all tests pass, then an access violation
//                                  while the program tears down its statics
//   early_exit_program timerfault  an access violation inside a timer callback
//                                  that runs through the program's guard
// It ends on a crash as every test program does (common/CrashReport.h).
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include "common/CrashReport.h"
#include "framework/GuardedTimer.h"

namespace {
const char* g_mode = "pass";

volatile LONG g_nTimerRan = 0;

void CALLBACK FaultingTimer(HWND, UINT, UINT_PTR, DWORD)
{
    g_nTimerRan = 1;
    int* volatile p = nullptr;
    *p = 1;
}

// Left for the program's end, as a test may leave a static object.
struct Teardown {
    ~Teardown()
    {
        if (std::strcmp(g_mode, "teardownfault") == 0) {
            // Unknown to the compiler as null: a real write through it.
            int* volatile p = nullptr;
            *p = 1;
        }
    }
} g_teardown;

TEST(EarlyExit, First) { EXPECT_TRUE(true); }

TEST(EarlyExit, Second)
{
    if (std::strcmp(g_mode, "exit0") == 0)
        ExitProcess(0);
    if (std::strcmp(g_mode, "threadfault") == 0) {
        // The state that the tests of a host window of another thread leave.
        std::thread([] {}).join();
    }
    if (std::strcmp(g_mode, "fault") == 0 || std::strcmp(g_mode, "threadfault") == 0) {
        volatile int* p = nullptr;
        *p = 1;
    }
    if (std::strcmp(g_mode, "timerfault") == 0) {
        // The system's dispatch of a timer callback swallows a fault: the
        // guard reports it and ends the program.
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 1, &AfxGuardedTimerProc<&FaultingTimer>);
        const DWORD dwStart = ::GetTickCount();
        MSG msg;
        while (!g_nTimerRan && ::GetTickCount() - dwStart < 10000) {
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            else
                ::Sleep(10);
        }
        ::KillTimer(nullptr, nTimer);
    }
    EXPECT_STRNE(g_mode, "fail");
}
} // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    InstallCrashReport();
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        g_mode = argv[1];
    const int nResult = RUN_ALL_TESTS();
    // As every test program's main does (common/TestMain.cpp).
    new CAfxFaultGuard;
    return nResult;
}

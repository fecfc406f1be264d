// A test program that ends in the middle of its run in the ways a crash can
// end one under Wine, for the check that the test runner fails such a run.
//   early_exit_program pass        all tests pass
//   early_exit_program exit0       ends with exit status 0 before its summary
//   early_exit_program fault       an access violation inside a test
//   early_exit_program fail        a test fails
//   early_exit_program threadfault a thread runs and ends, then an access
//                                  violation inside a test
// It ends on a crash as every test program does (common/CrashReport.h).
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include "common/CrashReport.h"

namespace {
const char* g_mode = "pass";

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
    return RUN_ALL_TESTS();
}

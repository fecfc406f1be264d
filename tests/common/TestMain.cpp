// Entry of every test executable. A fault must end the process with a report,
// never wait on a crash or error dialog that nobody will answer.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include "common/CrashReport.h"
#include "framework/GuardedTimer.h"
#include "framework/MessageBox.h"

namespace {
// Set when the tests are over and the program starts to tear down.
HANDLE g_hTeardown = nullptr;

// A teardown that never finishes fails the run after a minute rather than
// at the test's time limit. The watch starts with the program: a thread
// still starting while the process ends is killed in the middle of its
// start, and Wine then now and then crashes after the program's last word.
DWORD WINAPI TeardownWatch(LPVOID)
{
    ::WaitForSingleObject(g_hTeardown, INFINITE);
    ::Sleep(60000);
    std::printf("[teardown] the program did not end within a minute of its tests\n");
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // A crash ends the program with a failing exit status and a report.
    InstallCrashReport();
    // A message box that no test expected is printed and answered with OK.
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::printf("[message box] %s\n", lpszText);
        return IDOK;
    });
    g_hTeardown = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (HANDLE hWatch = ::CreateThread(nullptr, 0, &TeardownWatch, nullptr, 0, nullptr))
        ::CloseHandle(hWatch);
    testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    // The program then ends as any program does: what the tests left (an
    // application object, windows of static objects) is torn down. The
    // system swallows a fault there and ends with status 0: the guard ends
    // it through the crash report with a failing status instead.
    std::fflush(stdout);
    new CAfxFaultGuard; // for the rest of the program's life
    ::SetEvent(g_hTeardown);
    return nResult;
}

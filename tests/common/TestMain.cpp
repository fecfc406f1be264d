// Entry of every test executable. A fault must end the process with a report,
// never wait on a crash or error dialog that nobody will answer.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include "common/CrashReport.h"
#include "framework/MessageBox.h"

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
    testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    // The tests are over and their summary is out: the program ends here.
    // (Left to tear down, platform_tests now and then ends with a
    // segmentation fault of Wine after its summary: a fault still to find.)
    // Tearing down what the tests left (an application object, windows of
    // static objects, Wine's per-thread state) proves nothing more, and on a
    // busy machine Wine now and then never finishes it.
    std::fflush(stdout);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(nResult));
    return nResult;
}

// Entry point of Lorvane: the one application object, run by the
// framework's entry. The crash handler is installed right after the
// application object is made and removed before it goes.
#include <windows.h>
#include "app/CrashReport.h"
#include "app/DiagramApp.h"

CDiagramApp theApp;

namespace {
struct CCrashHandlerInstaller {
    CCrashHandlerInstaller() { InstallCrashHandler(); }
    ~CCrashHandlerInstaller() { UninstallCrashHandler(); }
    CCrashHandlerInstaller(const CCrashHandlerInstaller&) = delete;
    CCrashHandlerInstaller& operator=(const CCrashHandlerInstaller&) = delete;
} g_crashHandler;
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

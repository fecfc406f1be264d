// The smallest GUI program with Lorvane.exe's imports, for startup_bench: it
// loads the same DLLs at start (one function of each is referenced, so the
// linker keeps every import), starts the common controls and OLE as the
// program does, shows one window and runs its message loop until the window
// is closed. Its figures are what Wine and the DLLs cost before any code of
// the program runs.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <winspool.h>

namespace {

// One function of every DLL that Lorvane.exe imports.
const void* volatile g_imports[] = {
    reinterpret_cast<const void*>(&::RegOpenKeyExA),         // advapi32
    reinterpret_cast<const void*>(&::InitCommonControls),    // comctl32
    reinterpret_cast<const void*>(&::GetOpenFileNameA),      // comdlg32
    reinterpret_cast<const void*>(&::CreateCompatibleDC),    // gdi32
    reinterpret_cast<const void*>(&::AlphaBlend),            // msimg32
    reinterpret_cast<const void*>(&::OleInitialize),         // ole32
    reinterpret_cast<const void*>(&::SysAllocString),        // oleaut32
    reinterpret_cast<const void*>(&::ShellExecuteA),         // shell32
    reinterpret_cast<const void*>(&::GetFileVersionInfoSizeA), // version
    reinterpret_cast<const void*>(&::OpenPrinterA),          // winspool
};

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    if (g_imports[0] == nullptr)
        return 3;
    ::InitCommonControls();
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "LorvaneStartupEmpty";
    if (!::RegisterClassA(&wc))
        return 2;
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "Empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd)
        return 2;
    ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
    ::UpdateWindow(hWnd);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::OleUninitialize();
    return 0;
}

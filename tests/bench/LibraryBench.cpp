// Opening a library of many items and showing its tab: the load of the file
// and the first paint of the Library Bar's tab window with its items.
//   wine build/tests/bench/library_bench.exe [items, default 1000]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "framework/Bitmap.h"
#include "framework/Wnd.h"
#include "libraries/LibraryItem.h"
#include "libraries/LibraryTabWnd.h"
#include "libraries/SymbolLibrary.h"

namespace {

// A library of n items, each with a 32 x 32 icon and a 3,000-byte block.
void WriteLibrary(const char* pszPath, int n, bool bIcons)
{
    CSymbolLibrary lib;
    std::vector<BYTE> block(3000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>((i * 7) % 251);
    HDC hScreen = ::GetDC(nullptr);
    for (int i = 0; i < n; ++i) {
        auto* pItem = new CLibraryItem(static_cast<WORD>(LibraryDiagramFormat()));
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Symbol %d", i);
        pItem->SetName(szName);
        block[0] = static_cast<BYTE>(i);
        pItem->AddData(kLibraryDiagramFormat, block.data(), static_cast<DWORD>(block.size()));
        if (!bIcons) {
            lib.InsertItem(i, pItem);
            continue;
        }
        CBitmap color, mask;
        color.Attach(::CreateCompatibleBitmap(hScreen, 32, 32));
        mask.Attach(::CreateBitmap(32, 32, 1, 1, nullptr));
        HDC hdc = ::CreateCompatibleDC(hScreen);
        HGDIOBJ hOld = ::SelectObject(hdc, color);
        RECT rc = {0, 0, 32, 32};
        HBRUSH hBrush = ::CreateSolidBrush(RGB(i % 256, 128, 255 - i % 256));
        ::FillRect(hdc, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::SelectObject(hdc, mask);
        ::PatBlt(hdc, 0, 0, 32, 32, BLACKNESS);
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        pItem->SetIconBitmaps(&color, &mask);
        lib.InsertItem(i, pItem);
    }
    ::ReleaseDC(nullptr, hScreen);
    lib.SetPath(pszPath);
    lib.SaveFile(0);
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* pszPath = "library_bench.lvl";
    double t0 = BenchNow();
    // "plain" leaves the icons out, to tell their share of the time.
    WriteLibrary(pszPath, n, !(argc > 2 && std::string(argv[2]) == "plain"));
    const double tWrite = BenchNow() - t0;

    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 220, 700, nullptr, nullptr,
                                     nullptr, nullptr);
    CWnd parent;
    parent.Attach(hParent);
    CLibraryTabWnd tab(nullptr);
    tab.Create(WS_VISIBLE, CRect(0, 0, 220, 700), &parent, CLibraryTabWnd::kControlId);

    // Open and show: the file is read, the tab selected and everything in
    // sight painted.
    t0 = BenchNow();
    CSymbolLibrary probe;
    char szFull[MAX_PATH];
    ::GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
    const BOOL bOpened = tab.OpenLibrary(szFull);
    tab.Invalidate();
    tab.UpdateWindow();
    tab.GetItemView().Invalidate();
    tab.GetItemView().UpdateWindow();
    ::GdiFlush();
    const double tOpen = BenchNow() - t0;

    // A library is a file that is read again in a new bar: the same again
    // through a second, separate library object (no sharing).
    t0 = BenchNow();
    CSymbolLibrary again;
    const int nLoad = again.LoadFile(szFull);
    const double tLoad = BenchNow() - t0;

    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExA(pszPath, GetFileExInfoStandard, &data);
    std::printf("items %d, file %lu bytes, written in %.3f s\n", n, data.nFileSizeLow, tWrite);
    std::printf("open and show the tab: %.3f s (%s)\n", tOpen, bOpened ? "opened" : "FAILED");
    std::printf("load alone: %.3f s (%s)\n", tLoad, nLoad == 0 ? "loaded" : "FAILED");
    tab.DestroyWindow();
    parent.Detach();
    ::DestroyWindow(hParent);
    return bOpened && nLoad == 0 ? 0 : 1;
}

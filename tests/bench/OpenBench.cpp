// Opening the scale drawing (ScaleDrawing.h: N boxes, each a symbol holding
// a rectangle and two ports, joined in pairs by N / 2 links) from a diagram
// file through the document, and drawing it once into a bitmap, as a user
// meets it: each open runs in a process of its own, and the figures are that
// process's whole time, from its creation to its end, and its peak working
// set.
//
//   wine open_bench.exe              N = 1,000 and 10,000
//   wine open_bench.exe N...         the N given
//   wine open_bench.exe make N       writes open_N.lvd
//   wine open_bench.exe open N       opens and draws open_N.lvd once
//   wine open_bench.exe --empty      starts and ends (Wine's own start-up)
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScaleDiagram.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"
#include "framework/DC.h"
#include "framework/MessageBox.h"

#include "BenchClock.h"

namespace {

// The bitmap holds at most this many pixels; larger pages are drawn smaller.
const long long kMaxPixels = 4LL * 1024 * 1024;

std::string FileName(int n) { return "open_" + std::to_string(n) + ".lvd"; }

int Make(int n) { return SaveScaleDocument(SScaleLayout(n), FileName(n).c_str()) ? 0 : 2; }

int Open(int n)
{
    const double t0 = BenchNow();
    CDiagramDoc doc;
    if (!doc.OnOpenDocument(FileName(n).c_str()))
        return 2;
    const double tOpened = BenchNow();
    CDiagramModel* pDiagram = doc.GetDiagram();
    const SIZE page = pDiagram->GetPageSize();
    int nDivisor = 1;
    while (1LL * page.cx * page.cy / (1LL * nDivisor * nDivisor) > kMaxPixels)
        ++nDivisor;
    const int cx = std::max(1L, page.cx / nDivisor), cy = std::max(1L, page.cy / nDivisor);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    if (!hBitmap || !hdc)
        return 3;
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    {
        CDC dc;
        dc.Attach(hdc);
        ::PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(page.cx, page.cy);
        dc.SetViewportExt(cx, cy);
        for (int i = 0; i < pDiagram->GetChildCount(); ++i)
            pDiagram->GetChild(i)->GetGraphicInterface()->Draw(&dc);
        ::GdiFlush();
        dc.Detach();
    }
    const double tDrawn = BenchNow();
    // A drawing that left the bitmap white drew nothing.
    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    const long long nInk =
        std::count_if(pPixels, pPixels + 1LL * cx * cy, [](DWORD p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("open %d: %d components, opened in %.0f ms, drawn (%dx%d, 1/%d) in %.0f ms, %lld pixels inked, "
                "peak working set %.1f MiB\n",
                n, pDiagram->GetChildCount(), (tOpened - t0) * 1000, cx, cy, nDivisor, (tDrawn - tOpened) * 1000, nInk,
                counters.PeakWorkingSetSize / 1048576.0);
    return nInk > 0 ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (IsEmptyRun(argc, argv))
        return 0;
    // No message box may wait for a user.
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "message: %s\n", lpszText);
        return IDOK;
    });
    if (argc == 3 && std::string(argv[1]) == "make")
        return Make(std::atoi(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "open")
        return Open(std::atoi(argv[2]));

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000};
    int nFailed = 0;
    std::printf("an empty process (Wine's start): %.0f ms\n", EmptyProcessSeconds() * 1000);
    for (int n : sizes) {
        double seconds = 0;
        if (RunChild("make " + std::to_string(n), &seconds) != 0) {
            std::printf("N = %d: the file could not be made\n", n);
            ++nFailed;
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        ::GetFileAttributesExA(FileName(n).c_str(), GetFileExInfoStandard, &data);
        std::fflush(stdout);
        const int nExit = RunChild("open " + std::to_string(n), &seconds);
        std::printf("N = %d (%d links, file %lu bytes): whole process %.0f ms%s\n", n, n / 2, data.nFileSizeLow,
                    seconds * 1000, nExit == 0 ? "" : " (failed)");
        std::fflush(stdout);
        nFailed += nExit != 0;
    }
    return nFailed;
}

// The program's picture export of the scale drawing (ScaleDiagram.h) to a file
// at its own size, whole process and peak memory, each route in a process of
// its own: "one" draws one picture of the whole page (RenderToBitmap), turns
// it into a raster image and writes it (CDib::Export), as the export did;
// "bands" is the viewport's ExportPicture, which draws and writes a band of
// rows at a time. The two files must be the same bytes.
//
//   wine export_route_bench.exe [N [format]]
// N = 10,000 components by default; the format png (the default), jpg, bmp,
// tga or tif.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "framework/MessageBox.h"
#include "images/Dib.h"
#include "images/RasterType.h"

namespace {

struct SFormat {
    const char* pszName;
    int type;
};
const SFormat kFormats[] = {{"png", RIT_PNG}, {"jpg", RIT_JPG}, {"bmp", RIT_BMP}, {"tga", RIT_TGA}, {"tif", RIT_TIF}};

// The format named, or null.
const SFormat* FormatNamed(const std::string& name)
{
    for (const SFormat& format : kFormats)
        if (name == format.pszName)
            return &format;
    return nullptr;
}

std::string FileName(const char* route, int n, const SFormat& format)
{
    return std::string("export_route_") + route + "_" + std::to_string(n) + "." + format.pszName;
}

double PeakMiB(SIZE_T PROCESS_MEMORY_COUNTERS::*field)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters.*field / 1048576.0;
}

// One export in this process; prints its stages and peak memory.
int Export(const std::string& route, int n, const SFormat& format)
{
    const double t0 = BenchNow();
    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(n, &layout);
    int nExit = 0;
    double tRender = 0, tWrite = 0;
    const double tBuilt = BenchNow();
    {
        CDiagramViewport viewport;
        viewport.SetModel(pDiagram);
        const RECT screen = {0, 0, 1280, 1024};
        viewport.SetBounds(&screen);
        viewport.OnInitialUpdate();
        const std::string path = FileName(route.c_str(), n, format);
        if (route == "one") {
            CDib picture;
            if (!viewport.RenderToBitmap(&picture, nullptr, 0, 0, 0))
                nExit = 3;
            tRender = BenchNow() - tBuilt;
            if (!nExit && !picture.Export(path.c_str(), format.type, 96, 96, 0, -1, -1))
                nExit = 4;
            std::printf("one picture %ld x %ld\n", picture.GetWidth(), picture.GetHeight());
        } else if (!viewport.ExportPicture(path.c_str(), format.type, nullptr, 0, 0, 0, 96, 96, 0, -1, -1)) {
            nExit = 4;
        }
        tWrite = BenchNow() - tBuilt - tRender;
    }
    pDiagram->Release();
    std::printf("%s: %d components built in %.0f ms; %s%.0f ms%s; peak working set %.1f MiB, peak pagefile %.1f MiB\n",
                route.c_str(), n, (tBuilt - t0) * 1000, route == "one" ? "render " : "",
                (route == "one" ? tRender : tWrite) * 1000,
                route == "one" ? (", convert and write " + std::to_string(int(tWrite * 1000)) + " ms").c_str() : "",
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakWorkingSetSize),
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakPagefileUsage));
    return nExit;
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        BYTE buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (IsEmptyRun(argc, argv))
        return 0;
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "message: %s\n", lpszText);
        return IDOK;
    });
    if (argc == 4) {
        const SFormat* pFormat = FormatNamed(argv[3]);
        return pFormat ? Export(argv[1], std::atoi(argv[2]), *pFormat) : 2;
    }
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const SFormat* pFormat = FormatNamed(argc > 2 ? argv[2] : "png");
    if (!pFormat) {
        std::printf("unknown format %s\n", argv[2]);
        return 2;
    }
    double seconds[2] = {0, 0};
    const char* routes[2] = {"one", "bands"};
    int nFailed = 0;
    std::printf("an empty process (Wine's start): %.0f ms\n", EmptyProcessSeconds() * 1000);
    for (int i = 0; i < 2; ++i) {
        std::fflush(stdout);
        const int nExit = RunChild(std::string(routes[i]) + " " + std::to_string(n) + " " + pFormat->pszName, &seconds[i]);
        std::printf("%s: whole process %.0f ms%s\n", routes[i], seconds[i] * 1000, nExit == 0 ? "" : " (failed)");
        nFailed += nExit != 0;
    }
    const std::vector<BYTE> one = ReadAll(FileName("one", n, *pFormat));
    const bool bSame = !one.empty() && one == ReadAll(FileName("bands", n, *pFormat));
    std::printf("bands / one picture, whole process: %.2f (goal at most 0.3); files %s (%u bytes)\n",
                seconds[1] / seconds[0], bSame ? "the same" : "DIFFER", unsigned(one.size()));
    return nFailed + (bSame ? 0 : 1);
}

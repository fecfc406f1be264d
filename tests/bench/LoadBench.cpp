// Loading at scale: the drawing of the scale benchmark (ScaleDrawing.h, N
// boxes joined in pairs) is stored once, then loaded again and again from a
// file and from memory. It prints the median of each stage, the memory the
// loaded drawing takes (every allocation is counted), and the same for a
// root holding plain rectangles only.
//
//   wine load_bench.exe [N]         N = 10,000 by default
//   wine load_bench.exe --store N   stores the drawing into load_N.lvd
//   wine load_bench.exe --cold N    loads load_N.lvd once, as the first thing
//                                   the process does (the heap still cold)
//   wine load_bench.exe --fresh N... each N loaded in processes of its
//                                   own, as a user opens a drawing (five
//                                   rounds, the sizes alternating): the file
//                                   is written by another process before,
//                                   and every size starts from fresh memory
//
// The stages: "archive reads" reads the file's bytes as 32-bit values through
// the archive (the floor below any loading), "load (file)" and "load
// (memory)" read the whole drawing, "release" frees what was loaded; the
// memory it leaves beyond what the heap keeps goes back to the system after,
// as the program gives it back when idle ("idle"), and is timed apart.
// Beside them stands the machine's cost of as many fresh bytes as the drawing
// holds (PageCost.h), for scale only: the loader commits pages ahead of use
// on a thread of its own, which overlaps some of that cost with the reading,
// so it is never subtracted from a measured time.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProgramIdle.h"
#include "ScaleDrawing.h"
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/MemFile.h"
#include "framework/MessageBox.h"
#include "model/ComponentMemory.h"
#include "model/Connection.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"

#include "AllocationCount.h"
#include "BenchClock.h"
#include "PageCost.h"
#include "ThreadSampler.h"

namespace {

const int kRepeats = 5;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The components of a loaded tree: children, and a symbol's ports.
int CountComponents(CComponent* pComponent)
{
    int n = 1;
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        n += CountComponents(pComponent->GetChild(i));
    if (auto* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        n += pSymbol->GetPortCount();
        if (pSymbol->GetDefaultPort())
            n += 1;
    }
    return n;
}

std::vector<BYTE> Store(CComponent* pRoot)
{
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pRoot);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

CComponent* Load(CFile& file) { return LoadScaleDrawing(file); }

CComponent* LoadFromMemory(std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return Load(file);
}

// Each load and release, with the memory the process committed anew during
// the load and gave back after the release, when idle: only those bytes pay
// the machine's page cost (memory kept from the drawing before does not).
struct SLoadTimes {
    std::vector<double> load, release, idle, fresh, givenBack;
};

void TimeLoad(SLoadTimes& times, const std::function<CComponent*()>& load)
{
    double committed = CommittedBytes();
    double t = BenchNow();
    CComponent* pRoot = load();
    times.load.push_back(BenchNow() - t);
    times.fresh.push_back(std::max(0.0, CommittedBytes() - committed));
    committed = CommittedBytes();
    t = BenchNow();
    pRoot->Release();
    times.release.push_back(BenchNow() - t);
    times.idle.push_back(IdleAsTheProgram());
    times.givenBack.push_back(std::max(0.0, committed - CommittedBytes()));
}

// What the loaded drawing holds, per component, in bytes asked for and in
// heap blocks; answers the bytes held.
size_t PrintMemory(const char* pszWhat, std::vector<BYTE>& bytes)
{
    // The component blocks come from the system, not through operator new.
    const size_t nBytesBefore = bench_allocations::g_nBytes + GetComponentMemoryBlockBytes();
    const size_t nBlocksBefore = bench_allocations::g_nBlocks;
    const size_t nCallsBefore = bench_allocations::g_nCalls;
    CComponent* pRoot = LoadFromMemory(bytes);
    const double nBytes = double(bench_allocations::g_nBytes + GetComponentMemoryBlockBytes() - nBytesBefore);
    const double nBlocks = double(bench_allocations::g_nBlocks - nBlocksBefore);
    const double nCalls = double(bench_allocations::g_nCalls - nCallsBefore);
    const int nComponents = CountComponents(pRoot) - 1;
    std::printf("  %s: %d components (root aside), %.1f MiB held\n", pszWhat, nComponents, nBytes / 1048576.0);
    std::printf("    per component %.0f bytes in %.1f blocks (%.0f with 16-byte block headers), %.1f allocations "
                "made while loading\n",
                nBytes / nComponents, nBlocks / nComponents, (nBytes + 16 * nBlocks) / nComponents,
                nCalls / nComponents);
    pRoot->Release();
    IdleAsTheProgram();
    return static_cast<size_t>(nBytes);
}

// The objects a loaded drawing is made of, in bytes each.
void PrintObjectSizes()
{
    std::printf("  object sizes: symbol %u, rectangle %u, line %u, port %u, plain component %u (its outline %u), "
                "connection %u\n",
                unsigned(sizeof(CSymbolComponent)), unsigned(sizeof(CRectangleComponent)),
                unsigned(sizeof(CLineComponent)), unsigned(sizeof(CSymbolSnapPoint)), unsigned(sizeof(CComponent)),
                unsigned(sizeof(COutline)), unsigned(sizeof(CConnection)));
}

void RunScaleDrawing(int n)
{
    const SScaleLayout layout(n);
    CComponent* pBuilt = BuildScaleDrawing(layout);
    std::vector<BYTE> bytes = Store(pBuilt);
    pBuilt->Release();
    IdleAsTheProgram();
    const char* pszPath = "load_bench.lvd";
    {
        CFile file(pszPath, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    std::printf("N = %d boxes: %u bytes stored\n", n, static_cast<unsigned>(bytes.size()));

    std::vector<double> reads;
    SLoadTimes fromFile, fromMemory;
    for (int i = 0; i < kRepeats; ++i) {
        double t = BenchNow();
        {
            CFile file(pszPath, CFile::modeRead);
            CArchive ar(&file, CArchive::load);
            DWORD value, sum = 0;
            for (size_t k = 0; k + 4 <= bytes.size(); k += 4) {
                ar >> value;
                sum += value;
            }
            if (sum == 1)
                std::printf(" ");
        }
        reads.push_back(BenchNow() - t);
        TimeLoad(fromFile, [&] {
            CFile file(pszPath, CFile::modeRead);
            return Load(file);
        });
        TimeLoad(fromMemory, [&] {
            // With LORVANE_BENCH_SAMPLES set, the loads from memory are
            // sampled.
            const CSampledScope sampled(true);
            return LoadFromMemory(bytes);
        });
    }
    ::DeleteFileA(pszPath);
    std::printf("  first load (file) %.3f s, first release %.3f s\n", fromFile.load[0], fromFile.release[0]);
    std::printf("  median of %d: archive reads %.3f s, load (file) %.3f s, load (memory) %.3f s, release %.3f s\n",
                kRepeats, Median(reads), Median(fromFile.load), Median(fromMemory.load), Median(fromMemory.release));
    const size_t nHeld = PrintMemory("loaded drawing", bytes);
    PrintObjectSizes();
    const SPageCost cost = PrintPageCost(nHeld);
    const struct {
        const char* pszWhat;
        double load, fresh, release, idle, givenBack;
    } rows[] = {{"first load (file)", fromFile.load[0], fromFile.fresh[0], fromFile.release[0], fromFile.idle[0],
                 fromFile.givenBack[0]},
                {"median load (file)", Median(fromFile.load), Median(fromFile.fresh), Median(fromFile.release),
                 Median(fromFile.idle), Median(fromFile.givenBack)},
                {"median load (memory)", Median(fromMemory.load), Median(fromMemory.fresh), Median(fromMemory.release),
                 Median(fromMemory.idle), Median(fromMemory.givenBack)}};
    for (const auto& r : rows) {
        const double touch = CostOf(cost.touch, r.fresh, nHeld), giveBack = CostOf(cost.giveBack, r.givenBack, nHeld);
        std::printf("  %s %.3f s committing %.1f MiB anew (their page cost alone %.3f s); its release "
                    "%.3f s, then idle %.3f s giving back %.1f MiB (page cost %.3f s)\n",
                    r.pszWhat, r.load, r.fresh / 1048576.0, touch, r.release, r.idle, r.givenBack / 1048576.0,
                    giveBack);
    }
}

void RunPlainRectangles(int n)
{
    CComponent* pRoot = new CComponent;
    pRoot->AddRef();
    const SScaleLayout layout(n);
    for (int i = 0; i < n; ++i) {
        const RECT r = layout.Box(i);
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->Create(r.left, r.top, r.right, r.bottom);
        pRoot->AppendChild(pRect);
    }
    pRoot->UpdateBounds(nullptr, FALSE);
    std::vector<BYTE> bytes = Store(pRoot);
    pRoot->Release();
    IdleAsTheProgram();
    std::printf("%d plain rectangles in a root\n", n);
    PrintMemory("loaded rectangles", bytes);
}

void StorePath(int n, char (&path)[MAX_PATH]) { std::snprintf(path, sizeof path, "load_%d.lvd", n); }

int StoreOnly(int n)
{
    CComponent* pBuilt = BuildScaleDrawing(SScaleLayout(n));
    std::vector<BYTE> bytes = Store(pBuilt);
    pBuilt->Release();
    char path[MAX_PATH];
    StorePath(n, path);
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    return 0;
}

// The first load meets a heap that has to grow for everything it makes; the
// loads after it reuse what the one before gave back.
int LoadCold(int n)
{
    char path[MAX_PATH];
    StorePath(n, path);
    size_t nHeld = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t nBefore = bench_allocations::g_nBytes + GetComponentMemoryBlockBytes();
        double t = BenchNow();
        CComponent* pRoot = nullptr;
        {
            CFile file(path, CFile::modeRead);
            pRoot = Load(file);
        }
        const double load = BenchNow() - t;
        nHeld = bench_allocations::g_nBytes + GetComponentMemoryBlockBytes() - nBefore;
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
        t = BenchNow();
        pRoot->Release();
        const double release = BenchNow() - t;
        const double idle = IdleAsTheProgram();
        std::printf("%s load %.3f s (working set %.1f MiB, private bytes %.1f MiB), release %.3f s, then idle %.3f s\n",
                    k == 0 ? "cold" : "then", load, counters.WorkingSetSize / 1048576.0,
                    counters.PagefileUsage / 1048576.0, release, idle);
    }
    PrintPageCost(nHeld);
    return 0;
}

// One load and release of load_N.lvd as the first thing the process does,
// with the memory committed anew and the machine's cost of as much fresh
// memory; the figures go to load_N.txt for the process that started it.
int LoadFresh(int n)
{
    char path[MAX_PATH];
    StorePath(n, path);
    // The page cost per byte, from a sample big enough to be steady at
    // every size, taken before the load (the memory goes back at once).
    const size_t nSample = size_t(256) << 20;
    const SPageCost cost = MeasurePageCost(nSample);
    const size_t nBefore = bench_allocations::g_nBytes + GetComponentMemoryBlockBytes();
    double committed = CommittedBytes();
    double t = BenchNow();
    CComponent* pRoot = nullptr;
    {
        CFile file(path, CFile::modeRead);
        pRoot = Load(file);
    }
    const double load = BenchNow() - t;
    const double fresh = std::max(0.0, CommittedBytes() - committed);
    const size_t nHeld = bench_allocations::g_nBytes + GetComponentMemoryBlockBytes() - nBefore;
    const int nComponents = CountComponents(pRoot) - 1;
    committed = CommittedBytes();
    t = BenchNow();
    pRoot->Release();
    const double release = BenchNow() - t;
    const double idle = IdleAsTheProgram();
    const double givenBack = std::max(0.0, committed - CommittedBytes());
    const double touch = CostOf(cost.touch, fresh, nSample), giveBack = CostOf(cost.giveBack, givenBack, nSample);
    char out[MAX_PATH];
    std::snprintf(out, sizeof out, "load_%d.txt", n);
    FILE* pFile = std::fopen(out, "w");
    if (!pFile)
        return 2;
    std::fprintf(pFile, "%d %zu %.6f %.6f %.6f %.6f %.6f %.1f %.1f\n", nComponents, nHeld, load, touch, release, idle,
                 giveBack, fresh, givenBack);
    std::fclose(pFile);
    return 0;
}

struct SFreshRun {
    int nComponents = 0;
    size_t nHeld = 0;
    double load = 0, touch = 0, release = 0, idle = 0, giveBack = 0, fresh = 0, givenBack = 0;
};

bool ReadFreshRun(int n, SFreshRun& run)
{
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "load_%d.txt", n);
    FILE* pFile = std::fopen(path, "r");
    const int nRead = pFile
                          ? std::fscanf(pFile, "%d %zu %lf %lf %lf %lf %lf %lf %lf", &run.nComponents, &run.nHeld,
                                        &run.load, &run.touch, &run.release, &run.idle, &run.giveBack, &run.fresh,
                                        &run.givenBack)
                          : 0;
    if (pFile)
        std::fclose(pFile);
    ::DeleteFileA(path);
    return nRead == 9;
}

// The run whose figure is the median of the rounds, by that figure.
SFreshRun MedianRun(std::vector<SFreshRun> runs, double SFreshRun::*pFigure)
{
    std::sort(runs.begin(), runs.end(),
              [pFigure](const SFreshRun& a, const SFreshRun& b) { return a.*pFigure < b.*pFigure; });
    return runs[runs.size() / 2];
}

// Each size stored by a process of its own, then loaded by another, round
// after round with the sizes alternating, so that a change in the machine's
// speed meets every size alike; the medians of the rounds are printed.
int RunFresh(const std::vector<int>& sizes)
{
    double seconds = 0;
    for (int n : sizes) {
        if (RunChild("--store " + std::to_string(n), &seconds) != 0) {
            std::printf("N = %d: failed\n", n);
            return 1;
        }
    }
    std::vector<std::vector<SFreshRun>> runs(sizes.size());
    for (int r = 0; r < kRepeats; ++r) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            SFreshRun run;
            if (RunChild("--fresh-load " + std::to_string(sizes[i]), &seconds) != 0 || !ReadFreshRun(sizes[i], run)) {
                std::printf("N = %d: no figures\n", sizes[i]);
                return 1;
            }
            runs[i].push_back(run);
        }
    }
    for (int n : sizes) {
        char path[MAX_PATH];
        StorePath(n, path);
        ::DeleteFileA(path);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const SFreshRun load = MedianRun(runs[i], &SFreshRun::load);
        const SFreshRun release = MedianRun(runs[i], &SFreshRun::release);
        const SFreshRun idle = MedianRun(runs[i], &SFreshRun::idle);
        std::printf("N = %d boxes, %d components, %.1f MiB held (%.0f bytes each), in a fresh process (median of "
                    "%d):\n"
                    "  load %.3f s committing %.1f MiB anew (their page cost alone %.3f s)\n"
                    "  release %.4f s, then idle %.4f s giving back %.1f MiB (page cost %.4f s)\n",
                    sizes[i], load.nComponents, load.nHeld / 1048576.0, double(load.nHeld) / load.nComponents, kRepeats,
                    load.load, load.fresh / 1048576.0, load.touch, release.release, idle.idle,
                    idle.givenBack / 1048576.0, idle.giveBack);
    }
    // Each ratio stands beside the two times it comes from.
    auto ratio = [](double x, double y) { return y > 0 ? x / y : 0.0; };
    for (size_t i = 1; i < sizes.size(); ++i) {
        const SFreshRun a = MedianRun(runs[0], &SFreshRun::load), b = MedianRun(runs[i], &SFreshRun::load);
        const double aRelease = MedianRun(runs[0], &SFreshRun::release).release;
        const double bRelease = MedianRun(runs[i], &SFreshRun::release).release;
        std::vector<double> rounds, withIdle;
        for (int r = 0; r < kRepeats; ++r) {
            rounds.push_back(ratio(runs[i][r].release, runs[0][r].release));
            withIdle.push_back(
                ratio(runs[i][r].release + runs[i][r].idle, runs[0][r].release + runs[0][r].idle));
        }
        std::sort(rounds.begin(), rounds.end());
        std::sort(withIdle.begin(), withIdle.end());
        std::printf("growth N = %d -> %d (%d -> %d components, %.1f x): load %.3f -> %.3f s = %.1f x, release "
                    "%.4f -> %.4f s = %.1f x (rounds %.1f-%.1f x; with the idle give-back, median round %.1f x)\n",
                    sizes[0], sizes[i], a.nComponents, b.nComponents, ratio(b.nComponents, a.nComponents), a.load,
                    b.load, ratio(b.load, a.load), aRelease, bRelease, ratio(bRelease, aRelease), rounds.front(),
                    rounds.back(), withIdle[withIdle.size() / 2]);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "[message box] %s\n", lpszText);
        return IDOK;
    });
    const bool bStore = argc == 3 && std::strcmp(argv[1], "--store") == 0;
    const bool bCold = argc == 3 && std::strcmp(argv[1], "--cold") == 0;
    const bool bFreshLoad = argc == 3 && std::strcmp(argv[1], "--fresh-load") == 0;
    if (argc >= 3 && std::strcmp(argv[1], "--fresh") == 0) {
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
        if (*std::min_element(sizes.begin(), sizes.end()) < 2)
            return 1;
        return RunFresh(sizes);
    }
    const int n = argc > 1 ? std::atoi(argv[argc - 1]) : 10000;
    if (n < 2)
        return 1;
    try {
        if (bStore)
            return StoreOnly(n);
        if (bCold)
            return LoadCold(n);
        if (bFreshLoad)
            return LoadFresh(n);
        RunScaleDrawing(n);
        RunPlainRectangles(n);
    } catch (CException* e) {
        e->Delete();
        std::printf("failed\n");
        return 1;
    }
    return 0;
}

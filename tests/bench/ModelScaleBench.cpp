// Measures the model on big diagrams: N boxes (a symbol holding a rectangle
// and two ports) joined in pairs by N/2 connector symbols (a line with a port
// at each end, connected to the boxes' ports), all children of one root with
// a spatial index. For N = 10,000 and 100,000 it times building the diagram,
// moving single boxes, recalculating the root, storing and loading it and
// interning distinct names, and freeing what was built and what was loaded;
// then the memory that plain rectangles take. Beside building, loading and
// freeing stands the machine's cost of as many fresh bytes as the diagram
// holds (PageCost.h).
//
// Run by hand under Wine, e.g. wine build/tests/bench/model_scale_bench.exe
// (an argument runs that N alone; --names [rounds] times interning alone at
// 10,000 and 100,000 names in alternating rounds, or at the sizes that
// follow the rounds: --names 7 10000 20000 50000 100000).
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "ProgramIdle.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "model/ComponentMemory.h"
#include "model/Connection.h"
#include "model/PropertyPool.h"
#include "model/SpatialIndex.h"
#include "model/StringProperty.h"
#include "shapes/LineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

#include "AllocationCount.h"
#include "BenchClock.h"
#include "PageCost.h"
#include "ThreadSampler.h"

using bench_allocations::g_nBlocks;
using bench_allocations::g_nBytes;

namespace {

const int kPitch = 60, kColumns = 320, kWidth = 40, kHeight = 30;

// The diagram root: the index of its children, no id registry.
class CBenchDiagram : public CComponent {
public:
    explicit CBenchDiagram(int nItems)
    {
        AddRef();
        const int nRows = nItems / kColumns + 2;
        m_index.Create(RECT{0, 0, kColumns * kPitch, nRows * kPitch});
    }
    ~CBenchDiagram() override { RemoveAllChildren(); }
    CSpatialIndex* GetChildSpatialIndex() override { return &m_index; }
    void PushTransform() override {}
    void PopTransform() override {}

    CSpatialIndex m_index;
};

CSymbolSnapPoint* AddPort(CSymbolComponent* pSymbol, int x, int y)
{
    CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
    pPort->Create(x, y, 3);
    pSymbol->AddPort(pPort);
    return pPort;
}

CSymbolComponent* AddBox(CComponent& root, int nIndex)
{
    const int x = (nIndex % kColumns) * kPitch, y = (nIndex / kColumns) * kPitch;
    CSymbolComponent* pBox = new CSymbolComponent;
    pBox->Create();
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->Create(x, y, x + kWidth, y + kHeight);
    pBox->AppendChild(pRect);
    AddPort(pBox, x, y + kHeight / 2);
    AddPort(pBox, x + kWidth, y + kHeight / 2);
    root.AppendChild(pBox);
    pBox->UpdateBounds(nullptr, TRUE);
    return pBox;
}

void Connect(CSymbolComponent* pA, CSnapPoint* pPortA, CSymbolComponent* pB, CSnapPoint* pPortB)
{
    CConnection* pConnection = new CConnection(pPortA, pPortB);
    pConnection->AddRef();
    pA->AddConnection(pConnection);
    pB->AddConnection(pConnection);
    pConnection->Release();
}

// A line from the right port of one box to the left port of the next, in a
// symbol whose end ports are connected to them.
void AddConnector(CComponent& root, CSymbolComponent* pFrom, CSymbolComponent* pTo)
{
    const POINT ends[2] = {pFrom->GetPort(1)->GetPosition(), pTo->GetPort(0)->GetPosition()};
    CSymbolComponent* pConnector = new CSymbolComponent;
    pConnector->Create();
    CLineComponent* pLine = new CLineComponent;
    pLine->Create(ends, 2);
    pConnector->AppendChild(pLine);
    CSymbolSnapPoint* pStart = AddPort(pConnector, ends[0].x, ends[0].y);
    CSymbolSnapPoint* pEnd = AddPort(pConnector, ends[1].x, ends[1].y);
    root.AppendChild(pConnector);
    pConnector->UpdateBounds(nullptr, TRUE);
    Connect(pConnector, pStart, pFrom, pFrom->GetPort(1));
    Connect(pConnector, pEnd, pTo, pTo->GetPort(0));
}

// Moves every child of one root to the end of another, each removed from the
// front; with bReadEach the index of the last child left is read after each
// removal.
void MoveFromTheFront(CComponent& from, CComponent& to, bool bReadEach)
{
    volatile int nSeen = 0;
    while (from.GetChildCount() > 0) {
        CComponent* pChild = from.GetChild(0);
        pChild->AddRef();
        from.RemoveChildAt(0);
        if (bReadEach && from.GetChildCount() > 0)
            nSeen = nSeen + from.GetChild(from.GetChildCount() - 1)->GetIndex();
        to.AppendChild(pChild);
        pChild->Release();
    }
}

void RunDiagram(int nBoxes)
{
    CBenchDiagram root(nBoxes);
    std::vector<CSymbolComponent*> boxes;
    boxes.reserve(static_cast<size_t>(nBoxes));

    const size_t nHeldBefore = g_nBytes + GetComponentMemoryBlockBytes();
    double committed = CommittedBytes();
    double t = BenchNow();
    for (int i = 0; i < nBoxes; ++i)
        boxes.push_back(AddBox(root, i));
    for (int i = 0; i + 1 < nBoxes; i += 2)
        AddConnector(root, boxes[static_cast<size_t>(i)], boxes[static_cast<size_t>(i + 1)]);
    const double build = BenchNow() - t;
    const double buildFresh = CommittedBytes() - committed;
    const size_t nHeld = g_nBytes + GetComponentMemoryBlockBytes() - nHeldBefore;
    const int nComponents = root.GetChildCount();
    std::printf("N = %d boxes, %d children of the root\n", nBoxes, nComponents);
    std::printf("  build (append + bounds + index) %9.3f s  (%.2f us per child)\n", build, build * 1e6 / nComponents);

    // Moves of single boxes there and back, each telling the root.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(0, nBoxes - 1);
    const int nMoves = 2000;
    t = BenchNow();
    for (int i = 0; i < nMoves; ++i) {
        CSymbolComponent* pBox = boxes[static_cast<size_t>(pick(rng))];
        pBox->Translate(7, 0);
        pBox->Translate(-7, 0);
    }
    const double move = (BenchNow() - t) / (2.0 * nMoves);

    t = BenchNow();
    root.UpdateBounds(nullptr, FALSE);
    const double recalc = BenchNow() - t;

    // A memory file of the framework's default step, as the document
    // stores its payload into.
    CMemFile file;
    t = BenchNow();
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&root);
        ar.Close();
    }
    const double store = BenchNow() - t;
    const DWORD nBytes = static_cast<DWORD>(file.GetLength());
    file.SeekToBegin();
    committed = CommittedBytes();
    t = BenchNow();
    CComponent* pLoaded = nullptr;
    {
        CArchive ar(&file, CArchive::load);
        pLoaded = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        // The archive holds what it read only until it closes.
        pLoaded->AddRef();
        ar.Close();
    }
    const double load = BenchNow() - t;
    const double loadFresh = CommittedBytes() - committed;
    const int nLoaded = pLoaded->GetChildCount();
    t = BenchNow();
    pLoaded->UpdateBounds(nullptr, FALSE);
    const double loadedBounds = BenchNow() - t;
    committed = CommittedBytes();
    t = BenchNow();
    pLoaded->Release();
    const double freeLoaded = BenchNow() - t;
    const double idleLoaded = IdleAsTheProgram();
    const double freeLoadedBack = committed - CommittedBytes();
    // Every child taken from the front of one root and appended to another,
    // as a drawing moves into a diagram; then back, reading the index of the
    // last child after each removal. A removal from the front leaves the
    // later children's numbers to be corrected when read, so both rounds
    // grow with the drawing.
    CBenchDiagram other(nBoxes);
    t = BenchNow();
    MoveFromTheFront(root, other, false);
    const double frontMove = BenchNow() - t;
    t = BenchNow();
    MoveFromTheFront(other, root, true);
    const double frontMoveReading = BenchNow() - t;
    committed = CommittedBytes();
    t = BenchNow();
    root.RemoveAllChildren();
    const double freeBuilt = BenchNow() - t;
    const double idleBuilt = IdleAsTheProgram();
    const double freeBuiltBack = committed - CommittedBytes();

    std::printf("  move one box                   %9.2f us\n", move * 1e6);
    std::printf("  recalculate the root           %9.3f s\n", recalc);
    std::printf("  store (%u bytes)          %9.3f s\n", static_cast<unsigned>(nBytes), store);
    std::printf("  load (%d children)          %9.3f s, its bounds %.3f s\n", nLoaded, load, loadedBounds);
    std::printf("  free the loaded diagram        %9.3f s, then idle %.3f s\n", freeLoaded, idleLoaded);
    std::printf("  move all, taken from the front %9.3f s; reading an index after each %.3f s\n", frontMove,
                frontMoveReading);
    std::printf("  free the built diagram         %9.3f s, then idle %.3f s\n", freeBuilt, idleBuilt);
    const SPageCost cost = PrintPageCost(nHeld);
    // Only memory committed anew (or given back, when idle after the free)
    // pays the page cost.
    const struct {
        const char* pszWhat;
        double seconds, nBytes, pageCost;
    } rows[] = {{"build", build, buildFresh, CostOf(cost.touch, buildFresh, nHeld)},
                {"load", load, loadFresh, CostOf(cost.touch, loadFresh, nHeld)},
                {"free the loaded", freeLoaded + idleLoaded, -freeLoadedBack,
                 CostOf(cost.giveBack, freeLoadedBack, nHeld)},
                {"free the built", freeBuilt + idleBuilt, -freeBuiltBack, CostOf(cost.giveBack, freeBuiltBack, nHeld)}};
    for (const auto& r : rows)
        std::printf("  %-16s %.3f s, %+.1f MiB committed (their page cost alone %.3f s)\n", r.pszWhat, r.seconds,
                    r.nBytes / 1048576.0, r.pageCost);
}

// The time to intern N distinct names into a fresh pool, and the time to
// make and drop the same values without a pool (what interning adds is the
// difference).
struct SInternTimes {
    double intern, valuesAlone;
};

// Makes N distinct names one at a time, each handed to take, which answers
// the value to hold; answers the time and drops what was held.
template <class FTake>
double TimeNames(int nNames, FTake take)
{
    char szName[32];
    // The harness's own list is made and its pages touched before the clock
    // starts: only the names are timed.
    std::vector<CProperty*> held(static_cast<size_t>(nNames));
    // With LORVANE_BENCH_SAMPLES set, the larger sizes are sampled.
    const CSampledScope sampled(nNames > 10000);
    const double t = BenchNow();
    for (int i = 0; i < nNames; ++i) {
        CStringProperty name(340);
        std::snprintf(szName, sizeof szName, "Box %d", i);
        name.SetText(szName);
        held[static_cast<size_t>(i)] = take(name);
    }
    const double elapsed = BenchNow() - t;
    for (CProperty* p : held)
        p->Release();
    return elapsed;
}

SInternTimes TimeIntern(int nNames)
{
    SInternTimes times = {};
    {
        CPropertyPool pool;
        times.intern = TimeNames(nNames, [&](const CStringProperty& name) { return pool.Intern(&name); });
    }
    times.valuesAlone = TimeNames(nNames, [](const CStringProperty& name) {
        CProperty* pClone = name.Clone();
        pClone->AddRef();
        return pClone;
    });
    return times;
}

void RunIntern(int nNames)
{
    const SInternTimes times = TimeIntern(nNames);
    std::printf("  intern %d distinct names     %9.3f s  (%.2f us each; the values alone %.3f s)\n", nNames,
                times.intern, times.intern * 1e6 / nNames, times.valuesAlone);
}

// Interning at each size in alternating rounds: the medians, the time per
// name (flat where interning grows linearly) and the growth from the first
// size to the last.
void RunInternGrowth(const std::vector<int>& sizes, int nRounds)
{
    std::vector<std::vector<double>> intern(sizes.size()), alone(sizes.size());
    for (int round = 0; round < nRounds; ++round)
        for (size_t size = 0; size < sizes.size(); ++size) {
            const SInternTimes times = TimeIntern(sizes[size]);
            intern[size].push_back(times.intern);
            alone[size].push_back(times.valuesAlone);
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("intern distinct names, %d alternating rounds, medians:\n", nRounds);
    const struct {
        const char* pszWhat;
        const std::vector<std::vector<double>>& times;
    } rows[] = {{"interned", intern}, {"values alone", alone}};
    for (const auto& row : rows) {
        for (size_t size = 0; size < sizes.size(); ++size) {
            const double t = median(row.times[size]);
            std::printf("  %-13s %7d names %.4f s, %5.0f ns each\n", row.pszWhat, sizes[size], t, t * 1e9 / sizes[size]);
        }
        const double first = median(row.times.front()), last = median(row.times.back());
        std::printf("  %-13s growth %d -> %d names: %.4f -> %.4f s = %.1f x\n", row.pszWhat, sizes.front(),
                    sizes.back(), first, last, last / first);
    }
}

void RunMemory(int nRects)
{
    // The component blocks come from the system, not through operator new.
    auto held = [] { return g_nBytes + GetComponentMemoryBlockBytes(); };
    const size_t nBytesBefore = held(), nBlocksBefore = g_nBlocks;
    {
        CBenchDiagram root(nRects);
        const size_t nRootBytes = held(), nRootBlocks = g_nBlocks;
        for (int i = 0; i < nRects; ++i) {
            const int x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
            CRectangleComponent* pRect = new CRectangleComponent;
            pRect->Create(x, y, x + kWidth, y + kHeight);
            root.AppendChild(pRect);
            pRect->UpdateBounds(nullptr, TRUE);
        }
        const double bytes = double(held() - nRootBytes) / nRects;
        const double blocks = double(g_nBlocks - nRootBlocks) / nRects;
        // A heap block costs its header besides the bytes asked for.
        std::printf("%d plain rectangles in a root: %.0f bytes in %.1f blocks each (%.0f with 16-byte block "
                    "headers)\n",
                    nRects, bytes, blocks, bytes + 16 * blocks);
    }
    std::printf("  left after the root is gone: %d bytes in %d blocks\n", int(held() - nBytesBefore),
                int(g_nBlocks - nBlocksBefore));
}

} // namespace

int main(int argc, char** argv)
{
    // Each line as soon as it is measured: the slow runs may be cut short.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 1 && std::strcmp(argv[1], "--names") == 0) {
        const int nRounds = argc > 2 ? std::atoi(argv[2]) : 7;
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i)
            sizes.push_back(std::max(1, std::atoi(argv[i])));
        if (sizes.empty())
            sizes = {10000, 100000};
        RunInternGrowth(sizes, nRounds > 0 ? nRounds : 1);
        return 0;
    }
    const int nOnly = argc > 1 ? std::atoi(argv[1]) : 0;
    for (int n : {10000, 100000}) {
        if (nOnly && n != nOnly)
            continue;
        RunDiagram(n);
        RunIntern(n);
    }
    if (nOnly && nOnly != 10000 && nOnly != 100000) {
        RunDiagram(nOnly);
        RunIntern(nOnly);
    }
    RunMemory(nOnly ? nOnly : 100000);
    return 0;
}

// Measures the diagram document on a big diagram: 10,000 symbols, each holding
// one rectangle, and 5,000 connectors between their default ports (a
// rectangle has no ports of its own), inserted through insertion commands;
// then a move command of all 10,000 symbols executed, undone and redone, each
// step against one full redraw of the diagram into a bitmap; last the private
// bytes that a plain rectangle inserted into a diagram takes.
//
// Run by hand under Wine, e.g. wine build/tests/bench/document_bench.exe
// (arguments: the number of rectangles, the rounds of move, undo and redo).
// With --labelled N [rounds] it measures instead a move command of N
// symbols that each carry one label: executed, undone and redone; then the
// same for N symbols without labels, for what the labels add.
// With --delete N [rounds] it measures a deletion of everything in a diagram
// of N symbols and N/2 connectors between them, made as Select All and
// Delete make it: executed, undone and redone; then the same with one label
// on every symbol.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/InsertDeleteCommands.h"
#include "framework/DC.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

const int kPitch = 30, kWidth = 20, kHeight = 12, kColumns = 100;

SIZE PageFor(int nItems) { return SIZE{kColumns * kPitch, (nItems / kColumns + 2) * kPitch}; }

// The diagram with one reference held.
CDiagramModel* NewDiagram(int nItems)
{
    CDiagramModel* pDiagram = new CDiagramModel(nullptr);
    pDiagram->AddRef();
    pDiagram->SetPageSize(PageFor(nItems));
    return pDiagram;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The medians of one command's execution, its undo and its redo, each
// round with a new command from newCommand.
struct SRoundTimes {
    double execute, undo, redo;
};

template <class FNewCommand>
SRoundTimes TimeRounds(CDiagramModel* pDiagram, int nRounds, FNewCommand newCommand)
{
    std::vector<double> executes, undos, redos;
    for (int round = 0; round < nRounds; ++round) {
        CDiagramCommand* pCommand = newCommand();
        double t = BenchNow();
        pDiagram->ExecuteCommand(pCommand);
        executes.push_back(BenchNow() - t);
        t = BenchNow();
        pDiagram->Undo();
        undos.push_back(BenchNow() - t);
        t = BenchNow();
        pDiagram->Redo();
        redos.push_back(BenchNow() - t);
        // The next round starts from the whole diagram again.
        pDiagram->Undo();
    }
    return {Median(executes), Median(undos), Median(redos)};
}

// A move of the symbols by (3, 2).
SRoundTimes TimeMoves(CDiagramModel* pDiagram, const std::vector<CSymbolComponent*>& symbols, int nRounds)
{
    return TimeRounds(pDiagram, nRounds, [&] {
        CMoveCommand* pMove = new CMoveCommand(pDiagram);
        pMove->SetOffset(3, 2);
        for (CSymbolComponent* pSymbol : symbols)
            pMove->AddComponent(pSymbol);
        return pMove;
    });
}

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    // Wine leaves the private bytes at 0; its pagefile usage counts the
    // same committed private memory.
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

// One full drawing of the diagram into a bitmap of the page's size.
double Redraw(CDiagramModel* pDiagram)
{
    const SIZE page = pDiagram->GetPageSize();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = page.cx;
    info.bmiHeader.biHeight = -page.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    ReleaseDC(nullptr, hScreen);
    HBITMAP hBitmap = CreateDIBSection(hMem, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    double elapsed = -1;
    if (hMem && hBitmap) {
        HGDIOBJ hOld = SelectObject(hMem, hBitmap);
        PatBlt(hMem, 0, 0, page.cx, page.cy, WHITENESS);
        CDC dc;
        dc.Attach(hMem);
        const double t = BenchNow();
        pDiagram->GetGraphicInterface()->Draw(&dc);
        GdiFlush();
        elapsed = BenchNow() - t;
        dc.Detach();
        SelectObject(hMem, hOld);
    }
    if (hBitmap)
        DeleteObject(hBitmap);
    if (hMem)
        DeleteDC(hMem);
    return elapsed;
}

// The i-th symbol of the grid: a rectangle in a symbol.
CSymbolComponent* NewBoxSymbol(int i)
{
    const int x = (i % kColumns) * kPitch + 5, y = (i / kColumns) * kPitch + 5;
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->Create(x, y, x + kWidth, y + kHeight);
    pSymbol->AppendChild(pRect);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// One connector between each pair of neighbouring symbols, inserted by one
// command and then connected; answers their number.
int InsertConnectors(CDiagramModel* pDiagram, const std::vector<CSymbolComponent*>& symbols)
{
    CInsertCommand* pInsert = new CInsertCommand(pDiagram);
    std::vector<CConnector*> connectors;
    for (size_t i = 0; i + 1 < symbols.size(); i += 2) {
        CConnector* pConnector = new CConnector;
        pInsert->AddComponent(pConnector);
        connectors.push_back(pConnector);
    }
    pDiagram->ExecuteCommand(pInsert);
    for (size_t i = 0; i < connectors.size(); ++i)
        connectors[i]->CreateBetween(symbols[2 * i]->GetDefaultPort(), symbols[2 * i + 1]->GetDefaultPort());
    return static_cast<int>(connectors.size());
}

void RunMoves(int nRects, int nRounds)
{
    CDiagramModel* pDiagram = NewDiagram(nRects);
    std::vector<CSymbolComponent*> symbols;
    CInsertCommand* pInsertSymbols = new CInsertCommand(pDiagram);
    for (int i = 0; i < nRects; ++i) {
        CSymbolComponent* pSymbol = NewBoxSymbol(i);
        pInsertSymbols->AddComponent(pSymbol);
        symbols.push_back(pSymbol);
    }
    double t = BenchNow();
    pDiagram->ExecuteCommand(pInsertSymbols);
    const double insertSymbols = BenchNow() - t;

    t = BenchNow();
    const int nConnectors = InsertConnectors(pDiagram, symbols);
    const double insertConnectors = BenchNow() - t;

    const double redraw = Redraw(pDiagram);

    // The move, its undo and its redo, several rounds: the median of each.
    const SRoundTimes moves = TimeMoves(pDiagram, symbols, nRounds);
    const double execute = moves.execute, undo = moves.undo, redo = moves.redo;

    std::printf("%d rectangles in symbols, %d connectors (%d-bit build)\n", nRects, nConnectors,
                static_cast<int>(sizeof(void*) * 8));
    std::printf("  %-34s %10s %12s   (moves: median of %d rounds)\n", "step", "ms", "x redraw", nRounds);
    std::printf("  %-34s %10.1f\n", "insert the symbols (one command)", insertSymbols * 1e3);
    std::printf("  %-34s %10.1f\n", "insert + connect the connectors", insertConnectors * 1e3);
    std::printf("  %-34s %10.1f %12.2f\n", "redraw into a bitmap", redraw * 1e3, 1.0);
    std::printf("  %-34s %10.1f %12.2f\n", "move all: execute", execute * 1e3, execute / redraw);
    std::printf("  %-34s %10.1f %12.2f\n", "move all: undo", undo * 1e3, undo / redraw);
    std::printf("  %-34s %10.1f %12.2f\n", "move all: redo", redo * 1e3, redo / redraw);
    pDiagram->GetOwnHistory().Clear();
    pDiagram->Release();
}

// The grid's first N symbols, each with one label when bLabels, inserted by
// one command.
std::vector<CSymbolComponent*> InsertSymbols(CDiagramModel* pDiagram, int nSymbols, bool bLabels)
{
    std::vector<CSymbolComponent*> symbols;
    CInsertCommand* pInsert = new CInsertCommand(pDiagram);
    for (int i = 0; i < nSymbols; ++i) {
        CSymbolComponent* pSymbol = NewBoxSymbol(i);
        if (bLabels)
            pSymbol->AddLabel("L", nullptr);
        pInsert->AddComponent(pSymbol);
        symbols.push_back(pSymbol);
    }
    pDiagram->ExecuteCommand(pInsert);
    return symbols;
}

void PrintRoundTimes(const char* pszWhat, const SRoundTimes& times)
{
    const std::string what(pszWhat);
    std::printf("  %-34s %10.1f ms\n", (what + ": execute").c_str(), times.execute * 1e3);
    std::printf("  %-34s %10.1f ms\n", (what + ": undo").c_str(), times.undo * 1e3);
    std::printf("  %-34s %10.1f ms\n", (what + ": redo").c_str(), times.redo * 1e3);
}

// N symbols, each with one label (or none), moved by one command, the move
// undone and redone: every symbol brings its label along, so the move works
// on 2N components.
void RunLabelledMoves(int nSymbols, int nRounds, bool bLabels)
{
    CDiagramModel* pDiagram = NewDiagram(nSymbols);
    const std::vector<CSymbolComponent*> symbols = InsertSymbols(pDiagram, nSymbols, bLabels);
    int nLabels = 0;
    for (CSymbolComponent* pSymbol : symbols)
        nLabels += pSymbol->GetLabelCount();

    const SRoundTimes moves = TimeMoves(pDiagram, symbols, nRounds);
    std::printf("%d symbols with %d labels (%d-bit build), median of %d rounds\n", nSymbols, nLabels,
                static_cast<int>(sizeof(void*) * 8), nRounds);
    PrintRoundTimes("move all", moves);
    pDiagram->GetOwnHistory().Clear();
    const double t = BenchNow();
    pDiagram->Release();
    std::printf("  %-34s %10.1f ms\n", "release the diagram", (BenchNow() - t) * 1e3);
}

// N symbols (each with a label when bLabels) and N/2 connectors between
// them, all deleted by one command as Select All and Delete make it: every
// direct child of the diagram, in drawing order.
void RunDeletes(int nSymbols, int nRounds, bool bLabels)
{
    CDiagramModel* pDiagram = NewDiagram(nSymbols);
    const std::vector<CSymbolComponent*> symbols = InsertSymbols(pDiagram, nSymbols, bLabels);
    const int nConnectors = InsertConnectors(pDiagram, symbols);
    const int nChildren = pDiagram->GetChildCount();

    const SRoundTimes deletes = TimeRounds(pDiagram, nRounds, [&] {
        CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
        pDelete->AddComponents(pDiagram->GetChildArray());
        return pDelete;
    });
    std::printf("%d symbols, %d connectors, %d components in all (%s, %d-bit build), median of %d rounds\n",
                nSymbols, nConnectors, nChildren, bLabels ? "one label each" : "no labels",
                static_cast<int>(sizeof(void*) * 8), nRounds);
    PrintRoundTimes("delete all", deletes);
    pDiagram->GetOwnHistory().Clear();
    pDiagram->Release();
}

void RunMemory(int nRects)
{
    CDiagramModel* pDiagram = NewDiagram(nRects);
    // One rectangle first, so that the pooled values every plain rectangle
    // shares exist before the measurement starts.
    CRectangleComponent* pFirst = new CRectangleComponent;
    pFirst->CreatePlain(0, 0, kWidth, kHeight);
    pDiagram->AppendChild(pFirst);
    const SIZE_T before = PrivateBytes();
    for (int i = 1; i <= nRects; ++i) {
        const int x = (i % kColumns) * kPitch, y = (i / kColumns) * kPitch;
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->CreatePlain(x, y, x + kWidth, y + kHeight);
        pDiagram->AppendChild(pRect);
    }
    const SIZE_T after = PrivateBytes();
    std::printf("%d plain rectangles appended to a diagram: %.0f private bytes each\n", nRects,
                double(after - before) / nRects);
    pDiagram->Release();
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 2 && std::strcmp(argv[1], "--labelled") == 0) {
        const int nSymbols = std::atoi(argv[2]);
        const int nRounds = argc > 3 ? std::atoi(argv[3]) : 3;
        RunLabelledMoves(nSymbols > 0 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, true);
        RunLabelledMoves(nSymbols > 0 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, false);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--delete") == 0) {
        const int nSymbols = std::atoi(argv[2]);
        const int nRounds = argc > 3 ? std::atoi(argv[3]) : 3;
        RunDeletes(nSymbols > 1 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, false);
        RunDeletes(nSymbols > 1 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, true);
        return 0;
    }
    const int nRects = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 5;
    RunMoves(nRects > 1 ? nRects : 10000, nRounds > 0 ? nRounds : 1);
    RunMemory(100000);
    return 0;
}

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
// on every symbol. With --delete-growth N [rounds] it times the same deletion
// of N and of 10 N symbols in alternating rounds and prints the growth.
// With --edit N [rounds] it measures on the same diagram, with everything
// selected as Select All selects it, the other editing commands as the
// editing controller builds them: Copy (the clipboard's records), Paste of
// those records, Cut, Group and Ungroup, a line colour given to all, Align
// Left, Bring to Front and Send to Back; each executed, undone and redone.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchClock.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/MacroCommand.h"
#include "document/OrderCommands.h"
#include "document/PropertyCommands.h"
#include "editing/DiagramRecords.h"
#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/MemFile.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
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

// A diagram of N symbols (each with a label when bLabels) and N/2
// connectors between them; answers the number of connectors.
CDiagramModel* NewConnectedDiagram(int nSymbols, bool bLabels, int* pConnectors)
{
    CDiagramModel* pDiagram = NewDiagram(nSymbols);
    const std::vector<CSymbolComponent*> symbols = InsertSymbols(pDiagram, nSymbols, bLabels);
    *pConnectors = InsertConnectors(pDiagram, symbols);
    return pDiagram;
}

// N symbols (each with a label when bLabels) and N/2 connectors between
// them, all deleted by one command as Select All and Delete make it: every
// direct child of the diagram, in drawing order.
void RunDeletes(int nSymbols, int nRounds, bool bLabels)
{
    int nConnectors = 0;
    CDiagramModel* pDiagram = NewConnectedDiagram(nSymbols, bLabels, &nConnectors);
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

// The growth of the deletion from N to 10 N symbols on a machine whose speed
// drifts: both diagrams are built first and timed in alternating single
// rounds, so that a slow phase falls on both sizes alike.
void RunDeleteGrowth(int nSymbols, int nRounds, bool bLabels)
{
    int nConnectors = 0;
    CDiagramModel* pDiagrams[2] = {NewConnectedDiagram(nSymbols, bLabels, &nConnectors),
                                   NewConnectedDiagram(nSymbols * 10, bLabels, &nConnectors)};
    std::vector<double> times[2][3];
    for (int round = 0; round < nRounds; ++round) {
        for (int size = 0; size < 2; ++size) {
            CDiagramModel* pDiagram = pDiagrams[size];
            const SRoundTimes one = TimeRounds(pDiagram, 1, [&] {
                CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
                pDelete->AddComponents(pDiagram->GetChildArray());
                return pDelete;
            });
            times[size][0].push_back(one.execute);
            times[size][1].push_back(one.undo);
            times[size][2].push_back(one.redo);
        }
    }
    std::printf("delete all of %d and %d symbols with their connectors (%s), %d alternating rounds:\n", nSymbols,
                nSymbols * 10, bLabels ? "one label each" : "no labels", nRounds);
    const char* steps[3] = {"execute", "undo", "redo"};
    for (int step = 0; step < 3; ++step) {
        const double small = Median(times[0][step]), big = Median(times[1][step]);
        const double smallMin = *std::min_element(times[0][step].begin(), times[0][step].end());
        const double bigMin = *std::min_element(times[1][step].begin(), times[1][step].end());
        std::printf("  %-8s median %8.1f / %8.1f ms, growth %5.1f x;  fastest %8.1f / %8.1f ms, growth %5.1f x\n",
                    steps[step], small * 1e3, big * 1e3, big / small, smallMin * 1e3, bigMin * 1e3,
                    bigMin / smallMin);
    }
    for (CDiagramModel* pDiagram : pDiagrams) {
        pDiagram->GetOwnHistory().Clear();
        pDiagram->Release();
    }
}

// The median time of nRounds calls of step.
template <class FStep>
double TimeMedian(int nRounds, FStep step)
{
    std::vector<double> times;
    for (int round = 0; round < nRounds; ++round) {
        const double t = BenchNow();
        step();
        times.push_back(BenchNow() - t);
    }
    return Median(times);
}

// The clipboard's records of the list, as Copy writes them.
void WriteClipboardRecords(CMemFile* pFile, CComponentList* pList)
{
    pFile->SetLength(0);
    CArchive ar(pFile, CArchive::store);
    WriteDiagramRecords(ar, pList, FALSE);
    ar.Close();
}

// The components the records make, as Paste reads them (each with one
// reference of the caller's), moved by a grid step.
void ReadClipboardRecords(CMemFile* pFile, CComponentList* pOut)
{
    pFile->SeekToBegin();
    CArchive ar(pFile, CArchive::load);
    CComponentList partners;
    ReadComponentRecords(ar, &partners);
    ReadComponentRecords(ar, pOut, &partners);
    ar.Close();
    DropPartners(pOut, &partners);
    for (int i = 0; i < pOut->GetSize(); ++i) {
        (*pOut)[i]->Translate(10, 10);
        (*pOut)[i]->UpdateBounds(nullptr, FALSE);
    }
}

// Every direct child of the diagram, in drawing order: what Select All
// selects.
void SelectAll(CDiagramModel* pDiagram, CComponentList* pSelection)
{
    pSelection->RemoveAll();
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        pSelection->Add(pDiagram->GetChild(i));
}

// The editing commands on N symbols and N/2 connectors, all selected.
void RunEdits(int nSymbols, int nRounds)
{
    int nConnectors = 0;
    CDiagramModel* pDiagram = NewConnectedDiagram(nSymbols, false, &nConnectors);
    CComponentList selection;
    SelectAll(pDiagram, &selection);
    std::printf("%d symbols, %d connectors, %d selected (%d-bit build), median of %d rounds\n", nSymbols,
                nConnectors, selection.GetSize(), static_cast<int>(sizeof(void*) * 8), nRounds);

    CMemFile records;
    std::printf("  %-34s %10.1f ms\n", "copy: the clipboard's records",
                TimeMedian(nRounds, [&] { WriteClipboardRecords(&records, &selection); }) * 1e3);
    std::vector<double> reads;
    PrintRoundTimes("paste: insert", TimeRounds(pDiagram, nRounds, [&] {
                        CComponentList pasted;
                        const double t = BenchNow();
                        ReadClipboardRecords(&records, &pasted);
                        reads.push_back(BenchNow() - t);
                        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
                        pInsert->SetInsertAll(1);
                        pInsert->AddComponents(&pasted);
                        ReleaseReadComponents(&pasted);
                        return pInsert;
                    }));
    std::printf("  %-34s %10.1f ms\n", "paste: read the records", Median(reads) * 1e3);
    PrintRoundTimes("cut: delete", TimeRounds(pDiagram, nRounds, [&] {
                        CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
                        pDelete->AddComponents(&selection);
                        return pDelete;
                    }));

    // Group puts the selection into a symbol without a default port (the
    // selection holds symbols); Ungroup dissolves that container again.
    CRefPtr<CSymbolComponent> pContainer;
    PrintRoundTimes("group", TimeRounds(pDiagram, nRounds, [&] {
                        pContainer = CRefPtr<CSymbolComponent>(new CSymbolComponent);
                        pContainer->EnableDefaultPort(FALSE);
                        CAddToGroupCommand* pGroup = new CAddToGroupCommand(pDiagram);
                        pGroup->SetContainer(pContainer.Get());
                        pGroup->AddComponents(&selection);
                        return pGroup;
                    }));
    pDiagram->Redo();
    PrintRoundTimes("ungroup", TimeRounds(pDiagram, nRounds, [&] {
                        CUngroupSelectedCommand* pUngroup = new CUngroupSelectedCommand(pDiagram);
                        pUngroup->AddComponent(pContainer.Get());
                        return pUngroup;
                    }));
    pDiagram->Undo();
    pContainer = CRefPtr<CSymbolComponent>();

    // The line colour of the format toolbar: every selected component and
    // its descendants with a line group of their own.
    CComponentList targets;
    {
        std::unordered_set<CComponent*> listed;
        for (int i = 0; i < selection.GetSize(); ++i) {
            CComponentList below;
            below.Add(selection[i]);
            pDiagram->CollectComponents(&below, selection[i]);
            for (int j = 0; j < below.GetSize(); ++j)
                if (listed.insert(below[j]).second)
                    targets.Add(below[j]);
        }
    }
    int nLined = 0;
    for (int i = 0; i < targets.GetSize(); ++i) {
        CProperty* pOwn = targets[i]->FindProperty(PROPID_LINE, FALSE);
        nLined += pOwn && pOwn->GetId() == PROPID_LINE ? 1 : 0;
    }
    std::printf("  line colour: %d of %d targets have a line group of their own\n", nLined, targets.GetSize());
    PrintRoundTimes("line colour", TimeRounds(pDiagram, nRounds, [&] {
                        CLineProperties line;
                        line.SetLineColor(RGB(200, 0, 0));
                        line.SetTransparent(0);
                        CSetPropertiesCommand* pLine = new CSetPropertiesCommand(
                            pDiagram, line.Clone(), CLineProperties::MaskColor | CLineProperties::MaskTransparent);
                        for (int i = 0; i < targets.GetSize(); ++i) {
                            CProperty* pOwn = targets[i]->FindProperty(PROPID_LINE, FALSE);
                            if (pOwn && pOwn->GetId() == PROPID_LINE)
                                pLine->AddComponent(targets[i]);
                        }
                        CMacroCommand* pMacro = new CMacroCommand(pDiagram);
                        pMacro->AddSubCommand(pLine);
                        return pMacro;
                    }));
    PrintRoundTimes("align left", TimeRounds(pDiagram, nRounds, [&] {
                        CAlignCommand* pAlign = new CAlignCommand(pDiagram);
                        pAlign->SetMode(3);
                        pAlign->AddComponents(&selection);
                        return pAlign;
                    }));
    const struct {
        const char* pszName;
        int nKind;
    } orders[] = {{"bring to front", CChangeOrderCommand::BringToFront},
                  {"send to back", CChangeOrderCommand::SendToBack}};
    for (const auto& order : orders)
        PrintRoundTimes(order.pszName, TimeRounds(pDiagram, nRounds, [&] {
                            CChangeOrderCommand* pOrder = new CChangeOrderCommand(pDiagram, order.nKind);
                            pOrder->AddComponents(&selection);
                            return pOrder;
                        }));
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
    if (argc > 2 && std::strcmp(argv[1], "--delete-growth") == 0) {
        const int nSymbols = std::atoi(argv[2]);
        const int nRounds = argc > 3 ? std::atoi(argv[3]) : 7;
        RunDeleteGrowth(nSymbols > 1 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, false);
        RunDeleteGrowth(nSymbols > 1 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1, true);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--edit") == 0) {
        const int nSymbols = std::atoi(argv[2]);
        const int nRounds = argc > 3 ? std::atoi(argv[3]) : 3;
        RunEdits(nSymbols > 1 ? nSymbols : 10000, nRounds > 0 ? nRounds : 1);
        return 0;
    }
    const int nRects = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 5;
    RunMoves(nRects > 1 ? nRects : 10000, nRounds > 0 ? nRounds : 1);
    RunMemory(100000);
    return 0;
}

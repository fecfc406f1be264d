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
// editing controller builds them: Select All filling a selection, Copy
// (the clipboard's records), Paste of those records, Cut, Group and
// Ungroup, a line colour given to all, Align Left, Bring to Front and Send
// to Back, a move; each executed, undone and redone; then Save's archive of
// the diagram, Open reading it into a new diagram and Close releasing that
// one.
// Two floors stand before those cases: a read of each child, and each
// child filed in a table by its address, the steps that every command over
// all the children makes at least.
// With --edit-growth N [rounds] it times those of N and of 10 N symbols in
// alternating rounds and prints each one's growth. After the rounds, a word
// keeps only the cases whose name holds it (--edit-growth 10000 3 front).
// With --per-symbol rounds words N1 N2... it times the cases whose name
// holds one of the words ("front|back", or "all" for every one) at each
// size in alternating rounds and prints each step's time per symbol beside
// its median, which stays flat where the work grows linearly and the
// memory it visits stays in the caches (--per-symbol 5 "front|back" 20000
// 100000).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchClock.h"
#include "ProgramIdle.h"
#include "ThreadSampler.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/MacroCommand.h"
#include "document/OrderCommands.h"
#include "document/PropertyCommands.h"
#include "editing/DiagramRecords.h"
#include "editing/Selection.h"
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

// Whether the timed steps of the case being run are sampled: with
// LORVANE_BENCH_SAMPLES set, those of the cases whose name holds
// LORVANE_BENCH_SAMPLED_CASE, on the larger diagram of a growth run.
bool g_bSampleSteps = false;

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

// The medians of one command's execution, its undo and its redo.
struct SRoundTimes {
    double execute, undo, redo;
};

// The times of the rounds of one measurement, per step: execute, undo and
// redo (a measurement without undo fills only the first).
struct SStepTimes {
    std::vector<double> steps[3];
};

// One round of a new command from newCommand: executed, undone and redone,
// each timed; undone again after, so that the next round starts from the
// same diagram. Between the steps the program falls idle, as it does between
// the user's commands.
template <class FNewCommand>
void TimeOneRound(CDiagramModel* pDiagram, SStepTimes* pTimes, FNewCommand newCommand)
{
    CDiagramCommand* pCommand = newCommand();
    double t = BenchNow();
    {
        const CSampledScope sampled(g_bSampleSteps);
        BenchRequire(pDiagram->ExecuteCommand(pCommand), "pDiagram->ExecuteCommand(pCommand)");
    }
    pTimes->steps[0].push_back(BenchNow() - t);
    IdleAsTheProgram();
    t = BenchNow();
    {
        const CSampledScope sampled(g_bSampleSteps);
        BenchRequire(pDiagram->Undo(), "pDiagram->Undo()");
    }
    pTimes->steps[1].push_back(BenchNow() - t);
    IdleAsTheProgram();
    t = BenchNow();
    {
        const CSampledScope sampled(g_bSampleSteps);
        BenchRequire(pDiagram->Redo(), "pDiagram->Redo()");
    }
    pTimes->steps[2].push_back(BenchNow() - t);
    IdleAsTheProgram();
    BenchRequire(pDiagram->Undo(), "pDiagram->Undo()");
    IdleAsTheProgram();
}

template <class FNewCommand>
SRoundTimes TimeRounds(CDiagramModel* pDiagram, int nRounds, FNewCommand newCommand)
{
    SStepTimes times;
    for (int round = 0; round < nRounds; ++round)
        TimeOneRound(pDiagram, &times, newCommand);
    return {Median(times.steps[0]), Median(times.steps[1]), Median(times.steps[2])};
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
    BenchRequire(pDiagram->ExecuteCommand(pInsert), "pDiagram->ExecuteCommand(pInsert)");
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
    BenchRequire(pDiagram->ExecuteCommand(pInsertSymbols), "pDiagram->ExecuteCommand(pInsertSymbols)");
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
    BenchRequire(pDiagram->ExecuteCommand(pInsert), "pDiagram->ExecuteCommand(pInsert)");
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

// A diagram of N symbols (each with a label when bLabels) and N/2 connectors
// between them with everything selected as Select All selects it (every
// direct child, in drawing order), and what the editing commands start from.
class CEditFixture {
public:
    CEditFixture(int nSymbols, bool bLabels) : m_nSymbols(nSymbols), m_bLabels(bLabels)
    {
        m_pDiagram = NewConnectedDiagram(nSymbols, bLabels, &m_nConnectors);
        for (int i = 0; i < m_pDiagram->GetChildCount(); ++i)
            m_selection.Add(m_pDiagram->GetChild(i));
    }
    ~CEditFixture()
    {
        m_pDiagram->GetOwnHistory().Clear();
        m_pDiagram->Release();
    }
    CEditFixture(const CEditFixture&) = delete;
    CEditFixture& operator=(const CEditFixture&) = delete;

    CDiagramModel* Diagram() const { return m_pDiagram; }
    CComponentList* Selection() { return &m_selection; }
    int Symbols() const { return m_nSymbols; }
    int Connectors() const { return m_nConnectors; }
    bool Labels() const { return m_bLabels; }

    // The clipboard's records of the selection, written on first use.
    // The diagram as Save stores it, written on first use.
    CMemFile& Saved()
    {
        if (m_saved.GetLength() == 0) {
            CArchive ar(&m_saved, CArchive::store);
            m_pDiagram->Serialize(ar);
            ar.Close();
        }
        return m_saved;
    }

    CMemFile* Records()
    {
        if (m_records.GetLength() == 0)
            WriteClipboardRecords(&m_records, &m_selection);
        return &m_records;
    }

    // What the line colour of the format toolbar changes: every selected
    // component and its descendants that have a line group of their own.
    CComponentList& LineTargets()
    {
        if (m_lineTargets.GetSize() == 0) {
            std::unordered_set<CComponent*> listed;
            for (int i = 0; i < m_selection.GetSize(); ++i) {
                CComponentList below;
                below.Add(m_selection[i]);
                m_pDiagram->CollectComponents(&below, m_selection[i]);
                for (int j = 0; j < below.GetSize(); ++j) {
                    CProperty* pOwn = below[j]->FindProperty(PROPID_LINE, FALSE);
                    if (pOwn && pOwn->GetId() == PROPID_LINE && listed.insert(below[j]).second)
                        m_lineTargets.Add(below[j]);
                }
            }
        }
        return m_lineTargets;
    }

private:
    const int m_nSymbols;
    const bool m_bLabels;
    CDiagramModel* m_pDiagram = nullptr;
    int m_nConnectors = 0;
    CComponentList m_selection;
    CMemFile m_records;
    CMemFile m_saved;
    CComponentList m_lineTargets;
};

// One round of a measurement on the fixture; it adds its times to pTimes.
using FEditRound = void (*)(CEditFixture& fixture, SStepTimes* pTimes);

// A measured editing step: its name, whether it is a command (executed,
// undone and redone) or a single timed step, and one round of it.
struct SEditCase {
    const char* pszName;
    bool bCommand;
    FEditRound round;
};

// The floor under every step that visits each child once: one field of
// each direct child read, in drawing order. Its time per symbol grows with
// the diagram only as far as the memory holding the children stops fitting
// in the processor's caches.
void ReadEachRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    volatile int nSum = 0;
    const double t = BenchNow();
    int nLocal = 0;
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        nLocal += pDiagram->GetChild(i)->GetIndex();
    nSum = nLocal;
    pTimes->steps[0].push_back(BenchNow() - t);
    (void)nSum;
}

// The floor under every step that files each child by its address, as the
// commands save the children's indices for their undo: each direct child's
// index entered into a table of addresses made room for first. The table is
// written at random, so its time per symbol grows once the table outgrows
// the caches, though each entry costs the same work.
void FileEachRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    CComponentIndexMap indices;
    const double t = BenchNow();
    indices.reserve(static_cast<size_t>(pDiagram->GetChildCount()));
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        indices[pDiagram->GetChild(i)] = i;
    pTimes->steps[0].push_back(BenchNow() - t);
}

// Select All's list of every direct child, entered into a selection that
// held nothing before.
void SelectAllRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    CSelection selection;
    const double t = BenchNow();
    CComponentList all;
    all.EnsureCapacity(pDiagram->GetChildCount());
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        all.Add(pDiagram->GetChild(i));
    for (int i = 0; i < all.GetSize(); ++i)
        selection.Add(all[i]);
    pTimes->steps[0].push_back(BenchNow() - t);
}

// The records written as Copy writes them.
void CopyRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CMemFile records;
    const double t = BenchNow();
    WriteClipboardRecords(&records, fixture.Selection());
    pTimes->steps[0].push_back(BenchNow() - t);
}

// The records read as Paste reads them (the components released untimed).
void PasteReadRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CComponentList pasted;
    const double t = BenchNow();
    ReadClipboardRecords(fixture.Records(), &pasted);
    pTimes->steps[0].push_back(BenchNow() - t);
    ReleaseReadComponents(&pasted);
}

// The read components inserted as Paste inserts them.
void PasteInsertRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    TimeOneRound(pDiagram, pTimes, [&] {
        CComponentList pasted;
        ReadClipboardRecords(fixture.Records(), &pasted);
        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
        pInsert->SetInsertAll(1);
        pInsert->AddComponents(&pasted);
        ReleaseReadComponents(&pasted);
        return pInsert;
    });
}

void CutRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    TimeOneRound(pDiagram, pTimes, [&] {
        CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
        pDelete->AddComponents(fixture.Selection());
        return pDelete;
    });
}

// Group puts the selection into a symbol without a default port (the
// selection holds symbols).
CAddToGroupCommand* NewGroupCommand(CEditFixture& fixture, CSymbolComponent* pContainer)
{
    pContainer->EnableDefaultPort(FALSE);
    CAddToGroupCommand* pGroup = new CAddToGroupCommand(fixture.Diagram());
    pGroup->SetContainer(pContainer);
    pGroup->AddComponents(fixture.Selection());
    return pGroup;
}

void GroupRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CRefPtr<CSymbolComponent> pContainer(new CSymbolComponent);
    TimeOneRound(fixture.Diagram(), pTimes, [&] { return NewGroupCommand(fixture, pContainer.Get()); });
}

// Ungroup dissolves the container of a group made (untimed) before it; the
// group is undone after.
void UngroupRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    CRefPtr<CSymbolComponent> pContainer(new CSymbolComponent);
    BenchRequire(pDiagram->ExecuteCommand(NewGroupCommand(fixture, pContainer.Get())),
                 "pDiagram->ExecuteCommand(NewGroupCommand(fixture, pContainer.Get()))");
    TimeOneRound(pDiagram, pTimes, [&] {
        CUngroupSelectedCommand* pUngroup = new CUngroupSelectedCommand(pDiagram);
        pUngroup->AddComponent(pContainer.Get());
        return pUngroup;
    });
    BenchRequire(pDiagram->Undo(), "pDiagram->Undo()");
}

// The line colour of the format toolbar, as one macro command.
void LineColourRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    CComponentList& targets = fixture.LineTargets();
    TimeOneRound(pDiagram, pTimes, [&] {
        CLineProperties line;
        line.SetLineColor(RGB(200, 0, 0));
        line.SetTransparent(0);
        CSetPropertiesCommand* pLine = new CSetPropertiesCommand(
            pDiagram, line.Clone(), CLineProperties::MaskColor | CLineProperties::MaskTransparent);
        for (int i = 0; i < targets.GetSize(); ++i)
            pLine->AddComponent(targets[i]);
        CMacroCommand* pMacro = new CMacroCommand(pDiagram);
        pMacro->AddSubCommand(pLine);
        return pMacro;
    });
}

void AlignLeftRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    TimeOneRound(pDiagram, pTimes, [&] {
        CAlignCommand* pAlign = new CAlignCommand(pDiagram);
        pAlign->SetMode(3);
        pAlign->AddComponents(fixture.Selection());
        return pAlign;
    });
}

template <int nKind>
void OrderRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    TimeOneRound(pDiagram, pTimes, [&] {
        CChangeOrderCommand* pOrder = new CChangeOrderCommand(pDiagram, nKind);
        pOrder->AddComponents(fixture.Selection());
        return pOrder;
    });
}

void MoveRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    TimeOneRound(pDiagram, pTimes, [&] {
        CMoveCommand* pMove = new CMoveCommand(pDiagram);
        pMove->SetOffset(3, 2);
        pMove->AddComponents(fixture.Selection());
        return pMove;
    });
}

// The diagram's archive, as Save writes it into the document's file.
void SaveRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    CMemFile file(1 << 20);
    const double t = BenchNow();
    {
        CArchive ar(&file, CArchive::store);
        fixture.Diagram()->Serialize(ar);
        ar.Close();
    }
    pTimes->steps[0].push_back(BenchNow() - t);
}

// The saved archive read into a new diagram (open), and that diagram
// released (close): two single steps of one round.
void OpenCloseRound(CEditFixture& fixture, SStepTimes* pOpen, SStepTimes* pClose)
{
    CMemFile& saved = fixture.Saved();
    saved.SeekToBegin();
    double t = BenchNow();
    CDiagramModel* pOpened = new CDiagramModel(nullptr);
    pOpened->AddRef();
    {
        const CSampledScope sampled(g_bSampleSteps);
        CArchive ar(&saved, CArchive::load);
        pOpened->Serialize(ar);
        ar.Close();
    }
    pOpen->steps[0].push_back(BenchNow() - t);
    IdleAsTheProgram();
    t = BenchNow();
    {
        const CSampledScope sampled(g_bSampleSteps);
        pOpened->Release();
    }
    pClose->steps[0].push_back(BenchNow() - t);
}

void OpenRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    SStepTimes close;
    OpenCloseRound(fixture, pTimes, &close);
}

void CloseRound(CEditFixture& fixture, SStepTimes* pTimes)
{
    SStepTimes open;
    OpenCloseRound(fixture, &open, pTimes);
}

const SEditCase kDeleteCase = {"delete all", true, CutRound};

const SEditCase kEditCases[] = {
    {"floor: each child's index read", false, ReadEachRound},
    {"floor: each child filed by address", false, FileEachRound},
    {"select all: the selection filled", false, SelectAllRound},
    {"copy: the clipboard's records", false, CopyRound},
    {"paste: read the records", false, PasteReadRound},
    {"paste: insert", true, PasteInsertRound},
    {"cut: delete", true, CutRound},
    {"group", true, GroupRound},
    {"ungroup", true, UngroupRound},
    {"line colour", true, LineColourRound},
    {"align left", true, AlignLeftRound},
    {"bring to front", true, OrderRound<CChangeOrderCommand::BringToFront>},
    {"send to back", true, OrderRound<CChangeOrderCommand::SendToBack>},
    {"move", true, MoveRound},
    {"save: the diagram's archive", false, SaveRound},
    {"open: the saved archive read", false, OpenRound},
    {"close: the read diagram released", false, CloseRound},
};

// Whether the name holds one of the words of "word|word|...".
bool NameHoldsOneOf(const char* pszName, const std::string& words)
{
    size_t nStart = 0;
    for (;;) {
        const size_t nEnd = words.find('|', nStart);
        const std::string word = words.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        if (!word.empty() && std::strstr(pszName, word.c_str()))
            return true;
        if (nEnd == std::string::npos)
            return false;
        nStart = nEnd + 1;
    }
}

const char* const kStepNames[3] = {"execute", "undo", "redo"};

const char* LabelsText(bool bLabels) { return bLabels ? "one label each" : "no labels"; }

// The cases on one diagram of N symbols, each case's rounds in a row: the
// median of each step.
void RunCases(int nSymbols, int nRounds, bool bLabels, const SEditCase* pCases, size_t nCases)
{
    CEditFixture fixture(nSymbols, bLabels);
    std::printf("%d symbols, %d connectors, %d selected (%s, %d-bit build), median of %d rounds\n", nSymbols,
                fixture.Connectors(), fixture.Selection()->GetSize(), LabelsText(bLabels),
                static_cast<int>(sizeof(void*) * 8), nRounds);
    for (size_t c = 0; c < nCases; ++c) {
        SStepTimes times;
        for (int round = 0; round < nRounds; ++round) {
            pCases[c].round(fixture, &times);
            IdleAsTheProgram();
        }
        const std::string what(pCases[c].pszName);
        for (int step = 0; step < (pCases[c].bCommand ? 3 : 1); ++step)
            std::printf("  %-38s %10.1f ms\n",
                        pCases[c].bCommand ? (what + ": " + kStepNames[step]).c_str() : what.c_str(),
                        Median(times.steps[step]) * 1e3);
    }
}

// The cases timed on diagrams of the given sizes, built first, in
// alternating single rounds, so that a slow phase of a machine whose speed
// drifts falls on every size alike: the times by size, case and step. The
// largest size is the one sampled.
std::vector<std::vector<SStepTimes>> TimeAlternating(const std::vector<int>& sizes, int nRounds, bool bLabels,
                                                     const SEditCase* pCases, size_t nCases)
{
    std::vector<std::unique_ptr<CEditFixture>> fixtures;
    for (int n : sizes)
        fixtures.push_back(std::make_unique<CEditFixture>(n, bLabels));
    std::vector<std::vector<SStepTimes>> times(sizes.size(), std::vector<SStepTimes>(nCases));
    const char* pszSampled = std::getenv("LORVANE_BENCH_SAMPLED_CASE");
    for (int round = 0; round < nRounds; ++round)
        for (size_t c = 0; c < nCases; ++c)
            for (size_t size = 0; size < sizes.size(); ++size) {
                g_bSampleSteps = size + 1 == sizes.size() && pszSampled && std::strstr(pCases[c].pszName, pszSampled);
                pCases[c].round(*fixtures[size], &times[size][c]);
                g_bSampleSteps = false;
                IdleAsTheProgram();
            }
    return times;
}

// The growth of the cases from N to 10 N symbols.
void RunGrowth(int nSymbols, int nRounds, bool bLabels, const SEditCase* pCases, size_t nCases)
{
    const std::vector<std::vector<SStepTimes>> times =
        TimeAlternating({nSymbols, nSymbols * 10}, nRounds, bLabels, pCases, nCases);
    std::printf("%d and %d symbols with their connectors, all selected (%s, %d-bit build), %d alternating rounds:\n",
                nSymbols, nSymbols * 10, LabelsText(bLabels), static_cast<int>(sizeof(void*) * 8), nRounds);
    for (size_t c = 0; c < nCases; ++c) {
        std::printf("  %s\n", pCases[c].pszName);
        for (int step = 0; step < (pCases[c].bCommand ? 3 : 1); ++step) {
            const std::vector<double>& small = times[0][c].steps[step];
            const std::vector<double>& big = times[1][c].steps[step];
            const double smallMedian = Median(small), bigMedian = Median(big);
            const double smallMin = *std::min_element(small.begin(), small.end());
            const double bigMin = *std::min_element(big.begin(), big.end());
            std::printf("    %-8s median %8.1f / %8.1f ms, growth %5.1f x;  fastest %8.1f / %8.1f ms, growth %5.1f x\n",
                        kStepNames[step], smallMedian * 1e3, bigMedian * 1e3, bigMedian / smallMedian,
                        smallMin * 1e3, bigMin * 1e3, bigMin / smallMin);
        }
    }
}

// The cases at several sizes: each step's median and its time per symbol,
// which stays flat across the sizes where the work is linear.
void RunPerSymbol(const std::vector<int>& sizes, int nRounds, const SEditCase* pCases, size_t nCases)
{
    const std::vector<std::vector<SStepTimes>> times = TimeAlternating(sizes, nRounds, false, pCases, nCases);
    std::printf("symbols with their connectors, all selected (%d-bit build), %d alternating rounds; median ms and "
                "ns per symbol at",
                static_cast<int>(sizeof(void*) * 8), nRounds);
    for (int n : sizes)
        std::printf(" %d", n);
    std::printf(" symbols:\n");
    for (size_t c = 0; c < nCases; ++c) {
        std::printf("  %s\n", pCases[c].pszName);
        for (int step = 0; step < (pCases[c].bCommand ? 3 : 1); ++step) {
            std::printf("    %-8s", kStepNames[step]);
            for (size_t size = 0; size < sizes.size(); ++size) {
                const double median = Median(times[size][c].steps[step]);
                std::printf("  %8.2f ms %6.0f ns", median * 1e3, median * 1e9 / sizes[size]);
            }
            std::printf("\n");
        }
    }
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
    // The modes on a connected diagram: the cases, with or without a second
    // run with a label on every symbol, each run in a row or as growth.
    const struct {
        const char* pszMode;
        const SEditCase* pCases;
        size_t nCases;
        bool bLabelledToo, bGrowth;
        int nDefaultRounds;
    } modes[] = {
        {"--delete", &kDeleteCase, 1, true, false, 3},
        {"--delete-growth", &kDeleteCase, 1, true, true, 7},
        {"--edit", kEditCases, std::size(kEditCases), false, false, 3},
        {"--edit-growth", kEditCases, std::size(kEditCases), false, true, 7},
    };
    for (const auto& mode : modes) {
        if (argc <= 2 || std::strcmp(argv[1], mode.pszMode) != 0)
            continue;
        int nSymbols = std::atoi(argv[2]);
        int nRounds = argc > 3 ? std::atoi(argv[3]) : mode.nDefaultRounds;
        nSymbols = nSymbols > 1 ? nSymbols : 10000;
        nRounds = nRounds > 0 ? nRounds : 1;
        // A fourth argument keeps only the cases whose name holds it.
        std::vector<SEditCase> cases;
        for (size_t c = 0; c < mode.nCases; ++c)
            if (argc <= 4 || std::strstr(mode.pCases[c].pszName, argv[4]))
                cases.push_back(mode.pCases[c]);
        const auto run = mode.bGrowth ? RunGrowth : RunCases;
        run(nSymbols, nRounds, false, cases.data(), cases.size());
        if (mode.bLabelledToo)
            run(nSymbols, nRounds, true, cases.data(), cases.size());
        return 0;
    }
    // --per-symbol rounds words N...: the cases whose name holds one of the
    // words ("all" for every case) at each size.
    if (argc > 4 && std::strcmp(argv[1], "--per-symbol") == 0) {
        const int nRounds = std::max(1, std::atoi(argv[2]));
        std::vector<SEditCase> cases;
        for (const SEditCase& c : kEditCases)
            if (std::strcmp(argv[3], "all") == 0 || NameHoldsOneOf(c.pszName, argv[3]))
                cases.push_back(c);
        std::vector<int> sizes;
        for (int i = 4; i < argc; ++i)
            sizes.push_back(std::max(2, std::atoi(argv[i])));
        RunPerSymbol(sizes, nRounds, cases.data(), cases.size());
        return 0;
    }
    const int nRects = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 5;
    RunMoves(nRects > 1 ? nRects : 10000, nRounds > 0 ? nRounds : 1);
    RunMemory(100000);
    return 0;
}

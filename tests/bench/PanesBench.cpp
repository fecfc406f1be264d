// The diagram window's panes with a large diagram: a child frame whose view
// shows the scale drawing (ScaleDiagram.h) through the real editing
// controller, the Object Explorer and the Pan & Zoom pane beside it. Reports
// the time to fill the Object Explorer when the document opens, the time it
// takes to follow the view's selection of every component and the clearing
// of that selection (the median of a few rounds), the time the Object
// Explorer takes to follow a change of one component (a rename, an
// insertion, a deletion, the undo of each, a move) and the time a scroll of
// the view takes to repaint the Pan & Zoom pane.
//
// Run by hand under Wine with a display, e.g.
//   wine build/tests/bench/panes_bench.exe [components]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "document/CommandHistory.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/NotifyCommand.h"
#include "editing/DiagramController.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"
#include "framework/MDIFrameWnd.h"
#include "libraries/ObjectExplorerBar.h"
#include "libraries/PanZoomBar.h"
#include "shapes/RectangleComponent.h"
#include "toolbarkit/KitMDIChildWnd.h"

namespace {

class CPanesBenchView : public CDiagramViewBase {
public:
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }

protected:
    void PostNcDestroy() override {}
};

double PanesMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double PanesWorst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

void PanesPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Told of every command just before and just after the Object Explorer: the
// time between the two is the pane's own.
class CPanesStopwatch : public TInterfacePair<IDiagramEventSink> {
public:
    double* pMark = nullptr;  // the first: the time now
    double* pTotal = nullptr; // the second: adds the time since the mark
    bool QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand*) override
    {
        if (pTotal)
            *pTotal += BenchNow() - *pMark;
        else if (pMark)
            *pMark = BenchNow();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int nComponents = argc > 1 ? std::atoi(argv[1]) : 10000;
    auto* pMain = new CMDIFrameWnd;
    if (!pMain->Create(nullptr, "panes bench", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1280, 1000})) {
        std::printf("no main window (is there a display?)\n");
        return 1;
    }
    AfxSetMainWnd(pMain);
    pMain->ShowWindow(SW_SHOWNORMAL);

    SScaleLayout scale(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &scale);
    pDiagram->SetEditMode(TRUE);
    CCommandHistory history;
    pDiagram->SetCommandHistory(&history);
    auto* pChild = new CKitMDIChildWnd;
    pChild->Create(nullptr, "diagram", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900), pMain);
    pChild->EnableDocking(CBRS_ALIGN_ANY);
    auto* pView = new CPanesBenchView;
    pView->pDiagram = pDiagram;
    pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(220, 0, 1180, 860), pChild, AFX_IDW_PANE_FIRST);
    pView->OnInitialUpdate();
    double tBefore = 0, paneTotal = 0;
    CPanesStopwatch before, after;
    before.pMark = &tBefore;
    after.pMark = &tBefore;
    after.pTotal = &paneTotal;
    pDiagram->Advise(&before);
    CObjectExplorerBar explorer;
    explorer.Create(pView, "Object Explorer", pChild, CSize(200, 200), TRUE, 504, WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    pChild->DockControlBar(&explorer, AFX_IDW_DOCKBAR_LEFT);
    CPanZoomBar zoom;
    zoom.Create(pView, "Pan & Zoom", pChild, CSize(200, 200), TRUE, 505, WS_CHILD | WS_VISIBLE);
    zoom.MoveWindow(CRect(0, 600, 200, 800));
    pChild->RecalcLayout();
    pDiagram->Advise(&after);
    PanesPump();
    // The pane's share of a command: its handling of every notice the
    // command sends, summed, then the repaint of its rows.
    auto paneShare = [&](CDiagramCommand* pCommand, BOOL bUndo) {
        paneTotal = 0;
        if (bUndo)
            BenchRequire(pDiagram->Undo(), "pDiagram->Undo()");
        else
            BenchRequire(pDiagram->ExecuteCommand(pCommand), "pDiagram->ExecuteCommand(pCommand)");
        const double t = BenchNow();
        explorer.GetTree().UpdateWindow();
        const double share = paneTotal + (BenchNow() - t);
        PanesPump();
        return share;
    };

    // Filling the tree when the document opens.
    double t0 = BenchNow();
    CNotifyCommand opened(pDiagram, NOTIFY_DOCUMENT_OPENED);
    opened.SetPayload(pDiagram);
    pDiagram->Fire(nullptr, &opened);
    const double fill = BenchNow() - t0;
    PanesPump();

    // Every component selected in the view (Select All), then none: the
    // tree follows the view's selection and is repainted.
    auto selectionShare = [&](bool bAll) {
        CNotifyCommand selected(pDiagram, NOTIFY_SELECTION_CHANGED);
        if (bAll)
            selected.AddComponents(pDiagram->GetChildArray());
        const double tStart = BenchNow();
        pDiagram->Fire(nullptr, &selected);
        explorer.GetTree().UpdateWindow();
        const double share = BenchNow() - tStart;
        PanesPump();
        return share;
    };
    std::vector<double> selectAll, selectNone;
    for (int i = 0; i < 7; ++i) {
        selectAll.push_back(selectionShare(true));
        selectNone.push_back(selectionShare(false));
    }
    // Every component selected and deleted, then the deletion undone.
    selectionShare(true);
    auto* pDeleteAll = new CDeleteCommand(pDiagram);
    pDeleteAll->AddComponents(pDiagram->GetChildArray());
    const double deleteAll = paneShare(pDeleteAll, FALSE);
    const double undoDeleteAll = paneShare(nullptr, TRUE);

    // One component changes: renamed, a new one comes and goes, one of the
    // diagram's goes and comes back, one moves.
    std::vector<double> rename, insert, undo, remove, undoRemove, move;
    for (int i = 0; i < 40; ++i) {
        CComponent* pTarget = pDiagram->GetChild((i * 997) % pDiagram->GetChildCount());
        auto* pRename = new CRenameCommand(pDiagram);
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Renamed%d", i);
        pRename->SetNewName(szName);
        pRename->AddComponent(pTarget);
        rename.push_back(paneShare(pRename, FALSE));

        auto* pRect = new CRectangleComponent;
        pRect->Create(100 + i, 100, 200 + i, 200);
        auto* pInsert = new CInsertCommand(pDiagram);
        pInsert->AddComponent(pRect);
        insert.push_back(paneShare(pInsert, FALSE));
        undo.push_back(paneShare(nullptr, TRUE));

        // From the top half, so that the rows after it move too.
        CComponent* pGone = pDiagram->GetChild((i * 131) % (pDiagram->GetChildCount() / 2));
        auto* pDelete = new CDeleteCommand(pDiagram);
        pDelete->AddComponent(pGone);
        remove.push_back(paneShare(pDelete, FALSE));
        undoRemove.push_back(paneShare(nullptr, TRUE));

        auto* pMove = new CMoveCommand(pDiagram);
        pMove->AddComponent(pDiagram->GetChild((i * 577) % pDiagram->GetChildCount()));
        pMove->SetOffset(i % 2 ? 20 : -20, 10);
        move.push_back(paneShare(pMove, FALSE));
    }

    // The same with the Object Explorer scrolled to the middle of the
    // diagram, where the scroll bar's thumb moves as rows come and go: a
    // component in view goes and comes back, one above the rows in view
    // goes.
    CTreeListCtrl& tree = explorer.GetTree();
    tree.EnsureVisible(explorer.FindEntry(pDiagram->GetChild(pDiagram->GetChildCount() / 2)));
    PanesPump();
    std::vector<double> removeInView, undoInView, removeAbove;
    for (int i = 0; i < 40; ++i) {
        const int nRow = tree.GetTopIndex() + 1 + i % 20;
        auto* pInView = reinterpret_cast<CComponent*>(tree.GetItemData(tree.GetItemAtRow(nRow)));
        auto* pDelete = new CDeleteCommand(pDiagram);
        pDelete->AddComponent(pInView);
        removeInView.push_back(paneShare(pDelete, FALSE));
        undoInView.push_back(paneShare(nullptr, TRUE));
        auto* pAbove = new CDeleteCommand(pDiagram);
        pAbove->AddComponent(pDiagram->GetChild(i * 37));
        removeAbove.push_back(paneShare(pAbove, FALSE));
    }

    // A scroll of the view, then the pane repainted.
    std::vector<double> paint;
    for (int i = 0; i < 40; ++i) {
        pView->GetViewport()->ScrollTo(i % 2 ? 40 : -40, 0);
        PanesPump();
        t0 = BenchNow();
        zoom.Invalidate(FALSE);
        zoom.UpdateWindow();
        paint.push_back(BenchNow() - t0);
    }
    t0 = BenchNow();
    zoom.Resize(200, 200);
    const double render = BenchNow() - t0;

    std::printf("panes with %d components (Object Explorer: its handling of the command's notices\n"
                "and the repaint of its rows):\n",
                pDiagram->GetChildCount());
    std::printf("  Object Explorer filled on opening:            %.1f ms\n", fill * 1000.0);
    std::printf("  every component selected in the view (median / worst): %.1f / %.1f ms\n",
                PanesMedian(selectAll) * 1000.0, PanesWorst(selectAll) * 1000.0);
    std::printf("  the selection cleared again (median / worst):          %.1f / %.1f ms\n",
                PanesMedian(selectNone) * 1000.0, PanesWorst(selectNone) * 1000.0);
    std::printf("  all of them selected and deleted:             %.1f ms\n", deleteAll * 1000.0);
    std::printf("  that deletion undone:                         %.1f ms\n", undoDeleteAll * 1000.0);
    std::printf("  rename of one component (median / worst):     %.3f / %.3f ms\n", PanesMedian(rename) * 1000.0,
                PanesWorst(rename) * 1000.0);
    std::printf("  insert of one component (median / worst):     %.3f / %.3f ms\n", PanesMedian(insert) * 1000.0,
                PanesWorst(insert) * 1000.0);
    std::printf("  undo of that insert (median / worst):         %.3f / %.3f ms\n", PanesMedian(undo) * 1000.0,
                PanesWorst(undo) * 1000.0);
    std::printf("  delete of one component (median / worst):     %.3f / %.3f ms\n", PanesMedian(remove) * 1000.0,
                PanesWorst(remove) * 1000.0);
    std::printf("  undo of that delete (median / worst):         %.3f / %.3f ms\n",
                PanesMedian(undoRemove) * 1000.0, PanesWorst(undoRemove) * 1000.0);
    std::printf("  move of one component (median / worst):       %.3f / %.3f ms\n", PanesMedian(move) * 1000.0,
                PanesWorst(move) * 1000.0);
    std::printf("  scrolled to the middle: delete in view (median / worst): %.3f / %.3f ms\n",
                PanesMedian(removeInView) * 1000.0, PanesWorst(removeInView) * 1000.0);
    std::printf("  scrolled to the middle: its undo (median / worst):       %.3f / %.3f ms\n",
                PanesMedian(undoInView) * 1000.0, PanesWorst(undoInView) * 1000.0);
    std::printf("  scrolled to the middle: delete above (median / worst):   %.3f / %.3f ms\n",
                PanesMedian(removeAbove) * 1000.0, PanesWorst(removeAbove) * 1000.0);
    std::printf("  Pan & Zoom repaint after a scroll (median / worst): %.3f / %.3f ms\n",
                PanesMedian(paint) * 1000.0, PanesWorst(paint) * 1000.0);
    std::printf("  Pan & Zoom thumbnail drawn again on a resize: %.1f ms\n", render * 1000.0);
    std::fflush(stdout);
    explorer.DestroyWindow();
    pDiagram->Unadvise(&after);
    pDiagram->Unadvise(&before);
    zoom.DestroyWindow();
    pView->DestroyWindow();
    pChild->DestroyWindow();
    pMain->DestroyWindow();
    AfxSetMainWnd(nullptr);
    return 0;
}

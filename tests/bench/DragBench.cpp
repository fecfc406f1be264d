// Dragging a large selection in a large diagram: the scale drawing
// (ScaleDrawing.h) with 10,000 top-level components in a real diagram view,
// 1,000 of them selected and dragged with the pointer tool. Reports the time
// of the button press, of the first mouse move (which starts the drag and
// prepares its outlines), the time per further mouse move (the XOR outlines erased and drawn again; one
// 60 Hz frame is 16.7 ms) and the time of the release, which runs the move
// command, and of its undo, each with the repaint it leaves.
//
// Run by hand under Wine with a display, e.g.
//   wine build/tests/bench/drag_bench.exe [components] [selected] [moves]
//   wine build/tests/bench/drag_bench.exe link [components] [moves]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "ScaleDrawing.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramView.h"
#include "editing/ViewViewport.h"
#include "editing/ViewportT.h"
#include "shapes/Connector.h"
#include "shapes/StraightConnectorLine.h"

namespace {

const int kViewWidth = 1280, kViewHeight = 1024;

class CBenchView : public CDiagramViewBase {
public:
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }

protected:
    void PostNcDestroy() override {}
};

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// What a change left to paint is painted, and the display has drawn it.
void PaintNow(HWND hWnd, HDC hdc)
{
    ::UpdateWindow(hWnd);
    ::GdiFlush();
    ::GetPixel(hdc, 0, 0);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

// The connector tool over the same diagram ("link" mode): the pointer hovers
// from port to port, as when looking for where a connector starts. Reports
// the time per mouse move of the tool and, for comparison, of one scan of
// every top-level symbol (CDiagramViewport::FindPortAt) at the same points.
static int RunLinkBench(int nComponents, int nMoves)
{
    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &layout);
    pDiagram->SetEditMode(TRUE);
    std::unique_ptr<CBenchView> pView(new CBenchView);
    pView->pDiagram = pDiagram;
    if (!pView->CreateEx(0, nullptr, "link bench", WS_POPUP, 0, 0, kViewWidth, kViewHeight, nullptr, nullptr)) {
        std::printf("no view window (is there a display?)\n");
        return 1;
    }
    pView->OnInitialUpdate();
    ::ShowWindow(pView->m_hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(pView->m_hWnd);
    CViewViewport* pViewport = pView->GetViewport();
    CDiagramController* pController = dynamic_cast<CDiagramController*>(pViewport->GetController());
    if (!pController) {
        std::printf("the view has no diagram controller\n");
        return 1;
    }
    CConnector* pTemplate = new CConnector;
    pTemplate->SetPath(new CStraightConnectorLine);
    pTemplate->AddRef();
    const double tBegin = BenchNow();
    pController->BeginLink(pTemplate);
    const double msBegin = (BenchNow() - tBegin) * 1000.0;

    // Near the right port of box after box in the part of the top rows
    // that the view shows, now on it and now a little beside it.
    const int nShown = std::max(1, std::min(layout.nColumns, kViewWidth / SScaleLayout::kCellWidth - 1));
    std::vector<POINT> logical, device;
    for (int i = 0; i < nMoves; ++i) {
        const int nBox = ((i / nShown) % 4) * layout.nColumns + i % nShown;
        POINT at = layout.RightPort(std::min(nBox, std::max(0, layout.nBoxes - 1)));
        at.x += i % 3;
        at.y += (i % 4) * 8;
        logical.push_back(at);
        pViewport->LPtoDP(&at, 1);
        device.push_back(at);
    }
    std::vector<double> moves, scans;
    int nOnPorts = 0;
    for (int i = 0; i < nMoves; ++i) {
        double t = BenchNow();
        pView->SendMessage(WM_MOUSEMOVE, 0, At(device[static_cast<size_t>(i)]));
        moves.push_back((BenchNow() - t) * 1000.0);
        t = BenchNow();
        nOnPorts +=
            pViewport->FindPortAt(logical[static_cast<size_t>(i)].x, logical[static_cast<size_t>(i)].y, 10) != nullptr;
        scans.push_back((BenchNow() - t) * 1000.0);
    }
    std::printf("%d components, connector tool hovering over %d mouse moves (%d on a port)\n",
                pDiagram->GetChildCount(), nMoves, nOnPorts);
    std::printf("tool chosen (BeginLink): %.3f ms\n", msBegin);
    if (!moves.empty())
        std::printf("first mouse move of the tool: %.3f ms\n", moves.front());
    std::printf("per mouse move of the tool: median %.3f ms, worst %.3f ms\n", Median(moves),
                moves.empty() ? 0.0 : *std::max_element(moves.begin(), moves.end()));
    std::printf("one scan of every symbol (FindPortAt): median %.3f ms\n", Median(scans));

    pView->DestroyWindow();
    pView.reset();
    pTemplate->Release();
    pDiagram->Release();
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "link") == 0)
        return RunLinkBench(argc > 2 ? std::atoi(argv[2]) : 10000, argc > 3 ? std::atoi(argv[3]) : 200);
    const int nComponents = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nSelected = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int nMoves = argc > 3 ? std::atoi(argv[3]) : 200;

    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &layout);
    pDiagram->SetEditMode(TRUE);

    // The view goes before the diagram it shows.
    std::unique_ptr<CBenchView> pView(new CBenchView);
    CBenchView& view = *pView;
    view.pDiagram = pDiagram;
    if (!view.CreateEx(0, nullptr, "drag bench", WS_POPUP, 0, 0, kViewWidth, kViewHeight, nullptr, nullptr)) {
        std::printf("no view window (is there a display?)\n");
        return 1;
    }
    view.OnInitialUpdate();
    ::ShowWindow(view.m_hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(view.m_hWnd);
    CViewViewport* pViewport = view.GetViewport();
    CDiagramController* pController = dynamic_cast<CDiagramController*>(pViewport->GetController());
    if (!pController) {
        std::printf("the view has no diagram controller\n");
        return 1;
    }

    // The first components in drawing order: the top rows of boxes and
    // links, a block that the view shows from its top-left corner.
    CComponentList* pSelection = pController->GetSelection();
    for (int i = 0; i < nSelected && i < pDiagram->GetChildCount(); ++i)
        pSelection->Add(pDiagram->GetChild(i));

    const RECT box = pDiagram->GetChild(0)->GetBoundsRect();
    POINT press = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    pViewport->LPtoDP(&press, 1);

    // The drawing calls return before the display has drawn what they ask
    // for; reading a pixel of the view waits until it has, so the time of a
    // move includes its drawing on the screen.
    HDC hdc = ::GetDC(view.m_hWnd);
    double t = BenchNow();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(press));
    PaintNow(view.m_hWnd, hdc);
    const double msPress = (BenchNow() - t) * 1000.0;
    POINT p = press;
    p.x += 1;
    t = BenchNow();
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(p));
    ::GdiFlush();
    ::GetPixel(hdc, 0, 0);
    const double msFirst = (BenchNow() - t) * 1000.0;

    // Small steps down with a little sway, as a hand moves, staying inside
    // the page (the selected rows span its width): every step changes the
    // offset, so each one erases and draws the outlines.
    std::vector<double> moves;
    for (int i = 0; i < nMoves; ++i) {
        p.x += (i % 2) ? 2 : -2;
        p.y += 1 + i % 2;
        t = BenchNow();
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(p));
        ::GdiFlush();
        ::GetPixel(hdc, 0, 0);
        moves.push_back((BenchNow() - t) * 1000.0);
    }
    const int nBefore = pDiagram->GetChildCount();
    t = BenchNow();
    view.SendMessage(WM_LBUTTONUP, 0, At(p));
    PaintNow(view.m_hWnd, hdc);
    const double msRelease = (BenchNow() - t) * 1000.0;
    // Ports dropped onto free ports are joined by new connectors.
    const int nJoined = pDiagram->GetChildCount() - nBefore;

    const BOOL bMoved = pDiagram->CanUndo() != nullptr;
    double msUndo = 0.0;
    if (bMoved) {
        t = BenchNow();
        BenchRequire(pDiagram->Undo(), "pDiagram->Undo()");
        PaintNow(view.m_hWnd, hdc);
        msUndo = (BenchNow() - t) * 1000.0;
    }
    ::ReleaseDC(view.m_hWnd, hdc);

    const double worst = moves.empty() ? 0.0 : *std::max_element(moves.begin(), moves.end());
    std::printf("%d components, %d selected and dragged over %d mouse moves\n", pDiagram->GetChildCount(),
                pSelection->GetSize(), nMoves);
    std::printf("press: %.2f ms\n", msPress);
    std::printf("first move (starts the drag): %.2f ms\n", msFirst);
    std::printf("per mouse move: median %.2f ms, worst %.2f ms (goal < 16 ms)\n", Median(moves), worst);
    const long nSlow =
        static_cast<long>(std::count_if(moves.begin(), moves.end(), [](double ms) { return ms >= 16.0; }));
    std::printf("mouse moves of 16 ms or more: %ld of %d\n", nSlow, nMoves);
    std::printf("release (move command and repaint): %.2f ms, %s, %d new connectors\n", msRelease,
                bMoved ? "one command" : "NO COMMAND", nJoined);
    std::printf("undo of the move and repaint: %.2f ms\n", msUndo);

    view.DestroyWindow();
    pView.reset();
    pDiagram->Release();
    return bMoved ? 0 : 1;
}

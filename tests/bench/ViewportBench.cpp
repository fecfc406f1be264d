// Painting through the diagram viewport costs what is visible, not what
// exists: one 1280 x 1024 screen at 100 % of the scale_bench drawing
// (ScaleDrawing.h) with 10,000 and with 100,000 top-level components, a full
// repaint of the 10,000 at 10 %, and the area and time of repainting what
// moving one box invalidates.
//
// Run by hand under Wine, e.g. wine build/tests/bench/viewport_bench.exe
// (an argument sets the larger number of components).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "ScaleDrawing.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "framework/Rect.h"
#include "tests/model/DibCanvas.h"

namespace {

const int kScreenWidth = 1280, kScreenHeight = 1024;

// A screen-sized viewport without a window, showing the diagram.
void ShowOnScreen(CDiagramViewport* pViewport, CDiagramModel* pDiagram)
{
    pViewport->SetModel(pDiagram);
    const RECT screen = {0, 0, kScreenWidth, kScreenHeight};
    pViewport->SetBounds(&screen);
    pViewport->OnInitialUpdate();
}

// Milliseconds per repaint of the logical rectangle, the best of the runs.
double TimeRepaint(CDiagramViewport* pViewport, CDC* pDC, const RECT& logical, int nRuns)
{
    double best = 1e30;
    for (int i = 0; i < nRuns; ++i) {
        const double t = BenchNow();
        pViewport->SetupDC(pDC, TRUE);
        pViewport->DrawArea(pDC, &logical);
        ::GdiFlush();
        best = std::min(best, (BenchNow() - t) * 1000.0);
    }
    return best;
}

// One screen in the middle of the diagram at 100 %.
double ScreenAt100(int nComponents, CDibCanvas& canvas)
{
    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &layout);
    double ms = 0;
    {
        CDiagramViewport viewport;
        ShowOnScreen(&viewport, pDiagram);
        viewport.SetOrigin(layout.PageWidth() / 2 - kScreenWidth / 2, layout.PageHeight() / 2 - kScreenHeight / 2);
        ms = TimeRepaint(&viewport, canvas.DC(), viewport.GetVisibleRect(), 5);
        std::printf("screen at 100%%, %d components (%d boxes, page %d x %d): %.2f ms\n", pDiagram->GetChildCount(),
                    layout.nBoxes, layout.PageWidth(), layout.PageHeight(), ms);
    }
    pDiagram->Release();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int nLarge = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nSmall = 10000;
    CDibCanvas canvas(kScreenWidth, kScreenHeight);

    const double small = ScreenAt100(nSmall, canvas);
    const double large = ScreenAt100(nLarge, canvas);
    std::printf("ratio %d / %d components: %.2f / %.2f ms = %.2f\n", nLarge, nSmall, large, small, large / small);

    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nSmall, &layout);
    {
        CDiagramViewport viewport;
        ShowOnScreen(&viewport, pDiagram);
        viewport.SetZoom(10, 10);
        const double ms = TimeRepaint(&viewport, canvas.DC(), viewport.GetVisibleRect(), 3);
        std::printf("full repaint at 10%%, %d components: %.2f ms\n", pDiagram->GetChildCount(), ms);

        // One box moved by (7, 5): its old and new grown bounds are what the
        // move invalidates; the repaint covers that area only.
        viewport.SetZoom(100, 100);
        viewport.SetOrigin(0, 0);
        CComponent* pBox = pDiagram->GetChild(0);
        const RECT before = pBox->GetBoundsRect();
        pBox->Translate(7, 5);
        pBox->SetPreviousBounds(before);
        CComponentList moved;
        moved.Add(pBox);
        const RECT changed = viewport.GetChangedBounds(&moved);
        CRect device(changed);
        viewport.LPtoDP(static_cast<RECT*>(&device));
        const double msMoved = TimeRepaint(&viewport, canvas.DC(), changed, 20);
        const double msScreen = TimeRepaint(&viewport, canvas.DC(), viewport.GetVisibleRect(), 5);
        std::printf("one moved box: %d x %d = %d pixels repainted (of %d), %.3f ms (whole screen %.2f ms)\n",
                    device.Width(), device.Height(), device.Width() * device.Height(), kScreenWidth * kScreenHeight,
                    msMoved, msScreen);
    }
    pDiagram->Release();
    return 0;
}

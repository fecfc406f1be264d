// The toolbars' idle update with a large selection: the seven main-frame
// toolbars in an MDI frame whose active view shows the scale drawing
// (ScaleDiagram.h) through the real editing controller, 1,000 top-level
// components selected. Reports the time of one idle update of all seven bars
// (each asks the view for the shape, text, zoom and tool-state formats and
// hands them to its boxes, then enables and checks its buttons), both as it
// runs on every idle cycle (the controller answers from its cache) and as
// the first update after the selection changed (the controller recomputes
// its answers over the whole selection).
//
// Run by hand under Wine with a display, e.g.
//   wine build/tests/bench/toolbar_idle_bench.exe [components] [selected]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"
#include "framework/Document.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "resources/resource.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatShapeToolBar.h"
#include "toolbars/FormatTextToolBar.h"
#include "toolbars/LayoutToolBar.h"
#include "toolbars/StandardToolBar.h"
#include "toolbars/ViewToolBar.h"
#include "toolbars/ZoomToolBar.h"

namespace {

class CBenchView : public CDiagramViewBase {
public:
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }

protected:
    void PostNcDestroy() override {}
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int nComponents = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nSelected = argc > 2 ? std::atoi(argv[2]) : 1000;

    auto* pMain = new CMDIFrameWnd;
    RECT rect = {0, 0, 1280, 1000};
    if (!pMain->Create(nullptr, "toolbar bench", WS_OVERLAPPEDWINDOW, rect)) {
        std::printf("no main window (is there a display?)\n");
        return 1;
    }
    AfxSetMainWnd(pMain);
    CStandardToolBar standard;
    CFormatTextToolBar formatText;
    CFormatShapeToolBar formatShape;
    CDrawingToolBar drawing;
    CZoomToolBar zoom;
    CViewToolBar view;
    CLayoutToolBar layout;
    CAppToolBar* bars[] = {&standard, &formatText, &formatShape, &drawing, &zoom, &view, &layout};
    const UINT ids[] = {IDR_TB_STANDARD, IDR_TB_FORMAT_TEXT, IDR_TB_FORMAT_SHAPE, IDR_TB_DRAWING,
                        IDR_TB_ZOOM,     IDR_TB_VIEW,        IDR_TB_LAYOUT};
    for (int i = 0; i < 7; i++)
        if (!bars[i]->Create(pMain, ids[i], CBRS_ALIGN_ANY)) {
            std::printf("toolbar %u not made\n", ids[i]);
            return 1;
        }
    pMain->ShowWindow(SW_SHOWNORMAL);

    SScaleLayout scale(2);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &scale);
    pDiagram->SetEditMode(TRUE);
    auto* pChild = new CMDIChildWnd;
    pChild->Create(nullptr, "diagram", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, pMain);
    auto* pView = new CBenchView;
    CBenchView& viewWnd = *pView;
    viewWnd.pDiagram = pDiagram;
    CRect client;
    pChild->GetClientRect(&client);
    viewWnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, pChild, AFX_IDW_PANE_FIRST);
    // The view routes the format messages to its controller only while it
    // shows a document.
    CDocument document;
    document.AddView(&viewWnd);
    viewWnd.OnInitialUpdate();
    pChild->SetActiveView(&viewWnd);
    pMain->MDIActivate(pChild);
    auto* pController = dynamic_cast<CDiagramController*>(viewWnd.GetViewport()->GetController());
    CComponentList list;
    for (int i = 0; i < nSelected && i < pDiagram->GetChildCount(); ++i)
        list.Add(pDiagram->GetChild(i));
    pController->SelectComponents(&list);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);

    auto idle = [&]() {
        for (CAppToolBar* pBar : bars)
            pBar->OnUpdateCmdUI(pMain, TRUE);
    };
    idle();
    std::vector<double> cached, fresh;
    for (int i = 0; i < 200; i++) {
        const double t0 = BenchNow();
        idle();
        cached.push_back(BenchNow() - t0);
    }
    for (int i = 0; i < 20; i++) {
        pController->OnSelectionChanged(nullptr);
        const double t0 = BenchNow();
        idle();
        fresh.push_back(BenchNow() - t0);
    }
    std::printf("toolbar idle update, %d components, %d selected, seven bars:\n", pDiagram->GetChildCount(),
                pController->GetSelection()->GetSize());
    std::printf("  every idle cycle (answers cached):      %.3f ms\n", Median(cached) * 1000.0);
    std::printf("  first after a selection change:         %.3f ms\n", Median(fresh) * 1000.0);
    std::fflush(stdout);
    viewWnd.DestroyWindow();
    document.RemoveView(&viewWnd);
    pChild->DestroyWindow();
    pMain->DestroyWindow();
    AfxSetMainWnd(nullptr);
    // The view's layers hold the diagram: the view goes first.
    delete pView;
    pDiagram->Release();
    return 0;
}

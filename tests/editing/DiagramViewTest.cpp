// The diagram view in a real window: what it shows at three zooms (saved as
// PNG files for a person to look at, pinned by pixels that no font decides),
// its scroll bars and scrolling, and its tool tips.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramViewTestSupport.h"
#include "document/GeometryCommands.h"
#include "document/InsertDeleteCommands.h"
#include "editing/StatusReports.h"
#include "editing/ViewportOptions.h"
#include "framework/ScrollBar.h"
#include "framework/ToolTipCtrl.h"

namespace {

// Whether a pixel of the colour lies within d pixels of the point.
bool Near(const CViewPixels& pixels, POINT p, COLORREF color, int d = 1)
{
    for (int y = p.y - d; y <= p.y + d; ++y)
        for (int x = p.x - d; x <= p.x + d; ++x)
            if (pixels.At(x, y) == color)
                return true;
    return false;
}

class DiagramViewAtZoom : public testing::TestWithParam<int> {};

TEST_P(DiagramViewAtZoom, ShowsPageGridPageBreaksComponentsSelectionAndRulers)
{
    const int percent = GetParam();
    CViewFixture f(640, 560);
    CViewViewport& viewport = f.Viewport();
    const IViewportOptions& options = GetViewportOptions();
    viewport.m_bShowPageBreaks = 1;
    viewport.m_szPage = SIZE{150, 100};
    f.Controller()->selection.Add(f.diagram.Get("SymbolA"));
    f.Controller()->selection.Add(f.diagram.Get("RectA"));
    viewport.SetZoom(percent, percent);
    // The diagram's top-left corner near the drawing area's.
    const POINT origin = viewport.GetOrigin();
    viewport.ScrollTo(-10 - origin.x, -10 - origin.y);
    viewport.RepaintAll(TRUE);
    f.Pump();
    const CViewPixels screen = f.Screen();
    EXPECT_TRUE(screen.SavePng("diagram_view_" + std::to_string(percent) + ".png"));

    // The page away from grid lines, and the window around it.
    EXPECT_EQ(options.GetColorPageBkgnd(), screen.At(f.ToDevice(205, 151).x, f.ToDevice(205, 151).y));
    const POINT outside = f.ToDevice(-20, 150);
    RECT area;
    viewport.GetBoundsInterface()->GetRect(&area);
    if (outside.x >= area.left) {
        EXPECT_EQ(options.GetColorWndBkgnd(), screen.At(outside.x, outside.y));
    }
    // The connector between the two symbols' ports.
    EXPECT_TRUE(Near(screen, f.ToDevice(220, 230), RGB(0, 0, 0)));
    // RectA's frame handles in the primary colour: a square of 6 pixels at
    // every zoom with a black border.
    const POINT corner = f.ToDevice(40, 40);
    EXPECT_EQ(options.GetColorSelHandles(), screen.At(corner.x + 1, corner.y + 1));
    EXPECT_EQ(options.GetColorSelHandles(), screen.At(corner.x - 2, corner.y - 2));
    EXPECT_EQ(RGB(0, 0, 0), screen.At(corner.x - 3, corner.y));
    EXPECT_EQ(RGB(0, 0, 0), screen.At(corner.x + 3, corner.y));
    // SymbolA, selected but not the primary one, in the secondary colour.
    const POINT symbolCorner = f.ToDevice(40, 200);
    EXPECT_EQ(options.GetColorSlvHandles(), screen.At(symbolCorner.x + 1, symbolCorner.y + 1));
    // A page break is a dotted line down the page at the page width.
    const POINT top = f.ToDevice(150, 120), bottom = f.ToDevice(150, 180);
    EXPECT_GT(screen.Count(RECT{top.x, top.y, top.x + 1, bottom.y}, options.GetColorPageBreaks()),
              (bottom.y - top.y) / 4);
    // Both rulers and the corner between them.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, screen.At(10, 10));
    EXPECT_EQ(20, area.left);
    EXPECT_EQ(20, area.top);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DiagramViewAtZoom, testing::Values(50, 100, 200),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Percent" + std::to_string(info.param);
                         });

SCROLLINFO BarInfo(CScrollBar* pBar)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    pBar->GetScrollInfo(&si, SIF_ALL);
    return si;
}

TEST(DiagramView, ScrollBarsFollowTheMappingAndScrollTheView)
{
    CViewFixture f(400, 300);
    CViewViewport& viewport = f.Viewport();
    ASSERT_NE(nullptr, viewport.GetHorzBar());
    EXPECT_TRUE(viewport.IsHorzBarShown());
    EXPECT_TRUE(viewport.IsVertBarShown());
    EXPECT_TRUE(viewport.GetSizeBox()->IsWindowVisible());
    // The range reaches half the 600 x 400 diagram beyond each edge.
    SCROLLINFO h = BarInfo(viewport.GetHorzBar());
    const SCROLLINFO v = BarInfo(viewport.GetVertBar());
    EXPECT_EQ(-300, h.nMin);
    EXPECT_EQ(900, h.nMax);
    EXPECT_EQ(-200, v.nMin);
    EXPECT_EQ(600, v.nMax);
    const SIZE visible = viewport.GetLogicalSize();
    EXPECT_EQ(visible.cx, static_cast<int>(h.nPage));
    EXPECT_EQ(visible.cy, static_cast<int>(v.nPage));
    // The drawing area stops at the bars.
    RECT area;
    viewport.GetBoundsInterface()->GetRect(&area);
    EXPECT_EQ(400 - ::GetSystemMetrics(SM_CXVSCROLL), area.right);
    EXPECT_EQ(300 - ::GetSystemMetrics(SM_CYHSCROLL), area.bottom);

    const LPARAM hBar = reinterpret_cast<LPARAM>(viewport.GetHorzBar()->m_hWnd);
    struct Step {
        UINT code;
        int dx;
    } steps[] = {{SB_LINERIGHT, 10}, {SB_LINELEFT, -10}, {SB_PAGERIGHT, visible.cx}, {SB_PAGELEFT, -visible.cx},
                 {SB_TOP, 0},        {SB_BOTTOM, 0},     {SB_ENDSCROLL, 0}};
    for (const Step& step : steps) {
        const POINT before = viewport.GetOrigin();
        f.view.SendMessage(WM_HSCROLL, MAKEWPARAM(step.code, 0), hBar);
        EXPECT_EQ(before.x + step.dx, viewport.GetOrigin().x) << "code " << step.code;
        EXPECT_EQ(before.y, viewport.GetOrigin().y);
        EXPECT_EQ(viewport.GetOrigin().x, BarInfo(viewport.GetHorzBar()).nPos);
    }
    // Another window's bar is not the view's business.
    const POINT before = viewport.GetOrigin();
    f.view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(f.view.m_hWnd));
    EXPECT_EQ(before.x, viewport.GetOrigin().x);
    // Paging on stops at the range's end.
    for (int i = 0; i < 10; ++i)
        f.view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), hBar);
    EXPECT_EQ(900, viewport.GetOrigin().x + visible.cx);

    // The wheel: less than a notch does nothing, a notch down scrolls a line
    // down, with Shift sideways.
    struct Wheel {
        WORD keys;
        short delta;
        int dx, dy;
    } wheels[] = {{0, 119, 0, 0}, {0, -120, 0, 10}, {0, 240, 0, -20}, {MK_SHIFT, 120, -10, 0}};
    for (const Wheel& wheel : wheels) {
        const POINT from = viewport.GetOrigin();
        f.view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(wheel.keys, static_cast<WORD>(wheel.delta)), MAKELPARAM(50, 50));
        EXPECT_EQ(from.x + wheel.dx, viewport.GetOrigin().x) << wheel.delta;
        EXPECT_EQ(from.y + wheel.dy, viewport.GetOrigin().y) << wheel.delta;
    }

    // A window that shows the whole range needs no bars.
    f.view.SetWindowPos(nullptr, 0, 0, 1400, 1000, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    f.Pump();
    EXPECT_FALSE(viewport.IsHorzBarShown());
    EXPECT_FALSE(viewport.IsVertBarShown());
    EXPECT_FALSE(viewport.GetSizeBox()->IsWindowVisible());
    viewport.GetBoundsInterface()->GetRect(&area);
    EXPECT_EQ(1400, area.right);
    EXPECT_EQ(1000, area.bottom);
}

TEST(DiagramView, ToolTipNamesTheComponentUnderTheMouse)
{
    CViewFixture f(640, 480);
    CTestDiagramView& view = f.view;
    EXPECT_EQ(1, view.HitTestToolTip(f.ToDevice(90, 50)));
    EXPECT_STREQ("RectA", view.GetToolTipText());
    EXPECT_EQ(f.diagram.Get("RectA"), view.GetToolTipComponent());
    EXPECT_EQ(1, view.HitTestToolTip(f.ToDevice(350, 210)));
    EXPECT_STREQ("SymbolB", view.GetToolTipText());
    EXPECT_EQ(0, view.HitTestToolTip(f.ToDevice(250, 350)));
    EXPECT_STREQ("", view.GetToolTipText());
    EXPECT_EQ(nullptr, view.GetToolTipComponent());
}

// A tip that shows stays only while the component it names lies under the
// mouse: a change of the diagram that takes the component away (deleted,
// moved off, brought back by an undo elsewhere) pops it at once; a change
// elsewhere leaves it. Closing the view takes the tip window with it.
TEST(DiagramView, ToolTipGoesWithTheComponentUnderIt)
{
    CViewFixture f(640, 480);
    CTestDiagramView& view = f.view;
    CToolTipCtrl* pTip = view.GetToolTipCtrl();
    ASSERT_NE(nullptr, pTip);
    pTip->SetDelayTime(TTDT_INITIAL, 1);
    // The tooltip shows the tips of the active window only.
    ::SetForegroundWindow(view.m_hWnd);
    ::SetActiveWindow(view.m_hWnd);
    CDiagramModel* pDiagram = f.diagram.Diagram();
    CComponent* pSymbol = f.diagram.Get("SymbolA");
    const POINT over = f.ToDevice(90, 215);
    // What the tooltip control itself says: a current tool and its window.
    auto tipShown = [&] {
        TTTOOLINFOA ti = {};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        return pTip->SendMessage(TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0 &&
               pTip->IsWindowVisible();
    };
    auto showTip = [&] {
        POINT screen = over;
        ::ClientToScreen(view.m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        f.MouseMove(over);
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 3000 && !tipShown();) {
            f.Pump();
            ::Sleep(10);
        }
        return tipShown() && view.GetToolTipComponent() == pSymbol;
    };
    auto execute = [&](CDiagramCommand* pCommand, CComponent* pComponent) {
        pCommand->AddComponent(pComponent);
        EXPECT_TRUE(pDiagram->ExecuteCommand(pCommand));
        f.Pump();
    };
    auto moveBy = [&](CComponent* pComponent, int dy) {
        auto* pMove = new CMoveCommand(pDiagram);
        pMove->SetOffset(0, dy);
        execute(pMove, pComponent);
    };

    // Changes away from the mouse keep the tip.
    ASSERT_TRUE(showTip());
    execute(new CDeleteCommand(pDiagram), f.diagram.Get("RectA"));
    moveBy(pSymbol, 2);
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(pSymbol, view.GetToolTipComponent());
    EXPECT_STREQ("SymbolA", view.GetToolTipText());

    // Each change takes the symbol from under the mouse; an undo (or a
    // redo) puts it back for the next.
    auto undo = [&] { pDiagram->Undo(); };
    auto nothing = [] {};
    struct {
        const char* what;
        std::function<void()> before, change, after;
    } cases[] = {
        {"deleted", nothing, [&] { execute(new CDeleteCommand(pDiagram), pSymbol); }, undo},
        {"deleted again by a redo", nothing, [&] { pDiagram->Redo(); }, undo},
        {"moved off", nothing, [&] { moveBy(pSymbol, 120); }, undo},
        {"moved off by an undo", [&] {
             moveBy(pSymbol, 120);
             moveBy(pSymbol, -120);
         }, undo, undo},
    };
    for (const auto& c : cases) {
        c.before();
        ASSERT_TRUE(showTip()) << c.what;
        c.change();
        EXPECT_FALSE(tipShown()) << c.what;
        EXPECT_EQ(nullptr, view.GetToolTipComponent()) << c.what;
        c.after();
    }

    ASSERT_TRUE(showTip());
    const HWND hTip = pTip->m_hWnd;
    view.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hTip));
    EXPECT_EQ(nullptr, view.GetToolTipCtrl());
}

// The notification's text buffer holds 80 bytes: a longer name is cut to 79
// characters and a zero, and nothing past the buffer is written.
TEST(DiagramView, ToolTipTextIsCutToTheNotificationsBuffer)
{
    CViewFixture f(640, 480);
    ASSERT_NE(nullptr, f.view.GetToolTipCtrl());
    struct {
        NMTTDISPINFOA info;
        char guard[64];
    } request;
    const std::string longName(300, 'N');
    const struct {
        std::string text;
        std::string shown;
        UINT_PTR id;
        bool answered;
    } cases[] = {
        {"Short name", "Short name", reinterpret_cast<UINT_PTR>(f.view.m_hWnd), true},
        {longName, longName.substr(0, 79), reinterpret_cast<UINT_PTR>(f.view.m_hWnd), true},
        {std::string(79, 'x'), std::string(79, 'x'), reinterpret_cast<UINT_PTR>(f.view.m_hWnd), true},
        {"Other tool", "", 12345, false},
    };
    for (const auto& c : cases) {
        std::memset(&request, 0x5A, sizeof(request));
        request.info.hdr.hwndFrom = f.view.GetToolTipCtrl()->m_hWnd;
        request.info.hdr.idFrom = c.id;
        request.info.hdr.code = TTN_NEEDTEXTA;
        request.info.uFlags = TTF_IDISHWND;
        request.info.szText[0] = '\0';
        request.info.lpszText = nullptr;
        f.view.SetToolTipText(c.text.c_str());
        f.view.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request.info));
        EXPECT_EQ(c.shown, std::string(request.info.szText)) << c.text.size();
        EXPECT_EQ(c.answered, request.info.lpszText == request.info.szText);
        // The fields after the buffer, and the bytes after the structure.
        EXPECT_EQ(TTF_IDISHWND, request.info.uFlags);
        const BYTE* pHinst = reinterpret_cast<const BYTE*>(&request.info.hinst);
        for (size_t i = 0; i < sizeof(request.info.hinst); ++i)
            ASSERT_EQ(0x5A, pHinst[i]) << "written past the buffer";
        for (char byte : request.guard)
            ASSERT_EQ(0x5A, byte) << "written past the buffer";
    }
}

// A main window that notes the status reports it receives.
class CStatusRecorder : public CWnd {
public:
    std::vector<std::string> log;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_STATUS_STATE && message <= WM_STATUS_SELECTION)
            log.push_back(std::to_string(message - WM_USER) + " " + std::to_string(static_cast<int>(wParam)) + " " +
                          std::to_string(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Deactivating the view gives the status bar its idle text and empties the
// cursor, position and size panes.
TEST(DiagramView, DeactivationClearsTheStatusPanes)
{
    CStatusRecorder main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd* pOldMain = AfxGetMainWnd();
    AfxSetMainWnd(&main);
    {
        CViewFixture f(320, 240);
        f.view.OnActivateView(FALSE, nullptr, &f.view);
        EXPECT_EQ((std::vector<std::string>{"3 -1 0", "4 0 0", "5 0 0"}), main.log);
        main.log.clear();
        f.view.OnActivateView(TRUE, &f.view, nullptr);
        EXPECT_TRUE(main.log.empty());
    }
    AfxSetMainWnd(pOldMain);
    main.DestroyWindow();
}

} // namespace

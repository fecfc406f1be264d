// Painting of the diagram viewport, read back from a DIB section: page,
// border and shadow, grid shades, page breaks and selection handles; and the
// invalidation that a moved component causes.
#include <gtest/gtest.h>

#include "document/GeometryCommands.h"
#include "model/DibCanvas.h"
#include "shapes/LineComponent.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

// The grey level of a grey pixel; -1 for any other colour.
int GreyOf(COLORREF color)
{
    const int r = GetRValue(color);
    return r == GetGValue(color) && r == GetBValue(color) ? r : -1;
}

int CountOf(CDibCanvas& canvas, COLORREF color, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += canvas.Pixel(x, y) == color ? 1 : 0;
    }
    return n;
}

// The fixture at 100 % in a 700 x 500 view, the whole page visible at the
// drawing area's corner (0, 0); the grid in inches.
class ViewportPainting : public ::testing::Test {
protected:
    ViewportPainting() : hosted(diagram.Diagram(), 700, 500), canvas(700, 500, RGB(1, 2, 3)) {}

    void Paint()
    {
        CDiagramViewport& viewport = hosted.viewport;
        viewport.SetupDC(canvas.DC(), TRUE);
        const RECT visible = viewport.GetVisibleRect();
        viewport.DrawArea(canvas.DC(), &visible);
    }

    CFixtureDiagram diagram;
    CHostedViewport hosted;
    CDibCanvas canvas;
};

} // namespace

TEST_F(ViewportPainting, PageBorderShadowAndWindowColour)
{
    hosted.viewport.m_bGridVisible = FALSE;
    Paint();
    const COLORREF window = RGB(0x80, 0x80, 0x80), page = RGB(255, 255, 255), border = RGB(0x40, 0x40, 0x40);
    EXPECT_EQ(window, canvas.Pixel(650, 450));
    EXPECT_EQ(page, canvas.Pixel(305, 155));
    EXPECT_EQ(border, canvas.Pixel(600, 200)); // the outline's right edge
    EXPECT_EQ(border, canvas.Pixel(0, 200));   // and its left edge
    EXPECT_EQ(border, canvas.Pixel(602, 200)); // the shadow strip, 4 wide
    EXPECT_EQ(window, canvas.Pixel(605, 200));
    EXPECT_EQ(window, canvas.Pixel(602, 2)); // the shadow starts 4 down
    EXPECT_EQ(border, canvas.Pixel(300, 402));
    EXPECT_EQ(window, canvas.Pixel(2, 402)); // and 4 to the right
}

TEST_F(ViewportPainting, AdaptiveGridDrawsFinerStepsInLighterShades)
{
    // Inches at 96 pixels each: 1 in, 1/2, 1/4 and 1/8 in are at least 10
    // pixels apart; 12 in and 36 in are wider than 500 and dropped.
    Paint();
    const int inch = GreyOf(canvas.Pixel(288, 155)); // 3 in
    const int half = GreyOf(canvas.Pixel(336, 155)); // 3 1/2 in
    const int quarter = GreyOf(canvas.Pixel(312, 155));
    const int eighth = GreyOf(canvas.Pixel(300, 155));
    EXPECT_EQ(0xC0, inch);
    EXPECT_LT(inch, half);
    EXPECT_LT(half, quarter);
    EXPECT_LT(quarter, eighth);
    EXPECT_LT(eighth, 255);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(305, 155)); // between lines
    // The grid stays on the page.
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), canvas.Pixel(650, 288));
}

TEST_F(ViewportPainting, DotGridAndPageBreaks)
{
    CDiagramViewport& viewport = hosted.viewport;
    viewport.m_bFixedGrid = TRUE;
    viewport.m_gridSpacingX = CUnitValue(UNIT_INCHES, 0.25f); // 24 pixels
    viewport.m_gridSpacingY = CUnitValue(UNIT_INCHES, 0.25f);
    viewport.m_szPage = SIZE{200, 150};
    viewport.m_bShowPageBreaks = TRUE;
    Paint();
    // Dots in the grid colour at half its lightness, every 24 pixels from
    // the page's origin.
    const COLORREF dot = RGB(0x60, 0x60, 0x60);
    EXPECT_EQ(dot, canvas.Pixel(24 * 13, 24 * 7));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(24 * 13 + 1, 24 * 7));
    // Dotted breaks at x = 200, 400 and y = 150, 300 in the break colour.
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_GT(CountOf(canvas, red, 200, 160, 201, 290), 20);
    EXPECT_GT(CountOf(canvas, red, 400, 160, 401, 290), 20);
    EXPECT_GT(CountOf(canvas, red, 210, 150, 390, 151), 30);
    EXPECT_EQ(0, CountOf(canvas, red, 100, 160, 101, 290));
    // Without a page size there are no breaks.
    viewport.m_szPage = SIZE{0, 0};
    canvas.Fill(RGB(1, 2, 3));
    Paint();
    EXPECT_EQ(0, CountOf(canvas, red, 200, 160, 201, 290));
}

TEST_F(ViewportPainting, PrimarySelectionInTheSelectionColourOthersSecondary)
{
    CTestController* pController = hosted.viewport.GetTestController();
    pController->selection.Add(diagram.Get("RectA"));
    pController->selection.Add(diagram.Get("Group"));
    Paint();
    const COLORREF primary = RGB(0, 255, 0), secondary = RGB(0, 255, 255), black = RGB(0, 0, 0);
    // Handles are 7 x 7 squares with a black outline, centred on the
    // corners and edge midpoints of the bounds.
    RECT group;
    diagram.Get("Group")->GetRect(&group);
    EXPECT_EQ(primary, canvas.Pixel(group.left, group.top));
    EXPECT_EQ(black, canvas.Pixel(group.left - 3, group.top));
    EXPECT_EQ(secondary, canvas.Pixel(40, 40));
    EXPECT_EQ(secondary, canvas.Pixel(90, 100));
    EXPECT_EQ(secondary, canvas.Pixel(140, 70));
    // At 200 % the handles keep their size in pixels.
    hosted.viewport.SetZoom(200, 200);
    hosted.viewport.SetOrigin(0, 0);
    canvas.Fill(RGB(1, 2, 3));
    Paint();
    EXPECT_EQ(secondary, canvas.Pixel(80, 80));
    EXPECT_EQ(black, canvas.Pixel(77, 80));
    EXPECT_EQ(secondary, canvas.Pixel(280, 140));
}

// A straight line's bounds have no width or no height; its old place is
// repainted all the same.
TEST_F(ViewportPainting, AMovedStraightLineInvalidatesItsOldPlace)
{
    struct Case {
        const char* name;
        POINT from, to;
        POINT oldMiddle;
    } cases[] = {
        {"horizontal", {200, 300}, {400, 300}, {300, 300}},
        {"vertical", {500, 100}, {500, 200}, {500, 150}},
    };
    HWND hWnd = hosted.host.m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLineComponent* pLine = new CLineComponent;
        const POINT points[2] = {c.from, c.to};
        pLine->Create(points, 2);
        pLine->UpdateBounds(nullptr, FALSE);
        diagram.Diagram()->AppendChild(pLine);
        ::ValidateRect(hWnd, nullptr);
        CMoveCommand* pMove = new CMoveCommand(diagram.Diagram());
        pMove->AddComponent(pLine);
        pMove->SetOffset(40, 60);
        ASSERT_TRUE(diagram.Diagram()->ExecuteCommand(pMove));

        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(hWnd, hRgn, FALSE);
        EXPECT_TRUE(::PtInRegion(hRgn, c.oldMiddle.x, c.oldMiddle.y));
        EXPECT_TRUE(::PtInRegion(hRgn, c.oldMiddle.x + 40, c.oldMiddle.y + 60));
        ::DeleteObject(hRgn);
    }
}

TEST_F(ViewportPainting, AMovedComponentInvalidatesItsOldAndNewPlace)
{
    HWND hWnd = hosted.host.m_hWnd;
    ::ValidateRect(hWnd, nullptr);
    CMoveCommand* pMove = new CMoveCommand(diagram.Diagram());
    pMove->AddComponent(diagram.Get("RectA"));
    pMove->SetOffset(30, 20);
    ASSERT_TRUE(diagram.Diagram()->ExecuteCommand(pMove));

    RECT update;
    ASSERT_TRUE(::GetUpdateRect(hWnd, &update, FALSE));
    // Old (40, 40, 140, 100) and new (70, 60, 170, 120) bounds, each grown
    // by the handle size plus 2 pixels, one more on the right and bottom.
    EXPECT_EQ((RECT{35, 35, 176, 126}), update);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(hWnd, hRgn, FALSE);
    EXPECT_TRUE(::PtInRegion(hRgn, 40, 40));
    EXPECT_TRUE(::PtInRegion(hRgn, 169, 119));
    EXPECT_FALSE(::PtInRegion(hRgn, 300, 300));
    ::DeleteObject(hRgn);

    // At 50 % and scrolled the margin is 10 units: (30, 30, 181, 131) from
    // the origin (20, 20), halved.
    hosted.viewport.SetZoom(50, 50);
    hosted.viewport.SetOrigin(20, 20);
    ::ValidateRect(hWnd, nullptr);
    diagram.Diagram()->Undo();
    ASSERT_TRUE(::GetUpdateRect(hWnd, &update, FALSE));
    EXPECT_NEAR(5, update.left, 1);
    EXPECT_NEAR(80, update.right, 1);
    EXPECT_NEAR(55, update.bottom, 1);
}

// The viewport's coordinates: conversions between logical units and pixels
// at every zoom step and several scroll positions, the zoom limits, the
// scroll clamp, the margins, and the conversion of page-setup lengths.
#include <gtest/gtest.h>

#include <cstdlib>

#include "document/DiagramDocBase.h"
#include "editing/ViewportDC.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

// A 400 x 300 host whose drawing area lies inside margins of 20 (left) and
// 10 (top), showing the fixture's 600 x 400 page.
class ViewportCoordinates : public ::testing::Test {
protected:
    ViewportCoordinates() : hosted(diagram.Diagram(), 400, 300)
    {
        const RECT margins = {20, 10, 0, 0};
        hosted.viewport.SetMargins(&margins);
    }
    CDiagramViewport& Viewport() { return hosted.viewport; }

    CFixtureDiagram diagram;
    CHostedViewport hosted;
};

const int kZoomSteps[] = {10, 25, 33, 50, 66, 75, 100, 125, 150, 200, 300, 400, 500, 750};

} // namespace

TEST_F(ViewportCoordinates, FirstDisplayMapsOneUnitToOnePixel)
{
    EXPECT_EQ(MM_ANISOTROPIC, Viewport().GetMapMode());
    EXPECT_EQ(600, Viewport().GetWindowExtent().cx);
    EXPECT_EQ(400, Viewport().GetViewportExtent().cy);
    EXPECT_EQ(100, Viewport().GetZoom().cx);
    RECT area;
    Viewport().GetRect(&area);
    EXPECT_EQ((RECT{20, 10, 400, 300}), area);
    const SIZE logical = Viewport().GetLogicalSize();
    EXPECT_EQ(380, logical.cx);
    EXPECT_EQ(290, logical.cy);
}

TEST_F(ViewportCoordinates, PointsGoToPixelsAndBackAtEveryZoomAndScroll)
{
    const POINT origins[] = {{0, 0}, {100, 50}, {-150, -120}, {333, 77}};
    const POINT samples[] = {{0, 0}, {37, 91}, {600, 400}, {-40, 250}};
    for (int zoom : kZoomSteps) {
        Viewport().SetZoom(zoom, zoom);
        ASSERT_EQ(zoom, Viewport().GetZoom().cx);
        const float scale = 100.0f / zoom;
        for (const POINT& origin : origins) {
            Viewport().SetOrigin(origin.x, origin.y);
            for (const POINT& sample : samples) {
                SCOPED_TRACE(::testing::Message() << zoom << "% origin " << origin.x << "," << origin.y << " point "
                                                  << sample.x << "," << sample.y);
                POINT device = sample;
                Viewport().LPtoDP(&device, 1);
                // The device point follows the mapping: origin at the
                // drawing area's corner, one pixel per scale units. The
                // zoomed window extent is a whole number, which may shift a
                // far point by up to one percent.
                const double idealX = (sample.x - origin.x) / scale, idealY = (sample.y - origin.y) / scale;
                EXPECT_NEAR(20 + idealX, device.x, 1.0 + std::abs(idealX) * 0.01);
                EXPECT_NEAR(10 + idealY, device.y, 1.0 + std::abs(idealY) * 0.01);
                // The arithmetic conversion agrees with the DC's.
                POINT arithmetic = sample;
                Viewport().ScaleLPtoDP(&arithmetic, 1);
                EXPECT_NEAR(device.x, arithmetic.x, 1.0);
                EXPECT_NEAR(device.y, arithmetic.y, 1.0);
                // Back again: within one pixel's worth of logical units.
                POINT back = device;
                Viewport().DPtoLP(&back, 1);
                EXPECT_LE(std::abs(back.x - sample.x), static_cast<int>(scale) + 1);
                EXPECT_LE(std::abs(back.y - sample.y), static_cast<int>(scale) + 1);
            }
        }
    }
}

TEST_F(ViewportCoordinates, ZoomStaysWithinTenAndSevenHundredFiftyPercent)
{
    struct ZoomCase {
        int x, y;
        int expectedX, expectedY;
    };
    const ZoomCase cases[] = {
        {200, 200, 200, 200}, {9, 100, 200, 200}, {100, 751, 200, 200}, {10, 10, 10, 10},
        {750, 750, 750, 750}, {0, 0, 750, 750},   {-50, 100, 750, 750}, {150, 50, 150, 50},
    };
    for (const ZoomCase& c : cases) {
        Viewport().SetZoom(c.x, c.y);
        const SIZE zoom = Viewport().GetZoom();
        EXPECT_EQ(c.expectedX, zoom.cx) << c.x << "," << c.y;
        EXPECT_EQ(c.expectedY, zoom.cy) << c.x << "," << c.y;
    }
    Viewport().SetZoom(100, 100);
    Viewport().ZoomIn(25, 25);
    EXPECT_EQ(125, Viewport().GetZoom().cx);
    Viewport().ZoomOut(100, 100);
    EXPECT_EQ(25, Viewport().GetZoom().cx);
}

TEST_F(ViewportCoordinates, ZoomingOutCentresThePageInALargerView)
{
    // At 25 % the view shows 1520 x 1160 units of a 600 x 400 page.
    Viewport().SetZoom(25, 25);
    const POINT origin = Viewport().GetOrigin();
    EXPECT_EQ(-(1520 - 600) / 2, origin.x);
    EXPECT_EQ(-(1160 - 400) / 2, origin.y);
}

TEST_F(ViewportCoordinates, ScrollingStopsAtTheEdgesOfTheRange)
{
    // The range starts half a page before the page's origin and is a page
    // long: x from -300 to 300, y from -200 to 200.
    Viewport().SetOrigin(0, 0);
    RECT visible = Viewport().ScrollTo(10000, 10000);
    EXPECT_EQ(300, visible.right);
    EXPECT_EQ(200, visible.bottom);
    visible = Viewport().ScrollTo(-10000, -10000);
    EXPECT_EQ(-300, visible.left);
    EXPECT_EQ(-200, visible.top);
    // Wider than the range (at 50 % the view is 760 units wide): the left
    // edges line up.
    Viewport().SetZoom(50, 50);
    visible = Viewport().ScrollTo(500, 0);
    EXPECT_EQ(-300, visible.left);
    // Lines are 1/45 of the width, 1/25 of the height; axis 2 stays.
    Viewport().SetZoom(100, 100);
    Viewport().SetOrigin(-300, -200);
    Viewport().ScrollLineForward(0);
    EXPECT_EQ(-300 + 380 / 45, Viewport().GetOrigin().x);
    Viewport().ScrollLineForward(1);
    EXPECT_EQ(-200 + 290 / 25, Viewport().GetOrigin().y);
    const POINT before = Viewport().GetOrigin();
    Viewport().ScrollLineBack(2);
    EXPECT_EQ(before.x, Viewport().GetOrigin().x);
    EXPECT_EQ(before.y, Viewport().GetOrigin().y);
}

TEST_F(ViewportCoordinates, MarginsKeepTheClientAreaCovered)
{
    RECT before;
    Viewport().GetRect(&before);
    const RECT margins = {40, 10, 16, 0};
    Viewport().SetMargins(&margins);
    RECT after;
    Viewport().GetRect(&after);
    EXPECT_EQ(before.left + 20, after.left);
    EXPECT_EQ(before.right - 16, after.right);
    EXPECT_EQ(before.top, after.top);
    // A new client size keeps the margins around the drawing area.
    const RECT client = {0, 0, 500, 350};
    Viewport().SetBounds(&client);
    Viewport().GetRect(&after);
    EXPECT_EQ((RECT{40, 10, 484, 350}), after);
}

TEST_F(ViewportCoordinates, LengthsOfOtherMappingModesBecomeLogicalUnits)
{
    int cxPerInch, cyPerInch;
    CDiagramViewport::GetScreenLogPixels(&cxPerInch, &cyPerInch);
    ASSERT_EQ(96, cxPerInch) << "the cases assume a 96 dpi screen";
    struct UnitCase {
        int mode;
        int value;
        int expected;
    };
    // 100 thousandths of an inch: 144 twips, then 9 pixels (9.6 cut).
    const UnitCase cases[] = {
        {MM_HIENGLISH, 100, 9},  {MM_HIENGLISH, 1000, 96}, {MM_LOENGLISH, 100, 96},
        {MM_HIMETRIC, 2540, 96}, {MM_LOMETRIC, 254, 96},   {MM_TWIPS, 1440, 96},
    };
    for (const UnitCase& c : cases) {
        int x = c.value, y = c.value;
        EXPECT_TRUE(Viewport().ConvertUnits(c.mode, &x, &y)) << c.mode;
        EXPECT_EQ(c.expected, x) << c.mode;
        EXPECT_EQ(c.expected, y) << c.mode;
    }
    int x = 77, y = 88;
    EXPECT_FALSE(Viewport().ConvertUnits(MM_ANISOTROPIC, &x, &y));
    EXPECT_FALSE(Viewport().ConvertUnits(MM_ISOTROPIC, &x, &y));
    EXPECT_EQ(77, x);
    EXPECT_EQ(88, y);
}

TEST(ViewportFirstDisplay, AnEmptyPageIsShownAsALetterPage)
{
    CFixtureDiagram diagram;
    diagram.Diagram()->SetPageSize(SIZE{0, 0});
    PAGESETUPDLGA record = {};
    record.lStructSize = sizeof(record);
    diagram.Diagram()->GetPageSetup().SetData(&record);
    CHostedViewport hosted(diagram.Diagram(), 200, 150);
    EXPECT_EQ(816, hosted.viewport.GetWindowExtent().cx);
    EXPECT_EQ(1056, hosted.viewport.GetViewportExtent().cy);
}

// A page setup without paper yields no page: every diagram, made by New or
// read from a file with a page of its own, is then shown on a Letter page.
TEST(ViewportFirstDisplay, ADiagramWithoutAPrinterPageGetsALetterPage)
{
    for (const bool bNew : {true, false}) {
        CDiagramDocBase doc;
        if (bNew) {
            ASSERT_TRUE(doc.OnNewDocument());
        }
        CDiagramModel* pDiagram = doc.GetDiagram();
        pDiagram->SetPageSize(SIZE{700, 500});
        PAGESETUPDLGA record = {};
        pDiagram->GetPageSetupData(&record);
        record.ptPaperSize = POINT{0, 0};
        pDiagram->GetPageSetup().SetData(&record);
        pDiagram->SetChangedFlag(0);
        CHostedViewport hosted(pDiagram, 200, 150);
        EXPECT_EQ(816, hosted.viewport.GetWindowExtent().cx) << bNew;
        EXPECT_EQ(1056, hosted.viewport.GetViewportExtent().cy) << bNew;
        EXPECT_EQ(816, pDiagram->GetPageSize().cx) << bNew;
        EXPECT_EQ(1056, pDiagram->GetPageSize().cy) << bNew;
        EXPECT_FALSE(pDiagram->GetChangedFlag()) << bNew;
    }
}

TEST(ViewportMapping, ScaleExtentsAndFixedModes)
{
    CDiagramViewport viewport;
    float sx = 0, sy = 0;
    viewport.SetAxisExtents(0, 100, 0);
    viewport.GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(1.0f, sx); // a viewport extent of 0 reads as 1.0
    SIZE window = {-5, 3}, ignored = {0, 0};
    viewport.SetScale(0.1f, 0.1f);
    viewport.ApplyZoom(&window, &ignored);
    EXPECT_EQ(1, window.cx); // never below 1
    EXPECT_EQ(1, window.cy);

    viewport.SetMapMode(MM_HIMETRIC);
    EXPECT_TRUE(viewport.IsFixedMapping());
    EXPECT_EQ(-1, viewport.CMappingViewportLayer::GetYDirection());
    const SIZE before = viewport.GetWindowExtent();
    const SIZE old = viewport.SetWindowExtent(7, 7);
    EXPECT_EQ(before.cx, old.cx);
    EXPECT_EQ(before.cx, viewport.GetWindowExtent().cx);

    // A DC for a viewport without a host is the screen's.
    CViewportDC dc(&viewport, 0);
    EXPECT_NE(nullptr, dc.GetSafeHdc());
    EXPECT_EQ(MM_TEXT, dc.GetMapMode());
}

TEST_F(ViewportCoordinates, ZoomToARectangleFitsItAndStaysWithinTheLimits)
{
    // One unit high: only the width decides, 380 * 100 / 600 = 63 %.
    const RECT wide = {0, 0, 600, 1};
    Viewport().ZoomToRect(&wide);
    EXPECT_EQ(63, Viewport().GetZoom().cx);
    // Far larger than the view: the factor is clamped at 10 before it
    // multiplies the current zoom, which from 50 % gives a refused 5 %.
    Viewport().SetZoom(50, 50);
    const RECT huge = {0, 0, 100000, 100000};
    Viewport().ZoomToRect(&huge);
    EXPECT_EQ(50, Viewport().GetZoom().cx);
    Viewport().SetZoom(100, 100);
    Viewport().ZoomToRect(&huge);
    EXPECT_EQ(10, Viewport().GetZoom().cx);
    // Components: the union of their outlines, centred.
    CComponentList list;
    list.Add(diagram.Get("RectA"));
    Viewport().SetZoom(100, 100);
    Viewport().ZoomToComponents(&list);
    EXPECT_EQ(380, Viewport().GetZoom().cx); // 380 * 100 / 100 wide decides
    const RECT visible = Viewport().GetVisibleRect();
    EXPECT_NEAR(90, (visible.left + visible.right) / 2, 2);
    EXPECT_NEAR(70, (visible.top + visible.bottom) / 2, 2);
}

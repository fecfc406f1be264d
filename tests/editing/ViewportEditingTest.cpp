// The viewport's services for the editor: hit tests of components, handles
// and ports at several zooms and scroll positions, grid snapping, and the
// current style.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/Style.h"
#include "editing/PortFinder.h"
#include "framework/DC.h"
#include "model/DibCanvas.h"
#include "model/BoolProperty.h"
#include "model/TrackerSet.h"
#include "model/PropertyIds.h"

namespace {

// Checks the viewport's answers against a small diagram made afresh for each test and shown in a
// 640 x 480 host; the feedback test alone draws on a bitmap without a viewport. The hit tests of
// components and handles replay their probes in each view state of a shared table, applied by
// setting the zoom first and then the scroll position. Handle probes go from logical units to
// pixels and back, because their tolerance is in pixels while the viewport is asked in logical
// units. Selection and vertex editing are set on the test controller, so they must be in place
// before the viewport is asked.
struct ViewState {
    int percent;
    int scrollX, scrollY;
};

// At 50 % one pixel covers two logical units and at 200 % one unit covers two pixels, so the table
// meets the rounding of both directions.
const ViewState kStates[] = {{50, 0, 0}, {100, 0, 0}, {100, 37, 23}, {200, 0, 0}, {200, 64, 30}};

// Labels a failure with its view state, since one assertion runs for the whole table: "100%
// scrolled 37,23".
std::string Describe(const ViewState& s)
{
    return std::to_string(s.percent) + "% scrolled " + std::to_string(s.scrollX) + "," + std::to_string(s.scrollY);
}

// The viewport at the zoom, scrolled from the diagram's top-left corner.
void Apply(CTestViewport& viewport, const ViewState& state)
{
    // The zoom comes first because it can move the origin, for instance to centre the page in a
    // larger view. The origin is therefore read only afterwards.
    viewport.SetZoom(state.percent, state.percent);
    const POINT origin = viewport.GetOrigin();
    // Passes the difference between the wanted position and the present origin: an origin of -20
    // and a scrollX of 37 give 57.
    viewport.ScrollTo(state.scrollX - origin.x, state.scrollY - origin.y);
}

CComponent* ComponentAt(CTestViewport& viewport, int x, int y) { return viewport.HitTestComponent(x, y); }

TEST(ViewportEditing, HitTestComponentFindsTheTopmostHittableOne)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    // Overlaps RectA, which spans 40,40 to 140,100: the point 90,70 lies in both, 50,45 in RectA
    // alone.
    CRectangleComponent* pTop = CFixtureDiagram::NewRectangle(RECT{60, 50, 120, 90});
    pTop->SetName("Top");
    fixture.Diagram()->AppendChild(pTop);

    for (const ViewState& state : kStates) {
        Apply(viewport, state);
        EXPECT_EQ(pTop, ComponentAt(viewport, 90, 70)) << Describe(state) << ": the one drawn last";
        EXPECT_EQ(fixture.Get("RectA"), ComponentAt(viewport, 50, 45)) << Describe(state);
        EXPECT_EQ(fixture.Get("SymbolB"), ComponentAt(viewport, 350, 230)) << Describe(state);
        EXPECT_EQ(nullptr, ComponentAt(viewport, 250, 350)) << Describe(state);
    }

    // On a locked layer only edit mode finds it, as a direct child.
    pTop->GetPropertyContainer()->SetLongValue(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT | LAYERFLAG_LOCK);
    fixture.Diagram()->SetEditMode(FALSE);
    // The locked rectangle does not block the point: the test goes on to RectA beneath it.
    EXPECT_EQ(fixture.Get("RectA"), ComponentAt(viewport, 90, 70));
    fixture.Diagram()->SetEditMode(TRUE);
    EXPECT_EQ(pTop, ComponentAt(viewport, 90, 70));
    fixture.Diagram()->SetEditMode(FALSE);
}

// A handle counts up to 6 pixels from its centre, whatever the zoom and the
// scroll position; control handles first, then the frame handles.
TEST(ViewportEditing, HitTestHandleWithinSixPixelsAtEveryZoom)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    viewport.GetTestController()->selection.Add(fixture.Get("RectA"));

    // Offsets count for each axis by itself: -6,-6 is a hit although it is about 8.5 pixels away
    // in a straight line. They are all even, so that at 200 %, where a logical unit is two pixels,
    // they come back from the conversion as whole units. Indexes 0, 2 and 4 are the top-left,
    // top-right and bottom-right corners of RectA.
    struct Probe {
        int handle; // index in the frame handle list
        int lx, ly; // the handle's logical place
        int dx, dy; // device offset from it
        bool hit;
    } probes[] = {
        {0, 40, 40, 0, 0, true},    {0, 40, 40, 4, 4, true},   {0, 40, 40, -6, -6, true},
        {0, 40, 40, -8, 0, false},  {0, 40, 40, 0, 8, false},  {4, 140, 100, 4, -6, true},
        {4, 140, 100, 8, 0, false}, {2, 140, 40, -6, 4, true}, {2, 140, 40, 0, -8, false},
    };
    for (const ViewState& state : kStates) {
        Apply(viewport, state);
        for (const Probe& p : probes) {
            // The offset must be added between the two conversions, while the point is in pixels;
            // added to logical units, the 6-pixel limit would become 3 pixels at 50 % and 12 at
            // 200 %.
            POINT point = {p.lx, p.ly};
            viewport.LPtoDP(&point, 1);
            point.x += p.dx;
            point.y += p.dy;
            viewport.DPtoLP(&point, 1);
            // -7 is no expected answer, so a hit that failed to write either value would show up.
            int index = -7, kind = -7;
            CComponent* pHit = viewport.HitTestHandle(point, &index, &kind);
            const std::string where = Describe(state) + " handle " + std::to_string(p.handle) + " offset " +
                                      std::to_string(p.dx) + "," + std::to_string(p.dy);
            if (p.hit) {
                EXPECT_EQ(fixture.Get("RectA"), pHit) << where;
                EXPECT_EQ(p.handle, index) << where;
                EXPECT_EQ(0, kind) << where;
            } else {
                EXPECT_EQ(nullptr, pHit) << where;
            }
        }
    }
}

// Only a selected component under vertex editing answers, with the index of
// the outline polygon that holds the point.
TEST(ViewportEditing, HitTestSegmentAnswersSelectedOutlinesUnderVertexEditing)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    CTestController* pController = viewport.GetTestController();
    CComponent* pRect = fixture.Get("RectA");

    // The first case meets all the conditions; each of the others breaks just one of them, so a
    // wrong hit points to the condition that was ignored.
    struct Case {
        const char* name;
        bool selected, vertexEditing;
        int x, y;
        bool hit;
    } cases[] = {
        {"inside the outline", true, true, 90, 70, true},
        {"far outside", true, true, 300, 300, false},
        {"without vertex editing", true, false, 90, 70, false},
        {"not selected", false, true, 90, 70, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty selection, or RectA would still be selected from the case
        // before.
        pController->selection.RemoveAll();
        if (c.selected)
            pController->selection.Add(pRect);
        pController->bVertexHandles = c.vertexEditing;
        // A miss must write too: the expected index is then -1, not the -7 left here.
        int index = -7;
        CComponent* pHit = viewport.HitTestSegment(c.x, c.y, &index);
        EXPECT_EQ(c.hit ? pRect : nullptr, pHit) << c.name;
        EXPECT_EQ(c.hit ? 0 : -1, index) << c.name;
    }
    pController->selection.RemoveAll();
}

TEST(ViewportEditing, FindPortAtCountsTheToleranceInPixels)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    // The tolerance passed below is 5 pixels, and the cases fit a port at x 140. At 50 %, 148 is 8
    // units or 4 pixels away and hits, while 152 is 6 pixels away and misses. At 200 %, 142 is 4
    // pixels away and hits, while 144 is already 8 pixels away.
    struct Case {
        int percent;
        int x;
        const char* port;
    } cases[] = {
        {100, 143, "PortA"}, {100, 150, nullptr}, {50, 148, "PortA"},
        {50, 152, nullptr},  {200, 142, "PortA"}, {200, 144, nullptr},
    };
    for (const Case& c : cases) {
        viewport.SetZoom(c.percent, c.percent);
        CSnapPoint* pPort = viewport.FindPortAt(c.x, 230, 5);
        // The cast gives both sides of the comparison the same pointer type, and a case without a
        // port name expects null.
        EXPECT_EQ(c.port ? fixture.Get(c.port) : nullptr, static_cast<CComponent*>(pPort))
            << c.percent << "% at x " << c.x;
    }
}

// The port finder of a moved selection's release gives, point for point,
// what FindPortAt's scan gives: on overlapping symbols (the topmost wins),
// a nested symbol, a disabled port, the free ends of a loose connector and a
// port moved outside its symbol's bounds, at several zooms.
TEST(ViewportEditing, PortFinderAnswersAsFindPortAtEverywhere)
{
    CFixtureDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    pDiagram->SetEditMode(TRUE);
    // Gives each symbol two ports: index 0 at the frame's top-left corner, index 1 halfway down
    // its right edge. The bounds are updated after the ports are added and before the symbol joins
    // its parent. Frames are in the diagram's coordinates, for nested symbols too.
    auto addSymbol = [&](const RECT& frame, CComponent* pParent) {
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        pSymbol->AppendChild(CFixtureDiagram::NewRectangle(frame));
        AddPortAt(pSymbol, frame.left, frame.top);
        AddPortAt(pSymbol, frame.right, (frame.top + frame.bottom) / 2);
        pSymbol->UpdateBounds(nullptr, FALSE);
        if (pParent)
            pParent->AppendChild(pSymbol);
        else
            pDiagram->AppendChild(pSymbol);
        return pSymbol;
    };
    // The frames are 40 wide and 45 apart, so the right port of one symbol is only 5 units left of
    // the next one's corner port. At 50 % a tolerance of 10 pixels is 20 units, and both ports are
    // then in reach of the same point.
    for (int i = 0; i < 12; ++i)
        addSymbol(RECT{20 + 45 * i, 290 + 7 * (i % 3), 60 + 45 * i, 320 + 7 * (i % 3)}, nullptr);
    CSymbolComponent* pUnder = addSymbol(RECT{150, 120, 230, 180}, nullptr);
    addSymbol(RECT{170, 130, 215, 170}, nullptr); // over pUnder, ports close to its ports
    addSymbol(RECT{185, 140, 200, 160}, pUnder);  // nested in the lower one
    // The nested symbol was added after the bounds were last computed, so they are computed again.
    pUnder->UpdateBounds(nullptr, FALSE);
    CSymbolComponent* pDisabled = addSymbol(RECT{420, 300, 470, 340}, nullptr);
    CBoolProperty off(PROPID_PORT_ENABLED);
    off.SetValue(0);
    pDisabled->GetPort(0)->PutProperty(&off);
    CSymbolComponent* pStray = addSymbol(RECT{480, 200, 520, 240}, nullptr);
    // The port moves from 520,220 to a place 55 units right of the frame and 50 above it. Skipping
    // a symbol by its bounds alone could lose this port, and the finder must still agree with the
    // scan.
    pStray->GetPort(1)->SetPosition(POINT{575, 150}); // its symbol's bounds not updated
    CConnector* pLoose = new CConnector;
    pDiagram->AppendChild(pLoose);
    const POINT path[3] = {{300, 350}, {380, 350}, {380, 385}};
    // Both ends are given no port, which is what makes them free ends.
    ASSERT_TRUE(pLoose->CreatePath(path, 3, nullptr, nullptr));
    pLoose->UpdateBounds(nullptr, FALSE);

    CHostedViewport hosted(pDiagram, 640, 480);
    CTestViewport& viewport = hosted.viewport;
    for (int percent : {50, 300}) {
        viewport.SetZoom(percent, percent);
        for (int tolerance : {0, 10}) {
            // Made anew for each pair of zoom and tolerance, after the zoom is set; neither the
            // view nor the diagram changes while it is in use.
            const CPortFinder finder(&viewport, tolerance);
            int nFound = 0, nDiffer = 0;
            // From -20 the step leads to -17 and from there on by fours, in both directions. That
            // makes 111 rows of 161 points, reaching 20 units beyond the 600 x 400 page.
            for (int y = -20; y <= 420; y += 3 + (y & 1)) {
                for (int x = -20; x <= 620; x += 3 + (x & 1)) {
                    CSnapPoint* pExpected = viewport.FindPortAt(x, y, tolerance);
                    nFound += pExpected != nullptr;
                    // Two nulls count as agreement. Every difference is counted, but only the
                    // first five are reported one by one, so that a broken finder does not flood
                    // the log.
                    if (finder.Find(x, y) != pExpected && ++nDiffer <= 5)
                        ADD_FAILURE() << percent << "% tolerance " << tolerance << " at " << x << "," << y;
                }
            }
            EXPECT_EQ(0, nDiffer) << percent << "% tolerance " << tolerance;
            // Without this, a scan and a finder that both found nothing would pass. The limit
            // holds for each pair, tolerance 0 included.
            EXPECT_GT(nFound, 300) << "the points hardly met a port";
        }
    }
    pDiagram->SetEditMode(FALSE);
}

// Drag feedback leaves out the outlines that lie wholly outside the DC's
// clipping (a large selection is mostly out of view); what it draws is
// still every visible outline, and a second drawing still erases it.
TEST(ViewportEditing, FeedbackOutOfTheClippingIsLeftOutWithoutChangingAPixel)
{
    // Against the clipping square from 50 to 150: the first lies inside, the second crosses its
    // lower right corner, the third is on the canvas but outside the square, and the fourth is off
    // the canvas.
    const RECT rects[] = {{60, 60, 100, 90}, {120, 130, 190, 180}, {160, 20, 195, 45}, {-300, -300, -250, -260}};
    CComponentList components;
    for (const RECT& r : rects) {
        components.Add(CFixtureDiagram::NewRectangle(r));
        // The test holds its own reference to each rectangle, given back by the Release loop at
        // the end.
        components[components.GetSize() - 1]->AddRef();
    }
    const int size = 200;
    // Draws on a fresh canvas each time. Without trackers every outline is drawn and GDI does the
    // clipping, which gives the reference picture.
    auto drawn = [&](bool bThroughTrackers, bool bTwice) {
        CDibCanvas canvas(size, size);
        CDC* pDC = canvas.DC();
        // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
        HRGN hClip = ::CreateRectRgn(50, 50, 150, 150);
        ::SelectClipRgn(pDC->m_hDC, hClip);
        ::DeleteObject(hClip);
        if (bThroughTrackers) {
            CTrackerSet trackers;
            trackers.Attach(&components);
            // A move by 0,0 shows the feedback at the outlines' own places, where it can be
            // compared with the reference pixel by pixel.
            trackers.MoveBy(pDC, 0, 0);
            if (bTwice)
                trackers.DrawFeedback(pDC);
        } else {
            for (int i = 0; i < components.GetSize(); ++i)
                components[i]->DrawTrackingOutline(pDC);
        }
        ::SelectClipRgn(pDC->m_hDC, nullptr);
        return canvas.Pixels();
    };
    const std::vector<DWORD> reference = drawn(false, false);
    const std::vector<DWORD> feedback = drawn(true, false);
    const std::vector<DWORD> twice = drawn(true, true);
    // Serves both as the blank canvas colour and as a mask that drops the fourth byte of each
    // pixel, which carries no colour.
    const DWORD white = 0xFFFFFF;
    int nDiffer = 0, nMarked = 0, nLeft = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        nDiffer += (reference[i] & white) != (feedback[i] & white);
        nMarked += (feedback[i] & white) != white;
        nLeft += (twice[i] & white) != white;
    }
    EXPECT_EQ(0, nDiffer);
    // Guards against two blank pictures agreeing; the first outline alone is about 140 pixels
    // around.
    EXPECT_GT(nMarked, 40) << "the visible outlines were not drawn";
    EXPECT_EQ(0, nLeft) << "the second drawing did not erase the first";
    for (int i = 0; i < components.GetSize(); ++i)
        components[i]->Release();
}

TEST(ViewportEditing, SnapToGridRoundsHalvesAwayFromZero)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    // Binary fractions of an inch, so that the spacing in logical units (96
    // to the inch) is exact: 12, 3 and 1.5 units.
    struct Case {
        float inches;
        int x, y;
        int sx, sy;
    } cases[] = {
        {0.125f, 18, -18, 24, -24}, {0.125f, 17, -17, 12, -12}, {0.125f, 0, 6, 0, 12},
        {0.03125f, 4, 5, 3, 6},     {0.015625f, 4, -4, 5, -5},  {0.015625f, 3, 2, 3, 2},
    };
    for (const Case& c : cases) {
        viewport.m_gridSpacingX = CUnitValue(UNIT_INCHES, c.inches);
        viewport.m_gridSpacingY = CUnitValue(UNIT_INCHES, c.inches);
        const POINT snapped = viewport.SnapToGrid(c.x, c.y);
        EXPECT_EQ(c.sx, snapped.x) << c.inches << " in: " << c.x;
        EXPECT_EQ(c.sy, snapped.y) << c.inches << " in: " << c.y;
    }
}

// A style name the diagram does not have changes nothing and answers FALSE.
TEST(ViewportEditing, SetCurrentStyleToAnUnknownNameChangesNothing)
{
    CFixtureDiagram fixture;
    CHostedViewport hosted(fixture.Diagram(), 640, 480);
    CTestViewport& viewport = hosted.viewport;
    CStyle* pBasic = (*fixture.Diagram()->GetStyles())[0];
    // A known style is made current first, so that there is a style and a list of defaults that a
    // refused name could disturb.
    ASSERT_TRUE(viewport.SetCurrentStyle(GetStyleName(pBasic)));
    EXPECT_EQ(pBasic, viewport.m_pCurrentStyle);
    const int nDefaults = viewport.GetCanvasDefaults().GetSize();
    ASSERT_GT(nDefaults, 0);
    // Kept to compare the pointer itself: an equal count alone would not show that the list had
    // been filled again with other objects.
    CProperty* pFirst = viewport.GetCanvasDefaults()[0];

    // Style names are matched by case, so the lower-case form of an existing name counts as
    // unknown.
    CString lower = GetStyleName(pBasic);
    lower.MakeLower();
    for (LPCSTR pszName : {"No Such Style", static_cast<LPCSTR>(lower), ""}) {
        EXPECT_FALSE(viewport.SetCurrentStyle(pszName)) << pszName;
        EXPECT_EQ(pBasic, viewport.m_pCurrentStyle) << pszName;
        EXPECT_EQ(GetStyleName(pBasic), viewport.GetCurrentStyleName()) << pszName;
        ASSERT_EQ(nDefaults, viewport.GetCanvasDefaults().GetSize()) << pszName;
        EXPECT_EQ(pFirst, viewport.GetCanvasDefaults()[0]) << pszName;
    }
    EXPECT_FALSE(viewport.SetCurrentStyle(nullptr));
    EXPECT_EQ(pBasic, viewport.m_pCurrentStyle);
}

} // namespace

// The rulers of a diagram view: the cursor mark follows the mouse at every
// zoom and is erased before it moves or the view repaints; the selection
// marks of a drag; the margins follow the rulers' visibility; the corner is
// painted only between two visible rulers.
#include <gtest/gtest.h>

#include "DiagramViewTestSupport.h"
#include "editing/ViewportOptions.h"
#include "model/TrackerSet.h"
#include "shapes/RulerComponent.h"

namespace {

// What an R2_NOTXORPEN line of the tracking colour makes of a pixel.
COLORREF Marked(COLORREF before) { return ~(GetViewportOptions().GetRulerTrackingColor() ^ before) & 0xFFFFFF; }

RECT DrawingArea(CViewViewport& viewport)
{
    RECT r;
    viewport.GetBoundsInterface()->GetRect(&r);
    return r;
}

struct ZoomCase {
    int percent;
};

class RulerMarksAtZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(RulerMarksAtZoom, CursorMarkFollowsTheMouseAndIsErasedBeforeEveryRepaint)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    viewport.SetZoom(GetParam().percent, GetParam().percent);
    f.Pump();
    RECT margins;
    viewport.GetRulerSizes(&margins);
    ASSERT_EQ(20, margins.left); // 0.21 inch at 96 pixels per inch
    ASSERT_EQ(20, margins.top);
    const RECT area = DrawingArea(viewport);
    // The middle of each ruler band, across it.
    const int bandY = area.top - margins.top / 2;
    const int bandX = area.left - margins.left / 2;
    const CViewPixels clean = f.Screen();

    // Even offsets from the drawing area's corner land on whole logical
    // units at every zoom step tested.
    const POINT first = {area.left + 150, area.top + 100};
    f.MouseMove(first);
    EXPECT_TRUE(viewport.IsCursorMarkDrawn());
    POINT logical = first;
    viewport.DPtoLP(&logical, 1);
    EXPECT_EQ(logical.x, viewport.GetCursorMark().x);
    EXPECT_EQ(logical.y, viewport.GetCursorMark().y);
    CViewPixels marked = f.Screen();
    EXPECT_EQ(Marked(clean.At(first.x, bandY)), marked.At(first.x, bandY));
    EXPECT_EQ(Marked(clean.At(bandX, first.y)), marked.At(bandX, first.y));
    EXPECT_EQ(clean.At(first.x + 1, bandY), marked.At(first.x + 1, bandY));
    EXPECT_EQ(clean.At(first.x, area.top + 50), marked.At(first.x, area.top + 50)) << "marks stay on the rulers";

    const POINT second = {area.left + 220, area.top + 160};
    f.MouseMove(second);
    marked = f.Screen();
    EXPECT_EQ(clean.At(first.x, bandY), marked.At(first.x, bandY)) << "the old mark is erased";
    EXPECT_EQ(clean.At(bandX, first.y), marked.At(bandX, first.y));
    EXPECT_EQ(Marked(clean.At(second.x, bandY)), marked.At(second.x, bandY));
    EXPECT_EQ(Marked(clean.At(bandX, second.y)), marked.At(bandX, second.y));

    // A repaint erases the mark first; the next move then erases nothing.
    viewport.RepaintAll(TRUE);
    f.Pump();
    EXPECT_FALSE(viewport.IsCursorMarkDrawn());
    EXPECT_EQ(clean.At(second.x, bandY), f.Screen().At(second.x, bandY));
    f.MouseMove(first);
    marked = f.Screen();
    EXPECT_EQ(clean.At(second.x, bandY), marked.At(second.x, bandY)) << "no stray line where the mark was";
    EXPECT_EQ(Marked(clean.At(first.x, bandY)), marked.At(first.x, bandY));
}

INSTANTIATE_TEST_SUITE_P(Zooms, RulerMarksAtZoom, testing::Values(ZoomCase{50}, ZoomCase{100}, ZoomCase{200}),
                         [](const testing::TestParamInfo<ZoomCase>& info) {
                             return "Percent" + std::to_string(info.param.percent);
                         });

TEST(RulerViewportLayer, MarginsAndCornerFollowTheRulersVisibility)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    const RECT before = DrawingArea(viewport);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    EXPECT_EQ(face, f.Screen().At(10, 10)) << "the corner between two rulers";

    const int height = viewport.GetMarginsRect().top;
    viewport.ShowRuler(RULER_WHICH_HORIZONTAL, FALSE);
    RECT after = DrawingArea(viewport);
    EXPECT_EQ(before.top - height, after.top);
    EXPECT_EQ(before.bottom, after.bottom);
    EXPECT_EQ(before.left, after.left);
    RECT sizes;
    viewport.GetRulerSizes(&sizes);
    EXPECT_EQ(0, sizes.top);
    EXPECT_EQ(20, sizes.left);
    viewport.RepaintAll(TRUE);
    f.Pump();
    EXPECT_NE(face, f.Screen().At(10, 10)) << "no corner beside a single ruler";

    // Any value but 1 names the vertical ruler.
    viewport.ShowRuler(3, FALSE);
    after = DrawingArea(viewport);
    EXPECT_EQ(0, after.left);
    EXPECT_EQ(0, after.top);
    viewport.ShowRuler(RULER_WHICH_HORIZONTAL, TRUE);
    viewport.ShowRuler(RULER_WHICH_VERTICAL, TRUE);
    after = DrawingArea(viewport);
    EXPECT_TRUE(::EqualRect(&before, &after));
}

// A drag shows the edges of the dragged bounds on both rulers; erasing the
// feedback takes them away, and so does any repaint before that, so that the
// erase at the end of the drag cannot draw stray lines.
TEST(RulerViewportLayer, SelectionMarksAndDragFeedbackNeverOutliveARepaint)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    RECT margins;
    viewport.GetRulerSizes(&margins);
    const RECT area = DrawingArea(viewport);
    const int bandY = area.top - margins.top / 2;
    const CViewPixels clean = f.Screen();

    // The controller drags copies of the selection.
    CComponent* pCopy = f.diagram.Get("RectA")->Clone();
    pCopy->AddRef();
    CComponentList dragged;
    dragged.Add(pCopy);
    CTrackerSet trackers;
    trackers.Attach(&dragged);
    viewport.DrawMoveFeedback(&trackers, 20, 0);
    EXPECT_TRUE(viewport.AreSelectionMarksDrawn());
    const RECT marks = viewport.GetSelectionMarks();
    const POINT left = f.ToDevice(marks.left, marks.top);
    const POINT right = f.ToDevice(marks.right, marks.bottom);
    CViewPixels shown = f.Screen();
    EXPECT_EQ(Marked(clean.At(left.x, bandY)), shown.At(left.x, bandY));
    EXPECT_EQ(Marked(clean.At(right.x, bandY)), shown.At(right.x, bandY));

    viewport.EraseFeedback(&trackers);
    EXPECT_FALSE(viewport.AreSelectionMarksDrawn());
    shown = f.Screen();
    EXPECT_EQ(clean.Count(RECT{0, 0, 640, 480}, RGB(0, 0, 0)), shown.Count(RECT{0, 0, 640, 480}, RGB(0, 0, 0)));
    EXPECT_EQ(clean.At(left.x, bandY), shown.At(left.x, bandY));

    // Feedback on the screen, then a full repaint, then the drag's erase.
    viewport.DrawMoveFeedback(&trackers, 20, 0);
    viewport.RepaintAll(TRUE);
    f.Pump();
    viewport.EraseFeedback(&trackers);
    f.Pump();
    shown = f.Screen();
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 600; x += 3) {
            ASSERT_EQ(clean.At(x, y), shown.At(x, y)) << "stray XOR pixel at " << x << "," << y;
        }
    }
    trackers.RemoveAll();
    pCopy->Release();
}

} // namespace

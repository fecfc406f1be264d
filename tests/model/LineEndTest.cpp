/*
 * Tests the figures drawn at the end of a line, from their creation by style number to the pixels
 * they leave. A figure is created, given the segment it closes, and only then asked for points, an
 * outline or a drawing. Its points are laid out relative to the segment's end and turned by the
 * segment's angle, which is why most expectations use a horizontal line. Points are compared
 * exactly, outlines by hit tests and drawings by the colours of single pixels.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "DibCanvas.h"
#include "ModelTestSupport.h"
#include "model/LineEndStyles.h"
#include "model/Outline.h"

namespace {

// The style must be between 1 and 39, as CreateLineEnd returns null for 0. MaxPoints has to cover
// the style with the most points, since GetPoints receives no buffer size.
std::vector<POINT> PointsOf(int style, int x1, int y1, int x2, int y2)
{
    std::unique_ptr<CLineEnd> end(CreateLineEnd(style));
    end->SetSegment(x1, y1, x2, y2);
    POINT pts[CLineEnd::MaxPoints];
    const int n = end->GetPoints(pts);
    return std::vector<POINT>(pts, pts + n);
}

void ExpectPoints(const std::vector<POINT>& got, std::initializer_list<POINT> want, int style)
{
    // Leaves the helper on a different count, so that the loop can't index past the points
    // received. The calling test goes on with its next style.
    ASSERT_EQ(want.size(), got.size()) << "style " << style;
    size_t i = 0;
    for (const POINT& p : want) {
        EXPECT_EQ(p.x, got[i].x) << "style " << style << " point " << i;
        EXPECT_EQ(p.y, got[i].y) << "style " << style << " point " << i;
        ++i;
    }
}

} // namespace

TEST(LineEnd, MadeByNumber)
{
    EXPECT_EQ(nullptr, CreateLineEnd(0));
    std::unique_ptr<CLineEnd> last(CreateLineEnd(39));
    // The number must select the class of the same number; 39 is the last one.
    EXPECT_NE(nullptr, dynamic_cast<CLineEndStyle39*>(last.get()));
    for (int style = 1; style <= 39; ++style) {
        std::unique_ptr<CLineEnd> end(CreateLineEnd(style));
        // Has to stop the test here, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, end) << style;
        std::unique_ptr<CLineEnd> copy(end->Clone());
        EXPECT_EQ(typeid(*end), typeid(*copy)) << style;
        EXPECT_EQ(8, end->GetWidth());
    }
    // Numbers outside 0 to 39 raise. The delete matters only if no exception comes, so that a
    // failing test doesn't leak the object.
    for (int bad : {40, -1, 255, INT_MIN})
        EXPECT_TRUE(RaisesPropCvt([&] { delete CreateLineEnd(bad); })) << bad;
}

TEST(LineEnd, HandComputedPoints)
{
    // Along the x axis to (100, 0): u maps to 100 + u, v to v.
    ExpectPoints(PointsOf(1, 0, 0, 100, 0), {{100, 0}, {90, -4}, {90, 4}}, 1);
    // Half a turn negates both offsets: (-10, -4) becomes (10, 4), so the order of the two barbs
    // looks swapped.
    ExpectPoints(PointsOf(1, 100, 0, 0, 0), {{0, 0}, {10, 4}, {10, -4}}, 1); // turned by 1800
    ExpectPoints(PointsOf(2, 0, 0, 100, 0), {{90, -4}, {100, 0}, {90, 4}, {92, 0}}, 2);
    ExpectPoints(PointsOf(8, 0, 50, 50, 50), {{54, 54}, {46, 54}, {46, 46}, {54, 46}}, 8);
    ExpectPoints(PointsOf(21, 0, 0, 100, 0), {{100, 0}, {95, -4}, {86, -4}, {94, -4}, {94, 4}, {86, 4}, {95, 4}}, 21);
    // Offsets along the line are 0 for the tip, -8 for the barbs and -10 for the pair behind them.
    // Across it they are 4 either way, half the width of 8.
    ExpectPoints(PointsOf(32, 0, 0, 100, 0), {{100, 0}, {92, -4}, {90, -4}, {90, 4}, {92, 4}}, 32);
    ExpectPoints(PointsOf(33, 0, 0, 100, 0),
                 {{100, 0}, {96, -4}, {96, 0}, {92, -4}, {90, -4}, {90, 4}, {92, 4}, {96, 0}, {96, 4}}, 33);
    ExpectPoints(PointsOf(24, 0, 0, 100, 0),
                 {{96, -4}, {104, -4}, {94, -4}, {92, -4}, {90, -4}, {90, 4}, {92, 4}, {94, 4}, {104, 4}, {96, 4}}, 24);
    // A zero-length segment has the angle 900: the figure points along +y.
    ExpectPoints(PointsOf(1, 10, 10, 10, 10), {{10, 10}, {14, 0}, {6, 0}}, 1);
    // Turned 45 degrees the square's corners round half away from zero; the
    // boxes of the circle styles stay upright.
    ExpectPoints(PointsOf(8, 0, 0, 50, 50), {{50, 56}, {44, 50}, {50, 44}, {56, 50}}, 8);
    // Only the middle pair is turned. With c = 0.7071 the offset (-6, -4) becomes (-6c + 4c, -6c -
    // 4c) = (-1.41, -7.07), which rounds to (49, 43).
    ExpectPoints(PointsOf(22, 0, 0, 50, 50), {{46, 46}, {54, 46}, {49, 43}, {43, 49}, {54, 54}, {46, 54}}, 22);
}

TEST(LineEnd, OutlineOfTheStyle)
{
    COutline outline;
    // The outline starts with a triangle, so a count of 0 proves that a circle style clears what
    // was there.
    const POINT seed[3] = {{0, 0}, {1, 1}, {2, 0}};
    for (int style : {10, 11}) {
        outline.SetPolygon(seed, 3);
        std::unique_ptr<CLineEnd> end(CreateLineEnd(style));
        end->SetSegment(0, 0, 100, 0);
        end->AddToOutline(outline);
        EXPECT_EQ(0, outline.GetPolygonCount()) << style;
    }
    std::unique_ptr<CLineEnd> arrow(CreateLineEnd(5));
    arrow->SetSegment(0, 0, 100, 0);
    arrow->AddToOutline(outline);
    // Stops before GetPolygon(0) would be called on an empty outline.
    ASSERT_EQ(1, outline.GetPolygonCount());
    EXPECT_EQ(3, outline.GetPolygon(0).GetCount());
    // With no tolerance, 97 lies in the triangle behind the tip at 100, 101 is ahead of the tip
    // and 80 is behind the base.
    EXPECT_TRUE(outline.HitTest(97, 0, 0));
    EXPECT_FALSE(outline.HitTest(101, 0, 0));
    EXPECT_FALSE(outline.HitTest(80, 0, 0));
}

TEST(LineEnd, DrawsHollowAndFilledFigures)
{
    CDibCanvas canvas(64, 32);
    CDC* pDC = canvas.DC();
    const COLORREF blue = RGB(0, 0, 255);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, blue);
    CBrush brush;
    brush.CreateSolidBrush(blue);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);

    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        int style;
        // Styles 12 and 13 are sampled at 34, behind their tip at 40, where only the outline would
        // be hit. The others have 40 itself inside the figure.
        int insideX; // a point inside the figure on the line y = 16
        COLORREF inside;
    } cases[] = {{8, 40, white},  {9, 40, blue},   {10, 40, white}, {11, 40, blue},  {12, 34, white}, {13, 34, blue},
                 {22, 40, white}, {23, 40, white}, {24, 40, white}, {25, 40, white}, {26, 40, blue},  {27, 40, blue},
                 {28, 40, blue},  {29, 40, blue},  {34, 40, white}, {35, 40, blue},  {36, 40, white}, {37, 40, blue}};
    for (const Case& c : cases) {
        // Red is neither the white of a hollow figure nor the blue of a filled one, so it marks
        // pixels that weren't touched.
        canvas.Fill(RGB(255, 0, 0));
        std::unique_ptr<CLineEnd> end(CreateLineEnd(c.style));
        end->SetSegment(0, 16, 40, 16);
        end->Draw(pDC);
        EXPECT_EQ(c.inside, canvas.Pixel(c.insideX, 16)) << c.style;
        if (c.style == 23 || c.style == 27) {
            // Two bars behind the circle, at x = 40 - 4 - 2 and 40 - 4 - 4.
            EXPECT_EQ(blue, canvas.Pixel(34, 19)) << c.style;
            EXPECT_EQ(blue, canvas.Pixel(32, 13)) << c.style;
            EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(33, 19)) << c.style;
        }
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(60, 2)) << c.style;
        // The line's brush is selected again afterwards.
        EXPECT_EQ(static_cast<HGDIOBJ>(brush.m_hObject), ::GetCurrentObject(pDC->m_hDC, OBJ_BRUSH));
    }

    // A clone of a circle style draws the same circle.
    for (int style : {10, 11}) {
        std::unique_ptr<CLineEnd> end(CreateLineEnd(style));
        end->SetSegment(5, 5, 30, 20);
        canvas.Fill(RGB(255, 0, 0));
        end->Draw(pDC);
        // The pixels are copied before the canvas is filled again; otherwise the canvas would be
        // compared with itself.
        const std::vector<DWORD> original = canvas.Pixels();
        std::unique_ptr<CLineEnd> copy(end->Clone());
        canvas.Fill(RGB(255, 0, 0));
        // No segment is set on the clone, so it must have taken over the one from the original.
        copy->Draw(pDC);
        EXPECT_EQ(original, canvas.Pixels()) << style;
    }

    // An open arrow is strokes only.
    canvas.Fill(RGB(255, 255, 255));
    std::unique_ptr<CLineEnd> open(CreateLineEnd(1));
    open->SetSegment(0, 16, 40, 16);
    open->Draw(pDC);
    EXPECT_EQ(blue, canvas.Pixel(35, 14));               // on the upper stroke
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(34, 16)); // nothing filled between
    // The old objects go back before pen and brush are destroyed, since GDI objects must not be
    // deleted while selected. Both are destroyed before the canvas, which was declared first.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

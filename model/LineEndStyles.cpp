/*
 * Computes the points of each line-end style and draws them. A GetPoints builds the end frame,
 * writes local (u, v) points through a CPointWriter and answers their number; Draw fetches that
 * list and picks points by index. The order of a list is therefore a contract with Draw, and also
 * the order in which AddToOutline passes the polygon on, so the two methods have to change
 * together. Some points serve the outline alone and are not drawn. Styles without a GetPoints of
 * their own draw the list of their parent class, and the plain circles work from the end point
 * without a frame.
 */
#include "model/LineEndStyles.h"
#include "model/Rounding.h"
#include "model/Transform.h"

// Points are built in the end frame: u along the segment (0 at the end,
// negative back along the line), v across it. R() rounds half away from zero.
namespace {

int R(float value) { return RoundHalfAwayFromZero(value); }

// Writes the mapped local points of a list of (u, v) pairs.
class CPointWriter {
public:
    // Keeps a reference to the frame and a bare pointer to the buffer, so both must outlive the
    // writer, and the buffer needs room for all points written.
    CPointWriter(const CTransform& frame, POINT* out) : m_frame(frame), m_out(out) {}
    CPointWriter& Local(int u, int v)
    {
        // The calls append in the order of the chain, which fixes the index that Draw uses later.
        m_frame.TransformPoint(&m_out[m_count++], u, v);
        return *this;
    }
    // Two corners of the box of radius r around the mapped (u, v): the top
    // pair (first, second) or the bottom pair (third, fourth).
    CPointWriter& BoxTop(int u, int v, int r) { return Corners(u, v, r, true); }
    CPointWriter& BoxBottom(int u, int v, int r) { return Corners(u, v, r, false); }
    CPointWriter& Box(int u, int v, int r) { return BoxTop(u, v, r).BoxBottom(u, v, r); }
    int Count() const { return m_count; }

private:
    CPointWriter& Corners(int u, int v, int r, bool top)
    {
        // Only the centre goes through the frame; the radius is added afterwards along the drawing
        // axes. The box thus stays upright on a slanted line, as an ellipse drawn from two corners
        // needs. A centre mapped to (100, 50) with r = 4 gives (96, 46), (104, 46), then (104,
        // 54), (96, 54), so the first and third corners are opposite.
        POINT c;
        m_frame.TransformPoint(&c, u, v);
        if (top) {
            m_out[m_count++] = POINT{c.x - r, c.y - r};
            m_out[m_count++] = POINT{c.x + r, c.y - r};
        } else {
            m_out[m_count++] = POINT{c.x + r, c.y + r};
            m_out[m_count++] = POINT{c.x - r, c.y + r};
        }
        return *this;
    }

    const CTransform& m_frame;
    POINT* m_out;
    int m_count = 0;
};

} // namespace

namespace {

// Arrowhead: the tip and the two back corners.
int ArrowPoints(POINT* out, const CTransform& frame, int L, int w)
{
    // With L = 10 and w = 4 the points are (0, 0), (-10, -4) and (-10, 4).
    return CPointWriter(frame, out).Local(0, 0).Local(-L, -w).Local(-L, w).Count();
}

// Reversed triangle: base across the end, tip back along the line.
int ReversedPoints(POINT* out, const CTransform& frame, int L, int w)
{
    // The tip has index 1, between the two base corners; CLineEndStyle18 relies on this to draw
    // only the two sides.
    return CPointWriter(frame, out).Local(0, w).Local(-L, 0).Local(0, -w).Count();
}

// A circle at the end with one, two or three bars behind it.
int CircleBarsPoints(POINT* out, const CTransform& frame, int L, int w, int bars)
{
    // A third of the space between the circle's edge and the full length. With L = 10 and w = 4, a
    // is 2 and the bars stand at u = -6, -8 and -10.
    const int a = R((L - w) * 0.33333334f);
    CPointWriter p(frame, out);
    // The two halves of the circle's box open and close the list, so that the outline runs round
    // the circle and the bars in one loop.
    p.BoxTop(0, 0, w);
    p.Local(-w - a, -w);
    if (bars >= 2)
        p.Local(-w - 2 * a, -w);
    if (bars >= 3)
        p.Local(-L, -w).Local(-L, w);
    // The far ends of the bars come back in reverse order, which makes entry i and entry count - 1
    // - i the two ends of one bar, as DrawCircleAndBars expects. One, two and three bars give 6, 8
    // and 10 points, the last filling MaxPoints exactly.
    if (bars >= 2)
        p.Local(-w - 2 * a, w);
    p.Local(-w - a, w);
    return p.BoxBottom(0, 0, w).Count();
}

// A circle at the end with a diamond behind it.
int CircleDiamondPoints(POINT* out, const CTransform& frame, int L, int w)
{
    // Half the diamond's length. With L = 14 and w = 4, a is 5 and the diamond is (-4, 0), (-9,
    // -4), (-14, 0), (-9, 4), at indexes 2 to 5; the box corner opposite entry 0 is then entry 6.
    const int a = R((L - w) / 2.0f);
    return CPointWriter(frame, out)
        .BoxTop(0, 0, w)
        .Local(-w, 0)
        .Local(-w - a, -w)
        .Local(-L, 0)
        .Local(-w - a, w)
        .BoxBottom(0, 0, w)
        .Count();
}

// A circle at the end with a triangle pointing back.
int CircleTrianglePoints(POINT* out, const CTransform& frame, int L, int w)
{
    // The tip (-w, 0) is listed twice, so that the outline closes the triangle before it returns
    // to the circle. Draw needs only entries 2 to 4; the repeated tip moves the opposite box
    // corner to entry 6.
    return CPointWriter(frame, out)
        .BoxTop(0, 0, w)
        .Local(-w, 0)
        .Local(-L, -w)
        .Local(-L, w)
        .Local(-w, 0)
        .BoxBottom(0, 0, w)
        .Count();
}

// A triangle pointing back and a circle at the end.
int TriangleCirclePoints(POINT* out, const CTransform& frame, int L, int w)
{
    // No point is repeated here, so the list has 7 entries and the opposite box corner is entry 5,
    // not 6 as in the circle and triangle list above.
    return CPointWriter(frame, out).BoxTop(0, 0, w).Local(-w, -w).Local(-L, 0).Local(-w, w).BoxBottom(0, 0, w).Count();
}

// A double arrowhead.
int DoubleArrowPoints(POINT* out, const CTransform& frame, int L, int w)
{
    // The back of the front head and the tip of the rear one. With L = 10 the heads span 0 to -5
    // and -5 to -10; (-m, 0) appears twice, so that a single closed polygon traces both.
    const int m = R(L / 2.0f);
    return CPointWriter(frame, out)
        .Local(0, 0)
        .Local(-m, -w)
        .Local(-m, 0)
        .Local(-L, -w)
        .Local(-L, w)
        .Local(-m, 0)
        .Local(-m, w)
        .Count();
}

} // namespace

// Style table. Each GetPoints lists the style's points in order; Draw draws
// them with the line's pen and brush (hollow figures with a white brush).

#define LINEEND_FRAME                                                                                                  \
    CTransform frame;                                                                                                  \
    GetFrame(frame);                                                                                                   \
    const int L = m_length;                                                                                            \
    const int w = HalfWidth()

int CLineEndStyle1::GetPoints(POINT* pPoints) const
{
    // The macro declares frame, L (the length) and w (the rounded half width) for the rest of the
    // method.
    LINEEND_FRAME;
    return ArrowPoints(pPoints, frame, L, w);
}

void CLineEndStyle1::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The list starts at the tip, so it is reordered to run corner, tip, corner; the back of the
    // arrow stays open.
    const POINT open[3] = {pt[2], pt[0], pt[1]};
    Polyline(pDC, open, 3);
}

int CLineEndStyle2::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The last point is a notch in the back edge. L / 4 is an integer division: with L = 10 the
    // notch lies at 2 - 10 = -8, two units in front of the back corners.
    return CPointWriter(frame, pPoints).Local(-L, -w).Local(0, 0).Local(-L, w).Local(L / 4 - L, 0).Count();
}

void CLineEndStyle2::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    // GetPoints fills pt while the arguments are evaluated, before Polygon reads it.
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle3::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle4::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return ArrowPoints(pPoints, frame, L, w);
}

void CLineEndStyle4::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle5::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle6::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return ReversedPoints(pPoints, frame, L, w);
}

void CLineEndStyle6::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle7::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle8::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The square is centred on the end point, so half of it reaches past the line: with L = 8 it
    // spans u = -4 to 4.
    const int h = L / 2;
    return CPointWriter(frame, pPoints).Local(h, w).Local(-h, w).Local(-h, -w).Local(h, -w).Count();
}

void CLineEndStyle8::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle9::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle10::GetPoints(POINT*) const
{
    return 0; // the circle styles have no outline
}

void CLineEndStyle10::GetEllipseRect(RECT& rect) const
{
    // The box ignores the direction of the segment, since a circle looks the same at any angle. An
    // end at (100, 50) with size 8 by 8 gives (96, 46) to (104, 54).
    rect.left = m_x2 - m_length / 2;
    rect.top = m_y2 - m_width / 2;
    rect.right = m_x2 + m_length / 2;
    rect.bottom = m_y2 + m_width / 2;
}

void CLineEndStyle10::Draw(CDC* pDC)
{
    RECT rect;
    GetEllipseRect(rect);
    Ellipse(pDC, rect, FALSE);
}

void CLineEndStyle11::Draw(CDC* pDC)
{
    RECT rect;
    GetEllipseRect(rect);
    Ellipse(pDC, rect, TRUE);
}

int CLineEndStyle12::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The widest place of the diamond, halfway along: u = -6 for L = 12.
    const int m = R(L / 2.0f);
    return CPointWriter(frame, pPoints).Local(0, 0).Local(-m, -w).Local(-L, 0).Local(-m, w).Count();
}

void CLineEndStyle12::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle13::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle14::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The front edge of the outline box, a quarter of the width behind the end: 8 / 4 = 2, so the
    // box spans u = -2 to -10.
    const int q = R(m_width / 4.0f);
    return CPointWriter(frame, pPoints).Local(-q, -w).Local(-L, -w).Local(-L, w).Local(-q, w).Count();
}

void CLineEndStyle14::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // Opposite corners of the box give a slash, here from (-2, -4) to (-10, 4).
    Stroke(pDC, pt[0], pt[2]);
}

int CLineEndStyle15::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    (void)L;
    // The bar stands half a width behind the end, at u = -4 for a width of 8; the length plays no
    // part. The first point only makes the outline reach the end of the line.
    return CPointWriter(frame, pPoints).Local(0, 0).Local(-w, -w).Local(-w, w).Count();
}

void CLineEndStyle15::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Stroke(pDC, pt[1], pt[2]);
}

int CLineEndStyle16::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The gap between the bars. With L = 10 and w = 4 it is 3, so the bars stand at u = -4 and -7.
    const int a = R((L - w) / 2.0f);
    return CPointWriter(frame, pPoints)
        .Local(0, 0)
        .Local(-w, -w)
        .Local(-w - a, -w)
        .Local(-w - a, w)
        .Local(-w, w)
        .Count();
}

void CLineEndStyle16::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The far ends are listed in reverse, so the indexes of each bar add up to 5.
    Stroke(pDC, pt[1], pt[4]);
    Stroke(pDC, pt[2], pt[3]);
}

int CLineEndStyle17::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // Places the middle bar halfway between the first and the full length: with L = 10 and w = 4
    // the bars stand at u = -4, -7 and -10.
    const int a = R((L - w) / 2.0f);
    return CPointWriter(frame, pPoints)
        .Local(0, 0)
        .Local(-w, -w)
        .Local(-w - a, -w)
        .Local(-L, -w)
        .Local(-L, w)
        .Local(-w - a, w)
        .Local(-w, w)
        .Count();
}

void CLineEndStyle17::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // Here the two indexes of each bar add up to 7.
    Stroke(pDC, pt[1], pt[6]);
    Stroke(pDC, pt[2], pt[5]);
    Stroke(pDC, pt[3], pt[4]);
}

int CLineEndStyle18::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return ReversedPoints(pPoints, frame, L, w);
}

void CLineEndStyle18::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // Both strokes meet at the tip behind the end, and the wide side stays open.
    Stroke(pDC, pt[0], pt[1]);
    Stroke(pDC, pt[2], pt[1]);
}

int CLineEndStyle19::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The third point is the middle of the back edge, where the two prongs and the bar meet.
    return CPointWriter(frame, pPoints).Local(0, w).Local(-L, w).Local(-L, 0).Local(-L, -w).Local(0, -w).Count();
}

void CLineEndStyle19::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The prongs run from the end corners to the middle of the back edge; the last stroke is the
    // bar across it.
    Stroke(pDC, pt[0], pt[2]);
    Stroke(pDC, pt[4], pt[2]);
    Stroke(pDC, pt[1], pt[3]);
}

int CLineEndStyle20::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    const int W = m_width;
    // With L = 14 and W = 8 the circle is centred at u = -10 and its front edge is at -6, where
    // the prongs meet. That point is listed before and after the box, so the outline can go round
    // the circle and return.
    return CPointWriter(frame, pPoints)
        .Local(0, -w)
        .Local(W - L, 0)
        .Box(w - L, 0, w)
        .Local(W - L, 0)
        .Local(0, w)
        .Count();
}

void CLineEndStyle20::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The four box corners are entries 2 to 5, so 2 and 4 are opposite.
    Ellipse(pDC, pt[2], pt[4], FALSE);
    Stroke(pDC, pt[0], pt[1]);
    Stroke(pDC, pt[7], pt[6]);
}

int CLineEndStyle21::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    const int W = m_width;
    // The bar stands one unit in front of the circle: with L = 14 and W = 8 the circle's edge is
    // at u = -6 and the bar at -5.
    return CPointWriter(frame, pPoints).Local(0, 0).Local(W - L + 1, -w).Box(w - L, 0, w).Local(W - L + 1, w).Count();
}

void CLineEndStyle21::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Ellipse(pDC, pt[2], pt[4], FALSE);
    Stroke(pDC, pt[1], pt[6]);
}

int CLineEndStyle22::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CircleBarsPoints(pPoints, frame, L, w, 1);
}

void CLineEndStyle22::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    // Six points give the circle and the single pair 2 and 3.
    DrawCircleAndBars(pDC, pt, GetPoints(pt), FALSE);
}

int CLineEndStyle23::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CircleBarsPoints(pPoints, frame, L, w, 2);
}

void CLineEndStyle23::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    DrawCircleAndBars(pDC, pt, GetPoints(pt), FALSE);
}

int CLineEndStyle24::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CircleBarsPoints(pPoints, frame, L, w, 3);
}

void CLineEndStyle24::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    DrawCircleAndBars(pDC, pt, GetPoints(pt), FALSE);
}

int CLineEndStyle25::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CircleDiamondPoints(pPoints, frame, L, w);
}

void CLineEndStyle25::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The diamond's four corners lie between the box halves, hence pt + 2 and the opposite corner
    // at 6.
    Ellipse(pDC, pt[0], pt[6], FALSE);
    Polygon(pDC, pt + 2, 4, FALSE);
}

void CLineEndStyle26::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    DrawCircleAndBars(pDC, pt, GetPoints(pt), TRUE);
}

void CLineEndStyle27::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    DrawCircleAndBars(pDC, pt, GetPoints(pt), TRUE);
}

void CLineEndStyle28::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    DrawCircleAndBars(pDC, pt, GetPoints(pt), TRUE);
}

void CLineEndStyle29::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The diamond stays hollow; only the circle takes the line's brush. It is drawn last and so
    // covers the corner where the two meet.
    Polygon(pDC, pt + 2, 4, FALSE);
    Ellipse(pDC, pt[0], pt[6], TRUE);
}

int CLineEndStyle30::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return DoubleArrowPoints(pPoints, frame, L, w);
}

void CLineEndStyle30::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), FALSE);
}

void CLineEndStyle31::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    Polygon(pDC, pt, GetPoints(pt), TRUE);
}

int CLineEndStyle32::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // Three quarters of the length: 10 gives 7.5, which rounds to 8, so the arrow's back is at u =
    // -8 and the bar at -10.
    const int g = R(L * 0.25f * 3);
    return CPointWriter(frame, pPoints).Local(0, 0).Local(-g, -w).Local(-L, -w).Local(-L, w).Local(-g, w).Count();
}

void CLineEndStyle32::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // Two strokes from the tip leave the back of the arrow open; the third is the bar behind it.
    Stroke(pDC, pt[0], pt[1]);
    Stroke(pDC, pt[0], pt[4]);
    Stroke(pDC, pt[2], pt[3]);
}

int CLineEndStyle33::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    // The length of one arrow, leaving about two units for the bar: L = 10 gives 4, so the arrows
    // end at u = -4 and -8 and the bar stands at -10.
    const int g = R((L - 2) / 2.0f);
    return CPointWriter(frame, pPoints)
        .Local(0, 0)
        .Local(-g, -w)
        .Local(-g, 0)
        .Local(-2 * g, -w)
        .Local(-L, -w)
        .Local(-L, w)
        .Local(-2 * g, w)
        .Local(-g, 0)
        .Local(-g, w)
        .Count();
}

void CLineEndStyle33::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // The first pair of strokes is the front arrow. The second starts from entries 2 and 7, the
    // same point listed twice, and the last stroke is the bar.
    Stroke(pDC, pt[0], pt[1]);
    Stroke(pDC, pt[0], pt[8]);
    Stroke(pDC, pt[2], pt[3]);
    Stroke(pDC, pt[7], pt[6]);
    Stroke(pDC, pt[4], pt[5]);
}

int CLineEndStyle34::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CircleTrianglePoints(pPoints, frame, L, w);
}

void CLineEndStyle34::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Ellipse(pDC, pt[0], pt[6], FALSE);
    // Three points suffice, as Polygon closes the figure; entry 5 only repeats the tip.
    Polygon(pDC, pt + 2, 3, FALSE);
}

void CLineEndStyle35::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Polygon(pDC, pt + 2, 3, FALSE);
    // Drawn after the triangle, so the filled circle covers the tip that touches it.
    Ellipse(pDC, pt[0], pt[6], TRUE);
}

int CLineEndStyle36::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return TriangleCirclePoints(pPoints, frame, L, w);
}

void CLineEndStyle36::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Polygon(pDC, pt + 2, 3, FALSE);
    // Entry 5 is the opposite corner in this 7-point list.
    Ellipse(pDC, pt[0], pt[5], FALSE);
}

void CLineEndStyle37::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    Polygon(pDC, pt + 2, 3, FALSE);
    // The same 7-point list, with the line's brush for the circle only.
    Ellipse(pDC, pt[0], pt[5], TRUE);
}

int CLineEndStyle38::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CPointWriter(frame, pPoints).Local(0, -w).Local(-L, -w).Local(-L, w).Local(0, w).Count();
}

void CLineEndStyle38::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    // Left unclosed, so the bracket stays open on the side of the end point.
    Polyline(pDC, pt, GetPoints(pt));
}

int CLineEndStyle39::GetPoints(POINT* pPoints) const
{
    LINEEND_FRAME;
    return CPointWriter(frame, pPoints).Local(0, -w).Local(-L, 0).Local(0, w).Count();
}

void CLineEndStyle39::Draw(CDC* pDC)
{
    POINT pt[MaxPoints];
    GetPoints(pt);
    // Draws only the bar across the end point; the middle entry, a full length behind it, just
    // gives the outline its depth.
    Stroke(pDC, pt[0], pt[2]);
}

/*
 * Checks the rounding helpers and the affine transform against numbers worked out by hand. A point
 * is a row vector, so x becomes x * m11 + y * m21 + dx and y becomes x * m12 + y * m22 + dy.
 * Rotating, scaling and translating take effect after what the matrix already holds, while
 * Multiply applies its argument first. Angles are in tenths of a degree. The tests share no state,
 * as each builds its own transforms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Rounding.h"
#include "model/Transform.h"

namespace {

// With the default tolerance of 0 the six fields must match exactly, which suits the cases whose
// results are exact in single precision.
void ExpectMatrix(const CTransform& t, float m11, float m12, float m21, float m22, float dx, float dy,
                  float tolerance = 0.0f)
{
    EXPECT_NEAR(m11, t.m11, tolerance);
    EXPECT_NEAR(m12, t.m12, tolerance);
    EXPECT_NEAR(m21, t.m21, tolerance);
    EXPECT_NEAR(m22, t.m22, tolerance);
    EXPECT_NEAR(dx, t.dx, tolerance);
    EXPECT_NEAR(dy, t.dy, tolerance);
}

CTransform Make(float m11, float m12, float m21, float m22, float dx, float dy)
{
    CTransform t;
    t.m11 = m11;
    t.m12 = m12;
    t.m21 = m21;
    t.m22 = m22;
    t.dx = dx;
    t.dy = dy;
    return t;
}

TEST(Rounding, OneHelperPerRule)
{
    const struct {
        // The last rule adds 0.5 and then cuts towards zero, so it is uneven below zero: -2.49
        // becomes -1.99 and gives -1, and even -3.0 becomes -2.5 and gives -2.
        double value;
        int halfAway, truncated, plusHalf;
    } cases[] = {
        {2.5, 3, 2, 3}, {-2.5, -3, -2, -2}, {2.49, 2, 2, 2},    {-2.49, -2, -2, -1},
        {1.7, 2, 1, 2}, {-1.7, -2, -1, -1}, {0.5, 1, 0, 1},     {-0.5, -1, 0, 0},
        {0.0, 0, 0, 0}, {3.0, 3, 3, 3},     {-3.0, -3, -3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.halfAway, RoundHalfAwayFromZero(c.value)) << c.value;
        EXPECT_EQ(c.truncated, TruncateTowardZero(c.value)) << c.value;
        EXPECT_EQ(c.plusHalf, TruncatePlusHalf(c.value)) << c.value;
        EXPECT_EQ(c.halfAway, RoundHalfAwayFromZero(static_cast<float>(c.value))) << c.value;
    }
    // Decided in single precision: 25.4f * 100 is exactly 2540.
    volatile float millimetres = 25.4f;
    // In double precision 25.4f is about 25.3999996, and the product would be cut to 2539. The
    // volatile makes the multiplication use a value read at run time.
    EXPECT_EQ(2540, TruncateTowardZero(millimetres * 100.0f));
    EXPECT_EQ(2540, RoundHalfAwayFromZero(millimetres * 100.0f));
    // Out of range saturates instead of overflowing.
    EXPECT_EQ(2147483647, RoundHalfAwayFromZero(1e20));
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(-2147483647 - 1, TruncateTowardZero(-1e20f));
    // A value that is no number (from a damaged transform) saturates too.
    EXPECT_EQ(2147483647, RoundHalfAwayFromZero(std::nan("")));
}

TEST(Transform, ExactQuarterTurns)
{
    CTransform t = Make(2, 3, 4, 5, 6, 7);
    t.Rotate(0);
    ExpectMatrix(t, 2, 3, 4, 5, 6, 7);

    CTransform twice;
    twice.Rotate(900);
    twice.Rotate(900);
    CTransform half;
    half.Rotate(1800);
    ExpectMatrix(twice, -1, 0, 0, -1, 0, 0);
    ExpectMatrix(half, -1, 0, 0, -1, 0, 0);

    // The turn acts on the shifted point: (0, 0) moves to (10, 0) and then turns to (0, 10).
    CTransform quarter;
    quarter.Translate(10, 0);
    quarter.Rotate(900); // positive x turns towards positive y
    POINT pt;
    quarter.TransformPoint(&pt, 0, 0);
    EXPECT_EQ(0, pt.x);
    EXPECT_EQ(10, pt.y);
    CTransform back;
    back.Rotate(-900);
    ExpectMatrix(back, 0, -1, 1, 0, 0, 0);

    // 2700 goes through the trigonometric path: close to, not exactly, 0.
    CTransform threeQuarters;
    threeQuarters.Rotate(2700);
    ExpectMatrix(threeQuarters, 0, -1, 1, 0, 0, 0, 1e-5f);
    EXPECT_NE(0.0f, threeQuarters.m11);
}

TEST(Transform, RotateUsesTheEnginePi)
{
    CTransform t;
    t.Rotate(450);
    // The division is done in single precision and only then widened; the expected values depend
    // on that order.
    const double k = static_cast<double>(3.14159f / 180.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(std::cos(450 * 0.1 * k)), t.m11);
    EXPECT_FLOAT_EQ(static_cast<float>(std::sin(450 * 0.1 * k)), t.m12);
}

TEST(Transform, ScaleAndTranslate)
{
    CTransform t = Make(2, 3, 4, 5, 6, 7);
    t.Scale(1, 1);
    ExpectMatrix(t, 2, 3, 4, 5, 6, 7);
    // The scale comes after the translation already held, so dx doubles with the x column, from 6
    // to 12.
    t.Scale(2, 1);
    ExpectMatrix(t, 4, 3, 8, 5, 12, 7);
    t.Translate(1, -2);
    t.TranslateF(0.5f, 0.25f);
    ExpectMatrix(t, 4, 3, 8, 5, 13.5f, 5.25f);

    CTransform at;
    at.ScaleAt(2, 3, 10, 10);
    POINT pt;
    at.TransformPoint(&pt, 10, 10); // the centre stays
    EXPECT_EQ(10, pt.x);
    EXPECT_EQ(10, pt.y);
    // One unit from the centre each way grows to 2 and 3, giving (12, 13).
    at.TransformPoint(&pt, 11, 11);
    EXPECT_EQ(12, pt.x);
    EXPECT_EQ(13, pt.y);
}

TEST(Transform, RotateAtNormalisesTheBox)
{
    // Width 100, height 50: y is scaled by 2 before the turn and by 0.5 after.
    CTransform t;
    t.RotateAt(900, 50, 25, 100, 50);
    CTransform expected;
    expected.TranslateF(-50, -25);
    expected.Scale(1, 2);
    expected.Rotate(900);
    expected.Scale(1, 0.5f);
    expected.TranslateF(50, 25);
    ExpectMatrix(t, expected.m11, expected.m12, expected.m21, expected.m22, expected.dx, expected.dy);
    POINT pt;
    // Step by step: (100, 25) is (50, 0) from the centre, turns to (0, 50), is halved to (0, 25)
    // and lands on (50, 50).
    t.TransformPoint(&pt, 100, 25); // right middle turns to bottom centre of the square frame
    EXPECT_EQ(50, pt.x);
    EXPECT_EQ(50, pt.y);

    CTransform square;
    square.RotateAt(1800, 10, 10, 20, 20);
    square.TransformPoint(&pt, 0, 0);
    EXPECT_EQ(20, pt.x);
    EXPECT_EQ(20, pt.y);

    // A box without height has no aspect to normalise: no infinite factors.
    CTransform flat;
    // The aspect factor would be 100 / 0 here, so a plain quarter turn is expected.
    flat.RotateAt(900, 0, 0, 100, 0);
    EXPECT_TRUE(std::isfinite(flat.m11) && std::isfinite(flat.m22));
    ExpectMatrix(flat, 0, 1, -1, 0, 0, 0);
}

TEST(Transform, MultiplyAppliesTheOtherFirst)
{
    CTransform a;
    a.Translate(100, 0);
    CTransform b;
    b.Scale(2, 2);
    CTransform out;
    a.Multiply(&out, b);
    POINT pt;
    out.TransformPoint(&pt, 5, 5); // scale, then translate
    EXPECT_EQ(110, pt.x);
    EXPECT_EQ(10, pt.y);

    const CTransform p = Make(1, 2, 3, 4, 5, 6);
    const CTransform q = Make(-2, 0.5f, 1, 3, -7, 8);
    CTransform separate;
    p.Multiply(&separate, q);
    // The result may be written over either operand, which holds only if both are read in full
    // before a field is stored.
    CTransform aliasThis = p;
    aliasThis.Multiply(&aliasThis, q);
    CTransform aliasOther = q;
    p.Multiply(&aliasOther, aliasOther);
    for (const CTransform* t : {&aliasThis, &aliasOther})
        ExpectMatrix(*t, separate.m11, separate.m12, separate.m21, separate.m22, separate.dx, separate.dy);
    ExpectMatrix(separate, -2 + 1.5f, -4 + 2, 1 + 9, 2 + 12, -7 + 24 + 5, -14 + 32 + 6);
}

TEST(Transform, PointsRoundHalfAwayFromZero)
{
    CTransform t;
    t.Scale(0.5f, 0.5f);
    POINT pt;
    t.TransformPoint(&pt, 5, -5);
    EXPECT_EQ(3, pt.x);
    EXPECT_EQ(-3, pt.y);

    POINT points[2] = {{5, 7}, {-5, -7}};
    POINT target[2];
    t.TransformPointsTo(points, target, 2);
    EXPECT_EQ(4, target[0].y);
    EXPECT_EQ(-4, target[1].y);
    t.TransformPoints(points, 2);
    EXPECT_EQ(3, points[0].x);
    EXPECT_EQ(-3, points[1].x);
    // Nothing is asserted for a null source or target: the calls only have to return.
    t.TransformPoints(nullptr, 2);
    t.TransformPointsTo(points, nullptr, 2);

    float fx = 3, fy = 1;
    t.TransformPointF(&fx, &fy);
    EXPECT_FLOAT_EQ(1.5f, fx);
    EXPECT_FLOAT_EQ(0.5f, fy);
}

TEST(Transform, InverseMapsBack)
{
    CTransform t;
    t.RotateAt(300, 40, 20, 100, 50);
    t.Scale(1.5f, 0.75f);
    t.Translate(-13, 9);
    for (POINT p : {POINT{0, 0}, POINT{123, -45}, POINT{-300, 77}}) {
        // The mapped point is rounded to whole units, and the inverse enlarges that error where t
        // shrinks, so the way back is checked only to within 2.
        POINT mapped, back;
        t.TransformPoint(&mapped, p.x, p.y);
        t.InverseTransformPoint(&back, mapped.x, mapped.y);
        EXPECT_NEAR(p.x, back.x, 2);
        EXPECT_NEAR(p.y, back.y, 2);
    }
    POINT many[2] = {{10, 20}, {30, 40}};
    CTransform shift;
    shift.Translate(5, 5);
    shift.InverseTransformPoints(many, 2);
    EXPECT_EQ(5, many[0].x);
    EXPECT_EQ(35, many[1].y);

    // No inverse: the point comes back unchanged rather than as garbage.
    CTransform flat;
    // A zero x factor makes the determinant 0.
    flat.Scale(0, 1);
    POINT pt;
    flat.InverseTransformPoint(&pt, 7, 8);
    EXPECT_EQ(7, pt.x);
    EXPECT_EQ(8, pt.y);
}

TEST(Transform, RowsAndIdentity)
{
    CTransform t = Make(1, 2, 3, 4, 5, 6);
    // Row 2 is (dx, dy), and writing through it changes the transform itself: 5 + 10 gives 15.
    t.GetRow(2).first += 10;
    EXPECT_EQ(15.0f, t.dx);
    EXPECT_EQ(4.0f, t.GetRow(1).second);
    EXPECT_EQ(1.0f, t.GetRow(0).first);
    t.SetIdentity();
    ExpectMatrix(t, 1, 0, 0, 1, 0, 0);
}

} // namespace

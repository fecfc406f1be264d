// Lengths with units, the size of a logical unit per mapping mode, and the
// unit scale that converts between a view's logical units and lengths.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ComponentTestSupport.h"
#include "FakeEngineOptions.h"
#include "FakeViewport.h"
#include "model/Geometry.h"
#include "model/LogicalUnitSize.h"
#include "model/UnitScale.h"
#include "model/UnitValue.h"
#include "resources/resource.h"

namespace {

// The factor that turns one unit `from` into units `to`.
float Factor(WORD wTo, WORD wFrom)
{
    CUnitValue value(wTo);
    // Set converts into the unit the value already has, so the number left is the factor itself:
    // one millimetre set into a value in points leaves 2.8346457.
    value.Set(wFrom, 1.0f);
    return value.m_fValue;
}

// The expected pixel counts are built from the screen's own resolution, so the tests do not depend
// on one display setting. A null argument makes a memory DC compatible with the screen, and it has
// to be released with DeleteDC.
SIZE ScreenPixelsPerInch()
{
    SIZE dpi;
    HDC hDC = CreateCompatibleDC(nullptr);
    dpi.cx = GetDeviceCaps(hDC, LOGPIXELSX);
    dpi.cy = GetDeviceCaps(hDC, LOGPIXELSY);
    DeleteDC(hDC);
    return dpi;
}

// The unit code must match exactly, while the number may differ by a few float rounding steps,
// since it can come out of several multiplications.
void ExpectLength(WORD wUnit, float fValue, const CUnitValue& actual)
{
    EXPECT_EQ(wUnit, actual.m_wUnit);
    EXPECT_FLOAT_EQ(fValue, actual.m_fValue);
}

} // namespace

TEST(UnitValue, EveryFactorIsTheRatioOfTheTwoUnitSizes)
{
    // Sizes in millimetres, in unit-code order.
    const double sizes[UNIT_COUNT] = {25.4, 304.8, 914.4, 1609344.0, 1.0, 10.0, 1000.0, 1000000.0, 25.4 / 72.0};
    struct Entry {
        WORD wTo;
        WORD wFrom;
        float fValue;
    };
    // The four entries that keep seven significant digits.
    const Entry sevenDigits[] = {{UNIT_FEET, UNIT_INCHES, 0.0833333f},
                                 {UNIT_YARDS, UNIT_INCHES, 0.0277777f},
                                 {UNIT_YARDS, UNIT_FEET, 0.3333333f},
                                 {UNIT_MILES, UNIT_YARDS, 0.000568181f}};
    for (WORD to = 0; to < UNIT_COUNT; ++to) {
        for (WORD from = 0; from < UNIT_COUNT; ++from) {
            // The ratio is formed in double and rounded to float once. Inches from feet is 304.8 /
            // 25.4 = 12.
            float expected = static_cast<float>(sizes[from] / sizes[to]);
            // The listed entries replace the computed ratio, because the shorter constant is a
            // different float: 0.0833333f is not the float nearest to 1/12.
            for (const Entry& entry : sevenDigits)
                if (entry.wTo == to && entry.wFrom == from)
                    expected = entry.fValue;
            // The comparison is exact on purpose. For yards from feet, 0.3333333f and the float
            // nearest to 1/3 are one rounding step apart, which EXPECT_FLOAT_EQ would accept.
            EXPECT_EQ(expected, Factor(to, from)) << "into " << to << " from " << from;
        }
    }
    EXPECT_EQ(0.03937008f, Factor(UNIT_INCHES, UNIT_MILLIMETERS));
    EXPECT_EQ(2.8346457f, Factor(UNIT_POINTS, UNIT_MILLIMETERS));
    EXPECT_EQ(0.6213712f, Factor(UNIT_MILES, UNIT_KILOMETERS));
}

TEST(UnitValue, ConvertSetAndTheConvertingConstructor)
{
    CUnitValue inches(UNIT_INCHES, 7.0f);
    // Convert replaces the number and keeps the unit: the 7 is gone afterwards, and 25.4 mm arrive
    // as 1 inch.
    inches.Convert(CUnitValue(UNIT_MILLIMETERS, 25.4f));
    EXPECT_EQ(UNIT_INCHES, inches.m_wUnit);
    EXPECT_EQ(1.0f, inches.m_fValue);

    // Set keeps the value's own unit; twelve inches are not quite a foot.
    CUnitValue feet(UNIT_FEET, 0.0f);
    // The inches-to-feet factor is 0.0833333, and 12 times that is 0.9999996. An exact 1 here
    // would mean the factor had changed.
    feet.Set(UNIT_INCHES, 12.0f);
    EXPECT_EQ(UNIT_FEET, feet.m_wUnit);
    EXPECT_EQ(0.9999996f, feet.m_fValue);

    // A value converted to its own unit stays exactly as it was.
    const CUnitValue odd(UNIT_POINTS, 0.1f + 0.2f);
    EXPECT_EQ(odd.m_fValue, CUnitValue(UNIT_POINTS, odd).m_fValue);

    ExpectLength(UNIT_POINTS, 144.0f, CUnitValue(UNIT_POINTS, CUnitValue(UNIT_INCHES, 2.0f)));
    CUnitValue copy(UNIT_METERS, 3.0f);
    // Plain assignment takes over the unit as well as the number, unlike Set and Convert, which
    // keep the target's unit.
    copy = CUnitValue(UNIT_CENTIMETERS, 5.0f);
    ExpectLength(UNIT_CENTIMETERS, 5.0f, copy);
}

TEST(UnitValue, AnUnknownUnitConvertsAndIsNamedAsInches)
{
    // A damaged settings value may hold any 16-bit code; it must never reach
    // past the factor table.
    ExpectLength(UNIT_MILLIMETERS, 25.4f, CUnitValue(UNIT_MILLIMETERS, CUnitValue(9, 1.0f)));
    CUnitValue odd(0xFFFF, 0.0f);
    // Here the unknown code is the target instead, at the largest value a WORD can hold. One foot
    // becomes 12, so the fallback to inches works in both directions.
    odd.Set(UNIT_FEET, 1.0f);
    EXPECT_EQ(12.0f, odd.m_fValue);
    EXPECT_EQ(static_cast<UINT>(IDS_UNIT_INCHES), GetUnitNameId(9));
    EXPECT_EQ(static_cast<UINT>(IDS_UNIT_INCHES), GetUnitNameId(0xFFFF));
    EXPECT_FALSE(IsMetricUnit(0xFFFF));
}

TEST(UnitValue, NamesAndMetricUnits)
{
    const char* names[UNIT_COUNT] = {"Inches",      "Feet",   "Yards",      "Miles", "Millimeters",
                                     "Centimeters", "Meters", "Kilometers", "Points"};
    for (WORD unit = 0; unit < UNIT_COUNT; ++unit) {
        char buffer[64] = {};
        // A null module name means the running executable, so the test program itself must contain
        // the unit name strings. If one is absent, the zeroed buffer stays empty and the
        // comparison fails.
        LoadStringA(GetModuleHandleA(nullptr), GetUnitNameId(unit), buffer, sizeof(buffer));
        EXPECT_STREQ(names[unit], buffer);
        // The metric units occupy one unbroken range of codes, with points after it. Inserting a
        // unit inside that range would break this check.
        EXPECT_EQ(unit >= UNIT_MILLIMETERS && unit <= UNIT_KILOMETERS, IsMetricUnit(unit) != FALSE) << unit;
    }
    // The literal pins the resource number itself. The loop above would still pass if the strings
    // and their identifiers were renumbered together.
    EXPECT_EQ(5179u, GetUnitNameId(UNIT_POINTS));
}

TEST(LogicalUnitSize, EachMappingMode)
{
    const SIZE dpi = ScreenPixelsPerInch();
    // Both resolutions are divisors in the expected values below, so the test stops here if either
    // is zero.
    ASSERT_GT(dpi.cx, 0);
    ASSERT_GT(dpi.cy, 0);
    struct Case {
        int nMapMode;
        WORD wUnit;
        float x;
        float y;
    };
    const Case cases[] = {
        {MM_TEXT, UNIT_INCHES, 1.0f / static_cast<float>(dpi.cx), 1.0f / static_cast<float>(dpi.cy)},
        {MM_LOMETRIC, UNIT_MILLIMETERS, 0.1f, 0.1f},
        {MM_HIMETRIC, UNIT_MILLIMETERS, 0.01f, 0.01f},
        {MM_LOENGLISH, UNIT_INCHES, 0.01f, 0.01f},
        {MM_HIENGLISH, UNIT_INCHES, 0.001f, 0.001f},
        {MM_TWIPS, UNIT_INCHES, 0.00069444446f, 0.00069444446f},
    };
    for (const Case& c : cases) {
        // Neither points nor -1 is an expected result, so an output left unwritten shows up in
        // both its unit and its number.
        CUnitValue x(UNIT_POINTS, -1.0f);
        CUnitValue y(UNIT_POINTS, -1.0f);
        // The extents have uneven ratios, 7/3 and 11/5, so a mode of fixed size that wrongly used
        // them would miss its expected value.
        GetLogicalUnitSize(c.nMapMode, SIZE{3, 5}, SIZE{7, 11}, &x, &y);
        EXPECT_EQ(c.wUnit, x.m_wUnit) << c.nMapMode;
        EXPECT_EQ(c.wUnit, y.m_wUnit) << c.nMapMode;
        EXPECT_EQ(c.x, x.m_fValue) << c.nMapMode;
        EXPECT_EQ(c.y, y.m_fValue) << c.nMapMode;
    }

    // The scaled modes: (viewport / window) pixels, an empty window extent
    // counting as 1.
    for (int nMapMode : {MM_ISOTROPIC, MM_ANISOTROPIC}) {
        CUnitValue x;
        CUnitValue y;
        // With the empty window extent taken as 1, one logical unit spans dpi / 1 pixels, which is
        // exactly one inch on each axis.
        GetLogicalUnitSize(nMapMode, SIZE{0, 0}, dpi, &x, &y);
        ExpectLength(UNIT_INCHES, 1.0f, x);
        ExpectLength(UNIT_INCHES, 1.0f, y);
        // Horizontally 100 / 200 gives half a pixel per logical unit, vertically 100 / 50 gives
        // two; dividing by the resolution turns pixels into inches.
        GetLogicalUnitSize(nMapMode, SIZE{200, 50}, SIZE{100, 100}, &x, &y);
        EXPECT_FLOAT_EQ(0.5f / static_cast<float>(dpi.cx), x.m_fValue);
        EXPECT_FLOAT_EQ(2.0f / static_cast<float>(dpi.cy), y.m_fValue);
    }

    // An unknown mode writes nothing.
    CUnitValue x(UNIT_FEET, 4.0f);
    CUnitValue y(UNIT_YARDS, 5.0f);
    // Mode 9 is one past MM_ANISOTROPIC, the highest mapping mode. Callers must give the outputs a
    // value beforehand, since they come back untouched.
    GetLogicalUnitSize(9, SIZE{1, 1}, SIZE{1, 1}, &x, &y);
    ExpectLength(UNIT_FEET, 4.0f, x);
    ExpectLength(UNIT_YARDS, 5.0f, y);
}

TEST(UnitScale, StartsInTheOptionsUnitAtOneToOne)
{
    CFakeViewport view;
    {
        // No options object exists in this scope, and the scale then starts in inches.
        CUnitScale scale(&view);
        EXPECT_EQ(UNIT_INCHES, scale.GetUnit());
    }
    CFakeEngineOptions options(FALSE);
    // The scale is not handed the options, yet it starts in their unit, so the unit is set before
    // the scale is built.
    options.m_wRulerUnits = UNIT_CENTIMETERS;
    CUnitScale scale(&view);
    EXPECT_EQ(UNIT_CENTIMETERS, scale.GetUnit());
    EXPECT_EQ(1.0f, scale.GetRatio());
    CUnitValue drawing;
    CUnitValue real;
    scale.GetScale(&drawing, &real);
    ExpectLength(UNIT_CENTIMETERS, 1.0f, drawing);
    ExpectLength(UNIT_CENTIMETERS, 1.0f, real);

    scale.SetUnit(UNIT_POINTS);
    EXPECT_EQ(UNIT_POINTS, scale.GetUnit());
    // One centimetre of drawing for one metre: the ratio is taken in the real
    // length's unit.
    scale.SetScale(CUnitValue(UNIT_CENTIMETERS, 1.0f), CUnitValue(UNIT_METERS, 1.0f));
    // One centimetre is 0.01 m, and 1 m / 0.01 m gives 100.
    EXPECT_FLOAT_EQ(100.0f, scale.GetRatio());
    // The two lengths come back in the units they were given in, not in the points chosen with
    // SetUnit.
    scale.GetScale(&drawing, &real);
    ExpectLength(UNIT_CENTIMETERS, 1.0f, drawing);
    ExpectLength(UNIT_METERS, 1.0f, real);
}

TEST(UnitScale, ConvertsAlongEachAxisThroughTheRatio)
{
    const SIZE dpi = ScreenPixelsPerInch();
    CFakeViewport view;
    view.m_nMapMode = MM_ANISOTROPIC;
    // Horizontally one logical unit is one pixel, vertically half a pixel.
    view.m_windowExt = SIZE{100, 200};
    view.m_viewportExt = SIZE{100, 100};
    CUnitScale scale(&view);
    scale.SetScale(CUnitValue(UNIT_INCHES, 1.0f), CUnitValue(UNIT_INCHES, 100.0f));

    // A logical length that measures one inch on the device reads as 100 inches.
    const float oneInchX = static_cast<float>(dpi.cx);
    CUnitValue length(UNIT_INCHES);
    // The last argument picks the axis, 0 for horizontal and 1 for vertical. Here dpi.cx units are
    // dpi.cx pixels, so one inch, and the ratio makes it 100.
    scale.LogicalToLength(&oneInchX, &length, 0);
    ExpectLength(UNIT_INCHES, 100.0f, length);
    // A vertical unit is only half a pixel, so an inch takes twice as many units as there are
    // pixels in it.
    const float oneInchY = 2.0f * static_cast<float>(dpi.cy);
    CUnitValue millimetres(UNIT_MILLIMETERS);
    // The result is delivered in the unit the output was constructed with: 100 inches are 2540 mm.
    scale.LogicalToLength(&oneInchY, &millimetres, 1);
    ExpectLength(UNIT_MILLIMETERS, 2540.0f, millimetres);

    float count = 0.0f;
    // The way back divides by the ratio: 50 feet are 600 inches, 6 inches on the device, and so 6
    // * dpi.cx horizontal units.
    scale.LengthToLogical(CUnitValue(UNIT_FEET, 50.0f), &count, 0);
    EXPECT_FLOAT_EQ(6.0f * static_cast<float>(dpi.cx), count);
    scale.LengthToLogical(CUnitValue(UNIT_INCHES, 100.0f), &count, 1);
    EXPECT_FLOAT_EQ(2.0f * static_cast<float>(dpi.cy), count);
}

TEST(UnitScale, SetLogicalUnitSizeMakesTheViewAnisotropic)
{
    const SIZE dpi = ScreenPixelsPerInch();
    CFakeViewport view;
    // MM_LOMETRIC has a fixed unit size and ignores the extents, so the mode has to change before
    // extents can have an effect.
    view.m_nMapMode = MM_LOMETRIC;
    CUnitScale scale(&view);
    scale.SetLogicalUnitSize(CUnitValue(UNIT_MILLIMETERS, 1.0f), CUnitValue(UNIT_MILLIMETERS, 2.0f));
    EXPECT_EQ(MM_ANISOTROPIC, view.m_nMapMode);
    // 0.03937008 and 0.07874016 inches, times 10000, cut toward zero.
    EXPECT_EQ(393, view.m_windowExt.cx);
    EXPECT_EQ(787, view.m_windowExt.cy);
    EXPECT_EQ(static_cast<int>(1.0f / static_cast<float>(dpi.cx) * 10000.0f), view.m_viewportExt.cx);
    EXPECT_EQ(static_cast<int>(1.0f / static_cast<float>(dpi.cy) * 10000.0f), view.m_viewportExt.cy);

    CUnitValue x;
    CUnitValue y;
    scale.GetLogicalUnitSize(&x, &y);
    EXPECT_EQ(UNIT_INCHES, x.m_wUnit);
    EXPECT_FLOAT_EQ(static_cast<float>(view.m_viewportExt.cx) / 393.0f / static_cast<float>(dpi.cx), x.m_fValue);
    EXPECT_FLOAT_EQ(static_cast<float>(view.m_viewportExt.cy) / 787.0f / static_cast<float>(dpi.cy), y.m_fValue);
}

TEST(UnitScale, ComponentSizeAndPositionInTheOutputUnits)
{
    const SIZE dpi = ScreenPixelsPerInch();
    CFakeViewport view; // MM_TEXT: one logical unit is one pixel
    CUnitScale scale(&view);
    CTestDiagram diagram;
    // In inches the edges lie at left 1, top 2, right 3 and bottom 6, four different numbers, so a
    // mixed-up edge is noticed.
    CTestShape* pShape = new CTestShape(RECT{dpi.cx, 2 * dpi.cy, 3 * dpi.cx, 6 * dpi.cy});
    diagram.AppendChild(pShape);
    pShape->UpdateBounds(nullptr, FALSE);

    CUnitValue width(UNIT_INCHES);
    CUnitValue height(UNIT_MILLIMETERS);
    // SetScale was not called, so the ratio is 1. Each output keeps its own unit: the width is 3 -
    // 1 = 2 inches, the height 4 inches or 101.6 mm.
    scale.GetComponentSize(pShape, &width, &height);
    ExpectLength(UNIT_INCHES, 2.0f, width);
    ExpectLength(UNIT_MILLIMETERS, 101.6f, height);

    CUnitValue x(UNIT_INCHES);
    CUnitValue y(UNIT_INCHES);
    scale.GetComponentPosition(pShape, &x, &y, HANDLE_TOPLEFT);
    ExpectLength(UNIT_INCHES, 1.0f, x);
    ExpectLength(UNIT_INCHES, 2.0f, y);
    // The handle selects the corner that is measured. Going from top left to bottom left keeps x
    // and moves y from 2 to 6, as y grows downward in MM_TEXT.
    scale.GetComponentPosition(pShape, &x, &y, HANDLE_BOTTOMLEFT);
    ExpectLength(UNIT_INCHES, 1.0f, x);
    ExpectLength(UNIT_INCHES, 6.0f, y);
}

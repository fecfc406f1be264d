/*
 * Tests the line group: colour, transparency, width, dash style and the figures at both ends. The
 * width is held twice, in points and in logical units, and much of the testing is about which call
 * changes both, which changes one, and how each is bounded. A fake options object switches between
 * NT and other platforms, which changes the default width and the kind of pen made, so it is set
 * up before the groups that depend on it. Results are read from getters, from the GDI pen, from
 * pixels and from archive words.
 */
#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include "DibCanvas.h"
#include "FakeEngineOptions.h"
#include "GroupTestSupport.h"
#include "model/LineEndStyles.h"
#include "model/LineProperties.h"

namespace {

// Reads the pen as an EXTLOGPEN, the form of the pens made under the NT setting. The test for the
// other platform reads a LOGPEN instead.
EXTLOGPEN ExtPenOf(CPen* pPen)
{
    EXTLOGPEN pen = {};
    EXPECT_NE(0, ::GetObjectA(pPen->m_hObject, sizeof(pen), &pen));
    return pen;
}

} // namespace

TEST(LineProperties, DefaultWidthFollowsThePlatform)
{
    {
        // Must exist before the group is made, because the default width is 1 point with TRUE and
        // 0 with FALSE.
        CFakeEngineOptions nt(TRUE);
        CLineProperties line;
        EXPECT_EQ(1, line.GetPointWidth());
        EXPECT_EQ(1, line.GetLogicalWidth()); // 96 dpi: 1 x 96 / 72
    }
    {
        CFakeEngineOptions other(FALSE);
        CLineProperties line;
        EXPECT_EQ(0, line.GetPointWidth());
        EXPECT_EQ(0, line.GetLogicalWidth());
        line.SetWidth(6);
        EXPECT_EQ(6, line.GetPointWidth());
        // 6 * 96 / 72 = 8: the setter for points also works out the logical width.
        EXPECT_EQ(8, line.GetLogicalWidth());
        line.SetLogicalWidth(-3); // refused
        EXPECT_EQ(8, line.GetLogicalWidth());
        line.SetLogicalWidth(4);
        // The logical setter works back to points: 4 * 72 / 96 = 3.
        EXPECT_EQ(3, line.GetPointWidth());
    }
}

TEST(LineProperties, PensOnBothPlatforms)
{
    CDibCanvas canvas(40, 20);
    {
        CFakeEngineOptions nt(TRUE);
        CLineProperties line;
        line.SetLineColor(RGB(0, 0, 255));
        line.SetLogicalWidth(3);
        line.SetLineStyle(PS_DASH);
        const EXTLOGPEN pen = ExtPenOf(line.GetPen(canvas.DC()));
        EXPECT_EQ(static_cast<DWORD>(PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH), pen.elpPenStyle);
        EXPECT_EQ(3u, pen.elpWidth);
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), pen.elpBrushStyle);
        EXPECT_EQ(RGB(0, 0, 255), pen.elpColor);
        EXPECT_EQ(line.GetPen(canvas.DC()), line.GetPen(nullptr)); // kept whatever DC asks

        CLineProperties clear;
        clear.SetTransparent(1);
        clear.SetLogicalWidth(5);
        // The mask strips the type, cap and join bits, leaving the style to compare. A transparent
        // line gets a null pen whatever its width.
        EXPECT_EQ(static_cast<DWORD>(PS_NULL), ExtPenOf(clear.GetPen(canvas.DC())).elpPenStyle & PS_STYLE_MASK);

        // A logical width of -1 stands for the width in points, or one unit
        // below one point.
        CLineProperties derived;
        derived.SetWidth(3);
        // The typed setter replaces the logical width alone, so the 3 points survive for the pen
        // to be derived from. Setting the points afterwards would overwrite the -1.
        derived.SetLongValue(CLineProperties::SubWidth, -1);
        EXPECT_EQ(4u, ExtPenOf(derived.GetPen(canvas.DC())).elpWidth); // 3 points at 96 dpi
        CLineProperties thin;
        thin.SetWidth(0);
        thin.SetLongValue(CLineProperties::SubWidth, -1);
        EXPECT_EQ(1u, ExtPenOf(thin.GetPen(canvas.DC())).elpWidth);

        // A solid pen draws in the line colour.
        CLineProperties solid;
        solid.SetLineColor(RGB(255, 0, 0));
        // Takes over the width of 3 only. The colour stays red and the style solid, though the
        // source is blue and dashed.
        solid.Assign(&line, CLineProperties::MaskWidth);
        CPen* pOld = canvas.DC()->SelectObject(solid.GetPen(canvas.DC()));
        canvas.DC()->MoveTo(0, 10);
        canvas.DC()->LineTo(40, 10);
        // The group owns its pen and ends with this block while the canvas lives on, so the pen
        // has to be deselected first.
        canvas.DC()->SelectObject(pOld);
        // A pen of 3 around y = 10 covers rows 9 to 11, so 9 is red and 12 still white.
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(20, 9));
        EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, 12));
    }
    {
        CFakeEngineOptions other(FALSE);
        CLineProperties line;
        line.SetLineColor(RGB(0, 128, 0));
        line.SetLogicalWidth(2);
        line.SetLineStyle(PS_DOT);
        LOGPEN pen = {};
        ASSERT_NE(0, ::GetObjectA(line.GetPen(nullptr)->m_hObject, sizeof(pen), &pen));
        EXPECT_EQ(static_cast<UINT>(PS_DOT), pen.lopnStyle);
        EXPECT_EQ(2, pen.lopnWidth.x);
        EXPECT_EQ(RGB(0, 128, 0), pen.lopnColor);
    }
}

TEST(LineProperties, OutOfRangeStylesNeverReachTheDrawing)
{
    CLineProperties line;
    VARIANT seven = MakeVariant(VT_I4, 7);
    // The two setters treat a bad number differently: SetValue returns TRUE and stores nothing,
    // while SetLongValue raises.
    EXPECT_TRUE(line.SetValue(CLineProperties::SubStyle, &seven));
    EXPECT_EQ(PS_SOLID, line.GetLineStyle());
    EXPECT_TRUE(RaisesPropCvt([&] { line.SetLongValue(CLineProperties::SubStyle, 7); }));
    EXPECT_TRUE(RaisesPropCvt([&] { line.SetLongValue(CLineProperties::SubTargetEnd, 40); }));
    VARIANT forty = MakeVariant(VT_I4, 40);
    // Line ends stop at 39, so 40 is the first number refused.
    EXPECT_TRUE(line.SetValue(CLineProperties::SubSourceEnd, &forty));
    EXPECT_EQ(0, line.GetSourceEndStyle());
    EXPECT_EQ(PS_SOLID, line.GetLineStyle());
    EXPECT_TRUE(line.SetLongValue(CLineProperties::SubStyle, PS_DASHDOTDOT));
    EXPECT_EQ(PS_DASHDOTDOT, line.GetLineStyle());

    // The same numbers in a file read as the defaults.
    CLineProperties loaded;
    // After three leading words come colour, transparency, points, logical width, dash style,
    // source end and target end. The bad last three are replaced one by one, while the good colour
    // and width before them are kept.
    LoadFromBytes(Words({1, 20, 1, 0xFF, 0, 2, 3, 7, 40, -1}), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(0xFFu, loaded.GetLineColor());
    EXPECT_EQ(3, loaded.GetLogicalWidth());
    EXPECT_EQ(PS_SOLID, loaded.GetLineStyle());
    EXPECT_EQ(0, loaded.GetSourceEndStyle());
    EXPECT_EQ(0, loaded.GetTargetEndStyle());
    EXPECT_EQ(nullptr, loaded.GetTargetEnd());
}

TEST(LineProperties, WidthsStayWithinWhatTheProgramSets)
{
    CFakeEngineOptions nt(TRUE);
    const LONG kPoints = CLineProperties::MaxPointWidth;
    const LONG kLogical = CLineProperties::MaxLogicalWidth;
    CLineProperties line;
    line.SetWidth(kPoints);
    EXPECT_EQ(kPoints, line.GetPointWidth());
    EXPECT_EQ(10, line.GetLogicalWidth()); // 8 x 96 / 72
    // Both setters ignore a width above the bound and leave the earlier pair as it was, instead of
    // cutting the value down.
    line.SetWidth(kPoints + 1);
    line.SetLogicalWidth(kLogical + 1);
    line.SetLogicalWidth(65535);
    EXPECT_EQ(kPoints, line.GetPointWidth()) << "refused";
    EXPECT_EQ(10, line.GetLogicalWidth()) << "refused";
    VARIANT wide = MakeVariant(VT_I4, 65535);
    line.SetValue(CLineProperties::SubWidth, &wide);
    EXPECT_EQ(10, line.GetLogicalWidth());
    // The typed setter raises for the same widths. Of the negative numbers -1 alone is accepted,
    // since it stands for a derived width.
    for (LONG bad : {kLogical + 1, 65535L, -2L, LONG(INT_MIN)})
        EXPECT_TRUE(RaisesPropCvt([&] { line.SetLongValue(CLineProperties::SubWidth, bad); })) << bad;
    EXPECT_TRUE(line.SetLongValue(CLineProperties::SubWidth, -1));
    EXPECT_EQ(-1, line.GetLogicalWidth());

    // The widest logical width gives no more than the widest line in points.
    line.SetLogicalWidth(kLogical);
    EXPECT_EQ(kLogical, line.GetLogicalWidth());
    EXPECT_EQ(kPoints, line.GetPointWidth());

    // A DC zoomed far out turns 8 points into more units than the bound.
    CDibCanvas canvas(10, 10);
    canvas.DC()->SetMapMode(MM_ANISOTROPIC);
    canvas.DC()->SetWindowExt(1000, 1000);
    canvas.DC()->SetViewportExt(1, 1);
    // The bound has to be applied after the conversion: one pixel is 1000 units here, so 8 points,
    // about 10 pixels, come to some 10,000 units.
    line.SetWidth(kPoints, canvas.DC());
    EXPECT_EQ(kLogical, line.GetLogicalWidth());

    // Stored widths beyond the bounds read as the bounds, and the pen made
    // from them is no wider.
    struct Case {
        // Loading cuts values to the bounds, where the setters refuse them. Negative points go to
        // 0 first and then to 1 on NT; the lowest logical width becomes -1, which keeps its
        // special meaning.
        LONG points, logical;
        LONG expectedPoints, expectedLogical;
    } cases[] = {
        {65535, 65535, kPoints, kLogical},
        {LONG(INT_MAX), LONG(INT_MAX), kPoints, kLogical},
        {-5, LONG(INT_MIN), 1, -1}, // 0 points read as 1 on NT
        {3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        CLineProperties loaded;
        LoadFromBytes(Words({1, 20, 1, 0, 0, c.points, c.logical, 0, 0, 0}),
                      [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(c.expectedPoints, loaded.GetPointWidth()) << c.points;
        EXPECT_EQ(c.expectedLogical, loaded.GetLogicalWidth()) << c.logical;
        // The canvas is still zoomed out, so a pen whose width is derived from points, as with a
        // stored -1, is held to the bound there too.
        EXPECT_GE(static_cast<DWORD>(kLogical), ExtPenOf(loaded.GetPen(canvas.DC())).elpWidth) << c.logical;
    }
}

TEST(LineProperties, ArchiveLayoutAndTheNTPointWidth)
{
    CFakeEngineOptions nt(TRUE);
    CLineProperties line(21);
    line.SetLineColor(0x010203);
    line.SetTransparent(1);
    line.SetWidth(3);
    line.SetLineStyle(PS_DASHDOT);
    line.SetSourceEndStyle(5);
    line.SetTargetEndStyle(39);
    const std::vector<BYTE> bytes = StoreGroup(line);
    // Both widths are stored, the 3 points and the derived 3 * 96 / 72 = 4. Ten words make 40
    // bytes, and the truncation check below tries each shorter length from 0 to 39.
    EXPECT_EQ(Words({1, 21, 1, 0x010203, 1, 3, 4, PS_DASHDOT, 5, 39}), bytes);
    CLineProperties copy;
    LoadFromBytes(bytes, [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_TRUE(copy.IsEqual(&line));
    ExpectTruncationsFail(bytes, copy);

    // A stored width of 0 points becomes 1 on NT; the logical width stays.
    LoadFromBytes(Words({1, 20, 1, 0, 0, 0, 0, 0, 0, 0}), [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_EQ(1, copy.GetPointWidth());
    EXPECT_EQ(0, copy.GetLogicalWidth());
}

TEST(LineProperties, ValueOperations)
{
    CLineProperties a, b;
    b.Assign(&a, 0xFFFF);
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetLogicalWidth(b.GetLogicalWidth()); // same logical width, the points come back from it
    CLineProperties c;
    c.CopyFrom(a);
    EXPECT_TRUE(c.IsEqual(&a));
    CLineProperties d;
    // Loaded from words because SetWidth would also change the logical width: 7 and 8 points would
    // give 9 and 10 units, and the groups would differ in both.
    LoadFromBytes(Words({1, 20, 1, 0, 0, 7, 1, 0, 0, 0}), [&](CArchive& ar) { d.Serialize(ar); });
    CLineProperties e;
    LoadFromBytes(Words({1, 20, 1, 0, 0, 8, 1, 0, 0, 0}), [&](CArchive& ar) { e.Serialize(ar); });
    EXPECT_FALSE(d.IsEqual(&e)); // they differ in the width in points only

    EXPECT_TRUE(a.OwnsId(26));
    EXPECT_FALSE(a.OwnsId(27));
    // Starts at 1 so that the black default, 0, is seen to be written.
    DWORD color = 1;
    EXPECT_TRUE(a.GetColorValue(CLineProperties::SubColor, &color));
    EXPECT_EQ(0u, color);
    EXPECT_TRUE(RaisesPropCvt([&] { a.GetColorValue(CLineProperties::SubWidth, &color); }));
    EXPECT_TRUE(RaisesPropCvt([&] { a.GetLongValue(CLineProperties::SubColor, nullptr); }));
    EXPECT_TRUE(RaisesPropCvt([&] { a.GetScalarValue(32, nullptr); }));
    // An unknown sub-id, 33 here or 7 below, returns FALSE. An exception is kept for values the
    // group has but can't give in the type asked for.
    EXPECT_FALSE(a.GetScalarValue(33, nullptr));
    EXPECT_FALSE(a.GetColorValue(7, &color));
    EXPECT_STREQ("Source Endpoint", NameOf(a.FindDescriptor(CLineProperties::SubSourceEnd)));
    EXPECT_EQ(6, a.GetPropertyCount());
}

TEST(LineProperties, LineEndsAreCachedPerEnd)
{
    CLineProperties line;
    EXPECT_EQ(nullptr, line.GetSourceEnd());
    line.SetSourceEndStyle(5);
    CLineEnd* pEnd = line.GetSourceEnd();
    ASSERT_NE(nullptr, dynamic_cast<CLineEndStyle5*>(pEnd));
    // The group makes the object on first use and keeps it, so callers must not delete it.
    EXPECT_EQ(pEnd, line.GetSourceEnd());
    EXPECT_EQ(nullptr, line.GetTargetEnd());
    // A typed change of the style makes the next line end of the new style.
    line.SetLongValue(CLineProperties::SubSourceEnd, 12);
    EXPECT_NE(nullptr, dynamic_cast<CLineEndStyle12*>(line.GetSourceEnd()));
    std::unique_ptr<CProperty> clone(line.Clone());
    EXPECT_TRUE(clone->IsEqual(&line));
}

// The ruler: its defaults and descriptors, creation, cloning, the archive
// record, device sizes, the tick levels per unit, and the painting of ticks
// and numbers at several zooms, details and orientations. Tick pixels are
// read from a DIB section; numbers are checked by the strings drawn and their
// reference points, and by pixels only where the font does not decide them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "model/FakeEngineOptions.h"
#include "model/DibCanvas.h"
#include "model/FakeViewport.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/LineProperties.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/UnitScale.h"
#include "shapes/RulerComponent.h"
#include "common/TestColors.h"

namespace {

const COLORREF kBandColor = RGB(0, 0, 255);
const COLORREF kInk = RGB(255, 0, 0);

// A DC that records every string drawn: its reference point in device
// pixels, its extent and the escapement of the font it was drawn with.
class CRecordingDC : public CDC {
public:
    struct Text {
        int x, y;
        std::string text;
        LONG extent;
        LONG escapement;
    };

    BOOL TextOut(int x, int y, LPCSTR psz, int nCount) override
    {
        LOGFONTA lf = {};
        ::GetObjectA(::GetCurrentObject(m_hDC, OBJ_FONT), sizeof(lf), &lf);
        m_texts.push_back(
            Text{x, y, std::string(psz, static_cast<size_t>(nCount)), GetTextExtent(psz, nCount).cx, lf.lfEscapement});
        return CDC::TextOut(x, y, psz, nCount);
    }

    std::vector<Text> m_texts;
};

class CRulerCanvas : public TDibCanvas<CRecordingDC> {
public:
    using TDibCanvas::TDibCanvas;

    // The places of ink pixels along a column (or a row) between two
    // places, inclusive.
    std::vector<int> InkInColumn(int x, int y0, int y1) const { return InkAlong(x, y0, y1, true); }
    std::vector<int> InkInRow(int y, int x0, int x1) const { return InkAlong(y, x0, x1, false); }
    int InkIn(const RECT& rc) const
    {
        return Count(rc, [](COLORREF cr) { return cr == kInk; });
    }
    // Pixels of neither background, band nor paper: ink, smoothed or not.
    int MarkedIn(const RECT& rc) const
    {
        return Count(
            rc, [](COLORREF cr) { return cr != kWhite && cr != kBandColor && cr != ::GetSysColor(COLOR_BTNFACE); });
    }

private:
    std::vector<int> InkAlong(int at, int from, int to, bool bColumn) const
    {
        std::vector<int> places;
        for (int v = from; v <= to; ++v)
            if ((bColumn ? Pixel(at, v) : Pixel(v, at)) == kInk)
                places.push_back(v);
        return places;
    }
    template <class FTest>
    int Count(const RECT& rc, FTest test) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
};

std::vector<int> Span(int first, int last)
{
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

// The program's options and a view whose logical unit the test chooses
// through its mapping mode and the drawing scale.
struct CRulerSetup {
    CRulerSetup(int nMapMode, WORD wUnit, float fRatio = 1.0f, int nFontSize = 8) : options(TRUE)
    {
        options.m_crRulerFillColor = kBandColor;
        options.m_crRulerFontColor = kInk;
        options.m_nRulerFontSize = nFontSize;
        view.m_nMapMode = nMapMode;
        scale.reset(new CUnitScale(&view));
        scale->SetUnit(wUnit);
        scale->SetScale(CUnitValue(wUnit, 1.0f), CUnitValue(wUnit, fRatio));
    }

    CFakeEngineOptions options;
    CFakeViewport view;
    std::unique_ptr<CUnitScale> scale;
};

// A ruler made as the view makes it: created empty, then given its rectangle,
// so that its zero stays at (0, 0).
CRulerComponent* NewRuler(CUnitScale* pScale, int nOrientation, RECT rect)
{
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(pScale);
    EXPECT_TRUE(pRuler->Create(nOrientation, RECT{0, 0, 0, 0}));
    pRuler->SetRect(rect);
    pRuler->UpdateBounds(nullptr, FALSE);
    return pRuler;
}

void Paint(CRulerComponent& ruler, CRulerCanvas& canvas)
{
    ruler.UpdateDeviceSizes(canvas.DC());
    ruler.GetGraphicInterface()->Draw(canvas.DC());
}

std::vector<std::string> TextsOf(CRulerCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const auto& text : canvas.DC()->m_texts)
        texts.push_back(text.text);
    return texts;
}

std::vector<int> XsOf(CRulerCanvas& canvas)
{
    std::vector<int> xs;
    for (const auto& text : canvas.DC()->m_texts)
        xs.push_back(text.x);
    return xs;
}

} // namespace

TEST(RulerComponent, DefaultsComeFromTheOptionsAndTheDescriptorsFollowTheComponents)
{
    CFakeEngineOptions options(TRUE);
    options.m_crRulerFillColor = RGB(1, 2, 3);
    options.m_nRulerFontSize = 12;
    options.m_strRulerFontFaceName = "Courier New";
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(nullptr);
    LONG value = 0;
    EXPECT_TRUE(pRuler->GetLongValue(PROPID_RULER_ORIENTATION, &value));
    EXPECT_EQ(RULER_HORIZONTAL, value);
    EXPECT_TRUE(pRuler->GetLongValue(PROPID_UPPER_DETAIL, &value));
    EXPECT_EQ(500, value);
    EXPECT_TRUE(pRuler->GetLongValue(PROPID_LOWER_DETAIL, &value));
    EXPECT_EQ(8, value);
    CFillProperties* pFill = dynamic_cast<CFillProperties*>(pRuler->FindProperty(PROPID_FILL, FALSE));
    CLineProperties* pLine = dynamic_cast<CLineProperties*>(pRuler->FindProperty(PROPID_LINE, FALSE));
    CFontProperties* pFont = dynamic_cast<CFontProperties*>(pRuler->FindProperty(PROPID_FONT, FALSE));
    ASSERT_TRUE(pFill && pLine && pFont);
    EXPECT_EQ(RGB(1, 2, 3), pFill->GetFillColor());
    EXPECT_EQ(0, pLine->GetLogicalWidth());
    EXPECT_EQ(12, pFont->GetPointSize());
    EXPECT_STREQ("Courier New", pFont->GetFaceName());
    EXPECT_FALSE(pRuler->IsClosedShape());
    EXPECT_EQ(nullptr, pRuler->GetSourceLineEnd());

    // The component's descriptors, three groups and three numbers.
    CComponent* pComponent = NewHeld<CComponent>();
    const int nBase = pComponent->GetPropertyCount();
    ASSERT_EQ(nBase + 6, pRuler->GetPropertyCount());
    for (int i = 0; i < nBase; ++i)
        EXPECT_NE(nullptr, pRuler->FindDescriptor(pComponent->GetDescriptorAt(i)->GetId()));
    const struct {
        int nId;
        const wchar_t* pszName;
        const wchar_t* pszDescription;
        VARTYPE vt;
        int nFlags;
    } own[] = {
        {PROPID_FILL, L"Fill", L"Returns/sets the values that determine the fill properties of a component.", VT_EMPTY,
         PROPFLAG_GROUP},
        {PROPID_LINE, L"Line", L"Returns/sets the values that determine the line properties of a component.", VT_EMPTY,
         PROPFLAG_GROUP},
        {PROPID_FONT, L"Font", L"Returns/sets the values that determine the font properties of a component.", VT_EMPTY,
         PROPFLAG_GROUP},
        {PROPID_RULER_ORIENTATION, L"RulerOrientation",
         L"Returns/sets a value which determines the orientation of the ruler component.", VT_I4, PROPFLAG_PLAIN},
        {PROPID_UPPER_DETAIL, L"UpperDetail",
         L"Returns/sets a value which determines the upper threshold detail of the ruler component.", VT_I4,
         PROPFLAG_PLAIN},
        {PROPID_LOWER_DETAIL, L"LowerDetail",
         L"Returns/sets a value which determines the lower threshold detail of the ruler component.", VT_I4,
         PROPFLAG_PLAIN},
    };
    for (int i = 0; i < 6; ++i) {
        CPropertyDescriptor* pDescriptor = pRuler->FindDescriptor(own[i].nId);
        ASSERT_NE(nullptr, pDescriptor);
        EXPECT_EQ(own[i].nId, pDescriptor->GetId());
        EXPECT_EQ(own[i].nFlags, pDescriptor->GetFlags());
        EXPECT_EQ(own[i].vt, pDescriptor->GetVarType());
        EXPECT_STREQ(own[i].pszName, pDescriptor->PeekName());
        BSTR description = pDescriptor->GetDescription();
        EXPECT_STREQ(own[i].pszDescription, description);
        ::SysFreeString(description);
    }
    EXPECT_EQ(pRuler->GetDescriptorMap(), &CRulerComponent::GetClassDescriptorMap());
    pComponent->Release();
    pRuler->Release();
}

TEST(RulerComponent, CreateSetsOrientationCornersAndZeroAndACloneStartsAtZero)
{
    CFakeEngineOptions options(TRUE);
    CFakeViewport view;
    CUnitScale scale(&view);
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(&scale);
    EXPECT_TRUE(pRuler->Create(RULER_VERTICAL, RECT{10, 20, 30, 400}));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {30, 20}, {30, 400}, {10, 400}}), VerticesOf(*pRuler));
    EXPECT_EQ((POINT{10, 20}), pRuler->GetOrigin());
    EXPECT_EQ((RECT{10, 20, 30, 400}), pRuler->GetBoundsRect());
    LONG orientation = 0;
    pRuler->GetLongValue(PROPID_RULER_ORIENTATION, &orientation);
    EXPECT_EQ(RULER_VERTICAL, orientation);
    CString type;
    pRuler->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Ruler", type);

    // A new rectangle leaves the zero where it was.
    pRuler->SetRect(RECT{0, 50, 20, 90});
    EXPECT_EQ((POINT{10, 20}), pRuler->GetOrigin());

    CComponent* pCopy = pRuler->Clone();
    pCopy->AddRef();
    CRulerComponent* pClone = dynamic_cast<CRulerComponent*>(pCopy);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(&scale, pClone->GetUnitScale());
    EXPECT_EQ((POINT{0, 0}), pClone->GetOrigin());
    EXPECT_EQ(VerticesOf(*pRuler), VerticesOf(*pClone));
    pClone->GetLongValue(PROPID_RULER_ORIENTATION, &orientation);
    EXPECT_EQ(RULER_VERTICAL, orientation);
    pCopy->Release();
    pRuler->Release();
}

TEST(RulerComponent, TheArchiveHoldsNoScaleAndItsLookTravelsAsProperties)
{
    // Not NT: a line of no width reads back as it was written.
    CFakeEngineOptions options(FALSE);
    CFakeViewport view;
    CUnitScale scale(&view);
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(&scale);
    ASSERT_TRUE(pRuler->Create(RULER_HORIZONTAL, RECT{1, 2, 3, 4}));
    const std::vector<BYTE> withProperties = StoreComponent(pRuler);

    // Orientation, details and groups travel as properties.
    CComponent* pFull = LoadComponent(withProperties);
    ASSERT_EQ(RUNTIME_CLASS(CRulerComponent), pFull->GetRuntimeClass());
    EXPECT_EQ(nullptr, static_cast<CRulerComponent*>(pFull)->GetUnitScale());
    EXPECT_EQ(withProperties, StoreComponent(pFull));
    for (size_t length = 0; length < withProperties.size(); length += 7) {
        const std::vector<BYTE> cut(withProperties.begin(), withProperties.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadComponentFails(cut)) << "cut at " << length;
    }
    pFull->Release();
    pRuler->Release();
}

TEST(RulerComponent, NumbersKeepTheirScreenSizeWhileLinesFollowTheDC)
{
    CFakeEngineOptions options(TRUE);
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(nullptr);
    CLineProperties line(PROPID_LINE);
    line.SetWidth(3);
    pRuler->PutProperty(&line);

    CRulerCanvas zoomed(10, 10);
    zoomed.DC()->SetMapMode(MM_ANISOTROPIC);
    zoomed.DC()->SetWindowExt(1, 1);
    zoomed.DC()->SetViewportExt(4, 4);
    pRuler->UpdateDeviceSizes(zoomed.DC());

    CFontProperties screenFont(PROPID_FONT);
    screenFont.SetSize(8);
    CLineProperties zoomedLine(PROPID_LINE);
    zoomedLine.SetWidth(3, zoomed.DC());
    ASSERT_NE(screenFont.GetHeight(), PointsToLogical(8, zoomed.DC(), TRUE));
    EXPECT_EQ(screenFont.GetHeight(),
              static_cast<CFontProperties*>(pRuler->FindProperty(PROPID_FONT, FALSE))->GetHeight());
    EXPECT_EQ(zoomedLine.GetLogicalWidth(),
              static_cast<CLineProperties*>(pRuler->FindProperty(PROPID_LINE, FALSE))->GetLogicalWidth());
    pRuler->Release();
}

TEST(RulerComponent, EachUnitHasItsLevelsAndItsLevelOfNumbers)
{
    const struct {
        WORD wUnit;
        int nLabel;
        CUnitValue first, label, last;
    } cases[] = {
        {UNIT_INCHES, 2, CUnitValue(UNIT_INCHES, 36), CUnitValue(UNIT_INCHES, 1), CUnitValue(UNIT_INCHES, 0.0625f)},
        {UNIT_FEET, 2, CUnitValue(UNIT_FEET, 12), CUnitValue(UNIT_FEET, 1), CUnitValue(UNIT_INCHES, 0.25f)},
        {UNIT_YARDS, 2, CUnitValue(UNIT_YARDS, 25), CUnitValue(UNIT_YARDS, 1), CUnitValue(UNIT_INCHES, 0.5f)},
        {UNIT_MILES, 2, CUnitValue(UNIT_MILES, 1), CUnitValue(UNIT_YARDS, 50), CUnitValue(UNIT_FEET, 1)},
        {UNIT_MILLIMETERS, 4, CUnitValue(UNIT_MILLIMETERS, 100000), CUnitValue(UNIT_MILLIMETERS, 10),
         CUnitValue(UNIT_MILLIMETERS, 1)},
        {UNIT_CENTIMETERS, 4, CUnitValue(UNIT_CENTIMETERS, 1000), CUnitValue(UNIT_CENTIMETERS, 1),
         CUnitValue(UNIT_CENTIMETERS, 0.1f)},
        {UNIT_METERS, 4, CUnitValue(UNIT_METERS, 1000), CUnitValue(UNIT_METERS, 1), CUnitValue(UNIT_METERS, 0.1f)},
        {UNIT_KILOMETERS, 4, CUnitValue(UNIT_KILOMETERS, 10000), CUnitValue(UNIT_KILOMETERS, 5),
         CUnitValue(UNIT_KILOMETERS, 0.5f)},
        // Points, and a code from a damaged setting: one unit, then halving
        // inches, numbered on the first level.
        {UNIT_POINTS, 0, CUnitValue(UNIT_POINTS, 1), CUnitValue(UNIT_POINTS, 1), CUnitValue(UNIT_INCHES, 0.015625f)},
        {40, 0, CUnitValue(40, 1), CUnitValue(40, 1), CUnitValue(UNIT_INCHES, 0.015625f)},
    };
    for (const auto& c : cases) {
        CUnitValue levels[RULER_LEVEL_COUNT];
        EXPECT_EQ(c.nLabel, CRulerComponent::GetTickLevels(c.wUnit, levels)) << c.wUnit;
        for (const auto& pair : {std::make_pair(0, c.first), std::make_pair(c.nLabel, c.label),
                                 std::make_pair(RULER_LEVEL_COUNT - 1, c.last)}) {
            EXPECT_EQ(pair.second.m_wUnit, levels[pair.first].m_wUnit) << c.wUnit << " level " << pair.first;
            EXPECT_FLOAT_EQ(pair.second.m_fValue, levels[pair.first].m_fValue) << c.wUnit << " level " << pair.first;
        }
    }
    CUnitValue feet[RULER_LEVEL_COUNT];
    CRulerComponent::GetTickLevels(UNIT_FEET, feet);
    EXPECT_EQ(UNIT_INCHES, feet[3].m_wUnit);
    EXPECT_FLOAT_EQ(6.0f, feet[3].m_fValue);
}

TEST(RulerComponent, EachDrawnLevelHasTicksTwoThirdsAsLongAsTheOneBefore)
{
    // One inch is 100 pixels; the numbers' font is so large that no level
    // has room for them, so only ticks are drawn.
    CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES, 1.0f, 72);
    CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 20});
    pRuler->SetLongValue(PROPID_LOWER_DETAIL, 6);
    CRulerCanvas canvas(400, 30);
    Paint(*pRuler, canvas);

    EXPECT_TRUE(canvas.DC()->m_texts.empty());
    // The band runs from y 4 to 16; the ticks stand on y 15.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.Pixel(140, 3));
    EXPECT_EQ(kBandColor, canvas.Pixel(140, 4));
    EXPECT_EQ(kBandColor, canvas.Pixel(140, 15));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.Pixel(140, 16));
    EXPECT_EQ(kWhite, canvas.Pixel(140, 20));
    const struct {
        int x;
        int nLength;
    } ticks[] = {
        {0, 12},  {200, 12}, // 1 in
        {150, 8},            // 0.5 in
        {125, 5}, {275, 5},  // 0.25 in
        {138, 3}, {113, 3},  // 0.125 in, at 137.5 and 112.5
        {131, 2}, {144, 2},  // 0.0625 in, at 131.25 and 143.75
        {140, 0}, {399, 0},  // between ticks
    };
    for (const auto& tick : ticks)
        EXPECT_EQ(tick.nLength ? Span(16 - tick.nLength, 15) : std::vector<int>(), canvas.InkInColumn(tick.x, 0, 29))
            << "x " << tick.x;
    pRuler->Release();
}

TEST(RulerComponent, DetailsDropLevelsTooCoarseOrTooFineButNeverTheFirstAsTooFine)
{
    const struct {
        const char* pszCase;
        int nMapMode;
        WORD wUnit;
        float fRatio;
        LONG nUpper, nLower;
        std::vector<std::pair<int, int>> ticks; // x and tick length, 0 for none
    } cases[] = {
        // 1 mm is 10 pixels: 100 mm (1000 px) is too coarse; 10, 5 and 1 mm are drawn.
        {"mm", MM_LOMETRIC, UNIT_MILLIMETERS, 1.0f, 500, 8, {{100, 12}, {50, 8}, {10, 5}, {1000 / 10 + 5, 0}}},
        {"mm, lower 25", MM_LOMETRIC, UNIT_MILLIMETERS, 1.0f, 500, 25, {{100, 12}, {50, 8}, {10, 0}}},
        {"mm, lower 60", MM_LOMETRIC, UNIT_MILLIMETERS, 1.0f, 500, 60, {{100, 12}, {50, 0}, {10, 0}}},
        // 36 inches in 20 pixels: the first level stays although it is finer than 25.
        {"first level", MM_LOENGLISH, UNIT_INCHES, 180.0f, 500, 25, {{20, 12}, {40, 12}, {10, 0}, {7, 0}}},
        // 1 inch is 25 pixels: 12 inches (300 px) may be drawn, 36 (900 px) not.
        {"upper 500", MM_LOENGLISH, UNIT_INCHES, 4.0f, 500, 20, {{300, 12}, {25, 8}, {0, 12}}},
        {"upper 200", MM_LOENGLISH, UNIT_INCHES, 4.0f, 200, 20, {{300, 12}, {25, 12}, {0, 12}}},
        // The level of the numbers is never too coarse.
        {"upper 10", MM_LOENGLISH, UNIT_INCHES, 4.0f, 10, 20, {{300, 12}, {25, 12}, {0, 12}}},
    };
    for (const auto& c : cases) {
        CRulerSetup setup(c.nMapMode, c.wUnit, c.fRatio, 200);
        CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 20});
        pRuler->SetLongValue(PROPID_UPPER_DETAIL, c.nUpper);
        pRuler->SetLongValue(PROPID_LOWER_DETAIL, c.nLower);
        CRulerCanvas canvas(400, 20);
        Paint(*pRuler, canvas);
        EXPECT_TRUE(canvas.DC()->m_texts.empty()) << c.pszCase;
        for (const auto& tick : c.ticks)
            EXPECT_EQ(tick.second ? Span(16 - tick.second, 15) : std::vector<int>(),
                      canvas.InkInColumn(tick.first, 0, 19))
                << c.pszCase << ", x " << tick.first;
        pRuler->Release();
    }
}

TEST(RulerComponent, AtAZoomWhereOneMillimetreIsFourPixelsNumbersStandEveryTenMillimetres)
{
    // The view's logical unit is 0.1 mm and the DC shows 5 logical units in
    // 2 pixels: 1 mm is 4 pixels, 5 mm 20, 10 mm 40, 100 mm 400, 1000 mm 1600.
    CRulerSetup setup(MM_LOMETRIC, UNIT_MILLIMETERS);
    CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 2000, 50});
    CRulerCanvas canvas(800, 20);
    canvas.DC()->SetMapMode(MM_ANISOTROPIC);
    canvas.DC()->SetWindowExt(5, 5);
    canvas.DC()->SetViewportExt(2, 2);
    Paint(*pRuler, canvas);

    // 100 mm ticks reach the top of the band, 10 mm ones two thirds of it,
    // 5 mm ones less; 1 mm is too fine and 1000 mm too coarse.
    EXPECT_FALSE(canvas.InkInColumn(400, 2, 5).empty());
    EXPECT_FALSE(canvas.InkInColumn(40, 8, 17).empty());
    EXPECT_TRUE(canvas.InkInColumn(40, 0, 5).empty());
    EXPECT_FALSE(canvas.InkInColumn(20, 12, 17).empty());
    EXPECT_TRUE(canvas.InkInColumn(20, 0, 9).empty());
    for (int x : {4, 64, 68})
        EXPECT_TRUE(canvas.InkInColumn(x, 0, 19).empty()) << "x " << x;

    // The numbers are drawn in pixels, 5 right of their ticks.
    ASSERT_EQ(20u, canvas.DC()->m_texts.size());
    const std::vector<std::string> texts = TextsOf(canvas);
    EXPECT_EQ((std::vector<std::string>{"0", "10", "20"}), std::vector<std::string>(texts.begin(), texts.begin() + 3));
    EXPECT_EQ("190", canvas.DC()->m_texts.back().text);
    EXPECT_EQ(5, canvas.DC()->m_texts[0].x);
    EXPECT_EQ(45, canvas.DC()->m_texts[1].x);
    EXPECT_EQ(765, canvas.DC()->m_texts.back().x);
    // The mapping is the view's again afterwards.
    EXPECT_EQ(MM_ANISOTROPIC, canvas.DC()->GetMapMode());
    EXPECT_EQ(CSize(5, 5), canvas.DC()->GetWindowExt());
    EXPECT_EQ(CSize(2, 2), canvas.DC()->GetViewportExt());
    pRuler->Release();
}

TEST(RulerComponent, WithoutRoomOnTheirLevelTheNumbersMoveToACoarserOne)
{
    // Drawn at 1 : 10, 10 mm are 10 pixels, too close for six characters;
    // 100 mm are 100 pixels.
    CRulerSetup setup(MM_LOMETRIC, UNIT_MILLIMETERS, 10.0f);
    CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 20});
    CRulerCanvas canvas(400, 20);
    Paint(*pRuler, canvas);
    EXPECT_EQ((std::vector<std::string>{"0", "100", "200", "300"}), TextsOf(canvas));
    EXPECT_EQ((std::vector<int>{5, 105, 205, 305}), XsOf(canvas));
    EXPECT_FALSE(canvas.InkInColumn(10, 0, 19).empty());

    // With the 100 mm level dropped too there is no room anywhere.
    pRuler->SetLongValue(PROPID_UPPER_DETAIL, 50);
    CRulerCanvas thin(400, 20);
    Paint(*pRuler, thin);
    EXPECT_TRUE(thin.DC()->m_texts.empty());
    EXPECT_FALSE(thin.InkInColumn(10, 0, 19).empty());
    pRuler->Release();
}

TEST(RulerComponent, AVerticalRulerWritesItsNumbersUpwardEndingFiveBelowTheirTicks)
{
    CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES);
    CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_VERTICAL, RECT{0, 0, 20, 400});
    pRuler->SetLongValue(PROPID_LOWER_DETAIL, 60); // only the inches
    CRulerCanvas canvas(30, 400);
    HGDIOBJ hFontBefore = ::GetCurrentObject(canvas.DC()->m_hDC, OBJ_FONT);
    const COLORREF crTextBefore = canvas.DC()->GetTextColor();
    Paint(*pRuler, canvas);

    // Ticks run left from x 15 across the band (x 4 to 16).
    EXPECT_EQ(Span(4, 15), canvas.InkInRow(100, 0, 29));
    EXPECT_EQ(kBandColor, canvas.Pixel(4, 150));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.Pixel(2, 150));
    EXPECT_EQ(kWhite, canvas.Pixel(25, 150));

    ASSERT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), TextsOf(canvas));
    TEXTMETRICA tm = {};
    {
        // The height of the ruler's font on the screen decides the centring.
        CFontProperties* pFont = static_cast<CFontProperties*>(pRuler->FindProperty(PROPID_FONT, FALSE));
        std::unique_ptr<CFont> font(pFont->CreateFont(nullptr));
        CRulerCanvas probe(1, 1);
        probe.DC()->SelectObject(font.get());
        probe.DC()->GetTextMetrics(&tm);
        probe.DC()->SelectStockObject(SYSTEM_FONT);
    }
    for (size_t i = 0; i < canvas.DC()->m_texts.size(); ++i) {
        const auto& text = canvas.DC()->m_texts[i];
        const int tick = static_cast<int>(i) * 100;
        EXPECT_EQ(900, text.escapement);
        EXPECT_EQ((20 - tm.tmHeight) / 2, text.x);
        EXPECT_EQ(tick + 5 + text.extent, text.y);
        if (tick > 0) {
            // Ink of the number lies between 5 below the tick and its start.
            EXPECT_EQ(0, canvas.MarkedIn(RECT{0, tick + 1, 20, tick + 5})) << tick;
            EXPECT_LT(0, canvas.MarkedIn(RECT{0, tick + 5, 20, text.y + 1})) << tick;
            EXPECT_EQ(0, canvas.MarkedIn(RECT{0, text.y + 2, 20, tick + 100})) << tick;
        }
    }
    // The turned font and the ruler's colours are gone from the DC.
    EXPECT_EQ(hFontBefore, ::GetCurrentObject(canvas.DC()->m_hDC, OBJ_FONT));
    EXPECT_EQ(crTextBefore, canvas.DC()->GetTextColor());
    pRuler->Release();
}

TEST(RulerComponent, TicksAndNumbersCountFromTheRulersZero)
{
    // A ruler made with its zero left of the DC's view still shows the
    // ticks after the zero: 70, 170 and 270 are 1, 2 and 3 inches.
    CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES);
    CRulerComponent* pRuler = NewHeld<CRulerComponent>(setup.scale.get());
    ASSERT_TRUE(pRuler->Create(RULER_HORIZONTAL, RECT{-30, 0, 400, 20}));
    pRuler->SetLongValue(PROPID_LOWER_DETAIL, 60);
    CRulerCanvas canvas(400, 20);
    Paint(*pRuler, canvas);
    EXPECT_EQ(Span(4, 15), canvas.InkInColumn(70, 0, 19));
    EXPECT_EQ(Span(4, 15), canvas.InkInColumn(370, 0, 19));
    EXPECT_TRUE(canvas.InkInColumn(100, 0, 19).empty());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), TextsOf(canvas));
    EXPECT_EQ((std::vector<int>{75, 175, 275, 375}), XsOf(canvas));
    pRuler->Release();
}

TEST(RulerComponent, OnlyThePartInsideTheClipBoxIsWalkedWhateverTheRegionsShape)
{
    // A ruler a thousand inches long: the walk covers only the box around
    // the clip region, be it two pieces or nothing at all.
    struct Case {
        const char* pszName;
        std::vector<RECT> pieces;
        std::vector<std::string> texts;
    } cases[] = {
        {"two pieces", {RECT{0, 0, 50, 20}, RECT{150, 0, 200, 20}}, {"0", "1"}},
        {"an empty region", {RECT{0, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES);
        CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 100000, 20});
        pRuler->SetLongValue(PROPID_LOWER_DETAIL, 60);
        CRulerCanvas canvas(400, 20);
        HRGN hClip = ::CreateRectRgn(0, 0, 0, 0);
        for (const RECT& piece : c.pieces) {
            HRGN hPiece = ::CreateRectRgnIndirect(&piece);
            ::CombineRgn(hClip, hClip, hPiece, RGN_OR);
            ::DeleteObject(hPiece);
        }
        ::SelectClipRgn(canvas.DC()->m_hDC, hClip);
        ::DeleteObject(hClip);
        Paint(*pRuler, canvas);
        EXPECT_EQ(c.texts, TextsOf(canvas)) << c.pszName;
        pRuler->Release();
    }
}

TEST(RulerComponent, WithoutScaleBandOrUsableLengthsItDrawsWhatItCan)
{
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    {
        // No unit scale: the background and the band only.
        CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES);
        CRulerComponent* pRuler = NewRuler(nullptr, RULER_HORIZONTAL, RECT{0, 0, 400, 20});
        CRulerCanvas canvas(400, 20);
        Paint(*pRuler, canvas);
        EXPECT_EQ(0, canvas.InkIn(RECT{0, 0, 400, 20}));
        EXPECT_TRUE(canvas.DC()->m_texts.empty());
        EXPECT_EQ(crFace, canvas.Pixel(200, 2));
        EXPECT_EQ(kBandColor, canvas.Pixel(200, 10));
        pRuler->Release();
    }
    {
        // A band of no width: no ticks, the numbers all the same.
        CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES);
        CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 8});
        CRulerCanvas canvas(400, 20);
        Paint(*pRuler, canvas);
        EXPECT_EQ(0, canvas.InkIn(RECT{0, 0, 4, 20}));
        EXPECT_TRUE(canvas.InkInColumn(100, 0, 19).empty());
        EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), TextsOf(canvas));
        pRuler->Release();
    }
    {
        // A view whose extents give no length: nothing past the band.
        CRulerSetup setup(MM_ANISOTROPIC, UNIT_INCHES);
        setup.view.m_viewportExt = SIZE{0, 0};
        CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 20});
        CRulerCanvas canvas(400, 20);
        Paint(*pRuler, canvas);
        EXPECT_EQ(0, canvas.InkIn(RECT{0, 0, 400, 20}));
        EXPECT_TRUE(canvas.DC()->m_texts.empty());
        EXPECT_EQ(kBandColor, canvas.Pixel(200, 10));
        pRuler->Release();
    }
    {
        // Ten million inches to the inch and no lower detail: the first
        // level's ticks fall on every pixel, and drawing them ends.
        CRulerSetup setup(MM_LOENGLISH, UNIT_INCHES, 1.0e7f, 72);
        CRulerComponent* pRuler = NewRuler(setup.scale.get(), RULER_HORIZONTAL, RECT{0, 0, 400, 20});
        pRuler->SetLongValue(PROPID_LOWER_DETAIL, -1);
        CRulerCanvas canvas(400, 20);
        Paint(*pRuler, canvas);
        EXPECT_EQ(Span(0, 399), canvas.InkInRow(15, 0, 399));
        EXPECT_EQ(Span(0, 399), canvas.InkInRow(4, 0, 399));
        pRuler->Release();
    }
}

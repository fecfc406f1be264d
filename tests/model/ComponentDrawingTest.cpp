// Drawing components into a DIB: visibility, the tracking outline, shadows
// and the device-size update.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "ComponentTestSupport.h"
#include "DibCanvas.h"
#include "framework/Rgn.h"
#include "model/DrawingBand.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/LineProperties.h"
#include "model/OwnGroup.h"
#include "model/PropertyIds.h"

namespace {

// A shape with a black outline of the given width in logical units.
CTestShape* NewOutlinedShape(const RECT& frame, int nWidth = 1)
{
    CTestShape* pShape = NewHeld<CTestShape>(frame);
    CLineProperties line;
    line.SetLogicalWidth(nWidth);
    pShape->AddProperty(&line);
    return pShape;
}

int CountPixels(const CDibCanvas& canvas, int width, int height, COLORREF colour)
{
    int nCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            nCount += canvas.Pixel(x, y) == colour ? 1 : 0;
    }
    return nCount;
}

// The root drawn whole into the canvas through a band of its top 20 rows,
// widened by 5 pixels.
void DrawInTopBand(CComponent* pRoot, CDibCanvas& canvas)
{
    CRgn clip;
    clip.CreateRectRgn(0, 0, 80, 20);
    canvas.DC()->SelectClipRgn(&clip);
    CDrawingBand band(pRoot, canvas.DC(), 5);
    canvas.DC()->SelectClipRgn(nullptr);
    pRoot->GetGraphicInterface()->Draw(canvas.DC());
}

// Maps one logical unit to nViewport / nWindow device pixels.
void Scale(CDC* pDC, int nWindow, int nViewport)
{
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(nWindow, nWindow);
    pDC->SetViewportExt(nViewport, nViewport);
}

// A font and a line of their own (24 and 6 points unless given).
void AddFontAndLine(CComponent* pComponent, LONG nFontPoints = 24, LONG nLinePoints = 6)
{
    CFontProperties font;
    font.SetSize(nFontPoints);
    pComponent->AddProperty(&font);
    CLineProperties line;
    line.SetWidth(nLinePoints);
    pComponent->AddProperty(&line);
}

} // namespace

TEST(ComponentDrawing, ATrackingOutlineDrawnTwiceRestoresThePixels)
{
    CDibCanvas canvas(80, 80);
    for (int y = 0; y < 80; y += 3)
        ::SetPixel(canvas.DC()->GetSafeHdc(), y, y, RGB(200, 30, 90));
    const std::vector<DWORD> before = canvas.Pixels();
    CTestShape* pShape = NewOutlinedShape(RECT{10, 10, 60, 50}, 5);

    pShape->DrawTrackingOutline(canvas.DC());
    EXPECT_FALSE(pShape->GetTrackingFlag());
    const std::vector<DWORD> once = canvas.Pixels();
    EXPECT_NE(before, once);
    // No fill: the inside is untouched.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(35, 30));
    pShape->DrawTrackingOutline(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());
    pShape->Release();
}

// The outline of a shape with a part draws the same pixels as the two drawn
// one after the other, and gives the DC back as it found it, whatever mix
// the DC had before.
TEST(ComponentDrawing, ATrackingOutlineOfNestedPartsMatchesThePartsDrawnAlone)
{
    for (const int nMix : {R2_COPYPEN, R2_NOTXORPEN}) {
        CDibCanvas nested(80, 80), alone(80, 80);
        CTestShape* pOuter = NewOutlinedShape(RECT{10, 10, 60, 50}, 3);
        CTestShape* pInner = NewOutlinedShape(RECT{20, 20, 40, 40});
        pInner->SetLongValue(PROPID_SHADOW_XOFFSET, 4);
        pOuter->AppendChild(pInner);
        CTestShape* pOuterAlone = NewOutlinedShape(RECT{10, 10, 60, 50}, 3);
        CTestShape* pInnerAlone = NewOutlinedShape(RECT{20, 20, 40, 40});

        const HDC hdc = nested.DC()->GetSafeHdc();
        ::SetROP2(hdc, nMix);
        ::SetROP2(alone.DC()->GetSafeHdc(), nMix);
        const HGDIOBJ hPen = ::GetCurrentObject(hdc, OBJ_PEN);
        const HGDIOBJ hBrush = ::GetCurrentObject(hdc, OBJ_BRUSH);
        const int nBkMode = ::GetBkMode(hdc);

        pOuter->DrawTrackingOutline(nested.DC());
        pOuterAlone->DrawTrackingOutline(alone.DC());
        pInnerAlone->DrawTrackingOutline(alone.DC());
        EXPECT_EQ(alone.Pixels(), nested.Pixels()) << nMix;
        EXPECT_EQ(hPen, ::GetCurrentObject(hdc, OBJ_PEN));
        EXPECT_EQ(hBrush, ::GetCurrentObject(hdc, OBJ_BRUSH));
        EXPECT_EQ(nMix, ::GetROP2(hdc));
        EXPECT_EQ(nBkMode, ::GetBkMode(hdc));
        EXPECT_FALSE(pInner->GetTrackingFlag());

        pInnerAlone->Release();
        pOuterAlone->Release();
        pInner->Release();
        pOuter->Release();
    }
}

TEST(ComponentDrawing, OnlyVisibleComponentsOnADrawnLayerPaint)
{
    CDibCanvas canvas(80, 80);
    CTestShape* pShape = NewOutlinedShape(RECT{10, 10, 60, 50});
    pShape->SetLongValue(PROPID_SHADOW_XOFFSET, 4);
    const std::vector<DWORD> blank = canvas.Pixels();

    pShape->SetColorValue(PROPID_LAYER_FLAGS, LAYERFLAG_PRINT); // printed, not drawn
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(blank, canvas.Pixels());

    pShape->SetColorValue(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT);
    pShape->SetLongValue(PROPID_VISIBLE, 0);
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(blank, canvas.Pixels());

    pShape->SetLongValue(PROPID_VISIBLE, 1);
    HGDIOBJ hPenBefore = ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_PEN);
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 30));
    // The device context is given back as it was.
    EXPECT_EQ(hPenBefore, ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_PEN));
    pShape->Release();
}

// A damaged file can put a group of another class under an id: the drawing
// never takes it for the id's own group, and the right class is found.
TEST(ComponentDrawing, AGroupOfAnotherClassUnderAnIdIsNotTakenForItsOwn)
{
    CTestShape* pShape = NewHeld<CTestShape>(RECT{10, 10, 50, 40});
    CFillProperties misplaced(PROPID_LINE);
    misplaced.SetFillColor(RGB(255, 0, 0));
    pShape->AddProperty(&misplaced);
    CFillProperties fill(PROPID_FILL);
    pShape->AddProperty(&fill);
    EXPECT_EQ(nullptr, OwnGroup<CLineProperties>(*pShape, PROPID_LINE));
    EXPECT_NE(nullptr, OwnGroup<CFillProperties>(*pShape, PROPID_LINE));
    EXPECT_NE(nullptr, OwnGroup<CFillProperties>(*pShape, PROPID_FILL));
    EXPECT_EQ(nullptr, OwnGroup<CFontProperties>(*pShape, PROPID_FONT));
    // Drawn with the DC's own black pen, as without a Line group.
    CDibCanvas canvas(60, 60);
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, 10));
    pShape->Release();
}

TEST(ComponentDrawing, ShadowsNeedAnOffsetAndUseTheShadowColour)
{
    CDibCanvas canvas(80, 80);
    CTestShape* pShape = NewOutlinedShape(RECT{10, 10, 60, 50});
    EXPECT_FALSE(pShape->HasShadow()); // offsets 0
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(0, CountPixels(canvas, 80, 80, RGB(0xC0, 0xC0, 0xC0)));

    pShape->SetLongValue(PROPID_SHADOW_YOFFSET, 3);
    EXPECT_TRUE(pShape->HasShadow());
    pShape->SetTrackingFlag(TRUE);
    EXPECT_FALSE(pShape->HasShadow());
    pShape->SetTrackingFlag(FALSE);

    // The base draws the shadow in place: the outline in the shadow colour.
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), canvas.Pixel(10, 30));
    pShape->SetColorValue(PROPID_SHADOW_COLOR, RGB(0, 0, 255));
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(10, 30));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(35, 30)); // no Fill group: no brush

    // With a Fill group the inside takes the shadow colour too, unless the
    // fill is hollow.
    CFillProperties fill;
    pShape->AddProperty(&fill);
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(35, 30));
    canvas.Fill(RGB(255, 255, 255));
    pShape->SetLongValue(PROPID_FILL_STYLE, 1);
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(35, 30));
    pShape->Release();
}

TEST(ComponentDrawing, AShadowPenOfUnsetWidthIsOneUnitWide)
{
    CDibCanvas canvas(40, 40);
    CTestShape* pShape = NewHeld<CTestShape>(RECT{5, 5, 30, 30});
    CLineProperties line;
    line.SetWidth(0);
    line.SetLongValue(PROPID_LINE_WIDTH - PROPID_LINE, -1);
    pShape->AddProperty(&line);
    ASSERT_EQ(-1, LongOf(*pShape, PROPID_LINE_WIDTH));

    pShape->SelectShadowObjects(canvas.DC());
    HGDIOBJ hPen = ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_PEN);
    EXTLOGPEN pen = {};
    LOGPEN plain = {};
    if (::GetObjectType(hPen) == OBJ_EXTPEN) {
        ASSERT_NE(0, ::GetObjectA(hPen, sizeof(pen), &pen));
        EXPECT_EQ(1u, pen.elpWidth);
        EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), pen.elpColor);
    } else {
        ASSERT_NE(0, ::GetObjectA(hPen, sizeof(plain), &plain));
        EXPECT_EQ(1, plain.lopnWidth.x);
    }
    pShape->RestoreDC(canvas.DC());
    pShape->Release();
}

TEST(ComponentDrawing, DeviceSizesFollowTheDrawingContext)
{
    CDibCanvas canvas(10, 10);
    CDC* pDC = canvas.DC();
    Scale(pDC, 1, 3);

    CComponent* pParent = NewHeld<CComponent>();
    CTestShape* pChild = new CTestShape(RECT{0, 0, 10, 10});
    pParent->AppendChild(pChild);
    AddFontAndLine(pChild);
    CProperty* pFontBefore = pChild->FindProperty(PROPID_FONT, FALSE);

    pParent->UpdateDeviceSizes(pDC);
    EXPECT_NE(pFontBefore, pChild->FindProperty(PROPID_FONT, FALSE));
    EXPECT_EQ(PointsToLogical(24, pDC, TRUE), LongOf(*pChild, PROPID_FONT_HEIGHT));
    EXPECT_EQ(PointsToLogical(6, pDC, TRUE), LongOf(*pChild, PROPID_LINE_WIDTH));
    EXPECT_EQ(24, LongOf(*pChild, PROPID_FONT_SIZE));
    pParent->Release();
}

// One walk down a tree asks the DC once per point size: components of
// several sizes, a size shared by a font and a line, and one nested deeper
// each get their own size's height.
TEST(ComponentDrawing, EveryComponentOfATreeIsSizedForItsOwnPointSizes)
{
    CDibCanvas canvas(10, 10);
    CDC* pDC = canvas.DC();
    Scale(pDC, 1, 3);
    const struct {
        LONG nFont, nLine;
    } sizes[] = {{24, 6}, {10, 2}, {8, 8}, {24, 1}};
    CComponent* pParent = NewHeld<CComponent>();
    CComponent* pInner = new CComponent;
    pParent->AppendChild(pInner);
    std::vector<CTestShape*> shapes;
    for (const auto& size : sizes) {
        shapes.push_back(new CTestShape(RECT{0, 0, 10, 10}));
        AddFontAndLine(shapes.back(), size.nFont, size.nLine);
        // The last one stands a level deeper.
        (shapes.size() < 4 ? pParent : pInner)->AppendChild(shapes.back());
    }
    pParent->UpdateDeviceSizes(pDC);
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shape " << i);
        EXPECT_EQ(PointsToLogical(sizes[i].nFont, pDC, TRUE), LongOf(*shapes[i], PROPID_FONT_HEIGHT));
        EXPECT_EQ(PointsToLogical(sizes[i].nLine, pDC, TRUE), LongOf(*shapes[i], PROPID_LINE_WIDTH));
    }
    pParent->Release();
}

// The layout skips groups already sized for the DC: the test of "already
// sized" must agree with what the setters would do, on any DC.
TEST(ComponentDrawing, AGroupIsSizedForADcExactlyWhenItsSetterWouldChangeNothing)
{
    CDibCanvas zoomed(10, 10), plain(10, 10), distant(10, 10);
    Scale(zoomed.DC(), 1, 3);
    // So far out that a wide line passes the bound of logical widths.
    Scale(distant.DC(), 1000, 1);
    CDC* const dcs[] = {nullptr, zoomed.DC(), plain.DC(), distant.DC()};
    for (CDC* pSizedFor : dcs) {
        for (CDC* pDC : dcs) {
            for (LONG nPoints : {0L, 1L, 2L, 8L, 9L, 24L}) {
                SCOPED_TRACE(testing::Message() << "points " << nPoints);
                CFontProperties font;
                font.SetSize(24, pSizedFor);
                CFontProperties resized(font);
                resized.SetSize(nPoints, pDC);
                EXPECT_EQ(bool(resized.IsEqual(&font)), font.HasSize(nPoints, pDC));

                CLineProperties line;
                line.SetWidth(8, pSizedFor);
                CLineProperties rewidened(line);
                rewidened.SetWidth(nPoints, pDC);
                EXPECT_EQ(bool(rewidened.IsEqual(&line)), line.HasWidth(nPoints, pDC));
            }
        }
    }
}

// Laid out again for another scale, the sizes follow; for the same scale
// they stay.
TEST(ComponentDrawing, DeviceSizesFollowAChangeOfScaleOnlyWhenThereIsOne)
{
    CDibCanvas zoomed(10, 10), plain(10, 10);
    Scale(zoomed.DC(), 1, 3);
    CTestShape* pShape = NewHeld<CTestShape>(RECT{0, 0, 10, 10});
    AddFontAndLine(pShape);

    for (CDC* pDC : {zoomed.DC(), zoomed.DC(), plain.DC(), zoomed.DC()}) {
        pShape->UpdateDeviceSizes(pDC);
        EXPECT_EQ(PointsToLogical(24, pDC, TRUE), LongOf(*pShape, PROPID_FONT_HEIGHT));
        EXPECT_EQ(PointsToLogical(6, pDC, TRUE), LongOf(*pShape, PROPID_LINE_WIDTH));
        EXPECT_EQ(24, LongOf(*pShape, PROPID_FONT_SIZE));
        const auto* pLine = dynamic_cast<CLineProperties*>(pShape->FindProperty(PROPID_LINE, FALSE));
        ASSERT_TRUE(pLine);
        EXPECT_EQ(6, pLine->GetPointWidth());
    }
    pShape->Release();
}

TEST(ComponentDrawing, AGradientIsPaintedOnlyInsideTheOutline)
{
    CDibCanvas canvas(80, 80);
    CTestShape* pShape = NewOutlinedShape(RECT{0, 0, 40, 40});
    CFillProperties fill;
    fill.SetFillColor(RGB(255, 0, 0));
    fill.SetBackgroundColor(RGB(0, 0, 255));
    fill.SetFillHatch(37);
    pShape->AddProperty(&fill);
    // A square turned by 45 degrees: its bounding box has empty corners.
    pShape->Rotate(450, 20.0f, 20.0f, 40, 40);
    pShape->Translate(20, 20);

    pShape->GetGraphicInterface()->Draw(canvas.DC());
    const COLORREF centre = canvas.Pixel(40, 40);
    EXPECT_NE(RGB(255, 255, 255), centre);
    EXPECT_EQ(0, GetGValue(centre));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(15, 15));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(65, 65));
    // The clip region is given back with the device context.
    CRgn probe;
    probe.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, ::GetClipRgn(canvas.DC()->GetSafeHdc(), static_cast<HRGN>(probe.GetSafeHandle())));
    pShape->Release();
}

// A band of rows leaves out the children that lie wholly outside it, widened
// by its margin; a child with a shadow, a band made for another component or
// DC, and drawing after the band is gone draw every child. The canvas is
// whole, so a child left out shows as white where it would have been.
TEST(ComponentDrawing, ABandDrawsTheChildrenThatReachIntoIt)
{
    CDibCanvas canvas(80, 100), other(80, 100);
    CComponent* pRoot = NewHeld<CComponent>();
    const RECT frames[] = {{10, 2, 30, 12}, {10, 24, 30, 34}, {10, 60, 30, 70}, {40, 60, 60, 70}};
    for (const RECT& frame : frames) {
        CTestShape* pShape = NewOutlinedShape(frame);
        pRoot->AppendChild(pShape);
        pShape->Release();
    }
    pRoot->GetChild(3)->SetLongValue(PROPID_SHADOW_XOFFSET, 2);
    pRoot->UpdateBounds(nullptr, FALSE);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    auto drawn = [&](CDibCanvas& c, int nChild) {
        return c.Pixel(frames[nChild].left, frames[nChild].top + 5) == black;
    };

    {
        CRgn clip;
        clip.CreateRectRgn(0, 0, 80, 20);
        canvas.DC()->SelectClipRgn(&clip);
        CDrawingBand band(pRoot, canvas.DC(), 5);
        canvas.DC()->SelectClipRgn(nullptr);
        EXPECT_EQ(CDrawingBand::For(pRoot, canvas.DC()), &band);
        EXPECT_EQ(CDrawingBand::For(pRoot->GetChild(0), canvas.DC()), nullptr);
        EXPECT_EQ(CDrawingBand::For(pRoot, other.DC()), nullptr);
        pRoot->GetGraphicInterface()->Draw(canvas.DC());
        pRoot->GetGraphicInterface()->Draw(other.DC());
    }
    EXPECT_TRUE(drawn(canvas, 0));  // inside
    EXPECT_TRUE(drawn(canvas, 1));  // within the margin
    EXPECT_FALSE(drawn(canvas, 2)); // below
    EXPECT_EQ(canvas.Pixel(20, 65), white);
    EXPECT_TRUE(drawn(canvas, 3)); // below, with a shadow
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(drawn(other, i)) << i;

    EXPECT_EQ(CDrawingBand::For(pRoot, canvas.DC()), nullptr);
    pRoot->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_TRUE(drawn(canvas, 2));
    pRoot->Release();
}

// The band finds its children through the bounds tree kept over them; a
// change made after the tree was last brought up to date must not leave a
// child out. In each case the second child starts below the band, and the
// change brings it (or, for the list, the first child) into the drawing.
TEST(ComponentDrawing, ABandSeesChangesMadeSinceTheTreeWasBuilt)
{
    const RECT inBand = {10, 2, 30, 12}, below = {40, 60, 60, 70}, moved = {40, 4, 60, 14};
    struct SCase {
        const char* pszChange;
        void (*change)(CComponent* pRoot);
        RECT rcExpected;
    } const cases[] = {
        {"a recalculation that tells no one",
         [](CComponent* pRoot) {
             CTestShape* pShape = static_cast<CTestShape*>(pRoot->GetChild(1));
             pShape->m_rcFrame = RECT{40, 4, 60, 14};
             pShape->UpdateBounds(nullptr, FALSE);
         },
         moved},
        {"a move of the bounds rectangle alone",
         [](CComponent* pRoot) {
             CTestShape* pShape = static_cast<CTestShape*>(pRoot->GetChild(1));
             pShape->m_rcFrame = RECT{40, 4, 60, 14};
             POINT ignored;
             pShape->GetBoundsInterface()->Offset(&ignored, 0, 4 - 60);
         },
         moved},
        {"a shadow", [](CComponent* pRoot) { pRoot->GetChild(1)->SetLongValue(PROPID_SHADOW_XOFFSET, 2); }, below},
        {"an order changed in the list itself",
         [](CComponent* pRoot) {
             CComponentList* pList = pRoot->GetChildArray();
             std::swap((*pList)[0], (*pList)[1]);
             pRoot->RenumberChildren(0);
         },
         inBand},
    };
    for (const SCase& c : cases) {
        CComponent* pRoot = NewHeld<CComponent>();
        for (const RECT& frame : {inBand, below}) {
            CTestShape* pShape = NewOutlinedShape(frame);
            pRoot->AppendChild(pShape);
            pShape->Release();
        }
        pRoot->UpdateBounds(nullptr, FALSE);
        CDibCanvas before(80, 100), after(80, 100);
        DrawInTopBand(pRoot, before);
        if (!EqualRect(&c.rcExpected, &inBand)) {
            EXPECT_NE(before.Pixel(c.rcExpected.left, c.rcExpected.top + 5), RGB(0, 0, 0)) << c.pszChange;
        }
        c.change(pRoot);
        DrawInTopBand(pRoot, after);
        EXPECT_EQ(after.Pixel(c.rcExpected.left, c.rcExpected.top + 5), RGB(0, 0, 0)) << c.pszChange;
        pRoot->Release();
    }
}

// A parent class may leave out the recalculation when a child tells it that
// its bounds changed (the diagram does); its band still finds the child.
TEST(ComponentDrawing, ABandFindsAChildThatToldAParentWhichIgnoredIt)
{
    class CIgnoringParent : public CComponent {
    public:
        void OnChildBoundsChanged(CComponent*) override {}
    };
    CComponent* pRoot = NewHeld<CIgnoringParent>();
    CComponent* pGroup = new CComponent;
    CTestShape* pShape = NewOutlinedShape(RECT{40, 60, 60, 70});
    pGroup->AppendChild(pShape);
    pRoot->AppendChild(pGroup);
    pShape->Release();
    pRoot->UpdateBounds(nullptr, FALSE);
    CDibCanvas before(80, 100), after(80, 100);
    DrawInTopBand(pRoot, before);
    EXPECT_NE(before.Pixel(40, 9), RGB(0, 0, 0));
    pShape->m_rcFrame = RECT{40, 4, 60, 14};
    pShape->UpdateBounds(nullptr, TRUE);
    DrawInTopBand(pRoot, after);
    EXPECT_EQ(after.Pixel(40, 9), RGB(0, 0, 0));
    pRoot->Release();
}

// Many children share the leaves of the bounds tree a few at a time: a band
// over a grid of them draws exactly the rows it meets, the last leaf only
// partly filled, and follows a child that moves from the last rows into the
// band, or out of it, after the tree was built.
TEST(ComponentDrawing, ABandOverManyChildrenDrawsTheRowsItMeets)
{
    const int kColumns = 5, kRows = 8, kCount = kColumns * kRows - 3;
    auto frame = [](int i) {
        const int x = (i % kColumns) * 16 + 2, y = (i / kColumns) * 12 + 2;
        return RECT{x, y, x + 10, y + 6};
    };
    auto drawn = [](CDibCanvas& c, const RECT& rc) { return c.Pixel(rc.left, rc.top + 3) == RGB(0, 0, 0); };
    CComponent* pRoot = NewHeld<CComponent>();
    for (int i = 0; i < kCount; ++i) {
        CTestShape* pShape = NewOutlinedShape(frame(i));
        pRoot->AppendChild(pShape);
        pShape->Release();
    }
    pRoot->UpdateBounds(nullptr, FALSE);
    CDibCanvas first(100, 110);
    DrawInTopBand(pRoot, first);
    // The band and its margin reach y = 25: rows 0 and 1.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(drawn(first, frame(i)), i < 2 * kColumns) << "child " << i;

    CTestShape* pLast = static_cast<CTestShape*>(pRoot->GetChild(kCount - 1));
    pLast->m_rcFrame = RECT{82, 4, 92, 10};
    pLast->UpdateBounds(nullptr, TRUE);
    CTestShape* pFirst = static_cast<CTestShape*>(pRoot->GetChild(0));
    pFirst->m_rcFrame = frame(kCount - 1);
    pFirst->UpdateBounds(nullptr, TRUE);
    CDibCanvas second(100, 110);
    DrawInTopBand(pRoot, second);
    EXPECT_TRUE(drawn(second, RECT{82, 4, 92, 10}));
    EXPECT_FALSE(drawn(second, frame(0)));
    EXPECT_FALSE(drawn(second, frame(kCount - 1)));
    for (int i = 1; i < kCount - 1; ++i)
        EXPECT_EQ(drawn(second, frame(i)), i < 2 * kColumns) << "child " << i;
    pRoot->Release();
}

TEST(ComponentDrawing, WorkerThreadsDrawWithStateOfTheirOwnAndEnd)
{
    // Each thread that draws makes its own transform stack and drawing
    // passes; they go when it ends, and the next thread starts afresh.
    CTestShape* pShape = NewOutlinedShape(RECT{10, 10, 60, 50});
    CDibCanvas here(80, 80);
    pShape->GetGraphicInterface()->Draw(here.DC());
    const std::vector<DWORD> expected = here.Pixels();
    for (int i = 0; i < 3; ++i) {
        std::vector<DWORD> drawn;
        std::thread worker([&] {
            CDibCanvas canvas(80, 80);
            pShape->GetGraphicInterface()->Draw(canvas.DC());
            drawn = canvas.Pixels();
        });
        worker.join();
        EXPECT_EQ(expected, drawn) << "thread " << i;
    }
    // This thread's state outlived the workers'.
    CDibCanvas again(80, 80);
    pShape->GetGraphicInterface()->Draw(again.DC());
    EXPECT_EQ(expected, again.Pixels());
    pShape->Release();
}

// Ellipses: creation in a rectangle, the thirteen arc points in single
// precision rounded half away from zero, the path drawn from them with its
// shadow (and as a polygon into metafiles), the outline and bounds, the
// moves that take all thirteen vertices, and the class level of the archive.
#include <cstdlib>

#include <gtest/gtest.h>

#include "CurvedShapeTestSupport.h"
#include "MetafileRecords.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/EllipseComponent.h"
#include "common/TestColors.h"

namespace {


CEllipseComponent* NewEllipse(const RECT& rect)
{
    CEllipseComponent* pEllipse = NewHeld<CEllipseComponent>();
    EXPECT_TRUE(pEllipse->Create(rect));
    return pEllipse;
}

std::vector<POINT> DevicePointsAfterPrepare(CEllipseComponent& ellipse)
{
    CDibCanvas canvas(10, 10);
    ellipse.PushTransform();
    ellipse.GetGraphicInterface()->PrepareDC(canvas.DC());
    ellipse.GetGraphicInterface()->RestoreDC(canvas.DC());
    ellipse.PopTransform();
    return std::vector<POINT>(ellipse.GetDevicePoints(), ellipse.GetDevicePoints() + 13);
}

} // namespace

TEST(EllipseComponent, CreateHoldsTheFrameInThirteenVertices)
{
    CEllipseComponent* pEllipse = NewEllipse(RECT{0, 0, 200, 100});
    const std::vector<POINT> vertices = VerticesOf(*pEllipse);
    ASSERT_EQ(13u, vertices.size());
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {200, 0}, {200, 100}, {0, 100}}),
              std::vector<POINT>(vertices.begin(), vertices.begin() + 4));
    EXPECT_EQ((RECT{0, 0, 200, 100}), pEllipse->GetBoundsRect());
    CString type;
    pEllipse->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Ellipse", type);
    EXPECT_NE(nullptr, pEllipse->FindProperty(PROPID_LINE, FALSE));
    EXPECT_NE(nullptr, pEllipse->FindProperty(PROPID_FILL, FALSE));
    EXPECT_TRUE(pEllipse->IsClosedShape());
    EXPECT_FALSE(pEllipse->IsLayerUnlocked());
    EXPECT_EQ(CShapeComponent::GetClassDescriptorMap().GetCount(), pEllipse->GetPropertyCount());

    // An offset moves all thirteen together.
    EXPECT_EQ(13, pEllipse->OffsetVertices(5, -5));
    std::vector<POINT> moved = vertices;
    for (POINT& point : moved)
        point = POINT{point.x + 5, point.y - 5};
    EXPECT_EQ(moved, VerticesOf(*pEllipse));
    pEllipse->Release();
}

TEST(EllipseComponent, TheArcPointsAreRoundedHalfAwayFromZero)
{
    // In (0, 0, 200, 100): P0 at (170.71, 85.36), P1 at (209.76, 65.82),
    // P3 at (170.71, 14.64), P4 at (131.65, -4.88).
    CEllipseComponent* pEllipse = NewEllipse(RECT{0, 0, 200, 100});
    const std::vector<POINT> expected = {{171, 85}, {210, 66}, {210, 34}, {171, 15}, {132, -5},  {68, -5}, {29, 15},
                                         {-10, 34}, {-10, 66}, {29, 85},  {68, 105}, {132, 105}, {171, 85}};
    EXPECT_EQ(expected, DevicePointsAfterPrepare(*pEllipse));

    // Mirrored about the origin, the halves round away from zero too.
    CEllipseComponent* pMirrored = NewEllipse(RECT{-200, -100, 0, 0});
    std::vector<POINT> mirrored = DevicePointsAfterPrepare(*pMirrored);
    EXPECT_EQ((POINT{-29, -15}), mirrored[0]);
    EXPECT_EQ((POINT{-210, -34}), mirrored[8]); // (-209.76, -34.17)
    pMirrored->Release();

    // Through the own transform, in floating point.
    CTransform* pScale = new CTransform;
    pScale->Scale(0.5f, 0.5f);
    pEllipse->SetTransform(pScale);
    EXPECT_EQ((POINT{85, 43}), DevicePointsAfterPrepare(*pEllipse)[0]); // (85.36, 42.68)
    pEllipse->Release();
}

TEST(EllipseComponent, ItsOutlinePassesThroughTheMiddlesOfTheFrameSides)
{
    CEllipseComponent* pEllipse = NewEllipse(RECT{0, 0, 200, 100});
    const COutline* pOutline = pEllipse->GetOutline();
    ASSERT_EQ(1, pOutline->GetPolygonCount());
    for (POINT inside : {POINT{1, 50}, POINT{100, 1}, POINT{199, 50}, POINT{100, 99}, POINT{100, 50}})
        EXPECT_TRUE(pOutline->HitTest(inside.x, inside.y, 0)) << inside;
    for (POINT outside : {POINT{-2, 50}, POINT{100, -2}, POINT{202, 50}, POINT{100, 102}, POINT{10, 10}})
        EXPECT_FALSE(pOutline->HitTest(outside.x, outside.y, 0)) << outside;

    // The bounds: the same curve under the own transform.
    CTransform* pMove = new CTransform;
    pMove->Translate(50, 20);
    pEllipse->SetTransform(pMove);
    COutline extent;
    pEllipse->GetBounds(&extent);
    const RECT rc = extent.GetBounds();
    EXPECT_LE(std::abs(rc.left - 50), 1);
    EXPECT_LE(std::abs(rc.top - 20), 1);
    EXPECT_LE(std::abs(rc.right - 250), 1);
    EXPECT_LE(std::abs(rc.bottom - 120), 1);
    pEllipse->Release();
}

TEST(EllipseComponent, ItDrawsItsPathAndShadowAndAPolygonIntoMetafiles)
{
    CDibCanvas canvas(120, 80);
    CEllipseComponent* pEllipse = NewEllipse(RECT{0, 0, 100, 60});
    PaintSolid(*pEllipse, kRed, true);
    CTransform* pMove = new CTransform;
    pMove->Translate(10, 10);
    pEllipse->SetTransform(pMove);
    pEllipse->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(60, 40));
    EXPECT_EQ(kRed, canvas.Pixel(12, 40));
    EXPECT_EQ(kRed, canvas.Pixel(60, 11));
    EXPECT_EQ(kWhite, canvas.Pixel(15, 15)); // the frame's corner
    EXPECT_EQ(kWhite, canvas.Pixel(105, 65));

    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(6);
    shadow.SetYOffset(4);
    shadow.SetShadowColor(kGreen);
    pEllipse->PutProperty(&shadow);
    canvas.Fill(kWhite);
    pEllipse->DrawShadow(canvas.DC());
    EXPECT_EQ(kGreen, canvas.Pixel(66, 44));
    EXPECT_EQ(kGreen, canvas.Pixel(66, 15));
    EXPECT_EQ(kWhite, canvas.Pixel(66, 12));
    EXPECT_EQ(kWhite, canvas.Pixel(21, 19));
    EXPECT_EQ(1, canvas.DC()->SaveDC());
    canvas.DC()->RestoreDC(-1);

    std::map<DWORD, int> counts = RecordComponent(*pEllipse);
    EXPECT_EQ(0, BezierRecords(counts));
    EXPECT_EQ(1, PolygonRecords(counts));
    pEllipse->Release();
}

// The gradient is clipped to the flattened outline, tens of thousands of
// points on an ellipse millions of units tall: GDI took seconds to build
// that region, row by row, though only a few rows show.
TEST(EllipseComponent, AGradientInAFarReachingEllipseIsPaintedInBoundedTime)
{
    CDibCanvas canvas(80, 60);
    CEllipseComponent* pEllipse = NewEllipse(RECT{-20000000, -20000000, 20000000, 20000000});
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(kRed);
    fill.SetBackgroundColor(RGB(0, 0, 255));
    fill.SetFillHatch(CFillProperties::HatchVerticalGradient);
    pEllipse->PutProperty(&fill);

    const DWORD dwStart = ::GetTickCount();
    pEllipse->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_LT(::GetTickCount() - dwStart, 1000u);
    // The middle band of the gradient covers the view.
    for (const POINT& p : {POINT{0, 0}, POINT{79, 59}}) {
        const COLORREF colour = canvas.Pixel(p.x, p.y);
        EXPECT_GT(GetRValue(colour), 0) << p.x;
        EXPECT_GT(GetBValue(colour), 0) << p.x;
        EXPECT_EQ(0, GetGValue(colour)) << p.x;
    }
    pEllipse->Release();
}

TEST(EllipseComponent, AStoredEllipseOfFewerThanFourVerticesHasNoArcs)
{
    // Three vertices (a damaged file): nothing is drawn, hit or bounded; four
    // are enough for all thirteen arc points.
    for (int nCount : {0, 3, 4}) {
        CEllipseComponent* pEllipse = NewHeld<CEllipseComponent>();
        const POINT corners[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        pEllipse->SetVertexPoints(corners, nCount);
        PaintSolid(*pEllipse, kRed, true);
        pEllipse->UpdateBounds(nullptr, FALSE);
        CDibCanvas canvas(50, 40);
        pEllipse->GetGraphicInterface()->Draw(canvas.DC());
        pEllipse->DrawShadow(canvas.DC());
        COutline extent;
        pEllipse->GetBounds(&extent);
        const bool bArcs = nCount == 4;
        EXPECT_EQ(bArcs, canvas.Pixel(20, 15) == kRed) << nCount;
        EXPECT_EQ(bArcs ? 1 : 0, pEllipse->GetOutline()->GetPolygonCount()) << nCount;
        EXPECT_EQ(bArcs ? 1 : 0, extent.GetPolygonCount()) << nCount;
        pEllipse->Release();
    }
}

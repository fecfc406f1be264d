// Closed curves: creation with their Fill group, the closed path drawn with a
// straight closing line only where the ends differ, the clip to that path,
// the outline whose control polygon a locked layer hides, the bounds, and
// the class levels of the archive.
#include <cstdlib>

#include <gtest/gtest.h>

#include "CurvedShapeTestSupport.h"
#include "MetafileRecords.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/ClosedCurveComponent.h"
#include "common/TestColors.h"

namespace {


CClosedCurveComponent* NewClosedCurve(std::initializer_list<POINT> points)
{
    CPointArray array;
    for (const POINT& point : points)
        array.Add(point);
    CClosedCurveComponent* pCurve = NewHeld<CClosedCurveComponent>();
    EXPECT_TRUE(pCurve->Create(&array));
    return pCurve;
}

// The arch from (10, 50) over y = 20 to (90, 50), closed along y = 50.
CClosedCurveComponent* NewArch() { return NewClosedCurve({{10, 50}, {10, 10}, {90, 10}, {90, 50}}); }

} // namespace

TEST(ClosedCurveComponent, CreateAddsAFillGroupAndItsTypeName)
{
    CClosedCurveComponent* pCurve =
        NewClosedCurve({{0, 0}, {10, 0}, {20, 10}, {20, 20}, {10, 30}, {0, 30}, {0, 0}, {5, 5}});
    EXPECT_EQ(7, pCurve->GetVertexCount());
    CString type;
    pCurve->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Closed Curve", type);
    EXPECT_NE(nullptr, pCurve->FindProperty(PROPID_LINE, FALSE));
    EXPECT_NE(nullptr, pCurve->FindProperty(PROPID_FILL, FALSE));
    EXPECT_TRUE(pCurve->IsClosedShape());
    EXPECT_TRUE(pCurve->IsKindOf(RUNTIME_CLASS(CCurveComponent)));
    EXPECT_EQ(CCurveComponent::GetClassDescriptorMap().GetCount(), pCurve->GetPropertyCount());
    // Vertex editing is offered unless its layer is locked; it has no line ends.
    EXPECT_TRUE(pCurve->IsLayerUnlocked());
    pCurve->SetColorValue(PROPID_LAYER_FLAGS, LAYERFLAG_LOCK | LAYERFLAG_VISIBLE);
    EXPECT_FALSE(pCurve->IsLayerUnlocked());
    pCurve->SetTargetEndpoint(3);
    EXPECT_EQ(nullptr, pCurve->GetTargetLineEnd());
    pCurve->Release();

    CClosedCurveComponent* pEmpty = NewHeld<CClosedCurveComponent>();
    EXPECT_FALSE(pEmpty->Create(nullptr));
    EXPECT_EQ(nullptr, pEmpty->FindProperty(PROPID_FILL, FALSE));
    pEmpty->Release();
}

TEST(ClosedCurveComponent, ItFillsTheClosedPathWithAStraightClosingLine)
{
    CDibCanvas canvas(100, 60);
    CClosedCurveComponent* pCurve = NewArch();
    PaintSolid(*pCurve, kRed, true);
    pCurve->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(50, 40));
    EXPECT_EQ(kRed, canvas.Pixel(50, 22));
    EXPECT_EQ(kRed, canvas.Pixel(30, 50));   // the closing line
    EXPECT_EQ(kWhite, canvas.Pixel(30, 52)); // straight: nothing below it
    EXPECT_EQ(kWhite, canvas.Pixel(50, 12));
    pCurve->Release();

    // The closing line is drawn only where the ends differ.
    const struct {
        std::initializer_list<POINT> points;
        int nLines;
    } cases[] = {
        {{{10, 50}, {10, 10}, {90, 10}, {90, 50}}, 1},
        {{{10, 50}, {10, 10}, {90, 10}, {10, 50}}, 0},
    };
    for (const auto& c : cases) {
        CClosedCurveComponent* pClosed = NewClosedCurve(c.points);
        std::map<DWORD, int> counts = RecordComponent(*pClosed);
        EXPECT_EQ(c.nLines, counts[EMR_LINETO]);
        // A metafile gets the one polygon of the flattened curve.
        EXPECT_EQ(0, BezierRecords(counts));
        EXPECT_EQ(1, PolygonRecords(counts));
        pClosed->Release();
    }
}

TEST(ClosedCurveComponent, TheHitRegionClipsToThePath)
{
    CDibCanvas canvas(100, 60);
    CClosedCurveComponent* pCurve = NewArch();
    IGraphic* pGraphic = pCurve->GetGraphicInterface();
    pGraphic->PrepareDC(canvas.DC());
    RECT rc;
    pCurve->GetHitRegion(&rc, canvas.DC());
    EXPECT_EQ(pCurve->GetOutline()->GetBounds(), rc);
    CBrush green;
    green.CreateSolidBrush(kGreen);
    const RECT all = {0, 0, 100, 60};
    canvas.DC()->FillRect(&all, &green);
    pGraphic->RestoreDC(canvas.DC());
    EXPECT_EQ(kGreen, canvas.Pixel(50, 40));
    EXPECT_EQ(kWhite, canvas.Pixel(50, 12)); // inside the control polygon, outside the curve
    EXPECT_EQ(kWhite, canvas.Pixel(50, 55));
    pCurve->Release();
}

TEST(ClosedCurveComponent, ALockedLayerHidesTheControlPolygonFromTheOutline)
{
    const struct {
        int nFlag;
        LONG value;
        bool bControlPolygon;
    } cases[] = {
        {0, 0, true},
        {PROPID_LAYER_FLAGS, LAYERFLAG_LOCK | LAYERFLAG_VISIBLE, false},
        {PROPID_CAN_EDIT_VERTICES, 0, false},
        {PROPID_EDIT_READONLY, 1, false},
    };
    for (const auto& c : cases) {
        CClosedCurveComponent* pCurve = NewArch();
        if (c.nFlag == PROPID_LAYER_FLAGS)
            pCurve->SetColorValue(c.nFlag, static_cast<COLORREF>(c.value));
        else if (c.nFlag)
            pCurve->SetLongValue(c.nFlag, c.value);
        pCurve->UpdateBounds(nullptr, FALSE);
        const COutline* pOutline = pCurve->GetOutline();
        EXPECT_EQ(c.bControlPolygon, pOutline->HitTest(50, 10, 1) != FALSE) << c.nFlag;
        EXPECT_TRUE(pOutline->HitTest(50, 40, 0)) << c.nFlag; // closed: hit inside
        EXPECT_FALSE(pOutline->HitTest(50, 55, 0)) << c.nFlag;
        pCurve->Release();
    }

    // The bounds: the closed curve through the vertices under the own transform.
    CClosedCurveComponent* pCurve = NewArch();
    CTransform* pMove = new CTransform;
    pMove->Translate(0, 100);
    pCurve->SetTransform(pMove);
    COutline extent;
    pCurve->GetBounds(&extent);
    EXPECT_EQ(1, extent.GetPolygonCount());
    EXPECT_EQ(10, extent.GetBounds().left);
    EXPECT_EQ(150, extent.GetBounds().bottom);
    EXPECT_LE(std::abs(extent.GetBounds().top - 120), 1);
    pCurve->Release();
}

TEST(ClosedCurveComponent, AStoredChainOfAnyLengthDrawsClipsAndOutlinesWithoutHarm)
{
    for (int nCount : {1, 2, 5}) {
        CClosedCurveComponent* pOdd = NewHeld<CClosedCurveComponent>();
        const POINT points[] = {{0, 0}, {10, 30}, {20, 0}, {30, 30}, {40, 0}};
        pOdd->SetVertexPoints(points, nCount);
        pOdd->UpdateBounds(nullptr, FALSE);
        CDibCanvas canvas(50, 50);
        pOdd->GetGraphicInterface()->Draw(canvas.DC());
        RECT rc;
        canvas.DC()->SaveDC();
        pOdd->GetHitRegion(&rc, canvas.DC());
        canvas.DC()->RestoreDC(-1);
        RecordComponent(*pOdd);
        pOdd->Release();
    }
}

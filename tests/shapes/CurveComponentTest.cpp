// Curves: creation from the complete segments of a point list, the Bezier
// chain drawn with its arrowheads (and as polygons into metafiles), the
// outline with its control polygon while the vertices may be edited, the
// bounds, and the class level of the archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "CurvedShapeTestSupport.h"
#include "MetafileRecords.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/CurveComponent.h"
#include "shapes/MetafileOutline.h"
#include "common/TestColors.h"

namespace {


void AddPoints(CPointArray& array, std::initializer_list<POINT> points)
{
    for (const POINT& point : points)
        array.Add(point);
}

// One segment over the top: it runs up from (10, 50) and down to (90, 50),
// reaching y = 20 in its middle; its control polygon runs along y = 10.
CCurveComponent* NewOpenArch()
{
    CCurveComponent* pCurve = NewHeld<CCurveComponent>();
    CPointArray points;
    AddPoints(points, {{10, 50}, {10, 10}, {90, 10}, {90, 50}});
    EXPECT_TRUE(pCurve->Create(&points));
    return pCurve;
}

} // namespace

TEST(CurveComponent, CreateTakesOnlyTheCompleteSegments)
{
    const struct {
        int nPoints;
        int nVertices;
    } cases[] = {{7, 7}, {9, 7}, {10, 10}, {4, 4}, {3, 1}, {1, 1}};
    for (const auto& c : cases) {
        CPointArray points;
        for (int i = 0; i < c.nPoints; ++i)
            points.Add(POINT{10 * i, i % 2 ? 40 : 0});
        CCurveComponent* pCurve = NewHeld<CCurveComponent>();
        EXPECT_TRUE(pCurve->Create(&points)) << c.nPoints;
        ASSERT_EQ(c.nVertices, pCurve->GetVertexCount()) << c.nPoints;
        EXPECT_EQ((POINT{10 * (c.nVertices - 1), (c.nVertices - 1) % 2 ? 40 : 0}), VerticesOf(*pCurve).back());
        pCurve->Release();
    }

    CCurveComponent* pCurve = NewOpenArch();
    CString type;
    pCurve->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Curve", type);
    EXPECT_NE(nullptr, pCurve->FindProperty(PROPID_LINE, FALSE));
    EXPECT_EQ(nullptr, pCurve->FindProperty(PROPID_FILL, FALSE));
    EXPECT_FALSE(pCurve->IsClosedShape());
    EXPECT_FALSE(pCurve->HasVertices());
    EXPECT_EQ(CShapeComponent::GetClassDescriptorMap().GetCount(), pCurve->GetPropertyCount());
    EXPECT_TRUE(pCurve->IsKindOf(RUNTIME_CLASS(CShapeComponent)));
    pCurve->Release();

    // Without points nothing is made.
    CCurveComponent* pEmpty = NewHeld<CCurveComponent>();
    const CPointArray none;
    EXPECT_FALSE(pEmpty->Create(&none));
    EXPECT_FALSE(pEmpty->Create(nullptr));
    EXPECT_EQ(0, pEmpty->GetVertexCount());
    EXPECT_EQ(nullptr, pEmpty->FindProperty(PROPID_LINE, FALSE));
    pEmpty->Release();
}

TEST(CurveComponent, ItDrawsTheChainAndAnArrowheadAlongTheLastControlPoint)
{
    CDibCanvas canvas(100, 60);
    CCurveComponent* pCurve = NewOpenArch();
    PaintSolid(*pCurve, kBlue, false);
    pCurve->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(50, 20));  // the top of the curve
    EXPECT_EQ(kWhite, canvas.Pixel(50, 10)); // the control polygon is not drawn
    EXPECT_EQ(kWhite, canvas.Pixel(50, 40)); // nor filled
    EXPECT_EQ(kWhite, canvas.Pixel(93, 42));

    // The target arrowhead points down, the way the chain comes in from (90, 10).
    pCurve->SetTargetEndpoint(3);
    canvas.Fill(kWhite);
    pCurve->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(92, 43));
    EXPECT_EQ(kBlue, canvas.Pixel(88, 43));
    EXPECT_EQ(kWhite, canvas.Pixel(7, 43)); // none at the start
    pCurve->SetSourceEndpoint(3);
    pCurve->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(8, 43));
    pCurve->Release();
}

TEST(CurveComponent, AMetafileGetsTheOutlinePolygonsInsteadOfBezierCalls)
{
    CCurveComponent* pCurve = NewOpenArch();
    PaintSolid(*pCurve, kBlue, false);
    std::map<DWORD, int> counts = RecordComponent(*pCurve);
    EXPECT_EQ(0, BezierRecords(counts));
    // The segments of the flattened curve: the three sides of the control
    // polygon that the outline also holds are not drawn.
    COutline flattened;
    const POINT chain[] = {{10, 50}, {10, 10}, {90, 10}, {90, 50}};
    flattened.SetBezier(chain, 4);
    EXPECT_GT(flattened.GetPolygonCount(), 3);
    EXPECT_EQ(flattened.GetPolygonCount(), PolygonRecords(counts));
    EXPECT_EQ(flattened.GetPolygonCount() + 3, pCurve->GetOutline()->GetPolygonCount());

    CDibCanvas canvas(100, 60);
    EXPECT_FALSE(IsMetafileDC(canvas.DC()));
    pCurve->Release();
}

TEST(CurveComponent, TheControlPolygonIsHitOnlyWhileTheVerticesMayBeEdited)
{
    const struct {
        int nFlag;
        LONG value;
        bool bControlPolygon;
    } cases[] = {
        {0, 0, true},
        {PROPID_CAN_EDIT_VERTICES, 0, false},
        {PROPID_EDIT_READONLY, 1, false},
        {PROPID_CAN_MOVE, 0, false},
        {PROPID_CAN_ROTATE, 0, true},
        {PROPID_LAYER_FLAGS, LAYERFLAG_LOCK | LAYERFLAG_VISIBLE, true}, // an open curve ignores the lock
    };
    for (const auto& c : cases) {
        CCurveComponent* pCurve = NewOpenArch();
        if (c.nFlag == PROPID_LAYER_FLAGS)
            pCurve->SetColorValue(c.nFlag, static_cast<COLORREF>(c.value));
        else if (c.nFlag)
            pCurve->SetLongValue(c.nFlag, c.value);
        pCurve->UpdateBounds(nullptr, FALSE);
        const COutline* pOutline = pCurve->GetOutline();
        EXPECT_EQ(c.bControlPolygon, pOutline->HitTest(50, 10, 1) != FALSE) << c.nFlag;
        EXPECT_EQ(c.bControlPolygon, pOutline->HitTest(10, 30, 1) != FALSE) << c.nFlag;
        EXPECT_TRUE(pOutline->HitTest(47, 20, 2)) << c.nFlag;
        EXPECT_FALSE(pOutline->HitTest(50, 35, 1)) << c.nFlag; // the curve is open: not hit inside
        pCurve->Release();
    }
}

TEST(CurveComponent, TheOutlineAndBoundsHoldTheCurveAndItsLineEnds)
{
    CCurveComponent* pCurve = NewOpenArch();
    pCurve->SetLongValue(PROPID_CAN_EDIT_VERTICES, 0);
    pCurve->SetTargetEndpoint(3);
    pCurve->UpdateBounds(nullptr, FALSE);
    EXPECT_TRUE(pCurve->GetOutline()->HitTest(92, 43, 0)); // the arrowhead
    // The curve from its top down to its ends, widened by the arrowhead.
    EXPECT_EQ((RECT{10, 20, 94, 50}), pCurve->GetBoundsRect());

    CTransform* pMove = new CTransform;
    pMove->Translate(100, 5);
    pCurve->SetTransform(pMove);
    // The extent: the curve alone, covering its control points grown by one.
    COutline extent;
    pCurve->GetBounds(&extent);
    EXPECT_EQ((RECT{109, 14, 191, 56}), extent.GetBounds());
    pCurve->Release();

    // A shape without vertices has neither.
    CCurveComponent* pEmpty = NewHeld<CCurveComponent>();
    pEmpty->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(0, pEmpty->GetOutline()->GetPolygonCount());
    EXPECT_EQ(0, pEmpty->GetBounds(&extent)->GetPolygonCount());
    CDibCanvas canvas(20, 20);
    pEmpty->GetGraphicInterface()->Draw(canvas.DC());
    pEmpty->Release();
}

TEST(CurveComponent, AStoredChainOfAnyLengthDrawsAndOutlinesWithoutHarm)
{
    // Two vertices or five: no complete chain for GDI, which draws none of
    // it; the outline flattens only the complete segment and takes fewer
    // than four vertices as a polyline. The arrowhead still comes at the end.
    const POINT points[] = {{0, 0}, {10, 30}, {20, 0}, {30, 30}, {40, 0}};
    // A single vertex has no outline at all.
    const struct {
        int nCount;
        bool bOutlined;
        POINT hit;  // on the outline
        POINT miss; // off it
    } cases[] = {
        {1, false, {0, 0}, {0, 0}},
        {2, true, {5, 15}, {15, 15}},
        {5, true, {15, 15}, {35, 15}}, // the top of the first segment; the fifth vertex is left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCount);
        CCurveComponent* pCurve = NewHeld<CCurveComponent>();
        pCurve->SetVertexPoints(points, c.nCount);
        PaintSolid(*pCurve, kBlue, false);
        pCurve->SetLongValue(PROPID_CAN_EDIT_VERTICES, 0); // no control polygon in the outline
        pCurve->UpdateBounds(nullptr, FALSE);
        CDibCanvas canvas(50, 50);
        pCurve->GetGraphicInterface()->Draw(canvas.DC());
        EXPECT_EQ(CDibCanvas(50, 50).Pixels(), canvas.Pixels());
        EXPECT_EQ(c.bOutlined, pCurve->GetOutline()->GetPolygonCount() > 0);
        EXPECT_EQ(c.bOutlined, pCurve->GetOutline()->HitTest(c.hit.x, c.hit.y, 1) != FALSE);
        EXPECT_FALSE(pCurve->GetOutline()->HitTest(c.miss.x, c.miss.y, 1));

        // The arrowhead lies around the last vertex, and only there.
        pCurve->SetTargetEndpoint(3);
        pCurve->UpdateBounds(nullptr, FALSE);
        pCurve->GetGraphicInterface()->Draw(canvas.DC());
        const POINT last = points[c.nCount - 1];
        int nInked = 0, nFar = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (canvas.Pixel(x, y) != kWhite) {
                    ++nInked;
                    nFar += std::abs(x - last.x) > 15 || std::abs(y - last.y) > 15;
                }
        EXPECT_EQ(c.nCount >= 2, nInked > 0);
        EXPECT_EQ(0, nFar);
        std::map<DWORD, int> records = RecordComponent(*pCurve);
        EXPECT_EQ(0, BezierRecords(records));
        pCurve->Release();
    }
}

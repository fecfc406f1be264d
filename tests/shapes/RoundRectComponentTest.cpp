// Rounded rectangles: the straight half-lengths from the frame, the sixteen
// outline points, the path drawn from them with its shadow, the outlines,
// the side and control handles with their moves, and the class level of the
// archive.
#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "model/CoordinateRange.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/RoundRectComponent.h"
#include "common/TestColors.h"

namespace {


// Sixteen vertices: the frame's corners, repeated in the same order in the
// twelve that carry no meaning.
CRoundRectComponent* NewRoundRect(const RECT& rect)
{
    CRoundRectComponent* pRound = NewHeld<CRoundRectComponent>();
    const POINT corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    POINT vertices[16];
    for (int i = 0; i < 16; ++i)
        vertices[i] = corners[i % 4];
    pRound->SetVertexPoints(vertices, 16);
    pRound->SetRect(rect);
    pRound->UpdateBounds(nullptr, FALSE);
    return pRound;
}

// The frame from vertices 0 and 2.
RECT FrameOf(CShapeComponent& shape)
{
    const std::vector<POINT> vertices = VerticesOf(shape);
    return RECT{vertices[0].x, vertices[0].y, vertices[2].x, vertices[2].y};
}

std::vector<POINT> HalfSizes(const CRoundRectComponent& round)
{
    return {{round.GetStraightHalfWidth(), round.GetStraightHalfHeight()},
            {round.GetCommittedHalfWidth(), round.GetCommittedHalfHeight()}};
}

std::vector<POINT> Handles(CRoundRectComponent& round, int nKind)
{
    CPointVector points = {{-7, -7}};
    round.GetHandles(points, nKind);
    return points;
}

void PaintRed(CComponent& component)
{
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(kRed);
    component.PutProperty(&fill);
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(kRed);
    line.SetLogicalWidthOnly(1);
    component.PutProperty(&line);
}

} // namespace

TEST(RoundRectComponent, SetRectMakesEveryHalfLengthAQuarterOfTheSideTruncated)
{
    const struct {
        RECT rect;
        LONG nHalfWidth, nHalfHeight;
    } cases[] = {
        {{0, 0, 100, 60}, 25, 15},
        {{0, 0, 101, 61}, 25, 15},
        {{101, 0, 0, 61}, -25, 15},
        {{10, 70, 13, 0}, 0, -17},
    };
    for (const auto& c : cases) {
        CRoundRectComponent* pRound = NewRoundRect(c.rect);
        EXPECT_EQ((std::vector<POINT>{{c.nHalfWidth, c.nHalfHeight}, {c.nHalfWidth, c.nHalfHeight}}),
                  HalfSizes(*pRound))
            << c.rect;
        EXPECT_EQ(c.rect, FrameOf(*pRound)) << c.rect;
        pRound->Release();
    }
    // A new one has all four at 0, and no vertices to draw, hit or drag.
    CRoundRectComponent* pEmpty = NewHeld<CRoundRectComponent>();
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {0, 0}}), HalfSizes(*pEmpty));
    EXPECT_TRUE(pEmpty->IsClosedShape());
    EXPECT_FALSE(pEmpty->IsLayerUnlocked());
    EXPECT_FALSE(pEmpty->HasVertices());
    EXPECT_EQ(CShapeComponent::GetClassDescriptorMap().GetCount(), pEmpty->GetPropertyCount());
    pEmpty->Release();
}

TEST(RoundRectComponent, TheOutlinePointsSpanTheArcsAndRoundHalfAwayFromZero)
{
    // 100 x 60 at (-100, -60): the arcs span 25 x 15, and their control
    // points fall on halves.
    CRoundRectComponent* pRound = NewRoundRect(RECT{-100, -60, 0, 0});
    CDibCanvas canvas(10, 10);
    pRound->GetGraphicInterface()->PrepareDC(canvas.DC());
    pRound->GetGraphicInterface()->RestoreDC(canvas.DC());
    const std::vector<POINT> expected = {{-100, -45}, {-100, -53}, {-88, -60}, {-75, -60}, {-25, -60}, {-13, -60},
                                         {0, -53},    {0, -45},    {0, -15},   {0, -8},    {-13, 0},   {-25, 0},
                                         {-75, 0},    {-88, 0},    {-100, -8}, {-100, -15}};
    EXPECT_EQ(expected, std::vector<POINT>(pRound->GetDevicePoints(), pRound->GetDevicePoints() + 16));

    // Half-lengths beyond half the side are kept: the arcs cross.
    CRoundRectComponent* pCrossed = NewRoundRect(RECT{0, 0, 40, 40});
    ASSERT_EQ(VERTEXMOVE_DONE, pCrossed->MoveVertexFree(0, -30, 0));
    EXPECT_EQ(40, pCrossed->GetStraightHalfWidth());
    pCrossed->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ((POINT{-20, 0}), pCrossed->GetDevicePoints()[3]);
    EXPECT_EQ((POINT{60, 0}), pCrossed->GetDevicePoints()[4]);
    pCrossed->Release();
    pRound->Release();
}

TEST(RoundRectComponent, ItDrawsItsPathAndItsShadowThroughTheTransform)
{
    CDibCanvas canvas(100, 100);
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 80, 60});
    PaintRed(*pRound);
    CTransform* pMove = new CTransform;
    pMove->Translate(10, 10);
    pRound->SetTransform(pMove);
    pRound->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(50, 40));   // centre
    EXPECT_EQ(kRed, canvas.Pixel(50, 11));   // middle of the straight top
    EXPECT_EQ(kRed, canvas.Pixel(11, 40));   // middle of the straight left side
    EXPECT_EQ(kWhite, canvas.Pixel(12, 12)); // the frame corner, cut off by the arc
    EXPECT_EQ(kWhite, canvas.Pixel(88, 68));
    EXPECT_EQ(kWhite, canvas.Pixel(5, 40));

    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(6);
    shadow.SetYOffset(4);
    shadow.SetShadowColor(kGreen);
    pRound->PutProperty(&shadow);
    canvas.Fill(kWhite);
    pRound->DrawShadow(canvas.DC());
    EXPECT_EQ(kGreen, canvas.Pixel(56, 44));
    EXPECT_EQ(kGreen, canvas.Pixel(56, 15)); // the shadow's straight top
    EXPECT_EQ(kWhite, canvas.Pixel(56, 13));
    EXPECT_EQ(kWhite, canvas.Pixel(18, 16));                  // its cut corner
    EXPECT_EQ((POINT{16, 29}), pRound->GetDevicePoints()[0]); // (0, 15) moved and offset
    // The DC comes back as it was given.
    EXPECT_EQ(1, canvas.DC()->SaveDC());
    canvas.DC()->RestoreDC(-1);
    pRound->Release();
}

TEST(RoundRectComponent, ItsOutlineIsTheClosedCurveAndItsPolygonAndItsBoundsCoverTheVertices)
{
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
    COutline* pOutline = pRound->GetOutline();
    ASSERT_EQ(2, pOutline->GetPolygonCount());
    EXPECT_EQ(16, pOutline->GetPolygon(1).GetCount());
    EXPECT_TRUE(pOutline->HitTest(50, 30, 0));
    EXPECT_TRUE(pOutline->HitTest(50, 1, 0));
    EXPECT_FALSE(pOutline->HitTest(1, 1, 0));
    EXPECT_EQ((RECT{0, 0, 100, 60}), pRound->GetBoundsRect());
    // Its extent: the open curve through the vertices, every one grown by 1.
    COutline extent;
    pRound->GetBounds(&extent);
    EXPECT_EQ((RECT{-1, -1, 101, 61}), extent.GetBounds());

    // Four vertices are enough for the sixteen points; fewer give nothing.
    CRoundRectComponent* pFour = NewHeld<CRoundRectComponent>();
    const POINT corners[] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
    pFour->SetVertexPoints(corners, 4);
    pFour->SetRect(RECT{0, 0, 100, 60});
    pFour->UpdateBounds(nullptr, FALSE);
    ASSERT_EQ(2, pFour->GetOutline()->GetPolygonCount());
    EXPECT_EQ(16, pFour->GetOutline()->GetPolygon(1).GetCount());
    pFour->SetVertexPoints(corners, 3);
    pFour->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(0, pFour->GetOutline()->GetPolygonCount());
    CDibCanvas canvas(110, 70);
    PaintRed(*pFour);
    pFour->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(110, 70).Pixels());
    EXPECT_TRUE(Handles(*pFour, 1).empty());
    EXPECT_TRUE(Handles(*pFour, 2).empty());
    EXPECT_EQ(VERTEXMOVE_REFUSED, pFour->MoveVertex(0, 0, 5));
    EXPECT_EQ(VERTEXMOVE_REFUSED, pFour->MoveVertexFree(0, 5, 5));
    pFour->Release();
    pRound->Release();
}

TEST(RoundRectComponent, TheHandlesAreTheControlPointAndTheSidesOfTheCornerCurve)
{
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
    CTransform* pMove = new CTransform;
    pMove->Translate(5, 7);
    pRound->SetTransform(pMove);
    EXPECT_EQ((std::vector<POINT>{{30, 22}}), Handles(*pRound, 2));
    EXPECT_EQ((std::vector<POINT>{{30, 22}}), Handles(*pRound, 0x10002)); // the low word decides
    // The closed curve through the four corners reaches three quarters of
    // the width.
    EXPECT_EQ((std::vector<POINT>{{42, 7}, {80, 37}, {42, 67}, {5, 37}}), Handles(*pRound, 1));
    // Other kinds are the shape's.
    CPointVector expected;
    pRound->CShapeComponent::GetHandles(expected, 0);
    EXPECT_EQ(expected, Handles(*pRound, 0));
    pRound->Release();
}

TEST(RoundRectComponent, TheControlHandleMovesTheHalfLengthsFromTheCommittedOnes)
{
    // Without tracking every move is committed.
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
    EXPECT_EQ(VERTEXMOVE_DONE, pRound->MoveVertexFree(0, 10, 0));
    EXPECT_EQ((std::vector<POINT>{{15, 15}, {15, 15}}), HalfSizes(*pRound));
    EXPECT_EQ(VERTEXMOVE_REFUSED, pRound->MoveVertexFree(1, 10, 0));
    EXPECT_EQ((std::vector<POINT>{{15, 15}, {15, 15}}), HalfSizes(*pRound));

    // While the tracker drags, each step is measured from the start.
    pRound->SetTrackingFlag(TRUE);
    pRound->MoveVertexFree(0, 4, 2);
    EXPECT_EQ((std::vector<POINT>{{11, 13}, {15, 15}}), HalfSizes(*pRound));
    pRound->MoveVertexFree(0, 6, -3);
    EXPECT_EQ((std::vector<POINT>{{9, 18}, {15, 15}}), HalfSizes(*pRound));
    pRound->SetTrackingFlag(FALSE);
    pRound->MoveVertexFree(0, 6, -3);
    EXPECT_EQ((std::vector<POINT>{{9, 18}, {9, 18}}), HalfSizes(*pRound));
    pRound->Release();

    // Scaled by two, an offset of (10, -4) in the parent is (5, -2) in the frame.
    CRoundRectComponent* pScaled = NewRoundRect(RECT{0, 0, 100, 60});
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pScaled->SetTransform(pScale);
    EXPECT_EQ(VERTEXMOVE_DONE, pScaled->MoveVertexFreeAndUpdate(0, 10, -4));
    EXPECT_EQ((std::vector<POINT>{{20, 17}, {20, 17}}), HalfSizes(*pScaled));
    pScaled->Release();
}

TEST(RoundRectComponent, ASideMoveSetsTheRectangleAgainOrRefusesToCollapseIt)
{
    const struct {
        int nIndex, dx, dy, nCode;
        RECT frame;
    } cases[] = {
        {0, 3, -10, VERTEXMOVE_DONE, {0, -10, 100, 60}}, {1, 20, 9, VERTEXMOVE_DONE, {0, 0, 120, 60}},
        {2, 0, 20, VERTEXMOVE_DONE, {0, 0, 100, 80}},    {3, -40, 0, VERTEXMOVE_DONE, {-40, 0, 100, 60}},
        {3, 150, 0, VERTEXMOVE_DONE, {150, 0, 100, 60}}, // past the other side
        {0, 0, 60, VERTEXMOVE_REFUSED, {0, 0, 100, 60}}, {1, -100, 0, VERTEXMOVE_REFUSED, {0, 0, 100, 60}},
        {9, 30, 30, VERTEXMOVE_DONE, {0, 0, 100, 60}},   {16, 0, 0, VERTEXMOVE_REFUSED, {0, 0, 100, 60}},
        {-1, 0, 0, VERTEXMOVE_REFUSED, {0, 0, 100, 60}},
    };
    for (const auto& c : cases) {
        CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
        pRound->MoveVertexFree(0, 10, 10); // half-lengths 15, 5
        EXPECT_EQ(c.nCode, pRound->MoveVertex(c.nIndex, c.dx, c.dy)) << c.nIndex;
        EXPECT_EQ(c.frame, FrameOf(*pRound)) << c.nIndex;
        // A move that is done makes the arcs a quarter of the new frame.
        const LONG nHalfWidth = c.nCode == VERTEXMOVE_DONE ? (c.frame.right - c.frame.left) / 4 : 15;
        const LONG nHalfHeight = c.nCode == VERTEXMOVE_DONE ? (c.frame.bottom - c.frame.top) / 4 : 5;
        EXPECT_EQ((std::vector<POINT>{{nHalfWidth, nHalfHeight}, {nHalfWidth, nHalfHeight}}), HalfSizes(*pRound))
            << c.nIndex;
        pRound->Release();
    }
}

TEST(RoundRectComponent, TheArchiveHoldsItsFourHalfLengthsBeforeTheShapeLayer)
{
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
    pRound->SetTrackingFlag(TRUE);
    pRound->MoveVertexFree(0, 5, -5); // 20, 20 over the committed 25, 15
    pRound->SetTrackingFlag(FALSE);
    RemoveAllPropertyValues(*pRound);

    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '8', '0'};
    for (DWORD value : {1, 20, 20, 25, 15}) // schema word, straight and committed halves
        AppendDword(expected, value);
    std::vector<LONG> vertices; // the corners, round and round
    for (int i = 0; i < 16; ++i) {
        const LONG corners[4][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
        vertices.insert(vertices.end(), {corners[i % 4][0], corners[i % 4][1]});
    }
    AppendShapeLayer(expected, vertices);
    AppendBareComponentBlock(expected, 0, RECT{0, 0, 100, 60});
    EXPECT_EQ(expected, StoreComponent(pRound));

    // Read back and cloned, all four stay; any schema word is accepted.
    std::vector<BYTE> other = expected;
    other[9] = 2;
    CRoundRectComponent* pLoaded = dynamic_cast<CRoundRectComponent*>(LoadComponent(other));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(HalfSizes(*pRound), HalfSizes(*pLoaded));
    CRoundRectComponent* pClone = static_cast<CRoundRectComponent*>(pLoaded->Clone());
    pClone->AddRef();
    EXPECT_EQ(HalfSizes(*pRound), HalfSizes(*pClone));
    EXPECT_EQ(expected, StoreComponent(pClone));
    pClone->Release();
    pLoaded->Release();

    EXPECT_EQ(expected.size(), FirstCutThatLoads(expected));
    pRound->Release();
}

TEST(RoundRectComponent, HostileHalfLengthsAndCornersDrawWithoutHarm)
{
    // Extreme stored values come back in the coordinate range, and drawing,
    // outlines and handles stay within the points they have.
    CRoundRectComponent* pRound = NewRoundRect(RECT{0, 0, 100, 60});
    std::vector<BYTE> bytes = StoreComponent(pRound);
    for (size_t offset : {13u, 17u}) {
        const BYTE extreme[4] = {0xFF, 0xFF, 0xFF, 0x7F};
        std::copy(extreme, extreme + 4, bytes.begin() + static_cast<long>(offset));
    }
    const BYTE farCorner[4] = {0x00, 0x00, 0x00, 0x80}; // vertex 2's x at the most negative value
    std::copy(farCorner, farCorner + 4, bytes.begin() + 53);
    CRoundRectComponent* pLoaded = dynamic_cast<CRoundRectComponent*>(LoadComponent(bytes));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(kMaxCoordinate, pLoaded->GetStraightHalfWidth());
    EXPECT_EQ(-kMaxCoordinate, VerticesOf(*pLoaded)[2].x);
    pLoaded->UpdateBounds(nullptr, FALSE);
    CDibCanvas canvas(20, 20);
    pLoaded->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(1u, Handles(*pLoaded, 2).size());
    pLoaded->Release();
    pRound->Release();
}

// Polygons: creation from a point array, vertex deletion while more than
// three remain, drawing, descriptors and the class level of the archive.
#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/PropertyIds.h"
#include "shapes/PolygonComponent.h"

namespace {

// Returns the polygon holding a reference, so each test that calls this ends with Release.
CPolygonComponent* NewPolygon(std::initializer_list<POINT> points)
{
    CPointArray array;
    for (const POINT& point : points)
        array.Add(point);
    CPolygonComponent* pPolygon = NewHeld<CPolygonComponent>();
    // This has to be a non-fatal check: the ASSERT macros return without a value and so do not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(pPolygon->Create(&array));
    return pPolygon;
}

} // namespace

TEST(PolygonComponent, CreateTakesThePointsWithItsGroupsAndTypeName)
{
    CPolygonComponent* pPolygon = NewPolygon({{10, 10}, {60, 5}, {70, 50}, {30, 70}, {5, 40}});
    EXPECT_EQ((std::vector<POINT>{{10, 10}, {60, 5}, {70, 50}, {30, 70}, {5, 40}}), VerticesOf(*pPolygon));
    // The bounds are the extremes over all the points: left 5 comes from (5, 40), top 5 from (60,
    // 5), right 70 from (70, 50) and bottom 70 from (30, 70).
    EXPECT_EQ((RECT{5, 5, 70, 70}), pPolygon->GetBoundsRect());
    CString type;
    pPolygon->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Polygon", type);
    EXPECT_NE(nullptr, pPolygon->FindProperty(PROPID_LINE, FALSE));
    EXPECT_NE(nullptr, pPolygon->FindProperty(PROPID_FILL, FALSE));
    EXPECT_TRUE(pPolygon->IsClosedShape());
    EXPECT_TRUE(pPolygon->HasVertices());
    EXPECT_TRUE(pPolygon->IsLayerUnlocked());
    // Its descriptors are the shape's.
    EXPECT_EQ(CShapeComponent::GetClassDescriptorMap().GetCount(), pPolygon->GetPropertyCount());
    // The fill group is present as a value, as checked above, yet has no descriptor here; a
    // rectangle differs in this.
    EXPECT_EQ(nullptr, pPolygon->FindDescriptor(PROPID_FILL));
    pPolygon->Release();

    CPolygonComponent* pEmpty = NewHeld<CPolygonComponent>();
    EXPECT_FALSE(pEmpty->Create(nullptr));
    EXPECT_EQ(0, pEmpty->GetVertexCount());
    pEmpty->Release();
}

TEST(PolygonComponent, AVertexMayBeDeletedOnlyWhileMoreThanThreeRemain)
{
    CPolygonComponent* pPolygon = NewPolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    EXPECT_TRUE(pPolygon->CanDeleteVertex());
    POINT removed;
    // Dropping index 1 leaves (0, 0), (40, 40), (0, 40), which is exactly three, so the next query
    // must say no.
    pPolygon->DeleteVertex(&removed, 1);
    EXPECT_EQ((POINT{40, 0}), removed);
    EXPECT_FALSE(pPolygon->CanDeleteVertex());
    // Index 3 equals the current count, so the insertion appends. The new point also pushes the
    // bottom of the bounds from 40 to 60 without a separate update call.
    pPolygon->InsertVertex(3, POINT{20, 60});
    EXPECT_TRUE(pPolygon->CanDeleteVertex());
    EXPECT_EQ((RECT{0, 0, 40, 60}), pPolygon->GetBoundsRect());
    // Its vertex move is the shape's: one vertex, no form kept.
    EXPECT_EQ(VERTEXMOVE_DONE, pPolygon->MoveVertex(0, 0, 40));
    // Vertex 0 lands on (0, 40), where vertex 2 already stands; duplicate points are accepted.
    EXPECT_EQ((std::vector<POINT>{{0, 40}, {40, 40}, {0, 40}, {20, 60}}), VerticesOf(*pPolygon));
    pPolygon->Release();
}

TEST(PolygonComponent, ItDrawsTheClosedPolygonOfItsDevicePoints)
{
    CDibCanvas canvas(100, 100);
    CPolygonComponent* pTriangle = NewPolygon({{10, 10}, {90, 10}, {10, 90}});
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(RGB(0, 0, 255));
    pTriangle->PutProperty(&fill);
    CTransform* pMove = new CTransform;
    pMove->Translate(5, 0);
    pTriangle->SetTransform(pMove);
    pTriangle->GetGraphicInterface()->Draw(canvas.DC());
    // Moved by 5, the corners are (15, 10), (95, 10) and (15, 90), so the slanted side follows x +
    // y = 105. The sum is 60 here, inside, and 140 at (70, 70), outside.
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(30, 30));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(70, 70)); // beyond the closing side
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(8, 50));  // left of the moved polygon
    pTriangle->Release();
}

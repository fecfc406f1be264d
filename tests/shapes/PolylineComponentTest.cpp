// Polylines: lines made by the Polyline tool under their own type name, with
// their own class level in the archive.
#include <gtest/gtest.h>

#include "CurvedShapeTestSupport.h"
#include "ShapeTestSupport.h"
#include "model/Property.h"
#include "model/PropertyIds.h"
#include "shapes/PolylineComponent.h"

namespace {

CPolylineComponent* NewPolyline(std::initializer_list<POINT> points, bool bOrthogonal = false)
{
    CPointArray array;
    for (const POINT& point : points)
        array.Add(point);
    CPolylineComponent* pPolyline = NewHeld<CPolylineComponent>();
    if (bOrthogonal)
        pPolyline->SetLongValue(PROPID_ORTHOGONAL, 1);
    EXPECT_TRUE(pPolyline->Create(&array));
    return pPolyline;
}

} // namespace

TEST(PolylineComponent, CreateMakesALineNamedPolyline)
{
    CPolylineComponent* pPolyline = NewPolyline({{0, 0}, {30, 40}, {60, 0}});
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {30, 40}, {60, 0}}), VerticesOf(*pPolyline));
    EXPECT_EQ((RECT{0, 0, 60, 40}), pPolyline->GetBoundsRect());
    CString type;
    pPolyline->GetStringValue(PROPID_TYPE, &type);
    EXPECT_STREQ("Polyline", type);
    EXPECT_NE(nullptr, pPolyline->FindProperty(PROPID_LINE, FALSE));
    EXPECT_TRUE(pPolyline->IsKindOf(RUNTIME_CLASS(CLineComponent)));
    EXPECT_FALSE(pPolyline->IsClosedShape());
    EXPECT_TRUE(pPolyline->HasVertices());
    // Its descriptors are the line's: the orthogonal switch and the pads.
    EXPECT_EQ(CLineComponent::GetClassDescriptorMap().GetCount(), pPolyline->GetPropertyCount());
    EXPECT_NE(nullptr, pPolyline->FindDescriptor(PROPID_ORTHOGONAL));
    pPolyline->Release();

    // An orthogonal one is routed as it is created, like a line.
    CPolylineComponent* pOrthogonal = NewPolyline({{0, 0}, {200, 100}}, true);
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {100, 0}, {100, 100}, {200, 100}}), VerticesOf(*pOrthogonal));
    pOrthogonal->Release();
}

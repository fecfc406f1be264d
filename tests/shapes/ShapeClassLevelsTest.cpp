// Each shape class writes its own schema words, one per class level above the
// shape, between its class record and the shape layer; any stored schema word
// reads, a copy stores the same bytes, and a cut-short copy fails.
#include <gtest/gtest.h>

#include <functional>

#include "CurvedShapeTestSupport.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/CurveComponent.h"
#include "shapes/EllipseComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RulerComponent.h"

TEST(ShapeClassLevels, SchemaWordsStandBeforeTheShapeLayer)
{
    const struct {
        const char* pszArchiveName;
        int nSchemaWords; // the class's own and those of its bases above the shape
        std::function<CShapeComponent*()> make;
    } cases[] = {
        {"c35", 1,
         [] {
             CRectangleComponent* p = NewHeld<CRectangleComponent>();
             EXPECT_TRUE(p->CreatePlain(1, 2, 3, 4));
             return p;
         }},
        {"c28", 1,
         [] {
             CEllipseComponent* p = NewHeld<CEllipseComponent>();
             EXPECT_TRUE(p->Create(RECT{0, 0, 200, 100}));
             return p;
         }},
        {"c25", 1,
         [] {
             return CreatedFrom<CCurveComponent>({{10, 50}, {10, 10}, {90, 10}, {90, 50}});
         }},
        {"c1f", 2,
         [] {
             return CreatedFrom<CClosedCurveComponent>({{10, 50}, {10, 10}, {90, 10}, {90, 50}});
         }},
        {"c33", 1,
         [] {
             return CreatedFrom<CPolygonComponent>({{1, 2}, {30, 4}, {5, 60}});
         }},
        {"c61", 2,
         [] {
             return CreatedFrom<CPolylineComponent>({{10, 20}, {-3, 30}});
         }},
        {"c36", 1,
         [] {
             CRulerComponent* p = NewHeld<CRulerComponent>(nullptr);
             EXPECT_TRUE(p->Create(RULER_HORIZONTAL, RECT{1, 2, 3, 4}));
             return p;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszArchiveName);
        CShapeComponent* pShape = c.make();
        RemoveAllPropertyValues(*pShape);
        pShape->UpdateBounds(nullptr, FALSE);

        std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00};
        expected.insert(expected.end(), c.pszArchiveName, c.pszArchiveName + 3);
        for (int i = 0; i < c.nSchemaWords; ++i)
            AppendDword(expected, 1);
        std::vector<LONG> coordinates;
        for (const POINT& point : VerticesOf(*pShape))
            coordinates.insert(coordinates.end(), {point.x, point.y});
        AppendShapeLayer(expected, coordinates);
        AppendBareComponentBlock(expected, 0, pShape->GetBoundsRect());
        EXPECT_EQ(expected, StoreComponent(pShape));

        ExpectShapeRoundTrip(*pShape, expected);
        pShape->Release();
    }
}

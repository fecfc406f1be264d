// Shapes for the tests: one made from a list of vertices, and one that
// fills the polygon of its device points, as the shape classes draw.
#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "framework/DC.h"
#include "model/ComponentTestSupport.h"
#include "shapes/PointArray.h"
#include "shapes/ShapeComponent.h"

// A new shape with one reference held by the test and the given vertices,
// its bounds computed.
inline CShapeComponent* NewShape(std::initializer_list<POINT> vertices)
{
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    std::vector<POINT> points(vertices);
    pShape->SetVertexPoints(points.data(), static_cast<int>(points.size()));
    pShape->UpdateBounds(nullptr, FALSE);
    return pShape;
}

// A shape of the class made from the points by its Create.
template <class T>
T* CreatedFrom(std::initializer_list<POINT> list)
{
    T* pShape = NewHeld<T>();
    CPointArray points;
    for (const POINT& point : list)
        points.Add(point);
    EXPECT_TRUE(pShape->Create(&points));
    return pShape;
}

inline std::vector<POINT> VerticesOf(CShapeComponent& shape)
{
    std::vector<POINT> points(static_cast<size_t>(shape.GetVertexCount()));
    shape.CopyVertices(points.data());
    return points;
}

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const POINT& p) { return os << "(" << p.x << ", " << p.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Fills the polygon of its device points with the current brush and pen.
class CPolygonTestShape : public CShapeComponent {
public:
    CPolygonTestShape() = default;
    CPolygonTestShape(const CPolygonTestShape& other) = default;
    CComponent* Clone() const override { return new CPolygonTestShape(*this); }
    BOOL IsClosedShape() override { return TRUE; }
    void DrawShape(CDC* pDC) override { pDC->Polygon(GetDevicePoints(), GetVertexCount()); }
};

// CLineComponent: the open vertex shape, a polyline of at least two vertices
// with a line end at each end. It can be kept orthogonal (property 280): its
// router then lays the vertices out as a rectilinear path between the first
// and the last vertex, keeping the pads (properties 330 to 333) clear around
// the box of the two ends, and a vertex move keeps the path rectilinear. It
// also measures its length and finds the point at a share of that length.
#pragma once

#include "shapes/PointArray.h"
#include "shapes/ShapeComponent.h"

class CLineComponent : public CShapeComponent {
    DECLARE_SERIAL(CLineComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CLineComponent)
public:
    // A line without vertices that carries Orthogonal false and the four pads.
    CLineComponent();
    // An empty line that takes the source's vertices and properties.
    CLineComponent(const CLineComponent& other);
    CLineComponent& operator=(const CLineComponent&) = delete;
    ~CLineComponent() override;

    void Serialize(CArchive& ar) override;

    CComponent* Clone() const override;
    BOOL HasVertices() override { return TRUE; }
    BOOL CanDeleteVertex() override { return GetVertexCount() > 2; }
    // One polyline through the device points, then the line ends.
    void DrawShape(CDC* pDC) override;
    // The segments through the vertices (under the own transform) and the
    // outlines of the line ends, so that the extent holds the arrowheads.
    COutline* GetBounds(COutline* pOut) override;
    // An open outline: the line is hit along its segments and its line ends.
    void BuildOutline(COutline* pOutline) override;
    void UpdateStartLineEnd(CDC* pDC) override;
    void UpdateEndLineEnd(CDC* pDC) override;

    // ---- Operations added by the line ----
    // True when each vertex (in world coordinates) shares its x or its y
    // with the one before it.
    virtual bool IsRectilinear();
    // The directions in which a route leaves the first vertex and enters the
    // last: one member of each pair is written, so callers clear both first.
    virtual void GetDefaultEndDirections(SIZE* pStart, SIZE* pEnd);
    // The world point of a router grid position; pads are (left, top, right,
    // bottom).
    virtual POINT* GetDetourPoint(POINT* pOut, int nY, int nX, const RECT& pads);
    // Appends the rectilinear route from the first to the last vertex, in
    // world coordinates.
    virtual void RouteOrthogonal(CPointArray* pRoute, SIZE start, SIZE end);

    // ---- IVertexList ----
    // On an orthogonal line the neighbours follow so that it stays orthogonal.
    int MoveVertex(int nIndex, int dx, int dy) override;

    // ---- Not virtual ----
    BOOL Create(const POINT* pPoints, int nCount);
    BOOL Create(const CPointArray* pPoints);
    // Property 280 as an integer; 0 when the line has none.
    int IsOrthogonal();
    // Sum of the rounded segment lengths between the frame vertices.
    int GetLength();
    // The world point at nPercent of the length, with the indices of the
    // vertices of the segment that holds it.
    POINT* GetPointAtPercent(POINT* pOut, int nPercent, int* pStart, int* pEnd);
    // Replaces the vertices by the route for these directions.
    void Reroute(SIZE start, SIZE end);
    // Reroutes with the default directions.
    void MakeOrthogonal();
    // The pads of the route, each from its property or 50 without one.
    RECT GetPads();

protected:
    // The world position of every vertex (full transform, rounded).
    std::vector<POINT> GetWorldVertices();
};

// The pads a line takes when it lacks a pad property: left, top, right, bottom.
extern const LONG g_lineDefaultPads[4];

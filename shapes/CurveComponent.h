// CCurveComponent: an open chain of cubic Bezier segments with a line end at
// each end. Its 3k + 1 vertices are the start point and then, for each of
// the k segments, its two control points and its end point. The arrowheads
// follow the tangents given by the first and the last control points. While
// its vertices may be edited, the control polygon is part of its outline so
// that it can be hit.
#pragma once

#include "shapes/PointArray.h"
#include "shapes/ShapeComponent.h"

class CCurveComponent : public CShapeComponent {
    DECLARE_SERIAL(CCurveComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CCurveComponent)
public:
    CCurveComponent();
    CCurveComponent(const CCurveComponent& other);
    ~CCurveComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // The Bezier chain through the device points (the outline's polygons on
    // a metafile), then the line ends.
    void DrawShape(CDC* pDC) override;
    // The open curve through the vertices under the own transform.
    COutline* GetBounds(COutline* pOut) override;
    // The flattened curve, the control polygon while the vertices may be
    // edited, and the outlines of the line ends.
    void BuildOutline(COutline* pOutline) override;
    void UpdateStartLineEnd(CDC* pDC) override;
    void UpdateEndLineEnd(CDC* pDC) override;

    // The first 3k + 1 points, k = (count - 1) / 3 (points that complete no
    // segment are dropped), a default Line group and the type name "Curve".
    // False without points, or when the type name is missing.
    BOOL Create(const CPointArray* pPoints);

protected:
    // Draws the chain through the device points, or on a metafile the
    // polygons of the flattened chain, open or closed.
    void DrawChain(CDC* pDC, bool bClosed);
    // Appends the open polyline through the device points when the Edit
    // group lets the vertices be edited (CanEditVertices and CanMove set,
    // EditReadOnly clear).
    void AppendEditableControlPolygon(COutline& outline);
    // The vertices under the own transform with the first appended once more.
    std::vector<POINT> GetBoundsPoints();
};

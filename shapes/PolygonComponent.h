// CPolygonComponent: any number of vertices drawn as one polygon that closes
// from the last vertex to the first. Its vertices may be inserted and
// deleted while at least three remain. The Polygon tool draws it.
#pragma once

#include "shapes/ShapeComponent.h"

class CPolygonComponent : public CShapeComponent {
    DECLARE_SERIAL(CPolygonComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CPolygonComponent)
public:
    CPolygonComponent();
    CPolygonComponent(const CPolygonComponent& other);
    ~CPolygonComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    BOOL HasVertices() override;
    // While more than three vertices remain.
    BOOL CanDeleteVertex() override;
    void DrawShape(CDC* pDC) override;

    // The vertices from the array's points, default Line and Fill groups,
    // and the type name "Polygon". False without an array.
    BOOL Create(const CPointArray* pPoints);
};

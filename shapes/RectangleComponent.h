// CRectangleComponent: four corner vertices (top-left, top-right,
// bottom-right, bottom-left in its own frame) drawn as a polygon. Dragging a
// corner keeps it rectangular. The Rectangle tool draws it, and the view
// uses a plain one for the box between its rulers.
#pragma once

#include "shapes/ShapeComponent.h"

class CRectangleComponent : public CShapeComponent {
    DECLARE_SERIAL(CRectangleComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CRectangleComponent)
public:
    CRectangleComponent();
    CRectangleComponent(const CRectangleComponent& other);
    ~CRectangleComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    void DrawShape(CDC* pDC) override;
    // The corner move that keeps the rectangle (shapes/RectangleCorners.h).
    int MoveVertex(int nIndex, int dx, int dy) override;

    // The four corners from the values as given (not normalised), default
    // Line and Fill groups, and the type name "Rectangle".
    BOOL Create(int left, int top, int right, int bottom);
    // The same corners and type name without any property group.
    BOOL CreatePlain(int left, int top, int right, int bottom);

private:
    void SetCorners(int left, int top, int right, int bottom);
};

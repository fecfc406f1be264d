// CEllipseComponent: an ellipse held as its frame rectangle and drawn as four
// cubic Bezier arcs of 90 degrees. Vertices 0 to 3 are the frame's corners
// (top-left, top-right, bottom-right, bottom-left); it keeps thirteen, the
// last nine only stored, copied and moved with the others. Its device points
// are the thirteen points of the arcs. It is moved, scaled and turned as a
// whole: no vertex editing is offered.
#pragma once

#include "shapes/ShapeComponent.h"

class CEllipseComponent : public CShapeComponent {
    DECLARE_SERIAL(CEllipseComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CEllipseComponent)
public:
    enum { BEZIER_POINTS = 13 };

    CEllipseComponent();
    CEllipseComponent(const CEllipseComponent& other);
    ~CEllipseComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // Never: the editing controller offers no vertex editing for it.
    BOOL IsLayerUnlocked() override;
    // The component's shadow objects, and the arc points moved by the
    // Shadow group's offsets.
    void SelectShadowObjects(CDC* pDC) override;
    // The closed path of the four arcs, stroked and filled.
    void DrawShape(CDC* pDC) override;
    // The closed curve of the arc points under the own transform.
    COutline* GetBounds(COutline* pOut) override;
    // The flattened closed curve of the arc points.
    void BuildOutline(COutline* pOutline) override;

    // The component's preparation, then the arc points as device points.
    void PrepareDC(CDC* pDC) override;

    // Thirteen vertices: the corners of the rectangle, then the same corners
    // again in the nine that carry no meaning; default Line and Fill groups
    // and the type name "Ellipse".
    BOOL Create(const RECT& rect);

private:
    bool HasFrame() const { return m_vertices.size() >= 4; }
    // Device points 0 to 12 := the arc points mapped through the current
    // drawing transform; nothing for a shape of fewer than four vertices.
    bool MapArcsToDevice();
};

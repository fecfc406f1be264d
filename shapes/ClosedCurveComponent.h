// CClosedCurveComponent: a curve whose chain is closed, by a straight line
// from the last point to the first when they differ, and filled. It has no
// line ends. Its control polygon is part of its outline while its vertices
// may be edited and its layer is not locked.
#pragma once

#include "shapes/CurveComponent.h"

class CClosedCurveComponent : public CCurveComponent {
    DECLARE_SERIAL(CClosedCurveComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CClosedCurveComponent)
public:
    CClosedCurveComponent();
    CClosedCurveComponent(const CClosedCurveComponent& other);
    ~CClosedCurveComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // Clips the DC to the closed path; answers the outline's rectangle.
    RECT* GetHitRegion(RECT* pOut, CDC* pDC) override;
    // The closed path, stroked and filled.
    void DrawShape(CDC* pDC) override;
    // The closed curve through the vertices under the own transform.
    COutline* GetBounds(COutline* pOut) override;
    // The flattened closed curve, and the control polygon while the vertices
    // may be edited on an unlocked layer.
    void BuildOutline(COutline* pOutline) override;

    // The curve's creation, then a default Fill group and the type name
    // "Closed Curve"; true when both succeed.
    BOOL Create(const CPointArray* pPoints);

private:
    // Begins a path, adds the chain and its closing line, ends the path.
    void BuildPath(CDC* pDC);
};

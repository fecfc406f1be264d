// CCurveConnectorLine: the connector path drawn as one cubic Bezier from the
// first to the last vertex, with the second vertex as the control point of
// both ends (further inner vertices are ignored). It routes as the straight
// path, is hit on the curve and on its control polygon, and does not offer
// its vertices for editing. It is stored as a line under its own class.
#pragma once

#include "shapes/StraightConnectorLine.h"

class CCurveConnectorLine : public CStraightConnectorLine {
    DECLARE_SERIAL(CCurveConnectorLine)
    DECLARE_COMPONENT_DESCRIPTORS(CCurveConnectorLine)
public:
    CCurveConnectorLine();
    CCurveConnectorLine(const CCurveConnectorLine& other);
    CCurveConnectorLine& operator=(const CCurveConnectorLine&) = delete;
    ~CCurveConnectorLine() override;

    CComponent* Clone() const override;
    BOOL HasVertices() override { return FALSE; }
    BOOL CanDeleteVertex() override { return FALSE; }
    void DrawShape(CDC* pDC) override;
    void BuildOutline(COutline* pOutline) override;

private:
    // Device point 0, device point 1 twice and the last device point: the
    // four points of the curve. False for fewer than two vertices.
    bool GetCurvePoints(POINT (&curve)[4]) const;
};

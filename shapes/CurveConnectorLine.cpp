/*
 * Draws and outlines a connector path as one cubic Bezier. GetCurvePoints picks the curve's four
 * points from the device points, and drawing and hit testing share it so that both follow the same
 * curve. Routing is inherited from the straight path.
 */
#include "shapes/CurveConnectorLine.h"

#include "framework/DC.h"
#include "shapes/MetafileOutline.h"

IMPLEMENT_SERIAL_NAMED(CCurveConnectorLine, CStraightConnectorLine, 1 | VERSIONABLE_SCHEMA, "c8e")
IMPLEMENT_COMPONENT_DESCRIPTORS(CCurveConnectorLine, CStraightConnectorLine::GetClassDescriptorMap(), NoOwnDescriptors)

CCurveConnectorLine::CCurveConnectorLine() { DescribeClassProperties(); }

CCurveConnectorLine::CCurveConnectorLine(const CCurveConnectorLine& other) : CStraightConnectorLine(other)
{
    DescribeClassProperties();
}

CCurveConnectorLine::~CCurveConnectorLine() = default;

CComponent* CCurveConnectorLine::Clone() const { return new CCurveConnectorLine(*this); }

bool CCurveConnectorLine::GetCurvePoints(POINT (&curve)[4]) const
{
    const size_t n = m_vertices.size();
    // Device points are filled in a separate mapping step, so their count is tested as well before
    // index n - 1 is read.
    if (n < 2 || m_devicePoints.size() < n)
        return false;
    curve[0] = m_devicePoints[0];
    // With two vertices both control points fall on the end point and the curve is a straight
    // line. With five, vertices 2 and 3 are skipped and vertex 4 is the end.
    curve[1] = curve[2] = m_devicePoints[1];
    curve[3] = m_devicePoints[n - 1];
    return true;
}

void CCurveConnectorLine::DrawShape(CDC* pDC)
{
    POINT curve[4];
    if (!GetCurvePoints(curve))
        return;
    // As every curved shape, it goes into a metafile as its flattened polygon.
    if (IsMetafileDC(pDC))
        DrawBezierAsPolygons(pDC, curve, 4, false);
    else
        pDC->PolyBezier(curve, 4);
    if (GetSourceLineEnd() || GetTargetLineEnd())
        DrawWithCurrentPen(pDC);
}

void CCurveConnectorLine::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (m_vertices.empty()) {
        CShapeComponent::BuildOutline(pOutline);
        return;
    }
    // GetCurvePoints reads the device points, so they must be mapped before it is called.
    MapVerticesToDevice();
    POINT curve[4];
    // A path of a single vertex has no curve; its outline is made from the vertices as they are.
    if (!GetCurvePoints(curve)) {
        pOutline->SetPolyline(GetDevicePoints(), GetVertexCount());
        return;
    }
    pOutline->SetBezier(curve, 4);
    COutline polygon;
    polygon.SetPolyline(GetDevicePoints(), GetVertexCount());
    pOutline->Append(polygon);
    AppendLineEndOutlines(*pOutline, GetDevicePoints(), GetVertexCount());
}

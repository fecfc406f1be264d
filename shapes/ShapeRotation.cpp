// The turn of a shape read from its first edge, and the upright rectangle
// under a turned four-vertex shape.
#include <algorithm>
#include <cmath>

#include "model/Geometry.h"
#include "model/Rounding.h"
#include "shapes/ShapeComponent.h"

namespace {

// The degrees of a radian as the program has always counted them.
const double kDegreesPerRadian = 180.0 / 3.14159;

// The full transform followed by a turn back by nAngle about (cx, cy).
void AppendTurnBack(CTransform& transform, int nAngle, float cx, float cy)
{
    if (nAngle != 0)
        transform.RotateAt(-nAngle, RoundHalfAwayFromZero(cx), RoundHalfAwayFromZero(cy), 1, 1);
}

} // namespace

int CShapeComponent::GetRotationAngle()
{
    if (m_vertices.size() < 2)
        return 0;
    CTransform full;
    GetFullTransform(&full);
    float x0 = static_cast<float>(m_vertices[0].x), y0 = static_cast<float>(m_vertices[0].y);
    float x1 = static_cast<float>(m_vertices[1].x), y1 = static_cast<float>(m_vertices[1].y);
    full.TransformPointF(&x0, &y0);
    full.TransformPointF(&x1, &y1);
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    double degrees;
    if (dx != 0.0)
        degrees = std::atan(dy / dx) * kDegreesPerRadian;
    else
        degrees = dy < 0.0 ? -90.0 : (dy > 0.0 ? 90.0 : 0.0);
    if (dx < 0.0)
        degrees += 180.0;
    return RoundHalfAwayFromZero(degrees * 10.0);
}

RECT& CShapeComponent::GetUnrotatedRect(RECT& rect)
{
    rect = RECT{0, 0, 0, 0};
    if (m_vertices.size() < 3)
        return rect;
    CTransform transform;
    GetFullTransform(&transform);
    float cx, cy;
    GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
    AppendTurnBack(transform, GetRotationAngle(), cx, cy);
    POINT topLeft, bottomRight;
    transform.TransformPoint(&topLeft, m_vertices[0].x, m_vertices[0].y);
    transform.TransformPoint(&bottomRight, m_vertices[2].x, m_vertices[2].y);
    rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return rect;
}

void CShapeComponent::SetUnrotatedRect(const RECT& rect)
{
    if (m_vertices.size() != 4)
        return;
    CTransform transform;
    GetFullTransform(&transform);
    float cx, cy;
    GetRectAnchorPointF(rect, HANDLE_CENTER, &cx, &cy);
    AppendTurnBack(transform, GetRotationAngle(), cx, cy);
    POINT corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    transform.InverseTransformPoints(corners, 4);
    // Rounding may leave the mapped corners a unit off square.
    const LONG left = std::min(corners[0].x, corners[3].x);
    const LONG top = std::min(corners[0].y, corners[1].y);
    const LONG right = std::max(corners[1].x, corners[2].x);
    const LONG bottom = std::max(corners[2].y, corners[3].y);
    SetRect(RECT{left, top, right, bottom});
}

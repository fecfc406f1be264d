/*
 * Draws and outlines an ellipse as four Bezier arcs computed from its frame rectangle. The arc
 * points are not stored as vertices but derived from corners 0 and 2 when needed. MapArcsToDevice
 * turns them into device points for drawing, the shadow and the hit outline, while GetBounds takes
 * them through the own transform. DrawShape maps nothing itself, so PrepareDC or the shadow step
 * must have run before it.
 */
#include "shapes/EllipseComponent.h"

#include <algorithm>
#include <cmath>

#include "framework/DC.h"
#include "model/Rounding.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/DefaultShapeGroups.h"
#include "shapes/MetafileOutline.h"

IMPLEMENT_SERIAL_NAMED(CEllipseComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c28")
IMPLEMENT_COMPONENT_DESCRIPTORS(CEllipseComponent, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kEllipseSchema = 1;
const int kArcPoints = CEllipseComponent::BEZIER_POINTS;

// The four arcs in single precision from the frame's corners 0 and 2:
// starting 45 degrees below the right end (y grows downwards), through the
// top, the left and the bottom back to the start. Each arc's control points
// are those of the usual circle approximation scaled by the radii.
void ComputeArcPoints(SFramePointF* p, const POINT& topLeft, const POINT& bottomRight)
{
    const float x0 = static_cast<float>(topLeft.x);
    const float y0 = static_cast<float>(topLeft.y);
    const float x2 = static_cast<float>(bottomRight.x);
    const float y2 = static_cast<float>(bottomRight.y);
    const float s = static_cast<float>(std::sqrt(2.0));
    const float k = 1 / s;
    const float sixth = 0.16666667f;
    const float rx = (x2 - x0) * 0.5f;
    const float ry = (y2 - y0) * 0.5f;
    const float cx = x0 + rx;
    const float cy = y0 + ry;
    const float a = k * rx; // the point at 45 degrees
    const float b = k * ry;
    const float c1 = (8 - s) * rx * sixth; // the far control offset
    const float c4 = (8 - s) * ry * sixth;
    const float c2 = (7 * s - 8) * ry * sixth; // the near control offset
    const float c3 = (7 * s - 8) * rx * sixth;
    // For a frame from (0, 0) to (200, 100) the first arc runs from (170.7, 85.4) to (170.7, 14.6)
    // with controls at (209.8, 65.8) and (209.8, 34.2). The controls lie outside the frame, yet
    // the middle of the arc, at x = (2 * 170.7 + 6 * 209.8) / 8, comes to about 200, the frame's
    // right edge.
    const SFramePointF points[kArcPoints] = {
        {cx + a, cy + b},   {cx + c1, cy + c2}, {cx + c1, cy - c2}, {cx + a, cy - b},   {cx + c3, cy - c4},
        {cx - c3, cy - c4}, {cx - a, cy - b},   {cx - c1, cy - c2}, {cx - c1, cy + c2}, {cx - a, cy + b},
        {cx - c3, cy + c4}, {cx + c3, cy + c4}, {cx + a, cy + b},
    };
    std::copy(points, points + kArcPoints, p);
}

} // namespace

CEllipseComponent::CEllipseComponent() { DescribeClassProperties(); }

CEllipseComponent::CEllipseComponent(const CEllipseComponent& other) : CShapeComponent(other)
{
    DescribeClassProperties();
}

CEllipseComponent::~CEllipseComponent() = default;

CComponent* CEllipseComponent::Clone() const { return new CEllipseComponent(*this); }

void CEllipseComponent::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kEllipseSchema);
    CShapeComponent::Serialize(ar);
}

BOOL CEllipseComponent::IsClosedShape() { return TRUE; }
BOOL CEllipseComponent::IsLayerUnlocked() { return FALSE; }

BOOL CEllipseComponent::Create(const RECT& rect)
{
    const POINT corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    // The count is set first so that the loop can write by index. As i % 4 repeats the corners,
    // vertex 4 equals corner 0 and vertex 12 does so again.
    SetVertexCount(kArcPoints);
    for (int i = 0; i < kArcPoints; ++i)
        m_vertices[static_cast<size_t>(i)] = corners[i % 4];
    PutDefaultLineAndFill(*this);
    return FinishCreate(IDS_TYPE_ELLIPSE);
}

// ---- Device points ----

bool CEllipseComponent::MapArcsToDevice()
{
    // The frame test protects the reading of vertices 0 and 2. False tells the caller that the
    // device points were not renewed.
    if (!HasFrame())
        return false;
    SFramePointF points[kArcPoints];
    ComputeArcPoints(points, m_vertices[0], m_vertices[2]);
    MapFramePointsToDevice(points, kArcPoints);
    return true;
}

void CEllipseComponent::PrepareDC(CDC* pDC)
{
    // The mapping uses the current drawing transform, so it follows the base class's preparation.
    CComponent::PrepareDC(pDC);
    MapArcsToDevice();
}

void CEllipseComponent::SelectShadowObjects(CDC* pDC)
{
    // The mapping is passed in as a function so that the shadow is made from the arc points and
    // not from the thirteen stored vertices, which are just repeated corners.
    SelectShadowObjectsMapped(pDC, [this] { return MapArcsToDevice(); });
}

void CEllipseComponent::DrawShape(CDC* pDC)
{
    // Drawing reads thirteen device points, so their number is tested along with the frame; before
    // any mapping there may be fewer.
    if (!HasFrame() || m_devicePoints.size() < static_cast<size_t>(kArcPoints))
        return;
    // PolyBezier by itself draws a line and fills nothing. Recording the curve as a path lets
    // StrokeAndFillPath use both the current pen and the current brush.
    pDC->BeginPath();
    if (IsMetafileDC(pDC))
        DrawBezierAsPolygons(pDC, GetDevicePoints(), kArcPoints, true);
    else
        pDC->PolyBezier(GetDevicePoints(), kArcPoints);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

// ---- Outlines ----

COutline* CEllipseComponent::GetBounds(COutline* pOut)
{
    if (!HasFrame()) {
        pOut->RemoveAll();
        return pOut;
    }
    SFramePointF arcs[kArcPoints];
    ComputeArcPoints(arcs, m_vertices[0], m_vertices[2]);
    POINT points[kArcPoints];
    // TransformPoints takes integer points, so the arcs are rounded before the own transform. The
    // result can therefore differ slightly from the device points, which are mapped from
    // floating-point values.
    for (int i = 0; i < kArcPoints; ++i)
        points[i] = POINT{RoundHalfAwayFromZero(arcs[i].x), RoundHalfAwayFromZero(arcs[i].y)};
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points, kArcPoints);
    pOut->SetClosedBezier(points, kArcPoints);
    return pOut;
}

void CEllipseComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    // Without a frame the outline is emptied, so a shape that was hit earlier does not leave its
    // old outline behind.
    if (!MapArcsToDevice()) {
        pOutline->RemoveAll();
        return;
    }
    pOutline->SetClosedBezier(GetDevicePoints(), kArcPoints);
}

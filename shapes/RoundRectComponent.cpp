/*
 * Draws a rectangle with rounded corners from four frame corners and two half-lengths, the reach
 * of the straight parts on either side of the centre. MapOutlineToDevice turns these into sixteen
 * device points, which PrepareDC must have refreshed before DrawShape runs; BuildOutline refreshes
 * them itself. The half-lengths exist twice: the current pair shapes the outline, and the
 * committed pair is the base from which a drag of the control handle counts. SetRect resets both
 * pairs to a quarter of the sides, so moving a side also resets the rounding.
 */
#include "shapes/RoundRectComponent.h"

#include <algorithm>

#include "framework/DC.h"
#include "model/CoordinateRange.h"
#include "shapes/ClassSchemaWord.h"

IMPLEMENT_SERIAL_NAMED(CRoundRectComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c80")
IMPLEMENT_COMPONENT_DESCRIPTORS(CRoundRectComponent, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

const DWORD kRoundRectSchema = 1;

// The sixteen points of the outline, clockwise from the top of the left
// side: each corner k is the Bezier 4k .. 4k + 3, whose control points lie
// halfway between the arc's ends and the frame corner; the straight sides
// join 3-4, 7-8, 11-12 and 15-0. Nothing clamps the half-lengths: straight
// parts longer than the sides make the arcs cross.
void ComputeOutlinePoints(SFramePointF* p, const POINT& topLeft, const POINT& bottomRight, LONG nHalfWidth,
                          LONG nHalfHeight)
{
    const float l = static_cast<float>(topLeft.x);
    const float t = static_cast<float>(topLeft.y);
    const float r = static_cast<float>(bottomRight.x);
    const float b = static_cast<float>(bottomRight.y);
    const float hx = static_cast<float>(nHalfWidth);
    const float hy = static_cast<float>(nHalfHeight);
    const float w = r - l;
    const float h = b - t;
    const float cx = l + w / 2;
    const float cy = t + h / 2;
    const float ax = (w / 2 - hx) / 2; // from a frame corner to an arc's control point
    const float ay = (h / 2 - hy) / 2;
    // For a frame 0, 0, 80, 40 with half-lengths 20 and 10, the centre is (40, 20), ax is 10 and
    // ay is 5. The top left arc then runs from (0, 10) by way of (0, 5) and (10, 0) to (20, 0),
    // and the top side goes on to (60, 0).
    p[0] = SFramePointF{l, cy - hy};
    p[1] = SFramePointF{l, t + ay};
    p[2] = SFramePointF{l + ax, t};
    p[3] = SFramePointF{cx - hx, t};
    p[4] = SFramePointF{cx + hx, t};
    p[5] = SFramePointF{cx + hx + ax, t};
    p[6] = SFramePointF{r, t + ay};
    p[7] = SFramePointF{r, cy - hy};
    p[8] = SFramePointF{r, cy + hy};
    p[9] = SFramePointF{r, cy + hy + ay};
    p[10] = SFramePointF{cx + hx + ax, b};
    p[11] = SFramePointF{cx + hx, b};
    p[12] = SFramePointF{cx - hx, b};
    p[13] = SFramePointF{l + ax, b};
    p[14] = SFramePointF{l, cy + hy + ay};
    p[15] = SFramePointF{l, cy + hy};
}

// The bounding rectangle of the closed Bezier through the points.
RECT ClosedBezierBounds(const POINT* pPoints, int nCount)
{
    COutline outline;
    outline.SetClosedBezier(pPoints, nCount);
    return outline.GetBounds();
}

} // namespace

CRoundRectComponent::CRoundRectComponent() { DescribeClassProperties(); }

// Both pairs are copied, so a clone taken during a drag keeps the lengths the drag counts from.
CRoundRectComponent::CRoundRectComponent(const CRoundRectComponent& other)
    : CShapeComponent(other), m_nHalfWidth(other.m_nHalfWidth), m_nHalfHeight(other.m_nHalfHeight),
      m_nCommittedHalfWidth(other.m_nCommittedHalfWidth), m_nCommittedHalfHeight(other.m_nCommittedHalfHeight)
{
    DescribeClassProperties();
}

CRoundRectComponent::~CRoundRectComponent() = default;

CComponent* CRoundRectComponent::Clone() const { return new CRoundRectComponent(*this); }

void CRoundRectComponent::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kRoundRectSchema);
    if (ar.IsStoring())
        ar << m_nHalfWidth << m_nHalfHeight << m_nCommittedHalfWidth << m_nCommittedHalfHeight;
    else {
        ar >> m_nHalfWidth >> m_nHalfHeight >> m_nCommittedHalfWidth >> m_nCommittedHalfHeight;
        // Lengths in logical units, held to the coordinate range like the corners.
        for (LONG* pLength : {&m_nHalfWidth, &m_nHalfHeight, &m_nCommittedHalfWidth, &m_nCommittedHalfHeight})
            *pLength = ClampCoordinate(*pLength);
    }
    CShapeComponent::Serialize(ar);
}

BOOL CRoundRectComponent::IsClosedShape() { return TRUE; }
BOOL CRoundRectComponent::IsLayerUnlocked() { return FALSE; }

// The lengths are set even without a frame, when the corners are left alone. A width of 80 gives a
// half-length of 20, so the straight part spans the middle half of the side. Swapped sides are not
// put in order: they give a negative half-length, which mirrors the outline along with the frame.
void CRoundRectComponent::SetRect(const RECT& rect)
{
    if (HasFrame()) {
        m_vertices[0] = POINT{rect.left, rect.top};
        m_vertices[1] = POINT{rect.right, rect.top};
        m_vertices[2] = POINT{rect.right, rect.bottom};
        m_vertices[3] = POINT{rect.left, rect.bottom};
    }
    // Computed in 64 bits: a side of a damaged file may not fit 32.
    m_nHalfWidth = m_nCommittedHalfWidth = static_cast<LONG>((static_cast<LONGLONG>(rect.right) - rect.left) / 4);
    m_nHalfHeight = m_nCommittedHalfHeight = static_cast<LONG>((static_cast<LONGLONG>(rect.bottom) - rect.top) / 4);
}

// ---- Device points ----

bool CRoundRectComponent::MapOutlineToDevice()
{
    if (!HasFrame())
        return false;
    SFramePointF points[OUTLINE_POINTS];
    ComputeOutlinePoints(points, m_vertices[0], m_vertices[2], m_nHalfWidth, m_nHalfHeight);
    MapFramePointsToDevice(points, OUTLINE_POINTS);
    return true;
}

void CRoundRectComponent::PrepareDC(CDC* pDC)
{
    CComponent::PrepareDC(pDC);
    MapOutlineToDevice();
}

void CRoundRectComponent::SelectShadowObjects(CDC* pDC)
{
    SelectShadowObjectsMapped(pDC, [this] { return MapOutlineToDevice(); });
}

void CRoundRectComponent::DrawShape(CDC* pDC)
{
    // Fewer than sixteen points means the outline has not been mapped, and indexing up to p[15]
    // would read past the end.
    if (!HasFrame() || m_devicePoints.size() < OUTLINE_POINTS)
        return;
    const POINT* p = m_devicePoints.data();
    // Every straight side goes in as a Bezier whose three points are its end.
    const POINT path[] = {p[1], p[2],  p[3],  p[4],  p[4],  p[4],  p[5],  p[6],  p[7],  p[8], p[8], p[8],
                          p[9], p[10], p[11], p[12], p[12], p[12], p[13], p[14], p[15], p[0], p[0], p[0]};
    // The twenty-four points make eight Beziers, four arcs and four sides, as PolyBezierTo takes
    // three points for each; the last one ends on p[0] and brings the figure back to its start.
    pDC->BeginPath();
    pDC->MoveTo(p[0]);
    pDC->PolyBezierTo(path, static_cast<int>(sizeof(path) / sizeof(path[0])));
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

// ---- Outlines ----

COutline* CRoundRectComponent::GetBounds(COutline* pOut)
{
    // No vertices leave no polygon.
    std::vector<POINT> points(m_vertices.begin(), m_vertices.end());
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points.data(), GetVertexCount());
    pOut->SetBezier(points.data(), GetVertexCount());
    return pOut;
}

void CRoundRectComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (!MapOutlineToDevice()) {
        pOutline->RemoveAll();
        return;
    }
    pOutline->SetClosedBezier(m_devicePoints.data(), OUTLINE_POINTS);
    COutline polygon;
    // The same sixteen points go in a second time as a polygon, appended to the curve.
    polygon.SetPolygon(m_devicePoints.data(), OUTLINE_POINTS);
    pOutline->Append(polygon);
}

// ---- Handles ----

POINT CRoundRectComponent::GetControlHandle() const
{
    // Halved in 64 bits: the corners of a damaged file may not add up in 32.
    const LONGLONG x = (static_cast<LONGLONG>(m_vertices[0].x) + m_vertices[2].x) / 2 - m_nHalfWidth;
    // With corners (0, 0) and (80, 40) and half-lengths 20 and 10 the handle is (20, 10), in line
    // with both ends of the top left arc. Callers check HasFrame first, as vertices 0 and 2 are
    // read unchecked.
    const LONGLONG y = (static_cast<LONGLONG>(m_vertices[0].y) + m_vertices[2].y) / 2 - m_nHalfHeight;
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

void CRoundRectComponent::GetHandles(CPointVector& points, int nKind)
{
    const int nLowKind = LOWORD(nKind);
    if (nLowKind != 1 && nLowKind != 2) {
        CShapeComponent::GetHandles(points, nKind);
        return;
    }
    points.clear();
    if (!HasFrame())
        return;
    if (nLowKind == 2) {
        points.push_back(GetControlHandle());
    } else {
        const RECT rc = ClosedBezierBounds(m_vertices.data(), 4);
        const LONG cx = (rc.left + rc.right) / 2;
        const LONG cy = (rc.top + rc.bottom) / 2;
        // The order top, right, bottom, left matches the sides table in MoveVertex, so the handle
        // at place k lies on the side that index k moves.
        points.assign({{cx, rc.top}, {rc.right, cy}, {cx, rc.bottom}, {rc.left, cy}});
    }
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points.data(), static_cast<int>(points.size()));
}

// ---- Moves ----

int CRoundRectComponent::MoveVertex(int nIndex, int dx, int dy)
{
    if (!IsValidVertex(nIndex) || !HasFrame())
        return VERTEXMOVE_REFUSED;
    const POINT vertex = m_vertices[static_cast<size_t>(nIndex)];
    const POINT moved = OffsetFramePoint(vertex, dx, dy);
    const LONG fdx = moved.x - vertex.x;
    const LONG fdy = moved.y - vertex.y;

    RECT rc = ClosedBezierBounds(m_vertices.data(), GetVertexCount());
    if (nIndex < 4) {
        // The side that moves and the one opposite: top, right, bottom, left.
        LONG* const sides[4][2] = {
            {&rc.top, &rc.bottom}, {&rc.right, &rc.left}, {&rc.bottom, &rc.top}, {&rc.left, &rc.right}};
        LONG& side = *sides[nIndex][0];
        side += nIndex % 2 ? fdx : fdy;
        // A side may cross its opposite but not land on it; the shape is still unchanged at this
        // point.
        if (side == *sides[nIndex][1])
            return VERTEXMOVE_REFUSED;
    }
    // The half-lengths are lost here: with left at 0, a right side dragged from 80 to 100 leaves a
    // half-width of 25, whatever it was before.
    SetRect(rc);
    return VERTEXMOVE_DONE;
}

int CRoundRectComponent::MoveVertexFree(int nIndex, int dx, int dy)
{
    if (nIndex != 0 || !HasFrame())
        return VERTEXMOVE_REFUSED;
    const POINT handle = GetControlHandle();
    const POINT moved = OffsetFramePoint(handle, dx, dy);
    // The offset counts from the committed length, so repeated calls during tracking do not add
    // up: from 20, offsets of 5 and then 8 give 15 and then 12. Moving the handle towards the
    // centre shortens the straight part and widens the arc.
    m_nHalfWidth = m_nCommittedHalfWidth - (moved.x - handle.x);
    m_nHalfHeight = m_nCommittedHalfHeight - (moved.y - handle.y);
    // Without the tracking flag the move is final and becomes the base of the next drag.
    if (!GetTrackingFlag()) {
        m_nCommittedHalfWidth = m_nHalfWidth;
        m_nCommittedHalfHeight = m_nHalfHeight;
    }
    return VERTEXMOVE_DONE;
}

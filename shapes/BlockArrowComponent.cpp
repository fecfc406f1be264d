// The block arrow: its outline from the axis and the size template, its
// drawing, shadow, handles, size-handle drag and archive layer.
#include "shapes/BlockArrowComponent.h"

#include <algorithm>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/DC.h"
#include "model/CoordinateRange.h"
#include "model/Geometry.h"
#include "model/OwnGroup.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/TransformStack.h"

// Turns the first and last vertices of a line, plus a list of pairs holding distances along and
// across it, into an arrow-shaped polygon. A static table describes the corners, and CornerInFrame
// places them for the outline and for the size handles alike. The finished points stay in
// m_arrowPoints, already mapped by the current transform stack, so they are rebuilt before use by
// PrepareDC, SelectShadowObjects and BuildOutline. DrawShape paints whatever the last rebuild left
// there. Dragging a handle edits a pair, and the polygon follows at the next rebuild.
IMPLEMENT_SERIAL_NAMED(CBlockArrowComponent, CLineComponent, 1 | VERSIONABLE_SCHEMA, "c88")
IMPLEMENT_COMPONENT_DESCRIPTORS(CBlockArrowComponent, CLineComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {

// Raising this number alone does not change loading: the reader takes any value and still expects
// a count followed by the points.
const DWORD kBlockArrowSchema = 1;

typedef SArrowCorner C;
// Each row is a kind, a pair index and a side, where -1 lies towards smaller y on the levelled
// axis. The rows follow the outline in drawing order, up one side to the tip and back down the
// other, so reordering them would make the polygon cross itself.
const SArrowCorner kOutline[] = {
    {C::TailSide, 2, -1}, {C::Head, 0, -1}, {C::Head, 1, -1},     {C::Tip, 0, 0},
    {C::Head, 1, +1},     {C::Head, 0, +1}, {C::TailSide, 2, +1}, {C::Tail, 0, 0},
};
// Row k must use pair k, because MoveVertexFree takes the handle's index as the index of the pair
// to change.
const SArrowCorner kHandles[] = {{C::Head, 0, +1}, {C::Head, 1, -1}, {C::TailSide, 2, +1}};
// The counts 8 and 3 are the row counts of the two tables and must change with them; Serialize
// also uses the first as its upper limit.
const SArrowLayout kLayout = {kOutline, 8, kHandles, 3};

} // namespace

// ---- Construction ----

CBlockArrowComponent::CBlockArrowComponent() { DescribeClassProperties(); }

CBlockArrowComponent::CBlockArrowComponent(const CBlockArrowComponent& other) : CLineComponent(other)
{
    CopyFrom(other);
    DescribeClassProperties();
}

CBlockArrowComponent::~CBlockArrowComponent() = default;

void CBlockArrowComponent::CopyFrom(const CBlockArrowComponent& source) { m_arrowPoints = source.m_arrowPoints; }

CComponent* CBlockArrowComponent::Clone() const { return new CBlockArrowComponent(*this); }

const SArrowLayout& CBlockArrowComponent::GetArrowLayout() const { return kLayout; }

// Every point is reset to zero, not just added ones, and a negative count gives an empty list.
void CBlockArrowComponent::SetOutlinePointCount(int nCount)
{
    m_arrowPoints.assign(nCount > 0 ? static_cast<size_t>(nCount) : 0, POINT{0, 0});
}

void CBlockArrowComponent::SetSizeTemplate(const POINT* pPairs, int nCount)
{
    // The lists are sized first because std::copy does not grow them. With null pairs only the
    // count is set.
    SetControlPointCount(nCount);
    if (pPairs && nCount > 0) {
        std::copy(pPairs, pPairs + nCount, ControlPointList().begin());
        // The copy is where a drag starts from, so it has to match the template before the first
        // move.
        std::copy(pPairs, pPairs + nCount, ControlPointCopyList().begin());
    }
}

// ---- Storage ----

void CBlockArrowComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kBlockArrowSchema << static_cast<DWORD>(m_arrowPoints.size());
        for (const POINT& point : m_arrowPoints)
            ar << static_cast<LONG>(point.x) << static_cast<LONG>(point.y);
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        DWORD nCount;
        ar >> nCount;
        // The outline is rebuilt with the class's corners before every use,
        // so no sound archive holds more of them than that.
        if (nCount > static_cast<DWORD>(GetArrowLayout().nOutlineCount))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ar.CheckCount(nCount, 2 * sizeof(LONG));
        SetOutlinePointCount(static_cast<int>(nCount));
        for (POINT& point : m_arrowPoints) {
            LONG x, y;
            ar >> x >> y;
            point = ClampPoint(POINT{x, y});
        }
    }
    // The base layer follows the arrow's own in both directions; the order is part of the archive
    // format.
    CLineComponent::Serialize(ar);
}

// ---- Outline ----

CBlockArrowComponent::SLevelAxis CBlockArrowComponent::GetLevelAxis() const
{
    SLevelAxis axis;
    const POINT a = m_vertices.empty() ? POINT{0, 0} : m_vertices.front();
    const POINT b = m_vertices.empty() ? POINT{0, 0} : m_vertices.back();
    // Turning by the opposite of the axis's angle makes it horizontal, so both ends share one y
    // and the corners need only additions.
    axis.level.Rotate(-GetSegmentAngle(a.x, a.y, b.x, b.y));
    axis.level.TransformPoint(&axis.a, a.x, a.y);
    axis.level.TransformPoint(&axis.b, b.x, b.y);
    return axis;
}

// A missing pair counts as (0, 0), so with a short template a head corner falls on the tip instead
// of reading past the list.
POINT CBlockArrowComponent::GetPair(int nPair) const
{
    if (nPair < 0 || nPair >= static_cast<int>(GetControlPointListSize()))
        return POINT{0, 0};
    return GetControlPoints()[nPair];
}

// Head distances run back from the tip, tail distances forward from the tail. For an axis from (0,
// 50) to (100, 50) and pair 1 = (40, 25), the head corner on side -1 is (100 - 40, 50 - 25) = (60,
// 25).
POINT CBlockArrowComponent::CornerInFrame(const SArrowCorner& corner, const SLevelAxis& axis) const
{
    POINT level = axis.a;
    const POINT pair = GetPair(corner.nPair);
    switch (corner.kind) {
    case SArrowCorner::Tail:
        break;
    case SArrowCorner::Tip:
        level = axis.b;
        break;
    case SArrowCorner::Head:
        level = POINT{axis.b.x - pair.x, axis.a.y + corner.nSide * pair.y};
        break;
    case SArrowCorner::TailSide:
        level = POINT{axis.a.x + pair.x, axis.a.y + corner.nSide * pair.y};
        break;
    }
    POINT frame;
    axis.level.InverseTransformPoint(&frame, level.x, level.y);
    return frame;
}

void CBlockArrowComponent::BuildArrowOutline()
{
    const SArrowLayout& layout = GetArrowLayout();
    const SLevelAxis axis = GetLevelAxis();
    SetOutlinePointCount(layout.nOutlineCount);
    for (int i = 0; i < layout.nOutlineCount; ++i)
        m_arrowPoints[static_cast<size_t>(i)] = CornerInFrame(layout.pOutline[i], axis);
    CTransform top;
    CTransformStack::Current().Top(&top);
    top.TransformPoints(m_arrowPoints.data(), layout.nOutlineCount);
}

void CBlockArrowComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    // Tested before the rebuild, which would fill the list: an arrow whose point count was never
    // set gives an empty outline here.
    if (m_vertices.empty() || m_arrowPoints.empty()) {
        pOutline->RemoveAll();
        return;
    }
    BuildArrowOutline();
    pOutline->SetPolygon(m_arrowPoints.data(), GetOutlinePointCount());
}

// ---- Drawing ----

void CBlockArrowComponent::PrepareDC(CDC* pDC)
{
    CLineComponent::PrepareDC(pDC);
    BuildArrowOutline();
}

void CBlockArrowComponent::SelectShadowObjects(CDC* pDC)
{
    CLineComponent::SelectShadowObjects(pDC);
    // Rebuilding first keeps the offset from adding up over repeated draws. The shift comes after
    // the transform, so it does not turn with the shape, and it stays in the points until the next
    // rebuild.
    BuildArrowOutline();
    if (CShadowProperties* pShadow = OwnGroup<CShadowProperties>(*this, PROPID_SHADOW)) {
        for (POINT& point : m_arrowPoints) {
            point.x += pShadow->GetXOffset();
            point.y += pShadow->GetYOffset();
        }
    }
}

void CBlockArrowComponent::DrawShape(CDC* pDC)
{
    if (!m_arrowPoints.empty())
        pDC->Polygon(m_arrowPoints.data(), GetOutlinePointCount());
}

// ---- Size handles ----

void CBlockArrowComponent::GetHandles(CPointVector& points, int nKind)
{
    // Only kind 2 in the low word means the size handles; other kinds are left to the line.
    if (LOWORD(nKind) != 2) {
        CLineComponent::GetHandles(points, nKind);
        return;
    }
    const SArrowLayout& layout = GetArrowLayout();
    const SLevelAxis axis = GetLevelAxis();
    points.clear();
    for (int k = 0; k < layout.nHandleCount; ++k)
        points.push_back(CornerInFrame(layout.pHandles[k], axis));
    CTransform full;
    GetFullTransform(&full);
    full.TransformPoints(points.data(), static_cast<int>(points.size()));
}

// With two pairs and three handles the result is 2: GetHandles still reports the third, but it
// cannot be moved.
int CBlockArrowComponent::GetMovableHandleCount() const
{
    return std::min(GetArrowLayout().nHandleCount, static_cast<int>(GetControlPointListSize()));
}

int CBlockArrowComponent::MoveVertexFree(int nIndex, int dx, int dy)
{
    // A template read from a file may hold fewer pairs than the class has
    // handles: a handle without its pair cannot move.
    if (nIndex < 0 || nIndex >= GetMovableHandleCount())
        return VERTEXMOVE_REFUSED;
    const SArrowCorner& handle = GetArrowLayout().pHandles[nIndex];
    const SLevelAxis axis = GetLevelAxis();
    const POINT h = CornerInFrame(handle, axis);

    // The offset in the line's own frame.
    int ox = dx, oy = dy;
    if (CTransform* pTransform = GetTransform()) {
        POINT mapped, moved;
        // Mapping the handle, adding the offset and mapping back cancels any translation in the
        // transform, leaving only the offset itself.
        pTransform->TransformPoint(&mapped, h.x, h.y);
        pTransform->InverseTransformPoint(&moved, mapped.x + dx, mapped.y + dy);
        ox = moved.x - h.x;
        oy = moved.y - h.y;
    }
    // The same offset along and across the axis.
    POINT uv;
    // The level transform is a pure rotation, so an offset can go through it as if it were a
    // point.
    axis.level.TransformPoint(&uv, ox, oy);
    // Signs are chosen so that moving away from the tip or the axis enlarges the pair. On a
    // horizontal axis without a transform, dragging handle 1 by (-5, -3) turns (40, 25) into (45,
    // 28).
    const int nAlong = handle.kind == SArrowCorner::Head ? -uv.x : uv.x;
    const int nAcross = handle.nSide > 0 ? uv.y : -uv.y;

    // During a drag every step starts from the pair as it was when the drag
    // began, so that the handle stays under the pointer.
    const size_t k = static_cast<size_t>(nIndex);
    std::vector<POINT>& points = ControlPointList();
    std::vector<POINT>& copy = ControlPointCopyList();
    const POINT start = copy[k];
    points[k] = ClampPoint(POINT{start.x + nAlong, start.y + nAcross});
    // Outside a drag the new pair becomes the next starting point; while tracking, the copy stays
    // put, so dx and dy must be totals since the drag began.
    if (!GetTrackingFlag())
        copy[k] = points[k];
    return VERTEXMOVE_DONE;
}

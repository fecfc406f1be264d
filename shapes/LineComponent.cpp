// The line's construction, properties, archive layer, drawing, outline and
// bounds, its measurements and its vertex move.
#include "shapes/LineComponent.h"

#include <memory>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "model/BoolProperty.h"
#include "model/Geometry.h"
#include "model/LineEnd.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CLineComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c2d")

const LONG g_lineDefaultPads[4] = {50, 50, 50, 50};

namespace {

const DWORD kLineSchema = 1;

const int kPadIds[4] = {PROPID_PAD_LEFT, PROPID_PAD_TOP, PROPID_PAD_RIGHT, PROPID_PAD_BOTTOM};

bool DescribeLineProperties(CDescriptorMap& map, CPropertyEnumList*)
{
    return AddPropertyDescriptor(map, PROPID_ORTHOGONAL, IDS_PROP_ORTHOGONAL, IDS_PROP_ORTHOGONAL_DESC, nullptr, VT_I4,
                                 PROPFLAG_CHOICE, nullptr) &&
           AddPropertyDescriptor(map, PROPID_PAD_LEFT, IDS_PROP_PAD_LEFT, IDS_PROP_PAD_LEFT_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_PAD_TOP, IDS_PROP_PAD_TOP, IDS_PROP_PAD_TOP_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_PAD_RIGHT, IDS_PROP_PAD_RIGHT, IDS_PROP_PAD_RIGHT_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr) &&
           AddPropertyDescriptor(map, PROPID_PAD_BOTTOM, IDS_PROP_PAD_BOTTOM, IDS_PROP_PAD_BOTTOM_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr);
}

int SegmentLength(const POINT& a, const POINT& b) { return GetSegmentLength(a.x, a.y, b.x, b.y); }

} // namespace

IMPLEMENT_COMPONENT_DESCRIPTORS(CLineComponent, CShapeComponent::GetClassDescriptorMap(), DescribeLineProperties)

// ---- Construction ----

CLineComponent::CLineComponent()
{
    if (!IsConstructedForLoad()) {
        std::unique_ptr<CBoolProperty> orthogonal(new CBoolProperty(PROPID_ORTHOGONAL));
        AddProperty(orthogonal.get());
        for (int side = 0; side < 4; ++side) {
            std::unique_ptr<CNumberProperty> pad(new CNumberProperty(kPadIds[side]));
            pad->SetValue(g_lineDefaultPads[side]);
            AddProperty(pad.get());
        }
    }
    DescribeClassProperties();
}

CLineComponent::CLineComponent(const CLineComponent& other) : CShapeComponent(other) { DescribeClassProperties(); }

CLineComponent::~CLineComponent() = default;

CComponent* CLineComponent::Clone() const { return new CLineComponent(*this); }

void CLineComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kLineSchema;
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
    }
    CShapeComponent::Serialize(ar);
}

BOOL CLineComponent::Create(const POINT* pPoints, int nCount)
{
    SetVertexPoints(pPoints, nCount);
    if (IsOrthogonal())
        MakeOrthogonal();
    CLineProperties line(PROPID_LINE);
    PutProperty(&line);
    return FinishCreate(IDS_TYPE_LINE);
}

BOOL CLineComponent::Create(const CPointArray* pPoints)
{
    if (!pPoints)
        return Create(nullptr, 0);
    return Create(pPoints->GetData(), pPoints->GetSize());
}

// ---- Properties ----

int CLineComponent::IsOrthogonal() { return ReadLongOr(PROPID_ORTHOGONAL, 0); }

RECT CLineComponent::GetPads()
{
    return RECT{ReadLongOr(PROPID_PAD_LEFT, g_lineDefaultPads[0]), ReadLongOr(PROPID_PAD_TOP, g_lineDefaultPads[1]),
                ReadLongOr(PROPID_PAD_RIGHT, g_lineDefaultPads[2]),
                ReadLongOr(PROPID_PAD_BOTTOM, g_lineDefaultPads[3])};
}

// ---- Measurements ----

std::vector<POINT> CLineComponent::GetWorldVertices()
{
    CTransform full;
    GetFullTransform(&full);
    std::vector<POINT> world(m_vertices.size());
    full.TransformPointsTo(m_vertices.data(), world.data(), GetVertexCount());
    return world;
}

bool CLineComponent::IsRectilinear()
{
    const std::vector<POINT> world = GetWorldVertices();
    for (size_t k = 1; k < world.size(); ++k) {
        if (world[k].x != world[k - 1].x && world[k].y != world[k - 1].y)
            return false;
    }
    return true;
}

int CLineComponent::GetLength()
{
    int nLength = 0;
    for (size_t k = 1; k < m_vertices.size(); ++k)
        nLength += SegmentLength(m_vertices[k - 1], m_vertices[k]);
    return nLength;
}

POINT* CLineComponent::GetPointAtPercent(POINT* pOut, int nPercent, int* pStart, int* pEnd)
{
    const int n = GetVertexCount();
    POINT point = n > 0 ? m_vertices[0] : POINT{0, 0};
    // A line cut down to one vertex (or none) has no segment to walk.
    int i = 0, j = n >= 2 ? 1 : 0;
    if (n >= 2 && nPercent >= 0 && nPercent <= 100) {
        const int nTarget =
            RoundHalfAwayFromZero(static_cast<float>(GetLength()) * static_cast<float>(nPercent) * 0.01f);
        int nCovered = 0;
        for (;;) {
            const POINT& a = m_vertices[static_cast<size_t>(i)];
            const POINT& b = m_vertices[static_cast<size_t>(j)];
            const int nLength = SegmentLength(a, b);
            if (nLength > 0 && nCovered + nLength >= nTarget) {
                const int t = static_cast<int>(static_cast<long long>(nTarget - nCovered) * 100 / nLength);
                point.x = a.x + RoundHalfAwayFromZero(static_cast<float>(b.x - a.x) * static_cast<float>(t) * 0.01f);
                point.y = a.y + RoundHalfAwayFromZero(static_cast<float>(b.y - a.y) * static_cast<float>(t) * 0.01f);
                break;
            }
            if (j + 1 == n)
                break;
            nCovered += nLength;
            ++i;
            ++j;
        }
    }
    if (pStart)
        *pStart = i;
    if (pEnd)
        *pEnd = j;
    CTransform full;
    GetFullTransform(&full);
    return full.TransformPoint(pOut, point.x, point.y);
}

// ---- Vertex move ----

int CLineComponent::MoveVertex(int nIndex, int dx, int dy)
{
    if (!IsValidVertex(nIndex))
        return VERTEXMOVE_REFUSED;
    // Every position is the world one from before the move; each moved
    // vertex goes back into the frame through the inverse full transform.
    const std::vector<POINT> world = GetWorldVertices();
    CTransform full;
    GetFullTransform(&full);
    auto moveBy = [&](int k, int ox, int oy) {
        const POINT& w = world[static_cast<size_t>(k)];
        full.InverseTransformPoint(&m_vertices[static_cast<size_t>(k)], w.x + ox, w.y + oy);
    };
    if (!IsOrthogonal()) {
        moveBy(nIndex, dx, dy);
        return VERTEXMOVE_DONE;
    }

    const int n = GetVertexCount();
    const int i = nIndex;
    const POINT& F = world.front();
    const POINT& L = world.back();
    // Keeps the segment between an end and vertex k in its direction. With
    // bAlong, k only slides along that segment; otherwise k follows the
    // dragged end across and keeps its place along the segment.
    auto keepSegment = [&](const POINT& end, int k, bool bAlong, int& ox, int& oy) {
        const POINT& v = world[static_cast<size_t>(k)];
        if (end.x == v.x)
            (bAlong ? ox : oy) = 0;
        if (end.y == v.y)
            (bAlong ? oy : ox) = 0;
    };
    // A vertex next to an end slides only along the segment to that end.
    if (i == 1)
        keepSegment(F, i, true, dx, dy);
    if (i == n - 2)
        keepSegment(L, i, true, dx, dy);
    // The neighbour before comes along, keeping the direction of a segment
    // that runs to a fixed end.
    if (i >= 2) {
        int qx = dx, qy = dy;
        if (i == n - 1)
            keepSegment(L, i - 1, false, qx, qy);
        if (i == 2)
            keepSegment(F, i - 1, true, qx, qy);
        moveBy(i - 1, qx, qy);
    }
    // So does the neighbour after, unless it is the last vertex.
    if (i + 1 < n - 1) {
        int rx = dx, ry = dy;
        if (i + 1 == n - 2)
            keepSegment(L, i + 1, true, rx, ry);
        if (i == 0)
            keepSegment(F, i + 1, false, rx, ry);
        moveBy(i + 1, rx, ry);
    }
    moveBy(i, dx, dy);
    return VERTEXMOVE_DONE;
}

// ---- Drawing, outline and bounds ----

void CLineComponent::DrawShape(CDC* pDC)
{
    pDC->Polyline(GetDevicePoints(), GetVertexCount());
    // The hooks draw nothing but line ends: without any, no pen is made.
    if (GetSourceLineEnd() || GetTargetLineEnd())
        DrawWithCurrentPen(pDC);
}

void CLineComponent::UpdateStartLineEnd(CDC* pDC)
{
    const int n = GetVertexCount();
    if (n >= 2)
        DrawLineEnd(pDC, GetSourceLineEnd(), 0, 1);
}

void CLineComponent::UpdateEndLineEnd(CDC* pDC)
{
    const int n = GetVertexCount();
    if (n >= 2)
        DrawLineEnd(pDC, GetTargetLineEnd(), n - 1, n - 2);
}

void CLineComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (m_vertices.empty()) {
        CShapeComponent::BuildOutline(pOutline);
        return;
    }
    MapVerticesToDevice();
    pOutline->SetPolyline(GetDevicePoints(), GetVertexCount());
    AppendLineEndOutlines(*pOutline, GetDevicePoints(), GetVertexCount());
}

COutline* CLineComponent::GetBounds(COutline* pOut)
{
    CShapeComponent::GetBounds(pOut);
    if (m_vertices.empty())
        return pOut;
    std::vector<POINT> points(m_vertices.begin(), m_vertices.end());
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points.data(), GetVertexCount());
    // The line ends are shared with every line of the same Line value and
    // stay where the last drawing put them.
    CLineEnd* pSource = GetSourceLineEnd();
    CLineEnd* pTarget = GetTargetLineEnd();
    const CLineEnd savedSource = pSource ? *pSource : CLineEnd();
    const CLineEnd savedTarget = pTarget ? *pTarget : CLineEnd();
    AppendLineEndOutlines(*pOut, points.data(), GetVertexCount());
    if (pSource)
        *pSource = savedSource;
    if (pTarget)
        *pTarget = savedTarget;
    return pOut;
}

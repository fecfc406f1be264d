// The shape's device points, outline, bounds, handles, shadow pass, line-end
// pen and geometry snapshots.
#include "shapes/ShapeComponent.h"

#include <algorithm>

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Pen.h"
#include "model/CoordinateRange.h"
#include "model/EngineOptions.h"
#include "model/GeometrySnapshot.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "model/ShadowProperties.h"
#include "model/TransformStack.h"

// The result depends on the transform on top of the stack at the moment of the call, so the right
// one must be pushed first. Device point i belongs to vertex i, and both lists end up the same
// length.
void CShapeComponent::MapVerticesToDevice()
{
    CTransform top;
    CTransformStack::Current().Top(&top);
    m_devicePoints.resize(m_vertices.size());
    top.TransformPointsTo(m_vertices.data(), m_devicePoints.data(), GetVertexCount());
}

// Rounds once, after mapping in floating point, and leaves the mapped values in the caller's array
// too. The device list never gets shorter than the vertex list: with 4 vertices and 2 points it
// has 4 entries, of which only the first 2 are set here.
void CShapeComponent::MapFramePointsToDevice(SFramePointF* pPoints, int nCount)
{
    CTransform top;
    CTransformStack::Current().Top(&top);
    m_devicePoints.resize(std::max<size_t>(m_vertices.size(), static_cast<size_t>(nCount)));
    for (int i = 0; i < nCount; ++i) {
        top.TransformPointF(&pPoints[i].x, &pPoints[i].y);
        m_devicePoints[static_cast<size_t>(i)] =
            POINT{RoundToCoordinate(pPoints[i].x), RoundToCoordinate(pPoints[i].y)};
    }
}

// Serves a shape whose device points come from mapToDevice instead of straight from the vertices.
// The shadow offset is found by comparison: if vertex 0 maps to (100, 50) and the shadow pass left
// it at (104, 53), every point mapToDevice produces moves by (4, 3).
void CShapeComponent::SelectShadowObjectsMapped(CDC* pDC, const std::function<bool()>& mapToDevice)
{
    // The qualified call skips virtual dispatch, so an override that calls this helper is not
    // entered again.
    CShapeComponent::SelectShadowObjects(pDC);
    if (m_vertices.empty())
        return;
    CTransform top;
    CTransformStack::Current().Top(&top);
    POINT mapped;
    top.TransformPoint(&mapped, m_vertices[0].x, m_vertices[0].y);
    // Taken before mapToDevice runs, since that may overwrite the shifted point.
    const LONG dx = m_devicePoints[0].x - mapped.x;
    const LONG dy = m_devicePoints[0].y - mapped.y;
    if (!mapToDevice())
        return;
    for (POINT& point : m_devicePoints) {
        point.x += dx;
        point.y += dy;
    }
}

void CShapeComponent::PrepareDC(CDC* pDC)
{
    CComponent::PrepareDC(pDC);
    MapVerticesToDevice();
}

void CShapeComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    if (m_vertices.empty()) {
        // A shape whose last vertex was deleted has no outline left to hit.
        pOutline->RemoveAll();
        return;
    }
    MapVerticesToDevice();
    pOutline->SetPolygon(m_devicePoints.data(), GetVertexCount());
}

// Applies only the shape's own transform, not the stack, to a copy of the vertices. The first
// point is repeated to close the line: 4 vertices give a polyline of 5 points.
COutline* CShapeComponent::GetBounds(COutline* pOut)
{
    if (m_vertices.empty()) {
        pOut->RemoveAll();
        return pOut;
    }
    std::vector<POINT> points(m_vertices.begin(), m_vertices.end());
    if (CTransform* pTransform = GetTransform())
        pTransform->TransformPoints(points.data(), GetVertexCount());
    points.push_back(points.front());
    pOut->SetPolyline(points.data(), static_cast<int>(points.size()));
    return pOut;
}

RECT* CShapeComponent::GetLogicalBounds(RECT* pOut)
{
    *pOut = GetOutline()->GetBounds();
    return pOut;
}

void CShapeComponent::SelectShadowObjects(CDC* pDC)
{
    CComponent::SelectShadowObjects(pDC);
    // Mapping overwrites the device points, so the offset must be added after it; a repeated call
    // therefore does not shift them twice.
    MapVerticesToDevice();
    CProperty* pValue = FindProperty(PROPID_SHADOW, FALSE);
    CShadowProperties* pShadow =
        pValue && pValue->GetId() == PROPID_SHADOW ? dynamic_cast<CShadowProperties*>(pValue) : nullptr;
    if (!pShadow)
        return;
    for (POINT& point : m_devicePoints) {
        point.x += pShadow->GetXOffset();
        point.y += pShadow->GetYOffset();
    }
}

void CShapeComponent::DrawWithCurrentPen(CDC* pDC)
{
    if (GetTrackingFlag() || !pDC)
        return;
    HGDIOBJ hCurrent = ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_PEN);
    if (!hCurrent)
        return;
    // A cosmetic pen reads as a LOGPEN; a pen made by ExtCreatePen only as an
    // EXTLOGPEN (one style entry).
    int nWidth = 0;
    COLORREF crColor = 0;
    LOGPEN logPen;
    EXTLOGPEN extPen;
    if (::GetObject(hCurrent, sizeof(logPen), &logPen) == sizeof(logPen)) {
        nWidth = logPen.lopnWidth.x;
        crColor = logPen.lopnColor;
    } else if (::GetObject(hCurrent, sizeof(extPen), &extPen) != 0) {
        nWidth = static_cast<int>(extPen.elpWidth);
        crColor = extPen.elpColor;
    }

    CBrush brush;
    brush.CreateSolidBrush(crColor);
    CPen pen;
    if (EngineIsNT()) {
        LOGBRUSH solid = {BS_SOLID, crColor, 0};
        pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_JOIN_MITER | PS_ENDCAP_FLAT, nWidth, &solid);
    } else {
        pen.CreatePen(PS_SOLID, nWidth, crColor);
    }
    // The old objects go back before the local brush and pen are destroyed, because a GDI object
    // must not be deleted while selected. One that could not be created is neither selected nor
    // put back.
    CBrush* pOldBrush = brush.GetSafeHandle() ? pDC->SelectObject(&brush) : nullptr;
    CPen* pOldPen = pen.GetSafeHandle() ? pDC->SelectObject(&pen) : nullptr;
    UpdateStartLineEnd(pDC);
    UpdateEndLineEnd(pDC);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

// ---- Handles ----

void CShapeComponent::GetHandles(CPointVector& points, int nKind)
{
    if (LOWORD(nKind) != 1) {
        CComponent::GetHandles(points, nKind);
        return;
    }
    CTransform full;
    GetFullTransform(&full);
    points.assign(m_vertices.begin(), m_vertices.end());
    full.TransformPoints(points.data(), GetVertexCount());
}

// Adds to the caller's list, where GetHandles replaces it, and stops at the shape's own transform
// instead of the full one.
void CShapeComponent::GetTransformedHandles(CPointVector& points, int nKind)
{
    for (POINT point : m_vertices) {
        if (CTransform* pTransform = GetTransform())
            pTransform->TransformPoint(&point, point.x, point.y);
        points.push_back(point);
    }
    CComponent::GetTransformedHandles(points, nKind);
}

// ---- Snapshots ----

CGeometrySnapshot* CShapeComponent::SaveGeometry()
{
    CGeometrySnapshot* pSnapshot = CComponent::SaveGeometry();
    pSnapshot->SetPoints(m_vertices.data(), GetVertexCount());
    return pSnapshot;
}

// The list takes the snapshot's point count as well, so vertices inserted or deleted since
// SaveGeometry are undone too.
BOOL CShapeComponent::RestoreGeometry(CGeometrySnapshot* pSnapshot)
{
    if (!pSnapshot)
        return FALSE;
    SetVertexPoints(pSnapshot->GetPoints(), pSnapshot->GetPointCount());
    return CComponent::RestoreGeometry(pSnapshot);
}

/*
 * Keeps a port as one vertex in its own coordinates and converts to and from diagram coordinates
 * on demand. Reading maps the vertex through the port's own transform and then its owner's;
 * placing maps the point back the same way and refreshes the bounds, which the nearness test
 * reads. The owner is neither copied nor stored, so a cloned or loaded port uses its own transform
 * alone until an owner is set.
 */
#include "shapes/SnapPoint.h"

#include "framework/Archive.h"
#include "model/EditProperties.h"
#include "model/TransformStack.h"
#include "resources/resource.h"
#include "shapes/SymbolComponent.h"

IMPLEMENT_SERIAL_NAMED(CSnapPoint, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c34")
IMPLEMENT_COMPONENT_DESCRIPTORS(CSnapPoint, CShapeComponent::GetClassDescriptorMap(), NoOwnDescriptors)

namespace {
const DWORD kSnapPointSchema = 1;
}

CSnapPoint::CSnapPoint()
{
    // Loading reads the vertex list.
    if (!IsConstructedForLoad())
        SetVertexCount(1);
    DescribeClassProperties();
}

CSnapPoint::CSnapPoint(const CSnapPoint& other)
    : CShapeComponent(other), ISnapPoint(), m_bClipToOwner(other.m_bClipToOwner), m_crColor(other.m_crColor)
{
    DescribeClassProperties();
}

CSnapPoint::~CSnapPoint() = default;

CComponent* CSnapPoint::Clone() const { return new CSnapPoint(*this); }

// Both branches must keep the same order, own fields before the base part. The owner and the
// colour are not written here.
void CSnapPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSnapPointSchema << static_cast<LONG>(m_bClipToOwner);
    } else {
        DWORD nSchema;
        LONG bClip;
        ar >> nSchema >> bClip; // any schema is accepted
        m_bClipToOwner = bClip;
    }
    CShapeComponent::Serialize(ar);
}

void CSnapPoint::GetHandles(CPointVector& points, int) { points.clear(); }
void CSnapPoint::DrawShadow(CDC*) {}
void CSnapPoint::DrawShape(CDC*) {}

COLORREF CSnapPoint::SetColor(COLORREF crColor)
{
    const COLORREF crOld = m_crColor;
    m_crColor = crColor;
    return crOld;
}

CTransform CSnapPoint::GetCombinedTransform()
{
    CTransform combined;
    if (m_pOwner)
        m_pOwner->GetFullTransform(&combined);
    if (CTransform* pOwn = GetTransform())
        combined.Multiply(&combined, *pOwn);
    return combined;
}

POINT CSnapPoint::GetPosition()
{
    POINT point = {0, 0};
    if (GetVertexCount() < 1)
        return point;
    const POINT vertex = GetVertexData()[0];
    GetCombinedTransform().TransformPoint(&point, vertex.x, vertex.y);
    return point;
}

// With an owner shifted by (100, 0) and no own transform, the point (130, 20) is stored as (30,
// 20). A port without a vertex gets one first.
void CSnapPoint::SetPosition(POINT point)
{
    if (GetVertexCount() < 1)
        SetVertexCount(1);
    POINT vertex;
    GetCombinedTransform().InverseTransformPoint(&vertex, point.x, point.y);
    m_vertices[0] = vertex;
    if (CTransformStack::Current().GetDepth() > 0)
        RecalcBounds();
    else
        UpdateBounds(nullptr, FALSE);
}

// Bounds from x = 10 to 11 with a tolerance of 3 accept x from 7 to 13. With tolerance 0, bounds
// of no width accept nothing.
BOOL CSnapPoint::IsNear(POINT point, int nTolerance) const
{
    const RECT& rc = GetBoundsRect();
    return point.x >= rc.left - nTolerance && point.x < rc.right + nTolerance && point.y >= rc.top - nTolerance &&
           point.y < rc.bottom + nTolerance;
}

BOOL CSnapPoint::Create(POINT point)
{
    SetPosition(point);
    CEditProperties edit;
    edit.SetFlagOf<CEditProperties::SubCanRotate>(0);
    edit.SetFlagOf<CEditProperties::SubCanScale>(0);
    PutProperty(&edit);
    return FinishCreate(IDS_TYPE_SNAPPOINT);
}

// Asks only this port's side; Connect asks both. Connect also relies on a TRUE answer meaning that
// the owner is a symbol, since it casts the owner without a check.
BOOL CSnapPoint::CanConnectTo(CSnapPoint* pOther)
{
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(m_pOwner);
    return pSymbol && pSymbol->CanConnect(this, pOther);
}

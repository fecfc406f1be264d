/*
 * Captures a component's frame rectangle and a private copy of its transform, and hands itself to
 * the component's RestoreGeometry to put the geometry back. The constructor takes no points; they
 * arrive through SetPoints or an archive. Serialize handles all three in one fixed order.
 */
#include "model/GeometrySnapshot.h"

#include "framework/Archive.h"
#include "model/Component.h"
#include "model/CoordinateRange.h"
#include "model/PointListArchive.h"

IMPLEMENT_SERIAL_NAMED(CGeometrySnapshot, CObject, 1 | VERSIONABLE_SCHEMA, "c23")

CGeometrySnapshot::CGeometrySnapshot(CComponent* pComponent)
{
    if (!pComponent)
        return;
    m_rcFrame = pComponent->GetFrameOutline()->GetBounds();
    SetTransform(pComponent->GetTransform());
}

CGeometrySnapshot::~CGeometrySnapshot() = default;

void CGeometrySnapshot::SetTransform(const CTransform* pTransform)
{
    // The new copy is made before reset deletes the old one, so the snapshot's own GetTransform()
    // may be passed in.
    m_pTransform.reset(pTransform ? new CTransform(*pTransform) : nullptr);
}

void CGeometrySnapshot::SetPoints(const POINT* pPoints, int nCount)
{
    m_points.clear();
    if (pPoints && nCount > 0)
        m_points.assign(pPoints, pPoints + nCount);
}

BOOL CGeometrySnapshot::RestoreTo(CComponent* pComponent)
{
    return pComponent ? pComponent->RestoreGeometry(this) : FALSE;
}

void CGeometrySnapshot::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading branch must read this same sequence: transform, left, top, right, bottom,
        // points.
        ar.WriteObject(m_pTransform.get());
        ar << static_cast<LONG>(m_rcFrame.left) << static_cast<LONG>(m_rcFrame.top)
           << static_cast<LONG>(m_rcFrame.right) << static_cast<LONG>(m_rcFrame.bottom);
        WritePointList(ar, m_points);
        return;
    }
    // The transform is the snapshot's own copy: never one read before.
    m_pTransform.reset(static_cast<CTransform*>(ar.ReadNewObject(RUNTIME_CLASS(CTransform), TRUE)));
    LONG left, top, right, bottom;
    ar >> left >> top >> right >> bottom;
    m_rcFrame = ClampRect(RECT{left, top, right, bottom});
    m_points = ReadPointList(ar);
}

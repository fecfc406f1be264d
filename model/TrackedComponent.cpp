/*
 * Applies one step of a drag to one component, working from the saved geometry and not from the
 * result of the step before. Setting a component takes a reference and a snapshot together.
 * Moving, rotating and scaling put that snapshot back, let the component's constraint alter or
 * refuse the arguments, and then change the component. Vertex moves put it back too, but go
 * through the component's vertex interface and return its code.
 */
#include "model/TrackedComponent.h"

#include "framework/Archive.h"
#include "model/Component.h"
#include "model/EngineGuids.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/IVertexList.h"
#include "model/RefPtr.h"

IMPLEMENT_SERIAL_NAMED(CTrackedComponent, CObject, 1 | VERSIONABLE_SCHEMA, "c20")

CTrackedComponent::CTrackedComponent(CComponent* pComponent) { SetComponent(pComponent); }

CTrackedComponent::~CTrackedComponent() { ReleaseComponent(); }

void CTrackedComponent::ReleaseComponent()
{
    if (m_pComponent)
        m_pComponent->Release();
    m_pComponent = nullptr;
}

void CTrackedComponent::SetComponent(CComponent* pComponent)
{
    // Keeps both the reference and the first snapshot when the same component comes again; going
    // on would save the geometry anew, in the middle of a drag perhaps.
    if (pComponent == m_pComponent)
        return;
    ReleaseComponent();
    m_pSnapshot.reset();
    if (!pComponent)
        return;
    pComponent->AddRef();
    m_pComponent = pComponent;
    m_pSnapshot.reset(pComponent->SaveGeometry());
}

void CTrackedComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pComponent);
        ar.WriteObject(m_pSnapshot.get());
        return;
    }
    // Both are read before either is kept, so that a damaged archive leaves
    // the item as it was and nothing read leaks.
    CRefPtr<CComponent> pComponent(static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent))));
    std::unique_ptr<CGeometrySnapshot> pSnapshot(
        static_cast<CGeometrySnapshot*>(ar.ReadNewObject(RUNTIME_CLASS(CGeometrySnapshot), TRUE)));
    // The old reference goes only after both reads; Detach then hands the new one to the member,
    // so that it is not released on return.
    ReleaseComponent();
    m_pComponent = pComponent.Detach();
    m_pSnapshot = std::move(pSnapshot);
    if (m_pComponent)
        m_pComponent->UpdateBounds(nullptr, FALSE);
}

BOOL CTrackedComponent::Restore()
{
    if (!m_pComponent)
        return FALSE;
    m_pComponent->RestoreGeometry(m_pSnapshot.get());
    return TRUE;
}

void CTrackedComponent::MoveBy(int dx, int dy)
{
    if (!Restore())
        return;
    // The constraint may rewrite the offset through the pointers. When it refuses, the component
    // stays at its restored geometry.
    if (m_pComponent->ConstrainMove(&dx, &dy))
        m_pComponent->Translate(dx, dy);
}

void CTrackedComponent::Rotate(int nAngle, int nHandle, int width, int height)
{
    if (!Restore())
        return;
    float cx = 0.0f, cy = 0.0f;
    // The pivot comes from the saved frame, not the current bounds, so it is the same at every
    // step.
    if (m_pSnapshot)
        GetRectAnchorPointF(m_pSnapshot->GetRect(), nHandle, &cx, &cy);
    if (m_pComponent->ConstrainRotate(&nAngle, &cx, &cy, &width, &height))
        m_pComponent->Rotate(nAngle, cx, cy, width, height);
}

void CTrackedComponent::Scale(float sx, float sy, int nHandle)
{
    if (!Restore())
        return;
    float cx = 0.0f, cy = 0.0f;
    if (m_pSnapshot)
        GetRectAnchorPointF(m_pSnapshot->GetRect(), nHandle, &cx, &cy);
    // Only the answer 1 scales; any other leaves the restored geometry.
    if (m_pComponent->ConstrainScale(&sx, &sy, &cx, &cy) == 1)
        m_pComponent->Scale(sx, sy, cx, cy);
}

template <class FMove>
int CTrackedComponent::MoveVertexWith(FMove move)
{
    void* pAnswer = nullptr;
    if (!m_pComponent || !m_pComponent->QueryInterface(IID_IVertexList, &pAnswer) || !pAnswer)
        return VERTEXMOVE_REFUSED;
    // The interface is the component's own: its count keeps it alive.
    CRefPtr<CComponent> hold(m_pComponent);
    Restore();
    // Brings the bounds in line with the restored geometry before the vertex moves.
    m_pComponent->UpdateBounds(nullptr, FALSE);
    return move(static_cast<IVertexList*>(pAnswer));
}

int CTrackedComponent::MoveVertex(int nIndex, int dx, int dy)
{
    return MoveVertexWith([&](IVertexList* pVertices) { return pVertices->MoveVertexAndUpdate(nIndex, dx, dy); });
}

int CTrackedComponent::MoveVertexFree(int nIndex, int dx, int dy)
{
    return MoveVertexWith([&](IVertexList* pVertices) {
        // The flag goes off again also when the move throws.
        struct CTrackingScope {
            CComponent* p;
            ~CTrackingScope() { p->SetTrackingFlag(FALSE); }
        } scope{m_pComponent};
        // The geometry is already restored here, and the caller's hold outlives the scope object
        // that clears the flag.
        m_pComponent->SetTrackingFlag(TRUE);
        return pVertices->MoveVertexFreeAndUpdate(nIndex, dx, dy);
    });
}

// CSnapPoint: a connection port, the place on a component where a connector
// or link ends. A one-vertex shape that knows the component owning it (a
// plain pointer: the owner keeps the port, not the other way round) and gives
// its position in diagram coordinates through the owner's and its own
// transforms. Ports live in their owner's port list, never in the component
// tree; the owner stores them with itself and sets itself as their owner
// after reading them.
#pragma once

#include "model/ISnapPoint.h"
#include "shapes/ShapeComponent.h"

class CSnapPoint : public CShapeComponent, public ISnapPoint {
    DECLARE_SERIAL(CSnapPoint)
    DECLARE_COMPONENT_DESCRIPTORS(CSnapPoint)
public:
    CSnapPoint();
    // A port with the source's vertex, component part, clip flag and colour,
    // and no owner.
    CSnapPoint(const CSnapPoint& other);
    CSnapPoint& operator=(const CSnapPoint&) = delete;
    ~CSnapPoint() override;

    void Serialize(CArchive& ar) override;

    // ---- CComponent operations ----
    CComponent* Clone() const override;
    // A port has no handles of its own.
    void GetHandles(CPointVector& points, int nKind) override;
    // A plain port draws nothing, shadow or shape.
    void DrawShadow(CDC* pDC) override;
    void DrawShape(CDC* pDC) override;

    // Replaces the marker colour; answers the previous one.
    virtual COLORREF SetColor(COLORREF crColor);

    // The port at a connection's end, or null, asked of the end's component's
    // run-time class: moving thousands of connected symbols asks it of both
    // ends of every connection several times over, and a dynamic_cast costs
    // several times as much.
    static CSnapPoint* OfEnd(ISnapPoint* pEnd)
    {
        CComponent* pComponent = pEnd ? pEnd->GetPortComponent() : nullptr;
        return pComponent && pComponent->IsKindOf(RUNTIME_CLASS(CSnapPoint)) ? static_cast<CSnapPoint*>(pComponent)
                                                                             : nullptr;
    }

    // ---- Not virtual ----
    void SetOwner(CComponent* pOwner) { m_pOwner = pOwner; }
    CComponent* GetOwner() const { return m_pOwner; }
    // The vertex through the port's own transform and then the owner's full
    // transform.
    POINT GetPosition();
    // The vertex := the diagram point mapped back through the same transform;
    // then the bounds are recomputed (within a drawing pass through the
    // drawing transform, otherwise without telling the parent).
    void SetPosition(POINT point);
    using CShapeComponent::SetPosition;
    // The point lies in the bounds inflated by the tolerance on every side
    // (left and top inclusive, right and bottom exclusive).
    BOOL IsNear(POINT point, int nTolerance) const;
    // Puts the port at the point, with an Edit group that forbids rotating
    // and scaling, and its type name.
    BOOL Create(POINT point);
    // The owning symbol decides; a port without one, or owned by anything
    // else, refuses.
    BOOL CanConnectTo(CSnapPoint* pOther);

    BOOL GetClipToOwnerOutline() const { return m_bClipToOwner; }
    void SetClipToOwnerOutline(BOOL bClip) { m_bClipToOwner = bClip; }
    COLORREF GetColor() const { return m_crColor; }

    // ---- ISnapPoint ----
    CComponent* GetPortComponent() override { return this; }
    CComponent* GetPortOwner() override { return m_pOwner; }
    POINT GetPortPosition() override { return GetPosition(); }

protected:
    // Identity, or the owner's full transform, after the port's own.
    CTransform GetCombinedTransform();

private:
    CComponent* m_pOwner = nullptr;
    BOOL m_bClipToOwner = FALSE;
    COLORREF m_crColor = RGB(0, 0, 255);
};

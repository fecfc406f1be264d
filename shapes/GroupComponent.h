// CGroupComponent: components held as one. The group has no shape, port or
// property of its own: it draws, moves, scales and turns its children, whose
// places its own transform maps.
#pragma once

#include "model/Component.h"
#include "shapes/ComponentRegistration.h"

class CGroupComponent : public CComponent {
    DECLARE_SERIAL(CGroupComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CGroupComponent)
public:
    CGroupComponent();
    // The component part copied, children cloned.
    CGroupComponent(const CGroupComponent& other);
    CGroupComponent& operator=(const CGroupComponent&) = delete;
    ~CGroupComponent() override;

    void Serialize(CArchive& ar) override;

    CComponent* Clone() const override;
    BOOL IsClosedShape() override { return TRUE; }

    // Every member's shadow first, then every member, so that no shadow lies
    // over a member.
    void Draw(CDC* pDC) override;
};

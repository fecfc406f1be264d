// CTransformedGroup: the group that gathers components into the diagram's
// background. It keeps the top-left corner the group had when they were
// gathered (the reference point) and an extra transform, with which the
// command that made it puts them back where they stood.
#pragma once

#include <memory>

#include "shapes/GroupComponent.h"

class CTransformedGroup : public CGroupComponent {
    DECLARE_SERIAL(CTransformedGroup)
    DECLARE_COMPONENT_DESCRIPTORS(CTransformedGroup)
public:
    // No extra transform, reference point (0, 0).
    CTransformedGroup();
    // The group part copied; the extra transform and the point start afresh.
    CTransformedGroup(const CTransformedGroup& other);
    ~CTransformedGroup() override;

    // Schema word, the extra transform (or null), the point, then the group.
    void Serialize(CArchive& ar) override;

    CComponent* Clone() const override;
    // The group's current outline, wherever its children lie.
    COutline* GetBounds(COutline* pOut) override;

    CTransform* GetExtraTransform() const { return m_pExtraTransform.get(); }
    // The group takes the transform over (null for none).
    void SetExtraTransform(CTransform* pTransform) { m_pExtraTransform.reset(pTransform); }
    POINT GetReferencePoint() const { return m_ptReference; }
    void SetReferencePoint(POINT point) { m_ptReference = point; }

private:
    std::unique_ptr<CTransform> m_pExtraTransform;
    POINT m_ptReference = {0, 0};
};

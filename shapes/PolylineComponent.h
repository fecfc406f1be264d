// CPolylineComponent: a line drawn with the Polyline tool. It is a line in
// every respect and differs only in its type name.
#pragma once

#include "shapes/LineComponent.h"

class CPolylineComponent : public CLineComponent {
    DECLARE_SERIAL(CPolylineComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CPolylineComponent)
public:
    CPolylineComponent();
    CPolylineComponent(const CPolylineComponent& other);
    ~CPolylineComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;

    // The line's creation, then the type name "Polyline"; false when either
    // fails.
    BOOL Create(const CPointArray* pPoints);
};

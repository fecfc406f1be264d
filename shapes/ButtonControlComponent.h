// CButtonControlComponent: a push button hosted in a diagram (window class "BUTTON").
#pragma once

#include "shapes/ChildControlComponent.h"

class CButtonControlComponent : public CChildControlComponent {
    DECLARE_SERIAL(CButtonControlComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CButtonControlComponent)
public:
    CButtonControlComponent();
    CButtonControlComponent(const CButtonControlComponent& other);
    ~CButtonControlComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL CreateControlWindow(HWND hWndParent) override;
};

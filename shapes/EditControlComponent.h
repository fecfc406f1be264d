// CEditControlComponent: an edit box hosted in a diagram (window class "EDIT").
#pragma once

#include "shapes/ChildControlComponent.h"

class CEditControlComponent : public CChildControlComponent {
    DECLARE_SERIAL(CEditControlComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CEditControlComponent)
public:
    CEditControlComponent();
    CEditControlComponent(const CEditControlComponent& other);
    ~CEditControlComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL CreateControlWindow(HWND hWndParent) override;
};

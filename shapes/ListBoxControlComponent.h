// CListBoxControlComponent: a list box hosted in a diagram (window class "LISTBOX").
#pragma once

#include "shapes/ChildControlComponent.h"

class CListBoxControlComponent : public CChildControlComponent {
    DECLARE_SERIAL(CListBoxControlComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CListBoxControlComponent)
public:
    CListBoxControlComponent();
    CListBoxControlComponent(const CListBoxControlComponent& other);
    ~CListBoxControlComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL CreateControlWindow(HWND hWndParent) override;
};

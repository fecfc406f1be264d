// CRichEditControlComponent: a rich edit box hosted in a diagram (window class "RichEdit20A").
#pragma once

#include "shapes/ChildControlComponent.h"

class CRichEditControlComponent : public CChildControlComponent {
    DECLARE_SERIAL(CRichEditControlComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CRichEditControlComponent)
public:
    CRichEditControlComponent();
    CRichEditControlComponent(const CRichEditControlComponent& other);
    ~CRichEditControlComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    // Needs the rich edit library: FALSE, and nothing done, without it.
    BOOL Create(const RECT& rect) override;
    BOOL CreateControlWindow(HWND hWndParent) override;
};

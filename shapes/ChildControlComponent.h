// CChildControlComponent: a window component whose window is a control with
// a child-control id. The concrete control classes name the window class;
// their records carry no id, so every one that comes from an archive or a
// copy has the id 1.
#pragma once

#include "shapes/WindowComponent.h"

class CChildControlComponent : public CWindowComponent {
    DECLARE_SERIAL(CChildControlComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CChildControlComponent)
public:
    CChildControlComponent();
    explicit CChildControlComponent(int nControlId);
    // A copy has the id 1.
    CChildControlComponent(const CChildControlComponent& other);
    ~CChildControlComponent() override;

    // The window's record, then the schema word and the id.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;

    void SetControlId(int nControlId) { m_nControlId = nControlId; }
    int GetControlId() const { return m_nControlId; }

protected:
    // A control of the class, disabled and not yet visible, over the bounds
    // with the caption (200) as its text.
    BOOL CreateChildControl(HWND hWndParent, LPCSTR pszClassName);
    // The record of a concrete control: the window's record and a schema
    // word, without the id.
    void SerializeControlRecord(CArchive& ar);
    // The caption value (200) that the concrete classes start with.
    void AddCaption(LPCSTR pszCaption);

    int m_nControlId;
};

// CLabelComponent: a text that belongs to a symbol or connector, its owner,
// and places itself beside it: at one of the nine anchor points of the
// owner's frame plus a spacing (Orientation group), or along a connector's
// path (Line Orientation group). The owner computes the place; the label
// moves there whenever its bounds are recalculated and tells the owner when
// its own bounds change, so that the owner's bounds cover its labels. It
// lies in the owner's parent, right behind the owner.
#pragma once

#include "shapes/TextComponent.h"

class CSymbolComponent;

class CLabelComponent : public CTextComponent {
    DECLARE_SERIAL(CLabelComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CLabelComponent)
public:
    // As read from archives: text orientation off, no Orientation group.
    CLabelComponent();
    // Text orientation on, at the control point with no spacing.
    explicit CLabelComponent(LONG nControlPoint);
    // The source's owner (not counted) and text component.
    CLabelComponent(const CLabelComponent& other);
    CLabelComponent& operator=(const CLabelComponent&) = delete;
    ~CLabelComponent() override;

    // The own schema word, then the text's record; the owner is not stored.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    // A label stays beside its owner when components move into a container.
    int CanMoveIntoContainer(void* pContainer) override;
    // A new Orientation or Line Orientation group places the label at once.
    void PutProperty(const CProperty* pValue) override;
    BOOL SetProperty(const CProperty* pValue, int nMask) override;
    COutline* UpdateBounds(COutline* pOut, BOOL bNotifyParent) override;
    COutline* RecalcBounds() override;
    // Entering or leaving the diagram lists or drops the label at its owner.
    void OnAttach(CComponent* pNewParent) override;
    void OnDetach(CComponent* pOldParent) override;
    void OnBoundsChanged() override;

    // ---- Operations added by the label ----
    // Moves the label to its owner's label position; 0 when there is nothing
    // to do (no owner), or the text orientation value when it is not 1.
    virtual int UpdatePosition();
    // Shifts the spacing from the anchor point, which moves the label.
    virtual void OffsetSpacing(int dx, int dy);

    // ---- Not virtual ----
    // A point text at (0, 0) named "Label"; a null DC measures on a memory
    // DC compatible with the screen.
    BOOL Create(CDC* pDC);
    void SetTextOrientationEnabled(BOOL bEnabled);
    // Property 270 as an integer, 0 when absent.
    LONG IsTextOrientationEnabled();
    // A new Orientation group at the control point, without spacing.
    void SetOrientation(LONG nControlPoint);
    CSymbolComponent* GetOwner() const { return m_pOwner; }
    void SetOwner(CSymbolComponent* pOwner) { m_pOwner = pOwner; }

private:
    // The owner's bounds and index entry cover the label again.
    void RefreshOwner();
    // A changed Orientation or Line Orientation group places the label anew.
    void OnPlacementChanged(int nId);

    CSymbolComponent* m_pOwner = nullptr;
};

// Takes the frame and the background off a label, as a new label is drawn
// unless the user gives it them.
void MakeLabelFrameless(CComponent* pLabel);

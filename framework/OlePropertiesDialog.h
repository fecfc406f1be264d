// COlePropertiesDialog: the properties of one embedded object: its type, its
// size, and the scale to show it at. The system's object-properties dialog
// needs the container to serve it with an object-information interface; the
// framework shows a small dialog of its own with the same choices instead.
// What the user chose goes to OnApplyScale when the dialog ends with OK.
#pragma once

#include "framework/Dialog.h"

class COleClientItem;

class COlePropertiesDialog : public CDialog {
    DECLARE_DYNAMIC(COlePropertiesDialog)
public:
    // The scale (percent) may be set from nScaleMin to nScaleMax.
    explicit COlePropertiesDialog(COleClientItem* pItem, UINT nScaleMin = 10, UINT nScaleMax = 500,
                                  CWnd* pParentWnd = nullptr);

    // The scale chosen (percent, -1 when the user left it alone) and whether
    // it counts from the object's original size. TRUE when handled.
    virtual BOOL OnApplyScale(COleClientItem* pItem, int nCurrentScale, BOOL bRelativeToOrig);

    COleClientItem* GetItem() const { return m_pItem; }
    UINT GetScaleMin() const { return m_nScaleMin; }
    UINT GetScaleMax() const { return m_nScaleMax; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    COleClientItem* m_pItem;
    UINT m_nScaleMin;
    UINT m_nScaleMax;
};

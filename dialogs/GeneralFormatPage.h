// CGeneralFormatPage: the General page of the Format sheet: name and type,
// location and size, the nine edit permissions and a picture's transparency.
#pragma once

#include "dialogs/FormatPage.h"
#include "dialogs/FormatRecords.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"

class CGeneralFormatPage : public CFormatPage {
public:
    explicit CGeneralFormatPage(CGeneralFormatRecord* pRecord = nullptr);

    void LoadData();
    void SaveData(CGeneralFormatRecord* pRecord);
    BOOL OnInitDialog() override;

    CGeneralFormatRecord* m_pRecord = nullptr;
    // In record order: CanEditProps .. CanContain; 2 for an indeterminate box.
    int m_nAttributes[9] = {};
    CString m_strName;
    int m_nTransparent = 0;
    COLORREF m_crTransparency = RGB(255, 255, 255);
    // name, transparent, transparency colour, then the nine attributes in
    // record order.
    int m_changed[12] = {};

    enum { ChangedName, ChangedTransparent, ChangedColor, ChangedFirstAttribute };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNameChange();
    void OnTransparent();
    void OnTransparencyColor();
    void OnAttribute(UINT nID);
    // The boxes that follow Allow Move, Allow Scaling and Read Only.
    void ApplyMoveRule();
    void ApplyScaleRule();
    void ApplyReadOnlyRule();
    void ReactToAttribute(int nIndex);
    void MarkChanged(int nIndex);

    CFlatButton m_boxes[10];
    CFlatEdit m_nameEdit;
    CKitColorButton m_colorButton;
    // Set while the page fills its controls: their notifications are no
    // changes of the user.

    DECLARE_MESSAGE_MAP()
};

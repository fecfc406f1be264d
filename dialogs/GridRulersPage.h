// CGridRulersPage: the Grid & Rulers page of the Options sheet. Opened for a
// diagram view it shows and changes that view's grid and rulers and, while
// "Default" is checked, also the defaults new views start from; opened
// without a view it changes the defaults only.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "model/UnitValue.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FlatEdit.h"

class CDiagramViewBase;
class CViewViewport;

class CGridRulersPage : public CPrefsPropertyPage {
public:
    explicit CGridRulersPage(CDiagramViewBase* pView);

    BOOL OnInitDialog() override;
    void Apply() override;

    // The unit list shows four units: Inches, Feet, Millimeters and
    // Centimeters at positions 0 to 3.
    static int UnitToPosition(WORD wUnit);
    // No position (-1) keeps the unit as it was, so that a unit the list
    // does not offer is never replaced by one that does not exist.
    static WORD PositionToUnit(int nPosition, WORD wPrevious);
    // The smallest and largest spacing the page takes, in the shown unit: a
    // grid of no spacing (or a negative one) has no dots to step through.
    static constexpr double MinSpacing = 0.001;
    static constexpr double MaxSpacing = 10000.0;

    WORD GetShownUnit() const { return m_wShownUnit; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadSettings();
    void RefreshUnits();
    CViewViewport* GetViewport() const;
    void Changed(BOOL& bFlag);
    void OnSpacingX();
    void OnSpacingY();
    void OnGridColor();
    void OnUnits();
    void OnRulers();
    void OnAngleSnap();
    void OnSnap();
    void OnDefault();
    void OnFixed();
    void EnableSpacing();

    CDiagramViewBase* m_pView;
    CKitColorButton m_colorButton;
    CFlatButton m_snapBox, m_angleBox, m_fixedBox, m_rulersBox, m_defaultBox;
    CFlatEdit m_spacingXEdit, m_spacingYEdit;
    CFlatComboBox m_unitsCombo;

    COLORREF m_crGrid = static_cast<COLORREF>(-1);
    int m_bSnap = 0;
    int m_bAngleSnap = 0;
    int m_bFixed = 0;
    float m_fSpacingX = 0.0f;
    float m_fSpacingY = 0.0f;
    int m_bRulers = 0;
    WORD m_wUnit = UNIT_INCHES;
    int m_bDefault = 1;
    WORD m_wShownUnit = UNIT_INCHES;
    BOOL m_bDefaultChanged = FALSE, m_bFixedChanged = FALSE, m_bSnapChanged = FALSE, m_bAngleChanged = FALSE,
         m_bSpacingXChanged = FALSE, m_bSpacingYChanged = FALSE, m_bColorChanged = FALSE, m_bUnitChanged = FALSE,
         m_bRulersChanged = FALSE;
    BOOL m_bLoading = FALSE;

    DECLARE_MESSAGE_MAP()
};

/*
 * Edits the grid and ruler settings of one diagram view or, without a view, the stored defaults.
 * LoadSettings takes the values from the viewport or the options store, the handlers only note
 * that something changed, and Apply writes all values back to the viewport, the defaults or both.
 * The spacings are plain numbers whose unit is m_wShownUnit, while m_wUnit is the unit picked in
 * the list. The two may differ until Apply has run and RefreshUnits has converted the fields.
 */
#include "dialogs/GridRulersPage.h"

#include "dialogs/OptionsStore.h"
#include "editing/DiagramView.h"
#include "framework/DataExchange.h"
#include "model/UnitScale.h"
#include "resources/res_dialogs_options.h"
#include "shapes/RulerComponent.h"
#include "toolbarkit/KitIds.h"
#include "toolbars/NamedColors.h"

namespace {

// The index in both arrays is the position in the unit list, so they must keep the same order,
// which UnitToPosition also assumes.
const WORD kListedUnits[4] = {UNIT_INCHES, UNIT_FEET, UNIT_MILLIMETERS, UNIT_CENTIMETERS};
const UINT kListedUnitNames[4] = {IDS_OPT_UNIT_INCHES, IDS_OPT_UNIT_FEET, IDS_OPT_UNIT_MILLIMETERS,
                                  IDS_OPT_UNIT_CENTIMETERS};

// The length of fValue in unit wFrom, expressed in unit wTo.
float ConvertLength(float fValue, WORD wFrom, WORD wTo)
{
    // The inner value carries the old unit and the outer one converts it: 1 in feet becomes 12 in
    // inches.
    return CUnitValue(wTo, CUnitValue(wFrom, fValue)).m_fValue;
}

BOOL RulerShown(CRulerViewportLayer* pRulers, int nWhich)
{
    // A ruler that does not exist counts as hidden.
    CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
    return pRuler && pRuler->IsVisible();
}

} // namespace

BEGIN_MESSAGE_MAP(CGridRulersPage, CPrefsPropertyPage)
ON_EN_CHANGE(IDC_OPT_SPACING_X, &CGridRulersPage::OnSpacingX)
ON_EN_CHANGE(IDC_OPT_SPACING_Y, &CGridRulersPage::OnSpacingY)
ON_BN_CLICKED(IDC_OPT_GRID_COLOR, &CGridRulersPage::OnGridColor)
ON_CBN_SELCHANGE(IDC_OPT_UNITS, &CGridRulersPage::OnUnits)
ON_BN_CLICKED(IDC_OPT_RULERS, &CGridRulersPage::OnRulers)
ON_BN_CLICKED(IDC_OPT_ANGLE_SNAP, &CGridRulersPage::OnAngleSnap)
ON_BN_CLICKED(IDC_OPT_SNAP, &CGridRulersPage::OnSnap)
ON_BN_CLICKED(IDC_OPT_DEFAULT, &CGridRulersPage::OnDefault)
ON_BN_CLICKED(IDC_OPT_FIXED_GRID, &CGridRulersPage::OnFixed)
END_MESSAGE_MAP()

CGridRulersPage::CGridRulersPage(CDiagramViewBase* pView) : CPrefsPropertyPage(IDD_OPT_GRID), m_pView(pView)
{
    COptionValues values;
    GetOptionsStore()->Read(values);
    m_wUnit = values.wRulerUnits;
    m_wShownUnit = m_wUnit;
    CString strNotVisible;
    strNotVisible.LoadString(IDS_OPT_NOT_VISIBLE);
    // The button's automatic entry stands for a hidden grid: LoadSettings and Apply translate
    // between KIT_COLOR_AUTOMATIC and the visibility flag.
    SetupColorButton(m_colorButton);
    m_colorButton.EnableAutomaticButton(strNotVisible, ::GetSysColor(COLOR_BTNFACE));
}

CViewViewport* CGridRulersPage::GetViewport() const { return m_pView ? m_pView->GetViewport() : nullptr; }

int CGridRulersPage::UnitToPosition(WORD wUnit)
{
    if (wUnit == UNIT_MILLIMETERS)
        return 2;
    if (wUnit == UNIT_CENTIMETERS)
        return 3;
    // Yards and miles land on the metric entries, as they always did; a unit
    // beyond the list selects nothing.
    return wUnit < 4 ? static_cast<int>(wUnit) : -1;
}

// With nothing selected the position is -1 and the previous unit is kept. A unit missing from the
// list thus survives an exchange, while one outside the known range becomes inches.
WORD CGridRulersPage::PositionToUnit(int nPosition, WORD wPrevious)
{
    if (nPosition >= 0 && nPosition < 4)
        return kListedUnits[nPosition];
    return wPrevious < UNIT_COUNT ? wPrevious : UNIT_INCHES;
}

void CGridRulersPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_GRID_COLOR, m_colorButton);
    DDX_Control(pDX, IDC_OPT_SNAP, m_snapBox);
    DDX_Control(pDX, IDC_OPT_ANGLE_SNAP, m_angleBox);
    DDX_Control(pDX, IDC_OPT_FIXED_GRID, m_fixedBox);
    DDX_Control(pDX, IDC_OPT_RULERS, m_rulersBox);
    DDX_Control(pDX, IDC_OPT_DEFAULT, m_defaultBox);
    DDX_Control(pDX, IDC_OPT_SPACING_X, m_spacingXEdit);
    DDX_Control(pDX, IDC_OPT_SPACING_Y, m_spacingYEdit);
    DDX_Control(pDX, IDC_OPT_UNITS, m_unitsCombo);
    if (pDX->m_bSaveAndValidate)
        m_crGrid = m_colorButton.GetColor();
    else
        m_colorButton.SetColor(m_crGrid);
    DDX_Check(pDX, IDC_OPT_SNAP, m_bSnap);
    DDX_Check(pDX, IDC_OPT_ANGLE_SNAP, m_bAngleSnap);
    // Exchanged before the spacings because its value decides whether their range is checked.
    DDX_Check(pDX, IDC_OPT_FIXED_GRID, m_bFixed);
    // The spacings are the user's only with a fixed grid; otherwise the
    // fields show (disabled) what the adaptive grid uses.
    DDX_Text(pDX, IDC_OPT_SPACING_X, m_fSpacingX);
    if (m_bFixed)
        DDV_MinMaxDouble(pDX, m_fSpacingX, MinSpacing, MaxSpacing);
    DDX_Text(pDX, IDC_OPT_SPACING_Y, m_fSpacingY);
    if (m_bFixed)
        DDV_MinMaxDouble(pDX, m_fSpacingY, MinSpacing, MaxSpacing);
    DDX_Check(pDX, IDC_OPT_RULERS, m_bRulers);
    DDX_Check(pDX, IDC_OPT_DEFAULT, m_bDefault);
    if (pDX->m_bSaveAndValidate)
        m_wUnit = PositionToUnit(m_unitsCombo.GetCurSel(), m_wUnit);
    else
        m_unitsCombo.SetCurSel(UnitToPosition(m_wUnit));
}

BOOL CGridRulersPage::OnInitDialog()
{
    m_bLoading = TRUE;
    CPrefsPropertyPage::OnInitDialog();
    // The base class has already run an exchange, but the list was still empty and could select
    // nothing. The names are added now, and the exchange at the end of LoadSettings selects the
    // unit.
    for (UINT nName : kListedUnitNames) {
        CString strName;
        strName.LoadString(nName);
        m_unitsCombo.AddString(strName);
    }
    LoadSettings();
    m_bLoading = FALSE;
    return TRUE;
}

void CGridRulersPage::LoadSettings()
{
    CViewViewport* pViewport = GetViewport();
    if (pViewport && pViewport->GetUnitScale()) {
        m_wUnit = pViewport->GetUnitScale()->GetUnit();
        m_fSpacingX = CUnitValue(m_wUnit, pViewport->m_gridSpacingX).m_fValue;
        m_fSpacingY = CUnitValue(m_wUnit, pViewport->m_gridSpacingY).m_fValue;
        m_bFixed = pViewport->m_bFixedGrid ? 1 : 0;
        m_bAngleSnap = pViewport->m_bAngleSnap ? 1 : 0;
        m_bSnap = pViewport->m_bSnapToGrid ? 1 : 0;
        m_crGrid = pViewport->m_bGridVisible ? pViewport->m_crGrid : KIT_COLOR_AUTOMATIC;
        m_bRulers = RulerShown(pViewport, RULER_WHICH_HORIZONTAL) || RulerShown(pViewport, RULER_WHICH_VERTICAL);
    } else {
        // Without a viewport the defaults are the only target, so the box is checked and locked.
        m_bDefault = 1;
        m_defaultBox.EnableWindow(FALSE);
        COptionValues values;
        GetOptionsStore()->Read(values);
        m_wUnit = values.wRulerUnits;
        // The stored unit stays in m_wUnit as read; only the conversion uses the checked copy.
        const WORD wShown = m_wUnit < UNIT_COUNT ? m_wUnit : UNIT_INCHES;
        m_fSpacingX = CUnitValue(wShown, values.gridSpacingX).m_fValue;
        m_fSpacingY = CUnitValue(wShown, values.gridSpacingY).m_fValue;
        m_bFixed = values.bFixedGrid ? 1 : 0;
        m_bAngleSnap = values.bGridAngleSnap ? 1 : 0;
        m_bSnap = values.bGridSnapToGrid ? 1 : 0;
        m_crGrid = values.bGridVisible ? values.crGrid : KIT_COLOR_AUTOMATIC;
        // One box stands for both rulers and is set if either is visible. Applying it gives both
        // the same state.
        m_bRulers = values.bRulerHVisible || values.bRulerVVisible;
    }
    m_wShownUnit = m_wUnit < UNIT_COUNT ? m_wUnit : UNIT_INCHES;
    EnableSpacing();
    RefreshUnits();
}

// Converts the spacings to the unit now in force and shows them. m_wShownUnit must name their
// present unit on entry and is replaced only after both conversions, or the numbers would be
// scaled wrongly.
void CGridRulersPage::RefreshUnits()
{
    WORD wNew = m_wShownUnit;
    CViewViewport* pViewport = GetViewport();
    if (pViewport && pViewport->GetUnitScale()) {
        wNew = pViewport->GetUnitScale()->GetUnit();
    } else {
        COptionValues values;
        GetOptionsStore()->Read(values);
        wNew = values.wRulerUnits;
    }
    if (wNew >= UNIT_COUNT)
        wNew = UNIT_INCHES;
    m_fSpacingX = ConvertLength(m_fSpacingX, m_wShownUnit, wNew);
    m_fSpacingY = ConvertLength(m_fSpacingY, m_wShownUnit, wNew);
    m_wShownUnit = wNew;
    CString strUnit;
    strUnit.LoadString(GetUnitNameId(wNew));
    SetStaticText(IDC_OPT_UNIT_Y, strUnit);
    SetStaticText(IDC_OPT_UNIT_X, strUnit);
    // The old flag is put back instead of cleared, because OnInitDialog calls this while its own
    // loading is still going on.
    const BOOL bLoading = m_bLoading;
    m_bLoading = TRUE;
    UpdateData(FALSE);
    m_bLoading = bLoading;
}

void CGridRulersPage::EnableSpacing()
{
    m_spacingXEdit.EnableWindow(m_bFixed != 0);
    m_spacingYEdit.EnableWindow(m_bFixed != 0);
}

// The flags are separate, but Apply tests them together: one change is enough to write all values
// of the page.
void CGridRulersPage::Changed(BOOL& bFlag)
{
    if (m_bLoading)
        return;
    SetModified(TRUE);
    bFlag = TRUE;
}

void CGridRulersPage::OnSpacingX() { Changed(m_bSpacingXChanged); }
void CGridRulersPage::OnSpacingY() { Changed(m_bSpacingYChanged); }
void CGridRulersPage::OnUnits() { Changed(m_bUnitChanged); }
void CGridRulersPage::OnRulers() { Changed(m_bRulersChanged); }
void CGridRulersPage::OnAngleSnap() { Changed(m_bAngleChanged); }
void CGridRulersPage::OnSnap() { Changed(m_bSnapChanged); }
void CGridRulersPage::OnDefault() { Changed(m_bDefaultChanged); }

void CGridRulersPage::OnGridColor()
{
    m_crGrid = m_colorButton.GetColor();
    Changed(m_bColorChanged);
}

void CGridRulersPage::OnFixed()
{
    Changed(m_bFixedChanged);
    // Read from the box directly, since no exchange runs on a click and the spacing fields must
    // follow at once.
    m_bFixed = m_fixedBox.GetCheck() == BST_CHECKED ? 1 : 0;
    EnableSpacing();
}

// Spacings are taken in the unit they were typed in, not the newly picked one. If the page shows
// feet and the user enters 2 and picks inches, the grid gets 2 feet, the scale switches to inches,
// and RefreshUnits then shows 24.
void CGridRulersPage::Apply()
{
    const BOOL bAny = m_bDefaultChanged || m_bFixedChanged || m_bSnapChanged || m_bAngleChanged ||
                      m_bSpacingXChanged || m_bSpacingYChanged || m_bColorChanged || m_bUnitChanged ||
                      m_bRulersChanged;
    if (bAny) {
        // A failed validation leaves before the change flags are cleared, so the next Apply tries
        // again.
        if (!m_hWnd || !UpdateData(TRUE))
            return;
        CViewViewport* pViewport = GetViewport();
        if (pViewport) {
            pViewport->m_bFixedGrid = m_bFixed ? 1 : 0;
            pViewport->m_bSnapToGrid = m_bSnap ? 1 : 0;
            pViewport->m_bAngleSnap = m_bAngleSnap ? 1 : 0;
            // A grid never gets a spacing of zero or less: it would have no
            // next dot to step to.
            if (m_fSpacingX > 0.0f)
                pViewport->m_gridSpacingX = CUnitValue(m_wShownUnit, m_fSpacingX);
            if (m_fSpacingY > 0.0f)
                pViewport->m_gridSpacingY = CUnitValue(m_wShownUnit, m_fSpacingY);
            // Hiding the grid leaves its colour untouched, ready for when it is shown again.
            pViewport->m_bGridVisible = m_crGrid != KIT_COLOR_AUTOMATIC;
            if (m_crGrid != KIT_COLOR_AUTOMATIC)
                pViewport->m_crGrid = m_crGrid;
            pViewport->ShowRuler(RULER_WHICH_HORIZONTAL, m_bRulers != 0);
            pViewport->ShowRuler(RULER_WHICH_VERTICAL, m_bRulers != 0);
            if (CUnitScale* pScale = pViewport->GetUnitScale())
                pScale->SetUnit(m_wUnit);
            // The rulers and the adaptive snap follow the new unit.
            pViewport->UpdateAdaptiveSnap();
            pViewport->InvalidateAll(TRUE, FALSE);
        }
        if (!pViewport || m_bDefault) {
            COptionValues values;
            // The stored values are read first so that options this page does not edit are written
            // back unchanged.
            GetOptionsStore()->Read(values);
            values.bFixedGrid = m_bFixed ? TRUE : FALSE;
            values.bGridSnapToGrid = m_bSnap ? TRUE : FALSE;
            values.bGridAngleSnap = m_bAngleSnap ? TRUE : FALSE;
            // The values are lengths in the unit they are shown in; the
            // defaults keep them in their own unit.
            if (m_fSpacingX > 0.0f)
                values.gridSpacingX = CUnitValue(values.gridSpacingX.m_wUnit, CUnitValue(m_wShownUnit, m_fSpacingX));
            // With defaults kept in inches and centimetres on the page, an entry of 2.54 is stored
            // as 1.
            if (m_fSpacingY > 0.0f)
                values.gridSpacingY = CUnitValue(values.gridSpacingY.m_wUnit, CUnitValue(m_wShownUnit, m_fSpacingY));
            values.bGridVisible = m_crGrid != KIT_COLOR_AUTOMATIC;
            if (m_crGrid != KIT_COLOR_AUTOMATIC)
                values.crGrid = m_crGrid;
            values.bRulerHVisible = values.bRulerVVisible = m_bRulers ? TRUE : FALSE;
            values.wRulerUnits = m_wUnit;
            GetOptionsStore()->Write(values);
        }
        // Must follow the writes above, because it reads the unit back from the scale or the
        // store.
        RefreshUnits();
    }
    m_bDefaultChanged = m_bFixedChanged = m_bSnapChanged = m_bAngleChanged = m_bSpacingXChanged =
        m_bSpacingYChanged = m_bColorChanged = m_bUnitChanged = m_bRulersChanged = FALSE;
}

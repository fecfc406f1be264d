/*
 * Shows how a label is placed and writes the user's choices back to its record. LoadData copies
 * the record into the members and from there into the controls, and UpdateControls shows either
 * the anchor buttons or the fields for a position along a line. The change handlers mark what was
 * touched in m_changed, and SaveData stores those marks beside the values. m_bLoading is raised
 * while the page fills its own controls, because setting an edit's text also sends EN_CHANGE.
 */
#include "dialogs/LabelFormatPage.h"

#include "framework/DataExchange.h"
#include "resources/res_dialogs_format.h"

namespace {

// The anchor button of each anchor code 0..8.
const int kAnchorIds[9] = {IDC_LBL_TOP_LEFT,     IDC_LBL_TOP_CENTER,  IDC_LBL_TOP_RIGHT,
                           IDC_LBL_CENTER_RIGHT, IDC_LBL_BOTTOM_RIGHT, IDC_LBL_BOTTOM_CENTER,
                           IDC_LBL_BOTTOM_LEFT,  IDC_LBL_CENTER_LEFT, IDC_LBL_CENTER};

// Indices into m_changed, which needs an element for each of them.
enum { ChangedOrientation, ChangedAnchor, ChangedDX, ChangedDY, ChangedPercent, ChangedDistance };

} // namespace

// The anchor range relies on the resource IDs: bottom center has to be the lowest of the nine and
// top right the highest. OnAnchor ignores other IDs that fall between them.
BEGIN_MESSAGE_MAP(CLabelFormatPage, CFormatPage)
ON_BN_CLICKED(IDC_LBL_ENABLE, &CLabelFormatPage::OnEnable)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LBL_BOTTOM_CENTER, IDC_LBL_TOP_RIGHT, &CLabelFormatPage::OnAnchor)
ON_CONTROL_RANGE(EN_CHANGE, IDC_LBL_DX, IDC_LBL_DY, &CLabelFormatPage::OnEditChange)
ON_CONTROL_RANGE(EN_CHANGE, IDC_LBL_PERCENT, IDC_LBL_PERCENT, &CLabelFormatPage::OnEditChange)
ON_CONTROL_RANGE(EN_CHANGE, IDC_LBL_DISTANCE, IDC_LBL_DISTANCE, &CLabelFormatPage::OnEditChange)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CLabelFormatPage::CLabelFormatPage(CLabelFormatRecord* pRecord)
    : CFormatPage(IDD_FORMAT_LABEL), m_pRecord(pRecord)
{
}

void CLabelFormatPage::DoDataExchange(CDataExchange* pDX)
{
    CFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LBL_DX, m_edits[0]);
    DDX_Control(pDX, IDC_LBL_DY, m_edits[1]);
    DDX_Control(pDX, IDC_LBL_PERCENT, m_edits[2]);
    DDX_Control(pDX, IDC_LBL_DISTANCE, m_edits[3]);
    DDX_Control(pDX, IDC_LBL_ENABLE, m_enableBox);
    DDX_Control(pDX, IDC_LBL_ANCHOR_GROUP, m_groups[0]);
    DDX_Control(pDX, IDC_LBL_OFFSET_GROUP, m_groups[1]);
    DDX_Check(pDX, IDC_LBL_ENABLE, m_nOrientationEnabled);
    for (int i = 0; i < 9; ++i)
        DDX_Check(pDX, kAnchorIds[i], m_anchorButtons[i]);
    DDX_Text(pDX, IDC_LBL_DX, m_nDX);
    // A range check has to follow its own field's exchange directly, as a failure sends the focus
    // back to the control exchanged last. 999 passes, 1000 is refused.
    DDV_MinMaxInt(pDX, m_nDX, -999, 999);
    DDX_Text(pDX, IDC_LBL_DY, m_nDY);
    DDV_MinMaxInt(pDX, m_nDY, -999, 999);
    DDX_Text(pDX, IDC_LBL_PERCENT, m_nPercentAlong);
    DDX_Text(pDX, IDC_LBL_DISTANCE, m_nDistance);
}

BOOL CLabelFormatPage::OnInitDialog()
{
    // The base class fills the controls for the first time in this call. LoadData raises and
    // lowers the flag for itself.
    m_bLoading = TRUE;
    CFormatPage::OnInitDialog();
    m_bLoading = FALSE;
    if (m_pRecord)
        LoadData();
    return TRUE;
}

// A label on a line gets the percent and distance fields, another one the nine anchors; the set
// not in use is hidden and disabled. The offsets serve both kinds and depend on the enable box
// alone.
void CLabelFormatPage::UpdateControls()
{
    const int along[] = {IDC_LBL_PERCENT_LABEL, IDC_LBL_PERCENT, IDC_LBL_DISTANCE_LABEL, IDC_LBL_DISTANCE};
    for (int nId : along) {
        if (CWnd* pControl = GetDlgItem(nId)) {
            pControl->ShowWindow(m_bHasLineOrientation ? SW_SHOW : SW_HIDE);
            pControl->EnableWindow(m_nOrientationEnabled && m_bHasLineOrientation);
        }
    }
    for (int nId : kAnchorIds) {
        if (CWnd* pControl = GetDlgItem(nId)) {
            pControl->ShowWindow(m_bHasLineOrientation ? SW_HIDE : SW_SHOW);
            pControl->EnableWindow(m_nOrientationEnabled && !m_bHasLineOrientation);
        }
    }
    const int offsets[] = {IDC_LBL_DX_LABEL, IDC_LBL_DX, IDC_LBL_DY_LABEL, IDC_LBL_DY};
    for (int nId : offsets) {
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(m_nOrientationEnabled != 0);
    }
}

// Needs a record, which OnInitDialog checks before calling.
void CLabelFormatPage::LoadData()
{
    CLabelFormatRecord* pRecord = m_pRecord;
    m_bLoading = TRUE;
    m_nOrientationEnabled = pRecord->nOrientationEnabled ? 1 : 0;
    m_nAnchor = pRecord->nAnchor;
    m_nDX = pRecord->nDX;
    m_nDY = pRecord->nDY;
    m_nPercentAlong = pRecord->nPercentAlong;
    m_nDistance = pRecord->nDistance;
    for (int i = 0; i < 9; ++i)
        m_anchorButtons[i] = i == m_nAnchor ? 1 : 0;
    UpdateControls();
    UpdateData(FALSE);
    EnableWindow(pRecord->bEnabled);
    m_bLoading = FALSE;
}

void CLabelFormatPage::MarkChanged(int nIndex) { MarkFlag(m_changed[nIndex]); }

void CLabelFormatPage::OnEnable()
{
    MarkChanged(ChangedOrientation);
    // Read from the box itself instead of through UpdateData, so that a half-typed number in an
    // edit does not raise a validation message here.
    m_nOrientationEnabled = m_enableBox.GetCheck() == BST_CHECKED ? 1 : 0;
    UpdateControls();
}

void CLabelFormatPage::OnAnchor(UINT nID)
{
    for (int nId : kAnchorIds) {
        if (nId == static_cast<int>(nID)) {
            MarkChanged(ChangedAnchor);
            return;
        }
    }
}

void CLabelFormatPage::OnEditChange(UINT nID)
{
    switch (nID) {
    case IDC_LBL_DX:
        MarkChanged(ChangedDX);
        break;
    case IDC_LBL_DY:
        MarkChanged(ChangedDY);
        break;
    case IDC_LBL_PERCENT:
        MarkChanged(ChangedPercent);
        break;
    case IDC_LBL_DISTANCE:
        MarkChanged(ChangedDistance);
        break;
    default:
        break;
    }
}

void CLabelFormatPage::SaveData(CLabelFormatRecord* pRecord)
{
    // When BeginSave refuses, the remaining fields of the record keep their values.
    if (!BeginSave(AnySet(m_changed), pRecord->bEnabled))
        return;
    pRecord->nOrientationFlag = m_changed[ChangedOrientation];
    pRecord->nAnchorFlag = m_changed[ChangedAnchor];
    pRecord->nDXFlag = m_changed[ChangedDX];
    pRecord->nDYFlag = m_changed[ChangedDY];
    pRecord->nPercentFlag = m_changed[ChangedPercent];
    pRecord->nDistanceFlag = m_changed[ChangedDistance];
    pRecord->nOrientationEnabled = m_nOrientationEnabled;
    pRecord->nDX = m_nDX;
    pRecord->nDY = m_nDY;
    pRecord->nPercentAlong = m_nPercentAlong;
    pRecord->nDistance = m_nDistance;
    // 8 is the center and stands if no button is checked. Were several checked, the highest code
    // would win.
    pRecord->nAnchor = 8;
    for (int i = 0; i < 9; ++i) {
        if (m_anchorButtons[i] == BST_CHECKED)
            pRecord->nAnchor = i;
    }
}

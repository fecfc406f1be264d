/*
 * Lets the user choose a zoom percentage and keeps the combo box and the preset buttons in step. A
 * preset click or typed text becomes a number for SelectZoom, which selects the matching ladder
 * item or shows the bare number, then has SyncPresets check the button for it. A choice from the
 * drop-down list needs SyncPresets alone. The result reaches m_nZoom through the data exchange,
 * which also checks the range.
 */
#include "dialogs/CustomZoomDlg.h"

#include <climits>

#include "editing/ActiveViewport.h"
#include "framework/DataExchange.h"
#include "resources/resource.h"

namespace {
constexpr int kPresetPercents[] = {25, 50, 75, 100, 125, 150, 200, 300, 400, 500, 750};
static_assert(sizeof(kPresetPercents) / sizeof(kPresetPercents[0]) == IDC_ZOOM_PRESET_LAST - IDC_ZOOM_PRESET_FIRST + 1,
              "one percentage per preset button");
} // namespace

BEGIN_MESSAGE_MAP(CCustomZoomDlg, CHelpDialog)
ON_COMMAND_RANGE(IDC_ZOOM_PRESET_FIRST, IDC_ZOOM_PRESET_LAST, &CCustomZoomDlg::OnPreset)
ON_CBN_SELCHANGE(IDC_ZOOM_COMBO, &CCustomZoomDlg::OnComboSelChange)
ON_CBN_CLOSEUP(IDC_ZOOM_COMBO, &CCustomZoomDlg::OnComboSelChange)
ON_CBN_EDITCHANGE(IDC_ZOOM_COMBO, &CCustomZoomDlg::OnComboEditChange)
END_MESSAGE_MAP()

CCustomZoomDlg::CCustomZoomDlg(IActiveViewport* pEditor)
    : CHelpDialog(IDD_CUSTOM_ZOOM, pEditor ? pEditor->GetHostWnd() : nullptr), m_pEditor(pEditor)
{
}

// The button IDs are consecutive and index the table: the fourth button, FIRST + 3, gives 100.
int CCustomZoomDlg::PresetPercent(int nId)
{
    if (nId < IDC_ZOOM_PRESET_FIRST || nId > IDC_ZOOM_PRESET_LAST)
        return 0;
    return kPresetPercents[nId - IDC_ZOOM_PRESET_FIRST];
}

void CCustomZoomDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZOOM_COMBO, m_combo);
    // The number comes from the combo's text, not its selected item, so a typed value off the
    // ladder counts too. The range check has to follow directly, as it tests the value just read.
    DDX_Text(pDX, IDC_ZOOM_COMBO, m_nZoom);
    DDV_MinMaxInt(pDX, m_nZoom, m_nMin, m_nMax);
}

BOOL CCustomZoomDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    m_nCheckedPreset = -1;
    m_combo.ResetContent();
    if (!m_pEditor)
        return TRUE;
    const int nSteps = m_pEditor->GetZoomLadderSize();
    if (nSteps > 0) {
        // Takes the ladder as ascending and replaces the caller's limits with its ends. An empty
        // ladder leaves them as they were.
        m_nMin = m_pEditor->GetZoomStep(0);
        m_nMax = m_pEditor->GetZoomStep(nSteps - 1);
    }
    for (int i = 0; i < m_pEditor->GetZoomLadderSize(); ++i) {
        const int nStep = m_pEditor->GetZoomStep(i);
        CString strItem;
        strItem.Format("%d", nStep);
        const int nItem = m_combo.AddString(strItem);
        // AddString returns where the item landed, so the number stays with its text even if the
        // combo sorts its lines.
        m_combo.SetItemData(nItem, static_cast<DWORD_PTR>(nStep));
    }
    SelectZoom(m_nZoom);
    return TRUE;
}

void CCustomZoomDlg::SelectZoom(int nPercent)
{
    int nFound = -1;
    for (int i = 0; i < m_combo.GetCount() && nFound < 0; ++i) {
        if (static_cast<int>(m_combo.GetItemData(i)) == nPercent)
            nFound = i;
    }
    if (nFound >= 0) {
        if (m_combo.GetCurSel() != nFound)
            m_combo.SetCurSel(nFound);
    } else {
        // Clearing the selection also clears the edit text, so it must come before the number is
        // written.
        m_combo.SetCurSel(-1);
        CString strText;
        strText.Format("%d", nPercent);
        m_combo.SetWindowText(strText);
    }
    SyncPresets();
}

void CCustomZoomDlg::SyncPresets()
{
    // Unchecking the remembered button is enough, because no more than one preset is checked at a
    // time.
    if (m_nCheckedPreset != -1)
        CheckDlgButton(m_nCheckedPreset, BST_UNCHECKED);
    m_nCheckedPreset = -1;
    const int nSel = m_combo.GetCurSel();
    if (nSel < 0)
        return;
    // With 75 selected the third button gets checked; 60 matches no preset and leaves them
    // unchecked.
    const int nPercent = static_cast<int>(m_combo.GetItemData(nSel));
    for (int nId = IDC_ZOOM_PRESET_FIRST; nId <= IDC_ZOOM_PRESET_LAST; ++nId) {
        if (PresetPercent(nId) == nPercent) {
            CheckDlgButton(nId, BST_CHECKED);
            m_nCheckedPreset = nId;
            return;
        }
    }
}

void CCustomZoomDlg::OnPreset(UINT nId)
{
    SelectZoom(PresetPercent(static_cast<int>(nId)));
    // SyncPresets checks nothing when the percentage is not on the ladder, so the clicked button
    // is checked here in either case.
    m_nCheckedPreset = static_cast<int>(nId);
    CheckDlgButton(m_nCheckedPreset, BST_CHECKED);
}

void CCustomZoomDlg::OnComboSelChange() { SyncPresets(); }

// Typing a ladder value selects its item; any other value clears the
// selection and the text is rewritten in its plain form ("abc" reads 0).
// Rewriting the edit puts its caret at the start (and selecting an item
// selects the whole text), so the caret goes back to the end: the next key
// then adds to what was typed.
void CCustomZoomDlg::OnComboEditChange()
{
    CString strText;
    m_combo.GetWindowText(strText);
    int nPercent = 0;
    for (LPCSTR p = strText; *p >= '0' && *p <= '9'; ++p) {
        // Stops before the next digit could overflow: the largest value let through is 214748363,
        // and 214748363 * 10 + 9 is still below INT_MAX.
        if (nPercent > (INT_MAX - 9) / 10)
            break;
        nPercent = nPercent * 10 + (*p - '0');
    }
    SelectZoom(nPercent);
    // Measured after SelectZoom, which can shorten the text, for example "0150" to "150".
    const int nEnd = m_combo.GetWindowTextLength();
    m_combo.SetEditSel(nEnd, nEnd);
}

/*
 * Edits the general options, with one changed flag for each option or group of options.
 * OnInitDialog loads the fields from the store with m_bLoading set, the handlers then raise the
 * flags through Changed, and Apply writes back just the flagged options. A choice of three is held
 * as three check fields, whose index is the value stored.
 */
#include "dialogs/OptionsGeneralPage.h"

#include "dialogs/OptionsPageSupport.h"
#include "dialogs/OptionsStore.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_options.h"

namespace {

// The flat buttons of the page, in the order of m_buttons.
const int kGeneralButtonIds[9] = {IDC_OPT_CREATE_BACKUP, IDC_OPT_SEL_PARTIAL, IDC_OPT_ONE_LABEL,
                                  IDC_OPT_VIEW_ICON_NAME, IDC_OPT_VIEW_ICON, IDC_OPT_VIEW_NAME,
                                  IDC_OPT_BORDER_NONE, IDC_OPT_BORDER_BUTTON, IDC_OPT_BORDER_FRAME};
// The position in these two tables is the option's value: 1 in nLibViewMode checks
// IDC_OPT_VIEW_ICON. Reordering a table would change the meaning of stored settings.
const int kViewModeIds[3] = {IDC_OPT_VIEW_ICON_NAME, IDC_OPT_VIEW_ICON, IDC_OPT_VIEW_NAME};
const int kIconBorderIds[3] = {IDC_OPT_BORDER_NONE, IDC_OPT_BORDER_BUTTON, IDC_OPT_BORDER_FRAME};

// The index of the first checked field, or the value as it was.
int FirstChecked(const int (&checks)[3], int nOld)
{
    // {0, 1, 0} gives 1. With nothing checked the old value comes back, so a stored mode without a
    // button of its own is not overwritten.
    for (int i = 0; i < 3; ++i) {
        if (checks[i])
            return i;
    }
    return nOld;
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsGeneralPage, CPrefsPropertyPage)
ON_EN_CHANGE(IDC_OPT_USER_NAME, &COptionsGeneralPage::OnUserNameChange)
ON_BN_CLICKED(IDC_OPT_CREATE_BACKUP, &COptionsGeneralPage::OnBackup)
ON_BN_CLICKED(IDC_OPT_SEL_PARTIAL, &COptionsGeneralPage::OnSelMode)
ON_EN_CHANGE(IDC_OPT_NUDGE, &COptionsGeneralPage::OnNudgeChange)
ON_EN_KILLFOCUS(IDC_OPT_NUDGE, &COptionsGeneralPage::OnNudgeKillFocus)
ON_BN_CLICKED(IDC_OPT_ONE_LABEL, &COptionsGeneralPage::OnOneLabel)
ON_CONTROL_RANGE(BN_CLICKED, IDC_OPT_VIEW_ICON_NAME, IDC_OPT_VIEW_NAME, &COptionsGeneralPage::OnViewMode)
ON_CONTROL_RANGE(BN_CLICKED, IDC_OPT_BORDER_NONE, IDC_OPT_BORDER_FRAME, &COptionsGeneralPage::OnIconBorder)
END_MESSAGE_MAP()

COptionsGeneralPage::COptionsGeneralPage() : CPrefsPropertyPage(IDD_OPT_GENERAL) {}

void COptionsGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_USER_NAME, m_userNameEdit);
    DDX_Control(pDX, IDC_OPT_NUDGE, m_nudgeEdit);
    DDX_Control(pDX, IDC_OPT_NUDGE_SPIN, m_nudgeSpin);
    for (int i = 0; i < 9; ++i)
        DDX_Control(pDX, kGeneralButtonIds[i], m_buttons[i]);
    DDX_Text(pDX, IDC_OPT_USER_NAME, m_strUserName);
    // A check has to follow the exchange of its own field directly, because a failed check puts
    // the focus on the control exchanged last.
    DDV_MaxChars(pDX, m_strUserName, MaxUserName);
    DDX_Check(pDX, IDC_OPT_CREATE_BACKUP, m_bCreateBackup);
    DDX_Check(pDX, IDC_OPT_SEL_PARTIAL, m_bSelPartial);
    DDX_Text(pDX, IDC_OPT_NUDGE, m_nNudge);
    DDV_MinMaxInt(pDX, m_nNudge, MinNudge, MaxNudge);
    DDX_Check(pDX, IDC_OPT_ONE_LABEL, m_bOneLabel);
    for (int i = 0; i < 3; ++i) {
        DDX_Check(pDX, kViewModeIds[i], m_bViewMode[i]);
        DDX_Check(pDX, kIconBorderIds[i], m_bIconBorder[i]);
    }
}

BOOL COptionsGeneralPage::OnInitDialog()
{
    // Filling the edit fields sends EN_CHANGE just as typing does. Without this flag the page
    // would count as modified as soon as it opened.
    m_bLoading = TRUE;
    CPrefsPropertyPage::OnInitDialog();
    LoadOptions();
    m_bLoading = FALSE;
    return TRUE;
}

// Works on attached controls, so it must run after the base class's OnInitDialog.
void COptionsGeneralPage::LoadOptions()
{
    m_nudgeSpin.SetBuddy(&m_nudgeEdit);
    m_nudgeSpin.SetRange(1, MaxNudge);
    COptionValues values;
    GetOptionsStore()->Read(values);
    m_strUserName = values.strUserName;
    m_bCreateBackup = values.bCreateBackup ? 1 : 0;
    m_bSelPartial = values.bSelPartial ? 1 : 0;
    m_nNudge = values.nNudge;
    m_bOneLabel = values.bOneLabelPerSymbol ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        // A mode outside 0 to 2 leaves all three buttons unchecked.
        m_bViewMode[i] = values.nLibViewMode == i;
        m_bIconBorder[i] = 0;
    }
    // An icon border the page does not know shows as a border.
    const int nBorder = values.nLibIconBorder == 0 || values.nLibIconBorder == 1 ? values.nLibIconBorder : 2;
    // A stored 7, say, checks the third button, but 7 stays in the store unless the user clicks a
    // border button.
    m_bIconBorder[nBorder] = 1;
    UpdateData(FALSE);
}

// The flag is passed by reference, so each handler marks its own option while SetModified is
// called in one place.
void COptionsGeneralPage::Changed(BOOL& bFlag)
{
    if (m_bLoading)
        return;
    SetModified(TRUE);
    bFlag = TRUE;
}

void COptionsGeneralPage::OnUserNameChange() { Changed(m_bUserNameChanged); }
void COptionsGeneralPage::OnBackup() { Changed(m_bBackupChanged); }
void COptionsGeneralPage::OnSelMode() { Changed(m_bSelModeChanged); }
void COptionsGeneralPage::OnNudgeChange() { Changed(m_bNudgeChanged); }
void COptionsGeneralPage::OnOneLabel() { Changed(m_bOneLabelChanged); }
void COptionsGeneralPage::OnViewMode(UINT) { Changed(m_bViewModeChanged); }
void COptionsGeneralPage::OnIconBorder(UINT) { Changed(m_bIconBorderChanged); }

// Takes the same limits as the check in DoDataExchange; the two should be changed together.
void COptionsGeneralPage::OnNudgeKillFocus() { ClampNumberField(this, IDC_OPT_NUDGE, MinNudge, MaxNudge); }

// Has three outcomes: with no flag set nothing is written, with a good exchange the flagged
// options are stored, and otherwise it returns early with the flags still raised.
void COptionsGeneralPage::Apply()
{
    const BOOL bAny = m_bUserNameChanged || m_bBackupChanged || m_bSelModeChanged || m_bNudgeChanged ||
                      m_bViewModeChanged || m_bIconBorderChanged || m_bOneLabelChanged;
    if (bAny && m_hWnd && UpdateData(TRUE)) {
        COptionValues values;
        // Starts from the store's present values, so that options without a flag, and those of
        // other pages, are written back unchanged.
        GetOptionsStore()->Read(values);
        if (m_bUserNameChanged)
            values.strUserName = m_strUserName;
        if (m_bBackupChanged)
            values.bCreateBackup = m_bCreateBackup ? TRUE : FALSE;
        if (m_bSelModeChanged)
            values.bSelPartial = m_bSelPartial ? TRUE : FALSE;
        if (m_bNudgeChanged)
            values.nNudge = m_nNudge;
        if (m_bOneLabelChanged)
            values.bOneLabelPerSymbol = m_bOneLabel ? TRUE : FALSE;
        // The value just read is the fallback here for the case that no button of the group is
        // checked.
        if (m_bViewModeChanged)
            values.nLibViewMode = FirstChecked(m_bViewMode, values.nLibViewMode);
        if (m_bIconBorderChanged)
            values.nLibIconBorder = FirstChecked(m_bIconBorder, values.nLibIconBorder);
        GetOptionsStore()->Write(values);
        if (m_bViewModeChanged || m_bIconBorderChanged)
            RedrawMainWindow();
    } else if (bAny) {
        // The sheet validated the page before Apply: a page that still
        // refuses keeps its changes for the next Apply.
        return;
    }
    // Reached after a write or when nothing had changed, so that the next Apply stores only newer
    // edits.
    m_bUserNameChanged = m_bBackupChanged = m_bSelModeChanged = m_bNudgeChanged = m_bViewModeChanged =
        m_bIconBorderChanged = m_bOneLabelChanged = FALSE;
}

// COptionsGeneralPage: the General page of the Options sheet: user name,
// backups, selection mode, nudge distance, labels per symbol and the Library
// Bar's view mode and icon border.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/SpinButtonEx.h"

class COptionsGeneralPage : public CPrefsPropertyPage {
public:
    enum { MaxUserName = 64, MinNudge = 0, MaxNudge = 5 };

    COptionsGeneralPage();

    BOOL OnInitDialog() override;
    void Apply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadOptions();
    void OnUserNameChange();
    void OnBackup();
    void OnSelMode();
    void OnNudgeChange();
    void OnNudgeKillFocus();
    void OnOneLabel();
    void OnViewMode(UINT nID);
    void OnIconBorder(UINT nID);
    void Changed(BOOL& bFlag);

    CFlatEdit m_userNameEdit, m_nudgeEdit;
    CBuddySpinButton m_nudgeSpin;
    CFlatButton m_buttons[9];

    CString m_strUserName;
    int m_bCreateBackup = 0;
    int m_bSelPartial = 0;
    int m_nNudge = 0;
    int m_bOneLabel = 0;
    int m_bViewMode[3] = {0, 0, 0};
    int m_bIconBorder[3] = {0, 0, 0};
    BOOL m_bUserNameChanged = FALSE, m_bBackupChanged = FALSE, m_bSelModeChanged = FALSE, m_bNudgeChanged = FALSE,
         m_bViewModeChanged = FALSE, m_bIconBorderChanged = FALSE, m_bOneLabelChanged = FALSE;
    // Set while the page shows the loaded values: those are no changes.
    BOOL m_bLoading = FALSE;

    DECLARE_MESSAGE_MAP()
};

// CToolsPage: the Tools page of the Customize sheet. Edits the user's tools
// of the kit's user-tools manager: their names (the Tools menu's texts),
// programs, arguments and initial folders, and their order.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatListBox.h"

class CKitUserTool;

class CToolsPage : public CPrefsPropertyPage {
public:
    CToolsPage();

    CKitUserTool* GetSelectedTool() const { return m_pSelected; }
    int GetLineCount() const;
    void SelectLine(int nLine);
    // New, Delete, Move up and down, as their buttons do.
    CKitUserTool* NewTool();
    BOOL DeleteSelected();
    BOOL MoveSelected(BOOL bUp);
    // The edits' texts go into the selected tool.
    void StoreEdits();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The sheet decides whether the tools may be kept.
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls();
    void FillList();

    CKitUserTool* m_pSelected = nullptr;
    CString m_strName;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    BOOL m_bFilling = FALSE;
    CFlatListBox m_wndList;

public:
    void OnSelChange();
    void OnNew();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    void OnEditChange();
    void OnNameChange();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};

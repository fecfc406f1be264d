// CWorkspacePage: the Workspace page of the Customize sheet. It lists the
// workspaces stored under the workspace key, shows each one's description,
// makes new ones from the layout on screen, activates and deletes them.
// CWorkspaceNameDlg asks for a new workspace's name and description.
#pragma once

#include <vector>

#include "dialogs/HelpDialog.h"
#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatListBox.h"

class CWorkspaceNameDlg : public CHelpDialog {
public:
    explicit CWorkspaceNameDlg(CWnd* pParent = nullptr);
    CString m_strName;
    CString m_strDescription;

    // A name is a registry key's name below the workspace key: a backslash
    // would make it a key further down.
    static BOOL IsValidName(LPCSTR lpszName);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CWorkspacePage : public CPrefsPropertyPage {
public:
    CWorkspacePage();

    // The names listed, in list order.
    std::vector<CString> GetNames() const;
    int FindName(LPCSTR lpszName) const;
    CString MakeUniqueName(LPCSTR lpszWanted) const;
    CString ReadDescription(LPCSTR lpszName) const;
    BOOL WriteDescription(LPCSTR lpszName, LPCSTR lpszText) const;

    // The page's operations, also for callers that do not click.
    void SaveCurrent();
    BOOL Activate(LPCSTR lpszName);
    // A new workspace from the layout on screen; FALSE for an empty or
    // refused name.
    BOOL NewWorkspace(LPCSTR lpszName, LPCSTR lpszDescription);
    BOOL DeleteSelected();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CString SectionOf(LPCSTR lpszName) const;
    CString KeyPathOf(LPCSTR lpszName) const;
    void ShowCurrent(LPCSTR lpszName);
    CString GetSelectedName() const;

    CString m_strDescription;
    CString m_strDefaultName;
    CString m_strDescriptionValue;
    CFlatListBox m_wndList;

public:
    void OnSelChange();
    void OnActivateButton();
    void OnNewButton();
    void OnDeleteButton();
    DECLARE_MESSAGE_MAP()
};

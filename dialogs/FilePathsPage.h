// CFilePathsPage: the File Paths page of the Options sheet: the diagram and
// template folders, the library folders and the length of the recent-file
// list.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatEditListBox.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/SpinButtonEx.h"

class CFilePathsPage : public CPrefsPropertyPage {
public:
    enum { MaxFolder = 256, MinMRU = 1, MaxMRU = 24 };

    CFilePathsPage();

    BOOL OnInitDialog() override;
    void Apply() override;
    // Lets the user pick a folder for the edit; its text becomes the path.
    virtual void BrowseFolder(int nEditId);
    // The folder the browser starts at for the edit's text.
    static CString BrowseStartFolder(LPCSTR lpszText);
    CKitEditListBox& GetLibraryList() { return m_libraries; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDiagramsChange();
    void OnTemplatesChange();
    void OnLengthChange();
    void OnLengthKillFocus();
    void OnBrowseDiagrams();
    void OnBrowseTemplates();
    void Changed(BOOL& bFlag);

    CFlatEdit m_diagramsEdit, m_templatesEdit, m_lengthEdit;
    CFlatButton m_browseDiagrams, m_browseTemplates;
    CBuddySpinButton m_lengthSpin;
    CFlatEditListBox m_libraries;

    CString m_strDiagrams;
    CString m_strTemplates;
    int m_nLength = 0;
    BOOL m_bDiagramsChanged = FALSE, m_bTemplatesChanged = FALSE, m_bLibrariesChanged = FALSE,
         m_bLengthChanged = FALSE;
    BOOL m_bLoading = FALSE;

    DECLARE_MESSAGE_MAP()
};

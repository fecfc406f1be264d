// CFindReplaceDlg: Find and Replace over the text components of a diagram.
// Find Next selects the next text component whose text holds the text
// searched for and scrolls it into view; Replace changes the matches in the
// component found last and finds the next; Replace All changes them in
// every text component. Each change is one undoable command. Match case and
// whole words apply to the search and the replacement alike. The texts
// searched for and the replacements entered are kept for the program run.
#pragma once

#include <vector>

#include "dialogs/HelpDialog.h"
#include "model/Component.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatComboBox.h"

class IActiveViewport;

// The texts searched for and the replacements entered, oldest first.
struct CFindReplaceHistory {
    std::vector<CString> find;
    std::vector<CString> replace;
};
// The history the dialog's owner keeps for the program run: the editing
// dialogs the application installs, which open it.
CFindReplaceHistory& GetFindReplaceHistory();

class CFindReplaceDlg : public CHelpDialog {
public:
    enum { ModeFind = 0, ModeReplace = 1 };

    CFindReplaceDlg(IActiveViewport* pEditor, int nMode);

    BOOL OnInitDialog() override;

    // Empties both histories; called once at program exit.
    static void FreeHistory();
    static const std::vector<CString>& GetFindHistory();
    static const std::vector<CString>& GetReplaceHistory();

    // The component found last, or null.
    CComponent* GetFound() const { return m_pFound; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    void OnFindTextChange();
    // The next text component holding the text from the current position;
    // null at the end.
    CComponent* Search(const CString& strWhat);
    // Moves the combo box's text to the top of its list and of the history.
    static void UpdateHistory(CComboBox& combo, std::vector<CString>& history);
    // Replaces the matches in the component as one command; the number.
    int ReplaceIn(CComponent* pComponent, const CString& strWhat, const CString& strWith);
    BOOL MatchCase() const { return IsDlgButtonChecked(IDC_FR_MATCH_CASE_ID) == BST_CHECKED; }
    BOOL WholeWord() const { return IsDlgButtonChecked(IDC_FR_WHOLE_WORD_ID) == BST_CHECKED; }
    void ShowFinished();

    enum { IDC_FR_MATCH_CASE_ID = 28986, IDC_FR_WHOLE_WORD_ID = 28994 };

    CFlatButton m_chkWholeWord;
    CFlatComboBox m_cboReplaceWith;
    CFlatButton m_btnReplaceAll;
    CFlatButton m_btnReplace;
    CFlatButton m_chkMatchCase;
    CFlatComboBox m_cboFindWhat;
    CFlatButton m_btnFindNext;
    IActiveViewport* m_pEditor;
    int m_nMode;
    BOOL m_bRestart = TRUE;
    CComponentList m_components;
    int m_nNext = 0;
    CComponent* m_pFound = nullptr;

    DECLARE_MESSAGE_MAP()
};

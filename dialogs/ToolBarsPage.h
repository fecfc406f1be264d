// CToolBarsPage: the Command Bars page of the Customize sheet. Every bar of
// the frame with a check mark for its visibility; resets bars to their
// resources and makes, renames and deletes the user's own toolbars.
// CToolBarNameDlg asks for a toolbar's name.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "framework/Dialog.h"

class CFrameWnd;
class CKitControlBar;
class CKitToolBar;

class CToolBarNameDlg : public CDialog {
public:
    explicit CToolBarNameDlg(LPCSTR lpszName, CWnd* pParent = nullptr);
    CString m_strName;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateOK();

public:
    void OnNameChange();
    DECLARE_MESSAGE_MAP()
};

class CToolBarsPage : public CPrefsPropertyPage {
public:
    explicit CToolBarsPage(CFrameWnd* pFrame);

    void EnableUserToolBars(BOOL bEnable) { m_bUserToolBarsEnabled = bEnable; }
    void SetToolBarCheck(CKitControlBar* pBar, BOOL bShown);

    // The lines: the bar, its text and whether it is checked.
    int GetLineCount() const;
    CKitToolBar* GetLineBar(int nLine) const;
    CString GetLineText(int nLine) const;
    BOOL IsLineChecked(int nLine) const;
    int FindLine(const CKitControlBar* pBar) const;
    // With bToTop the line is scrolled to the top of the list (a bar just
    // made or renamed); else only into view.
    void SelectLine(int nLine, BOOL bToTop = FALSE);
    CKitToolBar* GetSelectedBar() const { return m_pSelected; }

    // New, Rename, Delete without their dialogs (the name given).
    CKitToolBar* NewToolBar(LPCSTR lpszName);
    BOOL RenameSelected(LPCSTR lpszName);
    BOOL DeleteSelected();
    // The check of a line changed: the bar is shown or hidden, or the check
    // comes back when it cannot be hidden.
    void OnLineChecked(int nLine, BOOL bChecked);
    // A double click on a line turns its check mark (a beep for a bar that
    // cannot be hidden).
    void OnLineDoubleClicked(int nLine);

    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    HWND List() const;
    int AddLine(CKitToolBar* pBar, BOOL bChecked);
    void OnSelectionChange();
    BOOL CanHide(const CKitToolBar* pBar) const;

    CFrameWnd* m_pFrame;
    BOOL m_bUserToolBarsEnabled = FALSE;
    CKitToolBar* m_pSelected = nullptr;
    // The list changes its checks itself while lines are added.
    BOOL m_bFilling = FALSE;

public:
    void OnReset();
    void OnResetAll();
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnTextLabels();
    DECLARE_MESSAGE_MAP()
};

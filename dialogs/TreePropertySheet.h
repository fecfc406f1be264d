// CTreePropertySheet: the program's multi-page dialog: a tree of page names
// at the left, a caption strip above the page area and the current page at
// the right, with OK, Cancel, Apply and Help below. Each page is a child
// dialog created the first time it is shown. The derived sheet owns its
// pages, adds them before the window exists and puts its results into the
// hooks OnOK, OnCancel and OnApply.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "dialogs/HelpDialog.h"
#include "dialogs/SheetCaption.h"
#include "dialogs/SheetTreeCtrl.h"
#include "framework/Static.h"
#include "toolbars/FlatButton.h"

class CPrefsPropertyPage;

// Posted by the sheet to itself to switch pages: wParam the entry index.
#define WM_TREESHEET_SHOWPAGE (WM_APP + 100)

struct CTreeSheetEntry {
    CPrefsPropertyPage* pPage = nullptr;
    UINT nTemplateId = 0;
    CPrefsPropertyPage* pParentPage = nullptr;
    CString strCaption;
};

class CTreePropertySheet : public CHelpDialog {
public:
    enum { SheetNoApply = 0x80, SheetShowHelp = 0x200 };

    CTreePropertySheet(LPCSTR pszTitle, CWnd* pParentWnd, int nStartIndex);
    ~CTreePropertySheet() override;
    CTreePropertySheet(const CTreePropertySheet&) = delete;
    CTreePropertySheet& operator=(const CTreePropertySheet&) = delete;

    // Refused once the window exists. A parent page must come before its
    // children.
    BOOL AddPage(CPrefsPropertyPage* pPage, LPCSTR pszCaption, CPrefsPropertyPage* pParentPage = nullptr);
    virtual BOOL CreateModeless(CWnd* pParentWnd);
    BOOL ShowPage(int nIndex);
    BOOL SetActivePage(CPrefsPropertyPage* pPage);
    CPrefsPropertyPage* GetActivePage() const;
    int GetPageCount() const { return static_cast<int>(m_entries.size()); }
    CPrefsPropertyPage* GetPage(int nIndex) const;
    int GetCurrentIndex() const { return m_nCurrent; }
    // Only ever sets the flag; Apply clears it.
    void SetModified(BOOL bModified);
    BOOL IsModified() const { return m_bModified; }
    HTREEITEM GetPageItem(CPrefsPropertyPage* pPage) const;

    DWORD m_dwSheetFlags = 0;
    CSheetTreeCtrl& GetTree() { return m_tree; }
    CSheetCaption& GetCaption() { return m_caption; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Hooks: OK after every page accepted, Cancel, Apply. Empty here.
    void OnOK() override {}
    void OnCancel() override {}
    virtual void OnApply() {}

    // Validates every created page in order; shows the first one that
    // refuses and answers FALSE.
    BOOL ValidatePages();
    void OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult);
    void OnTreeGetDispInfo(NMHDR* pHeader, LRESULT* pResult);
    LRESULT OnShowPageMessage(WPARAM wParam, LPARAM lParam);
    int FindEntry(CPrefsPropertyPage* pPage) const;

    CStatic m_pageFrame;
    std::unique_ptr<CFlatButton> m_pApplyButton;
    CSheetCaption m_caption;
    CSheetTreeCtrl m_tree;
    BOOL m_bModified = FALSE;
    std::vector<std::unique_ptr<CTreeSheetEntry>> m_entries;
    int m_nCurrent = 0;
    RECT m_rcPage = {0, 0, 0, 0};
    CString m_strTitle;
    std::map<CPrefsPropertyPage*, HTREEITEM> m_items;

    DECLARE_MESSAGE_MAP()
};

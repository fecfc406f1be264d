// CPropertySheet: the system's property sheet over CPropertyPage objects.
// Pages are added before or after the window exists; DoModal runs the sheet
// through the modal seam (ModalSeam.h) and answers IDOK when OK closed it,
// IDCANCEL otherwise. The sheet window runs through the object's message map
// from its initialisation on, each page through its own.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <vector>
#include "framework/Wnd.h"

class CPropertyPage;

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The header the sheet is made from: a caller may add PSH_ flags (no
    // Apply button, help...) before DoModal; the pages, caption, owner and
    // procedure are filled in then.
    PROPSHEETHEADERA m_psh;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    // The page shown, or the start page before the window exists.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Shows the page (or makes it the start page); FALSE when the page is
    // not in the sheet or the page shown refused to be left.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    // Presses a button of the sheet as the user would (PSBTN_OK, ...).
    void PressButton(int nButton);

    virtual INT_PTR DoModal();
    // Modeless: the caller destroys the sheet once GetActivePage answers
    // null (the user closed it).
    virtual BOOL Create(CWnd* pParentWnd = nullptr);
    // Called once the sheet window and its first page are initialised.
    virtual BOOL OnInitDialog();

    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    friend class CPropertyPage;
    BOOL CreateSheet(HWND hWndOwner);
    static int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM lParam);

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    // IDOK once OK was accepted, IDCANCEL after a Cancel.
    int m_nModalResult = IDCANCEL;
};

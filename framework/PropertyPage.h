// CPropertyPage: a page of the system's property sheet (CPropertySheet),
// with a message map of its own like any dialog. The sheet asks the page
// through notifications: OnSetActive when it is shown, OnKillActive when it
// is left (FALSE keeps it: by default when its values do not pass
// UpdateData), OnApply for Apply and OK, OnReset and OnQueryCancel for
// Cancel. SetModified enables the sheet's Apply button.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include "framework/Dialog.h"

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    // nIDCaption, when nonzero, names the page's tab in place of the
    // template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

    // What the sheet makes the page from. A caller may set PSP_DLGINDIRECT
    // with pResource for a template in memory, or its own title; the sheet
    // fills in the page procedure and the object.
    PROPSHEETPAGEA m_psp;

    // Marks the page changed (Apply enabled) or unchanged; Apply stays
    // enabled while any page of the sheet is changed.
    void SetModified(BOOL bChanged = TRUE);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // Apply or OK: by default OnOK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel: by default OnCancel.
    virtual void OnReset();
    // FALSE refuses the Cancel.
    virtual BOOL OnQueryCancel();
    // Nothing by default: a page does not end a dialog of its own.
    void OnOK() override;
    void OnCancel() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend class CPropertySheet;
    // The page as the sheet is given it, for a sheet of the object's.
    PROPSHEETPAGEA PrepareForSheet(class CPropertySheet* pSheet);
    static INT_PTR CALLBACK PageProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

    CString m_strCaption;
    class CPropertySheet* m_pSheet = nullptr;
    bool m_bFirstSetActive = true;
};

// CDialog: a dialog box from a template of the resources or one built in
// memory, run modally (DoModal, through the modal seam of ModalSeam.h) or
// modeless (Create). The system makes the window; at WM_INITDIALOG the object
// takes the window over, so that from then on its messages go through the
// message map first and what the map leaves to the system's dialog
// procedure. OnInitDialog fills the controls from the members (DoDataExchange),
// OnOK reads them back and ends the dialog only when every value passed.
#pragma once

#include <windows.h>
#include "framework/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Modeless: makes the window from the template (hidden unless the
    // template says WS_VISIBLE); FALSE when the template is missing or the
    // system refuses.
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal from a template in memory: DoModal then runs it. The template
    // must outlive DoModal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog with its owner disabled; answers what EndDialog was
    // given, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Keyboard focus among the controls, as Tab and Shift+Tab move it.
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // The default push button: its id in the low word, DC_HASDEFID in the
    // high word when there is one.
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Dialog units to pixels for this dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

    // The id of the template and its help context.
    UINT m_nIDHelp = 0;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    // Takes over a window the system is initialising as a dialog, so that
    // its messages reach the message map from WM_INITDIALOG on, and runs
    // WM_INITDIALOG through it. Property pages share it.
    static INT_PTR TakeOverDialog(CDialog* pDlg, HWND hDlg, WPARAM wParam, LPARAM lParam);

    LPCSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndOwner);
    // The template to create from: the one in memory or the resource.
    LPCDLGTEMPLATE FindTemplate() const;
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

    bool m_bInModalLoop = false;
    int m_nModalResult = -1;
};

// The dialog procedure of the framework's dialogs: only WM_INITDIALOG ever
// needs it; every later message runs through the window procedure.
INT_PTR CALLBACK AfxDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

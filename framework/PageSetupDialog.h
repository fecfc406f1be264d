// CPageSetupDialog: the system's Page Setup dialog over a PAGESETUPDLG
// structure the object owns. The wrapper takes the dialog window over when
// the system initialises it (the setup hook), so that a derived class's
// message map, data exchange and OnInitDialog work as in any dialog, and it
// hands each drawing step of the sample page to OnDrawPage (the page-paint
// hook). OK runs the data exchange first and leaves the dialog open when a
// value is refused. A modal hook of a test (ModalSeam.h) is called once the
// dialog shows, as for the program's own dialogs.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "framework/Dialog.h"

class CDC;

class CPageSetupDialog : public CDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* pParentWnd = nullptr);
    // Frees the printer blocks left in m_psd.
    ~CPageSetupDialog() override;
    CPageSetupDialog(const CPageSetupDialog&) = delete;
    CPageSetupDialog& operator=(const CPageSetupDialog&) = delete;

    // IDOK or IDCANCEL (also when the system could not show the dialog).
    INT_PTR DoModal() override;

    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    CSize GetPaperSize() const;

    PAGESETUPDLGA m_psd{};

protected:
    // One drawing step of the sample page (WM_PSD_FULLPAGERECT...
    // WM_PSD_YAFULLPAGERECT) with the step's rectangle; non-zero stops the
    // system's own drawing of that step.
    virtual UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect);

    void OnOK() override;
    void OnCancel() override;
    LRESULT OnRunModalHook(WPARAM, LPARAM);

    static UINT_PTR CALLBACK SetupHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static UINT_PTR CALLBACK PaintHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

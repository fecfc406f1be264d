// CTipOfTheDayDlg: "Tip of the Day". One tip at a time from the tips file
// beside the program (its name with the extension "tip"): one tip per line,
// lines beginning with a space, a tab or ";" and empty lines skipped, the
// first tip again after the last. Where the user stopped reading and whether
// the dialog shows at start-up are kept per user under the profile's
// "TipOfDay" key.
#pragma once

#include <cstdio>

#include "framework/Dialog.h"
#include "toolbars/FlatButton.h"

class CTipOfTheDayDlg : public CDialog {
public:
    explicit CTipOfTheDayDlg(CWnd* pParent = nullptr);
    ~CTipOfTheDayDlg() override;
    CTipOfTheDayDlg(const CTipOfTheDayDlg&) = delete;
    CTipOfTheDayDlg& operator=(const CTipOfTheDayDlg&) = delete;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // The "StartUp" value; 1 when it is missing or cannot be read.
    static BOOL IsShownAtStartup();
    // The tips file beside the program.
    static CString GetTipsFilePath();
    // The key of the dialog's values under HKEY_CURRENT_USER.
    static CString GetSectionPath();

    CString m_strTip;
    int m_bStartup = FALSE;

    BOOL HasTipsFile() const { return m_pFile != nullptr; }
    // Reads the next tip into m_strTip.
    void ReadNextTip();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnNextTip();
    void OnPaint();
    void DrawTip(CDC* pDC);
    CRect ItemRect(int nId) const;

    CFlatButton m_chkStartup;
    CFlatButton m_btnNext;
    CFlatButton m_btnClose;
    FILE* m_pFile = nullptr;
    CRect m_rcFrame;

    DECLARE_MESSAGE_MAP()
};

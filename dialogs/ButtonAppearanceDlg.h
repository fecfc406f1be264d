// CButtonAppearanceDlg: what a toolbar button shows (image, text or both)
// and its text, opened from the button menu while customising. The
// button's own image is the only one offered: the program has no
// collection of user-defined images.
#pragma once

#include "dialogs/HelpDialog.h"

class CKitToolBar;

class CButtonAppearanceDlg : public CHelpDialog {
public:
    CButtonAppearanceDlg(CKitToolBar* pBar, int nIndex, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    BOOL m_bShowImage;
    BOOL m_bShowText;
    CString m_strText;
    CString m_strAccelerator;

    // The toolbar's button menu runs the dialog through this.
    static BOOL RunForButton(CKitToolBar* pBar, int nIndex);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void EnableControls();

    CKitToolBar* m_pBar;
    int m_nIndex;
    UINT m_nID = 0;
    BOOL m_bHasImage = FALSE;
    int m_nMode = 0;
    CString m_strDescription;

public:
    void OnModeChange();
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

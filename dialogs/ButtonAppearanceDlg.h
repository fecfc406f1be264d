// CButtonAppearanceDlg: what a toolbar button shows (image, text or both),
// which image (the command's own or one of the user-defined images of the
// kit's collection) and its text, opened from the button menu while
// customising.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "dialogs/HelpDialog.h"
#include "toolbars/FlatEdit.h"

class CKitToolBar;
class CKitUserImages;
class CKitUserTool;

class CButtonAppearanceDlg : public CHelpDialog {
public:
    // pImages: the user-defined images offered (null: none), from
    // nFirstUserImage on.
    // bMenuMode: the button is a menu item, whose image and text modes stay.
    CButtonAppearanceDlg(CKitToolBar* pBar, int nIndex, CKitUserImages* pImages, CWnd* pParent = nullptr,
                         int nFirstUserImage = 0, BOOL bMenuMode = FALSE);
    ~CButtonAppearanceDlg() override;

    BOOL OnInitDialog() override;

    BOOL m_bShowImage;
    BOOL m_bShowText;
    // The button shows a user-defined image, and which (-1: none chosen).
    BOOL m_bUserImage = FALSE;
    int m_nImage = -1;
    CString m_strText;
    CString m_strAccelerator;

    // The toolbar's button menu runs the dialog through this, with the
    // kit's collection of user images.
    static BOOL RunForButton(CKitToolBar* pBar, int nIndex);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void EnableControls();
    void FillImageList();
    CRect GetDefaultImageRect();

    CKitToolBar* m_pBar;
    int m_nIndex;
    CKitUserImages* m_pImages;
    int m_nFirstUserImage;
    HIMAGELIST m_hUserImages = nullptr;
    CFlatEdit m_textEdit;
    UINT m_nID = 0;
    // The command's own image in the bar's images (-1: none).
    int m_nDefaultImage = -1;
    // The user image the button showed when the dialog opened (-1: none).
    int m_nOpenUserImage = -1;
    int m_nMode = 0;
    CString m_strDescription;
    BOOL m_bMenuMode = FALSE;
    // The button's image cannot be changed; it must show its text.
    BOOL m_bLocked = FALSE;
    BOOL m_bTextRequired = FALSE;
    // The user tool the button runs (its icon is the default image), or null.
    CKitUserTool* m_pUserTool = nullptr;

public:
    void OnModeChange();
    void OnDefaultImage();
    void OnUserImage();
    void OnImageListChange();
    void OnPaint();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};

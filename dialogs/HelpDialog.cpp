#include "dialogs/HelpDialog.h"

#include <algorithm>

#include "dialogs/ShowHelpContents.h"
#include "framework/DataExchange.h"
#include "framework/Rect.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CHelpDialog, CDialog)
ON_COMMAND(CHelpDialog::IDC_HELP_BUTTON, &CHelpDialog::OnHelp)
END_MESSAGE_MAP()

CHelpDialog::CHelpDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

void CHelpDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL CHelpDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareHelpButton(m_btnHelp, this);
    return TRUE;
}

void CHelpDialog::PrepareHelpButton(CKitImageButton& button, CWnd* pDialog)
{
    // A template may declare the button hidden or disabled: every dialog
    // offers help.
    button.ShowWindow(SW_SHOW);
    button.EnableWindow(TRUE);

    // The face is the picture with a four-pixel margin on each side, square,
    // whatever size the template gave it.
    button.SetImage(IDB_HELP_BUTTON);
    const SIZE size = button.GetImageSize();

    CRect rc;
    button.GetClientRect(&rc);
    button.MapWindowPoints(pDialog, &rc);
    const int nSide = std::max(size.cx + 8, size.cy + 8);
    button.SetWindowPos(nullptr, rc.left, rc.top, nSide, nSide, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CHelpDialog::OnHelp() { ShowHelpContents(); }

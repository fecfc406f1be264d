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

    // A template may declare the button hidden or disabled: every dialog
    // offers help.
    m_btnHelp.ShowWindow(SW_SHOW);
    m_btnHelp.EnableWindow(TRUE);

    // The face is the picture with a four-pixel margin on each side, square,
    // whatever size the template gave it.
    m_btnHelp.SetImage(IDB_HELP_BUTTON);
    const SIZE size = m_btnHelp.GetImageSize();

    CRect rc;
    m_btnHelp.GetClientRect(&rc);
    m_btnHelp.MapWindowPoints(this, &rc);
    const int nSide = std::max(size.cx + 8, size.cy + 8);
    m_btnHelp.SetWindowPos(nullptr, rc.left, rc.top, nSide, nSide, SWP_NOACTIVATE | SWP_NOZORDER);
    return TRUE;
}

void CHelpDialog::OnHelp() { ShowHelpContents(); }

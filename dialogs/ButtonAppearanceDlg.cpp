#include "dialogs/ButtonAppearanceDlg.h"

#include <commctrl.h>

#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitToolBar.h"

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CHelpDialog)
ON_BN_CLICKED(IDC_CUST_BA_IMAGE_ONLY, &CButtonAppearanceDlg::OnModeChange)
ON_BN_CLICKED(IDC_CUST_BA_TEXT_ONLY, &CButtonAppearanceDlg::OnModeChange)
ON_BN_CLICKED(IDC_CUST_BA_IMAGE_TEXT, &CButtonAppearanceDlg::OnModeChange)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// The radios in dialog order: image only, text only, image and text.
const int kModeIds[] = {IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_TEXT_ONLY, IDC_CUST_BA_IMAGE_TEXT};
} // namespace

CButtonAppearanceDlg::CButtonAppearanceDlg(CKitToolBar* pBar, int nIndex, CWnd* pParent)
    : CHelpDialog(IDD_CUST_BUTTON_APPEARANCE, pParent), m_bShowImage(TRUE), m_bShowText(FALSE), m_pBar(pBar),
      m_nIndex(nIndex)
{
    if (m_pBar == nullptr)
        return;
    const std::vector<CKitToolBar::SButton> buttons = m_pBar->GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return;
    const CKitToolBar::SButton& button = buttons[nIndex];
    m_nID = button.nID;
    m_bHasImage = m_pBar->GetButtonImage(nIndex) >= 0;
    m_bShowImage = (button.dwFlags & CKitToolBar::ButtonNoImage) == 0 && m_bHasImage;
    m_bShowText = (button.dwFlags & CKitToolBar::ButtonShowText) != 0 || !m_bShowImage;
    CString strText = button.strText;
    if (strText.IsEmpty()) {
        CString strFull;
        strFull.LoadString(m_nID);
        const int nNewLine = strFull.Find('\n');
        strText = nNewLine >= 0 ? strFull.Mid(nNewLine + 1) : CString();
    }
    const int nTab = strText.Find('\t');
    if (nTab >= 0) {
        m_strAccelerator = strText.Mid(nTab + 1);
        strText = strText.Left(nTab);
    }
    m_strText = strText;
    m_nMode = !m_bShowImage ? 1 : (m_bShowText ? 2 : 0);
}

void CButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUST_BA_TEXT, m_strText);
    DDX_Text(pDX, IDC_CUST_DESCRIPTION, m_strDescription);
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain))
            pFrame->GetMessageString(m_nID, m_strDescription);
    }
    CHelpDialog::OnInitDialog();
    CheckRadioButton(IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_IMAGE_TEXT, kModeIds[m_nMode]);
    CheckDlgButton(IDC_CUST_BA_DEFAULT_RADIO, TRUE);
    // No user-defined images: the list and its radio stay off.
    GetDlgItem(IDC_CUST_BA_USER_RADIO)->EnableWindow(FALSE);
    GetDlgItem(IDC_CUST_BA_IMAGES)->EnableWindow(FALSE);
    if (!m_bHasImage) {
        GetDlgItem(IDC_CUST_BA_IMAGE_ONLY)->EnableWindow(FALSE);
        GetDlgItem(IDC_CUST_BA_IMAGE_TEXT)->EnableWindow(FALSE);
    }
    EnableControls();
    return TRUE;
}

void CButtonAppearanceDlg::EnableControls()
{
    GetDlgItem(IDC_CUST_BA_TEXT)->EnableWindow(m_bShowText);
    GetDlgItem(IDC_CUST_BA_DEFAULT_RADIO)->EnableWindow(m_bShowImage && m_bHasImage);
    RECT rc;
    GetDlgItem(IDC_CUST_BA_DEFAULT_AREA)->GetWindowRect(&rc);
    ScreenToClient(&rc);
    InvalidateRect(&rc);
}

void CButtonAppearanceDlg::OnModeChange()
{
    for (int i = 0; i < 3; ++i) {
        if (IsDlgButtonChecked(kModeIds[i]))
            m_nMode = i;
    }
    m_bShowImage = m_nMode != 1;
    m_bShowText = m_nMode != 0;
    EnableControls();
}

void CButtonAppearanceDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    const int nImage = m_pBar != nullptr ? m_pBar->GetButtonImage(m_nIndex) : -1;
    if (m_bShowImage && nImage >= 0 && m_pBar->GetImageList() != nullptr) {
        RECT rc;
        GetDlgItem(IDC_CUST_BA_DEFAULT_AREA)->GetWindowRect(&rc);
        ScreenToClient(&rc);
        ImageList_Draw(m_pBar->GetImageList(), nImage, hDC, rc.left + 2, rc.top + 2, ILD_TRANSPARENT);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CButtonAppearanceDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bShowImage && !m_bHasImage) {
        AfxMessageBox(IDS_CUST_SELECT_IMAGE, MB_OK);
        return;
    }
    if (m_bShowText && m_strText.IsEmpty()) {
        AfxMessageBox(IDS_CUST_ENTER_TEXT, MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_CUST_BA_TEXT));
        return;
    }
    CString strText = m_strText;
    if (!m_strAccelerator.IsEmpty())
        strText += "\t" + m_strAccelerator;
    if (m_pBar != nullptr)
        m_pBar->SetButtonAppearance(m_nIndex, m_bShowImage, m_bShowText, strText);
    EndDialog(IDOK);
}

BOOL CButtonAppearanceDlg::RunForButton(CKitToolBar* pBar, int nIndex)
{
    CButtonAppearanceDlg dlg(pBar, nIndex, AfxGetMainWnd());
    return dlg.DoModal() == IDOK;
}

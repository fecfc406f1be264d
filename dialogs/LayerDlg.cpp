/*
 * Shows one layer's name and its visible, print and lock states in a modal dialog; the caller
 * fills the members before DoModal and reads them back after IDOK.
 */
#include "dialogs/LayerDlg.h"

#include "framework/DataExchange.h"
#include "resources/res_dialogs_options.h"
#include "resources/resource.h"

CLayerDlg::CLayerDlg(CWnd* pParent) : CDialog(IDD_OPT_LAYER, pParent) {}

void CLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_LAYER_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_OPT_LAYER_VISIBLE, m_visibleBox);
    DDX_Control(pDX, IDC_OPT_LAYER_PRINT, m_printBox);
    DDX_Control(pDX, IDC_OPT_LAYER_LOCK, m_lockBox);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
    DDX_Text(pDX, IDC_OPT_LAYER_NAME, m_strName);
    // The length check follows the DDX_Text of the same field, so on saving it tests the text just
    // read.
    DDV_MaxChars(pDX, m_strName, MaxName);
    DDX_Check(pDX, IDC_OPT_LAYER_LOCK, m_bLock);
    DDX_Check(pDX, IDC_OPT_LAYER_PRINT, m_bPrint);
    DDX_Check(pDX, IDC_OPT_LAYER_VISIBLE, m_bVisible);
}

BOOL CLayerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    CString strBasic;
    // The basic layer is recognised by its resource name, not by an id.
    strBasic.LoadString(IDS_LAYER_BASIC);
    // The basic layer keeps its name.
    if (m_strName == strBasic)
        m_nameEdit.EnableWindow(FALSE);
    return TRUE;
}

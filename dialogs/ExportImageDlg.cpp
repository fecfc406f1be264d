/*
 * Fills and reads the export options dialog. The size, quality, smoothing and grey scale values
 * pass between the controls and the public members in DoDataExchange, while the choice of objects
 * is read from the buttons in OnOK. OnInitDialog starts with the original size chosen and shows
 * the JPEG controls for format 2. OnOriginalSize and OnFitToSize switch the two size edits between
 * fixed zeros and editable numbers.
 */
#include "dialogs/ExportImageDlg.h"

#include "document/DiagramModel.h"
#include "editing/ActiveViewport.h"
#include "editing/EditorSelection.h"
#include "framework/DataExchange.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CExportImageDlg, CHelpDialog)
ON_COMMAND(IDC_EXP_ORIGINAL, &CExportImageDlg::OnOriginalSize)
ON_COMMAND(IDC_EXP_FIT, &CExportImageDlg::OnFitToSize)
END_MESSAGE_MAP()

CExportImageDlg::CExportImageDlg(IActiveViewport* pEditor, int nFormatIndex)
    : CHelpDialog(IDD_EXPORT_IMAGE, nullptr), m_nFormatIndex(nFormatIndex), m_pEditor(pEditor)
{
}

void CExportImageDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXP_SMOOTH_LABEL, m_lblSmoothing);
    DDX_Control(pDX, IDC_EXP_QUALITY_LABEL, m_lblQuality);
    DDX_Control(pDX, IDC_EXP_SMOOTH_SPIN, m_spinSmoothing);
    DDX_Control(pDX, IDC_EXP_QUALITY_SPIN, m_spinQuality);
    DDX_Control(pDX, IDC_EXP_SMOOTH, m_edtSmoothing);
    DDX_Control(pDX, IDC_EXP_QUALITY, m_edtQuality);
    DDX_Control(pDX, IDC_EXP_WIDTH, m_edtWidth);
    DDX_Control(pDX, IDC_EXP_HEIGHT, m_edtHeight);
    DDX_Control(pDX, IDC_EXP_SELECTED, m_btnSelected);
    DDX_Control(pDX, IDC_EXP_GRAY, m_chkGrayScale);
    // The members are int but the exchange and range check work on UINT, so the values go through
    // locals and are copied back. Zero must stay within the range, because OnOriginalSize writes
    // it into both edits.
    UINT nWidth = static_cast<UINT>(m_nWidth), nHeight = static_cast<UINT>(m_nHeight);
    DDX_Text(pDX, IDC_EXP_WIDTH, nWidth);
    DDV_MinMaxUInt(pDX, nWidth, 0, 10000);
    DDX_Text(pDX, IDC_EXP_HEIGHT, nHeight);
    DDV_MinMaxUInt(pDX, nHeight, 0, 10000);
    m_nWidth = static_cast<int>(nWidth);
    m_nHeight = static_cast<int>(nHeight);
    DDX_Text(pDX, IDC_EXP_QUALITY, m_nQuality);
    DDV_MinMaxInt(pDX, m_nQuality, 0, 100);
    DDX_Text(pDX, IDC_EXP_SMOOTH, m_nSmoothing);
    DDV_MinMaxInt(pDX, m_nSmoothing, 0, 100);
    DDX_Check(pDX, IDC_EXP_GRAY, m_bGrayScale);
}

BOOL CExportImageDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    CDiagramModel* pModel = m_pEditor ? m_pEditor->GetModel() : nullptr;
    CComponentList* pSelection = m_pEditor ? m_pEditor->GetEditorSelection()->GetSelection() : nullptr;
    const BOOL bSelection = pSelection && pSelection->GetSize() > 0;
    // The base OnInitDialog has to run before this, since the control members must be attached to
    // their windows first.
    m_btnSelected.EnableWindow(bSelection);
    if (CWnd* pAll = GetDlgItem(IDC_EXP_ALL))
        pAll->EnableWindow(pModel && pModel->GetChildCount() > 0);
    CheckDlgButton(IDC_EXP_WHOLE, BST_CHECKED);
    CheckDlgButton(IDC_EXP_ORIGINAL, BST_CHECKED);
    // CheckDlgButton sends no click, so the handler is called directly to zero and disable the
    // size edits.
    OnOriginalSize();

    if (m_nFormatIndex == 2) {
        CString strGroup;
        strGroup.LoadString(IDS_JPG_OPTIONS);
        SetDlgItemText(IDC_EXP_SPEC_GROUP, strGroup);
        CWnd* shown[] = {&m_lblQuality, &m_edtQuality, &m_spinQuality, &m_lblSmoothing, &m_edtSmoothing,
                         &m_spinSmoothing};
        for (CWnd* pWnd : shown)
            pWnd->ShowWindow(SW_SHOW);
        m_spinQuality.SetBuddy(&m_edtQuality);
        m_spinSmoothing.SetBuddy(&m_edtSmoothing);
        m_spinQuality.SetRange(0, 100);
        m_spinSmoothing.SetRange(0, 100);
        // An up-down control holds its position within its range, so the range is set before the
        // position.
        m_spinQuality.SetPos(m_nQuality);
        m_spinSmoothing.SetPos(m_nSmoothing);
    }
    return TRUE;
}

void CExportImageDlg::OnOriginalSize()
{
    SetDlgItemText(IDC_EXP_WIDTH, "0");
    SetDlgItemText(IDC_EXP_HEIGHT, "0");
    m_edtWidth.EnableWindow(FALSE);
    m_edtHeight.EnableWindow(FALSE);
}

// Each choice of this option starts again at 200 by 350. The members are set first because
// UpdateData(FALSE) copies them into the edits.
void CExportImageDlg::OnFitToSize()
{
    m_nWidth = 200;
    m_nHeight = 350;
    UpdateData(FALSE);
    m_edtWidth.EnableWindow(TRUE);
    m_edtHeight.EnableWindow(TRUE);
}

// The buttons are read before the base OnOK ends the dialog. The whole drawing is the fallback
// when neither of the other two is checked.
void CExportImageDlg::OnOK()
{
    if (IsDlgButtonChecked(IDC_EXP_ALL))
        m_nObjects = 2;
    else if (IsDlgButtonChecked(IDC_EXP_SELECTED))
        m_nObjects = 1;
    else
        m_nObjects = 0;
    CHelpDialog::OnOK();
}

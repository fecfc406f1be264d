/*
 * Moves a picture's size, crop choice and colour depth between members and dialog controls.
 * SetImageFormat has to run before the dialog opens, because OnInitDialog selects the depth row
 * from the index it stores; GetBitsPerPixel turns that index back into bits.
 */
#include "painteditor/ResizeImageDlg.h"

#include "framework/DataExchange.h"
#include "resources/resource.h"

namespace {
// Parallel tables: a list row indexes both, so row 3 is 16 bits and "Thousands". Reordering one
// breaks the mapping.
const int kDepthBits[] = {1, 4, 8, 16, 24, 32};
const char* const kDepthNames[] = {"Monochrome", "16", "256", "Thousands", "Billions", "True Colour"};
} // namespace

CResizeImageDlg::CResizeImageDlg(CWnd* pParent) : CHelpDialog(IDD_PAINT_RESIZE, pParent) {}

void CResizeImageDlg::SetImageFormat(int nWidth, int nHeight, int nBitsPerPixel)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    // A depth missing from the table, such as 2, stays at row 2, 8 bits.
    m_nDepthIndex = 2;
    for (int i = 0; i < 6; ++i)
        if (kDepthBits[i] == nBitsPerPixel)
            m_nDepthIndex = i;
}

int CResizeImageDlg::GetBitsPerPixel() const
{
    return m_nDepthIndex >= 0 && m_nDepthIndex < 6 ? kDepthBits[m_nDepthIndex] : 8;
}

void CResizeImageDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PAINT_RESIZE_HEIGHT, m_nHeight);
    DDX_Text(pDX, IDC_PAINT_RESIZE_WIDTH, m_nWidth);
    DDX_Check(pDX, IDC_PAINT_RESIZE_CROP, m_bCrop);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Read only on saving; OnInitDialog sets the selection itself once the list has its rows.
    DDX_CBIndex(pDX, IDC_PAINT_RESIZE_DEPTH, m_nDepthIndex);
}

BOOL CResizeImageDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    for (const char* name : kDepthNames)
        SendDlgItemMessage(IDC_PAINT_RESIZE_DEPTH, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessage(IDC_PAINT_RESIZE_DEPTH, CB_SETCURSEL, static_cast<WPARAM>(m_nDepthIndex));
    if (CWnd* pCrop = GetDlgItem(IDC_PAINT_RESIZE_CROP))
        pCrop->EnableWindow(m_bCropAllowed);
    return TRUE;
}

void CResizeImageDlg::EnableSizeFields()
{
    // Fetches the new tick first, since m_bCrop still holds the state before the click.
    UpdateData(TRUE);
    for (int id : {IDC_PAINT_RESIZE_HEIGHT, IDC_PAINT_RESIZE_HEIGHT_LABEL, IDC_PAINT_RESIZE_WIDTH,
                   IDC_PAINT_RESIZE_WIDTH_LABEL})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(!m_bCrop);
}

BOOL CResizeImageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_PAINT_RESIZE_CROP && HIWORD(wParam) == BN_CLICKED) {
        EnableSizeFields();
        return TRUE;
    }
    return CHelpDialog::OnCommand(wParam, lParam);
}

/*
 * Shows the type, size and scale of one embedded object and hands the user's choice to
 * OnApplyScale. OnInitDialog fills the controls from m_pItem and starts the scale at 100; OnOK
 * checks the number against the range settled by the constructor and keeps the dialog open until
 * it fits. The base OnApplyScale changes nothing and returns FALSE, so resizing is left to a
 * derived class.
 */
#include "framework/OlePropertiesDialog.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/OleClientItem.h"
#include "framework/String.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(COlePropertiesDialog, CDialog)

BEGIN_MESSAGE_MAP(COlePropertiesDialog, CDialog)
END_MESSAGE_MAP()

namespace {

// The dialog starts at the object's present size.
const int kUnchangedScale = 100;

// Hundredths of a millimetre as centimetres with two decimals.
CString Centimetres(LONG nHimetric)
{
    // HIMETRIC has 1000 units to the centimetre, and the rest is cut, not rounded: 2549 gives 2
    // and 549 / 10 = 54, so "2.54". The sign is dropped.
    CString str;
    const LONG n = std::labs(nHimetric);
    str.Format("%ld.%02ld", n / 1000, (n % 1000) / 10);
    return str;
}

} // namespace

// A maximum below the minimum is raised to it: 50 and 20 give the range 50 to 50, never an empty
// one.
COlePropertiesDialog::COlePropertiesDialog(COleClientItem* pItem, UINT nScaleMin, UINT nScaleMax, CWnd* pParentWnd)
    : CDialog(AFX_IDD_OBJECTPROPERTIES, pParentWnd), m_pItem(pItem), m_nScaleMin(nScaleMin),
      m_nScaleMax(nScaleMax < nScaleMin ? nScaleMin : nScaleMax)
{
}

BOOL COlePropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strType;
    if (m_pItem != nullptr)
        m_pItem->GetUserType(USERCLASSTYPE_FULL, strType);
    ::SetDlgItemTextA(m_hWnd, AFX_IDC_OBJPROP_TYPE, strType);
    SIZE extent = {0, 0};
    CString strSize;
    if (m_pItem != nullptr && m_pItem->GetExtent(&extent))
        strSize = AfxFormatString2(AFX_IDS_OBJPROP_SIZE, Centimetres(extent.cx), Centimetres(extent.cy));
    ::SetDlgItemTextA(m_hWnd, AFX_IDC_OBJPROP_SIZE, strSize);
    HWND hSpin = ::GetDlgItem(m_hWnd, AFX_IDC_OBJPROP_SCALE_SPIN);
    ::SendMessageA(hSpin, UDM_SETRANGE32, m_nScaleMin, m_nScaleMax);
    ::SendMessageA(hSpin, UDM_SETPOS32, 0, kUnchangedScale);
    ::SetDlgItemInt(m_hWnd, AFX_IDC_OBJPROP_SCALE, kUnchangedScale, FALSE);
    ::SendDlgItemMessageA(m_hWnd, AFX_IDC_OBJPROP_SCALE, EM_SETMODIFY, FALSE, 0);
    return TRUE;
}

void COlePropertiesDialog::OnOK()
{
    BOOL bNumber = FALSE;
    const UINT nScale = ::GetDlgItemInt(m_hWnd, AFX_IDC_OBJPROP_SCALE, &bNumber, FALSE);
    // bNumber is FALSE for an empty field and for text that is no unsigned number, such as "-5".
    if (!bNumber || nScale < m_nScaleMin || nScale > m_nScaleMax) {
        char szMin[16], szMax[16];
        std::snprintf(szMin, sizeof(szMin), "%u", m_nScaleMin);
        std::snprintf(szMax, sizeof(szMax), "%u", m_nScaleMax);
        AfxMessageBox(AfxFormatString2(AFX_IDS_OBJPROP_SCALE_RANGE, szMin, szMax), MB_OK | MB_ICONEXCLAMATION);
        HWND hEdit = ::GetDlgItem(m_hWnd, AFX_IDC_OBJPROP_SCALE);
        ::SetFocus(hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
        return;
    }
    // In the range 10 to 500, 80 is passed on as 80. 100 becomes -1, but stays 100 with the box
    // ticked, as it then means the original size.
    const BOOL bRelative = ::IsDlgButtonChecked(m_hWnd, AFX_IDC_OBJPROP_RELATIVE) == BST_CHECKED;
    // A scale left at the present size asks for no change of size.
    const int nApplied = (nScale == kUnchangedScale && !bRelative) ? -1 : static_cast<int>(nScale);
    OnApplyScale(m_pItem, nApplied, bRelative);
    EndDialog(IDOK);
}

BOOL COlePropertiesDialog::OnApplyScale(COleClientItem*, int, BOOL) { return FALSE; }

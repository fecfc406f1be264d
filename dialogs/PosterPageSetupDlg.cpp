/*
 * Extends the system page-setup dialog with a poster's column and row counts and a drawn sample of
 * its sheets. OnDrawPage stores the printable rectangle the system reports, and LayoutPoster fits
 * that shape, repeated by the counts, into the area OnInitDialog measured. Typing in either field
 * leads through FollowField to DoDataExchange for validation and then to a repaint. m_bExchanging
 * is set while the exchange runs, so that change notifications it causes do not start another one.
 */
#include "dialogs/PosterPageSetupDlg.h"

#include "dialogs/HelpDialog.h"
#include "dialogs/ShowHelpContents.h"
#include "framework/Brush.h"
#include "framework/DataExchange.h"
#include "framework/Pen.h"
#include "framework/UserException.h"
#include "framework/WindowDC.h"
#include "resources/resource.h"

namespace {
// The system page-setup dialog's own controls that the dialog gives the
// flat look.
enum : int {
    kPrinterButton = 1026,
    kPaperSize = 1137,
    kPaperSource = 1138,
    kMarginLeft = 1155,
    kMarginTop = 1156,
    kMarginRight = 1157,
    kMarginBottom = 1158,
};

} // namespace

BEGIN_MESSAGE_MAP(CPosterPageSetupDlg, CPageSetupDialog)
ON_WM_PAINT()
ON_EN_CHANGE(IDC_POSTER_COLUMNS, &CPosterPageSetupDlg::OnColumnsChange)
ON_EN_CHANGE(IDC_POSTER_ROWS, &CPosterPageSetupDlg::OnRowsChange)
ON_COMMAND(CHelpDialog::IDC_HELP_BUTTON, &CPosterPageSetupDlg::OnHelp)
END_MESSAGE_MAP()

CPosterPageSetupDlg::CPosterPageSetupDlg(DWORD dwFlags, CWnd* pParentWnd)
    : CPageSetupDialog(dwFlags | PSD_ENABLEPAGESETUPTEMPLATE, pParentWnd)
{
    // Takes effect only together with the PSD_ENABLEPAGESETUPTEMPLATE flag added above.
    m_psd.lpPageSetupTemplateName = MAKEINTRESOURCEA(IDD_POSTER_PAGE_SETUP);
}

CPosterPageSetupDlg::~CPosterPageSetupDlg() = default;

void CPosterPageSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CPageSetupDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPrinterButton, m_btnPrinter);
    DDX_Control(pDX, kMarginBottom, m_editBottom);
    DDX_Control(pDX, kMarginRight, m_editRight);
    DDX_Control(pDX, kMarginTop, m_editTop);
    DDX_Control(pDX, kMarginLeft, m_editLeft);
    DDX_Control(pDX, kPaperSource, m_comboSource);
    DDX_Control(pDX, kPaperSize, m_comboSize);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, CHelpDialog::IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_POSTER_ROWS, m_editRows);
    DDX_Control(pDX, IDC_POSTER_COLUMNS, m_editColumns);
    DDX_Control(pDX, IDC_POSTER_ROWS_SPIN, m_spinRows);
    DDX_Control(pDX, IDC_POSTER_COLUMNS_SPIN, m_spinColumns);
    // The earlier value is put back rather than false, so a nested exchange does not end the outer
    // one's protection.
    const bool bWasExchanging = m_bExchanging;
    m_bExchanging = true;
    try {
        DDX_Text(pDX, IDC_POSTER_COLUMNS, m_nColumns);
        // Must follow its DDX_Text directly, since a failed check returns the user to the field
        // exchanged last. The refused number is already in m_nColumns by then.
        DDV_MinMaxUInt(pDX, m_nColumns, 1, kMaxSheets);
        DDX_Text(pDX, IDC_POSTER_ROWS, m_nRows);
        DDV_MinMaxUInt(pDX, m_nRows, 1, kMaxSheets);
    } catch (...) {
        // A refused value leaves by exception. If the flag stayed set, FollowField would ignore
        // all later typing.
        m_bExchanging = bWasExchanging;
        throw;
    }
    m_bExchanging = bWasExchanging;
}

BOOL CPosterPageSetupDlg::OnInitDialog()
{
    CPageSetupDialog::OnInitDialog();
    // The same limits as the checks in DoDataExchange, so the arrows stay within the counts it
    // accepts.
    m_spinColumns.SetRange(1, kMaxSheets);
    m_spinRows.SetRange(1, kMaxSheets);

    // The hidden static marks the poster sample's area; the sheets' shadow
    // takes the last pixels on the right and at the bottom.
    if (CWnd* pArea = GetDlgItem(IDC_POSTER_AREA)) {
        CRect rc;
        pArea->GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_rgnClip.DeleteObject();
        // The region spans the whole area including the shadow's margin, while m_rcPoster leaves
        // that margin out. Until the region exists, OnPaint draws nothing.
        m_rgnClip.CreateRectRgnIndirect(&rc);
        m_rcPoster = RECT{rc.left, rc.top, rc.right - kShadow, rc.bottom - kShadow};
    }
    CHelpDialog::PrepareHelpButton(m_btnHelp, this);
    return TRUE;
}

UINT CPosterPageSetupDlg::OnDrawPage(CDC*, UINT nMessage, LPRECT lpRect)
{
    // Answering 0 lets the system draw the other parts of its sample page itself.
    if (nMessage != WM_PSD_GREEKTEXTRECT || lpRect == nullptr)
        return 0;
    // The sheet's printable area in the system's sample gives the poster's
    // proportions; no placeholder text is drawn on the sample page.
    m_rcPageText = *lpRect;
    InvalidatePoster();
    return TRUE;
}

// Shrinks the poster to the area with its proportions kept, never enlarges it, and centres it. For
// an area of 100 by 100, a page of 50 by 40 and 4 columns by 3 rows, the full size is 200 by 120;
// the factor 0.5 makes it 100 by 60, placed 20 below the top, with cells of 25 by 20.
void CPosterPageSetupDlg::LayoutPoster(const RECT& rcArea, const RECT& rcPageText, UINT nColumns, UINT nRows,
                                       RECT* pSheets, SIZE* pCell)
{
    const int nAreaWidth = rcArea.right - rcArea.left;
    const int nAreaHeight = rcArea.bottom - rcArea.top;
    int nWidth = static_cast<int>(nColumns) * (rcPageText.right - rcPageText.left);
    int nHeight = static_cast<int>(nRows) * (rcPageText.bottom - rcPageText.top);
    if (nAreaWidth < nWidth) {
        const float f = static_cast<float>(nAreaWidth) / static_cast<float>(nWidth);
        nWidth = static_cast<int>(static_cast<float>(nWidth) * f);
        nHeight = static_cast<int>(static_cast<float>(nHeight) * f);
    }
    // Tests the height left after the width step. Shrinking again only makes the width smaller, so
    // it still fits.
    if (nAreaHeight < nHeight) {
        const float f = static_cast<float>(nAreaHeight) / static_cast<float>(nHeight);
        nHeight = static_cast<int>(static_cast<float>(nHeight) * f);
        nWidth = static_cast<int>(static_cast<float>(nWidth) * f);
    }
    pSheets->left = rcArea.left + (nAreaWidth - nWidth) / 2;
    pSheets->top = rcArea.top + (nAreaHeight - nHeight) / 2;
    pSheets->right = pSheets->left + nWidth;
    pSheets->bottom = pSheets->top + nHeight;
    // Whole pixels only: 100 across 3 columns gives 33. A count of zero gives an empty cell
    // instead of a division by zero.
    pCell->cx = nColumns != 0 ? nWidth / static_cast<int>(nColumns) : 0;
    pCell->cy = nRows != 0 ? nHeight / static_cast<int>(nRows) : 0;
}

void CPosterPageSetupDlg::OnPaint()
{
    CPaintDC dc(this);
    if (m_rgnClip.GetSafeHandle() == nullptr)
        return;
    // Keeps the drawing off the dialog's other controls.
    dc.SelectClipRgn(&m_rgnClip);
    dc.FillSolidRect(&m_rcPoster, ::GetSysColor(COLOR_BTNFACE));
    // Until the system has reported a page rectangle, only the background is drawn.
    if (!::IsRectEmpty(&m_rcPageText) && m_nColumns >= 1 && m_nRows >= 1) {
        RECT rc;
        SIZE cell;
        LayoutPoster(m_rcPoster, m_rcPageText, m_nColumns, m_nRows, &rc, &cell);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        // Both strips start kShadow in from the sheet's corner, so the shadow looks offset down
        // and to the right. They are built before rc is shrunk for the dotted frame.
        const RECT right = {rc.right, rc.top + kShadow, rc.right + kShadow, rc.bottom + kShadow};
        const RECT below = {rc.left + kShadow, rc.bottom, rc.right + kShadow, rc.bottom + kShadow};
        dc.FillSolidRect(&right, shadow);
        dc.FillSolidRect(&below, shadow);

        ::InflateRect(&rc, -2, -2);
        CPen pen;
        pen.CreatePen(PS_DOT, 0, RGB(0, 0, 0));
        CPen* pOldPen = dc.SelectObject(&pen);
        CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&rc);
        // Starts at 1 because the frame already draws the outer edges: 3 columns need 2 lines.
        for (UINT k = 1; k < m_nColumns; ++k) {
            const int x = rc.left + static_cast<int>(k) * cell.cx;
            dc.MoveTo(x, rc.top);
            dc.LineTo(x, rc.bottom);
        }
        for (UINT k = 1; k < m_nRows; ++k) {
            const int y = rc.top + static_cast<int>(k) * cell.cy;
            dc.MoveTo(rc.left, y);
            dc.LineTo(rc.right, y);
        }
        // The old objects go back before pen is destroyed at the end of the block, as GDI does not
        // delete a pen that is still selected.
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldPen);
    }
    dc.SelectClipRgn(nullptr);
}

void CPosterPageSetupDlg::InvalidatePoster()
{
    if (m_hWnd == nullptr)
        return;
    // Adds back the margin taken off in OnInitDialog, so that an old shadow is repainted as well.
    const RECT rc = {m_rcPoster.left, m_rcPoster.top, m_rcPoster.right + kShadow, m_rcPoster.bottom + kShadow};
    InvalidateRect(&rc, TRUE);
}

void CPosterPageSetupDlg::FollowField(int nIDC, UINT& nValue)
{
    // Change notifications also come while the exchange fills the fields; reading them back then
    // would start a second exchange inside the first.
    if (m_bExchanging || m_hWnd == nullptr)
        return;
    CString strText;
    GetDlgItemText(nIDC, strText);
    // An empty field changes nothing: the user is about to type.
    if (strText.IsEmpty())
        return;
    // A count the exchange refuses has told the user already; the sample
    // keeps the count it had.
    const UINT nRemembered = nValue;
    // nValue refers to the very member this exchange writes, which is why the old count was copied
    // first.
    UpdateData(TRUE);
    if (nValue == 0 || nValue > kMaxSheets)
        nValue = nRemembered;
    InvalidatePoster();
}

void CPosterPageSetupDlg::OnColumnsChange() { FollowField(IDC_POSTER_COLUMNS, m_nColumns); }

void CPosterPageSetupDlg::OnRowsChange() { FollowField(IDC_POSTER_ROWS, m_nRows); }

void CPosterPageSetupDlg::OnOK()
{
    // A refused count keeps the dialog open for correction.
    if (!UpdateData(TRUE)) {
        InvalidatePoster();
        return;
    }
    // Passes the OK on to the system dialog's own handling, which completes and closes it.
    Default();
}

void CPosterPageSetupDlg::OnHelp() { ShowHelpContents(); }

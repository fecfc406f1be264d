/*
 * Fills a three-column list with the commands of one category and prints that same list page by
 * page. The category combo's item data lead to the catalogue's entry lists; FillList turns one of
 * them into rows and adds the keys and prompt of each command. Printing reads the rows back
 * through GetLineText, so the paper carries what the list shows. PrintMap makes the document and
 * page calls, while DrawMapPage draws and returns the row at which the next page starts. The
 * catalogue has to be built before the combo is filled, and the combo before the list.
 */
#include "dialogs/KeyboardMapDlg.h"

#include <commctrl.h>

#include "dialogs/CustomizeSheet.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/PrintDialog.h"
#include "framework/WaitCursor.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitKeyboardManager.h"

BEGIN_MESSAGE_MAP(CKeyboardMapDlg, CDialog)
ON_CBN_SELCHANGE(IDC_CUST_KEYMAP_CATEGORY, &CKeyboardMapDlg::OnCategoryChange)
ON_BN_CLICKED(IDC_CUST_KEYMAP_PRINT, &CKeyboardMapDlg::OnPrint)
END_MESSAGE_MAP()

CKeyboardMapDlg::CKeyboardMapDlg(CFrameWnd* pFrame, BOOL bEnablePrint)
    : CDialog(IDD_CUST_KEYMAP, pFrame), m_pFrame(pFrame), m_bEnablePrint(bEnablePrint)
{
}

// Defined here, where CCustomizeSheet is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete one.
CKeyboardMapDlg::~CKeyboardMapDlg() = default;

BOOL CKeyboardMapDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_bEnablePrint)
        GetDlgItem(IDC_CUST_KEYMAP_PRINT)->ShowWindow(SW_HIDE);
    m_pCatalogue = std::make_unique<CCustomizeSheet>(m_pFrame, TRUE, 0);
    HWND hList = ::GetDlgItem(m_hWnd, IDC_CUST_KEYMAP_LIST);
    ListView_SetExtendedListViewStyle(hList, LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(hList, &rc);
    // Room for the vertical scroll bar is left out from the start, so that a long category does
    // not bring up a horizontal one as well.
    const int cx = rc.right - rc.left - ::GetSystemMetrics(SM_CXVSCROLL);
    // The last column takes what the two divisions leave over, so no pixel is lost: a cx of 503
    // gives 201, 100 and 202.
    const struct {
        const char* pszTitle;
        int cx;
    } kColumns[] = {{"Command", cx * 2 / 5}, {"Keys", cx / 5}, {"Description", cx - cx * 2 / 5 - cx / 5}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<LPSTR>(kColumns[i].pszTitle);
        column.cx = kColumns[i].cx;
        ::SendMessageA(hList, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    m_pCatalogue->FillCategoryCombo(::GetDlgItem(m_hWnd, IDC_CUST_KEYMAP_CATEGORY), FALSE);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the list has to be filled by a direct call.
    SendDlgItemMessage(IDC_CUST_KEYMAP_CATEGORY, CB_SETCURSEL, 0, 0);
    FillList();
    return TRUE;
}

// Looks for the whole name, from the top of the combo and without regard to case. A name that is
// not found returns FALSE and leaves the selection and the list as they were.
BOOL CKeyboardMapDlg::SelectCategory(LPCSTR lpszName)
{
    const int nLine = static_cast<int>(SendDlgItemMessage(IDC_CUST_KEYMAP_CATEGORY, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lpszName)));
    if (nLine < 0)
        return FALSE;
    SendDlgItemMessage(IDC_CUST_KEYMAP_CATEGORY, CB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    FillList();
    return TRUE;
}

void CKeyboardMapDlg::OnCategoryChange() { FillList(); }

void CKeyboardMapDlg::FillList()
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_CUST_KEYMAP_LIST);
    // Cleared before the early returns below, so that no selection, or a category without a list,
    // shows as an empty list and not as the previous category's rows.
    ListView_DeleteAllItems(hList);
    SetDlgItemText(IDC_CUST_KEYMAP_DESCRIPTION, "");
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_KEYMAP_CATEGORY, CB_GETCURSEL, 0, 0));
    if (nSel < 0)
        return;
    auto* pList = reinterpret_cast<const CCustomizeEntryList*>(
        SendDlgItemMessage(IDC_CUST_KEYMAP_CATEGORY, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    if (pList == nullptr)
        return;
    // The table of the window in front: the active document's, else the
    // frame's own.
    HACCEL hAccel = m_pFrame != nullptr ? m_pFrame->m_hAccelTable : nullptr;
    if (m_pFrame != nullptr) {
        if (CFrameWnd* pActive = m_pFrame->GetActiveFrame()) {
            if (pActive->m_hAccelTable != nullptr)
                hAccel = pActive->m_hAccelTable;
        }
    }
    int nLine = 0;
    for (const auto& pEntry : *pList) {
        // These two IDs name no command, so there are no keys or prompt to look up. nLine does not
        // advance for them and the rows stay without gaps.
        if (pEntry->nID == 0 || pEntry->nID == static_cast<UINT>(-1))
            continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = nLine;
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(pEntry->strText));
        item.lParam = static_cast<LPARAM>(pEntry->nID);
        const int nAt = static_cast<int>(::SendMessageA(hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        if (nAt < 0)
            continue;
        CString strKeys = CKitKeyboardManager::GetCommandKeys(hAccel, pEntry->nID);
        // The other columns go to the row the control returned, not to nLine: a list that sorts
        // may have inserted it elsewhere.
        ListView_SetItemText(hList, nAt, 1, const_cast<LPSTR>(static_cast<LPCSTR>(strKeys)));
        CString strPrompt;
        if (m_pFrame != nullptr)
            m_pFrame->GetMessageString(pEntry->nID, strPrompt);
        ListView_SetItemText(hList, nAt, 2, const_cast<LPSTR>(static_cast<LPCSTR>(strPrompt)));
        ++nLine;
    }
}

int CKeyboardMapDlg::GetLineCount() const
{
    return ListView_GetItemCount(::GetDlgItem(m_hWnd, IDC_CUST_KEYMAP_LIST));
}

// The buffer starts empty, so a row that does not exist reads as an empty string. Text beyond 511
// characters is cut off.
CString CKeyboardMapDlg::GetLineText(int nLine, int nColumn) const
{
    char sz[512] = "";
    ListView_GetItemText(::GetDlgItem(m_hWnd, IDC_CUST_KEYMAP_LIST), nLine, nColumn, sz, sizeof(sz));
    return sz;
}

BOOL CKeyboardMapDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr->idFrom == IDC_CUST_KEYMAP_LIST && pHdr->code == LVN_ITEMCHANGED) {
        HWND hList = pHdr->hwndFrom;
        // Moving the selection notifies for the row that loses it as well as for the one that
        // gains it, so the list is asked what is selected now. With nothing selected the
        // description is cleared.
        const int nSel = ListView_GetNextItem(hList, -1, LVNI_SELECTED);
        SetDlgItemText(IDC_CUST_KEYMAP_DESCRIPTION, nSel >= 0 ? static_cast<LPCSTR>(GetLineText(nSel, 2)) : "");
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

namespace {
// The printed columns' shares of the page width, in percent: command,
// keys, description.
const int kMapColumnShare[] = {35, 20, 45};
const char* const kMapColumnTitle[] = {"Command", "Keys", "Description"};
} // namespace

void CKeyboardMapDlg::OnPrint()
{
    // PrintMap prints all rows in one pass, so page ranges and selections are not offered and
    // copies are left to the printer driver.
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                     this);
    if (dlg.DoModal() != IDOK)
        return;
    HDC hDC = dlg.GetPrinterDC() != nullptr ? dlg.GetPrinterDC() : dlg.CreatePrinterDC();
    if (hDC == nullptr)
        return;
    // The dialog keeps the DC and deletes it.
    CDC dc;
    dc.Attach(hDC);
    dc.m_bPrinting = TRUE;
    CWaitCursor wait;
    PrintMap(&dc);
    // Without this the destructor of dc would delete a DC that the print dialog still owns.
    dc.Detach();
}

int CKeyboardMapDlg::PrintMap(CDC* pDC)
{
    CString strTitle;
    GetWindowText(strTitle);
    // The dialog's caption becomes the name of the print job.
    if (pDC->StartDoc(strTitle) <= 0)
        return 0;
    // A quarter inch inside what the printer can print on.
    const int cxInset = pDC->GetDeviceCaps(LOGPIXELSX) / 4, cyInset = pDC->GetDeviceCaps(LOGPIXELSY) / 4;
    // With 600 dots per inch and a printable width of 4800, the inset is 150 and the page runs
    // from 150 to 4650.
    CRect rcPage(cxInset, cyInset, pDC->GetDeviceCaps(HORZRES) - cxInset, pDC->GetDeviceCaps(VERTRES) - cyInset);
    const int nLines = GetLineCount();
    int nLine = 0, nPages = 0;
    // The test comes last, so an empty category still prints one page with its name and the column
    // titles.
    do {
        if (pDC->StartPage() <= 0) {
            // A failed page abandons the whole document, and the result is 0 even if earlier pages
            // were completed.
            pDC->AbortDoc();
            return 0;
        }
        nLine = DrawMapPage(pDC, rcPage, nLine);
        if (pDC->EndPage() <= 0) {
            pDC->AbortDoc();
            return 0;
        }
        ++nPages;
    } while (nLine < nLines);
    pDC->EndDoc();
    return nPages;
}

int CKeyboardMapDlg::DrawMapPage(CDC* pDC, const CRect& rcPage, int nFirstLine)
{
    CFont font;
    // Nine points in device units; the minus sign asks for character height instead of cell
    // height. At 600 dots per inch this is -75.
    font.CreateFont(-::MulDiv(9, pDC->GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    TEXTMETRICA tm = {};
    pDC->GetTextMetrics(&tm);
    const int cyLine = tm.tmHeight + tm.tmExternalLeading + tm.tmHeight / 4;
    const int cxGap = tm.tmAveCharWidth;
    // The column edges across the page.
    int xColumn[4] = {rcPage.left, 0, 0, rcPage.right};
    // For a page from 150 to 4650 the inner edges fall at 1725 and 2625. The last column simply
    // ends at the right margin, which takes up any rounding.
    xColumn[1] = rcPage.left + ::MulDiv(rcPage.Width(), kMapColumnShare[0], 100);
    xColumn[2] = xColumn[1] + ::MulDiv(rcPage.Width(), kMapColumnShare[1], 100);
    auto drawRow = [&](int y, const CString* pTexts) {
        for (int i = 0; i < 3; ++i) {
            CRect rcCell(xColumn[i], y, xColumn[i + 1] - cxGap, y + cyLine);
            // Ampersands are printed as they are, and text too wide for its cell ends in an
            // ellipsis instead of running into the next column.
            pDC->DrawText(pTexts[i], &rcCell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    };
    int y = rcPage.top;
    CString strCategory;
    GetDlgItemText(IDC_CUST_KEYMAP_CATEGORY, strCategory);
    CRect rcCategory(rcPage.left, y, rcPage.right, y + cyLine);
    pDC->DrawText(strCategory, &rcCategory, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    y += cyLine * 3 / 2;
    const CString titles[3] = {kMapColumnTitle[0], kMapColumnTitle[1], kMapColumnTitle[2]};
    drawRow(y, titles);
    y += cyLine;
    pDC->MoveTo(rcPage.left, y);
    pDC->LineTo(rcPage.right, y);
    y += cyLine / 4;
    const int nLines = GetLineCount();
    int nLine = nFirstLine;
    // At least one line a page, so that a page too small still ends.
    while (nLine < nLines && (nLine == nFirstLine || y + cyLine <= rcPage.bottom)) {
        const CString texts[3] = {GetLineText(nLine, 0), GetLineText(nLine, 1), GetLineText(nLine, 2)};
        drawRow(y, texts);
        y += cyLine;
        ++nLine;
    }
    // The font must be out of the DC before its destructor runs, since GDI does not delete a font
    // that is still selected.
    pDC->SelectObject(pOldFont);
    return nLine;
}

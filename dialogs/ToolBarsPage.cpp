/*
 * Lists a frame's toolbars with check marks that show or hide them, and lets the user reset,
 * create, rename and delete toolbars. Each line carries a pointer to its bar, and m_pSelected
 * follows the list's selection, which decides what the buttons may do. A click on a check mark
 * arrives in OnNotify and goes through OnLineChecked to the dock site. Changes the page makes for
 * its own bookkeeping are wrapped in m_bFilling so that they do not take that path. Creating and
 * deleting are left to the frame, which is asked by message, and the list is adjusted after its
 * answer.
 */
#include "dialogs/ToolBarsPage.h"

#include <commctrl.h>

#include "dialogs/CustomizeSheet.h"
#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitDropDownToolBar.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitToolBar.h"

BEGIN_MESSAGE_MAP(CToolBarNameDlg, CDialog)
ON_EN_CHANGE(IDC_CUST_TB_NAME, &CToolBarNameDlg::OnNameChange)
END_MESSAGE_MAP()

CToolBarNameDlg::CToolBarNameDlg(LPCSTR lpszName, CWnd* pParent)
    : CDialog(IDD_CUST_TOOLBAR_NAME, pParent), m_strName(lpszName != nullptr ? lpszName : "")
{
}

void CToolBarNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUST_TB_NAME, m_strName);
}

BOOL CToolBarNameDlg::OnInitDialog()
{
    // The base call comes first: it puts the name into the edit box, whose length UpdateOK then
    // measures. For a new toolbar the name is empty and OK starts disabled.
    CDialog::OnInitDialog();
    UpdateOK();
    return TRUE;
}

// Asks the edit box and not m_strName, which does not change while the user types. OK is therefore
// available only while the box holds at least one character.
void CToolBarNameDlg::UpdateOK()
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(::GetWindowTextLengthA(GetDlgItem(IDC_CUST_TB_NAME)->m_hWnd) > 0);
}

void CToolBarNameDlg::OnNameChange() { UpdateOK(); }

BEGIN_MESSAGE_MAP(CToolBarsPage, CPrefsPropertyPage)
ON_BN_CLICKED(IDC_CUST_TB_RESET, &CToolBarsPage::OnReset)
ON_BN_CLICKED(IDC_CUST_TB_RESET_ALL, &CToolBarsPage::OnResetAll)
ON_BN_CLICKED(IDC_CUST_TB_NEW, &CToolBarsPage::OnNew)
ON_BN_CLICKED(IDC_CUST_TB_RENAME, &CToolBarsPage::OnRename)
ON_BN_CLICKED(IDC_CUST_TB_DELETE, &CToolBarsPage::OnDelete)
ON_BN_CLICKED(IDC_CUST_TB_TEXT_LABELS, &CToolBarsPage::OnTextLabels)
END_MESSAGE_MAP()

CToolBarsPage::CToolBarsPage(CFrameWnd* pFrame) : CPrefsPropertyPage(IDD_CUST_TOOLBARS), m_pFrame(pFrame) {}

HWND CToolBarsPage::List() const { return ::GetDlgItem(m_hWnd, IDC_CUST_TB_LIST); }

// Returns FALSE for a null bar as well as for the menu bar.
BOOL CToolBarsPage::CanHide(const CKitToolBar* pBar) const
{
    // The menu bar stays: without it the frame has no menus.
    return pBar != nullptr && dynamic_cast<const CKitMenuBar*>(pBar) == nullptr;
}

// Appends a line for the bar and returns its index, or -1 if the list refuses it. The bar must
// have a window, since its title becomes the text. The line only borrows the pointer, so it has to
// be removed when the bar goes.
int CToolBarsPage::AddLine(CKitToolBar* pBar, BOOL bChecked)
{
    CString strText;
    pBar->GetWindowText(strText);
    if (strText.IsEmpty())
        strText.LoadString(IDS_CUST_UNTITLED);
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = ListView_GetItemCount(List());
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    item.lParam = reinterpret_cast<LPARAM>(pBar);
    // Inserting and checking both send LVN_ITEMCHANGED. Without the flag, setting the mark could
    // be taken for a click and show or hide the bar.
    m_bFilling = TRUE;
    const int nLine = static_cast<int>(::SendMessageA(List(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (nLine >= 0)
        ListView_SetCheckState(List(), nLine, bChecked);
    m_bFilling = FALSE;
    return nLine;
}

BOOL CToolBarsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    // Read once here, so EnableUserToolBars has to be called before the page is created.
    if (!m_bUserToolBarsEnabled) {
        GetDlgItem(IDC_CUST_TB_NEW)->EnableWindow(FALSE);
        GetDlgItem(IDC_CUST_TB_NEW)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_CUST_TB_DELETE)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_CUST_TB_RENAME)->ShowWindow(SW_HIDE);
    }
    // The check boxes must be on before lines are added, because AddLine sets their marks.
    ListView_SetExtendedListViewStyle(List(), LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT rc;
    ::GetClientRect(List(), &rc);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    // Leaves room for a vertical scroll bar, so that its appearance does not force a horizontal
    // one. A list 300 wide with a bar of 17 gets a column of 283.
    column.cx = rc.right - rc.left - ::GetSystemMetrics(SM_CXVSCROLL);
    ::SendMessageA(List(), LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(m_pFrame)) {
        for (CKitControlBar* pBar : pSite->GetBars()) {
            // A tool palette torn off its button is no command bar of its own.
            auto* pToolBar = dynamic_cast<CKitToolBar*>(pBar);
            if (pToolBar != nullptr && pToolBar->m_hWnd != nullptr && dynamic_cast<CKitDropDownToolBar*>(pBar) == nullptr)
                AddLine(pToolBar, (pToolBar->GetStyle() & WS_VISIBLE) != 0);
        }
    }
    // The switch of text labels is there when the frame offers them.
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    if (pSheet == nullptr || !(pSheet->GetOptions() & CCustomizeSheet::OptionTextLabels))
        GetDlgItem(IDC_CUST_TB_TEXT_LABELS)->ShowWindow(SW_HIDE);
    // Brings the buttons into line with the selection, which also disables those that need a bar
    // when none is selected.
    OnSelectionChange();
    return TRUE;
}

// Gives 0 before the window exists, so that loops over the lines, such as the one in FindLine,
// simply do not run.
int CToolBarsPage::GetLineCount() const { return m_hWnd != nullptr ? ListView_GetItemCount(List()) : 0; }

// Null when there is no such line, so a caller can pass an index without checking it first.
CKitToolBar* CToolBarsPage::GetLineBar(int nLine) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nLine;
    if (!::SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<CKitToolBar*>(item.lParam);
}

CString CToolBarsPage::GetLineText(int nLine) const
{
    // Longer text is cut to 255 characters and the terminator.
    char sz[256] = "";
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = sz;
    item.cchTextMax = sizeof(sz);
    ::SendMessageA(List(), LVM_GETITEMTEXTA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(&item));
    return sz;
}

BOOL CToolBarsPage::IsLineChecked(int nLine) const { return ListView_GetCheckState(List(), nLine) != 0; }

// Compares pointers only and never looks into the bar. Returns -1 if it has no line.
int CToolBarsPage::FindLine(const CKitControlBar* pBar) const
{
    for (int i = 0; i < GetLineCount(); ++i) {
        if (GetLineBar(i) == pBar)
            return i;
    }
    return -1;
}

// Makes the given line the only selected one; -1 leaves nothing selected.
void CToolBarsPage::SelectLine(int nLine, BOOL bToTop)
{
    // As an index, -1 addresses all lines at once. That is why a negative nLine must not reach the
    // call below, which would select the whole list.
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (nLine >= 0) {
        ListView_SetItemState(List(), nLine, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(List(), nLine, FALSE);
        RECT rcLine = {}, rcTop = {};
        // EnsureVisible may leave the line anywhere in view, so the list is scrolled by its
        // distance from the first visible line. With tops at 180 and 20 it moves by 160, or by
        // less if the list ends sooner.
        if (bToTop && ListView_GetItemRect(List(), nLine, &rcLine, LVIR_BOUNDS) &&
            ListView_GetItemRect(List(), ListView_GetTopIndex(List()), &rcTop, LVIR_BOUNDS))
            ListView_Scroll(List(), 0, rcLine.top - rcTop.top);
    }
    // Called directly because the list sends no notification when its state did not change, as
    // when nothing was selected before and nothing is now.
    OnSelectionChange();
}

// Lets the mark follow a bar whose visibility changed elsewhere. The flag keeps this from coming
// back as a request to show or hide the bar. Bars without a line are ignored.
void CToolBarsPage::SetToolBarCheck(CKitControlBar* pBar, BOOL bShown)
{
    if (m_hWnd == nullptr)
        return;
    const int nLine = FindLine(pBar);
    if (nLine >= 0) {
        m_bFilling = TRUE;
        ListView_SetCheckState(List(), nLine, bShown);
        m_bFilling = FALSE;
    }
}

// The one place that sets m_pSelected from the list and updates the buttons that depend on it.
// Reset needs a bar that can be restored, Rename and Delete need a user toolbar of a
// CKitMDIFrameWnd. The text label box takes the bar's state only when the bar allows labels.
void CToolBarsPage::OnSelectionChange()
{
    const int nSel = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
    m_pSelected = nSel >= 0 ? GetLineBar(nSel) : nullptr;
    auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(m_pFrame);
    const BOOL bUser = m_pSelected != nullptr && pKitFrame != nullptr && pKitFrame->IsUserToolBar(m_pSelected);
    GetDlgItem(IDC_CUST_TB_RESET)->EnableWindow(m_pSelected != nullptr && m_pSelected->CanBeRestored());
    GetDlgItem(IDC_CUST_TB_DELETE)->EnableWindow(bUser);
    GetDlgItem(IDC_CUST_TB_RENAME)->EnableWindow(bUser);
    const BOOL bLabels = m_pSelected != nullptr && m_pSelected->AllowShowTextLabels();
    GetDlgItem(IDC_CUST_TB_TEXT_LABELS)->EnableWindow(bLabels);
    if (bLabels)
        CheckDlgButton(IDC_CUST_TB_TEXT_LABELS, m_pSelected->AreTextLabels() ? BST_CHECKED : BST_UNCHECKED);
}

void CToolBarsPage::OnTextLabels()
{
    if (m_pSelected != nullptr)
        m_pSelected->EnableTextLabels(IsDlgButtonChecked(IDC_CUST_TB_TEXT_LABELS) == BST_CHECKED);
}

void CToolBarsPage::OnLineDoubleClicked(int nLine)
{
    CKitToolBar* pBar = GetLineBar(nLine);
    if (pBar == nullptr)
        return;
    // The check mark turns, which shows or hides the bar.
    if (CanHide(pBar)) {
        // m_bFilling is not set here on purpose: the notification from this change reaches
        // OnLineChecked, which does the showing or hiding.
        ListView_SetCheckState(List(), nLine, !IsLineChecked(nLine));
    } else {
        ::MessageBeep(static_cast<UINT>(-1));
    }
    OnSelectionChange();
}

void CToolBarsPage::OnLineChecked(int nLine, BOOL bChecked)
{
    CKitToolBar* pBar = GetLineBar(nLine);
    if (pBar == nullptr || m_pFrame == nullptr)
        return;
    if (!CanHide(pBar)) {
        // The list has already removed the mark when this runs, so it is put back under the flag.
        // Setting a mark on such a bar needs no action.
        if (!bChecked) {
            m_bFilling = TRUE;
            ListView_SetCheckState(List(), nLine, TRUE);
            m_bFilling = FALSE;
            ::MessageBeep(static_cast<UINT>(-1));
        }
        return;
    }
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(m_pFrame))
        pSite->ShowControlBar(pBar, bChecked, FALSE);
}

BOOL CToolBarsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr->idFrom == IDC_CUST_TB_LIST && pHdr->code == LVN_ITEMCHANGED && !m_bFilling) {
        auto* pView = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (pView->uChanged & LVIF_STATE) {
            // The state image holds the check mark: image 1 is unchecked (0x1000) and image 2
            // checked (0x2000). A change from 0x1000 to 0x2000 therefore calls OnLineChecked with
            // TRUE, while one from 0 is skipped.
            const UINT nOldCheck = pView->uOldState & LVIS_STATEIMAGEMASK;
            const UINT nNewCheck = pView->uNewState & LVIS_STATEIMAGEMASK;
            // The first state image comes when the line is made: no change.
            if (nOldCheck != 0 && nNewCheck != 0 && nOldCheck != nNewCheck)
                OnLineChecked(pView->iItem, nNewCheck == INDEXTOSTATEIMAGEMASK(2));
            // Moving the selection reports the line that loses it and the line that gains it
            // separately. OnSelectionChange reads the list anew both times, so the order does not
            // matter.
            if ((pView->uOldState ^ pView->uNewState) & LVIS_SELECTED)
                OnSelectionChange();
        }
        *pResult = 0;
        return TRUE;
    }
    if (pHdr->idFrom == IDC_CUST_TB_LIST && pHdr->code == NM_DBLCLK) {
        // A double click on the check box itself has turned it already.
        auto* pActivate = reinterpret_cast<NMITEMACTIVATE*>(lParam);
        LVHITTESTINFO hit = {};
        hit.pt = pActivate->ptAction;
        // The hit test gives -1 for a click below the last line, which is then ignored.
        const int nLine = static_cast<int>(::SendMessageA(List(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (nLine >= 0 && !(hit.flags & LVHT_ONITEMSTATEICON))
            OnLineDoubleClicked(nLine);
        *pResult = 0;
        return TRUE;
    }
    return CPrefsPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CToolBarsPage::OnReset()
{
    if (m_pSelected == nullptr || !m_pSelected->CanBeRestored())
        return;
    CString strName, strFormat, strText;
    m_pSelected->GetWindowText(strName);
    strFormat.LoadString(IDS_CUST_RESET_TOOLBAR);
    strText.Format(strFormat, static_cast<LPCSTR>(strName));
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pSelected->RestoreOriginalState();
}

void CToolBarsPage::OnResetAll()
{
    if (AfxMessageBox(IDS_CUST_RESET_ALL_TOOLBARS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Happens only after the user agrees, and covers the menu images as well as the listed bars.
    // Bars that cannot be restored are passed over.
    CKitMenuImages::ResetToDefaults();
    for (int i = 0; i < GetLineCount(); ++i) {
        CKitToolBar* pBar = GetLineBar(i);
        if (pBar != nullptr && pBar->CanBeRestored())
            pBar->RestoreOriginalState();
    }
}

CKitToolBar* CToolBarsPage::NewToolBar(LPCSTR lpszName)
{
    if (m_pFrame == nullptr || m_pFrame->m_hWnd == nullptr) {
        ::MessageBeep(MB_ICONINFORMATION);
        return nullptr;
    }
    // The frame creates the bar and answers with its pointer, or 0 if it made none. The answer is
    // cast unchecked, so a handler must return exactly a CKitToolBar pointer. SendMessage waits
    // for the handler, so the name needs to live only for this call.
    auto* pBar = reinterpret_cast<CKitToolBar*>(
        m_pFrame->SendMessage(WM_CREATE_USER_TOOLBAR, 0, reinterpret_cast<LPARAM>(lpszName)));
    if (pBar == nullptr)
        return nullptr;
    // Takes the bar as visible and marks it without asking for its style.
    const int nLine = AddLine(pBar, TRUE);
    SelectLine(nLine, TRUE);
    return pBar;
}

void CToolBarsPage::OnNew()
{
    CToolBarNameDlg dlg("", this);
    if (dlg.DoModal() == IDOK)
        NewToolBar(dlg.m_strName);
}

BOOL CToolBarsPage::RenameSelected(LPCSTR lpszName)
{
    // Kept in a local because m_pSelected follows the selection, and the selected line is deleted
    // below.
    CKitToolBar* pBar = m_pSelected;
    if (pBar == nullptr || lpszName == nullptr || *lpszName == '\0')
        return FALSE;
    pBar->SetWindowText(lpszName);
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(m_pFrame)) {
        // A floating bar sits in a mini frame with a caption of its own, which has to be changed
        // and redrawn too.
        if (CKitMiniFrameWnd* pMini = pSite->GetMiniFrame(pBar)) {
            pMini->SetWindowText(lpszName);
            pMini->Invalidate();
        }
    }
    // The line is replaced, not edited. AddLine reads the title from the window, so the new title
    // must be set before this, and the bar moves to the end: renaming A to D in A, B, C gives B,
    // C, D.
    const int nOld = FindLine(pBar);
    if (nOld >= 0)
        ListView_DeleteItem(List(), nOld);
    SelectLine(AddLine(pBar, (pBar->GetStyle() & WS_VISIBLE) != 0), TRUE);
    return TRUE;
}

void CToolBarsPage::OnRename()
{
    if (m_pSelected == nullptr)
        return;
    CString strName;
    m_pSelected->GetWindowText(strName);
    CToolBarNameDlg dlg(strName, this);
    if (dlg.DoModal() == IDOK)
        RenameSelected(dlg.m_strName);
}

BOOL CToolBarsPage::DeleteSelected()
{
    if (m_pFrame == nullptr || m_pSelected == nullptr) {
        ::MessageBeep(MB_ICONINFORMATION);
        return FALSE;
    }
    CKitToolBar* pBar = m_pSelected;
    const int nLine = FindLine(pBar);
    // Zero means that the frame refused; the list and the selection then stay as they were.
    if (!m_pFrame->SendMessage(WM_DELETE_USER_TOOLBAR, 0, reinterpret_cast<LPARAM>(pBar))) {
        ::MessageBeep(MB_ICONINFORMATION);
        return FALSE;
    }
    // The line still holds the pointer to the deleted bar, so it goes before anything looks the
    // bar up again. The first remaining line is selected afterwards, or none in an empty list.
    if (nLine >= 0)
        ListView_DeleteItem(List(), nLine);
    m_pSelected = nullptr;
    SelectLine(GetLineCount() > 0 ? 0 : -1);
    return TRUE;
}

void CToolBarsPage::OnDelete()
{
    if (m_pSelected == nullptr)
        return;
    CString strName, strFormat, strText;
    m_pSelected->GetWindowText(strName);
    strFormat.LoadString(IDS_CUST_DELETE_TOOLBAR);
    strText.Format(strFormat, static_cast<LPCSTR>(strName));
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES)
        DeleteSelected();
}

/*
 * Runs a dialog that shows one of several child pages at a time, chosen in a tree. AddPage
 * collects the entries before the window exists; OnInitDialog turns them into tree items that
 * point back to the entries through their lParam. A selection in the tree posts a message to the
 * sheet, whose handler calls ShowPage to hide the old page and create or show the new one.
 * m_nCurrent names the page on display, and ShowPage reads it as the page to leave, so code that
 * switches pages changes it only afterwards. OK and Apply go through ValidatePages first.
 */
#include "dialogs/TreePropertySheet.h"

#include "dialogs/PrefsPropertyPage.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_format.h"

BEGIN_MESSAGE_MAP(CTreePropertySheet, CHelpDialog)
ON_NOTIFY(TVN_SELCHANGEDA, IDC_SHEET_TREE, &CTreePropertySheet::OnTreeSelChanged)
ON_NOTIFY(TVN_GETDISPINFOA, IDC_SHEET_TREE, &CTreePropertySheet::OnTreeGetDispInfo)
ON_MESSAGE(WM_TREESHEET_SHOWPAGE, &CTreePropertySheet::OnShowPageMessage)
END_MESSAGE_MAP()

CTreePropertySheet::CTreePropertySheet(LPCSTR pszTitle, CWnd* pParentWnd, int nStartIndex)
    : CHelpDialog(IDD_TREE_PROPERTY_SHEET, pParentWnd), m_pApplyButton(new CFlatButton), m_nCurrent(nStartIndex),
      m_strTitle(pszTitle ? pszTitle : "")
{
}

// The pages belong to the derived sheet; the entries are the sheet's.
CTreePropertySheet::~CTreePropertySheet() = default;

// Each entry is allocated on its own, so its address stays the same while the vector grows; the
// tree items later keep that address as their lParam. The page is only pointed to, not owned.
BOOL CTreePropertySheet::AddPage(CPrefsPropertyPage* pPage, LPCSTR pszCaption, CPrefsPropertyPage* pParentPage)
{
    if (m_hWnd || !pPage)
        return FALSE;
    auto pEntry = std::make_unique<CTreeSheetEntry>();
    pEntry->pPage = pPage;
    pEntry->nTemplateId = pPage->GetTemplateId();
    pEntry->pParentPage = pParentPage;
    pEntry->strCaption = pszCaption ? pszCaption : "";
    m_entries.push_back(std::move(pEntry));
    pPage->SetSheet(this);
    return TRUE;
}

BOOL CTreePropertySheet::CreateModeless(CWnd* pParentWnd) { return Create(IDD_TREE_PROPERTY_SHEET, pParentWnd); }

CPrefsPropertyPage* CTreePropertySheet::GetPage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPageCount() || !m_entries[nIndex])
        return nullptr;
    return m_entries[nIndex]->pPage;
}

CPrefsPropertyPage* CTreePropertySheet::GetActivePage() const { return GetPage(m_nCurrent); }

// Answers -1 for a page that was not added to this sheet; SetActivePage and OnTreeSelChanged both
// rely on that to ignore foreign pages.
int CTreePropertySheet::FindEntry(CPrefsPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_entries[i] && m_entries[i]->pPage == pPage)
            return i;
    }
    return -1;
}

// Null until OnInitDialog has inserted the page's item. During that insertion, a parent that comes
// later in the list is not found either, and its child lands at the root.
HTREEITEM CTreePropertySheet::GetPageItem(CPrefsPropertyPage* pPage) const
{
    auto it = m_items.find(pPage);
    return it == m_items.end() ? nullptr : it->second;
}

// Passing FALSE leaves a pending change pending, because the value is or-ed in. While the button
// has no window only the flag is recorded.
void CTreePropertySheet::SetModified(BOOL bModified)
{
    m_bModified |= bModified;
    if (m_pApplyButton && m_pApplyButton->m_hWnd)
        m_pApplyButton->EnableWindow(m_bModified);
}

void CTreePropertySheet::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHEET_TREE, m_tree);
    DDX_Control(pDX, IDC_SHEET_PAGE_FRAME, m_pageFrame);
    DDX_Control(pDX, IDC_SHEET_CAPTION, m_caption);
    DDX_Control(pDX, IDC_SHEET_APPLY, *m_pApplyButton);
}

BOOL CTreePropertySheet::OnInitDialog()
{
    // The controls used below are attached through DoDataExchange, so the base class has to run
    // first.
    CHelpDialog::OnInitDialog();
    m_pApplyButton->ShowWindow(m_dwSheetFlags & SheetNoApply ? SW_HIDE : SW_SHOW);
    m_pApplyButton->EnableWindow(FALSE);

    RECT rcDesktop;
    ::GetWindowRect(::GetDesktopWindow(), &rcDesktop);
    RECT rcSheet;
    GetWindowRect(&rcSheet);
    const int cx = rcSheet.right - rcSheet.left;
    const int cy = rcSheet.bottom - rcSheet.top;
    // Centres the sheet on the desktop: a sheet 600 wide on a desktop 1920 wide gets its left edge
    // at (1920 - 600) / 2 = 660.
    SetWindowPos(nullptr, (rcDesktop.right - cx) / 2, (rcDesktop.bottom - cy) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    if (CWnd* pHelp = GetDlgItem(IDC_SHEET_HELP)) {
        const BOOL bHelp = (m_dwSheetFlags & SheetShowHelp) != 0;
        pHelp->ShowWindow(bHelp ? SW_SHOW : SW_HIDE);
        // Disabled as well as hidden, since a hidden button can still be reached through its
        // mnemonic key.
        pHelp->EnableWindow(bHelp);
    }
    m_tree.ModifyStyle(0, TVS_TRACKSELECT);

    // The frame control marks the page area. Its screen rectangle becomes client coordinates, less
    // 2 pixels on each side so that the frame stays visible around the page; ShowPage moves each
    // page onto it.
    m_pageFrame.GetWindowRect(&m_rcPage);
    ScreenToClient(&m_rcPage);
    ::InflateRect(&m_rcPage, -2, -2);

    SetWindowText(m_strTitle);
    m_caption.m_crText = ::GetSysColor(COLOR_BTNFACE);
    m_caption.m_nFontWeight = FW_BOLD;
    m_caption.m_nFontHeight = 14;
    m_caption.m_strFaceName = "Arial";

    HTREEITEM hFirst = nullptr;
    for (const auto& pEntry : m_entries) {
        TVINSERTSTRUCTA insert = {};
        HTREEITEM hParent = pEntry->pParentPage ? GetPageItem(pEntry->pParentPage) : nullptr;
        insert.hParent = hParent ? hParent : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        // The tree stores no text and asks for it when it draws; OnTreeGetDispInfo answers from
        // the entry found in lParam.
        insert.item.pszText = LPSTR_TEXTCALLBACKA;
        insert.item.lParam = reinterpret_cast<LPARAM>(pEntry.get());
        HTREEITEM hItem = reinterpret_cast<HTREEITEM>(
            m_tree.SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        m_items[pEntry->pPage] = hItem;
        if (!hFirst)
            hFirst = hItem;
    }
    if (hFirst)
        m_tree.SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hFirst));

    // A start index outside the list falls back to the first page. ShowPage then finds no window
    // to hide, as no page has been created yet.
    if (m_nCurrent < 0 || m_nCurrent >= GetPageCount())
        m_nCurrent = 0;
    ShowPage(m_nCurrent);
    m_tree.SetFocus();
    // The focus is set: the system must not move it to the first button.
    return FALSE;
}

// Hides the page at m_nCurrent, then creates the requested page if needed and shows it. It does
// not change m_nCurrent itself: OnShowPageMessage and SetActivePage do so after it returns.
BOOL CTreePropertySheet::ShowPage(int nIndex)
{
    m_caption.SetWindowText("");
    if (m_nCurrent >= 0 && m_nCurrent < GetPageCount()) {
        CTreeSheetEntry* pLeaving = m_entries[m_nCurrent].get();
        if (!pLeaving)
            return FALSE;
        if (pLeaving->pPage && pLeaving->pPage->m_hWnd) {
            pLeaving->pPage->OnKillActive();
            pLeaving->pPage->EnableWindow(FALSE);
            pLeaving->pPage->ShowWindow(SW_HIDE);
        }
    }
    if (nIndex < 0 || nIndex >= GetPageCount() || !m_entries[nIndex] || !m_entries[nIndex]->pPage)
        return FALSE;
    CTreeSheetEntry* pEntry = m_entries[nIndex].get();
    CPrefsPropertyPage* pPage = pEntry->pPage;
    // Pages are created on first display and then only hidden, so their controls keep what was
    // typed while another page is shown.
    if (!pPage->m_hWnd)
        pPage->Create(pEntry->nTemplateId, this);
    if (pPage->m_hWnd) {
        // A page template may describe a framed popup. These bits are cleared and WS_CHILD is set
        // so that the page sits inside the sheet without a border of its own.
        pPage->ModifyStyle(WS_POPUP | WS_CHILD | WS_BORDER | WS_DLGFRAME, 0);
        pPage->ModifyStyle(0, WS_CHILD);
    }
    m_caption.SetWindowText(pEntry->strCaption);
    if (pPage->m_hWnd) {
        pPage->EnableWindow(TRUE);
        pPage->MoveWindow(&m_rcPage, TRUE);
        pPage->ShowWindow(SW_SHOW);
        pPage->SetFocus();
    }
    // Brings the tree into line when the switch did not start there, as in SetActivePage. The
    // parent is expanded first so that the item can be seen, and the page's own children are
    // opened last.
    if (HTREEITEM hItem = GetPageItem(pPage)) {
        if (HTREEITEM hParent = m_tree.GetParentItem(hItem))
            m_tree.SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hParent));
        m_tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
        m_tree.SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
        m_tree.SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hItem));
    }
    return TRUE;
}

BOOL CTreePropertySheet::SetActivePage(CPrefsPropertyPage* pPage)
{
    const int nIndex = FindEntry(pPage);
    if (nIndex < 0)
        return FALSE;
    // The page shown already stays as it is: hiding it would take the focus
    // from the control that refused its value and check the page again.
    if (nIndex != m_nCurrent || !pPage->m_hWnd || !pPage->IsWindowVisible())
        ShowPage(nIndex);
    // Set after ShowPage, which needs the old index to know which page to hide.
    m_nCurrent = nIndex;
    return TRUE;
}

void CTreePropertySheet::OnTreeSelChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(pHeader);
    const CTreeSheetEntry* pEntry = reinterpret_cast<const CTreeSheetEntry*>(pView->itemNew.lParam);
    if (!pEntry)
        return;
    // The switch is posted, not made here, so that the tree finishes its own selection handling
    // before ShowPage moves the focus and selects items. The comparison with m_nCurrent drops the
    // notification for a page that is already current.
    const int nIndex = FindEntry(pEntry->pPage);
    if (nIndex >= 0 && nIndex != m_nCurrent)
        PostMessage(WM_TREESHEET_SHOWPAGE, nIndex, 0);
}

void CTreePropertySheet::OnTreeGetDispInfo(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    NMTVDISPINFOA* pInfo = reinterpret_cast<NMTVDISPINFOA*>(pHeader);
    const CTreeSheetEntry* pEntry = reinterpret_cast<const CTreeSheetEntry*>(pInfo->item.lParam);
    if (pEntry && (pInfo->item.mask & TVIF_TEXT) && pInfo->item.pszText && pInfo->item.cchTextMax > 0)
        ::lstrcpynA(pInfo->item.pszText, pEntry->strCaption, pInfo->item.cchTextMax);
}

LRESULT CTreePropertySheet::OnShowPageMessage(WPARAM wParam, LPARAM)
{
    const int nIndex = static_cast<int>(wParam);
    // A refused switch leaves the old index in place.
    if (ShowPage(nIndex))
        m_nCurrent = nIndex;
    return 0;
}

// UpdateData(TRUE) also copies each page's controls into its members, so after a TRUE answer those
// members are up to date. Pages that were never shown have no window and nothing to check.
BOOL CTreePropertySheet::ValidatePages()
{
    for (const auto& pEntry : m_entries) {
        if (pEntry && pEntry->pPage && pEntry->pPage->m_hWnd && !pEntry->pPage->UpdateData(TRUE)) {
            SetActivePage(pEntry->pPage);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTreePropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    // Accepts button clicks and also commands without a control window, whose lParam is zero.
    if (nCode == BN_CLICKED || lParam == 0) {
        if (nId == IDOK) {
            if (!ValidatePages())
                return TRUE;
            // The pages take over their values first, then the derived sheet's hook runs, and only
            // then does the base class end the dialog. The base is called by name because the
            // virtual OnOK is that hook.
            for (const auto& pEntry : m_entries) {
                if (pEntry && pEntry->pPage && pEntry->pPage->m_hWnd)
                    pEntry->pPage->OnOK();
            }
            OnOK();
            CHelpDialog::OnOK();
            return TRUE;
        }
        // Cancel validates nothing: a page holding a bad value must not keep the user from
        // leaving.
        if (nId == IDCANCEL) {
            for (const auto& pEntry : m_entries) {
                if (pEntry && pEntry->pPage && pEntry->pPage->m_hWnd)
                    pEntry->pPage->OnCancel();
            }
            OnCancel();
            CHelpDialog::OnCancel();
            return TRUE;
        }
        if (nId == IDC_SHEET_APPLY) {
            // A page that refuses its values keeps the changes pending: Apply
            // stays enabled and nothing is applied.
            if (!ValidatePages())
                return TRUE;
            OnApply();
            // Cleared directly, as SetModified cannot reset the flag.
            m_bModified = FALSE;
            m_pApplyButton->EnableWindow(FALSE);
            return TRUE;
        }
    }
    return CHelpDialog::OnCommand(wParam, lParam);
}

BOOL CTreePropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // The sheet is modal: the main window's accelerators must not act on
    // the diagram behind it, so no frame gets to translate the keys.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return CHelpDialog::PreTranslateMessage(pMsg);
}

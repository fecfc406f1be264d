/*
 * Lets the user pick a frame menu to edit in the live menu bar or a context menu to edit in a
 * preview window, and sets the menu animation and shadows. The page borrows the bar: OnInitDialog
 * remembers its menu in m_hMenuRestore, OnFrameMenuChange swaps in the chosen one as m_hMenuShown,
 * and OnDestroy puts the remembered one back. CloseDropDown returns an open popup's edits to the
 * shown menu, so it has to come before the swap. Closing a preview calls back into the page, which
 * resets the context menu combo.
 */
#include "dialogs/MenusPage.h"

#include <algorithm>
#include <vector>

#include "dialogs/CustomizeSheet.h"
#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/Menu.h"
#include "framework/MessageBox.h"
#include "framework/MultiDocTemplate.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitPopupMenuWnd.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CMenusPage, CPrefsPropertyPage)
ON_CBN_SELCHANGE(IDC_CUST_MENU_FRAME, &CMenusPage::OnFrameMenuChange)
ON_CBN_SELCHANGE(IDC_CUST_MENU_CONTEXT, &CMenusPage::OnContextMenuChange)
ON_BN_CLICKED(IDC_CUST_MENU_FRAME_RESET, &CMenusPage::OnResetFrameMenu)
ON_BN_CLICKED(IDC_CUST_MENU_CONTEXT_RESET, &CMenusPage::OnResetContextMenu)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CPoint& PreviewPosition()
{
    // Being static, the position outlives the page, so the next preview opens where the last one
    // was closed. The reference lets readers and writers share the one value.
    static CPoint s_pt(100, 100);
    return s_pt;
}

CKitContextMenuManager* ContextMenus()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    // Null without a workspace; the callers then treat the program as having no context menus.
    return pWorkspace != nullptr ? pWorkspace->GetContextMenuManager() : nullptr;
}

LRESULT AddComboLine(CWnd* pPage, int nID, LPCSTR lpszText)
{
    return pPage->SendDlgItemMessage(nID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}
} // namespace

CPoint CMenusPage::GetPreviewPosition() { return PreviewPosition(); }
void CMenusPage::SetPreviewPosition(CPoint pt) { PreviewPosition() = pt; }

CMenusPage::CMenusPage(CFrameWnd* pFrame, BOOL bMenusToCategories)
    : CPrefsPropertyPage(IDD_CUST_MENUS), m_pFrame(pFrame), m_bMenusToCategories(bMenusToCategories)
{
}

// After OnDestroy there is no preview left and this returns at once.
CMenusPage::~CMenusPage() { ClosePreview(); }

CString CMenusPage::GetComboText(int nID, int nLine) const
{
    CString str;
    const LRESULT nLen = SendDlgItemMessage(nID, CB_GETLBTEXTLEN, static_cast<WPARAM>(nLine), 0);
    // A bad line number gives CB_ERR, which is negative. That, an empty line and one of more than
    // 1024 characters all yield an empty string.
    if (nLen <= 0 || nLen > 1024)
        return str;
    std::vector<char> buffer(static_cast<size_t>(nLen) + 1, '\0');
    SendDlgItemMessage(nID, CB_GETLBTEXT, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.data());
}

BOOL CMenusPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    m_nAnimation = CKitMenuBar::GetMenuAnimation();
    m_bShadows = CKitMenuBar::GetMenuShadows();
    // The line number is used as the animation value itself, here by CB_SETCURSEL and in OnDestroy
    // by CB_GETCURSEL, so the strings must keep this order: picking the third line stores 2.
    for (UINT nString : {IDS_CUST_ANIM_NONE, IDS_CUST_ANIM_UNFOLD, IDS_CUST_ANIM_SLIDE, IDS_CUST_ANIM_FADE}) {
        CString str;
        str.LoadString(nString);
        AddComboLine(this, IDC_CUST_MENU_ANIMATION, str);
    }
    SendDlgItemMessage(IDC_CUST_MENU_ANIMATION, CB_SETCURSEL, static_cast<WPARAM>(m_nAnimation), 0);
    CheckDlgButton(IDC_CUST_MENU_SHADOWS, m_bShadows ? BST_CHECKED : BST_UNCHECKED);

    // Any other kind of frame, or none, gives null, and the page then runs with its frame menu
    // controls disabled.
    auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(m_pFrame);
    m_pMenuBar = pKitFrame != nullptr ? pKitFrame->GetMenuBar() : nullptr;
    if (m_pMenuBar != nullptr && m_pMenuBar->m_hWnd != nullptr) {
        // What was being edited in the bar goes back into its menu before
        // the page takes the bar over.
        m_pMenuBar->CloseDropDown();
        // The bar's present menu, which OnDestroy puts back whatever was chosen in between.
        m_hMenuRestore = m_pMenuBar->GetMenu();
        int nSelect = -1;
        if (m_bMenusToCategories) {
            for (const auto& line : CCustomizeSheet::AddDocTemplateLines(GetDlgItem(IDC_CUST_MENU_FRAME)->m_hWnd, TRUE)) {
                // The line whose template shares the bar's present menu is preselected, so opening
                // the page does not change what the bar shows.
                if (line.second->m_hMenuShared == m_hMenuRestore)
                    nSelect = line.first;
            }
        }
        CString strDefault;
        strDefault.LoadString(IDS_CUST_DEFAULT_MENU);
        const int nDefault = static_cast<int>(AddComboLine(this, IDC_CUST_MENU_FRAME, strDefault));
        // Item data 0 marks the default menu; the other lines carry their template pointer, so a
        // null template means the default wherever the data is read back.
        SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETITEMDATA, static_cast<WPARAM>(nDefault), 0);
        // No template line matched the bar's menu, so it is taken to be the default. The flag
        // tells OnResetFrameMenu that m_hMenuRestore must follow when the default is reloaded.
        if (nSelect < 0) {
            m_bDefaultMenuShown = TRUE;
            nSelect = nDefault;
        }
        m_hMenuShown = m_hMenuRestore;
        SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the handler is called directly to fill in the
        // description and icon.
        OnFrameMenuChange();
    } else {
        // A bar that exists but has no window is dropped as well, so the other methods need to
        // test only this pointer.
        m_pMenuBar = nullptr;
        GetDlgItem(IDC_CUST_MENU_FRAME)->EnableWindow(FALSE);
        GetDlgItem(IDC_CUST_MENU_FRAME_RESET)->EnableWindow(FALSE);
        m_strDescription.LoadString(IDS_CUST_NO_MENUS);
        SetDlgItemText(IDC_CUST_MENU_DESCRIPTION, m_strDescription);
    }

    CString strDashes;
    strDashes.LoadString(IDS_CUST_DASHES);
    AddComboLine(this, IDC_CUST_MENU_CONTEXT, strDashes);
    SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_SETCURSEL, 0, 0);
    GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->EnableWindow(FALSE);
    if (CKitContextMenuManager* pManager = ContextMenus()) {
        for (const CString& strName : pManager->GetMenuNames())
            AddComboLine(this, IDC_CUST_MENU_CONTEXT, strName);
        const BOOL bAny = pManager->GetCount() > 0;
        GetDlgItem(IDC_CUST_CONTEXT_LABEL)->EnableWindow(bAny);
        GetDlgItem(IDC_CUST_MENU_CONTEXT)->EnableWindow(bAny);
    } else {
        for (int nID : {IDC_CUST_CONTEXT_LABEL, IDC_CUST_MENU_CONTEXT, IDC_CUST_CONTEXT_HINT, IDC_CUST_CONTEXT_GROUP,
                        IDC_CUST_MENU_CONTEXT_RESET})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    }

    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    // Outside a CCustomizeSheet no option is set and both settings are hidden. The hidden controls
    // keep the values filled in above, so OnDestroy writes those back unchanged.
    const DWORD dwOptions = pSheet != nullptr ? pSheet->GetOptions() : 0;
    if (!(dwOptions & CCustomizeSheet::OptionMenuShadows))
        GetDlgItem(IDC_CUST_MENU_SHADOWS)->ShowWindow(SW_HIDE);
    if (!(dwOptions & CCustomizeSheet::OptionMenuAnimation)) {
        GetDlgItem(IDC_CUST_MENU_ANIM_LABEL)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_CUST_MENU_ANIMATION)->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Looks for the line whose item data is the given template, null meaning the default menu, and
// shows it as if the user had picked it. Returns FALSE when the page has no window or bar, or no
// line matches. The menu to put back on closing becomes the one the bar has now. Without
// bKeepEdits, m_hMenuShown is cleared so that OnFrameMenuChange skips CloseDropDown and the open
// popup's edits are not stored.
BOOL CMenusPage::SelectMenu(CDocTemplate* pTemplate, BOOL bKeepEdits)
{
    if (m_hWnd == nullptr || m_pMenuBar == nullptr)
        return FALSE;
    const int nCount = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        if (SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) !=
            reinterpret_cast<LRESULT>(pTemplate))
            continue;
        m_hMenuRestore = m_pMenuBar->GetMenu();
        if (!bKeepEdits)
            m_hMenuShown = nullptr;
        SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        OnFrameMenuChange();
        return TRUE;
    }
    return FALSE;
}

void CMenusPage::OnFrameMenuChange()
{
    if (m_pMenuBar == nullptr)
        return;
    // The popup being edited goes back into the menu shown so far.
    if (m_hMenuShown != nullptr)
        m_pMenuBar->CloseDropDown();
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETCURSEL, 0, 0));
    m_strDescription.Empty();
    HICON hIcon = nullptr;
    HMENU hMenu = nullptr;
    if (nSel >= 0) {
        auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(
            SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
        if (pTemplate != nullptr) {
            pTemplate->GetDocString(m_strDescription, CDocTemplate::regFileTypeName);
            // The icon has the same resource id as the template's menu; the system's application
            // icon stands in when there is none.
            hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(pTemplate->GetResourceID()));
            if (hIcon == nullptr)
                hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
            hMenu = pTemplate->m_hMenuShared;
        } else {
            m_strDescription.LoadString(IDS_CUST_DEFAULT_MENU_DESCRIPTION);
            if (m_pFrame != nullptr)
                hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_pFrame->m_hWnd, GCLP_HICON));
            hMenu = m_pMenuBar->GetDefaultMenu();
        }
    }
    SetDlgItemText(IDC_CUST_MENU_DESCRIPTION, m_strDescription);
    SendDlgItemMessage(IDC_CUST_MENU_ICON, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    // With nothing selected, the description and icon have been blanked, but the bar keeps its
    // menu.
    if (nSel < 0)
        return;
    m_pMenuBar->SetMenu(hMenu);
    // Recorded after the swap, so that the next CloseDropDown is known to have a menu to return
    // its edits to.
    m_hMenuShown = hMenu;
}

void CMenusPage::OnResetFrameMenu()
{
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETCURSEL, 0, 0));
    if (m_pMenuBar == nullptr || nSel < 0)
        return;
    CString strFormat, strText;
    strFormat.LoadString(IDS_CUST_RESET_MENU);
    strText.Format(strFormat, static_cast<LPCSTR>(GetComboText(IDC_CUST_MENU_FRAME, nSel)));
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The edits stay in the menu being replaced: nothing goes back into it.
    m_pMenuBar->CloseDropDown();
    auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(
        SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    if (pTemplate != nullptr) {
        // The fresh menu is loaded before any handle is replaced, so a failed load leaves the
        // template, the windows and the bar on the old one.
        HMENU hFresh = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(pTemplate->GetResourceID()));
        if (hFresh == nullptr)
            return;
        // The old handle is kept to find the other places that still hold it: open child windows
        // and m_hMenuRestore.
        HMENU hOld = pTemplate->m_hMenuShared;
        pTemplate->m_hMenuShared = hFresh;
        // The windows open on documents of this kind show the fresh menu too.
        auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(m_pFrame);
        HWND hClient = pMDIFrame != nullptr ? pMDIFrame->m_hWndMDIClient : nullptr;
        for (HWND hChild = hClient != nullptr ? ::GetWindow(hClient, GW_CHILD) : nullptr; hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            // Windows the framework does not know give null, and a child holding a different menu
            // is left alone.
            auto* pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hChild));
            if (pChild != nullptr && pChild->m_hMenuShared == hOld)
                pChild->m_hMenuShared = hFresh;
        }
        m_pMenuBar->SetMenu(hFresh);
        // Otherwise OnDestroy would put the replaced menu back into the bar.
        if (m_hMenuRestore == hOld)
            m_hMenuRestore = hFresh;
        m_hMenuShown = hFresh;
    } else {
        const UINT uiResId = m_pMenuBar->GetDefaultMenuResId();
        // A resource id of 0 means there is nothing to reload the default menu from, and the reset
        // stops here.
        HMENU hFresh = uiResId != 0 ? ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiResId)) : nullptr;
        if (hFresh == nullptr)
            return;
        m_pMenuBar->SetDefaultMenu(hFresh);
        m_pMenuBar->SetMenu(hFresh);
        // The bar was showing the default menu when the page opened, so the handle to put back has
        // to change with it.
        if (m_bDefaultMenuShown)
            m_hMenuRestore = hFresh;
        m_hMenuShown = hFresh;
    }
    m_pMenuBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CMenusPage::ClosePreview()
{
    if (m_pContextPreview == nullptr)
        return;
    // DestroyWindow leads through OnPreviewClosed to CloseContextMenu, which clears
    // m_pContextPreview during the call; hence the local copy.
    CKitPopupMenuWnd* pPreview = m_pContextPreview;
    // Closing stores its place and items (OnPreviewClosed).
    if (pPreview->m_hWnd != nullptr)
        pPreview->DestroyWindow();
    m_pContextPreview = nullptr;
    m_uiContextMenuId = 0;
}

// Close handler of the preview; pContext is the page passed to SetCloseHandler. The window's place
// is kept for the next preview, unless it cannot be read. The page is reset only if this is still
// its current preview, so another one closing cannot clear a newer choice.
void CMenusPage::OnPreviewClosed(CKitPopupMenuWnd* pWnd, void* pContext)
{
    auto* pPage = static_cast<CMenusPage*>(pContext);
    RECT rect;
    if (::GetWindowRect(pWnd->m_hWnd, &rect))
        PreviewPosition() = CPoint(rect.left, rect.top);
    if (pPage->m_pContextPreview == pWnd)
        pPage->CloseContextMenu();
}

void CMenusPage::CloseContextMenu()
{
    m_pContextPreview = nullptr;
    if (m_hWnd == nullptr)
        return;
    // Going back to the dashes from code sends no notification, so OnContextMenuChange is not
    // entered again from here.
    SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_SETCURSEL, 0, 0);
    GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->EnableWindow(FALSE);
    m_uiContextMenuId = 0;
}

void CMenusPage::OnContextMenuChange()
{
    // Reset stays disabled on every early return below and is enabled only once a preview is open.
    GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->EnableWindow(FALSE);
    CKitContextMenuManager* pManager = ContextMenus();
    if (pManager == nullptr)
        return;
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_GETCURSEL, 0, 0));
    if (m_pContextPreview != nullptr) {
        ClosePreview();
        // Its closing went back to the dashes: the new choice stays.
        SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
    }
    m_uiContextMenuId = 0;
    if (nSel <= 0)
        return;
    const CString strName = GetComboText(IDC_CUST_MENU_CONTEXT, nSel);
    UINT uiMenuId = 0;
    HMENU hMenu = pManager->GetMenuHandle(strName, &uiMenuId);
    // The preview shows the first popup of the menu, not the menu itself; a menu without one
    // counts as a failure.
    HMENU hPopup = hMenu != nullptr ? ::GetSubMenu(hMenu, 0) : nullptr;
    if (hPopup == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    auto* pPreview = new CKitPopupMenuWnd;
    if (!pPreview->Create(this, strName, PreviewPosition(), hPopup, TRUE, TRUE)) {
        // After a failed Create the page still owns the object. The close handler is not set yet,
        // so deleting it does not call back into the page.
        delete pPreview;
        AfxMessageBox(IDS_CUST_NO_CONTEXT_MENU);
        return;
    }
    pPreview->SetCloseHandler(&CMenusPage::OnPreviewClosed, this);
    m_pContextPreview = pPreview;
    m_uiContextMenuId = uiMenuId;
    GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->EnableWindow(TRUE);
}

void CMenusPage::OnResetContextMenu()
{
    CKitContextMenuManager* pManager = ContextMenus();
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_GETCURSEL, 0, 0));
    if (pManager == nullptr || nSel <= 0)
        return;
    // The name is copied now because closing the preview moves the combo back to the dashes.
    const CString strName = GetComboText(IDC_CUST_MENU_CONTEXT, nSel);
    CString strFormat, strText;
    strFormat.LoadString(IDS_CUST_RESET_MENU);
    strText.Format(strFormat, static_cast<LPCSTR>(strName));
    if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The window's items are the ones being dropped: it closes without
    // storing them, then the menu comes fresh from its resource.
    if (m_pContextPreview != nullptr) {
        m_pContextPreview->Discard();
        ClosePreview();
    }
    // If the reset fails, the preview is already closed and the combo stays on the dashes.
    if (!pManager->ResetMenu(strName)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Selects the menu again after the closing, so that the handler opens a new preview with the
    // fresh items.
    SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
    OnContextMenuChange();
}

// Stores the settings and gives the bar back. A window gets WM_DESTROY before its children are
// destroyed, so the combo and the check box can still be read. This runs however the sheet was
// closed, so animation and shadows take effect in any case.
void CMenusPage::OnDestroy()
{
    const int nAnimation = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_ANIMATION, CB_GETCURSEL, 0, 0));
    // CB_ERR (-1) means no line is selected, and the value read in OnInitDialog is kept.
    if (nAnimation >= 0)
        m_nAnimation = nAnimation;
    m_bShadows = IsDlgButtonChecked(IDC_CUST_MENU_SHADOWS) == BST_CHECKED;
    CKitMenuBar::SetMenuAnimation(m_nAnimation);
    if (m_pMenuBar != nullptr) {
        // Must come before SetMenu, so that the open popup's edits go into the menu that was shown
        // and not into the one put back.
        if (m_hMenuShown != nullptr)
            m_pMenuBar->CloseDropDown();
        if (m_hMenuRestore != nullptr)
            m_pMenuBar->SetMenu(m_hMenuRestore);
    }
    // Done while the page still has its window, so the preview's callback can reset the combo.
    ClosePreview();
    CKitMenuBar::SetMenuShadows(m_bShadows);
    // With these cleared, a later SelectMenu or OnFrameMenuChange returns without touching the
    // bar.
    m_pMenuBar = nullptr;
    m_hMenuShown = nullptr;
    m_hMenuRestore = nullptr;
    Default();
}

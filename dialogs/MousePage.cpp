/*
 * Ties a command to the double click in a kind of view. OnInitDialog fills the list of views and
 * the list of commands and selects the first view. From then on OnViewChange keeps the id of the
 * selected view in m_nSelectedView and shows that view's command. The two option buttons and the
 * command list write to the mouse manager at once, with command 0 standing for no command. The
 * manager is looked up afresh for each use, and the page still opens when there is none.
 */
#include "dialogs/MousePage.h"

#include <commctrl.h>

#include <algorithm>

#include "dialogs/CustomizeSheet.h"
#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/OwnedHandle.h"
#include "framework/Resource.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CMousePage, CPrefsPropertyPage)
ON_BN_CLICKED(IDC_CUST_MOUSE_NONE, &CMousePage::OnNoEvent)
ON_BN_CLICKED(IDC_CUST_MOUSE_ASSOCIATE, &CMousePage::OnAssociate)
ON_LBN_SELCHANGE(IDC_CUST_MOUSE_COMMANDS, &CMousePage::OnCommandChange)
END_MESSAGE_MAP()

namespace {
// Null when there is no workspace or the workspace has no mouse manager, so callers test the
// result before using it.
CKitMouseManager* MouseManager()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    return pWorkspace != nullptr ? pWorkspace->GetMouseManager() : nullptr;
}
} // namespace

CMousePage::CMousePage() : CPrefsPropertyPage(IDD_CUST_MOUSE) {}

CMousePage::~CMousePage()
{
    if (m_hImages != nullptr)
        ImageList_Destroy(m_hImages);
}

void CMousePage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_MOUSE_VIEWS, m_wndViews);
    DDX_Control(pDX, IDC_CUST_MOUSE_COMMANDS, m_wndCommands);
}

BOOL CMousePage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    HWND hViews = ::GetDlgItem(m_hWnd, IDC_CUST_MOUSE_VIEWS);
    const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    m_hImages = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 1, 1);
    ListView_SetImageList(hViews, m_hImages, LVSIL_SMALL);
    RECT rc;
    ::GetClientRect(hViews, &rc);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    // The single column is one pixel narrower than the list's client area: an area 200 pixels wide
    // gives a column of 199.
    column.cx = rc.right - rc.left - 1;
    ::SendMessageA(hViews, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    CKitMouseManager* pManager = MouseManager();
    if (pManager != nullptr) {
        for (const CString& strName : pManager->GetViewNames()) {
            const int nViewId = pManager->GetViewIdByName(strName);
            int nImage = -1;
            if (UINT uiIcon = pManager->GetViewIconId(nViewId)) {
                // ImageList_AddIcon copies the picture into the image list, so this handle may
                // release the icon at the end of the block.
                const CIconHandle icon(static_cast<HICON>(
                    ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiIcon), IMAGE_ICON, cx, cy, 0)));
                if (icon)
                    nImage = ImageList_AddIcon(m_hImages, icon.Get());
            }
            // Sorted byte-wise.
            int nAt = ListView_GetItemCount(hViews);
            // Finds the first line whose text is greater and inserts before it; if none is, nAt
            // stays at the end. With "Alpha" and "Gamma" listed, "Beta" goes in at 1. Capitals
            // come before small letters, as strcmp compares bytes.
            for (int i = 0; i < ListView_GetItemCount(hViews); ++i) {
                char sz[256] = "";
                ListView_GetItemText(hViews, i, 0, sz, sizeof(sz));
                if (strcmp(sz, strName) > 0) {
                    nAt = i;
                    break;
                }
            }
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
            item.iItem = nAt;
            item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strName));
            item.iImage = nImage;
            // The line carries the view's id, because its index shifts when a later name is
            // inserted above it. OnViewChange reads the id back.
            item.lParam = nViewId;
            ::SendMessageA(hViews, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // The commands must be listed before a view is selected, since showing a view's command
    // searches this list for it.
    if (auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet()))
        pSheet->FillAllCommandsList(::GetDlgItem(m_hWnd, IDC_CUST_MOUSE_COMMANDS));
    if (ListView_GetItemCount(hViews) > 0) {
        ListView_SetItemState(hViews, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(hViews, 0, FALSE);
    }
    // Needed for an empty list too: no view is selected then, and the call disables the command
    // part.
    OnViewChange();
    return TRUE;
}

BOOL CMousePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr->idFrom == IDC_CUST_MOUSE_VIEWS && pHdr->code == LVN_ITEMCHANGED) {
        // Moving the selection sends one notification for the line that loses it and one for the
        // line that gains it. OnViewChange looks up the selection itself each time, so the order
        // of the two does not matter.
        if (reinterpret_cast<NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE)
            OnViewChange();
        *pResult = 0;
        return TRUE;
    }
    return CPrefsPropertyPage::OnNotify(wParam, lParam, pResult);
}

// Brings the lower part of the page in line with the selected view. With no line selected
// m_nSelectedView becomes -1, the command counts as 0, "none" is checked and the command list is
// disabled.
void CMousePage::OnViewChange()
{
    HWND hViews = ::GetDlgItem(m_hWnd, IDC_CUST_MOUSE_VIEWS);
    const int nSel = ListView_GetNextItem(hViews, -1, LVNI_SELECTED);
    m_nSelectedView = -1;
    if (nSel >= 0) {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = nSel;
        ::SendMessageA(hViews, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        m_nSelectedView = static_cast<int>(item.lParam);
    }
    CKitMouseManager* pManager = MouseManager();
    const UINT nCmd = pManager != nullptr && m_nSelectedView >= 0 ? pManager->GetViewDblClickCommand(m_nSelectedView) : 0;
    CheckDlgButton(IDC_CUST_MOUSE_ASSOCIATE, nCmd != 0);
    CheckDlgButton(IDC_CUST_MOUSE_NONE, nCmd == 0);
    EnableCommandPart(nCmd != 0);
    if (nCmd != 0)
        SelectCommand(nCmd);
}

// The description is set before the search, so a command that has no line in the list still shows
// its text although the result is FALSE. LB_SETCURSEL sends no LBN_SELCHANGE, so OnCommandChange
// can call this without being entered again.
BOOL CMousePage::SelectCommand(UINT nCmd)
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_CUST_MOUSE_COMMANDS);
    CString strDescription;
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    if (pSheet != nullptr && pSheet->GetFrame() != nullptr)
        pSheet->GetFrame()->GetMessageString(nCmd, strDescription);
    SetDlgItemText(IDC_CUST_MOUSE_DESCRIPTION, strDescription);
    const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        if (static_cast<UINT>(::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == nCmd) {
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
            return TRUE;
        }
    }
    return FALSE;
}

// Disabling also clears the selected line and the description, so that nothing of the previous
// view's command stays visible.
void CMousePage::EnableCommandPart(BOOL bEnable)
{
    GetDlgItem(IDC_CUST_MOUSE_COMMANDS)->EnableWindow(bEnable);
    GetDlgItem(IDC_CUST_MOUSE_DESCRIPTION)->EnableWindow(bEnable);
    if (!bEnable) {
        SendDlgItemMessage(IDC_CUST_MOUSE_COMMANDS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetDlgItemText(IDC_CUST_MOUSE_DESCRIPTION, "");
    }
}

// Sets both buttons itself, so the page also looks right when the call does not come from a click.
void CMousePage::SetNoEvent()
{
    if (CKitMouseManager* pManager = MouseManager())
        pManager->SetCommandForDblClick(m_nSelectedView, 0);
    CheckDlgButton(IDC_CUST_MOUSE_NONE, TRUE);
    CheckDlgButton(IDC_CUST_MOUSE_ASSOCIATE, FALSE);
    EnableCommandPart(FALSE);
}

void CMousePage::SetAssociate()
{
    CheckDlgButton(IDC_CUST_MOUSE_NONE, FALSE);
    CheckDlgButton(IDC_CUST_MOUSE_ASSOCIATE, TRUE);
    EnableCommandPart(TRUE);
    if (m_nSelectedView < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // The view has no command until a line is picked, when OnCommandChange stores the real one. If
    // the user goes to another view first, this one shows "none" on return.
    if (CKitMouseManager* pManager = MouseManager())
        pManager->SetCommandForDblClick(m_nSelectedView, 0);
}

void CMousePage::OnNoEvent() { SetNoEvent(); }
void CMousePage::OnAssociate() { SetAssociate(); }

void CMousePage::OnCommandChange()
{
    if (m_nSelectedView < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MOUSE_COMMANDS, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when no line is selected, and the command stored so far is kept.
    if (nSel < 0)
        return;
    const UINT nCmd = static_cast<UINT>(SendDlgItemMessage(IDC_CUST_MOUSE_COMMANDS, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    if (CKitMouseManager* pManager = MouseManager())
        pManager->SetCommandForDblClick(m_nSelectedView, nCmd);
    SelectCommand(nCmd);
}

#include "dialogs/MenusPage.h"

#include <algorithm>
#include <vector>

#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/MultiDocTemplate.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CMenusPage, CPrefsPropertyPage)
ON_CBN_SELCHANGE(IDC_CUST_MENU_FRAME, &CMenusPage::OnFrameMenuChange)
ON_CBN_SELCHANGE(IDC_CUST_MENU_CONTEXT, &CMenusPage::OnContextMenuChange)
END_MESSAGE_MAP()

namespace {
CMenusPage::PreviewHook& Preview()
{
    static CMenusPage::PreviewHook s_pfn = nullptr;
    return s_pfn;
}
} // namespace

void CMenusPage::SetPreviewHook(PreviewHook pfnHook) { Preview() = pfnHook; }

CMenusPage::CMenusPage(CFrameWnd* pFrame, BOOL bMenusToCategories)
    : CPrefsPropertyPage(IDD_CUST_MENUS), m_pFrame(pFrame), m_bMenusToCategories(bMenusToCategories)
{
}

BOOL CMenusPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    // The kit draws its menus without animations or shadows, and resets
    // nothing: the menus are shown as they are.
    for (int nID : {IDC_CUST_MENU_ANIM_LABEL, IDC_CUST_MENU_ANIMATION, IDC_CUST_MENU_SHADOWS,
                    IDC_CUST_MENU_FRAME_RESET, IDC_CUST_MENU_CONTEXT_RESET})
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    int nSelect = -1;
    if (m_bMenusToCategories) {
        CWinApp* pApp = AfxGetApp();
        std::vector<UINT> seen;
        POSITION pos = pApp != nullptr && pApp->m_pDocManager != nullptr
                           ? pApp->m_pDocManager->GetFirstDocTemplatePosition()
                           : nullptr;
        auto* pKitFrame = dynamic_cast<CKitMDIFrameWnd*>(m_pFrame);
        HMENU hCurrent = pKitFrame != nullptr && pKitFrame->GetMenuBar() != nullptr ? pKitFrame->GetMenuBar()->GetMenu() : nullptr;
        while (pos != nullptr) {
            auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->m_pDocManager->GetNextDocTemplate(pos));
            if (pTemplate == nullptr || pTemplate->m_hMenuShared == nullptr ||
                std::find(seen.begin(), seen.end(), pTemplate->GetResourceID()) != seen.end())
                continue;
            seen.push_back(pTemplate->GetResourceID());
            CString strName;
            pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
            const int nLine = static_cast<int>(
                SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
            SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETITEMDATA, static_cast<WPARAM>(nLine), reinterpret_cast<LPARAM>(pTemplate));
            if (pTemplate->m_hMenuShared == hCurrent)
                nSelect = nLine;
        }
    }
    CString strDefault;
    strDefault.LoadString(IDS_CUST_DEFAULT_MENU);
    const int nDefault = static_cast<int>(
        SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strDefault))));
    SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETITEMDATA, static_cast<WPARAM>(nDefault), 0);
    SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_SETCURSEL, static_cast<WPARAM>(nSelect >= 0 ? nSelect : nDefault), 0);
    OnFrameMenuChange();

    CString strDashes;
    strDashes.LoadString(IDS_CUST_DASHES);
    SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strDashes)));
    SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_SETCURSEL, 0, 0);
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitContextMenuManager* pManager = pWorkspace != nullptr ? pWorkspace->GetContextMenuManager() : nullptr;
    if (pManager != nullptr) {
        for (const CString& strName : pManager->GetMenuNames())
            SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
        const BOOL bAny = pManager->GetCount() > 0;
        GetDlgItem(IDC_CUST_CONTEXT_LABEL)->EnableWindow(bAny);
        GetDlgItem(IDC_CUST_MENU_CONTEXT)->EnableWindow(bAny);
    } else {
        for (int nID : {IDC_CUST_CONTEXT_LABEL, IDC_CUST_MENU_CONTEXT, IDC_CUST_CONTEXT_HINT, IDC_CUST_CONTEXT_GROUP})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CMenusPage::OnFrameMenuChange()
{
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETCURSEL, 0, 0));
    m_strDescription.Empty();
    HICON hIcon = nullptr;
    if (nSel >= 0) {
        auto* pTemplate = reinterpret_cast<CMultiDocTemplate*>(
            SendDlgItemMessage(IDC_CUST_MENU_FRAME, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
        if (pTemplate != nullptr) {
            pTemplate->GetDocString(m_strDescription, CDocTemplate::regFileTypeName);
            hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(pTemplate->GetResourceID()));
            if (hIcon == nullptr)
                hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
        } else {
            m_strDescription.LoadString(IDS_CUST_DEFAULT_MENU_DESCRIPTION);
            if (m_pFrame != nullptr)
                hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_pFrame->m_hWnd, GCLP_HICON));
        }
    }
    SetDlgItemText(IDC_CUST_MENU_DESCRIPTION, m_strDescription);
    SendDlgItemMessage(IDC_CUST_MENU_ICON, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
}

void CMenusPage::OnContextMenuChange()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitContextMenuManager* pManager = pWorkspace != nullptr ? pWorkspace->GetContextMenuManager() : nullptr;
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_GETCURSEL, 0, 0));
    if (pManager == nullptr || nSel <= 0)
        return;
    char szName[256] = "";
    if (SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_GETLBTEXTLEN, static_cast<WPARAM>(nSel), 0) < 255)
        SendDlgItemMessage(IDC_CUST_MENU_CONTEXT, CB_GETLBTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(szName));
    const UINT uiMenu = pManager->GetMenuByName(szName);
    CMenu menu;
    if (uiMenu == 0 || !menu.LoadMenu(uiMenu)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    HMENU hPopup = ::GetSubMenu(menu.m_hMenu, 0);
    if (Preview() != nullptr) {
        Preview()(hPopup);
        return;
    }
    RECT rc;
    GetDlgItem(IDC_CUST_MENU_CONTEXT)->GetWindowRect(&rc);
    // A look only: the command chosen there runs nothing.
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, 0, m_hWnd, nullptr);
}

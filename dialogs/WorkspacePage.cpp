/*
 * Lists the named workspaces stored under the application's registry key and lets the user switch
 * to one, add one or delete one. The list box is the page's only record of the names, so lookups
 * and unique names are worked out from its lines, without regard to case. SaveCurrent writes the
 * layout on screen under whatever name is current at that moment, which makes the order of saving
 * and renaming matter. Switching saves first and then loads; adding saves under the old name and
 * again under the new one. Deleting falls back to the default workspace.
 */
#include "dialogs/WorkspacePage.h"

#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitWorkspace.h"

namespace {
// May be null, so the callers test it before use.
CKitWorkspace* Workspace() { return CKitWorkspace::GetInstance(); }

// Null when there is no application object or its main window is not a frame window.
CFrameWnd* MainFrame()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? dynamic_cast<CFrameWnd*>(static_cast<CWnd*>(pApp->m_pMainWnd)) : nullptr;
}
} // namespace

CWorkspaceNameDlg::CWorkspaceNameDlg(CWnd* pParent) : CHelpDialog(IDD_CUST_WORKSPACE_NAME, pParent) {}

// A backslash separates levels of a registry path, so a name containing one would point at a key
// deeper down, and an empty name at the key that holds all workspaces. Callers check this before
// they read, write or remove anything by name.
BOOL CWorkspaceNameDlg::IsValidName(LPCSTR lpszName)
{
    return lpszName != nullptr && *lpszName != '\0' && strchr(lpszName, '\\') == nullptr;
}

void CWorkspaceNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUST_WSN_NAME, m_strName);
    // A length check applies to the field exchanged just before it, so each has to stay directly
    // behind its own DDX_Text.
    DDV_MaxChars(pDX, m_strName, 64);
    DDX_Text(pDX, IDC_CUST_WSN_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 128);
}

// Ends the dialog only when the length checks pass and the name has no backslash. An empty name is
// let through here; OnNewButton then treats it like a cancel.
void CWorkspaceNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.Find('\\') >= 0) {
        AfxMessageBox(IDS_CUST_BAD_WORKSPACE_NAME, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* pEdit = GetDlgItem(IDC_CUST_WSN_NAME))
            GotoDlgCtrl(pEdit);
        return;
    }
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CWorkspacePage, CPrefsPropertyPage)
ON_LBN_SELCHANGE(IDC_CUST_WS_LIST, &CWorkspacePage::OnSelChange)
ON_BN_CLICKED(IDC_CUST_WS_ACTIVATE, &CWorkspacePage::OnActivateButton)
ON_BN_CLICKED(IDC_CUST_WS_NEW, &CWorkspacePage::OnNewButton)
ON_BN_CLICKED(IDC_CUST_WS_DELETE, &CWorkspacePage::OnDeleteButton)
END_MESSAGE_MAP()

CWorkspacePage::CWorkspacePage() : CPrefsPropertyPage(IDD_CUST_WORKSPACE)
{
    // The first text names the workspace that cannot be deleted, the second the registry value
    // that holds a description. Both are matched against stored data, so after a change of either
    // resource text, entries stored earlier are no longer found under it.
    m_strDefaultName.LoadString(IDS_DEFAULT_PROFILE);
    m_strDescriptionValue.LoadString(IDS_CUST_DESCRIPTION_VALUE);
}

void CWorkspacePage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_WS_LIST, m_wndList);
    DDX_Text(pDX, IDC_CUST_WS_DESCRIPTION, m_strDescription);
}

// Path relative to the application's key, as the workspace object's load, save and remove calls
// take it. For a base name "Base" and a workspace "Draw" it is "Base\Draw". KeyPathOf puts the
// application's key in front for direct registry access.
CString CWorkspacePage::SectionOf(LPCSTR lpszName) const
{
    CString str;
    CKitWorkspace* pWorkspace = Workspace();
    str.Format("%s\\%s", pWorkspace != nullptr ? static_cast<LPCSTR>(pWorkspace->GetWorkspaceBaseName()) : "",
               lpszName);
    return str;
}

CString CWorkspacePage::KeyPathOf(LPCSTR lpszName) const
{
    return CKitRegistry::GetAppKeyPath() + "\\" + SectionOf(lpszName);
}

// Gives an empty text for a bad name, a key that does not open or a value that cannot be read, so
// callers need not tell these apart.
CString CWorkspacePage::ReadDescription(LPCSTR lpszName) const
{
    CKitRegistry key;
    CString strText;
    if (!CWorkspaceNameDlg::IsValidName(lpszName) || !key.Open(KeyPathOf(lpszName), FALSE) ||
        !key.ReadString(m_strDescriptionValue, strText, 1024))
        strText.Empty();
    return strText;
}

// The description sits inside the workspace's own key, which must be there already. That is why
// NewWorkspace saves the layout before it calls this.
BOOL CWorkspacePage::WriteDescription(LPCSTR lpszName, LPCSTR lpszText) const
{
    CKitRegistry key;
    return CWorkspaceNameDlg::IsValidName(lpszName) && key.OpenExisting(KeyPathOf(lpszName)) &&
           key.WriteString(m_strDescriptionValue, lpszText != nullptr ? lpszText : "");
}

std::vector<CString> CWorkspacePage::GetNames() const
{
    std::vector<CString> names;
    const int nCount = static_cast<int>(SendDlgItemMessage(IDC_CUST_WS_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char sz[1100] = "";
        // A text of up to 1099 characters fits with its terminator. A longer one is returned as an
        // empty name instead of being skipped, so positions in the vector keep matching the list
        // lines.
        if (SendDlgItemMessage(IDC_CUST_WS_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof(sz)))
            SendDlgItemMessage(IDC_CUST_WS_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        names.emplace_back(sz);
    }
    return names;
}

// Returns the list line, or -1. Case is ignored because registry key names ignore it too: "Draw"
// and "draw" would share one key.
int CWorkspacePage::FindName(LPCSTR lpszName) const
{
    const std::vector<CString> names = GetNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].CompareNoCase(lpszName) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Appends the first free number: with "Draw" and "Draw1" listed, "Draw" becomes "Draw2".
CString CWorkspacePage::MakeUniqueName(LPCSTR lpszWanted) const
{
    if (FindName(lpszWanted) < 0)
        return lpszWanted;
    for (int n = 1;; ++n) {
        CString str;
        str.Format("%s%d", lpszWanted, n);
        if (FindName(str) < 0)
            return str;
    }
}

CString CWorkspacePage::GetSelectedName() const
{
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_WS_LIST, LB_GETCURSEL, 0, 0));
    if (nSel < 0)
        return CString();
    const std::vector<CString> names = GetNames();
    return nSel < static_cast<int>(names.size()) ? names[nSel] : CString();
}

// Puts the name into the label for the current workspace and shows its description. The list
// selection is not touched.
void CWorkspacePage::ShowCurrent(LPCSTR lpszName)
{
    SetStaticText(IDC_CUST_CURRENT_NAME, lpszName);
    m_strDescription = ReadDescription(lpszName);
    SetDlgItemText(IDC_CUST_WS_DESCRIPTION, m_strDescription);
}

BOOL CWorkspacePage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    CKitWorkspace* pWorkspace = Workspace();
    const CString strCurrent = pWorkspace != nullptr ? pWorkspace->GetCurrentWorkspaceName() : m_strDefaultName;
    CKitRegistry base;
    std::vector<CString> names;
    if (pWorkspace != nullptr && base.Open(CKitRegistry::GetAppKeyPath() + "\\" + pWorkspace->GetWorkspaceBaseName(), FALSE))
        names = base.GetSubKeyNames();
    // With nothing stored yet, the list still offers the current workspace.
    if (names.empty())
        names.push_back(strCurrent);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        SendDlgItemMessage(IDC_CUST_WS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(*it)));
    // The default workspace is listed even when nothing is stored for it, because DeleteSelected
    // selects it by name afterwards.
    if (FindName(m_strDefaultName) < 0)
        SendDlgItemMessage(IDC_CUST_WS_LIST, LB_INSERTSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strDefaultName)));
    // If the current name is not listed, FindName gives -1, which clears the selection. Selecting
    // by message sends no notification, hence the direct call of OnSelChange below.
    SendDlgItemMessage(IDC_CUST_WS_LIST, LB_SETCURSEL, static_cast<WPARAM>(FindName(strCurrent)), 0);
    ShowCurrent(strCurrent);
    OnSelChange();
    return TRUE;
}

// Follows the selected line, which need not be the current workspace: the description shown is
// that of the selection, and the label with the current name stays. The default workspace, in any
// case of letters, cannot be deleted.
void CWorkspacePage::OnSelChange()
{
    const CString strName = GetSelectedName();
    const BOOL bDeletable = !strName.IsEmpty() && strName.CompareNoCase(m_strDefaultName) != 0;
    if (CWnd* pDelete = GetDlgItem(IDC_CUST_WS_DELETE))
        pDelete->EnableWindow(bDeletable);
    if (CWnd* pRename = GetDlgItem(IDC_CUST_WS_RENAME))
        pRename->EnableWindow(bDeletable);
    m_strDescription = strName.IsEmpty() ? CString() : ReadDescription(strName);
    SetDlgItemText(IDC_CUST_WS_DESCRIPTION, m_strDescription);
}

void CWorkspacePage::SaveCurrent()
{
    CKitWorkspace* pWorkspace = Workspace();
    if (pWorkspace != nullptr)
        pWorkspace->SaveState(MainFrame(), SectionOf(pWorkspace->GetCurrentWorkspaceName()));
}

// Does not save the layout on screen; a caller that wants to keep it calls SaveCurrent first. On
// failure the previous name is back in place and FALSE is returned.
BOOL CWorkspacePage::Activate(LPCSTR lpszName)
{
    CKitWorkspace* pWorkspace = Workspace();
    if (pWorkspace == nullptr || !CWorkspaceNameDlg::IsValidName(lpszName))
        return FALSE;
    const CString strPrevious = pWorkspace->GetCurrentWorkspaceName();
    pWorkspace->SetCurrentWorkspaceName(lpszName);
    if (!pWorkspace->LoadWorkspaceProfile(SectionOf(lpszName))) {
        // Nothing was loaded: the workspace on screen is still the old one,
        // and that is where its state goes at the end.
        pWorkspace->SetCurrentWorkspaceName(strPrevious);
        return FALSE;
    }
    ShowCurrent(lpszName);
    return TRUE;
}

void CWorkspacePage::OnActivateButton()
{
    CWaitCursor wait;
    // Must come before Activate, which replaces the layout and the current name.
    SaveCurrent();
    const CString strName = GetSelectedName();
    if (!strName.IsEmpty())
        Activate(strName);
}

BOOL CWorkspacePage::NewWorkspace(LPCSTR lpszName, LPCSTR lpszDescription)
{
    CKitWorkspace* pWorkspace = Workspace();
    if (pWorkspace == nullptr || !CWorkspaceNameDlg::IsValidName(lpszName))
        return FALSE;
    CWaitCursor wait;
    // The layout on screen goes to the workspace being left, and becomes
    // the new one's.
    SaveCurrent();
    // May differ from the name asked for, so everything below uses this one.
    const CString strName = MakeUniqueName(lpszName);
    pWorkspace->SetCurrentWorkspaceName(strName);
    const int nLine = static_cast<int>(
        SendDlgItemMessage(IDC_CUST_WS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName))));
    SendDlgItemMessage(IDC_CUST_WS_LIST, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    // This second save, now under the new name, is what creates the stored workspace.
    SaveCurrent();
    WriteDescription(strName, lpszDescription);
    ShowCurrent(strName);
    OnSelChange();
    return TRUE;
}

void CWorkspacePage::OnNewButton()
{
    CWorkspaceNameDlg dlg(this);
    if (dlg.DoModal() != IDOK || dlg.m_strName.IsEmpty())
        return;
    NewWorkspace(dlg.m_strName, dlg.m_strDescription);
}

// Returns FALSE and changes nothing when no line is selected or the default workspace is.
// Otherwise the line and its stored section go and the default workspace is activated, whether or
// not the deleted one was current.
BOOL CWorkspacePage::DeleteSelected()
{
    CKitWorkspace* pWorkspace = Workspace();
    const CString strName = GetSelectedName();
    const int nLine = FindName(strName);
    if (pWorkspace == nullptr || strName.IsEmpty() || nLine < 0 || strName.CompareNoCase(m_strDefaultName) == 0)
        return FALSE;
    CWaitCursor wait;
    SendDlgItemMessage(IDC_CUST_WS_LIST, LB_DELETESTRING, static_cast<WPARAM>(nLine), 0);
    // An invalid name only loses its list line, since its section path would lead to some other
    // key.
    if (CWorkspaceNameDlg::IsValidName(strName))
        pWorkspace->RemoveSection(SectionOf(strName));
    // Has to be read before Activate, which changes the current name when it succeeds.
    const BOOL bWasCurrent = pWorkspace->GetCurrentWorkspaceName().CompareNoCase(strName) == 0;
    SendDlgItemMessage(IDC_CUST_WS_LIST, LB_SETCURSEL, static_cast<WPARAM>(FindName(m_strDefaultName)), 0);
    // If the default cannot be loaded and another workspace was deleted, the current one simply
    // stays. For example, with "A" current and "B" deleted, "A" remains current.
    if (!Activate(m_strDefaultName) && bWasCurrent) {
        // Nothing stored for "_Default" yet and the workspace on screen is
        // gone: the layout stays and is kept under that name from now on.
        pWorkspace->SetCurrentWorkspaceName(m_strDefaultName);
        ShowCurrent(m_strDefaultName);
    }
    OnSelChange();
    return TRUE;
}

void CWorkspacePage::OnDeleteButton() { DeleteSelected(); }

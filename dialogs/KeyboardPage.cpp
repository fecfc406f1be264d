/*
 * Edits shortcut key tables through a working copy, m_entries. Choosing a table loads the copy,
 * choosing a category lists its commands, choosing a command lists the copy's entries for it, and
 * choosing a key line sets the index that Remove uses. Each of these handlers ends by refreshing
 * what depends on it, so code that sets a selection itself must call the matching handler
 * afterwards. Assign and Remove change the copy first and then pass it whole to the keyboard
 * manager through Install.
 */
#include "dialogs/KeyboardPage.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/DataExchange.h"
#include "framework/DocManager.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/MultiDocTemplate.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CKeyboardPage, CPrefsPropertyPage)
ON_CBN_SELCHANGE(IDC_CUST_KB_TABLE, &CKeyboardPage::OnTableChange)
ON_CBN_SELCHANGE(IDC_CUST_CATEGORIES, &CKeyboardPage::OnCategoryChange)
ON_LBN_SELCHANGE(IDC_CUST_KB_COMMANDS, &CKeyboardPage::OnCommandChange)
ON_LBN_SELCHANGE(IDC_CUST_KB_KEYS, &CKeyboardPage::OnKeyChange)
ON_EN_CHANGE(IDC_CUST_KB_NEW_KEY, &CKeyboardPage::OnCapturedKeyChange)
ON_BN_CLICKED(IDC_CUST_KB_ASSIGN, &CKeyboardPage::OnAssign)
ON_BN_CLICKED(IDC_CUST_KB_REMOVE, &CKeyboardPage::OnRemove)
ON_BN_CLICKED(IDC_CUST_KB_RESET_ALL, &CKeyboardPage::OnResetAll)
END_MESSAGE_MAP()

namespace {
// Null while there is no workspace; callers test the result and then leave the tables alone.
CKitKeyboardManager* KeyboardManager()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    return pWorkspace != nullptr ? pWorkspace->GetKeyboardManager() : nullptr;
}

// The bits of fVirt that make two shortcuts the same key. Others, such as FNOINVERT, are masked
// out of the comparison.
const BYTE kKeyFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;
} // namespace

CKeyboardPage::CKeyboardPage(CFrameWnd* pFrame, BOOL bMenusToCategories)
    : CPrefsPropertyPage(IDD_CUST_KEYBOARD), m_pFrame(pFrame), m_bMenusToCategories(bMenusToCategories)
{
}

// Null when the page sits in a sheet of another type, so callers have to test it.
CCustomizeSheet* CKeyboardPage::GetCustomizeSheet() const { return dynamic_cast<CCustomizeSheet*>(GetSheet()); }

void CKeyboardPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_KB_COMMANDS, m_wndCommands);
    DDX_Control(pDX, IDC_CUST_KB_KEYS, m_wndKeys);
    DDX_Control(pDX, IDC_CUST_KB_TABLE, m_wndTables);
    DDX_Control(pDX, IDC_CUST_CATEGORIES, m_wndCategories);
    DDX_Control(pDX, IDC_CUST_KB_ASSIGN, m_wndAssign);
    DDX_Control(pDX, IDC_CUST_KB_REMOVE, m_wndRemove);
    DDX_Control(pDX, IDC_CUST_KB_RESET_ALL, m_wndResetAll);
    DDX_Text(pDX, IDC_CUST_MENU_DESCRIPTION_KB, m_strDescription);
    DDX_Text(pDX, IDC_CUST_KB_ASSIGNED, m_strAssignedTo);
}

BOOL CKeyboardPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    if (CCustomizeSheet* pSheet = GetCustomizeSheet())
        pSheet->FillCategoryCombo(GetDlgItem(IDC_CUST_CATEGORIES)->m_hWnd, FALSE);
    SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_SETCURSEL, 0, 0);
    m_keyField.SubclassWindow(GetDlgItem(IDC_CUST_KB_NEW_KEY)->m_hWnd);
    if (m_bMenusToCategories)
        CCustomizeSheet::AddDocTemplateLines(GetDlgItem(IDC_CUST_KB_TABLE)->m_hWnd, FALSE);
    // The default table's line carries item data 0, which OnTableChange reads as a null template
    // and so takes the frame's own table. It is selected at once, ahead of the document kinds.
    if (m_pFrame != nullptr && m_pFrame->m_hAccelTable != nullptr) {
        CString strDefault;
        strDefault.LoadString(IDS_CUST_DEFAULT_TABLE);
        const int nLine = static_cast<int>(
            SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strDefault))));
        SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_SETITEMDATA, static_cast<WPARAM>(nLine), 0);
        SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    }
    // Reached without a selection when the frame has no table: the first document kind is taken
    // instead. If the combo is empty, the selection stays at none and OnTableChange leaves an
    // empty copy.
    if (SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_GETCURSEL, 0, 0) < 0)
        SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_SETCURSEL, 0, 0);
    // The table comes first, so that m_entries is loaded when OnCategoryChange selects the first
    // command and lists its keys.
    OnTableChange();
    OnCategoryChange();
    return TRUE;
}

// Replaces the working copy with the chosen table's entries. No edits are lost by this, since
// Assign and Remove install theirs at once.
void CKeyboardPage::OnTableChange()
{
    // Cleared before the selection is read, so that without one the page works on an empty copy
    // and not on the previous table.
    m_entries.clear();
    m_pTemplate = nullptr;
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_GETCURSEL, 0, 0));
    HICON hIcon = nullptr;
    if (nSel >= 0) {
        m_pTemplate = reinterpret_cast<CMultiDocTemplate*>(
            SendDlgItemMessage(IDC_CUST_KB_TABLE, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
        HACCEL hAccel = nullptr;
        if (m_pTemplate != nullptr) {
            hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_pTemplate->GetResourceID()));
            hAccel = m_pTemplate->m_hAccelTable;
        } else if (m_pFrame != nullptr) {
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_pFrame->m_hWnd, GCLP_HICON));
            hAccel = m_pFrame->m_hAccelTable;
        }
        m_entries = CKitKeyboardManager::CopyTable(hAccel);
    }
    // A table whose template or window class yields no icon gets the standard application icon;
    // with no table selected the icon is removed.
    if (nSel >= 0 && hIcon == nullptr)
        hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    SendDlgItemMessage(IDC_CUST_KB_ICON, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    // The key lines hold indices into the old copy, so they are rebuilt from the new one.
    OnCommandChange();
}

void CKeyboardPage::OnCategoryChange()
{
    CCustomizeSheet* pSheet = GetCustomizeSheet();
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_GETCURSEL, 0, 0));
    if (pSheet == nullptr || nSel < 0)
        return;
    char szName[256] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. A name of 255 characters
    // or more is not read and szName stays empty.
    if (SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_GETLBTEXTLEN, static_cast<WPARAM>(nSel), 0) < 255)
        SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_GETLBTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(szName));
    auto* pList = reinterpret_cast<const CCustomizeEntryList*>(
        SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_RESETCONTENT, 0, 0);
    const BOOL bAll = pSheet->GetAllCommandsName() == szName;
    if (pList != nullptr) {
        for (const auto& pEntry : *pList) {
            if (pEntry->nID == 0 || pEntry->nID == static_cast<UINT>(-1))
                continue;
            const CString strLine = pSheet->GetLineText(*pEntry, *pList, bAll);
            const int nLine = static_cast<int>(
                SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strLine))));
            // The line keeps a pointer to its entry, so the command is found again whatever order
            // the list box puts its lines in. The category's list must therefore outlive these
            // lines and m_pSelectedCommand.
            SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_SETITEMDATA, static_cast<WPARAM>(nLine),
                               reinterpret_cast<LPARAM>(pEntry.get()));
        }
    }
    // Stays disabled if the category has no commands; otherwise OnCommandChange enables it again
    // for the first one.
    GetDlgItem(IDC_CUST_KB_NEW_KEY)->EnableWindow(FALSE);
    SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_SETCURSEL, 0, 0);
    OnCommandChange();
}

// Shows the selected command's prompt and its keys in the current copy. It serves as the common
// refresh after a change of table, category or entries.
void CKeyboardPage::OnCommandChange()
{
    m_strDescription.Empty();
    SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_RESETCONTENT, 0, 0);
    // Run on the emptied list, this resets m_nSelectedKey to -1 and disables Remove before the
    // early return below can be taken.
    OnKeyChange();
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_GETCURSEL, 0, 0));
    m_pSelectedCommand = nSel >= 0 ? reinterpret_cast<const CCustomizeEntry*>(SendDlgItemMessage(
                                         IDC_CUST_KB_COMMANDS, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0))
                                   : nullptr;
    if (m_pSelectedCommand == nullptr) {
        GetDlgItem(IDC_CUST_KB_NEW_KEY)->EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    if (m_pFrame != nullptr)
        m_pFrame->GetMessageString(m_pSelectedCommand->nID, m_strDescription);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].cmd != m_pSelectedCommand->nID)
            continue;
        const CString strKey = CKitKeyboardManager::FormatKey(m_entries[i]);
        const int nLine = static_cast<int>(
            SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strKey))));
        // The index into m_entries goes with the line. If entries 3 and 7 belong to the command,
        // choosing the line with 7 makes m_nSelectedKey 7.
        SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_SETITEMDATA, static_cast<WPARAM>(nLine), static_cast<LPARAM>(i));
    }
    GetDlgItem(IDC_CUST_KB_NEW_KEY)->EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CKeyboardPage::OnKeyChange()
{
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_GETCURSEL, 0, 0));
    m_nSelectedKey =
        nSel >= 0 ? static_cast<int>(SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0))
                  : -1;
    // An index past the end of the copy counts as no selection, which also keeps Remove disabled.
    if (m_nSelectedKey >= static_cast<int>(m_entries.size()))
        m_nSelectedKey = -1;
    GetDlgItem(IDC_CUST_KB_REMOVE)->EnableWindow(m_nSelectedKey >= 0);
}

// Turns the capture field's value into an accelerator entry. The low byte is the virtual key and
// the next byte holds HOTKEYF_ bits, whose values differ from the accelerator flags and so are
// translated one by one. Ctrl+S arrives as 0x0253 and gives key 0x53 with FVIRTKEY and FCONTROL.
// The command stays 0 for Assign to fill in, and entry is untouched when the result is FALSE.
BOOL CKeyboardPage::IsKeyCaptured(ACCEL& entry) const
{
    const DWORD dwHotKey = static_cast<DWORD>(SendDlgItemMessage(IDC_CUST_KB_NEW_KEY, HKM_GETHOTKEY, 0, 0));
    const WORD wKey = LOBYTE(LOWORD(dwHotKey));
    const BYTE bMods = HIBYTE(LOWORD(dwHotKey));
    // Modifiers without a key do not make a shortcut.
    if (wKey == 0)
        return FALSE;
    entry = ACCEL{};
    entry.fVirt = FVIRTKEY;
    if (bMods & HOTKEYF_SHIFT)
        entry.fVirt |= FSHIFT;
    if (bMods & HOTKEYF_CONTROL)
        entry.fVirt |= FCONTROL;
    if (bMods & HOTKEYF_ALT)
        entry.fVirt |= FALT;
    entry.key = wKey;
    return TRUE;
}

void CKeyboardPage::SetCapturedKey(WORD wKey, BYTE bFlags)
{
    BYTE bMods = 0;
    if (bFlags & FSHIFT)
        bMods |= HOTKEYF_SHIFT;
    if (bFlags & FCONTROL)
        bMods |= HOTKEYF_CONTROL;
    if (bFlags & FALT)
        bMods |= HOTKEYF_ALT;
    SendDlgItemMessage(IDC_CUST_KB_NEW_KEY, HKM_SETHOTKEY, MAKEWORD(wKey, bMods), 0);
    // Called directly, so that the assignment text and the Assign button match the new key on
    // return.
    OnCapturedKeyChange();
}

// Starts from the state for no key: no text, label hidden, Assign disabled. Assign is then enabled
// only if the key is free in this table and a command is selected, so a key in use has to be
// removed from its command first.
void CKeyboardPage::OnCapturedKeyChange()
{
    m_strAssignedTo.Empty();
    GetDlgItem(IDC_CUST_KB_ASSIGNED_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CUST_KB_ASSIGN)->EnableWindow(FALSE);
    ACCEL captured;
    if (IsKeyCaptured(captured)) {
        const ACCEL* pFound = nullptr;
        for (const ACCEL& entry : m_entries) {
            // FVIRTKEY is part of the comparison, so an entry stored as a character code does not
            // match a captured virtual key.
            if (entry.key == captured.key && (entry.fVirt & kKeyFlags) == (captured.fVirt & kKeyFlags)) {
                pFound = &entry;
                break;
            }
        }
        if (pFound != nullptr) {
            CCustomizeSheet* pSheet = GetCustomizeSheet();
            LPCSTR lpszText = pSheet != nullptr ? pSheet->GetCommandText(pFound->cmd) : nullptr;
            // The key is taken but its command has no text to show; the marks still tell it apart
            // from a free key.
            m_strAssignedTo = lpszText != nullptr ? lpszText : "????";
        } else {
            m_strAssignedTo.LoadString(IDS_CUST_UNASSIGNED);
            GetDlgItem(IDC_CUST_KB_ASSIGN)->EnableWindow(m_pSelectedCommand != nullptr);
        }
        GetDlgItem(IDC_CUST_KB_ASSIGNED_LABEL)->ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Hands over the complete copy, not the single change. A null m_pTemplate stands for the frame's
// default table.
void CKeyboardPage::Install()
{
    if (CKitKeyboardManager* pManager = KeyboardManager())
        pManager->UpdateAcceleratorTable(m_pTemplate, m_entries.data(), static_cast<int>(m_entries.size()));
}

BOOL CKeyboardPage::Assign()
{
    ACCEL captured;
    // The button's state doubles as the test for a key already in use, as OnCapturedKeyChange
    // leaves it disabled then. Callers that do not go through the button are held to the same
    // rule.
    if (m_pSelectedCommand == nullptr || !IsKeyCaptured(captured) || !GetDlgItem(IDC_CUST_KB_ASSIGN)->IsWindowEnabled())
        return FALSE;
    captured.cmd = static_cast<WORD>(m_pSelectedCommand->nID);
    m_entries.push_back(captured);
    Install();
    const CString strKey = CKitKeyboardManager::FormatKey(captured);
    const int nLine = static_cast<int>(
        SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strKey))));
    // The new entry is the last one, and appending leaves the other lines' indices valid, so the
    // key list need not be rebuilt.
    SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_SETITEMDATA, static_cast<WPARAM>(nLine),
                       static_cast<LPARAM>(m_entries.size() - 1));
    SendDlgItemMessage(IDC_CUST_KB_NEW_KEY, HKM_SETHOTKEY, 0, 0);
    // With the field emptied, this hides the assignment text and disables Assign until another key
    // is typed.
    OnCapturedKeyChange();
    return TRUE;
}

void CKeyboardPage::OnAssign()
{
    if (Assign())
        GotoDlgCtrl(GetDlgItem(IDC_CUST_KB_COMMANDS));
}

BOOL CKeyboardPage::Remove()
{
    if (m_nSelectedKey < 0 || m_nSelectedKey >= static_cast<int>(m_entries.size()))
        return FALSE;
    m_entries.erase(m_entries.begin() + m_nSelectedKey);
    m_nSelectedKey = -1;
    Install();
    // Erasing moves the later entries down by one: with entry 3 gone, entry 7 is entry 6. The key
    // lines are rebuilt to carry the new indices.
    OnCommandChange();
    return TRUE;
}

void CKeyboardPage::OnRemove()
{
    if (Remove())
        GotoDlgCtrl(GetDlgItem(IDC_CUST_KB_COMMANDS));
}

void CKeyboardPage::OnResetAll()
{
    if (AfxMessageBox(IDS_CUST_RESET_KEYBOARD, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (CKitKeyboardManager* pManager = KeyboardManager())
        pManager->ResetAll();
    if (m_pFrame != nullptr)
        m_pFrame->SendMessage(0x810A, 0, 0);
    // Must follow the reset: the working copy still holds the old entries, and the next Install
    // would bring them back.
    OnTableChange();
}

// Acts like a choice made by hand, including the refresh of commands and keys. An unknown name
// returns FALSE and changes nothing.
BOOL CKeyboardPage::SelectCategory(LPCSTR lpszName)
{
    const int nLine = static_cast<int>(SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lpszName)));
    if (nLine < 0)
        return FALSE;
    SendDlgItemMessage(IDC_CUST_CATEGORIES, CB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    OnCategoryChange();
    return TRUE;
}

BOOL CKeyboardPage::SelectCommand(LPCSTR lpszText)
{
    const int nLine = static_cast<int>(SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_FINDSTRINGEXACT,
                                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lpszText)));
    if (nLine < 0)
        return FALSE;
    SendDlgItemMessage(IDC_CUST_KB_COMMANDS, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    OnCommandChange();
    return TRUE;
}

BOOL CKeyboardPage::SelectKeyLine(int nLine)
{
    // LB_SETCURSEL returns an error for -1 even though it clears the selection as asked, so a
    // negative result counts as failure only for a real line number.
    if (SendDlgItemMessage(IDC_CUST_KB_KEYS, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0) < 0 && nLine >= 0)
        return FALSE;
    OnKeyChange();
    return TRUE;
}

/*
 * Shows the catalogue's categories and the commands of the chosen one, and describes the selected
 * command. The sheet owns the entries and this page borrows them: a category line's item data is
 * its entry list, a command line's item data is one entry. A choice in the category list goes
 * through OnCategoryChange, which rebuilds the command list and drops the selected entry; a choice
 * in the command list goes through OnCommandChange, which sets that entry and its description.
 * SelectCategory and SelectCommand take the same two paths from code.
 */
#include "dialogs/CommandsPage.h"

#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/WaitCursor.h"
#include "resources/res_dialogs_customize.h"

UINT CCustomizeCommandsList::GetLineCommand(int nIndex) const
{
    // For a bad index GetItemData gives LB_ERR, which is not null as a pointer, so both values are
    // ruled out before the entry is read; the result is then 0.
    auto* pEntry = reinterpret_cast<const CCustomizeEntry*>(GetItemData(nIndex));
    return pEntry != nullptr && GetItemData(nIndex) != static_cast<DWORD_PTR>(LB_ERR) ? pEntry->nID : 0;
}

const CKitToolbarButton* CCustomizeCommandsList::GetLineButton(int nIndex) const
{
    // Same double test as in GetLineCommand. The result is also null for an entry that holds no
    // button, and the entry keeps ownership of the button it returns.
    auto* pEntry = reinterpret_cast<const CCustomizeEntry*>(GetItemData(nIndex));
    return pEntry != nullptr && GetItemData(nIndex) != static_cast<DWORD_PTR>(LB_ERR) ? pEntry->pButton.get() : nullptr;
}

BEGIN_MESSAGE_MAP(CCommandsPage, CPrefsPropertyPage)
ON_LBN_SELCHANGE(IDC_CUST_CATEGORIES, &CCommandsPage::OnCategoryChange)
ON_LBN_SELCHANGE(IDC_CUST_COMMANDS, &CCommandsPage::OnCommandChange)
END_MESSAGE_MAP()

CCommandsPage::CCommandsPage() : CPrefsPropertyPage(IDD_CUST_COMMANDS) {}

CCustomizeSheet* CCommandsPage::GetCustomizeSheet() const { return dynamic_cast<CCustomizeSheet*>(GetSheet()); }

void CCommandsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_CATEGORIES, m_wndCategories);
    DDX_Control(pDX, IDC_CUST_COMMANDS, m_wndCommands);
    DDX_Text(pDX, IDC_CUST_DESCRIPTION, m_strDescription);
}

BOOL CCommandsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    if (CCustomizeSheet* pSheet = GetCustomizeSheet())
        pSheet->FillCategoryList(GetDlgItem(IDC_CUST_CATEGORIES)->m_hWnd, TRUE);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the command list has to be filled by a direct call.
    SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_SETCURSEL, 0, 0);
    OnCategoryChange();
    return TRUE;
}

BOOL CCommandsPage::SelectCategory(LPCSTR lpszName)
{
    // The start index -1 searches the list from its top. The match covers the whole text but
    // ignores case.
    const int nLine = static_cast<int>(
        SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(lpszName)));
    if (nLine < 0)
        return FALSE;
    SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    OnCategoryChange();
    return TRUE;
}

BOOL CCommandsPage::SelectCommand(LPCSTR lpszText)
{
    const int nLine = m_wndCommands.FindStringExact(-1, lpszText);
    if (nLine < 0)
        return FALSE;
    m_wndCommands.SetCurSel(nLine);
    OnCommandChange();
    return TRUE;
}

void CCommandsPage::OnCategoryChange()
{
    CWaitCursor wait;
    CCustomizeSheet* pSheet = GetCustomizeSheet();
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_GETCURSEL, 0, 0));
    if (pSheet == nullptr || nSel < 0)
        return;
    // Longer names are not fetched: at most 254 characters plus the terminator go into the buffer.
    char szName[256] = "";
    if (SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_GETTEXTLEN, static_cast<WPARAM>(nSel), 0) < 255)
        SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_GETTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(szName));
    auto* pList = reinterpret_cast<const CCustomizeEntryList*>(
        SendDlgItemMessage(IDC_CUST_CATEGORIES, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    m_wndCommands.SetRedraw(FALSE);
    m_wndCommands.ResetContent();
    m_strDescription.Empty();
    m_pSelected = nullptr;
    const BOOL bAll = pSheet->GetAllCommandsName() == szName;
    if (pList != nullptr) {
        for (const auto& pEntry : *pList) {
            const CString strLine = pSheet->GetLineText(*pEntry, *pList, bAll);
            // InsertString appends at -1, so a normal category keeps the order of the catalogue.
            int nAt = -1;
            if (bAll) {
                // Sorted byte-wise; an equal text goes after the others.
                for (int i = 0; i < m_wndCommands.GetCount(); ++i) {
                    CString strOther;
                    m_wndCommands.GetText(i, strOther);
                    // Upper case sorts before lower case here: "Zoom" goes above "align", as 'Z'
                    // is 90 and 'a' is 97.
                    if (strcmp(strOther, strLine) > 0) {
                        nAt = i;
                        break;
                    }
                }
            }
            const int nLine = m_wndCommands.InsertString(nAt, strLine);
            // GetLineCommand and GetLineButton read this pointer back, so the entry must outlive
            // the line.
            if (nLine >= 0)
                m_wndCommands.SetItemDataPtr(nLine, pEntry.get());
        }
    }
    m_wndCommands.SetRedraw(TRUE);
    m_wndCommands.Invalidate();
    SetDlgItemText(IDC_CUST_DESCRIPTION, m_strDescription);
}

void CCommandsPage::OnCommandChange()
{
    const int nSel = m_wndCommands.GetCurSel();
    m_pSelected = nSel >= 0 ? static_cast<const CCustomizeEntry*>(m_wndCommands.GetItemDataPtr(nSel)) : nullptr;
    m_strDescription.Empty();
    if (m_pSelected != nullptr) {
        // An entry with ID 0, such as the new menu, has no command string and is described by its
        // own text. A popup (-1) gets an empty description.
        if (m_pSelected->nID == 0) {
            m_strDescription = m_pSelected->strText;
        } else if (m_pSelected->nID != static_cast<UINT>(-1)) {
            CCustomizeSheet* pSheet = GetCustomizeSheet();
            if (pSheet != nullptr && pSheet->GetFrame() != nullptr)
                pSheet->GetFrame()->GetMessageString(m_pSelected->nID, m_strDescription);
        }
    }
    SetDlgItemText(IDC_CUST_DESCRIPTION, m_strDescription);
}

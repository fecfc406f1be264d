/*
 * Edits the list of user tools: the command, arguments and initial directory of the selected tool.
 * The list box reports its events to the page, which passes them on to the tools manager, so that
 * lines and tools stay in the same order. Selecting a line loads the tool into the edit boxes, and
 * typing writes back at once. m_bFilling separates the two directions.
 */
#include "dialogs/ToolsPage.h"

#include "dialogs/CustomizeSheet.h"
#include "framework/DataExchange.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CToolsPage, CPrefsPropertyPage)
ON_BN_CLICKED(IDC_CUST_TOOLS_BROWSE, &CToolsPage::OnBrowse)
ON_EN_UPDATE(IDC_CUST_TOOLS_COMMAND, &CToolsPage::OnEditChange)
ON_EN_UPDATE(IDC_CUST_TOOLS_ARGUMENTS, &CToolsPage::OnEditChange)
ON_EN_UPDATE(IDC_CUST_TOOLS_INITDIR, &CToolsPage::OnEditChange)
END_MESSAGE_MAP()

namespace {
// Null when there is no workspace, so callers check the result before using it.
CKitUserToolsManager* Tools()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    return pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
}
} // namespace

void CToolsList::OnSelectionChanged() { m_page.OnSelChange(); }
void CToolsList::OnAfterAddItem(int nItem) { m_page.OnToolAdded(nItem); }
BOOL CToolsList::OnBeforeRemoveItem(int nItem) { return m_page.OnToolRemoving(nItem); }
void CToolsList::OnAfterRenameItem(int nItem) { m_page.OnToolRenamed(nItem); }
void CToolsList::OnAfterMoveItemUp(int nItem) { m_page.OnToolMoved(nItem, TRUE); }
void CToolsList::OnAfterMoveItemDown(int nItem) { m_page.OnToolMoved(nItem, FALSE); }

CToolsPage::CToolsPage() : CPrefsPropertyPage(IDD_CUST_TOOLS), m_list(*this) {}

void CToolsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_TOOLS_COMMAND, m_commandEdit);
    DDX_Control(pDX, IDC_CUST_TOOLS_ARGUMENTS, m_argumentsEdit);
    DDX_Control(pDX, IDC_CUST_TOOLS_INITDIR, m_initialDirectoryEdit);
    DDX_Text(pDX, IDC_CUST_TOOLS_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_CUST_TOOLS_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_CUST_TOOLS_INITDIR, m_strInitialDirectory);
}

// The line's item data is a pointer borrowed from the manager, which owns the tool. A negative
// line, meaning no selection, gives null.
CKitUserTool* CToolsPage::ToolOfLine(int nLine) const
{
    return nLine >= 0 ? reinterpret_cast<CKitUserTool*>(m_list.GetItemData(nLine)) : nullptr;
}

BOOL CToolsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    // The list takes the place of the "Menu contents" label, with its
    // four buttons.
    if (m_list.ReplacePlaceholder(this, IDC_CUST_TOOLS_LIST)) {
        const UINT ids[CKitEditListBox::ButtonCount] = {IDS_CUST_NEW_TOOL, IDS_CUST_TOOL_DELETE, IDS_CUST_TOOL_UP,
                                                         IDS_CUST_TOOL_DOWN};
        // Keeps the loaded strings alive, since texts only points into them until
        // SetStandardButtons is called.
        CString captions[CKitEditListBox::ButtonCount];
        LPCSTR texts[CKitEditListBox::ButtonCount];
        for (int i = 0; i < CKitEditListBox::ButtonCount; ++i) {
            captions[i].LoadString(ids[i]);
            texts[i] = captions[i];
        }
        m_list.SetStandardButtons(texts);
    }
    if (auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet()))
        pSheet->OnInitToolsPage();
    // The list keeps the tools' order.
    if (CKitUserToolsManager* pTools = Tools())
        for (const auto& pTool : pTools->GetUserTools())
            m_list.AddItem(pTool->m_strLabel, reinterpret_cast<DWORD_PTR>(pTool.get()));
    EnableControls();
    return TRUE;
}

// Returning FALSE keeps the user on this page while the sheet finds a tool invalid. Without a
// sheet or a manager there is nothing to check and the page may be left.
BOOL CToolsPage::OnKillActive()
{
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    CKitUserToolsManager* pTools = Tools();
    return pSheet == nullptr || pTools == nullptr || pSheet->CheckToolsValidity(*pTools);
}

void CToolsPage::EnableControls()
{
    const BOOL bSelected = m_pSelected != nullptr;
    for (int nID : {IDC_CUST_TOOLS_COMMAND, IDC_CUST_TOOLS_ARGUMENTS, IDC_CUST_TOOLS_INITDIR, IDC_CUST_TOOLS_BROWSE,
                    IDC_CUST_TOOLS_ARGS_MENU, IDC_CUST_TOOLS_INITDIR_MENU})
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bSelected);
}

void CToolsPage::SelectLine(int nLine)
{
    m_list.SelectItem(nLine);
    OnSelChange();
}

void CToolsPage::OnSelChange()
{
    // The order matters: the sheet hears of the old tool while it is still selected, then the
    // members and boxes change, and only then does it hear of the new one.
    CKitUserTool* pNext = ToolOfLine(m_list.GetSelItem());
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    if (pSheet != nullptr)
        pSheet->OnBeforeChangeTool(m_pSelected);
    m_pSelected = pNext;
    if (m_pSelected != nullptr) {
        m_strCommand = m_pSelected->GetCommand();
        m_strArguments = m_pSelected->m_strArguments;
        m_strInitialDirectory = m_pSelected->m_strInitialDirectory;
    } else {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
    }
    // Filling the boxes sends EN_UPDATE for them. Without the flag, StoreEdits would run after the
    // command box is filled and write the arguments still showing from the previous tool into the
    // new one.
    m_bFilling = TRUE;
    UpdateData(FALSE);
    m_bFilling = FALSE;
    EnableControls();
    if (pSheet != nullptr)
        pSheet->OnAfterChangeTool(m_pSelected);
}

void CToolsPage::OnToolAdded(int nLine)
{
    CKitUserToolsManager* pTools = Tools();
    CKitUserTool* pTool = nullptr;
    // At the limit no tool is created: with a maximum of 10 and 10 tools present, the next is
    // refused. A null result from CreateNewTool is treated the same way below, but without a
    // message.
    if (pTools != nullptr && pTools->GetCount() >= pTools->GetMaxTools()) {
        CString strFormat, strText;
        strFormat.LoadString(IDS_CUST_TOOL_LIMIT);
        strText.Format(strFormat, pTools->GetMaxTools());
        AfxMessageBox(strText, MB_OK);
    } else if (pTools != nullptr) {
        pTool = pTools->CreateNewTool();
    }
    if (pTool == nullptr) {
        // The new line goes again.
        m_list.RemoveItem(nLine);
        OnSelChange();
        return;
    }
    pTool->m_strLabel = m_list.GetItemText(nLine);
    // From here on the line leads to its tool. OnSelChange follows so that the page picks it up if
    // the line is selected.
    m_list.SetItemData(nLine, reinterpret_cast<DWORD_PTR>(pTool));
    OnSelChange();
}

BOOL CToolsPage::OnToolRemoving(int nLine)
{
    CKitUserTool* pTool = ToolOfLine(nLine);
    // Cleared before the tool is removed, so that the next OnSelChange does not pass a removed
    // tool to the sheet.
    if (pTool == m_pSelected)
        m_pSelected = nullptr;
    if (CKitUserToolsManager* pTools = Tools(); pTools != nullptr && pTool != nullptr)
        pTools->RemoveTool(pTool);
    return TRUE;
}

void CToolsPage::OnToolRenamed(int nLine)
{
    if (CKitUserTool* pTool = ToolOfLine(nLine))
        pTool->m_strLabel = m_list.GetItemText(nLine);
}

// Repeats the list's move in the manager, whose order OnInitDialog uses to fill the list the next
// time.
void CToolsPage::OnToolMoved(int nLine, BOOL bUp)
{
    CKitUserToolsManager* pTools = Tools();
    CKitUserTool* pTool = ToolOfLine(nLine);
    if (pTools != nullptr && pTool != nullptr) {
        if (bUp)
            pTools->MoveToolUp(pTool);
        else
            pTools->MoveToolDown(pTool);
    }
}

// Copies the boxes into the selected tool. It runs on each edit, so changes take effect without
// waiting for OK. Nothing happens while the page fills the boxes itself or has no window.
void CToolsPage::StoreEdits()
{
    if (m_bFilling || m_hWnd == nullptr)
        return;
    UpdateData(TRUE);
    if (m_pSelected == nullptr) {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        return;
    }
    // SetCommand is called only for a real change, so typing in the other boxes does not set the
    // same command again.
    if (m_pSelected->GetCommand() != m_strCommand)
        m_pSelected->SetCommand(m_strCommand);
    m_pSelected->m_strArguments = m_strArguments;
    m_pSelected->m_strInitialDirectory = m_strInitialDirectory;
}

void CToolsPage::OnEditChange() { StoreEdits(); }

void CToolsPage::OnBrowse()
{
    CKitUserToolsManager* pTools = Tools();
    if (pTools == nullptr || m_pSelected == nullptr)
        return;
    CString strFilter;
    strFilter.LoadString(IDS_CUST_TOOL_FILTER);
    CFileDialog dlg(TRUE, pTools->m_strDefExt, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, strFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strCommand = dlg.GetPathName();
    // The box must be set before StoreEdits, which reads the boxes back and would otherwise
    // replace the chosen path with the old text.
    SetDlgItemText(IDC_CUST_TOOLS_COMMAND, m_strCommand);
    StoreEdits();
}

void CToolsPage::OnOK()
{
    // Stores the boxes once more before the base class closes the page.
    StoreEdits();
    CPrefsPropertyPage::OnOK();
}

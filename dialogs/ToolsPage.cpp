#include "dialogs/ToolsPage.h"

#include "dialogs/CustomizeSheet.h"
#include "framework/DataExchange.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CToolsPage, CPrefsPropertyPage)
ON_LBN_SELCHANGE(IDC_CUST_TOOLS_LIST, &CToolsPage::OnSelChange)
ON_BN_CLICKED(IDC_CUST_TOOLS_NEW, &CToolsPage::OnNew)
ON_BN_CLICKED(IDC_CUST_TOOLS_DELETE, &CToolsPage::OnDelete)
ON_BN_CLICKED(IDC_CUST_TOOLS_UP, &CToolsPage::OnMoveUp)
ON_BN_CLICKED(IDC_CUST_TOOLS_DOWN, &CToolsPage::OnMoveDown)
ON_BN_CLICKED(IDC_CUST_TOOLS_BROWSE, &CToolsPage::OnBrowse)
ON_EN_UPDATE(IDC_CUST_TOOLS_COMMAND, &CToolsPage::OnEditChange)
ON_EN_UPDATE(IDC_CUST_TOOLS_ARGUMENTS, &CToolsPage::OnEditChange)
ON_EN_UPDATE(IDC_CUST_TOOLS_INITDIR, &CToolsPage::OnEditChange)
ON_EN_UPDATE(IDC_CUST_TOOLS_NAME, &CToolsPage::OnNameChange)
END_MESSAGE_MAP()

namespace {
CKitUserToolsManager* Tools()
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    return pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
}
} // namespace

CToolsPage::CToolsPage() : CPrefsPropertyPage(IDD_CUST_TOOLS) {}

void CToolsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_TOOLS_LIST, m_wndList);
    DDX_Text(pDX, IDC_CUST_TOOLS_NAME, m_strName);
    DDX_Text(pDX, IDC_CUST_TOOLS_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_CUST_TOOLS_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_CUST_TOOLS_INITDIR, m_strInitialDirectory);
}

int CToolsPage::GetLineCount() const
{
    return static_cast<int>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_GETCOUNT, 0, 0));
}

void CToolsPage::FillList()
{
    SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_RESETCONTENT, 0, 0);
    CKitUserToolsManager* pTools = Tools();
    if (pTools == nullptr)
        return;
    for (const auto& pTool : pTools->GetUserTools()) {
        const int nLine = static_cast<int>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_ADDSTRING, 0,
                                                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pTool->m_strLabel))));
        SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_SETITEMDATA, static_cast<WPARAM>(nLine),
                           reinterpret_cast<LPARAM>(pTool.get()));
    }
}

BOOL CToolsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    // The list keeps the tools' order: it must not sort.
    FillList();
    EnableControls();
    if (auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet()))
        pSheet->OnInitToolsPage();
    return TRUE;
}

BOOL CToolsPage::OnKillActive()
{
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    CKitUserToolsManager* pTools = Tools();
    return pSheet == nullptr || pTools == nullptr || pSheet->CheckToolsValidity(*pTools);
}

void CToolsPage::EnableControls()
{
    const BOOL bSelected = m_pSelected != nullptr;
    for (int nID : {IDC_CUST_TOOLS_NAME, IDC_CUST_TOOLS_COMMAND, IDC_CUST_TOOLS_ARGUMENTS, IDC_CUST_TOOLS_INITDIR,
                    IDC_CUST_TOOLS_BROWSE, IDC_CUST_TOOLS_DELETE, IDC_CUST_TOOLS_UP, IDC_CUST_TOOLS_DOWN})
        GetDlgItem(nID)->EnableWindow(bSelected);
    CKitUserToolsManager* pTools = Tools();
    GetDlgItem(IDC_CUST_TOOLS_NEW)->EnableWindow(pTools != nullptr);
}

void CToolsPage::SelectLine(int nLine)
{
    SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    OnSelChange();
}

void CToolsPage::OnSelChange()
{
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_GETCURSEL, 0, 0));
    CKitUserTool* pNext = nSel >= 0 ? reinterpret_cast<CKitUserTool*>(SendDlgItemMessage(
                                          IDC_CUST_TOOLS_LIST, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0))
                                    : nullptr;
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    if (pSheet != nullptr)
        pSheet->OnBeforeChangeTool(m_pSelected);
    m_pSelected = pNext;
    if (m_pSelected != nullptr) {
        m_strName = m_pSelected->m_strLabel;
        m_strCommand = m_pSelected->GetCommand();
        m_strArguments = m_pSelected->m_strArguments;
        m_strInitialDirectory = m_pSelected->m_strInitialDirectory;
    } else {
        m_strName.Empty();
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
    }
    m_bFilling = TRUE;
    UpdateData(FALSE);
    m_bFilling = FALSE;
    EnableControls();
    if (pSheet != nullptr)
        pSheet->OnAfterChangeTool(m_pSelected);
}

CKitUserTool* CToolsPage::NewTool()
{
    CKitUserToolsManager* pTools = Tools();
    if (pTools == nullptr)
        return nullptr;
    if (pTools->GetCount() >= pTools->GetMaxTools()) {
        CString strFormat, strText;
        strFormat.LoadString(IDS_CUST_TOOL_LIMIT);
        strText.Format(strFormat, pTools->GetMaxTools());
        AfxMessageBox(strText, MB_OK);
        return nullptr;
    }
    CKitUserTool* pTool = pTools->CreateNewTool();
    if (pTool == nullptr)
        return nullptr;
    pTool->m_strLabel.LoadString(IDS_CUST_NEW_TOOL);
    FillList();
    SelectLine(GetLineCount() - 1);
    return pTool;
}

BOOL CToolsPage::DeleteSelected()
{
    CKitUserToolsManager* pTools = Tools();
    if (pTools == nullptr || m_pSelected == nullptr)
        return FALSE;
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_GETCURSEL, 0, 0));
    CKitUserTool* pTool = m_pSelected;
    m_pSelected = nullptr;
    pTools->RemoveTool(pTool);
    SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_DELETESTRING, static_cast<WPARAM>(nSel), 0);
    SelectLine(-1);
    return TRUE;
}

BOOL CToolsPage::MoveSelected(BOOL bUp)
{
    CKitUserToolsManager* pTools = Tools();
    if (pTools == nullptr || m_pSelected == nullptr)
        return FALSE;
    CKitUserTool* pTool = m_pSelected;
    if (!(bUp ? pTools->MoveToolUp(pTool) : pTools->MoveToolDown(pTool)))
        return FALSE;
    FillList();
    for (int i = 0; i < GetLineCount(); ++i) {
        if (reinterpret_cast<CKitUserTool*>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == pTool)
            SelectLine(i);
    }
    return TRUE;
}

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
    if (m_pSelected->GetCommand() != m_strCommand)
        m_pSelected->SetCommand(m_strCommand);
    m_pSelected->m_strArguments = m_strArguments;
    m_pSelected->m_strInitialDirectory = m_strInitialDirectory;
}

void CToolsPage::OnEditChange() { StoreEdits(); }

void CToolsPage::OnNameChange()
{
    if (m_bFilling || m_pSelected == nullptr)
        return;
    UpdateData(TRUE);
    m_pSelected->m_strLabel = m_strName;
    // The line shows the new name in its place.
    const int nSel = static_cast<int>(SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_GETCURSEL, 0, 0));
    if (nSel >= 0) {
        CKitUserTool* pTool = m_pSelected;
        SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_DELETESTRING, static_cast<WPARAM>(nSel), 0);
        SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_INSERTSTRING, static_cast<WPARAM>(nSel),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strName)));
        SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_SETITEMDATA, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(pTool));
        SendDlgItemMessage(IDC_CUST_TOOLS_LIST, LB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
    }
}

void CToolsPage::OnNew() { NewTool(); }
void CToolsPage::OnDelete() { DeleteSelected(); }
void CToolsPage::OnMoveUp() { MoveSelected(TRUE); }
void CToolsPage::OnMoveDown() { MoveSelected(FALSE); }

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
    SetDlgItemText(IDC_CUST_TOOLS_COMMAND, m_strCommand);
    StoreEdits();
}

void CToolsPage::OnOK()
{
    StoreEdits();
    CPrefsPropertyPage::OnOK();
}

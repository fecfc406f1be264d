/*
 * Searches the diagram's text components one after another and replaces text in them. The
 * constructor collects the components once, and Search walks that list with m_nNext as its
 * position. Two fields carry the state between button presses: m_pFound is the component that
 * Replace will change, and m_bRestart sends the next search back to the start. Selection,
 * scrolling and text changes all go through the editor, which may be null. The histories live
 * outside the dialog and so outlast it.
 */
#include "dialogs/FindReplaceDlg.h"

#include "dialogs/TextSearch.h"
#include "document/DiagramModel.h"
#include "editing/ActiveViewport.h"
#include "editing/CommandRunner.h"
#include "editing/EditorSelection.h"
#include "editing/DiagramViewport.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "resources/resource.h"
#include "shapes/TextComponent.h"

BEGIN_MESSAGE_MAP(CFindReplaceDlg, CHelpDialog)
ON_BN_CLICKED(IDC_FR_FIND_NEXT, &CFindReplaceDlg::OnFindNext)
ON_BN_CLICKED(IDC_FR_REPLACE, &CFindReplaceDlg::OnReplace)
ON_BN_CLICKED(IDC_FR_REPLACE_ALL, &CFindReplaceDlg::OnReplaceAll)
ON_CBN_EDITCHANGE(IDC_FR_FIND_WHAT, &CFindReplaceDlg::OnFindTextChange)
ON_CBN_SELCHANGE(IDC_FR_FIND_WHAT, &CFindReplaceDlg::OnFindTextChange)
ON_BN_CLICKED(IDC_FR_MATCH_CASE, &CFindReplaceDlg::OnFindTextChange)
ON_BN_CLICKED(IDC_FR_WHOLE_WORD, &CFindReplaceDlg::OnFindTextChange)
END_MESSAGE_MAP()

CFindReplaceDlg::CFindReplaceDlg(IActiveViewport* pEditor, int nMode)
    : CHelpDialog(IDD_FIND_REPLACE, pEditor ? pEditor->GetHostWnd() : nullptr), m_pEditor(pEditor),
      m_nMode(nMode)
{
    // The list is a snapshot: components added while the dialog is open are not visited, and the
    // ones collected must outlive its use.
    if (CDiagramModel* pModel = pEditor ? pEditor->GetModel() : nullptr)
        pModel->CollectComponents(&m_components, nullptr);
}

void CFindReplaceDlg::FreeHistory()
{
    CFindReplaceHistory& history = GetFindReplaceHistory();
    history.find.clear();
    // clear alone leaves the capacity allocated; shrink_to_fit asks for that to be given back too.
    history.find.shrink_to_fit();
    history.replace.clear();
    history.replace.shrink_to_fit();
}

const std::vector<CString>& CFindReplaceDlg::GetFindHistory() { return GetFindReplaceHistory().find; }
const std::vector<CString>& CFindReplaceDlg::GetReplaceHistory() { return GetFindReplaceHistory().replace; }

void CFindReplaceDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FR_WHOLE_WORD, m_chkWholeWord);
    DDX_Control(pDX, IDC_FR_REPLACE_WITH, m_cboReplaceWith);
    DDX_Control(pDX, IDC_FR_REPLACE_ALL, m_btnReplaceAll);
    DDX_Control(pDX, IDC_FR_REPLACE, m_btnReplace);
    DDX_Control(pDX, IDC_FR_MATCH_CASE, m_chkMatchCase);
    DDX_Control(pDX, IDC_FR_FIND_WHAT, m_cboFindWhat);
    DDX_Control(pDX, IDC_FR_FIND_NEXT, m_btnFindNext);
}

BOOL CFindReplaceDlg::OnInitDialog()
{
    CHelpDialog::OnInitDialog();
    if (m_nMode == ModeFind) {
        CString strCaption;
        strCaption.LoadString(IDS_FIND_CAPTION);
        SetWindowText(strCaption);
        const int hidden[] = {IDC_FR_REPLACE_LABEL, IDC_FR_REPLACE_WITH, IDC_FR_REPLACE, IDC_FR_REPLACE_ALL};
        for (int nId : hidden) {
            if (CWnd* pWnd = GetDlgItem(nId)) {
                // A hidden control can still be reached by its mnemonic, so it is disabled as
                // well.
                pWnd->EnableWindow(FALSE);
                pWnd->ShowWindow(SW_HIDE);
            }
        }
    }
    // Newest first, the newest shown.
    const CFindReplaceHistory& history = GetFindReplaceHistory();
    // The history is stored oldest first, so it is walked backwards: a, b, c is listed as c, b, a.
    for (auto it = history.find.rbegin(); it != history.find.rend(); ++it)
        m_cboFindWhat.AddString(*it);
    if (!history.find.empty())
        m_cboFindWhat.SetCurSel(0);
    if (m_nMode == ModeReplace) {
        for (auto it = history.replace.rbegin(); it != history.replace.rend(); ++it)
            m_cboReplaceWith.AddString(*it);
        if (!history.replace.empty())
            m_cboReplaceWith.SetCurSel(0);
    }
    return TRUE;
}

void CFindReplaceDlg::UpdateHistory(CComboBox& combo, std::vector<CString>& history)
{
    CString strText;
    combo.GetWindowText(strText);
    // A text already known is taken out and then added at the end as the newest: a, b, c with the
    // text a becomes b, c, a. The comparison heeds letter case, so "Pump" and "pump" are two
    // entries.
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (*it == strText) {
            history.erase(it);
            break;
        }
    }
    combo.InsertString(0, strText);
    combo.SetWindowText(strText);
    history.push_back(strText);
}

// Also runs when match case or whole word is toggled. What was found under the old settings may no
// longer match, so it is forgotten and Replace cannot act on it.
void CFindReplaceDlg::OnFindTextChange()
{
    m_bRestart = TRUE;
    m_pFound = nullptr;
}

CComponent* CFindReplaceDlg::Search(const CString& strWhat)
{
    if (m_bRestart)
        m_nNext = 0;
    m_bRestart = FALSE;
    while (m_nNext < m_components.GetSize()) {
        // The position moves on before the test, so the next call resumes after the component
        // returned. If the match is at index 4, m_nNext is already 5. Several matches in one
        // component therefore count as one stop.
        CComponent* pComponent = m_components[m_nNext++];
        CTextComponent* pText = dynamic_cast<CTextComponent*>(pComponent);
        // A match at the very start of the text has position 0, hence the test for >= 0.
        if (pText && FindTextMatch(pText->GetText(), strWhat, 0, MatchCase(), WholeWord()) >= 0)
            return pComponent;
    }
    return nullptr;
}

void CFindReplaceDlg::ShowFinished()
{
    CString strText;
    strText.LoadString(IDS_FIND_FINISHED);
    AfxMessageBox(strText, MB_OK);
}

void CFindReplaceDlg::OnFindNext()
{
    // Must come before Search, which clears m_bRestart. In this way the text is recorded once for
    // each new search and not at every further press.
    if (m_bRestart)
        UpdateHistory(m_cboFindWhat, GetFindReplaceHistory().find);
    CString strWhat;
    m_cboFindWhat.GetWindowText(strWhat);
    m_pFound = Search(strWhat);
    if (!m_pFound) {
        ShowFinished();
        return;
    }
    if (!m_pEditor)
        return;
    IEditorSelection* pSelection = m_pEditor->GetEditorSelection();
    // The old selection is cleared first, so that only the component found is selected.
    pSelection->ClearSelectionList();
    CComponentList one;
    one.Add(m_pFound);
    pSelection->SelectComponents(&one);
    if (CDiagramViewport* pViewport = m_pEditor->GetViewport())
        pViewport->ScrollToComponents(&one);
}

int CFindReplaceDlg::ReplaceIn(CComponent* pComponent, const CString& strWhat, const CString& strWith)
{
    CTextComponent* pText = dynamic_cast<CTextComponent*>(pComponent);
    if (!pText || !m_pEditor)
        return 0;
    // The replacement is made in a copy; the component itself changes only through the command
    // runner, which is what makes it undoable. Without a match no command is run, and a command
    // that fails counts as 0 replacements.
    CString strText = pText->GetText();
    const int nCount = ReplaceTextMatches(strText, strWhat, strWith, MatchCase(), WholeWord());
    if (nCount > 0) {
        CComponentList one;
        one.Add(pComponent);
        if (!m_pEditor->GetCommandRunner()->SetComponentText(&one, strText))
            return 0;
    }
    return nCount;
}

void CFindReplaceDlg::OnReplace()
{
    UpdateHistory(m_cboReplaceWith, GetFindReplaceHistory().replace);
    CString strWhat, strWith;
    m_cboFindWhat.GetWindowText(strWhat);
    m_cboReplaceWith.GetWindowText(strWith);
    // The first press finds; each press after it replaces in what was
    // found and goes on to the next.
    if (m_pFound && !m_bRestart)
        ReplaceIn(m_pFound, strWhat, strWith);
    OnFindNext();
}

void CFindReplaceDlg::OnReplaceAll()
{
    UpdateHistory(m_cboReplaceWith, GetFindReplaceHistory().replace);
    CString strWhat, strWith;
    m_cboFindWhat.GetWindowText(strWhat);
    m_cboReplaceWith.GetWindowText(strWith);
    // With no search text the loop is skipped. Otherwise it covers the whole list, wherever Find
    // Next had got to, and ReplaceIn passes over components that hold no text.
    if (!strWhat.IsEmpty()) {
        for (int i = 0; i < m_components.GetSize(); ++i)
            ReplaceIn(m_components[i], strWhat, strWith);
    }
    // Resets the search, so the next Find Next begins at the first component and Replace has no
    // target until something is found again.
    m_bRestart = TRUE;
    m_pFound = nullptr;
    ShowFinished();
}

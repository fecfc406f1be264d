/*
 * Loads the folder, library and recent-file settings from the options store into the page and
 * writes them back in Apply. Every edit, browse or list change ends in Changed, which marks the
 * page modified and raises the flag of the setting concerned. Apply does its work only when one of
 * these flags is up. While OnInitDialog fills the controls, m_bLoading keeps the resulting
 * notifications from counting as changes by the user.
 */
#include "dialogs/FilePathsPage.h"

#include "dialogs/FileInfo.h"
#include "dialogs/OptionsPageSupport.h"
#include "dialogs/OptionsStore.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_options.h"

BEGIN_MESSAGE_MAP(CFilePathsPage, CPrefsPropertyPage)
ON_EN_CHANGE(IDC_OPT_DIAGRAMS, &CFilePathsPage::OnDiagramsChange)
ON_EN_CHANGE(IDC_OPT_TEMPLATES, &CFilePathsPage::OnTemplatesChange)
ON_EN_CHANGE(IDC_OPT_MRU, &CFilePathsPage::OnLengthChange)
ON_EN_KILLFOCUS(IDC_OPT_MRU, &CFilePathsPage::OnLengthKillFocus)
ON_BN_CLICKED(IDC_OPT_DIAGRAMS_BROWSE, &CFilePathsPage::OnBrowseDiagrams)
ON_BN_CLICKED(IDC_OPT_TEMPLATES_BROWSE, &CFilePathsPage::OnBrowseTemplates)
END_MESSAGE_MAP()

CFilePathsPage::CFilePathsPage() : CPrefsPropertyPage(IDD_OPT_FILE_PATHS) {}

void CFilePathsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_DIAGRAMS, m_diagramsEdit);
    DDX_Control(pDX, IDC_OPT_TEMPLATES, m_templatesEdit);
    DDX_Control(pDX, IDC_OPT_MRU, m_lengthEdit);
    DDX_Control(pDX, IDC_OPT_MRU_SPIN, m_lengthSpin);
    DDX_Control(pDX, IDC_OPT_DIAGRAMS_BROWSE, m_browseDiagrams);
    DDX_Control(pDX, IDC_OPT_TEMPLATES_BROWSE, m_browseTemplates);
    DDX_Text(pDX, IDC_OPT_TEMPLATES, m_strTemplates);
    DDV_MaxChars(pDX, m_strTemplates, MaxFolder);
    DDX_Text(pDX, IDC_OPT_DIAGRAMS, m_strDiagrams);
    DDV_MaxChars(pDX, m_strDiagrams, MaxFolder);
    DDX_Text(pDX, IDC_OPT_MRU, m_nLength);
    DDV_MinMaxInt(pDX, m_nLength, MinMRU, MaxMRU);
}

BOOL CFilePathsPage::OnInitDialog()
{
    // Must be set before the base call, because filling an edit sends EN_CHANGE just as typing
    // does. It is cleared only after the last library folder has been added.
    m_bLoading = TRUE;
    CPrefsPropertyPage::OnInitDialog();
    m_lengthSpin.SetBuddy(&m_lengthEdit);
    m_lengthSpin.SetRange(MinMRU, MaxMRU);
    COptionValues values;
    GetOptionsStore()->Read(values);
    m_nLength = values.nMaxMRU;
    m_libraries.ReplacePlaceholder(this, IDC_OPT_LIBRARIES);
    // The array texts only points into these strings, so captions must live until
    // SetStandardButtons has been called.
    CString captions[CKitEditListBox::ButtonCount];
    const UINT ids[CKitEditListBox::ButtonCount] = {IDS_EDITLIST_NEW, IDS_EDITLIST_DELETE, IDS_EDITLIST_UP,
                                                     IDS_EDITLIST_DOWN};
    LPCSTR texts[CKitEditListBox::ButtonCount];
    for (int i = 0; i < CKitEditListBox::ButtonCount; ++i) {
        captions[i].LoadString(ids[i]);
        texts[i] = captions[i];
    }
    m_libraries.SetStandardButtons(texts);
    m_strDiagrams = values.strDiagramsFolder;
    m_strTemplates = values.strTemplatesFolder;
    // Shows the stored values; the members have to be filled before this call.
    UpdateData(FALSE);
    for (const CString& strFolder : values.libraryFolders)
        m_libraries.AddItem(strFolder);
    m_bLoading = FALSE;
    return TRUE;
}

// The flag is passed by reference, so one routine serves all four settings.
void CFilePathsPage::Changed(BOOL& bFlag)
{
    if (m_bLoading)
        return;
    SetModified(TRUE);
    bFlag = TRUE;
}

void CFilePathsPage::OnDiagramsChange() { Changed(m_bDiagramsChanged); }
void CFilePathsPage::OnTemplatesChange() { Changed(m_bTemplatesChanged); }
void CFilePathsPage::OnLengthChange() { Changed(m_bLengthChanged); }
void CFilePathsPage::OnLengthKillFocus() { ClampNumberField(this, IDC_OPT_MRU, MinMRU, MaxMRU); }
void CFilePathsPage::OnBrowseDiagrams() { BrowseFolder(IDC_OPT_DIAGRAMS); }
void CFilePathsPage::OnBrowseTemplates() { BrowseFolder(IDC_OPT_TEMPLATES); }

BOOL CFilePathsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // An item change in the library list is handled here and goes no further; every other
    // notification goes to the base page.
    if (pHeader && pHeader->idFrom == IDC_OPT_LIBRARIES && pHeader->code == LVN_ITEMCHANGED) {
        Changed(m_bLibrariesChanged);
        *pResult = 1;
        return TRUE;
    }
    return CPrefsPropertyPage::OnNotify(wParam, lParam, pResult);
}

// A text already in the edit is used as it is, without checking that the folder exists. For an
// empty one the root of the program's drive is used: a program running from drive D starts the
// browser at "D:\".
CString CFilePathsPage::BrowseStartFolder(LPCSTR lpszText)
{
    if (lpszText && *lpszText)
        return CString(lpszText);
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    char szDrive[_MAX_DRIVE] = "";
    _splitpath(szPath, szDrive, nullptr, nullptr, nullptr);
    CString strRoot(szDrive);
    strRoot += "\\";
    return strRoot;
}

void CFilePathsPage::BrowseFolder(int nEditId)
{
    CString strText;
    GetDlgItemText(nEditId, strText);
    // The path is empty because only the folder browser of CFileInfo is used here, not its file
    // facts.
    CFileInfo info("");
    info.m_strInitialFolder = BrowseStartFolder(strText);
    info.m_strTitle.LoadString(IDS_OPT_SELECT_DIRECTORY);
    // Setting the text raises EN_CHANGE, so a chosen folder reaches Changed through the same
    // handler as typed text. Cancelling leaves the edit and the flags alone.
    if (info.BrowseForFolder(this))
        SetDlgItemText(nEditId, info.m_strChosenFolder);
}

void CFilePathsPage::Apply()
{
    const BOOL bAny = m_bDiagramsChanged || m_bTemplatesChanged || m_bLibrariesChanged || m_bLengthChanged;
    if (bAny) {
        // When the fields fail their checks, the flags stay set, so a later Apply tries again.
        if (!m_hWnd || !UpdateData(TRUE))
            return;
        COptionValues values;
        // The store is read afresh and only this page's fields are replaced, so Write does not put
        // back old values for settings that belong elsewhere.
        GetOptionsStore()->Read(values);
        // AddLibraryFolder's rule: a folder equal to one before it, letter
        // case ignored, is not taken twice.
        values.libraryFolders.clear();
        // The list is rebuilt from the control in its displayed order. With "C:\Lib" followed by
        // "c:\lib", the first spelling is kept and the second is dropped.
        for (int i = 0; i < m_libraries.GetCount(); ++i) {
            const CString strFolder = m_libraries.GetItemText(i);
            bool bSeen = false;
            for (const CString& strHeld : values.libraryFolders)
                bSeen = bSeen || strHeld.CompareNoCase(strFolder) == 0;
            if (!bSeen)
                values.libraryFolders.push_back(strFolder);
        }
        if (m_bLengthChanged)
            values.nMaxMRU = m_nLength;
        values.strDiagramsFolder = m_strDiagrams;
        values.strTemplatesFolder = m_strTemplates;
        GetOptionsStore()->Write(values);
    }
    m_bDiagramsChanged = m_bTemplatesChanged = m_bLibrariesChanged = m_bLengthChanged = FALSE;
}

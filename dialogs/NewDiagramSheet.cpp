/*
 * Builds a tree of chooser pages and turns the user's choice into a path. DoModal creates the
 * pages that the flags ask for, scans the templates folder for categories and adds the pages in a
 * fixed order. The methods that follow rely on that order: index 0 is the blank page, 1 the recent
 * files, 2 the list of categories, and 3 onwards the category pages in the order of m_folders.
 * OnOK uses the index to pick the page that supplies m_strChosenPath. The sheet owns its pages and
 * deletes them in its destructor.
 */
#include "dialogs/NewDiagramSheet.h"

#include "dialogs/ChooserPages.h"
#include "framework/OwnedHandle.h"
#include "resources/resource.h"

namespace {

// Each entry of "folder\pattern" in the order the file system gives them.
template <class TVisit>
void ForEachEntry(LPCSTR lpszFolder, LPCSTR lpszPattern, TVisit visit)
{
    // The search handle belongs to this call, so one search may run inside the visitor of another,
    // as ScanTemplateFolders does. A search that finds nothing or fails makes no visit.
    CString strSearch;
    strSearch.Format("%s\\%s", lpszFolder, lpszPattern);
    WIN32_FIND_DATAA data;
    CFindHandle find(::FindFirstFileA(strSearch, &data));
    if (!find)
        return;
    // FindFirstFileA has already filled in the first entry, so the visit comes before the step to
    // the next.
    do {
        visit(data);
    } while (::FindNextFileA(find.Get(), &data));
}

CString TemplatePattern()
{
    CString strPattern;
    if (!strPattern.LoadString(IDS_TEMPLATE_FILES))
        strPattern = "*.lvt";
    return strPattern;
}

} // namespace

BOOL FolderHasTemplateFiles(LPCSTR lpszFolder)
{
    if (!lpszFolder)
        return FALSE;
    BOOL bFound = FALSE;
    // The visitor cannot stop the search, so the folder is read to its end even after a match.
    ForEachEntry(lpszFolder, TemplatePattern(), [&](const WIN32_FIND_DATAA& data) {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.cFileName[0] != '.')
            bFound = TRUE;
    });
    return bFound;
}

BEGIN_MESSAGE_MAP(CNewDiagramSheet, CTreePropertySheet)
ON_MESSAGE(WM_TREESHEET_SHOWPAGE, &CNewDiagramSheet::OnShowChooserPage)
END_MESSAGE_MAP()

CNewDiagramSheet::CNewDiagramSheet(LPCSTR lpszTitle, int nPageFlags, CWnd* pParentWnd, int nStartCode)
    : CTreePropertySheet(lpszTitle, pParentWnd, 0), m_nPageFlags(nPageFlags), m_nStartCode(nStartCode)
{
}

CNewDiagramSheet::~CNewDiagramSheet()
{
    // Pages that were not asked for are still null, and deleting null does nothing.
    delete m_pBlank;
    delete m_pRecent;
    delete m_pTemplates;
    for (CTemplateFolderPage* pPage : m_folders)
        delete pPage;
}

// The flags are tested bit by bit: 5 is PageBlank + PageTemplates and creates no recent page. A
// page that exists is kept, so a second call neither replaces it nor scans the folders again.
void CNewDiagramSheet::CreatePages(int nFlags)
{
    if ((nFlags & PageBlank) && !m_pBlank)
        m_pBlank = new CBlankPage(this);
    if ((nFlags & PageRecent) && !m_pRecent)
        m_pRecent = new CRecentFilesPage(this);
    if ((nFlags & PageTemplates) && !m_pTemplates) {
        m_pTemplates = new CTemplatesPage(this);
        // The scan adds categories to m_pTemplates, so that page has to exist first.
        ScanTemplateFolders();
    }
}

void CNewDiagramSheet::ScanTemplateFolders()
{
    if (m_strTemplatesFolder.IsEmpty())
        return;
    const CString strPattern = TemplatePattern();
    ForEachEntry(m_strTemplatesFolder, "*.*", [&](const WIN32_FIND_DATAA& data) {
        // The dot test drops the "." and ".." entries that the search returns, and with them any
        // folder whose name starts with a dot.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.cFileName[0] == '.')
            return;
        CString strCategory;
        strCategory.Format("%s\\%s", static_cast<LPCSTR>(m_strTemplatesFolder), data.cFileName);
        if (!FolderHasTemplateFiles(strCategory))
            return;
        // The list line and the page get the same name, as OnListDoubleClick finds the page by
        // comparing the two.
        m_pTemplates->AddCategory(data.cFileName);
        auto* pPage = new CTemplateFolderPage(data.cFileName, this);
        m_folders.push_back(pPage);
        ForEachEntry(strCategory, strPattern, [&](const WIN32_FIND_DATAA& file) {
            if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                pPage->AddTemplate(file.cFileName, strCategory);
        });
    });
}

INT_PTR CNewDiagramSheet::DoModal()
{
    // A page is added only if its caption loads from the resources. Adding or moving a page here
    // changes the indexes used in OnShowChooserPage, OnListDoubleClick and OnOK.
    m_dwSheetFlags |= SheetShowHelp | SheetNoApply;
    CreatePages(m_nPageFlags);
    CString strCaption;
    if (m_pBlank && strCaption.LoadString(IDS_CHOOSER_BLANK))
        AddPage(m_pBlank, strCaption);
    if (m_pRecent && strCaption.LoadString(IDS_CHOOSER_RECENT))
        AddPage(m_pRecent, strCaption);
    if (m_pTemplates && strCaption.LoadString(IDS_CHOOSER_TEMPLATES)) {
        AddPage(m_pTemplates, strCaption);
        for (CTemplateFolderPage* pPage : m_folders)
            AddPage(pPage, pPage->GetCategory(), m_pTemplates);
    }
    return CTreePropertySheet::DoModal();
}

BOOL CNewDiagramSheet::OnInitDialog()
{
    CTreePropertySheet::OnInitDialog();
    SelectStartPage(m_nStartCode);
    return TRUE;
}

// A code outside 1 to 3, or one whose page was not created, leaves the current page as it is.
void CNewDiagramSheet::SelectStartPage(int nCode)
{
    CPrefsPropertyPage* pPage = nullptr;
    switch (nCode) {
    case 1:
        pPage = m_pBlank;
        break;
    case 2:
        pPage = m_pRecent;
        break;
    case 3:
        pPage = m_pTemplates;
        break;
    default:
        return;
    }
    if (pPage)
        SetActivePage(pPage);
}

LRESULT CNewDiagramSheet::OnShowChooserPage(WPARAM wParam, LPARAM lParam)
{
    CTreePropertySheet::OnShowPageMessage(wParam, lParam);
    // The list of categories only leads on to a category's page.
    EnableOK(GetCurrentIndex() != 2);
    return 0;
}

void CNewDiagramSheet::EnableOK(BOOL bEnable)
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(bEnable);
}

BOOL CNewDiagramSheet::IsOKEnabled() const
{
    HWND hOK = ::GetDlgItem(m_hWnd, IDOK);
    return hOK && ::IsWindowEnabled(hOK);
}

// On the category list a double click opens the category's page; on the recent files and the
// category pages it acts as OK. The blank page ignores it.
void CNewDiagramSheet::OnListDoubleClick()
{
    const int nIndex = GetCurrentIndex();
    if (nIndex == 0)
        return;
    if (nIndex == 2) {
        if (!m_pTemplates)
            return;
        const CString strCategory = m_pTemplates->GetSelectedCategory();
        if (strCategory.IsEmpty())
            return;
        for (CTemplateFolderPage* pPage : m_folders) {
            if (pPage->GetCategory() == strCategory) {
                SetActivePage(pPage);
                EnableOK(TRUE);
                return;
            }
        }
        return;
    }
    // Sends the command that a click on OK would send, and only while that button is enabled.
    if (IsOKEnabled())
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Index 4, for example, takes the template selected on m_folders[1]. The blank page and the
// category list leave m_strChosenPath untouched.
void CNewDiagramSheet::OnOK()
{
    const int nIndex = GetCurrentIndex();
    if (nIndex == 1 && m_pRecent)
        m_strChosenPath = m_pRecent->GetSelectedPath();
    else if (nIndex >= 3 && nIndex - 3 < static_cast<int>(m_folders.size()))
        m_strChosenPath = m_folders[static_cast<size_t>(nIndex - 3)]->GetSelectedTemplatePath();
}

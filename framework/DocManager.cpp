/*
 * Runs the application's document commands by walking one ordered list of templates and handing
 * the real work to them. A new document goes to the template that ChooseNewTemplate picks. A file
 * name, from the prompt or passed in, goes through OpenDocumentFile, which asks the templates how
 * well they fit and then activates the open document or lets the best template open the path. List
 * order matters: it settles ties between equal matches, orders the filters in the prompt and gives
 * the default choice. The hook that chooses a template is shared by the whole process, not kept
 * per manager.
 */
#include "framework/DocManager.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

// A function-local static is built on first use, so a hook can be installed even while other
// globals are still being initialised.
AfxNewTypeHook& NewTypeHook()
{
    static AfxNewTypeHook hook;
    return hook;
}

// Adds the template's entry to a filter list in the system's form (name NUL
// patterns NUL): its extensions, several separated by ';', each as "*.ext".
// FALSE when the template names no filter.
BOOL AppendFilter(CString& rFilter, CDocTemplate* pTemplate, CString* pstrDefaultExt)
{
    CString strFilterExt, strFilterName;
    if (!pTemplate->GetDocString(strFilterExt, CDocTemplate::filterExt) || strFilterExt.IsEmpty() ||
        !pTemplate->GetDocString(strFilterName, CDocTemplate::filterName) || strFilterName.IsEmpty())
        return FALSE;
    CString strPatterns, strExt;
    // The extensions carry their own dot: ".lvd;.lvt" becomes "*.lvd;*.lvt", and the default
    // extension is the first one without its dot, "lvd". Blank parts, as after a trailing ';', are
    // skipped.
    for (int i = 0; AfxExtractSubString(strExt, strFilterExt, i, ';'); ++i) {
        strExt.Trim();
        if (strExt.IsEmpty())
            continue;
        if (pstrDefaultExt && pstrDefaultExt->IsEmpty())
            *pstrDefaultExt = strExt[0] == '.' ? strExt.Mid(1) : strExt;
        if (!strPatterns.IsEmpty())
            strPatterns += ';';
        strPatterns += '*';
        strPatterns += strExt;
    }
    rFilter += strFilterName;
    rFilter += '\0';
    rFilter += strPatterns;
    rFilter += '\0';
    return TRUE;
}

} // namespace

CDocManager::~CDocManager()
{
    // Templates with m_bAutoDelete off stay alive and remain their creator's to delete.
    for (CDocTemplate* pTemplate : m_templateList)
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templateList.push_back(pTemplate);
}

// A POSITION here is the list index plus one, so that null can mean the end. It holds no pointer
// into the vector, so templates added during a walk do not invalidate it.
POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(1));
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& rPosition) const
{
    const size_t nIndex = static_cast<size_t>(reinterpret_cast<ULONG_PTR>(rPosition)) - 1;
    if (!rPosition || nIndex >= m_templateList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    // With two templates, position 1 answers index 0 and moves to 2; position 2 answers index 1
    // and becomes null, which ends the caller's loop.
    rPosition =
        nIndex + 1 < m_templateList.size() ? reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex + 2)) : nullptr;
    return m_templateList[nIndex];
}

CDocTemplate* CDocManager::ChooseNewTemplate()
{
    // Templates that name no kind of new file are not offered.
    std::vector<CDocTemplate*> offered;
    CString strName;
    for (CDocTemplate* pTemplate : m_templateList)
        if (pTemplate->GetDocString(strName, CDocTemplate::fileNewName) && !strName.IsEmpty())
            offered.push_back(pTemplate);
    // When no template names a kind of new file, all of them are offered, so that File New still
    // works.
    if (offered.empty())
        offered = m_templateList;
    // A single candidate is taken without asking the hook.
    if (offered.size() == 1)
        return offered.front();
    if (NewTypeHook())
        return NewTypeHook()(offered);
    return offered.empty() ? nullptr : offered.front();
}

void CDocManager::OnFileNew()
{
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // Null means the choice was cancelled, so nothing is made and no message appears.
    if (CDocTemplate* pTemplate = ChooseNewTemplate())
        pTemplate->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString strNewName;
    if (!DoPromptFileName(strNewName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(strNewName);
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName)
{
    // The shell may hand the name over in quotes.
    CString strName(lpszFileName);
    strName.Trim();
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (strName.GetLength() >= 2 && strName[0] == '"' && strName[strName.GetLength() - 1] == '"')
        strName = strName.Mid(1, strName.GetLength() - 2);
    if (strName.IsEmpty())
        return nullptr;
    const CString strPath = AfxFullPath(strName);

    CDocTemplate* pBestTemplate = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* pOpenDocument = nullptr;
    for (CDocTemplate* pTemplate : m_templateList) {
        CDocument* pMatch = nullptr;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(strPath, pMatch);
        // Only a strictly better match replaces the best, so the earlier template wins a tie. If
        // the first answers yesAttemptForeign and the second yesAttemptNative, the second opens
        // the file.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        // No match ranks higher than an open document, so the remaining templates need not be
        // asked.
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pMatch;
            break;
        }
    }
    if (pOpenDocument) {
        ActivateDocument(pOpenDocument);
        return pOpenDocument;
    }
    if (!pBestTemplate) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(strPath);
}

void CDocManager::ActivateDocument(CDocument* pDocument)
{
    POSITION position = pDocument->GetFirstViewPosition();
    CView* pView = position ? pDocument->GetNextView(position) : nullptr;
    const HWND hView = pView ? pView->GetSafeHwnd() : nullptr;
    // Without a view that has a window there is nothing to bring forward; OpenDocumentFile still
    // answers the document.
    if (!hView)
        return;
    // The view's parent is the document's frame; a child of a
    // multiple-document client is activated through the client.
    const HWND hFrame = ::GetParent(hView);
    if (hFrame && (::GetWindowLongA(hFrame, GWL_EXSTYLE) & WS_EX_MDICHILD))
        ::SendMessageA(::GetParent(hFrame), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hFrame), 0);
    else if (hFrame)
        ::BringWindowToTop(hFrame);
    ::SetFocus(hView);
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first refusal; documents saved before it stay saved.
    for (CDocTemplate* pTemplate : m_templateList)
        if (!pTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int nCount = 0;
    for (CDocTemplate* pTemplate : m_templateList)
        for (POSITION position = pTemplate->GetFirstDocPosition(); position;)
            if (pTemplate->GetNextDoc(position))
                ++nCount;
    return nCount;
}

BOOL CDocManager::DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    CFileDialog dlgFile(bOpenFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr, 0);
    return RunFilePrompt(dlgFile, rFileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

BOOL CDocManager::RunFilePrompt(CFileDialog& dlgFile, CString& rFileName, UINT nIDSTitle, DWORD lFlags,
                                BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    CString strTitle;
    strTitle.LoadString(nIDSTitle);
    // Flags are only added, so those the caller already set in the dialog stay in force.
    dlgFile.m_ofn.Flags |= lFlags;
    if (!bOpenFileDialog)
        dlgFile.m_ofn.Flags |= OFN_OVERWRITEPROMPT;

    CString strFilter;
    CString strDefaultExt;
    DWORD nEntries = 0;
    const std::vector<CDocTemplate*> templates = pTemplate ? std::vector<CDocTemplate*>{pTemplate} : m_templateList;
    for (CDocTemplate* pEach : templates) {
        // True until a template has supplied the default extension, so the preselected filter and
        // the default extension come from the same template.
        const bool bFirst = strDefaultExt.IsEmpty();
        if (!AppendFilter(strFilter, pEach, bFirst ? &strDefaultExt : nullptr))
            continue;
        // nFilterIndex counts from 1 and templates without a filter get no entry: if the first has
        // none and the second has one, the second is entry 1.
        ++nEntries;
        if (bFirst)
            dlgFile.m_ofn.nFilterIndex = nEntries;
    }
    CString strAllFilter;
    strAllFilter.LoadString(AFX_IDS_ALLFILTER);
    // The catch-all entry comes last. The string's own terminator after the final NUL gives the
    // double NUL that ends the system's filter list.
    strFilter += strAllFilter;
    strFilter += '\0';
    strFilter += "*.*";
    strFilter += '\0';

    // The dialog gets bare pointers to local strings and to szFile, so these must live until
    // DoModal returns, and m_ofn must not be used for them after this method ends.
    dlgFile.m_ofn.lpstrFilter = strFilter.GetString();
    dlgFile.m_ofn.lpstrTitle = strTitle.GetString();
    dlgFile.m_ofn.lpstrDefExt = strDefaultExt.IsEmpty() ? nullptr : strDefaultExt.GetString();
    // The proposed name in a buffer of the dialog's size.
    char szFile[_MAX_PATH];
    // Copies at most _MAX_PATH - 1 characters and always terminates, so a longer proposed name is
    // cut.
    lstrcpynA(szFile, rFileName, _MAX_PATH);
    dlgFile.m_ofn.lpstrFile = szFile;
    dlgFile.m_ofn.nMaxFile = _MAX_PATH;

    const INT_PTR nResult = dlgFile.DoModal();
    szFile[_MAX_PATH - 1] = '\0';
    // The name is written back after a cancel too, so callers must go by the return value, as
    // OnFileOpen does.
    rFileName = szFile;
    return nResult == IDOK;
}

AfxNewTypeHook AfxSetNewTypeHook(AfxNewTypeHook hook)
{
    // The previous hook is handed back so that a caller can restore it later; passing an empty
    // hook returns ChooseNewTemplate to taking the first template offered.
    AfxNewTypeHook previous = std::move(NewTypeHook());
    NewTypeHook() = std::move(hook);
    return previous;
}

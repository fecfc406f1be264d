/*
 * Carries a document through new, open, save and close, and keeps the two-way link between it and
 * its views. Opening goes through ReadDocument and saving through WriteDocument; both put an
 * archive on a file from GetFile, run Serialize and give the file back to ReleaseFile. These two
 * throw on failure, and OnOpenDocument and OnSaveDocument turn a CException into a message and
 * FALSE. Commands reach OnSaveDocument by way of DoFileSave and DoSave, which settle the name
 * first. The free functions at the end supply full paths, titles and message texts.
 */
#include "framework/Document.h"

#include <commdlg.h>

#include <algorithm>

#include "framework/Archive.h"
#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/File.h"
#include "framework/FileException.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/View.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// Positions of the view list are its indexes plus one, so that null ends it.
POSITION IndexToPosition(size_t nIndex) { return reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex) + 1); }
// Null wraps to the largest size_t, so GetNextView's range test catches it like a position past
// the end.
size_t PositionToIndex(POSITION position) { return static_cast<size_t>(reinterpret_cast<ULONG_PTR>(position)) - 1; }

// The folder part of a full path, without the last separator but for a
// drive's root ("C:\\": "C:" alone would be the drive's current folder).
CString FolderOf(const CString& strPath)
{
    const int nCut = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    // Without a separator both searches answer -1, and the current folder is used; the test also
    // keeps the index nCut - 1 below from going negative.
    if (nCut <= 0)
        return CString(".");
    // "C:\a.txt" has its separator at 2, after a colon, so Left(3) keeps "C:\"; "C:\dir\a.txt" has
    // it at 6, and Left(6) gives "C:\dir".
    return strPath.Left(strPath[nCut - 1] == ':' ? nCut + 1 : nCut);
}

// A new, empty file with a name of its own in the folder of strTarget, so
// that moving it over the target never crosses a volume.
CString CreateTempFileBeside(const CString& strTarget)
{
    char szTemp[MAX_PATH];
    // With 0 as the number the system picks an unused name and creates the file at once, so from
    // here on the caller must move or delete it.
    if (::GetTempFileNameA(FolderOf(strTarget), "lv", 0, szTemp) == 0)
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), strTarget);
    return CString(szTemp);
}

// A file the user marked read-only is never replaced, nor is a folder.
void CheckReplaceable(const CString& strTarget)
{
    const DWORD dwAttributes = ::GetFileAttributesA(strTarget);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES &&
        (dwAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, strTarget);
}

} // namespace

CDocument::~CDocument()
{
    // Only the back pointers are cleared; RemoveView would erase from m_views while this loop
    // walks it.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = AfxFullPath(lpszPathName);
    char szTitle[_MAX_PATH];
    if (AfxGetFileTitle(m_strPathName, szTitle, _MAX_PATH) == 0)
        SetTitle(szTitle);
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    // A view belongs to one document at a time. The old one must let go first, since RemoveView
    // sets m_pDocument to null and would undo the assignment below.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? nullptr : IndexToPosition(0); }

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const size_t nIndex = PositionToIndex(rPosition);
    if (nIndex >= m_views.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    // With two views, position 1 answers index 0 and becomes 2; position 2 answers index 1 and
    // becomes null.
    rPosition = nIndex + 1 < m_views.size() ? IndexToPosition(nIndex + 1) : nullptr;
    return m_views[nIndex];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view may leave the list while it updates: walk a copy, and skip the
    // ones that went.
    const std::vector<CView*> views = m_views;
    for (CView* pView : views)
        if (pView != pSender && pView->m_pDocument == this)
            pView->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CWaitCursor wait;
    // The old data goes before the file is opened, so even a path that cannot be opened leaves the
    // document empty.
    DeleteContents();
    // Marked while it loads: a document half read is not the file's.
    SetModifiedFlag(TRUE);
    try {
        ReadDocument(lpszPathName);
    } catch (CException* e) {
        // ReadDocument has already released the file; what is left is to drop the half-read data
        // and clear the flag, so that closing the empty document does not ask to save it.
        DeleteContents();
        SetModifiedFlag(FALSE);
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    CWaitCursor wait;
    const CString strTarget = AfxFullPath(lpszPathName);
    // Stays empty until the temporary file exists, which tells the handlers whether there is one
    // to delete.
    CString strTemp;
    try {
        CheckReplaceable(strTarget);
        strTemp = CreateTempFileBeside(strTarget);
        WriteDocument(strTemp);
        // One move puts the finished file in place of the old one; write-through makes the call
        // wait until the move has reached the disk.
        if (!::MoveFileExA(strTemp, strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), strTarget);
    } catch (CException* e) {
        if (!strTemp.IsEmpty())
            ::DeleteFileA(strTemp);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    } catch (...) {
        if (!strTemp.IsEmpty())
            ::DeleteFileA(strTemp);
        throw;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::WriteDocument(LPCSTR lpszTempPath)
{
    CFileException error;
    CFile* pFile = GetFile(lpszTempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error);
    if (!pFile)
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    // With bNoFlushOnDelete the destructor writes nothing; the last of the data goes out in Close,
    // where a failure can still be thrown.
    CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    try {
        Serialize(ar);
        // Close hands the archive's buffer to the file, so it must come before the file's own
        // Flush.
        ar.Close();
        // On the disk before it replaces the old file.
        pFile->Flush();
    } catch (...) {
        // The archive outlives the file here, so it must let go of pFile before ReleaseFile
        // deletes it.
        ar.Abort();
        ReleaseFile(pFile, TRUE);
        throw;
    }
    // Stands outside the try block: when Close fails, ReleaseFile deletes the file itself, and the
    // handler above would release it a second time.
    ReleaseFile(pFile, FALSE);
}

void CDocument::ReadDocument(LPCSTR lpszPathName)
{
    CFileException error;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (!pFile)
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    try {
        // An empty file is an empty document.
        if (pFile->GetLength() != 0)
            Serialize(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        ReleaseFile(pFile, TRUE);
        throw;
    }
    ReleaseFile(pFile, FALSE);
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    CFile* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            pFile->Close();
        } catch (...) {
            // Close can fail; the object goes either way, so the caller must not touch pFile after
            // this call, thrown or not.
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

void CDocument::OnCloseDocument()
{
    // Whatever closing runs must not delete the document under us.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The frames that show the document close first, each with its views;
    // the views leave the list as they go.
    std::vector<HWND> frames;
    // Frames are gathered first, because destroying one removes views from m_views. Handles are
    // kept, not pointers, and a frame with several views is listed once.
    for (CView* pView : m_views) {
        CFrameWnd* pFrame = pView->GetSafeHwnd() != nullptr ? pView->GetParentFrame() : nullptr;
        if (pFrame != nullptr && std::find(frames.begin(), frames.end(), pFrame->m_hWnd) == frames.end())
            frames.push_back(pFrame->m_hWnd);
    }
    for (HWND hFrame : frames) {
        CWnd* pFrame = CWnd::FromHandlePermanent(hFrame);
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
    }
    // After the frames, so that their views are gone before the data they draw.
    DeleteContents();
    m_bAutoDelete = bAutoDelete;
    // Nothing may touch a member after the delete, in here or in a caller such as OnFileClose.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString strName = m_strPathName;
    if (strName.IsEmpty())
        strName = m_strTitle;
    if (strName.IsEmpty())
        strName.LoadString(AFX_IDS_UNTITLED);
    const CString strPrompt = AfxFormatString1(AFX_IDP_ASK_TO_SAVE, strName);
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // Cancelling the file dialog or a failed write also answers FALSE here, which keeps the
        // document open.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    const HWND hFrame = AfxGetSafeHwnd(pFrame);
    for (CView* pView : m_views) {
        const HWND hView = pView->GetSafeHwnd();
        // IsChild finds descendants at any depth, so a view nested in panes still counts as inside
        // the frame; a view without a window is passed over.
        if (hView && hView != hFrame && !::IsChild(hFrame, hView))
            return TRUE; // another window still shows the document
    }
    return SaveModified();
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString strNewName = lpszPathName;
    if (strNewName.IsEmpty()) {
        strNewName = m_strPathName;
        if (bReplace && strNewName.IsEmpty()) {
            // The title proposes the name, cut before anything that would
            // make it a path, with the template's extension.
            strNewName = m_strTitle;
            const int nBad = strNewName.FindOneOf(":/\\");
            if (nBad >= 0)
                strNewName = strNewName.Left(nBad);
            CString strExt;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.IsEmpty()) {
                // For ".txt;.text" the semicolon is at 4, and ".txt" is appended.
                const int nEnd = strExt.Find(';'); // the first of several
                strNewName += nEnd >= 0 ? strExt.Left(nEnd) : strExt;
            }
        }
        // The application's manager offers every template's filter; without
        // one a manager of the moment offers this document's.
        CDocManager* pManager = AfxGetApp() ? AfxGetApp()->m_pDocManager : nullptr;
        CDocManager manager;
        // strNewName goes in as the proposal and comes back as the user's choice; FALSE means
        // there is none, and nothing has been written.
        if (!(pManager ? pManager : &manager)
                 ->DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // A failed save leaves the file that was there as it was: nothing to
    // clean up here.
    if (!OnSaveDocument(strNewName))
        return FALSE;
    if (bReplace)
        SetPathName(strNewName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A file that has gone from its path yields INVALID_FILE_ATTRIBUTES and so also leads to the
    // dialog, with the old path proposed.
    const DWORD dwAttributes = ::GetFileAttributesA(m_strPathName);
    if (m_strPathName.IsEmpty() || dwAttributes == INVALID_FILE_ATTRIBUTES ||
        (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    UINT nIDP = nIDPDefault;
    if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            nIDP = AFX_IDP_FAILED_INVALID_PATH;
            break;
        case CFileException::diskFull:
            nIDP = AFX_IDP_FAILED_DISK_FULL;
            break;
        case CFileException::accessDenied:
        case CFileException::sharingViolation:
        case CFileException::lockViolation:
            // A save over a read-only file arrives here from CheckReplaceable as accessDenied and
            // gets the write text; opening a file that another program has locked gets the read
            // text.
            nIDP = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
            break;
        case CFileException::invalidFile: // not a file of ours, or a damaged one
            nIDP = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_INVALID_FORMAT;
            break;
        case CFileException::hardIO:
        case CFileException::badSeek:
        case CFileException::endOfFile:
            nIDP = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
            break;
        default:
            break;
        }
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        switch (static_cast<CArchiveException*>(e)->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
            break;
        default:
            break;
        }
    }
    CString strName(lpszPathName);
    if (strName.IsEmpty())
        strName = m_strTitle;
    AfxMessageBox(AfxFormatString1(nIDP, strName), MB_ICONEXCLAMATION, nIDP);
}

UINT AfxGetFileTitle(LPCSTR lpszPathName, LPSTR lpszTitle, UINT nMax)
{
    // The system takes the size as a WORD; 0x10000 would arrive there as 0.
    if (!lpszPathName || !lpszTitle || nMax == 0 || nMax > 0xFFFF)
        return static_cast<UINT>(-1);
    // GetFileTitle answers 0 once the title is copied, the size it needs when
    // the buffer is too small and a negative value for a path it refuses.
    const short nResult = ::GetFileTitleA(lpszPathName, lpszTitle, static_cast<WORD>(nMax));
    if (nResult == 0)
        return 0;
    // A caller that ignores the result finds an empty title instead of leftovers.
    lpszTitle[0] = '\0';
    return static_cast<UINT>(static_cast<int>(nResult));
}

CString AfxFullPath(LPCSTR lpszFileIn)
{
    if (!lpszFileIn || !*lpszFileIn)
        return CString();
    char szFull[MAX_PATH];
    LPSTR lpszFilePart = nullptr;
    const DWORD nFull = ::GetFullPathNameA(lpszFileIn, MAX_PATH, szFull, &lpszFilePart);
    // When the buffer is too small the call answers the size it needs, so MAX_PATH or more means
    // szFull was not filled.
    if (nFull == 0 || nFull >= MAX_PATH)
        return CString(lpszFileIn);
    // Short (8.3) names of existing files become their long names.
    char szLong[MAX_PATH];
    // Fails for a file that does not exist yet, such as a new save target; szFull is used then.
    const DWORD nLong = ::GetLongPathNameA(szFull, szLong, MAX_PATH);
    return CString(nLong > 0 && nLong < MAX_PATH ? szLong : szFull);
}

BOOL AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2)
{
    const CString strPath1 = AfxFullPath(lpszPath1);
    const CString strPath2 = AfxFullPath(lpszPath2);
    // lstrcmpi compares by the rules of the locale, under which strings of unequal length can
    // match, so the lengths must agree too.
    return strPath1.GetLength() == strPath2.GetLength() && ::lstrcmpiA(strPath1, strPath2) == 0;
}

CString AfxFormatString1(UINT nIDS, LPCSTR lpsz1)
{
    CString strText;
    strText.LoadString(nIDS);
    strText.Replace("%1", lpsz1 ? lpsz1 : "");
    return strText;
}

CString AfxFormatString2(UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString strText = AfxFormatString1(nIDS, lpsz1);
    strText.Replace("%2", lpsz2 ? lpsz2 : "");
    return strText;
}

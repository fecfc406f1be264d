#include "framework/OleDocument.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/OleClientItem.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "framework/FrameworkIds.h"
#include "framework/FileException.h"
#include "framework/MappedFileBytes.h"
#include "framework/OleStreamFile.h"

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {

const char szContents[] = "Contents";

// A compound file is made of whole sectors of 512 bytes (4,096 in its later
// version, a multiple as well).
const DWORD kStorageSector = 512;

// Whether the file holds whole sectors. The system's reader loops for ever
// over a directory sector that a cut file holds only a part of, so a file cut
// inside a sector is refused before it gets there. A file that cannot be
// asked is left to the storage to report.
bool HoldsWholeSectors(LPCSTR lpszPathName)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszPathName, GetFileExInfoStandard, &data))
        return true;
    return data.nFileSizeLow % kStorageSector == 0;
}

// A file up to this size is read through a view of it mapped into memory,
// which leaves room in the address space for what it holds.
const ULONGLONG kMostMapped = 256u << 20;

// Holds the root storage for the document while it is read or written, and
// lets go of it however that ends.
class CRootStorage {
public:
    CRootStorage(LPSTORAGE& rlpRootStg, LPSTORAGE lpStorage) : m_rlpRootStg(rlpRootStg), m_lpStorage(lpStorage)
    {
        m_rlpRootStg = lpStorage;
    }
    ~CRootStorage()
    {
        m_rlpRootStg = nullptr;
        m_lpStorage->Release();
    }
    CRootStorage(const CRootStorage&) = delete;
    CRootStorage& operator=(const CRootStorage&) = delete;

private:
    LPSTORAGE& m_rlpRootStg;
    LPSTORAGE m_lpStorage;
};

// Serializes the document over a stream, closing the stream when the
// archive is done and dropping both when it fails.
void SerializeStream(CDocument* pDocument, COleStreamFile& file, UINT nMode)
{
    CArchive ar(&file, nMode | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = pDocument;
    try {
        if (ar.IsStoring() || file.GetLength() != 0)
            pDocument->Serialize(ar);
        ar.Close();
        file.Close();
    } catch (...) {
        ar.Abort();
        file.Abort();
        throw;
    }
}

} // namespace

void COleDocument::WriteDocument(LPCSTR lpszTempPath)
{
    if (!m_bCompoundFile) {
        CDocument::WriteDocument(lpszTempPath);
        return;
    }
    LPSTORAGE lpStorage = nullptr;
    const HRESULT hr = ::StgCreateDocfile(AfxStorageName(lpszTempPath).c_str(),
                                          STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &lpStorage);
    if (FAILED(hr))
        COleStreamFile::ThrowStorageError(hr, lpszTempPath);
    CRootStorage root(m_lpRootStg, lpStorage);
    SaveToStorage(lpStorage);
    const HRESULT hrCommit = lpStorage->Commit(STGC_DEFAULT);
    if (FAILED(hrCommit))
        COleStreamFile::ThrowStorageError(hrCommit, lpszTempPath);
}

void COleDocument::ReadDocument(LPCSTR lpszPathName)
{
    if (!m_bCompoundFile) {
        CDocument::ReadDocument(lpszPathName);
        return;
    }
    if (!HoldsWholeSectors(lpszPathName))
        COleStreamFile::ThrowStorageError(STG_E_DOCFILECORRUPT, lpszPathName);
    LPSTORAGE lpStorage = CMappedFileBytes::OpenStorage(lpszPathName, kMostMapped);
    if (!lpStorage) {
        const HRESULT hr = ::StgOpenStorage(AfxStorageName(lpszPathName).c_str(), nullptr,
                                            STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &lpStorage);
        if (FAILED(hr))
            COleStreamFile::ThrowStorageError(hr, lpszPathName);
    }
    CRootStorage root(m_lpRootStg, lpStorage);
    LoadFromStorage(lpStorage);
}

void COleDocument::SaveToStorage(LPSTORAGE lpStorage)
{
    SaveOtherStreams(lpStorage);
    COleStreamFile file;
    CFileException error;
    if (!file.CreateStream(lpStorage, szContents, CFile::modeReadWrite | CFile::modeCreate, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, m_strPathName);
    SerializeStream(this, file, CArchive::store);
}

void COleDocument::LoadFromStorage(LPSTORAGE lpStorage)
{
    LoadOtherStreams(lpStorage);
    COleStreamFile file;
    CFileException error;
    if (!file.OpenStream(lpStorage, szContents, CFile::modeRead, &error)) {
        if (error.m_lOsError == static_cast<LONG>(STG_E_FILENOTFOUND))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strPathName);
        AfxThrowFileException(error.m_cause, error.m_lOsError, m_strPathName);
    }
    SerializeStream(this, file, CArchive::load);
}

COleClientItem* COleDocument::GetPrimarySelectedItem(CView*) { return nullptr; }

// The view the verbs work in: the active view when it shows this document,
// else the document's first.
static CView* VerbView(COleDocument* pDocument)
{
    CWinApp* pApp = AfxGetApp();
    auto* pMain = pApp != nullptr ? dynamic_cast<CFrameWnd*>(static_cast<CWnd*>(pApp->m_pMainWnd)) : nullptr;
    CFrameWnd* pFrame = pMain != nullptr ? pMain->GetActiveFrame() : nullptr;
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView != nullptr && pView->GetDocument() == pDocument)
        return pView;
    POSITION pos = pDocument->GetFirstViewPosition();
    return pos != nullptr ? pDocument->GetNextView(pos) : nullptr;
}

BOOL COleDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const UINT nKind = static_cast<UINT>(nCode);
    if (nID >= ID_OLE_VERB_FIRST && nID <= ID_OLE_VERB_LAST && pHandlerInfo == nullptr &&
        (nKind == CN_COMMAND || nKind == CN_UPDATE_COMMAND_UI)) {
        CView* pView = VerbView(this);
        COleClientItem* pItem = GetPrimarySelectedItem(pView);
        if (nKind == CN_UPDATE_COMMAND_UI) {
            if (pExtra == nullptr)
                return FALSE;
            static_cast<CCmdUI*>(pExtra)->Enable(pItem != nullptr);
            return TRUE;
        }
        if (pItem == nullptr)
            return FALSE;
        pItem->DoVerb(static_cast<LONG>(nID - ID_OLE_VERB_FIRST), pView != nullptr ? pView->m_hWnd : nullptr);
        return TRUE;
    }
    if (pHandlerInfo == nullptr && OnContainerCommand(nID, nCode, pExtra))
        return TRUE;
    return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CView* COleDocument::GetItemCommandView() { return VerbView(this); }

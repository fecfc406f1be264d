/*
 * Ties a diagram to an OLE server document: it stores and loads the diagram, the user name and a
 * list of library names, and tells the diagram's listeners what happens to the document. Saving
 * collects the content in memory and compresses it into the outer archive; loading runs the same
 * content routine over the unpacked payload. The document supplies the diagram's command history,
 * so a successful command, undo or redo marks it modified. Once a diagram is ready, listeners are
 * asked to open the listed libraries, and library notices come back through the sink to update the
 * list.
 */
#include "document/DiagramDocBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/CommandTypes.h"
#include "document/CompressedFile.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramModel.h"
#include "document/DiagramServerItem.h"
#include "document/NotifyCommand.h"
#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/MemFile.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CDiagramDocBase, COleServerDoc)

const char CDiagramDocBase::szMagic[] = "Lorvane Document";

namespace {

// The payload archives buffer this much, as the file's own archive does.
const int kPayloadBuffer = 4096;

// The file name of a path: what follows its last folder separator.
CString FileNameOf(LPCSTR lpszPath)
{
    const CString strPath(lpszPath);
    // Both kinds of separator count, and the later one wins: in C:\dir/a.lib they stand at 2 and
    // 6, so the name starts at 7. With neither, both searches give -1 and the whole path is the
    // name.
    const int nCut = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return nCut >= 0 ? strPath.Mid(nCut + 1) : strPath;
}

// The extension of a path without its dot; empty when its file name has none.
CString ExtensionOf(LPCSTR lpszPath)
{
    // Looking only in the file name keeps a folder's dot out: C:\v1.2\plan has no extension.
    const CString strName = FileNameOf(lpszPath);
    const int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Mid(nDot + 1) : CString();
}

// CMemFile takes its buffer from malloc, so a detached one must go back through free.
struct FreeDeleter {
    void operator()(BYTE* p) const { free(p); }
};

} // namespace

// ---- The sink and the history ----

bool CDiagramDocBase::CSink::QueryInterface(const GUID& /*iid*/, void** ppOut)
{
    if (ppOut)
        *ppOut = nullptr;
    return false;
}

int CDiagramDocBase::CHistory::DoCommand(CDiagramCommand* pCommand)
{
    const int nResult = CCommandHistory::DoCommand(pCommand);
    if (nResult)
        m_pDocument->SetModifiedFlag(TRUE);
    return nResult;
}

CDiagramCommand* CDiagramDocBase::CHistory::Undo()
{
    CDiagramCommand* pCommand = CCommandHistory::Undo();
    // An undo counts as a change even when it leads back to the saved state; a null answer leaves
    // the flag alone.
    if (pCommand)
        m_pDocument->SetModifiedFlag(TRUE);
    return pCommand;
}

CDiagramCommand* CDiagramDocBase::CHistory::Redo()
{
    CDiagramCommand* pCommand = CCommandHistory::Redo();
    if (pCommand)
        m_pDocument->SetModifiedFlag(TRUE);
    return pCommand;
}

// ---- Life ----

CDiagramDocBase::CDiagramDocBase()
    : m_sink(this), m_history(this), m_strUserName(CDiagramDocSettings::GetUserName()),
      m_pDiagram(new CDiagramModel(this))
{
    EnableCompoundFile(TRUE);
    m_pDiagram->SetCommandHistory(&m_history);
    m_pDiagram->Advise(&m_sink);
}

CDiagramDocBase::~CDiagramDocBase()
{
    // Taken off first, so that nothing fired during the teardown reaches a document already coming
    // apart.
    m_pDiagram->Unadvise(&m_sink);
    // The commands let go of their components while the diagram still
    // stands, and the diagram goes back to its own history before ours goes.
    m_history.Clear();
    m_pDiagram->SetCommandHistory(&m_pDiagram->GetOwnHistory());
    EmptyLibraries();
    m_pDiagram = CRefPtr<CDiagramModel>();
}

// ---- The file ----

void CDiagramDocBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CMemFile payloadFile(1024);
        SerializePayload(payloadFile, ar);
        // Read before Detach, which leaves the file empty.
        const DWORD nPayload = payloadFile.GetLength();
        std::unique_ptr<BYTE, FreeDeleter> pPayload(payloadFile.Detach());
        StoreCompressedContents(ar, pPayload.get(), nPayload);
        return;
    }
    // The header and both lengths are checked there: the payload it answers
    // decoded to exactly the raw length the file gave.
    CContentsPayloadFile payloadFile(ar);
    SerializePayload(payloadFile, ar);
}

void CDiagramDocBase::SerializePayload(CFile& file, CArchive& outer)
{
    CArchive payload(&file, (outer.IsStoring() ? CArchive::store : CArchive::load) | CArchive::bNoFlushOnDelete,
                     kPayloadBuffer);
    // Embedded items find their document through the archive.
    payload.m_pDocument = outer.m_pDocument;
    payload.m_strFileName = outer.m_strFileName;
    try {
        SerializeContent(payload);
        // The archive does not flush when destroyed, so this call writes out the last buffered
        // bytes; Serialize measures the payload only after it.
        payload.Close();
    } catch (...) {
        payload.Abort();
        throw;
    }
}

void CDiagramDocBase::SerializeContent(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_pDiagram->Serialize(ar);
        ar << static_cast<DWORD>(PayloadMarker);
        ar << m_strUserName;
        ar << static_cast<int>(m_libraries.GetSize());
        for (int i = 0; i < m_libraries.GetSize(); ++i)
            ar << *m_libraries[i];
        return;
    }
    m_pDiagram->Serialize(ar);
    // The loaded names replace the list; a count of zero or less leaves it empty.
    EmptyLibraries();
    DWORD dwMarker; // any value is taken
    ar >> dwMarker;
    ar >> m_strUserName;
    int nCount;
    ar >> nCount;
    if (nCount > 0) {
        // Each name takes at least its length byte: a count the payload
        // cannot hold ends here.
        ar.CheckCount(static_cast<ULONGLONG>(nCount));
        for (int i = 0; i < nCount; ++i) {
            CString strName;
            ar >> strName;
            m_libraries.Add(new CString(strName));
        }
    }
}

// ---- Notifications ----

void CDiagramDocBase::Notify(int nCode, void* pPayload)
{
    // The notification lives on the stack for this one call, so listeners must not keep a pointer
    // to it.
    CNotifyCommand notification(m_pDiagram.Get(), nCode);
    notification.SetPayload(pPayload);
    m_pDiagram->Fire(nullptr, &notification);
}

void CDiagramDocBase::RequestLibraries()
{
    // A listener may open a library and so add to the list: walk a copy.
    std::vector<CString> names;
    for (int i = 0; i < m_libraries.GetSize(); ++i)
        names.push_back(*m_libraries[i]);
    for (const CString& strName : names)
        Notify(NOTIFY_OPEN_LIBRARY, const_cast<char*>(static_cast<LPCSTR>(strName)));
}

void CDiagramDocBase::OnDiagramEvent(IDiagramModel* /*pSource*/, CDiagramCommand* pCommand)
{
    const CChangeRecord* pChange = pCommand ? pCommand->GetChange() : nullptr;
    const int nCode = pChange ? pChange->GetNotice() : -1;
    if (nCode != NOTIFY_LIBRARY_OPENED && nCode != NOTIFY_LIBRARY_CLOSED)
        return;
    const LPCSTR pPath = pChange->GetName();
    if (!pPath)
        return;
    const CString strName = FileNameOf(pPath);
    const int nIndex = FindLibrary(strName);
    if (nCode == NOTIFY_LIBRARY_OPENED) {
        // A library already listed changes nothing here, so reopening the names that came with a
        // file does not mark the document modified.
        if (nIndex < 0) {
            m_libraries.Add(new CString(strName));
            SetModifiedFlag(TRUE);
        }
    } else if (nIndex >= 0) {
        // The list holds bare pointers to strings it owns, so the string is deleted before its
        // entry goes.
        delete m_libraries[nIndex];
        m_libraries.RemoveAt(nIndex, 1);
        SetModifiedFlag(TRUE);
    }
}

// ---- The library list ----

void CDiagramDocBase::EmptyLibraries()
{
    for (int i = m_libraries.GetSize() - 1; i >= 0; --i)
        delete m_libraries[i];
    m_libraries.RemoveAll();
}

int CDiagramDocBase::FindLibrary(LPCSTR lpszName)
{
    for (int i = 0; i < m_libraries.GetSize(); ++i) {
        // Case counts here: Arrows.lib and arrows.lib are two entries.
        if (std::strcmp(*m_libraries[i], lpszName) == 0)
            return i;
    }
    return -1;
}

void CDiagramDocBase::AddLibrary(LPCSTR lpszName)
{
    // Unlike a library notice, this leaves the modified flag alone.
    if (FindLibrary(lpszName) < 0)
        m_libraries.Add(new CString(lpszName));
}

// ---- The document's steps ----

void CDiagramDocBase::SetTitle(LPCSTR lpszTitle)
{
    COleServerDoc::SetTitle(lpszTitle);
    Notify(NOTIFY_DOCUMENT_TITLE, const_cast<char*>(static_cast<LPCSTR>(m_strTitle)));
}

void CDiagramDocBase::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    CString strTemplateExt;
    strTemplateExt.LoadString(IDS_TEMPLATE_EXTENSION);
    // A path with the template extension is not kept: the document becomes untitled, so the
    // template's own file is not its save target. The comparison is case-sensitive, and the
    // resource string must have no dot.
    if (ExtensionOf(lpszPathName) != strTemplateExt) {
        COleServerDoc::SetPathName(lpszPathName, bAddToMRU);
        return;
    }
    ClearPathName();
    SetModifiedFlag(FALSE);
    if (CDocTemplate* pTemplate = GetDocTemplate()) {
        pTemplate->SetDefaultTitle(this);
        ++pTemplate->m_nUntitledCount;
    }
}

// The diagram keeps a change flag of its own, so clearing the document's flag alone may not make
// it unmodified.
BOOL CDiagramDocBase::IsModified() { return m_bModified || m_pDiagram->GetChangedFlag() != 0; }

void CDiagramDocBase::DeleteContents()
{
    // The diagram object is reset, not replaced, so the sink and the shared history stay attached.
    m_pDiagram->ResetDefaults();
    EmptyLibraries();
}

BOOL CDiagramDocBase::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    m_bNewDiagram = TRUE;
    Notify(NOTIFY_DOCUMENT_OPENED, m_pDiagram.Get());
    // A copy, so that a listener which sets the title during the notice does not change the text
    // being passed.
    const CString strTitle = m_strTitle;
    Notify(NOTIFY_DOCUMENT_TITLE, const_cast<char*>(static_cast<LPCSTR>(strTitle)));
    for (UINT nID : {IDS_LIBRARY_BACKGROUNDS, IDS_LIBRARY_ARROWS, IDS_LIBRARY_BLOCK_DIAGRAM}) {
        CString strName;
        strName.LoadString(nID);
        AddLibrary(strName);
    }
    RequestLibraries();
    return TRUE;
}

BOOL CDiagramDocBase::OnOpenDocument(LPCSTR lpszPathName)
{
    m_bNewDiagram = FALSE;
    if (!COleServerDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    Notify(NOTIFY_DOCUMENT_OPENED, m_pDiagram.Get());
    RequestLibraries();
    return TRUE;
}

BOOL CDiagramDocBase::OnSaveDocument(LPCSTR lpszPathName)
{
    CWaitCursor wait;
    // Containers showing the diagram take its new picture.
    if (IsModified())
        NotifyChanged(DVASPECT_CONTENT);
    return COleServerDoc::OnSaveDocument(lpszPathName);
}

COleServerItem* CDiagramDocBase::OnGetEmbeddedItem() { return new CDiagramServerItem(this); }

void CDiagramDocBase::OnLoadEmbedding(LPSTORAGE lpStorage)
{
    m_bNewDiagram = FALSE;
    // The load comes before the notices because it fills the library list that RequestLibraries
    // walks.
    COleServerDoc::OnLoadEmbedding(lpStorage);
    Notify(NOTIFY_DOCUMENT_OPENED, m_pDiagram.Get());
    RequestLibraries();
}

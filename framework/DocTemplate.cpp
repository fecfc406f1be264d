/*
 * Describes a kind of document through its resource string and carries out the work that needs
 * only a walk over the open documents. The list itself belongs to derived classes, which supply
 * GetFirstDocPosition and GetNextDoc; matching, saving and closing here all run on those two. The
 * string is cut into parts on demand by AfxExtractSubString, which also splits the extension
 * lists. The template also owns the menus and accelerator tables it loads for OLE and releases
 * them when it is destroyed.
 */
#include "framework/DocTemplate.h"

#include <cstring>
#include <vector>

#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/Resource.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass)
{
    // During construction this virtual call reaches the version of this class, not an override in
    // a derived one.
    LoadTemplate();
}

namespace {
// The menu and accelerators of a resource id; each null when missing.
void LoadMenuAndAccelerators(UINT nID, HMENU& rhMenu, HACCEL& rhAccel)
{
    // Old handles are released first, so SetContainerInfo and SetServerInfo can be called again
    // without leaking.
    if (rhMenu != nullptr)
        ::DestroyMenu(rhMenu);
    if (rhAccel != nullptr)
        ::DestroyAcceleratorTable(rhAccel);
    LPCSTR lpszResource = MAKEINTRESOURCEA(nID);
    rhMenu = ::LoadMenuA(AfxFindResourceHandle(lpszResource, RT_MENU), lpszResource);
    rhAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszResource, RT_ACCELERATOR), lpszResource);
}
} // namespace

CDocTemplate::~CDocTemplate()
{
    for (HMENU hMenu : {m_hMenuInPlace, m_hMenuEmbedding, m_hMenuInPlaceServer})
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
    for (HACCEL hAccel : {m_hAccelInPlace, m_hAccelEmbedding, m_hAccelInPlaceServer})
        if (hAccel != nullptr)
            ::DestroyAcceleratorTable(hAccel);
}

void CDocTemplate::SetContainerInfo(UINT nIDOleInPlaceContainer)
{
    m_nIDContainerResource = nIDOleInPlaceContainer;
    LoadMenuAndAccelerators(nIDOleInPlaceContainer, m_hMenuInPlace, m_hAccelInPlace);
}

void CDocTemplate::SetServerInfo(UINT nIDOleEmbedding, UINT nIDOleInPlaceServer, CRuntimeClass* pOleFrameClass)
{
    m_nIDEmbeddingResource = nIDOleEmbedding;
    m_nIDServerResource = nIDOleInPlaceServer;
    m_pOleFrameClass = pOleFrameClass;
    LoadMenuAndAccelerators(nIDOleEmbedding, m_hMenuEmbedding, m_hAccelEmbedding);
    LoadMenuAndAccelerators(nIDOleInPlaceServer, m_hMenuInPlaceServer, m_hAccelInPlaceServer);
}

void CDocTemplate::LoadTemplate()
{
    // With resource id 0 nothing is loaded and text given through SetDocStrings stays; a failed
    // load clears the text.
    if (m_nIDResource != 0 && !m_strDocStrings.LoadString(m_nIDResource))
        m_strDocStrings.Empty();
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The enumerator's value is the part's place in the string, counted from 0 (filterExt is 4),
    // so the enum must keep the string's order.
    return AfxExtractSubString(rString, m_strDocStrings, static_cast<int>(index));
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    // A document has at most one template: the old one lets go through its virtual RemoveDocument,
    // so that a derived list can drop it, before the link is changed.
    if (pDoc->m_pDocTemplate && pDoc->m_pDocTemplate != this)
        pDoc->m_pDocTemplate->RemoveDocument(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // The test leaves the link alone when the document already belongs to another template.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    POSITION position = GetFirstDocPosition();
    while (position) {
        CDocument* pDoc = GetNextDoc(position);
        // Untitled documents have no path and cannot match a file.
        if (pDoc && !pDoc->GetPathName().IsEmpty() && AfxComparePath(pDoc->GetPathName(), lpszPathName)) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }

    // The filter may list several extensions: ".lvd;.lvt".
    CString strFilterExt;
    if (GetDocString(strFilterExt, filterExt) && !strFilterExt.IsEmpty()) {
        const char* pszDot = std::strrchr(lpszPathName, '.');
        const char* pszSlash = std::strrchr(lpszPathName, '\\');
        // A dot before the last backslash belongs to a folder: "C:\my.dir\readme" has no
        // extension.
        if (pszDot && (!pszSlash || pszDot > pszSlash)) {
            CString strExt;
            for (int i = 0; AfxExtractSubString(strExt, strFilterExt, i, ';'); ++i) {
                strExt.Trim();
                if (strExt.Left(1) == "*")
                    strExt = strExt.Mid(1);
                // pszDot still includes the dot, so filter entries need theirs: ".lvd" or "*.lvd"
                // fits "A.LVD", but "lvd" does not.
                if (!strExt.IsEmpty() && strExt.CompareNoCase(pszDot) == 0)
                    return yesAttemptNative;
            }
        }
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    CDocument* pDocument =
        pObject && pObject->IsKindOf(RUNTIME_CLASS(CDocument)) ? static_cast<CDocument*>(pObject) : nullptr;
    // An object of a class not derived from CDocument is deleted here, since nobody else holds it;
    // deleting null does nothing.
    if (!pDocument) {
        delete pObject;
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    AddDocument(pDocument);
    return pDocument;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strDocName;
    if (GetDocString(strDocName, docName) && !strDocName.IsEmpty()) {
        CString strNumber;
        // With docName "Level" and two untitled documents so far, the title is "Level3". The count
        // is not raised here, so a second call before it is raised gives the same title.
        strNumber.Format("%u", m_nUntitledCount + 1);
        strDocName += strNumber;
    } else {
        strDocName.LoadString(AFX_IDS_UNTITLED);
    }
    pDocument->SetTitle(strDocName);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION position = GetFirstDocPosition();
    while (position) {
        CDocument* pDoc = GetNextDoc(position);
        if (pDoc && !pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing takes a document out of the list (and may take others with
    // it): close the ones open now that are still open when their turn comes.
    std::vector<CDocument*> documents;
    for (POSITION position = GetFirstDocPosition(); position;)
        if (CDocument* pDoc = GetNextDoc(position))
            documents.push_back(pDoc);
    for (CDocument* pDoc : documents) {
        bool bOpen = false;
        // Only addresses are compared, because an earlier close may have deleted pDoc; it is used
        // only once found in the list again.
        for (POSITION position = GetFirstDocPosition(); position && !bOpen;)
            bOpen = GetNextDoc(position) == pDoc;
        if (bOpen)
            pDoc->OnCloseDocument();
    }
}

BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep)
{
    // The result is emptied before the source is read, so lpszFullString must not point into
    // rString.
    rString.Empty();
    if (!lpszFullString || iSubString < 0)
        return FALSE;
    const char* p = lpszFullString;
    for (; iSubString > 0; --iSubString) {
        p = std::strchr(p, chSep);
        if (!p)
            return FALSE;
        ++p;
    }
    // The last part runs to the end of the string. For "a;b;" split at ';', part 2 is empty but
    // answers TRUE, and part 3 answers FALSE, which is what ends the callers' loops.
    const char* pEnd = std::strchr(p, chSep);
    rString = pEnd ? CString(p, static_cast<int>(pEnd - p)) : CString(p);
    return TRUE;
}

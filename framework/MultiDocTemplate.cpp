#include "framework/MultiDocTemplate.h"

#include <algorithm>

#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MessageBox.h"
#include "framework/OleServerDoc.h"
#include "framework/Resource.h"
#include "framework/WaitCursor.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {
// Positions of the document list are its indexes plus one, so that null ends
// it.
POSITION IndexToPosition(size_t nIndex) { return reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex) + 1); }
size_t PositionToIndex(POSITION position) { return static_cast<size_t>(reinterpret_cast<ULONG_PTR>(position)) - 1; }
} // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // The base's constructor read the string; the menu and shortcuts are
    // this kind's own.
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // A document still open would reach back into a template that is gone.
    for (CDocument* pDoc : std::vector<CDocument*>(m_docList))
        CDocTemplate::RemoveDocument(pDoc);
    if (m_hMenuShared != nullptr)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    if (m_nIDResource == 0)
        return;
    LPCSTR lpszResource = MAKEINTRESOURCEA(m_nIDResource);
    if (m_hMenuShared == nullptr)
        m_hMenuShared = ::LoadMenuA(AfxFindResourceHandle(lpszResource, RT_MENU), lpszResource);
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszResource, RT_ACCELERATOR), lpszResource);
}

bool CMultiDocTemplate::Contains(const CDocument* pDoc) const
{
    return std::find(m_docList.begin(), m_docList.end(), pDoc) != m_docList.end();
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    if (!Contains(pDoc))
        m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.empty() ? nullptr : IndexToPosition(0); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPosition) const
{
    const size_t nIndex = PositionToIndex(rPosition);
    if (rPosition == nullptr || nIndex >= m_docList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = nIndex + 1 < m_docList.size() ? IndexToPosition(nIndex + 1) : nullptr;
    return m_docList[nIndex];
}

CFrameWnd* CMultiDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    CObject* pObject = m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr;
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pObject);
    // The kind's menu and shortcuts serve all its frames; the frame does not
    // own them.
    // A document made for a container has the embedding menu and keys
    // (File > Update in place of Save).
    auto* pServerDoc = dynamic_cast<COleServerDoc*>(pDoc);
    const BOOL bEmbedded = pServerDoc != nullptr && pServerDoc->IsEmbedded() && m_hMenuEmbedding != nullptr;
    if (pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        static_cast<CMDIChildWnd*>(pFrame)->m_hMenuShared = bEmbedded ? m_hMenuEmbedding : m_hMenuShared;
    pFrame->m_hAccelTable = bEmbedded && m_hAccelEmbedding != nullptr ? m_hAccelEmbedding : m_hAccelTable;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose creation failed is still ours to delete.
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CMultiDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument(); // tells the user when it fails
    if (pDocument == nullptr)
        return nullptr;

    // Nothing that goes wrong while the frame is made may delete the
    // document under us.
    const BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return nullptr;
    }

    // The document told the user why it could not be made or read; the
    // frame goes (its views with it), and the document if it is still here.
    const auto fail = [&]() -> CDocument* {
        pFrame->DestroyWindow();
        if (Contains(pDocument))
            delete pDocument;
        return nullptr;
    };
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        // A document made only to be embedded elsewhere is never shown.
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument())
            return fail();
        // Only a document that was made counts for the next one's number.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName))
            return fail();
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

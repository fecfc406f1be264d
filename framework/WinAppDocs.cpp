// The application's calls into its document manager. The manager's class
// joins the framework after the application object does: until its header is
// there the application opens no documents, and the calls answer so.
#include "framework/WinApp.h"

#if __has_include("framework/DocManager.h")
#include "framework/DocManager.h"
#define AFX_HAVE_DOC_MANAGER 1
#else
#define AFX_HAVE_DOC_MANAGER 0
#endif

void CWinApp::CreateDocManager()
{
#if AFX_HAVE_DOC_MANAGER
    // A manager installed before InitApplication (the program's own) stays.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
#endif
}

void CWinApp::DeleteDocManager()
{
#if AFX_HAVE_DOC_MANAGER
    delete m_pDocManager;
#endif
    m_pDocManager = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
#else
    (void)pTemplate;
#endif
}

void CWinApp::OnFileNew()
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
#endif
}

void CWinApp::OnFileOpen()
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileOpen();
#endif
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager != nullptr)
        return m_pDocManager->OpenDocumentFile(lpszFileName);
#else
    (void)lpszFileName;
#endif
    return nullptr;
}

BOOL CWinApp::SaveAllModified()
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager != nullptr)
        return m_pDocManager->SaveAllModified();
#endif
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
#if AFX_HAVE_DOC_MANAGER
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
#else
    (void)bEndSession;
#endif
}

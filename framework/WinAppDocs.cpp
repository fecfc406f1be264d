// The application's calls into its document manager.
#include "framework/WinApp.h"

#include "framework/DocManager.h"

// Passes the application's document commands and queries on to one document manager, made at the
// latest when the first template is added. While there is none, commands do nothing and queries
// give neutral answers, so callers need no check of their own.
void CWinApp::CreateDocManager()
{
    // A manager installed before InitApplication (the program's own) stays.
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
}

void CWinApp::DeleteDocManager()
{
    delete m_pDocManager;
    // Null returns the forwarding methods to their answers without a manager, and a second call
    // then deletes nothing.
    m_pDocManager = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (m_pDocManager == nullptr)
        CreateDocManager();
    m_pDocManager->AddDocTemplate(pTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileOpen();
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (m_pDocManager != nullptr)
        return m_pDocManager->OpenDocumentFile(lpszFileName);
    return nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    if (m_pDocManager != nullptr)
        return m_pDocManager->SaveAllModified();
    // With no manager there is nothing to save, so the caller may go on.
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount()
{
    if (m_pDocManager != nullptr)
        return m_pDocManager->GetOpenDocumentCount();
    return 0;
}

#include "document/DiagramDoc.h"

#include "document/DiagramDocSettings.h"
#include "framework/LogonName.h"

IMPLEMENT_DYNCREATE(CDiagramDoc, CDiagramDocBase)

BOOL CDiagramDoc::OnNewDocument()
{
    if (!CDiagramDocBase::OnNewDocument())
        return FALSE;
    m_pSummary = std::make_unique<CSummaryInfo>();
    m_pSummary->StartEditTimer();
    m_pSummary->SetCreated();
    m_pSummary->SetPageCount(1);
    m_pSummary->SetAppName(CDiagramDocSettings::GetVersionText());
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CDiagramDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    m_pSummary.reset();
    std::unique_ptr<CSummaryInfo> pFallback = std::make_unique<CSummaryInfo>();
    pFallback->StartEditTimer();
    // The summary stream is read into this one while the file is read.
    m_pSummary = std::make_unique<CSummaryInfo>();
    if (!CDiagramDocBase::OnOpenDocument(lpszPathName)) {
        SetModifiedFlag(FALSE);
        m_pSummary = std::move(pFallback);
        return FALSE;
    }
    m_pSummary->StartEditTimer();
    return TRUE;
}

BOOL CDiagramDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    if (m_pSummary) {
        m_pSummary->SetLastSaved();
        m_pSummary->IncrementRevision();
        CString strLogon;
        m_pSummary->SetLastAuthor(CLogonName::Get(strLogon) ? strLogon : m_pSummary->GetAuthor());
        m_pSummary->AddEditTime();
        m_pSummary->StartEditTimer();
        m_pSummary->SetAppName(CDiagramDocSettings::GetVersionText());
    }
    return CDiagramDocBase::OnSaveDocument(lpszPathName);
}

void CDiagramDoc::SaveOtherStreams(LPSTORAGE lpStorage)
{
    if (m_pSummary)
        m_pSummary->SaveToStorage(lpStorage);
}

void CDiagramDoc::LoadOtherStreams(LPSTORAGE lpStorage)
{
    if (m_pSummary)
        m_pSummary->LoadFromStorage(lpStorage);
}

/*
 * Adds a summary record to the base document and keeps it in step with creating, opening and
 * saving. The record has to exist before the base's open or save runs, since the stream hooks pass
 * over a null one. The code also turns the edit command for an embedded object into that object's
 * first verb and finds the item such a verb is meant for.
 */
#include "document/DiagramDoc.h"

#include "document/DiagramDocSettings.h"
#include "document/DiagramClientItem.h"
#include "document/DiagramPresentation.h"
#include "framework/LogonName.h"
#include "resources/resource.h"
#include "shapes/OleObjectComponent.h"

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
    // Kept aside because a failed read may leave the other summary half filled; its timer already
    // runs when it takes over.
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
        // The elapsed time is added before the timer starts again; the other way round, the time
        // since the last start would be lost.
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

BOOL CDiagramDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only the command itself is renamed; the query that enables the menu entry passes with its
    // own id.
    if (nID == ID_EDIT_OBJECT && nCode == CN_COMMAND)
        nID = ID_OLE_VERB_FIRST;
    return CDiagramDocBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

COleClientItem* CDiagramDoc::GetPrimarySelectedItem(CView* pView)
{
    IDiagramPresentation* pPresentation = GetDiagramPresentation();
    CComponentList* pSelection = pView != nullptr && pPresentation != nullptr ? pPresentation->GetSelection(pView)
                                                                              : nullptr;
    // With two objects selected there is no single target, so the answer is null, as for an empty
    // selection.
    if (pSelection == nullptr || pSelection->GetSize() != 1)
        return nullptr;
    auto* pObject = dynamic_cast<COleObjectComponent*>((*pSelection)[0]);
    return pObject != nullptr ? dynamic_cast<CDiagramClientItem*>(pObject->GetItem()) : nullptr;
}

// CDiagramDoc: the diagram document as the application's template makes it.
// Beside the base's diagram and "Contents" it keeps the summary information,
// stored as the stream "\005SummaryInformation" next to "Contents", and
// stamps it on creation and on every save.
#pragma once

#include <memory>

#include "document/DiagramDocBase.h"
#include "document/SummaryInfo.h"

class CDiagramDoc : public CDiagramDocBase {
    DECLARE_DYNCREATE(CDiagramDoc)
public:
    CDiagramDoc() = default;
    ~CDiagramDoc() override = default;

    BOOL OnNewDocument() override;
    // A failed open leaves a fresh summary, as for an empty document.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    // Edit > Object runs the selected object's primary verb.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The item of the OLE object that is the view's only selected component.
    COleClientItem* GetPrimarySelectedItem(CView* pView) override;

    // Null until the document was made or opened.
    CSummaryInfo* GetSummaryInfo() const { return m_pSummary.get(); }

protected:
    // The summary stream; a summary that cannot be written or read does not
    // stop the document's own stream.
    void SaveOtherStreams(LPSTORAGE lpStorage) override;
    void LoadOtherStreams(LPSTORAGE lpStorage) override;

private:
    std::unique_ptr<CSummaryInfo> m_pSummary;
};

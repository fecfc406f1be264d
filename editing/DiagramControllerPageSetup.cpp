// File > Page Setup: the diagram's printer, paper, margins and poster
// layout through the Page Setup dialog; the page becomes as large as the
// poster's printable area.
#include "editing/DiagramController.h"

#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/PageSetupDialogRunner.h"
#include "framework/CmdUI.h"
#include "framework/PrintDialog.h"
#include "framework/WinApp.h"
#include "model/UnitScale.h"

namespace {

// Frees the printer blocks a page-setup record was handed.
struct CPageSetupBlocks {
    PAGESETUPDLGA& record;
    ~CPageSetupBlocks() { Free(); }
    void Free()
    {
        if (record.hDevMode != nullptr)
            ::GlobalFree(record.hDevMode);
        if (record.hDevNames != nullptr)
            ::GlobalFree(record.hDevNames);
        record.hDevMode = record.hDevNames = nullptr;
    }
};
} // namespace

void CDiagramController::OnFilePageSetup()
{
    PageSetupDialogRunner pfnRun = GetPageSetupDialogRunner();
    CDiagramModel* pModel = GetModel();
    if (!pfnRun || !pModel || !m_pViewport)
        return;
    EndTextEdit();
    PAGESETUPDLGA record = {};
    record.lStructSize = sizeof(record);
    CPageSetupBlocks blocks{record};
    pModel->GetPageSetupData(&record);
    if (record.ptPaperSize.x <= 0 && record.ptPaperSize.y <= 0) {
        // No paper without a printer: the user picks one first.
        CWinApp* pApp = AfxGetApp();
        CPrintDialog dlg(TRUE);
        if ((pApp ? pApp->DoPrintDialog(&dlg) : dlg.DoModal()) != IDOK)
            return;
        // The chosen printer is the application's now; the diagram starts
        // from its settings, keeping its poster layout.
        CPageSetup& setup = pModel->GetPageSetup();
        const int nColumns = setup.GetPosterColumns();
        const int nRows = setup.GetPosterRows();
        setup.ResetToDefaults();
        setup.SetPoster(nColumns, nRows);
        blocks.Free();
        pModel->GetPageSetupData(&record);
        if (record.ptPaperSize.x <= 0 && record.ptPaperSize.y <= 0)
            return;
    }
    const CUnitScale* pScale = m_pViewport->GetUnitScale();
    pModel->SetPageUnits(pScale ? pScale->GetUnit() : 0);
    // The record in the unit just chosen.
    blocks.Free();
    pModel->GetPageSetupData(&record);

    int nColumns = pModel->GetPageSetup().GetPosterColumns();
    int nRows = pModel->GetPageSetup().GetPosterRows();
    if (!pfnRun(&record, &nColumns, &nRows))
        return;
    pModel->ApplyPageSetupData(&record);
    pModel->GetPageSetup().SetPoster(nColumns, nRows);
    // The viewport has measured the new printable page by now.
    const SIZE page = m_pViewport->m_szPage;
    if (page.cx > 0 && page.cy > 0)
        pModel->SetPageSize(SIZE{nColumns * page.cx, nRows * page.cy});
    pModel->GetPageSetup().SelectIntoApp();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}


#include "app/DiagramView.h"
#include "document/DiagramDoc.h"
#include "framework/PrintInfo.h"

IMPLEMENT_DYNCREATE(CDiagramView, CDiagramViewBase)

BEGIN_MESSAGE_MAP(CDiagramView, CDiagramViewBase)
END_MESSAGE_MAP()

CDiagramModel* CDiagramView::GetDiagramModel()
{
    CDiagramDocBase* pDoc = dynamic_cast<CDiagramDocBase*>(GetDocument());
    return pDoc ? pDoc->GetDiagram() : nullptr;
}

void CDiagramView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // Every page that reaches paper counts as printed; preview pages do not.
    if (pInfo && !pInfo->m_bPreview) {
        if (CDiagramDoc* pDoc = dynamic_cast<CDiagramDoc*>(GetDocument())) {
            if (CSummaryInfo* pSummary = pDoc->GetSummaryInfo())
                pSummary->SetLastPrinted();
        }
    }
    CDiagramViewBase::OnPrint(pDC, pInfo);
}

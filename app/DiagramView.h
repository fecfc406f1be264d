// CDiagramView: the view that the diagram template puts in every child
// frame. It shows its document's diagram through the base view and, when a
// page goes to the printer, stamps the document's last-printed time.
#pragma once

#include "editing/DiagramView.h"

class CDiagramView : public CDiagramViewBase {
    DECLARE_DYNCREATE(CDiagramView)
public:
    CDiagramModel* GetDiagramModel() override;

protected:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    DECLARE_MESSAGE_MAP()
};

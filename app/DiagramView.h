// CDiagramView: the view that the diagram template puts in every child
// frame. It shows its document's diagram through the base view, tells the
// status bar its controller's state when it becomes active, marks the main
// window when it first painted, and, when a page goes to the printer, stamps
// the document's last-printed time.
#pragma once

#include "editing/DiagramView.h"

// The property of the main window that the first painted diagram sets: the
// milliseconds from the process's creation to the end of that paint (at
// least 1). Outside tools read it to time the start-up; the user never sees
// it.
#define LORVANE_FIRST_PAINT_PROP "LorvaneFirstPaint"

class CDiagramView : public CDiagramViewBase {
    DECLARE_DYNCREATE(CDiagramView)
public:
    CDiagramModel* GetDiagramModel() override;

    // The state of the view's controller, -1 when it has none.
    int GetControllerState();

    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};

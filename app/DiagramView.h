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
// The same count at the moment a start with a diagram on its command line
// begins to open it: the first paint less this is what the user waits for
// the diagram.
#define LORVANE_OPEN_BEGIN_PROP "LorvaneOpenBegin"

// Sets the main window's property to the milliseconds from the process's
// creation (at least 1), unless it is set already.
void MarkStartup(HWND hMain, LPCSTR lpszProp);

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

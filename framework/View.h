// CView: the window that shows a document, inside its document's frame. It
// joins its document when it is created from a frame's creation context,
// paints through OnPrepareDC and OnDraw, gets the commands before its
// document, and deletes itself when its window is gone, so views are always
// made with new. Printing goes through the same OnPrepareDC with the
// printing hooks around it.
#pragma once

#include <functional>

#include "framework/Wnd.h"

class CDC;
class CDocument;
class CPrintInfo;
class CPreviewView;
struct CPrintPreviewState;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's view list.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Whether the document's item is selected in this view; a view without
    // a selection answers FALSE.
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    // Sets the DC up for OnDraw or OnPrint; pInfo is null on the screen.
    // The default leaves the DC alone; when printing a document that never
    // said how many pages it has, it stops the print loop after page 1.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // The document changed (pSender made the change; lHint and pHint say
    // what, as the sender chose); the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Once, when the view first shows its document (the frame sends
    // WM_INITIALUPDATE); the default is an update from nobody.
    virtual void OnInitialUpdate();

    // The view becomes active or stops being so in its frame. The default
    // gives the activated view the focus when its top-level window is the
    // active one.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The frame that holds the view is activated (WA_ACTIVE, WA_CLICKACTIVE)
    // or deactivated (WA_INACTIVE); nothing by default.
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    // Printing. OnPreparePrinting sets the page range and answers
    // DoPreparePrinting (the default does just that); the print loop then
    // calls OnBeginPrinting once, OnPrepareDC and OnPrint for each page
    // (OnPrint draws the page with OnDraw by default) and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Asks for the printer: the print dialog (starting from the program's
    // printer, which the choice then becomes), or the program's printer
    // without asking when printing directly or previewing; a DC already in
    // pInfo->m_pd (the printer the command line named) is taken as it is.
    // The page range is put in order first (a last page below the first
    // becomes the first). FALSE when the user cancels or there is no
    // printer.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // The print command: derived views map ID_FILE_PRINT (with the print
    // dialog) and ID_FILE_PRINT_DIRECT (the current printer, no dialog) to
    // it. While the application carries out a command line's /p or /pt, it
    // prints directly, on the printer /pt named. Prints the pages of the
    // chosen range in order, with a window whose Cancel button stops the job
    // after the page being printed.
    void OnFilePrint();

    // Print preview (ID_FILE_PRINT_PREVIEW; derived views map it): the
    // framework's preview view with its tool bar; the message "Command
    // failed." when it cannot start.
    void OnFilePrintPreview();
    // Shows the preview of pPrintView in the top-level frame, with the dialog
    // bar nIDResource as tool bar and a view of pPreviewViewClass (a
    // CPreviewView); the preview view owns pState from then on. FALSE (and
    // everything put back) when it could not start.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    // Ends the preview pView shows: printing ends for the print view, the
    // frame leaves preview mode, the view that was active is again, and the
    // preview view goes.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

protected:
    // Draws the document: the view's own work.
    virtual void OnDraw(CDC* pDC) = 0;

    // The view deletes itself after its window's last message.
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    void OnPaint();
    // A click in a view makes it its frame's active view.
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    friend class CDocument;
    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The print dialog a test cannot click: installed, it answers in place of
// the dialog (filling pInfo->m_pd as the dialog would) for DoPreparePrinting.
// Answers the hook it replaces; an empty one puts the dialog back.
using AfxPrintDialogHook = std::function<BOOL(CPrintInfo* pInfo)>;
AfxPrintDialogHook AfxSetPrintDialogHook(AfxPrintDialogHook hook);

// The window of the print job that is running (its Cancel button stops the
// job), or null.
HWND AfxGetPrintingDialog();

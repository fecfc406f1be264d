// Print preview: the view that shows a print view's pages on the screen, one
// or two at a time or zoomed in, with a dialog bar (resource 2015) as its
// tool bar: Print, Next Page, Prev Page, One/Two Page, Zoom In, Zoom Out and
// Close. While it runs, the top-level frame is in preview mode: its menu,
// bars and main pane are put away and the preview view takes the pane's
// place. Each page is drawn by the print view's OnPrepareDC and OnPrint into
// an enhanced metafile recorded against the printer (so the view measures
// as on paper) and played into the page's rectangle on the screen.
#pragma once

#include <vector>

#include "framework/DC.h"
#include "framework/ScrollView.h"

class CDialogBar;
class CFrameWnd;
class CPrintInfo;

// What a frame put away to show a preview, to be put back afterwards.
struct CPrintPreviewState {
    HWND hWndMainPane = nullptr;
    HMENU hMenu = nullptr;
    std::vector<HWND> hiddenWindows;
    HWND hWndViewActiveOld = nullptr;
    // Called in place of closing the frame while the preview shows.
    BOOL(CALLBACK* lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
};

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    // Deletes the preview state and the print information.
    ~CPreviewView() override;

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Prepares printing of pPrintView for the preview (the current printer,
    // no dialog) and shows its first pages; FALSE when there is no printer
    // or the view refused.
    virtual BOOL SetPrintView(CView* pPrintView);
    // ZOOM_OUT shows whole pages (one or two); ZOOM_MIDDLE one page at the
    // screen's size of the paper, ZOOM_IN at twice that, with scrolling.
    void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
    // nPage becomes the first page shown (kept within the document's pages).
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetZoomState() const { return m_nZoomState; }
    // One or two pages side by side when zoomed out.
    UINT GetPagesShown() const { return m_nZoomState == ZOOM_OUT ? m_nPages : 1; }
    // Where the shown page nIndex (0 or 1) lies, in the view's logical
    // (scrolled) coordinates.
    CRect GetPageRect(UINT nIndex) const;
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo; }
    CView* GetPrintView() const { return m_pPrintView; }
    // Draws page nPage of the print view into rect of pDC.
    void DrawPage(CDC* pDC, UINT nPage, const CRect& rect);

    CDialogBar* m_pToolBar = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;
    // The view that started the preview; it ends it (OnEndPrintPreview).
    CView* m_pOrigView = nullptr;

    void OnPreviewClose();

protected:
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    void OnNumPageChange();
    void OnNextPage();
    void OnPrevPage();
    void OnPreviewPrint();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    // Shows "Page n" or "Pages n-m" in the frame's status bar.
    void UpdatePageDescription();
    void UpdateScrollSizes();

    CView* m_pPrintView = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CDC m_dcPrint;
    CSize m_sizePage; // the printable page, printer pixels
    CSize m_sizeDpi;  // the printer's resolution
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nPages = 1;
    UINT m_nCurrentPage = 1;

    DECLARE_MESSAGE_MAP()
};

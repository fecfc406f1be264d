/*
 * Runs print preview from start to end. CView::DoPrintPreview puts the frame into preview mode,
 * creates the tool bar and the preview view, and calls SetPrintView, which has the print view
 * prepare a job and takes the page size and resolution from its printer DC. Painting goes from
 * OnDraw through GetPageRect to DrawPage. The commands change the zoom, layout or current page and
 * then bring the scroll sizes, page text and window up to date. CView::OnEndPrintPreview ends the
 * job while the preview view's DC and print information still exist, puts the frame back and
 * destroys the view.
 */
#include "framework/PreviewView.h"

#include <algorithm>
#include <utility>

#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/DialogBar.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/PrintInfo.h"
#include "framework/WinApp.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_COMMAND(ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_COMMAND(ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_COMMAND(ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_COMMAND(ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_COMMAND(ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {
const int kMargin = 8; // grey space around the pages

// Closing the frame during a preview closes the preview.
BOOL CALLBACK PreviewCloseProc(CFrameWnd* pFrameWnd)
{
    // The preview view holds the first pane's id while it runs, so the lookup finds it; the class
    // check leaves another kind of pane alone.
    CWnd* pPane = pFrameWnd->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        static_cast<CPreviewView*>(pPane)->OnPreviewClose();
    return TRUE;
}

// Starting and ending a preview both find the frame here; the nearest parent frame serves when
// there is no top-level one.
CFrameWnd* PreviewFrame(CWnd* pWnd)
{
    CFrameWnd* pFrame = pWnd->GetTopLevelFrame();
    if (pFrame == nullptr)
        pFrame = pWnd->GetParentFrame();
    return pFrame;
}
} // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView()
{
    delete m_pPreviewInfo;
    // This stays null until DoPrintPreview hands the state over after a successful Create, so a
    // view deleted before that leaves the state to its creator.
    delete m_pPreviewState;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    delete m_pPreviewInfo;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    // OnNumPageChange stores the user's last layout in the application, so a new preview opens
    // with it.
    if (CWinApp* pApp = AfxGetApp())
        m_pPreviewInfo->m_nNumPreviewPages = pApp->m_nNumPreviewPages;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo) || m_pPreviewInfo->m_pd.hDC == nullptr)
        return FALSE;
    // The DC moves out of the print information, which is left with null, so that m_dcPrint is its
    // one holder.
    m_dcPrint.Attach(std::exchange(m_pPreviewInfo->m_pd.hDC, nullptr));
    m_dcPrint.m_bPrinting = TRUE;
    m_sizePage = CSize(m_dcPrint.GetDeviceCaps(HORZRES), m_dcPrint.GetDeviceCaps(VERTRES));
    m_sizeDpi = CSize(m_dcPrint.GetDeviceCaps(LOGPIXELSX), m_dcPrint.GetDeviceCaps(LOGPIXELSY));
    // GetPageRect divides by the resolution and by the page size in inches, so zero in either must
    // stop here.
    if (m_sizePage.cx <= 0 || m_sizePage.cy <= 0 || m_sizeDpi.cx <= 0 || m_sizeDpi.cy <= 0)
        return FALSE;
    pPrintView->OnBeginPrinting(&m_dcPrint, m_pPreviewInfo);
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages == 2 ? 2 : 1;
    // The page range is read after OnBeginPrinting because a view may set it there. A single-page
    // document gets the one-page layout whatever was stored.
    if (m_pPreviewInfo->GetMaxPage() == m_pPreviewInfo->GetMinPage())
        m_nPages = 1;
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    UpdateScrollSizes();
    return TRUE;
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (m_pPreviewInfo == nullptr)
        return;
    // A document that never said how many pages it has shows page 1.
    UINT nMax = m_pPreviewInfo->GetMaxPage();
    if (nMax == 0xFFFF)
        nMax = m_pPreviewInfo->GetMinPage();
    // With pages 1 to 5, a request for 9 gives 5 and a request for 0 gives 1. The outer max lets
    // the first page win if the range is empty.
    m_nCurrentPage = std::max(m_pPreviewInfo->GetMinPage(), std::min(nPage, nMax));
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    UpdatePageDescription();
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CPreviewView::UpdatePageDescription()
{
    CFrameWnd* pFrame = m_hWnd != nullptr ? PreviewFrame(this) : nullptr;
    if (pFrame == nullptr || m_pPreviewInfo == nullptr)
        return;
    CString strFormat;
    if (!strFormat.LoadString(AFX_IDS_PREVIEWPAGEDESC))
        return;
    // "Page %u\nPages %u-%u\n": the first line for one page, the second
    // for two.
    const int nBreak = strFormat.Find('\n');
    // The second page is named just when it exists: on page 5 of 5 the two-page layout uses the
    // text for one page.
    const BOOL bTwo = GetPagesShown() == 2 && m_nCurrentPage < m_pPreviewInfo->GetMaxPage();
    // In the format above the first break is at index 7, so Left gives "Page %u" and Mid(8) gives
    // "Pages %u-%u\n", whose own break is cut off below. With page 3 current, the second form
    // reads "Pages 3-4".
    CString strPart = bTwo ? strFormat.Mid(nBreak + 1) : strFormat.Left(nBreak);
    const int nEnd = strPart.Find('\n');
    if (nEnd >= 0)
        strPart = strPart.Left(nEnd);
    CString strText;
    if (bTwo)
        strText.Format(strPart, m_nCurrentPage, m_nCurrentPage + 1);
    else
        strText.Format(strPart, m_nCurrentPage);
    m_pPreviewInfo->m_strPageDesc = strText;
    pFrame->SetMessageText(strText);
}

void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint)
{
    // The state is unsigned, so capping it at ZOOM_IN is enough to keep it in range.
    m_nZoomState = std::min<UINT>(nNewState, ZOOM_IN);
    // Zooming out ignores nPage and keeps the current page.
    if (m_nZoomState != ZOOM_OUT)
        SetCurrentPage(nPage, FALSE);
    // This has to follow the change of m_nZoomState, from which the scroll range is worked out.
    UpdateScrollSizes();
    UpdatePageDescription();
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    if (m_sizeDpi.cx <= 0 || m_sizeDpi.cy <= 0 || m_hWnd == nullptr)
        return CRect();
    // Printer pixels become inches here: 4800 pixels at 600 dpi are 8 inches.
    const double wInch = static_cast<double>(m_sizePage.cx) / m_sizeDpi.cx;
    const double hInch = static_cast<double>(m_sizePage.cy) / m_sizeDpi.cy;
    if (m_nZoomState != ZOOM_OUT) {
        // The paper at the screen's resolution, or twice that.
        HDC hScreen = ::GetDC(nullptr);
        const int nDpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
        const int nDpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
        ::ReleaseDC(nullptr, hScreen);
        // Zoomed in, one page is shown at the top left and nIndex plays no part. A page 8 inches
        // wide on a 96 dpi screen takes 768 pixels, or 1536 at ZOOM_IN; with the margin its right
        // edge is at 776 or 1544. Adding 0.5 rounds to the nearest pixel.
        const int nFactor = m_nZoomState == ZOOM_IN ? 2 : 1;
        return CRect(kMargin, kMargin, kMargin + static_cast<int>(wInch * nDpiX * nFactor + 0.5),
                     kMargin + static_cast<int>(hInch * nDpiY * nFactor + 0.5));
    }
    CRect client;
    GetClientRect(&client);
    const int n = static_cast<int>(m_nPages);
    // n pages side by side have n + 1 margins. In a client area of 1000 by 700, two pages have
    // (1000 - 24) / 2 = 488 pixels of width each and 684 of height.
    const double availW = static_cast<double>(client.Width() - (n + 1) * kMargin) / n;
    const double availH = static_cast<double>(client.Height() - 2 * kMargin);
    // The smaller ratio makes the whole page fit: pages of 8 by 10 inches in that window get
    // min(61, 68.4) = 61 pixels an inch, so 488 by 610. A window smaller than its margins would
    // give a negative scale; 0 gives an empty rectangle, which DrawPage skips.
    const double scale = std::max(0.0, std::min(availW / wInch, availH / hInch));
    const int cx = static_cast<int>(wInch * scale);
    const int cy = static_cast<int>(hInch * scale);
    // The row of pages is centred as one block. In the same example the first page starts at (1000
    // - 984) / 2 = 8 and the second at 8 + 496 = 504.
    const int left = (client.Width() - (n * cx + (n - 1) * kMargin)) / 2 + static_cast<int>(nIndex) * (cx + kMargin);
    const int top = (client.Height() - cy) / 2;
    return CRect(left, top, left + cx, top + cy);
}

void CPreviewView::UpdateScrollSizes()
{
    if (m_hWnd == nullptr)
        return;
    if (m_nZoomState == ZOOM_OUT) {
        // Whole pages are fitted to the window, so a range of one pixel leaves nothing to scroll.
        SetScrollSizes(MM_TEXT, CSize(1, 1));
        return;
    }
    const CRect page = GetPageRect(0);
    // The page starts at kMargin, so one more margin at the right and bottom leaves the same space
    // on all four sides.
    SetScrollSizes(MM_TEXT, CSize(page.right + kMargin, page.bottom + kMargin));
}

// Records the page anew on each call and keeps nothing afterwards, so a repaint runs the print
// view's drawing code again.
void CPreviewView::DrawPage(CDC* pDC, UINT nPage, const CRect& rect)
{
    if (m_pPrintView == nullptr || m_dcPrint.m_hAttribDC == nullptr || rect.IsRectEmpty())
        return;
    HDC hRef = m_dcPrint.m_hAttribDC;
    // The metafile's frame is the page in the reference device's units, so
    // that playing it maps the page onto rect.
    RECT frame = {0, 0, ::MulDiv(m_sizePage.cx, ::GetDeviceCaps(hRef, HORZSIZE) * 100, ::GetDeviceCaps(hRef, HORZRES)),
                  ::MulDiv(m_sizePage.cy, ::GetDeviceCaps(hRef, VERTSIZE) * 100, ::GetDeviceCaps(hRef, VERTRES))};
    // CreateEnhMetaFile takes the frame in hundredths of a millimetre: 4800 pixels on a device
    // 4800 pixels and 203 mm wide give 20300. Without a file name the recording stays in memory.
    HDC hRecord = ::CreateEnhMetaFileA(hRef, nullptr, &frame, nullptr);
    if (hRecord == nullptr)
        return;
    // The view may change the mapping mode or select objects while it prints; saving the reference
    // DC lets the next page start from the same state.
    const int nSaved = ::SaveDC(hRef);
    HENHMETAFILE hPicture = nullptr;
    {
        CDC dc;
        // Drawing goes to the recording, while questions about the device, such as text sizes, go
        // to the printer's DC.
        dc.m_hDC = hRecord;
        dc.m_hAttribDC = hRef;
        dc.m_bPrinting = TRUE;
        CPrintInfo& info = *m_pPreviewInfo;
        info.m_nCurPage = nPage;
        // The flag is set again for each page because OnPrepareDC may clear it to say that the
        // document has ended. The recording then stays empty and the sheet blank.
        info.m_bContinuePrinting = TRUE;
        try {
            m_pPrintView->OnPrepareDC(&dc, &info);
            if (info.m_bContinuePrinting) {
                // The drawing rectangle is the whole printable page.
                info.m_rectDraw.SetRect(0, 0, m_sizePage.cx, m_sizePage.cy);
                // The conversion must come after OnPrepareDC, whose mapping mode decides the
                // logical units.
                dc.DPtoLP(&info.m_rectDraw);
                m_pPrintView->OnPrint(&dc, &info);
            }
        } catch (...) {
            // The CDC has just borrowed both handles, so it must let go of them before its
            // destructor runs. The unfinished recording is then discarded and the reference DC
            // restored before the exception goes on.
            dc.m_hDC = dc.m_hAttribDC = nullptr;
            ::DeleteEnhMetaFile(::CloseEnhMetaFile(hRecord));
            ::RestoreDC(hRef, nSaved);
            throw;
        }
        dc.m_hDC = dc.m_hAttribDC = nullptr;
        // Closing the recording ends it and yields the picture that can be played.
        hPicture = ::CloseEnhMetaFile(hRecord);
        // The print information is shared, so the page number goes back: after drawing pages 3 and
        // 4 it says 3 again.
        info.m_nCurPage = m_nCurrentPage;
    }
    ::RestoreDC(hRef, nSaved);
    if (hPicture == nullptr)
        return;
    const int nSavedScreen = pDC->SaveDC();
    // Clipping keeps whatever the view draws beyond its page off the grey space and the
    // neighbouring page; RestoreDC lifts it again.
    pDC->IntersectClipRect(rect);
    ::PlayEnhMetaFile(pDC->m_hDC, hPicture, &rect);
    pDC->RestoreDC(nSavedScreen);
    ::DeleteEnhMetaFile(hPicture);
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect all(client);
    // The DC works in scrolled coordinates, so the client area is moved by the scroll position to
    // cover the visible part.
    all.OffsetRect(GetScrollPosition());
    pDC->FillSolidRect(&all, ::GetSysColor(COLOR_APPWORKSPACE));
    if (m_pPreviewInfo == nullptr)
        return;
    for (UINT i = 0; i < GetPagesShown(); ++i) {
        const UINT nPage = m_nCurrentPage + i;
        // On the last page the two-page layout leaves the second place grey, and the first page
        // keeps its position.
        if (nPage > m_pPreviewInfo->GetMaxPage())
            break;
        const CRect rect = GetPageRect(i);
        // A sheet of paper with its shadow, then what the view prints on it.
        CRect shadow(rect);
        // The shadow is painted first; the paper then covers all of it but a strip of three pixels
        // at the right and bottom.
        shadow.OffsetRect(3, 3);
        pDC->FillSolidRect(&shadow, ::GetSysColor(COLOR_BTNSHADOW));
        pDC->FillSolidRect(&rect, RGB(255, 255, 255));
        DrawPage(pDC, nPage, rect);
    }
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate && m_hWnd != nullptr)
        SetFocus();
    (void)pActivateView;
    (void)pDeactiveView;
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Zoomed out, the scale and position of the pages depend on the client size, so the whole
    // window is repainted.
    Invalidate(TRUE);
}

void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    // A click zooms in one step, and out again from the closest.
    SetZoomState(m_nZoomState == ZOOM_IN ? UINT(ZOOM_OUT) : m_nZoomState + 1, m_nCurrentPage, point);
}

void CPreviewView::OnPreviewClose()
{
    // This call destroys the preview view, so no member may be used after it returns.
    if (m_pOrigView != nullptr)
        m_pOrigView->OnEndPrintPreview(&m_dcPrint, m_pPreviewInfo, CPoint(0, 0), this);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    // Two pages are shown in ZOOM_OUT alone, so a change of layout goes back to it.
    if (m_nZoomState != ZOOM_OUT)
        m_nZoomState = ZOOM_OUT;
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_nNumPreviewPages = m_nPages;
    UpdateScrollSizes();
    SetCurrentPage(m_nCurrentPage, TRUE);
}

// SetCurrentPage holds a step past the end at the last page.
void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1, TRUE); }

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnPreviewPrint()
{
    // The preview goes (and this view with it); then the print view prints.
    CView* pPrintView = m_pPrintView;
    // The handle is copied first because closing the preview destroys this object and its members.
    HWND hWndPrintView = pPrintView != nullptr ? pPrintView->m_hWnd : nullptr;
    OnPreviewClose();
    if (hWndPrintView != nullptr && ::IsWindow(hWndPrintView))
        ::SendMessageA(hWndPrintView, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN)
        SetZoomState(m_nZoomState + 1, m_nCurrentPage, CPoint(0, 0));
}

void CPreviewView::OnZoomOut()
{
    // The state is unsigned: without this check, 0 - 1 would wrap to a huge value, which
    // SetZoomState would cap to ZOOM_IN.
    if (m_nZoomState > ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, m_nCurrentPage, CPoint(0, 0));
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The button offers the other layout.
    CString strText;
    strText.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(strText);
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_pPreviewInfo != nullptr &&
                   m_pPreviewInfo->GetMaxPage() != m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // The last page shown counts: with pages 3 and 4 on the screen, 3 + 2 - 1 = 4 must be below
    // the last page.
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage + GetPagesShown() - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }

// The view's side of the preview.

void CView::OnFilePrintPreview()
{
    auto* pState = new CPrintPreviewState;
    // FALSE means that the state still belongs to this function; after TRUE the preview view owns
    // it or has already deleted it.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState)) {
        delete pState;
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    CFrameWnd* pParent = PreviewFrame(this);
    if (pParent == nullptr || pPreviewViewClass == nullptr || pState == nullptr)
        return FALSE;
    CObject* pObject = pPreviewViewClass->CreateObject();
    // A class not derived from CPreviewView gives null here, and the object made from it is
    // deleted.
    auto* pView = dynamic_cast<CPreviewView*>(pObject);
    if (pView == nullptr) {
        delete pObject;
        return FALSE;
    }
    pState->lpfnCloseProc = &PreviewCloseProc;
    // The main pane has to be put away first, since the new view takes over its id.
    pParent->OnSetPreviewMode(TRUE, pState);

    auto* pBar = new CDialogBar;
    if (!pBar->Create(pParent, nIDResource, CBRS_TOP | WS_VISIBLE, AFX_IDW_PREVIEW_BAR)) {
        delete pBar;
        // The view has no window yet, so it is deleted directly.
        delete pView;
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // From here the bar deletes itself with its window, so later code calls DestroyWindow and not
    // delete.
    pBar->m_bAutoDelete = TRUE;
    pView->m_pToolBar = pBar;
    pView->m_pOrigView = this;

    // The preview view shows no document of its own: it reads the print
    // view's pages.
    CCreateContext context;
    context.m_pCurrentFrame = pParent;
    context.m_pLastView = this;
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), pParent, AFX_IDW_PANE_FIRST,
                       &context)) {
        if (pView->m_hWnd == nullptr)
            delete pView; // a view whose window came and went has deleted itself
        pBar->DestroyWindow();
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // From here on the preview view owns the state.
    pView->m_pPreviewState = pState;
    // This must be read before the preview view becomes active. A window handle is kept, not a
    // pointer, so that a view destroyed in the meantime is simply not found at the end.
    pState->hWndViewActiveOld = AfxGetSafeHwnd(pParent->GetActiveView());
    if (CFrameWnd* pActiveFrame = pParent->GetActiveFrame())
        if (CView* pActiveView = pActiveFrame->GetActiveView())
            pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);

    if (!pView->SetPrintView(pPrintView)) {
        // No printer to preview on: the preview closes itself again and
        // tells why, or the command would seem to do nothing.
        pView->OnPreviewClose();
        AfxMessageBox(AFX_IDP_NO_PRINTER);
        // TRUE although nothing is shown: closing has deleted the view and its state, and FALSE
        // would make OnFilePrintPreview delete the state again.
        return TRUE;
    }
    pParent->SetActiveView(pView);
    // The buttons get their enabled state and text now, without waiting for the program to become
    // idle.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    pParent->RecalcLayout();
    // The layout stretched the bar over the frame: its face is painted anew
    // and its buttons over it, not only those whose state changed since.
    pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    pParent->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // OnEndPrinting comes first because pDC and pInfo belong to the preview view, which is
    // destroyed below.
    if (CView* pPrintView = pView->GetPrintView())
        if (pInfo != nullptr && pDC != nullptr && pDC->m_hDC != nullptr)
            pPrintView->OnEndPrinting(pDC, pInfo);
    // The frame and the state are fetched while the view still has its window and its members.
    CFrameWnd* pParent = PreviewFrame(pView);
    CPrintPreviewState* pState = pView->m_pPreviewState;
    // The preview view gives the pane's id back before the pane returns.
    pView->SetDlgCtrlID(0);
    if (pParent != nullptr) {
        pParent->OnSetPreviewMode(FALSE, pState);
        CView* pOld =
            pState != nullptr ? dynamic_cast<CView*>(CWnd::FromHandlePermanent(pState->hWndViewActiveOld)) : nullptr;
        pParent->SetActiveView(pOld);
        // When the frame is not this view's own parent, as with an MDI child window, the view is
        // activated directly.
        if (pParent != GetParentFrame())
            OnActivateView(TRUE, this, this);
    }
    if (pView->m_pToolBar != nullptr && pView->m_pToolBar->m_hWnd != nullptr)
        pView->m_pToolBar->DestroyWindow();
    pView->m_pToolBar = nullptr;
    // The view, its DC, the print information and the state end here; the code below uses the
    // frame alone.
    pView->DestroyWindow();
    if (pParent != nullptr) {
        pParent->RecalcLayout();
        pParent->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
        pParent->UpdateWindow();
    }
}

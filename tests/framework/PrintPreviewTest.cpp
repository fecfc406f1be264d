// Print preview: the frame's preview mode with the dialog bar 2015 as tool
// bar, the pages drawn by the print view, paging, one or two pages, zoom,
// printing from the preview, and closing it (also by closing the frame).
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/DialogBar.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/PreviewView.h"
#include "framework/PrintDialog.h"
#include "framework/PrintInfo.h"
#include "framework/PrinterSeam.h"
#include "resources/resource.h"

using view_test::CHostFrame;
using view_test::CreateView;

namespace {

// The view's begin and end hooks append here and the tests compare the whole list, so a job begun
// twice or left open shows up. It is a global that outlives a single test, which is why SetUp
// empties it first.
std::vector<std::string> g_previewLog;

// Five pages; page n shows a black bar n * 10 printer pixels wide.
class CPagedView : public CView {
public:
    // The page count has to be in the info before DoPreparePrinting gets it. When the result is
    // FALSE, the preview does not open and neither logging hook runs, as the test without a
    // printer checks.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(5);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { g_previewLog.push_back("begin"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The width carries the page number, so pixels alone tell which page was drawn: page 3
        // gives a bar 30 wide. The height of 20 leaves room for barWidth to sample row 10.
        pDC->FillSolidRect(0, 0, static_cast<int>(pInfo->m_nCurPage) * 10, 20, RGB(0, 0, 0));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { g_previewLog.push_back("end"); }
    void OnDraw(CDC*) override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPagedView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_previewLog.clear();
        m_pView = CreateView(new CPagedView, &m_frame, nullptr);
        ASSERT_NE(nullptr, m_pView);
        // The active view, the menu and the shown frame are the state that ExpectNormalFrame
        // compares after a preview. The frame must be shown because IsWindowVisible is false for a
        // child of a hidden window.
        m_frame.SetActiveView(m_pView);
        m_hMenu = ::CreateMenu();
        ::AppendMenuA(m_hMenu, MF_STRING, ID_FILE_PRINT, "Print");
        ::SetMenu(m_frame.m_hWnd, m_hMenu);
        m_frame.ShowWindow(SW_SHOW);
    }
    // The hook belongs to the framework, not to the fixture, so one left set would answer the
    // print dialog in the next test too.
    void TearDown() override { AfxSetPrintDlgHook(nullptr); }

    CPreviewView* Preview()
    {
        // The preview is looked up by the pane's ID each time, never remembered. Outside a preview
        // that ID belongs to the ordinary view, so the class is checked before the cast, and null
        // means that no preview is open.
        CWnd* pPane = m_frame.GetDlgItem(AFX_IDW_PANE_FIRST);
        return pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(pPane)
                                                                                : nullptr;
    }
    void Command(UINT nID) { m_frame.SendMessage(WM_COMMAND, nID, 0); }
    BOOL Enabled(UINT nID)
    {
        CTestCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(&m_frame, TRUE);
        return state.m_bEnabled;
    }
    // The normal state of the frame: the view is its pane and active, the
    // menu is there, no preview bar.
    void ExpectNormalFrame()
    {
        EXPECT_EQ(m_pView, m_frame.GetDlgItem(AFX_IDW_PANE_FIRST));
        EXPECT_TRUE(m_pView->IsWindowVisible());
        EXPECT_EQ(m_pView, m_frame.GetActiveView());
        EXPECT_EQ(m_hMenu, ::GetMenu(m_frame.m_hWnd));
        EXPECT_EQ(nullptr, m_frame.GetDlgItem(AFX_IDW_PREVIEW_BAR));
    }

    // The paper is 200 by 300 pixels at 50 to the inch, a shape of 2 to 3. As the first member,
    // the seam is built before the frame and outlives it.
    CPrinterSeam m_seam{200, 300, 50};
    CHostFrame m_frame{600, 500};
    CPagedView* m_pView = nullptr;
    HMENU m_hMenu = nullptr;
};

} // namespace

TEST_F(PrintPreviewTest, ThePreviewTakesThePanesPlaceWithItsToolBarAndGoesAgain)
{
    // A floating pane of the frame: a captioned window it owns.
    HWND hFloating = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Pane", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20,
                                       120, 80, m_frame.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hFloating);
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_FALSE(::IsWindowVisible(hFloating));
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);
    EXPECT_EQ(pPreview, m_frame.GetActiveView());
    EXPECT_FALSE(m_pView->IsWindowVisible());
    // The view is not destroyed: it is hidden and takes the saved pane's ID, which frees
    // AFX_IDW_PANE_FIRST for the preview. Closing must give the ID back, or ExpectNormalFrame
    // fails.
    EXPECT_EQ(AFX_IDW_PANE_SAVE, m_pView->GetDlgCtrlID());
    EXPECT_EQ(nullptr, ::GetMenu(m_frame.m_hWnd));
    // The job stays open as long as the preview does; "end" is logged only when it closes.
    EXPECT_EQ((std::vector<std::string>{"begin"}), g_previewLog);

    // The tool bar is the dialog bar 2015 along the top, with its buttons.
    CWnd* pBar = m_frame.GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CDialogBar)));
    EXPECT_TRUE(pBar->IsWindowVisible());
    for (UINT nID : {ID_PREVIEW_PRINT, ID_PREVIEW_NEXT, ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE, ID_PREVIEW_ZOOMIN,
                     ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE})
        EXPECT_NE(nullptr, pBar->GetDlgItem(static_cast<int>(nID))) << nID;
    CRect rectBar, rectPreview;
    pBar->GetWindowRect(&rectBar);
    pPreview->GetWindowRect(&rectPreview);
    EXPECT_LE(rectBar.bottom, rectPreview.top);

    // The bar's buttons reach the preview through the frame, and the idle
    // update enables them by the page shown.
    EXPECT_EQ(1u, pPreview->GetCurrentPage());
    // No message loop runs in this test, so the idle update is sent by hand. It has to be sent
    // again after the page changes, or the button would still show its old state.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, ID_PREVIEW_PREV)));
    ::SendMessageA(::GetDlgItem(pBar->m_hWnd, ID_PREVIEW_NEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(2u, pPreview->GetCurrentPage());
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, ID_PREVIEW_PREV)));

    ::SendMessageA(::GetDlgItem(pBar->m_hWnd, ID_PREVIEW_CLOSE), BM_CLICK, 0, 0);
    EXPECT_EQ(nullptr, Preview());
    ExpectNormalFrame();
    EXPECT_TRUE(::IsWindowVisible(hFloating));
    EXPECT_EQ((std::vector<std::string>{"begin", "end"}), g_previewLog);
    ::DestroyWindow(hFloating);
}

TEST_F(PrintPreviewTest, EveryButtonOfTheToolBarIsDrawnFromTheStart)
{
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_NE(nullptr, Preview());
    CWnd* pBar = m_frame.GetDlgItem(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(nullptr, pBar);
    // Painting waits in the queue, so the queue is emptied before the screen's pixels are read.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // What the screen shows of each button: its frame and its caption, not
    // the bar's plain face.
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    for (UINT nID : {ID_PREVIEW_PRINT, ID_PREVIEW_NEXT, ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE, ID_PREVIEW_ZOOMIN,
                     ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE}) {
        RECT rc;
        ::GetWindowRect(::GetDlgItem(pBar->m_hWnd, static_cast<int>(nID)), &rc);
        int nDrawn = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nDrawn += ::GetPixel(hScreen, x, y) != crFace;
        // The limit equals two full rows of the button: one 50 pixels wide needs more than 100
        // pixels that differ from the face colour.
        EXPECT_GT(nDrawn, (rc.right - rc.left) * 2) << "button " << nID << " is not drawn";
    }
    ::ReleaseDC(nullptr, hScreen);
    Command(ID_PREVIEW_CLOSE);
}

TEST_F(PrintPreviewTest, PagesAreTheViewsPrintedPagesAndCanBeTurnedAndZoomed)
{
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    CPreviewView* pPreview = Preview();
    ASSERT_NE(nullptr, pPreview);

    // Page 3 drawn at the printer's size shows its 30-pixel bar.
    auto barWidth = [&](UINT nPage) {
        CPrinterSeam::Page page;
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 200, 300);
        ::ReleaseDC(nullptr, hScreen);
        // The old bitmap is kept so that it can be selected back, since GDI does not delete a
        // bitmap that is still selected into a DC.
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::PatBlt(hMem, 0, 0, 200, 300, WHITENESS);
        {
            // Detach comes before the CDC goes out of scope, so the wrapper does not delete hMem,
            // which is still read and then deleted below.
            CDC dc;
            dc.Attach(hMem);
            pPreview->DrawPage(&dc, nPage, CRect(0, 0, 200, 300));
            dc.Detach();
        }
        // The bitmap is as large as the printer's page, so widths need no conversion. Counting
        // black pixels from the left along row 10 gives the bar's width, and 0 if the page stayed
        // white.
        int width = 0;
        while (width < 200 && ::GetPixel(hMem, width, 10) == RGB(0, 0, 0))
            ++width;
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        return width;
    };
    EXPECT_NEAR(30, barWidth(3), 1);
    EXPECT_NEAR(50, barWidth(5), 1);

    // Paging stays within the document's five pages.
    for (int i = 0; i < 6; ++i)
        Command(ID_PREVIEW_NEXT);
    // From page 1 four commands reach page 5, and the other two must change nothing.
    EXPECT_EQ(5u, pPreview->GetCurrentPage());
    EXPECT_FALSE(Enabled(ID_PREVIEW_NEXT));
    Command(ID_PREVIEW_PREV);
    Command(ID_PREVIEW_PREV);
    EXPECT_EQ(3u, pPreview->GetCurrentPage());

    // Two pages side by side, each the paper's shape, inside the view.
    EXPECT_EQ(1u, pPreview->GetPagesShown());
    Command(ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(2u, pPreview->GetPagesShown());
    const CRect first = pPreview->GetPageRect(0);
    const CRect second = pPreview->GetPageRect(1);
    EXPECT_LT(first.right, second.left);
    EXPECT_EQ(first.top, second.top);
    // On 2 to 3 paper twice the height equals three times the width, as in 100 by 150. One pixel
    // of rounding in the width shifts the result by 3, hence the tolerance.
    EXPECT_NEAR(first.Height() * 2, first.Width() * 3, 3);
    Command(ID_PREVIEW_NEXT);
    // With two pages shown, Next still moves by one page, from 3 to 4.
    EXPECT_EQ(4u, pPreview->GetCurrentPage());
    EXPECT_FALSE(Enabled(ID_PREVIEW_NEXT)); // pages 4 and 5 show

    // Zoom: whole pages, then the paper's size on the screen, then twice.
    EXPECT_FALSE(Enabled(ID_PREVIEW_ZOOMOUT));
    const CRect whole = pPreview->GetPageRect(0);
    Command(ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(UINT(CPreviewView::ZOOM_MIDDLE), pPreview->GetZoomState());
    // Zooming in drops to a single page, but the choice of two pages is remembered and returns
    // with the whole-page view below.
    EXPECT_EQ(1u, pPreview->GetPagesShown());
    const CRect middle = pPreview->GetPageRect(0);
    Command(ID_PREVIEW_ZOOMIN);
    EXPECT_FALSE(Enabled(ID_PREVIEW_ZOOMIN));
    const CRect zoomed = pPreview->GetPageRect(0);
    EXPECT_NEAR(middle.Width() * 2, zoomed.Width(), 1);
    EXPECT_GT(zoomed.Height(), whole.Height());
    Command(ID_PREVIEW_ZOOMOUT);
    Command(ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(UINT(CPreviewView::ZOOM_OUT), pPreview->GetZoomState());
    EXPECT_EQ(2u, pPreview->GetPagesShown());
    m_frame.UpdateWindow(); // painting the pages must work too

    // Closing the frame while previewing closes the preview only.
    m_frame.SendMessage(WM_CLOSE);
    // The checks that follow use the frame's window, so the test stops here if WM_CLOSE destroyed
    // it.
    ASSERT_TRUE(::IsWindow(m_frame.m_hWnd));
    EXPECT_EQ(nullptr, Preview());
    ExpectNormalFrame();
}

TEST_F(PrintPreviewTest, PrintFromThePreviewClosesItAndPrints)
{
    AfxSetPrintDlgHook([](PRINTDLGA& pd) {
        // A block that is already there is left alone; replacing it here would lose its handle.
        if (pd.hDevNames == nullptr)
            pd.hDevNames = AfxCreateDevNames("seam", "Laser", "LPT1:");
        return TRUE;
    });
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_NE(nullptr, Preview());
    Command(ID_PREVIEW_PRINT);
    EXPECT_EQ(nullptr, Preview());
    ExpectNormalFrame();
    // Exactly five pages means that the preview itself sent none to the printer.
    EXPECT_EQ(5u, m_seam.GetPages().size());
}

TEST_F(PrintPreviewTest, WithoutAPrinterThePreviewSaysSoAndClosesItselfAgain)
{
    AfxSetPrintDlgHook([](PRINTDLGA&) { return FALSE; });
    CMessageBoxRecorder boxes;
    m_pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(nullptr, Preview());
    ExpectNormalFrame();
    // Preparing failed, so the job never began and must not be ended either.
    EXPECT_TRUE(g_previewLog.empty());
    ASSERT_EQ(1, boxes.GetCount());
    CString strExpected;
    strExpected.LoadString(AFX_IDP_NO_PRINTER);
    EXPECT_STREQ(strExpected, boxes.GetLastText());
    // A fixed phrase is looked for as well, so the check does not rest on the resource string
    // alone. Find returns -1 when the phrase is absent.
    EXPECT_NE(-1, boxes.GetLastText().Find("no printer"));
}

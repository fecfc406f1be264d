// Printing: the print command's loop over a page range with the view's
// hooks in order, the window that cancels a job, a printer that refuses the
// job, the command line's /p and /pt, Print Setup, and DEVNAMES blocks from
// outside. Pages are read back from the printer seam.
#include <cstring>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "framework/DC.h"
#include "framework/MessageBox.h"
#include "framework/PrintDialog.h"
#include "framework/PrintInfo.h"
#include "framework/PrinterSeam.h"
#include "framework/WinApp.h"
#include "resources/resource.h"

using view_test::CHostFrame;
using view_test::CreateView;

namespace {

// The view's hooks append their names in the order they are called, and the tests compare that
// order. SetUp empties the list, and tests that print more than once empty it again before the job
// they compare.
std::vector<std::string> g_log;

// A view of nPages pages; page n prints a black bar n * 10 pixels wide at
// the top left of the printable area.
class CPagesView : public CView {
public:
    // With 0 the view sets no last page, which stands for a document that does not know its
    // length.
    UINT nPages = 5;
    // Pages count from 1, so the default 0 matches no page and nothing is cancelled.
    UINT nCancelOnPage = 0;
    // These two are recorded inside OnPrint because the job is over, and the window enabled again,
    // by the time the test gets control back.
    HWND hWndTopDuringPrint = nullptr;
    BOOL bTopEnabledDuringPrint = TRUE;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        g_log.push_back("prepare printing");
        if (nPages != 0)
            pInfo->SetMaxPage(nPages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        // The suffix appears only if the DC says it is printing, so the expected logs check the
        // DC's state along with the order.
        g_log.push_back(std::string("begin") + (pDC->IsPrinting() ? " printing" : ""));
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        CView::OnPrepareDC(pDC, pInfo);
        // The info is null when a DC is prepared for the screen, and such calls stay out of the
        // log.
        if (pInfo != nullptr)
            g_log.push_back("dc " + std::to_string(pInfo->m_nCurPage));
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        g_log.push_back("print " + std::to_string(pInfo->m_nCurPage));
        const int cx = static_cast<int>(pInfo->m_nCurPage) * 10;
        // The bar starts at the corner of m_rectDraw rather than at 0, 0, so the ink also shows
        // where the drawing area lies. PrintedPages divides the width by ten to get the page
        // number back.
        pDC->FillSolidRect(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top, cx, 5, RGB(0, 0, 0));
        hWndTopDuringPrint = ::GetAncestor(m_hWnd, GA_ROOT);
        bTopEnabledDuringPrint = ::IsWindowEnabled(hWndTopDuringPrint);
        if (pInfo->m_nCurPage == nCancelOnPage) {
            // The user clicks Cancel while this page prints.
            HWND hDlg = AfxGetPrintingDialog();
            // The click is posted, not sent: it waits in the queue until the job handles messages,
            // so the page being printed is still finished.
            EXPECT_NE(nullptr, hDlg);
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { g_log.push_back("end"); }
    void OnDraw(CDC*) override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPagesView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
END_MESSAGE_MAP()

class CTitledDoc : public CDocument {};

// The widths of the bars on the printed pages, which name the pages.
std::vector<int> PrintedPages(const CPrinterSeam& seam)
{
    std::vector<int> pages;
    for (const CPrinterSeam::Page& page : seam.GetPages()) {
        // Ink from 0 to 30 gives page 3. This holds only while OnPrint draws nothing but a bar ten
        // pixels wide per page.
        const RECT ink = page.GetInkBounds();
        pages.push_back((ink.right - ink.left) / 10);
    }
    return pages;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // The title is what the first test expects as the name of the print job.
        m_doc.SetTitle("Plan");
        m_pView = CreateView(new CPagesView, &m_frame, &m_doc);
        ASSERT_NE(nullptr, m_pView);
    }
    void TearDown() override
    {
        // Both hooks are global, and the lambdas set by the tests may refer to locals that are
        // gone once the test returns.
        AfxSetPrintDlgHook(nullptr);
        AfxSetPrintDialogHook(nullptr);
    }
    // SendMessage returns when the handler has finished, so the whole job is done, and the log and
    // the seam can be read, as soon as Print returns.
    void Print(UINT nID = ID_FILE_PRINT) { m_pView->SendMessage(WM_COMMAND, nID, 0); }

    CPrinterSeam m_seam{200, 300, 50};
    CHostFrame m_frame;
    CTitledDoc m_doc;
    CPagesView* m_pView = nullptr;
};

} // namespace

TEST_F(PrintTest, TheLoopPrintsTheChosenRangeWithTheHooksInOrder)
{
    struct Case {
        const char* name;
        BOOL bRange;
        WORD nFrom, nTo;
        std::vector<int> pages;
    };
    // Two rows show the rules for ranges: 3 to 1 prints downwards as 3, 2, 1, and 0 to 9 is cut to
    // the document's pages 1 to 5.
    const Case cases[] = {
        {"all pages", FALSE, 0, 0, {1, 2, 3, 4, 5}},
        {"pages 2 to 4", TRUE, 2, 4, {2, 3, 4}},
        {"one page", TRUE, 5, 5, {5}},
        {"backwards", TRUE, 3, 1, {3, 2, 1}},
        {"beyond the document", TRUE, 0, 9, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // A new seam for each case starts with empty counts and pages. While it lives it receives
        // the job, although m_seam exists too.
        CPrinterSeam seam(200, 300, 50);
        AfxSetPrintDlgHook([&](PRINTDLGA& pd) {
            // The dialog offers the document's pages and the printer.
            EXPECT_EQ(1, pd.nMinPage) << c.name;
            EXPECT_EQ(5, pd.nMaxPage) << c.name;
            if (c.bRange) {
                // The two page numbers count only with this flag; without it the whole document
                // prints, as in the first case.
                pd.Flags |= PD_PAGENUMS;
                pd.nFromPage = c.nFrom;
                pd.nToPage = c.nTo;
            }
            pd.hDevNames = AfxCreateDevNames("seam", "Laser", "LPT1:");
            return TRUE;
        });
        g_log.clear();
        Print();
        EXPECT_EQ(c.pages, PrintedPages(seam)) << c.name;
        EXPECT_EQ(1, seam.m_nStartDoc) << c.name;
        EXPECT_EQ(1, seam.m_nEndDoc) << c.name;
        EXPECT_EQ(0, seam.m_nAbortDoc) << c.name;
        EXPECT_EQ(CString("Plan"), seam.m_strDocName) << c.name;
        EXPECT_EQ(CString("Laser"), seam.m_strLastDevice) << c.name;
    }

    // Each page is set up before it starts and again after (starting a page
    // resets the DC), then printed.
    const std::vector<std::string> expected = {
        "prepare printing", "begin printing", "dc 3", "dc 3",    "print 3", "dc 2", "dc 2",
        "print 2",          "dc 1",           "dc 1", "print 1", "end"};
    // The cases above left their entries in the log, and the comparison below needs those of one
    // job alone.
    g_log.clear();
    CPrinterSeam seam(200, 300, 50);
    AfxSetPrintDlgHook([](PRINTDLGA& pd) {
        pd.Flags |= PD_PAGENUMS;
        pd.nFromPage = 3;
        pd.nToPage = 1;
        pd.hDevNames = AfxCreateDevNames("seam", "Laser", "LPT1:");
        return TRUE;
    });
    Print();
    EXPECT_EQ(expected, g_log);
    // The program's window is disabled while the job runs, and only then.
    EXPECT_FALSE(m_pView->bTopEnabledDuringPrint);
    // The frame must be usable again and the cancel window gone once the job is over, or the
    // program would stay blocked.
    EXPECT_TRUE(::IsWindowEnabled(m_frame.m_hWnd));
    EXPECT_EQ(nullptr, AfxGetPrintingDialog());
}

TEST_F(PrintTest, ADocumentWithoutAPageCountPrintsOnePageAndTheDrawRectIsThePage)
{
    m_pView->nPages = 0;
    Print(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(1u, m_seam.GetPages().size());
    const RECT ink = m_seam.GetPages()[0].GetInkBounds();
    EXPECT_EQ(0, ink.left);
    EXPECT_EQ(0, ink.top);
    // Page 1 draws a bar 10 wide and 5 high. The right and bottom edges of a RECT lie just outside
    // it, so they are 10 and 5 when the drawing area starts at the page's corner.
    EXPECT_EQ(10, ink.right);
    EXPECT_EQ(5, ink.bottom);
}

TEST_F(PrintTest, CancelStopsTheJobAfterThePageBeingPrinted)
{
    m_pView->nCancelOnPage = 2;
    Print(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ((std::vector<int>{1, 2}), PrintedPages(m_seam));
    // A cancelled job is aborted instead of ended, yet the view's OnEndPrinting still runs, so a
    // view can release what it set up in OnBeginPrinting.
    EXPECT_EQ(1, m_seam.m_nAbortDoc);
    EXPECT_EQ(0, m_seam.m_nEndDoc);
    EXPECT_EQ("end", g_log.back());
    EXPECT_TRUE(::IsWindowEnabled(m_frame.m_hWnd));
    EXPECT_EQ(nullptr, AfxGetPrintingDialog());
}

TEST_F(PrintTest, CancellingTheDialogOrARefusingPrinterPrintsNothing)
{
    AfxSetPrintDlgHook([](PRINTDLGA&) { return FALSE; });
    Print();
    // A cancelled dialog stops the job before OnBeginPrinting, so there is no "end" either.
    EXPECT_EQ((std::vector<std::string>{"prepare printing"}), g_log);
    EXPECT_EQ(0, m_seam.m_nStartDoc);

    // A printer that will not start the job says so and ends the job's
    // hooks.
    AfxSetPrintDlgHook(nullptr);
    m_seam.m_bFailStartDoc = TRUE;
    std::vector<std::string> messages;
    // The hook answers in place of a message box, which would wait for a click. The previous hook
    // is put back right after printing because this one refers to the local list.
    AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](LPCSTR lpszText, UINT, UINT) {
        messages.push_back(lpszText);
        return IDOK;
    });
    g_log.clear();
    Print(ID_FILE_PRINT_DIRECT);
    AfxSetMessageBoxHook(previous);
    EXPECT_EQ((std::vector<std::string>{"Could not start print job."}), messages);
    EXPECT_TRUE(m_seam.GetPages().empty());
    // The job is started on the printer after OnBeginPrinting, so when that fails the view has
    // already begun and must get its "end".
    EXPECT_EQ((std::vector<std::string>{"prepare printing", "begin printing", "end"}), g_log);
}

TEST_F(PrintTest, TheCommandLinePrintsOnTheDefaultOrTheNamedPrinterWithoutAsking)
{
    CWinApp app("PrintApp");
    AfxSetPrintDlgHook([](PRINTDLGA& pd) {
        // Only the system's defaults may be asked for, never the user.
        EXPECT_NE(0u, pd.Flags & PD_RETURNDEFAULT);
        pd.hDevNames = AfxCreateDevNames("seam", "Default Laser", "LPT1:");
        return TRUE;
    });
    CCommandLineInfo cmdInfo;
    // The app keeps a plain pointer to this local object, and printing reads the command from it.
    app.m_pCmdInfo = &cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FilePrint;
    Print(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(CString("Default Laser"), m_seam.m_strLastDevice);
    EXPECT_EQ(5u, m_seam.GetPages().size());

    cmdInfo.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    cmdInfo.m_strPrinterName = "Office Laser";
    cmdInfo.m_strDriverName = "winspool";
    cmdInfo.m_strPortName = "LPT2:";
    Print(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(CString("Office Laser"), m_seam.m_strLastDevice);
    EXPECT_EQ(CString("winspool"), m_seam.m_strLastDriver);
    EXPECT_EQ(CString("LPT2:"), m_seam.m_strLastPort);
    // The seam keeps collecting pages: five from the first job and five from this one.
    EXPECT_EQ(10u, m_seam.GetPages().size());
    // cmdInfo is declared after app and so destroyed before it; without this the app would be left
    // holding a dangling pointer.
    app.m_pCmdInfo = nullptr;
}

TEST_F(PrintTest, PrintSetupChangesTheProgramsPrinterUnlessCancelled)
{
    CWinApp app("PrintApp");
    // The hook captures these by reference, so changing bAnswer later changes its reply without
    // setting a new hook.
    CString strChosen = "Plotter";
    BOOL bAnswer = TRUE;
    AfxSetPrintDlgHook([&](PRINTDLGA& pd) {
        // Requests for the defaults arrive through the same hook and are answered first. Whatever
        // gets past this must be the setup dialog.
        if (pd.Flags & PD_RETURNDEFAULT) {
            pd.hDevNames = AfxCreateDevNames("seam", "Default Laser", "LPT1:");
            return TRUE;
        }
        EXPECT_NE(0u, pd.Flags & PD_PRINTSETUP);
        // The dialog starts from the program's printer.
        CString strDriver, strDevice, strPort;
        EXPECT_TRUE(AfxGetDevNames(pd.hDevNames, strDriver, strDevice, strPort));
        // On OK the old block is freed and a new one takes its place. On Cancel the block is left
        // as it came, so the program's printer must stay the same.
        if (bAnswer) {
            ::GlobalFree(pd.hDevNames);
            pd.hDevNames = AfxCreateDevNames("seam", strChosen, "COM1:");
        }
        return bAnswer;
    });
    // The program's printer is read indirectly: creating its DC makes the seam record the device
    // name. Nothing has been chosen at the first call, so the default is used.
    auto current = [&] {
        CDC dc;
        EXPECT_TRUE(app.CreatePrinterDC(dc));
        return m_seam.m_strLastDevice;
    };
    EXPECT_EQ(CString("Default Laser"), current());
    app.OnFilePrintSetup();
    EXPECT_EQ(CString("Plotter"), current());
    bAnswer = FALSE;
    app.OnFilePrintSetup();
    EXPECT_EQ(CString("Plotter"), current());

    // The printer chosen there is the one printing without asking uses.
    Print(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(CString("Plotter"), m_seam.m_strLastDevice);
    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(200, dc.GetDeviceCaps(HORZRES));
    EXPECT_EQ(300, dc.GetDeviceCaps(VERTRES));
    EXPECT_EQ(50, dc.GetDeviceCaps(LOGPIXELSY));
}

TEST(PrintDevNames, BlocksFromOutsideAreReadOnlyWhereTheyHoldTogether)
{
    // The lambda hands over a movable block, which the loop below frees once per case.
    auto block = [](std::vector<BYTE> bytes) {
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
        ::GlobalUnlock(h);
        return h;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        BOOL bValid;
    };
    // Each offset has to lead to a name that ends inside the block. An offset of 200 points far
    // outside a block of 12 bytes, and a last name without a zero would be read beyond the end.
    const Case cases[] = {
        {"well formed", {8, 0, 10, 0, 12, 0, 0, 0, 'd', 0, 'p', 0, 'o', 0}, TRUE},
        {"shorter than the header", {8, 0, 10}, FALSE},
        {"offset past the end", {8, 0, 10, 0, 200, 0, 0, 0, 'd', 0, 'p', 0}, FALSE},
        {"name without its end", {8, 0, 10, 0, 12, 0, 0, 0, 'd', 0, 'p', 0, 'o', 'o'}, FALSE},
    };
    for (const Case& c : cases) {
        HGLOBAL h = block(c.bytes);
        // GlobalAlloc may round the block up: the test's bytes fill only
        // what it asked for, so pad with non-zero bytes up to the real size.
        {
            BYTE* p = static_cast<BYTE*>(::GlobalLock(h));
            // A zero among the extra bytes would end the unterminated name by chance, and the bad
            // block would then pass as a good one.
            for (SIZE_T i = c.bytes.size(); i < ::GlobalSize(h); ++i)
                p[i] = 'x';
            ::GlobalUnlock(h);
        }
        CString strDriver, strDevice, strPort;
        EXPECT_EQ(c.bValid, AfxGetDevNames(h, strDriver, strDevice, strPort)) << c.name;
        if (c.bValid) {
            EXPECT_EQ(CString("d"), strDriver);
            EXPECT_EQ(CString("p"), strDevice);
            EXPECT_EQ(CString("o"), strPort);
        }
        ::GlobalFree(h);
    }
    CString s1, s2, s3;
    // A null handle counts as an invalid block and gives FALSE.
    EXPECT_FALSE(AfxGetDevNames(nullptr, s1, s2, s3));
}

// The default printer is read from the profile's "device" value; without one
// the print dialog refuses the defaults.
TEST(PrintDefaults, TheProfileSaysWhetherThereIsADefaultPrinter)
{
    char szSaved[512] = "";
    // This profile belongs to the user, so the present value is saved and written back at the end.
    // The marker comes back only when the value is missing; in that case null is written, which
    // removes the entry again.
    const BOOL bHadValue = ::GetProfileStringA("windows", "device", "\x01", szSaved, sizeof szSaved) > 0 &&
                           szSaved[0] != '\x01';
    struct Case {
        const char* value;
        BOOL bPrinter;
    };
    // What counts is the name before the first comma: "P" alone is enough, while a value that
    // starts with a comma names no printer.
    const Case cases[] = {
        {"Office Laser,winspool,LPT1:", TRUE},
        {"P", TRUE},
        {",winspool,LPT1:", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(::WriteProfileStringA("windows", "device", c.value));
        EXPECT_EQ(c.bPrinter, AfxHasDefaultPrinter()) << c.value;
        if (!c.bPrinter) {
            PRINTDLGA pd = {};
            pd.Flags = PD_RETURNDEFAULT;
            EXPECT_FALSE(AfxPrintDlg(pd)) << c.value;
            // A refused request must leave no block behind, so the caller has nothing to free.
            EXPECT_EQ(nullptr, pd.hDevNames);
        }
    }
    ::WriteProfileStringA("windows", "device", bHadValue ? szSaved : nullptr);
}

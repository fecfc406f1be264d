// File > Page Setup: the system's page-setup dialog on the program's poster
// template, run for real over the tests' file printer and driven through
// the modal hook; the poster layout it hands back sizes the diagram page.
#include <gtest/gtest.h>

#include <functional>

#include "FormatSheetTestSupport.h"
#include "dialogs/PosterPageSetupDlg.h"
#include "dialogs/SmallDialogs.h"
#include "document/DiagramModel.h"
#include "editing/PageSetupDialogRunner.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/PrintDialog.h"

namespace {

const char kPosterFilePrinter[] = "Lorvane File Printer";
const char kPosterWindowsKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

// The system's page-setup dialog wants a default printer whatever printer
// it is handed: the file printer is the default while the test runs.
class CPosterDefaultPrinter {
public:
    CPosterDefaultPrinter()
    {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kPosterWindowsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &m_hKey,
                          nullptr);
        char sz[512] = {};
        DWORD cb = sizeof(sz) - 1;
        DWORD dwType = 0;
        m_bHad = ::RegQueryValueExA(m_hKey, "Device", nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb) ==
                 ERROR_SUCCESS;
        m_strOld = sz;
        Write("Lorvane File Printer,winspool,LORVANE:");
    }
    ~CPosterDefaultPrinter()
    {
        if (m_bHad)
            Write(m_strOld);
        else
            ::RegDeleteValueA(m_hKey, "Device");
        ::RegCloseKey(m_hKey);
    }
    CPosterDefaultPrinter(const CPosterDefaultPrinter&) = delete;
    CPosterDefaultPrinter& operator=(const CPosterDefaultPrinter&) = delete;

private:
    void Write(const CString& str)
    {
        ::RegSetValueExA(m_hKey, "Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(str.GetString()),
                         static_cast<DWORD>(str.GetLength() + 1));
    }
    HKEY m_hKey = nullptr;
    bool m_bHad = false;
    CString m_strOld;
};

// The fixture diagram on the tests' file printer, Letter paper with
// half-inch margins, a poster of 2 x 3 sheets.
class CPosterSetupBench : public CControllerBench {
public:
    CPosterSetupBench() : m_pfnOld(SetPageSetupDialogRunner(&RunPosterPageSetup))
    {
        PAGESETUPDLGA record = {};
        record.lStructSize = sizeof(record);
        record.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
        record.ptPaperSize = POINT{8500, 11000};
        record.rtMargin = RECT{500, 500, 500, 500};
        record.hDevNames = AfxCreateDevNames("winspool", kPosterFilePrinter, "LORVANE:");
        Setup().SetData(&record);
        ::GlobalFree(record.hDevNames);
        Setup().SetPoster(2, 3);
    }
    ~CPosterSetupBench() { SetPageSetupDialogRunner(m_pfnOld); }

    CPageSetup& Setup() { return diagram.Diagram()->GetPageSetup(); }

    // Runs File > Page Setup; the hook drives the dialog. Answers how many
    // dialogs opened.
    int Run(const std::function<void(CPosterPageSetupDlg&, HWND)>& drive)
    {
        int nOpened = 0;
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            auto* pDialog = dynamic_cast<CPosterPageSetupDlg*>(pModal);
            ASSERT_NE(nullptr, pDialog);
            // The system draws its page sample, which tells the poster
            // sample the printable area.
            ::RedrawWindow(pModal->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            FmtPump();
            ::UpdateWindow(pModal->m_hWnd);
            drive(*pDialog, pModal->m_hWnd);
        });
        Viewport().RouteCommand(ID_FILE_PAGE_SETUP, CN_COMMAND, nullptr, nullptr);
        return nOpened;
    }

private:
    CPosterDefaultPrinter m_printer;
    PageSetupDialogRunner m_pfnOld;
};

CString PosterFieldText(HWND hDlg, int nId)
{
    char sz[32] = {};
    ::GetDlgItemTextA(hDlg, nId, sz, sizeof(sz));
    return CString(sz);
}

// Types over a field as the user does: the edit tells its dialog.
void PosterTypeField(HWND hDlg, int nId, LPCSTR pszText)
{
    ::SetDlgItemTextA(hDlg, nId, pszText);
    FmtPump();
}

void PosterPress(HWND hDlg, int nId)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
    FmtPump();
}

COLORREF PosterPixel(HWND hDlg, int x, int y)
{
    HDC hdc = ::GetDC(hDlg);
    const COLORREF cr = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hDlg, hdc);
    return cr;
}

// Whether a dotted line of the sample passes the point: one of the next
// few pixels along it is black.
bool PosterDottedAt(HWND hDlg, int x, int y, bool bVertical)
{
    for (int i = 0; i < 4; ++i) {
        if (PosterPixel(hDlg, bVertical ? x : x + i, bVertical ? y + i : y) == RGB(0, 0, 0))
            return true;
    }
    return false;
}

} // namespace

TEST(PosterPageSetup, ThePosterKeepsThePageProportionsInsideItsArea)
{
    struct Case {
        const char* pszWhat;
        RECT rcArea;
        RECT rcText;
        UINT nColumns, nRows;
        RECT rcSheets;
        SIZE cell;
    } cases[] = {
        {"fits as it is, centred", {10, 20, 110, 120}, {0, 0, 20, 30}, 2, 1, {40, 55, 80, 85}, {20, 30}},
        {"too wide: shrunk by width", {0, 0, 100, 100}, {0, 0, 50, 10}, 4, 2, {0, 45, 100, 55}, {25, 5}},
        {"too high: shrunk by height", {0, 0, 100, 100}, {5, 5, 25, 105}, 1, 3, {47, 0, 53, 100}, {6, 33}},
        {"3 x 2 sheets, shrunk both ways", {0, 0, 94, 72}, {0, 0, 40, 52}, 3, 2, {5, 0, 88, 72}, {27, 36}},
    };
    for (const Case& c : cases) {
        RECT rc;
        SIZE cell;
        CPosterPageSetupDlg::LayoutPoster(c.rcArea, c.rcText, c.nColumns, c.nRows, &rc, &cell);
        EXPECT_TRUE(::EqualRect(&rc, &c.rcSheets)) << c.pszWhat << ": " << rc.left << "," << rc.top << ","
                                                   << rc.right << "," << rc.bottom;
        EXPECT_EQ(c.cell.cx, cell.cx) << c.pszWhat;
        EXPECT_EQ(c.cell.cy, cell.cy) << c.pszWhat;
    }
}

TEST(PosterPageSetup, TypingChecksTheCountAtOnceAndOkChecksItAgain)
{
    CPosterSetupBench b;
    CMessageBoxRecorder boxes;
    const int nOpened = b.Run([&](CPosterPageSetupDlg& dlg, HWND hDlg) {
        EXPECT_STREQ("2", PosterFieldText(hDlg, IDC_POSTER_COLUMNS));
        EXPECT_STREQ("3", PosterFieldText(hDlg, IDC_POSTER_ROWS));
        EXPECT_FALSE(::IsRectEmpty(&dlg.GetPageTextRect())) << "the page sample told no printable area";
        // It opens over the window it serves, not at the screen's corner.
        RECT rcDlg, rcOver;
        ::GetWindowRect(hDlg, &rcDlg);
        HWND hOwner = ::GetWindow(hDlg, GW_OWNER);
        if (hOwner != nullptr && ::IsWindowVisible(hOwner))
            ::GetWindowRect(hOwner, &rcOver);
        else
            ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcOver, 0);
        const POINT ptMid = {(rcDlg.left + rcDlg.right) / 2, (rcDlg.top + rcDlg.bottom) / 2};
        EXPECT_TRUE(::PtInRect(&rcOver, ptMid));
        EXPECT_FALSE(rcDlg.left == 0 && rcDlg.top == 0);

        PosterTypeField(hDlg, IDC_POSTER_COLUMNS, "4");
        EXPECT_EQ(4u, dlg.m_nColumns);
        EXPECT_EQ(0, boxes.GetCount());
        // Out of range or not a number: the framework's message at once, and
        // the sample keeps its columns. An empty field says nothing.
        const struct {
            LPCSTR pszTyped, pszMessage;
        } typed[] = {
            {"9", "Please enter an integer between 1 and 8."},
            {"0", "Please enter an integer between 1 and 8."},
            {"x", "Please enter a positive integer."},
            {"", nullptr},
        };
        int nBoxes = 0;
        for (const auto& t : typed) {
            PosterTypeField(hDlg, IDC_POSTER_COLUMNS, t.pszTyped);
            EXPECT_EQ(4u, dlg.m_nColumns) << t.pszTyped;
            if (t.pszMessage) {
                ++nBoxes;
                EXPECT_STREQ(t.pszMessage, boxes.GetLastText()) << t.pszTyped;
            }
            EXPECT_EQ(nBoxes, boxes.GetCount()) << t.pszTyped;
        }

        // OK checks the fields with the framework's message and stays open.
        PosterTypeField(hDlg, IDC_POSTER_COLUMNS, "9");
        PosterPress(hDlg, IDOK);
        ASSERT_EQ(nBoxes + 2, boxes.GetCount());
        EXPECT_STREQ("Please enter an integer between 1 and 8.", boxes.GetLastText());
        EXPECT_TRUE(::IsWindowVisible(hDlg));
        EXPECT_EQ(::GetDlgItem(hDlg, IDC_POSTER_COLUMNS), ::GetFocus());

        PosterTypeField(hDlg, IDC_POSTER_COLUMNS, "2");
        PosterTypeField(hDlg, IDC_POSTER_ROWS, "1");
        PosterPress(hDlg, IDOK);
    });
    EXPECT_EQ(1, nOpened);
    EXPECT_EQ(5, boxes.GetCount());
    // The page is the poster: two printable pages across, one down.
    EXPECT_EQ(2, b.Setup().GetPosterColumns());
    EXPECT_EQ(1, b.Setup().GetPosterRows());
    const SIZE page = b.Viewport().m_szPage;
    ASSERT_GT(page.cx, 0);
    ASSERT_GT(page.cy, 0);
    const SIZE size = b.diagram.Diagram()->GetPageSize();
    EXPECT_EQ(2 * page.cx, size.cx);
    EXPECT_EQ(page.cy, size.cy);
}

TEST(PosterPageSetup, CancelLeavesWithoutChange)
{
    CPosterSetupBench b;
    const SIZE before = b.diagram.Diagram()->GetPageSize();
    CMessageBoxRecorder boxes;
    b.Run([&](CPosterPageSetupDlg& dlg, HWND hDlg) {
        PosterTypeField(hDlg, IDC_POSTER_ROWS, "5");
        EXPECT_EQ(5u, dlg.m_nRows);
        PosterPress(hDlg, IDCANCEL);
    });
    EXPECT_EQ(0, boxes.GetCount());
    EXPECT_EQ(2, b.Setup().GetPosterColumns());
    EXPECT_EQ(3, b.Setup().GetPosterRows());
    const SIZE after = b.diagram.Diagram()->GetPageSize();
    EXPECT_EQ(before.cx, after.cx);
    EXPECT_EQ(before.cy, after.cy);
}

TEST(PosterPageSetup, TheSampleTilesThePrintableAreaColumnsByRows)
{
    CPosterSetupBench b;
    b.Run([&](CPosterPageSetupDlg& dlg, HWND hDlg) {
        PosterTypeField(hDlg, IDC_POSTER_COLUMNS, "3");
        PosterTypeField(hDlg, IDC_POSTER_ROWS, "2");
        ::UpdateWindow(hDlg);
        RECT rc;
        SIZE cell;
        CPosterPageSetupDlg::LayoutPoster(dlg.GetPosterRect(), dlg.GetPageTextRect(), 3, 2, &rc, &cell);
        ASSERT_GT(cell.cx, 6);
        ASSERT_GT(cell.cy, 6);
        const RECT& area = dlg.GetPosterRect();
        // Button face round the poster, white sheets, the shadow below.
        if (rc.left - area.left > 2) {
            EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PosterPixel(hDlg, area.left + 1, area.top + 1));
        }
        EXPECT_EQ(RGB(255, 255, 255), PosterPixel(hDlg, rc.left + 2 + cell.cx / 2, rc.top + 2 + cell.cy / 2));
        EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), PosterPixel(hDlg, (rc.left + rc.right) / 2, rc.bottom + 3));
        // Two dotted borders across, one down, inside the dotted outline.
        const int left = rc.left + 2, top = rc.top + 2;
        for (int k = 1; k <= 2; ++k)
            EXPECT_TRUE(PosterDottedAt(hDlg, left + k * cell.cx, top + cell.cy / 2, true)) << "column border " << k;
        EXPECT_TRUE(PosterDottedAt(hDlg, left + cell.cx / 2, top + cell.cy, false)) << "row border";
        EXPECT_FALSE(PosterDottedAt(hDlg, left + cell.cx / 2, top + cell.cy / 2, false)) << "inside a sheet";
        PosterPress(hDlg, IDCANCEL);
    });
}

TEST(PosterPageSetup, WithoutPaperThePrinterIsChosenFirstAndCancelEndsTheCommand)
{
    CPosterSetupBench b;
    PAGESETUPDLGA none = {};
    none.lStructSize = sizeof(none);
    none.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
    none.hDevNames = AfxCreateDevNames("winspool", kPosterFilePrinter, "LORVANE:");
    b.Setup().SetData(&none);
    ::GlobalFree(none.hDevNames);
    int nPrintSetups = 0;
    AfxPrintDlgHook old = AfxSetPrintDlgHook([&](PRINTDLGA& pd) {
        ++nPrintSetups;
        EXPECT_TRUE(pd.Flags & PD_PRINTSETUP);
        return FALSE;
    });
    const int nOpened = b.Run([](CPosterPageSetupDlg&, HWND hDlg) { PosterPress(hDlg, IDCANCEL); });
    AfxSetPrintDlgHook(std::move(old));
    EXPECT_EQ(1, nPrintSetups);
    EXPECT_EQ(0, nOpened);
    EXPECT_EQ(2, b.Setup().GetPosterColumns());
}

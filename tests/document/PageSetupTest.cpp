/*
 * Exercises a page setup from reading paper sizes out of a DEVMODE block up to its use by a
 * diagram and by the running application. Where a test needs control over the installed printers,
 * it puts a fake printer access in place first and names the default device before it creates the
 * page setup that is to start from it. Device blocks pass between test and page setup as copies,
 * so a test frees the blocks it built and those it got in a dialog record. The last two tests do
 * without the fake and let a CWinApp hold the chosen printer.
 */
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "PrinterBlocks.h"
#include "document/PageSetup.h"
#include "document/PrinterAccess.h"
#include "framework/GlobalBlock.h"
#include "framework/PrintDialog.h"
#include "framework/WinApp.h"

namespace {

// Reads the device name out of a DEVNAMES block. The offsets in it count from the start of the
// block, so the name is found from the block's own address and not from the end of the header. A
// handle that gives no data yields an empty string.
std::string DeviceOf(HGLOBAL hDevNames)
{
    // The lock has to last until the name is copied into the returned string, since the text lives
    // inside the block.
    CGlobalLock lock(hDevNames);
    const DEVNAMES* pNames = static_cast<const DEVNAMES*>(lock.Data());
    return pNames ? std::string(static_cast<const char*>(lock.Data()) + pNames->wDeviceOffset) : std::string();
}

// Printers of the test's choice: a default one (or none) and the devices
// that are installed.
class CFakePrinters : public IPrinterAccess {
public:
    // Takes over as the printer access in force and remembers the one it displaces. Tests declare
    // the fake before their page setups, so those are destroyed while it is still in place.
    CFakePrinters() : m_pSaved(SetPrinterAccess(this)) {}
    // Puts the earlier access back, so that one test's printers don't leak into the next.
    ~CFakePrinters() { SetPrinterAccess(m_pSaved); }

    // Builds new blocks on each successful call and keeps no handle to them, so they are the
    // caller's. Both handles are cleared first, which leaves them null when there is no default
    // printer.
    BOOL GetDefaultPrinter(HGLOBAL* phDevMode, HGLOBAL* phDevNames) override
    {
        *phDevMode = nullptr;
        *phDevNames = nullptr;
        // An empty name stands for a machine without a default printer.
        if (m_defaultDevice.empty())
            return FALSE;
        *phDevMode = MakeDevModeBlock(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A4, DMORIENT_LANDSCAPE);
        *phDevNames = MakeDevNamesBlock(m_defaultDevice.c_str());
        return TRUE;
    }
    // Keeps the name alone, as text, so the record stays readable after the caller's block is
    // gone.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL) override { m_selected = DeviceOf(hDevNames); }
    // Answers with a paper that differs from the default printer's A4 landscape, so a test can
    // tell which of the two settings a page setup ended up with.
    HGLOBAL GetPrinterDevMode(LPCSTR pszDevice) override
    {
        if (!m_installed.count(pszDevice))
            return nullptr;
        // A driver's own setting: Letter, portrait.
        return MakeDevModeBlock(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_LETTER, DMORIENT_PORTRAIT);
    }
    // A memory context stands in for the printer's: it answers GetDeviceCaps, which is enough for
    // the margin test. A device that isn't installed gives no context.
    HDC CreatePrinterDC(LPCSTR, LPCSTR pszDevice, LPCSTR, const DEVMODEA*) override
    {
        return m_installed.count(pszDevice) ? ::CreateCompatibleDC(nullptr) : nullptr;
    }

    // Independent of m_installed: a default device counts as available only if the test lists it
    // there too.
    std::string m_defaultDevice;
    std::set<std::string> m_installed;
    // The device last passed to SelectPrinter, empty until then.
    std::string m_selected;

private:
    IPrinterAccess* m_pSaved;
};

// An explicit size is taken before the paper code and needs both of its fields. DEVMODE counts it
// in tenths of a millimetre, so 2100 becomes 21000 hundredths. Without it the code and the
// orientation decide, and landscape swaps the sides: A4 turns from 21000 x 29700 into 29700 x
// 21000.
TEST(PageSetupTest, PaperSizeFromTheDeviceMode)
{
    const struct Case {
        const char* pszWhat;
        // Says which members of the DEVMODE count. The last row fills in width, length and paper
        // code but flags the width alone, so no size may be found.
        DWORD dwFields;
        short nPaper, nOrientation, nWidth, nLength;
        BOOL bFound;
        // Expected size and unit, compared only where bFound is TRUE. Unit 8 is
        // PSD_INHUNDREDTHSOFMILLIMETERS and 4 is PSD_INTHOUSANDTHSOFINCHES, so Letter at 8.5 x 11
        // inches reads 8500 x 11000.
        LONG cx, cy;
        DWORD nUnit;
    } cases[] = {
        {"explicit size wins", DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PAPERSIZE, 1, 1, 2100, 2970, TRUE, 21000, 29700, 8},
        {"A4 landscape", DM_PAPERSIZE, DMPAPER_A4, DMORIENT_LANDSCAPE, 0, 0, TRUE, 29700, 21000, 8},
        {"Letter portrait", DM_PAPERSIZE, DMPAPER_LETTER, DMORIENT_PORTRAIT, 0, 0, TRUE, 8500, 11000, 4},
        {"Note", DM_PAPERSIZE, 18, DMORIENT_PORTRAIT, 0, 0, TRUE, 8500, 11000, 4},
        {"Envelope DL", DM_PAPERSIZE, 27, DMORIENT_PORTRAIT, 0, 0, TRUE, 11000, 22000, 8},
        {"last code", DM_PAPERSIZE, 41, DMORIENT_PORTRAIT, 0, 0, TRUE, 8500, 13000, 4},
        {"unknown orientation", DM_PAPERSIZE, DMPAPER_A4, 3, 0, 0, FALSE, 0, 0, 0},
        {"code past the table", DM_PAPERSIZE, 42, DMORIENT_PORTRAIT, 0, 0, FALSE, 0, 0, 0},
        {"code 0", DM_PAPERSIZE, 0, DMORIENT_PORTRAIT, 0, 0, FALSE, 0, 0, 0},
        {"one size field only", DM_PAPERWIDTH, DMPAPER_A4, DMORIENT_PORTRAIT, 2100, 2970, FALSE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HGLOBAL hMode = MakeDevModeBlock(c.dwFields, c.nPaper, c.nOrientation, c.nWidth, c.nLength);
        SIZE size = {0, 0};
        DWORD nUnit = 0;
        // Compares with TRUE itself, so a different non-zero result would fail as well.
        EXPECT_EQ(c.bFound, CPageSetup::PaperSizeFromDevMode(hMode, &size, &nUnit)) << c.pszWhat;
        if (c.bFound) {
            EXPECT_EQ(c.cx, size.cx) << c.pszWhat;
            EXPECT_EQ(c.cy, size.cy) << c.pszWhat;
            EXPECT_EQ(c.nUnit, nUnit) << c.pszWhat;
        }
        ::GlobalFree(hMode);
    }
    SIZE size;
    DWORD nUnit;
    EXPECT_FALSE(CPageSetup::PaperSizeFromDevMode(nullptr, &size, &nUnit));
    // In a DEVMODEA the first 40 bytes end where dmFields begins, so a block of this size holds no
    // paper data and has to be turned down by its length.
    HGLOBAL hShort = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
    EXPECT_FALSE(CPageSetup::PaperSizeFromDevMode(hShort, &size, &nUnit));
    ::GlobalFree(hShort);
}

TEST(PageSetupTest, DefaultsComeFromTheDefaultPrinter)
{
    // No default device is set yet, so the first page setup below finds no printer.
    CFakePrinters printers;
    {
        // Without a printer the unit is the user's measurement system's,
        // never none: margins would otherwise be read as device pixels.
        CPageSetup none;
        // Which of the two units comes out depends on the regional settings of the machine that
        // runs the test, so both are accepted.
        const DWORD nUnit = none.GetUnitsFlag();
        EXPECT_TRUE(nUnit == 4u || nUnit == 8u) << nUnit;
        // The unit is one bit among the flags, next to a fixed set: 0x4A007 with inches, 0x4A00B
        // with metric.
        EXPECT_EQ(0x4A003u | nUnit, none.GetFlags());
        EXPECT_EQ(nullptr, none.GetDevNames());
        // Starts from -1 so that the zeros below prove that GetPaperSize wrote them.
        LONG cx = -1, cy = -1;
        none.GetPaperSize(&cx, &cy);
        EXPECT_EQ(0, cx);
        EXPECT_EQ(0, cy);
    }
    printers.m_defaultDevice = "Office";
    CPageSetup setup;
    EXPECT_EQ(0x4A003u | 8u, setup.GetFlags());
    // Here the unit is certain: it follows the printer's A4 paper, whatever the user's measurement
    // system is.
    EXPECT_EQ(8u, setup.GetUnitsFlag());
    LONG cx = 0, cy = 0;
    setup.GetPaperSize(&cx, &cy);
    // The fake's default mode is A4 landscape, hence the longer side as the width.
    EXPECT_EQ(29700, cx);
    EXPECT_EQ(21000, cy);
    EXPECT_EQ(1, setup.GetPosterColumns());
    EXPECT_EQ(1, setup.GetPosterRows());
    EXPECT_EQ("Office", DeviceOf(setup.GetDevNames()));
}

// One inch is 1000 in the old unit and 2540 in the new one, so lengths grow by 2.54: the 500 at
// the top becomes 1270, the 250 at the bottom 635, and the paper's 8500 x 11000 becomes 21590 x
// 27940.
TEST(PageSetupTest, UnitChangeConvertsPaperAndMargins)
{
    CFakePrinters printers;
    CPageSetup setup;
    PAGESETUPDLGA record = {};
    // The unit flag tells how the lengths in the record are to be read, and PSD_MARGINS says that
    // rtMargin is filled in.
    record.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    record.ptPaperSize = POINT{8500, 11000};
    record.rtMargin = RECT{1000, 500, 1000, 250};
    record.rtMinMargin = RECT{100, 100, 100, 100};
    setup.SetData(&record);
    // SetUnits returns the unit that was in force before, here inches.
    EXPECT_EQ(4u, setup.SetUnits(8));
    EXPECT_EQ(8u, setup.GetUnitsFlag());
    RECT margins;
    setup.GetMargins(&margins);
    EXPECT_EQ(2540, margins.left);
    EXPECT_EQ(1270, margins.top);
    EXPECT_EQ(635, margins.bottom);
    LONG cx = 0, cy = 0;
    setup.GetPaperSize(&cx, &cy);
    EXPECT_EQ(21590, cx);
    EXPECT_EQ(27940, cy);
    // The printer's smallest margins have to follow the unit too, or they could no longer be
    // compared with the margins.
    setup.GetMinMargins(&margins);
    EXPECT_EQ(254, margins.left);
    EXPECT_EQ(8u, setup.SetUnits(8)); // the same unit changes nothing
    // A second conversion would have made the width about 54839.
    setup.GetPaperSize(&cx, &cy);
    EXPECT_EQ(21590, cx);
}

TEST(PageSetupTest, BlocksAreHandedOutAndTakenAsCopies)
{
    CFakePrinters printers;
    printers.m_defaultDevice = "Office";
    CPageSetup setup;
    PAGESETUPDLGA first = {}, second = {};
    setup.GetData(&first);
    setup.GetData(&second);
    // A null handle would pass the last comparison below without showing that a copy was made.
    ASSERT_NE(nullptr, first.hDevNames);
    EXPECT_NE(first.hDevNames, second.hDevNames);
    EXPECT_NE(setup.GetDevNames(), first.hDevNames);
    ::GlobalFree(first.hDevNames);
    ::GlobalFree(first.hDevMode);
    ::GlobalFree(second.hDevNames);
    ::GlobalFree(second.hDevMode);
    // The four blocks freed above were the test's own; had one been the page setup's, this name
    // would no longer be readable.
    EXPECT_EQ("Office", DeviceOf(setup.GetDevNames()));

    HGLOBAL hNames = MakeDevNamesBlock("Plotter");
    setup.SetDevNames(hNames);
    ::GlobalFree(hNames);
    EXPECT_EQ("Plotter", DeviceOf(setup.GetDevNames()));
    // Storing the block it already holds keeps a sound copy.
    setup.SetDevNames(setup.GetDevNames());
    // Holds only if SetDevNames copies the block passed in before it lets go of the old one,
    // because here they are the same block.
    EXPECT_EQ("Plotter", DeviceOf(setup.GetDevNames()));

    PRINTDLGA print = {};
    // Unlike GetData, this lends the page setup's own handles, which is why the test doesn't free
    // them.
    setup.GetPrinterHandles(&print);
    EXPECT_EQ(setup.GetDevNames(), print.hDevNames);
    // Reaches the fake's SelectPrinter, which records the name.
    setup.SelectIntoApp();
    EXPECT_EQ("Plotter", printers.m_selected);
}

// EnsurePrinter returns 1 when the printer is there and 0 when it had to take another one. In that
// case the device names are replaced and the paper stays.
TEST(PageSetupTest, MissingPrinterIsReplacedKeepingThePaper)
{
    CFakePrinters printers;
    printers.m_defaultDevice = "Office";
    printers.m_installed = {"Office"};
    CPageSetup setup;
    EXPECT_EQ(1, setup.EnsurePrinter());

    // A setting saved on another machine, A4 landscape on "Gone".
    HGLOBAL hNames = MakeDevNamesBlock("Gone");
    // Replaces the names alone; the mode is still the A4 landscape one the setup started with.
    setup.SetDevNames(hNames);
    ::GlobalFree(hNames);
    EXPECT_FALSE(setup.IsPrinterAvailable());
    EXPECT_EQ(0, setup.EnsurePrinter());
    EXPECT_EQ("Office", DeviceOf(setup.GetDevNames()));
    SIZE size;
    DWORD nUnit;
    // Had the mode been replaced by the one GetPrinterDevMode offers for Office, this would read
    // 8500 x 11000 in inches.
    ASSERT_TRUE(CPageSetup::PaperSizeFromDevMode(setup.GetDevMode(), &size, &nUnit));
    EXPECT_EQ(29700, size.cx);
    EXPECT_EQ(21000, size.cy);

    // The diagram counts that as a change.
    DiagramHolder diagram;
    hNames = MakeDevNamesBlock("Gone");
    diagram.p->GetPageSetup().SetDevNames(hNames);
    ::GlobalFree(hNames);
    // Clears the flag after the names were set, so that the 1 below can only come from
    // GetPageSetupData.
    diagram.p->SetChangedFlag(0);
    PAGESETUPDLGA record = {};
    // Although it reads, this call replaces a missing printer on the way and so may mark the
    // diagram as changed. The handles in the record are copies for the caller to free.
    diagram.p->GetPageSetupData(&record);
    EXPECT_EQ(1, diagram.p->GetChangedFlag());
    EXPECT_EQ("Office", DeviceOf(record.hDevNames));
    ::GlobalFree(record.hDevNames);
    ::GlobalFree(record.hDevMode);
}

// The device is installed, so a null context can only come from the name that can't be read, not
// from the fake turning the device down.
TEST(PageSetupTest, DamagedDeviceNamesMakeNoPrinter)
{
    CFakePrinters printers;
    printers.m_installed = {"Office"};
    CPageSetup setup;
    HGLOBAL hNames = MakeDevNamesBlock("Office");
    {
        CGlobalLock lock(hNames);
        // Points 32767 bytes into a block that was requested with 30.
        static_cast<DEVNAMES*>(lock.Data())->wDeviceOffset = 0x7FFF;
    }
    setup.SetDevNames(hNames);
    ::GlobalFree(hNames);
    EXPECT_EQ(nullptr, setup.CreatePrinterDC());
    setup.SetPrinter(setup.GetDevNames()); // cannot read the device: keeps the mode
}

TEST(PageSetupTest, DiagramAppliesTheDialogResult)
{
    CFakePrinters printers;
    std::vector<std::string> log;
    // The log gets one entry per notification, with the listener's name in front.
    CRecordingListener listener(&log, "v");
    DiagramHolder diagram;
    diagram.p->Advise(&listener);
    PAGESETUPDLGA record = {};
    record.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
    record.rtMargin = RECT{1000, 1000, 1000, 1000};
    diagram.p->ApplyPageSetupData(&record);
    // Applying the whole record sends a single notification, not one per value.
    EXPECT_EQ((std::vector<std::string>{"v:4"}), log);
    EXPECT_EQ(1, diagram.p->GetChangedFlag());
    diagram.p->SetPageUnits(5); // centimetres: a metric unit
    RECT margins;
    diagram.p->GetPageSetup().GetMargins(&margins);
    EXPECT_EQ(2540, margins.left);
    // SetPageUnits counts units in its own way: its 8 means points, whereas 8 in the page setup's
    // flags is the metric unit. Points belong to the inch side, so the flag becomes 4.
    diagram.p->SetPageUnits(8); // points
    EXPECT_EQ(4u, diagram.p->GetPageSetup().GetUnitsFlag());
    diagram.p->Unadvise(&listener);
}

TEST(PageSetupTest, PrinterMarginsInTheSettingsUnit)
{
    CFakePrinters printers;
    // Filled with values other than zero so that the call has to clear them.
    RECT margins = {1, 2, 3, 4};
    {
        CPageSetup none;
        none.GetPrinterMargins(&margins);
        // IsRectEmpty holds for a rectangle without area wherever it lies, so two sides are
        // checked for zero as well.
        EXPECT_TRUE(::IsRectEmpty(&margins) && margins.left == 0 && margins.bottom == 0);
    }
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const LONG left = ::GetDeviceCaps(hDC, PHYSICALOFFSETX), top = ::GetDeviceCaps(hDC, PHYSICALOFFSETY);
    // What the paper has beyond the printable area and the left offset is the right margin: 5000
    // wide with 4800 printable and an offset of 120 leaves 80.
    const LONG right = ::GetDeviceCaps(hDC, PHYSICALWIDTH) - ::GetDeviceCaps(hDC, HORZRES) - left;
    const LONG bottom = ::GetDeviceCaps(hDC, PHYSICALHEIGHT) - ::GetDeviceCaps(hDC, VERTRES) - top;
    // Unit 0 asks for plain device pixels, so these have to match exactly.
    const RECT pixels = GetPrinterMargins(hDC, 0);
    EXPECT_EQ(left, pixels.left);
    EXPECT_EQ(top, pixels.top);
    EXPECT_EQ(right, pixels.right);
    EXPECT_EQ(bottom, pixels.bottom);
    // Metric: hundredths of a millimetre, counted upwards. The mapping modes
    // go by the device's size in whole millimetres, hence the tolerance.
    auto expectNear = [](LONG expected, LONG actual) { EXPECT_NEAR(expected, actual, labs(expected) / 100 + 2); };
    const RECT metric = GetPrinterMargins(hDC, PSD_INHUNDREDTHSOFMILLIMETERS);
    // Pixels divided by pixels per inch give inches, and an inch is 2540 hundredths of a
    // millimetre: 96 pixels at 96 per inch come to 2540.
    expectNear(::MulDiv(right, 2540, ::GetDeviceCaps(hDC, LOGPIXELSX)), metric.right);
    expectNear(-::MulDiv(bottom, 2540, ::GetDeviceCaps(hDC, LOGPIXELSY)), metric.bottom);
    const RECT inches = GetPrinterMargins(hDC, PSD_INTHOUSANDTHSOFINCHES);
    expectNear(::MulDiv(right, 1000, ::GetDeviceCaps(hDC, LOGPIXELSX)), inches.right);
    // The caller's context keeps its mapping.
    EXPECT_EQ(MM_TEXT, ::GetMapMode(hDC));
    ::DeleteDC(hDC);

    printers.m_defaultDevice = "Office";
    // Needed besides the default device: without it the fake gives no context to measure the
    // margins on.
    printers.m_installed = {"Office"};
    CPageSetup setup;
    ASSERT_EQ(DWORD(PSD_INHUNDREDTHSOFMILLIMETERS), setup.GetUnitsFlag());
    setup.GetPrinterMargins(&margins);
    // The fake's context is made in the same way as hDC above, so the same margins are due without
    // a tolerance.
    EXPECT_TRUE(::EqualRect(&metric, &margins));
}

} // namespace

// The page setup's printer and the one Print Setup chooses are the running
// application's one printer: a new page setup starts from the printer the
// user picked, and a page setup made the application's is the one Print
// Setup and direct printing use next.
TEST(PageSetupTest, ThePrinterIsTheApplicationsOne)
{
    CWinApp app("PageSetupApp");
    // These blocks go to the application and are not freed here, unlike hOffice further down.
    app.SelectPrinter(AfxCreateDevNames("winspool", "Plotter", "COM1:"),
                      MakeDevModeBlock(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A3, DMORIENT_PORTRAIT));
    CPageSetup setup;
    EXPECT_EQ("Plotter", DeviceOf(setup.GetDevNames()));
    LONG cx = 0, cy = 0;
    setup.GetPaperSize(&cx, &cy);
    EXPECT_EQ(29700, cx);
    // The length tells A3 portrait from A4 landscape, as both are 29700 wide.
    EXPECT_EQ(42000, cy);

    HGLOBAL hOffice = MakeDevNamesBlock("Office");
    setup.SetDevNames(hOffice);
    ::GlobalFree(hOffice);
    setup.SelectIntoApp();
    PRINTDLGA pd = {};
    // Hands out blocks that the test frees at the end, the mode only if there is one.
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ("Office", DeviceOf(pd.hDevNames));
    // The application holds copies: the page setup's blocks stay usable.
    EXPECT_NE(setup.GetDevNames(), pd.hDevNames);
    EXPECT_EQ("Office", DeviceOf(setup.GetDevNames()));
    ::GlobalFree(pd.hDevNames);
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
}

// A setting stored where no printer was installed holds none; printing it
// keeps the printer the user picked in Print Setup.
TEST(PageSetupTest, ASettingWithoutPrinterKeepsTheApplicationsOne)
{
    CWinApp app("PageSetupApp");
    app.SelectPrinter(AfxCreateDevNames("winspool", "Plotter", "COM1:"),
                      MakeDevModeBlock(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A3, DMORIENT_PORTRAIT));
    CPageSetup setup;
    setup.SetDevNames(nullptr);
    setup.SetDevMode(nullptr);
    // The rest of the test means something only if the setup really has no printer left.
    ASSERT_EQ(nullptr, setup.GetDevNames());
    // With no device names to pass on, this has to leave the application's Plotter alone.
    setup.SelectIntoApp();
    PRINTDLGA pd = {};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ("Plotter", DeviceOf(pd.hDevNames));
    ::GlobalFree(pd.hDevNames);
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
}

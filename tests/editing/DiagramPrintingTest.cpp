// Printing and export of a diagram: the grid of pages and the print range,
// the print loop and the preview through the printer seam at twice the
// screen's resolution, and the renderings into bitmaps and enhanced
// metafiles (the metafile files are read again by check_emf.py).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramViewTestSupport.h"
#include "document/PrinterAccess.h"
#include "editing/ViewportDC.h"
#include "framework/CreateContext.h"
#include "framework/FrameWnd.h"
#include "framework/MemFile.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/MetaFileDC.h"
#include "framework/PrintDialog.h"
#include "framework/PrintInfo.h"
#include "framework/PrinterSeam.h"
#include "framework/ResourceException.h"
#include "images/Dib.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "toolbarkit/KitPrintPreviewView.h"
#include "common/TestColors.h"

namespace {

const COLORREF kDarkGreen = RGB(0, 160, 0);

// No printers but the ones the page setup names: the page setup keeps its
// printer (the seam's) and tells which one it made the program's.
class CNoSystemPrinters : public IPrinterAccess {
public:
    CNoSystemPrinters() : m_pSaved(SetPrinterAccess(this)) {}
    ~CNoSystemPrinters() { SetPrinterAccess(m_pSaved); }
    CNoSystemPrinters(const CNoSystemPrinters&) = delete;
    CNoSystemPrinters& operator=(const CNoSystemPrinters&) = delete;

    BOOL GetDefaultPrinter(HGLOBAL* phDevMode, HGLOBAL* phDevNames) override
    {
        *phDevMode = *phDevNames = nullptr;
        if (!m_bDefault)
            return FALSE;
        // The seam's printer with paper of 3 x 2.5 inches (in tenths of a
        // millimetre).
        *phDevNames = AfxCreateDevNames("seam", "Seam Printer", "SEAM:");
        *phDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
        if (DEVMODEA* pMode = static_cast<DEVMODEA*>(::GlobalLock(*phDevMode))) {
            pMode->dmSize = sizeof(DEVMODEA);
            pMode->dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
            pMode->dmOrientation = DMORIENT_PORTRAIT;
            pMode->dmPaperWidth = 762;
            pMode->dmPaperLength = 635;
            ::GlobalUnlock(*phDevMode);
        }
        return TRUE;
    }
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL) override
    {
        CString driver, port;
        AfxGetDevNames(hDevNames, driver, m_strSelected, port);
    }
    HGLOBAL GetPrinterDevMode(LPCSTR) override { return nullptr; }
    HDC CreatePrinterDC(LPCSTR, LPCSTR, LPCSTR, const DEVMODEA*) override { return nullptr; }

    CString m_strSelected;
    // Whether the seam's printer is the program's current one.
    bool m_bDefault = false;

private:
    IPrinterAccess* m_pSaved;
};

CRectangleComponent* SolidRect(const RECT& rc, COLORREF color)
{
    CRectangleComponent* pRect = CFixtureDiagram::NewRectangle(rc);
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(color);
    line.SetLogicalWidthOnly(1);
    pRect->PutProperty(&line);
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(color);
    pRect->PutProperty(&fill);
    return pRect;
}

// Paper of 3 x 2.5 inches with half-inch margins leaves pages of 2 x 1.5
// inches, 192 x 144 pixels; the diagram is a poster of 2 columns and 3 rows
// of them. Components: A on page 1, C across pages 1 and 2, B on page 4
// (the second page of the second row); pages 3, 5 and 6 are empty.
class CPagedDiagram {
public:
    CPagedDiagram() : m_pModel(new CDiagramModel(nullptr))
    {
        m_pModel->AddRef();
        m_pModel->SetPageSize(SIZE{384, 432});
        PAGESETUPDLGA record = {};
        record.lStructSize = sizeof(record);
        record.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
        record.ptPaperSize = POINT{3000, 2500};
        record.rtMargin = RECT{500, 500, 500, 500};
        record.hDevNames = AfxCreateDevNames("seam", "Seam Printer", "SEAM:");
        m_pModel->GetPageSetup().SetData(&record);
        ::GlobalFree(record.hDevNames);
        m_pModel->GetPageSetup().SetPoster(2, 3);
        pA = Add(SolidRect(rcA, kRed), "A");
        pC = Add(SolidRect(rcC, kDarkGreen), "C");
        pB = Add(SolidRect(rcB, kBlue), "B");
        m_pModel->SetChangedFlag(0);
    }
    ~CPagedDiagram() { m_pModel->Release(); }
    CPagedDiagram(const CPagedDiagram&) = delete;
    CPagedDiagram& operator=(const CPagedDiagram&) = delete;

    CDiagramModel* Model() { return m_pModel; }
    const RECT rcA = {20, 20, 100, 80};
    const RECT rcC = {150, 100, 250, 130};
    const RECT rcB = {212, 164, 292, 224};
    CComponent* pA;
    CComponent* pB;
    CComponent* pC;

private:
    CComponent* Add(CComponent* pComponent, const char* pszName)
    {
        pComponent->SetName(pszName);
        m_pModel->AppendChild(pComponent);
        return pComponent;
    }
    CDiagramModel* m_pModel;
};

// A frame on the test's stack.
class CPaneFrame : public CFrameWnd {
protected:
    void PostNcDestroy() override {}
};

// The diagram in a view that is the pane of a frame, as in the program,
// printing on a seam printer of 3 x 2.5 inches at 192 dots per inch.
class DiagramPrinting : public ::testing::Test {
protected:
    DiagramPrinting()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 520, 440, nullptr,
                                   nullptr));
        view.pDiagram = diagram.Model();
        CCreateContext context;
        EXPECT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), &frame,
                                AFX_IDW_PANE_FIRST, &context));
        frame.SetActiveView(&view);
        view.OnInitialUpdate();
        frame.ShowWindow(SW_SHOWNOACTIVATE);
    }
    ~DiagramPrinting() override
    {
        view.DestroyWindow();
        frame.DestroyWindow();
    }

    // The pages printed by one print command.
    std::vector<CPrinterSeam::Page> Print(UINT nID)
    {
        const size_t nBefore = seam.GetPages().size();
        view.SendMessage(WM_COMMAND, nID, 0);
        return std::vector<CPrinterSeam::Page>(seam.GetPages().begin() + nBefore, seam.GetPages().end());
    }
    CViewViewport& Viewport() { return *view.GetViewport(); }

    // No controller: the test controller would take the view's commands.
    CNoSystemPrinters printers;
    CPrinterSeam seam{576, 480, 192};
    CPagedDiagram diagram;
    CPaneFrame frame;
    CTestDiagramView view;
};

// The device rectangle of a logical one on a printed page: the page's
// top-left lies at the half-inch margin (48 pixels), and every pixel of the
// screen is two of the printer's.
RECT OnPaper(const RECT& logical, const RECT& page)
{
    auto x = [&](LONG v) { return (v - page.left + 48) * 2; };
    auto y = [&](LONG v) { return (v - page.top + 48) * 2; };
    return RECT{x(logical.left), y(logical.top), x(logical.right), y(logical.bottom)};
}

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

} // namespace

TEST(DiagramPages, TilesAreNumberedRowByRow)
{
    CDiagramModel* pModel = new CDiagramModel(nullptr);
    pModel->AddRef();
    pModel->SetPageSize(SIZE{100, 100});
    {
        CHostedViewport hosted(pModel, 300, 200);
        CDiagramViewport& viewport = hosted.viewport;
        const struct Case {
            const char* pszWhat;
            POINT origin;
            SIZE diagram, page;
            int nCount;
            int nPage;
            RECT rect;
        } cases[] = {
            {"2 x 3, first", {0, 0}, {384, 432}, {192, 144}, 6, 1, {0, 0, 192, 144}},
            {"2 x 3, second row", {0, 0}, {384, 432}, {192, 144}, 6, 4, {192, 144, 384, 288}},
            {"2 x 3, last", {0, 0}, {384, 432}, {192, 144}, 6, 6, {192, 288, 384, 432}},
            {"exact fit", {0, 0}, {192, 144}, {192, 144}, 1, 1, {0, 0, 192, 144}},
            {"one unit wider", {0, 0}, {193, 144}, {192, 144}, 2, 2, {192, 0, 384, 144}},
            {"one unit higher", {0, 0}, {192, 145}, {192, 144}, 2, 2, {0, 144, 192, 288}},
            {"moved diagram", {10, 20}, {384, 432}, {192, 144}, 6, 2, {202, 20, 394, 164}},
            {"page 0", {0, 0}, {384, 432}, {192, 144}, 6, 0, {0, 0, 0, 0}},
            {"no page width", {0, 0}, {384, 432}, {0, 144}, 0, 1, {0, 0, 0, 0}},
            {"no page height", {0, 0}, {384, 432}, {192, 0}, 0, 1, {0, 0, 0, 0}},
        };
        for (const Case& c : cases) {
            viewport.SetModelOrigin(c.origin.x, c.origin.y);
            viewport.SetModelSize(c.diagram.cx, c.diagram.cy);
            viewport.m_szPage = c.page;
            EXPECT_EQ(c.nCount, viewport.GetPageCount()) << c.pszWhat;
            EXPECT_EQ(c.rect, viewport.GetPageRect(c.nPage)) << c.pszWhat;
        }
    }
    pModel->Release();
}

TEST_F(DiagramPrinting, PrintRangeEndsAtTheLastPageWithAComponent)
{
    CString driver, device, port;
    {
        CPrintInfo info;
        EXPECT_TRUE(Viewport().PreparePrinting(&info));
        EXPECT_EQ(192, Viewport().m_szPage.cx);
        EXPECT_EQ(144, Viewport().m_szPage.cy);
        EXPECT_EQ(6, Viewport().GetPageCount());
        EXPECT_EQ(4u, info.GetMaxPage());
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(n == 3 || n > 4, Viewport().IsPageEmpty(n)) << n;
        // The page setup's printer is the program's and the print job's.
        EXPECT_STREQ("Seam Printer", printers.m_strSelected);
        ASSERT_TRUE(AfxGetDevNames(info.m_pd.hDevNames, driver, device, port));
        EXPECT_STREQ("Seam Printer", device);
    }
    // The print information freed its own copy, not the page setup's.
    ASSERT_TRUE(AfxGetDevNames(diagram.Model()->GetPageSetup().GetDevNames(), driver, device, port));
    EXPECT_STREQ("Seam Printer", device);

    // Without components nothing is left to print: the range ends at 0,
    // which the print dialog raises to page 1.
    for (CComponent* pComponent : {diagram.pA, diagram.pB, diagram.pC})
        diagram.Model()->RemoveComponent(pComponent);
    CPrintInfo empty;
    Viewport().PreparePrinting(&empty);
    EXPECT_EQ(0u, empty.GetMaxPage());
}

// A diagram stored where no printer was installed has neither printer nor
// paper: printing it takes the current printer, and its pages are cut from
// that printer's paper at once, not only from the second print on.
TEST_F(DiagramPrinting, ADiagramWithoutPrinterIsCutFromTheCurrentOnesPaper)
{
    PAGESETUPDLGA record = {};
    record.lStructSize = sizeof(record);
    record.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
    diagram.Model()->GetPageSetup().SetData(&record);
    ASSERT_EQ(nullptr, diagram.Model()->GetPageSetup().GetDevNames());
    // A view opened on such a diagram has had no paper to cut pages from.
    Viewport().m_szPage = SIZE{0, 0};
    printers.m_bDefault = true;

    CPrintInfo info;
    EXPECT_TRUE(Viewport().PreparePrinting(&info));
    EXPECT_GT(Viewport().m_szPage.cx, 0);
    EXPECT_GT(Viewport().m_szPage.cy, 0);
    EXPECT_FALSE(Viewport().IsPageEmpty(1));
    EXPECT_GE(info.GetMaxPage(), 1u);
    CString driver, device, port;
    ASSERT_TRUE(AfxGetDevNames(info.m_pd.hDevNames, driver, device, port));
    EXPECT_STREQ("Seam Printer", device);
}

TEST_F(DiagramPrinting, EachPageShowsItsTileAtThePrintersResolution)
{
    const std::vector<CPrinterSeam::Page> pages = Print(ID_FILE_PRINT);
    ASSERT_EQ(4u, pages.size());
    EXPECT_STREQ("Seam Printer", seam.m_strLastDevice);
    const RECT page1 = Viewport().GetPageRect(1), page4 = Viewport().GetPageRect(4);

    const RECT a = OnPaper(diagram.pA->GetBoundsRect(), page1);
    EXPECT_EQ((RECT{136, 136, 296, 256}), a);
    const POINT inA = Centre(a);
    EXPECT_EQ(kRed, pages[0].GetPixel(inA.x, inA.y));
    const POINT inB = Centre(OnPaper(diagram.pB->GetBoundsRect(), page4));
    EXPECT_EQ(kBlue, pages[3].GetPixel(inB.x, inB.y));
    EXPECT_EQ(inA.x, inB.x); // B lies on page 4 where A lies on page 1
    EXPECT_EQ(inA.y, inB.y);

    // C is cut at the edge between pages 1 and 2: page 1 ends 48 + 192
    // pixels in, page 2 begins at its margin.
    const RECT ink1 = pages[0].GetInkBounds(), ink2 = pages[1].GetInkBounds();
    EXPECT_EQ(480, ink1.right);
    EXPECT_EQ(96, ink2.left);
    EXPECT_EQ(kDarkGreen, pages[0].GetPixel(470, 326));
    EXPECT_EQ(kDarkGreen, pages[1].GetPixel(100, 326));
    const RECT ink3 = pages[2].GetInkBounds();
    EXPECT_TRUE(::IsRectEmpty(&ink3)); // page 3 is blank
    EXPECT_EQ(kWhite, pages[3].GetPixel(inA.x, 20));
}

TEST_F(DiagramPrinting, ZoomAndScrollingDoNotChangeThePrintedPages)
{
    const std::vector<CPrinterSeam::Page> plain = Print(ID_FILE_PRINT);
    ASSERT_EQ(4u, plain.size());
    Viewport().SetZoom(200, 200);
    Viewport().ScrollTo(30, 40);
    const POINT origin = Viewport().GetOrigin();
    const std::vector<CPrinterSeam::Page> zoomed = Print(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(plain.size(), zoomed.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(plain[i].pixels == zoomed[i].pixels) << "page " << i + 1;
    EXPECT_EQ(origin, Viewport().GetOrigin());
    EXPECT_EQ(200, Viewport().GetZoom().cx);
}

TEST_F(DiagramPrinting, PreviewShowsThePagesInTheKitsPreviewView)
{
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    CWnd* pPane = frame.GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(nullptr, pPane);
    ASSERT_TRUE(pPane->IsKindOf(RUNTIME_CLASS(CKitPrintPreviewView)));
    CKitPrintPreviewView* pPreview = static_cast<CKitPrintPreviewView*>(pPane);
    EXPECT_NE(nullptr, frame.GetDlgItem(AFX_IDW_PREVIEW_BAR));
    ASSERT_NE(nullptr, pPreview->GetPrintInfo());
    EXPECT_EQ(4u, pPreview->GetPrintInfo()->GetMaxPage());

    // Page 4 at half the printer's size: B where A is on page 1.
    CDibCanvas canvas(288, 240);
    pPreview->DrawPage(canvas.DC(), 4, CRect(0, 0, 288, 240));
    const POINT inB = Centre(OnPaper(diagram.pB->GetBoundsRect(), Viewport().GetPageRect(4)));
    EXPECT_EQ(kBlue, canvas.Pixel(inB.x / 2, inB.y / 2));
    EXPECT_EQ(kWhite, canvas.Pixel(inB.x / 2, 10));
    EXPECT_TRUE(seam.GetPages().empty()); // nothing went to paper

    frame.SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    EXPECT_EQ(&view, frame.GetDlgItem(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(&view, frame.GetActiveView());
}

TEST(DiagramPrintPreview, AViewWithoutAFrameAnswersCommandFailed)
{
    CPagedDiagram diagram;
    CTestDiagramView view;
    view.pDiagram = diagram.Model();
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    view.OnInitialUpdate();
    CMessageBoxRecorder boxes;
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    view.DestroyWindow();
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("Command failed.", boxes.GetLastText());
}

namespace {

// A file for the oracle in the test's working folder.
void WriteFile(const std::string& name, const void* pData, size_t nSize)
{
    if (FILE* pOut = std::fopen(name.c_str(), "wb")) {
        std::fwrite(pData, 1, nSize, pOut);
        std::fclose(pOut);
    }
}

void WriteFile(const std::string& name, const std::vector<BYTE>& bytes) { WriteFile(name, bytes.data(), bytes.size()); }

void WriteExpectation(const char* pszFile, const std::string& expect)
{
    WriteFile(std::string(pszFile) + ".expect", expect.data(), expect.size());
}

// A filled shape the metafile reader is to find.
std::string Shape(const RECT& rc, COLORREF color)
{
    char text[64];
    std::snprintf(text, sizeof(text), " shape=%ld,%ld,%ld,%ld,%02X%02X%02X", rc.left, rc.top, rc.right, rc.bottom,
                  GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

std::string Absent(COLORREF color)
{
    char text[32];
    std::snprintf(text, sizeof(text), " absent=%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// The colour of a pixel of a 24- or 32-bit picture, counted from the top.
COLORREF DibPixel(const CDib& dib, int x, int y)
{
    const BITMAPINFOHEADER* pInfo = dib.GetInfo();
    const int row = pInfo->biHeight > 0 ? dib.GetHeight() - 1 - y : y;
    const BYTE* p = dib.GetBits() + static_cast<size_t>(row) * dib.GetRowSize() + x * (dib.GetBitsPerPixel() / 8);
    return RGB(p[2], p[1], p[0]);
}

// The diagram of pages in a plain viewport at 100 %, selection A.
class DiagramExport : public ::testing::Test {
protected:
    DiagramExport() : hosted(diagram.Model(), 500, 400)
    {
        hosted.viewport.GetTestController()->selection.Add(diagram.pA);
    }
    CDiagramViewport& Viewport() { return hosted.viewport; }
    CTestController* Controller() { return hosted.viewport.GetTestController(); }

    // The metafile bytes of one export, also left in a file for the oracle
    // with what it is to find there.
    std::vector<BYTE> Metafile(int nWhat, const char* pszDescription, const char* pszFile,
                               const std::string& expect = std::string())
    {
        CMemFile file;
        EXPECT_TRUE(Viewport().WriteMetafile(&file, pszDescription, nWhat)) << nWhat;
        std::vector<BYTE> bytes(file.GetLength());
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        WriteFile(pszFile, bytes);
        if (!expect.empty())
            WriteExpectation(pszFile, expect);
        return bytes;
    }

    CNoSystemPrinters printers;
    CPagedDiagram diagram;
    CHostedViewport hosted;
};

// A closed metafile played into a white canvas of its own bounds' size.
void PlayInto(CDibCanvas& canvas, HENHMETAFILE hEmf, const RECT& rect)
{
    ::PlayEnhMetaFile(canvas.DC()->GetSafeHdc(), hEmf, &rect);
}

} // namespace

TEST_F(DiagramExport, BitmapsHaveTheirNaturalSizeUnlessASizeIsAsked)
{
    // The selection's bounds grown by what its line draws beyond them.
    int dx = 0, dy = 0;
    Viewport().GetDrawMargin(diagram.pA, &dx, &dy);
    EXPECT_GT(dx, 0);
    CRect selection(diagram.rcA);
    selection.InflateRect(dx, dy);
    const SIZE selectionSize = {selection.Width(), selection.Height()};
    Viewport().SetZoom(200, 200); // a bitmap is the diagram at 100 %
    const struct Case {
        int nWhat, cx, cy;
        SIZE size;
    } cases[] = {
        {0, 0, 0, {384, 432}},    {0, 1, 1, {384, 432}},     {0, 96, 108, {96, 108}},
        {1, 0, 0, selectionSize}, {1, 40, 1, selectionSize}, {2, 0, 0, {0, 0}},
    };
    CRect all(diagram.rcA);
    all.UnionRect(&all, &diagram.rcB);
    all.UnionRect(&all, &diagram.rcC);
    all.InflateRect(dx, dy);
    for (const Case& c : cases) {
        CDib dib;
        ASSERT_TRUE(Viewport().RenderToBitmap(&dib, nullptr, c.nWhat, c.cx, c.cy)) << c.nWhat << " " << c.cx;
        const SIZE expected = c.nWhat == 2 ? SIZE{all.right - all.left, all.bottom - all.top} : c.size;
        EXPECT_EQ(expected.cx, dib.GetWidth()) << c.nWhat << " " << c.cx;
        EXPECT_EQ(expected.cy, dib.GetHeight()) << c.nWhat << " " << c.cx;
    }

    // The first pixel is the rectangle's top-left corner.
    CDib page, selected;
    ASSERT_TRUE(Viewport().RenderToBitmap(&page, nullptr, 0, 0, 0));
    EXPECT_EQ(kRed, DibPixel(page, 60, 50));
    EXPECT_EQ(kBlue, DibPixel(page, 250, 190));
    EXPECT_EQ(kWhite, DibPixel(page, 5, 5));
    ASSERT_TRUE(Viewport().RenderToBitmap(&selected, nullptr, 1, 0, 0));
    EXPECT_EQ(kRed, DibPixel(selected, 60 - selection.left, 50 - selection.top));
    CDib half;
    ASSERT_TRUE(Viewport().RenderToBitmap(&half, nullptr, 0, 192, 216));
    EXPECT_EQ(kRed, DibPixel(half, 30, 25));
}

TEST_F(DiagramExport, NothingToRenderLeavesTheTargetAsItWas)
{
    CDib dib;
    ASSERT_TRUE(Viewport().RenderToBitmap(&dib, nullptr, 0, 10, 10));
    Controller()->selection.RemoveAll();
    EXPECT_FALSE(Viewport().RenderToBitmap(&dib, nullptr, 1, 0, 0));
    EXPECT_EQ(10, dib.GetWidth());
    EXPECT_EQ(10, dib.GetHeight());
}

TEST_F(DiagramExport, MetafilesHoldTheChosenComponentsAndLeaveTheViewAsItWas)
{
    Viewport().SetZoom(150, 150);
    Viewport().ScrollTo(17, 23);
    const POINT origin = Viewport().GetOrigin();
    const RECT visible = Viewport().GetVisibleRect();

    const std::string shapes =
        Shape(diagram.rcA, kRed) + Shape(diagram.rcC, kDarkGreen) + Shape(diagram.rcB, kBlue) + " desc=LorvaneEMF";
    struct Export {
        int nWhat;
        const char* pszFile;
        std::vector<COLORREF> shown;
        std::string expect;
    } exports[] = {
        {0, "page.emf", {kRed, kDarkGreen, kBlue}, shapes + " framepx=0,0,384,432 fill=0,0,384,432,FFFFFF"},
        {1,
         "selection.emf",
         {kRed},
         Shape(diagram.rcA, kRed) + Absent(kDarkGreen) + Absent(kBlue) + " desc=LorvaneEMF nofill=1"},
        {2, "all.emf", {kRed, kDarkGreen, kBlue}, shapes + " nofill=1"},
    };
    for (const Export& e : exports) {
        const std::vector<BYTE> bytes = Metafile(e.nWhat, "LorvaneEMF", e.pszFile, e.expect);
        ASSERT_GE(bytes.size(), sizeof(ENHMETAHEADER));
        HENHMETAFILE hEmf = ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        ASSERT_NE(nullptr, hEmf) << e.pszFile;
        ENHMETAHEADER header;
        ::GetEnhMetaFileHeader(hEmf, sizeof(header), &header);
        EXPECT_EQ(bytes.size(), header.nBytes);
        char description[32] = {};
        ASSERT_GT(::GetEnhMetaFileDescriptionA(hEmf, sizeof(description), description), 0u);
        EXPECT_STREQ("LorvaneEMF", description);
        // Played at the diagram's size, each shape is where the diagram has it.
        CDibCanvas canvas(384, 432);
        const RECT bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
                             header.rclBounds.bottom + 1};
        PlayInto(canvas, hEmf, bounds);
        ::DeleteEnhMetaFile(hEmf);
        for (const auto& [pShape, color] :
             {std::pair<CComponent*, COLORREF>{diagram.pA, kRed}, std::pair<CComponent*, COLORREF>{diagram.pC, kDarkGreen},
              std::pair<CComponent*, COLORREF>{diagram.pB, kBlue}}) {
            const bool bShown = std::find(e.shown.begin(), e.shown.end(), color) != e.shown.end();
            const POINT centre = Centre(pShape->GetBoundsRect());
            EXPECT_EQ(bShown, canvas.Pixel(centre.x, centre.y) == color) << e.pszFile << " " << std::hex << color;
        }
    }
    EXPECT_EQ(origin, Viewport().GetOrigin());
    EXPECT_EQ(visible, Viewport().GetVisibleRect());
}

TEST_F(DiagramExport, ThePageMetafileFrameIsTheDiagramInHundredthsOfAMillimetre)
{
    const std::vector<BYTE> page = Metafile(0, "LorvaneEMF", "page-frame.emf");
    ASSERT_GE(page.size(), sizeof(ENHMETAHEADER));
    ENHMETAHEADER header;
    std::memcpy(&header, page.data(), sizeof(header));
    // 384 x 432 pixels at 96 per inch are 4 x 4.5 inches; GDI may round a
    // unit either way.
    EXPECT_NEAR(0, header.rclFrame.left, 1);
    EXPECT_NEAR(0, header.rclFrame.top, 1);
    EXPECT_NEAR(10160, header.rclFrame.right, 30);
    EXPECT_NEAR(11430, header.rclFrame.bottom, 30);
}

TEST_F(DiagramExport, TheClipboardMetafileCarriesWhatAComponentContains)
{
    // A container holding a smaller rectangle: copying the container alone
    // copies both.
    const RECT inner = {40, 300, 80, 340}, outer = {20, 280, 200, 400};
    CComponent* pInner = SolidRect(inner, kBlue);
    CComponent* pOuter = SolidRect(outer, kRed);
    diagram.Model()->AppendChild(pOuter);
    diagram.Model()->AppendChild(pInner);
    pOuter->SetLongValue(PROPID_CAN_CONTAIN, 1);
    CComponentList list;
    list.Add(pOuter);
    std::unique_ptr<CMetaFileDC> pDC(Viewport().RenderToMetafile(&list));
    ASSERT_NE(nullptr, pDC);
    ASSERT_NE(nullptr, pDC->GetSafeHdc());
    HENHMETAFILE hEmf = pDC->CloseEnhanced();
    pDC.reset();
    ASSERT_NE(nullptr, hEmf);
    ENHMETAHEADER header;
    ::GetEnhMetaFileHeader(hEmf, sizeof(header), &header);
    std::vector<BYTE> bytes(header.nBytes);
    ::GetEnhMetaFileBits(hEmf, header.nBytes, bytes.data());
    WriteFile("clipboard.emf", bytes);
    WriteExpectation("clipboard.emf", Shape(outer, kRed) + Shape(inner, kBlue) + Absent(kDarkGreen));
    CDibCanvas canvas(384, 432);
    const RECT bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
                         header.rclBounds.bottom + 1};
    PlayInto(canvas, hEmf, bounds);
    ::DeleteEnhMetaFile(hEmf);
    EXPECT_EQ(kRed, canvas.Pixel(100, 380));
    EXPECT_EQ(kBlue, canvas.Pixel(60, 320));
    EXPECT_EQ(kWhite, canvas.Pixel(60, 50)); // A was not copied

    CComponentList none;
    EXPECT_EQ(nullptr, Viewport().RenderToMetafile(&none));
    EXPECT_EQ(nullptr, Viewport().RenderToMetafile(nullptr));
}

TEST_F(DiagramExport, TheClipboardMetafileMeasuresInAMemoryDCPreparedAsTheView)
{
    // Zoomed and scrolled, the picture's measuring DC maps as the view's
    // client DC does; it is a memory DC, which keeps each component's
    // set-up and clean-up off the display.
    Viewport().SetZoom(150, 150);
    Viewport().ScrollTo(17, 23);
    CComponentList list;
    list.Add(diagram.pA);
    std::unique_ptr<CMetaFileDC> pDC(Viewport().RenderToMetafile(&list));
    ASSERT_NE(nullptr, pDC);
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(pDC->m_hAttribDC));
    CViewportDC client(&Viewport(), 1);
    POINT measured[2] = {{0, 0}, {1000, 1000}}, shown[2] = {{0, 0}, {1000, 1000}};
    pDC->LPtoDP(measured, 2);
    client.LPtoDP(shown, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i].x, measured[i].x);
        EXPECT_EQ(shown[i].y, measured[i].y);
    }
    EXPECT_EQ(client.GetMapMode(), pDC->GetMapMode());
    ::DeleteEnhMetaFile(pDC->CloseEnhanced());
}

namespace {

// A viewport whose DCs cannot be prepared, as when the system has none left.
class CNoDCViewport : public CTestViewport {
public:
    void PrepareDC(CDC* pDC) override
    {
        if (bFail)
            AfxThrowResourceException();
        CTestViewport::PrepareDC(pDC);
    }
    bool bFail = false;
};

} // namespace

TEST(DiagramClipboardMetafile, NoMetafileWithoutAHandleWhenItCannotBeMade)
{
    CPagedDiagram diagram;
    CTestHostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CNoDCViewport viewport;
    ASSERT_TRUE(viewport.Attach(&host, nullptr));
    viewport.SetModel(diagram.Model());
    viewport.OnInitialUpdate();
    viewport.bFail = true;
    CComponentList list;
    list.Add(diagram.pA);
    EXPECT_EQ(nullptr, viewport.RenderToMetafile(&list));
    CMemFile file;
    EXPECT_FALSE(viewport.WriteMetafile(&file, "LorvaneEMF", 0));
    EXPECT_EQ(0u, file.GetLength());
    viewport.bFail = false;
    host.DestroyWindow();
}

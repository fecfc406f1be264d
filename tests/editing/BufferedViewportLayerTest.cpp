// The back buffer of a diagram view: its size follows the client area with an
// allowance and never shrinks; every invalidation renders its own rectangle
// into it at once; WM_PAINT renders only what nothing rendered since the last
// paint and copies the rest; printing draws directly.
#include <gtest/gtest.h>

#include "DiagramViewTestSupport.h"
#include "framework/Bitmap.h"
#include "framework/WindowDC.h"

namespace {

const COLORREF kSentinel = RGB(255, 0, 255);

// Paints a rectangle of the back buffer (device pixels) in the sentinel
// colour, behind the viewport's back: only a copy from the buffer can bring
// it to the screen, and only a rendering can take it away.
void MarkBuffer(CViewViewport& viewport, const RECT& device)
{
    CDC* pMem = viewport.GetBackBufferDC();
    const int nSaved = pMem->SaveDC();
    pMem->SetMapMode(MM_TEXT);
    pMem->SetViewportOrg(0, 0);
    pMem->SetWindowOrg(0, 0);
    pMem->FillSolidRect(&device, kSentinel);
    pMem->RestoreDC(nSaved);
}

COLORREF BufferPixel(CViewViewport& viewport, int x, int y)
{
    CDC* pMem = viewport.GetBackBufferDC();
    const int nSaved = pMem->SaveDC();
    pMem->SetMapMode(MM_TEXT);
    pMem->SetViewportOrg(0, 0);
    pMem->SetWindowOrg(0, 0);
    const COLORREF color = pMem->GetPixel(x, y);
    pMem->RestoreDC(nSaved);
    return color;
}

RECT ToLogical(CViewViewport& viewport, RECT device)
{
    viewport.DPtoLP(&device);
    // The viewport widens an invalidated rectangle by one unit on the right
    // and the bottom itself.
    device.right -= 1;
    device.bottom -= 1;
    return device;
}

CViewPixels BufferPixels(CViewViewport& viewport, int cx, int cy)
{
    CDC* pMem = viewport.GetBackBufferDC();
    const int nSaved = pMem->SaveDC();
    pMem->SetMapMode(MM_TEXT);
    pMem->SetViewportOrg(0, 0);
    pMem->SetWindowOrg(0, 0);
    CViewPixels pixels(pMem->GetSafeHdc(), cx, cy);
    pMem->RestoreDC(nSaved);
    return pixels;
}

HGDIOBJ BufferBitmap(CViewViewport& viewport)
{
    return ::GetCurrentObject(viewport.GetBackBufferDC()->GetSafeHdc(), OBJ_BITMAP);
}

// Two small rectangles of the view, and one between them that rendering
// their union would reach.
const RECT kOne = {300, 300, 330, 320};
const RECT kTwo = {100, 380, 140, 400};
const RECT kBetween = {200, 340, 230, 360};

// The three marked in the buffer.
void MarkAll(CViewViewport& viewport)
{
    for (const RECT& r : {kOne, kTwo, kBetween})
        MarkBuffer(viewport, r);
}

TEST(BufferedViewportLayer, BufferGrowsPastItsAllowanceOnlyAndNeverShrinks)
{
    CViewFixture f(800, 600);
    CViewViewport& viewport = f.Viewport();
    ASSERT_NE(nullptr, viewport.GetBackBufferDC());
    const SIZE first = viewport.GetBackBufferSize();
    EXPECT_EQ(900, first.cx);
    EXPECT_EQ(700, first.cy);

    struct Step {
        int cx, cy;
        bool rebuilt;
        SIZE size;
    } steps[] = {
        {850, 640, false, {900, 700}},  // within the allowance
        {900, 700, false, {900, 700}},  // exactly the bitmap
        {901, 640, true, {1001, 740}},  // one pixel wider than the bitmap
        {700, 500, false, {1001, 740}}, // a smaller window keeps it
    };
    for (const Step& step : steps) {
        const HGDIOBJ hBefore = BufferBitmap(viewport);
        f.view.SetWindowPos(nullptr, 0, 0, step.cx, step.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        f.Pump();
        const SIZE size = viewport.GetBackBufferSize();
        EXPECT_EQ(step.size.cx, size.cx) << step.cx << " x " << step.cy;
        EXPECT_EQ(step.size.cy, size.cy) << step.cx << " x " << step.cy;
        EXPECT_EQ(step.rebuilt, BufferBitmap(viewport) != hBefore) << step.cx << " x " << step.cy;
        // Whatever happened to the bitmap, the screen shows the whole view.
        const CViewPixels screen = f.Screen();
        const CViewPixels buffer = BufferPixels(viewport, step.cx, step.cy);
        const RECT area = viewport.GetCoveredRect();
        EXPECT_EQ(buffer.At(area.right - 30, area.bottom - 30), screen.At(area.right - 30, area.bottom - 30));
        EXPECT_EQ(buffer.At(5, area.bottom - 30), screen.At(5, area.bottom - 30));
    }
}

TEST(BufferedViewportLayer, InvalidationRendersWhatItNamesAndThePaintWhatIsOwed)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    MarkAll(viewport);

    // Each invalidation renders its own rectangle into the buffer at once,
    // before any paint, and nothing else.
    const RECT logicalOne = ToLogical(viewport, kOne);
    const RECT logicalTwo = ToLogical(viewport, kTwo);
    viewport.InvalidateRect(&logicalOne, FALSE, FALSE);
    EXPECT_NE(kSentinel, BufferPixel(viewport, 310, 310));
    EXPECT_EQ(kSentinel, BufferPixel(viewport, 120, 390)) << "only what was invalidated";
    viewport.InvalidateRect(&logicalTwo, FALSE, FALSE);
    EXPECT_NE(kSentinel, BufferPixel(viewport, 120, 390));
    EXPECT_EQ(kSentinel, BufferPixel(viewport, 210, 350)) << "nothing between the two";

    // The paint copies what was rendered since the last paint without
    // drawing it again (the sentinel put back over it shows), and renders
    // what the window invalidated on its own.
    MarkBuffer(viewport, kOne);
    f.view.InvalidateRect(&kBetween, FALSE);
    f.Pump();
    CViewPixels screen = f.Screen();
    EXPECT_EQ(kSentinel, screen.At(310, 310));
    EXPECT_EQ(BufferPixel(viewport, 120, 390), screen.At(120, 390));
    EXPECT_NE(kSentinel, screen.At(210, 350));
    EXPECT_EQ(BufferPixel(viewport, 210, 350), screen.At(210, 350));

    // After the paint nothing counts as rendered: the next paint of that
    // area draws it.
    f.view.Invalidate(FALSE);
    f.Pump();
    screen = f.Screen();
    EXPECT_NE(kSentinel, screen.At(310, 310));
    EXPECT_EQ(BufferPixel(viewport, 310, 310), screen.At(310, 310));
}

// A command that tells thousands of changes one by one (an align) has the
// view hold what they name and render it once at the end: a few rectangles
// each as it came, many as their bounding box; batches nest, and an
// invalidation that must show now takes what was held with it.
TEST(BufferedViewportLayer, ABatchRendersWhatItHeldOnceAtItsEnd)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    MarkAll(viewport);
    const RECT logicalOne = ToLogical(viewport, kOne);
    const RECT logicalTwo = ToLogical(viewport, kTwo);
    {
        CInvalidationBatch outer(&viewport);
        {
            CInvalidationBatch inner(&viewport);
            viewport.InvalidateRect(&logicalOne, TRUE, FALSE);
        }
        viewport.InvalidateRect(&logicalTwo, FALSE, FALSE);
        EXPECT_EQ(kSentinel, BufferPixel(viewport, 310, 310)) << "held while the outer batch is open";
        EXPECT_EQ(kSentinel, BufferPixel(viewport, 120, 390));
    }
    EXPECT_NE(kSentinel, BufferPixel(viewport, 310, 310));
    EXPECT_NE(kSentinel, BufferPixel(viewport, 120, 390));
    EXPECT_EQ(kSentinel, BufferPixel(viewport, 210, 350)) << "a few pieces are rendered one by one";
    f.Pump();
    EXPECT_EQ(BufferPixel(viewport, 120, 390), f.Screen().At(120, 390)) << "and reach the screen";

    // Many small pieces: their bounding box, between them included.
    MarkAll(viewport);
    {
        CInvalidationBatch batch(&viewport);
        for (int i = 0; i < 20; ++i) {
            const RECT piece = {100 + 12 * i, 300 + 3 * i, 104 + 12 * i, 304 + 3 * i};
            const RECT logical = ToLogical(viewport, piece);
            viewport.InvalidateRect(&logical, TRUE, FALSE);
        }
        // Off the view: renders nothing and costs nothing.
        const RECT beyond = {-100000, -100000, -99000, -99000};
        viewport.InvalidateRect(&beyond, TRUE, FALSE);
    }
    EXPECT_NE(kSentinel, BufferPixel(viewport, 310, 310));
    EXPECT_NE(kSentinel, BufferPixel(viewport, 210, 350));
    EXPECT_EQ(kSentinel, BufferPixel(viewport, 120, 390)) << "beyond the box";
    f.Pump();
    CViewPixels screen = f.Screen();
    EXPECT_EQ(BufferPixel(viewport, 210, 350), screen.At(210, 350));

    // What must show now goes with what the batch held before it.
    MarkBuffer(viewport, kOne);
    MarkBuffer(viewport, kBetween);
    {
        CInvalidationBatch batch(&viewport);
        viewport.InvalidateRect(&logicalOne, FALSE, FALSE);
        const RECT logicalBetween = ToLogical(viewport, kBetween);
        viewport.InvalidateRect(&logicalBetween, FALSE, TRUE);
        EXPECT_NE(kSentinel, BufferPixel(viewport, 310, 310));
        EXPECT_NE(kSentinel, BufferPixel(viewport, 210, 350));
    }
}

// The whole view named many times (each deletion names it) is rendered once,
// at the paint, and over what smaller changes rendered before it too.
TEST(BufferedViewportLayer, TheWholeViewIsRenderedAtThePaintOverEarlierRenderings)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    const RECT one = {300, 300, 330, 320};
    const RECT logicalOne = ToLogical(viewport, one);
    viewport.InvalidateRect(&logicalOne, FALSE, FALSE);
    // What changed there after the small rendering is not in the buffer.
    MarkBuffer(viewport, one);
    for (int i = 0; i < 3; ++i)
        viewport.InvalidateAll(TRUE, FALSE);
    EXPECT_EQ(kSentinel, BufferPixel(viewport, 310, 310)) << "recorded, not rendered";
    f.Pump();
    EXPECT_NE(kSentinel, BufferPixel(viewport, 310, 310));
    EXPECT_EQ(BufferPixel(viewport, 310, 310), f.Screen().At(310, 310));
}

// A change deep in the drawing area leaves the rulers' pixels alone; one
// that reaches into a ruler draws the ruler again over it.
TEST(BufferedViewportLayer, RulersAreDrawnAgainWhenARenderingReachesThem)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    RECT area;
    viewport.GetBoundsInterface()->GetRect(&area);
    ASSERT_GT(area.top, 0) << "the horizontal ruler is shown";
    const RECT band = {area.left + 40, 0, area.left + 120, area.top};
    const CViewPixels ruler = BufferPixels(viewport, band.right, band.bottom);
    auto changedInBand = [&] {
        const CViewPixels now = BufferPixels(viewport, band.right, band.bottom);
        int n = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                n += now.At(x, y) != ruler.At(x, y);
        return n;
    };

    const RECT probe = {area.left + 60, 4, area.left + 62, 6};
    MarkBuffer(viewport, probe);
    const RECT deep = ToLogical(viewport, RECT{area.left + 50, area.top + 200, area.left + 90, area.top + 220});
    viewport.InvalidateRect(&deep, FALSE, FALSE);
    EXPECT_EQ(kSentinel, BufferPixel(viewport, area.left + 60, 4)) << "the ruler was not drawn again";

    const RECT nearTop = ToLogical(viewport, RECT{area.left + 50, area.top - 3, area.left + 90, area.top + 12});
    viewport.InvalidateRect(&nearTop, FALSE, FALSE);
    EXPECT_EQ(0, changedInBand());
}

TEST(BufferedViewportLayer, PrintingDrawsDirectlyAndLeavesTheBufferAlone)
{
    CViewFixture f(640, 480);
    CViewViewport& viewport = f.Viewport();
    const RECT marked = {300, 300, 330, 320};
    MarkBuffer(viewport, marked);

    // A memory DC that says it prints, blank white.
    CClientDC screenDC(nullptr);
    CDC printer;
    printer.CreateCompatibleDC(&screenDC);
    CBitmap page;
    page.CreateCompatibleBitmap(&screenDC, 640, 480);
    CBitmap* pOld = printer.SelectObject(&page);
    printer.FillSolidRect(0, 0, 640, 480, RGB(255, 255, 255));
    printer.m_bPrinting = TRUE;
    viewport.OnPrepareDC(&printer, nullptr);
    viewport.Draw(&printer);
    printer.SelectObject(pOld);

    EXPECT_EQ(kSentinel, BufferPixel(viewport, 310, 310)) << "the buffer is not touched";
    const CViewPixels printed = [&] {
        CDC reader;
        reader.CreateCompatibleDC(&screenDC);
        CBitmap* pPrev = reader.SelectObject(&page);
        CViewPixels pixels(reader.GetSafeHdc(), 640, 480);
        reader.SelectObject(pPrev);
        return pixels;
    }();
    EXPECT_NE(kSentinel, printed.At(310, 310));
    // The diagram's outlines were drawn straight onto the printing DC.
    EXPECT_GT(printed.Count(RECT{0, 0, 640, 480}, RGB(0, 0, 0)), 100);
}

} // namespace

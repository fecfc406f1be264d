// Drawing through the DC wrappers lands in a DIB section as expected, and a
// DC with a separate attribute DC measures and converts with that one.
#include <gtest/gtest.h>

#include "framework/DC.h"
#include "framework/MetaFileDC.h"
#include "framework/ProcessState.h"
#include "framework/WindowDC.h"
#include "framework/Wnd.h"
#include "common/TestColors.h"

namespace {

// A white 32-bit top-down DIB section selected into a memory CDC.
class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = static_cast<const DWORD*>(bits);
        dc.CreateCompatibleDC(nullptr);
        m_pOldBitmap = dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~DibCanvas() { dc.SelectObject(m_pOldBitmap); }

    // As a COLORREF, so expectations read RGB(...).
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        DWORD v = m_bits[y * m_width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    CDC dc;

private:
    int m_width;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    const DWORD* m_bits = nullptr;
};


} // namespace

TEST(DC, ShapesPensAndBrushesGiveTheirPixels)
{
    DibCanvas canvas(40, 30);
    CDC& dc = canvas.dc;

    CBrush red;
    ASSERT_TRUE(red.CreateSolidBrush(kRed));
    CRect rc(2, 2, 8, 6);
    dc.FillRect(rc, &red);

    // A rectangle with the hollow brush draws its frame only.
    CPen blue;
    ASSERT_TRUE(blue.CreatePen(PS_SOLID, 1, kBlue));
    CBrush hollow;
    ASSERT_TRUE(hollow.CreateHollowBrush());
    CPen* pOldPen = dc.SelectObject(&blue);
    CBrush* pOldBrush = dc.SelectObject(&hollow);
    dc.Rectangle(10, 2, 16, 8);
    dc.MoveTo(20, 3);
    dc.LineTo(26, 3); // the end point is not drawn
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(26, 3));

    // A geometric pen three pixels wide with flat ends.
    LOGBRUSH lb = {BS_SOLID, kGreen, 0};
    CPen wide;
    ASSERT_TRUE(wide.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb));
    EXTLOGPEN elp = {};
    EXPECT_GT(wide.GetExtLogPen(&elp), 0);
    EXPECT_EQ(elp.elpWidth, 3u);
    dc.SelectObject(&wide);
    dc.MoveTo(2, 20);
    dc.LineTo(12, 20);

    // Selecting back gives the pens and brushes that were selected.
    EXPECT_EQ(dc.SelectObject(pOldPen), &wide);
    EXPECT_EQ(dc.SelectObject(pOldBrush), &hollow);

    // A hatched brush through PatBlt and a polygon filled with it.
    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_CROSS, kBlue));
    dc.SelectObject(&hatch);
    dc.SelectStockObject(NULL_PEN);
    dc.SetBkColor(kWhite);
    POINT tri[3] = {{30, 20}, {38, 20}, {30, 28}};
    EXPECT_TRUE(dc.Polygon(tri, 3));
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);

    // A pattern brush from a monochrome bitmap of stripes: its two colours are
    // the DC's text and background colours.
    static const WORD stripes[8] = {0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0};
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, stripes));
    CBrush striped(&pattern);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(kGreen);
    dc.FillRect(CRect(30, 2, 38, 10), &striped);

    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.At(7, 5), kRed);
    for (int y = 2; y < 10; ++y)
        EXPECT_EQ(canvas.At(33, y), y % 2 == 0 ? kGreen : kBlue) << y;
    EXPECT_EQ(canvas.At(8, 5), kWhite);
    EXPECT_EQ(canvas.At(10, 2), kBlue);
    EXPECT_EQ(canvas.At(15, 7), kBlue);
    EXPECT_EQ(canvas.At(12, 4), kWhite); // inside the hollow rectangle
    EXPECT_EQ(canvas.At(20, 3), kBlue);
    EXPECT_EQ(canvas.At(25, 3), kBlue);
    EXPECT_EQ(canvas.At(26, 3), kWhite);
    for (int y : {19, 20, 21})
        EXPECT_EQ(canvas.At(5, y), kGreen) << y;
    EXPECT_EQ(canvas.At(5, 18), kWhite);
    EXPECT_EQ(canvas.At(5, 22), kWhite);
    // The hatch has lines every 8 pixels: some of the triangle is blue, the
    // rest is the background colour, and nothing outside it is touched.
    int hatched = 0, background = 0;
    for (int y = 20; y < 28; ++y)
        for (int x = 30; x < 38; ++x) {
            hatched += canvas.At(x, y) == kBlue;
            background += canvas.At(x, y) == kWhite;
        }
    EXPECT_GT(hatched, 0);
    EXPECT_GT(background, hatched);
    EXPECT_EQ(canvas.At(37, 27), kWhite);

    // A Bezier whose control points lie on one line draws that line.
    CPen* pPrev = dc.SelectObject(&blue);
    POINT bezier[4] = {{2, 25}, {6, 25}, {10, 25}, {14, 25}};
    EXPECT_TRUE(dc.PolyBezier(bezier, 4));
    dc.SelectObject(pPrev);
    for (int x : {2, 8, 13})
        EXPECT_EQ(canvas.At(x, 25), kBlue) << x;
    EXPECT_EQ(canvas.At(8, 24), kWhite);
    EXPECT_EQ(canvas.At(8, 26), kWhite);
}

TEST(DC, FramesPathsClipsAndBlits)
{
    DibCanvas canvas(40, 30);
    CDC& dc = canvas.dc;

    dc.Draw3dRect(1, 1, 6, 5, kRed, kBlue);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(5, 1), kRed);
    EXPECT_EQ(canvas.At(1, 4), kRed);
    EXPECT_EQ(canvas.At(6, 1), kBlue); // the top-right corner belongs to the right edge
    EXPECT_EQ(canvas.At(1, 5), kBlue);
    EXPECT_EQ(canvas.At(6, 5), kBlue);
    EXPECT_EQ(canvas.At(3, 3), kWhite);

    // A path of a rectangle filled with the selected brush.
    CBrush green;
    green.CreateSolidBrush(kGreen);
    CBrush* pOldBrush = dc.SelectObject(&green);
    CGdiObject* pOldPen = dc.SelectStockObject(NULL_PEN);
    ASSERT_TRUE(dc.BeginPath());
    dc.Rectangle(10, 1, 16, 6);
    ASSERT_TRUE(dc.EndPath());
    EXPECT_TRUE(dc.FillPath());
    EXPECT_EQ(canvas.At(12, 3), kGreen);
    EXPECT_EQ(canvas.At(17, 3), kWhite);

    // Clipping to a region, then to an intersected rectangle, then off.
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(20, 0, 30, 10));
    EXPECT_NE(dc.SelectClipRgn(&rgn), ERROR);
    dc.IntersectClipRect(22, 0, 40, 10);
    dc.ExcludeClipRect(25, 0, 26, 10);
    CRect clip;
    EXPECT_NE(dc.GetClipBox(clip), ERROR);
    EXPECT_EQ(clip, CRect(22, 0, 30, 10));
    dc.FillSolidRect(0, 0, 40, 10, kRed);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.At(21, 5), kWhite);
    EXPECT_EQ(canvas.At(22, 5), kRed);
    EXPECT_EQ(canvas.At(25, 5), kWhite);
    EXPECT_EQ(canvas.At(29, 5), kRed);
    EXPECT_EQ(canvas.At(30, 5), kWhite);

    // A clip path: only the ellipse's inside is painted.
    dc.BeginPath();
    dc.Ellipse(0, 12, 10, 22);
    dc.EndPath();
    EXPECT_TRUE(dc.SelectClipPath(RGN_COPY));
    dc.FillSolidRect(0, 12, 10, 10, kBlue);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.At(5, 17), kBlue);
    EXPECT_EQ(canvas.At(0, 12), kWhite);

    // Blits: a 2x2 block copied, then stretched to 4x4.
    DibCanvas source(4, 4);
    source.dc.FillSolidRect(0, 0, 2, 2, kBlue);
    EXPECT_TRUE(dc.BitBlt(20, 20, 2, 2, &source.dc, 0, 0, SRCCOPY));
    dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
    EXPECT_TRUE(dc.StretchBlt(30, 20, 4, 4, &source.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(dc.PatBlt(24, 20, 2, 2, BLACKNESS));
    EXPECT_EQ(canvas.At(21, 21), kBlue);
    EXPECT_EQ(canvas.At(22, 21), kWhite);
    EXPECT_EQ(canvas.At(33, 23), kBlue);
    EXPECT_EQ(canvas.At(34, 23), kWhite);
    EXPECT_EQ(canvas.At(25, 21), RGB(0, 0, 0));

    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

TEST(DC, DragRectIsErasedByDrawingItAgain)
{
    DibCanvas canvas(30, 30);
    CDC& dc = canvas.dc;
    dc.FillSolidRect(0, 0, 30, 30, RGB(0, 0, 0));
    CBrush white;
    white.CreateSolidBrush(kWhite);

    CRect first(2, 2, 12, 12);
    dc.DrawDragRect(first, CSize(2, 2), nullptr, CSize(0, 0), &white);
    EXPECT_EQ(canvas.At(2, 2), kWhite);
    EXPECT_EQ(canvas.At(3, 7), kWhite);
    EXPECT_EQ(canvas.At(11, 11), kWhite);
    EXPECT_EQ(canvas.At(4, 7), RGB(0, 0, 0)); // inside the band
    EXPECT_EQ(canvas.At(12, 7), RGB(0, 0, 0));

    // Moving the frame erases the old one and draws the new one.
    CRect second(5, 5, 20, 20);
    dc.DrawDragRect(second, CSize(1, 1), first, CSize(2, 2), &white);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(19, 12), kWhite);
    EXPECT_EQ(canvas.At(6, 12), RGB(0, 0, 0));

    // Erasing the last one leaves nothing.
    dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), second, CSize(1, 1), &white);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(canvas.At(x, y), RGB(0, 0, 0)) << x << "," << y;

    // The default brush is a halftone: every other pixel of the band.
    dc.DrawDragRect(CRect(0, 0, 10, 10), CSize(3, 3), nullptr, CSize(0, 0));
    EXPECT_NE(canvas.At(0, 0), canvas.At(1, 0));
}

// The output DC draws at MM_TEXT; the attribute DC is at MM_LOMETRIC with a
// large font: every query answers from the attribute DC.
TEST(DC, AttributeDcAnswersMetricsAndConversions)
{
    DibCanvas canvas(20, 20);
    CDC attrib;
    ASSERT_TRUE(attrib.CreateCompatibleDC(nullptr));
    ::SetMapMode(attrib.m_hDC, MM_LOMETRIC);
    CFont big;
    ASSERT_TRUE(big.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    HGDIOBJ hOldFont = ::SelectObject(attrib.m_hDC, big);

    CDC dc;
    dc.m_hDC = canvas.dc.m_hDC;
    dc.m_hAttribDC = attrib.m_hDC;

    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    POINT expected = {100, 100};
    ::LPtoDP(attrib.m_hDC, &expected, 1);
    CPoint pt(100, 100);
    dc.LPtoDP(&pt);
    EXPECT_EQ(pt, CPoint(expected));
    EXPECT_LT(pt.y, 0); // y grows upwards in MM_LOMETRIC
    POINT back = pt;
    ::DPtoLP(attrib.m_hDC, &back, 1);
    dc.DPtoLP(&pt);
    EXPECT_EQ(pt, CPoint(back));

    // Sizes scale by the magnitudes of the extents and keep their sign.
    CSize size(1000, 1000);
    dc.LPtoDP(&size);
    CSize win = dc.GetWindowExt(), vp = dc.GetViewportExt();
    EXPECT_EQ(size, CSize(::MulDiv(1000, abs(vp.cx), abs(win.cx)), ::MulDiv(1000, abs(vp.cy), abs(win.cy))));
    EXPECT_GT(size.cy, 0);
    CSize negative(-1000, 500);
    dc.LPtoDP(&negative);
    EXPECT_EQ(negative.cx, -size.cx);
    dc.DPtoLP(&size);
    EXPECT_NEAR(size.cx, 1000, 5);

    // Text is measured with the attribute DC's font.
    CSize attribExtent = dc.GetTextExtent("Measure");
    CSize outputExtent = dc.GetOutputTextExtent("Measure");
    EXPECT_GT(attribExtent.cy, outputExtent.cy);
    TEXTMETRICA tm = {};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, attribExtent.cy);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), ::GetDeviceCaps(attrib.m_hDC, LOGPIXELSY));

    // Settings reach both DCs.
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(::GetTextColor(canvas.dc.m_hDC), kRed);
    EXPECT_EQ(::GetTextColor(attrib.m_hDC), kRed);
    EXPECT_EQ(::GetBkMode(canvas.dc.m_hDC), TRANSPARENT);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 50);
    EXPECT_EQ(::GetMapMode(canvas.dc.m_hDC), MM_ANISOTROPIC);
    SIZE outVp = {};
    ::GetViewportExtEx(canvas.dc.m_hDC, &outVp);
    EXPECT_EQ(CSize(outVp), CSize(200, 50));

    // Curves drawn in the output DC leave the attribute DC's current position
    // where the output DC's ends.
    dc.MoveTo(1, 1);
    POINT curve[3] = {{4, 2}, {6, 2}, {9, 4}};
    EXPECT_TRUE(dc.PolyBezierTo(curve, 3));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(9, 4));
    EXPECT_TRUE(dc.PolylineTo(curve, 2));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(6, 2));

    // Saved states come back in both DCs, although their levels differ.
    ::SaveDC(attrib.m_hDC);
    int nSaved = dc.SaveDC();
    ASSERT_NE(nSaved, 0);
    dc.SetMapMode(MM_TEXT);
    dc.SetTextColor(kBlue);
    EXPECT_TRUE(dc.RestoreDC(nSaved));
    EXPECT_EQ(::GetMapMode(canvas.dc.m_hDC), MM_ANISOTROPIC);
    EXPECT_EQ(::GetMapMode(attrib.m_hDC), MM_ANISOTROPIC);
    EXPECT_EQ(::GetTextColor(canvas.dc.m_hDC), kRed);

    // A region selected as an object clips the output DC; the clip read back
    // is the one drawing obeys.
    dc.SetMapMode(MM_TEXT);
    CRgn rgn, clip;
    ASSERT_TRUE(rgn.CreateRectRgn(2, 3, 12, 9));
    ASSERT_TRUE(clip.CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(dc.SelectObject(&rgn), ERROR);
    ASSERT_EQ(dc.GetClipRgn(&clip), 1);
    CRect box;
    clip.GetRgnBox(box);
    EXPECT_EQ(box, CRect(2, 3, 12, 9));
    dc.SelectClipRgn(nullptr);

    dc.m_hDC = dc.m_hAttribDC = nullptr; // borrowed handles
    ::SelectObject(attrib.m_hDC, hOldFont);
}

TEST(DC, PointFontHeightFollowsTheAttributeDc)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial", &dc));
    LOGFONTA lf = {};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -::MulDiv(::GetDeviceCaps(dc.m_hDC, LOGPIXELSY), 120, 720));
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    // At MM_LOMETRIC a 12-point font is 12/72 inch = 42.3 tenths of a millimetre.
    dc.SetMapMode(MM_LOMETRIC);
    CFont metric;
    ASSERT_TRUE(metric.CreatePointFont(120, "Arial", &dc));
    metric.GetLogFont(&lf);
    EXPECT_NEAR(lf.lfHeight, -42, 2);
}

TEST(DC, MetafileRecordsDrawingAndMeasuresWithItsAttributeDc)
{
    CMetaFileDC mf;
    ASSERT_TRUE(mf.CreateEnhanced(nullptr, nullptr, nullptr, "Lorvane\0Test\0"));
    EXPECT_EQ(mf.m_hAttribDC, mf.m_hDC);
    CBrush red;
    red.CreateSolidBrush(kRed);
    mf.SelectStockObject(NULL_PEN);
    CBrush* pOld = mf.SelectObject(&red);
    mf.Rectangle(0, 0, 11, 11);
    mf.SelectObject(pOld);

    CDC attrib;
    attrib.CreateCompatibleDC(nullptr);
    ::SetMapMode(attrib.m_hDC, MM_LOENGLISH);
    mf.SetAttribDC(attrib.m_hDC);
    EXPECT_EQ(mf.GetMapMode(), MM_LOENGLISH);
    mf.SetAttribDC(mf.m_hDC);

    HENHMETAFILE hEmf = mf.CloseEnhanced();
    ASSERT_NE(hEmf, nullptr);
    EXPECT_EQ(mf.m_hDC, nullptr);
    char description[32] = {};
    EXPECT_EQ(::GetEnhMetaFileDescriptionA(hEmf, sizeof(description), description), 14u);
    EXPECT_STREQ(description, "Lorvane");

    DibCanvas canvas(20, 20);
    CRect bounds(0, 0, 10, 10);
    EXPECT_TRUE(canvas.dc.PlayMetaFile(hEmf, bounds));
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(15, 15), kWhite);
    ::DeleteEnhMetaFile(hEmf);

    // An open metafile goes with its wrapper.
    CMetaFileDC* pOpen = new CMetaFileDC;
    ASSERT_TRUE(pOpen->CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    HDC hOpen = pOpen->m_hDC;
    delete pOpen;
    EXPECT_EQ(::GetObjectType(hOpen), 0u);
}

TEST(DC, WrappersByHandle)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);

    // A handle nobody wraps gets a temporary wrapper that never deletes it.
    HDC hOther = ::CreateCompatibleDC(nullptr);
    CDC* pTemp = CDC::FromHandle(hOther);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(CDC::FromHandle(hOther), pTemp);
    EXPECT_EQ(pTemp->m_hAttribDC, hOther);
    CGdiObject* pStockPen = CGdiObject::FromHandle(::GetStockObject(BLACK_PEN));
    EXPECT_NE(dynamic_cast<CPen*>(pStockPen), nullptr);
    AfxDeleteTempMaps();
    EXPECT_NE(::GetObjectType(hOther), 0u);
    EXPECT_NE(::GetObjectType(::GetStockObject(BLACK_PEN)), 0u);
    ::DeleteDC(hOther);

    // Detaching hands the handle over; the wrapper no longer owns it.
    HDC hDetached = dc.Detach();
    EXPECT_EQ(dc.m_hDC, nullptr);
    EXPECT_EQ(dc.m_hAttribDC, nullptr);
    EXPECT_NE(CDC::FromHandle(hDetached), &dc);
    ::DeleteDC(hDetached);
    ResetProcessState();

    // A temporary wrapper outlives an owner that takes over its handle.
    HFONT hFont = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* pTempFont = CFont::FromHandle(hFont);
    {
        CFont owner;
        owner.Attach(hFont);
        EXPECT_EQ(CFont::FromHandle(hFont), &owner);
        EXPECT_EQ(pTempFont->m_hObject, static_cast<HGDIOBJ>(hFont));
        owner.Detach();
        EXPECT_EQ(CFont::FromHandle(hFont), pTempFont);
    }
    ::DeleteObject(hFont);

    // Creating again releases the object held before.
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ hFirst = pen.GetSafeHandle();
    pen.CreatePen(PS_SOLID, 1, kBlue);
    EXPECT_EQ(::GetObjectType(hFirst), 0u);
}

// Wrappers that may be missing (no main window yet, no brush given, the
// whole screen instead of a window) answer a null handle through the free
// helpers, and their own handle otherwise.
TEST(DC, SafeHandlesOfWrappersThatMayBeMissing)
{
    EXPECT_EQ(AfxGetSafeHandle(CPen::FromHandle(nullptr)), nullptr);
    EXPECT_EQ(AfxGetSafeHdc(CDC::FromHandle(nullptr)), nullptr);
    EXPECT_EQ(AfxGetSafeHwnd(CWnd::FromHandle(nullptr)), nullptr);

    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, kRed));
    EXPECT_EQ(AfxGetSafeHandle(&pen), pen.m_hObject);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(AfxGetSafeHdc(&dc), dc.m_hDC);
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(AfxGetSafeHwnd(CWnd::FromHandle(hWnd)), hWnd);
    ::DestroyWindow(hWnd);
    AfxDeleteTempMaps();
}

namespace {
RECT g_paintRect;

LRESULT CALLBACK PaintingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        CPaintDC dc(pWnd);
        g_paintRect = dc.m_ps.rcPaint;
        dc.FillSolidRect(&dc.m_ps.rcPaint, kRed);
        return 0;
    }
    return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}
} // namespace

TEST(DC, WindowDcsComeAndGoWithTheirObjects)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaintingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LorvaneDcTestWindow";
    ::RegisterClassA(&wc);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr,
                                             nullptr, wc.hInstance, nullptr)));

    // Painting validates what it painted.
    wnd.UpdateWindow(); // the first paint, of the whole window
    CRect part(5, 5, 20, 15);
    wnd.InvalidateRect(part, FALSE);
    wnd.UpdateWindow();
    EXPECT_TRUE(CRect(g_paintRect) == part)
        << g_paintRect.left << "," << g_paintRect.top << "," << g_paintRect.right << "," << g_paintRect.bottom;
    EXPECT_FALSE(::GetUpdateRect(wnd, nullptr, FALSE));

    {
        CClientDC dc(&wnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
        CRect clip;
        dc.GetClipBox(clip);
        EXPECT_EQ(clip, CRect(0, 0, 60, 40));
        CWindowDC wdc(&wnd);
        EXPECT_NE(wdc.m_hDC, nullptr);
        CClientDC screen(nullptr);
        EXPECT_GE(screen.GetDeviceCaps(HORZRES), 60);
    }
    wnd.DestroyWindow();
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

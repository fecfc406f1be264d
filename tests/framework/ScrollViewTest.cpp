// Scroll views: bars only where the document does not fit, scrolling by
// lines, pages, the thumb and the wheel within the document, the viewport
// origin in OnPrepareDC for y-down and y-up mapping modes, scale to fit,
// painting outside the document and fitting the parent frame.
#include <algorithm>

#include "ViewTestSupport.h"
#include "framework/Brush.h"
#include "framework/MemoryDC.h"
#include "framework/ScrollView.h"

using view_test::CHostFrame;
using view_test::CreateView;

namespace {

class CPlainScrollView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
    using CScrollView::m_pageDev;
};

// A 200x100 client area: the view has no border.
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 100;

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pView = CreateView(new CPlainScrollView, &frame, nullptr, {0, 0, kClientWidth, kClientHeight});
        ASSERT_NE(nullptr, pView);
        cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
        cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    }
    bool HasBar(DWORD dwBar) const { return (pView->GetStyle() & dwBar) != 0; }
    void VScroll(UINT nCode, UINT nPos = 0) { pView->SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, nPos)); }

    CHostFrame frame;
    CPlainScrollView* pView = nullptr;
    int cxBar = 0, cyBar = 0;
};

} // namespace

TEST_F(ScrollViewTest, ShowsABarOnlyWhereTheDocumentDoesNotFit)
{
    struct Case {
        int cx, cy;
        bool bH, bV;
    } cases[] = {
        {kClientWidth, kClientHeight, false, false},  // fits exactly
        {kClientWidth + 1, 50, true, false},          // too wide only
        {50, kClientHeight + 1, false, true},         // too tall only
        {kClientWidth - cxBar / 2, 300, true, true},  // the vertical bar makes it too wide
        {500, kClientHeight - cyBar / 2, true, true}, // the horizontal bar makes it too tall
        {kClientWidth - cxBar, 300, false, true},     // fits beside the vertical bar
        {1000, 1000, true, true},                     // too big both ways
        {10, 10, false, false},                       // back to small: both go
    };
    for (const Case& c : cases) {
        pView->SetScrollSizes(MM_TEXT, CSize(c.cx, c.cy));
        EXPECT_EQ(c.bH, HasBar(WS_HSCROLL)) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.bV, HasBar(WS_VSCROLL)) << c.cx << "x" << c.cy;
    }
    EXPECT_EQ(CSize(10, 10), pView->GetTotalSize());
}

TEST_F(ScrollViewTest, ScrollsByLinePageThumbAndWheelWithinTheDocument)
{
    pView->SetScrollSizes(MM_TEXT, CSize(150, 1000));
    int nMapMode;
    SIZE total, page, line;
    pView->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(100, page.cy); // a tenth of the document ...
    EXPECT_EQ(10, line.cy);  // ... and a tenth of that
    const int nLimit = 1000 - kClientHeight;

    VScroll(SB_LINEDOWN);
    EXPECT_EQ(CPoint(0, 10), pView->GetDeviceScrollPosition());
    VScroll(SB_PAGEDOWN);
    EXPECT_EQ(CPoint(0, 110), pView->GetDeviceScrollPosition());
    VScroll(SB_THUMBTRACK, 500);
    EXPECT_EQ(500, pView->GetDeviceScrollPosition().y);
    VScroll(SB_BOTTOM);
    EXPECT_EQ(nLimit, pView->GetDeviceScrollPosition().y);
    VScroll(SB_LINEDOWN); // nothing beyond the end
    EXPECT_EQ(nLimit, pView->GetDeviceScrollPosition().y);
    EXPECT_FALSE(pView->OnScrollBy(CSize(0, 5)));
    VScroll(SB_TOP);
    EXPECT_EQ(0, pView->GetDeviceScrollPosition().y);
    VScroll(SB_LINEUP);
    EXPECT_EQ(0, pView->GetDeviceScrollPosition().y);
    // No horizontal bar: the view does not move sideways.
    pView->SendMessage(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(0, pView->GetDeviceScrollPosition().x);

    // A wheel notch down moves the lines the system asks for, at most a
    // page; with Ctrl it is not a scroll.
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nStep = nLines == WHEEL_PAGESCROLL ? 100 : std::min<int>(100, static_cast<int>(nLines) * 10);
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(nStep, pView->GetDeviceScrollPosition().y);
    pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(nStep, pView->GetDeviceScrollPosition().y);

    // Centring on a point near the end stops at the end.
    pView->CenterOnPoint(CPoint(0, 300));
    EXPECT_EQ(300 - kClientHeight / 2, pView->GetDeviceScrollPosition().y);
    pView->CenterOnPoint(CPoint(0, 990));
    EXPECT_EQ(nLimit, pView->GetDeviceScrollPosition().y);

    // A taller window keeps the position within reach of the document.
    pView->MoveWindow(0, 0, kClientWidth, 950);
    EXPECT_EQ(50, pView->GetDeviceScrollPosition().y);
    pView->MoveWindow(0, 0, kClientWidth, 1200);
    EXPECT_FALSE(HasBar(WS_VSCROLL));
    EXPECT_EQ(0, pView->GetDeviceScrollPosition().y);
}

TEST_F(ScrollViewTest, PreparedDCPutsTheScrollPositionAtTheTopLeft)
{
    CDC* dc = pView->GetDC();
    ASSERT_NE(nullptr, dc);

    // Text mode: y grows downwards.
    pView->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    pView->ScrollToPosition(CPoint(30, 40));
    EXPECT_EQ(CPoint(30, 40), pView->GetScrollPosition());
    int nSaved = ::SaveDC(dc->GetSafeHdc());
    pView->OnPrepareDC(dc);
    CPoint pts[2] = {CPoint(30, 40), CPoint(30, 50)};
    dc->LPtoDP(pts, 2);
    EXPECT_EQ(CPoint(0, 0), pts[0]);
    EXPECT_EQ(CPoint(0, 10), pts[1]);
    ::RestoreDC(dc->GetSafeHdc(), nSaved);

    // Hundredths of an inch: the document lies at negative y, which grows
    // upwards; a position keeps its sign both ways.
    pView->SetScrollSizes(MM_LOENGLISH, CSize(1000, 2000));
    pView->ScrollToPosition(CPoint(0, -300));
    const CPoint pos = pView->GetScrollPosition();
    EXPECT_NEAR(-300, pos.y, 2);
    EXPECT_GT(pView->GetDeviceScrollPosition().y, 0);
    nSaved = ::SaveDC(dc->GetSafeHdc());
    pView->OnPrepareDC(dc);
    EXPECT_EQ(MM_LOENGLISH, dc->GetMapMode());
    CPoint ptsUp[2] = {pos, CPoint(pos.x, pos.y - 100)};
    dc->LPtoDP(ptsUp, 2);
    EXPECT_EQ(CPoint(0, 0), ptsUp[0]);
    EXPECT_GT(ptsUp[1].y, 0); // further down the document is lower in the window
    ::RestoreDC(dc->GetSafeHdc(), nSaved);
    // Its page and line steps came from the logical sizes too.
    int nMapMode;
    SIZE total, page, line;
    pView->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(total.cy / 10, page.cy);
    EXPECT_GT(total.cy, 1000); // 20 inches are more pixels than hundredths

    // Scale to fit: no bars, the whole document over the window.
    pView->SetScaleToFitSize(CSize(50, 25));
    EXPECT_FALSE(HasBar(WS_HSCROLL | WS_VSCROLL));
    pView->OnPrepareDC(dc);
    CPoint corner(50, 25);
    dc->LPtoDP(&corner, 1);
    EXPECT_EQ(CPoint(kClientWidth, kClientHeight), corner);
    pView->ReleaseDC(dc);
}

TEST_F(ScrollViewTest, FillsOnlyOutsideTheDocument)
{
    pView->SetScrollSizes(MM_TEXT, CSize(120, 60));
    ScreenDC screen;
    MemoryDC memory(screen.hdc);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(screen.hdc, kClientWidth, kClientHeight);
    memory.Select(hBitmap);
    RECT rcAll = {0, 0, kClientWidth, kClientHeight};
    ::FillRect(memory.hdc, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    {
        BorrowedDC dc(memory.hdc);
        CBrush red(RGB(255, 0, 0));
        pView->FillOutsideRect(&dc.dc, &red);
    }
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(memory.hdc, 10, 10));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(memory.hdc, 119, 59));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(memory.hdc, 120, 10));
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(memory.hdc, 10, 60));
    memory.Deselect();
    ::DeleteObject(hBitmap);
}

TEST_F(ScrollViewTest, ResizesTheParentToFitTheDocument)
{
    // The frame gives its view the whole client area, as it does with its
    // document's view.
    frame.RecalcLayout();
    const auto viewClient = [&] {
        CRect rc;
        pView->GetClientRect(&rc);
        return rc.Size();
    };
    pView->SetScrollSizes(MM_TEXT, CSize(150, 80));
    pView->ResizeParentToFit();
    EXPECT_EQ(CSize(150, 80), viewClient());
    EXPECT_FALSE(HasBar(WS_HSCROLL | WS_VSCROLL));

    // Shrinking only: a bigger document leaves the frame as it is, unless
    // growing is allowed.
    CRect rcBefore, rcAfter;
    frame.GetWindowRect(&rcBefore);
    pView->SetScrollSizes(MM_TEXT, CSize(300, 200));
    pView->ResizeParentToFit(TRUE);
    frame.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
    pView->ResizeParentToFit(FALSE);
    EXPECT_EQ(CSize(300, 200), viewClient());
    EXPECT_FALSE(HasBar(WS_HSCROLL | WS_VSCROLL));
}

/*
 * Reads images back as COLORREF rows and drives a live canvas with window messages, so that tests
 * can compare what was drawn with what was expected. Both the image under test and the GDI oracle
 * go through PixelsOf, which brings every depth to one form before FirstDifference looks at them.
 * The fixture creates a host window and a canvas for each test and sends its input straight to the
 * canvas. Only tracker drags go through the message queue, and they must be queued before the
 * button goes down.
 */
#include "PaintTestSupport.h"

#include <cstdio>
#include <cstring>

#include "framework/MemoryDC.h"

std::vector<COLORREF> PixelsOf(const CPaintBitmap& image)
{
    std::vector<COLORREF> out;
    const int w = image.GetWidth(), h = image.GetHeight();
    // An image without a section gives an empty list, which FirstDifference then reports as a size
    // mismatch.
    HBITMAP section = image.GetSection();
    if (!section)
        return out;
    ::GdiFlush();
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // The negative height asks for rows from the top down, so index y * w + x is pixel (x, y).
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> raw(static_cast<size_t>(w * h));
    ScreenDC screen;
    ::GetDIBits(screen.hdc, section, 0, static_cast<UINT>(h), raw.data(), &bi, DIB_RGB_COLORS);
    out.reserve(raw.size());
    for (DWORD v : raw)
        out.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return out;
}

COLORREF PixelAt(const CPaintBitmap& image, int x, int y)
{
    const std::vector<COLORREF> p = PixelsOf(image);
    // A y past the last row makes at() throw, but an x past the width lands in the next row: with
    // width 8, (8, 0) reads pixel (0, 1).
    return p.at(static_cast<size_t>(y * image.GetWidth() + x));
}

std::string FirstDifference(const std::vector<COLORREF>& actual, const std::vector<COLORREF>& expected, int width)
{
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + " != " + std::to_string(expected.size());
    int count = 0;
    size_t first = 0;
    // count++ runs only for pixels that differ, so first is set once while the count goes on.
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    // The index is turned back into a point: 85 at width 40 is (5, 2). Colours print in COLORREF
    // order with blue first, so pure red shows as 0000FF.
    char text[160];
    std::snprintf(text, sizeof(text), "%d pixels differ, first at (%d, %d): %06lX, expected %06lX", count,
                  static_cast<int>(first % static_cast<size_t>(width)),
                  static_cast<int>(first / static_cast<size_t>(width)), static_cast<unsigned long>(actual[first]),
                  static_cast<unsigned long>(expected[first]));
    return text;
}

std::vector<COLORREF> GdiOracle(int width, int height, const std::function<void(HDC)>& draw)
{
    CPaintBitmap oracle;
    oracle.Create(width, height, 1, 32);
    ScreenDC screen;
    MemoryDC mem(screen.hdc);
    mem.Select(oracle.GetSection());
    draw(mem.hdc);
    // GetDIBits requires a bitmap that is not selected into a DC, so the section is released
    // before PixelsOf reads it.
    mem.Deselect();
    return PixelsOf(oracle);
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void CanvasTest::SetUp()
{
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Canvas test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 520,
                              420, nullptr, nullptr));
    ASSERT_TRUE(canvas.CreateEx(0, "PaintArea", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 360), &host, 1321));
    NewImage(40, 30);
    canvas.SetTool(CPaintArea::ToolPencil);
    PumpMessages();
}

void CanvasTest::TearDown()
{
    // TearDown also runs when SetUp stopped halfway, so either window may be missing. The canvas
    // goes first, since destroying the host would take its child along.
    if (canvas.m_hWnd)
        canvas.DestroyWindow();
    if (host.m_hWnd)
        host.DestroyWindow();
    PumpMessages();
}

void CanvasTest::NewImage(int width, int height, int bpp)
{
    ASSERT_TRUE(canvas.CreateImage(width, height, 1, bpp));
    // At() adds a fixed 7 and no scale, so its points are right only at 100 percent.
    canvas.SetZoomPercent(100);
}

void CanvasTest::Down(int x, int y, bool right, UINT extra)
{
    // SendMessage returns after the canvas has handled the message, so a test can check the result
    // on its next line.
    canvas.SendMessage(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, (right ? MK_RBUTTON : MK_LBUTTON) | extra, At(x, y));
}

void CanvasTest::Move(int x, int y, bool right, UINT extra)
{
    canvas.SendMessage(WM_MOUSEMOVE, (right ? MK_RBUTTON : MK_LBUTTON) | extra, At(x, y));
}

void CanvasTest::Up(int x, int y, bool right, UINT extra)
{
    // As with real input, the released button is no longer among the key flags.
    canvas.SendMessage(right ? WM_RBUTTONUP : WM_LBUTTONUP, extra, At(x, y));
}

void CanvasTest::Drag(const std::vector<POINT>& points, bool right, UINT extra)
{
    // Needs at least one point. A single point gives a press and a release on the same spot.
    Down(points.front().x, points.front().y, right, extra);
    for (size_t i = 1; i < points.size(); ++i)
        Move(points[i].x, points[i].y, right, extra);
    Up(points.back().x, points.back().y, right, extra);
}

// A key sent this way skips TranslateMessage and brings no WM_CHAR of its own, so typed text has
// to come through Char.
void CanvasTest::Key(UINT vk) { canvas.SendMessage(WM_KEYDOWN, vk, 1); }
void CanvasTest::Char(UINT ch) { canvas.SendMessage(WM_CHAR, ch, 1); }

void CanvasTest::TrackDrag(const std::vector<POINT>& points, UINT extra)
{
    // The tracker's loop reads these from the queue once the button is down.
    PumpMessages();
    for (size_t i = 1; i < points.size(); ++i)
        canvas.PostMessage(WM_MOUSEMOVE, MK_LBUTTON | extra, At(points[i].x, points[i].y));
    // The release is queued before the press because Down does not return until the tracker's loop
    // has ended, and that loop waits for this message.
    canvas.PostMessage(WM_LBUTTONUP, extra, At(points.back().x, points.back().y));
    Down(points.front().x, points.front().y, false, extra);
    PumpMessages();
}

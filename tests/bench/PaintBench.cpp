// The picture editor on a 2,000 x 2,000 canvas: a flood fill (the click as
// a user makes it: the undo snapshot, the fill and the repaint) and the
// airbrush's timer ticks (spray and repaint) must stay interactive.
//   wine build/tests/bench/paint_bench.exe [side]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "framework/Wnd.h"
#include "painteditor/PaintArea.h"

namespace {

// Times the paint canvas by driving its window procedure directly: main builds a host window with
// the canvas as its child, draws walls into the picture, then clicks, undoes, redoes and sprays
// through sent messages. Those messages run synchronously, and UpdateWindow forces the paint, so
// one clock interval covers the whole response. The phases share one canvas and one undo history,
// so their order matters: the undo timings step back over the refills made before them. Pump
// drains the posted messages once, before the fills and ticks are timed.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Takes a copy, so the caller's samples keep their measured order. The list must not be empty. An
// even count gives the upper of the two middle values: 12 samples answer v[6], the seventh
// smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int side = argc > 1 ? std::atoi(argv[1]) : 2000;
    CWnd host;
    // The host must be visible, because UpdateWindow paints only where a window has an update
    // region on show; hidden, the repaint would drop out of the figures.
    host.CreateEx(0, AfxRegisterWndClass(0), "Paint bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                  nullptr, nullptr);
    CPaintArea canvas;
    canvas.CreateEx(0, "PaintArea", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 860, 640), &host, 1321);
    // Started after both windows exist, so only CreateImage is counted.
    const double tCreate = BenchNow();
    if (!canvas.CreateImage(side, side, 1, 32)) {
        std::printf("cannot make a %d x %d picture\n", side, side);
        return 1;
    }
    std::printf("new %d x %d picture (with the undo history's reference copy): %.1f ms\n", side, side,
                (BenchNow() - tCreate) * 1000);
    canvas.CenterImage(TRUE);
    canvas.SizeToFit();
    canvas.UpdateWindow();
    Pump();
    // A grid of walls makes the fill's region ragged: 1-pixel walls every
    // 40 pixels with a gap of 7 in every 40, so that all but the walls is
    // one region.
    for (int i = 20; i < side; i += 40)
        for (int j = 0; j < side; j += 40) {
            canvas.m_image.DrawLine(i, j + 7, i, j + 39, 1, RGB(0, 0, 0));
            canvas.m_image.DrawLine(j + 7, i, j + 39, i, 1, RGB(0, 0, 0));
        }
    const auto click = [&](int x, int y) {
        // The image point is mapped at each click, so it follows the current zoom and scroll
        // position.
        const CPoint p = canvas.ImageToClient(CPoint(x, y));
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        canvas.UpdateWindow();
    };

    canvas.SetTool(CPaintArea::ToolFill);
    std::vector<double> fills, fillPrimitive;
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0)};
    for (int i = 0; i < 12; ++i) {
        // Clicks take entry 2i and the direct fills entry 2i + 1, modulo 3, so the colours run 0,
        // 1, 2, 0, 1, 2 across both and no fill repeats the colour just laid down.
        canvas.m_fillColor = colors[(2 * i) % 3]; // each fill changes the colour
        const double t0 = BenchNow();
        click(5, 5);
        fills.push_back(BenchNow() - t0);
        const double t1 = BenchNow();
        // Called on the image itself, so neither the snapshot nor the repaint is in this time.
        const BOOL ok = canvas.m_image.FloodFill(5, 5, colors[(2 * i + 1) % 3]);
        fillPrimitive.push_back(BenchNow() - t1);
        // With side 2000 this is pixel (1995, 1003), between the walls at 1980 and 1020, so it
        // changes only if the fill got through the gaps.
        const COLORREF reached = canvas.m_image.GetPixelColor(side - 5, side / 2 + 3);
        if (!ok || reached != colors[(2 * i + 1) % 3])
            std::printf("the fill did not reach the far side (%d, %06lX)\n", ok, static_cast<unsigned long>(reached));
    }
    // Five undos, then five fills more: each new fill drops the undone
    // states, whose memory the following snapshots may reuse.
    for (int i = 0; i < 5; ++i)
        canvas.Undo();
    std::vector<double> refills;
    for (int i = 0; i < 5; ++i) {
        canvas.m_fillColor = colors[i % 3];
        const double t0 = BenchNow();
        click(5, 5);
        refills.push_back(BenchNow() - t0);
    }
    std::printf("fill click after five undos: %.1f ms median, %.1f ms worst of %zu\n", Median(refills) * 1000,
                *std::max_element(refills.begin(), refills.end()) * 1000, refills.size());
    std::printf("first five fill clicks:");
    for (int i = 0; i < 5; ++i)
        std::printf(" %.1f", fills[static_cast<size_t>(i)] * 1000);
    std::printf(" ms\n");
    std::printf("undo history: %d steps in %.1f KB\n", canvas.GetUndoCount(),
                static_cast<double>(canvas.m_history.GetStepBytes()) / 1024);
    std::vector<double> undos, redos;
    // Four steps stay within the five refills. There is no UpdateWindow here, so painting counts
    // only as far as Undo or Redo does it.
    for (int i = 0; i < 4; ++i) {
        const double t0 = BenchNow();
        canvas.Undo();
        undos.push_back(BenchNow() - t0);
    }
    for (int i = 0; i < 4; ++i) {
        const double t0 = BenchNow();
        canvas.Redo();
        redos.push_back(BenchNow() - t0);
    }
    std::printf("undo of a fill: %.1f ms median, %.1f ms worst; redo: %.1f ms median, %.1f ms worst\n",
                Median(undos) * 1000, *std::max_element(undos.begin(), undos.end()) * 1000, Median(redos) * 1000,
                *std::max_element(redos.begin(), redos.end()) * 1000);
    const double worstFill = *std::max_element(fills.begin(), fills.end());
    std::printf("flood fill of %d x %d (ragged region, whole picture): click %.1f ms median, %.1f ms worst of %zu "
                "(undo snapshot + fill + repaint), fill alone %.1f ms\n",
                side, side, Median(fills) * 1000, worstFill * 1000, fills.size(), Median(fillPrimitive) * 1000);

    canvas.SetTool(CPaintArea::ToolAirbrush);
    canvas.m_nLineWidth = 8;
    const CPoint mid = canvas.ImageToClient(CPoint(side / 2, side / 2));
    POINT screen = mid;
    // Converts in place. WM_TIMER carries no position, so the real cursor is put over the point
    // that is pressed.
    canvas.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    const double tPress = BenchNow();
    canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
    const double press = BenchNow() - tPress;
    canvas.KillTimer(CPaintArea::kAirbrushTimer); // the ticks are sent by hand
    std::vector<double> ticks;
    for (int i = 0; i < 200; ++i) {
        const double t0 = BenchNow();
        // Sent back to back without waiting for the timer interval, so each sample is the work of
        // one tick.
        canvas.SendMessage(WM_TIMER, CPaintArea::kAirbrushTimer, 0);
        canvas.UpdateWindow();
        ticks.push_back(BenchNow() - t0);
    }
    canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(mid.x, mid.y));
    const double worst = *std::max_element(ticks.begin(), ticks.end());
    std::printf("airbrush press (opens the undo step): %.1f ms\n", press * 1000);
    std::printf("airbrush tick on %d x %d at %d %% (spray + repaint): %.2f ms median, %.2f ms worst of %zu\n", side,
                side, canvas.GetZoomPercent(), Median(ticks) * 1000, worst * 1000, ticks.size());
    // The child goes first, since destroying the host would destroy the canvas's window with it.
    canvas.DestroyWindow();
    host.DestroyWindow();
    return 0;
}

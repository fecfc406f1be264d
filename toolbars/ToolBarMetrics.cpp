/*
 * Measures the toolbar font on a screen DC at the first size query and keeps the result in a
 * function-local static, so later queries reuse it without measuring again.
 */
#include "toolbars/ToolBarMetrics.h"

#include "framework/MemoryDC.h"

namespace {

struct SToolBarFontMetrics {
    // Fallback sizes, kept when there is no screen DC or the metrics call fails.
    int cx = 6;
    int cy = 13;
    SToolBarFontMetrics()
    {
        const ScreenDC screen;
        if (screen.hdc == nullptr)
            return;
        const SelectedObject font(screen.hdc, ::GetStockObject(GetToolBarFontId()));
        TEXTMETRICA tm = {};
        if (::GetTextMetricsA(screen.hdc, &tm)) {
            cx = tm.tmAveCharWidth;
            cy = tm.tmHeight;
        }
    }
};

const SToolBarFontMetrics& Metrics()
{
    static const SToolBarFontMetrics metrics;
    return metrics;
}

} // namespace

int GetToolBarFontId() { return ::GetStockObject(DEFAULT_GUI_FONT) != nullptr ? DEFAULT_GUI_FONT : ANSI_VAR_FONT; }
int GetToolBarCharWidth() { return Metrics().cx; }
int GetToolBarCharHeight() { return Metrics().cy; }

#include "toolbars/ToolBarMetrics.h"

namespace {

struct SToolBarFontMetrics {
    int cx = 6;
    int cy = 13;
    SToolBarFontMetrics()
    {
        HDC hdc = ::GetDC(nullptr);
        if (hdc == nullptr)
            return;
        HGDIOBJ hOld = ::SelectObject(hdc, ::GetStockObject(GetToolBarFontId()));
        TEXTMETRICA tm = {};
        if (::GetTextMetricsA(hdc, &tm)) {
            cx = tm.tmAveCharWidth;
            cy = tm.tmHeight;
        }
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(nullptr, hdc);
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

// What a viewport reads of the program's options. The application's options
// record implements it and installs itself with SetViewportOptions; until
// then (and in tests) the built-in defaults answer, which are the options'
// own defaults.
#pragma once
#include <windows.h>

#include "model/UnitValue.h"

class IViewportOptions {
public:
    // Read once, when a viewport is made.
    virtual BOOL GetFixedGrid() const = 0;
    virtual BOOL GetGridAngleSnap() const = 0;
    virtual BOOL GetGridSnapToGrid() const = 0;
    virtual BOOL GetGridVisible() const = 0;
    virtual CUnitValue GetGridSpacingX() const = 0;
    virtual CUnitValue GetGridSpacingY() const = 0;
    virtual COLORREF GetGridColor() const = 0;
    virtual BOOL GetRulerHVisible() const = 0;
    virtual BOOL GetRulerVVisible() const = 0;
    virtual COLORREF GetRulerTrackingColor() const = 0;
    // Read whenever the viewport paints.
    virtual COLORREF GetColorWndBkgnd() const = 0;
    virtual COLORREF GetColorPageBkgnd() const = 0;
    virtual COLORREF GetColorPageBreaks() const = 0;
    virtual COLORREF GetColorSelHandles() const = 0;
    virtual COLORREF GetColorSlvHandles() const = 0;
    virtual COLORREF GetColorCtrlHandles() const = 0;
    // Read when used: the nudge commands' step in logical units, and which
    // components a selection rectangle takes (0 those wholly inside, 1 those
    // touching it).
    virtual int GetNudgeStep() const = 0;
    virtual int GetSelectionMode() const = 0;
    // Whether a double click on a symbol that has labels edits its first
    // one (TRUE) or gives it a further label where the click went.
    virtual BOOL GetOneLabelPerSymbol() const = 0;

protected:
    ~IViewportOptions() = default;
};

// The installed options, or the built-in defaults while none are installed.
const IViewportOptions& GetViewportOptions();
// NULL goes back to the built-in defaults.
void SetViewportOptions(const IViewportOptions* pOptions);

// The built-in set: the options record's defaults.
class CDefaultViewportOptions : public IViewportOptions {
public:
    BOOL GetFixedGrid() const override { return FALSE; }
    BOOL GetGridAngleSnap() const override { return TRUE; }
    BOOL GetGridSnapToGrid() const override { return TRUE; }
    BOOL GetGridVisible() const override { return TRUE; }
    CUnitValue GetGridSpacingX() const override { return CUnitValue(UNIT_INCHES, 0.0625f); }
    CUnitValue GetGridSpacingY() const override { return CUnitValue(UNIT_INCHES, 0.0625f); }
    COLORREF GetGridColor() const override { return RGB(0xC0, 0xC0, 0xC0); }
    BOOL GetRulerHVisible() const override { return TRUE; }
    BOOL GetRulerVVisible() const override { return TRUE; }
    COLORREF GetRulerTrackingColor() const override { return 0xFF0000; }
    COLORREF GetColorWndBkgnd() const override { return 0x808080; }
    COLORREF GetColorPageBkgnd() const override { return 0xFFFFFF; }
    COLORREF GetColorPageBreaks() const override { return 0x0000FF; }
    COLORREF GetColorSelHandles() const override { return 0x00FF00; }
    COLORREF GetColorSlvHandles() const override { return 0xFFFF00; }
    COLORREF GetColorCtrlHandles() const override { return 0x00FFFF; }
    int GetNudgeStep() const override { return 1; }
    int GetSelectionMode() const override { return 0; }
    BOOL GetOneLabelPerSymbol() const override { return TRUE; }
};

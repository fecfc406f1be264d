// What the drawing engine reads of the program's options. The options record
// of the application implements it and publishes itself in g_pEngineOptions
// while it exists; the engine never depends on the application itself.
#pragma once
#include <windows.h>

#include "framework/String.h"

class IEngineOptions {
public:
    // TRUE on a Windows NT platform: pens are then geometric pens made with
    // ExtCreatePen, and the Line group's width in points defaults to 1.
    virtual BOOL IsNT() const = 0;
    // The unit code that every new view shows its rulers and positions in.
    virtual WORD GetRulerUnits() const = 0;
    // How the rulers look: band colour, colour of ticks and numbers, and the
    // numbers' font size in points and face.
    virtual COLORREF GetRulerFillColor() const = 0;
    virtual COLORREF GetRulerFontColor() const = 0;
    virtual int GetRulerFontSize() const = 0;
    virtual CString GetRulerFontFaceName() const = 0;
    // The colour of the page of a new diagram (the option ColorPageBkgnd).
    virtual COLORREF GetPageColor() const = 0;

protected:
    ~IEngineOptions() = default;
};

extern IEngineOptions* g_pEngineOptions;

// The platform's own answer: TRUE when the version query reports an NT platform.
BOOL IsNTPlatform();

// The options' NT flag, or the platform's answer while no options exist.
BOOL EngineIsNT();

// The options' ruler unit, or inches while no options exist.
WORD EngineRulerUnits();

// The options' ruler appearance, or the options' own defaults while no
// options exist: the window colour, the window-text colour, 8 points, "Arial".
COLORREF EngineRulerFillColor();
COLORREF EngineRulerFontColor();
int EngineRulerFontSize();
CString EngineRulerFontFaceName();

// The options' page colour, or white while no options exist.
COLORREF EnginePageColor();

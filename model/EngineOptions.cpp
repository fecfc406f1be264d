/*
 * Answers the engine's questions about options from the published options object, or from fixed or
 * system defaults while there is none. The pointer is tested at each call, so answers may change
 * once options are published.
 */
#include "model/EngineOptions.h"

#include "model/UnitValue.h"

IEngineOptions* g_pEngineOptions = nullptr;

BOOL IsNTPlatform()
{
    // Ask with the extended structure first, then with the plain one.
    static_assert(sizeof(OSVERSIONINFOEXA) == 156, "extended version structure");
    // GetVersionExA tells the two structures apart by the size passed in, so both sizes must be
    // exact.
    static_assert(sizeof(OSVERSIONINFOA) == 148, "version structure");
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        // A system that does not know the extended structure refuses its size; the plain one is
        // its leading part, so the same buffer serves. If both calls fail, the answer is FALSE.
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
            return FALSE;
    }
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

BOOL EngineIsNT() { return g_pEngineOptions ? g_pEngineOptions->IsNT() : IsNTPlatform(); }

WORD EngineRulerUnits() { return g_pEngineOptions ? g_pEngineOptions->GetRulerUnits() : UNIT_INCHES; }

COLORREF EngineRulerFillColor()
{
    return g_pEngineOptions ? g_pEngineOptions->GetRulerFillColor() : ::GetSysColor(COLOR_WINDOW);
}

COLORREF EngineRulerFontColor()
{
    return g_pEngineOptions ? g_pEngineOptions->GetRulerFontColor() : ::GetSysColor(COLOR_WINDOWTEXT);
}

int EngineRulerFontSize() { return g_pEngineOptions ? g_pEngineOptions->GetRulerFontSize() : 8; }

CString EngineRulerFontFaceName()
{
    return g_pEngineOptions ? g_pEngineOptions->GetRulerFontFaceName() : CString("Arial");
}

COLORREF EnginePageColor() { return g_pEngineOptions ? g_pEngineOptions->GetPageColor() : RGB(255, 255, 255); }

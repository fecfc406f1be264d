/*
 * Binds the visual-styles functions to UxTheme.dll at run time. Each drawing or query call passes
 * its export name to Lookup, casts the result to the matching signature and forwards its
 * arguments, or returns a fixed fallback when Lookup gives null. Callers reach the binding in use
 * through AfxGetUxTheme, which prefers the pointer set by AfxSetUxTheme over the function-local
 * static.
 */
#include "toolbars/UxTheme.h"

CUxTheme::CUxTheme() : m_hModule(::LoadLibraryA("UxTheme.dll")) {}

CUxTheme::~CUxTheme()
{
    // The handle is null when loading failed or the NoLibrary constructor ran.
    if (m_hModule != nullptr)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

FARPROC CUxTheme::Lookup(LPCSTR lpszName) const
{
    // Null covers both a missing library and a missing export, so callers need one test.
    return m_hModule != nullptr ? ::GetProcAddress(m_hModule, lpszName) : nullptr;
}

namespace {
// A function pointer from GetProcAddress, typed for its call.
template <class F>
F ThemeFunction(FARPROC p)
{
    // F must match the export's parameters and WINAPI convention, since the cast checks neither.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}
} // namespace

HTHEME CUxTheme::OpenThemeData(HWND hWnd, LPCWSTR pszClassList) const
{
    using Fn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    FARPROC p = Lookup("OpenThemeData");
    return p != nullptr ? ThemeFunction<Fn>(p)(hWnd, pszClassList) : nullptr;
}

HRESULT CUxTheme::CloseThemeData(HTHEME hTheme) const
{
    using Fn = HRESULT(WINAPI*)(HTHEME);
    FARPROC p = Lookup("CloseThemeData");
    return p != nullptr ? ThemeFunction<Fn>(p)(hTheme) : E_FAIL;
}

HRESULT CUxTheme::DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                      const RECT* pClipRect) const
{
    using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    FARPROC p = Lookup("DrawThemeBackground");
    return p != nullptr ? ThemeFunction<Fn>(p)(hTheme, hdc, iPartId, iStateId, pRect, pClipRect) : E_FAIL;
}

HRESULT CUxTheme::DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                                DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) const
{
    using Fn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    FARPROC p = Lookup("DrawThemeText");
    return p != nullptr
               ? ThemeFunction<Fn>(p)(hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, dwTextFlags2,
                                      pRect)
               : E_FAIL;
}

BOOL CUxTheme::IsAppThemed() const
{
    using Fn = BOOL(WINAPI*)();
    FARPROC p = Lookup("IsAppThemed");
    return p != nullptr ? ThemeFunction<Fn>(p)() : FALSE;
}

namespace {
CUxTheme& ProgramTheme()
{
    // Loaded before the application starts and freed after it ends.
    static CUxTheme theme;
    return theme;
}
// Not owned: a binding set here must outlive its use.
CUxTheme* g_pUxTheme = nullptr;
} // namespace

CUxTheme& AfxGetUxTheme() { return g_pUxTheme != nullptr ? *g_pUxTheme : ProgramTheme(); }

CUxTheme* AfxSetUxTheme(CUxTheme* pTheme)
{
    // Read before the assignment, or the new binding would be returned as the old. Passing null
    // selects the static one again.
    CUxTheme* pOld = &AfxGetUxTheme();
    g_pUxTheme = pTheme;
    return pOld;
}

// CUxTheme: the visual-styles library, loaded by name at run time so that
// the program also runs where it is missing. Each call looks its function up
// anew; without the library or the function it answers as an unthemed
// system does, and the controls draw their flat look.
#pragma once

#include <windows.h>

typedef HANDLE HTHEME;

class CUxTheme {
public:
    CUxTheme();
    virtual ~CUxTheme();

    HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList) const;
    HRESULT CloseThemeData(HTHEME hTheme) const;
    HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                                const RECT* pClipRect) const;
    HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
                          DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) const;
    // Whether the application draws with visual styles now.
    virtual BOOL IsAppThemed() const;

    BOOL IsLoaded() const { return m_hModule != nullptr; }

protected:
    // A binding that loads nothing (tests stand in for the library with it).
    struct NoLibrary {};
    explicit CUxTheme(NoLibrary) {}

private:
    FARPROC Lookup(LPCSTR lpszName) const;
    HMODULE m_hModule = nullptr;

    CUxTheme(const CUxTheme&) = delete;
    CUxTheme& operator=(const CUxTheme&) = delete;
};

// The program's one binding. Tests may put another in its place; the
// previous one is answered so that it can be put back.
CUxTheme& AfxGetUxTheme();
CUxTheme* AfxSetUxTheme(CUxTheme* pTheme);

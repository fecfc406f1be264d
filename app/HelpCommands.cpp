#include "app/HelpCommands.h"

#include "framework/WinApp.h"
#include "resources/resource.h"

namespace {
HWND WINAPI ViewerHtmlHelp(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData)
{
    // The viewer stays loaded once it was needed, as help windows outlive
    // the call.
    static HMODULE s_hViewer = ::LoadLibraryA("hhctrl.ocx");
    if (!s_hViewer)
        return nullptr;
    auto pProc = reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void (*)()>(::GetProcAddress(s_hViewer, "HtmlHelpA")));
    return pProc ? pProc(hWndCaller, lpszFile, nCommand, dwData) : nullptr;
}
HtmlHelpProc g_pHtmlHelp = &ViewerHtmlHelp;
} // namespace

HtmlHelpProc SetHtmlHelpProc(HtmlHelpProc pProc)
{
    HtmlHelpProc pOld = g_pHtmlHelp;
    g_pHtmlHelp = pProc ? pProc : &ViewerHtmlHelp;
    return pOld;
}

HWND CallHtmlHelp(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData)
{
    return g_pHtmlHelp(hWndCaller, lpszFile, nCommand, dwData);
}

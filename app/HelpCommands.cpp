#include "app/HelpCommands.h"

#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "resources/resource.h"

namespace {
// The viewer says nothing when the file it is given does not exist, so the
// user is told here.
bool HelpFileMissing(LPCSTR lpszFile)
{
    if (lpszFile == nullptr || *lpszFile == '\0')
        return false;
    if (::GetFileAttributesA(lpszFile) != INVALID_FILE_ATTRIBUTES)
        return false;
    AfxMessageBox(AfxFormatString1(IDS_HELP_FILE_MISSING, lpszFile), MB_OK | MB_ICONINFORMATION);
    return true;
}

HWND WINAPI ViewerHtmlHelp(HWND hWndCaller, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData)
{
    if (HelpFileMissing(lpszFile))
        return nullptr;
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

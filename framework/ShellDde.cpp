#include "framework/ShellDde.h"

#include <dde.h>
#include <cstring>
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

// A cursor over the command text that never reads past its end.
class CCommandReader {
public:
    explicit CCommandReader(LPCSTR psz) : m_p(psz) {}
    void SkipSpace()
    {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n')
            ++m_p;
    }
    BOOL Take(char ch)
    {
        SkipSpace();
        if (*m_p != ch)
            return FALSE;
        ++m_p;
        return TRUE;
    }
    CString Word()
    {
        SkipSpace();
        LPCSTR pStart = m_p;
        while ((*m_p >= 'a' && *m_p <= 'z') || (*m_p >= 'A' && *m_p <= 'Z'))
            ++m_p;
        return CString(pStart, static_cast<int>(m_p - pStart));
    }
    // A quoted argument; FALSE when its closing quote is missing or it is
    // longer than any path or printer name.
    BOOL Quoted(CString& str)
    {
        if (!Take('"'))
            return FALSE;
        LPCSTR pEnd = std::strchr(m_p, '"');
        if (pEnd == nullptr || pEnd - m_p >= MAX_PATH)
            return FALSE;
        str = CString(m_p, static_cast<int>(pEnd - m_p));
        m_p = pEnd + 1;
        return TRUE;
    }
    BOOL AtEnd()
    {
        SkipSpace();
        return *m_p == '\0';
    }

private:
    LPCSTR m_p;
};

} // namespace

BOOL AfxParseShellDdeCommand(LPCSTR lpszCommand, CShellDdeCommand& cmd)
{
    if (lpszCommand == nullptr || ::strnlen(lpszCommand, AFX_MAX_DDE_COMMAND + 1) > AFX_MAX_DDE_COMMAND)
        return FALSE;
    CCommandReader reader(lpszCommand);
    if (!reader.Take('['))
        return FALSE;
    const CString strVerb = reader.Word();
    CShellDdeCommand result;
    int nArgs;
    if (strVerb.CompareNoCase("open") == 0) {
        result.m_nVerb = CShellDdeCommand::Open;
        nArgs = 1;
    } else if (strVerb.CompareNoCase("print") == 0) {
        result.m_nVerb = CShellDdeCommand::Print;
        nArgs = 1;
    } else if (strVerb.CompareNoCase("printto") == 0) {
        result.m_nVerb = CShellDdeCommand::PrintTo;
        nArgs = 4;
    } else {
        return FALSE;
    }
    CString* const args[] = {&result.m_strFileName, &result.m_strPrinterName, &result.m_strDriverName,
                             &result.m_strPortName};
    if (!reader.Take('('))
        return FALSE;
    for (int i = 0; i < nArgs; ++i) {
        if ((i > 0 && !reader.Take(',')) || !reader.Quoted(*args[i]))
            return FALSE;
    }
    if (!reader.Take(')') || !reader.Take(']') || !reader.AtEnd() || result.m_strFileName.IsEmpty())
        return FALSE;
    cmd = result;
    return TRUE;
}

namespace {

// The command text of a WM_DDE_EXECUTE, copied out of the client's memory;
// empty when the memory holds no zero-terminated text that is short enough.
CString ReadExecuteCommand(HGLOBAL hCommand)
{
    const SIZE_T cb = ::GlobalSize(hCommand);
    LPCSTR p = static_cast<LPCSTR>(::GlobalLock(hCommand));
    if (p == nullptr)
        return CString();
    const SIZE_T nMax = cb < SIZE_T(AFX_MAX_DDE_COMMAND + 1) ? cb : SIZE_T(AFX_MAX_DDE_COMMAND + 1);
    const void* pZero = std::memchr(p, '\0', nMax);
    CString str = pZero != nullptr ? CString(p, static_cast<int>(static_cast<LPCSTR>(pZero) - p)) : CString();
    ::GlobalUnlock(hCommand);
    return str;
}

} // namespace

BOOL AfxHandleShellDde(CWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWinApp* pApp = AfxGetApp();
    HWND hWnd = AfxGetSafeHwnd(pFrame);
    if (pApp == nullptr || hWnd == nullptr)
        return FALSE;
    HWND hWndClient = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_DDE_INITIATE: {
        // Only the shell's conversation on our name and the system topic;
        // the atoms are global, so equal names are equal atoms.
        const ATOM aApp = LOWORD(lParam);
        const ATOM aTopic = HIWORD(lParam);
        if (pApp->m_atomApp == 0 || aApp != pApp->m_atomApp || aTopic != pApp->m_atomSystemTopic)
            return FALSE;
        // The answer carries atoms of its own, which the client deletes.
        ::SendMessageA(hWndClient, WM_DDE_ACK, reinterpret_cast<WPARAM>(hWnd),
                       MAKELPARAM(::GlobalAddAtomA(pApp->m_pszExeName), ::GlobalAddAtomA("system")));
        *pResult = 0;
        return TRUE;
    }
    case WM_DDE_EXECUTE: {
        UINT_PTR uUnused = 0;
        UINT_PTR uCommand = 0;
        ::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &uUnused, &uCommand);
        HGLOBAL hCommand = reinterpret_cast<HGLOBAL>(uCommand);
        CString strCommand = ReadExecuteCommand(hCommand);
        CShellDdeCommand cmd;
        const BOOL bAccepted = AfxParseShellDdeCommand(strCommand, cmd);
        // The client waits for the answer and owns its memory again then;
        // it is told before the command runs, which may take long.
        ::PostMessageA(hWndClient, WM_DDE_ACK, reinterpret_cast<WPARAM>(hWnd),
                       ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, bAccepted ? 0x8000 : 0, uCommand));
        // A disabled frame is showing a modal window: nothing runs under it.
        if (bAccepted && ::IsWindowEnabled(hWnd))
            pApp->OnDDECommand(strCommand.GetBuffer());
        *pResult = 0;
        return TRUE;
    }
    case WM_DDE_TERMINATE:
        ::PostMessageA(hWndClient, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hWnd), 0);
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

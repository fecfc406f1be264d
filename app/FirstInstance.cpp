/*
 * Finds another running main window and passes a file path to it over DDE. HandFileToFirstInstance
 * makes the path absolute, asks through IsDocumentOpenIn whether that diagram is already active,
 * and if not lets SendDdeOpen hold a whole conversation: initiate, execute, terminate. The replies
 * arrive at a hidden window whose procedure records them in a DdeClientState, while WaitFor keeps
 * the thread's messages flowing so that they can arrive.
 */
#include "app/FirstInstance.h"
#include <dde.h>
#include <cstring>
#include "app/MainFrameMessages.h"
#include "framework/String.h"
#include "framework/WinApp.h"

namespace {

// How long a running instance may take to answer one step of the
// conversation before the second start gives up and opens the file itself.
const DWORD kAnswerTimeout = 5000;

// Lives on SendDdeOpen's stack and is reached through the window's GWLP_USERDATA, which is cleared
// before the window is destroyed. A null hWndServer also tells DdeClientProc that the next
// acknowledgement answers the initiation.
struct DdeClientState {
    HWND hWndServer = nullptr;
    BOOL bAckReceived = FALSE;
    BOOL bAccepted = FALSE;
    BOOL bTerminated = FALSE;
};

LRESULT CALLBACK DdeClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while CreateWindowExA is still running, because the pointer is stored only afterwards;
    // hence the checks below.
    auto* pState = reinterpret_cast<DdeClientState*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (message) {
    case WM_DDE_ACK:
        if (pState && !pState->hWndServer) {
            // The answer to the initiation (sent): its atoms are ours to delete.
            pState->hWndServer = reinterpret_cast<HWND>(wParam);
            ::GlobalDeleteAtom(LOWORD(lParam));
            ::GlobalDeleteAtom(HIWORD(lParam));
        } else if (pState) {
            // The answer to the command (posted).
            UINT_PTR uStatus = 0, uCommand = 0;
            ::UnpackDDElParam(WM_DDE_ACK, lParam, &uStatus, &uCommand);
            ::FreeDDElParam(WM_DDE_ACK, lParam);
            // The top bit of the status carries the acceptance: 0x8000 is a yes, 0x0000 a no.
            pState->bAccepted = (uStatus & 0x8000) != 0;
            pState->bAckReceived = TRUE;
            ::GlobalFree(reinterpret_cast<HGLOBAL>(uCommand));
        }
        return 0;
    case WM_DDE_TERMINATE:
        if (pState)
            pState->bTerminated = TRUE;
        return 0;
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

// Runs the thread's messages until done() or the timeout.
template <class Done>
BOOL WaitFor(Done done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 0x200, or 512 ms.
        if (::GetTickCount() - dwStart > kAnswerTimeout)
            return FALSE;
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    return TRUE;
}

// The shell's DDE open command sent to hWndMain; TRUE when it was accepted.
BOOL SendDdeOpen(HWND hWndMain, LPCSTR lpszPathName)
{
    CWinApp* pApp = AfxGetApp();
    const char* pszService = pApp && pApp->m_pszExeName ? pApp->m_pszExeName : "Lorvane";
    static const char kClass[] = "LorvaneDdeClient";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DdeClientProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassA(&wc); // fails harmlessly when registered already
    HWND hWnd = ::CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hWnd)
        return FALSE;
    DdeClientState state;
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));

    const ATOM aApp = ::GlobalAddAtomA(pszService);
    const ATOM aTopic = ::GlobalAddAtomA("system");
    ::SendMessageA(hWndMain, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(aApp, aTopic));
    ::GlobalDeleteAtom(aApp);
    ::GlobalDeleteAtom(aTopic);

    BOOL bOk = FALSE;
    // A server sends its answer to the initiation, so DdeClientProc has already run when
    // SendMessageA returns. Null here means that nobody answered, and there is no conversation to
    // end.
    if (state.hWndServer) {
        CString strCommand;
        strCommand.Format("[open(\"%s\")]", lpszPathName);
        // One more byte for the terminating null: C:\a.x makes [open("C:\a.x")], 16 characters and
        // 17 bytes.
        const SIZE_T cb = static_cast<SIZE_T>(strCommand.GetLength()) + 1;
        HGLOBAL hCommand = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cb);
        if (void* p = hCommand ? ::GlobalLock(hCommand) : nullptr) {
            std::memcpy(p, static_cast<LPCSTR>(strCommand), cb);
            ::GlobalUnlock(hCommand);
            if (::PostMessageA(state.hWndServer, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(hWnd),
                               ::PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(hCommand)))) {
                // The answer gives the memory back (freed there); without
                // one the server may still read it, so it stays.
                bOk = WaitFor([&] { return state.bAckReceived; }) && state.bAccepted;
            } else {
                ::GlobalFree(hCommand);
            }
        }
        ::PostMessageA(state.hWndServer, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hWnd), 0);
        // The window must outlive the server's own terminate message. A timeout changes nothing,
        // as bOk is settled by now.
        WaitFor([&] { return state.bTerminated; });
    }
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hWnd);
    return bOk;
}

} // namespace

HWND FindFirstInstance(HWND hWndSelf)
{
    HWND hWnd = nullptr;
    // Each search resumes behind the window found last, so the caller's own window is passed over
    // and the loop still ends.
    while ((hWnd = ::FindWindowExA(nullptr, hWnd, LORVANE_MAIN_CLASS, nullptr)) != nullptr) {
        if (hWnd != hWndSelf)
            return hWnd;
    }
    return nullptr;
}

BOOL IsDocumentOpenIn(HWND hWndMain, LPCSTR lpszPathName)
{
    if (!hWndMain || !lpszPathName || !*lpszPathName)
        return FALSE;
    // Atom names are limited to 255 bytes; for a longer path this fails, and
    // HandFileToFirstInstance goes on to the DDE command.
    const ATOM atom = ::GlobalAddAtomA(lpszPathName);
    if (!atom)
        return FALSE;
    DWORD_PTR dwResult = 0;
    const BOOL bAnswered =
        ::SendMessageTimeoutA(hWndMain, WM_QUERY_DOC_OPEN, 0, atom, SMTO_ABORTIFHUNG, kAnswerTimeout, &dwResult) != 0;
    ::GlobalDeleteAtom(atom);
    return bAnswered && dwResult == 1;
}

BOOL HandFileToFirstInstance(HWND hWndMain, LPCSTR lpszPathName)
{
    if (!hWndMain || !lpszPathName || !*lpszPathName)
        return FALSE;
    char szFull[MAX_PATH];
    // The other instance has its own current directory, so a relative path must be resolved here.
    // A result of MAX_PATH or more means the buffer was too small.
    const DWORD n = ::GetFullPathNameA(lpszPathName, MAX_PATH, szFull, nullptr);
    if (n == 0 || n >= MAX_PATH)
        return FALSE;
    if (!IsDocumentOpenIn(hWndMain, szFull) && !SendDdeOpen(hWndMain, szFull))
        return FALSE;
    if (::IsIconic(hWndMain))
        ::ShowWindow(hWndMain, SW_RESTORE);
    ::SetForegroundWindow(hWndMain);
    return TRUE;
}

#include "framework/WinThread.h"

#include <cstdio>
#include <vector>

#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/HandleMap.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
// The system's caret blink timer, which comes without anything changing.
constexpr UINT WM_SYSTIMER = 0x0118;

// The keys and clicks the thread takes, with the window they went to and
// whether a window's translation took them, written to the file named by
// LORVANE_KEY_LOG when it is set: the end-to-end tests read it when a key
// did not do what they expected.
void TraceInput(const MSG& msg, BOOL bTaken)
{
    const BOOL bKey = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    const BOOL bClick = msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
                        msg.message == WM_RBUTTONDOWN || msg.message == WM_LBUTTONUP;
    if (!bKey && !bClick)
        return;
    static char szPath[MAX_PATH] = {};
    static const DWORD nPath = ::GetEnvironmentVariableA("LORVANE_KEY_LOG", szPath, MAX_PATH);
    if (nPath == 0 || nPath >= MAX_PATH)
        return;
    FILE* pFile = std::fopen(szPath, "a");
    if (pFile == nullptr)
        return;
    char szClass[64] = {};
    ::GetClassNameA(msg.hwnd, szClass, sizeof(szClass));
    std::fprintf(pFile, "%lu msg %04x w %02x l %08lx to %p %s%s\n", static_cast<unsigned long>(msg.time), msg.message,
                 static_cast<unsigned>(msg.wParam), static_cast<unsigned long>(msg.lParam),
                 static_cast<void*>(msg.hwnd), szClass, bTaken ? " taken" : "");
    std::fclose(pFile);
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

// Every framework window below hWnd gets the message, parents before their
// children. The system lists each window's children in one question, where
// walking from window to window asks twice a window; a window made while
// the messages go out waits for the next time.
void SendToPermanentDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::vector<HWND> descendants;
    ::EnumChildWindows(hWnd, &CollectWindow, reinterpret_cast<LPARAM>(&descendants));
    for (HWND hChild : descendants) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hChild))
            AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
    }
}
} // namespace

CMainWndRef::operator CWnd*() const { return AfxGetMainWnd(); }

CMainWndRef& CMainWndRef::operator=(CWnd* pWnd)
{
    AfxSetMainWnd(pWnd);
    return *this;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        // Handle what is queued; GetMessage waits when idle time is over.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    const BOOL bGot = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (bGot == 0 || bGot == -1)
        return FALSE;
    const MSG msg = m_msgCur;
    const BOOL bTaken = PreTranslateMessage(&m_msgCur);
    if (!bTaken) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    TraceInput(msg, bTaken);
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Thread messages have no window to translate them.
    if (pMsg->hwnd == nullptr)
        return FALSE;
    return CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(m_pMainWnd), pMsg);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Windows repeats a mouse move when nothing moved (after a paint, a
        // caret blink...): only a real move counts.
        if (m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && ::IsWindowVisible(pMainWnd->m_hWnd)) {
            CUpdatePass pass;
            pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            SendToPermanentDescendants(pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        }
    }
    AfxDeleteTempMaps();
    return FALSE;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

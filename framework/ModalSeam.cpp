#include "framework/ModalSeam.h"

#include "framework/AfxMessages.h"
#include "framework/ProcessState.h"
#include "framework/Wnd.h"

namespace {
AfxModalHook& ModalHook()
{
    static AfxModalHook* hook = new AfxModalHook;
    return *hook;
}

CProcessStateReset g_resetHook([] { ModalHook() = nullptr; });

// Messages after which the program is idle again: not the ones that arrive
// by themselves all the time (mouse moves on the same point, timers, paints).
bool IsIdleMessage(const MSG& msg)
{
    static POINT ptLast = {-1, -1};
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == ptLast.x && msg.pt.y == ptLast.y)
            return false;
        ptLast = msg.pt;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != WM_TIMER && msg.message != 0x0118; // the caret's blink
}

// Disables the owner for as long as the object lives (when it was enabled),
// so that an exception or an early return never leaves the main window dead.
class CModalOwnerLock {
public:
    explicit CModalOwnerLock(HWND hWndOwner) : m_hWndOwner(hWndOwner)
    {
        if (m_hWndOwner != nullptr && ::IsWindowEnabled(m_hWndOwner)) {
            ::EnableWindow(m_hWndOwner, FALSE);
            m_bDisabled = true;
        }
    }
    ~CModalOwnerLock() { Release(); }
    void Release()
    {
        if (m_bDisabled && ::IsWindow(m_hWndOwner))
            ::EnableWindow(m_hWndOwner, TRUE);
        m_bDisabled = false;
    }
    CModalOwnerLock(const CModalOwnerLock&) = delete;
    CModalOwnerLock& operator=(const CModalOwnerLock&) = delete;

private:
    HWND m_hWndOwner;
    bool m_bDisabled = false;
};

BOOL RunModalLoop(CWnd* pWnd, HWND hWndOwner, const std::function<BOOL()>& bContinue)
{
    if (ModalHook()) {
        // A copy: the hook may install another one for a nested dialog.
        AfxModalHook hook = ModalHook();
        hook(pWnd);
    }
    HWND hWnd = pWnd->GetSafeHwnd();
    bool bIdle = true;
    LONG lIdleCount = 0;
    MSG msg = {};
    while (bContinue()) {
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (hWndOwner != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
            if (!::IsWindow(hWnd) || !::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = false;
            if (!bContinue())
                return TRUE;
        }
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        // Only the modal window and its controls translate keys here: the
        // disabled windows behind it must not run their accelerators.
        bool bOurs = ::IsWindow(hWnd) && (msg.hwnd == hWnd || ::IsChild(hWnd, msg.hwnd));
        if (!bOurs || !CWnd::WalkPreTranslateTree(hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (IsIdleMessage(msg)) {
            bIdle = true;
            lIdleCount = 0;
        }
    }
    return TRUE;
}
} // namespace

AfxModalHook AfxSetModalHook(AfxModalHook hook)
{
    AfxModalHook previous = std::move(ModalHook());
    ModalHook() = std::move(hook);
    return previous;
}

BOOL AfxRunModalWindow(CWnd* pWnd, HWND hWndOwner, const std::function<BOOL()>& bContinue)
{
    BOOL bResult = TRUE;
    CModalOwnerLock lock(hWndOwner);
    if (bContinue()) {
        ::ShowWindow(pWnd->GetSafeHwnd(), SW_SHOWNORMAL);
        bResult = RunModalLoop(pWnd, hWndOwner, bContinue);
    }
    // The owner is enabled before the window goes, so that the system gives
    // the activation back to it.
    lock.Release();
    HWND hWnd = pWnd->GetSafeHwnd();
    if (hWnd != nullptr) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        if (hWndOwner != nullptr && ::GetActiveWindow() == hWnd)
            ::SetActiveWindow(hWndOwner);
        pWnd->DestroyWindow();
    }
    return bResult;
}

HWND AfxGetEnabledPopup(HWND hWnd)
{
    // The active window when it belongs to hWnd; else the last active
    // popup of hWnd. Each step goes to a window above a disabled one.
    for (int nDepth = 0; nDepth < 32 && hWnd != nullptr && !::IsWindowEnabled(hWnd); ++nDepth) {
        HWND hNext = nullptr;
        HWND hActive = ::GetActiveWindow();
        for (HWND h = hActive; h != nullptr && hNext == nullptr; h = ::GetWindow(h, GW_OWNER))
            if (::GetWindow(h, GW_OWNER) == hWnd)
                hNext = h;
        if (hNext == nullptr) {
            HWND hPopup = ::GetLastActivePopup(hWnd);
            if (hPopup == hWnd || hPopup == nullptr || !::IsWindowVisible(hPopup))
                break;
            hNext = hPopup;
        }
        hWnd = hNext;
    }
    return hWnd;
}

HWND AfxGetModalOwner(CWnd* pParent)
{
    HWND hWnd = AfxGetSafeHwnd(pParent);
    if (hWnd == nullptr)
        hWnd = AfxGetSafeHwnd(AfxGetMainWnd());
    // A child window owns nothing: its top-level window does.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        hWnd = ::GetParent(hWnd);
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    // A disabled window has a modal window of its own above it (a sheet, a
    // dialog): that one owns the new window. Owned by the disabled window,
    // the new one would hand the activation back to it when it closes and
    // leave the modal window behind a window that takes no input.
    return ::IsWindowEnabled(hWnd) ? hWnd : AfxGetEnabledPopup(hWnd);
}

BOOL AfxHasModalHook() { return ModalHook() ? TRUE : FALSE; }

namespace {
// The system dialog being opened: its owner and the thread's hook.
struct SystemDialogOpening {
    HWND hWndOwner = nullptr;
    HHOOK hHook = nullptr;
};
thread_local SystemDialogOpening* t_pOpening = nullptr;

LRESULT CALLBACK CenterOnActivate(int nCode, WPARAM wParam, LPARAM lParam)
{
    SystemDialogOpening* pOpening = t_pOpening;
    if (pOpening == nullptr)
        return 0;
    const HHOOK hHook = pOpening->hHook;
    if (nCode == HCBT_ACTIVATE) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (::GetWindow(hWnd, GW_OWNER) == pOpening->hWndOwner) {
            CWnd::CenterWindowOver(hWnd, pOpening->hWndOwner);
            // Once placed the user may move it: the hook leaves.
            ::UnhookWindowsHookEx(hHook);
            pOpening->hHook = nullptr;
            t_pOpening = nullptr;
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
} // namespace

UINT AfxRunSystemDialog(HWND hWndOwner, const std::function<UINT()>& run)
{
    SystemDialogOpening opening;
    SystemDialogOpening* pOuter = t_pOpening;
    if (hWndOwner != nullptr) {
        opening.hWndOwner = hWndOwner;
        opening.hHook = ::SetWindowsHookExA(WH_CBT, &CenterOnActivate, nullptr, ::GetCurrentThreadId());
        if (opening.hHook != nullptr)
            t_pOpening = &opening;
    }
    const UINT nResult = run();
    if (opening.hHook != nullptr)
        ::UnhookWindowsHookEx(opening.hHook);
    t_pOpening = pOuter;
    return nResult;
}

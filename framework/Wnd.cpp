/*
 * Ties CWnd objects to system windows and routes the windows' messages through them. A handle map
 * gives a window at most one permanent wrapper; CreateEx makes the link from a thread hook,
 * SubclassWindow makes it for a window that already exists. From then on AfxWndProc looks up the
 * wrapper, AfxCallWndProc records the message and stops exceptions, and WindowProc tries OnWndMsg
 * before the window's earlier procedure. At WM_NCDESTROY the link is undone, after which an
 * override of PostNcDestroy may delete the object. The remaining methods mostly wrap system calls
 * on the handle.
 */
#include "framework/Wnd.h"

#include <map>
#include <new>
#include <set>
#include <string>

#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/Exception.h"
#include "framework/MemoryException.h"
#include "framework/Font.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/ProcessState.h"
#include "framework/ScrollBar.h"
#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {
using WndMap = afx_detail::CHandleMap<HWND, CWnd>;

CWnd* g_pMainWnd = nullptr;
CProcessStateReset g_resetMainWnd([] { g_pMainWnd = nullptr; });

// The message each thread's window procedure is handling now, for Default.
thread_local MSG t_lastSent = {};

// The procedures that windows had before we took them over, by window, so
// that a window whose wrapper let go of it still runs its own procedure.
std::map<HWND, WNDPROC>& SuperProcs()
{
    // Allocated once and never freed, so the map is still there for windows destroyed by the
    // destructors of static objects at exit.
    static std::map<HWND, WNDPROC>* procs = new std::map<HWND, WNDPROC>;
    return *procs;
}

WNDPROC LookupSuper(HWND hWnd)
{
    auto it = SuperProcs().find(hWnd);
    return it == SuperProcs().end() ? nullptr : it->second;
}

// Window creation: the window being created by this thread's CreateEx, and
// the hook that hands it its wrapper before its first message.
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hHookCbt = nullptr;
// Creations nest when a WM_CREATE handler creates a child. The count lets them share one hook: the
// outer Hook goes from 0 to 1 and installs it, the inner one goes to 2, and only the Unhook that
// comes back to 0 removes it.
thread_local int t_nHookDepth = 0;
// Windows whose creation is still under way: their wrappers are not given
// to PostNcDestroy when creation fails, so that a failed Create always
// leaves the object to its caller.
thread_local CWnd* t_pWndCreating = nullptr;
} // namespace

CWnd* afx_detail::WndFromHandle(HWND hWnd) { return hWnd != nullptr ? CWnd::FromHandle(hWnd) : nullptr; }
CDC* afx_detail::DCFromHandle(HDC hDC) { return hDC != nullptr ? CDC::FromHandle(hDC) : nullptr; }
CMenu* afx_detail::MenuFromHandle(HMENU hMenu) { return hMenu != nullptr ? CMenu::FromHandle(hMenu) : nullptr; }

// Takes over the procedure of the window that the hook's thread is creating.
class CWndCreation {
public:
    // Keeps the old procedure twice: in the wrapper for DefWindowProc, and in the map for the time
    // when no wrapper is attached. AfxWndProc itself is not stored, since as its own predecessor
    // it would call itself without end.
    static void Subclass(CWnd* pWnd, HWND hWnd)
    {
        WNDPROC old =
            reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        if (old != &AfxWndProc && old != nullptr) {
            pWnd->m_pfnSuper = old;
            SuperProcs()[hWnd] = old;
        }
    }

    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && t_pWndInit != nullptr) {
            HWND hWnd = reinterpret_cast<HWND>(wParam);
            // The system may make a window of its own (the input method's)
            // first: that one is not ours.
            char cls[16] = {};
            ::GetClassNameA(hWnd, cls, sizeof(cls));
            if (lstrcmpiA(cls, "IME") != 0) {
                CWnd* pWnd = t_pWndInit;
                // Cleared before the rest, so that child windows made while this one is being
                // created are not taken for it. Unhook also reads the change as the sign that the
                // window was handed over.
                t_pWndInit = nullptr;
                pWnd->Attach(hWnd);
                Subclass(pWnd, hWnd);
            }
        }
        return ::CallNextHookEx(t_hHookCbt, nCode, wParam, lParam);
    }

    static void Hook(CWnd* pWnd)
    {
        if (t_nHookDepth++ == 0)
            t_hHookCbt = ::SetWindowsHookExA(WH_CBT, &CbtProc, nullptr, ::GetCurrentThreadId());
        t_pWndInit = pWnd;
    }

    // TRUE when the hook handed the window its wrapper.
    static BOOL Unhook(CWnd* pWnd)
    {
        // CbtProc clears t_pWndInit when it takes a window. Finding pWnd still there means that
        // none came, and it must be cleared, or a later window created under an outer hook would
        // get this wrapper.
        BOOL bTaken = t_pWndInit != pWnd;
        if (!bTaken)
            t_pWndInit = nullptr;
        if (--t_nHookDepth == 0 && t_hHookCbt != nullptr) {
            ::UnhookWindowsHookEx(t_hHookCbt);
            t_hHookCbt = nullptr;
        }
        return bTaken;
    }

    // After the window's last message: the wrapper lets go of it.
    static void NcDestroyed(CWnd* pWnd)
    {
        // The order matters: the handle is needed for the map before Detach clears it, and
        // PostNcDestroy comes last because an override may delete the object.
        HWND hWnd = pWnd->m_hWnd;
        SuperProcs().erase(hWnd);
        pWnd->m_pfnSuper = nullptr;
        pWnd->Detach();
        if (t_pWndCreating != pWnd)
            pWnd->PostNcDestroy();
    }
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        WNDPROC super = LookupSuper(hWnd);
        LRESULT lResult = super != nullptr ? ::CallWindowProcA(super, hWnd, message, wParam, lParam)
                                           : ::DefWindowProcA(hWnd, message, wParam, lParam);
        // The system may give the same handle value to a later window, which must not find the old
        // entry.
        if (message == WM_NCDESTROY)
            SuperProcs().erase(hWnd);
        return lResult;
    }
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

namespace {

// Reports an exception that is not the framework's: out of memory as the
// memory exception, anything else as an error without a text of its own.
// Reporting itself may fail when memory is short; then nothing is shown.
void ReportUnhandled(bool bOutOfMemory)
{
    try {
        if (bOutOfMemory) {
            CMemoryException memory(FALSE);
            memory.ReportError();
        } else {
            CException unknown(FALSE);
            unknown.ReportError();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

} // namespace

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler that sends another message comes back into this function before it returns. The
    // record is therefore saved on entry and restored at the end, so that the outer handler's
    // Default still sees its own message.
    MSG saved = t_lastSent;
    t_lastSent.hwnd = hWnd;
    t_lastSent.message = message;
    t_lastSent.wParam = wParam;
    t_lastSent.lParam = lParam;
    LRESULT lResult = 0;
    try {
        // The handler may delete the wrapper, as at WM_NCDESTROY, so after this call pWnd is only
        // compared as a pointer unless the map still holds it.
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        // A framework exception must not unwind through the system's code:
        // it ends here, reported, and the message counts as failed.
        e->ReportError();
        e->Delete();
        // An answer of -1 to WM_CREATE makes CreateWindowExA destroy the window and return null,
        // so CreateEx fails; 0 would let the creation go on.
        lResult = message == WM_CREATE ? -1 : 0;
    } catch (const std::bad_alloc&) {
        // The heap or a container ran out: the framework's memory exception
        // is what the user hears of, and the program goes on.
        ReportUnhandled(true);
        lResult = message == WM_CREATE ? -1 : 0;
    } catch (...) {
        // No C++ exception may reach the system's code either.
        ReportUnhandled(false);
        lResult = message == WM_CREATE ? -1 : 0;
    }
    // A map that handled WM_NCDESTROY itself without the framework's handler
    // still must not leave a wrapper on a window that is gone.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        CWndCreation::NcDestroyed(pWnd);
    t_lastSent = saved;
    return lResult;
}

// Builds the class name from the arguments, so equal arguments share one name and one
// registration. The three styles that PreCreateWindow passes, 8, 2 and 1, appear in the name as b.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::set<std::string>* names = new std::set<std::string>;
    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[96];
    wsprintfA(name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle, static_cast<void*>(hCursor),
              static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // The set is never freed and its strings do not move when others are inserted, so the returned
    // pointer stays valid for the life of the process.
    const std::string& stored = *names->insert(name).first;
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, stored.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = stored.c_str();
        ::RegisterClassA(&wc);
    }
    return stored.c_str();
}

// The derived parts are already gone here, so messages caused by DestroyWindow reach CWnd's own
// virtual functions, not the overrides. A derived class that must handle its last messages has to
// destroy the window in its own destructor or earlier.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (g_pMainWnd == this)
        g_pMainWnd = nullptr;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return WndMap::Instance().FromHandle(hWnd); }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return WndMap::Instance().LookupPermanent(hWnd); }

void PASCAL CWnd::DeleteTempMap() { WndMap::Instance().ClearTemporary(); }

CWnd* CWnd::CreateTempObject(HWND hWnd)
{
    CWnd* p = new CWnd;
    p->m_hWnd = hWnd;
    return p;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // One window, one permanent wrapper: a second would take the map entry
    // from the first, which then could no longer let go of its window.
    if (hWndNew == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    m_hWnd = hWndNew;
    WndMap::Instance().SetPermanent(hWndNew, this);
    return TRUE;
}

// Undoes Attach only: the window lives on and keeps its current procedure. If that is AfxWndProc,
// it finds the earlier one in the map from now on. UnsubclassWindow restores the procedure as
// well.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        WndMap::Instance().RemovePermanent(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

// Attach comes last in the test because it changes state. It refuses when this object already has
// a window or hWnd already has a permanent wrapper, and the window's procedure is then left alone.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    // A window already run by our procedure keeps the procedure it had
    // before that.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        m_pfnSuper = LookupSuper(hWnd);
    else
        CWndCreation::Subclass(this, hWnd);
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hCtrl = pParent != nullptr ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hCtrl != nullptr && SubclassWindow(hCtrl);
}

HWND CWnd::UnsubclassWindow()
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return nullptr;
    WNDPROC super = LookupSuper(hWnd);
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super != nullptr ? super : &::DefWindowProcA));
    SuperProcs().erase(hWnd);
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    HWND hWnd = m_hWnd;
    // A window run by our procedure lets go of its wrapper at WM_NCDESTROY,
    // and the wrapper may delete itself there: it is not touched after.
    const bool bOurs = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc &&
                       FromHandlePermanent(hWnd) == this;
    // A wrapper that is merely attached gets no WM_NCDESTROY through AfxWndProc, so it must let go
    // now or keep a dead handle.
    if (!bOurs)
        Detach();
    return ::DestroyWindow(hWnd);
}

// The last chance to change the creation parameters: CreateEx passes on what cs holds afterwards,
// and FALSE cancels before a window exists. A null class gets a default one with an arrow cursor
// and the window colour; the system wants the colour index plus 1, so that index 0 is not a null
// brush.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;

    // A WM_CREATE handler may run another CreateEx on this thread, so the outer value is kept and
    // put back. While t_pWndCreating names this object, NcDestroyed leaves out PostNcDestroy, and
    // the failure path below can still read m_hWnd.
    CWnd* pOuterCreating = t_pWndCreating;
    t_pWndCreating = this;
    CWndCreation::Hook(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    CWndCreation::Unhook(this);
    t_pWndCreating = pOuterCreating;
    if (hWnd == nullptr) {
        // The window may have existed for a moment (WM_CREATE answered -1):
        // its wrapper was let go of then, without PostNcDestroy.
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    return TRUE;
}

// The rectangle gives edges, the system wants sizes: left 10 and right 110 become x 10 and width
// 100. The id travels in the menu argument, which for a child window is its control id.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    static_cast<LPVOID>(pContext));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

namespace {
// The control that sent a notification to its parent, when a wrapper of its
// own runs it; null for menus and for controls without one.
CWnd* NotifyingChild(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hChild = nullptr;
    switch (message) {
    case WM_COMMAND:
        hChild = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY: {
        const NMHDR* p = reinterpret_cast<const NMHDR*>(lParam);
        if (p != nullptr)
            hChild = p->hwndFrom;
        break;
    }
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* p = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (p != nullptr && p->CtlType != ODT_MENU)
            hChild = p->hwndItem;
        break;
    }
    case WM_COMPAREITEM: {
        const COMPAREITEMSTRUCT* p = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        if (p != nullptr)
            hChild = p->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        // The record names no window: the control is found by its id.
        const MEASUREITEMSTRUCT* p = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        if (p != nullptr && p->CtlType != ODT_MENU && wParam != 0)
            hChild = ::GetDlgItem(hWndParent, static_cast<int>(p->CtlID));
        break;
    }
    default:
        break;
    }
    return hChild != nullptr ? CWnd::FromHandlePermanent(hChild) : nullptr;
}
} // namespace

// FALSE leaves the notification to the parent. An override that returns TRUE ends the routing
// there, and what it wrote to the result becomes the parent's answer.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::PreSubclassWindow() {}

// Tries the handlers in a fixed order: menu pictures, the sending control, then OnCommand,
// OnNotify or the message map entry. The first to accept ends the search with TRUE. FALSE makes
// WindowProc turn to the default procedure, and *pResult is then left as it was.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    // The pictures beside the items of a menu this window owns.
    if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) && CMenu::HandlePictureMessage(message, lParam)) {
        if (pResult != nullptr)
            *pResult = TRUE;
        return TRUE;
    }
    // The control's own handling of its notification comes first; owner-drawn
    // items only when the parent does not draw them itself.
    if (message == WM_COMMAND || message == WM_NOTIFY || ((message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM) &&
                                  FindMessageEntry(message) == nullptr)) {
        CWnd* pChild = NotifyingChild(m_hWnd, message, wParam, lParam);
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(message, wParam, lParam, &lResult)) {
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message);
        if (pEntry == nullptr)
            return FALSE;
        // The handler may delete this object, as when WM_NCDESTROY leads to PostNcDestroy, so
        // nothing after this line uses a member.
        lResult = pEntry->pfnMsg(this, wParam, lParam);
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// CallWindowProcA is used rather than a direct call because a stored WNDPROC may be a special
// handle that only it can resolve, as between ANSI and Unicode procedures.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Does the default work for the message being handled, with the parameters as they arrived:
// changes a handler makes to its own arguments are not seen. To pass changed values, call
// DefWindowProc. Outside a message handler the record does not describe a current message.
LRESULT CWnd::Default()
{
    const MSG& msg = t_lastSent;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return &t_lastSent; }

// wParam carries the id in its low word and the code in its high word: 0x0001012C is id 300 with
// code 1. For a menu or an accelerator the code becomes CN_COMMAND, whatever the high word said.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // A menu item or an accelerator. Id 0 is no command; a command that
        // its update handler disables is not run, even by its accelerator.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Routed by the sending control's id, as commands are.
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(pNMHDR->hwndFrom));
    *pResult = 0;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // One int holds both values: the notification code in the low word, WM_NOTIFY in the high
    // word. Code -2 gives 0x004EFFFE, which cannot be confused with a control's WM_COMMAND code,
    // whose high word is 0.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(pNMHDR->code, WM_NOTIFY)), &notify, nullptr);
}

// Called when the window is gone and m_hWnd is null, and NcDestroyed does not touch the object
// afterwards, so an override may delete it. An object on the stack or inside another must not do
// so.
void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

// The default work goes first, while m_pfnSuper still holds the earlier procedure, so that
// procedure can clean up at WM_NCDESTROY too. The object may be gone when NcDestroyed returns.
void CWnd::OnNcDestroy()
{
    Default();
    CWndCreation::NcDestroyed(this);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the permanent wrappers from the target window upwards, and the first TRUE
// ends the walk. hWndStop itself is still offered the message; when it is not on the way up, the
// walk ends at the top.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// With bOnlyPerm the wrapper is called directly, so windows without one are left out, and a
// procedure installed over AfxWndProc does not see the message. Otherwise it goes through the
// system to every child reached.
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = FromHandlePermanent(hChild))
                AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
        } else {
            ::SendMessageA(hChild, message, wParam, lParam);
        }
        // The handler may have destroyed the child, hence the IsWindow test before going deeper.
        if (bDeep && ::IsWindow(hChild) && ::GetTopWindow(hChild) != nullptr)
            SendMessageToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hCtrl = ::GetTopWindow(m_hWnd); hCtrl != nullptr; hCtrl = ::GetWindow(hCtrl, GW_HWNDNEXT)) {
        state.m_pOther = FromHandle(hCtrl);
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hCtrl));
        // Only buttons are commands: other controls keep their state unless
        // a handler sets it.
        BOOL bButton = (::SendMessageA(hCtrl, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
        state.DoUpdate(pTarget, bDisableIfNoHndler && bButton);
    }
}

// Pair it with ReleaseDC, which gives the handle back; unlike with CClientDC, no destructor does
// it for the caller.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, AfxGetSafeHdc(pDC)); }

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The special positions (wndTop, wndTopMost...) are handles, not windows.
    HWND hAfter = reinterpret_cast<HWND>(const_cast<CWnd*>(pWndInsertAfter));
    if (pWndInsertAfter != nullptr && reinterpret_cast<UINT_PTR>(pWndInsertAfter) > 0xFFFF)
        hAfter = pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    CenterWindowOver(m_hWnd, hCenter);
}

void CWnd::CenterWindowOver(HWND hWnd, HWND hCenter)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    // A child is placed in its parent's client coordinates, so the parent replaces hCenter, and
    // its client rectangle becomes both the area to centre in and the limit. Other windows use
    // screen coordinates with the work area as the limit, and they are centred in it when hCenter
    // is null, hidden or minimised.
    if ((dwStyle & WS_CHILD) != 0)
        hCenter = ::GetParent(hWnd);
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    RECT rcCenter = rcWork;
    if (hCenter != nullptr && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
        if ((dwStyle & WS_CHILD) != 0) {
            ::GetClientRect(hCenter, &rcCenter);
            rcWork = rcCenter;
        } else {
            ::GetWindowRect(hCenter, &rcCenter);
        }
    }
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // Kept inside the work area where it fits.
    if (x + w > rcWork.right)
        x = rcWork.right - w;
    // The left and top tests come second, so a window too big for the area keeps its top left
    // corner in view: for a width of 1000 in 0 to 800, x goes from -100 to -200 and then to 0.
    if (x < rcWork.left)
        x = rcWork.left;
    if (y + h > rcWork.bottom)
        y = rcWork.bottom - h;
    if (y < rcWork.top)
        y = rcWork.top;
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// Removal comes before addition, so a bit named in both ends up set: style 6, remove 2, add 3
// gives 4 and then 7. FALSE means that the style was already as asked.
BOOL ModifyStyleOf(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, nStyleOffset));
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleOf(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The first length only sizes the buffer, with one more for the closing zero, and may be
    // larger than the text. The count from GetWindowTextA sets the final length.
    int n = ::GetWindowTextLengthA(m_hWnd);
    n = ::GetWindowTextA(m_hWnd, rString.GetBuffer(n + 1), n + 1);
    rString.ReleaseBuffer(n > 0 ? n : 0);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hCtrl = ::GetDlgItem(m_hWnd, nID);
    rString.Empty();
    if (hCtrl == nullptr)
        return 0;
    CWnd::FromHandle(hCtrl)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(AfxGetSafeHandle(pFont)), bRedraw);
}

CFont* CWnd::GetFont() const
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    return hFont != nullptr ? CFont::FromHandle(hFont) : nullptr;
}

CWnd* CWnd::GetParent() const { return afx_detail::WndFromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return afx_detail::WndFromHandle(::SetParent(m_hWnd, AfxGetSafeHwnd(pWndNewParent)));
}

CWnd* CWnd::GetOwner() const { return afx_detail::WndFromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return afx_detail::WndFromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetTopWindow() const { return afx_detail::WndFromHandle(::GetTopWindow(m_hWnd)); }

CWnd* CWnd::GetNextWindow(UINT nFlag) const { return afx_detail::WndFromHandle(::GetWindow(m_hWnd, nFlag)); }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hTop = m_hWnd;
    // Climbs while the window has WS_CHILD and stops at the first one without it, so an owner,
    // which GetParent would return for a popup, is not followed.
    for (HWND h = hTop; h != nullptr; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr)
        hTop = h;
    return afx_detail::WndFromHandle(hTop);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // GetParent gives the owner of a popup window, so from a dialog this walk can reach the frame
    // that owns it. The window itself is not examined.
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        CWnd* pWnd = FromHandlePermanent(h);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CWnd* pSelf = FromHandlePermanent(m_hWnd);
    CFrameWnd* pFrame = pSelf != nullptr && pSelf->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pSelf)
                                                                                      : GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (pParent == nullptr)
            break;
        pFrame = pParent;
    }
    return pFrame;
}

CWnd* CWnd::GetDlgItem(int nID) const { return afx_detail::WndFromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Direct children first, then their children.
    if (HWND hChild = ::GetDlgItem(m_hWnd, nID)) {
        // With bOnlyPerm a match without a permanent wrapper is passed over and the search goes on
        // below, so another window with the same id can still be found.
        if (::GetTopWindow(hChild) == nullptr || !bOnlyPerm || FromHandlePermanent(hChild) != nullptr) {
            CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
            if (pWnd != nullptr)
                return pWnd;
        }
    }
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (::GetTopWindow(hChild) == nullptr)
            continue;
        CWnd* pFound = CWnd::FromHandle(hChild)->GetDescendantWindow(nID, bOnlyPerm);
        if (pFound != nullptr)
            return pFound;
    }
    return nullptr;
}

CWnd* PASCAL CWnd::GetFocus() { return afx_detail::WndFromHandle(::GetFocus()); }

CWnd* CWnd::SetFocus()
{
    HWND hPrevious = ::SetFocus(m_hWnd);
    return hPrevious ? CWnd::FromHandle(hPrevious) : nullptr;
}

CWnd* PASCAL CWnd::GetActiveWindow() { return afx_detail::WndFromHandle(::GetActiveWindow()); }

CWnd* CWnd::SetActiveWindow() { return afx_detail::WndFromHandle(::SetActiveWindow(m_hWnd)); }

CWnd* PASCAL CWnd::GetForegroundWindow() { return afx_detail::WndFromHandle(::GetForegroundWindow()); }

CWnd* PASCAL CWnd::GetCapture() { return afx_detail::WndFromHandle(::GetCapture()); }

CWnd* CWnd::SetCapture() { return afx_detail::WndFromHandle(::SetCapture(m_hWnd)); }

CMenu* CWnd::GetMenu() const { return afx_detail::MenuFromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return afx_detail::MenuFromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

namespace {
// The window and bar that scroll-bar calls go to: a sibling control when the
// window names one.
HWND ScrollTarget(const CWnd* pWnd, int& nBar)
{
    // nBar changes for the caller too: a control needs SB_CTL with its own handle, while SB_HORZ
    // or SB_VERT would mean the standard bars of that window.
    if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) {
        nBar = SB_CTL;
        return pBar->m_hWnd;
    }
    return pWnd->m_hWnd;
}
} // namespace

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

int CWnd::GetScrollPos(int nBar) const
{
    HWND h = ScrollTarget(this, nBar);
    return ::GetScrollPos(h, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    HWND h = ScrollTarget(this, nBar);
    return ::SetScrollPos(h, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    HWND h = ScrollTarget(this, nBar);
    ::GetScrollRange(h, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    HWND h = ScrollTarget(this, nBar);
    ::SetScrollRange(h, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    HWND h = ScrollTarget(this, nBar);
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(h, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    HWND h = ScrollTarget(this, nBar);
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(h, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

// The largest position the thumb can reach. It covers nPage positions, so the limit is nMax -
// (nPage - 1): a maximum of 100 with a page of 10 gives 91. A page of 0 takes nothing off, and the
// answer does not fall below nMin.
int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info = {};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    int nPage = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
    return info.nMax - nPage > info.nMin ? info.nMax - nPage : info.nMin;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

// The effect depends on the target: a control is enabled or disabled, while the window's own bar
// is shown or hidden. ScrollTarget works on a copy, so nBar still names the bar for the second
// case.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    int nCtlBar = nBar;
    HWND h = ScrollTarget(this, nCtlBar);
    if (nCtlBar == SB_CTL) {
        ::EnableWindow(h, bEnable);
        return;
    }
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

CWnd* AfxGetMainWnd() { return g_pMainWnd; }

void AfxSetMainWnd(CWnd* pMainWnd) { g_pMainWnd = pMainWnd; }

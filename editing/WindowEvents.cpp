/*
 * Offers a window message or command to one listener. Each Dispatch that can be consumed asks the
 * listener for the interface of the event's kind, decodes the stored parameters and calls the
 * operation that fits the message; the listener's answer goes back as the result. A listener
 * without that interface declines the event. Message events decode wParam and lParam at the time
 * of the call, so a parameter changed by a setter reaches the listeners that are offered the event
 * afterwards.
 */
#include "editing/WindowEvents.h"

#include "editing/EditingGuids.h"
#include "editing/EventListeners.h"
#include "model/RefPtr.h"

namespace {

// The listener's interface of the event's kind, or NULL. The query itself
// takes no reference.
template <class TListener>
TListener* QueryListener(IEventListener* pListener, const GUID& iid)
{
    // The pointer comes back untyped, so iid must be the id of exactly TListener; a mismatched
    // pair would compile and call through the wrong interface.
    void* pOut = nullptr;
    if (!pListener || !pListener->QueryInterface(iid, &pOut))
        return nullptr;
    return static_cast<TListener*>(pOut);
}


} // namespace

bool CWindowEvent::Dispatch(IEventListener*) { return false; }

// ---- Commands ----

CCommandEvent::CCommandEvent(UINT nId, int nCode)
    : CMessageEventT(WM_COMMAND, (static_cast<WPARAM>(static_cast<WORD>(nCode)) << 16) | (nId & 0xFFFF), 0)
{}

UINT CCommandEvent::GetId() { return LOWORD(m_wParam); }
int CCommandEvent::GetNotifyCode() { return static_cast<short>(HIWORD(m_wParam)); }
LPARAM CCommandEvent::GetControl() { return m_lParam; }
// The notify code in the high word is kept: wParam 0x00030064 with a new id of 0x65 becomes
// 0x00030065.
void CCommandEvent::SetId(UINT nId) { m_wParam = (static_cast<WPARAM>(HIWORD(m_wParam)) << 16) | (nId & 0xFFFF); }
void CCommandEvent::SetNotifyCode(int nCode)
{
    // The cast to WORD cuts off the sign extension of a negative code: -1 with id 0x64 is stored
    // as 0xFFFF0064, and GetNotifyCode reads -1 back from it.
    m_wParam = (static_cast<WPARAM>(static_cast<WORD>(nCode)) << 16) | GetId();
}
void CCommandEvent::SetControl(LPARAM hControl) { m_lParam = hControl; }

bool CCommandEvent::Dispatch(IEventListener* pListener)
{
    ICommandListener* pCommands = QueryListener<ICommandListener>(pListener, IID_ICommandListener);
    if (!pCommands)
        return false;
    // The query took no reference, so this holder keeps the listener until OnCommand returns, even
    // when the command makes its other holders let go.
    const CRefPtr<IEventListener> held(pCommands);
    return pCommands->OnCommand(GetId(), GetNotifyCode());
}

bool CCommandQueryEvent::QueryInterface(const GUID& iid, void** ppOut)
{
    // ICommandQueryEvent derives from IWindowEvent alone, so one pointer serves both ids. The
    // message interface is refused, since a query carries no window message. No reference is added
    // for the caller.
    if (iid == IID_IWindowEvent || iid == IID_ICommandQueryEvent) {
        *ppOut = static_cast<ICommandQueryEvent*>(this);
        return true;
    }
    *ppOut = nullptr;
    return false;
}

LONG CCommandQueryEvent::Release()
{
    // The count is copied first because m_nRefs no longer exists once the object has deleted
    // itself.
    const LONG nRefs = --m_nRefs;
    if (nRefs == 0)
        delete this;
    return nRefs;
}

bool CCommandQueryEvent::Dispatch(IEventListener* pListener)
{
    ICommandListener* pCommands = QueryListener<ICommandListener>(pListener, IID_ICommandListener);
    if (!pCommands)
        return false;
    const CRefPtr<IEventListener> held(pCommands);
    return pCommands->OnCommandQuery(m_nId);
}

// ---- Keys ----

UINT CKeyEvent::GetKeyCode() { return static_cast<UINT>(m_wParam); }
UINT CKeyEvent::GetRepeatCount() { return LOWORD(m_lParam); }
// These are bits 16 to 31 of lParam, so bit 24 of the message is bit 8 here. For lParam 0x014B0001
// the flags are 0x014B: scan code 0x4B, extended key, repeat count 1, and the three top bits
// clear, as for a first press.
UINT CKeyEvent::GetKeyFlags() { return HIWORD(m_lParam); }
UINT CKeyEvent::GetScanCode() { return GetKeyFlags() & 0xFF; }
BOOL CKeyEvent::IsExtendedKey() { return (GetKeyFlags() >> 8) & 1; }
BOOL CKeyEvent::IsAltDown() { return (GetKeyFlags() >> 13) & 1; }
BOOL CKeyEvent::WasKeyDown() { return (GetKeyFlags() >> 14) & 1; }
BOOL CKeyEvent::IsKeyRelease() { return (GetKeyFlags() >> 15) & 1; }

bool CKeyEvent::Dispatch(IEventListener* pListener)
{
    IKeyListener* pKeys = QueryListener<IKeyListener>(pListener, IID_IKeyListener);
    if (!pKeys)
        return false;
    const UINT nKey = GetKeyCode(), nRepeat = GetRepeatCount(), nFlags = GetKeyFlags();
    // The eight cases cover the whole range from WM_KEYDOWN to WM_SYSDEADCHAR from which the
    // factory makes key events; the default only meets an event made with some other message.
    switch (m_message) {
    case WM_KEYDOWN:
        return pKeys->OnKeyDown(nKey, nRepeat, nFlags);
    case WM_KEYUP:
        return pKeys->OnKeyUp(nKey, nRepeat, nFlags);
    case WM_CHAR:
        return pKeys->OnChar(nKey, nRepeat, nFlags);
    case WM_DEADCHAR:
        return pKeys->OnDeadChar(nKey, nRepeat, nFlags);
    case WM_SYSKEYDOWN:
        return pKeys->OnSysKeyDown(nKey, nRepeat, nFlags);
    case WM_SYSKEYUP:
        return pKeys->OnSysKeyUp(nKey, nRepeat, nFlags);
    case WM_SYSCHAR:
        return pKeys->OnSysChar(nKey, nRepeat, nFlags);
    case WM_SYSDEADCHAR:
        return pKeys->OnSysDeadChar(nKey, nRepeat, nFlags);
    default:
        return false;
    }
}

// ---- Mouse ----

void CMouseEvent::GetPoint(POINT* pOut)
{
    pOut->x = LOWORD(m_lParam);
    pOut->y = HIWORD(m_lParam);
}

void CMouseEvent::SetPoint(const POINT* pPoint)
{
    // Each coordinate is masked to 16 bits so that x cannot spill into the half of y: x 300
    // (0x012C) and y 20 (0x0014) give 0x0014012C.
    m_lParam = static_cast<LPARAM>((static_cast<DWORD>(pPoint->y & 0xFFFF) << 16) | (pPoint->x & 0xFFFF));
}

// One matching bit is enough: a mask of MK_LBUTTON and MK_SHIFT (5) answers TRUE with only Shift
// held (4). To require several keys, test them one at a time.
BOOL CMouseEvent::TestKeys(UINT nMask) { return (m_wParam & nMask) != 0; }

bool CMouseEvent::Dispatch(IEventListener* pListener)
{
    IMouseListener* pMouse = QueryListener<IMouseListener>(pListener, IID_IMouseListener);
    if (!pMouse)
        return false;
    POINT pt;
    // Reading through GetPoint means that a position stored by SetPoint is the one the listener
    // receives.
    GetPoint(&pt);
    const UINT nKeys = static_cast<UINT>(m_wParam);
    switch (m_message) {
    case WM_MOUSEMOVE:
        return pMouse->OnMouseMove(nKeys, pt.x, pt.y);
    case WM_LBUTTONDOWN:
        return pMouse->OnLButtonDown(nKeys, pt.x, pt.y);
    case WM_LBUTTONUP:
        return pMouse->OnLButtonUp(nKeys, pt.x, pt.y);
    case WM_LBUTTONDBLCLK:
        return pMouse->OnLButtonDblClk(nKeys, pt.x, pt.y);
    case WM_RBUTTONDOWN:
        return pMouse->OnRButtonDown(nKeys, pt.x, pt.y);
    case WM_RBUTTONUP:
        return pMouse->OnRButtonUp(nKeys, pt.x, pt.y);
    case WM_RBUTTONDBLCLK:
        return pMouse->OnRButtonDblClk(nKeys, pt.x, pt.y);
    default:
        return false;
    }
}

HWND CSetCursorEvent::GetWindow() { return reinterpret_cast<HWND>(m_wParam); }
UINT CSetCursorEvent::GetHitTest() { return LOWORD(m_lParam); }
UINT CSetCursorEvent::GetMouseMessage() { return HIWORD(m_lParam); }

bool CSetCursorEvent::Dispatch(IEventListener* pListener)
{
    IMouseListener* pMouse = QueryListener<IMouseListener>(pListener, IID_IMouseListener);
    // Cursor requests go to the mouse listener, and a listener without that interface counts as
    // declining.
    return pMouse && pMouse->OnSetCursor(GetWindow(), GetHitTest(), GetMouseMessage());
}

// ---- Scrolling ----

UINT CScrollEvent::GetScrollCode() { return LOWORD(m_wParam); }
// Windows fills this word only for SB_THUMBPOSITION and SB_THUMBTRACK, and being 16 bits wide it
// ends at 65535.
UINT CScrollEvent::GetThumbPosition() { return HIWORD(m_wParam); }
HWND CScrollEvent::GetScrollBar() { return reinterpret_cast<HWND>(m_lParam); }

bool CScrollEvent::Dispatch(IEventListener* pListener)
{
    IScrollListener* pScroll = QueryListener<IScrollListener>(pListener, IID_IScrollListener);
    if (!pScroll)
        return false;
    // Both directions share this event class, and only the message id tells them apart; the
    // parameters are laid out alike.
    if (m_message == WM_HSCROLL)
        return pScroll->OnHScroll(GetScrollCode(), GetThumbPosition(), GetScrollBar());
    if (m_message == WM_VSCROLL)
        return pScroll->OnVScroll(GetScrollCode(), GetThumbPosition(), GetScrollBar());
    return false;
}

// ---- Window ----

namespace {

// The window listener of the event's listener, or NULL.
IWindowListener* QueryWindowListener(IEventListener* pListener)
{
    return QueryListener<IWindowListener>(pListener, IID_IWindowListener);
}

} // namespace

// The structure belongs to whoever sent WM_CREATE, so a listener must copy what it wants to keep
// after the message.
CREATESTRUCTA* CCreateEvent::GetCreateStruct() { return reinterpret_cast<CREATESTRUCTA*>(m_lParam); }

bool CCreateEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    const CRefPtr<IEventListener> held(pWindow);
    return pWindow->OnCreate(GetCreateStruct());
}

bool CDestroyEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    // A listener may be dropped by its owner while the window is being destroyed; the holder keeps
    // it until OnDestroy has returned.
    const CRefPtr<IEventListener> held(pWindow);
    return pWindow->OnDestroy();
}

UINT CSizeEvent::GetSizeType() { return static_cast<UINT>(m_wParam); }
// Width is the low word and height the high one: lParam 0x02580320 means 800 by 600 client pixels.
int CSizeEvent::GetWidth() { return LOWORD(m_lParam); }
int CSizeEvent::GetHeight() { return HIWORD(m_lParam); }

bool CSizeEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    const CRefPtr<IEventListener> held(pWindow);
    return pWindow->OnSize(GetSizeType(), GetWidth(), GetHeight());
}

// Windows itself leaves wParam unused in WM_PAINT, so a listener must expect NULL here unless the
// sender supplied a DC.
HDC CPaintEvent::GetDC() { return reinterpret_cast<HDC>(m_wParam); }

bool CPaintEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    const CRefPtr<IEventListener> held(pWindow);
    return pWindow->OnPaint(GetDC());
}

HDC CEraseBkgndEvent::GetDC() { return reinterpret_cast<HDC>(m_wParam); }

bool CEraseBkgndEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    const CRefPtr<IEventListener> held(pWindow);
    return pWindow->OnEraseBkgnd(GetDC());
}

UINT_PTR CTimerEvent::GetTimerId() { return static_cast<UINT_PTR>(m_wParam); }

bool CTimerEvent::Dispatch(IEventListener* pListener)
{
    IWindowListener* pWindow = QueryWindowListener(pListener);
    if (!pWindow)
        return false;
    const CRefPtr<IEventListener> held(pWindow);
    // The id is passed on unfiltered, so a listener has to compare it with its own timers and
    // decline the others.
    return pWindow->OnTimer(GetTimerId());
}

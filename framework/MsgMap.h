// Message maps: each class that handles messages or commands keeps a static
// table of entries, chained to its base class's table. An entry names a
// window message, a command id (or a range of them) with its notification
// code, or a WM_NOTIFY code, and a thunk: a small function made for that
// handler which unpacks wParam and lParam into the handler's own arguments.
// A handler whose signature does not fit its entry does not compile.
//
//   class CMyView : public CView { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyView, CView)
//       ON_WM_PAINT()
//       ON_COMMAND(ID_EDIT_COPY, &CMyView::OnEditCopy)
//       ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CMyView::OnUpdateEditCopy)
//   END_MESSAGE_MAP()
#pragma once

#include <windows.h>

#include <type_traits>

#include "framework/Point.h"

// Names are enough here: the thunks are templates, so their casts and calls compile where a map
// uses them. There the handler's class must be complete.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

// Notification codes of OnCmdMsg besides control codes.
#define CN_COMMAND 0
// All 32 bits are set, so no control code can equal it: the macros below cut those codes to 16
// bits, and even -1 becomes 0xFFFF.
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
#define CN_EVENT 0xFFFFFFFA

// The extra data of a WM_NOTIFY routed as a command.
struct AFX_NOTIFY {
    // The answer to the control travels through this pointer, because the thunk's own BOOL only
    // says whether the notification was handled.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_MSGMAP_ENTRY;

// What a command search found instead of calling it: the object whose map
// holds the handler, and the entry.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Calls a window-message handler: answers the message's result.
using AFX_PMSGTHUNK = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);
// Calls a command, update or notification handler: answers whether the
// command counts as handled.
using AFX_PCMDTHUNK = BOOL (*)(CCmdTarget* pTarget, UINT nID, void* pExtra);

// The macros fill these fields by position, so a change in their order must be made in each macro
// too. Exactly one of the two thunks is set in a real entry; the other is null.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           // the window message; WM_COMMAND or WM_NOTIFY for commands
    UINT nCode;              // control or WM_NOTIFY code (16 bits), CN_UPDATE_COMMAND_UI
    UINT nID;                // first command or control id
    UINT nLastID;            // last id of a range (nID for one id)
    // The address is kept, not the value, so the table may be built before the message is
    // registered.
    const UINT* pRegistered; // the id of a registered message, once registered
    AFX_PMSGTHUNK pfnMsg;
    AFX_PCMDTHUNK pfnCmd;
};

// The base is reached through a function because its table is a static local, built on the first
// call. No map depends on the order in which source files are initialised.
struct AFX_MSGMAP {
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)(); // null at the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;          // ends with an entry of all zeros
};

namespace afx_detail {

// The class of a member function pointer, so that a handler inherited from a
// base class is called on that base.
template <class M>
struct MemberClass;
// C is the class that declares the handler: &CMyView::OnSize, when OnSize is inherited from CView,
// has the type of a CView member. A const handler matches nothing here and does not compile.
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};

// The cast is not checked at run time, so an entry may only be called on an object of the class
// whose map holds it, or of one derived from it.
template <auto pmf>
inline typename MemberClass<decltype(pmf)>::type* Self(CCmdTarget* p)
{
    return static_cast<typename MemberClass<decltype(pmf)>::type*>(p);
}

// Most thunks pass the handle on as it came, and it can be null: WM_KILLFOCUS has no window to
// name when the focus leaves for none.
CWnd* WndFromHandle(HWND hWnd);
CDC* DCFromHandle(HDC hDC);
CMenu* MenuFromHandle(HMENU hMenu);
// Signed, so that points left of or above the window stay negative.
inline CPoint PointFromLParam(LPARAM l) { return CPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))); }

// Command thunks.
template <auto pmf>
BOOL Cmd_v(CCmdTarget* p, UINT, void*)
{
    (Self<pmf>(p)->*pmf)();
    // A void handler cannot decline, so the command counts as handled whatever the handler did.
    return TRUE;
}
template <auto pmf>
BOOL Cmd_vID(CCmdTarget* p, UINT nID, void*)
{
    (Self<pmf>(p)->*pmf)(nID);
    return TRUE;
}
template <auto pmf>
BOOL Cmd_bID(CCmdTarget* p, UINT nID, void*)
{
    // Any nonzero answer becomes TRUE: a handler returning 2 yields 1.
    return (Self<pmf>(p)->*pmf)(nID) ? TRUE : FALSE;
}
// pExtra must have been a CCmdUI pointer when it was turned into void*, since the cast back checks
// nothing. The id is dropped: the handler gets only the CCmdUI.
template <auto pmf>
BOOL Cmd_UI(CCmdTarget* p, UINT, void* pExtra)
{
    (Self<pmf>(p)->*pmf)(static_cast<CCmdUI*>(pExtra));
    return TRUE;
}
template <auto pmf>
BOOL Cmd_Notify(CCmdTarget* p, UINT, void* pExtra)
{
    // For a WM_NOTIFY entry pExtra must point to an AFX_NOTIFY, not to the NMHDR itself.
    AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
    (Self<pmf>(p)->*pmf)(n->pNMHDR, n->pResult);
    return TRUE;
}
template <auto pmf>
BOOL Cmd_NotifyID(CCmdTarget* p, UINT nID, void* pExtra)
{
    AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
    (Self<pmf>(p)->*pmf)(nID, n->pNMHDR, n->pResult);
    return TRUE;
}
template <auto pmf>
BOOL Cmd_NotifyEx(CCmdTarget* p, UINT nID, void* pExtra)
{
    AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(pExtra);
    // FALSE reports the notification as not handled. That is separate from the value the handler
    // stores through pResult.
    return (Self<pmf>(p)->*pmf)(nID, n->pNMHDR, n->pResult) ? TRUE : FALSE;
}

// Window-message thunks, named after what the handler takes.
template <auto pmf>
LRESULT Msg_lwl(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // Nothing is unpacked and the handler's result is returned as it is, which lets this thunk
    // serve messages whose meaning is known only to the handler.
    return (Self<pmf>(p)->*pmf)(w, l);
}
template <auto pmf>
LRESULT Msg_v(CCmdTarget* p, WPARAM, LPARAM)
{
    (Self<pmf>(p)->*pmf)();
    // Zero is how a window procedure says it has processed messages such as WM_PAINT, WM_DESTROY
    // and WM_CLOSE.
    return 0;
}
template <auto pmf>
LRESULT Msg_b(CCmdTarget* p, WPARAM, LPARAM)
{
    return (Self<pmf>(p)->*pmf)();
}
template <auto pmf>
LRESULT Msg_create(CCmdTarget* p, WPARAM, LPARAM l)
{
    // The result matters: 0 lets the creation go on, while -1 makes the system destroy the window
    // and the create call fail.
    return (Self<pmf>(p)->*pmf)(reinterpret_cast<LPCREATESTRUCT>(l));
}
// With lParam 0xFFF6000A the handler gets x = 10 and y = -10, as happens when the mouse is
// captured and dragged above the client area.
template <auto pmf>
LRESULT Msg_mouse(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), PointFromLParam(l));
    return 0;
}
template <auto pmf>
LRESULT Msg_wheel(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // The delta is signed: a high word of 0xFF88 is -120, one notch towards the user. Unlike the
    // button messages, the point is in screen coordinates.
    return (Self<pmf>(p)->*pmf)(GET_KEYSTATE_WPARAM(w), GET_WHEEL_DELTA_WPARAM(w), PointFromLParam(l));
}
// lParam splits into the repeat count and the flags: 0x001E0001 gives a count of 1 and flags
// 0x001E, whose low byte is the scan code.
template <auto pmf>
LRESULT Msg_key(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
    return 0;
}
// For WM_SIZE wParam is the kind of sizing, and lParam 0x02580320 is a client area 800 wide and
// 600 high.
template <auto pmf>
LRESULT Msg_size(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return 0;
}
// The sign is needed for windows on a monitor left of or above the primary one: a low word of
// 0xFF00 means x = -256.
template <auto pmf>
LRESULT Msg_move(CCmdTarget* p, WPARAM, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return 0;
}
// The id keeps its full pointer width, because a timer id may be a pointer-sized value in a 64-bit
// build.
template <auto pmf>
LRESULT Msg_timer(CCmdTarget* p, WPARAM w, LPARAM)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT_PTR>(w));
    return 0;
}
// lParam is zero for the window's own scroll bars, so a null pointer tells the handler that no
// control sent the message. The position is only 16 bits wide and has a meaning only for the thumb
// codes.
template <auto pmf>
LRESULT Msg_scroll(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // The framework's scroll-bar wrapper adds no data to CWnd: the window's
    // wrapper stands for it, as it always has.
    (Self<pmf>(p)->*pmf)(LOWORD(w), HIWORD(w),
                         reinterpret_cast<CScrollBar*>(l ? WndFromHandle(reinterpret_cast<HWND>(l)) : nullptr));
    return 0;
}
// The window passed is the other one: the one losing the focus for WM_SETFOCUS, the one gaining it
// for WM_KILLFOCUS.
template <auto pmf>
LRESULT Msg_focus(CCmdTarget* p, WPARAM w, LPARAM)
{
    (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)));
    return 0;
}
template <auto pmf>
LRESULT Msg_lwnd(CCmdTarget* p, WPARAM, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(l)));
    return 0;
}
template <auto pmf>
LRESULT Msg_setcursor(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // A nonzero answer stops further processing, so the cursor the handler has set stays. The low
    // word is the hit-test code, the high word the mouse message behind it.
    return (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
}
template <auto pmf>
LRESULT Msg_erase(CCmdTarget* p, WPARAM w, LPARAM)
{
    // Nonzero says the background is erased. After zero, BeginPaint reports that it still has to
    // be.
    return (Self<pmf>(p)->*pmf)(DCFromHandle(reinterpret_cast<HDC>(w)));
}
// A context menu asked for from the keyboard comes with lParam -1, which unpacks to the point (-1,
// -1). The handler has to choose a place itself then.
template <auto pmf>
LRESULT Msg_context(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)), PointFromLParam(l));
    return 0;
}
// The state and the minimised flag share wParam, and the handler takes the other window between
// them.
template <auto pmf>
LRESULT Msg_activate(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(LOWORD(w), WndFromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
    return 0;
}
template <auto pmf>
LRESULT Msg_mdiactivate(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // WM_MDIACTIVATE carries the window losing activation in wParam and the
    // one gaining it in lParam; the window that receives it is one of them.
    auto* pSelf = Self<pmf>(p);
    // The handler takes the window gaining activation before the one losing it, the reverse of the
    // message's order. Both children get the same pair, so the comparison with the own handle is
    // what gives one TRUE and the other FALSE.
    HWND hActivate = reinterpret_cast<HWND>(l);
    (pSelf->*pmf)(hActivate == pSelf->m_hWnd ? TRUE : FALSE, WndFromHandle(hActivate),
                  WndFromHandle(reinterpret_cast<HWND>(w)));
    return 0;
}
template <auto pmf>
LRESULT Msg_initmenupopup(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(MenuFromHandle(reinterpret_cast<HMENU>(w)), LOWORD(l), HIWORD(l));
    return 0;
}
// When the menu closes, the flags arrive as 0xFFFF with a null menu; as the word is unsigned, a
// handler must compare with 0xFFFF and not with -1. For an item that opens a submenu the first
// argument is its index, not a command id.
template <auto pmf>
LRESULT Msg_menuselect(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l));
    return 0;
}
template <auto pmf>
LRESULT Msg_showwindow(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<BOOL>(w), static_cast<UINT>(l));
    return 0;
}
// The system uses the low four bits of wParam itself, and they are passed on. A handler must mask
// them before comparing: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
template <auto pmf>
LRESULT Msg_syscommand(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), l);
    return 0;
}
template <auto pmf>
LRESULT Msg_mouseactivate(CCmdTarget* p, WPARAM w, LPARAM l)
{
    return (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
}
// Win32 has a separate message for each kind of control, while the handler takes the kind as an
// argument. It is therefore fixed at compile time, one instance per message. The brush returned
// paints the control's background.
template <auto pmf, UINT nCtlColor>
LRESULT Msg_ctlcolor(CCmdTarget* p, WPARAM w, LPARAM l)
{
    return reinterpret_cast<LRESULT>((Self<pmf>(p)->*pmf)(DCFromHandle(reinterpret_cast<HDC>(w)),
                                                          WndFromHandle(reinterpret_cast<HWND>(l)), nCtlColor));
}
// T is taken from the handler's parameter, so the handler itself must name the structure its
// message carries.
template <class C, class R, class T>
LRESULT CallPtr(CCmdTarget* p, R (C::*pmf)(T*), LPARAM l)
{
    // The test has to be made at compile time: a void result cannot be cast to LRESULT, so that
    // branch must not be compiled for such a handler.
    if constexpr (std::is_void<R>::value) {
        (static_cast<C*>(p)->*pmf)(reinterpret_cast<T*>(l));
        return 0;
    } else {
        return static_cast<LRESULT>((static_cast<C*>(p)->*pmf)(reinterpret_cast<T*>(l)));
    }
}
// A handler that takes the structure lParam points to.
template <auto pmf>
LRESULT Msg_ptr(CCmdTarget* p, WPARAM, LPARAM l)
{
    return CallPtr(p, pmf, l);
}
// Serves messages whose whole content is wParam, such as the clipboard format of WM_RENDERFORMAT
// or the flag of WM_ENABLE.
template <auto pmf>
LRESULT Msg_wparam(CCmdTarget* p, WPARAM w, LPARAM)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w));
    return 0;
}
template <auto pmf>
LRESULT Msg_drawitem(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    // TRUE tells the sender that the owner-drawn item was dealt with.
    return TRUE;
}
template <auto pmf>
LRESULT Msg_measureitem(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
    return TRUE;
}
template <auto pmf>
LRESULT Msg_hittest(CCmdTarget* p, WPARAM, LPARAM l)
{
    return static_cast<LRESULT>((Self<pmf>(p)->*pmf)(PointFromLParam(l)));
}
template <auto pmf>
LRESULT Msg_copydata(CCmdTarget* p, WPARAM w, LPARAM l)
{
    // The data belongs to the sender and is valid only during the call; a handler that needs it
    // later must copy it.
    return (Self<pmf>(p)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)), reinterpret_cast<COPYDATASTRUCT*>(l));
}
// The string names the changed section and may be null.
template <auto pmf>
LRESULT Msg_settingchange(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), reinterpret_cast<LPCSTR>(l));
    return 0;
}
template <auto pmf>
LRESULT Msg_activateapp(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<BOOL>(w), static_cast<DWORD>(l));
    return 0;
}
// The handler takes over the drop handle and has to free it with DragFinish.
template <auto pmf>
LRESULT Msg_dropfiles(CCmdTarget* p, WPARAM w, LPARAM)
{
    (Self<pmf>(p)->*pmf)(reinterpret_cast<HDROP>(w));
    return 0;
}
// The rectangle is the live one: what the handler writes there becomes the size being dragged, and
// TRUE says the message was processed.
template <auto pmf>
LRESULT Msg_sizing(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), reinterpret_cast<LPRECT>(l));
    return TRUE;
}
template <auto pmf>
LRESULT Msg_ncactivate(CCmdTarget* p, WPARAM w, LPARAM)
{
    // When the window is being deactivated, FALSE holds the change of its caption back and TRUE
    // lets it happen.
    return (Self<pmf>(p)->*pmf)(static_cast<BOOL>(w));
}
// When wParam is FALSE, lParam points to a single RECT. It lies where rgrc[0] would be, so a
// handler may use rgrc[0] in both cases but the other members only when its first argument is
// TRUE.
template <auto pmf>
LRESULT Msg_nccalcsize(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<BOOL>(w), reinterpret_cast<NCCALCSIZE_PARAMS*>(l));
    return 0;
}
// AfxRunModalWindow's loop sends this message to the owner, with the modal window's handle in
// lParam, when its queue runs empty.
template <auto pmf>
LRESULT Msg_enteridle(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), WndFromHandle(reinterpret_cast<HWND>(l)));
    return 0;
}
template <auto pmf>
LRESULT Msg_mousehover(CCmdTarget* p, WPARAM w, LPARAM l)
{
    (Self<pmf>(p)->*pmf)(static_cast<UINT>(w), PointFromLParam(l));
    return 0;
}

} // namespace afx_detail

// The virtual function finds the map of an object's real class; the static one lets a derived map
// link to this one without an object. Members declared after the macro are private, whatever
// access applied before it.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                               \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
private:

// Opens a function body and an array that END_MESSAGE_MAP closes, so the two must be used as a
// pair. The entries stand inside a member function, which lets them name protected and private
// handlers. The sizeof counts as a use of ThisClass in a map without ON_WM_ entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                                             \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        (void)sizeof(ThisClass);                                                                                       \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The table carries no count, so the all-zero entry is what marks its end. A base class without a
// map of its own resolves to the nearest ancestor that has one. Both statics are built once, so
// the address returned stays the same.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr, nullptr, nullptr                                                                          \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// Commands and their update handlers.
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (id), (id), nullptr, nullptr, &afx_detail::Cmd_v<memberFxn>},
// BOOL handler(UINT nID): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    {WM_COMMAND, CN_COMMAND, (id), (id), nullptr, nullptr, &afx_detail::Cmd_bID<memberFxn>},
// One entry serves the whole range, both ends included: 100 to 103 covers four commands, and the
// handler learns from nID which one was chosen.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {WM_COMMAND, CN_COMMAND, (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_vID<memberFxn>},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                                     \
    {WM_COMMAND, CN_COMMAND, (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_bID<memberFxn>},
// Differs from the ON_COMMAND entry of the same id only in its code and thunk, so both can stand
// in one map.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (id), nullptr, nullptr, &afx_detail::Cmd_UI<memberFxn>},
// The handler gets no id argument, unlike that of ON_COMMAND_RANGE.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_UI<memberFxn>},

// Control notifications sent with WM_COMMAND: void handler().
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                         \
    {WM_COMMAND, static_cast<WORD>(wNotifyCode), (id), (id), nullptr, nullptr, &afx_detail::Cmd_v<memberFxn>},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                           \
    {WM_COMMAND, static_cast<WORD>(wNotifyCode), (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_vID<memberFxn>},
// BN_CLICKED is 0, the same as CN_COMMAND, so this makes the same entry as ON_COMMAND: a button
// and a menu item with one id share a handler.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Comes before the edit control redraws the changed text, EN_CHANGE after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// Sent when the user accepts a choice; CBN_SELCHANGE also comes while the arrow keys move through
// the list.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// A static control sends this only when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// WM_NOTIFY: void handler(NMHDR*, LRESULT*); the range form takes the id
// first; the _EX form answers whether it handled the notification.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                          \
    {WM_NOTIFY, static_cast<WORD>(wNotifyCode), (id), (id), nullptr, nullptr, &afx_detail::Cmd_Notify<memberFxn>},
// Common-control codes are negative, and the cast keeps their low 16 bits: NM_CLICK, -2, is stored
// as 0xFFFE. A code compared with the entry must be cut down the same way.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                            \
    {WM_NOTIFY, static_cast<WORD>(wNotifyCode), (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_NotifyID<memberFxn>},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                                       \
    {WM_NOTIFY, static_cast<WORD>(wNotifyCode), (id), (id), nullptr, nullptr, &afx_detail::Cmd_NotifyEx<memberFxn>},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                                         \
    {WM_NOTIFY, static_cast<WORD>(wNotifyCode), (id), (idLast), nullptr, nullptr, &afx_detail::Cmd_NotifyEx<memberFxn>},

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {(message), 0, 0, 0, nullptr, &afx_detail::Msg_lwl<memberFxn>, nullptr},
// A message registered at run time; nMessageVariable is the UINT that
// RegisterWindowMessage filled.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                             \
    {0xC000, 0, 0, 0, &(nMessageVariable), &afx_detail::Msg_lwl<memberFxn>, nullptr},
// Makes an ordinary message entry, so the handler must return an LRESULT even though a message
// posted to a thread has no sender waiting for it.
#define ON_THREAD_MESSAGE(message, memberFxn) ON_MESSAGE(message, memberFxn)

// Works only between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, where ThisClass is defined. The
// handler's name is fixed and may be found in a base class, but it must not be overloaded, as the
// thunk's type is deduced from it.
#define AFX_ON_WM(message, thunk, fn) {(message), 0, 0, 0, nullptr, &afx_detail::thunk<&ThisClass::fn>, nullptr},

// The usual window messages, unpacked.
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, Msg_create, OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, Msg_v, OnDestroy)
// This is the last message a window receives, after its children are gone, whereas they still
// exist during WM_DESTROY.
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, Msg_v, OnNcDestroy)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, Msg_v, OnClose)
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, Msg_v, OnPaint)
#define ON_WM_NCPAINT() AFX_ON_WM(WM_NCPAINT, Msg_v, OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, Msg_erase, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, Msg_size, OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, Msg_move, OnMove)
#define ON_WM_SIZING() AFX_ON_WM(WM_SIZING, Msg_sizing, OnSizing)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, Msg_timer, OnTimer)
#define ON_WM_HSCROLL() AFX_ON_WM(WM_HSCROLL, Msg_scroll, OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM(WM_VSCROLL, Msg_scroll, OnVScroll)
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, Msg_focus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, Msg_focus, OnKillFocus)
#define ON_WM_SETCURSOR() AFX_ON_WM(WM_SETCURSOR, Msg_setcursor, OnSetCursor)
#define ON_WM_CONTEXTMENU() AFX_ON_WM(WM_CONTEXTMENU, Msg_context, OnContextMenu)
#define ON_WM_ACTIVATE() AFX_ON_WM(WM_ACTIVATE, Msg_activate, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_ON_WM(WM_ACTIVATEAPP, Msg_activateapp, OnActivateApp)
#define ON_WM_MDIACTIVATE() AFX_ON_WM(WM_MDIACTIVATE, Msg_mdiactivate, OnMDIActivate)
#define ON_WM_MOUSEACTIVATE() AFX_ON_WM(WM_MOUSEACTIVATE, Msg_mouseactivate, OnMouseActivate)
#define ON_WM_NCACTIVATE() AFX_ON_WM(WM_NCACTIVATE, Msg_ncactivate, OnNcActivate)
#define ON_WM_NCCALCSIZE() AFX_ON_WM(WM_NCCALCSIZE, Msg_nccalcsize, OnNcCalcSize)
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, Msg_hittest, OnNcHitTest)
#define ON_WM_INITMENUPOPUP() AFX_ON_WM(WM_INITMENUPOPUP, Msg_initmenupopup, OnInitMenuPopup)
#define ON_WM_MENUSELECT() AFX_ON_WM(WM_MENUSELECT, Msg_menuselect, OnMenuSelect)
#define ON_WM_ENTERIDLE() AFX_ON_WM(WM_ENTERIDLE, Msg_enteridle, OnEnterIdle)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, Msg_showwindow, OnShowWindow)
#define ON_WM_SYSCOMMAND() AFX_ON_WM(WM_SYSCOMMAND, Msg_syscommand, OnSysCommand)
// The handler changes the structure in place, and the system reads the limits back from it.
#define ON_WM_GETMINMAXINFO() AFX_ON_WM(WM_GETMINMAXINFO, Msg_ptr, OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() AFX_ON_WM(WM_WINDOWPOSCHANGING, Msg_ptr, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() AFX_ON_WM(WM_WINDOWPOSCHANGED, Msg_ptr, OnWindowPosChanged)
#define ON_WM_HELPINFO() AFX_ON_WM(WM_HELP, Msg_ptr, OnHelpInfo)
#define ON_WM_DROPFILES() AFX_ON_WM(WM_DROPFILES, Msg_dropfiles, OnDropFiles)
#define ON_WM_CANCELMODE() AFX_ON_WM(WM_CANCELMODE, Msg_v, OnCancelMode)
// Also arrives when the window releases the capture itself, so a handler that ends a drag must
// expect it after a normal button release too.
#define ON_WM_CAPTURECHANGED() AFX_ON_WM(WM_CAPTURECHANGED, Msg_lwnd, OnCaptureChanged)
#define ON_WM_QUERYENDSESSION() AFX_ON_WM(WM_QUERYENDSESSION, Msg_b, OnQueryEndSession)
// The argument is zero when the session goes on after all, for instance because a window answered
// FALSE to WM_QUERYENDSESSION.
#define ON_WM_ENDSESSION() AFX_ON_WM(WM_ENDSESSION, Msg_wparam, OnEndSession)
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, Msg_b, OnGetDlgCode)
// Needed beside AFX_ON_WM because this thunk takes a second template argument.
#define AFX_ON_WM_CTLCOLOR(message, nCtlColor)                                                                         \
    {(message), 0, 0, 0, nullptr, &afx_detail::Msg_ctlcolor<&ThisClass::OnCtlColor, (nCtlColor)>, nullptr},
// Makes seven entries that lead to one OnCtlColor. A read-only or disabled edit control sends
// WM_CTLCOLORSTATIC, so it arrives there as CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX)                                                             \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)                                                                 \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)                                                           \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORBTN, CTLCOLOR_BTN)                                                                   \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORDLG, CTLCOLOR_DLG)                                                                   \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR)                                                       \
    AFX_ON_WM_CTLCOLOR(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
#define ON_WM_DRAWITEM() AFX_ON_WM(WM_DRAWITEM, Msg_drawitem, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ON_WM(WM_MEASUREITEM, Msg_measureitem, OnMeasureItem)
#define ON_WM_COPYDATA() AFX_ON_WM(WM_COPYDATA, Msg_copydata, OnCopyData)
#define ON_WM_SETTINGCHANGE() AFX_ON_WM(WM_SETTINGCHANGE, Msg_settingchange, OnSettingChange)
#define ON_WM_SYSCOLORCHANGE() AFX_ON_WM(WM_SYSCOLORCHANGE, Msg_v, OnSysColorChange)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, Msg_wparam, OnEnable)
#define ON_WM_DESTROYCLIPBOARD() AFX_ON_WM(WM_DESTROYCLIPBOARD, Msg_v, OnDestroyClipboard)
// The handler supplies the one format asked for and must not open the clipboard, which the
// requesting program holds open. For WM_RENDERALLFORMATS it has to open the clipboard itself.
#define ON_WM_RENDERFORMAT() AFX_ON_WM(WM_RENDERFORMAT, Msg_wparam, OnRenderFormat)
#define ON_WM_RENDERALLFORMATS() AFX_ON_WM(WM_RENDERALLFORMATS, Msg_v, OnRenderAllFormats)
#define ON_WM_QUERYNEWPALETTE() AFX_ON_WM(WM_QUERYNEWPALETTE, Msg_b, OnQueryNewPalette)
// Shares the focus thunk because wParam is a window here too: the one that changed the palette. A
// handler must leave its own palette alone when that is its own window, or the message would set
// itself off again.
#define ON_WM_PALETTECHANGED() AFX_ON_WM(WM_PALETTECHANGED, Msg_focus, OnPaletteChanged)
// Comes only after a call to TrackMouseEvent, and each request is used up by one message;
// WM_MOUSEHOVER works the same way.
#define ON_WM_MOUSELEAVE() AFX_ON_WM(WM_MOUSELEAVE, Msg_v, OnMouseLeave)
#define ON_WM_MOUSEHOVER() AFX_ON_WM(WM_MOUSEHOVER, Msg_mousehover, OnMouseHover)

// Mouse and keyboard.
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, Msg_mouse, OnMouseMove)
#define ON_WM_MOUSEWHEEL() AFX_ON_WM(WM_MOUSEWHEEL, Msg_wheel, OnMouseWheel)
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, Msg_mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, Msg_mouse, OnLButtonUp)
// Sent only to windows whose class has CS_DBLCLKS, in place of the second button-down message; the
// first click has already reached OnLButtonDown and OnLButtonUp.
#define ON_WM_LBUTTONDBLCLK() AFX_ON_WM(WM_LBUTTONDBLCLK, Msg_mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, Msg_mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, Msg_mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_WM(WM_RBUTTONDBLCLK, Msg_mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ON_WM(WM_MBUTTONDOWN, Msg_mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ON_WM(WM_MBUTTONUP, Msg_mouse, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_ON_WM(WM_MBUTTONDBLCLK, Msg_mouse, OnMButtonDblClk)
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, Msg_key, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, Msg_key, OnKeyUp)
// The first argument is a character code here, not a virtual key. TranslateMessage makes this
// message from the key press, so a key consumed before that call, as in the modal loop, produces
// none.
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, Msg_key, OnChar)
#define ON_WM_DEADCHAR() AFX_ON_WM(WM_DEADCHAR, Msg_key, OnDeadChar)
// Carries keys pressed with Alt, and F10. The default processing turns Alt+F4 into a close
// command, so a handler that keeps the message to itself disables that.
#define ON_WM_SYSKEYDOWN() AFX_ON_WM(WM_SYSKEYDOWN, Msg_key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_ON_WM(WM_SYSKEYUP, Msg_key, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_ON_WM(WM_SYSCHAR, Msg_key, OnSysChar)
#define ON_WM_SYSDEADCHAR() AFX_ON_WM(WM_SYSDEADCHAR, Msg_key, OnSysDeadChar)

// The events of the messages a viewport offers to listeners, one class per
// kind of message, and the command-handler query. Each answers
// QueryInterface for IWindowEvent, IWindowMessageEvent (the query: not) and
// its own interface.
#pragma once

#include "editing/WindowEvent.h"

// A kind's event: the message event with the query of its own interface.
template <class TInterface, const GUID* TIid>
class CMessageEventT : public CWindowEventT<TInterface> {
public:
    CMessageEventT(UINT message, WPARAM wParam, LPARAM lParam) : CWindowEventT<TInterface>(message, wParam, lParam) {}
    bool QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == *TIid) {
            *ppOut = static_cast<TInterface*>(this);
            // The reference count is left alone on this path, so the pointer handed out lasts only
            // as long as a reference someone already holds.
            return true;
        }
        return this->QueryMessageInterface(iid, ppOut);
    }
};

// Built from an id and a code, not from a raw message as CKeyEvent is: id 0x0123 with code 1 makes
// wParam 0x00010123. The two share wParam, with 16 bits each.
class CCommandEvent : public CMessageEventT<ICommandEvent, &IID_ICommandEvent> {
public:
    // The event of a command: wParam = code << 16 | id, lParam 0.
    CCommandEvent(UINT nId, int nCode);
    UINT GetId() override;
    int GetNotifyCode() override;
    LPARAM GetControl() override;
    void SetId(UINT nId) override;
    void SetNotifyCode(int nCode) override;
    void SetControl(LPARAM hControl) override;
    bool Dispatch(IEventListener* pListener) override;
};

// Win32 packs a keystroke into lParam: repeat count in bits 0 to 15, scan code in 16 to 23, then
// flags for an extended key (24), Alt (29), key down before (30) and release (31). So 0xC01E0001
// is the release of scan code 0x1E with repeat count 1.
class CKeyEvent : public CMessageEventT<IKeyEvent, &IID_IKeyEvent> {
public:
    using CMessageEventT::CMessageEventT;
    UINT GetKeyCode() override;
    UINT GetRepeatCount() override;
    UINT GetKeyFlags() override;
    UINT GetScanCode() override;
    BOOL IsExtendedKey() override;
    BOOL IsAltDown() override;
    BOOL WasKeyDown() override;
    BOOL IsKeyRelease() override;
    bool Dispatch(IEventListener* pListener) override;
};

// In mouse messages lParam holds x in the low word and y in the high word, both signed: 0x0014FFF6
// is (-10, 20). Points left of or above the client area do occur while the mouse is captured, so
// the words need sign extension.
class CMouseEvent : public CMessageEventT<IMouseEvent, &IID_IMouseEvent> {
public:
    using CMessageEventT::CMessageEventT;
    void GetPoint(POINT* pOut) override;
    void SetPoint(const POINT* pPoint) override;
    BOOL TestKeys(UINT nMask) override;
    bool Dispatch(IEventListener* pListener) override;
};

// WM_SETCURSOR carries the window in wParam and two words in lParam: 0x02000001 is hit test
// HTCLIENT (1) with WM_MOUSEMOVE (0x0200).
class CSetCursorEvent : public CMessageEventT<ISetCursorEvent, &IID_ISetCursorEvent> {
public:
    using CMessageEventT::CMessageEventT;
    HWND GetWindow() override;
    UINT GetHitTest() override;
    UINT GetMouseMessage() override;
    bool Dispatch(IEventListener* pListener) override;
};

// The thumb position of a scroll message has meaning only with SB_THUMBPOSITION and SB_THUMBTRACK,
// and has just 16 bits there; the bar handle is null when the window's own scroll bar sent the
// message.
class CScrollEvent : public CMessageEventT<IScrollEvent, &IID_IScrollEvent> {
public:
    using CMessageEventT::CMessageEventT;
    UINT GetScrollCode() override;
    UINT GetThumbPosition() override;
    HWND GetScrollBar() override;
    bool Dispatch(IEventListener* pListener) override;
};

class CCreateEvent : public CMessageEventT<ICreateEvent, &IID_ICreateEvent> {
public:
    using CMessageEventT::CMessageEventT;
    CREATESTRUCTA* GetCreateStruct() override;
    bool Dispatch(IEventListener* pListener) override;
};

class CSizeEvent : public CMessageEventT<ISizeEvent, &IID_ISizeEvent> {
public:
    using CMessageEventT::CMessageEventT;
    UINT GetSizeType() override;
    int GetWidth() override;
    int GetHeight() override;
    bool Dispatch(IEventListener* pListener) override;
};

class CPaintEvent : public CMessageEventT<IPaintEvent, &IID_IPaintEvent> {
public:
    using CMessageEventT::CMessageEventT;
    HDC GetDC() override;
    bool Dispatch(IEventListener* pListener) override;
};

class CEraseBkgndEvent : public CMessageEventT<IEraseBkgndEvent, &IID_IEraseBkgndEvent> {
public:
    using CMessageEventT::CMessageEventT;
    HDC GetDC() override;
    bool Dispatch(IEventListener* pListener) override;
};

class CTimerEvent : public CMessageEventT<ITimerEvent, &IID_ITimerEvent> {
public:
    using CMessageEventT::CMessageEventT;
    UINT_PTR GetTimerId() override;
    bool Dispatch(IEventListener* pListener) override;
};

// WM_DESTROY carries nothing: every getter but GetMessage answers 0 and the
// setters change nothing.
class CDestroyEvent : public CWindowEventT<IWindowMessageEvent> {
public:
    CDestroyEvent() : CWindowEventT(WM_DESTROY, 0, 0) {}
    bool QueryInterface(const GUID& iid, void** ppOut) override { return QueryMessageInterface(iid, ppOut); }
    void SetWParam(WPARAM) override {}
    void SetLParam(LPARAM) override {}
    void SetResult(LRESULT) override {}
    bool Dispatch(IEventListener* pListener) override;
};

// No window message stands behind this query, so it keeps its own reference count instead of
// deriving from CWindowEventT. The count starts at 1, the creator's reference.
class CCommandQueryEvent : public ICommandQueryEvent {
public:
    explicit CCommandQueryEvent(UINT nId) : m_nId(nId) {}
    CCommandQueryEvent(const CCommandQueryEvent&) = delete;
    CCommandQueryEvent& operator=(const CCommandQueryEvent&) = delete;

    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override { return ++m_nRefs; }
    LONG Release() override;
    bool Dispatch(IEventListener* pListener) override;
    UINT GetId() override { return m_nId; }
    void SetId(UINT nId) override { m_nId = nId; }

private:
    // Private, so that the event can be neither put on the stack nor deleted from outside: it ends
    // through its own members.
    ~CCommandQueryEvent() override = default;

    LONG m_nRefs = 1;
    UINT m_nId;
};

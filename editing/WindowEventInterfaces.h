// The events a viewport makes of window messages and commands. An event is
// counted: it is created with a count of 1 and frees itself when the count
// reaches 0. Dispatch offers it to one listener, which the event calls back
// through the one listener operation that fits its message.
#pragma once

#include <windows.h>

#include "model/EngineObject.h"

class IEventListener;

class IWindowEvent : public IEngineObject {
public:
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;
    // True when the listener consumed the event.
    virtual bool Dispatch(IEventListener* pListener) = 0;

protected:
    virtual ~IWindowEvent() = default;
};

class IWindowMessageEvent : public IWindowEvent {
public:
    virtual UINT GetMessage() = 0;
    virtual WPARAM GetWParam() = 0;
    virtual void SetWParam(WPARAM wParam) = 0;
    virtual LPARAM GetLParam() = 0;
    virtual void SetLParam(LPARAM lParam) = 0;
    virtual LRESULT GetResult() = 0;
    virtual void SetResult(LRESULT lResult) = 0;
};

class ICommandEvent : public IWindowMessageEvent {
public:
    virtual UINT GetId() = 0;
    // The high word of wParam, read as a signed 16-bit value.
    virtual int GetNotifyCode() = 0;
    virtual LPARAM GetControl() = 0;
    virtual void SetId(UINT nId) = 0;
    virtual void SetNotifyCode(int nCode) = 0;
    virtual void SetControl(LPARAM hControl) = 0;
};

class IKeyEvent : public IWindowMessageEvent {
public:
    virtual UINT GetKeyCode() = 0;
    virtual UINT GetRepeatCount() = 0;
    virtual UINT GetKeyFlags() = 0;
    virtual UINT GetScanCode() = 0;
    virtual BOOL IsExtendedKey() = 0;
    virtual BOOL IsAltDown() = 0;
    virtual BOOL WasKeyDown() = 0;
    virtual BOOL IsKeyRelease() = 0;
};

class IMouseEvent : public IWindowMessageEvent {
public:
    // Both coordinates read as unsigned 16-bit values, as the message
    // carries them.
    virtual void GetPoint(POINT* pOut) = 0;
    virtual void SetPoint(const POINT* pPoint) = 0;
    virtual BOOL TestKeys(UINT nMask) = 0;
};

class ISetCursorEvent : public IWindowMessageEvent {
public:
    virtual HWND GetWindow() = 0;
    virtual UINT GetHitTest() = 0;
    virtual UINT GetMouseMessage() = 0;
};

class IScrollEvent : public IWindowMessageEvent {
public:
    virtual UINT GetScrollCode() = 0;
    virtual UINT GetThumbPosition() = 0;
    virtual HWND GetScrollBar() = 0;
};

class ICreateEvent : public IWindowMessageEvent {
public:
    virtual CREATESTRUCTA* GetCreateStruct() = 0;
};

class ISizeEvent : public IWindowMessageEvent {
public:
    virtual UINT GetSizeType() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
};

class IPaintEvent : public IWindowMessageEvent {
public:
    virtual HDC GetDC() = 0;
};

class IEraseBkgndEvent : public IWindowMessageEvent {
public:
    virtual HDC GetDC() = 0;
};

class ITimerEvent : public IWindowMessageEvent {
public:
    virtual UINT_PTR GetTimerId() = 0;
};

// The framework's question whether a command has a handler.
class ICommandQueryEvent : public IWindowEvent {
public:
    virtual UINT GetId() = 0;
    virtual void SetId(UINT nId) = 0;
};

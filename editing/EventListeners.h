// The listeners of a viewport's window events. A listener answers
// QueryInterface for IID_IEventListener and for the ids of the listener
// interfaces it implements; its HandleEvent hands itself back to the event
// (event->Dispatch(this)), so that the event picks the operation. Every
// operation answers true when it consumed the event.
#pragma once

#include <windows.h>

#include "model/EngineObject.h"

class IWindowEvent;

class IEventListener : public IEngineObject {
public:
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;
    virtual bool HandleEvent(IWindowEvent* pEvent) = 0;

protected:
    ~IEventListener() = default;
};

class ICommandListener : public IEventListener {
public:
    virtual bool OnCommandQuery(UINT nId) = 0;
    virtual bool OnCommand(UINT nId, int nNotifyCode) = 0;
};

class IKeyListener : public IEventListener {
public:
    virtual bool OnKeyDown(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnKeyUp(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnChar(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnDeadChar(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnSysKeyDown(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnSysKeyUp(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnSysChar(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
    virtual bool OnSysDeadChar(UINT nKeyCode, UINT nRepeatCount, UINT nKeyFlags) = 0;
};

// Points are device pixels of the host window.
class IMouseListener : public IEventListener {
public:
    virtual bool OnLButtonDown(UINT nKeys, int x, int y) = 0;
    virtual bool OnLButtonUp(UINT nKeys, int x, int y) = 0;
    virtual bool OnLButtonDblClk(UINT nKeys, int x, int y) = 0;
    virtual bool OnRButtonDown(UINT nKeys, int x, int y) = 0;
    virtual bool OnRButtonUp(UINT nKeys, int x, int y) = 0;
    virtual bool OnRButtonDblClk(UINT nKeys, int x, int y) = 0;
    virtual bool OnMouseMove(UINT nKeys, int x, int y) = 0;
    virtual bool OnSetCursor(HWND hWnd, UINT nHitTest, UINT nMouseMessage) = 0;
};

class IScrollListener : public IEventListener {
public:
    virtual bool OnHScroll(UINT nScrollCode, UINT nThumbPosition, HWND hScrollBar) = 0;
    virtual bool OnVScroll(UINT nScrollCode, UINT nThumbPosition, HWND hScrollBar) = 0;
};

class IWindowListener : public IEventListener {
public:
    virtual bool OnCreate(CREATESTRUCTA* pCreate) = 0;
    virtual bool OnDestroy() = 0;
    // No event calls OnMove, OnActivate or OnClose; they are there for a
    // listener that a window forwards these messages to by hand.
    virtual bool OnMove(int x, int y) = 0;
    virtual bool OnSize(UINT nType, int cx, int cy) = 0;
    virtual bool OnEraseBkgnd(HDC hDC) = 0;
    virtual bool OnPaint(HDC hDC) = 0;
    virtual bool OnActivate(UINT nState) = 0;
    virtual bool OnClose() = 0;
    virtual bool OnTimer(UINT_PTR nId) = 0;
};

// CWindowEventFactory: makes the event of a window message or a command. The
// program has one, made on first use (CViewportBase::GetEventFactory).
#pragma once

#include "editing/WindowEventInterfaces.h"

class CWindowEventFactory {
public:
    CWindowEventFactory() = default;
    virtual ~CWindowEventFactory() = default;

    // Every message and every command is accepted.
    virtual bool Accept(UINT message, WPARAM wParam, LPARAM lParam);
    // A new event (count 1) of the message's kind; NULL for a message no
    // event is made of (middle button, wheel, ...) and when memory runs out.
    virtual IWindowEvent* CreateEvent(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool AcceptCommand(UINT nId, int nCode);
    virtual IWindowEvent* CreateCommandEvent(UINT nId, int nCode);
    virtual IWindowEvent* CreateCommandQueryEvent(UINT nId);

    // The process-wide factory, made on first use.
    static CWindowEventFactory* GetInstance();
};

/*
 * Turns a window message or command into a new event object of the matching kind, whose single
 * reference belongs to the caller. Key and mouse messages are recognised by id range, the others
 * one by one in a switch. NULL means that no event exists for the message.
 */
#include "editing/WindowEventFactory.h"

#include <new>

#include "editing/WindowEvents.h"

bool CWindowEventFactory::Accept(UINT, WPARAM, LPARAM) { return true; }

IWindowEvent* CWindowEventFactory::CreateEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Accept(message, wParam, lParam))
        return nullptr;
    // An event that cannot be made lets the message go on as if no listener
    // had taken it.
    if (message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR)
        return new (std::nothrow) CKeyEvent(message, wParam, lParam);
    // The range 0x0200 to 0x0206 holds movement and the left and right buttons; the middle button
    // starts at 0x0207 and so ends in the default branch.
    if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK)
        return new (std::nothrow) CMouseEvent(message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return new (std::nothrow) CCreateEvent(message, wParam, lParam);
    case WM_DESTROY:
        return new (std::nothrow) CDestroyEvent();
    case WM_SIZE:
        return new (std::nothrow) CSizeEvent(message, wParam, lParam);
    case WM_PAINT:
        return new (std::nothrow) CPaintEvent(message, wParam, lParam);
    case WM_ERASEBKGND:
        return new (std::nothrow) CEraseBkgndEvent(message, wParam, lParam);
    case WM_SETCURSOR:
        return new (std::nothrow) CSetCursorEvent(message, wParam, lParam);
    // The low word is the command id and the high word a signed code: 0xFFFF0064 gives id 100 and
    // code -1.
    case WM_COMMAND:
        // The control handle is not carried.
        return new (std::nothrow) CCommandEvent(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    case WM_TIMER:
        return new (std::nothrow) CTimerEvent(message, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return new (std::nothrow) CScrollEvent(message, wParam, lParam);
    default:
        return nullptr;
    }
}

bool CWindowEventFactory::AcceptCommand(UINT, int) { return true; }

IWindowEvent* CWindowEventFactory::CreateCommandEvent(UINT nId, int nCode)
{
    if (!AcceptCommand(nId, nCode))
        return nullptr;
    return new (std::nothrow) CCommandEvent(nId, nCode);
}

IWindowEvent* CWindowEventFactory::CreateCommandQueryEvent(UINT nId)
{
    // A query does not pass through AcceptCommand, so an override of that filter leaves queries
    // unaffected.
    return new (std::nothrow) CCommandQueryEvent(nId);
}

CWindowEventFactory* CWindowEventFactory::GetInstance()
{
    static CWindowEventFactory factory;
    return &factory;
}

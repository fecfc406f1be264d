// IWindowEventSource: a list of event listeners that events are offered to.
// A viewport answers it for itself; every viewport controller has one more.
// AddRef and Release answer 1: a list lives as long as its owner.
#pragma once

#include <windows.h>

class IEventListener;
class IWindowEvent;

class IWindowEventSource {
public:
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;
    // True when a listener consumed the event.
    virtual bool Dispatch(IWindowEvent* pEvent) = 0;
    virtual bool Advise(IEventListener* pListener) = 0;
    virtual bool Unadvise(IEventListener* pListener) = 0;
    virtual ~IWindowEventSource() = default;
};

// What the owner of a connection's far end hears when something happens at
// the near end: the connection record hands its queued events to it. Symbols
// implement it; the counting pair comes first in its table.
#pragma once

#include "model/EngineObject.h"
#include "model/RefCount.h"

class CConnection;

class IConnectionListener : public IRefCount {
public:
    // An event (a counted connection end) for every own connection that has
    // its port at either end; answers the last reaction's result.
    virtual bool OnConnectionEvent(IEngineObject* pEvent) = 0;
    // The far end of the connection moved, or its symbol left the diagram.
    virtual LONG OnEndMoved(CConnection* pConnection) = 0;
    virtual LONG OnEndDetached(CConnection* pConnection) = 0;

protected:
    ~IConnectionListener() = default;
};

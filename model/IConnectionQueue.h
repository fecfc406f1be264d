// The event queue of a connection record: at most four pending events in
// ascending priority, each holding one reference on its event. The counting
// pair is part of the interface itself and works on the record's one count.
#pragma once

#include "model/EngineObject.h"

class IConnection;

class IConnectionQueue : public IEngineObject {
public:
    virtual LONG AddRef() = 0;
    virtual LONG Release() = 0;
    // Queues a counted event (an interface with its IRefCount beside it).
    // False for a null event; a full queue first drops its lowest priority
    // value. Equal priorities keep their order of arrival.
    virtual bool InsertEntry(IEngineObject* pEvent, DWORD nPriority) = 0;
    // Takes out the first event and hands it to the receiver's Forward; false
    // when the queue is empty.
    virtual bool PopEntry(IConnection* pReceiver) = 0;
    virtual void ClearEntries() = 0;

protected:
    ~IConnectionQueue() = default;
};

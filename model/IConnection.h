// The connection interface of a connection record: the sink to which the
// record's queue hands the events it takes out.
#pragma once

#include "model/EngineObject.h"

class IConnection : public IEngineObject {
public:
    // Delivers an event (a counted connection end naming the port where
    // something happened) towards the far end; answers the receiver's answer,
    // 0 when nobody receives it.
    virtual LONG Forward(IEngineObject* pEvent) = 0;

protected:
    ~IConnection() = default;
};

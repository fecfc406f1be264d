// Turns component ids into the symbol and connector interfaces of the
// components that carry them. A diagram answers it to its own interface id.
#pragma once

#include "model/EngineObject.h"
#include "model/RefCount.h"

class IConnector;
class ISymbol;

class IIdResolver : public IEngineObject {
public:
    // The diagram's own component id.
    virtual int GetId() = 0;
    // The interface with one reference added for the caller, or null when no
    // component has the id or it does not answer the interface.
    virtual ISymbol* FindSymbolById(int nId) = 0;
    virtual IConnector* FindConnectorById(int nId) = 0;

protected:
    ~IIdResolver() = default;
};

// What other code asks of a connector: the symbols that its two ends are
// attached to. Connectors answer it beside their symbol interface; the
// counting pair stands beside it in the object (an implementation derives
// from TInterfacePair<IConnector>), so that holders can count it.
#pragma once

#include "model/EngineObject.h"
#include "model/RefCount.h"

class CComponent;
class ISymbol;

class IConnector : public IEngineObject {
public:
    // The connector's component id.
    virtual int GetId() = 0;
    // The symbol interface of the source and then the target component, each
    // stored with a reference when it exists and the argument is not null;
    // answers how many exist (0, 1 or 2).
    virtual int GetEnds(ISymbol** ppSource, ISymbol** ppTarget) = 0;
    // Each with a reference, or null.
    virtual ISymbol* GetSource() = 0;
    virtual ISymbol* GetTarget() = 0;
    // The table's reserved entry, 0 in every connector (named apart from the
    // graphic interface's Reserved, which a connector answers as well).
    virtual int ReservedSlot() = 0;

protected:
    ~IConnector() = default;
};

// The component's connector interface, or null for a null component or one
// that is no connector. No reference is added.
IConnector* QueryConnectorInterface(CComponent* pComponent);

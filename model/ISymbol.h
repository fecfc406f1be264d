// What other code asks of a symbol about its neighbourhood: the connectors
// attached to it, which of them leave or enter it, the symbols at their far
// ends and everything reachable through them. Symbols are compared by id.
// Every interface answered is the caller's to release; the counting pair
// stands beside the interface in the object.
#pragma once

#include "model/EngineObject.h"
#include "model/ICollector.h"
#include "model/RefCount.h"

class IConnector;

class ISymbol : public IEngineObject {
public:
    // The symbol's component id.
    virtual int GetId() = 0;
    // The connector at the far end of the first connection whose far symbol
    // has the id, with a reference; null when that symbol is no connector.
    virtual IConnector* FindConnectedConnector(int nId) = 0;
    // Connections whose far symbol is a connector.
    virtual int GetConnectorCount() = 0;
    // Attached connectors whose source, or target, is this symbol.
    virtual int GetOutgoingCount() = 0;
    virtual int GetIncomingCount() = 0;
    // Each adds the attached connectors of its kind; answers how many.
    virtual int EnumConnectors(ICollector<IConnector>* pCollector) = 0;
    virtual int EnumOutgoing(ICollector<IConnector>* pCollector) = 0;
    virtual int EnumIncoming(ICollector<IConnector>* pCollector) = 0;
    // The end of the connector that is not this symbol, with a reference;
    // null when neither end is this symbol.
    virtual ISymbol* GetOtherSymbol(IConnector* pConnector) = 0;
    // The symbols across the attached, outgoing or incoming connectors.
    virtual int EnumNeighbours(ICollector<ISymbol>* pCollector) = 0;
    virtual int EnumSuccessors(ICollector<ISymbol>* pCollector) = 0;
    virtual int EnumPredecessors(ICollector<ISymbol>* pCollector) = 0;
    // Every symbol reachable that the collector does not hold yet is added
    // and asked in turn; answers how many were added at this level.
    virtual int CollectReachable(ICollector<ISymbol>* pCollector) = 0;
    virtual int CollectDownstream(ICollector<ISymbol>* pCollector) = 0;
    virtual int CollectUpstream(ICollector<ISymbol>* pCollector) = 0;

protected:
    ~ISymbol() = default;
};

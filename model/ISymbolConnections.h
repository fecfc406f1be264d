// What a move's map of handled connections needs of a symbol, which lives in
// the shapes library above this one: its connections, nested ones included,
// which end of a record is its own, and the delivery of the events that its
// move queued, which the tracker set asks for after a drag step.
#pragma once

#include "model/ObjectList.h"

class CConnection;
class CPointerMap;
class ISnapPoint;

class ISymbolConnections {
public:
    // Appends the own connections in list order, then those of the nested
    // symbols in child order.
    virtual void CollectSymbolConnections(CObjectList<CConnection*>* pList) = 0;
    // The end whose owner is the symbol or one of its descendants, or null.
    virtual ISnapPoint* GetOwnConnectionEnd(CConnection* pConnection) = 0;
    // Delivers the queued connection events across the connection graph, so
    // that what follows the symbol's ends moves too; the map names the
    // connections whose both ends already moved.
    virtual void PropagateConnectionEvents(CPointerMap* pMap) = 0;

protected:
    ~ISymbolConnections() = default;
};

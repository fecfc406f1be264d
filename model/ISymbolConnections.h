// What a move's map of handled connections needs of a symbol, which lives in
// the shapes library above this one: its connections, nested ones included,
// and which end of a record is its own.
#pragma once

#include "model/ObjectList.h"

class CConnection;
class ISnapPoint;

class ISymbolConnections {
public:
    // Appends the own connections in list order, then those of the nested
    // symbols in child order.
    virtual void CollectSymbolConnections(CObjectList<CConnection*>* pList) = 0;
    // The end whose owner is the symbol or one of its descendants, or null.
    virtual ISnapPoint* GetOwnConnectionEnd(CConnection* pConnection) = 0;

protected:
    ~ISymbolConnections() = default;
};

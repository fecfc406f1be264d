// CPointerMap: the connections that a move has already dealt with, each
// mapped to the end that moves, or to null when both of its ends move. It
// holds one reference on every connection entered; when it goes, the events
// queued on connections whose both ends moved are dropped, since nobody
// needs to follow them.
#pragma once

#include "framework/MapPtrToPtr.h"
#include "model/ObjectList.h"

class CConnection;
class ISnapPoint;
class ISymbolConnections;

typedef CObjectList<ISnapPoint*> CSnapPointList;

class CPointerMap {
public:
    CPointerMap();
    CPointerMap(const CPointerMap&) = delete;
    CPointerMap& operator=(const CPointerMap&) = delete;
    ~CPointerMap();

    // A new connection is entered with a reference, mapped to the end; one
    // entered before with another end is mapped to null.
    void SetMapping(CConnection* pConnection, ISnapPoint* pEnd);
    // Enters every connection of a moving symbol (nested ones included) that
    // has both ends, mapped to the symbol's own end; a connection reached from
    // the symbols at both of its ends ends up mapped to null.
    void AddSymbolConnections(ISymbolConnections* pSymbol);
    // True when the connection is entered and mapped to null or to that end.
    BOOL IsMapped(CConnection* pConnection, ISnapPoint* pEnd) const;
    // Whether the connection is entered, and to which end (null: both).
    BOOL Lookup(CConnection* pConnection, ISnapPoint*& rEnd) const;
    // Appends the mapped end of every entry, or both ends of an entry mapped
    // to null.
    void ListEnds(CSnapPointList* pList) const;
    int GetCount() const { return m_map.GetCount(); }

private:
    void GrowForOneMore();

    CMapPtrToPtr m_map;
};

/*
 * Records which end of each connection moves, using a null value for both ends. SetMapping is the
 * one way in and takes the reference that the destructor gives back, so an entry holds exactly one
 * however often it is mapped. AddSymbolConnections feeds it from whole symbols, and the lookups
 * and ListEnds read the null value back as both ends.
 */
#include "model/PointerMap.h"

#include <utility>
#include <vector>

#include "model/Connection.h"
#include "model/ISnapPoint.h"
#include "model/ISymbolConnections.h"

CPointerMap::CPointerMap() : m_map(10) {}

CPointerMap::~CPointerMap()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos) {
        void* pKey;
        void* pValue;
        m_map.GetNextAssoc(pos, pKey, pValue);
        CConnection* pConnection = static_cast<CConnection*>(pKey);
        // The entries are cleared before Release, which may give up the last reference to the
        // connection.
        if (!pValue)
            pConnection->ClearEntries();
        pConnection->Release();
    }
}

void CPointerMap::SetMapping(CConnection* pConnection, ISnapPoint* pEnd)
{
    if (!pConnection)
        return;
    void* pMapped;
    if (!m_map.Lookup(pConnection, pMapped)) {
        GrowForOneMore();
        // Counted once it is in the map, whose destructor releases it.
        m_map.SetAt(pConnection, pEnd);
        pConnection->AddRef();
    } else if (pMapped != pEnd) {
        // Null is final: a connection entered with end A and then with B becomes null, and a later
        // A differs from null and stores null again. The entry already has its reference, so none
        // is added.
        m_map.SetAt(pConnection, nullptr);
    }
}

void CPointerMap::GrowForOneMore()
{
    // A move of many symbols enters thousands of connections: the table
    // grows with them, so that each lookup stays short. The references
    // stay with the entries as they are filed again.
    const UINT nBuckets = m_map.GetHashTableSize();
    // With 17 buckets the table is left alone up to 33 entries; at 34, before the next one goes
    // in, it is rebuilt with 69.
    if (static_cast<UINT>(m_map.GetCount()) < 2 * nBuckets)
        return;
    std::vector<std::pair<void*, void*>> entries;
    entries.reserve(static_cast<size_t>(m_map.GetCount()));
    for (POSITION pos = m_map.GetStartPosition(); pos;) {
        void* pKey;
        void* pValue;
        m_map.GetNextAssoc(pos, pKey, pValue);
        entries.emplace_back(pKey, pValue);
    }
    // The table has to be empty when its size is set, so the entries wait in the vector meanwhile.
    m_map.RemoveAll();
    m_map.InitHashTable(4 * nBuckets + 1);
    for (const auto& entry : entries)
        m_map.SetAt(entry.first, entry.second);
}

void CPointerMap::AddSymbolConnections(ISymbolConnections* pSymbol)
{
    if (!pSymbol)
        return;
    CObjectList<CConnection*> connections;
    pSymbol->CollectSymbolConnections(&connections);
    for (int i = 0; i < connections.GetSize(); ++i) {
        CConnection* pConnection = connections[i];
        if (!pConnection || !pConnection->GetEndA() || !pConnection->GetEndB())
            continue;
        // A connection for which the symbol names no end is passed over, since entering null would
        // claim that both of its ends move.
        if (ISnapPoint* pOwn = pSymbol->GetOwnConnectionEnd(pConnection))
            SetMapping(pConnection, pOwn);
    }
}

BOOL CPointerMap::Lookup(CConnection* pConnection, ISnapPoint*& rEnd) const
{
    void* pMapped = nullptr;
    // The end is null both for an unknown connection and for one with both ends moving; only the
    // return value tells them apart.
    rEnd = nullptr;
    if (!pConnection || !m_map.Lookup(pConnection, pMapped))
        return FALSE;
    rEnd = static_cast<ISnapPoint*>(pMapped);
    return TRUE;
}

BOOL CPointerMap::IsMapped(CConnection* pConnection, ISnapPoint* pEnd) const
{
    ISnapPoint* pMapped;
    if (!Lookup(pConnection, pMapped))
        return FALSE;
    // A null mapping matches whichever end is asked for, even one that does not belong to the
    // connection.
    return !pMapped || pMapped == pEnd;
}

void CPointerMap::ListEnds(CSnapPointList* pList) const
{
    if (!pList)
        return;
    POSITION pos = m_map.GetStartPosition();
    while (pos) {
        void* pKey;
        void* pValue;
        m_map.GetNextAssoc(pos, pKey, pValue);
        // One entry with an end and one mapped to null therefore give up to three ends.
        if (pValue) {
            pList->Add(static_cast<ISnapPoint*>(pValue));
            continue;
        }
        // Both ends move; an end that was let go has nothing to list.
        CConnection* pConnection = static_cast<CConnection*>(pKey);
        if (ISnapPoint* pEnd = pConnection->GetEndA())
            pList->Add(pEnd);
        if (ISnapPoint* pEnd = pConnection->GetEndB())
            pList->Add(pEnd);
    }
}

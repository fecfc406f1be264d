// The symbol's neighbourhood as other code asks for it through ISymbol: the
// connectors at the far ends of its connections (nested symbols' included,
// in the order of CollectConnectionsDeep), and the symbols across them.
#include "model/Connection.h"
#include "model/IConnector.h"
#include "model/InterfaceList.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// A reference this code obtained, given back when the holder goes.
template <class TInterface>
class CHeldInterface {
public:
    // Takes over a reference that has already been counted: nothing is added here, yet the
    // destructor gives one back.
    explicit CHeldInterface(TInterface* pInterface = nullptr) : m_p(pInterface) {}
    // Two holders of one pointer would release the same reference twice.
    CHeldInterface(const CHeldInterface&) = delete;
    CHeldInterface& operator=(const CHeldInterface&) = delete;
    ~CHeldInterface() { ReleaseInterface(m_p); }
    TInterface* Get() const { return m_p; }
    // Writing through this replaces the pointer without releasing it, so use it only on an empty
    // holder.
    TInterface** Out() { return &m_p; }

private:
    TInterface* m_p;
};

} // namespace

// Yields one entry per connection without removing duplicates: a connector joined to this symbol
// by two connections is added and counted twice. A null collector only counts.
int CSymbolComponent::EnumConnectorsAt(ConnectorSide side, ICollector<IConnector>* pCollector)
{
    CConnectionList deep;
    CollectConnectionsDeep(&deep);
    const int nOwnId = GetId();
    int nCount = 0;
    for (int i = 0; i < deep.GetSize(); ++i) {
        CSnapPoint* pOther = GetOtherEnd(deep[i]);
        IConnector* pFound = QueryConnectorInterface(pOther ? pOther->GetOwner() : nullptr);
        if (!pFound)
            continue;
        // Balances the release made when the holder goes.
        AddRefInterface(pFound);
        const CHeldInterface<IConnector> connector(pFound);
        if (side != ConnectorSide::Any) {
            const CHeldInterface<ISymbol> end(side == ConnectorSide::Source ? pFound->GetSource()
                                                                            : pFound->GetTarget());
            // Ends are matched by id, not by pointer. A connector reached through a nested
            // symbol's connection passes for Source or Target only if its end reports this
            // symbol's own id; Any skips the test.
            if (!end.Get() || end.Get()->GetId() != nOwnId)
                continue;
        }
        if (pCollector)
            pCollector->Add(pFound);
        ++nCount;
    }
    return nCount;
}

// Counts connectors that have a symbol across, not distinct symbols: two connectors to the same
// neighbour give 2.
int CSymbolComponent::EnumSymbolsAcross(ConnectorSide side, ICollector<ISymbol>* pCollector)
{
    CInterfaceList<IConnector> connectors;
    EnumConnectorsAt(side, &connectors);
    int nCount = 0;
    for (int i = 0; i < connectors.GetSize(); ++i) {
        const CHeldInterface<ISymbol> other(GetOtherSymbol(connectors.GetAt(i)));
        if (!other.Get())
            continue;
        if (pCollector)
            pCollector->Add(other.Get());
        ++nCount;
    }
    return nCount;
}

// Walks depth first, with the collector as both result and visited set. The return value counts
// only the symbols added by this call, not by the nested ones: for A to B to C, CollectDownstream
// on A fills in B and C but returns 1. The starting symbol is not entered beforehand, so a cycle
// back to it adds it too.
int CSymbolComponent::CollectAcross(ConnectorSide side, ICollector<ISymbol>* pCollector)
{
    // Without a collector nothing would record the visited symbols, and a cycle would recurse
    // without end.
    if (!pCollector)
        return 0;
    CInterfaceList<IConnector> connectors;
    EnumConnectorsAt(side, &connectors);
    int nAdded = 0;
    for (int i = 0; i < connectors.GetSize(); ++i) {
        const CHeldInterface<ISymbol> other(GetOtherSymbol(connectors.GetAt(i)));
        ISymbol* pOther = other.Get();
        if (!pOther || pCollector->Contains(pOther))
            continue;
        // Must come before the recursion, so that a cycle leading back here finds the symbol
        // listed and stops.
        pCollector->Add(pOther);
        ++nAdded;
        if (side == ConnectorSide::Source)
            pOther->CollectDownstream(pCollector);
        else if (side == ConnectorSide::Target)
            pOther->CollectUpstream(pCollector);
        else
            pOther->CollectReachable(pCollector);
    }
    return nAdded;
}

// The first far owner with the id decides: if it gives no connector interface, the answer is null
// and later connections are not tried. The caller must release the result.
IConnector* CSymbolComponent::FindConnectedConnector(int nId)
{
    CConnectionList deep;
    CollectConnectionsDeep(&deep);
    for (int i = 0; i < deep.GetSize(); ++i) {
        CSnapPoint* pOther = GetOtherEnd(deep[i]);
        CComponent* pFar = pOther ? pOther->GetOwner() : nullptr;
        if (!pFar || pFar->GetId() != nId)
            continue;
        IConnector* pConnector = QueryConnectorInterface(pFar);
        AddRefInterface(pConnector);
        return pConnector;
    }
    return nullptr;
}

int CSymbolComponent::GetConnectorCount() { return EnumConnectorsAt(ConnectorSide::Any, nullptr); }
int CSymbolComponent::GetOutgoingCount() { return EnumConnectorsAt(ConnectorSide::Source, nullptr); }
int CSymbolComponent::GetIncomingCount() { return EnumConnectorsAt(ConnectorSide::Target, nullptr); }

int CSymbolComponent::EnumConnectors(ICollector<IConnector>* pCollector)
{
    return EnumConnectorsAt(ConnectorSide::Any, pCollector);
}

int CSymbolComponent::EnumOutgoing(ICollector<IConnector>* pCollector)
{
    return EnumConnectorsAt(ConnectorSide::Source, pCollector);
}

int CSymbolComponent::EnumIncoming(ICollector<IConnector>* pCollector)
{
    return EnumConnectorsAt(ConnectorSide::Target, pCollector);
}

// The source end is tested first, so a connector with both ends on this symbol answers the symbol
// itself. Null when neither end has this id or the opposite end is empty.
ISymbol* CSymbolComponent::GetOtherSymbol(IConnector* pConnector)
{
    if (!pConnector)
        return nullptr;
    CHeldInterface<ISymbol> source, target;
    pConnector->GetEnds(source.Out(), target.Out());
    const int nOwnId = GetId();
    ISymbol* pOther = nullptr;
    if (source.Get() && source.Get()->GetId() == nOwnId)
        pOther = target.Get();
    else if (target.Get() && target.Get()->GetId() == nOwnId)
        pOther = source.Get();
    // The caller's own reference, taken before the two holders release theirs on return.
    AddRefInterface(pOther);
    return pOther;
}

int CSymbolComponent::EnumNeighbours(ICollector<ISymbol>* pCollector)
{
    return EnumSymbolsAcross(ConnectorSide::Any, pCollector);
}

// Where this symbol is the source, the symbol across is the target, hence a successor.
int CSymbolComponent::EnumSuccessors(ICollector<ISymbol>* pCollector)
{
    return EnumSymbolsAcross(ConnectorSide::Source, pCollector);
}

int CSymbolComponent::EnumPredecessors(ICollector<ISymbol>* pCollector)
{
    return EnumSymbolsAcross(ConnectorSide::Target, pCollector);
}

int CSymbolComponent::CollectReachable(ICollector<ISymbol>* pCollector)
{
    return CollectAcross(ConnectorSide::Any, pCollector);
}

int CSymbolComponent::CollectDownstream(ICollector<ISymbol>* pCollector)
{
    return CollectAcross(ConnectorSide::Source, pCollector);
}

// Each symbol found is asked for its own upstream in turn, so the direction holds along the whole
// walk.
int CSymbolComponent::CollectUpstream(ICollector<ISymbol>* pCollector)
{
    return CollectAcross(ConnectorSide::Target, pCollector);
}

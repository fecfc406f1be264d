/*
 * Notes, takes away and brings back connections between ports, where the symbols owning a record's
 * two ends each list it. There are two ways back. A CPortJoin keeps only the ends and list slots,
 * and RejoinPorts makes a new record from it; UnlistConnectionsAt keeps the records themselves,
 * and RelistConnections lists the same ones again. CPrunedJoins needs NoteBefore ahead of a change
 * and KeepBroken after it, so that only the lost joins remain. CPortState separately saves one
 * port's geometry and enabled setting.
 */
#include "document/PortJoins.h"

#include <algorithm>

#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/GeometrySnapshot.h"
#include "framework/FlatHashMap.h"
#include "model/ISnapPoint.h"
#include "model/PropertyIds.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

CSymbolComponent* OwnerOf(ISnapPoint* pEnd)
{
    // Null when the end has no snap point or that port's owner yields no symbol; callers test for
    // it.
    CSnapPoint* pPort = CSnapPoint::OfEnd(pEnd);
    return pPort ? CSymbolComponent::FromComponent(pPort->GetOwner()) : nullptr;
}

// Where the symbol's own list holds the record, or -1.
int SlotIn(CSymbolComponent* pSymbol, CConnection* pConnection)
{
    for (int i = 0; pSymbol && i < pSymbol->GetConnectionCount(); ++i)
        if (pSymbol->GetConnection(i) == pConnection)
            return i;
    return -1;
}

// The symbols that list the record: the owners of its two ends, each once.
std::vector<CSymbolComponent*> ListingSymbols(CConnection* pConnection)
{
    std::vector<CSymbolComponent*> owners;
    CSymbolComponent* pA = OwnerOf(pConnection->GetEndA());
    CSymbolComponent* pB = OwnerOf(pConnection->GetEndB());
    if (pA)
        owners.push_back(pA);
    // A connection between two ports of one symbol has a single listing, so its owner must not be
    // unlisted or relisted twice.
    if (pB && pB != pA)
        owners.push_back(pB);
    return owners;
}

// The record's ends and its places in the lists of their symbols.
CPortJoin JoinOf(CConnection* pConnection)
{
    // The slots must be read while the record is still listed; afterwards both would be -1.
    return CPortJoin{CRefPtr<CSnapPoint>(CSnapPoint::OfEnd(pConnection->GetEndA())),
                     CRefPtr<CSnapPoint>(CSnapPoint::OfEnd(pConnection->GetEndB())),
                     SlotIn(OwnerOf(pConnection->GetEndA()), pConnection),
                     SlotIn(OwnerOf(pConnection->GetEndB()), pConnection)};
}

} // namespace

CConnection* FindJoin(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther)
{
    if (!pSymbol || !pPort || !pOther)
        return nullptr;
    CConnectionList at;
    pSymbol->GetConnectionsAt(pPort, &at);
    for (int i = 0; i < at.GetSize(); ++i) {
        CSnapPoint* pA = CSnapPoint::OfEnd(at[i]->GetEndA());
        CSnapPoint* pB = CSnapPoint::OfEnd(at[i]->GetEndB());
        // A join has no direction: a record made from the other port to this one matches too.
        if ((pA == pPort && pB == pOther) || (pA == pOther && pB == pPort))
            return at[i];
    }
    return nullptr;
}

bool ArePortsJoined(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther)
{
    return FindJoin(pSymbol, pPort, pOther) != nullptr;
}

void JoinPortsOnce(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther)
{
    if (!ArePortsJoined(pSymbol, pPort, pOther))
        pSymbol->Connect(pPort, pOther);
}

void NoteJoins(CSymbolComponent* pSymbol, CSnapPoint* pPort, CPortJoinList* pNoted)
{
    CConnectionList at;
    pSymbol->GetConnectionsAt(pPort, &at);
    for (int i = 0; i < at.GetSize(); ++i) {
        // Appends without clearing. Noting both ports of one join gives two entries, and
        // RejoinPorts skips the second once the first has joined them.
        pNoted->push_back(JoinOf(at[i]));
    }
}

void RejoinPorts(const CPortJoinList& joins)
{
    for (const CPortJoin& join : joins) {
        CSymbolComponent* pOwnerA = OwnerOf(join.endA.Get());
        CSymbolComponent* pOwnerB = OwnerOf(join.endB.Get());
        if (!pOwnerA || !pOwnerB || ArePortsJoined(pOwnerA, join.endA.Get(), join.endB.Get()))
            continue;
        CConnection* pConnection = pOwnerA->Connect(join.endA.Get(), join.endB.Get());
        if (!pConnection)
            continue;
        // Made at the end of both lists: each list takes it back to where the
        // record it replaces stood.
        const struct {
            CSymbolComponent* pOwner;
            int nEnd;
            int nSlot;
        } places[] = {{pOwnerA, 0, join.nSlotA}, {pOwnerB == pOwnerA ? nullptr : pOwnerB, 1, join.nSlotB}};
        for (const auto& place : places) {
            // A join within one symbol has one list, so its second place has no owner. A slot of
            // -1 leaves the record at the end of the list.
            if (!place.pOwner || place.nSlot < 0 || SlotIn(place.pOwner, pConnection) < 0)
                continue;
            place.pOwner->ForgetConnection(pConnection);
            // Forgetting notes the record's present slot, so the hint has to come after it and
            // before the adding. A join noted at slot 2 and remade at slot 5 would otherwise go
            // back to 5.
            pConnection->SetSlotHint(place.nEnd, place.nSlot);
            place.pOwner->AddConnection(pConnection);
        }
    }
}

void CPrunedJoins::NoteBefore(CComponentList* pComponents)
{
    m_joins.clear();
    // A connection between two of the components is met from both ends;
    // the set answers for the tens of thousands a group of everything has.
    CFlatHashSet<CConnection*> seen;
    for (int i = 0; pComponents && i < pComponents->GetSize(); ++i) {
        CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>((*pComponents)[i]);
        if (!pSymbol)
            continue;
        CConnectionList deep;
        pSymbol->CollectConnectionsDeep(&deep);
        for (int j = 0; j < deep.GetSize(); ++j) {
            CConnection* pConnection = deep[j];
            if (!seen.insert(pConnection))
                continue;
            m_joins.push_back(JoinOf(pConnection));
        }
    }
}

void CPrunedJoins::KeepBroken()
{
    m_joins.erase(std::remove_if(m_joins.begin(), m_joins.end(),
                                 [](const CPortJoin& join) {
                                     // Drops joins that still stand and those that cannot be
                                     // remade because the first port has no symbol or the second
                                     // end is null. The rest keep their order.
                                     CSymbolComponent* pOwner = OwnerOf(join.endA.Get());
                                     return !pOwner || !join.endB ||
                                            ArePortsJoined(pOwner, join.endA.Get(), join.endB.Get());
                                 }),
                  m_joins.end());
}

void UnlistConnectionsAt(CSymbolComponent* pSymbol, CSnapPoint* pPort, CUnlistedConnections* pUnlisted)
{
    CConnectionList at;
    pSymbol->GetConnectionsAt(pPort, &at);
    // Held first: the symbols' lists may hold the only references.
    CUnlistedConnections taken;
    for (int i = 0; i < at.GetSize(); ++i)
        taken.emplace_back(at[i]);
    for (const CRefPtr<CConnection>& pConnection : taken) {
        // Forgetting notes where the record stood in each list.
        for (CSymbolComponent* pOwner : ListingSymbols(pConnection.Get())) {
            // Each symbol is told while the record is still in its list.
            pOwner->OnConnectionRemoved(pConnection.Get());
            pOwner->ForgetConnection(pConnection.Get());
        }
        pUnlisted->push_back(pConnection);
    }
}

void RelistConnections(const CUnlistedConnections& unlisted)
{
    // Last out goes in first, because each slot was noted in an already shortened list. From X, Y,
    // Z, first X and then Y leave slot 0; putting back Y and then X gives X, Y, Z, while the other
    // order would give Y, X, Z.
    for (auto it = unlisted.rbegin(); it != unlisted.rend(); ++it) {
        CConnection* pConnection = it->Get();
        CSnapPoint* pEndA = CSnapPoint::OfEnd(pConnection->GetEndA());
        CSnapPoint* pEndB = CSnapPoint::OfEnd(pConnection->GetEndB());
        // A record with a missing or ownerless port stays out of both lists, rather than being
        // listed at one end only.
        if (!pEndA || !pEndB || !pEndA->GetOwner() || !pEndB->GetOwner())
            continue;
        const std::vector<CSymbolComponent*> owners = ListingSymbols(pConnection);
        for (CSymbolComponent* pOwner : owners)
            pOwner->AddConnection(pConnection);
        // Notified in a second pass, so that the record is already back in both lists when the
        // first symbol hears of it.
        for (CSymbolComponent* pOwner : owners)
            pOwner->OnConnectionAdded(pConnection);
    }
}

CPortState::CPortState() = default;
CPortState::~CPortState() = default;

void CPortState::Save(CSnapPoint* pPort)
{
    m_bSaved = pPort != nullptr;
    m_pGeometry.reset(pPort ? pPort->SaveGeometry() : nullptr);
    CProperty* pOwn = pPort ? pPort->FindProperty(PROPID_PORT_ENABLED, FALSE) : nullptr;
    // Only a property with this very id counts as the port's own setting.
    m_bOwnEnabled = pOwn && pOwn->GetId() == PROPID_PORT_ENABLED;
    m_nEnabled = 1;
    if (m_bOwnEnabled)
        pPort->GetLongValue(PROPID_PORT_ENABLED, &m_nEnabled);
}

void CPortState::Restore(CSnapPoint* pPort) const
{
    // After saving a null port there is nothing to restore; going on would strip the port's
    // enabled setting.
    if (!pPort || !m_bSaved)
        return;
    if (m_pGeometry)
        pPort->RestoreGeometry(m_pGeometry.get());
    if (m_bOwnEnabled) {
        CBoolProperty enabled(PROPID_PORT_ENABLED);
        enabled.SetValue(m_nEnabled);
        pPort->PutProperty(&enabled);
    } else {
        // The port had no setting of its own when saved, so one added since is removed, not
        // overwritten with the placeholder 1.
        pPort->RemoveProperty(PROPID_PORT_ENABLED);
    }
}

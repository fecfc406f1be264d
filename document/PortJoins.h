// Joining two ports through the symbol that owns one of them, without ever
// making a second record between the same two ports.
#pragma once

#include <memory>
#include <vector>

#include "model/Component.h"
#include "model/Connection.h"
#include "model/RefPtr.h"

class CGeometrySnapshot;
class CSnapPoint;
class CSymbolComponent;

// The two ends of a connection record, in the record's order, each held,
// and where the record stood in the lists of the symbols owning them (-1
// where that symbol does not list it itself).
struct CPortJoin {
    CRefPtr<CSnapPoint> endA;
    CRefPtr<CSnapPoint> endB;
    int nSlotA;
    int nSlotB;
};
typedef std::vector<CPortJoin> CPortJoinList;

// The connection of the symbol that joins the port to the other one, in
// either order, or null.
CConnection* FindJoin(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther);
// Whether there is one.
bool ArePortsJoined(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther);

// The symbol's own connect refuses only a pair joined in the same order: a
// pair joined the other way round would get a second record between the
// same two ports. This one refuses both.
void JoinPortsOnce(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther);

// Notes the ends of every connection at the symbol's port, so that
// RejoinPorts can make each again in the same order.
void NoteJoins(CSymbolComponent* pSymbol, CSnapPoint* pPort, CPortJoinList* pNoted);
// Each noted pair that is not joined is joined again through the symbol
// that owns its first end, and the new record takes the former one's places
// in both lists; a pair with an end that no symbol owns is left.
void RejoinPorts(const CPortJoinList& joins);

// The joins that moving components into a container takes apart (a member
// keeps only its connections to the other members), so that the undo can
// make them again once the members are back.
class CPrunedJoins {
public:
    // Notes every join of the listed symbols and of the symbols nested in
    // them, each once.
    void NoteBefore(CComponentList* pComponents);
    // Keeps only the noted joins that no longer stand.
    void KeepBroken();
    // Makes them again, each at its former places (see RejoinPorts).
    void Rejoin() const { RejoinPorts(m_joins); }
    void Clear() { m_joins.clear(); }

private:
    CPortJoinList m_joins;
};

// Connection records taken out of the lists of the symbols at both ends but
// kept whole, each held, so that they can be listed again at the places
// they had.
typedef std::vector<CRefPtr<CConnection>> CUnlistedConnections;
// Takes every connection at the symbol's port out of both ends' lists, in
// the manner of a removal (each end hears of it), and appends it to the
// list.
void UnlistConnectionsAt(CSymbolComponent* pSymbol, CSnapPoint* pPort, CUnlistedConnections* pUnlisted);
// Lists each record again at both ends, the last unlisted first, so that
// every one returns to its former place; each end hears of it as an
// addition. A record with an end that no symbol owns stays out.
void RelistConnections(const CUnlistedConnections& unlisted);

// A port as it stood before a join: its geometry, and whether it carried an
// enabled flag of its own and which. Joining moves a port and turns it off,
// and taking the join apart turns it on again with a flag of its own; an
// undo puts the port back as it was, down to a flag it never had.
class CPortState {
public:
    CPortState();
    ~CPortState();
    CPortState(const CPortState&) = delete;
    CPortState& operator=(const CPortState&) = delete;

    void Save(CSnapPoint* pPort);
    // Nothing for a null port or before a save.
    void Restore(CSnapPoint* pPort) const;

private:
    std::unique_ptr<CGeometrySnapshot> m_pGeometry;
    bool m_bSaved = false;
    bool m_bOwnEnabled = false;
    LONG m_nEnabled = 1;
};

// One change of many symbols (a move of the whole selection) tells a
// connector once for each of its ends that moved. The first telling already
// finds both ends at their new places: while a batch lives, a connector told
// again routes again only when something its route depends on (the attached
// ports, the bounds of the shapes they belong to, its own bounds) changed
// since its last route in the batch.
#pragma once

#include <windows.h>

#include <unordered_map>
#include <utility>

#include "model/RefPtr.h"

class CConnector;

class CConnectorFollowBatch {
public:
    CConnectorFollowBatch();
    ~CConnectorFollowBatch();
    CConnectorFollowBatch(const CConnectorFollowBatch&) = delete;
    CConnectorFollowBatch& operator=(const CConnectorFollowBatch&) = delete;

    // What a route of the connector depends on, as it stands now.
    struct SStamp {
        void* pSource;
        void* pTarget;
        POINT source, target;
        RECT sourceOwner, targetOwner, own;
        bool operator==(const SStamp& other) const;
    };

    // The innermost batch alive, or null.
    static CConnectorFollowBatch* Current() { return s_pCurrent; }
    // Whether the connector was routed in this batch with that stamp.
    bool IsRouted(CConnector* pConnector, const SStamp& stamp) const;
    void NoteRouted(CConnector* pConnector, const SStamp& stamp);

private:
    // Each connector is held, so that no other takes its address.
    std::unordered_map<CConnector*, std::pair<CRefPtr<CConnector>, SStamp>> m_routed;
    CConnectorFollowBatch* m_pOuter;
    static CConnectorFollowBatch* s_pCurrent;
};

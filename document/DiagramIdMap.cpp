#include "document/DiagramIdMap.h"

#include <cstdlib>

#include "model/Component.h"

int CDiagramIdMap::NewId()
{
    for (;;) {
        // Two draws of at most 15 bits each: the product stays below 2^30.
        const int nId = std::rand() * std::rand();
        if (nId != 0 && m_map.find(nId) == m_map.end())
            return nId;
    }
}

bool CDiagramIdMap::Add(int nId, CComponent* pComponent)
{
    if (nId == 0 || !pComponent)
        return false;
    auto found = m_map.find(nId);
    if (found != m_map.end())
        return found->second == pComponent;
    auto previous = m_map.find(pComponent->GetId());
    if (pComponent->GetId() != 0 && previous != m_map.end() && previous->second == pComponent)
        m_map.erase(previous);
    m_map[nId] = pComponent;
    pComponent->SetId(nId);
    return true;
}

bool CDiagramIdMap::Remove(CComponent* pComponent)
{
    // A copy carries its original's id until it is registered itself; its
    // removal must not unbind the original.
    auto found = pComponent ? m_map.find(pComponent->GetId()) : m_map.end();
    if (found == m_map.end() || found->second != pComponent)
        return false;
    m_map.erase(found);
    return true;
}

CComponent* CDiagramIdMap::Find(int nId)
{
    auto found = m_map.find(nId);
    return found == m_map.end() ? nullptr : found->second;
}

bool CDiagramIdMap::RemoveId(int nId) { return m_map.erase(nId) != 0; }

// The id registry of one diagram: every component of its tree under a random
// non-zero id. Components keep their id in their own id field, so a diagram
// read from a file keeps the ids it was saved with.
#pragma once

#include "framework/FlatHashMap.h"
#include "model/IIdRegistry.h"

class CDiagramIdMap : public IIdRegistry {
public:
    // rand() * rand(), drawn again while it is 0 or in use.
    int NewId() override;
    // Id 0 answers false, and so does an id bound to another component;
    // otherwise the component's former id (when it was bound to it) is freed,
    // the id bound and stored in the component.
    bool Add(int nId, CComponent* pComponent) override;
    // Frees the component's current id; false when it is not bound to it.
    bool Remove(CComponent* pComponent) override;
    CComponent* Find(int nId) override;
    // Frees the id; false when it is not bound.
    bool RemoveId(int nId);
    int GetCount() const { return static_cast<int>(m_map.size()); }
    void RemoveAll() { m_map.clear(); }

private:
    CFlatHashMap<int, CComponent*> m_map;
};

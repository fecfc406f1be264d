// The geometry of a command's components as it was at one moment, so that an
// undo can put it back exactly. A snapshot brings back the transform (and a
// vertex shape's points) as they were: no reciprocal factor or opposite
// angle is applied, so a factor of 0, a scale that a component constrained
// differently, or a rotation that floats cannot reverse exactly is undone
// just as well. A symbol's labels, which its scaling moves, are saved with it.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Component.h"
#include "model/GeometrySnapshot.h"
#include "model/RefPtr.h"

class CGeometrySnapshotMap {
public:
    // With bHoldReferences each listed component with a snapshot is held by
    // one reference of the map's own; the labels saved with a symbol always
    // are.
    explicit CGeometrySnapshotMap(bool bHoldReferences) : m_bHoldReferences(bHoldReferences) {}
    CGeometrySnapshotMap(const CGeometrySnapshotMap&) = delete;
    CGeometrySnapshotMap& operator=(const CGeometrySnapshotMap&) = delete;
    ~CGeometrySnapshotMap() { Clear(); }

    // Saves the component's geometry unless it has a snapshot already.
    void Take(CComponent* pComponent);
    // Takes every listed component's.
    void TakeAll(CComponentList* pList);
    void Drop(CComponent* pComponent);
    void Clear();
    bool Has(CComponent* pComponent) const { return m_entries.count(pComponent) != 0; }
    // Copies of the other map's snapshots, for a clone of its command.
    void CopyFrom(const CGeometrySnapshotMap& other);

    // Puts back the geometry of every listed component that has a snapshot,
    // in list order; the connections of symbols then follow.
    void RestoreAll(CComponentList* pList) const;

private:
    struct CPart {
        CComponent* pComponent;
        // Null where the map holds no reference of its own.
        CRefPtr<CComponent> held;
        std::unique_ptr<CGeometrySnapshot> pSnapshot;
    };
    // The listed component's snapshot first, then its labels'.
    typedef std::vector<CPart> CEntry;

    // The part of a component: held when it is a label or the map holds
    // every component.
    CPart MakePart(CComponent* pListed, CComponent* pComponent, std::unique_ptr<CGeometrySnapshot> pSnapshot) const;

    bool m_bHoldReferences;
    std::unordered_map<CComponent*, CEntry> m_entries;
};

/*
 * Saves the geometry of components, keyed by the listed component, and writes it back for an undo.
 * Take has to run before the geometry changes. RestoreAll looks up each component of its list and
 * leaves the entries in place, so one map can serve several undos. Take and CopyFrom both build
 * their parts through MakePart, which settles who holds a reference.
 */
#include "document/GeometrySnapshotMap.h"

#include "document/GeometryChange.h"
#include "shapes/Connector.h"
#include "shapes/SymbolComponent.h"

CGeometrySnapshotMap::CPart CGeometrySnapshotMap::MakePart(CComponent* pListed, CComponent* pComponent,
                                                         std::unique_ptr<CGeometrySnapshot> pSnapshot) const
{
    const bool bHeld = pComponent != pListed || m_bHoldReferences;
    return CPart{pComponent, bHeld ? CRefPtr<CComponent>(pComponent) : CRefPtr<CComponent>(), std::move(pSnapshot)};
}

void CGeometrySnapshotMap::Take(CComponent* pComponent)
{
    // The first snapshot wins: a second Take after a move would otherwise overwrite the geometry
    // to go back to.
    if (!pComponent || Has(pComponent))
        return;
    CEntry entry;
    entry.push_back(
        MakePart(pComponent, pComponent, std::unique_ptr<CGeometrySnapshot>(pComponent->SaveGeometry())));
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetLabelCount(); ++i) {
            CComponent* pLabel = pSymbol->GetLabel(i);
            if (!pLabel)
                continue;
            entry.push_back(MakePart(pComponent, pLabel, std::unique_ptr<CGeometrySnapshot>(pLabel->SaveGeometry())));
        }
    }
    m_entries[pComponent] = std::move(entry);
}

void CGeometrySnapshotMap::TakeAll(CComponentList* pList)
{
    for (int i = 0; pList && i < pList->GetSize(); ++i)
        Take((*pList)[i]);
}

void CGeometrySnapshotMap::Drop(CComponent* pComponent)
{
    auto found = m_entries.find(pComponent);
    if (found == m_entries.end())
        return;
    // The references go once the entry has left the map.
    const CEntry entry = std::move(found->second);
    m_entries.erase(found);
}

void CGeometrySnapshotMap::Clear()
{
    // The erase in Drop invalidates the iterator, so begin() is read anew on each pass.
    while (!m_entries.empty())
        Drop(m_entries.begin()->first);
}

void CGeometrySnapshotMap::CopyFrom(const CGeometrySnapshotMap& other)
{
    Clear();
    for (const auto& source : other.m_entries) {
        CEntry entry;
        for (const CPart& part : source.second) {
            std::unique_ptr<CGeometrySnapshot> copy;
            if (const CGeometrySnapshot* pSaved = part.pSnapshot.get()) {
                copy.reset(new CGeometrySnapshot);
                copy->SetRect(pSaved->GetRect());
                copy->SetTransform(pSaved->GetTransform());
                copy->SetPoints(pSaved->GetPoints(), pSaved->GetPointCount());
            }
            // MakePart goes by this map's own m_bHoldReferences, so a copy may hold components
            // that the other map does not.
            entry.push_back(MakePart(source.first, part.pComponent, std::move(copy)));
        }
        m_entries[source.first] = std::move(entry);
    }
}

void CGeometrySnapshotMap::RestoreAll(CComponentList* pList) const
{
    if (!pList)
        return;
    CGeometryChange change(pList);
    // Connectors go last: a symbol given its place back drags the ends of
    // its connectors along, which would undo a connector restored before it.
    for (const bool bConnectors : {false, true}) {
        for (int i = 0; i < pList->GetSize(); ++i) {
            auto found = m_entries.find((*pList)[i]);
            // With a list of a connector and then a symbol, the first pass skips the connector and
            // restores the symbol, and the second does the reverse.
            if (found == m_entries.end() || (dynamic_cast<CConnector*>((*pList)[i]) != nullptr) != bConnectors)
                continue;
            // These are the labels the symbol had at Take, not those it has now; their references
            // keep the pointers valid.
            for (const CPart& part : found->second) {
                if (!part.pSnapshot)
                    continue;
                part.pComponent->RestoreGeometry(part.pSnapshot.get());
                // The parent's bounds and a symbol's ports learn of the change.
                part.pComponent->OnBoundsChanged();
            }
        }
    }
    change.Finish();
}

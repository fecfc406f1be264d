#include "document/GeometrySnapshotMap.h"

#include "document/GeometryChange.h"
#include "shapes/SymbolComponent.h"

void CGeometrySnapshotMap::Take(CComponent* pComponent)
{
    if (!pComponent || Has(pComponent))
        return;
    CEntry entry;
    entry.emplace_back(pComponent, std::unique_ptr<CGeometrySnapshot>(pComponent->SaveGeometry()));
    if (m_bHoldReferences)
        pComponent->AddRef();
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetLabelCount(); ++i) {
            CComponent* pLabel = pSymbol->GetLabel(i);
            if (!pLabel)
                continue;
            pLabel->AddRef();
            entry.emplace_back(pLabel, std::unique_ptr<CGeometrySnapshot>(pLabel->SaveGeometry()));
        }
    }
    m_entries[pComponent] = std::move(entry);
}

void CGeometrySnapshotMap::TakeAll(CComponentList* pList)
{
    for (int i = 0; pList && i < pList->GetSize(); ++i)
        Take((*pList)[i]);
}

void CGeometrySnapshotMap::Release(CComponent* pListed, CEntry& entry)
{
    for (auto& part : entry) {
        part.second.reset();
        if (part.first != pListed || m_bHoldReferences)
            part.first->Release();
    }
    entry.clear();
}

void CGeometrySnapshotMap::Drop(CComponent* pComponent)
{
    auto found = m_entries.find(pComponent);
    if (found == m_entries.end())
        return;
    CEntry entry = std::move(found->second);
    m_entries.erase(found);
    Release(pComponent, entry);
}

void CGeometrySnapshotMap::Clear()
{
    while (!m_entries.empty())
        Drop(m_entries.begin()->first);
}

void CGeometrySnapshotMap::CopyFrom(const CGeometrySnapshotMap& other)
{
    Clear();
    for (const auto& source : other.m_entries) {
        CEntry entry;
        for (const auto& part : source.second) {
            std::unique_ptr<CGeometrySnapshot> copy;
            if (const CGeometrySnapshot* pSaved = part.second.get()) {
                copy.reset(new CGeometrySnapshot);
                copy->SetRect(pSaved->GetRect());
                copy->SetTransform(pSaved->GetTransform());
                copy->SetPoints(pSaved->GetPoints(), pSaved->GetPointCount());
            }
            if (part.first != source.first || m_bHoldReferences)
                part.first->AddRef();
            entry.emplace_back(part.first, std::move(copy));
        }
        m_entries[source.first] = std::move(entry);
    }
}

void CGeometrySnapshotMap::RestoreAll(CComponentList* pList) const
{
    if (!pList)
        return;
    CGeometryChange change(pList);
    for (int i = 0; i < pList->GetSize(); ++i) {
        auto found = m_entries.find((*pList)[i]);
        if (found == m_entries.end())
            continue;
        for (const auto& part : found->second) {
            if (!part.second)
                continue;
            part.first->RestoreGeometry(part.second.get());
            // The parent's bounds and a symbol's ports learn of the change.
            part.first->OnBoundsChanged();
        }
    }
    change.Finish();
}

#include "document/OrderCommands.h"

#include <algorithm>
#include <vector>

void RestoreChildOrder(CComponent* pParent, const CComponentIndexMap& indices, CComponentList* pList)
{
    if (!pParent || !pList)
        return;
    CComponentList* pChildren = pParent->GetChildArray();
    std::vector<std::pair<int, CComponent*>> moved;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        auto found = indices.find(pComponent);
        const int nCurrent = pParent->IndexOfChild(pComponent);
        if (found == indices.end() || nCurrent < 0)
            continue;
        moved.emplace_back(found->second, pComponent);
    }
    if (moved.empty())
        return;
    // Take every moved component out first, then put each back in ascending
    // order of its index: the ones before it are then already in place.
    int nLowest = pChildren->GetSize();
    for (const auto& entry : moved) {
        const int nCurrent = pChildren->IndexOf(entry.second);
        nLowest = std::min(nLowest, nCurrent);
        pChildren->RemoveAt(nCurrent, 1);
    }
    std::stable_sort(
        moved.begin(), moved.end(),
        [](const std::pair<int, CComponent*>& a, const std::pair<int, CComponent*>& b) { return a.first < b.first; });
    for (const auto& entry : moved) {
        CObjectListPosition position(std::min(std::max(entry.first, 0), pChildren->GetSize()));
        nLowest = std::min(nLowest, position.m_nIndex);
        pChildren->InsertAt(&position, entry.second);
    }
    pParent->RenumberChildren(nLowest);
}

int CChangeOrderCommand::Execute()
{
    ClearSavedIndices();
    SaveIndices(GetComponents());
    if (GetReceiver())
        GetReceiver()->ChangeOrder(GetComponents(), m_nKind);
    FireToReceiver();
    return 1;
}

int CChangeOrderCommand::Undo()
{
    RestoreChildOrder(GetDiagramComponent(), *GetSavedIndices(), GetComponents());
    FireToReceiver();
    return 1;
}

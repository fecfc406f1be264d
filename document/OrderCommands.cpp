#include "document/OrderCommands.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

typedef std::vector<std::pair<int, CComponent*>> CIndexedComponents;

// Takes every moved component out first, then puts each back in ascending
// order of its index, one insertion at a time: the ones before it are then
// already in place. Answers the lowest index that changed.
int ReinsertOneByOne(CComponentList* pChildren, CIndexedComponents& moved)
{
    int nLowest = pChildren->GetSize();
    for (const auto& entry : moved) {
        const int nCurrent = pChildren->IndexOf(entry.second);
        nLowest = std::min(nLowest, nCurrent);
        pChildren->RemoveAt(nCurrent, 1);
    }
    for (const auto& entry : moved) {
        CObjectListPosition position(std::min(std::max(entry.first, 0), pChildren->GetSize()));
        nLowest = std::min(nLowest, position.m_nIndex);
        pChildren->InsertAt(&position, entry.second);
    }
    return nLowest;
}

// The same order in one pass: the others fill the places between the moved
// ones. Each moved component ends where the insertions put it, provided no
// two of them ask for the same place (an insertion at an index taken by the
// one before would go in front of it). Answers the lowest index that changed,
// or -1 when the places are not all different.
int MergeInOrder(CComponentList* pChildren, const CIndexedComponents& moved)
{
    std::unordered_set<CComponent*> movedSet;
    for (size_t i = 0; i < moved.size(); ++i) {
        if (i > 0 && std::max(moved[i].first, 0) == std::max(moved[i - 1].first, 0))
            return -1;
        if (!movedSet.insert(moved[i].second).second)
            return -1;
    }
    CComponent** pItems = pChildren->GetData();
    const int nSize = pChildren->GetSize();
    int nLowest = nSize;
    std::vector<CComponent*> others;
    others.reserve(nSize);
    for (int i = 0; i < nSize; ++i) {
        if (movedSet.count(pItems[i]))
            nLowest = std::min(nLowest, i);
        else
            others.push_back(pItems[i]);
    }
    int nOut = 0;
    size_t nOther = 0;
    for (const auto& entry : moved) {
        while (nOut < entry.first && nOther < others.size())
            pItems[nOut++] = others[nOther++];
        nLowest = std::min(nLowest, nOut);
        pItems[nOut++] = entry.second;
    }
    while (nOther < others.size())
        pItems[nOut++] = others[nOther++];
    return nLowest;
}

} // namespace

void RestoreChildOrder(CComponent* pParent, const CComponentIndexMap& indices, CComponentList* pList)
{
    if (!pParent || !pList)
        return;
    CComponentList* pChildren = pParent->GetChildArray();
    CIndexedComponents moved;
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
    std::stable_sort(moved.begin(), moved.end(),
                     [](const std::pair<int, CComponent*>& a, const std::pair<int, CComponent*>& b) {
                         return a.first < b.first;
                     });
    int nLowest = MergeInOrder(pChildren, moved);
    if (nLowest < 0)
        nLowest = ReinsertOneByOne(pChildren, moved);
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

#include "document/OrderCommands.h"

#include <algorithm>
#include <vector>

namespace {

// A component to move: the index it is to have, and the one it has.
struct SMoved {
    int nIndex;
    CComponent* pComponent;
    int nCurrent;
};
typedef std::vector<SMoved> CIndexedComponents;

// Takes every moved component out first, then puts each back in ascending
// order of its index, one insertion at a time: the ones before it are then
// already in place. Answers the lowest index that changed.
int ReinsertOneByOne(CComponentList* pChildren, CIndexedComponents& moved)
{
    int nLowest = pChildren->GetSize();
    for (const SMoved& entry : moved) {
        const int nCurrent = pChildren->IndexOf(entry.pComponent);
        nLowest = std::min(nLowest, nCurrent);
        pChildren->RemoveAt(nCurrent, 1);
    }
    for (const SMoved& entry : moved) {
        CObjectListPosition position(std::min(std::max(entry.nIndex, 0), pChildren->GetSize()));
        nLowest = std::min(nLowest, position.m_nIndex);
        pChildren->InsertAt(&position, entry.pComponent);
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
    CComponent** pItems = pChildren->GetData();
    const int nSize = pChildren->GetSize();
    // The places the moved ones leave; one listed twice leaves one twice.
    std::vector<char> leaving(nSize, 0);
    for (size_t i = 0; i < moved.size(); ++i) {
        if (i > 0 && std::max(moved[i].nIndex, 0) == std::max(moved[i - 1].nIndex, 0))
            return -1;
        if (leaving[moved[i].nCurrent])
            return -1;
        leaving[moved[i].nCurrent] = 1;
    }
    int nLowest = nSize;
    std::vector<CComponent*> others;
    others.reserve(nSize);
    for (int i = 0; i < nSize; ++i) {
        if (leaving[i])
            nLowest = std::min(nLowest, i);
        else
            others.push_back(pItems[i]);
    }
    int nOut = 0;
    size_t nOther = 0;
    for (const SMoved& entry : moved) {
        while (nOut < entry.nIndex && nOther < others.size())
            pItems[nOut++] = others[nOther++];
        nLowest = std::min(nLowest, nOut);
        pItems[nOut++] = entry.pComponent;
    }
    while (nOther < others.size())
        pItems[nOut++] = others[nOther++];
    return nLowest;
}

// Sorts the moved components by the index each is to have, the first listed
// first among equal ones. Many different indices inside the list are filed
// each at its place in one pass instead.
void SortByIndex(CIndexedComponents& moved, int nSize)
{
    if (moved.size() > 64) {
        std::vector<int> at(nSize, -1);
        bool bDistinct = true;
        for (size_t i = 0; i < moved.size() && bDistinct; ++i) {
            const int nIndex = moved[i].nIndex;
            bDistinct = nIndex >= 0 && nIndex < nSize && at[nIndex] < 0;
            if (bDistinct)
                at[nIndex] = static_cast<int>(i);
        }
        if (bDistinct) {
            CIndexedComponents sorted;
            sorted.reserve(moved.size());
            for (int nFrom : at)
                if (nFrom >= 0)
                    sorted.push_back(moved[nFrom]);
            moved.swap(sorted);
            return;
        }
    }
    std::stable_sort(moved.begin(), moved.end(), [](const SMoved& a, const SMoved& b) { return a.nIndex < b.nIndex; });
}

} // namespace

void RestoreChildOrder(CComponent* pParent, const CComponentIndexMap& indices, CComponentList* pList)
{
    if (!pParent || !pList)
        return;
    CComponentList* pChildren = pParent->GetChildArray();
    CIndexedComponents moved;
    moved.reserve(static_cast<size_t>(pList->GetSize()));
    // The list is mostly in the order in which the indices were saved: each
    // lookup tries the entry after the last one found first.
    size_t nNext = 0;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        auto found = indices.find(pComponent, nNext);
        if (found != indices.end())
            nNext = static_cast<size_t>(found - indices.begin()) + 1;
        const int nCurrent = pParent->IndexOfChild(pComponent);
        if (found == indices.end() || nCurrent < 0)
            continue;
        moved.push_back(SMoved{found->second, pComponent, nCurrent});
    }
    if (moved.empty())
        return;
    SortByIndex(moved, pChildren->GetSize());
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
    FireChange(CChangeRecord::Reordered);
    return 1;
}

int CChangeOrderCommand::Undo()
{
    RestoreChildOrder(GetDiagramComponent(), *GetSavedIndices(), GetComponents());
    FireChange(CChangeRecord::Reordered);
    return 1;
}

// The diagram's drawing-order operation.
#include "document/DiagramModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/CommandTypes.h"
#include "document/OrderCommands.h"

namespace {

// Bring to Front and Send to Back of many components in one pass over the
// children. Moving each listed child to the end in turn leaves the others in
// their order, followed by the listed ones in the order of their last
// mention; moving each to the start leaves the listed ones in the reverse of
// that order, followed by the others. Answers the lowest index that changed,
// or the number of children when none did.
int MoveToEnds(CComponent* pParent, CComponentList* pList, bool bToFront)
{
    CComponentList* pChildren = pParent->GetChildArray();
    const int nSize = pChildren->GetSize();
    // The last mention of each listed child, by the child's place; walking
    // the list again, a child is taken at its last mention, so the moved
    // ones come out in the order of their last mentions without a sort. The
    // places are read in list order, not looked up by address: a big
    // drawing's table of addresses would be read at random.
    std::vector<int> lastMention(static_cast<size_t>(nSize), -1);
    std::vector<int> places(static_cast<size_t>(pList->GetSize()), -1);
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        const int nPlace = pComponent ? pParent->IndexOfChild(pComponent) : -1;
        places[i] = nPlace;
        if (nPlace >= 0)
            lastMention[nPlace] = i;
    }
    std::vector<CComponent*> moved;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (places[i] >= 0 && lastMention[places[i]] == i)
            moved.push_back((*pList)[i]);
    }
    if (bToFront)
        std::reverse(moved.begin(), moved.end());
    CComponent** pItems = pChildren->GetData();
    std::vector<CComponent*> order;
    order.reserve(nSize);
    auto addMoved = [&] {
        order.insert(order.end(), moved.begin(), moved.end());
    };
    if (bToFront)
        addMoved();
    for (int i = 0; i < nSize; ++i)
        if (lastMention[i] < 0)
            order.push_back(pItems[i]);
    if (!bToFront)
        addMoved();
    int nLowest = 0;
    while (nLowest < nSize && pItems[nLowest] == order[nLowest])
        ++nLowest;
    std::copy(order.begin() + nLowest, order.end(), pItems + nLowest);
    return nLowest;
}

} // namespace

void CDiagramModel::ChangeOrder(CComponentList* pList, int nMode)
{
    if (!pList || nMode < 0 || nMode > 3)
        return;
    // The components stay children throughout: only their places in the
    // child array and their index fields change, so ids, connections and
    // the spatial index are not disturbed.
    CComponentList* pChildren = GetChildArray();
    if (nMode == CChangeOrderCommand::BringToFront || nMode == CChangeOrderCommand::SendToBack) {
        const int nLowest = MoveToEnds(this, pList, nMode == CChangeOrderCommand::SendToBack);
        if (nLowest < pChildren->GetSize())
            RenumberChildren(nLowest);
        NotifyComponents(pList, NOTIFY_COMPONENTS_CHANGED);
        SetChangedFlag(1);
        return;
    }
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        const int nIndex = IndexOfChild(pComponent);
        if (nIndex < 0)
            continue;
        const int nCount = pChildren->GetSize();
        int nTarget = nIndex;
        switch (nMode) {
        case 0:
            nTarget = nCount - 1;
            break;
        case 1:
            nTarget = 0;
            break;
        case 2:
            if (nIndex < nCount - 1)
                nTarget = nIndex + 1;
            break;
        case 3:
            if (nIndex >= 1)
                nTarget = nIndex - 1;
            break;
        }
        if (nTarget == nIndex)
            continue;
        pChildren->RemoveAt(nIndex, 1);
        CObjectListPosition position(nTarget);
        pChildren->InsertAt(&position, pComponent);
        RenumberChildren(nIndex < nTarget ? nIndex : nTarget);
    }
    NotifyComponents(pList, NOTIFY_COMPONENTS_CHANGED);
    SetChangedFlag(1);
}

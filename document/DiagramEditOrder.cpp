// The diagram's drawing-order operation.
#include "document/DiagramModel.h"

#include "document/CommandTypes.h"

void CDiagramModel::ChangeOrder(CComponentList* pList, int nMode)
{
    if (!pList || nMode < 0 || nMode > 3)
        return;
    // The components stay children throughout: only their places in the
    // child array and their index fields change, so ids, connections and
    // the spatial index are not disturbed.
    CComponentList* pChildren = GetChildArray();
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

/*
 * Gathers the OLE items of a diagram by walking its component tree depth first, each parent before
 * its children, into a list the caller supplies.
 */
#include "document/DiagramDocBase.h"

#include "document/DiagramModel.h"
#include "shapes/OleObjectComponent.h"
#include "shapes/OleObjectItem.h"

namespace {

void CollectClientItems(CComponent* pParent, std::vector<COleClientItem*>& items)
{
    const int nCount = pParent->GetChildCount();
    for (int i = 0; i < nCount; ++i) {
        CComponent* pChild = pParent->GetChild(i);
        if (pChild == nullptr)
            continue;
        if (auto* pObject = dynamic_cast<COleObjectComponent*>(pChild)) {
            // An object without an item is skipped, so the result holds no null pointers.
            if (pObject->GetItem() != nullptr)
                items.push_back(pObject->GetItem());
        }
        CollectClientItems(pChild, items);
    }
}

} // namespace

void CDiagramDocBase::GetClientItems(std::vector<COleClientItem*>& items)
{
    items.clear();
    if (CDiagramModel* pDiagram = GetDiagram())
        CollectClientItems(pDiagram, items);
}

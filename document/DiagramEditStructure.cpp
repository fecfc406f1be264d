// The diagram's editing operations on structure: grouping, ungrouping and
// building a symbol from copies.
#include <algorithm>
#include <climits>
#include <vector>

#include "document/DiagramModel.h"
#include "document/GroupType.h"
#include "model/ComponentText.h"
#include "model/Outline.h"
#include "model/RefPtr.h"
#include "model/Transform.h"
#include "resources/res_shapes.h"
#include "shapes/DiagramRearranging.h"
#include "shapes/LabelComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

CString GroupTypeText()
{
    CString strGroup;
    strGroup.LoadString(IDS_TYPE_GROUP);
    return strGroup;
}

BOOL HasGroupType(CComponent* pComponent) { return pComponent && GetComponentTypeText(pComponent) == GroupTypeText(); }

namespace {

bool IsIdentity(const CTransform& t)
{
    return t.m11 == 1.0f && t.m12 == 0.0f && t.m21 == 0.0f && t.m22 == 1.0f && t.dx == 0.0f && t.dy == 0.0f;
}

// A label travels with its owner symbol wherever the symbol goes: it is
// moved only by the owner, never on its own.
CComponent* OwnerOfLabel(CComponent* pComponent)
{
    CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pComponent);
    return pLabel ? pLabel->GetOwner() : nullptr;
}

bool IsCarriedBy(CComponent* pComponent, CComponent* pParent)
{
    CComponent* pOwner = OwnerOfLabel(pComponent);
    return pOwner && pParent->IndexOfChild(pOwner) >= 0;
}

// Every snap point among the components and their descendants, depth first.
void CollectSnapPoints(CComponent* pComponent, std::vector<CSnapPoint*>& found)
{
    if (!pComponent)
        return;
    if (CSnapPoint* pPoint = dynamic_cast<CSnapPoint*>(pComponent))
        found.push_back(pPoint);
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CollectSnapPoints(pComponent->GetChild(i), found);
}

// Moves the members that joined the group to its origin and puts the group,
// its transform taking them back, into the drawing at the index.
void PlaceInGroup(CDiagramModel* pDiagram, CComponent* pGroup, const RECT& united, int nIndex)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        pGroup->GetChild(i)->AcceptsChild(pGroup);
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CComponent* pChild = pGroup->GetChild(i);
        CTransform* pTransform = pChild->GetTransform();
        if (!pTransform) {
            pTransform = new CTransform;
            pChild->SetTransform(pTransform);
        }
        pTransform->Translate(-united.left, -united.top);
    }
    const CString strGroup = GroupTypeText();
    if (GetComponentTypeText(pGroup).IsEmpty())
        pGroup->SetTypeName(strGroup);
    if (GetComponentNameText(pGroup).IsEmpty())
        pGroup->SetName(strGroup);
    CTransform* pTransform = new CTransform;
    pTransform->Translate(united.left, united.top);
    pGroup->SetTransform(pTransform);
    pGroup->UpdateBounds(nullptr, FALSE);
    if (pGroup->GetParent() == pDiagram)
        return; // a container already in the drawing stays where it is
    if (nIndex < 0 || nIndex > pDiagram->GetChildCount())
        pDiagram->AppendChild(pGroup);
    else
        pDiagram->InsertChild(pGroup, nIndex);
}

} // namespace

void CDiagramModel::GroupComponents(CComponentList* pList, CComponent* pGroup, int nIndex)
{
    if (pList && pGroup) {
        const CDiagramRearranging rearranging;
        RECT united = {0, 0, 0, 0};
        bool bAny = false;
        // The caller's list may be the selection, which listeners rebuild.
        std::vector<CComponent*> listed(pList->GetData(), pList->GetData() + pList->GetSize());
        {
            // The places the members leave are closed once, when all have
            // left: a group of thousands does not move the rest of the
            // drawing up for each.
            const CRemovalBatch batch(this);
            for (CComponent* pComponent : listed) {
                if (!pComponent || pComponent == pGroup || pComponent->ContainsDescendant(pGroup) ||
                    !pComponent->CanMoveIntoContainer(pGroup) || IndexOfChild(pComponent) < 0)
                    continue;
                const CRefPtr<CComponent> held(pComponent);
                const RECT rc = pComponent->GetBoundsRect();
                RemoveComponent(pComponent);
                pGroup->AppendChild(pComponent);
                if (bAny) {
                    RECT both;
                    UnionRects(both, united, rc);
                    united = both;
                } else {
                    united = rc;
                    bAny = true;
                }
            }
        }
        // A container that received nothing is left as it is.
        if (bAny)
            PlaceInGroup(this, pGroup, united, nIndex);
    }
    m_nChanged = 1;
}

void CDiagramModel::UngroupComponent(CComponent* pGroup, CComponentIndexMap* pIndices)
{
    if (!pGroup || pGroup->GetChildCount() == 0 || !HasGroupType(pGroup))
        return;
    int nIndex = IndexOfChild(pGroup);
    if (nIndex < 0)
        nIndex = GetChildCount();
    const CRefPtr<CComponent> heldGroup(pGroup);
    const CDiagramRearranging rearranging;
    RemoveComponent(pGroup);

    CTransform* pGroupTransform = pGroup->GetTransform();
    std::vector<CComponent*> order;
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CComponent* pChild = pGroup->GetChild(i);
        pChild->OnUngroup(pGroup);
        if (pGroupTransform) {
            CTransform combined(*pGroupTransform);
            if (CTransform* pOwn = pChild->GetTransform())
                pGroupTransform->Multiply(&combined, *pOwn);
            // A member that had no transform before it was grouped comes out
            // without one again.
            if (IsIdentity(combined))
                pChild->SetTransform(nullptr);
            else
                pChild->AssignTransform(combined);
        }
        order.push_back(pChild);
    }
    // The members carry the group's transform now: while they wait inside
    // the group it must not act on them a second time, or the connections of
    // a member already out would find the others displaced.
    pGroup->SetTransform(nullptr);
    // With saved places the members go back in the order of those places,
    // the others after them in their order within the group.
    auto savedIndex = [pIndices](CComponent* pChild) {
        auto found = pIndices->find(pChild);
        return found == pIndices->end() ? INT_MAX : found->second;
    };
    if (pIndices)
        std::stable_sort(order.begin(), order.end(),
                         [&](CComponent* a, CComponent* b) { return savedIndex(a) < savedIndex(b); });
    // The members leave one by one, mostly the first first: with the
    // group's list reversed each leaves from its end, and the rest of the
    // list is not moved up for each of thousands.
    CComponentList* pMembers = pGroup->GetChildArray();
    std::reverse(pMembers->GetData(), pMembers->GetData() + pMembers->GetSize());
    pGroup->RenumberChildren(0);

    auto moveOut = [&](CComponent* pChild) {
        const CRefPtr<CComponent> held(pChild);
        pGroup->RemoveChild(pChild);
        pChild->UpdateBounds(nullptr, FALSE);
        const int nSaved = pIndices ? savedIndex(pChild) : INT_MAX;
        if (nSaved != INT_MAX) {
            if (nSaved < 0 || nSaved > GetChildCount() || !InsertChild(pChild, nSaved))
                AppendChild(pChild);
        } else {
            if (nIndex > GetChildCount() || !InsertChild(pChild, nIndex))
                AppendChild(pChild);
            // The next member goes behind this one and the labels that
            // came along with it.
            nIndex = IndexOfChild(pChild) + 1;
            while (nIndex < GetChildCount() && OwnerOfLabel(GetChild(nIndex)) == pChild)
                ++nIndex;
        }
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pChild))
            pSymbol->UpdateConnections();
    };
    for (CComponent* pChild : order) {
        if (pGroup->IndexOfChild(pChild) >= 0 && !IsCarriedBy(pChild, pGroup))
            moveOut(pChild);
    }
    // Whatever is left (a label without its owner) goes as it stood, the
    // first first.
    while (pGroup->GetChildCount() > 0)
        moveOut(pGroup->GetChild(pGroup->GetChildCount() - 1));

    m_nChanged = 1;
}

CSymbolComponent* CDiagramModel::BuildSymbol(CComponentList* pList, CSymbolComponent* pSymbol)
{
    if (!pList || !pSymbol)
        return pSymbol;
    std::vector<CSnapPoint*> points;
    for (int i = 0; i < pList->GetSize(); ++i)
        CollectSnapPoints((*pList)[i], points);

    // A snap point within another component becomes a port of the symbol
    // instead of a part of its copy: it is out of its parent while the copies
    // are made.
    struct Lent {
        CRefPtr<CSnapPoint> pPoint;
        CComponent* pParent;
        int nIndex;
    };
    std::vector<Lent> lent;
    for (CSnapPoint* pPoint : points) {
        // Held across the calls: a port the symbol refuses dies here.
        const CRefPtr<CSnapPoint> pCopy(static_cast<CSnapPoint*>(pPoint->Clone()));
        CComponent* pParent = pPoint->GetParent();
        if (pParent && pParent != this) {
            CTransform full;
            pPoint->GetFullTransform(&full);
            pCopy->AssignTransform(full);
            lent.push_back(Lent{CRefPtr<CSnapPoint>(pPoint), pParent, pParent->IndexOfChild(pPoint)});
            pParent->RemoveChild(pPoint);
        }
        pSymbol->AddPort(pCopy.Get());
    }
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (pComponent && !dynamic_cast<CSnapPoint*>(pComponent))
            pSymbol->AppendChild(pComponent->Clone());
    }
    pSymbol->UpdateBounds(nullptr, FALSE);
    // Each goes back to the place it left, so that the drawing order within
    // its parent stays as it was; the last lent is the first returned.
    for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
        if (it->nIndex < 0 || !it->pParent->InsertChild(it->pPoint.Get(), it->nIndex))
            it->pParent->AppendChild(it->pPoint.Get());
    }
    return pSymbol;
}

#include "document/InsertDeleteCommands.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "document/DiagramModel.h"
#include "document/OrderCommands.h"
#include "document/UniqueNames.h"
#include "model/ComponentText.h"
#include "shapes/Connector.h"
#include "shapes/DiagramRearranging.h"
#include "shapes/LabelComponent.h"

void NameAfterType(CComponent* pParent, CComponentList* pList)
{
    if (!pList)
        return;
    std::unordered_set<CComponent*> listed;
    for (int i = 0; i < pList->GetSize(); ++i)
        listed.insert((*pList)[i]);
    // One pass over the children per type, not one per component: naming a
    // large insertion stays linear.
    CUsedNameNumbers used(pParent, listed);
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!pComponent)
            continue;
        const CString strBase = GetComponentTypeText(pComponent);
        CString strName;
        strName.Format("%s%u", static_cast<LPCSTR>(strBase), used.Take(strBase));
        pComponent->SetName(strName);
    }
}

void FireNamesChanged(IDiagramModel* pReceiver)
{
    if (!pReceiver)
        return;
    CRenameCommand notice(pReceiver);
    notice.Announce(CChangeRecord::Renamed);
    pReceiver->Fire(nullptr, &notice);
}

// ---- CInsertCommand ----

int CInsertCommand::Execute()
{
    CComponent* pDiagram = GetDiagramComponent();
    CComponentList* pList = GetComponents();
    if (pDiagram) {
        if (GetSavedIndexCount() == 0 && m_nInsertAll) {
            pDiagram->AppendChildren(pList);
        } else if (m_bRestoreOrder) {
            AppendComingBack(pDiagram);
        } else {
            for (int i = 0; i < pList->GetSize(); ++i) {
                CComponent* pComponent = (*pList)[i];
                // What is in already (a label its symbol brought along) is
                // never listed a second time; where it stands is kept, so
                // that a redo puts it back there rather than on top.
                if (pDiagram->HoldsChild(pComponent)) {
                    if (GetSavedIndex(pComponent) < 0)
                        SetSavedIndex(pComponent, pDiagram->IndexOfChild(pComponent));
                    continue;
                }
                const int nSaved = GetSavedIndex(pComponent);
                if (nSaved >= 0 && nSaved < pDiagram->GetChildCount())
                    pDiagram->InsertChild(pComponent, nSaved);
                else
                    pDiagram->AppendChild(pComponent);
            }
        }
    }
    if (pDiagram && m_bRestoreOrder)
        RestoreCarried(pDiagram);
    if (!m_bKeepNames)
        NameComponents();
    FireChange(CChangeRecord::Inserted);
    return 1;
}

void CInsertCommand::AppendComingBack(CComponent* pDiagram)
{
    // Every component with a saved index goes there afterwards anyway:
    // appending meanwhile spares moving the rest of the list up for each
    // one. A label whose symbol is still to come waits for it: the symbol
    // brings its labels back as it comes, and a label that came first would
    // find no owner in the diagram and forget it.
    CComponentList* pList = GetComponents();
    std::vector<CComponent*> waiting;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        if (!m_nInsertAll && pDiagram->IndexOfChild(pComponent) != -1)
            continue;
        if (const CLabelComponent* pLabel = dynamic_cast<const CLabelComponent*>(pComponent)) {
            if (pLabel->GetOwner() && !pDiagram->HoldsChild(pLabel->GetOwner()))
                waiting.push_back(pComponent);
            else if (!pDiagram->HoldsChild(pComponent))
                pDiagram->AppendChild(pComponent);
            continue;
        }
        pDiagram->AppendChild(pComponent);
    }
    for (CComponent* pLabel : waiting) {
        if (!pDiagram->HoldsChild(pLabel))
            pDiagram->AppendChild(pLabel);
    }
}

void CInsertCommand::RestoreCarried(CComponent* pDiagram)
{
    // What its owner did not bring back comes back on its own, the last to
    // leave first (the carried ones are kept in the order they left), so
    // that the records at the far ends of their connections come back in
    // the order they had; then every component that left goes to the index
    // it had. Without carried ones the saved indices are all there is (each
    // belongs to a listed component).
    const bool bCarried = m_pCarried && !m_pCarried->empty();
    CComponentIndexMap indices;
    if (bCarried)
        indices = *m_pCarried;
    CComponentList moved;
    moved.EnsureCapacity(static_cast<int>(indices.size()) + GetSavedIndexCount());
    for (auto it = indices.end(); it != indices.begin();) {
        CComponent* pCarried = (--it)->first;
        if (pDiagram->IndexOfChild(pCarried) < 0 && !pCarried->GetParent())
            pDiagram->AppendChild(pCarried);
        moved.Add(pCarried);
    }
    CComponentList* pList = GetComponents();
    if (bCarried)
        indices.reserve(indices.size() + pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0) {
            if (bCarried)
                indices[(*pList)[i]] = nSaved;
            moved.Add((*pList)[i]);
        }
    }
    RestoreChildOrder(pDiagram, bCarried ? indices : *GetSavedIndices(), &moved);
}

void CInsertCommand::NameComponents()
{
    NameAfterType(GetDiagramComponent(), GetComponents());
    FireNamesChanged(GetReceiver());
}

CDiagramCommand* CInsertCommand::CreateInverse()
{
    CDeleteCommand* pDelete = new CDeleteCommand(GetReceiver());
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i)
        pDelete->AddComponent((*pList)[i]);
    return pDelete;
}

// ---- CDeleteCommand ----

CDeleteCommand::~CDeleteCommand() { ReleaseCarried(); }

void CDeleteCommand::ReleaseCarried()
{
    // The map is empty before the references go.
    std::vector<CRefPtr<CComponent>> held;
    held.swap(m_carriedHeld);
    m_carried.clear();
}

void CDeleteCommand::Carry(CComponent* pComponent, int nIndex)
{
    m_carried[pComponent] = nIndex;
    m_carriedHeld.emplace_back(pComponent);
}

int CDeleteCommand::Execute()
{
    ClearSavedIndices();
    ReleaseCarried();
    m_taken.clear();
    SaveIndices(GetComponents());
    if (CComponent* pDiagram = GetDiagramComponent()) {
        // No connector leaves on its own while the components go: those
        // that go with them are removed here, where the undo hears of them.
        const CDiagramRearranging quiet;
        CComponentList* pChildren = pDiagram->GetChildArray();
        const std::vector<CComponent*> before(pChildren->GetData(), pChildren->GetData() + pChildren->GetSize());
        {
            const CDiagramModel::CRemovalBatch batch(pDiagram);
            RemoveGoingConnectors(pDiagram);
            // Only what the diagram holds is removed: a listed component that
            // is another's child stays where it is, and one that left with
            // another already (a symbol's label) is not looked for. Nothing
            // has joined the diagram since the indices were saved, so each
            // one still there has its saved index.
            CComponentList* pList = GetComponents();
            for (int i = 0; i < pList->GetSize(); ++i) {
                CComponent* pComponent = (*pList)[i];
                if (pComponent && pComponent->GetParent() == pDiagram)
                    pDiagram->RemoveChild(pComponent);
            }
        }
        // A removed symbol takes its labels with it: note what else left,
        // so that the undo can put it back where it stood.
        const int nLeft = GetSavedIndexCount() + static_cast<int>(m_carried.size());
        if (pDiagram->GetChildCount() != static_cast<int>(before.size()) - nLeft) {
            CFlatHashSet<CComponent*> remaining;
            remaining.reserve(pChildren->GetSize());
            for (int i = 0; i < pChildren->GetSize(); ++i)
                remaining.insert((*pChildren)[i]);
            for (size_t i = 0; i < before.size(); ++i) {
                CComponent* pLeft = before[i];
                if (pLeft && !remaining.count(pLeft) && GetSavedIndex(pLeft) < 0 && !m_carried.count(pLeft))
                    Carry(pLeft, static_cast<int>(i));
            }
        }
    }
    // What left: the listed components the diagram held, what left with
    // them and the connectors taken from containers.
    CComponentList removed;
    CComponentList* pList = GetComponents();
    removed.EnsureCapacity(GetSavedIndexCount() + static_cast<int>(m_carried.size() + m_taken.size()));
    for (int i = 0; i < pList->GetSize(); ++i)
        if (GetSavedIndex((*pList)[i]) >= 0)
            removed.Add((*pList)[i]);
    for (const auto& entry : m_carried)
        removed.Add(entry.first);
    for (const STaken& taken : m_taken)
        removed.Add(taken.pComponent.Get());
    FireChange(CChangeRecord::Removed, &removed);
    return 1;
}

void CDeleteCommand::RemoveGoingConnectors(CComponent* pDiagram)
{
    // Before anything leaves, the listed components with a saved index are
    // those the diagram holds.
    std::vector<CComponent*> leaving;
    CComponentList* pList = GetComponents();
    leaving.reserve(pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i)
        if ((*pList)[i] && pDiagram->IndexOfChild((*pList)[i]) >= 0)
            leaving.push_back((*pList)[i]);
    std::vector<CConnector*> going;
    CConnector::CollectGoingWith(leaving, &going);
    // Top-level ones are carried at the index they had before anything
    // left; the others go back into their parents in reverse order.
    for (CConnector* pConnector : going) {
        const int nIndex = pDiagram->IndexOfChild(pConnector);
        if (nIndex >= 0 && !m_carried.count(pConnector))
            Carry(pConnector, nIndex);
    }
    for (CConnector* pConnector : going) {
        CComponent* pParent = pConnector->GetParent();
        if (!pParent)
            continue;
        if (pParent == pDiagram) {
            pDiagram->RemoveChild(pConnector);
            continue;
        }
        m_taken.push_back(
            STaken{CRefPtr<CComponent>(pParent), CRefPtr<CComponent>(pConnector), pParent->IndexOfChild(pConnector)});
        pParent->RemoveChild(pConnector);
    }
}

int CDeleteCommand::Undo()
{
    if (!CPerComponentCommand::Undo())
        return 0;
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
        CComponent* pParent = it->pParent.Get();
        if (pParent->IndexOfChild(it->pComponent.Get()) < 0 && !it->pComponent->GetParent())
            pParent->InsertChild(it->pComponent.Get(), std::min(it->nIndex, pParent->GetChildCount()));
    }
    return 1;
}

CDiagramCommand* CDeleteCommand::CreateInverse()
{
    // Components the deletion did not remove are not part of the undo.
    CInsertCommand* pInsert = new CInsertCommand(GetReceiver());
    pInsert->SetInsertAll(1);
    pInsert->SetKeepNames(TRUE);
    pInsert->SetRestoreOrder(TRUE);
    pInsert->SetCarried(&m_carried);
    // Every saved index belongs to a listed component: the insertion takes
    // them all at once.
    CopySavedIndicesTo(pInsert);
    pInsert->ReserveComponents(GetSavedIndexCount());
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i) {
        if (GetSavedIndex((*pList)[i]) >= 0)
            pInsert->AddComponent((*pList)[i]);
    }
    return pInsert;
}

// ---- CRenameCommand ----

int CRenameCommand::Execute()
{
    m_oldNames.clear();
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        m_oldNames[pComponent] = GetComponentNameText(pComponent);
        pComponent->SetName(m_strNewName);
    }
    FireChange(CChangeRecord::Renamed);
    return 1;
}

int CRenameCommand::Undo()
{
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i) {
        auto found = m_oldNames.find((*pList)[i]);
        if (found != m_oldNames.end())
            (*pList)[i]->SetName(found->second);
    }
    FireChange(CChangeRecord::Renamed);
    return 1;
}

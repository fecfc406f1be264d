#include "document/InsertDeleteCommands.h"

#include <unordered_set>
#include <vector>

#include "document/OrderCommands.h"
#include "document/UniqueNames.h"
#include "model/ComponentText.h"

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
        } else {
            for (int i = 0; i < pList->GetSize(); ++i) {
                CComponent* pComponent = (*pList)[i];
                if (!m_nInsertAll && pDiagram->IndexOfChild(pComponent) != -1)
                    continue;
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
    FireToReceiver();
    return 1;
}

void CInsertCommand::RestoreCarried(CComponent* pDiagram)
{
    // What its owner did not bring back comes back on its own; then every
    // component that left goes to the index it had.
    CComponentIndexMap indices;
    if (m_pCarried)
        indices = *m_pCarried;
    CComponentList moved;
    for (const auto& entry : indices) {
        if (pDiagram->IndexOfChild(entry.first) < 0 && !entry.first->GetParent())
            pDiagram->AppendChild(entry.first);
        moved.Add(entry.first);
    }
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0) {
            indices[(*pList)[i]] = nSaved;
            moved.Add((*pList)[i]);
        }
    }
    RestoreChildOrder(pDiagram, indices, &moved);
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
    CComponentIndexMap carried;
    carried.swap(m_carried);
    for (const auto& entry : carried)
        entry.first->Release();
}

int CDeleteCommand::Execute()
{
    ClearSavedIndices();
    ReleaseCarried();
    SaveIndices(GetComponents());
    if (CComponent* pDiagram = GetDiagramComponent()) {
        CComponentList* pChildren = pDiagram->GetChildArray();
        const std::vector<CComponent*> before(pChildren->GetData(), pChildren->GetData() + pChildren->GetSize());
        // Only what the diagram holds is removed: a listed component that is
        // another's child stays where it is.
        CComponentList* pList = GetComponents();
        int nRemoved = 0;
        for (int i = 0; i < pList->GetSize(); ++i) {
            if (GetSavedIndex((*pList)[i]) >= 0 && pDiagram->RemoveChild((*pList)[i]))
                ++nRemoved;
        }
        // A removed symbol takes its labels with it: note what else left,
        // so that the undo can put it back where it stood.
        if (pDiagram->GetChildCount() != static_cast<int>(before.size()) - nRemoved) {
            std::unordered_set<CComponent*> remaining(pChildren->GetData(),
                                                      pChildren->GetData() + pChildren->GetSize());
            for (size_t i = 0; i < before.size(); ++i) {
                CComponent* pLeft = before[i];
                if (pLeft && !remaining.count(pLeft) && GetSavedIndex(pLeft) < 0 && !m_carried.count(pLeft)) {
                    pLeft->AddRef();
                    m_carried[pLeft] = static_cast<int>(i);
                }
            }
        }
    }
    FireToReceiver();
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
    CComponentList* pList = GetComponents();
    for (int i = pList->GetSize() - 1; i >= 0; --i) {
        const int nSaved = GetSavedIndex((*pList)[i]);
        if (nSaved >= 0) {
            pInsert->AddComponent((*pList)[i]);
            pInsert->SetSavedIndex((*pList)[i], nSaved);
        }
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
    FireToReceiver();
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
    FireToReceiver();
    return 1;
}

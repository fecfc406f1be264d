/*
 * Runs the vertex edits on the receiver and makes them reversible. Execute applies the edit to the
 * command's components and then fires a change. An insertion offers a removal at the same index as
 * its inverse. A removal needs the lost points and a move the earlier geometry, so these two save
 * them in Execute and use them in Undo, which therefore relies on the data of the latest Execute.
 */
#include "document/VertexCommands.h"

#include <memory>

#include "document/IDiagramModel.h"
#include "document/ReversedComponents.h"
#include "document/VertexListQuery.h"

// ---- Insert ----

CInsertPointCommand::CInsertPointCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

int CInsertPointCommand::Execute()
{
    m_pReceiver->InsertVertex(GetComponents(), m_nIndex, m_point);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

CDiagramCommand* CInsertPointCommand::CreateInverse()
{
    // The removal starts without saved points; it reads them itself when it executes.
    CRemovePointCommand* pInverse = new CRemovePointCommand(m_pReceiver);
    pInverse->SetIndex(m_nIndex);
    AddComponentsInReverse(pInverse, GetComponents());
    return pInverse;
}

CDiagramCommand* CInsertPointCommand::Clone()
{
    CInsertPointCommand* pClone = new CInsertPointCommand(m_pReceiver);
    pClone->m_nIndex = m_nIndex;
    pClone->m_point = m_point;
    pClone->AddComponents(GetComponents());
    return pClone;
}

// ---- Remove ----

CRemovePointCommand::CRemovePointCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) { m_nNotifyCode = 2; }

int CRemovePointCommand::Execute()
{
    // Points of an earlier run must not be put back by the next Undo.
    m_removed.clear();
    CComponentList* pList = GetComponents();
    std::unordered_map<CComponent*, int> counts;
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        IVertexList* pVertices = QueryVertexList(pComponent);
        if (!pVertices)
            continue;
        const int nCount = pVertices->GetVertexCount();
        // An index equal to the count is past the last vertex: with 4 vertices, 0 to 3 can be
        // removed. Such a component gets no entry, so Undo passes over it.
        if (m_nIndex < 0 || m_nIndex >= nCount)
            continue;
        POINT point;
        pVertices->GetVertexWorld(&point, m_nIndex);
        m_removed[pComponent] = point;
        counts[pComponent] = nCount;
    }
    m_pReceiver->DeleteVertex(pList, m_nIndex);
    // A shape may refuse to go below its least number of vertices; putting
    // a point back into it would add one it never lost.
    for (const auto& entry : counts) {
        IVertexList* pVertices = QueryVertexList(entry.first);
        // A shape of 4 that now has 3 keeps its entry; one of 3 that still has 3 loses it.
        if (!pVertices || pVertices->GetVertexCount() != entry.second - 1)
            m_removed.erase(entry.first);
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CRemovePointCommand::Undo()
{
    CComponentList* pList = GetComponents();
    for (int i = 0; i < pList->GetSize(); ++i) {
        auto found = m_removed.find((*pList)[i]);
        if (found == m_removed.end())
            continue;
        // InsertVertex gives one point to its whole list, but each component has its own saved
        // point, hence a list of one.
        CComponentList one;
        one.Add(found->first);
        m_pReceiver->InsertVertex(&one, m_nIndex, found->second);
    }
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

void CRemovePointCommand::RemoveComponent(CComponent* pComponent)
{
    // The map is keyed by the bare pointer, so the entry leaves together with the component.
    m_removed.erase(pComponent);
    CDiagramCommand::RemoveComponent(pComponent);
}

CDiagramCommand* CRemovePointCommand::Clone()
{
    CRemovePointCommand* pClone = new CRemovePointCommand(m_pReceiver);
    pClone->m_nIndex = m_nIndex;
    pClone->AddComponents(GetComponents());
    // With the points copied, a clone of an executed removal can be undone as well.
    pClone->m_removed = m_removed;
    return pClone;
}

// ---- Move a vertex ----

CMovePointCommand::CMovePointCommand(IDiagramModel* pReceiver, bool bFree) : CDiagramCommand(pReceiver), m_bFree(bFree)
{
    m_nNotifyCode = 2;
}

int CMovePointCommand::Execute()
{
    m_snapshots.Clear();
    // Taken before the move, which changes the geometry to be saved.
    m_snapshots.TakeAll(GetComponents());
    if (m_bFree)
        m_pReceiver->MoveVertexFree(GetComponents(), m_nIndex, m_dx, m_dy);
    else
        m_pReceiver->MoveVertex(GetComponents(), m_nIndex, m_dx, m_dy);
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

int CMovePointCommand::Undo()
{
    // Moved back first, for what the snapshot does not hold (a curve's
    // control handles); then the saved points and transform, exactly.
    std::unique_ptr<CDiagramCommand> inverse(CreateInverse());
    // The inverse saves its snapshots in its own map, so those of this command are still there for
    // RestoreAll.
    if (!inverse || !inverse->Execute())
        return 0;
    m_snapshots.RestoreAll(GetComponents());
    FireChange(CChangeRecord::PropertiesChanged);
    return 1;
}

void CMovePointCommand::RemoveComponent(CComponent* pComponent)
{
    m_snapshots.Drop(pComponent);
    CDiagramCommand::RemoveComponent(pComponent);
}

CDiagramCommand* CMovePointCommand::CreateInverse()
{
    CMovePointCommand* pInverse = NewOfSameClass();
    pInverse->SetIndex(m_nIndex);
    pInverse->SetOffset(-m_dx, -m_dy);
    AppendComponentsInReverse(&pInverse->m_components, GetComponents());
    return pInverse;
}

CDiagramCommand* CMovePointCommand::Clone()
{
    CMovePointCommand* pClone = NewOfSameClass();
    pClone->SetIndex(m_nIndex);
    pClone->SetOffset(m_dx, m_dy);
    pClone->AddComponents(GetComponents());
    return pClone;
}

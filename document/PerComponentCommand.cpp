/*
 * Looks up each listed component's index among the diagram's direct children and keeps it in a map
 * by component pointer.
 */
#include "document/PerComponentCommand.h"

#include "document/IDiagramModel.h"

CComponent* CPerComponentCommand::GetDiagramComponent() const { return dynamic_cast<CComponent*>(GetReceiver()); }

void CPerComponentCommand::SaveIndices(CComponentList* pList)
{
    CComponent* pDiagram = GetDiagramComponent();
    if (!pDiagram || !pList)
        return;
    m_savedIndices.reserve(m_savedIndices.size() + pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        const int nIndex = pComponent ? pDiagram->IndexOfChild(pComponent) : -1;
        // Entries add up over several calls, and saving a component again overwrites its index, so
        // save before the children are reordered.
        if (nIndex != -1)
            m_savedIndices[pComponent] = nIndex;
    }
}

int CPerComponentCommand::GetSavedIndex(CComponent* pComponent) const
{
    auto found = m_savedIndices.find(pComponent);
    return found == m_savedIndices.end() ? -1 : found->second;
}

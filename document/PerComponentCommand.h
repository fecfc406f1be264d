// A command that remembers where its components stood among the diagram's
// top-level children, so that its undo can put each back at that place.
#pragma once

#include "document/DiagramCommand.h"
#include "document/IDiagramModel.h"

class CPerComponentCommand : public CDiagramCommand {
public:
    explicit CPerComponentCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}

    // Notes the index of every component of the list that is a direct child
    // of the diagram; the others get no entry.
    void SaveIndices(CComponentList* pList);
    // The saved index of the component, or -1 when it has none.
    int GetSavedIndex(CComponent* pComponent) const;
    void SetSavedIndex(CComponent* pComponent, int nIndex) { m_savedIndices[pComponent] = nIndex; }
    void ClearSavedIndices() { m_savedIndices.clear(); }
    int GetSavedIndexCount() const { return static_cast<int>(m_savedIndices.size()); }
    // The saved indices as the diagram's ungrouping takes them.
    CComponentIndexMap* GetSavedIndices() { return &m_savedIndices; }

protected:
    // The diagram as a component, whose children are the top-level objects.
    CComponent* GetDiagramComponent() const;
    // Copies the saved indices into a clone.
    void CopySavedIndicesTo(CPerComponentCommand* pOther) const { pOther->m_savedIndices = m_savedIndices; }

private:
    CComponentIndexMap m_savedIndices;
};

/*
 * Brackets a change of geometry: the constructor records the state before it, the caller changes
 * the components, and Finish compares nothing but hands out what was recorded. The list must
 * outlive the object and keep its order, since rectangles are matched by index.
 */
#include "document/GeometryChange.h"

#include "shapes/ConnectorFollowBatch.h"
#include "shapes/SymbolComponent.h"

CGeometryChange::CGeometryChange(CComponentList* pList) : m_pList(pList)
{
    m_before.reserve(static_cast<size_t>(pList->GetSize()));
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        RECT rc = {0, 0, 0, 0};
        if (pComponent)
            pComponent->GetBoundsInterface()->GetRect(&rc);
        // A null entry gets an empty rectangle, which keeps the indices in step.
        m_before.push_back(rc);
        if (CSymbolComponent* pSymbol = CSymbolComponent::FromComponent(pComponent))
            m_map.AddSymbolConnections(pSymbol);
    }
}

void CGeometryChange::Finish()
{
    // Every component has changed by now: a connector between two of them
    // is routed once, not once for each end.
    CConnectorFollowBatch batch;
    // Components appended since the constructor have no recorded rectangle and are passed over.
    for (int i = 0; i < m_pList->GetSize() && static_cast<size_t>(i) < m_before.size(); ++i) {
        CComponent* pComponent = (*m_pList)[i];
        if (!pComponent)
            continue;
        if (CSymbolComponent* pSymbol = CSymbolComponent::FromComponent(pComponent))
            pSymbol->CollectConnectionGraph(&m_map);
        pComponent->SetPreviousBounds(m_before[static_cast<size_t>(i)]);
    }
}

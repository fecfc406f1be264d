#include "document/SnapPointCommands.h"

#include "document/IDiagramModel.h"
#include "document/InsertDeleteCommands.h"
#include "model/ComponentText.h"
#include "model/Transform.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

CSnapPoint* SnapPointAt(CComponentList* pList, int nIndex) { return dynamic_cast<CSnapPoint*>((*pList)[nIndex]); }

// The index of the port among the symbol's own ports, or -1.
int IndexOfOwnPort(CSymbolComponent* pSymbol, CSnapPoint* pPort)
{
    for (int i = 0; i < pSymbol->GetPortCount(); ++i)
        if (pSymbol->GetPort(i) == pPort)
            return i;
    return -1;
}

} // namespace

void CSnapPointCommand::CopyTo(CSnapPointCommand* pOther, bool bReverse)
{
    pOther->SetSymbol(GetSymbol());
    CopySavedIndicesTo(pOther);
    pOther->m_unlisted = m_unlisted;
    pOther->m_formerPlaces = m_formerPlaces;
    pOther->m_portIndices = m_portIndices;
    CComponentList* pComponents = GetComponents();
    const int nCount = pComponents->GetSize();
    for (int i = 0; i < nCount; ++i)
        pOther->AddComponent((*pComponents)[bReverse ? nCount - 1 - i : i]);
}

void CSnapPointCommand::FireSnapPointChange(CChangeRecord::Kind kind, CComponentList* pEnteredOrLeft,
                                            CComponentList* pMoved)
{
    std::unique_ptr<CChangeRecord> pChange(new CChangeRecord(kind, pEnteredOrLeft));
    pChange->Add(CChangeRecord::Reordered, pMoved);
    pChange->Add(CChangeRecord::PropertiesChanged, GetSymbol());
    FireChange(std::move(pChange));
}

void CSnapPointCommand::ReturnToFormerPlace(CSnapPoint* pSnapPoint)
{
    for (auto it = m_formerPlaces.rbegin(); it != m_formerPlaces.rend(); ++it) {
        if (it->snapPoint.Get() != pSnapPoint)
            continue;
        if (it->bHadTransform)
            pSnapPoint->AssignTransform(it->transform);
        else
            pSnapPoint->SetTransform(nullptr);
        pSnapPoint->SetName(it->strName);
        CComponent* pParent = it->pParent;
        if (it->nIndex >= 0 && it->nIndex < pParent->GetChildCount())
            pParent->InsertChild(pSnapPoint, it->nIndex);
        else
            pParent->AppendChild(pSnapPoint);
        // Only back under its parent do the parent's transforms place it on
        // the page: a loose snap point in a moved group stands where the
        // group puts it, and a redo starts from there.
        pSnapPoint->UpdateBounds(nullptr, TRUE);
        return;
    }
}

// ---- Adding ----

int CAddSnapPointCommand::Execute()
{
    CSymbolComponent* pSymbol = GetSymbol();
    if (!pSymbol)
        return 0;
    CComponentList* pComponents = GetComponents();
    m_formerPlaces.clear();
    CComponentList entered, moved;
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        CSnapPoint* pSnapPoint = SnapPointAt(pComponents, i);
        if (!pSnapPoint)
            continue;
        (pSnapPoint->GetParent() ? moved : entered).Add(pSnapPoint);
        // A snap point that is a child of the symbol already is not listed a
        // second time, whatever the insert-all flag says.
        const bool bWasChild = !m_bRestoring || GetSavedIndex(pSnapPoint) >= 0;
        if (bWasChild && pSymbol->IndexOfChild(pSnapPoint) == -1)
            InsertIntoSymbol(pSnapPoint);
        pSymbol->AddPort(pSnapPoint);
        if (m_bRestoring) {
            auto port = m_portIndices.find(pSnapPoint);
            if (port != m_portIndices.end())
                pSymbol->MovePortTo(pSnapPoint, port->second);
        }
        pSymbol->MovePort(pSnapPoint, 0, 0);
    }
    // A snap point off the frame widens the symbol, and its labels follow.
    pSymbol->UpdateBounds(nullptr, TRUE);
    RelistConnections(m_unlisted);
    if (!m_bRestoring)
        NameComponents();
    FireSnapPointChange(CChangeRecord::Inserted, &entered, &moved);
    return 1;
}

void CAddSnapPointCommand::InsertIntoSymbol(CSnapPoint* pSnapPoint)
{
    CSymbolComponent* pSymbol = GetSymbol();
    // Held while it moves between parents: its old parent may hold the only
    // other reference.
    const CRefPtr<CSnapPoint> held(pSnapPoint);
    CComponent* pParent = pSnapPoint->GetParent();
    if (pParent && pParent != pSymbol) {
        CFormerPlace place{CRefPtr<CSnapPoint>(pSnapPoint),
                           pParent,
                           CRefPtr<CComponent>(pParent == GetDiagramComponent() ? nullptr : pParent),
                           pParent->IndexOfChild(pSnapPoint),
                           pSnapPoint->GetTransform() != nullptr,
                           CTransform(),
                           GetComponentNameText(pSnapPoint)};
        pSnapPoint->GetTransformCopy(&place.transform);
        m_formerPlaces.push_back(place);
        pParent->RemoveChild(pSnapPoint);
    }
    // The page point at the snap point's centre, in the symbol's coordinates:
    // it keeps its place on the page once the symbol's transform applies.
    CTransform full;
    pSymbol->GetFullTransform(&full);
    const RECT& rc = pSnapPoint->GetBoundsRect();
    POINT local;
    full.InverseTransformPoint(&local, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The bounds still tell where the snap point stood on the page under the
    // parent it left (a redo finds them so); centring starts from where it
    // stands without one, or it would land off by the old parent's transform.
    pSnapPoint->UpdateBounds(nullptr, FALSE);
    pSnapPoint->CenterAt(local.x, local.y);
    const int nSaved = GetSavedIndex(pSnapPoint);
    if (nSaved >= 0 && nSaved < pSymbol->GetChildCount())
        pSymbol->InsertChild(pSnapPoint, nSaved);
    else
        pSymbol->AppendChild(pSnapPoint);
}

void CAddSnapPointCommand::NameComponents()
{
    NameAfterType(GetDiagramComponent(), GetComponents());
    FireNamesChanged(GetReceiver());
}

CDiagramCommand* CAddSnapPointCommand::CreateInverse()
{
    CRemoveSnapPointCommand* pInverse = new CRemoveSnapPointCommand(GetReceiver());
    CopyTo(pInverse, true);
    pInverse->ClearSavedIndices();
    return pInverse;
}

CDiagramCommand* CAddSnapPointCommand::Clone()
{
    CAddSnapPointCommand* pClone = new CAddSnapPointCommand(GetReceiver());
    CopyTo(pClone, false);
    pClone->SetInsertAll(m_bInsertAll);
    pClone->SetRestoring(m_bRestoring);
    return pClone;
}

// ---- Removing ----

int CRemoveSnapPointCommand::Execute()
{
    CSymbolComponent* pSymbol = GetSymbol();
    if (!pSymbol)
        return 0;
    CComponentList* pComponents = GetComponents();
    ClearSavedIndices();
    m_unlisted.clear();
    m_portIndices.clear();
    CComponentList left, moved;
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        const int nIndex = pSymbol->IndexOfChild((*pComponents)[i]);
        if (nIndex != -1)
            SetSavedIndex((*pComponents)[i], nIndex);
    }
    for (int i = 0; i < pComponents->GetSize(); ++i) {
        CSnapPoint* pSnapPoint = SnapPointAt(pComponents, i);
        // Only an own port of the symbol is taken away; the ports of nested
        // symbols stay theirs.
        const int nPort = pSnapPoint ? IndexOfOwnPort(pSymbol, pSnapPoint) : -1;
        if (nPort < 0)
            continue;
        UnlistConnectionsAt(pSymbol, pSnapPoint, &m_unlisted);
        m_portIndices[pSnapPoint] = nPort;
        pSymbol->RemovePort(nPort);
        pSymbol->RemoveChild(pSnapPoint);
        ReturnToFormerPlace(pSnapPoint);
        (pSnapPoint->GetParent() ? moved : left).Add(pSnapPoint);
    }
    pSymbol->UpdateBounds(nullptr, TRUE);
    FireSnapPointChange(CChangeRecord::Removed, &left, &moved);
    return 1;
}

CDiagramCommand* CRemoveSnapPointCommand::CreateInverse()
{
    CAddSnapPointCommand* pInverse = new CAddSnapPointCommand(GetReceiver());
    CopyTo(pInverse, true);
    pInverse->SetInsertAll(TRUE);
    pInverse->SetRestoring(TRUE);
    return pInverse;
}

CDiagramCommand* CRemoveSnapPointCommand::Clone()
{
    CRemoveSnapPointCommand* pClone = new CRemoveSnapPointCommand(GetReceiver());
    CopyTo(pClone, false);
    return pClone;
}

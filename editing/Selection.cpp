#include "editing/Selection.h"

#include <algorithm>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/DiagramModel.h"
#include "model/ListRoom.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// The component, its ports (which a symbol keeps beside its children) and
// all its descendants.
void CollectPresent(CComponent* pRoot, std::unordered_set<CComponent*>* pOut)
{
    pOut->insert(pRoot);
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pRoot)) {
        for (int i = 0; i < pSymbol->GetPortCount(); ++i)
            if (CSnapPoint* pPort = pSymbol->GetPort(i))
                CollectPresent(pPort, pOut);
    }
    for (int i = 0; i < pRoot->GetChildCount(); ++i)
        if (CComponent* pChild = pRoot->GetChild(i))
            CollectPresent(pChild, pOut);
}

} // namespace

CComponentPresence::CComponentPresence(CComponent* pRoot)
{
    if (!pRoot)
        return;
    CollectPresent(pRoot, &m_present);
    // The diagram's background is drawn and held beside its children.
    if (CDiagramModel* pModel = dynamic_cast<CDiagramModel*>(pRoot))
        if (CComponent* pBackground = pModel->GetBackground())
            CollectPresent(pBackground, &m_present);
}

CComponentPresence CComponentPresence::AllBut(CComponentList* pLeft)
{
    CComponentPresence absent;
    absent.m_bAllBut = true;
    for (int i = 0; pLeft && i < pLeft->GetSize(); ++i)
        if (CComponent* pComponent = (*pLeft)[i])
            CollectPresent(pComponent, &absent.m_present);
    return absent;
}

bool CComponentPresence::AnyGone(CComponentList* pList) const
{
    if (!pList)
        return false;
    for (int i = 0; i < pList->GetSize(); ++i)
        if (IsGone((*pList)[i]))
            return true;
    return false;
}

CComponent* CSelection::GetLast()
{
    const int n = m_list.GetSize();
    return n > 0 ? m_list[n - 1] : nullptr;
}

bool CSelection::Contains(CComponent* pComponent)
{
    for (int i = 0; i < m_list.GetSize(); ++i)
        if (m_list[i] == pComponent)
            return true;
    return false;
}

void CSelection::Add(CComponent* pComponent)
{
    if (pComponent)
        m_held.emplace_back(pComponent);
    // Select All enters a whole diagram one entry at a time.
    MakeRoomFor(m_list, 1);
    m_list.Add(pComponent);
}

void CSelection::RemoveAll()
{
    m_list.RemoveAll();
    m_held.clear();
}

void CSelection::HoldEntries()
{
    std::vector<CRefPtr<CComponent>> held;
    held.reserve(static_cast<size_t>(m_list.GetSize()));
    for (int i = 0; i < m_list.GetSize(); ++i)
        if (m_list[i])
            held.emplace_back(m_list[i]);
    m_held.swap(held);
}

int CSelection::Remove(CComponent* pComponent)
{
    int nRemoved = 0;
    for (int i = m_list.GetSize() - 1; i >= 0; --i) {
        if (m_list[i] == pComponent) {
            m_list.RemoveAt(i, 1);
            ++nRemoved;
        }
    }
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [&](const CRefPtr<CComponent>& held) { return held.Get() == pComponent; }),
                 m_held.end());
    return nRemoved;
}

int CSelection::Remove(CComponentList* pList)
{
    if (!pList || pList->GetSize() == 0)
        return 0;
    if (pList->GetSize() == 1)
        return Remove((*pList)[0]);
    const std::unordered_set<CComponent*> gone(pList->GetData(), pList->GetData() + pList->GetSize());
    CComponent** pEntries = m_list.GetData();
    int nKept = 0;
    for (int i = 0; i < m_list.GetSize(); ++i)
        if (gone.count(pEntries[i]) == 0)
            pEntries[nKept++] = pEntries[i];
    const int nRemoved = m_list.GetSize() - nKept;
    m_list.SetSize(nKept);
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [&](const CRefPtr<CComponent>& held) { return gone.count(held.Get()) != 0; }),
                 m_held.end());
    return nRemoved;
}

void CSelection::ReplaceWith(CComponentList* pList)
{
    m_list.RemoveAll();
    if (pList)
        m_list.EnsureCapacity(pList->GetSize());
    for (int i = 0; pList && i < pList->GetSize(); ++i)
        m_list.Add((*pList)[i]);
    HoldEntries();
}

void CSelection::AddHolder(ISelectionHolder* pHolder)
{
    if (pHolder && std::find(m_holders.begin(), m_holders.end(), pHolder) == m_holders.end())
        m_holders.push_back(pHolder);
}

void CSelection::RemoveHolder(ISelectionHolder* pHolder)
{
    m_holders.erase(std::remove(m_holders.begin(), m_holders.end(), pHolder), m_holders.end());
}

int CSelection::OnDiagramEvent(CComponent* pRoot, CDiagramCommand* pCommand)
{
    // A move only shifts what stays: an Align of thousands tells each of its
    // moves, and the diagram is not walked for each. A rename only names: a
    // paste tells one before its components enter.
    CChangeRecord* pChange = pCommand ? pCommand->GetChange() : nullptr;
    if (pChange && !pChange->MayRemove())
        return 0;
    // Only a change that says nothing, or a notice such as the reset of the
    // defaults, leaves the whole diagram to be looked at.
    if (!pChange || !pChange->NamesWhatLeft())
        return DropGone(pRoot);
    if (!AnyHeld()) {
        m_held.clear();
        return 0;
    }
    CComponentList removed;
    pChange->AppendComponents(CChangeRecord::Removed, &removed);
    return DropGone(CComponentPresence::AllBut(&removed));
}

bool CSelection::AnyHeld() const
{
    bool bHeld = m_list.GetSize() > 0;
    for (size_t i = 0; i < m_holders.size() && !bHeld; ++i)
        bHeld = m_holders[i]->HoldsComponents();
    return bHeld;
}

int CSelection::DropGone(CComponent* pRoot)
{
    if (!AnyHeld()) {
        m_held.clear();
        return 0;
    }
    return DropGone(CComponentPresence(pRoot));
}

int CSelection::DropGone(const CComponentPresence& present)
{
    int nLost = 0;
    for (int i = m_list.GetSize() - 1; i >= 0; --i) {
        if (present.IsGone(m_list[i])) {
            m_list.RemoveAt(i, 1);
            ++nLost;
        }
    }
    // The gone entries are let go only after every holder has dropped them.
    std::vector<CRefPtr<CComponent>> letGo;
    letGo.swap(m_held);
    HoldEntries();
    // A holder may unregister another while it drops its own.
    const std::vector<ISelectionHolder*> holders = m_holders;
    for (ISelectionHolder* pHolder : holders)
        if (std::find(m_holders.begin(), m_holders.end(), pHolder) != m_holders.end())
            pHolder->DropGoneComponents(present, nLost);
    return nLost;
}

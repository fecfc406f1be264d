/*
 * Holds the receiver, the component list and the change record that concrete commands build on.
 * Components come in singly or as a list, each once, with one reference taken on entry and given
 * back on removal. A hash set shadows long lists for the duplicate test; m_nHeldFor is the list
 * size it was built for, or -1 when it is stale. FireChange stores the record and passes the
 * command to the receiver's listeners.
 */
#include "document/DiagramCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/DocumentGuids.h"
#include "document/IDiagramModel.h"
#include "model/ListRoom.h"

CDiagramCommand::CDiagramCommand(IDiagramModel* pReceiver) : m_pReceiver(pReceiver) {}

CDiagramCommand::~CDiagramCommand()
{
    // Virtual calls made from here reach this class's own versions, so a derived override of
    // RemoveComponent does not run at this point.
    RemoveAllComponents();
    m_components.RemoveAll();
}

bool CDiagramCommand::QueryInterface(const GUID& iid, void** ppOut)
{
    // No reference is added for the caller, and a null ppOut just asks whether the id is known.
    const bool bFound = IsEqualGUID(iid, IID_IDiagramCommand) != 0;
    if (ppOut)
        *ppOut = bFound ? this : nullptr;
    return bFound;
}

LONG CDiagramCommand::AddRef() { return ++m_nRefCount; }
LONG CDiagramCommand::Release() { return m_nRefCount > 0 ? --m_nRefCount : 0; }

BOOL CDiagramCommand::IsUndoable() { return m_bUndoable; }
void CDiagramCommand::SetUndoable(BOOL bUndoable) { m_bUndoable = bUndoable; }
int CDiagramCommand::Execute() { return 1; }

int CDiagramCommand::Undo()
{
    // Without an inverse there is nothing to reverse; with one, the undo
    // succeeded exactly when the inverse ran.
    std::unique_ptr<CDiagramCommand> inverse(CreateInverse());
    // Any non-zero answer of the inverse becomes 1; leaving the method deletes the inverse, which
    // gives back its component references.
    return inverse ? (inverse->Execute() != 0 ? 1 : 0) : 1;
}

CDiagramCommand* CDiagramCommand::CreateInverse() { return nullptr; }
int CDiagramCommand::GetNotifyCode() { return m_nNotifyCode; }
void CDiagramCommand::SetNotifyCode(int nCode) { m_nNotifyCode = nCode; }

void CDiagramCommand::AppendComponentsTo(CComponentList* pList)
{
    if (!pList)
        return;
    pList->EnsureCapacity(pList->GetSize() + m_components.GetSize());
    for (int i = 0; i < m_components.GetSize(); ++i)
        pList->Add(m_components[i]);
}

void CDiagramCommand::AddComponent(CComponent* pComponent)
{
    if (!pComponent || HoldsComponent(pComponent))
        return;
    MakeRoomFor(m_components, 1);
    m_components.Add(pComponent);
    pComponent->AddRef();
    // The set follows the list only if it was current before the add. With 70 components tracked,
    // the size is now 71, 71 - 1 matches, and the set moves on to 71; a stale -1 never matches and
    // waits for a rebuild.
    if (m_nHeldFor == m_components.GetSize() - 1) {
        m_held.insert(pComponent);
        m_nHeldFor = m_components.GetSize();
    }
}

bool CDiagramCommand::HoldsComponent(CComponent* pComponent) const
{
    // A short list is searched; a long one is looked up, so that building a
    // command of thousands of components stays linear.
    const int nSize = m_components.GetSize();
    if (nSize < 64)
        return const_cast<CComponentList&>(m_components).IndexOf(pComponent) >= 0;
    TrackHeld(nSize);
    return m_held.count(pComponent) != 0;
}

void CDiagramCommand::TrackHeld(int nRoom) const
{
    const int nSize = m_components.GetSize();
    if (m_nHeldFor != nSize) {
        m_held.clear();
        CComponentList& list = const_cast<CComponentList&>(m_components);
        m_held.reserve(nRoom);
        for (int i = 0; i < nSize; ++i)
            m_held.insert(list[i]);
        m_nHeldFor = nSize;
    } else {
        m_held.reserve(nRoom);
    }
}

void CDiagramCommand::ReserveComponents(int nCount)
{
    if (nCount <= 0)
        return;
    const int nSize = m_components.GetSize();
    m_components.EnsureCapacity(nSize + nCount);
    if (nSize + nCount >= 64)
        TrackHeld(nSize + nCount);
}

bool CDiagramCommand::AddDistinctComponents(CComponentList* pList)
{
    if (m_components.GetSize() != 0 || pList->GetSize() < 64 || !AddsComponentsPlainly())
        return false;
    // Sorted addresses show a component listed twice; the table of those
    // held is made only when somebody asks (a table of a big drawing's
    // addresses is written at random, which costs more than the sort).
    std::vector<CComponent*> sorted(pList->GetData(), pList->GetData() + pList->GetSize());
    std::sort(sorted.begin(), sorted.end());
    // A null sorts to the front and equal addresses end up side by side, so these two tests are
    // enough. A hit leaves the list to the one-by-one path, which skips nulls and repeats.
    if (sorted.front() == nullptr || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    m_components.EnsureCapacity(pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i) {
        m_components.Add((*pList)[i]);
        (*pList)[i]->AddRef();
    }
    m_nHeldFor = -1;
    return true;
}

void CDiagramCommand::AddComponents(CComponentList* pList)
{
    if (!pList || AddDistinctComponents(pList))
        return;
    ReserveComponents(pList->GetSize());
    for (int i = 0; i < pList->GetSize(); ++i)
        AddComponent((*pList)[i]);
}

void CDiagramCommand::RemoveComponent(CComponent* pComponent)
{
    // Searched from the end: letting go of every component, the last first,
    // then costs no search at all.
    const int nIndex = m_components.FindBackward(m_components.GetSize() - 1, pComponent);
    if (nIndex < 0)
        return;
    m_components.RemoveAt(nIndex, 1);
    // A later direct add could bring the size back to the old value, and the set would then pass
    // as current with the removed component still in it.
    m_nHeldFor = -1;
    pComponent->Release();
}

void CDiagramCommand::RemoveAllComponents()
{
    while (m_components.GetSize() > 0)
        RemoveComponent(m_components[m_components.GetSize() - 1]);
}

void CDiagramCommand::Announce(CChangeRecord::Kind kind, CComponentList* pComponents)
{
    m_pChange = std::make_unique<CChangeRecord>(kind, pComponents ? pComponents : &m_components);
}

void CDiagramCommand::FireChange(CChangeRecord::Kind kind, CComponentList* pComponents)
{
    FireChange(std::make_unique<CChangeRecord>(kind, pComponents ? pComponents : &m_components));
}

void CDiagramCommand::FireChange(std::unique_ptr<CChangeRecord> pChange)
{
    // Stored before the call, because listeners read it through GetChange; it stays with the
    // command afterwards, also when there is no receiver.
    m_pChange = std::move(pChange);
    if (m_pReceiver)
        m_pReceiver->Fire(nullptr, this);
}

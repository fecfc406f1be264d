#include "document/DiagramCommand.h"

#include <memory>

#include "document/DocumentGuids.h"
#include "document/IDiagramModel.h"

CDiagramCommand::CDiagramCommand(IDiagramModel* pReceiver) : m_pReceiver(pReceiver) {}

CDiagramCommand::~CDiagramCommand()
{
    RemoveAllComponents();
    m_components.RemoveAll();
}

bool CDiagramCommand::QueryInterface(const GUID& iid, void** ppOut)
{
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
    std::unique_ptr<CDiagramCommand> inverse(CreateInverse());
    if (inverse)
        inverse->Execute();
    return 1;
}

CDiagramCommand* CDiagramCommand::CreateInverse() { return nullptr; }
int CDiagramCommand::GetNotifyCode() { return m_nNotifyCode; }
void CDiagramCommand::SetNotifyCode(int nCode) { m_nNotifyCode = nCode; }

void CDiagramCommand::AppendComponentsTo(CComponentList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < m_components.GetSize(); ++i)
        pList->Add(m_components[i]);
}

void CDiagramCommand::AddComponent(CComponent* pComponent)
{
    if (!pComponent || m_components.IndexOf(pComponent) >= 0)
        return;
    m_components.Add(pComponent);
    pComponent->AddRef();
}

void CDiagramCommand::AddComponents(CComponentList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < pList->GetSize(); ++i)
        AddComponent((*pList)[i]);
}

void CDiagramCommand::RemoveComponent(CComponent* pComponent)
{
    const int nIndex = m_components.IndexOf(pComponent);
    if (nIndex < 0)
        return;
    m_components.RemoveAt(nIndex, 1);
    pComponent->Release();
}

void CDiagramCommand::RemoveAllComponents()
{
    while (m_components.GetSize() > 0)
        RemoveComponent(m_components[m_components.GetSize() - 1]);
}

void CDiagramCommand::FireToReceiver()
{
    if (m_pReceiver)
        m_pReceiver->Fire(nullptr, this);
}

#include "document/CommandHistory.h"

#include "document/DiagramCommand.h"
#include "document/DocumentGuids.h"

CCommandHistory::CCommandHistory()
{
    m_undo.SetCapacity(Levels);
    m_redo.SetCapacity(Levels);
}

CCommandHistory::~CCommandHistory() { Clear(); }

bool CCommandHistory::QueryInterface(const GUID& iid, void** ppOut)
{
    const bool bFound = IsEqualGUID(iid, IID_ICommandHistory) || IsEqualGUID(iid, IID_IEngineObject) ||
                        IsEqualGUID(iid, IID_IEngineObject2);
    if (ppOut)
        *ppOut = bFound ? static_cast<IEngineObject*>(this) : nullptr;
    return bFound;
}

void CCommandHistory::DeleteAll(CCommandRing& ring)
{
    while (CDiagramCommand* pCommand = ring.Pop())
        delete pCommand;
}

void CCommandHistory::Clear()
{
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

int CCommandHistory::AddCommand(CDiagramCommand* pCommand)
{
    delete m_undo.Push(pCommand);
    DeleteAll(m_redo);
    return 1;
}

int CCommandHistory::DoCommand(CDiagramCommand* pCommand)
{
    if (!pCommand || !pCommand->Execute())
        return 0;
    return AddCommand(pCommand);
}

CDiagramCommand* CCommandHistory::Undo()
{
    int nPassedOver = 0;
    while (CDiagramCommand* pCommand = m_undo.Pop()) {
        if (!pCommand->IsUndoable()) {
            m_redo.Push(pCommand);
            ++nPassedOver;
            continue;
        }
        int nUndone = 0;
        try {
            nUndone = pCommand->Undo();
        } catch (...) {
            // A command that throws has put back what it changed: the rings
            // stay as they were, as for a refusal.
            PutBack(m_undo, m_redo, pCommand, nPassedOver);
            throw;
        }
        if (!nUndone) {
            // The diagram still holds the change: the command stays on the
            // undo ring, and so do the ones passed over on the way to it,
            // so that a redo never runs what was not undone.
            PutBack(m_undo, m_redo, pCommand, nPassedOver);
            return nullptr;
        }
        m_redo.Push(pCommand);
        return pCommand;
    }
    return nullptr;
}

CDiagramCommand* CCommandHistory::Redo()
{
    int nPassedOver = 0;
    while (CDiagramCommand* pCommand = m_redo.Pop()) {
        if (!pCommand->IsUndoable()) {
            m_undo.Push(pCommand);
            ++nPassedOver;
            continue;
        }
        int nDone = 0;
        try {
            nDone = pCommand->Execute();
        } catch (...) {
            PutBack(m_redo, m_undo, pCommand, nPassedOver);
            throw;
        }
        if (!nDone) {
            // The change is not in the diagram: the command stays where it
            // was, and so do the ones passed over on the way to it, so that
            // the undo ring names only what the diagram holds.
            PutBack(m_redo, m_undo, pCommand, nPassedOver);
            return nullptr;
        }
        m_undo.Push(pCommand);
        return pCommand;
    }
    return nullptr;
}

void CCommandHistory::PutBack(CCommandRing& from, CCommandRing& to, CDiagramCommand* pCommand, int nPassedOver)
{
    from.Push(pCommand);
    for (; nPassedOver > 0; --nPassedOver)
        from.Push(to.Pop());
}

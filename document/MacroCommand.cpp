#include "document/MacroCommand.h"

#include <algorithm>

CMacroCommand::~CMacroCommand() { ClearSubCommands(); }

int CMacroCommand::Execute()
{
    m_nRan = 0;
    const int nCount = m_subCommands.GetSize();
    int i = 0;
    try {
        for (; i < nCount; ++i) {
            if (m_subCommands[i] && !m_subCommands[i]->Execute()) {
                // The macro is one step: what ran before the failure is
                // undone, the last first, and the diagram is as it was before
                // the call.
                UndoFirst(i);
                return 0;
            }
        }
    } catch (...) {
        // A part that threw left nothing behind (each part keeps itself
        // whole); the parts before it are undone and the caller hears why.
        UndoFirst(i);
        throw;
    }
    m_nRan = nCount;
    return 1;
}

int CMacroCommand::Undo()
{
    // Only what the last execution ran is undone.
    const int nRan = std::min(m_nRan, m_subCommands.GetSize());
    int i = nRan - 1;
    try {
        for (; i >= 0; --i) {
            if (m_subCommands[i] && !m_subCommands[i]->Undo()) {
                // The ones undone already run again, so that the macro is
                // still wholly in the diagram.
                RedoAfter(i, nRan);
                return 0;
            }
        }
    } catch (...) {
        RedoAfter(i, nRan);
        throw;
    }
    m_nRan = 0;
    return 1;
}

void CMacroCommand::UndoFirst(int nCount)
{
    m_nRan = 0;
    for (int j = nCount - 1; j >= 0; --j) {
        if (m_subCommands[j] && !m_subCommands[j]->Undo()) {
            m_nRan = j + 1;
            return;
        }
    }
}

void CMacroCommand::RedoAfter(int nIndex, int nRan)
{
    m_nRan = nRan;
    for (int j = nIndex + 1; j < nRan; ++j) {
        if (m_subCommands[j] && !m_subCommands[j]->Execute()) {
            m_nRan = j;
            return;
        }
    }
}

void CMacroCommand::AddSubCommand(CDiagramCommand* pCommand)
{
    if (!pCommand)
        return;
    m_subCommands.Add(pCommand);
    AddComponents(pCommand->GetComponents());
}

void CMacroCommand::AddSubCommands(CCommandList* pList)
{
    if (!pList)
        return;
    for (int i = 0; i < pList->GetSize(); ++i)
        AddSubCommand((*pList)[i]);
}

void CMacroCommand::ClearSubCommands()
{
    for (int i = m_subCommands.GetSize() - 1; i >= 0; --i)
        delete m_subCommands[i];
    m_subCommands.RemoveAll();
    m_nRan = 0;
}

CDiagramCommand* CMacroCommand::GetSubCommand(int nIndex)
{
    return nIndex >= 0 && nIndex < m_subCommands.GetSize() ? m_subCommands[nIndex] : nullptr;
}

CDiagramCommand** CMacroCommand::GetSubCommandSlot(int nIndex)
{
    return nIndex >= 0 && nIndex < m_subCommands.GetSize() ? &m_subCommands[nIndex] : nullptr;
}

#include "document/MacroCommand.h"

#include <algorithm>

CMacroCommand::~CMacroCommand() { ClearSubCommands(); }

int CMacroCommand::Execute()
{
    m_nRan = 0;
    const int nCount = m_subCommands.GetSize();
    for (int i = 0; i < nCount; ++i) {
        if (m_subCommands[i] && !m_subCommands[i]->Execute()) {
            // The macro is one step: what ran before the failure is undone,
            // the last first, and the diagram is as it was before the call.
            for (int j = i - 1; j >= 0; --j) {
                if (m_subCommands[j])
                    m_subCommands[j]->Undo();
            }
            return 0;
        }
    }
    m_nRan = nCount;
    return 1;
}

int CMacroCommand::Undo()
{
    // Only what the last execution ran is undone.
    const int nRan = std::min(m_nRan, m_subCommands.GetSize());
    for (int i = nRan - 1; i >= 0; --i) {
        if (m_subCommands[i] && !m_subCommands[i]->Undo()) {
            // The ones undone already run again, so that the macro is
            // still wholly in the diagram.
            for (int j = i + 1; j < nRan; ++j) {
                if (m_subCommands[j])
                    m_subCommands[j]->Execute();
            }
            return 0;
        }
    }
    m_nRan = 0;
    return 1;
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

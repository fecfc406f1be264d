#include "document/MacroCommand.h"

CMacroCommand::~CMacroCommand() { ClearSubCommands(); }

int CMacroCommand::Execute()
{
    for (int i = 0; i < m_subCommands.GetSize(); ++i) {
        if (m_subCommands[i])
            m_subCommands[i]->Execute();
    }
    return 1;
}

int CMacroCommand::Undo()
{
    for (int i = m_subCommands.GetSize() - 1; i >= 0; --i) {
        if (m_subCommands[i])
            m_subCommands[i]->Undo();
    }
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
}

CDiagramCommand* CMacroCommand::GetSubCommand(int nIndex)
{
    return nIndex >= 0 && nIndex < m_subCommands.GetSize() ? m_subCommands[nIndex] : nullptr;
}

CDiagramCommand** CMacroCommand::GetSubCommandSlot(int nIndex)
{
    return nIndex >= 0 && nIndex < m_subCommands.GetSize() ? &m_subCommands[nIndex] : nullptr;
}

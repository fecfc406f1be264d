// A command made of sub-commands that runs them as one entry of the history.
// It does not roll back: a failing sub-command does not stop the others, and
// its undo undoes every sub-command, the last first.
#pragma once

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"

typedef CObjectList<CDiagramCommand*> CCommandList;

class CMacroCommand : public CDiagramCommand {
public:
    explicit CMacroCommand(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}
    // Deletes the sub-commands.
    ~CMacroCommand() override;

    int GetTypeID() override { return CMDTYPE_MACRO; }
    // Executes every sub-command, first to last; each fires as it runs.
    int Execute() override;
    int Undo() override;

    // Takes ownership; the macro's own components become the union of its
    // sub-commands' components.
    virtual void AddSubCommand(CDiagramCommand* pCommand);
    virtual void AddSubCommands(CCommandList* pList);
    // Deletes every sub-command; the macro's own components stay.
    virtual void ClearSubCommands();
    virtual CDiagramCommand* GetSubCommand(int nIndex);
    virtual CDiagramCommand** GetSubCommandSlot(int nIndex);
    virtual CCommandList* GetSubCommandList() { return &m_subCommands; }

private:
    CCommandList m_subCommands;
};

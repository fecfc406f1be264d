// A command made of sub-commands that runs them as one entry of the history.
// It is one step: when a sub-command fails, the ones that ran before it are
// undone and the macro answers 0; its undo undoes what the execution ran,
// the last first, and when one of those undos fails the ones already undone
// run again and the macro answers 0. A sub-command that throws is treated
// the same way, and the exception goes on to the caller.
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
    [[nodiscard]] int Execute() override;
    // Undoes the sub-commands the last execution ran, last to first.
    [[nodiscard]] int Undo() override;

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
    // Undoes the first nCount sub-commands, the last first. A part that
    // refuses stops it: the parts up to that one stay in the diagram, and
    // m_nRan says so (0 when all went).
    void UndoFirst(int nCount);
    // Runs again the sub-commands after nIndex up to nRan, so that the
    // first nRan are in the diagram again. A part that refuses stops it:
    // m_nRan then counts the parts before it, the ones a later undo takes
    // back.
    void RedoAfter(int nIndex, int nRan);

    CCommandList m_subCommands;
    // How many sub-commands, from the first, the last execution ran and no
    // undo has reversed since.
    int m_nRan = 0;
};

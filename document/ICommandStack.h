// The narrow entry through which the editing controller runs commands on a
// diagram and asks for undo and redo.
#pragma once

class CDiagramCommand;

class ICommandStack {
public:
    // Executes the command and keeps it on success (the history then owns
    // it); 0 when it failed, and the caller deletes it.
    virtual int ExecuteCommand(CDiagramCommand* pCommand) = 0;
    // The command undone or redone, or null when there was none.
    virtual CDiagramCommand* Undo() = 0;
    virtual CDiagramCommand* Redo() = 0;
    // The command the next Undo or Redo would take, or null.
    virtual CDiagramCommand* CanUndo() = 0;
    virtual CDiagramCommand* CanRedo() = 0;

protected:
    ~ICommandStack() = default;
};

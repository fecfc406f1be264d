// The narrow entry through which the editing controller runs commands on a
// diagram and asks for undo and redo.
#pragma once

#include <memory>

class CDiagramCommand;

class ICommandStack {
public:
    // Executes the command and keeps it on success (the history then owns
    // it); 0 when it failed, and the caller deletes it.
    [[nodiscard]] virtual int ExecuteCommand(CDiagramCommand* pCommand) = 0;
    // The command undone or redone, or null when there was none.
    [[nodiscard]] virtual CDiagramCommand* Undo() = 0;
    [[nodiscard]] virtual CDiagramCommand* Redo() = 0;
    // The command the next Undo or Redo would take, or null.
    virtual CDiagramCommand* CanUndo() = 0;
    virtual CDiagramCommand* CanRedo() = 0;

protected:
    ~ICommandStack() = default;
};

// The one way to run a command on a stack: the stack keeps the command when
// it ran; a command that did not run, or whose run threw, is deleted here.
// The stack's answer (0 when the command did not run).
[[nodiscard]] int RunCommand(ICommandStack& stack, std::unique_ptr<CDiagramCommand> pCommand);

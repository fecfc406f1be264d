#include "document/ICommandStack.h"

#include "document/DiagramCommand.h"

int RunCommand(ICommandStack& stack, std::unique_ptr<CDiagramCommand> pCommand)
{
    if (!pCommand)
        return 0;
    // Should the run throw, the stack took nothing and the holder deletes
    // the command on the way out.
    const int nResult = stack.ExecuteCommand(pCommand.get());
    if (nResult)
        pCommand.release();
    return nResult;
}

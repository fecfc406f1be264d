// A command history that refuses on request, for the tests of what the
// program does with a command that does not run, and the reference counts of
// a tree of components to show that nothing kept one.
#pragma once

#include <map>
#include <vector>

#include "document/CommandHistory.h"
#include "model/Component.h"

// A history that refuses what it is told to refuse: a refused command is not
// run and stays the caller's, a refused undo or redo leaves the step where
// it is, as a history answers for a command that fails.
class CRefusingHistory : public CCommandHistory {
public:
    [[nodiscard]] int DoCommand(CDiagramCommand* pCommand) override
    {
        return bRefuseCommands ? 0 : CCommandHistory::DoCommand(pCommand);
    }
    [[nodiscard]] CDiagramCommand* Undo() override { return bRefuseSteps ? nullptr : CCommandHistory::Undo(); }
    [[nodiscard]] CDiagramCommand* Redo() override { return bRefuseSteps ? nullptr : CCommandHistory::Redo(); }
    bool bRefuseCommands = false;
    bool bRefuseSteps = false;
};

inline std::map<CComponent*, LONG> RefCounts(CComponent* pRoot)
{
    std::map<CComponent*, LONG> counts;
    std::vector<CComponent*> todo = {pRoot};
    while (!todo.empty()) {
        CComponent* p = todo.back();
        todo.pop_back();
        counts[p] = p->GetRefCount();
        for (int i = 0; i < p->GetChildCount(); ++i)
            todo.push_back(p->GetChild(i));
    }
    return counts;
}

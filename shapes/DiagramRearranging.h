// Moving symbols to another place within the same diagram.
#pragma once

// While one lives, symbols that leave a parent are only being moved to
// another place in the same diagram (grouping, ungrouping): no connector
// leaves its parent for them, so that it stays joined and the history, which
// knows nothing of such a removal, can still undo the move.
class CDiagramRearranging {
public:
    CDiagramRearranging() { ++s_nDepth; }
    ~CDiagramRearranging() { --s_nDepth; }
    CDiagramRearranging(const CDiagramRearranging&) = delete;
    CDiagramRearranging& operator=(const CDiagramRearranging&) = delete;

    static bool IsActive() { return s_nDepth > 0; }

private:
    static int s_nDepth;
};

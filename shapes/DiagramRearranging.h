// Commands that take symbols out of a parent and look after the joined
// connectors themselves.
#pragma once

// While one lives, no connector leaves its parent on its own when a symbol it
// joins leaves one. Grouping and ungrouping only move symbols to another
// place in the same diagram, so the connectors stay joined; a deletion
// removes the connectors that go with its symbols itself. Either way the
// history knows of every removal and can undo it.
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

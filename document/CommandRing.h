// A fixed number of command slots used as a stack that overwrites its oldest
// entry when full. The ring stores and hands back pointers; it never deletes
// a command.
#pragma once

#include <vector>

class CDiagramCommand;

class CCommandRing {
public:
    // Pushes on top; answers what the new top slot held before (the oldest
    // command once the ring is full, otherwise null).
    CDiagramCommand* Push(CDiagramCommand* pCommand);
    // The top command, or null when the ring is empty.
    CDiagramCommand* Top() const;
    // Removes and answers the top command, or null when the ring is empty.
    CDiagramCommand* Pop();
    // Sizes the slots; new ones are empty.
    void SetCapacity(int nCapacity);

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }

private:
    std::vector<CDiagramCommand*> m_slots;
    int m_nTop = -1;
    int m_nCapacity = 0;
    int m_nCount = 0;
};

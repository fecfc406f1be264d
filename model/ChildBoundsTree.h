// The bounds that the children of one component add to it, kept so that a
// change of one child costs a walk up a balanced tree instead of a pass over
// every sibling. Each leaf holds one child's contribution (the union of its
// outline's polygon bounds and its logical bounds); each inner node holds the
// union of its two halves, with the all-zero rectangle counting as absent.
#pragma once
#include <windows.h>
#include <vector>

class CChildBoundsTree {
public:
    struct Bounds {
        RECT outline;
        RECT logical;
    };

    // nCount leaves, all absent, and no pending changes.
    void Reset(int nCount);
    int GetCount() const { return m_nCount; }

    // Sets one leaf; Update also brings every node above it up to date, Set
    // leaves that to one Rebuild after many of them.
    void Set(int nIndex, const Bounds& bounds);
    void Update(int nIndex, const Bounds& bounds);
    void Rebuild();
    // A leaf after the last, brought up to date like Update.
    void Append(const Bounds& bounds);

    const Bounds& GetUnion() const { return m_nodes[1]; }

    // Children whose bounds may have changed without telling the parent:
    // refreshed at the parent's next recalculation. A list longer than the
    // tree is worth less than a rebuild and answers false.
    bool MarkPending(int nIndex);
    // The pending indices, in no particular order; the list is emptied.
    void TakePending(std::vector<int>& out);

private:
    void Combine(size_t nNode);

    int m_nCount = 0;
    size_t m_nCapacity = 1; // leaves at [m_nCapacity, 2 * m_nCapacity)
    std::vector<Bounds> m_nodes = std::vector<Bounds>(2);
    std::vector<int> m_pending;
};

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
        // Where the child may draw: its bounds rectangle, or the whole plane
        // for a child with a shadow (which may lie anywhere). Unlike the two
        // above, an all-zero rectangle is a place here, the corner of the
        // page, and an absent leaf holds a rectangle turned inside out.
        RECT drawn;
    };
    // What an absent leaf holds, and the drawn rectangle of a shadow.
    static const Bounds& Absent();
    static RECT Everywhere();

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

    // Calls visit(nIndex) in ascending order for every leaf whose drawn
    // rectangle meets rc, edges included; subtrees that lie wholly outside
    // are skipped without a look at their leaves.
    template <class FVisit>
    void ForEachDrawnIn(const RECT& rc, FVisit visit) const
    {
        if (m_nCount > 0)
            VisitDrawn(1, rc, visit);
    }

    // Children whose bounds may have changed without telling the parent:
    // refreshed at the parent's next recalculation. A list longer than the
    // tree is worth less than a rebuild and answers false.
    bool MarkPending(int nIndex);
    // The pending indices, in no particular order; the list is emptied.
    void TakePending(std::vector<int>& out);

private:
    void Combine(size_t nNode);
    static bool Meets(const RECT& a, const RECT& b)
    {
        return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
    }
    template <class FVisit>
    void VisitDrawn(size_t nNode, const RECT& rc, FVisit& visit) const
    {
        if (!Meets(m_nodes[nNode].drawn, rc))
            return;
        if (nNode >= m_nCapacity) {
            const size_t nIndex = nNode - m_nCapacity;
            if (nIndex < static_cast<size_t>(m_nCount))
                visit(static_cast<int>(nIndex));
            return;
        }
        VisitDrawn(2 * nNode, rc, visit);
        VisitDrawn(2 * nNode + 1, rc, visit);
    }

    int m_nCount = 0;
    size_t m_nCapacity = 1; // leaves at [m_nCapacity, 2 * m_nCapacity)
    std::vector<Bounds> m_nodes = std::vector<Bounds>(2);
    std::vector<int> m_pending;
};

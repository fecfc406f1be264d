// The bounds that the children of one component add to it, kept so that a
// change of one child costs a walk up a balanced tree instead of a pass over
// every sibling. The children go in buckets of a few neighbours; each leaf of
// the tree holds the union of one bucket's contributions (the union of each
// child's outline's polygon bounds and its logical bounds), each inner node
// the union of its two halves, with the all-zero rectangle counting as
// absent. The children's own contributions are not kept: the component
// hands them out again when one bucket must be united anew. A diagram of
// many thousand children then fills a fraction of the memory, which the
// first drawing of a big picture pays for page by page.
#pragma once
#include <windows.h>
#include <algorithm>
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
    // The contribution of the child at nIndex now.
    typedef Bounds (*PFNCONTRIBUTION)(void* pContext, int nIndex);

    // What an absent child holds, and the drawn rectangle of a shadow.
    static const Bounds& Absent();
    static RECT Everywhere();

    // pfnContribution answers for the children of pContext.
    CChildBoundsTree(PFNCONTRIBUTION pfnContribution, void* pContext);

    // nCount children, all absent, and no pending changes.
    void Reset(int nCount);
    int GetCount() const { return m_nCount; }

    // Sets one child; Update also brings every node above it up to date, Set
    // leaves that to one Rebuild after many of them. Set adds to what the
    // bucket holds: after Reset, each child is set once.
    void Set(int nIndex, const Bounds& bounds);
    void Update(int nIndex, const Bounds& bounds);
    void Rebuild();
    // A child after the last, brought up to date like Update.
    void Append(const Bounds& bounds);

    const Bounds& GetUnion() const { return m_nodes[1]; }

    // Calls visit(nIndex) in ascending order for every child whose drawn
    // rectangle may meet rc, edges included: the children of every bucket
    // that meets it, which the caller tests one by one. Subtrees that lie
    // wholly outside are skipped without a look at their children.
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

    // Children that share one leaf of the tree.
    static const int kBucket = 8;

private:
    void Combine(size_t nNode);
    void Grow(size_t nBuckets);
    static void Unite(Bounds& into, const Bounds& added);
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
            const size_t nFirst = (nNode - m_nCapacity) * kBucket;
            const size_t nEnd = std::min(nFirst + kBucket, static_cast<size_t>(m_nCount));
            for (size_t i = nFirst; i < nEnd; ++i)
                visit(static_cast<int>(i));
            return;
        }
        VisitDrawn(2 * nNode, rc, visit);
        VisitDrawn(2 * nNode + 1, rc, visit);
    }

    PFNCONTRIBUTION m_pfnContribution;
    void* m_pContext;
    int m_nCount = 0;
    size_t m_nCapacity = 1; // bucket leaves at [m_nCapacity, 2 * m_nCapacity)
    std::vector<Bounds> m_nodes;
    std::vector<int> m_pending;
};

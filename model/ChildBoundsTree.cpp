/*
 * Keeps the united bounds of a component's children in a binary tree, so that one changed child
 * costs its bucket and the path to the root. Leaves hold buckets of kBucket children, and node n
 * unites nodes 2n and 2n+1. A bulk fill is Reset, then Set per child, then one Rebuild; Update and
 * Append keep the tree current by themselves.
 */
#include "model/ChildBoundsTree.h"
#include <algorithm>
#include <climits>
#include <cstddef>
#include "model/Outline.h"

namespace {

// The drawn rectangle is inside out, so that min and max with a real one give the real one.
const CChildBoundsTree::Bounds kAbsent = {{0, 0, 0, 0}, {0, 0, 0, 0}, {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN}};

size_t BucketsFor(int nCount)
{
    return (static_cast<size_t>(nCount) + CChildBoundsTree::kBucket - 1) / CChildBoundsTree::kBucket;
}

} // namespace

const CChildBoundsTree::Bounds& CChildBoundsTree::Absent() { return kAbsent; }

RECT CChildBoundsTree::Everywhere() { return RECT{LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX}; }

CChildBoundsTree::CChildBoundsTree(PFNCONTRIBUTION pfnContribution, void* pContext)
    : m_pfnContribution(pfnContribution), m_pContext(pContext), m_nodes(2, kAbsent)
{}

void CChildBoundsTree::Reset(int nCount)
{
    m_nCount = nCount > 0 ? nCount : 0;
    // A power of two, at least 1: five buckets get 8 leaves at nodes 8 to 15. Node 0 is unused.
    m_nCapacity = 1;
    while (m_nCapacity < BucketsFor(m_nCount))
        m_nCapacity *= 2;
    m_nodes.assign(2 * m_nCapacity, kAbsent);
    m_pending.clear();
}

void CChildBoundsTree::Unite(Bounds& into, const Bounds& added)
{
    UnionRects(into.outline, into.outline, added.outline);
    UnionRects(into.logical, into.logical, added.logical);
    into.drawn.left = std::min(into.drawn.left, added.drawn.left);
    into.drawn.top = std::min(into.drawn.top, added.drawn.top);
    into.drawn.right = std::max(into.drawn.right, added.drawn.right);
    into.drawn.bottom = std::max(into.drawn.bottom, added.drawn.bottom);
}

void CChildBoundsTree::Combine(size_t nNode)
{
    Bounds& node = m_nodes[nNode];
    node = m_nodes[2 * nNode];
    Unite(node, m_nodes[2 * nNode + 1]);
}

// Only widens the leaf; the nodes above are stale until Rebuild.
void CChildBoundsTree::Set(int nIndex, const Bounds& bounds)
{
    if (nIndex >= 0 && nIndex < m_nCount)
        Unite(m_nodes[m_nCapacity + static_cast<size_t>(nIndex / kBucket)], bounds);
}

// A union cannot shrink, so the siblings are asked again through the callback; bounds stands in
// for the child itself.
void CChildBoundsTree::Update(int nIndex, const Bounds& bounds)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    // The bucket is united anew from its children as they are now.
    const int nFirst = nIndex - nIndex % kBucket;
    const int nEnd = std::min(nFirst + kBucket, m_nCount);
    size_t nNode = m_nCapacity + static_cast<size_t>(nIndex / kBucket);
    Bounds united = kAbsent;
    for (int i = nFirst; i < nEnd; ++i)
        Unite(united, i == nIndex ? bounds : m_pfnContribution(m_pContext, i));
    m_nodes[nNode] = united;
    for (nNode /= 2; nNode >= 1; nNode /= 2)
        Combine(nNode);
}

void CChildBoundsTree::Rebuild()
{
    // Runs downwards so that children are ready before their parent.
    for (size_t nNode = m_nCapacity - 1; nNode >= 1; --nNode)
        Combine(nNode);
}

void CChildBoundsTree::Grow(size_t nBuckets)
{
    if (nBuckets <= m_nCapacity)
        return;
    // Twice the buckets: the old ones move to the new leaf row.
    std::vector<Bounds> nodes(4 * m_nCapacity, kAbsent);
    // With capacity 4, leaves 4 to 7 move to 8 to 11. One doubling is enough, as Append adds at
    // most one bucket.
    std::copy(m_nodes.begin() + static_cast<std::ptrdiff_t>(m_nCapacity), m_nodes.end(),
              nodes.begin() + static_cast<std::ptrdiff_t>(2 * m_nCapacity));
    m_nodes.swap(nodes);
    m_nCapacity *= 2;
    Rebuild();
}

void CChildBoundsTree::Append(const Bounds& bounds)
{
    Grow(BucketsFor(m_nCount + 1));
    // Raised first, because Update refuses indexes beyond the count.
    ++m_nCount;
    Update(m_nCount - 1, bounds);
}

// Repeated indexes count too; false means the list is full and the index was not noted.
bool CChildBoundsTree::MarkPending(int nIndex)
{
    if (m_pending.size() >= static_cast<size_t>(m_nCount))
        return false;
    m_pending.push_back(nIndex);
    return true;
}

void CChildBoundsTree::TakePending(std::vector<int>& out)
{
    out.clear();
    out.swap(m_pending);
}

#include "model/ChildBoundsTree.h"
#include <algorithm>
#include <climits>
#include <cstddef>
#include "model/Outline.h"

namespace {

const CChildBoundsTree::Bounds kAbsent = {{0, 0, 0, 0}, {0, 0, 0, 0}, {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN}};

} // namespace

const CChildBoundsTree::Bounds& CChildBoundsTree::Absent() { return kAbsent; }

RECT CChildBoundsTree::Everywhere() { return RECT{LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX}; }

void CChildBoundsTree::Reset(int nCount)
{
    m_nCount = nCount > 0 ? nCount : 0;
    m_nCapacity = 1;
    while (m_nCapacity < static_cast<size_t>(m_nCount))
        m_nCapacity *= 2;
    m_nodes.assign(2 * m_nCapacity, kAbsent);
    m_pending.clear();
}

void CChildBoundsTree::Combine(size_t nNode)
{
    Bounds& node = m_nodes[nNode];
    const Bounds& low = m_nodes[2 * nNode];
    const Bounds& high = m_nodes[2 * nNode + 1];
    UnionRects(node.outline, low.outline, high.outline);
    UnionRects(node.logical, low.logical, high.logical);
    node.drawn.left = std::min(low.drawn.left, high.drawn.left);
    node.drawn.top = std::min(low.drawn.top, high.drawn.top);
    node.drawn.right = std::max(low.drawn.right, high.drawn.right);
    node.drawn.bottom = std::max(low.drawn.bottom, high.drawn.bottom);
}

void CChildBoundsTree::Set(int nIndex, const Bounds& bounds)
{
    if (nIndex >= 0 && nIndex < m_nCount)
        m_nodes[m_nCapacity + static_cast<size_t>(nIndex)] = bounds;
}

void CChildBoundsTree::Update(int nIndex, const Bounds& bounds)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    size_t nNode = m_nCapacity + static_cast<size_t>(nIndex);
    m_nodes[nNode] = bounds;
    for (nNode /= 2; nNode >= 1; nNode /= 2)
        Combine(nNode);
}

void CChildBoundsTree::Rebuild()
{
    for (size_t nNode = m_nCapacity - 1; nNode >= 1; --nNode)
        Combine(nNode);
}

void CChildBoundsTree::Append(const Bounds& bounds)
{
    if (static_cast<size_t>(m_nCount) == m_nCapacity) {
        // Twice the leaves: the old ones move to the new leaf row.
        std::vector<Bounds> nodes(4 * m_nCapacity, kAbsent);
        std::copy(m_nodes.begin() + static_cast<std::ptrdiff_t>(m_nCapacity), m_nodes.end(),
                  nodes.begin() + static_cast<std::ptrdiff_t>(2 * m_nCapacity));
        m_nodes.swap(nodes);
        m_nCapacity *= 2;
        Rebuild();
    }
    ++m_nCount;
    Update(m_nCount - 1, bounds);
}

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

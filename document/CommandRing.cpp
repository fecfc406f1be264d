/*
 * Push and Pop step one top index around the slots; on a full ring the step lands on the oldest
 * command.
 */
#include "document/CommandRing.h"

#include <algorithm>

CDiagramCommand* CCommandRing::Push(CDiagramCommand* pCommand)
{
    // A ring without slots keeps nothing: the command comes straight back.
    if (m_nCapacity <= 0)
        return pCommand;
    m_nTop = (m_nTop + 1) % m_nCapacity;
    CDiagramCommand* pOld = m_slots[m_nTop];
    m_slots[m_nTop] = pCommand;
    m_nCount = std::min(m_nCount + 1, m_nCapacity);
    return pOld;
}

CDiagramCommand* CCommandRing::Top() const { return m_nTop >= 0 && m_nTop < m_nCapacity ? m_slots[m_nTop] : nullptr; }

CDiagramCommand* CCommandRing::Pop()
{
    if (m_nCount <= 0 || m_nTop < 0 || m_nTop >= m_nCapacity)
        return nullptr;
    CDiagramCommand* pCommand = m_slots[m_nTop];
    // Cleared so that a later Push here does not return a command already handed out.
    m_slots[m_nTop] = nullptr;
    m_nTop = (m_nTop - 1) % m_nCapacity;
    // From slot 0, -1 % 256 stays -1 in C++, hence the wrap to 255.
    if (m_nTop < 0)
        m_nTop = m_nCapacity - 1;
    m_nCount = std::max(m_nCount - 1, 0);
    return pCommand;
}

void CCommandRing::SetCapacity(int nCapacity)
{
    if (nCapacity < 0)
        nCapacity = 0;
    m_slots.resize(static_cast<size_t>(nCapacity), nullptr);
    m_nCapacity = nCapacity;
    // Capacity 0 leaves the top at -1.
    if (m_nTop >= m_nCapacity)
        m_nTop = m_nCapacity - 1;
    m_nCount = std::min(m_nCount, m_nCapacity);
}

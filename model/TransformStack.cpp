/*
 * Stores each level as the complete mapping down to the bottom, so Pop restores the previous one
 * just by dropping an entry.
 */
#include "model/TransformStack.h"

#include "model/ThreadSlot.h"

CTransformStack& CTransformStack::Current() { return ThreadObject<CTransformStack>(); }

void CTransformStack::Push(const CTransform* pTransform)
{
    CTransform top(m_stack.empty() ? m_identity : m_stack.back());
    // Multiply allows its output to be an operand, so top can be both.
    if (pTransform)
        top.Multiply(&top, *pTransform);
    m_stack.push_back(top);
}

CTransform CTransformStack::Pop()
{
    if (m_stack.empty())
        return m_identity;
    CTransform top(m_stack.back());
    m_stack.pop_back();
    return top;
}

CTransform* CTransformStack::Top(CTransform* pOut) const
{
    *pOut = m_stack.empty() ? m_identity : m_stack.back();
    return pOut;
}

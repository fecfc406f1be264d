// The per-thread stack of drawing transforms. A component pushes its own
// transform while it builds its outline or draws, so that the top maps its
// points into diagram coordinates.
#pragma once

#include <vector>

#include "model/Transform.h"

class CTransformStack {
public:
    // The calling thread's stack, made on first use.
    static CTransformStack& Current();

    // Pushes a copy of the top, combined with pTransform (applied first) when
    // one is given. A null transform still pushes, so pushes and pops pair.
    void Push(const CTransform* pTransform);
    // Removes the top and answers it; identity when the stack is empty.
    CTransform Pop();
    // A copy of the top, identity when the stack is empty.
    CTransform* Top(CTransform* pOut) const;
    int GetDepth() const { return static_cast<int>(m_stack.size()); }

private:
    std::vector<CTransform> m_stack;
    CTransform m_identity;
};

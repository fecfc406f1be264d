#include "model/DrawingBand.h"

#include <algorithm>

#include "framework/DC.h"
#include "model/Component.h"
#include "model/ThreadSlot.h"

namespace {
// The band that the calling thread draws now, innermost first.
struct SCurrentBand {
    CDrawingBand* pBand = nullptr;
};

CDrawingBand*& Current() { return ThreadObject<SCurrentBand>().pBand; }

// A mapping may turn either axis round.
void Normalize(RECT& rc)
{
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
}
} // namespace

CDrawingBand::CDrawingBand(CComponent* pParent, CDC* pDC, int nMarginPixels)
    : m_pParent(pParent->GetTransform() ? nullptr : pParent), m_pDC(pDC), m_rcLogical(), m_pOuter(Current())
{
    ::GetClipBox(pDC->GetSafeHdc(), &m_rcLogical);
    pDC->LPtoDP(&m_rcLogical);
    Normalize(m_rcLogical);
    ::InflateRect(&m_rcLogical, nMarginPixels, nMarginPixels);
    pDC->DPtoLP(&m_rcLogical);
    Normalize(m_rcLogical);
    Current() = this;
}

CDrawingBand::~CDrawingBand() { Current() = m_pOuter; }

const CDrawingBand* CDrawingBand::For(const CComponent* pParent, const CDC* pDC)
{
    const CDrawingBand* pBand = Current();
    return pBand && pBand->m_pParent == pParent && pBand->m_pDC == pDC ? pBand : nullptr;
}

bool CDrawingBand::Misses(CComponent* pChild) const
{
    // Bounds are inclusive of their right and bottom edges where lines end.
    const RECT& rc = pChild->GetBoundsRect();
    const bool bOutside = rc.right < m_rcLogical.left || rc.left > m_rcLogical.right || rc.bottom < m_rcLogical.top ||
                          rc.top > m_rcLogical.bottom;
    return bOutside && !pChild->HasShadow();
}

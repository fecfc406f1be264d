// CDrawingBand: a picture too large to hold at once is drawn a band of rows
// at a time, and each band would otherwise have every component of the
// diagram go through its whole drawing only for the band's clipping to throw
// nearly all of it away. While a band lives, the children of its component
// that lie wholly outside the band are not drawn into its DC: their bounds,
// widened by the margin, miss the band's pixels. A child with a shadow is
// always drawn, as its shadow may lie anywhere. The component finds the
// children that meet the band through the bounds tree it keeps over them.
#pragma once

#include <windows.h>

class CComponent;
class CDC;

class CDrawingBand {
public:
    // The band is what the DC can draw on now (its clip box) as it maps the
    // diagram now; the margin in pixels covers what components draw beyond
    // their bounds (pens, port markers). A component with a transform of its
    // own has its children drawn whole.
    CDrawingBand(CComponent* pParent, CDC* pDC, int nMarginPixels);
    ~CDrawingBand();
    CDrawingBand(const CDrawingBand&) = delete;
    CDrawingBand& operator=(const CDrawingBand&) = delete;

    // The band that the parent's drawing into the DC is limited to on the
    // calling thread, or null.
    static const CDrawingBand* For(const CComponent* pParent, const CDC* pDC);
    // Whether the child lies wholly outside the band.
    bool Misses(CComponent* pChild) const;
    // The band widened by the margin, in the diagram's coordinates: a child
    // whose bounds meet it (edges included) is drawn.
    const RECT& GetArea() const { return m_rcLogical; }

private:
    const CComponent* m_pParent;
    const CDC* m_pDC;
    RECT m_rcLogical; // the widened band in the diagram's coordinates
    CDrawingBand* m_pOuter;
};

/*
 * Keeps the drawing area and the margins around it adding up to one client area, whether the
 * margins, position or size change.
 */
#include "editing/DiagramViewport.h"

void CDiagramViewport::GetMargins(RECT* pOut) { *pOut = m_rcMargins; }

void CDiagramViewport::ResizeBoundsForBands(const RECT& oldBands, const RECT& newBands)
{
    const int dLeft = newBands.left - oldBands.left;
    const int dTop = newBands.top - oldBands.top;
    const int dRight = newBands.right - oldBands.right;
    const int dBottom = newBands.bottom - oldBands.bottom;
    // Taken before the edges move: with bounds 0 to 800, a left band growing by 20 and a right one
    // by 16 give 20 to 784.
    const int width = m_rcBounds.right - m_rcBounds.left;
    const int height = m_rcBounds.bottom - m_rcBounds.top;
    m_rcBounds.left += dLeft;
    m_rcBounds.top += dTop;
    m_rcBounds.right = m_rcBounds.left + (width - dLeft - dRight);
    m_rcBounds.bottom = m_rcBounds.top + (height - dTop - dBottom);
}

void CDiagramViewport::SetMargins(const RECT* pMargins)
{
    // Needs the old margins, so it runs before they are overwritten.
    ResizeBoundsForBands(m_rcMargins, *pMargins);
    m_rcMargins = *pMargins;
}

POINT* CDiagramViewport::SetPosition(POINT* pOut, int x, int y)
{
    return CViewportBase::SetPosition(pOut, x + m_rcMargins.left, y + m_rcMargins.top);
}

SIZE* CDiagramViewport::SetSize(SIZE* pOut, int cx, int cy)
{
    // Read before the bounds change, so the caller gets the previous size.
    GetSize(pOut);
    m_rcBounds.right = m_rcBounds.left + cx - m_rcMargins.left - m_rcMargins.right;
    m_rcBounds.bottom = m_rcBounds.top + cy - m_rcMargins.top - m_rcMargins.bottom;
    return pOut;
}

/*
 * Adds the scroll-bar insets to the inherited margins and resizes the drawing area when they
 * change.
 */
#include "editing/ScrollViewport.h"

void CScrollViewport::GetMargins(RECT* pOut)
{
    CViewportT::GetMargins(pOut);
    pOut->left += m_rcScrollInsets.left;
    pOut->top += m_rcScrollInsets.top;
    pOut->right += m_rcScrollInsets.right;
    pOut->bottom += m_rcScrollInsets.bottom;
}

void CScrollViewport::SetScrollInsets(const RECT* pInsets)
{
    // Needs the old insets, so they are overwritten only afterwards.
    ResizeBoundsForBands(m_rcScrollInsets, *pInsets);
    m_rcScrollInsets = *pInsets;
}

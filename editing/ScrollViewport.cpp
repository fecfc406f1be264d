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
    const RECT& old = m_rcScrollInsets;
    const int dLeft = pInsets->left - old.left;
    const int dTop = pInsets->top - old.top;
    const int dRight = pInsets->right - old.right;
    const int dBottom = pInsets->bottom - old.bottom;
    const int width = m_rcBounds.right - m_rcBounds.left;
    const int height = m_rcBounds.bottom - m_rcBounds.top;
    m_rcBounds.left += dLeft;
    m_rcBounds.top += dTop;
    m_rcBounds.right = m_rcBounds.left + (width - dLeft - dRight);
    m_rcBounds.bottom = m_rcBounds.top + (height - dTop - dBottom);
    m_rcScrollInsets = *pInsets;
}

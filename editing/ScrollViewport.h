// CScrollViewport: the level that makes room for scroll bars of the view's
// own. The strips they take along the right and the bottom edge count as
// margins: the drawing area shrinks by them and the buffer still covers the
// whole client area.
#pragma once

#include "editing/ViewportT.h"

class CScrollViewport : public CViewportT {
public:
    CScrollViewport() = default;
    ~CScrollViewport() override = default;

    // The rulers' margins plus the scroll insets.
    void GetMargins(RECT* pOut) override;
    // Moves the drawing area inside the window by the change of the insets:
    // drawing area and margins keep covering the same client area.
    void SetScrollInsets(const RECT* pInsets);
    const RECT& GetScrollInsets() const { return m_rcScrollInsets; }

protected:
    RECT m_rcScrollInsets = {0, 0, 0, 0};
};

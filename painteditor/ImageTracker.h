// CImageTracker: the rectangle tracker of the canvas's selection and text
// box. Tracks in client pixels, snaps to whole image pixels and keeps the
// canvas's selection up to date while the drag runs.
#pragma once

#include "framework/RectTracker.h"

class CPaintArea;
class CDC;

class CImageTracker : public CRectTracker {
public:
    CImageTracker(CPaintArea* pCanvas, CPoint ptClient);

    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
    void AdjustRect(int nHandle, LPRECT lpRect) override;
    void Draw(CDC* pDC) const;
    BOOL TrackMove(BOOL bShowFrame);
    BOOL TrackRubber(BOOL bShowFrame);
    CRect ImageRect() const;

    int m_nHit = -1;
    CPaintArea* m_pCanvas;
    CRect m_rectLastClient;
    CRect m_rectStart;
    CRect m_bounds;
    CPoint m_ptStart;
    BOOL m_bShowFrame = TRUE;

private:
    BOOL Finish(BOOL bTracked);
};

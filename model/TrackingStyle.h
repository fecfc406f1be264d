// How tracking outlines are drawn: a dotted pen mixed with NOTXORPEN, no
// brush and a transparent background, so that drawing an outline a second
// time takes it off the screen again.
#pragma once

#include "model/DrawingPass.h"

class CDC;
class CPen;

// The dotted pen, made once for the thread that draws outlines.
CPen* TrackingPen();

// The pen, brush and background mode of every part of an outline.
SDrawingState TrackingDrawingState();

// Puts the outline style into a DC for as long as it lives and takes it out
// again. The outlines drawn meanwhile find the style already there, so that
// none of them saves and restores the DC: on a window DC a restore selects
// the font again, which costs the display driver more than the outline
// itself, and a big selection draws a thousand outlines at every step.
class CTrackingStyleScope {
public:
    explicit CTrackingStyleScope(CDC* pDC);
    ~CTrackingStyleScope();
    CTrackingStyleScope(const CTrackingStyleScope&) = delete;
    CTrackingStyleScope& operator=(const CTrackingStyleScope&) = delete;

private:
    CDC* m_pDC;
    bool m_bBegun = false;
    bool m_bPushed = false;
    int m_nOldRop = 0;
};

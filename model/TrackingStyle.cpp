#include "model/TrackingStyle.h"

#include "framework/DC.h"
#include "framework/Pen.h"
#include "model/ThreadSlot.h"

namespace {

// Making and deleting a pen for every part of every outline was most of the
// time of a feedback step.
struct STrackingPen {
    CPen pen;
    STrackingPen() { pen.CreatePen(PS_DOT, 0, RGB(0, 0, 0)); }
};

} // namespace

CPen* TrackingPen() { return &ThreadObject<STrackingPen>().pen; }

SDrawingState TrackingDrawingState()
{
    SDrawingState state;
    state.nMask = SDrawingState::Pen | SDrawingState::Brush | SDrawingState::BkMode;
    state.hPen = TrackingPen()->GetSafeHandle();
    state.hBrush = ::GetStockObject(NULL_BRUSH);
    state.nBkMode = TRANSPARENT;
    return state;
}

CTrackingStyleScope::CTrackingStyleScope(CDC* pDC) : m_pDC(pDC)
{
    if (!pDC)
        return;
    // A DC that cannot take part in a drawing pass (a metafile) keeps the
    // outlines' own saved drawing, each on its own.
    CDrawingPass& pass = CDrawingPass::Current();
    m_bBegun = pass.Begin(pDC);
    if (!pass.IsOpen(pDC))
        return;
    pass.PushLean(this, pDC, TrackingDrawingState());
    m_bPushed = true;
    m_nOldRop = pDC->SetROP2(R2_NOTXORPEN);
}

CTrackingStyleScope::~CTrackingStyleScope()
{
    CDrawingPass& pass = CDrawingPass::Current();
    if (m_bPushed) {
        m_pDC->SetROP2(m_nOldRop);
        pass.Pop(this, m_pDC);
    }
    if (m_bBegun)
        pass.End(m_pDC);
}

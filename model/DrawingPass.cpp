/*
 * Keeps a stack of passes, one for each drawing now in progress, and inside a pass a stack of
 * component levels. Begin records what the DC holds; the push operations add a level with a
 * complete wanted state, and Apply compares that with the record of what the DC holds and changes
 * only the differences. Pop takes levels off without undoing lean ones, so the next Apply or End
 * has to correct the DC. A pass is reached only while it is the innermost one, so passes must end
 * in the reverse order of their beginning.
 */
#include "model/DrawingPass.h"

#include "framework/DC.h"
#include "model/ThreadSlot.h"

namespace {

// A DC whose state the pass may follow: one handle for output and
// attributes, and no metafile, which would record every change.
bool TakesPart(const CDC* pDC)
{
    // A null attribute handle is accepted; only a second, different handle keeps the DC out.
    if (!pDC || !pDC->m_hDC || (pDC->m_hAttribDC && pDC->m_hAttribDC != pDC->m_hDC))
        return false;
    const DWORD nType = ::GetObjectType(pDC->m_hDC);
    return nType == OBJ_DC || nType == OBJ_MEMDC;
}

// SetBkMode refuses every other number and leaves the mode as it was.
bool IsBkMode(int nMode) { return nMode == TRANSPARENT || nMode == OPAQUE; }

} // namespace

CDrawingPass& CDrawingPass::Current() { return ThreadObject<CDrawingPass>(); }

bool CDrawingPass::IsOpen(const CDC* pDC) const
{
    // Only the innermost pass counts: while a pass on another DC is open, an outer DC reads as
    // having none.
    if (m_passes.empty() || m_passes.back().pDC != pDC)
        return false;
    // A saved level on top means its component selects objects behind the pass's back, so the
    // record may be stale. Answering false lets Begin start a fresh pass on the same DC.
    const std::vector<SLevel>& levels = m_passes.back().levels;
    return levels.empty() || !levels.back().bSaved;
}

CDrawingPass::SPass* CDrawingPass::Find(const CDC* pDC)
{
    // The pointer leads into the vector and is good only until a pass is added or removed. Unlike
    // IsOpen, this also finds a pass whose top level is a saved one.
    return !m_passes.empty() && m_passes.back().pDC == pDC ? &m_passes.back() : nullptr;
}

const SDrawingState& CDrawingPass::Wanted(const SPass& pass) const
{
    return pass.levels.empty() ? pass.entry : pass.levels.back().state;
}

bool CDrawingPass::Begin(CDC* pDC)
{
    if (IsOpen(pDC) || !TakesPart(pDC))
        return false;
    const HDC hdc = pDC->m_hDC;
    SPass pass;
    pass.pDC = pDC;
    pass.entry.nMask = SDrawingState::Pen | SDrawingState::Brush | SDrawingState::Font | SDrawingState::BkMode |
                       SDrawingState::BkColor | SDrawingState::TextColor;
    // The handles are only borrowed, and End selects them again, so these objects must outlive the
    // pass.
    pass.entry.hPen = ::GetCurrentObject(hdc, OBJ_PEN);
    pass.entry.hBrush = ::GetCurrentObject(hdc, OBJ_BRUSH);
    pass.entry.hFont = ::GetCurrentObject(hdc, OBJ_FONT);
    pass.entry.nBkMode = ::GetBkMode(hdc);
    pass.entry.crBk = ::GetBkColor(hdc);
    pass.entry.crText = ::GetTextColor(hdc);
    pass.actual = pass.entry;
    m_passes.push_back(pass);
    return true;
}

void CDrawingPass::End(CDC* pDC)
{
    SPass* pPass = Find(pDC);
    if (!pPass)
        return;
    // Levels still open here were left by an exception: their saved states
    // are dropped, and every member is put back whatever the DC now holds.
    bool bUnknown = false;
    for (auto it = pPass->levels.rbegin(); it != pPass->levels.rend(); ++it) {
        if (it->bSaved) {
            pDC->RestoreDC(-1);
            bUnknown = true;
        }
    }
    pPass->levels.clear();
    // An empty record forces everything back in: the null handles and mode 0 differ from any
    // usable value, and the cleared mask bits do the same for the colours.
    if (bUnknown)
        pPass->actual = SDrawingState();
    // This must come before pop_back, which destroys the pass that pPass points to.
    Apply(*pPass, pPass->entry);
    m_passes.pop_back();
}

void CDrawingPass::Apply(SPass& pass, const SDrawingState& wanted, unsigned nUsed)
{
    CDC* pDC = pass.pDC;
    SDrawingState& actual = pass.actual;
    // A null handle in the wanted state means there is nothing to select, and the DC keeps its
    // object.
    if ((nUsed & SDrawingState::Pen) && wanted.hPen && wanted.hPen != actual.hPen) {
        pDC->SelectObject(wanted.hPen);
        actual.hPen = wanted.hPen;
    }
    if ((nUsed & SDrawingState::Brush) && wanted.hBrush && wanted.hBrush != actual.hBrush) {
        pDC->SelectObject(wanted.hBrush);
        actual.hBrush = wanted.hBrush;
    }
    if ((nUsed & SDrawingState::Font) && wanted.hFont && wanted.hFont != actual.hFont) {
        pDC->SelectObject(wanted.hFont);
        actual.hFont = wanted.hFont;
    }
    if ((nUsed & SDrawingState::BkMode) && IsBkMode(wanted.nBkMode) && wanted.nBkMode != actual.nBkMode) {
        pDC->SetBkMode(wanted.nBkMode);
        actual.nBkMode = wanted.nBkMode;
    }
    // A colour has no value to spare for "unknown", as 0 is black. If black is wanted and the
    // record was just cleared, both sides are 0, and only the missing mask bit makes the call
    // happen.
    if ((nUsed & SDrawingState::BkColor) && (wanted.crBk != actual.crBk || !(actual.nMask & SDrawingState::BkColor))) {
        pDC->SetBkColor(wanted.crBk);
        actual.crBk = wanted.crBk;
    }
    if ((nUsed & SDrawingState::TextColor) &&
        (wanted.crText != actual.crText || !(actual.nMask & SDrawingState::TextColor))) {
        pDC->SetTextColor(wanted.crText);
        actual.crText = wanted.crText;
    }
    // The colours count as known once put in; members left out keep what
    // the DC was known to hold.
    actual.nMask |= wanted.nMask & nUsed;
}

void CDrawingPass::PushLean(const void* pOwner, CDC* pDC, const SDrawingState& own, unsigned nUsed)
{
    SPass* pPass = Find(pDC);
    if (!pPass)
        return;
    SDrawingState state = Wanted(*pPass);
    if ((own.nMask & SDrawingState::Pen) && own.hPen)
        state.hPen = own.hPen;
    if ((own.nMask & SDrawingState::Brush) && own.hBrush)
        state.hBrush = own.hBrush;
    if ((own.nMask & SDrawingState::Font) && own.hFont)
        state.hFont = own.hFont;
    if ((own.nMask & SDrawingState::BkMode) && IsBkMode(own.nBkMode))
        state.nBkMode = own.nBkMode;
    if (own.nMask & SDrawingState::BkColor)
        state.crBk = own.crBk;
    if (own.nMask & SDrawingState::TextColor)
        state.crText = own.crText;
    // The level holds the complete state even where nUsed leaves members out. With own pen and
    // brush but nUsed set to Pen, the brush waits here until a child that uses it is pushed.
    pPass->levels.push_back(SLevel{pOwner, false, state});
    Apply(*pPass, state, nUsed);
}

void CDrawingPass::PushSaved(const void* pOwner, CDC* pDC)
{
    SPass* pPass = Find(pDC);
    if (!pPass)
        return;
    const SDrawingState state = Wanted(*pPass);
    // Members that lean levels held back go in now, because the component inherits from the DC
    // itself. It also makes the record match what SaveDC stores, so it is right again after
    // RestoreDC.
    Apply(*pPass, state);
    pDC->SaveDC();
    pPass->levels.push_back(SLevel{pOwner, true, state});
}

bool CDrawingPass::Pop(const void* pOwner, CDC* pDC)
{
    SPass* pPass = Find(pDC);
    if (!pPass)
        return false;
    size_t nAt = pPass->levels.size();
    // The search runs from the top, and nAt ends one past the owner's index. With levels A, B, C
    // and owner B it stops at 2, and the loop below removes C and B.
    while (nAt > 0 && pPass->levels[nAt - 1].pOwner != pOwner)
        --nAt;
    if (nAt == 0)
        return false;
    // Levels above the owner's were never closed: they go with it. RestoreDC
    // gives back what Apply had put in before each SaveDC.
    while (pPass->levels.size() >= nAt) {
        if (pPass->levels.back().bSaved)
            pDC->RestoreDC(-1);
        pPass->levels.pop_back();
    }
    return true;
}

void CDrawingPass::Sync(CDC* pDC)
{
    if (SPass* pPass = Find(pDC))
        Apply(*pPass, Wanted(*pPass));
}

bool CDrawingPass::HoldsPen(const CDC* pDC, HGDIOBJ hPen) const
{
    // This asks what the DC holds, not what the level wants: a pen held back by nUsed does not
    // count.
    return hPen && IsOpen(pDC) && m_passes.back().actual.hPen == hPen;
}

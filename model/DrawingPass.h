// CDrawingPass: the pen, brush, font, background mode and colours that
// components select while they draw, followed through one drawing of a tree
// into one DC. Each component's drawing state is its parent's with its own
// groups' objects over it; the DC is changed only where the state it holds
// differs from the one the next component needs, and the DC gets its own
// state back once the outermost component is drawn. Saving and restoring
// the whole DC for every component is what made large drawings slow.
//
// Components whose drawing changes other things (a saved level) still save
// and restore the DC around themselves; the components they draw in turn
// begin a pass of their own. Metafile DCs and DCs whose output and attribute
// handles differ never take part: they keep the saved drawing throughout, so
// the records that reach a metafile stay as they were.
#pragma once

#include <windows.h>

#include <vector>

class CDC;

// What a component's own groups put into the DC; a member counts only when
// its bit is in nMask.
struct SDrawingState {
    enum { Pen = 1, Brush = 2, Font = 4, BkMode = 8, BkColor = 16, TextColor = 32 };
    static const unsigned All = Pen | Brush | Font | BkMode | BkColor | TextColor;
    unsigned nMask = 0;
    HGDIOBJ hPen = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hFont = nullptr;
    int nBkMode = 0;
    COLORREF crBk = 0;
    COLORREF crText = 0;
};

class CDrawingPass {
public:
    // The calling thread's passes, made on first use.
    static CDrawingPass& Current();

    // Begins a pass on the DC unless components already draw into it
    // through one; answers whether this call began it.
    bool Begin(CDC* pDC);
    // Ends the pass that Begin began: the DC's state as it was at Begin.
    void End(CDC* pDC);
    // Whether a component drawing into the DC now takes part in a pass.
    bool IsOpen(const CDC* pDC) const;

    // A component's level over the current one: its own state over its
    // parent's, put into the DC where the DC differs. Only the members in
    // nUsed go into the DC now, those its own drawing reads; the others stay
    // as the DC has them until a component that reads them comes (a
    // symbol's level holds the state its ports inherit, and the rings use
    // the pen alone: its pen, brush and colours need not go in and out of
    // the DC between every box and its ports).
    void PushLean(const void* pOwner, CDC* pDC, const SDrawingState& own, unsigned nUsed = SDrawingState::All);
    // A component's level that saves the DC: the DC first gets the current
    // level's state, then SaveDC; the component selects its own objects.
    void PushSaved(const void* pOwner, CDC* pDC);
    // Removes the owner's level of the DC's pass, and any left open above it
    // (restoring the DC for saved levels); false, and nothing happens, when
    // the owner has no level there.
    bool Pop(const void* pOwner, CDC* pDC);
    // Puts the current level's state into the DC.
    void Sync(CDC* pDC);
    // Whether a component drawing into the DC now finds this pen in it, put
    // there by the pass (never for a null pen or outside a pass).
    bool HoldsPen(const CDC* pDC, HGDIOBJ hPen) const;

private:
    struct SLevel {
        const void* pOwner;
        bool bSaved;
        SDrawingState state; // complete: every member counts
    };
    struct SPass {
        CDC* pDC;
        SDrawingState entry;
        SDrawingState actual;
        std::vector<SLevel> levels;
    };

    SPass* Find(const CDC* pDC);
    const SDrawingState& Wanted(const SPass& pass) const;
    static void Apply(SPass& pass, const SDrawingState& wanted, unsigned nUsed = SDrawingState::All);

    std::vector<SPass> m_passes;
};

// Begins a pass for the lifetime of the object when none is open on the DC,
// and ends it again.
class CDrawingPassScope {
public:
    explicit CDrawingPassScope(CDC* pDC) : m_pDC(pDC), m_bBegun(CDrawingPass::Current().Begin(pDC)) {}
    ~CDrawingPassScope()
    {
        if (m_bBegun)
            CDrawingPass::Current().End(m_pDC);
    }
    CDrawingPassScope(const CDrawingPassScope&) = delete;
    CDrawingPassScope& operator=(const CDrawingPassScope&) = delete;

private:
    CDC* m_pDC;
    bool m_bBegun;
};

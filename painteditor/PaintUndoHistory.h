// CPaintUndoHistory: the canvas's undo and redo steps. A step keeps only
// what the change did to the pixels: the exclusive-or of the picture before
// and after, run-length coded, so that a fill of a large, plain area costs a
// few bytes and no new pixel memory. One reference copy of the picture (kept
// from one step to the next, its memory reused) gives the state before the
// step in progress; a change of size, depth or colours keeps both states
// whole instead. Undo and redo apply the same difference.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <vector>

#include "painteditor/PaintBitmap.h"

class CPaintUndoHistory {
public:
    CPaintUndoHistory() = default;
    CPaintUndoHistory(const CPaintUndoHistory&) = delete;
    CPaintUndoHistory& operator=(const CPaintUndoHistory&) = delete;

    // Forgets every step; the reference copy gets the picture's shape now
    // (a new picture pays for that memory when it is made, not at its first
    // change).
    void Reset(const CPaintBitmap& image);
    // Forgets every step and frees all memory.
    void Free();

    // Opens a step before the picture changes (closing the one in progress
    // and dropping what was undone); at most nDepth steps are kept. FALSE
    // when the state before could not be kept: then no step is recorded.
    BOOL BeginStep(const CPaintBitmap& image, int nDepth);
    // A change of the open step failed on the way and emptied the picture:
    // the picture as the step began comes back, and the step stays.
    void RecoverEmptied(CPaintBitmap& image) const;

    BOOL Undo(CPaintBitmap& image);
    BOOL Redo(CPaintBitmap& image);
    BOOL CanUndo() const { return m_nDone > 0; }
    BOOL CanRedo() const { return m_nDone < m_steps.size(); }
    // The steps recorded, the open one included.
    int GetCount() const { return static_cast<int>(m_steps.size()); }
    // The open step's id (0 when none), and whether a step is still the
    // last one with nothing undone after it.
    UINT GetOpenStepId() const { return m_bOpen ? m_steps.back().nId : 0; }
    BOOL IsLastStep(UINT nId) const;
    // Bytes the closed steps hold (for the benchmark).
    size_t GetStepBytes() const;

    // The difference coding, on 32-bit words: a token's top two bits say
    // what follows, the low 30 bits count words: skip (no change), run (one
    // value, in the next word, for all of them) or literal (the values
    // follow).
    static void EncodeDifference(const DWORD* pBefore, const DWORD* pAfter, size_t nWords, std::vector<DWORD>& out);
    // Applies a coded difference to nWords words; FALSE when the code does
    // not fit them (nothing is written then).
    static BOOL ApplyDifference(const std::vector<DWORD>& code, DWORD* pWords, size_t nWords);

private:
    struct Step {
        UINT nId = 0;
        // A change of the pixels only.
        std::vector<DWORD> difference;
        // A change of shape or colours: both states whole.
        std::unique_ptr<CPaintBitmap> pBefore;
        std::unique_ptr<CPaintBitmap> pAfter;
    };

    void CloseStep(const CPaintBitmap& image);
    BOOL Apply(const Step& step, CPaintBitmap& image, BOOL bForward);
    void FoldOutsideChange(const CPaintBitmap& image);

    std::deque<Step> m_steps;
    // Steps [0, m_nDone) are in the picture, the rest were undone.
    size_t m_nDone = 0;
    BOOL m_bOpen = FALSE;
    UINT m_nNextId = 1;
    // The picture as the open step began (or as the last undo or redo left
    // it), with its palette's colours.
    CPaintBitmap m_reference;
    std::vector<PALETTEENTRY> m_referencePalette;
};

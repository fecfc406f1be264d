// CFormatApplier: the editing controller's side of the format protocol. It
// computes the text and shape records the format toolbars show from the
// selection (or the canvas defaults when nothing is selected), keeps them
// until the selection changes, and applies a changed record as one macro
// command through the diagram's command stack.
#pragma once

#include <windows.h>

#include <memory>

#include "editing/FormatProtocol.h"
#include "model/Component.h"

class CDiagramController;
class CMacroCommand;

class CFormatApplier {
public:
    explicit CFormatApplier(CDiagramController& controller) : m_controller(controller) {}
    CFormatApplier(const CFormatApplier&) = delete;
    CFormatApplier& operator=(const CFormatApplier&) = delete;

    // Each change runs as one macro command through the diagram's command
    // stack; with nothing selected it goes to the viewport's canvas defaults
    // instead, not undoable. A macro the diagram refuses is deleted and
    // nothing else changes.
    void ApplyTextFormat(const FORMATTEXT* pFormat);
    void ApplyShapeFormat(const FORMATSHAPE* pFormat);
    void ComputeTextFormat(FORMATTEXT* pOut);
    void ComputeShapeFormat(FORMATSHAPE* pOut);
    // Cached copies, computed when the cache was dropped.
    const FORMATTEXT& GetTextFormat();
    const FORMATSHAPE& GetShapeFormat();
    // The selection with every descendant and the symbols' labels, each
    // once; kept until the selection changes.
    CComponentList* GetFormatTargets();
    // Drops the cached targets and records (a selection change, an applied
    // change, a format sheet).
    void InvalidateFormatCache();
    // The view came to the front: the format toolbars are shared by every
    // window, so the text and shape records and the colours last given to
    // the colour buttons are forgotten and read afresh from this diagram.
    void ForgetToolbarFormats();
    void FillSelectionRect(FORMATSELRECT* pOut);
    // Executes the applier's macro; a refused one is deleted.
    BOOL RunFormatMacro(std::unique_ptr<CMacroCommand> pMacro);

    std::unique_ptr<CComponentList> m_pFormatTargets;
    BOOL m_bTextFormatValid = FALSE;
    BOOL m_bShapeFormatValid = FALSE;
    FORMATTEXT m_textFormat = {};
    FORMATSHAPE m_shapeFormat = {};
    // The colours the toolbar's colour buttons were last given, so that an
    // update recolours a button only when its colour changed.
    COLORREF m_crLastText = static_cast<COLORREF>(-2);
    COLORREF m_crLastLine = static_cast<COLORREF>(-2);
    COLORREF m_crLastPattern = static_cast<COLORREF>(-2);
    COLORREF m_crLastFill = static_cast<COLORREF>(-2);

private:
    CDiagramController& m_controller;
};

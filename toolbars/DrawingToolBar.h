// CDrawingToolBar: the bar of the editing tools. The Shape, Line,
// Connections and Pan/Zoom buttons are drop-down buttons of four tool
// palettes (locked toolbars the bar owns, made hidden in the frame): each
// button shows the tool chosen last on its palette, its arrow drops the
// palette, which may be torn off to float. The Picture button drops its
// menu.
#pragma once

#include "toolbarkit/KitDropDownToolBar.h"
#include "toolbars/AppToolBar.h"

class CDrawingToolBar : public CAppToolBar {
public:
    // The bar, then its four palettes; FALSE when any cannot be made.
    BOOL Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle) override;
    void AddToCustomizeSheet(CKitCustomizeCatalogue* pSheet) override;

    enum { PaletteShape, PaletteLine, PaletteConnections, PalettePanZoom, PaletteCount };
    CKitDropDownToolBar& GetPalette(int nPalette) { return m_palettes[nPalette]; }
    // The drop-down button of the palette that holds tool nID, showing it;
    // null when no palette holds it.
    std::unique_ptr<CKitToolbarButton> CreatePaletteButtonFor(UINT nID) const;

protected:
    void OnReset() override;
    // The drop-down button of palette nPalette, as it stands on the bar in
    // place of its placeholder command; null when the palette has no window.
    std::unique_ptr<CKitToolbarButton> CreatePaletteButton(int nPalette) const;

    CKitDropDownToolBar m_palettes[PaletteCount];
};

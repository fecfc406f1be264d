// The reset hooks of the main frame's bars: each puts its special buttons in
// place of the plain placeholders of its toolbar resource.
#include "resources/resource.h"
#include "toolbarkit/KitCustomizeCatalogue.h"
#include "toolbarkit/KitDropDownButton.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatShapeToolBar.h"
#include "toolbars/FormatTextToolBar.h"
#include "toolbars/StandardToolBar.h"
#include "toolbars/ZoomToolBar.h"

// The base reset runs first, here and in the other bars, so that the special buttons are placed
// after it and are not undone by it.
void CStandardToolBar::OnReset()
{
    CAppToolBar::OnReset();
    for (UINT nID : {ID_FILE_NEW_MENU, ID_FILE_OPEN_MENU})
        PlaceSpecialButton(nID);
}

void CFormatTextToolBar::OnReset()
{
    CAppToolBar::OnReset();
    for (UINT nID : {ID_FORMAT_FONT, ID_FORMAT_FONT_SIZE, ID_FORMAT_TEXT_COLOR})
        PlaceSpecialButton(nID);
}

void CFormatShapeToolBar::OnReset()
{
    CAppToolBar::OnReset();
    for (UINT nID : {ID_FORMAT_STYLE, ID_FORMAT_LAYER, ID_FORMAT_LINE_COLOR, ID_FORMAT_PATTERN_COLOR,
                     ID_FORMAT_FILL_COLOR, ID_FORMAT_FILL_PATTERN, ID_FORMAT_LINE_PATTERN, ID_FORMAT_LINE_WIDTH,
                     ID_FORMAT_BEGIN_LINEEND, ID_FORMAT_END_LINEEND})
        PlaceSpecialButton(nID);
}

namespace {
// The palettes: resource, placeholder on the bar, and the name of the
// button.
struct SPalette {
    UINT nResource;
    UINT nPlaceholder;
    LPCSTR lpszName;
};
// The index is the palette number used throughout the drawing bar: entry i describes
// m_palettes[i], so the order of the rows ties each resource to its drop-down bar.
constexpr SPalette kPalettes[CDrawingToolBar::PaletteCount] = {
    {IDR_TB_SHAPE_PALETTE, ID_TOOL_LINE_PALETTE, "Shape"},
    {IDR_TB_LINE_PALETTE, ID_TOOL_CONNECTION_PALETTE, "Line"},
    {IDR_TB_CONNECTION_PALETTE, ID_TOOL_SHAPE_PALETTE, "Connections"},
    {IDR_TB_PANZOOM_PALETTE, ID_TOOL_PANZOOM_PALETTE, "Pan/Zoom"},
};
} // namespace

// Makes the bar, then one drop-down bar for each row of kPalettes, then resets the bar a second
// time. The frame is both parent and owner of the palettes. Any failure ends the set-up with
// FALSE.
BOOL CDrawingToolBar::Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle)
{
    if (!CAppToolBar::Create(pParentFrame, nIDResource, dwDockStyle))
        return FALSE;
    // Made hidden: the kit shows a palette when its button drops it.
    const DWORD dwStyle = kBarStyle & ~static_cast<DWORD>(WS_VISIBLE);
    for (int i = 0; i < PaletteCount; ++i) {
        CKitDropDownToolBar& palette = m_palettes[i];
        if (!palette.Create(pParentFrame, dwStyle, kPalettes[i].nResource) ||
            !palette.LoadToolBar(kPalettes[i].nResource))
            return FALSE;
        palette.SetOwner(pParentFrame);
        palette.EnableDocking(0);
    }
    // The palettes did not exist when the bar's buttons were first built.
    OnReset();
    // Comes after the reset, so that it works on the final set of buttons.
    PositionCombos();
    return TRUE;
}

// Null while the palette has no window, which is the state before the loop in Create has made it.
// The cast is needed because this method is const while the button takes a non-const pointer to
// the palette.
std::unique_ptr<CKitToolbarButton> CDrawingToolBar::CreatePaletteButton(int nPalette) const
{
    CKitDropDownToolBar& palette = const_cast<CKitDropDownToolBar&>(m_palettes[nPalette]);
    if (palette.m_hWnd == nullptr)
        return nullptr;
    return std::make_unique<CKitDropDownButton>(kPalettes[nPalette].lpszName, &palette);
}

// Builds a trial button for each palette in table order and returns the first one whose palette
// holds the command, with that command as its default. Null when none of them holds it.
std::unique_ptr<CKitToolbarButton> CDrawingToolBar::CreatePaletteButtonFor(UINT nID) const
{
    for (int i = 0; i < PaletteCount; ++i) {
        std::unique_ptr<CKitToolbarButton> pButton = CreatePaletteButton(i);
        // Casting a null pointer gives null, so the test below also skips a palette that has no
        // window yet.
        auto* pPaletteButton = static_cast<CKitDropDownButton*>(pButton.get());
        if (pPaletteButton != nullptr && pPaletteButton->HoldsCommand(nID)) {
            pPaletteButton->SetDefaultCommand(nID);
            return pButton;
        }
    }
    return nullptr;
}

void CDrawingToolBar::OnReset()
{
    CAppToolBar::OnReset();
    // A palette without a window is passed over and its placeholder stays until the reset at the
    // end of Create.
    for (int i = 0; i < PaletteCount; ++i)
        if (std::unique_ptr<CKitToolbarButton> pButton = CreatePaletteButton(i))
            ReplaceByPalette(kPalettes[i].nPlaceholder, static_cast<const CKitDropDownButton&>(*pButton));
    PlaceSpecialButton(ID_TOOL_PICTURE);
}

void CDrawingToolBar::AddToCustomizeSheet(CKitCustomizeCatalogue* pSheet)
{
    CAppToolBar::AddToCustomizeSheet(pSheet);
    if (pSheet == nullptr)
        return;
    // The sheet gets the same replacement as the bar, keyed by the same placeholders, after the
    // base has added its buttons.
    for (int i = 0; i < PaletteCount; ++i)
        if (std::unique_ptr<CKitToolbarButton> pButton = CreatePaletteButton(i))
            pSheet->ReplaceButton(kPalettes[i].nPlaceholder, *pButton);
}

void CZoomToolBar::OnReset()
{
    CAppToolBar::OnReset();
    PlaceSpecialButton(ID_VIEW_ZOOM_CUSTOM);
}
// Supplies the definitions that DECLARE_DYNCREATE announces in the class; without it the program
// would not link.
IMPLEMENT_DYNCREATE(CFormatShapeToolBar, CAppToolBar)

// The reset hooks of the main frame's bars: each puts its special buttons in
// place of the plain placeholders of its toolbar resource.
#include "framework/Menu.h"
#include "framework/Resource.h"
#include "resources/resource.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatShapeToolBar.h"
#include "toolbars/FormatTextToolBar.h"
#include "toolbars/StandardToolBar.h"
#include "toolbars/ZoomToolBar.h"

namespace {

// A copy of popup nIndex of menu resource nID; null when there is none.
HMENU LoadPopupCopy(UINT nID, int nIndex)
{
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID));
    if (hMenu == nullptr)
        return nullptr;
    HMENU hPopup = ::GetSubMenu(hMenu, nIndex);
    // The bar keeps the popup: it is taken out of the loaded menu first.
    if (hPopup != nullptr)
        ::RemoveMenu(hMenu, static_cast<UINT>(nIndex), MF_BYPOSITION);
    ::DestroyMenu(hMenu);
    return hPopup;
}

} // namespace

void CStandardToolBar::OnReset()
{
    CAppToolBar::OnReset();
    ReplaceByDropDown(ID_FILE_NEW_MENU, ID_FILE_NEW, LoadPopupCopy(IDR_TB_NEW_OPEN_MENU, 0), FALSE);
    ReplaceByDropDown(ID_FILE_OPEN_MENU, ID_FILE_OPEN, LoadPopupCopy(IDR_TB_NEW_OPEN_MENU, 1), FALSE);
}

void CFormatTextToolBar::OnReset()
{
    CAppToolBar::OnReset();
    InsertComboInPlace(CreateFontNameComboButton());
    InsertComboInPlace(CreateFontSizeComboButton());
    ReplaceByColorButton(ID_FORMAT_TEXT_COLOR, IDS_COLOR_TEXT);
}

void CFormatShapeToolBar::OnReset()
{
    CAppToolBar::OnReset();
    InsertComboInPlace(CreateStyleComboButton());
    InsertComboInPlace(CreateLayerComboButton());
    ReplaceByColorButton(ID_FORMAT_LINE_COLOR, IDS_COLOR_LINE, ::GetSysColor(COLOR_BTNFACE), IDS_COLOR_NO_LINE);
    ReplaceByColorButton(ID_FORMAT_PATTERN_COLOR, IDS_COLOR_FILL_FOREGROUND);
    ReplaceByColorButton(ID_FORMAT_FILL_COLOR, IDS_COLOR_FILL_BACKGROUND);
    InsertComboInPlace(CreateFillPatternComboButton());
    InsertComboInPlace(CreateLinePatternComboButton());
    InsertComboInPlace(CreateLineWidthComboButton());
    InsertComboInPlace(CreateLineEndComboButton(TRUE));
    InsertComboInPlace(CreateLineEndComboButton(FALSE));
}

void CDrawingToolBar::OnReset()
{
    CAppToolBar::OnReset();
    ReplaceByPalette(ID_TOOL_LINE_PALETTE, IDR_TB_SHAPE_PALETTE);
    ReplaceByPalette(ID_TOOL_CONNECTION_PALETTE, IDR_TB_LINE_PALETTE);
    ReplaceByPalette(ID_TOOL_SHAPE_PALETTE, IDR_TB_CONNECTION_PALETTE);
    ReplaceByPalette(ID_TOOL_PANZOOM_PALETTE, IDR_TB_PANZOOM_PALETTE);
    ReplaceByDropDown(ID_TOOL_PICTURE, ID_PICTURE_FROM_FILE, LoadPopupCopy(IDR_TB_PICTURE_MENU, 0), FALSE);
}

void CZoomToolBar::OnReset()
{
    CAppToolBar::OnReset();
    InsertComboInPlace(CreateZoomComboButton());
}
IMPLEMENT_DYNCREATE(CFormatShapeToolBar, CAppToolBar)

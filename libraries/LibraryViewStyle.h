// CLibraryViewStyle: the layout and look shared by a Library Bar's tab
// window and item view.
#pragma once

#include <windows.h>

#include "framework/Font.h"
#include "framework/String.h"

class CLibraryViewStyle {
public:
    CLibraryViewStyle();

    // Cell width and height per layout (0 icon and name, 1 icon only, 2 name
    // only, 3 wide); -1 takes the client width, or a height set by the view.
    int m_cellWidth[4] = {54, 44, -1, -1};
    int m_cellHeight[4] = {70, 44, -1, 70};
    int m_nIconSize = 32;
    int m_nLabelLines = 3;
    COLORREF m_crHighlight;
    BOOL m_bHighlightFixed = FALSE;
    COLORREF m_crHighlightText;
    BOOL m_bHighlightTextFixed = FALSE;
    COLORREF m_crButtonFace;
    BOOL m_bButtonFaceFixed = FALSE;
    COLORREF m_crButtonHighlight;
    BOOL m_bButtonHighlightFixed = FALSE;
    COLORREF m_crButtonShadow;
    BOOL m_bButtonShadowFixed = FALSE;
    int m_nGap = 2;
    CString m_strTabFont = "MS Sans Serif";
    int m_nTabFontSize = 80;
    CString m_strLabelFont = "Small Fonts";
    int m_nLabelFontSize = 70;
    int m_nQuickSaveLimit = 10;

    // Reads the colours whose fixed flag is clear from the system again.
    void UpdateSystemColors();
};

// The font of a tab or a label: the face at nTenths of a point on the screen.
BOOL CreateLibraryFont(CFont& font, LPCSTR lpszFace, int nTenths);

// CLineWidthListCombo: the owner-drawn list of line widths 1 pt to 8 pt,
// each item with a bar of that thickness in the sample colour.
#pragma once

#include "toolbars/FlatComboBox.h"

class CLineWidthListCombo : public CFlatComboBox {
public:
    CLineWidthListCombo() = default;

    void FillItems();
    void SelectByItemData(DWORD_PTR value);
    COLORREF GetSampleColor() const { return m_sampleColor; }
    void SetSampleColor(COLORREF color);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_sampleColor = 0;
    int m_nTextHeight = 0;
};

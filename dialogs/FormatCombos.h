// The owner-drawn combo boxes of the Shape page: line style, line width,
// line ends and fill pattern. The item data of each entry is the property
// value it stands for, so the page selects and reads entries by value.
#pragma once

#include "framework/Bitmap.h"
#include "toolbars/FlatComboBox.h"

// Whether the pens of the system draw wide styled lines (Windows NT); the
// width list and the style/width rules of the Shape page follow it. Tests
// may pretend either.
BOOL IsFormatSystemNT();
void SetFormatSystemNT(int nNT); // -1: ask the system

// Selects the first entry whose item data is the value; none when no entry
// has it.
void SelectComboByItemData(CComboBox& combo, DWORD_PTR value);
// The selected entry's item data, or the fallback when none is selected.
DWORD_PTR GetComboSelectedData(CComboBox& combo, DWORD_PTR fallback);

class CLineSampleCombo : public CFlatComboBox {
public:
    void SetSampleColor(COLORREF color);
    COLORREF GetSampleColor() const { return m_crSample; }

protected:
    // The common frame of an entry: background, selection, focus and text;
    // answers the height of the item.
    int DrawEntryFrame(HDC hdc, const DRAWITEMSTRUCT& dis, int nTextHeight);
    int MeasureText();
    COLORREF m_crSample = 0;
};

class CShapeLineStyleCombo : public CLineSampleCombo {
public:
    void Fill();
    int GetSelectedStyle();
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    int m_nTextHeight = 0;
};

class CShapeLineWidthCombo : public CLineSampleCombo {
public:
    void Fill();
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    int m_nTextHeight = 0;
};

class CShapeLineEndCombo : public CFlatComboBox {
public:
    CShapeLineEndCombo();
    void Fill();
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    enum { CellWidth = 20, CellHeight = 15, StyleCount = 40 };

private:
    // One cell per line-end style, drawn by the line ends themselves.
    void BuildStrip();
    CBitmap m_strip;
    int m_nFlag = 0;
    int m_nTextHeight = 0;
};

class CShapeFillPatternCombo : public CFlatComboBox {
public:
    void Fill();
    int GetSelectedPattern();
    void SetPatternColor(COLORREF color);
    void SetBackColor(COLORREF color);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

private:
    COLORREF m_crPattern = RGB(0, 0, 0xC0);
    COLORREF m_crBack = RGB(255, 255, 255);
    int m_nTextHeight = 0;
};

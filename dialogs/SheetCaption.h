// CSheetCaption: the strip above a tree property sheet's page that names
// the page: the Explorer bar's header with visual styles, otherwise a fade
// from the button face at the right to black at the left.
#pragma once

#include "framework/Bitmap.h"
#include "framework/Font.h"
#include "framework/Static.h"

class CSheetCaption : public CStatic {
public:
    CSheetCaption() = default;

    CString m_strFaceName;
    int m_nFontHeight = 12;
    int m_nFontWeight = FW_NORMAL;
    COLORREF m_crText = ::GetSysColor(COLOR_BTNFACE);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EraseStrip(HDC hdc);
    void PaintStrip();
    // The unthemed background, built once.
    void BuildGradient(HDC hdc, int cx, int cy);

    CFont m_font;
    CBitmap m_background;
};

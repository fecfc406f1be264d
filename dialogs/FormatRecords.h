// The page records of the Format sheet: what the selection holds for each
// page, with a flag per field. While the sheet loads, a flag is 1 while every
// component agrees on the field; when a page saves, the flags become the
// page's own: 1 where the user changed the field.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Style codes of the Text page's style list.
enum FontStyleCode { FONTSTYLE_ITALIC = 1, FONTSTYLE_BOLD = 32, FONTSTYLE_BOLD_ITALIC = 33, FONTSTYLE_REGULAR = 64 };

// Pattern codes beside the hatches 0..39.
enum { FILLCODE_NONE = 254, FILLCODE_SOLID = 255 };

struct CGeneralFormatRecord {
    int bEnabled = 0;
    int bHasNameAndType = 0;
    CString strName;
    CString strType;
    int nTransparent = 0;
    COLORREF crTransparency = RGB(255, 255, 255);
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    CString strUnits[4];
    int bHasLocation = 0;
    int bHasEditFlags = 0;
    // CanEditProps, EditReadOnly, CanMove, CanRotate, CanScale, CanSelect,
    // CanStretch, CanEditVertices, CanContain.
    int nEdit[9] = {};
    int nEditFlag[9] = {};
    int bHasPicture = 0;
    int nNameFlag = 0, nTypeFlag = 0, nTransparentFlag = 0, nTransparencyColorFlag = 0;

    enum EditIndex { CanEditProps, EditReadOnly, CanMove, CanRotate, CanScale, CanSelect, CanStretch, CanEditVertices,
                     CanContain };
};

struct CTextFormatRecord {
    int bEnabled = 0;
    int bHasFont = 0;
    CString strFace;
    int nSize = 0;
    int nStyle = FONTSTYLE_REGULAR;
    int nStrikeOut = 0, nUnderline = 0;
    COLORREF crColor = 0;
    int nFaceFlag = 0, nSizeFlag = 0, nStyleFlag = 0, nStrikeOutFlag = 0, nUnderlineFlag = 0, nColorFlag = 0;
    int bHasText = 0;
    CString strText;
    int bHasAutoSize = 0, nAutoSize = 0;
    int bHasMultiline = 0, nMultiline = 0;
    int bHasWordBreak = 0, nWordBreak = 0;
    int bHasHorzAlign = 0, nHorzAlign = 0;
    int bHasVertAlign = 0, nVertAlign = 0;
    int nTextFlag = 0, nAutoSizeFlag = 0, nMultilineFlag = 0, nWordBreakFlag = 0, nHorzAlignFlag = 0,
        nVertAlignFlag = 0;
};

struct CShapeFormatRecord {
    int bHasLine = 0;
    int bEnabled = 0;
    COLORREF crLine = 0;
    int nLineStyle = 0;
    int nLineWidth = 0;
    int nBeginEnd = 0, nEndEnd = 0;
    int nTransparentLine = 0;
    int nColorFlag = 0, nStyleFlag = 0, nWidthFlag = 0, nBeginFlag = 0, nEndFlag = 0, nTransparentFlag = 0;
    int bHasFill = 0;
    COLORREF crPattern = 0;
    COLORREF crBackground = 0;
    int nPattern = FILLCODE_SOLID;
    int nPatternColorFlag = 0, nBackgroundColorFlag = 0, nPatternFlag = 0;
    int bHasShadow = 0;
    COLORREF crShadow = static_cast<COLORREF>(-1);
    int nShadowX = 0, nShadowY = 0;
    int nShadowColorFlag = 0, nShadowXFlag = 0, nShadowYFlag = 0;
};

struct CLabelFormatRecord {
    int bEnabled = 0;
    int nOrientationEnabled = 1;
    int nAnchor = 8;
    int nDX = 0, nDY = 0;
    int nPercentAlong = 50, nDistance = 0;
    int nOrientationFlag = 0, nAnchorFlag = 0, nDXFlag = 0, nDYFlag = 0, nPercentFlag = 0, nDistanceFlag = 0;
};

/*
 * Turns the flagged fields of a page record into a property object and a mask naming the members
 * that were set. A field whose flag is clear is neither copied nor added to the mask, so the
 * property keeps its earlier value there and the mask tells the caller's command which members
 * count. A mask of zero tells the caller that nothing changed.
 */
#include "dialogs/FormatRecordProperties.h"

#include "dialogs/FormatSheetShared.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/OrientationProperties.h"
#include "model/ShadowProperties.h"

int EditFromRecord(const CGeneralFormatRecord& record, CEditProperties* pEdit)
{
    int nMask = 0;
    for (int k = 0; k < 9; ++k) {
        if (record.nEditFlag[k]) {
            pEdit->SetFlag(kEditSubIds[k], record.nEdit[k]);
            // A sub-id has to be at least 1, since the shift is one less: sub-id 3 sets bit 2,
            // which adds 4 to the mask.
            nMask |= 1 << (kEditSubIds[k] - 1);
        }
    }
    return nMask;
}

int FontFromRecord(const CTextFormatRecord& record, CFontProperties* pFont, CDC* pDC)
{
    int nMask = 0;
    if (record.nFaceFlag) {
        pFont->SetFaceName(record.strFace);
        nMask |= CFontProperties::MaskFaceName;
    }
    if (record.nSizeFlag) {
        pFont->SetSize(record.nSize, pDC);
        nMask |= CFontProperties::MaskSize;
    }
    if (record.nStyleFlag) {
        // One flag covers bold and italic, so both are written: choosing bold alone also sets
        // italic to 0 in the targets.
        pFont->SetWeight(record.nStyle & FONTSTYLE_BOLD ? FW_BOLD : FW_NORMAL);
        pFont->SetItalic(record.nStyle & FONTSTYLE_ITALIC ? 1 : 0);
        nMask |= CFontProperties::MaskWeight | CFontProperties::MaskItalic;
    }
    if (record.nStrikeOutFlag) {
        pFont->SetStrikeOut(record.nStrikeOut);
        nMask |= CFontProperties::MaskStrikeOut;
    }
    if (record.nUnderlineFlag) {
        pFont->SetUnderline(record.nUnderline);
        nMask |= CFontProperties::MaskUnderline;
    }
    if (record.nColorFlag) {
        pFont->SetFontColor(record.crColor);
        nMask |= CFontProperties::MaskColor;
    }
    return nMask;
}

int LineFromRecord(const CShapeFormatRecord& record, CLineProperties* pLine, CDC* pDC)
{
    int nMask = 0;
    if (record.nColorFlag) {
        pLine->SetLineColor(record.crLine);
        nMask |= CLineProperties::MaskColor;
    }
    if (record.nStyleFlag) {
        pLine->SetLineStyle(record.nLineStyle);
        nMask |= CLineProperties::MaskStyle;
    }
    if (record.nWidthFlag) {
        pLine->SetWidth(record.nLineWidth, pDC);
        nMask |= CLineProperties::MaskWidth;
    }
    if (record.nBeginFlag) {
        pLine->SetSourceEndStyle(record.nBeginEnd);
        nMask |= CLineProperties::MaskSourceEnd;
    }
    if (record.nEndFlag) {
        pLine->SetTargetEndStyle(record.nEndEnd);
        nMask |= CLineProperties::MaskTargetEnd;
    }
    if (record.nTransparentFlag) {
        pLine->SetTransparent(record.nTransparentLine);
        nMask |= CLineProperties::MaskTransparent;
    }
    return nMask;
}

int FillFromRecord(const CShapeFormatRecord& record, CFillProperties* pFill)
{
    int nMask = 0;
    if (record.nPatternColorFlag) {
        pFill->SetFillColor(record.crPattern);
        nMask |= CFillProperties::MaskFillColor;
    }
    if (record.nBackgroundColorFlag) {
        pFill->SetBackgroundColor(record.crBackground);
        nMask |= CFillProperties::MaskBackgroundColor;
    }
    if (record.nPatternFlag) {
        // The code decides four members together, so that going from no fill to a pattern also
        // clears the transparent setting. FILLCODE_NONE gives the hatch style with transparent
        // fill and mode, FILLCODE_SOLID gives solid and opaque, and another code gives hatch and
        // opaque.
        const int nCode = record.nPattern;
        pFill->SetFillStyle(nCode == FILLCODE_SOLID ? CFillProperties::StyleSolid : CFillProperties::StyleHatch);
        pFill->SetFillHatch(nCode);
        pFill->SetTransparentFill(nCode == FILLCODE_NONE ? 1 : 0);
        pFill->SetBackgroundMode(nCode == FILLCODE_NONE ? CFillProperties::ModeTransparent
                                                        : CFillProperties::ModeOpaque);
        nMask |= CFillProperties::MaskTransparentFill | CFillProperties::MaskFillStyle |
                 CFillProperties::MaskFillHatch | CFillProperties::MaskBackgroundMode;
    }
    return nMask;
}

int ShadowFromRecord(const CShapeFormatRecord& record, CShadowProperties* pShadow, bool bNoShadowClearsOffsets)
{
    int nMask = 0;
    if (record.nShadowColorFlag) {
        // The colour 0xFFFFFFFF stands for no shadow. With the option on it becomes two zero
        // offsets and the shadow colour is left out of the mask; with it off, the value goes to
        // SetShadowColor like another colour.
        if (bNoShadowClearsOffsets && record.crShadow == static_cast<COLORREF>(-1)) {
            pShadow->SetXOffset(0);
            pShadow->SetYOffset(0);
            nMask |= CShadowProperties::MaskOffsets;
        } else {
            pShadow->SetShadowColor(record.crShadow);
            nMask |= CShadowProperties::MaskColor;
        }
    }
    // The offsets come after the colour so that one changed on the page wins: no shadow together
    // with nShadowX changed to 3 ends as 3 and 0.
    if (record.nShadowXFlag) {
        pShadow->SetXOffset(record.nShadowX);
        nMask |= CShadowProperties::MaskXOffset;
    }
    if (record.nShadowYFlag) {
        pShadow->SetYOffset(record.nShadowY);
        nMask |= CShadowProperties::MaskYOffset;
    }
    return nMask;
}

int OrientationFromRecord(const CLabelFormatRecord& record, COrientationProperties* pOrientation)
{
    int nMask = 0;
    if (record.nAnchorFlag) {
        pOrientation->SetControlPoint(record.nAnchor);
        nMask |= COrientationProperties::MaskControlPoint;
    }
    if (record.nDXFlag || record.nDYFlag) {
        // With dX changed to 8 and dY unchanged at 4, the targets get 8 and 4.
        pOrientation->SetHorzSpacing(record.nDX);
        pOrientation->SetVertSpacing(record.nDY);
        nMask |= COrientationProperties::MaskSpacings;
    }
    return nMask;
}

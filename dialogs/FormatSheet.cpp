/*
 * Builds the Format property sheet from a selection and turns what the user changes into undoable
 * commands. Loading walks the selected components and merges their properties into one record per
 * page; a record, and with it its page, comes into being only when a component supplies something
 * for it. When the sheet is applied or closed with OK, the pages save back into the records and a
 * macro command is built from them. Apply runs that command on the sheet's own history, while OK
 * first undoes this history and then runs a command on the model. Cancel just undoes the history.
 */
#include "dialogs/FormatSheet.h"

#include <cmath>

#include "dialogs/FormatPages.h"
#include "dialogs/FormatSheetShared.h"
#include "document/DiagramModel.h"
#include "document/MacroCommand.h"
#include "document/PropertyCommands.h"
#include "framework/MessageBox.h"
#include "editing/DiagramViewport.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineOrientationProperties.h"
#include "model/LineProperties.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/UnitScale.h"
#include "model/UnitValue.h"
#include "resources/res_dialogs_format.h"
#include "framework/FrameworkIds.h"
#include "shapes/ImageComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

// ---- shared helpers of the sheet's files -------------------------------------

CProperty* FormatOwnValue(CComponent* pComponent, int nId)
{
    // The id is compared again after the lookup, so a property that the search returns under
    // another id counts as absent. A null component also gives null, which lets callers put the
    // result straight into a dynamic_cast.
    CProperty* pValue = pComponent ? pComponent->FindProperty(nId, FALSE) : nullptr;
    return pValue && pValue->GetId() == nId ? pValue : nullptr;
}

// Only a weight of exactly FW_BOLD counts as bold. A weight of 600 without italic therefore comes
// back as FONTSTYLE_REGULAR, which is why LoadFontIntoRecord also checks such fonts against
// FW_NORMAL.
int FontStyleCodeOf(const CFontProperties& font)
{
    if (font.GetWeight() == FW_BOLD)
        return font.GetItalic() ? FONTSTYLE_BOLD_ITALIC : FONTSTYLE_BOLD;
    return font.GetItalic() ? FONTSTYLE_ITALIC : FONTSTYLE_REGULAR;
}

// Reduces style, transparency and background mode to the single code that the record's pattern
// field holds: none, solid or a hatch number.
int FillPatternCodeOf(const CFillProperties& fill)
{
    // Solid is tested first and so wins over the transparency tests below: a solid fill whose
    // transparent flag is set still gives FILLCODE_SOLID.
    if (fill.GetFillStyle() == CFillProperties::StyleSolid)
        return FILLCODE_SOLID;
    if (fill.GetTransparentFill() || fill.GetFillStyle() == CFillProperties::StyleNone ||
        fill.GetBackgroundMode() == CFillProperties::ModeTransparent)
        return FILLCODE_NONE;
    return fill.GetFillHatch();
}

// The order must match CGeneralFormatRecord::EditIndex, because the loader uses the same index k
// for this table, nEdit and nEditFlag. Swapping two entries here would show one permission under
// another's name.
const int kEditSubIds[9] = {CEditProperties::SubCanEditProps, CEditProperties::SubEditReadOnly,
                            CEditProperties::SubCanMove,      CEditProperties::SubCanRotate,
                            CEditProperties::SubCanScale,     CEditProperties::SubCanSelect,
                            CEditProperties::SubCanStretch,   CEditProperties::SubCanEditVertices,
                            CEditProperties::SubCanContain};

// Merges one font into the record. The first font supplies the values and sets the flags; later
// fonts only clear flags and leave the values alone. Sizes 10, 12, 10 end with nSize 10 and
// nSizeFlag 0, since the third font cannot set the flag again.
void LoadFontIntoRecord(CTextFormatRecord* pRecord, const CFontProperties& font, BOOL bFirst)
{
    const int nStyle = FontStyleCodeOf(font);
    if (bFirst) {
        pRecord->bHasFont = 1;
        pRecord->strFace = font.GetFaceName();
        pRecord->nSize = font.GetPointSize();
        pRecord->nStyle = nStyle;
        pRecord->nStrikeOut = font.GetStrikeOut();
        pRecord->nUnderline = font.GetUnderline();
        pRecord->crColor = font.GetFontColor();
        pRecord->nFaceFlag = pRecord->nSizeFlag = pRecord->nStrikeOutFlag = pRecord->nUnderlineFlag =
            pRecord->nColorFlag = 1;
        // A weight the style list cannot show stays unselected.
        pRecord->nStyleFlag = nStyle == FONTSTYLE_REGULAR && font.GetWeight() != FW_NORMAL ? 0 : 1;
        // The comparisons below would be pointless for the first font, which has just filled the
        // record.
        return;
    }
    if (pRecord->strFace != font.GetFaceName())
        pRecord->nFaceFlag = 0;
    if (pRecord->nSize != font.GetPointSize())
        pRecord->nSizeFlag = 0;
    // The extra weight test catches two fonts of weight 600: both have the code FONTSTYLE_REGULAR
    // and would otherwise look like agreement on a regular style.
    if (pRecord->nStyle != nStyle || (nStyle == FONTSTYLE_REGULAR && font.GetWeight() != FW_NORMAL))
        pRecord->nStyleFlag = 0;
    if (pRecord->nStrikeOut != font.GetStrikeOut())
        pRecord->nStrikeOutFlag = 0;
    if (pRecord->nUnderline != font.GetUnderline())
        pRecord->nUnderlineFlag = 0;
    if (pRecord->crColor != font.GetFontColor())
        pRecord->nColorFlag = 0;
}

// Uses the same scheme as LoadFontIntoRecord: values from the first line, flags cleared by later
// ones that differ. The caller must pass bFirst as TRUE exactly once per load, or the flags would
// be set to 1 again and lose earlier differences.
void LoadLineIntoRecord(CShapeFormatRecord* pRecord, const CLineProperties& line, BOOL bFirst)
{
    if (bFirst) {
        pRecord->bHasLine = 1;
        pRecord->crLine = line.GetLineColor();
        pRecord->nLineStyle = line.GetLineStyle();
        pRecord->nLineWidth = line.GetPointWidth();
        pRecord->nBeginEnd = line.GetSourceEndStyle();
        pRecord->nEndEnd = line.GetTargetEndStyle();
        pRecord->nTransparentLine = line.GetTransparent();
        pRecord->nColorFlag = pRecord->nStyleFlag = pRecord->nWidthFlag = pRecord->nBeginFlag = pRecord->nEndFlag =
            pRecord->nTransparentFlag = 1;
        return;
    }
    if (pRecord->crLine != line.GetLineColor())
        pRecord->nColorFlag = 0;
    if (pRecord->nLineStyle != line.GetLineStyle())
        pRecord->nStyleFlag = 0;
    if (pRecord->nLineWidth != line.GetPointWidth())
        pRecord->nWidthFlag = 0;
    if (pRecord->nBeginEnd != line.GetSourceEndStyle())
        pRecord->nBeginFlag = 0;
    if (pRecord->nEndEnd != line.GetTargetEndStyle())
        pRecord->nEndFlag = 0;
    if (pRecord->nTransparentLine != line.GetTransparent())
        pRecord->nTransparentFlag = 0;
}

// Compares the derived pattern code rather than the raw fill members, so two fills that are
// transparent for different reasons both give FILLCODE_NONE and agree. The two colours are
// compared on their own, whatever the pattern.
void LoadFillIntoRecord(CShapeFormatRecord* pRecord, const CFillProperties& fill, BOOL bFirst)
{
    const int nPattern = FillPatternCodeOf(fill);
    if (bFirst) {
        pRecord->bHasFill = 1;
        pRecord->crPattern = fill.GetFillColor();
        pRecord->crBackground = fill.GetBackgroundColor();
        pRecord->nPattern = nPattern;
        pRecord->nPatternColorFlag = pRecord->nBackgroundColorFlag = pRecord->nPatternFlag = 1;
        return;
    }
    if (pRecord->crPattern != fill.GetFillColor())
        pRecord->nPatternColorFlag = 0;
    if (pRecord->crBackground != fill.GetBackgroundColor())
        pRecord->nBackgroundColorFlag = 0;
    if (pRecord->nPattern != nPattern)
        pRecord->nPatternFlag = 0;
}

// Colour and the two offsets have separate flags, so components with the same shadow colour but
// different X offsets still agree on the colour.
void LoadShadowIntoRecord(CShapeFormatRecord* pRecord, const CShadowProperties& shadow, BOOL bFirst)
{
    if (bFirst) {
        pRecord->bHasShadow = 1;
        pRecord->crShadow = shadow.GetShadowColor();
        pRecord->nShadowX = shadow.GetXOffset();
        pRecord->nShadowY = shadow.GetYOffset();
        pRecord->nShadowColorFlag = pRecord->nShadowXFlag = pRecord->nShadowYFlag = 1;
        return;
    }
    if (pRecord->crShadow != shadow.GetShadowColor())
        pRecord->nShadowColorFlag = 0;
    if (pRecord->nShadowX != shadow.GetXOffset())
        pRecord->nShadowXFlag = 0;
    if (pRecord->nShadowY != shadow.GetYOffset())
        pRecord->nShadowYFlag = 0;
}

// ---- the sheet ------------------------------------------------------------------

CFormatSheet::CFormatSheet(CComponentList* pSelection, CDiagramViewport* pViewport, LPCSTR pszTitle,
                           int nPropertyMask, CWnd* pParentWnd, int nStartPage)
    : CTreePropertySheet(pszTitle, pParentWnd, 0), m_pViewport(pViewport),
      m_pModel(pViewport ? pViewport->GetModel() : nullptr), m_nPropertyMask(nPropertyMask), m_nStartPage(nStartPage)
{
    // The selection is gathered here, but its properties are not read until DoModal. With a null
    // viewport the model is null too, and the methods below allow for that.
    if (pSelection)
        CollectSelection(pSelection);
}

CFormatSheet::~CFormatSheet()
{
    // The sheet holds one reference on each component that is a key of m_clones and gives it back
    // here.
    for (auto& clone : m_clones)
        clone.first->Release();
}

// Without a model there is nothing to forbid editing, so the answer is TRUE.
BOOL CFormatSheet::CanEditProps() const { return m_pModel ? m_pModel->ArePropertiesEditable() : TRUE; }

BOOL CFormatSheet::IsExcluded(CComponent* pComponent) const
{
    // An entry with the value 0 means not excluded, the same as no entry here. CollectEditable
    // does tell the two apart. Using find instead of the index operator keeps a mere question from
    // adding an entry.
    auto it = m_excluded.find(pComponent);
    return it != m_excluded.end() && it->second != 0;
}

// Copies the list and adds the labels of each symbol right after it, so that labels are formatted
// along with their symbol. The caller checks pList for null.
void CFormatSheet::CollectSelection(CComponentList* pList)
{
    for (int i = 0; i < pList->GetSize(); ++i) {
        CComponent* pComponent = (*pList)[i];
        m_selection.Add(pComponent);
        if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
            for (int j = 0; j < pSymbol->GetLabelCount(); ++j) {
                CComponent* pLabel = pSymbol->GetLabel(j);
                // The search covers what has been collected so far, so a label that was selected
                // ahead of its symbol is not added a second time by the symbol.
                bool bListed = false;
                for (int k = 0; k < m_selection.GetSize() && !bListed; ++k)
                    bListed = m_selection[k] == pLabel;
                if (pLabel && !bListed)
                    m_selection.Add(pLabel);
            }
        }
    }
}

// Adds the component and its descendants to pList, parents before children. An excluded component
// ends the walk at that point, so its children are left out with it.
void CFormatSheet::CollectEditable(CComponent* pComponent, CComponentList* pList, BOOL bCheck)
{
    if (!pComponent)
        return;
    auto it = m_excluded.find(pComponent);
    if (it != m_excluded.end() && it->second)
        return;
    // The edit properties are looked at only when the map has no entry yet. An entry of 0 thus
    // lets a component through without the check, and a component without edit properties of its
    // own passes as well.
    if (bCheck && it == m_excluded.end()) {
        if (const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(FormatOwnValue(pComponent, PROPID_EDIT))) {
            if (!pEdit->GetFlag(CEditProperties::SubCanEditProps) || pEdit->GetFlag(CEditProperties::SubEditReadOnly)) {
                // Remembered so that later walks and IsExcluded give the same answer without
                // reading the properties again.
                m_excluded[pComponent] = 1;
                return;
            }
        }
    }
    pList->Add(pComponent);
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CollectEditable(pComponent->GetChild(i), pList, bCheck);
}

void CFormatSheet::CreateGeneral()
{
    // Record and page are created together, so a non-null record guarantees a non-null page.
    // AddRecordPages, SavePages and SelectStartPage test just the record and rely on this. Further
    // calls do nothing.
    if (!m_pGeneralRecord) {
        m_pGeneralRecord = std::make_unique<CGeneralFormatRecord>();
        m_pGeneralPage = std::make_unique<CGeneralFormatPage>(nullptr);
        m_pGeneralRecord->bEnabled = CanEditProps();
    }
}

void CFormatSheet::CreateText(int nFontFilter)
{
    if (!m_pTextRecord) {
        m_pTextRecord = std::make_unique<CTextFormatRecord>();
        // Set as soon as the record exists, before a font has been read, so a text component
        // without a font property of its own still has this flag set.
        m_pTextRecord->bHasFont = 1;
        m_pTextRecord->bEnabled = CanEditProps();
        // The filter counts only on the call that creates the page; later calls with another value
        // have no effect.
        m_pTextPage = std::make_unique<CTextFormatPage>(nFontFilter, nullptr);
    }
}

void CFormatSheet::CreateShape()
{
    // Line, fill and shadow share this record, so whichever of them is found first creates the
    // page.
    if (!m_pShapeRecord) {
        m_pShapeRecord = std::make_unique<CShapeFormatRecord>();
        m_pShapeRecord->bEnabled = CanEditProps();
        m_pShapePage = std::make_unique<CShapeFormatPage>(nullptr);
    }
}

void CFormatSheet::CreateLabel()
{
    if (!m_pLabelRecord) {
        m_pLabelRecord = std::make_unique<CLabelFormatRecord>();
        m_pLabelRecord->bEnabled = CanEditProps();
        m_pLabelPage = std::make_unique<CLabelFormatPage>(nullptr);
    }
}

// Fills the page records from the selection, limited to the groups in nMask. Each group has its
// own first marker, because the first component with a fill need not be the first with a line. The
// name, bounds and text come from the selected components themselves, while fonts, lines, fills,
// shadows, pictures and orientation come from their collected members too.
void CFormatSheet::LoadFromSelection(int nMask)
{
    CUnitScale* pScale = m_pViewport ? m_pViewport->GetUnitScale() : nullptr;
    const WORD wUnit = pScale ? pScale->GetUnit() : UNIT_INCHES;
    const BOOL bEditMode = m_pModel ? m_pModel->IsEditMode() : TRUE;
    BOOL bFirstBounds = TRUE, bFirstPicture = TRUE, bFirstText = TRUE, bFirstFont = TRUE;
    BOOL bFirstLine = TRUE, bFirstFill = TRUE, bFirstShadow = TRUE, bFirstOrientation = TRUE;
    BOOL bFirstLineOrientation = TRUE, bFirstAutoSize = TRUE, bFirstMultiline = TRUE, bFirstHorz = TRUE,
         bFirstVert = TRUE;

    for (int i = 0; i < m_selection.GetSize(); ++i) {
        CComponent* pComponent = m_selection[i];
        const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(FormatOwnValue(pComponent, PROPID_EDIT));
        // Outside edit mode a locked component is skipped before anything is read, so it affects
        // neither the values nor the flags nor the bounds. In edit mode the locks are ignored.
        if (!bEditMode && pEdit &&
            (!pEdit->GetFlag(CEditProperties::SubCanEditProps) || pEdit->GetFlag(CEditProperties::SubEditReadOnly))) {
            m_excluded[pComponent] = 1;
            continue;
        }
        // Location and size in ruler units, times 100, truncated.
        RECT rcComponent = {0, 0, 0, 0};
        if (pScale) {
            CUnitValue x(wUnit), y(wUnit), cx(wUnit), cy(wUnit);
            const int nAnchor = m_pViewport->GetYDirection() == -1 ? 6 : 0;
            pScale->GetComponentPosition(pComponent, &x, &y, nAnchor);
            pScale->GetComponentSize(pComponent, &cx, &cy);
            // Position and size are truncated separately and then added. With x 1.239 and width
            // 2.508, left is 123 and right is 123 + 250 = 373, whereas truncating the sum 3.747
            // would give 374.
            rcComponent.left = static_cast<LONG>(std::trunc(x.m_fValue * 100.0f));
            rcComponent.top = static_cast<LONG>(std::trunc(y.m_fValue * 100.0f));
            rcComponent.right = rcComponent.left + static_cast<LONG>(std::trunc(cx.m_fValue * 100.0f));
            rcComponent.bottom = rcComponent.top + static_cast<LONG>(std::trunc(cy.m_fValue * 100.0f));
        }
        if (nMask & MaskGeneral) {
            // Must be read before CreateGeneral, after which the record exists in either case.
            const BOOL bNew = !m_pGeneralRecord;
            CreateGeneral();
            CGeneralFormatRecord* pRecord = m_pGeneralRecord.get();
            const CString strName = GetComponentNameText(pComponent);
            const CString strType = GetComponentTypeText(pComponent);
            if (bNew) {
                pRecord->bHasNameAndType = 1;
                pRecord->strName = strName;
                pRecord->strType = strType;
                pRecord->bHasLocation = 1;
                CString strUnit;
                strUnit.LoadString(GetUnitNameId(wUnit));
                for (CString& s : pRecord->strUnits)
                    s = strUnit;
                pRecord->nNameFlag = pRecord->nTypeFlag = 1;
            } else {
                if (pRecord->strName != strName)
                    pRecord->nNameFlag = 0;
                // Once the types differ, strType holds the text for multiple types and no longer a
                // component's type. Testing the flag first avoids comparing against that text and
                // loading it again.
                if (pRecord->nTypeFlag && pRecord->strType != strType) {
                    pRecord->strType.LoadString(IDS_FMT_MULTIPLE_TYPES);
                    pRecord->nTypeFlag = 0;
                }
            }
            if (bFirstBounds) {
                pRecord->nLeft = rcComponent.left;
                pRecord->nTop = rcComponent.top;
                pRecord->nRight = rcComponent.right;
                pRecord->nBottom = rcComponent.bottom;
                bFirstBounds = FALSE;
            } else {
                // The record keeps the box around all components read so far: left edges 100 and
                // 250 with right edges 300 and 500 give 100 to 500.
                pRecord->nLeft = std::min<int>(pRecord->nLeft, rcComponent.left);
                pRecord->nTop = std::min<int>(pRecord->nTop, rcComponent.top);
                pRecord->nRight = std::max<int>(pRecord->nRight, rcComponent.right);
                pRecord->nBottom = std::max<int>(pRecord->nBottom, rcComponent.bottom);
            }
            if (pEdit) {
                // The flag itself serves as the first marker here, since the first component may
                // have no edit properties while a later one does.
                if (!pRecord->bHasEditFlags) {
                    pRecord->bHasEditFlags = 1;
                    for (int k = 0; k < 9; ++k) {
                        pRecord->nEdit[k] = pEdit->GetFlag(kEditSubIds[k]);
                        pRecord->nEditFlag[k] = 1;
                    }
                } else {
                    for (int k = 0; k < 9; ++k) {
                        if (pRecord->nEdit[k] != pEdit->GetFlag(kEditSubIds[k]))
                            pRecord->nEditFlag[k] = 0;
                    }
                }
            }
        }
        // The text of a selected text component and its text flags.
        if ((nMask & MaskText) && dynamic_cast<CTextComponent*>(pComponent)) {
            // Only the text component itself supplies text, not text found among a group's
            // children. The fonts of such children are still read in the member loop below.
            CTextComponent* pText = static_cast<CTextComponent*>(pComponent);
            CreateText(TRUETYPE_FONTTYPE);
            CTextFormatRecord* pRecord = m_pTextRecord.get();
            if (bFirstText) {
                pRecord->bHasText = 1;
                pRecord->strText = pText->GetText();
                pRecord->nTextFlag = 1;
                bFirstText = FALSE;
            } else if (pRecord->strText != pText->GetText()) {
                pRecord->nTextFlag = 0;
            }
            // Each row ties a property id to its value, flags and first marker, so that one loop
            // can merge them all. A null pFirst means that the value is simply overwritten.
            struct SFlag {
                int nId;
                int* pHas;
                int* pValue;
                int* pFlag;
                BOOL* pFirst;
            } flags[] = {
                {PROPID_AUTOSIZE, &pRecord->bHasAutoSize, &pRecord->nAutoSize, &pRecord->nAutoSizeFlag, &bFirstAutoSize},
                {PROPID_MULTILINE, &pRecord->bHasMultiline, &pRecord->nMultiline, &pRecord->nMultilineFlag,
                 &bFirstMultiline},
                // Word break has no first rule: each text component that
                // carries it sets it again, so the last one is shown.
                {PROPID_WORDBREAK, &pRecord->bHasWordBreak, &pRecord->nWordBreak, &pRecord->nWordBreakFlag, nullptr},
                {PROPID_HORZ_ALIGN, &pRecord->bHasHorzAlign, &pRecord->nHorzAlign, &pRecord->nHorzAlignFlag,
                 &bFirstHorz},
                {PROPID_VERT_ALIGN, &pRecord->bHasVertAlign, &pRecord->nVertAlign, &pRecord->nVertAlignFlag,
                 &bFirstVert},
            };
            for (SFlag& flag : flags) {
                LONG value = 0;
                // A component that does not carry the property itself is passed over and neither
                // sets nor clears the flag. The first marker then waits for one that does.
                if (!FormatOwnValue(pComponent, flag.nId) || !pComponent->GetLongValue(flag.nId, &value))
                    continue;
                if (!flag.pFirst || *flag.pFirst) {
                    *flag.pHas = 1;
                    *flag.pValue = value;
                    *flag.pFlag = 1;
                    if (flag.pFirst)
                        *flag.pFirst = FALSE;
                } else if (*flag.pValue != value) {
                    *flag.pFlag = 0;
                }
            }
        }

        CComponentList collected;
        // The lock check is on only outside edit mode, in line with the test at the top of the
        // loop. It matters for children, as the component itself has already passed.
        CollectEditable(pComponent, &collected, !bEditMode);
        for (int j = 0; j < collected.GetSize(); ++j) {
            CComponent* pMember = collected[j];
            if ((nMask & MaskGeneral) && (nMask & MaskPicture) && m_pGeneralRecord) {
                if (CImageComponent* pImage = dynamic_cast<CImageComponent*>(pMember)) {
                    CGeneralFormatRecord* pRecord = m_pGeneralRecord.get();
                    // Reduced to 0 or 1 so that the comparison with later images does not depend
                    // on which nonzero value is returned.
                    const int nTransparent = pImage->GetTransparentBitmap() ? 1 : 0;
                    const COLORREF crColor = pImage->GetTransparencyColor();
                    if (bFirstPicture) {
                        pRecord->nTransparent = nTransparent;
                        pRecord->crTransparency = crColor;
                        pRecord->bHasPicture = 1;
                        pRecord->nTransparentFlag = pRecord->nTransparencyColorFlag = 1;
                        bFirstPicture = FALSE;
                    } else {
                        if (pRecord->nTransparent != nTransparent)
                            pRecord->nTransparentFlag = 0;
                        if (pRecord->crTransparency != crColor)
                            pRecord->nTransparencyColorFlag = 0;
                    }
                }
            }
            if (nMask & MaskText) {
                if (CFontProperties* pFont = dynamic_cast<CFontProperties*>(FormatOwnValue(pMember, PROPID_FONT))) {
                    CreateText(TRUETYPE_FONTTYPE);
                    // bFirstFont is needed because the text component branch above may have
                    // created the record already; its existence does not show that a font has been
                    // loaded.
                    LoadFontIntoRecord(m_pTextRecord.get(), *pFont, bFirstFont);
                    bFirstFont = FALSE;
                }
            }
            if (nMask & MaskShape) {
                if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(FormatOwnValue(pMember, PROPID_LINE))) {
                    CreateShape();
                    LoadLineIntoRecord(m_pShapeRecord.get(), *pLine, bFirstLine);
                    bFirstLine = FALSE;
                }
                if (CFillProperties* pFill = dynamic_cast<CFillProperties*>(FormatOwnValue(pMember, PROPID_FILL))) {
                    CreateShape();
                    LoadFillIntoRecord(m_pShapeRecord.get(), *pFill, bFirstFill);
                    bFirstFill = FALSE;
                }
                if (CShadowProperties* pShadow =
                        dynamic_cast<CShadowProperties*>(FormatOwnValue(pMember, PROPID_SHADOW))) {
                    CreateShape();
                    LoadShadowIntoRecord(m_pShapeRecord.get(), *pShadow, bFirstShadow);
                    bFirstShadow = FALSE;
                }
            }
            if (nMask & MaskLabel) {
                COrientationProperties* pOrientation =
                    dynamic_cast<COrientationProperties*>(FormatOwnValue(pMember, PROPID_ORIENTATION));
                // Both the enable value and the line orientation are read only from members that
                // have an orientation property of their own.
                if (pOrientation) {
                    CreateLabel();
                    CLabelFormatRecord* pRecord = m_pLabelRecord.get();
                    LONG nEnabled = 0;
                    const BOOL bHasEnable = FormatOwnValue(pMember, PROPID_ENABLE_TEXT_ORIENTATION) &&
                                            pMember->GetLongValue(PROPID_ENABLE_TEXT_ORIENTATION, &nEnabled);
                    if (bFirstOrientation) {
                        // If the first member has no enable value, the record's default of 1 stays
                        // and later members are compared with that.
                        if (bHasEnable)
                            pRecord->nOrientationEnabled = nEnabled;
                        pRecord->nAnchor = pOrientation->GetControlPoint();
                        pRecord->nDX = pOrientation->GetHorzSpacing();
                        pRecord->nDY = pOrientation->GetVertSpacing();
                        // The percent and distance flags are set here too, because the line
                        // orientation branch below only clears them.
                        pRecord->nOrientationFlag = pRecord->nAnchorFlag = pRecord->nDXFlag = pRecord->nDYFlag =
                            pRecord->nPercentFlag = pRecord->nDistanceFlag = 1;
                        bFirstOrientation = FALSE;
                    } else {
                        if (bHasEnable && pRecord->nOrientationEnabled != nEnabled)
                            pRecord->nOrientationFlag = 0;
                        if (pRecord->nAnchor != pOrientation->GetControlPoint())
                            pRecord->nAnchorFlag = 0;
                        if (pRecord->nDX != pOrientation->GetHorzSpacing())
                            pRecord->nDXFlag = 0;
                        if (pRecord->nDY != pOrientation->GetVertSpacing())
                            pRecord->nDYFlag = 0;
                    }
                    CLineOrientationProperties* pAlong = dynamic_cast<CLineOrientationProperties*>(
                        FormatOwnValue(pMember, PROPID_LINE_ORIENTATION));
                    if (pAlong) {
                        if (bFirstLineOrientation) {
                            // This marker lives on the page rather than in the record. The page
                            // exists at this point because CreateLabel made it along with the
                            // record.
                            m_pLabelPage->m_bHasLineOrientation = 1;
                            pRecord->nPercentAlong = pAlong->GetPercentAlong();
                            pRecord->nDistance = pAlong->GetDistance();
                            bFirstLineOrientation = FALSE;
                        } else {
                            if (pRecord->nPercentAlong != pAlong->GetPercentAlong())
                                pRecord->nPercentFlag = 0;
                            if (pRecord->nDistance != pAlong->GetDistance())
                                pRecord->nDistanceFlag = 0;
                        }
                    }
                }
            }
        }
    }
}

// Adds the pages whose records were created, in the order General, Label, Shape, Text. The pages
// get plain pointers to records that the sheet owns, so the records must outlive the pages' use of
// them.
void CFormatSheet::AddRecordPages()
{
    CString strCaption;
    if (m_pGeneralRecord) {
        m_pGeneralPage->m_pRecord = m_pGeneralRecord.get();
        strCaption.LoadString(IDS_FMT_PAGE_GENERAL);
        AddPage(m_pGeneralPage.get(), strCaption);
    }
    if (m_pLabelRecord) {
        m_pLabelPage->m_pRecord = m_pLabelRecord.get();
        strCaption.LoadString(IDS_FMT_PAGE_LABEL);
        AddPage(m_pLabelPage.get(), strCaption);
    }
    if (m_pShapeRecord) {
        m_pShapePage->m_pRecord = m_pShapeRecord.get();
        strCaption.LoadString(IDS_FMT_PAGE_SHAPE);
        AddPage(m_pShapePage.get(), strCaption);
    }
    if (m_pTextRecord) {
        m_pTextPage->m_pRecord = m_pTextRecord.get();
        strCaption.LoadString(IDS_FMT_PAGE_TEXT);
        AddPage(m_pTextPage.get(), strCaption);
    }
}

// The order matters: loading creates the records, the record pages depend on these, and all pages
// must be added before the base class runs the dialog. Custom pages come last in the sheet.
INT_PTR CFormatSheet::DoModal()
{
    m_dwSheetFlags |= SheetShowHelp;
    if (!CanEditProps())
        m_dwSheetFlags |= SheetNoApply;
    LoadFromSelection(m_nPropertyMask);
    AddRecordPages();
    InsertCustomPages();
    return CTreePropertySheet::DoModal();
}

BOOL CFormatSheet::OnInitDialog()
{
    CTreePropertySheet::OnInitDialog();
    SelectStartPage();
    // The page tree keeps the focus, so that the arrow keys go through the
    // pages.
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here. With TRUE it would move the
    // focus to its own default control.
    return FALSE;
}

// A start page whose record was not created, or an unknown number, leaves pPage null, and the page
// chosen by the base class stays active. For example, 16 has no effect when the selection has no
// text or font.
void CFormatSheet::SelectStartPage()
{
    CPrefsPropertyPage* pPage = nullptr;
    switch (m_nStartPage) {
    case 1:
        pPage = m_pGeneralRecord ? m_pGeneralPage.get() : nullptr;
        break;
    case 4:
        pPage = m_pLabelRecord ? m_pLabelPage.get() : nullptr;
        break;
    case 8:
        pPage = m_pShapeRecord ? m_pShapePage.get() : nullptr;
        break;
    case 16:
        pPage = m_pTextRecord ? m_pTextPage.get() : nullptr;
        break;
    default:
        break;
    }
    if (pPage)
        SetActivePage(pPage);
}

// The sheet takes ownership of the page. Call it before DoModal, which is where the custom pages
// are inserted; a null page is ignored.
void CFormatSheet::AddCustomPage(CPrefsPropertyPage* pPage)
{
    if (pPage)
        m_customPages.emplace_back(pPage);
}

void CFormatSheet::InsertCustomPages()
{
    for (auto& pPage : m_customPages) {
        IODCustomPP* pCustom = dynamic_cast<IODCustomPP*>(pPage.get());
        // A page that does not implement IODCustomPP is not shown, though the sheet still owns it.
        if (!pCustom)
            continue;
        CString strCaption;
        // The caption is the page's window text, which can be read only if the window has already
        // been created; otherwise the caption is empty.
        if (pPage->m_hWnd)
            pPage->GetWindowText(strCaption);
        AddPage(pPage.get(), strCaption);
        pCustom->Initialize(&m_selection);
    }
}

// Adds one command per modified custom page to the macro. The result is 1 if at least one page
// contributed and 0 if none did; it is not a count, so three modified pages also give 1.
int CFormatSheet::ApplyCustomPages(CMacroCommand* pMacro)
{
    int nContributed = 0;
    if (!pMacro)
        return 0;
    for (auto& pPage : m_customPages) {
        IODCustomPP* pCustom = dynamic_cast<IODCustomPP*>(pPage.get());
        if (!pCustom || !pCustom->IsModified())
            continue;
        auto pCommand = std::make_unique<CSetPropertiesCommand>(m_pModel);
        for (int i = 0; i < m_selection.GetSize(); ++i)
            pCommand->AddComponent(m_selection[i]);
        // Moves the values from the controls into the page's members, which must happen before
        // Apply reads them. A page whose window does not exist has no controls to read.
        if (pPage->m_hWnd)
            pPage->UpdateData(TRUE);
        pCustom->Apply(&m_selection, pCommand.get());
        // release hands the filled command over to the macro, so it must come after Apply, the
        // last use of pCommand.
        pMacro->AddSubCommand(pCommand.release());
        nContributed = 1;
    }
    return nContributed;
}

// Saving changes the meaning of the record flags from "the components agree" to "the user changed
// this". After this call the records no longer tell which values the selection shared.
void CFormatSheet::SavePages()
{
    if (m_pGeneralRecord)
        m_pGeneralPage->SaveData(m_pGeneralRecord.get());
    if (m_pTextRecord)
        m_pTextPage->SaveData(m_pTextRecord.get());
    if (m_pShapeRecord)
        m_pShapePage->SaveData(m_pShapeRecord.get());
    if (m_pLabelRecord)
        m_pLabelPage->SaveData(m_pLabelRecord.get());
}

CMacroCommand* CFormatSheet::BuildCommand()
{
    // The records must be saved first, as BuildFromRecords works from them and would otherwise see
    // the flags from loading.
    SavePages();
    return BuildFromRecords();
}

// Takes back what Apply has done, newest command first. It returns TRUE when there was nothing to
// undo and FALSE when an undo failed.
BOOL CFormatSheet::UndoLocalChanges()
{
    BOOL bUndone = TRUE;
    while (bUndone && CanUndo())
        bUndone = Undo() != nullptr;
    // The history is emptied even after a failed undo, so the remaining commands cannot be undone
    // through the sheet any more.
    m_history.Clear();
    return bUndone;
}

// Builds the command and runs it on the given stack: the model for OK, the sheet itself for Apply.
// A null command means there is nothing to run and gives no message; ownership of any other passes
// to RunCommand.
void CFormatSheet::RunSheetCommand(ICommandStack& stack)
{
    std::unique_ptr<CMacroCommand> pCommand(BuildCommand());
    if (pCommand && !RunCommand(stack, std::move(pCommand)))
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
}

// Undoing the applied commands first means that the model's stack gets at most one macro from the
// sheet. After two uses of Apply, both are undone here and a single command is run on the model. A
// failed undo is reported but does not stop the new command.
void CFormatSheet::OnOK()
{
    if (!UndoLocalChanges())
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    if (m_pModel)
        RunSheetCommand(*m_pModel);
}

// Changes made through Apply are only in the sheet's history, so undoing that is enough; the pages
// are not saved.
void CFormatSheet::OnCancel()
{
    if (!UndoLocalChanges())
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
}

void CFormatSheet::OnApply()
{
    m_bApplied = 1;
    // Passing the sheet as the stack records the command in m_history, where OnOK and OnCancel can
    // undo it, and keeps it off the model's own stack.
    RunSheetCommand(*this);
    // The redraw is requested after the command has run, so that the diagram shows the new
    // properties while the sheet stays open.
    if (m_pViewport)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}

// This and the four methods below forward to m_history. They make the sheet a command stack of its
// own, which is what lets RunSheetCommand treat it and the model alike.
int CFormatSheet::ExecuteCommand(CDiagramCommand* pCommand) { return m_history.DoCommand(pCommand); }

CDiagramCommand* CFormatSheet::Undo() { return m_history.Undo(); }

CDiagramCommand* CFormatSheet::Redo() { return m_history.Redo(); }

CDiagramCommand* CFormatSheet::CanUndo() { return m_history.CanUndo(); }

CDiagramCommand* CFormatSheet::CanRedo() { return m_history.CanRedo(); }

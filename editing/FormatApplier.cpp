/*
 * Reads the formatting of the selected components into a text and a shape record, and applies such
 * records back to them. With no target, the viewport's canvas defaults are read and changed
 * instead. Both directions share one cached target list, and each record is cached behind its own
 * valid flag. Whoever changes the selection must call InvalidateFormatCache, or later reads and
 * writes still work on the old targets. Changes to components are gathered into one macro command
 * that RunFormatMacro hands to the model.
 */
#include "editing/FormatApplier.h"

#include <cstring>
#include <memory>
#include <unordered_set>

#include "document/DiagramModel.h"
#include "document/FormatMacroCommand.h"
#include "document/Layer.h"
#include "document/MacroCommand.h"
#include "document/PropertyCommands.h"
#include "document/Style.h"
#include "document/StyleCommands.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/FormatButtonColors.h"
#include "editing/FormatSender.h"
#include "editing/OwnProperty.h"
#include "editing/ViewportDC.h"
#include "framework/CmdUI.h"
#include "framework/FrameworkIds.h"
#include "framework/MessageBox.h"
#include "model/ComponentText.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "resources/res_app.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

// A list that takes each component once; what it holds is looked up in a
// set, so that a selection of thousands is gathered in one pass.
class CTargetGathering {
public:
    // The set knows only what was added through this object, so the list should start empty;
    // components already in it would not be recognised as duplicates.
    explicit CTargetGathering(CComponentList* pList) : m_pList(pList) {}
    void AddOnce(CComponent* pComponent)
    {
        // The second member of insert's result is true only for a component not seen before. The
        // list thus keeps the order of first appearance and never receives a null.
        if (pComponent && m_added.insert(pComponent).second)
            m_pList->Add(pComponent);
    }
    void AddWithDescendants(CDiagramModel* pModel, CComponent* pComponent)
    {
        AddOnce(pComponent);
        if (!pModel || !pComponent)
            return;
        CComponentList below;
        // The descendants go into a list of their own first, because CollectComponents knows
        // nothing of the set; AddOnce then filters out those already gathered.
        pModel->CollectComponents(&below, pComponent);
        for (int i = 0; i < below.GetSize(); ++i)
            AddOnce(below[i]);
    }

private:
    CComponentList* m_pList;
    std::unordered_set<CComponent*> m_added;
};

// A label that is a target only because its symbol is selected: it takes
// its symbol's text format, but the symbol's outline, fill and shadow are
// the symbol's own (a line colour would frame the label).
bool IsCarriedLabel(CComponent* pComponent, CSelection& selection)
{
    CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pComponent);
    // A label that is itself in the selection counts as an ordinary target, even when its symbol
    // is selected too.
    return pLabel && pLabel->GetOwner() && !selection.Contains(pComponent);
}

CProperty* ListValue(CPropertyValueList& list, int nId)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] && list[i]->GetId() == nId)
            return list[i];
    }
    return nullptr;
}

// Whatever a property source answers for an id: a component's own values,
// or the canvas defaults when nothing is selected.
class CFormatSource {
public:
    // The constructor chosen decides where values come from. The component must not be null: Find
    // would then turn to the list, which is unset here. Targets from GetFormatTargets meet this,
    // since AddOnce skips nulls.
    explicit CFormatSource(CComponent* pComponent) : m_pComponent(pComponent) {}
    explicit CFormatSource(CPropertyValueList* pList) : m_pList(pList) {}
    CProperty* Find(int nId) const { return m_pComponent ? OwnValue(m_pComponent, nId) : ListValue(*m_pList, nId); }
    template <class T>
    T* Group(int nId) const
    {
        // Null both when the source has no value for the id and when the value is of another
        // class, so callers need a single test.
        return dynamic_cast<T*>(Find(nId));
    }
    bool Long(int nId, LONG* pOut) const
    {
        // OwnValue is asked first, so a number that GetLongValue could answer without the
        // component having a value of its own does not count.
        if (m_pComponent)
            return OwnValue(m_pComponent, nId) && m_pComponent->GetLongValue(nId, pOut);
        CProperty* pValue = Find(nId);
        if (!pValue)
            return false;
        pValue->GetLongValue(pOut);
        return true;
    }

private:
    CComponent* m_pComponent = nullptr;
    CPropertyValueList* m_pList = nullptr;
};

// Sets *pMixed when a later source disagrees with the first one.
template <class T>
void MarkMixed(LONG* pMixed, const T& first, const T& later)
{
    // The flag is only ever set, never cleared, so one disagreement is enough. Line widths 1, 2, 1
    // stay mixed although the last equals the first.
    if (!(first == later))
        *pMixed = 1;
}

} // namespace

namespace {

// Tells for each group whether some source has already filled the record. The groups are tracked
// apart because a component may have a line but no fill; the first fill may then come from a later
// component than the first line.
struct CShapeMerge {
    bool bLine = false;
    bool bFill = false;
    bool bShadow = false;
};

LONG FillPatternOf(const CFillProperties& fill)
{
    // Solid is tested before transparency, so a solid fill whose background mode is transparent
    // still reads as solid. In the other order it would be shown as no fill.
    if (fill.GetFillStyle() == CFillProperties::StyleSolid)
        return FILL_PATTERN_SOLID;
    if (fill.GetTransparentFill() || fill.GetFillStyle() == CFillProperties::StyleNone ||
        fill.GetBackgroundMode() == CFillProperties::ModeTransparent)
        return FILL_PATTERN_NONE;
    return fill.GetFillHatch();
}

// The first source that has a group writes its values into the record; later ones are only
// compared with those values. The record thus shows the first component's format, with a mixed
// flag beside each value on which another differs.
void MergeShapeGroups(FORMATSHAPE* pOut, CShapeMerge* pSeen, const CFormatSource& source)
{
    if (CLineProperties* pLine = source.Group<CLineProperties>(PROPID_LINE)) {
        if (!pSeen->bLine) {
            pOut->crLine = pLine->GetLineColor();
            pOut->nLinePattern = pLine->GetLineStyle();
            pOut->nLineWidth = pLine->GetPointWidth();
            pOut->nBeginEnd = pLine->GetSourceEndStyle();
            pOut->nEndEnd = pLine->GetTargetEndStyle();
            pOut->dwFlags |= FSF_LINE;
            pSeen->bLine = true;
        } else {
            // MarkMixed has one type parameter for both values, so the cast brings the record's
            // colour to the type the getter answers.
            MarkMixed(&pOut->bLineColorMixed, static_cast<DWORD>(pOut->crLine), pLine->GetLineColor());
            MarkMixed(&pOut->bLinePatternMixed, pOut->nLinePattern, pLine->GetLineStyle());
            MarkMixed(&pOut->bLineWidthMixed, pOut->nLineWidth, pLine->GetPointWidth());
            MarkMixed(&pOut->bBeginEndMixed, pOut->nBeginEnd, pLine->GetSourceEndStyle());
            MarkMixed(&pOut->bEndEndMixed, pOut->nEndEnd, pLine->GetTargetEndStyle());
        }
    }
    if (CFillProperties* pFill = source.Group<CFillProperties>(PROPID_FILL)) {
        if (!pSeen->bFill) {
            // The names cross over here: the record's pattern colour is the group's fill colour,
            // and the record's fill colour is the group's background colour. ApplyShapeFormat
            // crosses them back the same way.
            pOut->crPattern = pFill->GetFillColor();
            pOut->crFill = pFill->GetBackgroundColor();
            pOut->nFillPattern = FillPatternOf(*pFill);
            pOut->dwFlags |= FSF_FILL;
            pSeen->bFill = true;
        } else {
            MarkMixed(&pOut->bPatternColorMixed, static_cast<DWORD>(pOut->crPattern), pFill->GetFillColor());
            MarkMixed(&pOut->bFillColorMixed, static_cast<DWORD>(pOut->crFill), pFill->GetBackgroundColor());
            MarkMixed(&pOut->bFillPatternMixed, pOut->nFillPattern, FillPatternOf(*pFill));
        }
    }
    if (CShadowProperties* pShadow = source.Group<CShadowProperties>(PROPID_SHADOW)) {
        if (!pSeen->bShadow) {
            pOut->bShadow = pShadow->GetShadowed();
            pOut->dwFlags |= FSF_SHADOW;
            pSeen->bShadow = true;
        } else {
            MarkMixed(&pOut->bShadowMixed, pOut->bShadow, pShadow->GetShadowed());
        }
    }
}

} // namespace

namespace {

// The style a record's name stands for. A name that fills the record's
// field was cut to it: the first style whose name begins with it is meant.
CStyle* FindRecordStyle(CDiagramModel* pModel, LPCSTR pszName)
{
    if (CStyle* pStyle = pModel->FindStyle(pszName))
        return pStyle;
    const size_t cchName = ::lstrlenA(pszName);
    // A name shorter than the field's capacity was not cut, so failing the exact search means
    // there is no such style. With a field of 128 bytes, only a name of 127 characters goes on to
    // the prefix search.
    if (cchName < FORMAT_STYLE_NAME_SIZE - 1)
        return nullptr;
    CStyleList* pStyles = pModel->GetStyles();
    for (int i = 0; i < pStyles->GetSize(); ++i) {
        const CString strName = GetStyleName((*pStyles)[i]);
        // Only a strictly longer name can have been cut to these characters. When several share
        // the prefix, the first in the model's order wins.
        if (strName.GetLength() > static_cast<int>(cchName) && std::strncmp(strName, pszName, cchName) == 0)
            return (*pStyles)[i];
    }
    return nullptr;
}

} // namespace

namespace {

// The canvas default of the value's id becomes a copy of it with the masked
// sub-values of pValue; the copy keeps values that components may share
// untouched.
void AssignCanvasDefault(CPropertyValueList& list, const CProperty& value, int nMask)
{
    // Only the first entry with the id is replaced. A list without such an entry is left as it is;
    // nothing is appended.
    for (int i = 0; i < list.GetSize(); ++i) {
        CProperty* pOld = list[i];
        if (!pOld || pOld->GetId() != value.GetId())
            continue;
        // Cloning the old value first keeps the sub-values outside the mask: setting only bold
        // leaves the face and the size as they were.
        CRefPtr<CProperty> pNew(pOld->Clone());
        pNew->Assign(&value, nMask);
        // The list's reference to the old value goes with this holder.
        const CRefPtr<CProperty> pReplaced = CRefPtr<CProperty>::Adopt(pOld);
        // Detach hands the new value's reference over to the list, while the holder above releases
        // the old value on return, after the slot no longer points to it.
        list[i] = pNew.Detach();
        return;
    }
}

// The same replacement as AssignCanvasDefault, for values that are a single number and need no
// mask.
void AssignCanvasLong(CPropertyValueList& list, int nId, LONG value)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        CProperty* pOld = list[i];
        if (!pOld || pOld->GetId() != nId)
            continue;
        CRefPtr<CProperty> pNew(pOld->Clone());
        pNew->SetLongValue(value);
        const CRefPtr<CProperty> pReplaced = CRefPtr<CProperty>::Adopt(pOld);
        list[i] = pNew.Detach();
        return;
    }
}

// The command comes back without components; the caller adds each target and discards the command
// if it is not used.
std::unique_ptr<CSetPropertiesCommand> NewAlignCommand(CDiagramModel* pModel, int nId, LONG value)
{
    CNumberProperty* pValue = new CNumberProperty(nId);
    pValue->SetValue(value);
    return std::make_unique<CSetPropertiesCommand>(pModel, pValue, 0xFFFF);
}

} // namespace

void CFormatApplier::FillSelectionRect(FORMATSELRECT* pOut)
{
    *pOut = FORMATSELRECT{};
    float values[4];
    // The record was cleared beforehand, so without a viewport or a measurable selection bAnswered
    // stays 0. The array is uninitialised and is read only after GetSelectionSize succeeds.
    if (m_controller.m_pViewport &&
        m_controller.m_pViewport->GetSelectionSize(m_controller.m_selection.GetList(), values)) {
        pOut->bAnswered = 1;
        pOut->left = values[0];
        pOut->top = values[1];
        pOut->width = values[2];
        pOut->height = values[3];
    }
}

// Gathers the targets on the first call and returns the same list until InvalidateFormatCache. The
// list belongs to this object and holds raw pointers, so callers must neither delete it nor keep
// it past an invalidation. An empty selection gives an empty list, not null.
CComponentList* CFormatApplier::GetFormatTargets()
{
    if (!m_pFormatTargets) {
        m_pFormatTargets = std::make_unique<CComponentList>();
        CDiagramModel* pModel = m_controller.GetModel();
        CTargetGathering targets(m_pFormatTargets.get());
        for (int i = 0; i < m_controller.m_selection.GetSize(); ++i) {
            CComponent* pComponent = m_controller.m_selection[i];
            targets.AddWithDescendants(pModel, pComponent);
            // A symbol's labels are asked for separately, each with its descendants. A label that
            // was also selected, or already reached as a descendant, still appears once.
            if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
                for (int j = 0; j < pSymbol->GetLabelCount(); ++j)
                    targets.AddWithDescendants(pModel, pSymbol->GetLabel(j));
            }
        }
    }
    return m_pFormatTargets.get();
}

// Both records are computed from the target list, so dropping the list has to invalidate them as
// well. Pointers returned earlier by GetFormatTargets are dead after this.
void CFormatApplier::InvalidateFormatCache()
{
    m_pFormatTargets.reset();
    m_bTextFormatValid = FALSE;
    m_bShapeFormatValid = FALSE;
}

// Unlike InvalidateFormatCache this keeps the targets, so it suits a change of formats but not one
// of selection.
void CFormatApplier::ForgetToolbarFormats()
{
    m_bTextFormatValid = FALSE;
    m_bShapeFormatValid = FALSE;
    // The value -2 equals no RGB colour, whose high byte is zero, and also differs from the -1
    // that ApplyShapeFormat takes as a transparent line.
    m_crLastText = m_crLastLine = m_crLastPattern = m_crLastFill = static_cast<COLORREF>(-2);
}

const FORMATTEXT& CFormatApplier::GetTextFormat()
{
    // The flag is set even when ComputeTextFormat returns early. An unanswered record, such as one
    // taken outside edit mode, therefore stays cached until something invalidates it.
    if (!m_bTextFormatValid) {
        ComputeTextFormat(&m_textFormat);
        m_bTextFormatValid = TRUE;
    }
    return m_textFormat;
}

// Caches like GetTextFormat. The reference is to the member itself, so its contents change with
// the next recomputation; copy the record to keep it.
const FORMATSHAPE& CFormatApplier::GetShapeFormat()
{
    if (!m_bShapeFormatValid) {
        ComputeShapeFormat(&m_shapeFormat);
        m_bShapeFormatValid = TRUE;
    }
    return m_shapeFormat;
}

void CFormatApplier::ComputeTextFormat(FORMATTEXT* pOut)
{
    *pOut = FORMATTEXT{};
    // Set before the early return, so that even an unanswered record carries its structure size.
    pOut->cf.cbSize = sizeof(CHARFORMATA);
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !pModel->IsEditMode() || !m_controller.m_pViewport)
        return;
    std::vector<CFormatSource> sources;
    CComponentList* pTargets = GetFormatTargets();
    for (int i = 0; i < pTargets->GetSize(); ++i)
        sources.emplace_back((*pTargets)[i]);
    // The canvas defaults join only when there is no target, as the sole source, so nothing can
    // come out mixed.
    if (sources.empty())
        sources.emplace_back(&m_controller.m_pViewport->GetCanvasDefaults());

    CHARFORMATA& cf = pOut->cf;
    bool bFont = false;
    for (const CFormatSource& source : sources) {
        if (CFontProperties* pFont = source.Group<CFontProperties>(PROPID_FONT)) {
            // Only a weight of exactly FW_BOLD, 700, counts as bold; a weight of 800 is reported
            // as not bold.
            const bool bBold = pFont->GetWeight() == FW_BOLD;
            if (!bFont) {
                ::lstrcpynA(cf.szFaceName, pFont->GetFaceName(), LF_FACESIZE);
                cf.yHeight = pFont->GetPointSize();
                cf.dwEffects = (bBold ? CFE_BOLD : 0) | (pFont->GetItalic() ? CFE_ITALIC : 0) |
                               (pFont->GetUnderline() ? CFE_UNDERLINE : 0) |
                               (pFont->GetStrikeOut() ? CFE_STRIKEOUT : 0);
                cf.crTextColor = pFont->GetFontColor();
                // The face and the size are filled in without their mask bits. If this record is
                // handed back unchanged, ApplyTextFormat sets the colour and the effects but
                // leaves face and size alone.
                cf.dwMask |= CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
                bFont = true;
            } else {
                MarkMixed(&pOut->bFaceMixed, CString(cf.szFaceName), pFont->GetFaceName());
                MarkMixed(&pOut->bSizeMixed, cf.yHeight, pFont->GetPointSize());
                MarkMixed(&pOut->bBoldMixed, (cf.dwEffects & CFE_BOLD) != 0, bBold);
                MarkMixed(&pOut->bItalicMixed, (cf.dwEffects & CFE_ITALIC) != 0, pFont->GetItalic() != 0);
                MarkMixed(&pOut->bUnderlineMixed, (cf.dwEffects & CFE_UNDERLINE) != 0, pFont->GetUnderline() != 0);
                MarkMixed(&pOut->bStrikeOutMixed, (cf.dwEffects & CFE_STRIKEOUT) != 0, pFont->GetStrikeOut() != 0);
                MarkMixed(&pOut->bColorMixed, static_cast<DWORD>(cf.crTextColor), pFont->GetFontColor());
            }
        }
        LONG value = 0;
        if (source.Long(PROPID_HORZ_ALIGN, &value)) {
            // The first valid alignment puts its bit into the mask; a later, different one sets
            // the mixed flag of its own value and leaves the mask alone. Left (0) followed by
            // right (2) keeps CFM_ALIGN_LEFT and sets bRightMixed. Numbers outside 0 to 2 are
            // ignored.
            const DWORD bits[3] = {CFM_ALIGN_LEFT, CFM_ALIGN_CENTER, CFM_ALIGN_RIGHT};
            LONG* mixed[3] = {&pOut->bLeftMixed, &pOut->bCenterMixed, &pOut->bRightMixed};
            if (value >= 0 && value <= 2) {
                if (!(cf.dwMask & CFM_ALIGN_HORZ))
                    cf.dwMask |= bits[value];
                else if ((cf.dwMask & CFM_ALIGN_HORZ) != bits[value])
                    *mixed[value] = 1;
            }
        }
        if (source.Long(PROPID_VERT_ALIGN, &value)) {
            const DWORD bits[3] = {CFM_ALIGN_TOP, CFM_ALIGN_MIDDLE, CFM_ALIGN_BOTTOM};
            LONG* mixed[3] = {&pOut->bTopMixed, &pOut->bMiddleMixed, &pOut->bBottomMixed};
            // Vertical alignment is stored as 0, 4 or 8, so dividing by 4 gives the index into
            // both tables: 8 becomes 2, the bottom. Other numbers are passed over, which keeps the
            // index in range.
            if (value == 0 || value == 4 || value == 8) {
                const int n = value / 4;
                if (!(cf.dwMask & CFM_ALIGN_VERT))
                    cf.dwMask |= bits[n];
                else if ((cf.dwMask & CFM_ALIGN_VERT) != bits[n])
                    *mixed[n] = 1;
            }
        }
        // There is no mixed flag for this value: the last source that has it wins, so 1 followed
        // by 0 gives 0.
        if (source.Long(PROPID_MULTILINE, &value))
            pOut->nMultiline = value;
    }
    // Alignment alone does not make an answer; at least one source must have a font.
    pOut->bAnswered = bFont ? 1 : 0;
}

void CFormatApplier::ComputeShapeFormat(FORMATSHAPE* pOut)
{
    *pOut = FORMATSHAPE{};
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !pModel->IsEditMode() || !m_controller.m_pViewport)
        return;
    CShapeMerge seen;
    CComponentList* pTargets = GetFormatTargets();
    // Without targets the record describes what the canvas is set to: the viewport's current style
    // and defaults, and the layer number held by the model itself.
    if (pTargets->GetSize() == 0) {
        ::lstrcpynA(pOut->szStyle, m_controller.m_pViewport->GetCurrentStyleName(), FORMAT_STYLE_NAME_SIZE);
        MergeShapeGroups(pOut, &seen, CFormatSource(&m_controller.m_pViewport->GetCanvasDefaults()));
        pOut->dwFlags |= FSF_LAYER;
        LONG nLayer = 0;
        pOut->nLayer = pModel->GetLongValue(PROPID_LAYER, &nLayer) ? nLayer : 0;
        pOut->bAnswered = 1;
        return;
    }
    bool bFirstLineClosed = false;
    bool bLayerSeen = false;
    // The first name in full: the record keeps only its first 127
    // characters, and two long names may share them.
    CString strFirstStyle;
    for (int i = 0; i < pTargets->GetSize(); ++i) {
        CComponent* pTarget = (*pTargets)[i];
        // Once the names differ, szStyle is blanked, and a blank name otherwise means that none
        // has been taken yet. Without this test the next target's name would be written in as if
        // it were the first.
        if (!pOut->bStyleMixed) {
            const CString strStyle = GetStyleName(pTarget);
            if (pOut->szStyle[0] == '\0') {
                ::lstrcpynA(pOut->szStyle, strStyle, FORMAT_STYLE_NAME_SIZE);
                strFirstStyle = strStyle;
            } else if (strStyle != strFirstStyle) {
                pOut->bStyleMixed = 1;
                pOut->szStyle[0] = '\0';
            }
        }
        // Remembering the state before the merge tells whether this very target supplied the line
        // in the record. Only its being a closed shape decides whether line ends are offered,
        // since the ends shown are its own.
        const bool bHadLine = seen.bLine;
        // A carried label keeps its own outline when its symbol's changes,
        // so it has no say in the outline shown for the symbol either.
        if (!IsCarriedLabel(pTarget, m_controller.m_selection))
            MergeShapeGroups(pOut, &seen, CFormatSource(pTarget));
        if (!bHadLine && seen.bLine)
            bFirstLineClosed = pTarget->IsClosedShape() != FALSE;
        LONG nLayer = 0;
        // Carried labels do count here, as ApplyShapeFormat moves them to the layer too. When
        // layers differ, the record keeps the first one beside the mixed flag.
        if (pTarget->GetLongValue(PROPID_LAYER, &nLayer)) {
            if (!bLayerSeen)
                pOut->nLayer = nLayer;
            else if (nLayer != pOut->nLayer)
                pOut->bLayerMixed = 1;
            bLayerSeen = true;
        }
    }
    // Closed shapes have no line ends to offer.
    if (bFirstLineClosed)
        pOut->dwFlags &= ~static_cast<DWORD>(FSF_BEGIN_END | FSF_END_END);
    pOut->bAnswered = 1;
}

// Last step of both apply methods. It returns FALSE without a model or when the model refuses the
// macro; in the latter case the user gets a message and the cached records stay valid.
BOOL CFormatApplier::RunFormatMacro(std::unique_ptr<CMacroCommand> pMacro)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // A macro the diagram refuses (or whose run throws) stays ours and is
    // deleted; the cache and the screen still show the truth.
    if (!pModel)
        return FALSE;
    if (!::RunCommand(*pModel, std::move(pMacro))) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return FALSE;
    }
    if (m_controller.m_pViewport)
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
    // Only the records are outdated; formatting does not alter the selection, so the target list
    // is kept.
    m_bTextFormatValid = FALSE;
    m_bShapeFormatValid = FALSE;
    return TRUE;
}

// Takes from the record just the values whose mask bits are set. Each goes into a scratch font,
// and nFontMask notes which of its sub-values count, so the rest of each target's font is
// preserved.
void CFormatApplier::ApplyTextFormat(const FORMATTEXT* pFormat)
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !m_controller.m_pViewport || !pFormat)
        return;
    const CHARFORMATA& cf = pFormat->cf;
    CComponentList* pTargets = GetFormatTargets();
    CViewportDC dc(m_controller.m_pViewport, 1);

    CFontProperties font;
    int nFontMask = 0;
    // Both bits are required here: a record that sets only one of them leaves the face unchanged.
    if ((cf.dwMask & CFM_FACE_AND_CHARSET) == CFM_FACE_AND_CHARSET) {
        // The bounded copy always ends in a NUL, so a face field filled to its last byte is cut to
        // 31 characters instead of being read past its end.
        char szFace[LF_FACESIZE];
        ::lstrcpynA(szFace, cf.szFaceName, LF_FACESIZE);
        font.SetFaceName(szFace);
        nFontMask |= CFontProperties::MaskFaceName;
    }
    if (cf.dwMask & CFM_SIZE) {
        font.SetSize(cf.yHeight, &dc);
        nFontMask |= CFontProperties::MaskSize;
    }
    if (cf.dwMask & CFM_COLOR) {
        font.SetFontColor(cf.crTextColor);
        nFontMask |= CFontProperties::MaskColor;
    }
    if (cf.dwMask & CFM_BOLD) {
        font.SetWeight(cf.dwEffects & CFE_BOLD ? FW_BOLD : FW_NORMAL);
        nFontMask |= CFontProperties::MaskWeight;
    }
    if (cf.dwMask & CFM_ITALIC) {
        font.SetItalic(cf.dwEffects & CFE_ITALIC ? 1 : 0);
        nFontMask |= CFontProperties::MaskItalic;
    }
    if (cf.dwMask & CFM_UNDERLINE) {
        font.SetUnderline(cf.dwEffects & CFE_UNDERLINE ? 1 : 0);
        nFontMask |= CFontProperties::MaskUnderline;
    }
    if (cf.dwMask & CFM_STRIKEOUT) {
        font.SetStrikeOut(cf.dwEffects & CFE_STRIKEOUT ? 1 : 0);
        nFontMask |= CFontProperties::MaskStrikeOut;
    }
    const bool bHorz = (cf.dwMask & CFM_ALIGN_HORZ) != 0;
    // When several bits are set, left wins over right and right over centre. The number means
    // something only if bHorz is set; with no bit at all it would come out as 1.
    const LONG nHorz = cf.dwMask & CFM_ALIGN_LEFT ? 0 : cf.dwMask & CFM_ALIGN_RIGHT ? 2 : 1;
    const bool bVert = (cf.dwMask & CFM_ALIGN_VERT) != 0;
    const LONG nVert = cf.dwMask & CFM_ALIGN_TOP ? 0 : cf.dwMask & CFM_ALIGN_BOTTOM ? 8 : 4;

    // The canvas defaults are changed directly, without a command and without a repaint. The
    // cached records must still be dropped, since they were read from these defaults.
    if (pTargets->GetSize() == 0) {
        CPropertyValueList& defaults = m_controller.m_pViewport->GetCanvasDefaults();
        if (nFontMask)
            AssignCanvasDefault(defaults, font, nFontMask);
        if (bHorz)
            AssignCanvasLong(defaults, PROPID_HORZ_ALIGN, nHorz);
        if (bVert)
            AssignCanvasLong(defaults, PROPID_VERT_ALIGN, nVert);
        m_bTextFormatValid = FALSE;
        m_bShapeFormatValid = FALSE;
        return;
    }

    std::unique_ptr<CPropertyGroupCommand> pFontCommand;
    std::unique_ptr<CSetPropertiesCommand> pHorzCommand(bHorz ? NewAlignCommand(pModel, PROPID_HORZ_ALIGN, nHorz)
                                                              : nullptr);
    std::unique_ptr<CSetPropertiesCommand> pVertCommand(bVert ? NewAlignCommand(pModel, PROPID_VERT_ALIGN, nVert)
                                                              : nullptr);
    bool bAny = false;
    for (int i = 0; i < pTargets->GetSize(); ++i) {
        CComponent* pTarget = (*pTargets)[i];
        // A target without a font of its own is skipped for alignment too, not only for the font
        // values.
        if (!dynamic_cast<CFontProperties*>(OwnValue(pTarget, PROPID_FONT)))
            continue;
        if (nFontMask) {
            // The font command is created at the first target that needs it, so it never exists
            // without components. It gets a clone because the scratch font dies with this call.
            if (!pFontCommand) {
                pFontCommand = std::make_unique<CPropertyGroupCommand>(pModel);
                pFontCommand->SetValue(font.Clone());
                pFontCommand->SetMask(nFontMask);
                pFontCommand->SaveMapping(&dc);
            }
            pFontCommand->AddComponent(pTarget);
        }
        if (pHorzCommand)
            pHorzCommand->AddComponent(pTarget);
        if (pVertCommand)
            pVertCommand->AddComponent(pTarget);
        bAny = bAny || nFontMask || bHorz || bVert;
    }
    // Nothing was asked for, or no target has a font: no macro is run, and the alignment commands
    // are deleted by their holders.
    if (!bAny)
        return;
    auto pMacro = std::make_unique<CMacroCommand>(pModel);
    // Each release passes the sub-command to the macro; from there on the holders here no longer
    // delete it.
    if (pFontCommand)
        pMacro->AddSubCommand(pFontCommand.release());
    if (pHorzCommand)
        pMacro->AddSubCommand(pHorzCommand.release());
    if (pVertCommand)
        pMacro->AddSubCommand(pVertCommand.release());
    RunFormatMacro(std::move(pMacro));
}

// Works in three stages: flags with unusable values are cleared, the remaining values are
// collected in scratch groups with their masks, and these go either to the canvas defaults or into
// one macro for the targets.
void CFormatApplier::ApplyShapeFormat(const FORMATSHAPE* pFormat)
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !m_controller.m_pViewport || !pFormat)
        return;
    DWORD dwFlags = pFormat->dwFlags;
    // Values the groups cannot hold are dropped, not half applied.
    if (!CLineProperties::IsPenStyle(pFormat->nLinePattern))
        dwFlags &= ~static_cast<DWORD>(FSF_LINE_PATTERN);
    if (!CLineProperties::IsPointWidth(pFormat->nLineWidth))
        dwFlags &= ~static_cast<DWORD>(FSF_LINE_WIDTH);
    if (!CLineProperties::IsLineEndStyle(pFormat->nBeginEnd))
        dwFlags &= ~static_cast<DWORD>(FSF_BEGIN_END);
    if (!CLineProperties::IsLineEndStyle(pFormat->nEndEnd))
        dwFlags &= ~static_cast<DWORD>(FSF_END_END);
    const LONG nPattern = pFormat->nFillPattern;
    // Valid patterns are the hatch numbers from 0 to HatchRadialGradient and the two special
    // values for none and solid. Anything else drops the pattern, while the colours still apply.
    if (!(nPattern >= 0 && nPattern <= CFillProperties::HatchRadialGradient) && nPattern != FILL_PATTERN_NONE &&
        nPattern != FILL_PATTERN_SOLID)
        dwFlags &= ~static_cast<DWORD>(FSF_FILL_PATTERN);

    CComponentList* pTargets = GetFormatTargets();
    CViewportDC dc(m_controller.m_pViewport, 1);
    CShadowProperties shadow;
    CLineProperties line;
    CFillProperties fill;
    int nShadowMask = 0;
    int nLineMask = 0;
    int nFillMask = 0;
    if (dwFlags & FSF_LINE_COLOR) {
        line.SetLineColor(pFormat->crLine);
        // A line colour of -1 stands for a transparent line. Both sub-values are masked together,
        // so choosing a real colour also makes a transparent line visible again.
        line.SetTransparent(pFormat->crLine == static_cast<COLORREF>(-1) ? 1 : 0);
        nLineMask |= CLineProperties::MaskColor | CLineProperties::MaskTransparent;
    }
    if (dwFlags & FSF_LINE_PATTERN) {
        line.SetLineStyle(pFormat->nLinePattern);
        nLineMask |= CLineProperties::MaskStyle;
    }
    if (dwFlags & FSF_LINE_WIDTH) {
        line.SetWidth(pFormat->nLineWidth, &dc);
        nLineMask |= CLineProperties::MaskWidth;
    }
    if (dwFlags & FSF_BEGIN_END) {
        line.SetSourceEndStyle(pFormat->nBeginEnd);
        nLineMask |= CLineProperties::MaskSourceEnd;
    }
    if (dwFlags & FSF_END_END) {
        line.SetTargetEndStyle(pFormat->nEndEnd);
        nLineMask |= CLineProperties::MaskTargetEnd;
    }
    if (dwFlags & FSF_FILL_PATTERN) {
        // The reverse of FillPatternOf: a pattern written here is read back as the same number.
        if (nPattern == FILL_PATTERN_SOLID) {
            fill.SetFillStyle(CFillProperties::StyleSolid);
            fill.SetFillHatch(CFillProperties::HatchAllFill);
        } else if (nPattern == FILL_PATTERN_NONE) {
            fill.SetFillStyle(CFillProperties::StyleNone);
            fill.SetFillHatch(CFillProperties::HatchAllBackground);
        } else {
            fill.SetFillHatch(nPattern);
            fill.SetFillStyle(CFillProperties::StyleHatch);
        }
        // Transparency and background mode are written for every pattern, not just for none.
        // Otherwise a hatch given to a component without fill would keep its old transparency, and
        // FillPatternOf would go on reporting none.
        fill.SetTransparentFill(nPattern == FILL_PATTERN_NONE ? 1 : 0);
        fill.SetBackgroundMode(nPattern == FILL_PATTERN_NONE ? CFillProperties::ModeTransparent
                                                             : CFillProperties::ModeOpaque);
        nFillMask |= CFillProperties::MaskTransparentFill | CFillProperties::MaskFillStyle |
                     CFillProperties::MaskFillHatch | CFillProperties::MaskBackgroundMode;
    }
    if (dwFlags & FSF_PATTERN_COLOR) {
        fill.SetFillColor(pFormat->crPattern);
        nFillMask |= CFillProperties::MaskFillColor;
    }
    if (dwFlags & FSF_FILL_COLOR) {
        fill.SetBackgroundColor(pFormat->crFill);
        nFillMask |= CFillProperties::MaskBackgroundColor;
    }
    if (dwFlags & FSF_SHADOW) {
        shadow.SetShadowed(pFormat->bShadow ? 1 : 0);
        nShadowMask |= CShadowProperties::MaskOffsets;
    }
    // A name that fills the whole field without its NUL is cut to it.
    char szStyle[FORMAT_STYLE_NAME_SIZE];
    ::lstrcpynA(szStyle, pFormat->szStyle, FORMAT_STYLE_NAME_SIZE);
    const bool bStyle = (dwFlags & FSF_STYLE) != 0;
    const bool bLayer = (dwFlags & FSF_LAYER) != 0;
    // Negative layer numbers become 0, so a record with -3 moves the targets to layer 0.
    const LONG nLayer = pFormat->nLayer < 0 ? 0 : pFormat->nLayer;

    if (pTargets->GetSize() == 0) {
        if (bStyle) {
            CStyle* pNamed = FindRecordStyle(pModel, szStyle);
            // A known style is set under its full name, which may be longer than the record can
            // hold; an unknown name is passed on as it stands.
            m_controller.m_pViewport->SetCurrentStyle(pNamed ? static_cast<LPCSTR>(GetStyleName(pNamed)) : szStyle);
        }
        CPropertyValueList& defaults = m_controller.m_pViewport->GetCanvasDefaults();
        if (nLineMask)
            AssignCanvasDefault(defaults, line, nLineMask);
        if (nFillMask)
            AssignCanvasDefault(defaults, fill, nFillMask);
        if (nShadowMask)
            AssignCanvasDefault(defaults, shadow, nShadowMask);
        if (bLayer)
            pModel->SetLongValue(PROPID_LAYER, nLayer);
        m_bTextFormatValid = FALSE;
        m_bShapeFormatValid = FALSE;
        return;
    }

    // An unknown style name leaves pStyle null and no style command is made; the other values of
    // the record still apply.
    CStyle* pStyle = bStyle ? FindRecordStyle(pModel, szStyle) : nullptr;
    std::unique_ptr<CStyleUpdateCommand> pStyleCommand;
    if (pStyle)
        pStyleCommand = std::make_unique<CStyleUpdateCommand>(pModel);
    // An empty mask gives no command, which the loop below takes as the group not being asked for.
    // The clone outlives the scratch groups declared above.
    auto newGroupCommand = [&](const CProperty& value, int nMask) -> std::unique_ptr<CSetPropertiesCommand> {
        if (!nMask)
            return nullptr;
        return std::make_unique<CSetPropertiesCommand>(pModel, value.Clone(), nMask);
    };
    std::unique_ptr<CSetPropertiesCommand> pLineCommand(newGroupCommand(line, nLineMask));
    std::unique_ptr<CSetPropertiesCommand> pFillCommand(newGroupCommand(fill, nFillMask));
    std::unique_ptr<CSetPropertiesCommand> pShadowCommand(newGroupCommand(shadow, nShadowMask));
    std::unique_ptr<CFormatMacroCommand> pLayerCommand;
    bool bAny = false;
    for (int i = 0; i < pTargets->GetSize(); ++i) {
        CComponent* pTarget = (*pTargets)[i];
        if (pStyleCommand) {
            pStyleCommand->AddComponent(pTarget);
            bAny = true;
        }
        const std::pair<CSetPropertiesCommand*, int> groups[] = {{pLineCommand.get(), PROPID_LINE},
                                                                 {pFillCommand.get(), PROPID_FILL},
                                                                 {pShadowCommand.get(), PROPID_SHADOW}};
        const bool bCarriedLabel = IsCarriedLabel(pTarget, m_controller.m_selection);
        for (const auto& group : groups) {
            // Carried labels are left out of the outline, fill and shadow only; the style above
            // and the layer below reach them as well. Targets without such a group of their own
            // are not given one.
            if (group.first && !bCarriedLabel && OwnValue(pTarget, group.second)) {
                group.first->AddComponent(pTarget);
                bAny = true;
            }
        }
        LONG nTargetLayer = 0;
        // A target already on the wanted layer is skipped, so asking for layer 2 when all targets
        // are on it creates no layer command. A target that answers no layer number is included.
        if (bLayer && (!pTarget->GetLongValue(PROPID_LAYER, &nTargetLayer) || nTargetLayer != nLayer)) {
            if (!pLayerCommand) {
                pLayerCommand = std::make_unique<CFormatMacroCommand>(pModel);
                pLayerCommand->SetLayerNumber(nLayer);
                // When the model has no such layer yet, the command carries only the number,
                // without flags or name.
                if (CLayer* pLayer = pModel->FindLayer(nLayer)) {
                    pLayerCommand->SetLayerFlags(pLayer->GetAttributes());
                    pLayerCommand->SetLayerName(pLayer->GetName());
                }
            }
            pLayerCommand->AddComponent(pTarget);
            bAny = true;
        }
    }
    if (!bAny)
        return;
    auto pMacro = std::make_unique<CMacroCommand>(pModel);
    if (pStyleCommand) {
        // The command gets a clone, since pStyle points to a style held by the model. The style
        // enters the macro first and the single groups follow it, so values asked for explicitly
        // come after those of the style.
        pStyleCommand->AddStyle(pStyle->Clone());
        pMacro->AddSubCommand(pStyleCommand.release());
    }
    for (std::unique_ptr<CSetPropertiesCommand>* pCommand : {&pLineCommand, &pFillCommand, &pShadowCommand}) {
        // A group command may have found no target with its group; it is then left out of the
        // macro and deleted by its holder.
        if (*pCommand && (*pCommand)->GetComponentCount() > 0)
            pMacro->AddSubCommand(pCommand->release());
    }
    if (pLayerCommand)
        pMacro->AddSubCommand(pLayerCommand.release());
    RunFormatMacro(std::move(pMacro));
}

/*
 * Toolbar commands become partial format records: a command sets only the mask or flag bit of the
 * attribute it changes and hands the record to the controller to apply. The update handlers go the
 * other way, reading the controller's text or shape record and showing it as check states, with 2
 * for a mixed selection. Colour buttons hold a colour of their own, which the commands apply and
 * the updates overwrite only when the selection's colour differs from the one last given,
 * remembered in the applier. Notifications take a separate path: after a test of the sender, a
 * table picks the controller's handler by code.
 */
#include "editing/FormatCommands.h"

#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"
#include "editing/FormatSender.h"
#include "editing/OwnProperty.h"
#include "framework/CmdUI.h"
#include "model/RefPtr.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "resources/res_app.h"
#include "resources/res_toolbars.h"

// The range entries need the command ids between their two ends to belong together, since one
// handler serves them all and tells them apart by id. A notification code has to stand both here
// and in the table of OnFormatNotify to reach the controller.
BEGIN_MESSAGE_MAP(CFormatCommands, CControllerCommandTarget)
// clang-format off
ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT, &ThisClass::OnUpdateFontCommand)
ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT_SIZE, &ThisClass::OnUpdateFontCommand)
ON_COMMAND_RANGE(ID_FORMAT_BOLD, ID_FORMAT_TEXT_COLOR, &ThisClass::OnFormatText)
ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_BOLD, ID_FORMAT_TEXT_COLOR, &ThisClass::OnUpdateFormatText)
ON_COMMAND_RANGE(ID_FORMAT_LINE_COLOR, ID_FORMAT_FILL_COLOR, &ThisClass::OnFormatShapeColor)
ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_LINE_COLOR, ID_FORMAT_FILL_COLOR, &ThisClass::OnUpdateFormatShapeColor)
ON_COMMAND(ID_FORMAT_SHADOW, &ThisClass::OnFormatShadow)
ON_UPDATE_COMMAND_UI(ID_FORMAT_SHADOW, &ThisClass::OnUpdateFormatShadow)
// The format protocol's notifications of the format and zoom toolbars.
ON_NOTIFY_RANGE(FCN_RETURNFOCUS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_SETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_SETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_SETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETZOOMLEVELS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETTOOLSTATE, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
ON_NOTIFY_RANGE(FCN_GETSELECTIONRECT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
// clang-format on
END_MESSAGE_MAP()

namespace {

// Whether the masked part of the value changes the own group of that id of
// any of the targets: a colour button gives the selection the colour it
// already shows, and such a press must leave no step in the history.
bool ChangesAnyTarget(CComponentList* pTargets, const CProperty& value, int nMask)
{
    // An empty list answers false, the same as a selection that already has the value, so callers
    // test the list's size first.
    for (int i = 0; i < pTargets->GetSize(); ++i) {
        CProperty* pOwn = OwnValue((*pTargets)[i], value.GetId());
        // A target without an own group of this id can't be changed by the value and doesn't
        // count.
        if (!pOwn)
            continue;
        // The value is tried on a clone, so the test leaves the target itself untouched. Only the
        // masked part is assigned, so a difference from the original can come from nothing but the
        // attribute being set.
        const CRefPtr<CProperty> pChanged(pOwn->Clone());
        pChanged->Assign(&value, nMask);
        if (!pChanged->IsEqual(pOwn))
            return true;
    }
    return false;
}

// Indexed by command id minus ID_FORMAT_ALIGN_LEFT, so the order must stay that of the alignment
// commands: index 0 is left (0x100), index 5 is bottom (0x2000).
const DWORD kAlignBits[] = {CFM_ALIGN_LEFT, CFM_ALIGN_CENTER, CFM_ALIGN_RIGHT,
                            CFM_ALIGN_TOP,  CFM_ALIGN_MIDDLE, CFM_ALIGN_BOTTOM};

// The effect bit of the bold to strike-out commands.
DWORD EffectOf(UINT nID)
{
    switch (nID) {
    case ID_FORMAT_BOLD:
        return CFE_BOLD;
    case ID_FORMAT_ITALIC:
        return CFE_ITALIC;
    case ID_FORMAT_UNDERLINE:
        return CFE_UNDERLINE;
    case ID_FORMAT_STRIKEOUT:
        return CFE_STRIKEOUT;
    default:
        // Zero also serves as the test for "not an effect command": the callers then go on to the
        // alignments and the text colour.
        return 0;
    }
}

LONG EffectMixed(const FORMATTEXT& format, UINT nID)
{
    switch (nID) {
    case ID_FORMAT_BOLD:
        return format.bBoldMixed;
    case ID_FORMAT_ITALIC:
        return format.bItalicMixed;
    case ID_FORMAT_UNDERLINE:
        return format.bUnderlineMixed;
    case ID_FORMAT_STRIKEOUT:
        return format.bStrikeOutMixed;
    default:
        return 0;
    }
}

} // namespace

void CFormatCommands::OnFormatText(UINT nID)
{
    FORMATTEXT format = {};
    format.cf.cbSize = sizeof(CHARFORMATA);
    if (const DWORD dwEffect = EffectOf(nID)) {
        // CFM_BOLD and the like share their values with the effect bits.
        format.cf.dwMask = dwEffect;
        // A toggle against the current record: with bold set, the mask has CFM_BOLD and the
        // effects 0, which turns bold off; with it clear, both carry the bit, which turns it on.
        format.cf.dwEffects = m_controller.GetTextFormat().cf.dwEffects & dwEffect ? 0 : dwEffect;
    } else if (nID >= ID_FORMAT_ALIGN_LEFT && nID <= ID_FORMAT_ALIGN_BOTTOM) {
        // An alignment travels in the mask alone; there is no matching effect bit or value field.
        format.cf.dwMask = kAlignBits[nID - ID_FORMAT_ALIGN_LEFT];
    } else if (nID == ID_FORMAT_TEXT_COLOR) {
        format.cf.dwMask = CFM_COLOR;
        format.cf.crTextColor = GetFormatButtonColor(nID);
        CFontProperties font;
        font.SetFontColor(format.cf.crTextColor);
        CComponentList* pTargets = m_controller.GetFormatTargets();
        // The early return holds only with a selection. With no targets the change is meant for
        // the canvas defaults and must still go through.
        if (pTargets->GetSize() > 0 && !ChangesAnyTarget(pTargets, font, CFontProperties::MaskColor))
            return;
    } else {
        return;
    }
    m_controller.ApplyTextFormat(&format);
}

void CFormatCommands::OnUpdateFontCommand(CCmdUI* pCmdUI)
{
    const FORMATTEXT& format = m_controller.GetTextFormat();
    if (!format.bAnswered) {
        pCmdUI->SetCheck(0);
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    const LONG bMixed = pCmdUI->m_nID == ID_FORMAT_FONT ? format.bFaceMixed : format.bSizeMixed;
    pCmdUI->SetCheck(bMixed ? 2 : 0);
}

void CFormatCommands::OnUpdateFormatText(CCmdUI* pCmdUI)
{
    const FORMATTEXT& format = m_controller.GetTextFormat();
    const UINT nID = pCmdUI->m_nID;
    if (const DWORD dwEffect = EffectOf(nID)) {
        pCmdUI->Enable(format.bAnswered != 0);
        pCmdUI->SetCheck(EffectMixed(format, nID) ? 2 : (format.cf.dwEffects & dwEffect ? 1 : 0));
    } else if (nID >= ID_FORMAT_ALIGN_LEFT && nID <= ID_FORMAT_ALIGN_BOTTOM) {
        // Steps from bLeftMixed by the command's offset, so the six mixed fields of FORMATTEXT
        // must stay adjacent and in command order: offset 2 lands on bRightMixed.
        const LONG* pMixed = &format.bLeftMixed + (nID - ID_FORMAT_ALIGN_LEFT);
        pCmdUI->SetCheck(*pMixed ? 2 : (format.cf.dwMask & kAlignBits[nID - ID_FORMAT_ALIGN_LEFT] ? 1 : 0));
    } else if (nID == ID_FORMAT_TEXT_COLOR) {
        pCmdUI->SetCheck(format.bColorMixed ? 2 : 0);
        // A reference into the applier, so the remembered colour outlasts this call and is dropped
        // when the applier forgets its toolbar state.
        COLORREF& crLast = m_controller.m_pFormatApplier->m_crLastText;
        if (!format.bAnswered) {
            // No text colour to show: -2 equals neither a real colour nor the -1 of "none chosen",
            // so the next answered colour is sent to the button again.
            crLast = static_cast<COLORREF>(-2);
        } else if ((format.cf.dwMask & CFM_COLOR) && format.cf.crTextColor != crLast) {
            // Written only on a change, because the button's colour is also what the command
            // applies: setting it at each update would overwrite a colour the user has just
            // picked.
            SetFormatButtonColor(nID, format.cf.crTextColor);
            crLast = format.cf.crTextColor;
        }
    }
}

void CFormatCommands::OnFormatShapeColor(UINT nID)
{
    FORMATSHAPE format = {};
    const COLORREF color = GetFormatButtonColor(nID);
    switch (nID) {
    case ID_FORMAT_LINE_COLOR:
        format.dwFlags = FSF_LINE_COLOR;
        format.crLine = color;
        break;
    case ID_FORMAT_PATTERN_COLOR:
        format.dwFlags = FSF_PATTERN_COLOR;
        format.crPattern = color;
        break;
    case ID_FORMAT_FILL_COLOR:
        format.dwFlags = FSF_FILL_COLOR;
        format.crFill = color;
        break;
    default:
        return;
    }
    CLineProperties line;
    line.SetLineColor(color);
    // A colour of -1 means no line, so the trial value becomes transparent, matching what the
    // shape record says on apply.
    line.SetTransparent(color == static_cast<COLORREF>(-1) ? 1 : 0);
    CFillProperties fill;
    // Both fill colours are set, and the mask below decides which one is compared.
    fill.SetFillColor(color);
    fill.SetBackgroundColor(color);
    const bool bLine = nID == ID_FORMAT_LINE_COLOR;
    // The fill command maps to the group's BackgroundColor and the pattern command to its
    // FillColor, as crFill and crPattern do. The line also compares transparency, so going from no
    // line to a line of the same colour counts as a change.
    const int nMask = bLine                          ? CLineProperties::MaskColor | CLineProperties::MaskTransparent
                      : nID == ID_FORMAT_FILL_COLOR ? CFillProperties::MaskBackgroundColor
                                                    : CFillProperties::MaskFillColor;
    CComponentList* pTargets = m_controller.GetFormatTargets();
    // The cast gives both branches the type const CProperty&, so the chosen object is passed by
    // reference; its id then selects the line or fill group of each target.
    if (pTargets->GetSize() > 0 && !ChangesAnyTarget(pTargets, bLine ? static_cast<const CProperty&>(line) : fill, nMask))
        return;
    m_controller.ApplyShapeFormat(&format);
}

void CFormatCommands::OnUpdateFormatShapeColor(CCmdUI* pCmdUI)
{
    const FORMATSHAPE& format = m_controller.GetShapeFormat();
    // The line colour is the starting choice; the other two commands replace all four variables
    // together, so flag, colour, mixed state and remembered colour always belong to one attribute.
    DWORD dwFlag = FSF_LINE_COLOR;
    COLORREF color = format.crLine;
    LONG bMixed = format.bLineColorMixed;
    COLORREF* pLast = &m_controller.m_pFormatApplier->m_crLastLine;
    if (pCmdUI->m_nID == ID_FORMAT_PATTERN_COLOR) {
        dwFlag = FSF_PATTERN_COLOR;
        color = format.crPattern;
        bMixed = format.bPatternColorMixed;
        pLast = &m_controller.m_pFormatApplier->m_crLastPattern;
    } else if (pCmdUI->m_nID == ID_FORMAT_FILL_COLOR) {
        dwFlag = FSF_FILL_COLOR;
        color = format.crFill;
        bMixed = format.bFillColorMixed;
        pLast = &m_controller.m_pFormatApplier->m_crLastFill;
    }
    // An answered record may still lack this attribute, so its flag is needed as well before the
    // colour field means anything.
    if (!format.bAnswered || !(format.dwFlags & dwFlag)) {
        pCmdUI->SetCheck(0);
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(bMixed ? 2 : 0);
    if (color != *pLast) {
        SetFormatButtonColor(pCmdUI->m_nID, color);
        *pLast = color;
    }
}

void CFormatCommands::OnFormatShadow()
{
    FORMATSHAPE format = {};
    format.dwFlags = FSF_SHADOW;
    // The new state is the opposite of the record's bShadow, also when the selection is mixed.
    format.bShadow = m_controller.GetShapeFormat().bShadow ? 0 : 1;
    m_controller.ApplyShapeFormat(&format);
}

void CFormatCommands::OnUpdateFormatShadow(CCmdUI* pCmdUI)
{
    const FORMATSHAPE& format = m_controller.GetShapeFormat();
    pCmdUI->Enable(format.bAnswered && (format.dwFlags & FSF_SHADOW));
    pCmdUI->SetCheck(format.bShadowMixed ? 2 : (format.bShadow ? 1 : 0));
}

void CFormatCommands::OnFormatNotify(UINT, NMHDR* pHeader, LRESULT* pResult)
{
    // Comes before any dispatch, since the header doesn't tell whether the record its code calls
    // for really follows it.
    if (!IsFormatMessageFromSender(pHeader))
        return;
    using Handler = void (CDiagramController::*)(NMHDR*, LRESULT*);
    // The control id plays no part; the code alone selects the handler, which finds its record
    // behind the header.
    static const struct {
        UINT nCode;
        Handler pfnHandler;
    } kHandlers[] = {
        {FCN_RETURNFOCUS, &CDiagramController::OnReturnFocus},
        {FCN_SETTEXTFORMAT, &CDiagramController::OnSetTextFormat},
        {FCN_GETTEXTFORMAT, &CDiagramController::OnGetTextFormat},
        {FCN_SETSHAPEFORMAT, &CDiagramController::OnSetShapeFormat},
        {FCN_GETSHAPEFORMAT, &CDiagramController::OnGetShapeFormat},
        {FCN_SETZOOM, &CDiagramController::OnSetZoom},
        {FCN_GETZOOM, &CDiagramController::OnGetZoom},
        {FCN_GETZOOMLEVELS, &CDiagramController::OnGetZoomLevels},
        {FCN_GETTOOLSTATE, &CDiagramController::OnGetToolState},
        {FCN_GETSELECTIONRECT, &CDiagramController::OnGetSelectionRect},
    };
    for (const auto& entry : kHandlers) {
        // The first match ends the search; a code not in the table leaves the result as it was.
        if (entry.nCode == pHeader->code) {
            (m_controller.*entry.pfnHandler)(pHeader, pResult);
            return;
        }
    }
}

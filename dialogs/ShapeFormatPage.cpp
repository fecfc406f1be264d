/*
 * Edits the line, fill and shadow of one shape format record. LoadData copies the record into
 * members and controls, closes the gaps left by absent sections and remembers the loaded choices.
 * The change handlers compare with those choices and mark entries of m_changed, which SaveData
 * hands back as the record's flags together with the values. m_bLoading is set while the code
 * itself fills controls, to tell that apart from the user's edits. On systems other than NT a line
 * has either a non-solid style or a non-zero width, not both, and loading, handlers and saving all
 * keep to this.
 */
#include "dialogs/ShapeFormatPage.h"

#include "framework/DataExchange.h"
#include "resources/res_dialogs_format.h"
#include "resources/res_toolbars.h"
#include "toolbars/NamedColors.h"

namespace {

// All bits are set, which lies outside the 24-bit range of RGB colours, so no real colour can
// equal it. It stands for both no line and no shadow.
const COLORREF kNoColor = static_cast<COLORREF>(-1);
// The shadow offsets' range, in the spin buttons and for typed values.
const int kMaxShadowOffset = 50;

// Each table names everything that belongs to a section, labels and separator included. LoadData
// shows and shifts a section through its table, so a control missing from it would stay where the
// template put it.
const int kLineSection[] = {IDC_SHP_LINE_LABEL, IDC_SHP_LINE_COLOR_LABEL, IDC_SHP_LINE_COLOR,
                            IDC_SHP_LINE_STYLE_LABEL, IDC_SHP_LINE_STYLE, IDC_SHP_LINE_WIDTH_LABEL,
                            IDC_SHP_LINE_WIDTH, IDC_SHP_BEGIN_LABEL, IDC_SHP_BEGIN, IDC_SHP_END_LABEL, IDC_SHP_END,
                            IDC_SHP_LINE_SEPARATOR};
const int kFillSection[] = {IDC_SHP_FILL_LABEL,   IDC_SHP_PATTERN_COLOR_LABEL, IDC_SHP_PATTERN_COLOR,
                            IDC_SHP_FILL_COLOR_LABEL, IDC_SHP_FILL_COLOR,      IDC_SHP_PATTERN_LABEL,
                            IDC_SHP_PATTERN,      IDC_SHP_FILL_SEPARATOR};
const int kShadowSection[] = {IDC_SHP_SHADOW_LABEL, IDC_SHP_SHADOW_COLOR_LABEL, IDC_SHP_SHADOW_COLOR,
                              IDC_SHP_HORZ_LABEL,   IDC_SHP_HORZ,               IDC_SHP_HORZ_SPIN,
                              IDC_SHP_VERT_LABEL,   IDC_SHP_VERT,               IDC_SHP_VERT_SPIN,
                              IDC_SHP_SHADOW_SEPARATOR};

} // namespace

BEGIN_MESSAGE_MAP(CShapeFormatPage, CFormatPage)
ON_BN_CLICKED(IDC_SHP_LINE_COLOR, &CShapeFormatPage::OnLineColor)
ON_CBN_SELCHANGE(IDC_SHP_LINE_STYLE, &CShapeFormatPage::OnStyle)
ON_CBN_SELCHANGE(IDC_SHP_LINE_WIDTH, &CShapeFormatPage::OnWidth)
ON_CBN_SELCHANGE(IDC_SHP_BEGIN, &CShapeFormatPage::OnBegin)
ON_CBN_SELCHANGE(IDC_SHP_END, &CShapeFormatPage::OnEnd)
ON_CBN_SELCHANGE(IDC_SHP_PATTERN, &CShapeFormatPage::OnPattern)
ON_BN_CLICKED(IDC_SHP_PATTERN_COLOR, &CShapeFormatPage::OnPatternColor)
ON_BN_CLICKED(IDC_SHP_FILL_COLOR, &CShapeFormatPage::OnFillColor)
ON_BN_CLICKED(IDC_SHP_SHADOW_COLOR, &CShapeFormatPage::OnShadowColor)
ON_EN_CHANGE(IDC_SHP_HORZ, &CShapeFormatPage::OnHorz)
ON_EN_CHANGE(IDC_SHP_VERT, &CShapeFormatPage::OnVert)
END_MESSAGE_MAP()

CShapeFormatPage::CShapeFormatPage(CShapeFormatRecord* pRecord)
    : CFormatPage(IDD_FORMAT_SHAPE), m_pRecord(pRecord)
{
}

void CShapeFormatPage::DoDataExchange(CDataExchange* pDX)
{
    CFormatPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHP_LINE_COLOR, m_lineColor);
    DDX_Control(pDX, IDC_SHP_PATTERN_COLOR, m_patternColor);
    DDX_Control(pDX, IDC_SHP_FILL_COLOR, m_fillColor);
    DDX_Control(pDX, IDC_SHP_SHADOW_COLOR, m_shadowColor);
    DDX_Control(pDX, IDC_SHP_PATTERN, m_patternCombo);
    DDX_Control(pDX, IDC_SHP_HORZ, m_horzEdit);
    DDX_Control(pDX, IDC_SHP_VERT, m_vertEdit);
    DDX_Control(pDX, IDC_SHP_HORZ_SPIN, m_horzSpin);
    DDX_Control(pDX, IDC_SHP_VERT_SPIN, m_vertSpin);
    DDX_Control(pDX, IDC_SHP_LINE_STYLE, m_styleCombo);
    DDX_Control(pDX, IDC_SHP_LINE_WIDTH, m_widthCombo);
    DDX_Control(pDX, IDC_SHP_BEGIN, m_beginCombo);
    DDX_Control(pDX, IDC_SHP_END, m_endCombo);
    DDX_Text(pDX, IDC_SHP_HORZ, m_nHorzOffset);
    // The range is checked only after the user has edited the offset. A record that arrives with
    // 80 can thus be viewed and left without a message. The check directly follows the exchange of
    // its own field, because a failed check returns the focus to the control exchanged last.
    if (m_changed[ChangedHorz])
        DDV_MinMaxInt(pDX, m_nHorzOffset, -kMaxShadowOffset, kMaxShadowOffset);
    DDX_Text(pDX, IDC_SHP_VERT, m_nVertOffset);
    if (m_changed[ChangedVert])
        DDV_MinMaxInt(pDX, m_nVertOffset, -kMaxShadowOffset, kMaxShadowOffset);
    // The colour buttons have no exchange routine here, so their colours are copied by hand in
    // both directions.
    if (pDX->m_bSaveAndValidate) {
        m_crLine = m_lineColor.GetColor();
        m_crPattern = m_patternColor.GetColor();
        m_crFill = m_fillColor.GetColor();
        m_crShadow = m_shadowColor.GetColor();
    } else {
        m_lineColor.SetColor(m_crLine);
        m_patternColor.SetColor(m_crPattern);
        m_fillColor.SetColor(m_crFill);
        m_shadowColor.SetColor(m_crShadow);
    }
}

void CShapeFormatPage::FillCombos()
{
    // The guard keeps a second call from adding every item again.
    if (m_bFilled)
        return;
    m_bFilled = TRUE;
    m_styleCombo.Fill();
    m_widthCombo.Fill();
    m_beginCombo.Fill();
    m_endCombo.Fill();
    m_patternCombo.Fill();
}

BOOL CShapeFormatPage::OnInitDialog()
{
    // The base call runs the first data exchange, which writes the offset edits and so raises
    // their change notifications.
    m_bLoading = TRUE;
    CFormatPage::OnInitDialog();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CString text;
    SetupColorButton(m_lineColor);
    text.LoadString(IDS_COLOR_NO_LINE);
    m_lineColor.EnableAutomaticButton(text, face);
    SetupColorButton(m_patternColor);
    SetupColorButton(m_fillColor);
    SetupColorButton(m_shadowColor);
    text.LoadString(IDS_FMT_NO_SHADOW);
    m_shadowColor.EnableAutomaticButton(text, face);
    FillCombos();
    m_bLoading = FALSE;
    // The combo boxes must be filled by now, since LoadData selects their items by item data.
    // Without a record the sections keep the state given by the template.
    if (m_pRecord)
        LoadData();
    return TRUE;
}

void CShapeFormatPage::EnableLineStyleAndWidth(BOOL bEnable)
{
    const int ids[] = {IDC_SHP_LINE_STYLE_LABEL, IDC_SHP_LINE_STYLE, IDC_SHP_LINE_WIDTH_LABEL, IDC_SHP_LINE_WIDTH};
    for (int nId : ids)
        GetDlgItem(nId)->EnableWindow(bEnable);
}

void CShapeFormatPage::EnableShadowOffsets(BOOL bEnable)
{
    m_horzEdit.EnableWindow(bEnable);
    m_vertEdit.EnableWindow(bEnable);
    m_horzSpin.EnableWindow(bEnable);
    m_vertSpin.EnableWindow(bEnable);
}

void CShapeFormatPage::LoadData()
{
    CShapeFormatRecord* pRecord = m_pRecord;
    m_bLoading = TRUE;
    const BOOL bNT = IsFormatSystemNT();
    // Both tops are read before anything moves, as the gaps below are computed from the template's
    // layout.
    const int nFillTop = ControlTop(IDC_SHP_FILL_LABEL);
    const int nShadowTop = ControlTop(IDC_SHP_SHADOW_LABEL);
    int dy = 0;
    if (pRecord->bHasLine) {
        int nStyle = pRecord->nLineStyle;
        int nWidth = pRecord->nLineWidth;
        BOOL bStyleEnabled = TRUE, bWidthEnabled = TRUE;
        if (!bNT) {
            // Off NT the pair is made consistent. Dashed with width 0 stays dashed and disables
            // the width list; dashed with width 3 becomes solid with width 3 and disables the
            // style list; solid with width 0 leaves both enabled.
            if (nStyle != PS_SOLID && nWidth <= 0) {
                nWidth = 0;
                bWidthEnabled = FALSE;
            } else {
                nStyle = PS_SOLID;
                bStyleEnabled = nWidth == 0;
            }
        }
        m_crLine = pRecord->crLine;
        // The adjusted style and width are remembered, not the record's own, so the handlers do
        // not take the adjustment above for a user's change.
        m_nLoadedStyle = nStyle;
        m_nLoadedWidth = nWidth;
        m_nLoadedBegin = pRecord->nBeginEnd;
        m_nLoadedEnd = pRecord->nEndEnd;
        m_styleCombo.SetSampleColor(m_crLine);
        m_widthCombo.SetSampleColor(m_crLine);
        // A clear flag means there is no single value to show, so no item is selected for it.
        if (pRecord->nStyleFlag)
            SelectComboByItemData(m_styleCombo, nStyle);
        if (pRecord->nWidthFlag)
            SelectComboByItemData(m_widthCombo, nWidth);
        if (pRecord->nBeginFlag)
            SelectComboByItemData(m_beginCombo, pRecord->nBeginEnd);
        if (pRecord->nEndFlag)
            SelectComboByItemData(m_endCombo, pRecord->nEndEnd);
        m_styleCombo.EnableWindow(bStyleEnabled);
        m_widthCombo.EnableWindow(bWidthEnabled);
        // This comes after the two EnableWindow calls because having no line overrides whatever
        // they allowed.
        if (m_crLine == kNoColor) {
            m_bNoLine = 1;
            EnableLineStyleAndWidth(FALSE);
        }
        PlaceControls(kLineSection, ControlCount(kLineSection), TRUE, 0);
    } else {
        // With the fill label at 110 and the shadow label at 200, a missing line section gives dy
        // 110 and moves the fill label to 0.
        dy += nFillTop;
    }
    if (pRecord->bHasFill) {
        m_crPattern = pRecord->crPattern;
        m_crFill = pRecord->crBackground;
        m_nLoadedPattern = pRecord->nPattern;
        m_patternCombo.SetPatternColor(m_crPattern);
        m_patternCombo.SetBackColor(m_crFill);
        if (pRecord->nPatternFlag)
            SelectComboByItemData(m_patternCombo, pRecord->nPattern);
        PlaceControls(kFillSection, ControlCount(kFillSection), TRUE, dy);
    } else {
        // The height of the fill section is added to any gap already there. With the same
        // positions and neither line nor fill, dy is 110 + 90 = 200, and the shadow label moves to
        // 0.
        dy += nShadowTop - nFillTop;
    }
    if (pRecord->bHasShadow) {
        m_horzSpin.SetBuddy(&m_horzEdit);
        m_horzSpin.SetRange(-kMaxShadowOffset, kMaxShadowOffset);
        m_vertSpin.SetBuddy(&m_vertEdit);
        m_vertSpin.SetRange(-kMaxShadowOffset, kMaxShadowOffset);
        m_nHorzOffset = pRecord->nShadowX;
        m_nVertOffset = pRecord->nShadowY;
        // Two zero offsets mean no shadow, whatever colour the record holds; an offset of 3 and 0
        // still counts as one.
        const BOOL bShadowed = m_nHorzOffset != 0 || m_nVertOffset != 0;
        m_crShadow = bShadowed ? pRecord->crShadow : kNoColor;
        EnableShadowOffsets(bShadowed);
        PlaceControls(kShadowSection, ControlCount(kShadowSection), TRUE, dy);
    }
    // Sends the colours and offsets to the controls, and has to happen while m_bLoading is still
    // set because writing the edits raises change notifications.
    UpdateData(FALSE);
    EnableWindow(pRecord->bEnabled);
    m_bLoading = FALSE;
}

void CShapeFormatPage::MarkChanged(int nIndex) { MarkFlag(m_changed[nIndex]); }

void CShapeFormatPage::OnLineColor()
{
    const COLORREF color = m_lineColor.GetColor();
    // Must be read before m_crLine is overwritten two lines on.
    const BOOL bWasNoLine = m_crLine == kNoColor;
    m_crLine = color;
    m_styleCombo.SetSampleColor(color);
    m_widthCombo.SetSampleColor(color);
    MarkChanged(ChangedLineColor);
    // Only a step between no line and some colour counts here. Red to blue marks the colour alone,
    // while red to no line marks the colour and ChangedNoLine and disables style and width.
    if (bWasNoLine != (color == kNoColor)) {
        MarkChanged(ChangedNoLine);
        m_bNoLine = color == kNoColor;
        EnableLineStyleAndWidth(!m_bNoLine);
    }
}

void CShapeFormatPage::OnStyle()
{
    if (m_styleCombo.GetSelectedStyle() != m_nLoadedStyle)
        MarkChanged(ChangedStyle);
    if (!IsFormatSystemNT()) {
        // A non-solid style forces the width to 0 on saving. If the width list still holds another
        // value, the width is marked too, so that the forced 0 is flagged as a change.
        m_widthCombo.EnableWindow(m_styleCombo.GetSelectedStyle() == PS_SOLID);
        if (GetComboSelectedData(m_widthCombo, 1) != 0)
            MarkChanged(ChangedWidth);
    }
}

void CShapeFormatPage::OnWidth()
{
    if (static_cast<int>(GetComboSelectedData(m_widthCombo, 1)) != m_nLoadedWidth)
        MarkChanged(ChangedWidth);
    if (!IsFormatSystemNT()) {
        // The mirror of OnStyle: a non-zero width disables the style list, and a non-solid style
        // is marked because saving will replace it with PS_SOLID.
        m_styleCombo.EnableWindow(GetComboSelectedData(m_widthCombo, 1) == 0);
        if (GetComboSelectedData(m_styleCombo, 0) != PS_SOLID)
            MarkChanged(ChangedStyle);
    }
}

void CShapeFormatPage::OnBegin()
{
    if (static_cast<int>(GetComboSelectedData(m_beginCombo, 1)) != m_nLoadedBegin)
        MarkChanged(ChangedBegin);
}

void CShapeFormatPage::OnEnd()
{
    if (static_cast<int>(GetComboSelectedData(m_endCombo, 1)) != m_nLoadedEnd)
        MarkChanged(ChangedEnd);
}

void CShapeFormatPage::OnPattern()
{
    if (m_patternCombo.GetSelectedPattern() != m_nLoadedPattern)
        MarkChanged(ChangedPattern);
}

void CShapeFormatPage::OnPatternColor()
{
    // A colour pick is marked without comparison with the loaded one, unlike a choice in the combo
    // boxes.
    m_crPattern = m_patternColor.GetColor();
    m_patternCombo.SetPatternColor(m_crPattern);
    MarkChanged(ChangedPatternColor);
}

void CShapeFormatPage::OnFillColor()
{
    m_crFill = m_fillColor.GetColor();
    m_patternCombo.SetBackColor(m_crFill);
    MarkChanged(ChangedFillColor);
}

void CShapeFormatPage::OnShadowColor()
{
    const COLORREF color = m_shadowColor.GetColor();
    const BOOL bWasNone = m_crShadow == kNoColor;
    m_crShadow = color;
    MarkChanged(ChangedShadowColor);
    if (bWasNone != (color == kNoColor)) {
        // SetPos rewrites the edits and raises their change notifications, so the resets run under
        // m_bLoading. The former value is put back instead of FALSE, in case the handler runs
        // during a load.
        const BOOL bLoading = m_bLoading;
        m_bLoading = TRUE;
        m_horzSpin.SetPos(0);
        m_vertSpin.SetPos(0);
        m_bLoading = bLoading;
        EnableShadowOffsets(color != kNoColor);
        // The offsets were just reset to 0, which counts as no shadow, so the focus moves to where
        // the user can enter one.
        if (color != kNoColor)
            m_vertEdit.SetFocus();
    }
}

void CShapeFormatPage::OnHorz() { MarkChanged(ChangedHorz); }

void CShapeFormatPage::OnVert() { MarkChanged(ChangedVert); }

void CShapeFormatPage::SaveData(CShapeFormatRecord* pRecord)
{
    // If BeginSave refuses, the record keeps its loaded values and flags.
    if (!BeginSave(AnySet(m_changed), pRecord->bEnabled))
        return;
    // From here the flags say what the user changed, no longer which values were known on loading.
    pRecord->nColorFlag = m_changed[ChangedLineColor];
    pRecord->nStyleFlag = m_changed[ChangedStyle];
    pRecord->nWidthFlag = m_changed[ChangedWidth];
    pRecord->nBeginFlag = m_changed[ChangedBegin];
    pRecord->nEndFlag = m_changed[ChangedEnd];
    pRecord->nTransparentFlag = m_changed[ChangedNoLine];
    pRecord->crLine = m_crLine;
    // On NT style and width are stored independently. Elsewhere a changed style wins while its
    // list is enabled and brings width 0; otherwise a changed width brings a solid style. If
    // neither was changed, the record keeps its own pair.
    if (IsFormatSystemNT()) {
        pRecord->nLineStyle = m_styleCombo.GetSelectedStyle();
        pRecord->nLineWidth = static_cast<int>(GetComboSelectedData(m_widthCombo, 1));
    } else if (m_changed[ChangedStyle] && m_styleCombo.IsWindowEnabled()) {
        pRecord->nLineStyle = m_styleCombo.GetSelectedStyle();
        pRecord->nLineWidth = 0;
    } else if (m_changed[ChangedWidth]) {
        pRecord->nLineStyle = PS_SOLID;
        pRecord->nLineWidth = static_cast<int>(GetComboSelectedData(m_widthCombo, 1));
    }
    // Values are written whether changed or not, so a reader of the record has to consult the
    // flags.
    pRecord->nBeginEnd = static_cast<int>(GetComboSelectedData(m_beginCombo, 1));
    pRecord->nEndEnd = static_cast<int>(GetComboSelectedData(m_endCombo, 1));
    pRecord->nTransparentLine = m_bNoLine;
    pRecord->nPatternColorFlag = m_changed[ChangedPatternColor];
    pRecord->nBackgroundColorFlag = m_changed[ChangedFillColor];
    pRecord->nPatternFlag = m_changed[ChangedPattern];
    pRecord->crPattern = m_crPattern;
    pRecord->crBackground = m_crFill;
    pRecord->nPattern = m_patternCombo.GetSelectedPattern();
    pRecord->crShadow = m_crShadow;
    // The offsets come from members, not from the edits, so the data exchange must have run before
    // this point to pick up typed text.
    pRecord->nShadowX = m_nHorzOffset;
    pRecord->nShadowY = m_nVertOffset;
    pRecord->nShadowColorFlag = m_changed[ChangedShadowColor];
    pRecord->nShadowXFlag = m_changed[ChangedHorz];
    pRecord->nShadowYFlag = m_changed[ChangedVert];
}

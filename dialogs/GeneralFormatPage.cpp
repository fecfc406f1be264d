/*
 * Shows one general record in the page's controls and writes the edited values back. OnInitDialog
 * sets up the controls and calls LoadData, which fills them, leaves out the sections the record
 * lacks and shows mixed permissions as indeterminate. Edits and clicks then set entries of
 * m_changed, and some boxes also clear or disable others. SaveData copies values and change marks
 * into the record. The record's flags therefore mean "the same for the whole selection" when
 * loaded and "changed on this page" when saved.
 */
#include "dialogs/GeneralFormatPage.h"

#include "framework/DataExchange.h"
#include "resources/res_dialogs_format.h"
#include "toolbars/NamedColors.h"

namespace {

// The check box of each attribute, in record order.
const int kAttributeIds[9] = {IDC_GEN_CAN_EDIT_PROPS, IDC_GEN_READ_ONLY,     IDC_GEN_CAN_MOVE,
                              IDC_GEN_CAN_ROTATE,     IDC_GEN_CAN_SCALE,     IDC_GEN_CAN_SELECT,
                              IDC_GEN_CAN_STRETCH,    IDC_GEN_CAN_EDIT_VERTICES, IDC_GEN_CAN_CONTAIN};

// Turns a control id into the index shared by m_boxes, m_nAttributes and the record's nEdit. The
// result is -1 for an id that is not one of the nine permissions.
int AttributeIndexOf(UINT nID)
{
    for (int i = 0; i < 9; ++i) {
        if (kAttributeIds[i] == static_cast<int>(nID))
            return i;
    }
    return -1;
}

// The controls of each section, which LoadData shows, hides and moves as one block. A control
// missing from its list would stay behind when the sections above it are left out.
const int kNameSection[] = {IDC_GEN_NAME_LABEL, IDC_GEN_NAME, IDC_GEN_NAME_SEPARATOR,
                            IDC_GEN_TYPE_LABEL, IDC_GEN_TYPE, IDC_GEN_TYPE_SEPARATOR};
const int kLocationSection[] = {IDC_GEN_LOCATION_LABEL, IDC_GEN_LEFT_LABEL,  IDC_GEN_LEFT,   IDC_GEN_LEFT_UNIT,
                                IDC_GEN_TOP_LABEL,      IDC_GEN_TOP,         IDC_GEN_TOP_UNIT, IDC_GEN_WIDTH_LABEL,
                                IDC_GEN_WIDTH,          IDC_GEN_WIDTH_UNIT,  IDC_GEN_HEIGHT_LABEL, IDC_GEN_HEIGHT,
                                IDC_GEN_HEIGHT_UNIT,    IDC_GEN_LOCATION_SEPARATOR};
const int kAttributeSection[] = {IDC_GEN_ATTRIBUTES_LABEL, IDC_GEN_CAN_SELECT,  IDC_GEN_READ_ONLY,
                                 IDC_GEN_CAN_EDIT_PROPS,   IDC_GEN_CAN_CONTAIN, IDC_GEN_CAN_MOVE,
                                 IDC_GEN_CAN_ROTATE,       IDC_GEN_CAN_EDIT_VERTICES, IDC_GEN_CAN_SCALE,
                                 IDC_GEN_CAN_STRETCH,      IDC_GEN_ATTRIBUTES_SEPARATOR};
const int kTransparencySection[] = {IDC_GEN_TRANSPARENCY_LABEL, IDC_GEN_TRANSPARENT,
                                    IDC_GEN_TRANSPARENCY_COLOR_LABEL, IDC_GEN_TRANSPARENCY_COLOR};

} // namespace

// The range entry covers the ids numerically from the first to the last, so all nine permission
// boxes need ids between these two for their clicks to reach OnAttribute.
BEGIN_MESSAGE_MAP(CGeneralFormatPage, CFormatPage)
ON_EN_CHANGE(IDC_GEN_NAME, &CGeneralFormatPage::OnNameChange)
ON_BN_CLICKED(IDC_GEN_TRANSPARENT, &CGeneralFormatPage::OnTransparent)
ON_BN_CLICKED(IDC_GEN_TRANSPARENCY_COLOR, &CGeneralFormatPage::OnTransparencyColor)
ON_CONTROL_RANGE(BN_CLICKED, IDC_GEN_CAN_CONTAIN, IDC_GEN_CAN_EDIT_VERTICES, &CGeneralFormatPage::OnAttribute)
END_MESSAGE_MAP()

CGeneralFormatPage::CGeneralFormatPage(CGeneralFormatRecord* pRecord)
    : CFormatPage(IDD_FORMAT_GENERAL), m_pRecord(pRecord)
{
}

void CGeneralFormatPage::DoDataExchange(CDataExchange* pDX)
{
    CFormatPage::DoDataExchange(pDX);
    // The controls are attached before any value is exchanged, because the colour is read and set
    // through m_colorButton itself. Boxes 0 to 8 follow the record order, and box 9 is the
    // transparency box, which has no permission index.
    for (int i = 0; i < 9; ++i)
        DDX_Control(pDX, kAttributeIds[i], m_boxes[i]);
    DDX_Control(pDX, IDC_GEN_TRANSPARENT, m_boxes[9]);
    DDX_Control(pDX, IDC_GEN_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_GEN_TRANSPARENCY_COLOR, m_colorButton);
    DDX_Text(pDX, IDC_GEN_NAME, m_strName);
    for (int i = 0; i < 9; ++i)
        DDX_Check(pDX, kAttributeIds[i], m_nAttributes[i]);
    DDX_Check(pDX, IDC_GEN_TRANSPARENT, m_nTransparent);
    if (pDX->m_bSaveAndValidate)
        m_crTransparency = m_colorButton.GetColor();
    else
        m_colorButton.SetColor(m_crTransparency);
}

BOOL CGeneralFormatPage::OnInitDialog()
{
    // Filling an edit control sends the same change notification as typing does, so the loading
    // flag covers the first exchange.
    m_bLoading = TRUE;
    CFormatPage::OnInitDialog();
    SetupColorButton(m_colorButton);
    m_bLoading = FALSE;
    if (m_pRecord)
        LoadData();
    return TRUE;
}

// Needs a record and a created window; OnInitDialog checks the record before calling.
void CGeneralFormatPage::LoadData()
{
    CGeneralFormatRecord* pRecord = m_pRecord;
    m_bLoading = TRUE;
    m_strName = pRecord->strName;
    m_nTransparent = pRecord->nTransparent;
    m_crTransparency = pRecord->crTransparency;
    for (int i = 0; i < 9; ++i)
        m_nAttributes[i] = pRecord->nEdit[i] ? 1 : 0;
    UpdateData(FALSE);

    // The tops are measured before anything moves, and the gap between two neighbouring tops is
    // the height of a section. With tops at 0, 60, 150 and 290 the heights are 60, 90 and 140; if
    // name and location are both missing, dy reaches 150 for the permissions. The last section
    // needs no height because nothing follows it.
    const int nSectionTops[4] = {0, ControlTop(IDC_GEN_LOCATION_LABEL), ControlTop(IDC_GEN_ATTRIBUTES_LABEL),
                                 ControlTop(IDC_GEN_TRANSPARENCY_LABEL)};
    const int nNameHeight = nSectionTops[1] - nSectionTops[0];
    const int nLocationHeight = nSectionTops[2] - nSectionTops[1];
    const int nAttributesHeight = nSectionTops[3] - nSectionTops[2];
    int dy = 0;
    PlaceControls(kNameSection, ControlCount(kNameSection), pRecord->bHasNameAndType, 0);
    if (pRecord->bHasNameAndType) {
        // A mixed name is shown from the first component and cannot change.
        m_nameEdit.EnableWindow(pRecord->nNameFlag);
        SetDlgItemText(IDC_GEN_TYPE, pRecord->strType);
        GetDlgItem(IDC_GEN_TYPE)->EnableWindow(pRecord->nTypeFlag);
    } else {
        dy += nNameHeight;
    }
    PlaceControls(kLocationSection, ControlCount(kLocationSection), pRecord->bHasLocation, pRecord->bHasLocation ? dy : 0);
    if (pRecord->bHasLocation) {
        CString text;
        // The record holds hundredths of the shown unit, and size is the difference of the edges:
        // nLeft 125 and nRight 350 show as 1.25 and a width of 2.25.
        const double values[4] = {pRecord->nLeft * 0.01, pRecord->nTop * 0.01, (pRecord->nRight - pRecord->nLeft) * 0.01,
                                  (pRecord->nBottom - pRecord->nTop) * 0.01};
        const int valueIds[4] = {IDC_GEN_LEFT, IDC_GEN_TOP, IDC_GEN_WIDTH, IDC_GEN_HEIGHT};
        const int unitIds[4] = {IDC_GEN_LEFT_UNIT, IDC_GEN_TOP_UNIT, IDC_GEN_WIDTH_UNIT, IDC_GEN_HEIGHT_UNIT};
        for (int i = 0; i < 4; ++i) {
            text.Format("%.2f", values[i]);
            SetDlgItemText(valueIds[i], text);
            SetDlgItemText(unitIds[i], pRecord->strUnits[i]);
        }
    } else {
        dy += nLocationHeight;
    }
    PlaceControls(kAttributeSection, ControlCount(kAttributeSection), pRecord->bHasEditFlags,
                  pRecord->bHasEditFlags ? dy : 0);
    if (pRecord->bHasEditFlags) {
        // This has to follow UpdateData, which writes plain checked or unchecked states. The style
        // is changed first because an ordinary check box has no indeterminate state.
        for (int i = 0; i < 9; ++i) {
            if (!pRecord->nEditFlag[i]) {
                m_boxes[i].SetButtonStyle(BS_AUTO3STATE);
                m_boxes[i].SetCheck(BST_INDETERMINATE);
            }
        }
        // An unscalable or read-only selection reacts as if the box had just
        // been clicked: the dependent boxes follow and the fields count as
        // changed, so OK sends them again.
        m_bLoading = FALSE;
        // The flag is tested first so that a mixed permission, whose value stands for only part of
        // the selection, sets off no reaction.
        if (pRecord->nEditFlag[CGeneralFormatRecord::CanScale] && !pRecord->nEdit[CGeneralFormatRecord::CanScale])
            ReactToAttribute(CGeneralFormatRecord::CanScale);
        if (pRecord->nEditFlag[CGeneralFormatRecord::EditReadOnly] &&
            pRecord->nEdit[CGeneralFormatRecord::EditReadOnly])
            ReactToAttribute(CGeneralFormatRecord::EditReadOnly);
        m_bLoading = TRUE;
    } else {
        dy += nAttributesHeight;
    }
    PlaceControls(kTransparencySection, ControlCount(kTransparencySection), pRecord->bHasPicture,
                  pRecord->bHasPicture ? dy : 0);
    EnableWindow(pRecord->bEnabled);
    m_bLoading = FALSE;
}

void CGeneralFormatPage::MarkChanged(int nIndex) { MarkFlag(m_changed[nIndex]); }

void CGeneralFormatPage::OnNameChange() { MarkChanged(ChangedName); }

void CGeneralFormatPage::OnTransparent() { MarkChanged(ChangedTransparent); }

void CGeneralFormatPage::OnTransparencyColor()
{
    m_crTransparency = m_colorButton.GetColor();
    MarkChanged(ChangedColor);
}

// Vertices can be edited only while moving is allowed. SetCheck sends no click notification, so
// the cleared box is marked as changed here; otherwise its new value would be saved without its
// flag. An indeterminate vertices box is only disabled and keeps its state.
void CGeneralFormatPage::ApplyMoveRule()
{
    CFlatButton& move = m_boxes[CGeneralFormatRecord::CanMove];
    CFlatButton& vertices = m_boxes[CGeneralFormatRecord::CanEditVertices];
    if (move.GetCheck() == BST_CHECKED) {
        vertices.EnableWindow(TRUE);
        return;
    }
    if (vertices.GetCheck() == BST_CHECKED) {
        vertices.SetCheck(BST_UNCHECKED);
        MarkChanged(ChangedFirstAttribute + CGeneralFormatRecord::CanEditVertices);
    }
    vertices.EnableWindow(FALSE);
}

// The same rule for stretching, which depends on scaling. SaveData enforces it once more on the
// stored values.
void CGeneralFormatPage::ApplyScaleRule()
{
    CFlatButton& scale = m_boxes[CGeneralFormatRecord::CanScale];
    CFlatButton& stretch = m_boxes[CGeneralFormatRecord::CanStretch];
    if (scale.GetCheck() == BST_CHECKED) {
        stretch.EnableWindow(TRUE);
        return;
    }
    if (stretch.GetCheck() == BST_CHECKED) {
        stretch.SetCheck(BST_UNCHECKED);
        MarkChanged(ChangedFirstAttribute + CGeneralFormatRecord::CanStretch);
    }
    stretch.EnableWindow(FALSE);
}

// Changes only which boxes can be used: their checks stay as they are and nothing is marked, so
// clearing Read Only again brings the earlier choices back. The Select box is not a dependent and
// stays usable.
void CGeneralFormatPage::ApplyReadOnlyRule()
{
    const BOOL bEnable = m_boxes[CGeneralFormatRecord::EditReadOnly].GetCheck() != BST_CHECKED;
    const int dependents[] = {CGeneralFormatRecord::CanEditProps, CGeneralFormatRecord::CanMove,
                              CGeneralFormatRecord::CanRotate,    CGeneralFormatRecord::CanScale,
                              CGeneralFormatRecord::CanStretch,   CGeneralFormatRecord::CanEditVertices,
                              CGeneralFormatRecord::CanContain};
    for (int nIndex : dependents)
        m_boxes[nIndex].EnableWindow(bEnable);
    if (bEnable) {
        // The boxes that follow Allow Move and Allow Scaling keep following.
        if (m_boxes[CGeneralFormatRecord::CanMove].GetCheck() != BST_CHECKED)
            m_boxes[CGeneralFormatRecord::CanEditVertices].EnableWindow(FALSE);
        if (m_boxes[CGeneralFormatRecord::CanScale].GetCheck() != BST_CHECKED)
            m_boxes[CGeneralFormatRecord::CanStretch].EnableWindow(FALSE);
    }
}

void CGeneralFormatPage::OnAttribute(UINT nID)
{
    const int nIndex = AttributeIndexOf(nID);
    if (nIndex < 0 || m_bLoading)
        return;
    CFlatButton& box = m_boxes[nIndex];
    // The first click settles a mixed box: it becomes a two-state box, so the user cannot go back
    // to "mixed". The system has already advanced the state by now, from indeterminate to
    // unchecked, so that state is read before the style change and set again afterwards.
    if ((box.GetStyle() & BS_TYPEMASK) == BS_AUTO3STATE) {
        const int nCheck = box.GetCheck();
        box.SetButtonStyle(BS_AUTOCHECKBOX);
        box.SetCheck(nCheck == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    }
    ReactToAttribute(nIndex);
}

// Shared by real clicks and by LoadData. The marks of the permissions come after the three other
// entries, so Allow Move, index 2, sets m_changed[5].
void CGeneralFormatPage::ReactToAttribute(int nIndex)
{
    MarkChanged(ChangedFirstAttribute + nIndex);
    if (nIndex == CGeneralFormatRecord::CanMove)
        ApplyMoveRule();
    else if (nIndex == CGeneralFormatRecord::CanScale)
        ApplyScaleRule();
    else if (nIndex == CGeneralFormatRecord::EditReadOnly)
        ApplyReadOnlyRule();
}

// When BeginSave refuses, the record keeps what it held, including its flags as loaded.
void CGeneralFormatPage::SaveData(CGeneralFormatRecord* pRecord)
{
    if (!BeginSave(AnySet(m_changed), pRecord->bEnabled))
        return;
    pRecord->strName = m_strName;
    pRecord->nTransparent = m_nTransparent == BST_CHECKED ? 1 : 0;
    pRecord->crTransparency = m_crTransparency;
    // The type has no member in the data exchange, so its text is read straight from the control.
    GetDlgItemText(IDC_GEN_TYPE, pRecord->strType);
    // From here on the flags tell which values to use. The values themselves are written whether
    // or not they changed, so they mean nothing without their flags.
    pRecord->nNameFlag = m_changed[ChangedName];
    pRecord->nTransparentFlag = m_changed[ChangedTransparent];
    pRecord->nTransparencyColorFlag = m_changed[ChangedColor];
    for (int i = 0; i < 9; ++i) {
        pRecord->nEditFlag[i] = m_changed[ChangedFirstAttribute + i];
        pRecord->nEdit[i] = m_nAttributes[i] == BST_CHECKED ? 1 : 0;
    }
    // Unchecked and indeterminate scaling both store stretching as 0; the flag of the stretch
    // field stays as set in the loop.
    if (m_nAttributes[CGeneralFormatRecord::CanScale] != BST_CHECKED)
        pRecord->nEdit[CGeneralFormatRecord::CanStretch] = 0;
}

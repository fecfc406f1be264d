/*
 * Edits nine colours of the option store through m_colors. OnInitDialog copies them from the store
 * and on to the buttons, a click marks the page as changed, and Apply takes them back from the
 * buttons and writes them to the store. One index runs through the button ids, the buttons,
 * m_colors and ColorField.
 */
#include "dialogs/OptionsColorsPage.h"

#include "dialogs/OptionsPageSupport.h"
#include "dialogs/OptionsStore.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_options.h"
#include "toolbars/NamedColors.h"

namespace {

// Must stay in the order of ColorField: index 4, for instance, is IDC_OPT_COLOR_SEL here and
// crSelHandles there. A swap in one list alone would store a colour under the wrong option.
const int kColorButtonIds[COptionsColorsPage::ColorCount] = {
    IDC_OPT_COLOR_PAGE, IDC_OPT_COLOR_WND,   IDC_OPT_COLOR_LIB_BKGND, IDC_OPT_COLOR_LIB_TEXT,  IDC_OPT_COLOR_SEL,
    IDC_OPT_COLOR_SLAVE, IDC_OPT_COLOR_CTRL, IDC_OPT_COLOR_BREAKS,    IDC_OPT_COLOR_TRACKING};

// The option of each button, in button order.
COLORREF* ColorField(COptionValues& values, int nIndex)
{
    COLORREF* fields[COptionsColorsPage::ColorCount] = {
        &values.crPageBkgnd,  &values.crWndBkgnd,   &values.crLibBkgnd,    &values.crLibText,      &values.crSelHandles,
        &values.crSlvHandles, &values.crCtrlHandles, &values.crPageBreaks, &values.crRulerTracking};
    return fields[nIndex];
}

} // namespace

// The range entries pass the button's id to OnColor. The page colour has a range of just one id to
// reach the same handler.
BEGIN_MESSAGE_MAP(COptionsColorsPage, CPrefsPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_OPT_COLOR_WND, IDC_OPT_COLOR_TRACKING, &COptionsColorsPage::OnColor)
ON_CONTROL_RANGE(BN_CLICKED, IDC_OPT_COLOR_PAGE, IDC_OPT_COLOR_PAGE, &COptionsColorsPage::OnColor)
END_MESSAGE_MAP()

COptionsColorsPage::COptionsColorsPage() : CPrefsPropertyPage(IDD_OPT_COLORS)
{
    for (CKitColorButton& button : m_buttons)
        SetupColorButton(button);
}

void COptionsColorsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < ColorCount; ++i) {
        DDX_Control(pDX, kColorButtonIds[i], m_buttons[i]);
        if (pDX->m_bSaveAndValidate)
            m_colors[i] = m_buttons[i].GetColor();
        else
            m_buttons[i].SetColor(m_colors[i]);
    }
}

BOOL COptionsColorsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    COptionValues values;
    GetOptionsStore()->Read(values);
    for (int i = 0; i < ColorCount; ++i)
        m_colors[i] = *ColorField(values, i);
    // The colours have only now been read, so they need this exchange to reach the buttons.
    UpdateData(FALSE);
    return TRUE;
}

void COptionsColorsPage::OnColor(UINT nID)
{
    // Only ids in the table count, so another control whose id falls within the range would not
    // mark the page.
    for (int id : kColorButtonIds) {
        if (id == static_cast<int>(nID)) {
            SetModified(TRUE);
            m_bChanged = TRUE;
        }
    }
}

void COptionsColorsPage::Apply()
{
    if (m_bChanged && m_hWnd) {
        UpdateData(TRUE);
        COptionValues values;
        // Reads the store again just before writing, so that options other than these nine keep
        // their present values.
        GetOptionsStore()->Read(values);
        for (int i = 0; i < ColorCount; ++i)
            *ColorField(values, i) = m_colors[i];
        GetOptionsStore()->Write(values);
        RedrawMainWindow();
    }
    m_bChanged = FALSE;
}

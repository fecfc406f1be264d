/*
 * Collects a name and a set of starting values for a new style. m_pStyle begins as a default
 * CStyle, and each pick in the combo box copies the working values of the chosen entry into it.
 * The caller reads m_strName and m_pStyle after IDOK.
 */
#include "dialogs/NewStyleDlg.h"

#include "document/Style.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_options.h"

BEGIN_MESSAGE_MAP(CNewStyleDlg, CDialog)
ON_CBN_SELCHANGE(IDC_OPT_STYLE_BASE, &CNewStyleDlg::OnBasedOnChanged)
END_MESSAGE_MAP()

CNewStyleDlg::CNewStyleDlg(const CStyleEntryArray* pEntries, CWnd* pParent)
    : CDialog(IDD_OPT_NEW_STYLE, pParent), m_pStyle(new CStyle), m_pEntries(pEntries)
{
}

// Defined here, where document/Style.h is included, because unique_ptr needs the complete CStyle
// to delete it.
CNewStyleDlg::~CNewStyleDlg() = default;

void CNewStyleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
    DDX_Control(pDX, IDC_OPT_STYLE_NAME, m_nameEdit);
    DDX_Control(pDX, IDC_OPT_STYLE_BASE, m_baseCombo);
    DDX_Text(pDX, IDC_OPT_STYLE_NAME, m_strName);
    // The page makes names in a buffer of 256 characters.
    DDV_MaxChars(pDX, m_strName, CStylesheetPage::NameBufferSize - 1);
}

BOOL CNewStyleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pEntries) {
        // Styles deleted on the page but not yet applied are offered too.
        for (const auto& pEntry : *m_pEntries) {
            // Uses the index AddString returns, since a sorted combo box may not put the line
            // last. The pointer still belongs to the entry array, which must outlive the dialog.
            const int nItem = m_baseCombo.AddString(pEntry->GetName());
            if (nItem >= 0)
                m_baseCombo.SetItemDataPtr(nItem, pEntry.get());
        }
    }
    m_baseCombo.SetCurSel(0);
    return TRUE;
}

void CNewStyleDlg::OnBasedOnChanged()
{
    const int nItem = m_baseCombo.GetCurSel();
    if (nItem < 0)
        return;
    const CStyleEntry* pEntry = static_cast<const CStyleEntry*>(m_baseCombo.GetItemDataPtr(nItem));
    // An entry without working values leaves m_pStyle as it was.
    if (pEntry && pEntry->m_pWorking)
        m_pStyle->SetProperties(*pEntry->m_pWorking);
}

void CNewStyleDlg::OnOK()
{
    // Fills m_strName; a name that is too long fails here and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    // No name, no style: the dialog stays open.
    if (m_strName.IsEmpty())
        return;
    EndDialog(IDOK);
}

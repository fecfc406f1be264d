/*
 * Edits a diagram's styles on clones and writes them back in one go. The constructor loads one
 * entry for each style, the list box items point at those entries, and the handlers change the
 * entries and their flags. Apply walks the entries and turns the flags into calls on the model.
 * The entries own the working copies, while the diagram styles they point to stay the model's.
 */
#include "dialogs/StylesheetPage.h"

#include "dialogs/NewStyleDlg.h"
#include "document/DiagramModel.h"
#include "document/Style.h"
#include "editing/DiagramView.h"
#include "framework/DataExchange.h"
#include "model/PropertyIds.h"
#include "resources/res_dialogs_options.h"
#include "resources/resource.h"

namespace {

// The style's name becomes the text of its first Style value.
void SetStyleName(CStyle* pStyle, LPCSTR lpszName)
{
    if (CProperty* pValue = pStyle ? pStyle->FindValue(PROPID_STYLE) : nullptr)
        pValue->SetText(lpszName);
}

} // namespace

// A null style gives an empty working copy. The diagram's own style is kept without const because
// Apply passes it to the model to be updated or deleted.
CStyleEntry::CStyleEntry(const CStyle* pStyle, int nFlags)
    : m_pWorking(pStyle ? pStyle->Clone() : new CStyle), m_nFlags(nFlags)
{
    if (nFlags & ENTRY_FROM_DIAGRAM)
        m_pDiagramStyle = const_cast<CStyle*>(pStyle);
}

// Just the clone is freed, as m_pDiagramStyle is the model's.
CStyleEntry::~CStyleEntry() { delete m_pWorking; }

CString CStyleEntry::GetName() const { return GetStyleName(m_pWorking); }

BEGIN_MESSAGE_MAP(CStylesheetPage, CPrefsPropertyPage)
ON_LBN_SELCHANGE(IDC_OPT_STYLE_LIST, &CStylesheetPage::UpdateButtons)
ON_BN_CLICKED(IDC_OPT_STYLE_NEW, &CStylesheetPage::OnNew)
ON_BN_CLICKED(IDC_OPT_STYLE_EDIT, &CStylesheetPage::OnEdit)
ON_BN_CLICKED(IDC_OPT_STYLE_DELETE, &CStylesheetPage::OnDelete)
END_MESSAGE_MAP()

CStylesheetPage::CStylesheetPage(CDiagramViewBase* pView) : CPrefsPropertyPage(IDD_OPT_STYLES), m_pView(pView)
{
    m_strBasicStyle.LoadString(IDS_STYLE_BASIC);
    // Loading here, before there is a window, lets the entries be read as soon as the page object
    // exists.
    LoadStyles();
}

CStylesheetPage::~CStylesheetPage() = default;

CDiagramModel* CStylesheetPage::GetModel() const
{
    return m_pView ? m_pView->GetViewport()->GetModel() : nullptr;
}

// Throws away all pending edits. Null slots in the diagram's list are skipped, and without a model
// the page has no entries.
void CStylesheetPage::LoadStyles()
{
    m_entries.clear();
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    CStyleList* pStyles = pModel->GetStyles();
    for (int i = 0; i < pStyles->GetSize(); ++i) {
        if ((*pStyles)[i])
            m_entries.push_back(std::make_unique<CStyleEntry>((*pStyles)[i], ENTRY_FROM_DIAGRAM));
    }
    m_bAdded = m_bEdited = m_bDeleted = FALSE;
}

void CStylesheetPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_STYLE_LIST, m_list);
    DDX_Control(pDX, IDC_OPT_STYLE_NEW, m_newButton);
    DDX_Control(pDX, IDC_OPT_STYLE_EDIT, m_editButton);
    DDX_Control(pDX, IDC_OPT_STYLE_DELETE, m_deleteButton);
}

BOOL CStylesheetPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    UpdateData(FALSE);
    FillList();
    m_list.SetCurSel(0);
    UpdateButtons();
    return TRUE;
}

// Each item carries its entry's address, so nothing depends on list positions matching m_entries,
// where deleted entries still stand. The addresses hold when the vector grows, because it stores
// pointers.
void CStylesheetPage::FillList()
{
    m_list.ResetContent();
    for (const auto& pEntry : m_entries) {
        if (pEntry->m_nFlags & ENTRY_DELETED)
            continue;
        const int nItem = m_list.AddString(pEntry->GetName());
        if (nItem >= 0)
            m_list.SetItemDataPtr(nItem, pEntry.get());
    }
}

void CStylesheetPage::UpdateButtons()
{
    const int nSel = m_list.GetCurSel();
    m_editButton.EnableWindow(nSel >= 0);
    CString strText;
    if (nSel >= 0)
        m_list.GetText(nSel, strText);
    // The basic style can be edited but never deleted.
    m_deleteButton.EnableWindow(nSel >= 0 && strText != m_strBasicStyle);
}

// Entries marked as deleted count too, so until Apply a new style cannot take the name of a
// deleted one.
std::vector<CString> CStylesheetPage::EntryNames() const
{
    std::vector<CString> names;
    for (const auto& pEntry : m_entries)
        names.push_back(pEntry->GetName());
    return names;
}

// With the names Box and Box1, "Box " is trimmed to Box, which is taken, then Box1 is tried and
// taken, and Box2 is returned.
CString CStylesheetPage::MakeUniqueName(LPCSTR lpszName, const std::vector<CString>& names)
{
    CString strBase(lpszName ? lpszName : "");
    strBase.TrimRight();
    if (strBase.GetLength() > NameBufferSize - 1)
        strBase = strBase.Left(NameBufferSize - 1);
    CString strCandidate = strBase;
    unsigned nCounter = 0;
    for (size_t i = 0; i < names.size();) {
        if (names[i] == strCandidate) {
            ++nCounter;
            CString strNumber;
            strNumber.Format("%u", nCounter);
            // The number always fits: the base gives way to it.
            const int nRoom = NameBufferSize - 1 - strNumber.GetLength();
            strCandidate = (strBase.GetLength() > nRoom ? strBase.Left(nRoom) : strBase) + strNumber;
            // The new candidate may equal a name already passed, so the search starts over.
            i = 0;
            continue;
        }
        ++i;
    }
    return strCandidate;
}

void CStylesheetPage::OnNew()
{
    CNewStyleDlg dlg(&m_entries, this);
    if (dlg.DoModal() != IDOK)
        return;
    SetModified(TRUE);
    m_bAdded = TRUE;
    const CString strName = MakeUniqueName(dlg.m_strName, EntryNames());
    // The entry clones the dialog's style, so it does not depend on the dialog, which is destroyed
    // on return.
    auto pEntry = std::make_unique<CStyleEntry>(dlg.m_pStyle.get(), ENTRY_NEW);
    SetStyleName(pEntry->m_pWorking, strName);
    const int nItem = m_list.AddString(strName);
    if (nItem >= 0) {
        m_list.SetItemDataPtr(nItem, pEntry.get());
        m_list.SetCurSel(nItem);
    }
    UpdateButtons();
    // The move empties pEntry, so it comes after the last use. The entry itself stays where it is
    // in memory and the list item's pointer remains good.
    m_entries.push_back(std::move(pEntry));
}

void CStylesheetPage::OnEdit()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return;
    CStyleEntry* pEntry = static_cast<CStyleEntry*>(m_list.GetItemDataPtr(nSel));
    if (!pEntry || !pEntry->m_pWorking)
        return;
    if (pEntry->m_pWorking->EditProperties(m_pView ? m_pView->GetDocument() : nullptr)) {
        SetModified(TRUE);
        // A new entry keeps ENTRY_NEW beside this flag; Apply tests that one first and adds the
        // copy with its edits.
        pEntry->m_nFlags |= ENTRY_EDITED;
        m_bEdited = TRUE;
    }
}

void CStylesheetPage::OnDelete()
{
    const int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return;
    CStyleEntry* pEntry = static_cast<CStyleEntry*>(m_list.GetItemDataPtr(nSel));
    if (!pEntry)
        return;
    // The item goes before the entry, since RemoveSheetEntry may free what the item points to.
    m_list.DeleteString(nSel);
    // Deleting the first item selects -1, which clears the selection.
    m_list.SetCurSel(nSel - 1);
    // An entry added on this page returns FALSE: the diagram never had it, so there is nothing to
    // delete on Apply.
    if (RemoveSheetEntry(m_entries, pEntry)) {
        m_bDeleted = TRUE;
        SetModified(TRUE);
    }
    UpdateButtons();
}

void CStylesheetPage::Apply()
{
    CDiagramModel* pModel = GetModel();
    if ((m_bAdded || m_bEdited || m_bDeleted) && pModel) {
        // Each entry is written once: afterwards it stands for the diagram's
        // style as it now is, so a later Apply neither adds it again nor
        // deletes a style that is gone.
        for (size_t i = 0; i < m_entries.size();) {
            CStyleEntry* pEntry = m_entries[i].get();
            if (pEntry->m_nFlags & ENTRY_NEW) {
                pModel->AddStyle(pEntry->m_pWorking);
                CStyleList* pStyles = pModel->GetStyles();
                // The added style is taken to be the last in the model's list; later edits and
                // deletions go to that one.
                pEntry->m_pDiagramStyle = pStyles->GetSize() ? (*pStyles)[pStyles->GetSize() - 1] : nullptr;
                pEntry->m_nFlags = ENTRY_FROM_DIAGRAM;
            } else if (pEntry->m_nFlags & ENTRY_DELETED) {
                // Tested before ENTRY_EDITED, so a style edited and then deleted is not updated
                // first.
                pModel->DeleteStyle(pEntry->m_pDiagramStyle);
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                if (m_pView && !m_entries.empty())
                    m_pView->GetViewport()->SetCurrentStyle(m_entries.front()->GetName());
                // The erase moved the next entry to position i, so i must not advance.
                continue;
            } else if (pEntry->m_nFlags & ENTRY_EDITED) {
                pModel->UpdateStyle(pEntry->m_pDiagramStyle, pEntry->m_pWorking);
                pEntry->m_nFlags &= ~ENTRY_EDITED;
            }
            ++i;
        }
    }
    m_bAdded = m_bEdited = m_bDeleted = FALSE;
}

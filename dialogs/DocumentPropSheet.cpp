/*
 * Shows a document's file facts, editable summary texts and statistics as pages of a modal tree
 * sheet. DoModal makes the pages the mask asks for, keeps them in the sheet's own members and
 * hands plain pointers to the base sheet. Each page fills its controls from the document when its
 * window starts. On OK or Apply the sheet calls the pages in turn, and the Summary page copies its
 * texts back into the document's summary.
 */
#include "dialogs/DocumentPropSheet.h"

#include "dialogs/FileInfo.h"
#include "document/DiagramDoc.h"
#include "framework/DataExchange.h"
#include "framework/DocTemplate.h"
#include "resources/res_dialogs_format.h"
#include "resources/res_document.h"

namespace {

// Index i here is the control for m_texts[i]. The loading in OnInitDialog and the storing in Apply
// use the same order, for example 3 is the manager in all three, so a change of order must be made
// in each.
const int kSummaryIds[8] = {IDC_DOC_TITLE,   IDC_DOC_SUBJECT,  IDC_DOC_AUTHOR,   IDC_DOC_MANAGER,
                            IDC_DOC_COMPANY, IDC_DOC_CATEGORY, IDC_DOC_KEYWORDS, IDC_DOC_COMMENTS};

} // namespace

// ---- General ----------------------------------------------------------------------------

CDocGeneralPage::CDocGeneralPage(CDiagramDoc* pDocument) : CDocumentPage(IDD_DOC_GENERAL, pDocument) {}

BOOL CDocGeneralPage::OnInitDialog()
{
    CDocumentPage::OnInitDialog();
    CString strType;
    // Without a document or a template the type stays an empty string.
    if (m_pDocument && m_pDocument->GetDocTemplate())
        m_pDocument->GetDocTemplate()->GetDocString(strType, CDocTemplate::regFileTypeName);
    SetDlgItemText(IDC_DOC_TYPE, strType);
    CString strNotSaved, strUnavailable;
    strNotSaved.LoadString(IDS_DOCPROP_NOT_SAVED);
    strUnavailable.LoadString(IDS_SUMMARY_UNAVAILABLE);
    // The placeholders go in first and are overwritten below only when the file is found, so a
    // document never saved keeps them.
    SetDlgItemText(IDC_DOC_TITLE_LINE, strNotSaved);
    SetDlgItemText(IDC_DOC_CREATED, strUnavailable);
    SetDlgItemText(IDC_DOC_MODIFIED, strUnavailable);
    SetDlgItemText(IDC_DOC_ACCESSED, strUnavailable);
    const CString strPath = m_pDocument ? m_pDocument->GetPathName() : CString();
    CFileInfo info(strPath);
    if (!strPath.IsEmpty() && info.Exists()) {
        SetDlgItemText(IDC_DOC_FILE_NAME, info.GetFileName());
        SetDlgItemText(IDC_DOC_LOCATION, info.GetLocation());
        SetDlgItemText(IDC_DOC_SIZE, info.GetSizeText());
        SetDlgItemText(IDC_DOC_TITLE_LINE, info.GetTitle());
        const DWORD dwAttributes = ::GetFileAttributesA(strPath);
        // The file can vanish after the Exists test. INVALID_FILE_ATTRIBUTES has all bits set, so
        // without this check a failed query would tick all four boxes.
        if (dwAttributes != INVALID_FILE_ATTRIBUTES) {
            // Each box tests one bit: attributes 0x21 (read-only 0x01 plus archive 0x20) tick
            // Read-only and Archive and clear the other two.
            CheckDlgButton(IDC_DOC_READ_ONLY, (dwAttributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0);
            CheckDlgButton(IDC_DOC_ARCHIVE, (dwAttributes & FILE_ATTRIBUTE_ARCHIVE) ? 1 : 0);
            CheckDlgButton(IDC_DOC_HIDDEN, (dwAttributes & FILE_ATTRIBUTE_HIDDEN) ? 1 : 0);
            CheckDlgButton(IDC_DOC_SYSTEM, (dwAttributes & FILE_ATTRIBUTE_SYSTEM) ? 1 : 0);
        }
        SetDlgItemText(IDC_DOC_CREATED, info.GetCreatedText());
        SetDlgItemText(IDC_DOC_MODIFIED, info.GetModifiedText());
        SetDlgItemText(IDC_DOC_ACCESSED, info.GetAccessedText());
    }
    return TRUE;
}

// The file facts are for reading only.
void CDocGeneralPage::Apply() {}

// ---- Summary ----------------------------------------------------------------------------

CDocSummaryPage::CDocSummaryPage(CDiagramDoc* pDocument) : CDocumentPage(IDD_DOC_SUMMARY, pDocument) {}

void CDocSummaryPage::DoDataExchange(CDataExchange* pDX)
{
    CDocumentPage::DoDataExchange(pDX);
    // One loop serves both directions, filling the controls or reading them, as pDX says. The
    // length check follows its own field's exchange, the usual MFC order, so that a failure
    // concerns that field. 255 characters pass, 256 do not.
    for (int i = 0; i < 8; ++i) {
        DDX_Text(pDX, kSummaryIds[i], m_texts[i]);
        DDV_MaxChars(pDX, m_texts[i], 255);
    }
}

BOOL CDocSummaryPage::OnInitDialog()
{
    // The texts are loaded before the base call because the base OnInitDialog runs the exchange
    // that puts them into the controls; loaded afterwards, they would not show.
    if (CSummaryInfo* pSummary = m_pDocument ? m_pDocument->GetSummaryInfo() : nullptr) {
        m_texts[0] = pSummary->GetTitle();
        m_texts[1] = pSummary->GetSubject();
        m_texts[2] = pSummary->GetAuthor();
        m_texts[3] = pSummary->GetManager();
        m_texts[4] = pSummary->GetCompany();
        m_texts[5] = pSummary->GetCategory();
        m_texts[6] = pSummary->GetKeywords();
        m_texts[7] = pSummary->GetComments();
    }
    return CDocumentPage::OnInitDialog();
}

void CDocSummaryPage::Apply()
{
    // Without a window OnInitDialog has not loaded m_texts, and storing them would blank the
    // summary. When the exchange rejects a field, nothing is stored at all.
    if (!m_hWnd || !UpdateData(TRUE))
        return;
    CSummaryInfo* pSummary = m_pDocument ? m_pDocument->GetSummaryInfo() : nullptr;
    if (!pSummary)
        return;
    pSummary->SetTitle(m_texts[0]);
    pSummary->SetSubject(m_texts[1]);
    pSummary->SetAuthor(m_texts[2]);
    pSummary->SetManager(m_texts[3]);
    pSummary->SetCompany(m_texts[4]);
    pSummary->SetCategory(m_texts[5]);
    pSummary->SetKeywords(m_texts[6]);
    pSummary->SetComments(m_texts[7]);
    // The document is marked modified even if no text differs from before. A non-null pSummary
    // implies a document, so the pointer needs no second test.
    m_pDocument->SetModifiedFlag(TRUE);
}

// ---- Statistics -------------------------------------------------------------------------

CDocStatisticsPage::CDocStatisticsPage(CDiagramDoc* pDocument) : CDocumentPage(IDD_DOC_STATISTICS, pDocument) {}

BOOL CDocStatisticsPage::OnInitDialog()
{
    CDocumentPage::OnInitDialog();
    // Without a summary the fields keep what the dialog template gives them.
    if (CSummaryInfo* pSummary = m_pDocument ? m_pDocument->GetSummaryInfo() : nullptr) {
        SetDlgItemText(IDC_DOC_STAT_CREATED, pSummary->GetCreatedText());
        SetDlgItemText(IDC_DOC_EDIT_TIME, pSummary->GetEditTimeText());
        SetDlgItemText(IDC_DOC_LAST_PRINTED, pSummary->GetLastPrintedText());
        SetDlgItemText(IDC_DOC_LAST_SAVED_BY, pSummary->GetLastAuthor());
        SetDlgItemText(IDC_DOC_LAST_SAVED, pSummary->GetLastSavedText());
        SetDlgItemText(IDC_DOC_REVISION, pSummary->GetRevision());
    }
    return TRUE;
}

// ---- the sheet ---------------------------------------------------------------------------

CDocumentPropSheet::CDocumentPropSheet(CDiagramDoc* pDocument, LPCSTR pszCaption, int nPageMask, CWnd* pParentWnd,
                                       int nStartPage)
    : CTreePropertySheet(pszCaption, pParentWnd, 0), m_nPageMask(nPageMask), m_nStartPage(nStartPage),
      m_pDocument(pDocument)
{
}

CDocumentPropSheet::~CDocumentPropSheet() = default;

void CDocumentPropSheet::CreatePages(int nPageMask)
{
    // A page is made only if its bit is in the mask and it does not exist yet, so a repeated call
    // keeps the present pages. Pages left out stay null, which the rest of the sheet tests for.
    if ((nPageMask & PageGeneral) && !m_pGeneral)
        m_pGeneral = std::make_unique<CDocGeneralPage>(m_pDocument);
    if ((nPageMask & PageSummary) && !m_pSummary)
        m_pSummary = std::make_unique<CDocSummaryPage>(m_pDocument);
    if ((nPageMask & PageStatistics) && !m_pStatistics)
        m_pStatistics = std::make_unique<CDocStatisticsPage>(m_pDocument);
}

INT_PTR CDocumentPropSheet::DoModal()
{
    // Flags and pages are set up before the base DoModal runs the sheet.
    m_dwSheetFlags |= SheetNoApply | SheetShowHelp;
    CreatePages(m_nPageMask);
    CString strCaption;
    if (m_pGeneral) {
        strCaption.LoadString(IDS_DOCPROP_GENERAL);
        AddPage(m_pGeneral.get(), strCaption);
    }
    if (m_pSummary) {
        strCaption.LoadString(IDS_DOCPROP_SUMMARY);
        AddPage(m_pSummary.get(), strCaption);
    }
    if (m_pStatistics) {
        strCaption.LoadString(IDS_DOCPROP_STATISTICS);
        AddPage(m_pStatistics.get(), strCaption);
    }
    return CTreePropertySheet::DoModal();
}

BOOL CDocumentPropSheet::OnInitDialog()
{
    CTreePropertySheet::OnInitDialog();
    // The start page is a number from 1 to 3, not a mask bit. Any other number gives null, and so
    // does a page the mask left out: 2 without the Summary page leaves the base sheet's choice of
    // page in place.
    CPrefsPropertyPage* pStart = m_nStartPage == 1   ? static_cast<CPrefsPropertyPage*>(m_pGeneral.get())
                                 : m_nStartPage == 2 ? static_cast<CPrefsPropertyPage*>(m_pSummary.get())
                                 : m_nStartPage == 3 ? static_cast<CPrefsPropertyPage*>(m_pStatistics.get())
                                                     : nullptr;
    // The window handle is read only after SetActivePage has succeeded, since the focus search
    // below needs the page's window.
    if (pStart && SetActivePage(pStart) && pStart->m_hWnd) {
        // The user starts typing into the start page's first field.
        if (HWND hFirst = ::GetNextDlgTabItem(pStart->m_hWnd, nullptr, FALSE))
            ::SetFocus(hFirst);
    }
    // FALSE tells the dialog manager to leave the focus alone; TRUE would let it move the focus to
    // the sheet's default control and undo the SetFocus above.
    return FALSE;
}

void CDocumentPropSheet::OnOK() { OnApply(); }

void CDocumentPropSheet::OnApply()
{
    // Set before the pages run and whether or not the document changes; a change shows in the
    // document's modified flag, set by the Summary page.
    m_bApplied = 1;
    if (m_pGeneral)
        m_pGeneral->Apply();
    if (m_pSummary)
        m_pSummary->Apply();
    if (m_pStatistics)
        m_pStatistics->Apply();
}

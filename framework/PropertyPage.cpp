/*
 * Makes a dialog object serve as a page of the system's property sheet. PrepareForSheet hands over
 * a description that carries the object's address, and PageProc uses it to bind the new window to
 * the object. After that the sheet's notifications reach OnNotify, which turns them into calls to
 * the overridable methods and their answers into the codes the sheet expects. By default, leaving
 * a page moves control values into members, and showing it again moves them back.
 */
#include "framework/PropertyPage.h"

#include "framework/PropertySheet.h"
#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() : m_psp() { m_psp.dwSize = sizeof(m_psp); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage()
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage()
{
    Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCEA(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    // A numbered template also serves as the help ID; a named one has no number to use.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    // The pointer is kept as it is, so the text of a template name must stay valid until the sheet
    // has made the page.
    m_psp.pszTemplate = lpszTemplateName;
    m_strCaption.Empty();
    if (nIDCaption != 0)
        m_strCaption.LoadString(nIDCaption);
}

PROPSHEETPAGEA CPropertyPage::PrepareForSheet(CPropertySheet* pSheet)
{
    m_pSheet = pSheet;
    // A new sheet makes a new window, so the first activation must again skip the refill in
    // OnSetActive.
    m_bFirstSetActive = true;
    m_psp.dwSize = sizeof(m_psp);
    // With PSP_DLGINDIRECT the same union field holds the template in memory, so it must not be
    // overwritten or looked up as a resource.
    if ((m_psp.dwFlags & PSP_DLGINDIRECT) == 0) {
        if (m_psp.pszTemplate == nullptr)
            m_psp.pszTemplate = m_lpszTemplateName;
        m_psp.hInstance = AfxFindResourceHandle(m_psp.pszTemplate, MAKEINTRESOURCEA(5)); // RT_DIALOG
    }
    if (!m_strCaption.IsEmpty()) {
        m_psp.dwFlags |= PSP_USETITLE;
        // The title points into m_strCaption, which must not change until the system has copied
        // the description.
        m_psp.pszTitle = m_strCaption;
    }
    m_psp.pfnDlgProc = &CPropertyPage::PageProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    return m_psp;
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The system hands the page its own copy of the page description.
    const PROPSHEETPAGEA* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
    CPropertyPage* pPage = psp != nullptr ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
    return TakeOverDialog(pPage, hDlg, wParam, lParam);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    // A page's parent is the sheet window. Before the page has a window there is nobody to tell,
    // and the call does nothing.
    HWND hSheet = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hSheet != nullptr)
        ::SendMessageA(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first time OnInitDialog has just filled the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

// When a value fails validation UpdateData answers FALSE, and that keeps the user on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// Keys belong to the sheet, which moves between its pages, tabs and buttons.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from the page's own controls take the usual dialog route; what follows handles
    // those sent by the sheet.
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        return TRUE;
    // The sheet reads TRUE as a refusal to leave, so the method's answer is inverted, as it is for
    // PSN_QUERYCANCEL.
    case PSN_KILLACTIVE:
        *pResult = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY: {
        BOOL bApplied = OnApply();
        *pResult = bApplied ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        // OK closes the sheet once every page applied.
        if (bApplied && m_pSheet != nullptr && reinterpret_cast<const PSHNOTIFY*>(pNMHDR)->lParam)
            m_pSheet->m_nModalResult = IDOK;
        return TRUE;
    }
    case PSN_RESET:
        OnReset();
        // This also overrides an IDOK left by a page that applied before another page refused.
        if (m_pSheet != nullptr)
            m_pSheet->m_nModalResult = IDCANCEL;
        *pResult = 0;
        return TRUE;
    case PSN_QUERYCANCEL:
        *pResult = OnQueryCancel() ? FALSE : TRUE;
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

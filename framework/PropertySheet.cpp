/*
 * Builds the system's property sheet from a list of page objects and keeps that list in step with
 * the window. Create and DoModal both go through CreateSheet, which makes a modeless sheet;
 * DoModal then adds its own modal loop. While the system creates the window, t_pSheetInit tells
 * SheetCallback which object to attach to it. The pages write m_nModalResult as they handle Apply
 * and Cancel notifications, and DoModal returns it.
 */
#include "framework/PropertySheet.h"

#include <algorithm>

#include "framework/ModalSeam.h"
#include "framework/PropertyPage.h"
#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// The sheet whose window the system is making on this thread: its callback
// has no room for the object.
thread_local CPropertySheet* t_pSheetInit = nullptr;
} // namespace

CPropertySheet::CPropertySheet() : m_psh()
{
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_DEFAULT;
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    m_strCaption.LoadString(nIDCaption);
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    // The list holds bare pointers and this class deletes none of them, so a page object must live
    // as long as it is listed.
    m_pages.push_back(pPage);
    if (m_hWnd != nullptr) {
        PROPSHEETPAGEA psp = pPage->PrepareForSheet(this);
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&psp);
        // Once the page is added its handle belongs to the sheet. After a failure it is destroyed
        // here, and the entry is taken off the list so that list and window indexes still match.
        if (hPage == nullptr || !PropSheet_AddPage(m_hWnd, hPage)) {
            if (hPage != nullptr)
                ::DestroyPropertySheetPage(hPage);
            m_pages.pop_back();
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage)
{
    // This also catches the -1 that GetPageIndex gives for a page that is not in the sheet.
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // The system destroys the page's window, which lets go of its object.
    if (m_hWnd != nullptr)
        PropSheet_RemovePage(m_hWnd, nPage, nullptr);
    m_pages[static_cast<size_t>(nPage)]->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

int CPropertySheet::GetActiveIndex() const
{
    // The start page is returned unchecked, and GetPage turns an index outside the list into null.
    if (m_hWnd == nullptr)
        return static_cast<int>(m_psh.nStartPage);
    HWND hPage = PropSheet_GetCurrentPageHwnd(m_hWnd);
    if (hPage == nullptr)
        return -1;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The system creates a page's window when the page is first shown, so pages not yet
        // visited have no handle to match.
        if (m_pages[i]->m_hWnd == hPage)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return PropSheet_SetCurSel(m_hWnd, nullptr, nPage) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText != nullptr ? lpszText : "";
    // PSH_PROPTITLE is the one flag taken from nStyle; the other header flags stay as the caller
    // set them.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != nullptr)
        PropSheet_SetTitle(m_hWnd, nStyle, static_cast<LPCSTR>(m_strCaption));
}

void CPropertySheet::PressButton(int nButton)
{
    // Posted rather than sent, so the code that calls this finishes before the sheet acts on the
    // button and perhaps closes.
    if (m_hWnd != nullptr)
        ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED && t_pSheetInit != nullptr) {
        CPropertySheet* pSheet = t_pSheetInit;
        // Cleared before the object's own code runs, so that this object is attached once and not
        // by a later callback.
        t_pSheetInit = nullptr;
        if (pSheet->SubclassWindow(hWnd))
            pSheet->OnInitDialog();
    }
    return 0;
}

BOOL CPropertySheet::CreateSheet(HWND hWndOwner)
{
    // An object drives one window at a time, and a sheet needs at least one page.
    if (m_hWnd != nullptr || m_pages.empty())
        return FALSE;
    std::vector<PROPSHEETPAGEA> pages;
    for (CPropertyPage* pPage : m_pages)
        pages.push_back(pPage->PrepareForSheet(this));
    // The changes go into a copy, so m_psh keeps what the caller set and can serve for another
    // run.
    PROPSHEETHEADERA psh = m_psh;
    psh.dwSize = sizeof(psh);
    // PSH_MODELESS is set for DoModal too, because the loop there is the framework's and not the
    // system's. The icon flag follows from whether hIcon is set.
    psh.dwFlags = (m_psh.dwFlags & ~PSH_USEHICON) | PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK;
    if (m_psh.hIcon != nullptr)
        psh.dwFlags |= PSH_USEHICON;
    psh.hwndParent = hWndOwner;
    psh.hInstance = AfxGetResourceHandle();
    psh.pszCaption = m_strCaption;
    psh.nPages = static_cast<UINT>(pages.size());
    psh.ppsp = pages.data();
    // With three pages, a start page of 5 falls back to the first.
    if (psh.nStartPage >= psh.nPages)
        psh.nStartPage = 0;
    psh.pfnCallback = &CPropertySheet::SheetCallback;

    // Cancel is the assumed result until a page applies through OK, so closing the sheet any other
    // way counts as a Cancel.
    m_nModalResult = IDCANCEL;
    // Saved and put back because this sheet may be created while another one on the same thread is
    // still being made.
    CPropertySheet* pOuter = t_pSheetInit;
    t_pSheetInit = this;
    INT_PTR result = ::PropertySheetA(&psh);
    t_pSheetInit = pOuter;
    HWND hWnd = reinterpret_cast<HWND>(result);
    // A modeless call returns the window handle, or 0 or -1 on failure. The callback may have
    // attached the object by then, so it is detached before reporting failure.
    if (result == 0 || result == -1 || !::IsWindow(hWnd)) {
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    // A system that skipped the callback still leaves us the window.
    if (m_hWnd == nullptr && SubclassWindow(hWnd))
        OnInitDialog();
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd)
{
    // A null parent keeps the one given to the constructor.
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return CreateSheet(AfxGetSafeHwnd(m_pParentWnd));
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    // The same owner goes to the sheet and to the modal loop.
    HWND hWndOwner = AfxGetModalOwner(m_pParentWnd);
    if (!CreateSheet(hWndOwner))
        return -1;
    // The system's sheet has no page left once OK or Cancel closed it.
    AfxRunModalWindow(this, hWndOwner, [this] {
        return m_hWnd != nullptr && ::IsWindow(m_hWnd) && PropSheet_GetCurrentPageHwnd(m_hWnd) != nullptr ? TRUE
                                                                                                          : FALSE;
    });
    // The result sits in the object, so it can still be read after the pages' windows are gone.
    return m_nModalResult;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Keyboard messages alone are offered to the sheet, which handles keys such as Tab and
    // Ctrl+Tab; TRUE means it used the message and the caller should not dispatch it again.
    if (m_hWnd != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return PropSheet_IsDialogMessage(m_hWnd, pMsg) ? TRUE : FALSE;
    return FALSE;
}

/*
 * Shows and edits a document's links through one link container, whichever dialog is on screen.
 * The container turns numeric keys into client items and carries out each request on the item or
 * its link object at once, marking the document as modified. The system's dialog calls it through
 * m_el; the framework's own dialog calls the same methods from its button handlers and then
 * refills the list from the container. List rows carry the link key as item data, so a selection
 * leads back to its link without relying on row order.
 */
#include "framework/OleLinksDialog.h"

#include <cstring>
#include <set>

#include "framework/ComIid.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ModalSeam.h"
#include "framework/OleClientItem.h"
#include "framework/OleDocument.h"
#include "framework/String.h"
#include "framework/View.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(COleLinksDialog, CDialog)

namespace {

// A copy of a wide text in task memory, as the link container hands out.
LPSTR TaskString(LPCOLESTR lpsz)
{
    // A source length of -1 makes the count include the terminator, so "abc" in a single-byte code
    // page measures 4 bytes. A null text counts as 1, room for an empty string.
    const int nBytes = lpsz != nullptr ? ::WideCharToMultiByte(CP_ACP, 0, lpsz, -1, nullptr, 0, nullptr, nullptr) : 1;
    auto* psz = static_cast<LPSTR>(::CoTaskMemAlloc(nBytes > 0 ? nBytes : 1));
    if (psz == nullptr)
        return nullptr;
    // The buffer is ended first, so a null text or a failed measurement yields an empty string and
    // not uninitialized memory.
    psz[0] = '\0';
    if (lpsz != nullptr && nBytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, lpsz, -1, psz, nBytes, nullptr, nullptr);
    return psz;
}

// Copies a narrow text, which must not be null, with its terminator. The receiver frees the copy
// with CoTaskMemFree; null means that the allocation failed.
LPSTR TaskString(LPCSTR psz)
{
    const size_t n = std::strlen(psz) + 1;
    auto* pCopy = static_cast<LPSTR>(::CoTaskMemAlloc(n));
    if (pCopy != nullptr)
        std::memcpy(pCopy, psz, n);
    return pCopy;
}

} // namespace

// The document's linked items as the Links dialog sees them. The items are
// taken when the dialog opens; a key is an item's place in that list plus 1.
class COleLinksDialog::CLinkContainer final : public IOleUILinkContainerA {
public:
    CLinkContainer(COleDocument* pDoc, CView* pView) : m_pDoc(pDoc), m_pView(pView)
    {
        std::vector<COleClientItem*> items;
        if (pDoc != nullptr)
            pDoc->GetClientItems(items);
        for (COleClientItem* pItem : items) {
            LPOLELINK lpLink = pItem->GetLinkInterface();
            if (lpLink != nullptr) {
                // The interface is fetched here only to tell links from other items. Its reference
                // is dropped at once, and later calls ask the item again.
                lpLink->Release();
                m_items.push_back(pItem);
            }
        }
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        // The system's dialog is handed the interface and asks for no other.
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = static_cast<IOleUILinkContainerA*>(this);
            // No AddRef is made because the counts are constants and play no part in the object's
            // lifetime.
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The dialog owns the container; the system's dialog only borrows it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Walks the keys upward, skipping broken links; 0 both starts and ends the walk. With three
    // links of which the second is broken, 0 gives 1, 1 gives 3 and 3 gives 0.
    DWORD STDMETHODCALLTYPE GetNextLink(DWORD dwLink) override
    {
        for (DWORD dwNext = dwLink + 1; dwNext <= m_items.size(); ++dwNext)
            if (m_items[dwNext - 1] != nullptr)
                return dwNext;
        return 0;
    }
    HRESULT STDMETHODCALLTYPE SetLinkUpdateOptions(DWORD dwLink, DWORD dwUpdateOpt) override
    {
        // Link hands over a reference, so each path that got a pointer must release it before
        // returning.
        LPOLELINK lpLink = Link(dwLink);
        if (lpLink == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = lpLink->SetUpdateOptions(dwUpdateOpt);
        lpLink->Release();
        if (SUCCEEDED(hr))
            Modified();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetLinkUpdateOptions(DWORD dwLink, DWORD* lpdwUpdateOpt) override
    {
        LPOLELINK lpLink = Link(dwLink);
        if (lpLink == nullptr || lpdwUpdateOpt == nullptr) {
            // The call may have failed only for want of an output pointer, in which case the link
            // was already obtained and has to be released.
            if (lpLink != nullptr)
                lpLink->Release();
            return E_INVALIDARG;
        }
        const HRESULT hr = lpLink->GetUpdateOptions(lpdwUpdateOpt);
        lpLink->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetLinkSource(DWORD dwLink, LPSTR lpszDisplayName, ULONG lenFileName,
                                            ULONG* pchEaten, BOOL fValidateSource) override
    {
        LPOLELINK lpLink = Link(dwLink);
        if (lpLink == nullptr || lpszDisplayName == nullptr) {
            if (lpLink != nullptr)
                lpLink->Release();
            return E_INVALIDARG;
        }
        // The buffer holds 1023 characters and the terminator. A longer name makes the conversion
        // return 0, so it is refused and not cut short.
        WCHAR wsz[1024];
        if (::MultiByteToWideChar(CP_ACP, 0, lpszDisplayName, -1, wsz, 1024) == 0) {
            lpLink->Release();
            return E_INVALIDARG;
        }
        HRESULT hr = lpLink->SetSourceDisplayName(wsz);
        if (pchEaten != nullptr)
            *pchEaten = SUCCEEDED(hr) ? static_cast<ULONG>(std::strlen(lpszDisplayName)) : lenFileName;
        // Validating means trying an update from the new source. If that fails, hr becomes the
        // update's error although the new name stays set in the link, and the key is marked as
        // unavailable.
        if (SUCCEEDED(hr) && fValidateSource) {
            hr = lpLink->Update(nullptr);
            if (FAILED(hr))
                m_unavailable.insert(dwLink);
            else
                m_unavailable.erase(dwLink);
        }
        lpLink->Release();
        Modified();
        return hr;
    }
    // Each output pointer may be null, which callers use to ask for the name alone. Strings handed
    // out are task memory that the caller must free.
    HRESULT STDMETHODCALLTYPE GetLinkSource(DWORD dwLink, LPSTR* lplpszDisplayName, ULONG* lplenFileName,
                                            LPSTR* lplpszFullLinkType, LPSTR* lplpszShortLinkType,
                                            BOOL* lpfSourceAvailable, BOOL* lpfIsSelected) override
    {
        COleClientItem* pItem = Item(dwLink);
        LPOLELINK lpLink = pItem != nullptr ? pItem->GetLinkInterface() : nullptr;
        if (lpLink == nullptr)
            return E_INVALIDARG;
        // The name stays null if the link gives none. The call still succeeds then, with an empty
        // display name and a length of 0.
        LPOLESTR lpszName = nullptr;
        lpLink->GetSourceDisplayName(&lpszName);
        lpLink->Release();
        if (lplpszDisplayName != nullptr)
            *lplpszDisplayName = TaskString(lpszName);
        if (lplenFileName != nullptr)
            *lplenFileName = lpszName != nullptr ? static_cast<ULONG>(::wcslen(lpszName)) : 0;
        // The link allocated this text for its caller, so it is freed here once the copy and the
        // length have been taken.
        if (lpszName != nullptr)
            ::CoTaskMemFree(lpszName);
        CString strFull, strShort;
        pItem->GetUserType(USERCLASSTYPE_FULL, strFull);
        pItem->GetUserType(USERCLASSTYPE_SHORT, strShort);
        if (lplpszFullLinkType != nullptr)
            *lplpszFullLinkType = TaskString(static_cast<LPCSTR>(strFull));
        if (lplpszShortLinkType != nullptr)
            *lplpszShortLinkType = TaskString(static_cast<LPCSTR>(strShort));
        // Availability is not probed: it reflects the last update tried through this container,
        // and a link not yet tried counts as available.
        if (lpfSourceAvailable != nullptr)
            *lpfSourceAvailable = !m_unavailable.count(dwLink);
        // m_pDoc needs no test here: without a document the item list is empty, and the method has
        // already returned.
        if (lpfIsSelected != nullptr)
            *lpfIsSelected = m_pView != nullptr && m_pDoc->GetPrimarySelectedItem(m_pView) == pItem;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenLinkSource(DWORD dwLink) override
    {
        COleClientItem* pItem = Item(dwLink);
        if (pItem == nullptr)
            return E_INVALIDARG;
        return pItem->DoVerb(OLEIVERB_SHOW, m_pView != nullptr ? m_pView->m_hWnd : nullptr) ? S_OK : E_FAIL;
    }
    // Updates through the item's OLE object and records the outcome for GetLinkSource. A failure
    // returns the object's own error and leaves the document's modified flag alone; the message
    // box appears only if the caller asks for it.
    HRESULT STDMETHODCALLTYPE UpdateLink(DWORD dwLink, BOOL fErrorMessage, BOOL) override
    {
        COleClientItem* pItem = Item(dwLink);
        if (pItem == nullptr || pItem->m_lpObject == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = pItem->m_lpObject->Update();
        if (FAILED(hr)) {
            m_unavailable.insert(dwLink);
            if (fErrorMessage)
                AfxMessageBox(AFX_IDS_LINK_UPDATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return hr;
        }
        m_unavailable.erase(dwLink);
        Modified();
        return S_OK;
    }
    // Turns the link into a still picture. Its slot is set to null and not erased, so the other
    // keys keep their meaning: after key 2 is broken, key 3 still refers to m_items[2].
    HRESULT STDMETHODCALLTYPE CancelLink(DWORD dwLink) override
    {
        COleClientItem* pItem = Item(dwLink);
        if (pItem == nullptr || !pItem->FreezeLink())
            return E_FAIL;
        // A still picture is no link: it leaves the list.
        m_items[dwLink - 1] = nullptr;
        Modified();
        return S_OK;
    }

private:
    // Keys start at 1, so key 1 is m_items[0]. Key 0, a key past the end and a broken link all
    // give null.
    COleClientItem* Item(DWORD dwLink) const
    {
        return dwLink >= 1 && dwLink <= m_items.size() ? m_items[dwLink - 1] : nullptr;
    }
    // Returns the link interface with a reference that the caller must release, or null if the key
    // has no item or the item has no link.
    LPOLELINK Link(DWORD dwLink) const
    {
        COleClientItem* pItem = Item(dwLink);
        return pItem != nullptr ? pItem->GetLinkInterface() : nullptr;
    }
    void Modified()
    {
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag(TRUE);
    }

    COleDocument* m_pDoc;
    CView* m_pView;
    // The pointers are not owned, so the items must outlive their use here. The size is fixed
    // after construction, since keys are positions.
    std::vector<COleClientItem*> m_items;
    // Keys of the links whose last update failed; a later success takes the key out again.
    std::set<DWORD> m_unavailable;
};

BEGIN_MESSAGE_MAP(COleLinksDialog, CDialog)
ON_LBN_SELCHANGE(AFX_IDC_LINKS_LIST, &COleLinksDialog::OnSelChange)
ON_BN_CLICKED(AFX_IDC_LINKS_AUTOMATIC, &COleLinksDialog::OnAutomatic)
ON_BN_CLICKED(AFX_IDC_LINKS_MANUAL, &COleLinksDialog::OnManual)
ON_BN_CLICKED(AFX_IDC_LINKS_UPDATE_NOW, &COleLinksDialog::OnUpdateNow)
ON_BN_CLICKED(AFX_IDC_LINKS_OPEN_SOURCE, &COleLinksDialog::OnOpenSource)
ON_BN_CLICKED(AFX_IDC_LINKS_CHANGE_SOURCE, &COleLinksDialog::OnChangeSource)
ON_BN_CLICKED(AFX_IDC_LINKS_BREAK, &COleLinksDialog::OnBreakLink)
END_MESSAGE_MAP()

COleLinksDialog::COleLinksDialog(COleDocument* pDoc, CView* pView, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(AFX_IDD_EDITLINKS, pParentWnd), m_pContainer(new CLinkContainer(pDoc, pView))
{
    m_el.cbStruct = sizeof(m_el);
    m_el.dwFlags = dwFlags;
    // The structure only borrows the container, which the dialog deletes in its destructor.
    m_el.lpOleUILinkContainer = m_pContainer;
}

// A pointer obtained from GetLinkContainer becomes invalid here, whatever references its holder
// believes to have added.
COleLinksDialog::~COleLinksDialog() { delete m_pContainer; }

IOleUILinkContainerA* COleLinksDialog::GetLinkContainer() const { return m_pContainer; }

INT_PTR COleLinksDialog::DoModal()
{
    // The system's dialog, unless a test drives the modal windows (it could
    // not reach that one) or the system has none that works.
    if (!AfxHasModalHook()) {
        using EditLinksFn = UINT(WINAPI*)(LPOLEUIEDITLINKSA);
        HMODULE hModule = ::LoadLibraryA("oledlg.dll");
        FARPROC fp = hModule != nullptr ? ::GetProcAddress(hModule, "OleUIEditLinksA") : nullptr;
        auto pfn = reinterpret_cast<EditLinksFn>(reinterpret_cast<void (*)()>(fp));
        // This value stands until a dialog has answered, so a missing library or entry point leads
        // to the framework's own dialog below.
        UINT nResult = OLEUI_FALSE;
        if (pfn != nullptr) {
            m_el.hWndOwner = AfxGetModalOwner(m_pParentWnd);
            nResult = pfn(&m_el);
        }
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
        // Cancel counts as IDOK too, because edits take effect through the container as they are
        // made and closing takes none of them back.
        if (nResult == OLEUI_OK || nResult == OLEUI_CANCEL)
            return IDOK;
    }
    return CDialog::DoModal();
}

BOOL COleLinksDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The stops are in dialog units and start the second and third columns, the type and the
    // update state, which FillList separates with tabs.
    const int tabs[] = {124, 194};
    ::SendDlgItemMessageA(m_hWnd, AFX_IDC_LINKS_LIST, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
    FillList(0);
    return TRUE;
}

// Rebuilds the list from the container's current state. A dwSelect of 0 asks for the link of the
// item selected in the view.
void COleLinksDialog::FillList(DWORD dwSelect)
{
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_LINKS_LIST);
    ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    CString strAutomatic, strManual, strUnavailable;
    strAutomatic.LoadString(AFX_IDS_LINK_AUTOMATIC);
    strManual.LoadString(AFX_IDS_LINK_MANUAL);
    strUnavailable.LoadString(AFX_IDS_LINK_UNAVAILABLE);
    for (DWORD dwLink = m_pContainer->GetNextLink(0); dwLink != 0; dwLink = m_pContainer->GetNextLink(dwLink)) {
        LPSTR pszName = nullptr, pszFull = nullptr, pszShort = nullptr;
        ULONG nFile = 0;
        BOOL bAvailable = TRUE, bSelected = FALSE;
        if (FAILED(m_pContainer->GetLinkSource(dwLink, &pszName, &nFile, &pszFull, &pszShort, &bAvailable,
                                                &bSelected)))
            continue;
        // If the options cannot be read, this value stays and the row shows as automatic.
        DWORD dwUpdate = OLEUPDATE_ALWAYS;
        m_pContainer->GetLinkUpdateOptions(dwLink, &dwUpdate);
        CString strRow = pszName != nullptr ? pszName : "";
        strRow += "\t";
        strRow += pszShort != nullptr ? pszShort : "";
        strRow += "\t";
        // Unavailable takes precedence over the update mode, so a manual link whose update failed
        // shows as unavailable.
        strRow += !bAvailable ? strUnavailable : dwUpdate == OLEUPDATE_ONCALL ? strManual : strAutomatic;
        // strRow has its own copy of the texts by now, so the container's strings can be freed
        // before the row is added.
        for (LPSTR p : {pszName, pszFull, pszShort})
            if (p != nullptr)
                ::CoTaskMemFree(p);
        const LRESULT nRow = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strRow)));
        if (nRow < 0)
            continue;
        ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nRow), dwLink);
        // Row 0 is selected as a fallback and a later match moves the selection. With links 1 and
        // 3 and dwSelect 3, in a list that keeps the order of adding, row 0 is selected first and
        // then row 1.
        if (dwLink == dwSelect || (dwSelect == 0 && bSelected) || nRow == 0)
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    }
    UpdateControls();
}

DWORD COleLinksDialog::SelectedLink() const
{
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_LINKS_LIST);
    const LRESULT nRow = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
    if (nRow < 0)
        return 0;
    // LB_ERR is negative and becomes 0, the key that stands for no link.
    const LRESULT dwLink = ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nRow), 0);
    return dwLink > 0 ? static_cast<DWORD>(dwLink) : 0;
}

// Sets the source text, the two mode buttons and the enabled state from the selected link. It must
// run after each change of selection; FillList calls it itself because LB_SETCURSEL sends no
// LBN_SELCHANGE.
void COleLinksDialog::UpdateControls()
{
    const DWORD dwLink = SelectedLink();
    DWORD dwUpdate = OLEUPDATE_ALWAYS;
    CString strSource;
    if (dwLink != 0) {
        m_pContainer->GetLinkUpdateOptions(dwLink, &dwUpdate);
        LPSTR pszName = nullptr;
        if (SUCCEEDED(m_pContainer->GetLinkSource(dwLink, &pszName, nullptr, nullptr, nullptr, nullptr, nullptr)) &&
            pszName != nullptr) {
            strSource = pszName;
            ::CoTaskMemFree(pszName);
        }
    }
    ::SetDlgItemTextA(m_hWnd, AFX_IDC_LINKS_SOURCE, strSource);
    ::CheckDlgButton(m_hWnd, AFX_IDC_LINKS_AUTOMATIC,
                     dwLink != 0 && dwUpdate != OLEUPDATE_ONCALL ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, AFX_IDC_LINKS_MANUAL, dwLink != 0 && dwUpdate == OLEUPDATE_ONCALL ? BST_CHECKED : BST_UNCHECKED);
    // All six buttons act on a selected link, so they are disabled together when there is none.
    const int ids[] = {AFX_IDC_LINKS_AUTOMATIC,   AFX_IDC_LINKS_MANUAL,        AFX_IDC_LINKS_UPDATE_NOW,
                       AFX_IDC_LINKS_OPEN_SOURCE, AFX_IDC_LINKS_CHANGE_SOURCE, AFX_IDC_LINKS_BREAK};
    for (int nId : ids)
        ::EnableWindow(::GetDlgItem(m_hWnd, nId), dwLink != 0);
}

void COleLinksDialog::OnSelChange() { UpdateControls(); }

void COleLinksDialog::OnAutomatic()
{
    if (const DWORD dwLink = SelectedLink()) {
        m_pContainer->SetLinkUpdateOptions(dwLink, OLEUPDATE_ALWAYS);
        // The refill reads the mode back from the link, so a refused change shows the mode still
        // in force.
        FillList(dwLink);
    }
}

void COleLinksDialog::OnManual()
{
    if (const DWORD dwLink = SelectedLink()) {
        m_pContainer->SetLinkUpdateOptions(dwLink, OLEUPDATE_ONCALL);
        FillList(dwLink);
    }
}

void COleLinksDialog::OnUpdateNow()
{
    if (const DWORD dwLink = SelectedLink()) {
        // With TRUE the container reports a failure itself; the refill then shows the changed
        // availability.
        m_pContainer->UpdateLink(dwLink, TRUE, FALSE);
        FillList(dwLink);
    }
}

void COleLinksDialog::OnOpenSource()
{
    if (const DWORD dwLink = SelectedLink())
        m_pContainer->OpenLinkSource(dwLink);
}

// Asks for a file, starting from the present source, and points the link at it. Cancelling the
// file dialog leaves the link as it was.
void COleLinksDialog::OnChangeSource()
{
    const DWORD dwLink = SelectedLink();
    if (dwLink == 0)
        return;
    LPSTR pszName = nullptr;
    CString strOld;
    if (SUCCEEDED(m_pContainer->GetLinkSource(dwLink, &pszName, nullptr, nullptr, nullptr, nullptr, nullptr)) &&
        pszName != nullptr) {
        strOld = pszName;
        ::CoTaskMemFree(pszName);
    }
    CString strFilter;
    strFilter.LoadString(AFX_IDS_LINK_SOURCE_FILTER);
    CFileDialog dlg(TRUE, nullptr, strOld, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    CString strNew = dlg.GetPathName();
    ULONG nEaten = 0;
    // GetBuffer is needed only because the interface takes a non-const string; SetLinkSource does
    // not write to it. The final TRUE asks for a trial update, so a file that can be named but not
    // linked is reported here.
    if (FAILED(m_pContainer->SetLinkSource(dwLink, strNew.GetBuffer(0), static_cast<ULONG>(strNew.GetLength()),
                                           &nEaten, TRUE)))
        AfxMessageBox(AFX_IDS_LINK_UPDATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    strNew.ReleaseBuffer();
    // The list is refilled after a failure as well, since the name or the availability may have
    // changed all the same.
    FillList(dwLink);
}

void COleLinksDialog::OnBreakLink()
{
    if (const DWORD dwLink = SelectedLink()) {
        m_pContainer->CancelLink(dwLink);
        // The broken key no longer leads to an item, so the selection goes to the view's selected
        // link or else to the first row.
        FillList(0);
    }
}

// Closing returns IDOK because the changes have already been made.
void COleLinksDialog::OnCancel() { EndDialog(IDOK); }

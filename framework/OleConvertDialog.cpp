/*
 * Lets the user pick another class for an embedded object and then applies the choice to the item.
 * The constructor reads the item's class, user type and link state into m_cv, which the system's
 * dialog works on too, so both dialogs answer in the same place: clsidNew for the class, the flag
 * bits for the kind of change. In the framework's own dialog OnInitDialog lists what FindClasses
 * found and OnOK writes m_cv. DoModal leaves the item alone; DoConvert, called afterwards, changes
 * it.
 */
#include "framework/OleConvertDialog.h"

#include <cstring>
#include <initializer_list>

#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "framework/ModalSeam.h"
#include "framework/OleClientItem.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(COleConvertDialog, CDialog)

BEGIN_MESSAGE_MAP(COleConvertDialog, CDialog)
ON_BN_CLICKED(AFX_IDC_CONVERT_TO, &COleConvertDialog::OnChoiceChange)
ON_BN_CLICKED(AFX_IDC_CONVERT_ACTIVATE_AS, &COleConvertDialog::OnChoiceChange)
ON_LBN_SELCHANGE(AFX_IDC_CONVERT_LIST, &COleConvertDialog::OnChoiceChange)
END_MESSAGE_MAP()

namespace {

// Whether a comma-separated list of format names holds pszFormat.
bool ListsFormat(const char* pszList, const char* pszFormat)
{
    const size_t nFormat = std::strlen(pszFormat);
    for (const char* p = pszList; *p != '\0';) {
        // Skipping commas here moves the loop on, since p is left on the comma that ended the last
        // name. With the list "Foo, Bar.1 ,Baz" and the format "bar.1", p stops at B, pEnd at the
        // second comma and pLast just after the 1; both lengths are 5 and case is ignored, so it
        // matches.
        while (*p == ' ' || *p == ',')
            ++p;
        const char* pEnd = p;
        while (*pEnd != '\0' && *pEnd != ',')
            ++pEnd;
        const char* pLast = pEnd;
        while (pLast > p && pLast[-1] == ' ')
            --pLast;
        // The lengths must agree as well, since the comparison covers nFormat characters: "Bar.1"
        // would otherwise match "Bar.10".
        if (static_cast<size_t>(pLast - p) == nFormat && _strnicmp(p, pszFormat, nFormat) == 0)
            return true;
        p = pEnd;
    }
    return false;
}

// Whether the class's key says it reads or reads and writes the format.
bool ReadsFormat(HKEY hClass, const char* pszFormat)
{
    for (const char* pszKey : {"Conversion\\Readable\\Main", "Conversion\\Readwritable\\Main"}) {
        char szList[512] = {};
        // The call overwrites cb with the length it read, so it is set anew for each key.
        LONG cb = sizeof(szList) - 1;
        if (::RegQueryValueA(hClass, pszKey, szList, &cb) == ERROR_SUCCESS && ListsFormat(szList, pszFormat))
            return true;
    }
    return false;
}

} // namespace

COleConvertDialog::COleConvertDialog(COleClientItem* pItem, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(AFX_IDD_CONVERT, pParentWnd), m_pItem(pItem)
{
    m_cv.cbStruct = sizeof(m_cv);
    m_cv.dwFlags = dwFlags;
    m_cv.dvAspect = DVASPECT_CONTENT;
    if (pItem != nullptr) {
        // An item with neither storage nor object leaves CLSID_NULL here, and FindClasses then
        // offers nothing.
        pItem->GetClassID(&m_cv.clsid);
        pItem->GetUserType(USERCLASSTYPE_FULL, m_strUserType);
        m_cv.dvAspect = pItem->m_nDrawAspect;
        LPOLELINK lpLink = pItem->GetLinkInterface();
        m_cv.fIsLinkedObject = lpLink != nullptr;
        if (lpLink != nullptr)
            lpLink->Release();
    }
    m_cv.clsidNew = m_cv.clsid;
}

UINT COleConvertDialog::GetSelectionType() const
{
    // The class decides before the flag: OnOK sets a flag even when the object's own class is
    // picked, and that still counts as no conversion.
    if (IsEqualCLSID(m_cv.clsidNew, m_cv.clsid) || IsEqualCLSID(m_cv.clsidNew, CLSID_NULL))
        return noConversion;
    return (m_cv.dwFlags & CF_SELECTACTIVATEAS) ? activateAs : convertItem;
}

INT_PTR COleConvertDialog::DoModal()
{
    // Drops the choice of an earlier run, so that cancelling the framework's dialog does not leave
    // it for DoConvert.
    m_cv.clsidNew = m_cv.clsid;
    if (!AfxHasModalHook()) {
        using ConvertFn = UINT(WINAPI*)(LPOLEUICONVERTA);
        HMODULE hModule = ::LoadLibraryA("oledlg.dll");
        FARPROC fp = hModule != nullptr ? ::GetProcAddress(hModule, "OleUIConvertA") : nullptr;
        auto pfn = reinterpret_cast<ConvertFn>(reinterpret_cast<void (*)()>(fp));
        // Stands for no answer: a missing library or function, like an error code from the
        // system's dialog, leads on to the framework's own dialog below.
        UINT nResult = OLEUI_FALSE;
        if (pfn != nullptr) {
            m_cv.hWndOwner = AfxGetModalOwner(m_pParentWnd);
            // The structure borrows the string's buffer for the length of the call; the pointer is
            // cleared afterwards, as a later change of the string could invalidate it.
            m_cv.lpszUserType = m_strUserType.GetBuffer(0);
            nResult = pfn(&m_cv);
            m_strUserType.ReleaseBuffer();
            m_cv.lpszUserType = nullptr;
        }
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
        if (nResult == OLEUI_OK)
            return IDOK;
        if (nResult == OLEUI_CANCEL)
            return IDCANCEL;
    }
    return CDialog::DoModal();
}

void COleConvertDialog::FindClasses()
{
    m_classes.clear();
    if (IsEqualCLSID(m_cv.clsid, CLSID_NULL))
        return;
    // The class's ProgID serves as the name of its format; a class without one is offered alone.
    LPOLESTR lpszProgId = nullptr;
    char szFormat[256] = {};
    if (SUCCEEDED(::ProgIDFromCLSID(m_cv.clsid, &lpszProgId)) && lpszProgId != nullptr) {
        ::WideCharToMultiByte(CP_ACP, 0, lpszProgId, -1, szFormat, sizeof(szFormat) - 1, nullptr, nullptr);
        ::CoTaskMemFree(lpszProgId);
    }
    // Must stay the first entry: OnInitDialog selects entry 0, so that pressing OK at once changes
    // nothing.
    m_classes.push_back(ClassEntry{m_cv.clsid, m_strUserType});
    if (szFormat[0] == '\0')
        return;
    AfxEnumRegisteredClasses([&](REFCLSID clsid, HKEY hClass, LPCSTR pszUserType) {
        if (ReadsFormat(hClass, szFormat) && !IsEqualCLSID(clsid, m_cv.clsid))
            m_classes.push_back(ClassEntry{clsid, CString(pszUserType)});
    });
}

BOOL COleConvertDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, AFX_IDC_CONVERT_CURRENT, m_strUserType);
    FindClasses();
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_CONVERT_LIST);
    for (size_t i = 0; i < m_classes.size(); ++i) {
        const LRESULT nRow = ::SendMessageA(hList, LB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_classes[i].strName)));
        // A list box that sorts gives rows in another order than m_classes, so the row carries its
        // index, which SelectedEntry reads back.
        if (nRow >= 0) {
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nRow), i);
            if (i == 0)
                ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        }
    }
    const bool bActivate = (m_cv.dwFlags & CF_SELECTACTIVATEAS) != 0;
    ::CheckRadioButton(m_hWnd, AFX_IDC_CONVERT_TO, AFX_IDC_CONVERT_ACTIVATE_AS,
                       bActivate ? AFX_IDC_CONVERT_ACTIVATE_AS : AFX_IDC_CONVERT_TO);
    // A link's class is its source's: it cannot be converted here.
    ::EnableWindow(::GetDlgItem(m_hWnd, AFX_IDC_CONVERT_TO), !m_cv.fIsLinkedObject);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !m_classes.empty());
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the result text has to be set from here.
    OnChoiceChange();
    return TRUE;
}

const COleConvertDialog::ClassEntry* COleConvertDialog::SelectedEntry() const
{
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_CONVERT_LIST);
    const LRESULT nRow = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
    if (nRow < 0)
        return nullptr;
    const LRESULT nIndex = ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nRow), 0);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_classes.size())
        return nullptr;
    // Points into m_classes, so it holds until FindClasses refills the list.
    return &m_classes[static_cast<size_t>(nIndex)];
}

void COleConvertDialog::OnChoiceChange()
{
    const ClassEntry* pEntry = SelectedEntry();
    CString strResult;
    // For the object's own class, or with no row selected, strResult stays empty and wipes the
    // text of the previous choice.
    if (pEntry != nullptr && !IsEqualCLSID(pEntry->clsid, m_cv.clsid)) {
        if (::IsDlgButtonChecked(m_hWnd, AFX_IDC_CONVERT_ACTIVATE_AS) == BST_CHECKED)
            strResult = AfxFormatString2(AFX_IDS_CONVERT_RESULT_AS, m_strUserType, pEntry->strName);
        else
            strResult = AfxFormatString2(AFX_IDS_CONVERT_RESULT_TO, pEntry->strName, "");
    }
    ::SetDlgItemTextA(m_hWnd, AFX_IDC_CONVERT_RESULT, strResult);
}

void COleConvertDialog::OnOK()
{
    const ClassEntry* pEntry = SelectedEntry();
    if (pEntry == nullptr)
        return;
    m_cv.clsidNew = pEntry->clsid;
    // Both bits are cleared first so that just the new choice remains, whichever flag the caller
    // started with.
    m_cv.dwFlags &= ~(CF_SELECTCONVERTTO | CF_SELECTACTIVATEAS);
    m_cv.dwFlags |= ::IsDlgButtonChecked(m_hWnd, AFX_IDC_CONVERT_ACTIVATE_AS) == BST_CHECKED ? CF_SELECTACTIVATEAS
                                                                                           : CF_SELECTCONVERTTO;
    EndDialog(IDOK);
}

BOOL COleConvertDialog::DoConvert(COleClientItem* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    // Stays TRUE for noConversion: the item is not touched and no message appears.
    BOOL bDone = TRUE;
    switch (GetSelectionType()) {
    case convertItem:
        bDone = pItem->ConvertTo(m_cv.clsidNew);
        break;
    case activateAs:
        bDone = pItem->ActivateAs(m_cv.clsidNew);
        break;
    default:
        break;
    }
    if (!bDone)
        AfxMessageBox(AFX_IDS_CONVERT_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return bDone;
}

/*
 * Lets the user choose an object to insert and then creates it in a client item. DoModal runs the
 * system's dialog or falls back to a list of registered classes, and both leave their answer in
 * m_io and the file name buffer. GetSelectionType and CreateItem read only that shared state, so
 * they are meaningful after DoModal has returned IDOK.
 */
#include "framework/OleInsertDialog.h"

#include "framework/ModalSeam.h"
#include "framework/OleClientItem.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(COleInsertDialog, CDialog)

BEGIN_MESSAGE_MAP(COleInsertDialog, CDialog)
END_MESSAGE_MAP()

COleInsertDialog::COleInsertDialog(DWORD dwFlags, CWnd* pParentWnd) : CDialog(AFX_IDD_INSERTOBJECT, pParentWnd)
{
    m_io.cbStruct = sizeof(m_io);
    m_io.dwFlags = dwFlags;
    // The system's dialog writes the chosen path straight into this member buffer, which
    // CreateItem later reads.
    m_io.lpszFile = m_szFileName;
    m_io.cchFile = MAX_PATH;
    m_io.clsid = CLSID_NULL;
}

UINT COleInsertDialog::GetSelectionType() const
{
    // The link flag counts only together with the file flag: both set give linkToFile, the file
    // flag alone insertFromFile, and the link flag alone still createNewItem.
    if (m_io.dwFlags & IOF_SELECTCREATEFROMFILE)
        return (m_io.dwFlags & IOF_CHECKLINK) ? linkToFile : insertFromFile;
    return createNewItem;
}

INT_PTR COleInsertDialog::DoModal()
{
    // A class left from an earlier run is cleared, so a cancelled dialog does not report it.
    m_io.clsid = CLSID_NULL;
    // The system's dialog, unless a test drives the modal windows (it could
    // not reach that one) or the system has none.
    if (!AfxHasModalHook()) {
        using InsertObjectFn = UINT(WINAPI*)(LPOLEUIINSERTOBJECTA);
        HMODULE hModule = ::LoadLibraryA("oledlg.dll");
        FARPROC fp = hModule != nullptr ? ::GetProcAddress(hModule, "OleUIInsertObjectA") : nullptr;
        auto pfn = reinterpret_cast<InsertObjectFn>(reinterpret_cast<void (*)()>(fp));
        // 0 is neither OLEUI_OK nor OLEUI_CANCEL, so a missing library or entry point, like an
        // error code from the dialog, leads to the framework's own list.
        UINT nResult = 0;
        if (pfn != nullptr) {
            m_io.hWndOwner = AfxGetModalOwner(m_pParentWnd);
            nResult = AfxRunSystemDialog(m_io.hWndOwner, [&] { return pfn(&m_io); });
        }
        // The library may go only after the call has returned, since pfn points into it.
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
        if (nResult == OLEUI_OK)
            return IDOK;
        if (nResult == OLEUI_CANCEL)
            return IDCANCEL;
    }
    // The framework's list offers new objects only, so the file and link flags are dropped;
    // otherwise GetSelectionType would report a file that nobody chose.
    m_io.dwFlags = (m_io.dwFlags & ~(IOF_SELECTCREATEFROMFILE | IOF_CHECKLINK)) | IOF_SELECTCREATENEW;
    return CDialog::DoModal();
}

BOOL COleInsertDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_INSERT_LIST);
    m_classes.clear();
    AfxEnumRegisteredClasses([&](REFCLSID clsid, HKEY hClass, LPCSTR pszUserType) {
        HKEY hInsertable = nullptr;
        if (::RegOpenKeyExA(hClass, "Insertable", 0, KEY_READ, &hInsertable) != ERROR_SUCCESS)
            return;
        ::RegCloseKey(hInsertable);
        // The row number may differ from the order of adding if the list sorts, so each row
        // carries its index into m_classes as item data. The size before push_back is that index:
        // the third class stored gets 2.
        const LRESULT nRow = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszUserType));
        if (nRow >= 0) {
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nRow), m_classes.size());
            m_classes.push_back(clsid);
        }
    });
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !m_classes.empty());
    return TRUE;
}

void COleInsertDialog::OnOK()
{
    HWND hList = ::GetDlgItem(m_hWnd, AFX_IDC_INSERT_LIST);
    const LRESULT nRow = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
    // Without a selected row the dialog stays open and m_io.clsid stays null.
    if (nRow < 0)
        return;
    const LRESULT nIndex = ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nRow), 0);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_classes.size())
        return;
    m_io.clsid = m_classes[static_cast<size_t>(nIndex)];
    EndDialog(IDOK);
}

BOOL COleInsertDialog::CreateItem(COleClientItem* pNewItem)
{
    if (pNewItem == nullptr)
        return FALSE;
    switch (GetSelectionType()) {
    case insertFromFile:
        return pNewItem->CreateFromFile(m_szFileName, FALSE);
    case linkToFile:
        return pNewItem->CreateFromFile(m_szFileName, TRUE);
    default:
        return pNewItem->CreateNewItem(m_io.clsid);
    }
}

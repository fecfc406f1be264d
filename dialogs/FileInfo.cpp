/*
 * Turns a path and what the file system reports about it into display texts, and runs the shell's
 * folder browser. The name parts come from splitting the path in the constructor, so they need no
 * file. The size and time texts read the finder, which Exists must have filled first. The browser
 * is separate from both: it takes its root, first selection and title from the public members and
 * leaves its result there.
 */
#include "dialogs/FileInfo.h"

#include <shlobj.h>

#include <cstdlib>

#include "document/TimeText.h"
#include "framework/Wnd.h"
#include "resources/resource.h"

CFileInfo::CFileInfo(LPCSTR lpszPath) : m_pFinder(std::make_unique<CFileFind>()), m_strPath(lpszPath)
{
    m_szDrive[0] = m_szDir[0] = m_szName[0] = m_szExt[0] = '\0';
    _splitpath_s(m_strPath, m_szDrive, sizeof(m_szDrive), m_szDir, sizeof(m_szDir), m_szName, sizeof(m_szName),
                 m_szExt, sizeof(m_szExt));
}

BOOL CFileInfo::Exists()
{
    if (m_strPath.IsEmpty() || !m_pFinder->FindFile(m_strPath))
        return FALSE;
    // FindFile only opens the search; FindNextFile loads the entry whose size and times are read
    // later. Its result is ignored because it is FALSE for the last match, which a single file is.
    m_pFinder->FindNextFile();
    return TRUE;
}

CString CFileInfo::GetFileName() const { return CString(m_szName) + m_szExt; }

CString CFileInfo::GetLocation() const { return CString(m_szDrive) + m_szDir; }

CString CFileInfo::GetTitle() const { return CString(m_szName); }

CString CFileInfo::FormatSize(ULONGLONG nLength)
{
    char szDigits[32];
    wsprintfA(szDigits, "%I64u", nLength);
    // A comma after every third digit from the right that has more before it.
    CString strBytes;
    const int nDigits = lstrlenA(szDigits);
    // For 1234567, with seven digits, commas go in before index 1 (six digits left) and index 4
    // (three left), giving 1,234,567. The test i > 0 keeps a six-digit number from starting with a
    // comma.
    for (int i = 0; i < nDigits; ++i) {
        if (i > 0 && (nDigits - i) % 3 == 0)
            strBytes += ',';
        strBytes += szDigits[i];
    }
    CString strKB;
    strKB.Format("%.2f", static_cast<double>(nLength) / 1024.0);
    CString strText;
    strText.LoadString(IDS_FILE_SIZE_FORMAT);
    CString strResult;
    // The resource text must hold two string placeholders, the kilobytes first and the bytes
    // second.
    strResult.Format(strText, static_cast<LPCSTR>(strKB), static_cast<LPCSTR>(strBytes));
    return strResult;
}

CString CFileInfo::GetSizeText() const { return FormatSize(m_pFinder->GetLength()); }

// The three public time texts differ only in the finder method they pass in. A failed query or an
// all-zero time gives the "unavailable" text, while a time that cannot be converted gives an empty
// string.
CString CFileInfo::TimeText(BOOL (CFileFind::*pGetTime)(FILETIME*) const) const
{
    FILETIME ft = {};
    if (!(m_pFinder.get()->*pGetTime)(&ft) || (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0)) {
        CString strText;
        strText.LoadString(IDS_SUMMARY_UNAVAILABLE);
        return strText;
    }
    FILETIME ftLocal;
    SYSTEMTIME st;
    if (!::FileTimeToLocalFileTime(&ft, &ftLocal) || !::FileTimeToSystemTime(&ftLocal, &st))
        return CString();
    return FormatTimeText(st);
}

CString CFileInfo::GetModifiedText() const { return TimeText(&CFileFind::GetLastWriteTime); }

CString CFileInfo::GetCreatedText() const { return TimeText(&CFileFind::GetCreationTime); }

CString CFileInfo::GetAccessedText() const { return TimeText(&CFileFind::GetLastAccessTime); }

namespace {
// The first selection can only be made once the browser window exists, hence the wait for
// BFFM_INITIALIZED. TRUE as the wParam says that the lParam is a path string and not an item list.
int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM lpData)
{
    const CFileInfo* pInfo = reinterpret_cast<const CFileInfo*>(lpData);
    if (message == BFFM_INITIALIZED && !pInfo->m_strInitialFolder.IsEmpty())
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE,
                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(pInfo->m_strInitialFolder)));
    return 0;
}
} // namespace

BOOL CFileInfo::BrowseForFolder(CWnd* pOwner, UINT nExtraFlags)
{
    // The item lists for the root and for the choice belong to the caller and are freed through
    // this allocator, so it is released last on every path.
    IMalloc* pMalloc = nullptr;
    if (FAILED(::SHGetMalloc(&pMalloc)) || pMalloc == nullptr)
        return FALSE;
    LPITEMIDLIST pidlRoot = nullptr;
    if (!m_strRootFolder.IsEmpty()) {
        WCHAR wszRoot[MAX_PATH] = {};
        ::MultiByteToWideChar(CP_ACP, 0, m_strRootFolder, -1, wszRoot, MAX_PATH - 1);
        IShellFolder* pDesktop = nullptr;
        HRESULT hr = ::SHGetDesktopFolder(&pDesktop);
        if (SUCCEEDED(hr)) {
            hr = pDesktop->ParseDisplayName(nullptr, nullptr, wszRoot, nullptr, &pidlRoot, nullptr);
            pDesktop->Release();
        }
        // A root folder that cannot be resolved ends the call with FALSE; the browser does not
        // open on the whole desktop instead.
        if (FAILED(hr) || pidlRoot == nullptr) {
            if (pidlRoot != nullptr)
                pMalloc->Free(pidlRoot);
            pMalloc->Release();
            return FALSE;
        }
    }
    char szDisplay[MAX_PATH] = {};
    BROWSEINFOA bi = {};
    bi.hwndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    bi.pidlRoot = pidlRoot;
    bi.pszDisplayName = szDisplay;
    bi.lpszTitle = m_strTitle.IsEmpty() ? "Open" : static_cast<LPCSTR>(m_strTitle);
    bi.ulFlags = nExtraFlags | BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(this);
    LPITEMIDLIST pidl = ::SHBrowseForFolderA(&bi);
    BOOL bChosen = FALSE;
    if (pidl != nullptr) {
        m_nImageIndex = bi.iImage;
        char szPath[MAX_PATH] = {};
        // A chosen item without a file system path counts as no choice: m_strChosenFolder keeps
        // its old value, although m_nImageIndex has already been set.
        if (::SHGetPathFromIDListA(pidl, szPath)) {
            m_strChosenFolder = szPath;
            bChosen = TRUE;
        }
        pMalloc->Free(pidl);
    }
    if (pidlRoot != nullptr)
        pMalloc->Free(pidlRoot);
    pMalloc->Release();
    return bChosen;
}

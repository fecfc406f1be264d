#include "framework/FileDialog.h"
#include "framework/FileDialogRecorder.h"

#include <algorithm>
#include <cstring>

#include "framework/Resource.h"

IMPLEMENT_DYNAMIC(CFileDialog, CWnd)

namespace {

AfxFileDialogHook& FileDialogHook()
{
    static AfxFileDialogHook hook;
    return hook;
}

// The part of a path after its last separator.
CString NameOf(const CString& strPath)
{
    const int nCut = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return nCut >= 0 ? strPath.Mid(nCut + 1) : strPath;
}

// Positions of a multiple selection are offsets into the file buffer plus
// one, so that null ends the iteration.
POSITION OffsetToPosition(size_t nOffset) { return reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nOffset) + 1); }
size_t PositionToOffset(POSITION position) { return static_cast<size_t>(reinterpret_cast<ULONG_PTR>(position)) - 1; }

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd, DWORD dwSize)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_hWndParent(AfxGetSafeHwnd(pParentWnd))
{
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_szFileTitle[0] = '\0';
    m_szFileName[0] = '\0';
    if (lpszFileName)
        lstrcpynA(m_szFileName, lpszFileName, _MAX_PATH);

    // The short record unless the caller asks for more (the dialog with the
    // places bar passes the full size).
    m_ofn.lStructSize = dwSize != 0 && dwSize <= sizeof m_ofn ? dwSize : AFX_OPENFILENAME_SIZE_400;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = lpszDefExt ? m_strDefExt.GetString() : nullptr;
    // The hook page carries the notifications to the wrapper.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);

    if (lpszFilter) {
        // Pairs separated by '|' become the system's NUL-separated list.
        m_strFilter = lpszFilter;
        m_strFilter.Replace('|', '\0');
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog()
{
    // The system owns the dialog's windows.
    Detach();
}

INT_PTR CFileDialog::DoModal()
{
    if (!m_ofn.hwndOwner)
        m_ofn.hwndOwner = m_hWndParent ? m_hWndParent : AfxGetSafeHwnd(AfxGetMainWnd());
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && !m_ofn.hInstance)
        m_ofn.hInstance = AfxGetResourceHandle();

    if (FileDialogHook())
        return FileDialogHook()(m_ofn, m_bOpenFileDialog) == IDOK ? IDOK : IDCANCEL;

    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    Detach();
    m_pOFN = nullptr;
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::QueryDialog(UINT message) const
{
    char szText[MAX_PATH];
    const LRESULT n = ::SendMessageA(::GetParent(m_hWnd), message, MAX_PATH, reinterpret_cast<LPARAM>(szText));
    if (n <= 0 || n > MAX_PATH)
        return CString();
    szText[MAX_PATH - 1] = '\0';
    return CString(szText);
}

CString CFileDialog::GetPathName() const
{
    if (m_hWnd)
        return QueryDialog(CDM_GETFILEPATH);
    if (!m_ofn.lpstrFile || m_ofn.nMaxFile == 0)
        return CString();
    // The first string of the buffer, never read past its end.
    const size_t nMax = m_ofn.nMaxFile;
    const size_t nLength = strnlen(m_ofn.lpstrFile, nMax);
    return CString(m_ofn.lpstrFile, static_cast<int>(nLength));
}

CString CFileDialog::GetFileName() const { return NameOf(GetPathName()); }

CString CFileDialog::GetFileExt() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Mid(nDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

CString CFileDialog::GetFolderPath() const { return m_hWnd ? QueryDialog(CDM_GETFOLDERPATH) : CString(); }

POSITION CFileDialog::GetStartPosition() const
{
    if (!m_ofn.lpstrFile || m_ofn.nMaxFile == 0 || m_ofn.lpstrFile[0] == '\0')
        return nullptr;
    return OffsetToPosition(0);
}

CString CFileDialog::GetNextPathName(POSITION& rPosition) const
{
    const char* pszBuffer = m_ofn.lpstrFile;
    const size_t nMax = m_ofn.nMaxFile;
    size_t nOffset = rPosition ? PositionToOffset(rPosition) : nMax;
    rPosition = nullptr;
    if (!pszBuffer || nOffset >= nMax)
        return CString();

    // The buffer holds one full path, or (with OFN_ALLOWMULTISELECT) the
    // folder and then each file name, every string ending in NUL and the
    // list in an empty string.
    const size_t nFirst = strnlen(pszBuffer, nMax);
    const bool bSeveral = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && nFirst + 1 < nMax && pszBuffer[nFirst + 1] != '\0';
    if (!bSeveral)
        return nOffset == 0 ? CString(pszBuffer, static_cast<int>(nFirst)) : CString();

    if (nOffset == 0)
        nOffset = nFirst + 1; // the first name after the folder
    const size_t nName = strnlen(pszBuffer + nOffset, nMax - nOffset);
    CString strPath(pszBuffer, static_cast<int>(nFirst));
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    strPath += CString(pszBuffer + nOffset, static_cast<int>(nName));

    const size_t nNext = nOffset + nName + 1;
    if (nNext < nMax && pszBuffer[nNext] != '\0')
        rPosition = OffsetToPosition(nNext);
    return strPath;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // From here on the page's messages run through the wrapper's procedure
    // before they reach the system's, which calls this hook again: nothing
    // more to do here.
    if (message == WM_INITDIALOG) {
        auto* pOfn = reinterpret_cast<OPENFILENAMEA*>(lParam);
        auto* pDialog = reinterpret_cast<CFileDialog*>(pOfn->lCustData);
        pDialog->m_pOFN = pOfn;
        pDialog->SubclassWindow(hWnd);
        return TRUE;
    }
    return 0;
}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNotify = reinterpret_cast<OFNOTIFYA*>(lParam);
    // The system reads the answer of a dialog's notification from the page.
    const auto answer = [&](LRESULT lResult) {
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
        *pResult = lResult;
        return TRUE;
    };
    // The dialog's codes count down from CDN_FIRST.
    if (pNotify->hdr.code > CDN_FIRST || pNotify->hdr.code < CDN_LAST)
        return CWnd::OnNotify(wParam, lParam, pResult);
    if (pNotify->lpOFN)
        m_pOFN = pNotify->lpOFN;
    switch (pNotify->hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        return answer(0);
    case CDN_SELCHANGE:
        OnFileNameChange();
        return answer(0);
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        return answer(0);
    case CDN_TYPECHANGE:
        OnTypeChange();
        return answer(0);
    case CDN_SHAREVIOLATION:
        return answer(OnShareViolation(pNotify->pszFile));
    case CDN_FILEOK:
        return answer(OnFileNameOK() ? 1 : 0);
    default:
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
}

AfxFileDialogHook AfxSetFileDialogHook(AfxFileDialogHook hook)
{
    AfxFileDialogHook previous = std::move(FileDialogHook());
    FileDialogHook() = std::move(hook);
    return previous;
}

CFileDialogRecorder::CFileDialogRecorder()
{
    m_previous = AfxSetFileDialogHook(
        [this](OPENFILENAMEA& ofn, BOOL bOpenFileDialog) { return Respond(ofn, bOpenFileDialog); });
}

CFileDialogRecorder::~CFileDialogRecorder() { AfxSetFileDialogHook(std::move(m_previous)); }

INT_PTR CFileDialogRecorder::Respond(OPENFILENAMEA& ofn, BOOL bOpenFileDialog)
{
    Dialog dialog{bOpenFileDialog, ofn.lStructSize, ofn.Flags,        ofn.lpstrTitle,
                  CString(),       ofn.lpstrDefExt, ofn.nFilterIndex, {}};
    if (ofn.lpstrFile && ofn.nMaxFile)
        dialog.strInitialFile = CString(ofn.lpstrFile, static_cast<int>(strnlen(ofn.lpstrFile, ofn.nMaxFile)));
    for (LPCSTR p = ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1)
        dialog.filter.push_back(p);
    m_dialogs.push_back(dialog);

    if (m_answers.empty())
        return IDCANCEL;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    if (answer.nResult != IDOK)
        return IDCANCEL;
    // The choice, its terminator and the empty string that ends a list.
    const size_t nLength = static_cast<size_t>(answer.strChoice.GetLength());
    if (!ofn.lpstrFile || nLength + 2 > ofn.nMaxFile)
        return IDCANCEL;
    std::memcpy(ofn.lpstrFile, answer.strChoice.GetString(), nLength);
    ofn.lpstrFile[nLength] = '\0';
    ofn.lpstrFile[nLength + 1] = '\0';
    if (answer.nFilterIndex != 0)
        ofn.nFilterIndex = answer.nFilterIndex;
    return IDOK;
}

/*
 * Wraps a Win32 file handle in synchronous calls. Open turns the flag bits into CreateFileA
 * arguments and reports failure through its result and an optional CFileException, while the
 * operations on an open file throw instead. They share the handle, which Open or the handle
 * constructor must set first, the full name that goes into the exceptions, and a flag telling
 * whether the object owns the handle. Closing resets handle and flag together, so no handle is
 * closed twice.
 */
#include "framework/File.h"
#include "framework/FileException.h"
#include "framework/NotSupportedException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// The handle stays the caller's: neither the destructor nor a later Open closes it, though an
// explicit Close or Abort does.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    // Open fills this local, and its fields are passed on to the exception that is thrown. A
    // failed Open leaves no handle behind, which matters because the destructor does not run when
    // a constructor throws.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, since Close can throw and a destructor must not.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening drops the previous file even if the new open then fails.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;

    // The file keeps its full path, for messages and GetFilePath.
    char fullPath[MAX_PATH];
    LPSTR filePart = nullptr;
    const DWORD n = lpszFileName ? GetFullPathNameA(lpszFileName, MAX_PATH, fullPath, &filePart) : 0;
    // A path that cannot be resolved or does not fit MAX_PATH leaves the name as the caller gave
    // it.
    m_strFileName = (n > 0 && n < MAX_PATH) ? fullPath : lpszFileName;

    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        if (pError) {
            pError->m_cause = CFileException::accessDenied;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    DWORD share = 0;
    // The flags say what others are denied, Windows wants what they are allowed: denying write
    // becomes FILE_SHARE_READ.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break; // compatibility and exclusive
    }
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    DWORD creation = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate: OPEN_ALWAYS keeps an existing file's
    // contents, CREATE_ALWAYS empties it.
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    HANDLE h = lpszFileName ? CreateFileA(lpszFileName, access, share, &sa, creation, FILE_ATTRIBUTE_NORMAL, nullptr)
                            : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) {
        const LONG err = lpszFileName ? static_cast<LONG>(GetLastError()) : ERROR_INVALID_NAME;
        if (pError) {
            pError->m_lOsError = err;
            pError->m_cause =
                err == NO_ERROR ? CFileException::genericException : CFileException::OsErrorToException(err);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

DWORD CFile::GetPosition() const
{
    // 0xFFFFFFFF can be a real position as well as the failure value, so the error is cleared
    // first and decides between them.
    SetLastError(NO_ERROR);
    const DWORD pos = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return pos;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    const DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    SetLastError(NO_ERROR);
    const DWORD pos = SetFilePointer(m_hFile, lOff, nullptr, method);
    if (pos == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<LONG>(pos);
}

DWORD CFile::GetLength() const
{
    SetLastError(NO_ERROR);
    const DWORD len = GetFileSize(m_hFile, nullptr);
    if (len == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return len;
}

void CFile::SetLength(DWORD dwNewLen)
{
    // SetEndOfFile cuts or extends at the current position, so the position is left at the new
    // end.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // May be less than nCount; 0 means the end of the file.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // A short write that Windows reports as success counts as a full disk; there is no system
    // error to pass, hence -1.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL ok = TRUE;
    DWORD err = NO_ERROR;
    if (m_hFile != hFileNull) {
        ok = CloseHandle(m_hFile);
        err = GetLastError();
    }
    // Reset before throwing, so that the destructor does not close the handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (!ok)
        CFileException::ThrowOsError(static_cast<LONG>(err), m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    std::memset(&rStatus, 0, sizeof rStatus);
    // The name is filled in even when FALSE is returned.
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_ctime = info.ftCreationTime;
    rStatus.m_mtime = info.ftLastWriteTime;
    rStatus.m_atime = info.ftLastAccessTime;
    rStatus.m_size = info.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(info.dwFileAttributes & 0x3F);
    return TRUE;
}

CString CFile::GetFileName() const
{
    const int slash = m_strFileName.ReverseFind('\\');
    const int other = m_strFileName.ReverseFind('/');
    // The later separator wins: in C:\a/b.txt they are at 2 and 4, leaving b.txt. With neither,
    // both are -1 and the whole name is returned.
    const int cut = slash > other ? slash : other;
    return cut >= 0 ? m_strFileName.Mid(cut + 1) : m_strFileName;
}

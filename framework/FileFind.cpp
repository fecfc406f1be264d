/*
 * Walks the matches of a pattern through a Windows search handle, staying one entry ahead of the
 * caller. FindFile reads the first match into m_next; FindNextFile moves it to m_found and reads
 * another, which is how it knows whether more follow. The accessors for the current file depend on
 * m_bFound, so they give empty, zero or FALSE results until FindNextFile has run.
 */
#include "framework/FileFind.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hContext(INVALID_HANDLE_VALUE), m_bFound(FALSE), m_bNext(FALSE)
{
    std::memset(&m_found, 0, sizeof m_found);
    std::memset(&m_next, 0, sizeof m_next);
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    // Resetting the handle after closing it makes repeated calls harmless, as when the destructor
    // follows an explicit Close.
    if (m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_bFound = FALSE;
    m_bNext = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    // Releases the handle of an earlier search, so one object can run several in turn.
    Close();
    if (!pstrName || !*pstrName)
        pstrName = "*.*";
    m_hContext = ::FindFirstFileA(pstrName, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bNext = TRUE;

    // The folder of the pattern, in full, without the last separator
    // (kept for a drive's root: "C:\").
    char szFull[MAX_PATH];
    LPSTR lpszFilePart = nullptr;
    // On success n excludes the terminator; a value of MAX_PATH or more is the size needed, and
    // szFull is then unusable.
    const DWORD n = ::GetFullPathNameA(pstrName, MAX_PATH, szFull, &lpszFilePart);
    CString strFull = n > 0 && n < MAX_PATH ? CString(szFull) : CString(pstrName);
    const int nCut = std::max(strFull.ReverseFind('\\'), strFull.ReverseFind('/'));
    // "C:\dir\*.lvd" cuts at 6 and gives "C:\dir"; "C:\*.lvd" cuts at 2, right after the colon,
    // and keeps "C:\".
    if (nCut >= 0)
        m_strRoot = strFull.Left(nCut > 0 && strFull[nCut - 1] == ':' ? nCut + 1 : nCut);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_bNext)
        return FALSE;
    // The copy must come before the system call, which overwrites m_next. With two matches the
    // calls return TRUE, then FALSE, and each leaves a valid current file.
    m_found = m_next;
    m_bFound = TRUE;
    m_bNext = ::FindNextFileA(m_hContext, &m_next);
    return m_bNext;
}

CString CFileFind::GetFileName() const { return m_bFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    if (!m_bFound)
        return CString();
    CString strPath = m_strRoot;
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] != '\\' && strPath[strPath.GetLength() - 1] != '/')
        strPath += '\\';
    return strPath + m_found.cFileName;
}

CString CFileFind::GetFileTitle() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    // A name that starts with its only dot has no extension to take off.
    return nDot > 0 ? strName.Left(nDot) : strName;
}

ULONGLONG CFileFind::GetLength() const
{
    if (!m_bFound)
        return 0;
    // Widening comes before the shift, since a 32-bit value can't be shifted by 32; high 1 and low
    // 5 give 4294967301.
    return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

// The member pointer selects which of the three times to copy; on FALSE the caller's value stays
// untouched.
BOOL CFileFind::GetTime(const FILETIME WIN32_FIND_DATAA::*pTime, FILETIME* pTimeStamp) const
{
    if (!m_bFound || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_found.*pTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    return GetTime(&WIN32_FIND_DATAA::ftCreationTime, pTimeStamp);
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    return GetTime(&WIN32_FIND_DATAA::ftLastWriteTime, pTimeStamp);
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    return GetTime(&WIN32_FIND_DATAA::ftLastAccessTime, pTimeStamp);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const { return m_bFound && (m_found.dwFileAttributes & dwMask) != 0; }

BOOL CFileFind::IsDots() const
{
    if (!m_bFound || !IsDirectory())
        return FALSE;
    // Compares whole names, so a folder called ".git" is not mistaken for a dot entry.
    const char* p = m_found.cFileName;
    return (p[0] == '.' && p[1] == '\0') || (p[0] == '.' && p[1] == '.' && p[2] == '\0');
}

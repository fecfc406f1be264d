// CFileInfo: what the property pages show about one file (its name, folder,
// size and times), and the system's folder browser with a root, a folder
// selected at the start and a title.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/FileFind.h"
#include "framework/String.h"

class CWnd;

class CFileInfo {
public:
    explicit CFileInfo(LPCSTR lpszPath);
    CFileInfo(const CFileInfo&) = delete;
    CFileInfo& operator=(const CFileInfo&) = delete;

    // Finds the file; the size and time texts read what it found, so ask
    // them only after this answered TRUE.
    BOOL Exists();

    // The parts of the path, whether the file exists or not.
    CString GetFileName() const; // name and extension
    CString GetLocation() const; // drive and folder, with the trailing backslash
    CString GetTitle() const;    // name without extension

    // "1205.63 KB (1,234,567 bytes)"
    CString GetSizeText() const;
    // Local time in the long format; "(unavailable)" when the file system
    // keeps no such time.
    CString GetModifiedText() const;
    CString GetCreatedText() const;
    CString GetAccessedText() const;

    // Runs the folder browser (owner may be null); TRUE when a folder of the
    // file system was chosen, then in m_strChosenFolder.
    BOOL BrowseForFolder(CWnd* pOwner, UINT nExtraFlags = 0);

    // The size text of a length, for any length.
    static CString FormatSize(ULONGLONG nLength);

    int m_nImageIndex = 0;
    CString m_strChosenFolder;
    CString m_strRootFolder;    // empty: the whole desktop
    CString m_strInitialFolder; // empty: no selection at the start
    CString m_strTitle;         // empty: "Open"

private:
    CString TimeText(BOOL (CFileFind::*pGetTime)(FILETIME*) const) const;

    std::unique_ptr<CFileFind> m_pFinder;
    CString m_strPath;
    char m_szDrive[_MAX_DRIVE];
    char m_szDir[_MAX_DIR];
    char m_szName[_MAX_FNAME];
    char m_szExt[_MAX_EXT];
};

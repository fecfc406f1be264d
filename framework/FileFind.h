// CFileFind: the files of a folder that match a pattern, one at a time.
// FindFile starts the search; each FindNextFile moves to the next file and
// answers whether another one follows, so that the loop
//   BOOL bMore = finder.FindFile("dir\\*.lvd");
//   while (bMore) { bMore = finder.FindNextFile(); ... finder.GetFilePath() ... }
// sees every file once. The search handle closes with Close or the object.
#pragma once

#include <windows.h>

#include "framework/Object.h"
#include "framework/String.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search for the pattern (all files, "*.*", when null); FALSE
    // when nothing matches.
    virtual BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next file; FALSE when that file is the last one.
    virtual BOOL FindNextFile();
    void Close();

    // The current file: its name, its full path (the folder searched, then
    // the name) and its name without the extension. Empty before the first
    // FindNextFile.
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    // The folder searched, as a full path.
    virtual CString GetRoot() const { return m_strRoot; }

    ULONGLONG GetLength() const;
    BOOL GetCreationTime(FILETIME* pTimeStamp) const;
    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;

    // Whether the current file has any of the attribute bits of dwMask.
    virtual BOOL MatchesMask(DWORD dwMask) const;
    // "." and "..": the folder itself and its parent.
    virtual BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    BOOL GetTime(const FILETIME WIN32_FIND_DATAA::*pTime, FILETIME* pTimeStamp) const;

    HANDLE m_hContext;
    WIN32_FIND_DATAA m_found; // the current file
    WIN32_FIND_DATAA m_next;  // the one read ahead
    BOOL m_bFound;
    BOOL m_bNext;
    CString m_strRoot;
};

// CRecentFileList: the files opened last, most recent first, kept in the
// application's profile and shown as numbered items of the File menu.
#pragma once

#include <windows.h>
#include <vector>
#include "framework/String.h"

class CCmdUI;

// The longest name the menu shows for a file before its folders are cut.
#define AFX_ABBREV_FILENAME_LEN 30

// The command ids of the list's menu items run from ID_FILE_MRU_FILE1 for
// this many entries.
#define AFX_MRU_MAX_COUNT 16

class CRecentFileList {
public:
    // nStart: the number the first menu item shows, less one; entries are
    // stored under lpszSection as lpszEntryFormat of 1, 2 ... The list holds
    // at most AFX_MRU_MAX_COUNT entries, one per command id.
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    int GetSize() const { return m_nSize; }
    // The entry at nIndex; empty where the list has no file yet.
    const CString& operator[](int nIndex) const { return m_arrNames.at(static_cast<size_t>(nIndex)); }

    // Puts the file (as a full path) at the top; the same file further down
    // (compared without regard to case) moves up, else the last one drops.
    virtual void Add(LPCSTR lpszPathName);
    virtual void Remove(int nIndex);

    // The name the menu shows for the entry: the file name alone when it lies
    // in lpszCurDir (of nCurDir characters), else the path shortened to the
    // list's display length. FALSE for an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;

    // Replaces the menu item of pCmdUI (the first entry's command) with one
    // numbered item per entry and moves pCmdUI past them; with no entry, the
    // item is the menu's own text again, disabled.
    virtual void UpdateMenu(CCmdUI* pCmdUI);

    // The entries from the application's profile, and back.
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    std::vector<CString> m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    // The menu item's own text, shown again when the list is empty.
    CString m_strOriginal;
};

// Shortens a path to at most cchMax characters by putting "..." in place of
// the folders after its root, dropping them from the left: C:\A\B\file.txt
// becomes C:\...\B\file.txt. When even C:\...\file.txt does not fit, the file
// name alone is left if it fits or bAtLeastName asks for it, else nothing.
void AfxAbbreviateName(CString& strPath, int cchMax, BOOL bAtLeastName);

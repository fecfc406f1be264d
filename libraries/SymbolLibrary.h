// CSymbolLibrary: a symbol library (.lvl file) in memory: its items in
// display order, where each item's record lies in the file, and the header
// item that carries the library's own icon. It is the only reader and writer
// of the file.
//
// The file (little-endian): "LVL\0", the version (0x20001, 0x20002 or
// 0x20003; always written as 0x20003), the library flags (absent in
// 0x20001), the directory position. The directory, written last: n, then n
// record positions (the items, then the header item). A record holds the
// positions of an item's parts (CLibraryItem).
//
// Saving is quick (the parts that changed, new records and a new directory
// are appended, and the header is rewritten last, so that until then the old
// directory stays valid) or full (the whole library goes to a new file that
// then replaces the old one). A failed save of either kind leaves the old
// file readable.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "framework/Object.h"
#include "framework/String.h"
#include "libraries/LibraryItem.h"

class CArchive;
class CFile;

class CSymbolLibrary : public CObject {
    DECLARE_DYNCREATE(CSymbolLibrary)
public:
    enum { kVersion1 = 0x20001, kVersion2 = 0x20002, kVersion3 = 0x20003 };

    CSymbolLibrary();
    ~CSymbolLibrary() override;
    CSymbolLibrary(const CSymbolLibrary&) = delete;
    CSymbolLibrary& operator=(const CSymbolLibrary&) = delete;

    // Reads or writes the whole file through an archive opened on it.
    void Serialize(CArchive& ar) override;

    // 0, or -1 when the file cannot be opened (nothing said) or is damaged
    // (said in the exception's message box).
    int LoadFile(LPCSTR lpszPath);
    // 0, or -1 without a path or when the file cannot be created; write
    // errors throw the framework's exceptions, and the old file stays.
    int SaveFile(int nLimit);

    // Asks for a picture or icon file and gives it to the item at the index
    // as its icon: 1 when an icon was set, 0 otherwise (the caller saves).
    int LoadItemIcon(int nIndex, int nSize);
    // The same for a chosen file: a .bmp picture (known by its first two
    // bytes), else the file's first icon.
    int LoadItemIconFromFile(int nIndex, int nSize, LPCSTR lpszPath);
    // The file's first icon, null when it has none; the caller destroys it.
    static HICON ExtractFileIcon(LPCSTR lpszPath);

    void CopyFrom(const CSymbolLibrary& source);
    void DeleteAllItems();
    void InsertItem(int nIndex, CLibraryItem* pItem);
    void MoveItem(int nTo, int nFrom);
    void RemoveItem(int nIndex);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CLibraryItem* GetItem(int i) const { return m_items[i].get(); }
    DWORD GetRecordPosition(int i) const { return m_records[i]; }
    CLibraryItem* GetHeaderItem() const { return m_pHeader.get(); }
    DWORD GetHeaderRecordPosition() const { return m_dwHeaderRecord; }

    const CString& GetPath() const { return m_strPath; }
    void SetPath(LPCSTR lpszPath) { m_strPath = lpszPath; }
    const CString& GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName) { m_strName = lpszName; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    int GetQuickSaveCount() const { return m_nQuickSaves; }

    // A new icon made from the header item's pictures (the caller destroys
    // it), or null.
    HICON CreateTabIcon() const;

    // The display name of a path: its file title without the last extension.
    static CString NameFromPath(LPCSTR lpszPath);

protected:
    // The file objects a save writes through, and the final replacement of
    // the old file by the new one: seams for tests that fail them.
    virtual std::unique_ptr<CFile> OpenSaveFile(LPCSTR lpszPath, UINT nOpenFlags);
    virtual BOOL ReplaceFile(LPCSTR lpszNew, LPCSTR lpszOld);

private:
    void ReadLibrary(CFile* pFile);
    // Appends the changed parts, the records and a directory; answers the
    // directory position. Record positions are committed by the caller.
    DWORD WriteBody(CFile* pFile, std::vector<DWORD>& records, DWORD& dwHeaderRecord);
    void WriteHeader(CFile* pFile, DWORD dwDirectory);
    void ResetAllOffsets();
    BOOL FullSave();
    // Where a full save writes the file before it replaces the library.
    CString FullSavePath() const;
    void QuickSave(CFile* pFile, DWORD dwOldLength);

    std::vector<std::unique_ptr<CLibraryItem>> m_items;
    CString m_strPath;
    CString m_strName;
    BOOL m_bReadOnly = FALSE;
    std::vector<DWORD> m_records;
    int m_nQuickSaves = 0;
    std::unique_ptr<CLibraryItem> m_pHeader;
    DWORD m_dwHeaderRecord = 0;
    DWORD m_dwFlags = 0;
    // What this object last read or wrote: a quick save goes only onto the
    // very file it knows, never onto one another writer changed since.
    DWORD m_dwKnownLength = 0;
    DWORD m_dwKnownDirectory = 0;
    BOOL m_bFullSaveNeeded = FALSE;
};

// The lines of a text as one 32-bit entry each: the start of the line in
// the low word and its length in bytes in the high word. Filled by the text
// component's line breaking and thrown away after the call that needed it.
#pragma once

#include <vector>

#include <windows.h>

#include "framework/String.h"

class CTextLineTable {
public:
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    void RemoveAll() { m_entries.clear(); }

    // 0 for an entry that does not exist.
    int GetLineStart(int nIndex) const { return LOWORD(Entry(nIndex)); }
    int GetLineLength(int nIndex) const { return HIWORD(Entry(nIndex)); }
    // Each replaces one half and keeps the other, growing the table to
    // nIndex + 1 entries when needed; a negative index is ignored.
    void SetLineStart(int nIndex, int nStart);
    void SetLineLength(int nIndex, int nLength);
    // The part of strText that entry nIndex names, clipped to the text.
    CString GetLineText(const CString& strText, int nIndex) const;

private:
    DWORD Entry(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetCount() ? m_entries[static_cast<size_t>(nIndex)] : 0;
    }
    DWORD* EntryForWrite(int nIndex);

    std::vector<DWORD> m_entries;
};

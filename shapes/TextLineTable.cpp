/*
 * Packs a line's start and length into one DWORD; each setter rewrites its own half, so the two
 * may be set in either order.
 */
#include "shapes/TextLineTable.h"

DWORD* CTextLineTable::EntryForWrite(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    // Skipped entries become 0: writing entry 2 of an empty table leaves 0 and 1 as empty lines.
    if (nIndex >= GetCount())
        m_entries.resize(static_cast<size_t>(nIndex) + 1, 0);
    return &m_entries[static_cast<size_t>(nIndex)];
}

void CTextLineTable::SetLineStart(int nIndex, int nStart)
{
    if (DWORD* pEntry = EntryForWrite(nIndex))
        *pEntry = MAKELONG(static_cast<WORD>(nStart), HIWORD(*pEntry));
}

void CTextLineTable::SetLineLength(int nIndex, int nLength)
{
    if (DWORD* pEntry = EntryForWrite(nIndex))
        *pEntry = MAKELONG(LOWORD(*pEntry), static_cast<WORD>(nLength));
}

CString CTextLineTable::GetLineText(const CString& strText, int nIndex) const
{
    return strText.Mid(GetLineStart(nIndex), GetLineLength(nIndex));
}

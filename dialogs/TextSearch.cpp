/*
 * Finds a byte string in multi-byte text and builds replacement on repeated searches. Both work in
 * byte offsets into the caller's text, which upper-casing a copy in place keeps valid.
 */
#include "dialogs/TextSearch.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

std::string UpperCopy(const CString& str)
{
    std::string copy(static_cast<LPCSTR>(str), static_cast<size_t>(str.GetLength()));
    if (!copy.empty())
        ::CharUpperBuffA(&copy[0], static_cast<DWORD>(copy.size()));
    return copy;
}

// OR with 0x20 folds ASCII capitals to small letters: 'A' (0x41) becomes 0x61.
bool IsWordByte(unsigned char c) { return c > 127 || c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

} // namespace

int FindTextMatch(const CString& strText, const CString& strWhat, int nStart, BOOL bMatchCase, BOOL bWholeWord)
{
    const int nLength = strText.GetLength();
    const int nWhat = strWhat.GetLength();
    // Rejecting an empty search string also keeps ReplaceTextMatches from looping forever at one
    // offset.
    if (nWhat == 0 || nStart < 0 || nStart > nLength - nWhat)
        return -1;
    const std::string text = bMatchCase ? std::string(static_cast<LPCSTR>(strText), nLength) : UpperCopy(strText);
    const std::string what = bMatchCase ? std::string(static_cast<LPCSTR>(strWhat), nWhat) : UpperCopy(strWhat);
    // Walk by characters: a match never starts on the trail byte of a
    // double-byte character.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    // The walk starts at 0, not nStart, because lead and trail bytes can be told apart only by
    // stepping from the beginning.
    for (int i = 0; i + nWhat <= nLength;) {
        if (i >= nStart && std::memcmp(p + i, what.data(), static_cast<size_t>(nWhat)) == 0) {
            const bool bBefore = i > 0 && IsWordByte(p[i - 1]);
            const bool bAfter = i + nWhat < nLength && IsWordByte(p[i + nWhat]);
            if (!bWholeWord || (!bBefore && !bAfter))
                return i;
        }
        i += ::IsDBCSLeadByte(p[i]) && i + 1 < nLength ? 2 : 1;
    }
    return -1;
}

int ReplaceTextMatches(CString& strText, const CString& strWhat, const CString& strWith, BOOL bMatchCase,
                       BOOL bWholeWord)
{
    int nCount = 0;
    CString strResult;
    int nFrom = 0;
    // Searching the unmodified strText means inserted text is never matched again. Replacing "aa"
    // by "b" in "aaa" matches at 0, resumes at 2 and gives "ba", count 1.
    for (int nAt = FindTextMatch(strText, strWhat, 0, bMatchCase, bWholeWord); nAt >= 0;
         nAt = FindTextMatch(strText, strWhat, nFrom, bMatchCase, bWholeWord)) {
        strResult += strText.Mid(nFrom, nAt - nFrom);
        strResult += strWith;
        nFrom = nAt + strWhat.GetLength();
        ++nCount;
    }
    if (nCount > 0) {
        strResult += strText.Mid(nFrom);
        strText = strResult;
    }
    return nCount;
}

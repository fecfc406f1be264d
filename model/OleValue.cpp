/*
 * Converts text between narrow strings and BSTRs in two passes: the first call asks for the
 * length, the second fills a buffer of that size. Lengths are passed explicitly, so the conversion
 * does not stop at an embedded null character.
 */
#include "model/OleValue.h"

#include <cstring>
#include <vector>

BSTR AllocThreadBstr(LPCSTR psz, int nLength)
{
    if (!psz)
        return nullptr;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(psz));
    // MultiByteToWideChar fails on a length of 0, so empty text gets its own non-null, empty BSTR.
    if (nLength == 0)
        return SysAllocStringLen(nullptr, 0);
    const int nWide = MultiByteToWideChar(CP_THREAD_ACP, 0, psz, nLength, nullptr, 0);
    BSTR bstr = SysAllocStringLen(nullptr, static_cast<UINT>(nWide));
    if (bstr)
        MultiByteToWideChar(CP_THREAD_ACP, 0, psz, nLength, bstr, nWide);
    return bstr;
}

CString BstrToThreadString(BSTR bstr)
{
    const int nLength = static_cast<int>(SysStringLen(bstr));
    if (nLength == 0)
        return CString();
    const int nNarrow = WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nLength, nullptr, 0, nullptr, nullptr);
    std::vector<char> buffer(static_cast<size_t>(nNarrow > 0 ? nNarrow : 0));
    if (nNarrow > 0)
        WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nLength, buffer.data(), nNarrow, nullptr, nullptr);
    return CString(buffer.data(), nNarrow);
}

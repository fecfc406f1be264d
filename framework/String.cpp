/*
 * Implements an ANSI string over the std::string m_str, with lengths and indexes counted in bytes.
 * Left, Right and the Span calls all cut their piece through Mid, the formatting calls meet in
 * FormatV, and LoadString converts through the wide constructor. A buffer lent by GetBuffer has to
 * be closed with ReleaseBuffer before the length can be relied on again. AllocSysString hands its
 * caller a new BSTR to free.
 */
#include "framework/String.h"
#include "framework/Resource.h"

#include <mbstring.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

CString::CString(LPCWSTR pwsz)
{
    if (!pwsz || !*pwsz)
        return;
    const int n = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        // n counts the terminator, so the buffer first has room for it and then drops it: "abc"
        // gives n = 4 and a length of 3.
        m_str.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, pwsz, -1, &m_str[0], n, nullptr, nullptr);
        m_str.resize(static_cast<size_t>(n - 1));
    }
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Growing changes the length at once: after GetBuffer(260) on "abc", GetLength gives 260 until
    // ReleaseBuffer cuts it to the text written. A smaller request does not shrink the string.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means up to the first null; the call can shorten the string but not
    // lengthen it.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

int CString::Compare(LPCSTR psz) const
{
    return _mbscmp(reinterpret_cast<const unsigned char*>(m_str.c_str()),
                   reinterpret_cast<const unsigned char*>(psz ? psz : ""));
}

static unsigned FoldCase(unsigned char c)
{
    // CharLowerA takes an argument whose high part is zero as one character, not a pointer, and
    // returns the folded character the same way.
    return static_cast<unsigned>(
               reinterpret_cast<UINT_PTR>(CharLowerA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(c))))) &
           0xFF;
}

int CString::CompareNoCase(LPCSTR psz) const
{
    // Byte order as Compare, with single-byte characters folded to lower case
    // by the ANSI code page (the C run-time's folding knows only ASCII) and the
    // two bytes of a double-byte character compared as they are.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;;) {
        if (IsDBCSLeadByte(*a) || IsDBCSLeadByte(*b)) {
            if (*a != *b)
                return *a < *b ? -1 : 1;
            if (!*++a || !*++b)
                return *a == *b ? 0 : (*a < *b ? -1 : 1);
            if (*a != *b)
                return *a < *b ? -1 : 1;
        } else {
            const unsigned fa = FoldCase(*a), fb = FoldCase(*b);
            if (fa != fb)
                return fa < fb ? -1 : 1;
            if (!*a)
                return 0;
        }
        ++a;
        ++b;
    }
}

int CString::Collate(LPCSTR psz) const
{
    // CompareStringA returns 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL (2) gives
    // -1, 0 or 1.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, m_str.c_str(), -1, psz ? psz : "", -1) - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR psz) const
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_str.c_str(), -1, psz ? psz : "", -1) - CSTR_EQUAL;
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - std::max(nFirst, 0)); }

CString CString::Mid(int nFirst, int nCount) const
{
    // A negative start becomes 0 without shortening the count, so Mid(-2, 3) on "hello" gives
    // "hel". The count is then cut to what follows nFirst.
    nFirst = std::max(nFirst, 0);
    nCount = std::max(nCount, 0);
    if (nFirst >= GetLength())
        return CString();
    nCount = std::min(nCount, GetLength() - nFirst);
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    nCount = std::min(std::max(nCount, 0), GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(std::strspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(std::strcspn(m_str.c_str(), pszCharSet ? pszCharSet : "")));
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const size_t i = m_str.find(ch, static_cast<size_t>(nStart));
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    // Unlike in the search for a char, nStart may equal the length, where an empty pszSub is still
    // found.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const size_t i = m_str.find(pszSub, static_cast<size_t>(nStart));
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::ReverseFind(char ch) const
{
    const size_t i = m_str.rfind(ch);
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    const size_t i = m_str.find_first_of(pszCharSet ? pszCharSet : "");
    return i == std::string::npos ? -1 : static_cast<int>(i);
}

void CString::MakeUpper()
{
    if (!m_str.empty())
        CharUpperBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
}

void CString::MakeLower()
{
    if (!m_str.empty())
        CharLowerBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
}

void CString::MakeReverse() { std::reverse(m_str.begin(), m_str.end()); }

// A fixed set, the space and codes 9 to 13, that does not depend on the locale.
static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    const char set[2] = {chTarget, 0};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCSTR pszTargets)
{
    // npos means the set covers the whole string, which then goes; an empty or null set removes
    // nothing.
    const size_t i = m_str.find_first_not_of(pszTargets ? pszTargets : "");
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    const char set[2] = {chTarget, 0};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCSTR pszTargets)
{
    const size_t i = m_str.find_last_not_of(pszTargets ? pszTargets : "");
    // i is the last character to keep: trimming x from "abcxx" finds 2 and leaves 3 characters.
    m_str.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    // Copies, because either pointer may lead into m_str, which the loop changes.
    const std::string from(pszOld), to(pszNew ? pszNew : "");
    int n = 0;
    // The search goes on after the inserted text, so replacing "a" with "aa" comes to an end:
    // "aba" becomes "aabaa", with 2 replacements.
    for (size_t i = m_str.find(from); i != std::string::npos; i = m_str.find(from, i + to.size())) {
        m_str.replace(i, from.size(), to);
        ++n;
    }
    return n;
}

int CString::Remove(char ch)
{
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch)
{
    const char s[2] = {ch, 0};
    return Insert(nIndex, s);
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    // An index below 0 inserts at the start, one past the end appends.
    nIndex = std::min(std::max(nIndex, 0), GetLength());
    m_str.insert(static_cast<size_t>(nIndex), psz ? psz : "");
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::max(nIndex, 0);
    if (nCount > 0 && nIndex < GetLength())
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(std::min(nCount, GetLength() - nIndex)));
    return GetLength();
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n <= 0) {
        m_str.clear();
        return;
    }
    // The text is built outside m_str, so an argument may point into this string's own text.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), pszFormat, args);
    m_str.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(LPCSTR pszFormat, ...)
{
    CString more;
    va_list args;
    va_start(args, pszFormat);
    more.FormatV(pszFormat, args);
    va_end(args);
    *this += more;
}

// String resources come in blocks of 16 numbered from 1, so id 100 is looked up in block 6 + 1 =
// 7. Failure empties the string.
BOOL CString::LoadString(UINT nID)
{
    // The string table keeps each text as a counted wide string; reading the
    // length first lets texts of any size load whole.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING);
    // With a size of 0 LoadStringW stores a pointer to the resource text itself, which is counted
    // and not terminated; hence the copy of exactly n characters below.
    const WCHAR* pw = nullptr;
    const int n = LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&pw), 0);
    if (n <= 0 || !pw) {
        m_str.clear();
        return FALSE;
    }
    const std::wstring w(pw, static_cast<size_t>(n));
    *this = CString(w.c_str());
    return TRUE;
}

BSTR CString::AllocSysString() const
{
    // The explicit length carries embedded nulls over and keeps the terminator out of n;
    // SysAllocStringLen adds its own.
    const int n = MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (b && n > 0)
        MultiByteToWideChar(CP_ACP, 0, m_str.data(), GetLength(), b, n);
    return b;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    BSTR b = AllocSysString();
    if (pbstr) {
        SysFreeString(*pbstr);
        *pbstr = b;
    }
    // This is the same BSTR that *pbstr now holds, not a second copy, so it must be freed only
    // once.
    return b;
}

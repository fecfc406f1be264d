/*
 * Reads a module's version resource into members that stay valid after the resource memory is
 * gone. ReadFileVersion loads the block from a file and passes it to ReadFromBlock, which looks up
 * the fixed part, then the translation, then the strings, whose path depends on that translation.
 * Both start with Reset, so a failed read leaves empty fields and not those of an earlier file.
 */
#include "app/FileVersionInfo.h"

#include <cstdio>
#include <vector>

#include "resources/resource.h"

namespace {
// Indexed by StringKey, so the order here must match the enum; a swapped pair would file strings
// under the wrong key.
const char* const kVersionKeys[CFileVersionInfo::StringKeyCount] = {
    "Comments",         "CompanyName",  "FileDescription", "FileVersion",    "InternalName",   "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "PrivateBuild", "ProductName", "ProductVersion", "SpecialBuild",
};
// US English, Windows Latin 1: the strings of a resource without a
// translation table are looked for there.
const DWORD kDefaultTranslation = 0x040904E4;
} // namespace

CFileVersionInfo::CFileVersionInfo() { Reset(); }

void CFileVersionInfo::Reset()
{
    m_fixed = VS_FIXEDFILEINFO{};
    m_dwTranslation = 0;
    m_strLanguageName.Empty();
    for (CString& str : m_strings)
        str.Empty();
    m_bValid = FALSE;
}

LPCSTR CFileVersionInfo::GetKeyName(StringKey nKey) { return kVersionKeys[nKey]; }

BOOL CFileVersionInfo::ReadFileVersion(LPCSTR lpszFileName)
{
    Reset();
    char szOwn[MAX_PATH];
    if (!lpszFileName) {
        const DWORD n = ::GetModuleFileNameA(nullptr, szOwn, MAX_PATH);
        // A result of MAX_PATH means the path was cut off, so it can't be used.
        if (n == 0 || n >= MAX_PATH)
            return FALSE;
        lpszFileName = szOwn;
    }
    DWORD dwHandle = 0;
    const DWORD dwSize = ::GetFileVersionInfoSizeA(lpszFileName, &dwHandle);
    if (dwSize == 0)
        return FALSE;
    std::vector<char> block(dwSize + 1, 0);
    if (!::GetFileVersionInfoA(lpszFileName, 0, dwSize, block.data()))
        return FALSE;
    return ReadFromBlock(block.data());
}

// VerQueryValueA returns pointers into pBlock; everything kept is copied, so the caller may free
// the block afterwards.
BOOL CFileVersionInfo::ReadFromBlock(const void* pBlock)
{
    Reset();
    if (!pBlock)
        return FALSE;
    void* pValue = nullptr;
    UINT nLength = 0;
    char szRoot[] = "\\";
    if (::VerQueryValueA(pBlock, szRoot, &pValue, &nLength) && pValue && nLength >= sizeof(VS_FIXEDFILEINFO))
        m_fixed = *static_cast<const VS_FIXEDFILEINFO*>(pValue);
    char szTranslation[] = "\\VarFileInfo\\Translation";
    if (::VerQueryValueA(pBlock, szTranslation, &pValue, &nLength) && pValue && nLength >= 4) {
        const WORD* pWords = static_cast<const WORD*>(pValue);
        // Only the first language and code page pair is used: 0x0409 and 0x04E4 give 0x040904E4,
        // and the strings are then sought under \StringFileInfo\040904E4\.
        m_dwTranslation = (static_cast<DWORD>(pWords[0]) << 16) | pWords[1];
        char szLanguage[512] = "";
        if (::VerLanguageNameA(pWords[0], szLanguage, sizeof(szLanguage)))
            m_strLanguageName = szLanguage;
    }
    char szPrefix[64];
    std::snprintf(szPrefix, sizeof(szPrefix), "\\StringFileInfo\\%08lX\\",
                  static_cast<unsigned long>(m_dwTranslation ? m_dwTranslation : kDefaultTranslation));
    for (int i = 0; i < StringKeyCount; ++i) {
        CString strPath;
        strPath.Format("%s%s", szPrefix, kVersionKeys[i]);
        // A string that isn't in the resource just stays empty. The length is bounded by nLength,
        // so a value without a terminator isn't read past its end.
        if (::VerQueryValueA(pBlock, const_cast<LPSTR>(static_cast<LPCSTR>(strPath)), &pValue, &nLength) && pValue &&
            nLength > 0)
            m_strings[i] = CString(static_cast<LPCSTR>(pValue), static_cast<int>(::strnlen(static_cast<LPCSTR>(pValue), nLength)));
    }
    m_bValid = TRUE;
    return TRUE;
}

CString GetProgramVersionText()
{
    CFileVersionInfo info;
    // The result can be ignored: after a failure both strings are empty and the format still
    // works.
    info.ReadFileVersion(nullptr);
    CString strFormat, strText;
    strFormat.LoadString(IDS_VERSION_FORMAT);
    strText.Format(strFormat, static_cast<LPCSTR>(info.GetProductVersion()),
                   static_cast<LPCSTR>(info.GetSpecialBuild()));
    return strText;
}

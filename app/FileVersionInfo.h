// CFileVersionInfo: the version resource of a module file (the program's own
// by default): its fixed part, its first translation and the twelve standard
// strings. The About box, the splash window and the crash report show the
// product version and the special build from it.
#pragma once

#include <windows.h>

#include "framework/Object.h"
#include "framework/String.h"

class CFileVersionInfo : public CObject {
public:
    // The string keys in the order of the members below.
    enum StringKey {
        Comments,
        CompanyName,
        FileDescription,
        FileVersion,
        InternalName,
        LegalCopyright,
        LegalTrademarks,
        OriginalFilename,
        PrivateBuild,
        ProductName,
        ProductVersion,
        SpecialBuild,
        StringKeyCount
    };

    CFileVersionInfo();

    // Reads the resource of the file (null: the program's own file). FALSE
    // when the file has no version resource; the fields are then empty.
    BOOL ReadFileVersion(LPCSTR lpszFileName = nullptr);
    // Reads a version resource already in memory (as GetFileVersionInfo
    // leaves it).
    BOOL ReadFromBlock(const void* pBlock);
    void Reset();

    BOOL IsValid() const { return m_bValid; }
    const VS_FIXEDFILEINFO& GetFixedInfo() const { return m_fixed; }
    // Language in the high word, code page in the low word; 0 without one.
    DWORD GetTranslation() const { return m_dwTranslation; }
    const CString& GetLanguageName() const { return m_strLanguageName; }
    const CString& GetString(StringKey nKey) const { return m_strings[nKey]; }
    const CString& GetProductVersion() const { return m_strings[ProductVersion]; }
    const CString& GetSpecialBuild() const { return m_strings[SpecialBuild]; }

    // The key's name as the resource spells it.
    static LPCSTR GetKeyName(StringKey nKey);

private:
    VS_FIXEDFILEINFO m_fixed;
    DWORD m_dwTranslation;
    CString m_strLanguageName;
    CString m_strings[StringKeyCount];
    BOOL m_bValid;
};

// The program's version text, string 4009 "Version: %s %s" with the product
// version and the special build of its own version resource.
CString GetProgramVersionText();

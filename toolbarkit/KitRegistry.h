// CKitRegistry: one registry key of the kit's saved state. Every read is
// bounded and checks the value's type and size: a value that another
// program or a damaged profile left in another shape is not trusted.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/String.h"

class CKitRegistry {
public:
    CKitRegistry() = default;
    ~CKitRegistry() { Close(); }
    CKitRegistry(const CKitRegistry&) = delete;
    CKitRegistry& operator=(const CKitRegistry&) = delete;

    // Opens lpszPath below HKEY_CURRENT_USER; with bCreate the key is made
    // when missing, otherwise a missing key gives FALSE.
    BOOL Open(LPCSTR lpszPath, BOOL bCreate);
    // Opens an existing key for reading and writing; a missing key is not
    // made.
    BOOL OpenExisting(LPCSTR lpszPath);
    void Close();
    BOOL IsOpen() const { return m_hKey != nullptr; }
    HKEY GetKey() const { return m_hKey; }

    // FALSE unless the value is a REG_DWORD of exactly 4 bytes.
    BOOL ReadDWORD(LPCSTR lpszName, DWORD& dwValue) const;
    // FALSE unless the value is REG_BINARY of exactly cbSize bytes.
    BOOL ReadBinary(LPCSTR lpszName, void* pData, DWORD cbSize) const;
    // FALSE unless the value is a REG_SZ of at most cchMax characters.
    BOOL ReadString(LPCSTR lpszName, CString& strValue, DWORD cchMax = 1024) const;

    BOOL WriteDWORD(LPCSTR lpszName, DWORD dwValue);
    BOOL WriteBinary(LPCSTR lpszName, const void* pData, DWORD cbSize);
    BOOL WriteString(LPCSTR lpszName, LPCSTR lpszValue);

    // Removes every value of the key (its subkeys stay).
    void DeleteAllValues();
    BOOL DeleteValue(LPCSTR lpszName);
    // The names of the key's subkeys, in the registry's order (names up to
    // 1024 characters).
    std::vector<CString> GetSubKeyNames() const;
    // Removes the key lpszPath below HKEY_CURRENT_USER with all its subkeys.
    static BOOL DeleteKeyTree(LPCSTR lpszPath);

    // The path below HKEY_CURRENT_USER of the application's own key
    // (Software\<maker>\<application>), from the running application.
    static CString GetAppKeyPath();

private:
    HKEY m_hKey = nullptr;
};

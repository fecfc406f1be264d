/*
 * Wraps one open key below HKEY_CURRENT_USER and reads, writes and deletes its values. Open or
 * OpenExisting must succeed first: without an open key the reads and writes return FALSE. Opening
 * again closes the previous key. The reads check type and size before they touch the caller's
 * variable, so a failed read leaves a default in place. DeleteKeyTree and GetAppKeyPath are static
 * and need no open key.
 */
#include "toolbarkit/KitRegistry.h"

#include <cstring>
#include <vector>

#include "framework/WinApp.h"

BOOL CKitRegistry::Open(LPCSTR lpszPath, BOOL bCreate)
{
    Close();
    if (lpszPath == nullptr)
        return FALSE;
    LONG lResult;
    // Write access is asked for in the creating branch alone. A key opened with bCreate FALSE
    // refuses writes and deletions; OpenExisting is the way to change a key without making it.
    if (bCreate)
        lResult = ::RegCreateKeyExA(HKEY_CURRENT_USER, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_READ | KEY_WRITE, nullptr, &m_hKey, nullptr);
    else
        lResult = ::RegOpenKeyExA(HKEY_CURRENT_USER, lpszPath, 0, KEY_READ, &m_hKey);
    // Keeps the rule that a non-null m_hKey is an open key, on which the other methods and Close
    // rely.
    if (lResult != ERROR_SUCCESS)
        m_hKey = nullptr;
    return m_hKey != nullptr;
}

BOOL CKitRegistry::OpenExisting(LPCSTR lpszPath)
{
    Close();
    if (lpszPath == nullptr ||
        ::RegOpenKeyExA(HKEY_CURRENT_USER, lpszPath, 0, KEY_READ | KEY_WRITE, &m_hKey) != ERROR_SUCCESS)
        m_hKey = nullptr;
    return m_hKey != nullptr;
}

void CKitRegistry::DeleteAllValues()
{
    if (m_hKey == nullptr)
        return;
    // Deleting shifts the indices: always take the first one left.
    for (int nGuard = 0; nGuard < 100000; ++nGuard) {
        char szName[1024];
        DWORD cchName = sizeof(szName);
        if (::RegEnumValueA(m_hKey, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // A value that cannot be deleted would turn up at index 0 again and again, so the first
        // failure ends the loop.
        if (::RegDeleteValueA(m_hKey, szName) != ERROR_SUCCESS)
            break;
    }
}

BOOL CKitRegistry::DeleteValue(LPCSTR lpszName)
{
    return m_hKey != nullptr && ::RegDeleteValueA(m_hKey, lpszName) == ERROR_SUCCESS;
}

std::vector<CString> CKitRegistry::GetSubKeyNames() const
{
    std::vector<CString> names;
    // Nothing is deleted during this walk, so the index can simply advance. Without an open key
    // the list stays empty.
    for (DWORD nIndex = 0; m_hKey != nullptr; ++nIndex) {
        char szName[1025];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(m_hKey, nIndex, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(szName);
    }
    return names;
}

BOOL CKitRegistry::DeleteKeyTree(LPCSTR lpszPath)
{
    // An empty path would open HKEY_CURRENT_USER itself, and the steps below would go on to delete
    // its subkeys.
    if (lpszPath == nullptr || *lpszPath == '\0')
        return FALSE;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, lpszPath, 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS)
        return FALSE;
    // The subkeys first: a key with subkeys cannot be deleted.
    std::vector<CString> children;
    // The names are collected before anything is deleted, because a deletion during the
    // enumeration would shift the indices and skip keys.
    for (DWORD nIndex = 0;; ++nIndex) {
        char szName[1025];
        DWORD cchName = sizeof(szName);
        if (::RegEnumKeyExA(hKey, nIndex, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(szName);
    }
    ::RegCloseKey(hKey);
    // For a key A with subkeys B and C this removes A\B, A\C and then A. The results of the inner
    // calls can be ignored: if a subkey remains, deleting A itself fails and FALSE comes back.
    for (const CString& strChild : children)
        DeleteKeyTree(CString(lpszPath) + "\\" + strChild);
    return ::RegDeleteKeyA(HKEY_CURRENT_USER, lpszPath) == ERROR_SUCCESS;
}

void CKitRegistry::Close()
{
    if (m_hKey != nullptr)
        ::RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

BOOL CKitRegistry::ReadDWORD(LPCSTR lpszName, DWORD& dwValue) const
{
    if (m_hKey == nullptr)
        return FALSE;
    // Read into a local first, so that dwValue keeps its old content when the type or size is
    // wrong.
    DWORD dwType = 0, dwRead = 0, cb = sizeof(dwRead);
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwRead), &cb) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || cb != sizeof(dwRead))
        return FALSE;
    dwValue = dwRead;
    return TRUE;
}

BOOL CKitRegistry::ReadBinary(LPCSTR lpszName, void* pData, DWORD cbSize) const
{
    if (m_hKey == nullptr || pData == nullptr)
        return FALSE;
    // Ask for the size first: a longer value must not be cut to fit and then
    // taken for a good one.
    DWORD dwType = 0, cb = 0;
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, nullptr, &cb) != ERROR_SUCCESS || dwType != REG_BINARY ||
        cb != cbSize)
        return FALSE;
    // The value may change between the two queries, so type and size are checked again. The
    // separate buffer keeps pData untouched if that check fails.
    std::vector<BYTE> buffer(cbSize);
    cb = cbSize;
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, buffer.data(), &cb) != ERROR_SUCCESS ||
        dwType != REG_BINARY || cb != cbSize)
        return FALSE;
    std::memcpy(pData, buffer.data(), cbSize);
    return TRUE;
}

BOOL CKitRegistry::ReadString(LPCSTR lpszName, CString& strValue, DWORD cchMax) const
{
    if (m_hKey == nullptr)
        return FALSE;
    DWORD dwType = 0, cb = 0;
    // cb counts the stored terminator as well, hence the + 1: with cchMax 4, "abcd" takes 5 bytes
    // and still passes.
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, nullptr, &cb) != ERROR_SUCCESS || dwType != REG_SZ ||
        cb > cchMax + 1)
        return FALSE;
    std::vector<char> buffer(cb + 1, '\0');
    DWORD cbRead = cb;
    if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(buffer.data()), &cbRead) !=
            ERROR_SUCCESS ||
        dwType != REG_SZ || cbRead > cb)
        return FALSE;
    // The stored bytes need not end in a zero: the extra byte does.
    buffer[cbRead] = '\0';
    // The copy stops at the first zero, so anything after an embedded zero is left out.
    strValue = buffer.data();
    return TRUE;
}

BOOL CKitRegistry::WriteDWORD(LPCSTR lpszName, DWORD dwValue)
{
    return m_hKey != nullptr && ::RegSetValueExA(m_hKey, lpszName, 0, REG_DWORD, reinterpret_cast<BYTE*>(&dwValue),
                                                 sizeof(dwValue)) == ERROR_SUCCESS;
}

BOOL CKitRegistry::WriteBinary(LPCSTR lpszName, const void* pData, DWORD cbSize)
{
    return m_hKey != nullptr &&
           ::RegSetValueExA(m_hKey, lpszName, 0, REG_BINARY, static_cast<const BYTE*>(pData), cbSize) == ERROR_SUCCESS;
}

BOOL CKitRegistry::WriteString(LPCSTR lpszName, LPCSTR lpszValue)
{
    if (m_hKey == nullptr || lpszValue == nullptr)
        return FALSE;
    // The + 1 stores the terminating zero, which belongs to the data of a REG_SZ value.
    return ::RegSetValueExA(m_hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

CString CKitRegistry::GetAppKeyPath()
{
    CWinApp* pApp = AfxGetApp();
    // Without an application object or one of its two names there is no path, and the empty string
    // tells the caller so.
    if (pApp == nullptr || pApp->m_pszRegistryKey == nullptr || pApp->m_pszProfileName == nullptr)
        return CString();
    CString strPath = "Software\\";
    strPath += pApp->m_pszRegistryKey;
    strPath += "\\";
    strPath += pApp->m_pszProfileName;
    return strPath;
}

/*
 * Reads and writes the name of the current workspace profile as the default value of one registry
 * key, and builds the path under which state for that profile is kept. The key's name comes from
 * the string resources, so reader, writer and path builder all ask GetWorkspaceKeyName for it.
 * Reading always yields some name, falling back to one from the resources, while writing reports
 * failure to its caller.
 */
#include "app/WorkspaceProfile.h"
#include "app/RegistryValue.h"
#include "framework/RegKey.h"
#include "resources/resource.h"

namespace {
// A profile name is a key name: the registry allows 255 characters.
const DWORD kMaxProfileBytes = 256;
} // namespace

CString GetWorkspaceKeyName()
{
    CString str;
    str.LoadString(IDS_WORKSPACE_KEY);
    return str;
}

CString ReadWorkspaceProfile(HKEY hAppKey)
{
    CString strProfile;
    HKEY hKey = nullptr;
    if (hAppKey && ::RegOpenKeyExA(hAppKey, GetWorkspaceKeyName(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        CRegKey key(hKey);
        if (!ReadRegistryString(key.Get(), nullptr, kMaxProfileBytes, strProfile))
            strProfile.Empty();
    }
    // A name with a backslash would lead the kit's state into another key.
    if (strProfile.IsEmpty() || strProfile.Find('\\') >= 0)
        strProfile.LoadString(IDS_DEFAULT_PROFILE);
    return strProfile;
}

BOOL WriteWorkspaceProfile(HKEY hAppKey, LPCSTR lpszProfile)
{
    HKEY hKey = nullptr;
    if (!hAppKey || !lpszProfile ||
        ::RegOpenKeyExA(hAppKey, GetWorkspaceKeyName(), 0, KEY_WRITE, &hKey) != ERROR_SUCCESS)
        return FALSE;
    CRegKey key(hKey);
    // The size counts the terminating null, as REG_SZ data should: a name of five characters is
    // written as 6 bytes.
    return ::RegSetValueExA(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszProfile),
                            static_cast<DWORD>(lstrlenA(lpszProfile) + 1)) == ERROR_SUCCESS;
}

CString GetWorkspaceRegistryBase(LPCSTR lpszProfile)
{
    CString str;
    str.Format("%s\\%s", static_cast<LPCSTR>(GetWorkspaceKeyName()), lpszProfile);
    return str;
}

#include "app/RegistryValue.h"
#include <algorithm>

BOOL ReadRegistryValue(HKEY hKey, LPCSTR lpszName, DWORD dwType, DWORD nMax, std::vector<BYTE>& data)
{
    DWORD dwFound = 0;
    DWORD cb = 0;
    if (::RegQueryValueExA(hKey, lpszName, nullptr, &dwFound, nullptr, &cb) != ERROR_SUCCESS || dwFound != dwType ||
        cb > nMax)
        return FALSE;
    data.assign(cb, 0);
    if (cb == 0)
        return TRUE;
    // The value may have changed since it was measured: a grown one fails
    // here with ERROR_MORE_DATA and is refused rather than cut.
    if (::RegQueryValueExA(hKey, lpszName, nullptr, &dwFound, data.data(), &cb) != ERROR_SUCCESS || dwFound != dwType)
        return FALSE;
    data.resize(std::min<size_t>(cb, data.size()));
    return TRUE;
}

BOOL ReadRegistryString(HKEY hKey, LPCSTR lpszName, DWORD nMax, CString& rValue)
{
    std::vector<BYTE> data;
    if (!ReadRegistryValue(hKey, lpszName, REG_SZ, nMax, data))
        return FALSE;
    const char* pch = reinterpret_cast<const char*>(data.data());
    const size_t n = data.empty() ? 0 : std::find(pch, pch + data.size(), '\0') - pch;
    rValue = CString(pch, static_cast<int>(n));
    return TRUE;
}

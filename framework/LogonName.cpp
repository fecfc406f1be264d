/*
 * Answers the log-on name from GetUserNameA unless an override is set; then the system is not
 * asked, and the stored name or a failure is returned.
 */
#include "framework/LogonName.h"

#include <vector>
#include "framework/ProcessState.h"

namespace {
bool g_bOverride = false;
bool g_bHasName = false;
CString g_strName;

CProcessStateReset g_reset([] { CLogonName::UseSystemName(); });
} // namespace

BOOL CLogonName::Get(CString& strName)
{
    if (g_bOverride) {
        if (g_bHasName)
            strName = g_strName;
        return g_bHasName ? TRUE : FALSE;
    }
    std::vector<char> buffer(257); // the longest user name and its NUL
    DWORD dwSize = static_cast<DWORD>(buffer.size());
    if (!::GetUserNameA(buffer.data(), &dwSize)) {
        // dwSize now holds the size needed, NUL included. The one retry is made only for 258 to
        // 65536 characters, which bounds the allocation.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || dwSize <= buffer.size() || dwSize > 0x10000)
            return FALSE;
        buffer.resize(dwSize);
        if (!::GetUserNameA(buffer.data(), &dwSize))
            return FALSE;
    }
    buffer.back() = '\0';
    strName = buffer.data();
    return TRUE;
}

void CLogonName::SetTestName(LPCSTR lpszName)
{
    g_bOverride = true;
    g_bHasName = lpszName != nullptr;
    g_strName = lpszName != nullptr ? lpszName : "";
}

void CLogonName::UseSystemName()
{
    g_bOverride = false;
    g_bHasName = false;
    g_strName.Empty();
}

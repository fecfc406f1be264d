// What the application object's tests share: an application whose profile
// lives under a maker key of the tests' own, and raw registry access to see
// what it wrote or to plant values it must survive.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "framework/RegKey.h"
#include "framework/WinApp.h"

namespace wintest {

constexpr char kMaker[] = "Lorvane Test Maker";
constexpr char kApp[] = "ProfileApp";

// HKEY_CURRENT_USER\Software\<maker>\<app>[\<section>].
inline std::string AppKeyPath(const char* section = nullptr)
{
    std::string path = std::string("Software\\") + kMaker + "\\" + kApp;
    if (section != nullptr)
        path += std::string("\\") + section;
    return path;
}

inline bool KeyExists(const std::string& path)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
}

inline void SetRawValue(const char* section, const char* entry, DWORD type, const void* data, DWORD cb)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, AppKeyPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &hKey, nullptr),
              ERROR_SUCCESS);
    CRegKey key(hKey);
    ASSERT_EQ(::RegSetValueExA(hKey, entry, 0, type, static_cast<const BYTE*>(data), cb), ERROR_SUCCESS);
}

// The value's type and bytes; false when there is none.
inline bool GetRawValue(const char* section, const char* entry, DWORD* pType, std::vector<BYTE>* pData)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, AppKeyPath(section).c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    CRegKey key(hKey);
    DWORD cb = 0;
    if (::RegQueryValueExA(hKey, entry, nullptr, pType, nullptr, &cb) != ERROR_SUCCESS)
        return false;
    pData->assign(cb, 0);
    return cb == 0 || ::RegQueryValueExA(hKey, entry, nullptr, pType, pData->data(), &cb) == ERROR_SUCCESS;
}

// An application that shows its recent-file list to the tests.
class CTestApp : public CWinApp {
public:
    using CWinApp::CWinApp;
    CRecentFileList* RecentFiles() const { return m_pRecentFileList; }
};

// An application keeping its profile in the registry, which the fixture
// empties before and after each case.
class RegistryAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app.SetRegistryKey(kMaker);
        m_app.Unregister();
    }
    void TearDown() override { m_app.Unregister(); }

    CTestApp m_app{kApp};
};

} // namespace wintest

// A private application key for one test: HKCU\Software\Lorvane tests\<name>,
// made empty before the test and removed after it, so that tests never read
// or write the program's own settings.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <string>

// Removes a key with everything under it (RegDeleteTree is newer than the
// Windows the program targets).
inline void DeleteRegistryTree(HKEY hParent, const char* name)
{
    HKEY h = nullptr;
    if (::RegOpenKeyExA(hParent, name, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
        return;
    char sub[256];
    DWORD cch = sizeof(sub);
    while (::RegEnumKeyExA(h, 0, sub, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        DeleteRegistryTree(h, sub);
        cch = sizeof(sub);
    }
    ::RegCloseKey(h);
    ::RegDeleteKeyA(hParent, name);
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::string("Software\\Lorvane tests\\") + info->test_suite_name() + "." + info->name();
        DeleteRegistryTree(HKEY_CURRENT_USER, m_path.c_str());
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &m_hAppKey, nullptr));
    }
    void TearDown() override
    {
        if (m_hAppKey)
            ::RegCloseKey(m_hAppKey);
        DeleteRegistryTree(HKEY_CURRENT_USER, m_path.c_str());
    }
    // A subkey of the application key, created with full access.
    HKEY CreateSubKey(const char* name)
    {
        HKEY h = nullptr;
        EXPECT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyExA(m_hAppKey, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
        return h;
    }
    bool SubKeyExists(const char* name)
    {
        HKEY h = nullptr;
        if (::RegOpenKeyExA(m_hAppKey, name, 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(h);
        return true;
    }

    std::string m_path;
    HKEY m_hAppKey = nullptr;
};

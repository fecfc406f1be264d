/*
 * Checks that the profile name is kept as the default value of the Workspace2.16 key under
 * m_hAppKey, and that a missing key or an unusable value reads as _Default.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "RegistryKeyFixture.h"
#include "app/WorkspaceProfile.h"

using WorkspaceProfile = RegistryKeyTest;

TEST_F(WorkspaceProfile, AFirstStartUsesTheDefaultProfileAndWritesNoName)
{
    EXPECT_STREQ("_Default", ReadWorkspaceProfile(m_hAppKey));
    EXPECT_STREQ("_Default", ReadWorkspaceProfile(nullptr));
    EXPECT_STREQ("Workspace2.16\\_Default", GetWorkspaceRegistryBase("_Default"));
    // The key is not made for the name: it comes with the kit's state.
    EXPECT_FALSE(WriteWorkspaceProfile(m_hAppKey, "Mine"));
    EXPECT_FALSE(SubKeyExists("Workspace2.16"));
}

TEST_F(WorkspaceProfile, TheNameComesBackOnceTheKeyExists)
{
    ::RegCloseKey(CreateSubKey("Workspace2.16"));
    // The same call fails in the test above, where the key has not been created first.
    ASSERT_TRUE(WriteWorkspaceProfile(m_hAppKey, "Mine"));
    EXPECT_STREQ("Mine", ReadWorkspaceProfile(m_hAppKey));

    // A default value that is not a usable key name gives the default profile.
    HKEY h = CreateSubKey("Workspace2.16");
    const DWORD dw = 5;
    ::RegSetValueExA(h, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), sizeof(dw));
    // The DWORD has replaced Mine, so a name remembered from the earlier read would fail here.
    EXPECT_STREQ("_Default", ReadWorkspaceProfile(m_hAppKey));
    // Backslashes separate registry keys, so this text would be a path of several levels, not one
    // name.
    const char szEscape[] = "..\\..\\Elsewhere";
    ::RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(szEscape), sizeof(szEscape));
    EXPECT_STREQ("_Default", ReadWorkspaceProfile(m_hAppKey));
    // A registry key name holds at most 255 characters; this value takes 601 bytes with its
    // terminator.
    const std::string huge(600, 'p');
    ::RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(huge.c_str()), DWORD(huge.size() + 1));
    EXPECT_STREQ("_Default", ReadWorkspaceProfile(m_hAppKey));
    ::RegCloseKey(h);
}

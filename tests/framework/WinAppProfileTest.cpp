// The application's profile: values round-trip through the registry under
// the maker's and the application's key, or through the .ini file when no
// maker is named; values planted by someone else never overrun or crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include "WinAppTestSupport.h"
#include "framework/Resource.h"

using namespace wintest;

namespace {

// Copies a binary entry into a vector, with the call's own answer passed back through pFound. The
// two are kept apart because an empty vector alone is ambiguous: an entry stored with no bytes
// gives empty and TRUE, a missing or refused one gives empty and FALSE.
std::vector<BYTE> ReadBinary(CWinApp& app, LPCSTR section, LPCSTR entry, BOOL* pFound)
{
    LPBYTE pData = nullptr;
    // A deliberately odd start value, so a count left over from a failed read would show up if it
    // were ever used.
    UINT nBytes = 12345;
    *pFound = app.GetProfileBinary(section, entry, &pData, &nBytes);
    // Takes ownership before the copy is made, so the buffer is released with delete[] even if
    // building the vector throws.
    std::unique_ptr<BYTE[]> owner(pData);
    // With no buffer the range runs from null to null and the vector is empty; the check keeps the
    // 12345 above from being added to a null pointer.
    return std::vector<BYTE>(pData, pData + (pData != nullptr ? nBytes : 0));
}

} // namespace

// The steps depend on their order: the defaults must be read before the first write creates the
// key, and the removals at the end use the values written in the middle.
TEST_F(RegistryAppTest, ValuesRoundTripUnderTheApplicationKey)
{
    // Reading a first start's empty profile answers the defaults and leaves
    // the registry as it was.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Count", 42), 42u);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name", "none"), "none");
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name"), "");
    // Starts as TRUE, so the FALSE expected below has to come from the call.
    BOOL bFound = TRUE;
    EXPECT_TRUE(ReadBinary(m_app, "Settings", "Blob", &bFound).empty());
    EXPECT_FALSE(bFound);
    EXPECT_FALSE(KeyExists(AppKeyPath()));

    // The first byte is zero and two have the high bit set, so handling the blob as text would
    // lose or change it.
    const BYTE blob[] = {0, 1, 0xFF, 0x80, 7};
    EXPECT_TRUE(m_app.WriteProfileInt("Settings", "Count", -5));
    EXPECT_TRUE(m_app.WriteProfileString("Settings", "Name", "C:\\Diagrams\\plan.lvd"));
    EXPECT_TRUE(m_app.WriteProfileBinary("Settings", "Blob", const_cast<BYTE*>(blob), sizeof(blob)));

    // GetProfileInt answers an unsigned number; -5 comes back as 0xFFFFFFFB and the cast makes it
    // -5 again.
    EXPECT_EQ(static_cast<int>(m_app.GetProfileInt("Settings", "Count", 0)), -5);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name"), "C:\\Diagrams\\plan.lvd");
    EXPECT_EQ(ReadBinary(m_app, "Settings", "Blob", &bFound), std::vector<BYTE>(blob, blob + sizeof(blob)));
    EXPECT_TRUE(bFound);

    // Where and how they are stored.
    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(GetRawValue("Settings", "Count", &type, &raw));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // -5 is 0xFFFFFFFB in two's complement, stored with the low byte first: FB FF FF FF.
    EXPECT_EQ(raw, (std::vector<BYTE>{0xFB, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(GetRawValue("Settings", "Name", &type, &raw));
    EXPECT_EQ(type, DWORD(REG_SZ));
    ASSERT_TRUE(GetRawValue("Settings", "Blob", &type, &raw));
    EXPECT_EQ(type, DWORD(REG_BINARY));

    // A null value removes the entry, a null entry the whole section.
    EXPECT_TRUE(m_app.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name", "gone"), "gone");
    // Removing Name left its neighbour alone: Count still holds -5, seen here unsigned.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Count", 0), 0xFFFFFFFBu);
    EXPECT_TRUE(m_app.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_FALSE(KeyExists(AppKeyPath("Settings")));
    // Removing a section stops at that section; the application's key above it stays.
    EXPECT_TRUE(KeyExists(AppKeyPath()));
}

TEST_F(RegistryAppTest, KeysAreHandedOutForTheCallerToClose)
{
    // The section is opened by name without a profile write before it, and the handle must allow
    // writing, because the raw registry call below stores through it.
    HKEY hSection = m_app.GetSectionKey("Workspace");
    ASSERT_NE(hSection, nullptr);
    const DWORD dw = 9;
    EXPECT_EQ(::RegSetValueExA(hSection, "Direct", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), sizeof(dw)),
              ERROR_SUCCESS);
    ::RegCloseKey(hSection);
    EXPECT_EQ(m_app.GetProfileInt("Workspace", "Direct", 0), 9u);

    // No SetRegistryKey was called, so there is no key to open and the answer is null; a caller
    // has to check for that before using or closing the handle.
    CWinApp noRegistry("NoRegistry");
    EXPECT_EQ(noRegistry.GetAppRegistryKey(), nullptr);
}

// Values written by another program or an older version: the wrong type,
// no terminating zero, an overlong value. Each one ends in the default or
// FALSE, or in exactly the bytes stored.
TEST_F(RegistryAppTest, ForeignValuesAreCheckedAndBounded)
{
    const DWORD dw = 77;
    const char text[] = "abc";
    const char embedded[] = "ab\0cd";
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<char> bigText(40000, 'x');
    const std::vector<BYTE> bigBlob(2 * 1024 * 1024, 0x5A);
    // Three bytes are the digits and their terminator: text that would convert to 12 if the type
    // were ignored.
    SetRawValue("S", "IntAsText", REG_SZ, "12", 3);
    SetRawValue("S", "IntAsBinary", REG_BINARY, eight, sizeof(eight));
    SetRawValue("S", "IntAsQword", REG_QWORD, eight, sizeof(eight));
    // The type is right but two of the four bytes are there, so checking the type alone is not
    // enough.
    SetRawValue("S", "IntShort", REG_DWORD, &dw, 2);
    SetRawValue("S", "TextAsDword", REG_DWORD, &dw, sizeof(dw));
    SetRawValue("S", "TextUnterminated", REG_SZ, text, 3);
    // sizeof counts the inner zero and the final one, so six bytes are stored.
    SetRawValue("S", "TextEmbeddedZero", REG_SZ, embedded, sizeof(embedded));
    SetRawValue("S", "TextHuge", REG_SZ, bigText.data(), static_cast<DWORD>(bigText.size()));
    SetRawValue("S", "BlobAsText", REG_SZ, text, sizeof(text));
    SetRawValue("S", "BlobEmpty", REG_BINARY, eight, 0);
    SetRawValue("S", "BlobOdd", REG_BINARY, eight, 3);
    SetRawValue("S", "BlobHuge", REG_BINARY, bigBlob.data(), static_cast<DWORD>(bigBlob.size()));

    // The default 3 differs from what a careless read would give, such as 12 from the text or 77
    // from the short number.
    for (const char* entry : {"IntAsText", "IntAsBinary", "IntAsQword", "IntShort"})
        EXPECT_EQ(m_app.GetProfileInt("S", entry, 3), 3u) << entry;
    EXPECT_EQ(m_app.GetProfileString("S", "TextAsDword", "d"), "d");
    EXPECT_EQ(m_app.GetProfileString("S", "TextUnterminated", "d"), "abc");
    // The text ends at the first zero, so "cd" is dropped although it was stored.
    EXPECT_EQ(m_app.GetProfileString("S", "TextEmbeddedZero", "d"), "ab");
    // 40000 characters without a terminator give the default, not a shortened text.
    EXPECT_EQ(m_app.GetProfileString("S", "TextHuge", "d"), "d");

    BOOL bFound = FALSE;
    EXPECT_TRUE(ReadBinary(m_app, "S", "BlobAsText", &bFound).empty());
    EXPECT_FALSE(bFound);
    EXPECT_TRUE(ReadBinary(m_app, "S", "BlobEmpty", &bFound).empty());
    EXPECT_TRUE(bFound);
    EXPECT_EQ(ReadBinary(m_app, "S", "BlobOdd", &bFound), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_TRUE(bFound);
    // Two megabytes are refused as a whole: no partial data, and FALSE.
    EXPECT_TRUE(ReadBinary(m_app, "S", "BlobHuge", &bFound).empty());
    EXPECT_FALSE(bFound);
}

TEST_F(RegistryAppTest, UnregisterRemovesTheApplicationAndAnEmptyMakerKey)
{
    // The section name holds a path, so keys lie several levels deep. Windows' RegDeleteKey
    // refuses a key that still has subkeys, so removal has to work from the bottom up.
    ASSERT_TRUE(m_app.WriteProfileInt("A\\Deep\\Nested", "x", 1));
    ASSERT_TRUE(m_app.WriteProfileInt("B", "y", 2));

    // Another application of the same maker keeps the maker's key.
    CWinApp other("OtherApp");
    other.SetRegistryKey(kMaker);
    ASSERT_TRUE(other.WriteProfileInt("S", "z", 3));
    EXPECT_TRUE(m_app.Unregister());
    EXPECT_FALSE(KeyExists(AppKeyPath()));
    EXPECT_EQ(other.GetProfileInt("S", "z", 0), 3u);

    // With the last application gone the maker's key is empty, and this call takes it away too.
    EXPECT_TRUE(other.Unregister());
    EXPECT_FALSE(KeyExists(std::string("Software\\") + kMaker));
}

TEST(WinAppProfile, WithoutRegistryKeyTheIniFileHoldsTheValues)
{
    char szDir[MAX_PATH];
    ASSERT_GT(::GetTempPathA(MAX_PATH, szDir), 0u);
    // A full path is needed: the Windows profile calls look for a bare file name in the Windows
    // directory. GetTempPathA's answer already ends in a backslash.
    const std::string iniPath = std::string(szDir) + "lorvane_profile_test.ini";
    ::DeleteFileA(iniPath.c_str());

    CWinApp app("IniApp");
    EXPECT_EQ(app.m_pszRegistryKey, nullptr);
    // The member is a plain pointer into iniPath, which is declared before app and so outlives it.
    app.m_pszProfileName = iniPath.c_str();
    const BYTE blob[] = {0x12, 0xAB, 0x00};
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", 17));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "plan.lvd"));
    EXPECT_TRUE(app.WriteProfileBinary("Settings", "Blob", const_cast<BYTE*>(blob), sizeof(blob)));
    // Long enough to show up a reader that cuts text at a small fixed buffer.
    const std::string longText(1000, 'q');
    EXPECT_TRUE(app.WriteProfileString("Settings", "Long", longText.c_str()));

    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 0), 17u);
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), "plan.lvd");
    EXPECT_EQ(app.GetProfileString("Settings", "Long"), longText.c_str());
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");
    BOOL bFound = FALSE;
    EXPECT_EQ(ReadBinary(app, "Settings", "Blob", &bFound), std::vector<BYTE>(blob, blob + sizeof(blob)));

    // The file keeps binary values as letters, low nibble first.
    std::ifstream in(iniPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Settings]"), std::string::npos);
    // A stands for 0 up to P for 15. 0x12 gives 2 then 1, CB; 0xAB gives 11 then 10, LK; 0x00
    // gives AA.
    EXPECT_NE(text.str().find("Blob=CBLKAA"), std::string::npos) << text.str();

    // Text that is no such encoding is no binary value.
    for (const char* bad : {"CBL", "CBLZ", "cbLK", "C BL"}) {
        // The four texts have an odd length, a letter past P, lower case and a blank.
        ASSERT_TRUE(app.WriteProfileString("Settings", "Bad", bad));
        EXPECT_TRUE(ReadBinary(app, "Settings", "Bad", &bFound).empty()) << bad;
        EXPECT_FALSE(bFound) << bad;
    }
    ::DeleteFileA(iniPath.c_str());
}

TEST(WinAppNames, TheApplicationIsNamedAfterItsTitleAndProgram)
{
    // Holds only while no other application object is alive in the test process.
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_STREQ(AfxGetAppName(), "");
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        // The title comes from the string table, the rest from the program.
        EXPECT_STREQ(app.m_pszAppName, "Lorvane");
        EXPECT_STREQ(AfxGetAppName(), "Lorvane");
        EXPECT_STREQ(app.m_pszExeName, "framework_tests");
        EXPECT_STREQ(app.m_pszProfileName, "framework_tests.INI");
        app.SetRegistryKey("Brenmoor Systems");
        EXPECT_STREQ(app.m_pszRegistryKey, "Brenmoor Systems");
        // Once a registry key is set, the profile name changes from an .ini file name to the
        // application's name, which is used as a key.
        EXPECT_STREQ(app.m_pszProfileName, "Lorvane");
        EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(nullptr));
        // Just a module whose handle differs from the program's own; GetModuleHandleA adds no
        // reference, so nothing has to be released.
        const HINSTANCE hOther = reinterpret_cast<HINSTANCE>(::GetModuleHandleA("user32.dll"));
        app.m_hInstance = hOther;
        EXPECT_EQ(AfxGetInstanceHandle(), hOther);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    // Without an application object the handle falls back to the program's module.
    EXPECT_EQ(AfxGetInstanceHandle(), ::GetModuleHandleA(nullptr));
}

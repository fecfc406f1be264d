// The recent-file list: order and matching of its entries, their names in
// the menu, and their life in the profile from one run to the next.
#include <gtest/gtest.h>

#include "WinAppTestSupport.h"
#include "framework/RecentFileList.h"

using namespace wintest;

namespace {

std::vector<std::string> Entries(const CRecentFileList& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.GetSize(); ++i)
        v.push_back(list[i].str());
    return v;
}

} // namespace

TEST(RecentFileList, AddMovesAFileToTheTopAndRemoveClosesTheGap)
{
    CRecentFileList list(0, "Recent File List", "File%d", 3);
    list.Add("C:\\d\\a.lvd");
    list.Add("C:\\d\\b.lvd");
    list.Add("C:\\d\\c.lvd");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"C:\\d\\c.lvd", "C:\\d\\b.lvd", "C:\\d\\a.lvd"}));
    // The same file in other case and spelling moves up and takes the new
    // spelling; nothing drops.
    list.Add("c:\\D\\.\\A.LVD");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"c:\\D\\A.LVD", "C:\\d\\c.lvd", "C:\\d\\b.lvd"}));
    // A new file pushes the oldest out.
    list.Add("C:\\d\\new.lvd");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"C:\\d\\new.lvd", "c:\\D\\A.LVD", "C:\\d\\c.lvd"}));
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"C:\\d\\new.lvd", "C:\\d\\c.lvd", ""}));
    list.Remove(3);
    list.Remove(-1);
    list.Add("");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"C:\\d\\new.lvd", "C:\\d\\c.lvd", ""}));

    // A relative name is kept as the full path it stands for.
    char szCurDir[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    list.Add("rel.lvd");
    EXPECT_EQ(list[0], CString(szCurDir) + "\\rel.lvd");

    // No list is longer than the menu has commands for.
    CRecentFileList huge(0, "Recent File List", "File%d", 0x7FFFFFFF);
    EXPECT_EQ(huge.GetSize(), AFX_MRU_MAX_COUNT);
    CRecentFileList none(0, "Recent File List", "File%d", -3);
    EXPECT_EQ(none.GetSize(), 0);
    none.Add("C:\\a.lvd");
}

TEST(RecentFileList, LongPathsAreShortenedFromTheLeft)
{
    struct Case {
        const char* path;
        int cchMax;
        BOOL bAtLeastName;
        const char* expected;
    };
    const char* const p = "C:\\MYAPP\\DEBUGS\\C\\TESWIN.C";
    const Case cases[] = {
        {p, 7, FALSE, ""},
        {p, 7, TRUE, "TESWIN.C"},
        {p, 8, FALSE, "TESWIN.C"},
        {p, 14, TRUE, "TESWIN.C"},
        {p, 15, FALSE, "C:\\...\\TESWIN.C"},
        {p, 16, FALSE, "C:\\...\\TESWIN.C"},
        {p, 17, FALSE, "C:\\...\\C\\TESWIN.C"},
        {p, 23, TRUE, "C:\\...\\C\\TESWIN.C"},
        {p, 24, FALSE, "C:\\...\\DEBUGS\\C\\TESWIN.C"},
        {p, 25, FALSE, "C:\\...\\DEBUGS\\C\\TESWIN.C"},
        {p, 26, FALSE, p},
        {p, 0, TRUE, "TESWIN.C"},
        {p, 0, FALSE, ""},
        {"\\\\server\\share\\dir\\sub\\f.lvd", 26, FALSE, "\\\\server\\share\\...\\f.lvd"},
        {"\\\\server\\share\\dir\\deep\\sub\\f.lvd", 28, FALSE, "\\\\server\\share\\...\\sub\\f.lvd"},
        {"dir\\sub\\deeper\\f.lvd", 12, FALSE, "...\\f.lvd"},
        {"short.lvd", 30, FALSE, "short.lvd"},
        {"averyveryverylongname.lvd", 10, FALSE, ""},
        {"averyveryverylongname.lvd", 10, TRUE, "averyveryverylongname.lvd"},
    };
    for (const Case& c : cases) {
        CString s(c.path);
        AfxAbbreviateName(s, c.cchMax, c.bAtLeastName);
        EXPECT_EQ(s, c.expected) << c.path << " " << c.cchMax << " " << c.bAtLeastName;
    }
}

TEST(RecentFileList, DisplayNamesDropTheCurrentFolder)
{
    CRecentFileList list(0, "Recent File List", "File%d", 4, 20);
    list.Add("C:\\Work\\Deep\\Folder\\Tree\\plan.lvd");
    list.Add("C:\\Work\\here.lvd");
    list.Add("C:\\top.lvd");
    const char curDir[] = "c:\\work";
    CString name;
    ASSERT_TRUE(list.GetDisplayName(name, 0, "C:\\", 3));
    EXPECT_EQ(name, "top.lvd");
    ASSERT_TRUE(list.GetDisplayName(name, 1, curDir, 7));
    EXPECT_EQ(name, "here.lvd");
    ASSERT_TRUE(list.GetDisplayName(name, 2, curDir, 7));
    EXPECT_EQ(name, "C:\\...\\Tree\\plan.lvd");
    // Only the first nCurDir characters are the folder.
    ASSERT_TRUE(list.GetDisplayName(name, 1, "C:\\Work\\Deep", 7));
    EXPECT_EQ(name, "here.lvd");
    ASSERT_TRUE(list.GetDisplayName(name, 1, "C:\\Wor", 6));
    EXPECT_EQ(name, "C:\\Work\\here.lvd");
    EXPECT_FALSE(list.GetDisplayName(name, 3, curDir, 7));
    EXPECT_FALSE(list.GetDisplayName(name, 4, curDir, 7));
    EXPECT_FALSE(list.GetDisplayName(name, -1, curDir, 7));
}

TEST_F(RegistryAppTest, RecentFilesAndPreviewPagesLastFromRunToRun)
{
    SetRawValue("Recent File List", "File1", REG_SZ, "C:\\one.lvd", 11);
    SetRawValue("Recent File List", "File3", REG_SZ, "C:\\three.lvd", 13);
    SetRawValue("Recent File List", "File5", REG_SZ, "C:\\five.lvd", 12);
    SetRawValue("Recent File List", "File2", REG_DWORD, "\1\0\0\0", 4);
    const DWORD pages = 2;
    SetRawValue("Settings", "PreviewPages", REG_DWORD, &pages, sizeof(pages));

    m_app.LoadStdProfileSettings(4);
    EXPECT_EQ(m_app.m_nNumPreviewPages, 2u);
    // Entry 5 lies beyond the list; entry 2 is no text.
    m_app.AddToRecentFileList("C:\\new.lvd");
    m_app.AddToRecentFileList("C:\\THREE.lvd");
    m_app.ExitInstance();

    DWORD type = 0;
    std::vector<BYTE> raw;
    const char* const expected[] = {"C:\\THREE.lvd", "C:\\new.lvd", "C:\\one.lvd"};
    for (int i = 0; i < 3; ++i) {
        const std::string entry = "File" + std::to_string(i + 1);
        ASSERT_TRUE(GetRawValue("Recent File List", entry.c_str(), &type, &raw)) << entry;
        EXPECT_EQ(type, DWORD(REG_SZ));
        EXPECT_STREQ(reinterpret_cast<const char*>(raw.data()), expected[i]) << entry;
    }
    // Entries the list no longer holds are gone from the profile.
    EXPECT_FALSE(GetRawValue("Recent File List", "File4", &type, &raw));
    EXPECT_FALSE(GetRawValue("Recent File List", "File5", &type, &raw));

    // The next run reads what this one wrote.
    CTestApp next(kApp);
    next.SetRegistryKey(kMaker);
    next.LoadStdProfileSettings(16);
    ASSERT_NE(next.RecentFiles(), nullptr);
    EXPECT_EQ(Entries(*next.RecentFiles()), (std::vector<std::string>{"C:\\THREE.lvd", "C:\\new.lvd", "C:\\one.lvd", "",
                                                                      "", "", "", "", "", "", "", "", "", "", "", ""}));

    // Without a list nothing is written or read.
    m_app.LoadStdProfileSettings(0);
    EXPECT_EQ(m_app.RecentFiles(), nullptr);
    m_app.AddToRecentFileList("C:\\ignored.lvd");
    m_app.ExitInstance();
    ASSERT_TRUE(GetRawValue("Recent File List", "File1", &type, &raw));
    EXPECT_STREQ(reinterpret_cast<const char*>(raw.data()), "C:\\THREE.lvd");
}

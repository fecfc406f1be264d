// The recent-file list: order and matching of its entries, their names in
// the menu, and their life in the profile from one run to the next.
#include <gtest/gtest.h>

#include "WinAppTestSupport.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/RecentFileList.h"
#include "resources/resource.h"

using namespace wintest;

namespace {

// Checks a recent-file list of fixed length on its own, in the registry profile and in a menu.
// Entries copies a list into strings with its free slots as empty ones, so one comparison covers
// order, content and length. The profile test plants raw values, lets an application load, change
// and save them, and then loads the result into a second application. The menu tests send update
// and command messages straight to the application's OnCmdMsg, after its list has been set up by
// LoadStdProfileSettings, and read back the menu, the list and the paths it tried to open.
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
    // Three slots, so a fourth different file must push one out.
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
    // The entry below moves up and the last slot becomes empty; the length stays 3.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"C:\\d\\new.lvd", "C:\\d\\c.lvd", ""}));
    // Index 3 is one past the end and -1 is before the start; both are ignored, as is the empty
    // name that follows.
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
    // A negative size gives a list without slots, and adding to it below must do no harm.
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
    // p has 26 characters and cchMax counts them without a terminator. At 26 it stays whole; at 25
    // the first folder gives way to "...", which leaves 24. The drive, the dots and the name take
    // 15, so at 14 the bare name of 8 is left. Below 8, bAtLeastName decides between the name and
    // an empty string.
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
        // The call shortens the string in place, so each case works on a fresh copy.
        CString s(c.path);
        AfxAbbreviateName(s, c.cchMax, c.bAtLeastName);
        EXPECT_EQ(s, c.expected) << c.path << " " << c.cchMax << " " << c.bAtLeastName;
    }
}

TEST(RecentFileList, DisplayNamesDropTheCurrentFolder)
{
    // Four slots, with display names of at most 20 characters. The newest file comes first:
    // top.lvd is 0, here.lvd is 1 and plan.lvd is 2.
    CRecentFileList list(0, "Recent File List", "File%d", 4, 20);
    list.Add("C:\\Work\\Deep\\Folder\\Tree\\plan.lvd");
    list.Add("C:\\Work\\here.lvd");
    list.Add("C:\\top.lvd");
    const char curDir[] = "c:\\work";
    CString name;
    // The folder may end in a backslash, as a root does, or come without one as in curDir. Case
    // does not matter.
    ASSERT_TRUE(list.GetDisplayName(name, 0, "C:\\", 3));
    EXPECT_EQ(name, "top.lvd");
    ASSERT_TRUE(list.GetDisplayName(name, 1, curDir, 7));
    EXPECT_EQ(name, "here.lvd");
    ASSERT_TRUE(list.GetDisplayName(name, 2, curDir, 7));
    // Outside the current folder the path is shortened, and this form has exactly 20 characters.
    EXPECT_EQ(name, "C:\\...\\Tree\\plan.lvd");
    // Only the first nCurDir characters are the folder.
    ASSERT_TRUE(list.GetDisplayName(name, 1, "C:\\Work\\Deep", 7));
    EXPECT_EQ(name, "here.lvd");
    // These six characters match the start of the path, but the next one is "k" and no separator,
    // so this is not the file's folder. The whole path has 16 characters and fits.
    ASSERT_TRUE(list.GetDisplayName(name, 1, "C:\\Wor", 6));
    EXPECT_EQ(name, "C:\\Work\\here.lvd");
    // Index 3 is a free slot, 4 is past the end and -1 is before the start; none has a name to
    // show.
    EXPECT_FALSE(list.GetDisplayName(name, 3, curDir, 7));
    EXPECT_FALSE(list.GetDisplayName(name, 4, curDir, 7));
    EXPECT_FALSE(list.GetDisplayName(name, -1, curDir, 7));
}

TEST_F(RegistryAppTest, RecentFilesAndPreviewPagesLastFromRunToRun)
{
    // The sizes count the terminator: "C:\one.lvd" has 10 characters and is stored as 11 bytes.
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
    // Matches the loaded "C:\three.lvd" without regard to case, so it moves to the top in its new
    // spelling and does not become a fourth file.
    m_app.AddToRecentFileList("C:\\THREE.lvd");
    // This is where the list goes back to the profile; the raw reads below depend on it.
    m_app.ExitInstance();

    DWORD type = 0;
    std::vector<BYTE> raw;
    const char* const expected[] = {"C:\\THREE.lvd", "C:\\new.lvd", "C:\\one.lvd"};
    for (int i = 0; i < 3; ++i) {
        // Value names count from 1 while the array counts from 0.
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
    // The same application name and registry key lead to the profile that m_app wrote.
    next.SetRegistryKey(kMaker);
    next.LoadStdProfileSettings(16);
    ASSERT_NE(next.RecentFiles(), nullptr);
    // Three files and thirteen free slots make up the sixteen asked for.
    EXPECT_EQ(Entries(*next.RecentFiles()), (std::vector<std::string>{"C:\\THREE.lvd", "C:\\new.lvd", "C:\\one.lvd", "",
                                                                      "", "", "", "", "", "", "", "", "", "", "", ""}));

    // Without a list nothing is written or read.
    m_app.LoadStdProfileSettings(0);
    EXPECT_EQ(m_app.RecentFiles(), nullptr);
    m_app.AddToRecentFileList("C:\\ignored.lvd");
    m_app.ExitInstance();
    // File1 still holds the earlier path, which shows that the last ExitInstance neither cleared
    // nor rewrote the section.
    ASSERT_TRUE(GetRawValue("Recent File List", "File1", &type, &raw));
    EXPECT_STREQ(reinterpret_cast<const char*>(raw.data()), "C:\\THREE.lvd");
}

namespace {

// Gives each item as its text, "#" and its number, so one comparison covers labels, order and
// commands. A separator has no text and the number 0, hence "#0".
std::vector<std::string> MenuTexts(const CMenu& menu)
{
    std::vector<std::string> v;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString s;
        menu.GetMenuString(static_cast<UINT>(i), s, MF_BYPOSITION);
        // The mask keeps the 16 bits of a command number.
        v.push_back(s.str() + "#" + std::to_string(menu.GetMenuItemID(i) & 0xFFFF));
    }
    return v;
}

// Updates the menu's first recent-file item as a frame does when the menu
// opens; answers the position after which the frame goes on.
UINT UpdateRecentItem(CWinApp& app, CMenu& menu)
{
    CCmdUI cmdUI;
    cmdUI.m_pMenu = &menu;
    // Counted before the update; the handler has to correct it when it adds or removes items,
    // which is checked after the call.
    cmdUI.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
    for (UINT i = 0; i < cmdUI.m_nIndexMax; ++i) {
        if (menu.GetMenuItemID(static_cast<int>(i)) == ID_FILE_MRU_FILE1) {
            cmdUI.m_nIndex = i;
            cmdUI.m_nID = ID_FILE_MRU_FILE1;
            EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr));
            EXPECT_EQ(cmdUI.m_nIndexMax, static_cast<UINT>(menu.GetMenuItemCount()));
            // The handler moves m_nIndex to the last item it wrote, so that a frame would not
            // visit the new items again. With 12 files from position 1 this is 12.
            return cmdUI.m_nIndex;
        }
    }
    ADD_FAILURE() << "no recent-file item";
    return 0;
}

// An application that opens the files whose name says "open".
class COpeningApp : public CTestApp {
public:
    COpeningApp() : CTestApp("OpeningApp") {}
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override
    {
        // Noted before the outcome is known, so failed attempts are in the list as well.
        opened.push_back(lpszFileName);
        // Null stands for a file that could not be opened. The document belongs to the
        // application, so callers must not delete it.
        return CString(lpszFileName).Find("open") >= 0 ? &m_doc : nullptr;
    }
    std::vector<std::string> opened;

private:
    CDocument m_doc;
};

} // namespace

TEST(RecentFileList, TheFileMenuShowsOneNumberedItemPerFile)
{
    COpeningApp app;
    app.LoadStdProfileSettings(12);
    ASSERT_NE(app.RecentFiles(), nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_FILE_NEW, "&New");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");

    // Empty: the item stays, disabled.
    EXPECT_EQ(UpdateRecentItem(app, menu), 1u);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&New#57600", "Recent File#57616", "#0", "E&xit#57665"}));
    EXPECT_TRUE(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    // Counts down so that f1 is added last and ends up newest. The file added after the loop fills
    // the twelfth slot, and nothing drops out.
    for (int i = 11; i >= 1; --i)
        app.AddToRecentFileList(("C:\\f" + std::to_string(i) + ".lvd").c_str());
    app.AddToRecentFileList("C:\\Folder With A Long Name\\Sub\\R&D plans.lvd");
    EXPECT_EQ(UpdateRecentItem(app, menu), 12u);
    // The digits 1 to 9 carry the access key, ten has it on its 0, and later numbers have none.
    // The "&" of a file name is doubled so that the menu shows it and does not take it for an
    // access key.
    const std::vector<std::string> full{"&New#57600",           "&1 C:\\...\\Sub\\R&&D plans.lvd#57616",
                                        "&2 C:\\f1.lvd#57617",  "&3 C:\\f2.lvd#57618",
                                        "&4 C:\\f3.lvd#57619",  "&5 C:\\f4.lvd#57620",
                                        "&6 C:\\f5.lvd#57621",  "&7 C:\\f6.lvd#57622",
                                        "&8 C:\\f7.lvd#57623",  "&9 C:\\f8.lvd#57624",
                                        "1&0 C:\\f9.lvd#57625", "11 C:\\f10.lvd#57626",
                                        "12 C:\\f11.lvd#57627", "#0",
                                        "E&xit#57665"};
    EXPECT_EQ(MenuTexts(menu), full);
    EXPECT_FALSE(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    // Updating again replaces the items rather than adding more.
    EXPECT_EQ(UpdateRecentItem(app, menu), 12u);
    EXPECT_EQ(MenuTexts(menu), full);

    // Once the list is empty again the menu is as it was at first.
    for (int i = 0; i < 12; ++i)
        app.RecentFiles()->Remove(0);
    // Each removal closes the gap, so taking out index 0 twelve times empties the list. The
    // numbered items had replaced the label "Recent File", which must now come back.
    EXPECT_EQ(UpdateRecentItem(app, menu), 1u);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"&New#57600", "Recent File#57616", "#0", "E&xit#57665"}));
    EXPECT_TRUE(menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    // Without a list the item is only disabled.
    CTestApp noList("NoList");
    CTestCmdUI probe;
    probe.m_nID = ID_FILE_MRU_FILE1;
    // The update counts as handled even though there is no list to show.
    EXPECT_TRUE(noList.OnCmdMsg(ID_FILE_MRU_FILE1, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_FALSE(probe.m_bEnabled);
}

TEST(RecentFileList, ChoosingAFileOpensItOrDropsItWhenItIsGone)
{
    COpeningApp app;
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList("C:\\open.lvd");
    app.AddToRecentFileList("C:\\gone.lvd");
    app.AddToRecentFileList("C:\\open2.lvd");

    // The list reads open2, gone, open, so this picks gone.lvd. The command counts as handled
    // although opening fails, and the entry is dropped.
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.opened, (std::vector<std::string>{"C:\\gone.lvd", "C:\\open2.lvd"}));
    // Opening open2.lvd left it on top, and open.lvd moved up into the gap.
    EXPECT_EQ(Entries(*app.RecentFiles()), (std::vector<std::string>{"C:\\open2.lvd", "C:\\open.lvd", "", ""}));
    // An empty entry is no command of the application's.
    EXPECT_FALSE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 2, CN_COMMAND, nullptr, nullptr));
    // This command lies beyond the four slots of the list.
    EXPECT_FALSE(app.OnCmdMsg(ID_FILE_MRU_FILE16, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.opened.size(), 2u);
}

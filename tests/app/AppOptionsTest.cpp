/*
 * Makes options records and reads back their fields, their folders and what the engine functions
 * answer from them. A record publishes itself through two global pointers while it lives, so the
 * case about publishing bounds each record's life with an inner scope. The template case works on
 * real files under the temporary folder and clears them both before and after.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "app/AppOptions.h"
#include "framework/LogonName.h"

TEST(AppOptions, TheRecordStartsFromThePlatformTheLogOnNameAndTheProgramFolder)
{
    // The record takes the log-on name while it is constructed, so the test name must be in place
    // first. The system name is put back at once, because the setting outlives this case.
    CLogonName::SetTestName("Ada");
    CAppOptions options;
    CLogonName::UseSystemName();

    EXPECT_EQ(IsNTPlatform(), options.IsNT());
    EXPECT_STREQ("Ada", options.m_strGenUserName);

    // The folders: My Documents\My Diagrams, and Templates and Lib beside the program.
    const std::string program = static_cast<LPCSTR>(CAppOptions::GetProgramFolder());
    // Stops here on an empty path, since back() on an empty string is undefined.
    ASSERT_FALSE(program.empty());
    EXPECT_NE('\\', program.back());
    EXPECT_EQ(program + "\\Templates", static_cast<LPCSTR>(options.GetTemplatesFolder()));
    ASSERT_EQ(1, options.GetLibraryFolderCount());
    EXPECT_EQ(program + "\\Lib", static_cast<LPCSTR>(options.GetDefaultLibraryFolder()));
    const std::string diagrams = static_cast<LPCSTR>(options.GetDiagramsFolder());
    // 12 is the length of "\My Diagrams" with its backslash.
    EXPECT_EQ("\\My Diagrams", diagrams.substr(diagrams.size() - 12));
}

TEST(AppOptions, OneRecordIsPublishedToTheEngine)
{
    // A record still alive from elsewhere would hold the place, and the checks below would then
    // fail for the wrong reason.
    ASSERT_EQ(nullptr, g_pOptions);
    {
        CAppOptions options;
        EXPECT_EQ(&options, g_pOptions);
        EXPECT_EQ(static_cast<IEngineOptions*>(&options), g_pEngineOptions);
        CAppOptions second; // a second record does not take the place
        EXPECT_EQ(&options, g_pOptions);
        // Flipped, the flag differs from the real platform, so the next check passes only if the
        // engine reads the record.
        options.m_bNT = !options.m_bNT; // the seam tests use
        EXPECT_EQ(options.m_bNT, EngineIsNT());
        // The rulers read their look from the record.
        options.m_crRulerFillColor = RGB(1, 2, 3);
        options.m_crRulerFontColor = RGB(4, 5, 6);
        options.m_nRulerFontSize = 11;
        options.m_strRulerFontFaceName = "Tahoma";
        EXPECT_EQ(RGB(1, 2, 3), EngineRulerFillColor());
        EXPECT_EQ(RGB(4, 5, 6), EngineRulerFontColor());
        EXPECT_EQ(11, EngineRulerFontSize());
        EXPECT_STREQ("Tahoma", EngineRulerFontFaceName());
    }
    EXPECT_EQ(nullptr, g_pOptions);
    EXPECT_EQ(nullptr, g_pEngineOptions);
    EXPECT_EQ(IsNTPlatform(), EngineIsNT());
    // Without a record the engine takes the record's own defaults.
    COLORREF crFill, crFont;
    int nSize;
    CString face;
    {
        // The values are copied out so that this record is gone before the engine is asked.
        const CAppOptions defaults;
        crFill = defaults.m_crRulerFillColor;
        crFont = defaults.m_crRulerFontColor;
        nSize = defaults.m_nRulerFontSize;
        face = defaults.GetRulerFontFaceName();
    }
    EXPECT_EQ(crFill, EngineRulerFillColor());
    EXPECT_EQ(crFont, EngineRulerFontColor());
    EXPECT_EQ(nSize, EngineRulerFontSize());
    EXPECT_STREQ(face, EngineRulerFontFaceName());
}

TEST(AppOptions, LibraryFoldersIgnoreLetterCase)
{
    CAppOptions options;
    options.RemoveAllLibraryFolders();
    EXPECT_EQ(0, options.GetLibraryFolderCount());
    // The answer for an empty list is an empty string, not null.
    EXPECT_STREQ("", options.GetDefaultLibraryFolder());
    // Four calls leave two entries: the second spelling of C:\Lib and the null are dropped, and
    // the first spelling stays.
    options.AddLibraryFolder("C:\\Lib");
    options.AddLibraryFolder("c:\\lib");
    options.AddLibraryFolder("C:\\Other");
    options.AddLibraryFolder(nullptr);
    ASSERT_EQ(2, options.GetLibraryFolderCount());
    EXPECT_STREQ("C:\\Lib", options.GetLibraryFolder(0));
    EXPECT_STREQ("C:\\Other", options.GetLibraryFolder(1));
}

TEST(AppOptions, FolderHasTemplatesWantsAFile)
{
    char szTemp[MAX_PATH];
    ASSERT_TRUE(::GetTempPathA(MAX_PATH, szTemp));
    const std::string root = std::string(szTemp) + "lvtemplates";
    // A folder with the template extension and a file whose name starts with a dot: neither may
    // count as a template.
    const std::string sub = root + "\\x.lvt";
    const std::string hidden = root + "\\.hidden.lvt";
    const std::string file = root + "\\Flow.lvt";
    ::RemoveDirectoryA(sub.c_str());
    ::DeleteFileA(hidden.c_str());
    ::DeleteFileA(file.c_str());
    ::RemoveDirectoryA(root.c_str());
    // Creation fails on an existing folder, so this relies on the clearing above after an aborted
    // run.
    ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));

    EXPECT_FALSE(CAppOptions::FolderHasTemplates(root.c_str()));
    ASSERT_TRUE(::CreateDirectoryA(sub.c_str(), nullptr));
    auto touch = [](const std::string& path) {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ::CloseHandle(h);
    };
    touch(hidden);
    EXPECT_FALSE(CAppOptions::FolderHasTemplates(root.c_str()));
    touch(file);
    EXPECT_TRUE(CAppOptions::FolderHasTemplates(root.c_str()));
    EXPECT_FALSE(CAppOptions::FolderHasTemplates((root + "\\missing").c_str()));

    ::DeleteFileA(file.c_str());
    ::DeleteFileA(hidden.c_str());
    ::RemoveDirectoryA(sub.c_str());
    ::RemoveDirectoryA(root.c_str());
}

// File facts for the property pages: the split path whether or not the file
// exists, the size text with its grouping, the times, and the folder
// browser's refusal of a root that does not exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "dialogs/FileInfo.h"

namespace {

TEST(FileInfo, SizeTextGroupsBytesAndRoundsKilobytes)
{
    struct Case {
        ULONGLONG nLength;
        const char* pszText;
    };
    const Case cases[] = {
        {0, "0.00 KB (0 bytes)"},
        {999, "0.98 KB (999 bytes)"},
        {1000, "0.98 KB (1,000 bytes)"},
        {1234567, "1205.63 KB (1,234,567 bytes)"},
        {5000000000ULL, "4882812.50 KB (5,000,000,000 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszText, CFileInfo::FormatSize(c.nLength)) << c.nLength;
}

TEST(FileInfo, PartsOfThePathWithAndWithoutTheFile)
{
    CFileInfo missing("C:\\No Such Folder\\Plan \xE9t\xE9.lvd");
    EXPECT_FALSE(missing.Exists());
    EXPECT_STREQ("Plan \xE9t\xE9.lvd", missing.GetFileName());
    EXPECT_STREQ("Plan \xE9t\xE9", missing.GetTitle());
    EXPECT_STREQ("C:\\No Such Folder\\", missing.GetLocation());

    CFileInfo bare("C:\\Temp\\README");
    EXPECT_STREQ("README", bare.GetFileName());
    EXPECT_STREQ(bare.GetTitle(), bare.GetFileName());
}

TEST(FileInfo, ExistingFileGivesItsSizeAndTimes)
{
    const char* pszPath = "file info size.bin";
    {
        std::vector<char> bytes(1234567, 'x');
        FILE* f = std::fopen(pszPath, "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    char szFull[MAX_PATH];
    ::GetFullPathNameA(pszPath, MAX_PATH, szFull, nullptr);
    CFileInfo info(szFull);
    ASSERT_TRUE(info.Exists());
    EXPECT_STREQ("1205.63 KB (1,234,567 bytes)", info.GetSizeText());
    // The modification time is now, in local time and the long format.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char szYear[8];
    wsprintfA(szYear, ", %d, ", now.wYear);
    EXPECT_NE(-1, info.GetModifiedText().Find(szYear)) << static_cast<LPCSTR>(info.GetModifiedText());
    EXPECT_FALSE(info.GetCreatedText().IsEmpty());
    EXPECT_FALSE(info.GetAccessedText().IsEmpty());
    ::DeleteFileA(szFull);
}

TEST(FileInfo, BrowserFailsWithoutShowingForARootThatDoesNotExist)
{
    CFileInfo info("C:\\x.lvd");
    info.m_strRootFolder = "C:\\No Such Root Folder\\Below";
    EXPECT_FALSE(info.BrowseForFolder(nullptr));
    EXPECT_TRUE(info.m_strChosenFolder.IsEmpty());
}

} // namespace

// Walking a folder the test makes: every entry once, the parts of each path,
// lengths, times and attributes, patterns, and a search that finds nothing.
#include <gtest/gtest.h>

#include <map>

#include "DocumentTestSupport.h"
#include "framework/FileFind.h"

using namespace doctest;

// The folder holds two files of different length and a subfolder. The walk copies what the finder
// reports for each entry into a map keyed by name, and the checks after the loop read those
// copies, since the finder itself holds just one current entry at a time.
TEST(FileFind, EveryEntryOfAFolderOnce)
{
    CScratchFolder folder("find_files");
    WriteBytes(folder.Path("notes.txt"), std::string(10, 'n'));
    // Written before the read-only attribute is set, because a read-only file can't be opened for
    // writing.
    WriteBytes(folder.Path("plan.lvd"), std::string(5000, 'p'));
    ::SetFileAttributesA(folder.Path("plan.lvd"), FILE_ATTRIBUTE_READONLY);
    ::CreateDirectoryA(folder.Path("sub"), nullptr);

    struct Seen {
        CString strPath;
        CString strTitle;
        ULONGLONG nLength;
        BOOL bDirectory;
        BOOL bReadOnly;
        BOOL bDots;
        FILETIME ftWrite;
    };
    std::map<std::string, Seen> seen;
    CFileFind finder;
    BOOL bMore = finder.FindFile(folder.Path("*"));
    ASSERT_TRUE(bMore);
    // Nothing is current until the first step.
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
    while (bMore) {
        // The result tells whether another entry follows, not whether this step succeeded: on
        // FALSE the last entry is still current, so the body has to run once more before the loop
        // ends.
        bMore = finder.FindNextFile();
        FILETIME ftWrite = {};
        EXPECT_TRUE(finder.GetLastWriteTime(&ftWrite));
        // emplace leaves an existing key alone and returns false in second, which is how an entry
        // reported twice shows up.
        const bool bNew = seen.emplace(finder.GetFileName().str(),
                                       Seen{finder.GetFilePath(), finder.GetFileTitle(), finder.GetLength(),
                                            finder.IsDirectory(), finder.IsReadOnly(), finder.IsDots(), ftWrite})
                              .second;
        EXPECT_TRUE(bNew) << finder.GetFileName().GetString();
    }
    EXPECT_EQ(folder.GetPath(), finder.GetRoot());
    // Two files, the subfolder, "." and "..". This must hold before the lookups below, as
    // operator[] would quietly add a blank entry for a missing name.
    ASSERT_EQ(5u, seen.size());

    EXPECT_TRUE(seen["."].bDots && seen[".."].bDots);
    EXPECT_TRUE(seen["sub"].bDirectory);
    EXPECT_FALSE(seen["sub"].bDots);

    const Seen& plan = seen["plan.lvd"];
    EXPECT_EQ(folder.Path("plan.lvd"), plan.strPath);
    EXPECT_EQ(CString("plan"), plan.strTitle);
    EXPECT_EQ(5000u, plan.nLength);
    EXPECT_TRUE(plan.bReadOnly);
    EXPECT_FALSE(plan.bDirectory);
    EXPECT_FALSE(seen["notes.txt"].bReadOnly);
    EXPECT_EQ(10u, seen["notes.txt"].nLength);

    // The times are the file's own.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExA(folder.Path("plan.lvd"), GetFileExInfoStandard, &data));
    EXPECT_EQ(0, ::CompareFileTime(&data.ftLastWriteTime, &plan.ftWrite));

    // Closed, it answers nothing.
    finder.Close();
    EXPECT_TRUE(finder.GetFilePath().IsEmpty());
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.FindNextFile());
}

TEST(FileFind, PatternsAndSearchesThatFindNothing)
{
    CScratchFolder folder("find_patterns");
    WriteBytes(folder.Path("a.lvd"), "a");
    WriteBytes(folder.Path("b.lvd"), "b");
    WriteBytes(folder.Path("c.txt"), "c");

    std::vector<std::string> names;
    CFileFind finder;
    BOOL bMore = finder.FindFile(folder.Path("*.lvd"));
    while (bMore) {
        bMore = finder.FindNextFile();
        names.push_back(finder.GetFileName().str());
    }
    // The order of a search depends on the file system, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"a.lvd", "b.lvd"}), names);

    // One file by name: found, and the last at once.
    ASSERT_TRUE(finder.FindFile(folder.Path("c.txt")));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(folder.Path("c.txt"), finder.GetFilePath());

    EXPECT_FALSE(finder.FindFile(folder.Path("*.none")));
    // A missing folder gives the same plain FALSE as a pattern without a match.
    EXPECT_FALSE(finder.FindFile(folder.Path("missing\\*")));
    // The failed searches leave nothing of c.txt, the entry that was current before them.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}

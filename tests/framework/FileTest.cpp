// Files on disk, memory files and shared (global memory) files.
#include "framework/File.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/MemoryException.h"
#include "framework/SharedFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The cause of the file exception the action throws, or -1 for none.
int FileCauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

bool ThrowsMemory(const std::function<void()>& action)
{
    try {
        action();
    } catch (CMemoryException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

TEST(File, ReadWriteSeekAndLength)
{
    const char* path = "file_basic.bin";
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.GetPosition(), 11u);
        EXPECT_EQ(f.Seek(-5, CFile::current), 6);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
        f.SetLength(5);
        EXPECT_EQ(f.SeekToEnd(), 5u);
        CFileStatus st;
        EXPECT_TRUE(f.GetStatus(st));
        EXPECT_EQ(st.m_size, 5u);
        EXPECT_TRUE(f.GetFileName() == "file_basic.bin");
        EXPECT_GT(f.GetFilePath().GetLength(), f.GetFileName().GetLength()); // the full path
        EXPECT_EQ(FileCauseOf([&] { f.Seek(-100, CFile::current); }), CFileException::badSeek);
    }
    {
        // Opening again without truncation keeps the bytes; with it they go.
        CFile keep(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        EXPECT_EQ(keep.GetLength(), 5u);
    }
    {
        CFile cut(path, CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(cut.GetLength(), 0u);
    }
    EXPECT_TRUE(DeleteFileA(path));
}

TEST(File, OpenFailuresGiveTheCause)
{
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open("no_such_file.bin", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FileCauseOf([] { CFile g("no_such_dir\\x.bin", CFile::modeRead); }), CFileException::badPath);

    // An exclusive writer keeps a second one out.
    CFile first("file_shared.bin", CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CFile second;
    EXPECT_FALSE(second.Open("file_shared.bin", CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    first.Close();
    EXPECT_TRUE(DeleteFileA("file_shared.bin"));
}

TEST(MemFile, GrowsZeroFillsGapsAndDetaches)
{
    CMemFile f(16);
    f.Write("abc", 3);
    f.Seek(40, CFile::begin);
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 41u);
    f.SeekToBegin();
    char buf[64];
    ASSERT_EQ(f.Read(buf, sizeof buf), 41u);
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0);
    for (int i = 3; i < 40; ++i)
        ASSERT_EQ(buf[i], 0) << i;
    EXPECT_EQ(buf[40], 'z');
    EXPECT_EQ(FileCauseOf([&] { f.Seek(-1, CFile::begin); }), CFileException::badSeek);

    BYTE* p = f.Detach();
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(p[40], 'z');
    std::free(p);
}

// Counts the reallocations of its buffer.
class CCountingMemFile : public CMemFile {
public:
    explicit CCountingMemFile(UINT nGrowBytes) : CMemFile(nGrowBytes) {}
    int m_nReallocs = 0;

protected:
    BYTE* Realloc(BYTE* lpMem, DWORD nBytes) override
    {
        ++m_nReallocs;
        return CMemFile::Realloc(lpMem, nBytes);
    }
};

TEST(MemFile, ABigFileWrittenInPiecesIsReallocatedAFewTimesOnly)
{
    // Each reallocation of a big buffer copies it: one per step of 1,024
    // bytes made saving a large document quadratic.
    CCountingMemFile f(1024);
    std::vector<BYTE> piece(1000);
    for (int i = 0; i < 8000; ++i) {
        std::memset(piece.data(), i & 0xFF, piece.size());
        f.Write(piece.data(), UINT(piece.size()));
    }
    EXPECT_EQ(f.GetLength(), 8000000u);
    EXPECT_LT(f.m_nReallocs, 40);
    f.Seek(7999 * 1000, CFile::begin);
    BYTE last[1000];
    ASSERT_EQ(f.Read(last, sizeof last), 1000u);
    EXPECT_EQ(last[999], 7999 & 0xFF);
}

// Refuses any buffer larger than its limit, as a full address space does.
class CLimitedMemFile : public CMemFile {
public:
    CLimitedMemFile(UINT nGrowBytes, DWORD nLimit) : CMemFile(nGrowBytes), m_nLimit(nLimit) {}
    DWORD m_nLimit;

protected:
    BYTE* Alloc(DWORD nBytes) override { return nBytes > m_nLimit ? nullptr : CMemFile::Alloc(nBytes); }
    BYTE* Realloc(BYTE* lpMem, DWORD nBytes) override
    {
        return nBytes > m_nLimit ? nullptr : CMemFile::Realloc(lpMem, nBytes);
    }
};

TEST(MemFile, GrowthFallsBackToTheExactSizeWhenTheGenerousOneIsRefused)
{
    // 600 KB then one more piece: the generous growth (900 KB) is refused,
    // the 601 KB the file needs is not.
    CLimitedMemFile f(1024, 700 * 1024);
    std::vector<BYTE> piece(600 * 1024, 7);
    f.Write(piece.data(), UINT(piece.size()));
    f.Write(piece.data(), 1024);
    EXPECT_EQ(f.GetLength(), 601u * 1024);
    // Beyond the limit the write fails and the file keeps what it had.
    EXPECT_TRUE(ThrowsMemory([&] { f.Write(piece.data(), 200 * 1024); }));
    EXPECT_EQ(f.GetLength(), 601u * 1024);
}

TEST(MemFile, AttachedBuffers)
{
    // Step 0: the file is the caller's bytes and cannot grow.
    BYTE fixed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile over(fixed, sizeof fixed);
    EXPECT_EQ(over.GetLength(), 8u);
    over.Seek(6, CFile::begin);
    over.Write("xy", 2);
    EXPECT_EQ(fixed[7], 'y');
    EXPECT_TRUE(ThrowsMemory([&] { over.Write("!", 1); }));
    EXPECT_EQ(over.Detach(), fixed);

    // With a step: starts empty, then moves to its own memory when it outgrows
    // the caller's buffer, leaving that buffer alone.
    BYTE small[4] = {9, 9, 9, 9};
    CMemFile grow;
    grow.Attach(small, sizeof small, 64);
    EXPECT_EQ(grow.GetLength(), 0u);
    grow.Write("ab", 2);
    EXPECT_EQ(small[0], 'a');
    grow.Write("cdefgh", 6);
    EXPECT_EQ(small[3], 9);
    EXPECT_EQ(grow.GetLength(), 8u);
    BYTE* own = grow.Detach();
    ASSERT_NE(own, small);
    EXPECT_EQ(std::memcmp(own, "abcdefgh", 8), 0);
    std::free(own);
}

TEST(SharedFile, GrowsInPagesAndDetachesItsGlobalMemory)
{
    CSharedFile f;
    BYTE data[10000];
    for (size_t i = 0; i < sizeof data; ++i)
        data[i] = static_cast<BYTE>(i % 251 + 1);
    f.Write(data, 3000);
    f.Write(data + 3000, 7000);
    EXPECT_EQ(f.GetLength(), 10000u);

    HGLOBAL h = f.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(GlobalSize(h), 12288u); // three steps of 4096
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, data, sizeof data), 0);
    for (size_t i = sizeof data; i < 12288; ++i)
        ASSERT_EQ(p[i], 0) << i;
    GlobalUnlock(h);

    // The memory reads back through a second file that takes it over.
    CSharedFile back;
    back.SetHandle(h, FALSE);
    EXPECT_EQ(back.GetLength(), 12288u);
    BYTE first[4];
    EXPECT_EQ(back.Read(first, 4), 4u);
    EXPECT_EQ(first[3], 4);
    back.Seek(0, CFile::end);
    EXPECT_TRUE(ThrowsMemory([&] { back.Write("x", 1); }));

    // Given back, the memory is the caller's again, and the emptied file grows
    // in memory of its own as a new one does.
    EXPECT_EQ(back.Detach(), h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    back.Write(data, 5000);
    back.Write(data + 5000, 5000);
    EXPECT_EQ(back.GetLength(), 10000u);
}

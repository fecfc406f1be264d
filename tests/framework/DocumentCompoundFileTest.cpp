// Documents in compound files: "Contents" holds the archive and a subclass
// keeps a stream of its own beside it; the file a document came from can be
// saved again; damaged and foreign files are refused with a message. The
// file compound_doc.lvd is left for the Linux-side reader.
#include <gtest/gtest.h>

#include <functional>

#include "DocumentTestSupport.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/OleStreamFile.h"

using namespace doctest;

namespace {

const char szSummaryName[] = "\005SummaryInformation";

// A note with a second stream beside "Contents", as the diagram keeps its
// summary information.
class CSummarizedNote : public CNoteDocument {
public:
    CSummarizedNote() { EnableCompoundFile(); }
    CString strSummary;
    bool bSummaryRead = false;

protected:
    void SaveOtherStreams(LPSTORAGE lpStorage) override
    {
        COleStreamFile file;
        ASSERT_TRUE(file.CreateStream(lpStorage, szSummaryName));
        file.Write(strSummary.GetString(), static_cast<UINT>(strSummary.GetLength()));
        file.Close();
    }
    void LoadOtherStreams(LPSTORAGE lpStorage) override
    {
        COleStreamFile file;
        if (!file.OpenStream(lpStorage, szSummaryName, CFile::modeRead))
            return;
        char szBuffer[256];
        const UINT n = file.Read(szBuffer, sizeof szBuffer);
        strSummary = CString(szBuffer, static_cast<int>(n));
        bSummaryRead = true;
    }
};

// Writes a compound file with the given streams, as another program might.
void WriteCompoundFile(LPCSTR lpszPath, const std::vector<std::pair<const char*, std::string>>& streams)
{
    LPSTORAGE lpStorage = nullptr;
    ASSERT_EQ(S_OK, ::StgCreateDocfile(AfxStorageName(lpszPath).c_str(),
                                       STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &lpStorage));
    for (const auto& stream : streams) {
        COleStreamFile file;
        ASSERT_TRUE(file.CreateStream(lpStorage, stream.first));
        file.Write(stream.second.data(), static_cast<UINT>(stream.second.size()));
        file.Close();
    }
    lpStorage->Commit(STGC_DEFAULT);
    lpStorage->Release();
}

} // namespace

TEST(DocumentCompoundFile, ContentsAndASecondStreamRoundTrip)
{
    // The text is longer than the storage keeps in its small-stream area.
    const CString strText('n', 5000);
    const char* pszPath = "compound_doc.lvd";
    {
        CSummarizedNote note;
        note.m_strText = strText;
        note.m_nValue = 0x01020304;
        note.strSummary = "summary of the note";
        CMessageBoxRecorder boxes(IDOK);
        ASSERT_TRUE(note.OnSaveDocument(pszPath));
        EXPECT_EQ(0, boxes.GetCount());
        // The storage is there while the document is written, and only then.
        EXPECT_NE(nullptr, note.lpStorageSeen);
        EXPECT_EQ(nullptr, note.m_lpRootStg);
    }
    // A compound file, not the bare archive.
    EXPECT_EQ(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), ReadBytes(pszPath).substr(0, 8));

    CSummarizedNote back;
    CMessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(back.OnOpenDocument(pszPath));
    EXPECT_EQ(0, boxes.GetCount());
    EXPECT_EQ(strText, back.m_strText);
    EXPECT_EQ(0x01020304, back.m_nValue);
    EXPECT_TRUE(back.bSummaryRead);
    EXPECT_EQ(CString("summary of the note"), back.strSummary);
    EXPECT_EQ(nullptr, back.m_lpRootStg);
}

TEST(DocumentCompoundFile, TheFileADocumentCameFromIsSavedAgain)
{
    CScratchFolder folder("compound_again");
    const CString strPath = folder.Path("again.lvd");
    {
        CSummarizedNote note;
        note.m_strText = "first";
        ASSERT_TRUE(note.OnSaveDocument(strPath));
    }
    CSummarizedNote note;
    ASSERT_TRUE(note.OnOpenDocument(strPath));
    note.SetPathName(strPath, FALSE);
    note.m_strText = "second";
    note.SetModifiedFlag();
    CMessageBoxRecorder boxes(IDOK);
    EXPECT_TRUE(note.DoFileSave());
    EXPECT_EQ(0, boxes.GetCount());
    EXPECT_EQ((std::vector<std::string>{"again.lvd"}), folder.Names());

    CSummarizedNote back;
    ASSERT_TRUE(back.OnOpenDocument(strPath));
    EXPECT_EQ(CString("second"), back.m_strText);
}

// While the document reads its file, others may read it but not write it;
// once it is read, the file is free again.
TEST(DocumentCompoundFile, TheFileIsKeptFromWritersOnlyWhileItIsRead)
{
    CScratchFolder folder("compound_shared");
    const CString strPath = folder.Path("shared.lvd");
    {
        CSummarizedNote note;
        note.m_strText = CString('s', 6000);
        ASSERT_TRUE(note.OnSaveDocument(strPath));
    }
    const auto opens = [&](DWORD dwAccess) {
        const HANDLE h = ::CreateFileA(strPath, dwAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(h);
        return true;
    };
    struct CCheckingNote : CSummarizedNote {
        std::function<void()> check;
        void LoadOtherStreams(LPSTORAGE lpStorage) override
        {
            check();
            CSummarizedNote::LoadOtherStreams(lpStorage);
        }
    } note;
    bool bChecked = false;
    note.check = [&] {
        EXPECT_TRUE(opens(GENERIC_READ));
        EXPECT_FALSE(opens(GENERIC_WRITE));
        bChecked = true;
    };
    CMessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(note.OnOpenDocument(strPath));
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(CString('s', 6000), note.m_strText);
    EXPECT_TRUE(opens(GENERIC_WRITE));
}

TEST(DocumentCompoundFile, DamagedAndForeignFilesAreRefused)
{
    CScratchFolder folder("compound_bad");
    const CString strGood = folder.Path("good.lvd");
    {
        CSummarizedNote note;
        note.m_strText = CString('g', 6000);
        note.strSummary = "s";
        ASSERT_TRUE(note.OnSaveDocument(strGood));
    }
    const std::string good = ReadBytes(strGood);
    ASSERT_GT(good.size(), 2048u);

    // Damage that reaches only bytes the storage does not use may leave the
    // note readable; then it must read as it was written.
    struct Case {
        std::string name;
        std::string bytes;
        bool bMayStillRead;
    };
    std::vector<Case> cases = {
        {"empty file", "", false},
        {"a plain archive", NoteBytes("plain", 1), false},
        {"text", "just some text, not a compound file at all", false},
    };
    // Cut short at many places: in the header, in the directory, in the data.
    for (size_t nCut : {size_t(1), size_t(8), size_t(76), size_t(511), size_t(512), size_t(1024), size_t(1536),
                        good.size() / 2, good.size() - 512, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(nCut), good.substr(0, nCut), nCut + 512 >= good.size()});
    // Hostile header fields: sector shift, the count of FAT sectors, the
    // first directory sector, the first FAT sector.
    const std::pair<size_t, std::string> damages[] = {
        {30, std::string("\x20\x00", 2)},
        {44, std::string("\xFF\xFF\xFF\x7F", 4)},
        {48, std::string("\xFE\xFF\xFF\x7F", 4)},
        {76, std::string("\xFE\xFF\xFF\x7F", 4)},
    };
    for (const auto& damage : damages) {
        std::string bytes = good;
        bytes.replace(damage.first, damage.second.size(), damage.second);
        cases.push_back({"damaged at " + std::to_string(damage.first), bytes, true});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString strPath = folder.Path("bad.lvd");
        WriteBytes(strPath, c.bytes);
        CSummarizedNote note;
        note.m_strText = "before";
        CMessageBoxRecorder boxes(IDOK);
        if (note.OnOpenDocument(strPath)) {
            EXPECT_TRUE(c.bMayStillRead);
            EXPECT_EQ(CString('g', 6000), note.m_strText);
            EXPECT_EQ(0, boxes.GetCount());
        } else {
            EXPECT_EQ(1, boxes.GetCount());
            EXPECT_TRUE(note.m_strText.IsEmpty());
        }
        EXPECT_EQ(nullptr, note.m_lpRootStg);
    }
}

TEST(DocumentCompoundFile, StreamsThatAreMissingOrWrong)
{
    CScratchFolder folder("compound_streams");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> streams;
    };
    const Case cases[] = {
        {"no Contents", {{szSummaryName, "only the summary"}}},
        {"empty storage", {}},
        {"Contents of another kind", {{"Contents", "\x04JUNK and more"}}},
        {"Contents cut short", {{"Contents", NoteBytes("cut", 5).substr(0, 7)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString strPath = folder.Path("streams.lvd");
        WriteCompoundFile(strPath, c.streams);
        CSummarizedNote note;
        CMessageBoxRecorder boxes(IDOK);
        EXPECT_FALSE(note.OnOpenDocument(strPath));
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_EQ(CString("Unexpected file format."), boxes.GetLastText());
    }
}

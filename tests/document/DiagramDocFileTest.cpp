// Damaged and hostile diagram files: each open fails with the framework's
// message (or a file error), never crashes, hangs or allocates for a count the
// file merely claims, and leaves every other open document as it was. A save
// that fails leaves the file it was to replace byte for byte.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DiagramDocTestSupport.h"
#include "document/CompressedFile.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"
#include "framework/ArchiveException.h"
#include "framework/FileFind.h"
#include "model/ModelTestSupport.h"
#include "resources/resource.h"

namespace {

const wchar_t kContents[] = L"Contents";
const wchar_t kSummary[] = L"\005SummaryInformation";
// Where the fields of the Contents header start: after the magic's length
// byte and its 16 characters.
const size_t kVersionAt = 17, kPackedAt = 21, kRawAt = 25, kBlocksAt = 29;

void PutDword(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetDword(const std::vector<BYTE>& bytes, size_t at)
{
    DWORD value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + i];
    return value;
}

std::vector<BYTE> Cut(const std::vector<BYTE>& bytes, size_t n)
{
    return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

class DiagramDocFileTest : public DiagramDocTest {
protected:
    void SetUp() override
    {
        DiagramDocTest::SetUp();
        CDiagramDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        AddRectangle(source.GetDiagram(), RECT{10, 20, 110, 70});
        // Without libraries the payload ends with their count.
        CloseDefaultLibraries(source);
        ASSERT_TRUE(source.OnSaveDocument("good.lvd"));
        ASSERT_TRUE(ReadStream("good.lvd", kContents, &m_contents));
        ASSERT_TRUE(ReadStream("good.lvd", kSummary, &m_summary));
        m_payload = PayloadOf(m_contents);
        // The document already open while the others fail.
        ASSERT_TRUE(m_open.OnOpenDocument("good.lvd"));
    }

    void TearDown() override
    {
        // Whatever failed meanwhile, the open document is the file's.
        EXPECT_EQ(m_payload, PayloadOf(StoredContents(m_open)));
        DiagramDocTest::TearDown();
    }

    static std::vector<BYTE> StoredContents(CDiagramDoc& doc)
    {
        return StoreToBytes([&](CArchive& ar) { doc.Serialize(ar); });
    }

    // Opens a compound file of the streams in a fresh document: the message
    // box's id when it failed, 0 when it opened.
    UINT OpenStreams(const StreamList& streams)
    {
        WriteStreams("hostile.lvd", streams);
        return OpenFile("hostile.lvd");
    }
    UINT OpenContents(const std::vector<BYTE>& contents)
    {
        return OpenStreams({{kSummary, m_summary}, {kContents, contents}});
    }
    UINT OpenFile(LPCSTR lpszPath)
    {
        m_boxes.Clear();
        CDiagramDoc doc;
        const BOOL bOpened = doc.OnOpenDocument(lpszPath);
        EXPECT_EQ(bOpened != FALSE, m_boxes.GetCount() == 0);
        if (!bOpened) {
            // A failed open leaves an empty document with a summary of its
            // own, not modified.
            EXPECT_FALSE(doc.IsModified());
            EXPECT_NE(nullptr, doc.GetSummaryInfo());
            EXPECT_EQ(0, doc.GetDiagram()->GetChildCount());
        }
        return bOpened ? 0 : LastBoxId(m_boxes);
    }

    std::vector<BYTE> m_contents;
    std::vector<BYTE> m_summary;
    std::vector<BYTE> m_payload;
    CDiagramDoc m_open;
};

} // namespace

TEST_F(DiagramDocFileTest, VersionsUpToThreeLoadAlikeAndOthersAreRefused)
{
    const struct {
        DWORD dwVersion;
        UINT nExpected;
    } cases[] = {{0, 0},
                 {1, 0},
                 {2, 0},
                 {3, 0},
                 {4, AFX_IDP_FAILED_INVALID_FORMAT},
                 {0x80000000u, AFX_IDP_FAILED_INVALID_FORMAT},
                 {0xFFFFFFFFu, AFX_IDP_FAILED_INVALID_FORMAT}};
    for (const auto& c : cases) {
        std::vector<BYTE> contents = m_contents;
        PutDword(contents, kVersionAt, c.dwVersion);
        EXPECT_EQ(c.nExpected, OpenContents(contents)) << "version " << c.dwVersion;
    }
    std::vector<BYTE> contents = m_contents;
    contents[1] = 'l'; // "lorvane Document"
    EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(contents));
    EXPECT_NE(std::string::npos, std::string(m_boxes.GetLastText()).find("Unexpected file format."));
}

TEST_F(DiagramDocFileTest, LengthsThatLieAreRefused)
{
    const DWORD nPacked = GetDword(m_contents, kPackedAt);
    const DWORD nRaw = GetDword(m_contents, kRawAt);
    ASSERT_EQ(m_contents.size() - kBlocksAt, nPacked);
    ASSERT_EQ(m_payload.size(), nRaw);
    const struct {
        DWORD dwPacked, dwRaw;
    } cases[] = {
        {nPacked + 1, nRaw},
        {0x7FFFFFFF, nRaw},
        {0xFFFFFFFF, nRaw},
        {nPacked - 1, nRaw},
        {nPacked, nRaw + 1},
        {nPacked, nRaw - 1},
        {nPacked, nPacked * 512 + 1},
        {nPacked, 0xFFFFFFFF},
        {0, 0},
        {0, 1},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> contents = m_contents;
        PutDword(contents, kPackedAt, c.dwPacked);
        PutDword(contents, kRawAt, c.dwRaw);
        EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(contents))
            << "packed " << c.dwPacked << ", raw " << c.dwRaw;
    }
}

TEST_F(DiagramDocFileTest, TruncatedStreamsAreRefusedAtEveryLength)
{
    // An empty Contents stream is the framework's empty document; every
    // other cut is refused.
    for (size_t n = 1; n < m_contents.size(); ++n)
        EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(Cut(m_contents, n))) << "cut at " << n;
    // The summary is read for what it is worth: a damaged one never stops
    // the diagram.
    for (size_t n = 0; n < m_summary.size(); n += 7)
        EXPECT_EQ(0u, OpenStreams({{kSummary, Cut(m_summary, n)}, {kContents, m_contents}})) << "summary cut at " << n;
}

TEST_F(DiagramDocFileTest, DamagedPayloadsFailCleanly)
{
    // The payload cut short at every length, re-packed so that only the
    // payload itself is wrong.
    for (size_t n = 0; n < m_payload.size(); ++n)
        EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(ContentsOf(Cut(m_payload, n)))) << "cut at " << n;

    // A class nobody carries.
    std::vector<BYTE> payload = m_payload;
    const BYTE rectangle[] = {0xFF, 0xFF, 1, 0, 3, 0, 'c', '3', '5'};
    auto at = std::search(payload.begin(), payload.end(), std::begin(rectangle), std::end(rectangle));
    ASSERT_NE(payload.end(), at);
    at[8] = 'z';
    EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(ContentsOf(payload)));

    // A library count the payload cannot hold, and one that is negative.
    const size_t nCountAt = m_payload.size() - 4;
    for (DWORD dwCount : {0x7FFFFFFFu, 0x10000u, 1u}) {
        payload = m_payload;
        PutDword(payload, nCountAt, dwCount);
        EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenContents(ContentsOf(payload))) << dwCount;
    }
    payload = m_payload;
    PutDword(payload, nCountAt, 0xFFFFFFFFu);
    EXPECT_EQ(0u, OpenContents(ContentsOf(payload)));

    // The marker after the diagram may hold anything: it is skipped unread.
    payload = m_payload;
    const size_t nMarkerAt = nCountAt - 1 - std::strlen("Ann Author") - 4;
    ASSERT_EQ(0xFFFFu, GetDword(payload, nMarkerAt));
    PutDword(payload, nMarkerAt, 0x12345678);
    EXPECT_EQ(0u, OpenContents(ContentsOf(payload)));

    // Every byte of the payload turned over in its turn: whatever the
    // reader makes of it, it opens or fails with a message.
    for (size_t i = 0; i < m_payload.size(); ++i) {
        payload = m_payload;
        payload[i] ^= 0xFF;
        OpenContents(ContentsOf(payload));
    }
}

TEST_F(DiagramDocFileTest, FilesWithoutTheDiagramStreamAreRefused)
{
    EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenStreams({{kSummary, m_summary}}));
    EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_FORMAT), OpenStreams({}));
    // Without its summary a diagram opens.
    EXPECT_EQ(0u, OpenStreams({{kContents, m_contents}}));

    // Files that are not compound files at all, and one cut short.
    WriteFileBytes("plain.lvd", std::vector<BYTE>(m_contents.begin(), m_contents.end()));
    EXPECT_NE(0u, OpenFile("plain.lvd"));
    WriteFileBytes("empty.lvd", {});
    EXPECT_NE(0u, OpenFile("empty.lvd"));
    const std::vector<BYTE> whole = FileBytes("good.lvd");
    for (size_t n : {size_t(512), whole.size() / 2}) {
        WriteFileBytes("cut.lvd", Cut(whole, n));
        EXPECT_NE(0u, OpenFile("cut.lvd")) << "cut at " << n;
    }
    EXPECT_EQ(UINT(AFX_IDP_FAILED_INVALID_PATH), OpenFile("missing.lvd"));
}

namespace {

// The cut length whose open is under way, and when it started: a watchdog
// ends the process with the length named when one open never returns (the
// system's compound-file reader once looped for ever over a directory cut
// short).
volatile LONG g_nCutOpening = -1;
volatile DWORD g_dwCutStarted = 0;
volatile LONG g_bCutWatchDone = FALSE;

DWORD WINAPI CutOpenWatchdog(LPVOID)
{
    while (!g_bCutWatchDone) {
        Sleep(100);
        const LONG nCut = g_nCutOpening;
        if (nCut >= 0 && GetTickCount() - g_dwCutStarted > 20000) {
            std::printf("\n[document] opening the diagram cut at %ld bytes does not return\n", static_cast<long>(nCut));
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
    return 0;
}

} // namespace

TEST_F(DiagramDocFileTest, EveryCutOfASavedDiagramFailsCleanlyInBoundedTime)
{
    const std::vector<BYTE> whole = FileBytes("good.lvd");
    ASSERT_EQ(0u, whole.size() % 512);
    g_bCutWatchDone = FALSE;
    HANDLE hWatchdog = CreateThread(nullptr, 0, CutOpenWatchdog, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, hWatchdog);
    for (size_t n = 0; n < whole.size(); ++n) {
        WriteFileBytes("cut.lvd", Cut(whole, n));
        g_dwCutStarted = GetTickCount();
        g_nCutOpening = static_cast<LONG>(n);
        const UINT nBox = OpenFile("cut.lvd");
        g_nCutOpening = -1;
        // Only whole sectors can hold a diagram: a file cut inside one is
        // refused before the storage reads it.
        if (n % 512 != 0) {
            EXPECT_NE(0u, nBox) << "cut at " << n;
        }
    }
    g_bCutWatchDone = TRUE;
    WaitForSingleObject(hWatchdog, INFINITE);
    CloseHandle(hWatchdog);
}

namespace {

// Fails its save where it is told to: after the summary went into the new
// file, or in the middle of the payload.
class CFailingDoc : public CDiagramDoc {
public:
    enum Where { nowhere, afterSummary, inPayload } m_where = nowhere;

    void SerializeContent(CArchive& ar) override
    {
        CDiagramDoc::SerializeContent(ar);
        if (m_where == inPayload && ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException);
    }

protected:
    void SaveOtherStreams(LPSTORAGE lpStorage) override
    {
        CDiagramDoc::SaveOtherStreams(lpStorage);
        if (m_where == afterSummary)
            AfxThrowArchiveException(CArchiveException::genericException);
    }
};

int CountFiles(LPCSTR lpszPattern)
{
    CFileFind finder;
    int nCount = 0;
    for (BOOL bMore = finder.FindFile(lpszPattern); bMore;) {
        bMore = finder.FindNextFile();
        ++nCount;
    }
    return nCount;
}

} // namespace

TEST_F(DiagramDocFileTest, AFailedSaveKeepsTheOldFile)
{
    const std::vector<BYTE> before = FileBytes("good.lvd");
    for (CFailingDoc::Where where : {CFailingDoc::afterSummary, CFailingDoc::inPayload}) {
        CFailingDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_where = where;
        m_boxes.Clear();
        const int nFilesBefore = CountFiles("*");
        EXPECT_FALSE(doc.OnSaveDocument("good.lvd"));
        EXPECT_EQ(1, m_boxes.GetCount());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(before, FileBytes("good.lvd"));
        // No temporary file stays behind.
        EXPECT_EQ(nFilesBefore, CountFiles("*"));
        // The same document saves once nothing stands in its way.
        doc.m_where = CFailingDoc::nowhere;
        EXPECT_TRUE(doc.OnSaveDocument("saved_after_failure.lvd"));
    }
}

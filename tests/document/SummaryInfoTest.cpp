/*
 * Checks how summary properties are turned into stream bytes and back, both through CSummaryInfo
 * and through the property set and section classes beneath it. CMemStream carries the bytes
 * between writer and reader, and WriteSet returns them as a vector that tests compare, inspect at
 * fixed offsets or damage with PokeDword. The SummaryInfoTest fixture holds the shared clock at a
 * fixed time, so time texts and edit durations come out exact. DamagedSummaryTest starts from one
 * good summary and expects altered copies to be refused without changing the set that reads them.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/PropertySet.h"
#include "document/SummaryInfo.h"
#include "framework/Clock.h"
#include "common/TestBytes.h"

namespace {

// A stream in memory, released with the test.
class CMemStream {
public:
    // With no handle passed in, the stream allocates its own memory, and TRUE makes the final
    // Release free it.
    CMemStream() { ::CreateStreamOnHGlobal(nullptr, TRUE, &m_pStream); }
    explicit CMemStream(const std::vector<BYTE>& data) : CMemStream()
    {
        if (!data.empty())
            m_pStream->Write(data.data(), static_cast<ULONG>(data.size()), nullptr);
        // Writing leaves the position at the end, and a reader has to start at byte 0.
        Rewind();
    }
    ~CMemStream()
    {
        if (m_pStream)
            m_pStream->Release();
    }
    // A copy would release the same stream twice.
    CMemStream(const CMemStream&) = delete;
    CMemStream& operator=(const CMemStream&) = delete;

    IStream* Get() const { return m_pStream; }
    void Rewind()
    {
        LARGE_INTEGER zero = {};
        m_pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }
    // Returns the whole stream whatever the current position, taking the length from Stat. The
    // position is left at the end, so a caller that reads the stream next must rewind first.
    std::vector<BYTE> Bytes()
    {
        STATSTG stat = {};
        m_pStream->Stat(&stat, STATFLAG_NONAME);
        std::vector<BYTE> data(stat.cbSize.LowPart);
        Rewind();
        ULONG nRead = 0;
        if (!data.empty())
            m_pStream->Read(data.data(), static_cast<ULONG>(data.size()), &nRead);
        return data;
    }

private:
    IStream* m_pStream = nullptr;
};


// Overwrites four bytes at any alignment. Asking at() for the last of them makes a position too
// near the end throw before anything is written: for nPos 24 it checks byte 27, then steps back 3.
void PokeDword(std::vector<BYTE>& data, size_t nPos, DWORD dw) { std::memcpy(&data.at(nPos + 3) - 3, &dw, 4); }

std::vector<BYTE> WriteSet(CPropertySet& set)
{
    CMemStream stream;
    EXPECT_TRUE(set.WriteToStream(stream.Get()));
    return stream.Bytes();
}

std::vector<BYTE> WriteSummary(CSummaryInfo& info) { return WriteSet(info.GetPropertySet()); }

FILETIME TestTime(WORD wYear, WORD wMonth, WORD wDay, WORD wHour, WORD wMinute, WORD wSecond)
{
    SYSTEMTIME st = {};
    st.wYear = wYear;
    st.wMonth = wMonth;
    st.wDay = wDay;
    st.wHour = wHour;
    st.wMinute = wMinute;
    st.wSecond = wSecond;
    FILETIME ft;
    ::SystemTimeToFileTime(&st, &ft);
    return ft;
}

class SummaryInfoTest : public ::testing::Test {
protected:
    // The test time is static state of CClock, so TearDown must put the system clock back for the
    // tests that follow.
    void SetUp() override { CClock::SetTestTime(TestTime(2024, 3, 5, 14, 7, 9)); }
    void TearDown() override { CClock::UseSystemClock(); }
};

// The summary of a new document as the stream format lays it out: the set
// header, one section at 48, the standard ids in their order with their
// types, the values on 4-byte boundaries and the dictionary last.
TEST_F(SummaryInfoTest, NewSummaryWritesTheStandardLayout)
{
    CSummaryInfo info;
    const std::vector<BYTE> data = WriteSummary(info);

    // The checks below read fixed offsets. 48 is 28 bytes of set header plus one table entry: a
    // 16-byte format ID and a 4-byte offset.
    ASSERT_GE(data.size(), 48u);
    EXPECT_EQ(0xFFFEu, DwordAt(data, 0) & 0xFFFF);
    EXPECT_EQ(0u, DwordAt(data, 0) >> 16);
    // The low half is masked out because it holds the version of the running system.
    EXPECT_EQ(0x20000u, DwordAt(data, 4) & 0xFFFF0000u);
    EXPECT_EQ(0, std::memcmp(&data[8], &FMTID_LorvaneSummaryInformation, 16));
    EXPECT_EQ(1u, DwordAt(data, 24));
    EXPECT_EQ(0, std::memcmp(&data[28], &FMTID_LorvaneSummaryInformation, 16));
    EXPECT_EQ(48u, DwordAt(data, 44));

    const size_t nSection = 48;
    EXPECT_EQ(data.size() - nSection, DwordAt(data, nSection));
    // The 22 entries are 21 properties and the dictionary. The section starts with its size and
    // this count, then come pairs of ID and offset: entry i has its ID at 8 + 8 * i and its offset
    // at 12 + 8 * i from the section start.
    ASSERT_EQ(22u, DwordAt(data, nSection + 4));

    struct Expected {
        DWORD dwID, dwType;
    };
    const Expected expected[] = {{1, 2},   {2, 30},  {3, 30},          {4, 30},      {0x1003, 30}, {5, 30},
                                 {6, 30},  {7, 30},  {8, 30},          {0x1001, 30}, {0x1002, 30}, {9, 30},
                                 {10, 64}, {11, 64}, {13, 64},         {12, 64},     {14, 3},      {15, 3},
                                 {16, 3},  {18, 30}, {0x80000002u, 3}, {0, 0}};
    for (size_t i = 0; i < 22; ++i) {
        SCOPED_TRACE(i);
        const DWORD dwOffset = DwordAt(data, nSection + 12 + 8 * i);
        EXPECT_EQ(expected[i].dwID, DwordAt(data, nSection + 8 + 8 * i));
        EXPECT_EQ(0u, dwOffset % 4);
        // The dictionary has no type field; it begins with its entry count.
        if (expected[i].dwID != 0) {
            EXPECT_EQ(expected[i].dwType, DwordAt(data, nSection + dwOffset));
        }
    }
    // Code page, revision "0" and the closing dictionary of one empty name.
    EXPECT_EQ(::GetACP(), DwordAt(data, nSection + DwordAt(data, nSection + 12) + 4) & 0xFFFF);
    // Entry 11 of the table is ID 9, the revision. Its length of 2 counts the digit and the
    // closing zero.
    const size_t nRevision = nSection + DwordAt(data, nSection + 8 + 8 * 11 + 4);
    EXPECT_EQ(2u, DwordAt(data, nRevision + 4));
    EXPECT_EQ(0, std::memcmp(&data[nRevision + 8], "0", 2));
    const size_t nDictionary = nSection + DwordAt(data, nSection + 8 + 8 * 21 + 4);
    // The 13 bytes are the entry count, the ID and the name length at 4 each, and one for the zero
    // of the empty name. No padding follows.
    EXPECT_EQ(nDictionary + 13, data.size());
    EXPECT_EQ(1u, DwordAt(data, nDictionary));
    EXPECT_EQ(0u, DwordAt(data, nDictionary + 4));
    EXPECT_EQ(1u, DwordAt(data, nDictionary + 8));
    EXPECT_EQ(0, data.back());
}

// Read back and written again, a summary gives the same bytes: the
// dictionary turns into the name map when read and comes back when written.
TEST_F(SummaryInfoTest, RoundTripKeepsEveryProperty)
{
    CSummaryInfo info;
    info.SetTitle("Floor plan");
    info.SetSubject("Office");
    info.SetAuthor("Ann");
    info.SetKeywords("plan, office");
    info.SetComments("Second draft");
    info.SetTemplate("Basic.lvt");
    info.SetLastAuthor("Bob");
    info.SetManager("Carol");
    info.SetCategory("Buildings");
    info.SetCompany("Lorvane Ltd");
    info.SetAppName("Lorvane");
    info.SetPageCount(3);
    info.SetWordCount(120);
    info.SetCharCount(640);
    info.SetCreated();
    CClock::AdvanceTestTime(90 * 1000);
    info.SetLastSaved();
    info.SetLastPrinted();
    const std::vector<BYTE> first = WriteSummary(info);

    CPropertySet set;
    CMemStream stream(first);
    ASSERT_TRUE(set.ReadFromStream(stream.Get()));
    ASSERT_EQ(1u, set.GetSectionCount());
    CPropertySection* pSection = set.GetSection(FMTID_LorvaneSummaryInformation);
    ASSERT_NE(nullptr, pSection);
    // GetCount includes the dictionary entry and GetPropertyCount does not, because reading has
    // turned the dictionary into names.
    EXPECT_EQ(22u, pSection->GetCount());
    EXPECT_EQ(21u, pSection->GetPropertyCount());
    EXPECT_EQ(nullptr, pSection->GetProperty(0));
    EXPECT_EQ(first, WriteSet(set));
    // The stored text begins with its 4-byte length, which is skipped here.
    EXPECT_STREQ("Lorvane Ltd", static_cast<const char*>(pSection->Get(CSummaryInfo::propCompany)) + 4);
}

TEST_F(SummaryInfoTest, StorageRoundTripAndRefusals)
{
    IStorage* pStorage = nullptr;
    // Without a name the storage is a temporary file, and the delete flag removes it on the last
    // Release.
    ASSERT_EQ(S_OK,
              ::StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                                 &pStorage));
    CSummaryInfo info;
    info.SetTitle("Wiring");
    EXPECT_FALSE(info.SaveToStorage(nullptr));
    EXPECT_FALSE(info.LoadFromStorage(nullptr));
    // No stream yet: the summary keeps what it holds.
    EXPECT_FALSE(info.LoadFromStorage(pStorage));
    EXPECT_STREQ("Wiring", info.GetTitle());

    ASSERT_TRUE(info.SaveToStorage(pStorage));
    CSummaryInfo loaded;
    ASSERT_TRUE(loaded.LoadFromStorage(pStorage));
    EXPECT_STREQ("Wiring", loaded.GetTitle());

    // A set without a summary section counts as no summary.
    CPropertySet other;
    const GUID fmtOther = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const DWORD dwValue = 5;
    other.AddSection(fmtOther)->Set(2, &dwValue, 3);
    IStream* pStream = nullptr;
    ASSERT_EQ(S_OK, pStorage->CreateStream(L"\005SummaryInformation",
                                           STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
    ASSERT_TRUE(other.WriteToStream(pStream));
    // The stream is open exclusively, so it must be closed before the load. Otherwise the load
    // would fail for that reason and not for the absent section.
    pStream->Release();
    EXPECT_FALSE(loaded.LoadFromStorage(pStorage));
    EXPECT_STREQ("Wiring", loaded.GetTitle());
    pStorage->Release();
}

TEST_F(SummaryInfoTest, RevisionCounting)
{
    CSummaryInfo info;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(info.IncrementRevision());
    EXPECT_STREQ("3", info.GetRevision());

    // The text is read as a leading number and counted up: " 7" skips the blank and gives 8, while
    // "abc" has no number, counts as 0 and gives 1.
    const struct {
        const char* pszOld;
        const char* pszNew;
    } cases[] = {{"41", "42"}, {"abc", "1"}, {"", "1"}, {" 7", "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszOld);
        info.GetSection()->Set(CSummaryInfo::propRevision, c.pszOld, 30);
        info.IncrementRevision();
        EXPECT_STREQ(c.pszNew, info.GetRevision());
    }
}

TEST_F(SummaryInfoTest, EditTimeRunsFromTheTimerAndAddsUp)
{
    CSummaryInfo info;
    info.StartEditTimer();
    // Minutes are cut, not rounded: 59 s shows 0 and 61 s shows 1.
    CClock::AdvanceTestTime(59 * 1000);
    EXPECT_STREQ("0 min", info.GetEditTimeText());
    CClock::AdvanceTestTime(2 * 1000);
    EXPECT_STREQ("1 min", info.GetEditTimeText());

    // Saving banks the running time and restarts the timer.
    ASSERT_TRUE(info.AddEditTime());
    info.StartEditTimer();
    CClock::AdvanceTestTime(60 * 1000);
    // 61 s banked plus 60 s running is 121 s.
    EXPECT_STREQ("2 min", info.GetEditTimeText());
    FILETIME stored;
    std::memcpy(&stored, info.GetSection()->Get(CSummaryInfo::propEditTime), sizeof(stored));
    // The stored duration is in units of 100 nanoseconds: 61 s * 10,000,000 = 610,000,000. The 60
    // s still running are not in it.
    EXPECT_EQ(610000000u, stored.dwLowDateTime);
    EXPECT_EQ(0u, stored.dwHighDateTime);
}

TEST_F(SummaryInfoTest, TimeTexts)
{
    CSummaryInfo info;
    EXPECT_STREQ("(unavailable)", info.GetCreatedText());
    EXPECT_STREQ("(unavailable)", info.GetLastSavedText());
    EXPECT_STREQ("(unavailable)", info.GetLastPrintedText());
    info.SetCreated();
    // TestTime leaves the weekday at 0, so "Tuesday" has to be worked out from the date. The hour
    // must match the fixture's 14 with no time zone shift.
    EXPECT_STREQ("Tuesday, March 05, 2024, 14:07:09", info.GetCreatedText());
    EXPECT_STREQ("(unavailable)", info.GetLastPrintedText());
}

// Leaves summary.lvd in the working folder for the Linux-side readers
// (check_summary.py), which expect exactly these values.
TEST_F(SummaryInfoTest, WritesTheFileForTheOutsideReaders)
{
    CSummaryInfo info;
    info.StartEditTimer();
    info.SetCreated();
    // 0xE9 is an e with an acute accent in Windows-1252. The blank after it ends the hex escape,
    // which would otherwise take in the f of "floor" as another digit.
    info.SetTitle("Caf\xE9 floor plan");
    info.SetSubject("Ground floor");
    info.SetAuthor("Ann Author");
    info.SetKeywords("plan; caf\xE9");
    info.SetComments("Second draft\r\nwith notes");
    info.SetTemplate("Basic.lvt");
    info.SetManager("Mia Manager");
    info.SetCategory("Buildings");
    info.SetCompany("Lorvane Ltd");
    info.SetAppName("Lorvane 1.0");
    info.SetPageCount(3);
    info.SetWordCount(120);
    info.SetCharCount(640);
    // Created is 14:07:09, saved is 14:09:14 and, after the 60 s below, printed is 14:10:14. The
    // edit time is banked before that last step, so it stays at 125 s.
    CClock::AdvanceTestTime(125 * 1000);
    info.SetLastSaved();
    info.IncrementRevision();
    info.IncrementRevision();
    info.SetLastAuthor("Bob Builder");
    ASSERT_TRUE(info.AddEditTime());
    CClock::AdvanceTestTime(60 * 1000);
    info.SetLastPrinted();

    IStorage* pStorage = nullptr;
    ASSERT_EQ(S_OK,
              ::StgCreateDocfile(L"summary.lvd", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage));
    EXPECT_TRUE(info.SaveToStorage(pStorage));
    pStorage->Release();
}

// Every encoding of the value table, set and read back through a section.
TEST(PropertySetTest, ValueEncodingsRoundTrip)
{
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const GUID guid = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    const BYTE blob[] = {3, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    // Two texts, each with its own length that includes the zero: 4 + (4 + 2) + (4 + 3) = 17
    // bytes.
    const BYTE stringVector[] = {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 3, 0, 0, 0, 'b', 'c', 0};
    const BYTE shortVector[] = {3, 0, 0, 0, 1, 0, 2, 0, 3, 0};
    // cbData is the size in which the section holds the value. Texts gain a 4-byte length and keep
    // the closing zero: "plan" takes 4 + 5 = 9 and the wide "ab" takes 4 + 3 * 2 = 10.
    const struct {
        DWORD dwType;
        const void* pValue;
        DWORD cbData;
    } cases[] = {{0, nullptr, 0},
                 {12, nullptr, 0},
                 {2, eight, 2},
                 {11, eight, 2},
                 {3, eight, 4},
                 {4, eight, 4},
                 {5, eight, 8},
                 {6, eight, 8},
                 {7, eight, 8},
                 {20, eight, 8},
                 {64, eight, 8},
                 {72, &guid, 16},
                 {30, "plan", 9},
                 {8, "x", 6},
                 {31, L"ab", 10},
                 {65, blob, 7},
                 {71, blob, 7},
                 {73, blob, 7},
                 {75, blob, 7},
                 {0x101E, stringVector, 17},
                 {0x1002, shortVector, 10}};
    CPropertySection section;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwType);
        // The type is built into the ID so that each case gets a property of its own. Type 3 lands
        // on 103, which the refusals at the end use.
        ASSERT_TRUE(section.Set(100 + c.dwType, c.pValue, c.dwType));
        DWORD cb = 0;
        section.Get(100 + c.dwType, &cb);
        EXPECT_EQ(c.cbData, cb);
    }
    CMemStream stream;
    ASSERT_TRUE(section.WriteToStream(stream.Get()));
    const std::vector<BYTE> written = stream.Bytes();
    EXPECT_EQ(0u, (written.size() - 13) % 4); // values padded, dictionary not

    CPropertySection read;
    stream.Rewind();
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    // Writing has added the dictionary to the section as its last property, while reading turns it
    // into names. So the reader holds one fewer, and the positions of the others still match.
    ASSERT_EQ(section.GetPropertyCount() - 1, read.GetPropertyCount());
    for (size_t i = 0; i < read.GetPropertyCount(); ++i) {
        const CPropertyValue* pWant = section.GetPropertyAt(i);
        const CPropertyValue* pGot = read.GetPropertyAt(i);
        SCOPED_TRACE(pWant->GetType());
        EXPECT_EQ(pWant->GetID(), pGot->GetID());
        EXPECT_EQ(pWant->GetType(), pGot->GetType());
        DWORD cbWant = 0, cbGot = 0;
        const void* pDataWant = pWant->Get(&cbWant);
        const void* pDataGot = pGot->Get(&cbGot);
        ASSERT_EQ(cbWant, cbGot);
        // Types 0 and 12 carry no data, so there may be no pointer to compare.
        if (cbWant) {
            EXPECT_EQ(0, std::memcmp(pDataWant, pDataGot, cbWant));
        }
    }

    // Types outside the table fail and leave the value as it was.
    for (DWORD dwType : {1u, 13u, 63u, 76u, 0x2003u, 0x3003u}) {
        SCOPED_TRACE(dwType);
        EXPECT_FALSE(section.Set(103, eight, dwType));
    }
    EXPECT_EQ(3u, section.GetProperty(103)->GetType());
    // ID 0 belongs to the dictionary and cannot be set as a value.
    EXPECT_FALSE(section.Set(0, eight, 3));
}

TEST(PropertySetTest, SettingAnExistingIdReplacesItInPlace)
{
    CPropertySection section;
    const DWORD dwValue = 7;
    section.Set(5, "five", 30);
    section.Set(6, "six", 30);
    // The type changes from text to number as well, but the count stays 2 and ID 5 stays first.
    section.Set(5, &dwValue, 3);
    ASSERT_EQ(2u, section.GetPropertyCount());
    EXPECT_EQ(5u, section.GetPropertyAt(0)->GetID());
    EXPECT_EQ(3u, section.GetPropertyAt(0)->GetType());
    EXPECT_EQ(7u, *static_cast<const DWORD*>(section.Get(5)));
}

// Names are lower-cased, the first name wins, and a name longer than an
// entry can hold is cut to 254 characters and its zero.
TEST(PropertySetTest, DictionaryRoundTrip)
{
    CPropertySection section;
    section.SetSectionName("Drawing");
    section.SetName(2, "Width");
    // "WIDTH" lower-cases to the name that ID 2 already has, so ID 3 goes without a name.
    section.SetName(3, "WIDTH");
    section.SetName(4, std::string(300, 'n').c_str());
    section.Set(2, "10", 30);
    CMemStream stream;
    ASSERT_TRUE(section.WriteToStream(stream.Get()));

    CPropertySection read;
    stream.Rewind();
    ASSERT_TRUE(read.ReadFromStream(stream.Get()));
    EXPECT_STREQ("Drawing", read.GetSectionName());
    EXPECT_EQ(2u, read.GetID("wIdTh"));
    EXPECT_EQ(4u, read.GetID(std::string(254, 'n').c_str()));
    EXPECT_EQ(2u, read.GetNames().size());
}

// Damaged streams: a summary with names and counted values, cut at every
// length and given hostile counts, lengths and offsets. Every read fails
// cleanly and leaves the set as it was.
class DamagedSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSummaryInfo info;
        info.SetTitle("Damaged");
        info.GetSection()->SetName(2, "Title");
        m_good = WriteSummary(info);
        m_nSection = DwordAt(m_good, 44);
    }

    // Reads the bytes into a set that holds a marker section first.
    bool Read(const std::vector<BYTE>& data)
    {
        CPropertySet set;
        const GUID marker = {0xABCDEF01, 0, 0, {0}};
        set.AddSection(marker);
        CMemStream stream(data);
        const BOOL bRead = set.ReadFromStream(stream.Get());
        if (!bRead) {
            EXPECT_NE(nullptr, set.GetSection(marker)) << "a failed read changed the set";
        }
        return bRead != FALSE;
    }

    // Takes the position in the ID table, not an ID, and returns an offset from the start of the
    // stream. Position 1 is the title and 21 the dictionary.
    size_t ValueOffset(DWORD dwIndex) { return m_nSection + DwordAt(m_good, m_nSection + 12 + 8 * dwIndex); }

    std::vector<BYTE> m_good;
    size_t m_nSection = 0;
};

TEST_F(DamagedSummaryTest, EveryTruncationFails)
{
    // The undamaged bytes must read, or a reader that refuses everything would pass the loop.
    ASSERT_TRUE(Read(m_good));
    for (size_t n = 0; n < m_good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Read(std::vector<BYTE>(m_good.begin(), m_good.begin() + n)));
    }
}

TEST_F(DamagedSummaryTest, HostileCountsLengthsAndOffsets)
{
    const size_t nTitle = ValueOffset(1);
    const size_t nDictionary = ValueOffset(21);
    // Each case overwrites one DWORD. Some values sit just past a limit, such as 23 properties
    // where there are 22, or a title length equal to all that follows nTitle although the text
    // begins 8 bytes in. Others overflow: 0x20000000 entries of 8 bytes come to 0 in 32 bits.
    const struct {
        const char* pszWhat;
        size_t nPos;
        DWORD dwValue;
    } cases[] = {
        {"section count", 24, 0xFFFFFFFFu},
        {"section count past the table", 24, 2},
        {"section offset", 44, 0x7FFFFFF0u},
        {"section offset at the end", 44, static_cast<DWORD>(m_good.size())},
        {"section size", m_nSection, 0xFFFFFFFFu},
        {"section size past the stream", m_nSection, static_cast<DWORD>(m_good.size() - m_nSection + 1)},
        {"section size below its header", m_nSection, 4},
        {"property count", m_nSection + 4, 0x20000000u},
        {"property count past the section", m_nSection + 4, 23},
        {"value offset", m_nSection + 12 + 8, 0xFFFFFFF8u},
        {"value offset at the end", m_nSection + 12 + 8, static_cast<DWORD>(m_good.size() - m_nSection)},
        {"text length", nTitle + 4, 0xFFFFFFFFu},
        {"text length past the section", nTitle + 4, static_cast<DWORD>(m_good.size() - nTitle)},
        {"value type", nTitle, 13},
        {"dictionary entries", nDictionary, 0xFFFFFFFFu},
        {"name length", nDictionary + 8, 0xFFFFFFF0u},
        {"name length past the end", nDictionary + 8, static_cast<DWORD>(m_good.size() - nDictionary)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::vector<BYTE> data = m_good;
        PokeDword(data, c.nPos, c.dwValue);
        EXPECT_FALSE(Read(data));
    }
    // A wide text whose character count doubles past 32 bits, and a vector
    // of texts claiming more elements than there are bytes.
    for (DWORD dwType : {31u, 0x101Eu}) {
        SCOPED_TRACE(dwType);
        std::vector<BYTE> data = m_good;
        PokeDword(data, nTitle, dwType);
        // At 2 bytes a character, 0x80000001 gives 0x100000002, which in 32 bits is 2 and would
        // pass for a very short text.
        PokeDword(data, nTitle + 4, 0x80000001u);
        EXPECT_FALSE(Read(data));
    }
}

// Names in foreign files may be longer than any we write: they are taken
// up to the data's end and cut, never copied past a fixed buffer.
TEST_F(DamagedSummaryTest, LongForeignNameIsCut)
{
    // The dictionary is the last value, so cutting here lets a new one be appended without moving
    // any other offset.
    std::vector<BYTE> data(m_good.begin(), m_good.begin() + ValueOffset(21));
    const std::string name(400, 'q');
    // Two entries: ID 0 with a name length of 1, whose zero is pushed next, then ID 2 with a
    // length of 400.
    const DWORD entry[] = {2, 0, 1};
    data.insert(data.end(), reinterpret_cast<const BYTE*>(entry), reinterpret_cast<const BYTE*>(entry + 3));
    data.push_back(0);
    const DWORD named[] = {2, static_cast<DWORD>(name.size())};
    data.insert(data.end(), reinterpret_cast<const BYTE*>(named), reinterpret_cast<const BYTE*>(named + 2));
    data.insert(data.end(), name.begin(), name.end()); // and no terminating zero
    // The section size must cover the new dictionary, or the section would end in the wrong place.
    PokeDword(data, m_nSection, static_cast<DWORD>(data.size() - m_nSection));

    CPropertySet set;
    CMemStream stream(data);
    ASSERT_TRUE(set.ReadFromStream(stream.Get()));
    const CPropertySection* pSection = set.GetSection(FMTID_LorvaneSummaryInformation);
    ASSERT_NE(nullptr, pSection);
    ASSERT_EQ(1u, pSection->GetNames().size());
    EXPECT_EQ(std::string(254, 'q'), pSection->GetNames().begin()->first);
}

} // namespace

// CTwainSession against the tests' own source manager and scanner
// (twain/): choosing, acquiring, the transfer loop and what the source's
// failures and refusals leave.
#include "images/Dib.h"
#include "images/TwainSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingSession : public CTwainSession {
public:
    explicit RecordingSession(LPCSTR pszManager = "LvTestDsm.dll") { SetManagerLibrary(pszManager); }
    void OnImageReceived(HGLOBAL hDib, const TW_IMAGEINFO& info) override
    {
        handles.push_back(hDib);
        CDib dib;
        sizes.push_back(dib.FromGlobalDib(hDib) ? SIZE{dib.GetWidth(), dib.GetHeight()} : SIZE{0, 0});
        widths.push_back(info.ImageWidth);
    }
    std::vector<HGLOBAL> handles;
    std::vector<SIZE> sizes;
    std::vector<LONG> widths;
};

class TwainSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "scanner owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // Held here, the source keeps its log after the manager unloads it.
        m_hSource = ::LoadLibraryA("LvTestSource.ds");
        ASSERT_NE(m_hSource, nullptr);
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableA("LORVANE_TEST_TWAIN", nullptr);
        ::DestroyWindow(m_hWnd);
        ::FreeLibrary(m_hSource);
    }

    static void Behave(const char* pszMode) { ::SetEnvironmentVariableA("LORVANE_TEST_TWAIN", pszMode); }

    // The window's messages as the owner passes them: first to the session,
    // then to the window when the session did not take them. Ends when the
    // queue is empty.
    static void Pump(CTwainSession& session)
    {
        MSG msg;
        for (int i = 0; i < 200 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
            if (!session.ProcessMessage(msg))
                ::DispatchMessageA(&msg);
    }

    static std::string SourceLog()
    {
        HMODULE hSource = ::GetModuleHandleA("LvTestSource.ds");
        auto pLog = reinterpret_cast<const char*(WINAPI*)()>(
            reinterpret_cast<void (*)()>(::GetProcAddress(hSource, "LvTestSourceLog")));
        return pLog ? pLog() : "(no log)";
    }

    // One acquisition of nCount images as the scanner command runs it; the
    // source's log at its end (the source is closed by then).
    std::string Scan(RecordingSession& session, int nCount)
    {
        EXPECT_TRUE(session.Open(m_hWnd));
        EXPECT_TRUE(session.IsManagerOpen());
        EXPECT_TRUE(session.SelectSource());
        EXPECT_TRUE(session.Acquire(nCount));
        for (int i = 0; i < 20 && session.IsSourceOpen(); ++i)
            Pump(session);
        EXPECT_FALSE(session.IsSourceOpen());
        return SourceLog();
    }

    HWND m_hWnd = nullptr;
    HMODULE m_hSource = nullptr;
};

TEST_F(TwainSessionTest, OneImageArrivesAsAPackedDibAndIsFreedAfterwards)
{
    RecordingSession session;
    const std::string log = Scan(session, 1);
    EXPECT_EQ("open set:1:1 enable:ui info xfer end:0 disable close", log);
    ASSERT_EQ(1u, session.sizes.size());
    EXPECT_EQ(48, session.sizes[0].cx);
    EXPECT_EQ(32, session.sizes[0].cy);
    EXPECT_EQ(48, session.widths[0]);
    EXPECT_EQ(0u, ::GlobalSize(session.handles[0])) << "the transferred handle was not freed";
    EXPECT_EQ(1, session.GetTransferCount());
    // The manager and the library go with Close; a second Close does nothing.
    session.Close();
    EXPECT_FALSE(session.IsLoaded());
    EXPECT_FALSE(session.IsManagerOpen());
    session.Close();
}

TEST_F(TwainSessionTest, ThreeImagesInOneAcquisitionEachReachTheHook)
{
    Behave("three");
    RecordingSession session;
    const std::string log = Scan(session, -1);
    EXPECT_EQ("open set:1:-1 enable:ui info xfer end:2 info xfer end:1 info xfer end:0 disable close", log);
    ASSERT_EQ(3u, session.handles.size());
    for (HGLOBAL h : session.handles)
        EXPECT_EQ(0u, ::GlobalSize(h));
}

TEST_F(TwainSessionTest, ARefusedCountIsAnsweredWithTheSourcesOwnValue)
{
    Behave("checkstatus");
    RecordingSession session;
    const std::string log = Scan(session, 1);
    // Refused as a signed 16-bit count, the source's own 2 goes back as an
    // unsigned one.
    EXPECT_EQ(0u, log.find("open set:1:1 get set:4:2 enable:ui")) << log;
    EXPECT_EQ(2, session.GetTransferCount());
}

// Failures of the source and the user's cancel: no picture reaches the
// hook, the loop ends, the source is closed.
TEST_F(TwainSessionTest, FailuresAndCancelDeliverNothing)
{
    const struct {
        const char* mode;
        const char* log;
    } cases[] = {
        {"cancel", "open set:1:1 enable:ui disable close"},
        {"failxfer", "open set:1:1 enable:ui info xfer reset disable close"},
        {"badinfo", "open set:1:1 enable:ui info reset disable close"},
    };
    for (const auto& c : cases) {
        Behave(c.mode);
        RecordingSession session;
        EXPECT_EQ(c.log, Scan(session, 1)) << c.mode;
        EXPECT_TRUE(session.handles.empty()) << c.mode;
    }
}

TEST_F(TwainSessionTest, AbsurdOrShortPicturesArriveButDoNotDecode)
{
    for (const char* mode : {"huge", "short"}) {
        Behave(mode);
        RecordingSession session;
        Scan(session, 1);
        ASSERT_EQ(1u, session.sizes.size()) << mode;
        EXPECT_EQ(0, session.sizes[0].cx) << mode;
        EXPECT_EQ(0u, ::GlobalSize(session.handles[0])) << mode;
    }
}

TEST_F(TwainSessionTest, ASourceClaimingEndlessImagesIsStoppedAtTheAgreedCount)
{
    Behave("endless");
    RecordingSession session;
    const std::string log = Scan(session, 1);
    EXPECT_EQ("open set:1:1 enable:ui info xfer end:1 reset disable close", log);
    EXPECT_EQ(1u, session.handles.size());
}

TEST_F(TwainSessionTest, CancelledSelectionKeepsTheDefaultSource)
{
    Behave("noselect");
    RecordingSession session;
    ASSERT_TRUE(session.Open(m_hWnd));
    EXPECT_TRUE(session.SelectSource());
    EXPECT_FALSE(session.IsSourceOpen());
    EXPECT_TRUE(session.OpenSource(nullptr));
}

TEST_F(TwainSessionTest, WithoutASourceManagerEverythingFailsQuietly)
{
    RecordingSession session("LvNoSuchManager.dll");
    EXPECT_FALSE(session.Open(m_hWnd));
    EXPECT_FALSE(session.IsLoaded());
    EXPECT_FALSE(session.SelectSource());
    EXPECT_FALSE(session.Acquire(1));
    EXPECT_EQ(TWRC_FAILURE, session.GetLastResult());
    MSG msg = {m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(session.ProcessMessage(msg));
    // Not a window: nothing is loaded either.
    RecordingSession other;
    EXPECT_FALSE(other.Open(nullptr));
    EXPECT_FALSE(other.IsLoaded());
}

TEST_F(TwainSessionTest, MessagesOfTheApplicationPassThroughTheEnabledSource)
{
    RecordingSession session;
    ASSERT_TRUE(session.Open(m_hWnd));
    ASSERT_TRUE(session.SelectSource());
    ASSERT_TRUE(session.Acquire(1));
    MSG msg = {m_hWnd, WM_USER + 5, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(session.ProcessMessage(msg));
    EXPECT_EQ(TWRC_NOTDSEVENT, session.GetLastResult());
    Pump(session);
    EXPECT_FALSE(session.IsSourceEnabled());
    EXPECT_EQ(1u, session.handles.size());
}

} // namespace

// The application shell's own windows and facts: the version resource, the
// splash window, the About box, the system information and the crash report
// written for an exception.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AboutDlg.h"
#include "app/CrashReport.h"
#include "app/DiagramApp.h"
#include "app/FileVersionInfo.h"
#include "app/SplashWnd.h"
#include "app/SysInfo.h"
#include "framework/CommandLineInfo.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"
#include "resources/resource.h"

namespace {

// Runs a message loop for at least the given time, so that timers, painting and closing can happen
// while a test waits. Each message is offered to the pre-translate chain first and is dispatched
// only if nothing there takes it. The queue is emptied at least once, even for a time of 0.
void PumpShellMessages(DWORD dwMilliseconds)
{
    // The end is kept as a tick value and compared through a signed difference, which stays right
    // when the 32-bit tick count wraps. With an end of 0x00000010 and a current tick of 0xFFFFFFF0
    // the difference is 0x20, so the loop goes on for 32 ms more; a plain comparison would stop at
    // once.
    const DWORD dwEnd = ::GetTickCount() + dwMilliseconds;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::Sleep(10);
    } while (static_cast<LONG>(dwEnd - ::GetTickCount()) > 0);
}

// Counts destroyed splash objects. The tests create a splash with new and never delete it, so this
// count is how they see that the object freed itself and not just its window. Each test that uses
// it sets it back to 0 first.
int g_nSplashesDeleted = 0;
class CCountedSplash : public CSplashWnd {
public:
    using CSplashWnd::CSplashWnd;
    ~CCountedSplash() override { ++g_nSplashesDeleted; }
};

// Reads a whole file as bytes. Binary mode keeps the "\r\n" pairs that the crash report checks
// search for; text mode would turn them into "\n". A file that cannot be opened gives an empty
// string.
std::string ReadFileText(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(FileVersionInfo, ReadsTheProgramsOwnVersionResource)
{
    CFileVersionInfo info;
    ASSERT_TRUE(info.ReadFileVersion(nullptr));
    EXPECT_TRUE(info.IsValid());
    // The high word is the language, 0x0409 for US English, and the low word is the code page,
    // 0x04E4 = 1252.
    EXPECT_EQ(0x040904E4u, info.GetTranslation());
    EXPECT_STREQ("Lorvane", info.GetString(CFileVersionInfo::ProductName));
    EXPECT_STREQ("Brenmoor Systems", info.GetString(CFileVersionInfo::CompanyName));
    EXPECT_STREQ("1.0.0.1", info.GetProductVersion());
    EXPECT_TRUE(info.GetSpecialBuild().IsEmpty());
    // The major number is in the high word and the minor in the low one, so 0x00010000 is 1.0, the
    // first half of 1.0.0.1.
    EXPECT_EQ(0x00010000u, info.GetFixedInfo().dwProductVersionMS);
    EXPECT_STREQ("Version: 1.0.0.1 ", GetProgramVersionText());

    // A file without a version resource: FALSE and nothing kept.
    char szPath[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szPath);
    std::string strPlain = std::string(szPath) + "lorvane_no_version.txt";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is read below.
    std::ofstream(strPlain) << "no resources here";
    // The object that has just read a good file is used again on purpose: values left over from
    // the first read would show up in the two checks that follow.
    EXPECT_FALSE(info.ReadFileVersion(strPlain.c_str()));
    EXPECT_FALSE(info.IsValid());
    EXPECT_TRUE(info.GetProductVersion().IsEmpty());
    ::DeleteFileA(strPlain.c_str());
}

TEST(SplashWnd, StartUpShowsTheSplashOnlyForOrdinaryStarts)
{
    struct Case {
        int nShow;
        BOOL bEmbedded;
        BOOL bSplashAllowed;
        BOOL bExpected;
        int nShowAfter;
    };
    // Normal and default starts get the splash and are changed to maximized, even where
    // bSplashAllowed is FALSE. Hidden and minimized starts get none and keep their show value. For
    // 11 the flag decides. An embedded start gets no splash, and its SW_HIDE becomes
    // SW_SHOWNORMAL.
    const Case cases[] = {
        {SW_SHOWNORMAL, FALSE, TRUE, TRUE, SW_SHOWMAXIMIZED},      {SW_SHOWDEFAULT, FALSE, FALSE, TRUE, SW_SHOWMAXIMIZED},
        {SW_SHOWMINNOACTIVE, FALSE, TRUE, FALSE, SW_SHOWMINNOACTIVE}, {SW_HIDE, FALSE, TRUE, FALSE, SW_HIDE},
        {SW_MINIMIZE, FALSE, TRUE, FALSE, SW_MINIMIZE},            {11, FALSE, FALSE, FALSE, 11},
        {11, FALSE, TRUE, TRUE, 11},                               {SW_HIDE, TRUE, FALSE, FALSE, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        info.m_bRunEmbedded = c.bEmbedded;
        info.m_bShowSplash = c.bSplashAllowed;
        // DecideSplash may change the show value it is given, so it works on a copy and the table
        // entry stays as it was for the failure text.
        int nShow = c.nShow;
        EXPECT_EQ(c.bExpected, CDiagramApp::DecideSplash(nShow, info)) << c.nShow << " " << c.bEmbedded;
        EXPECT_EQ(c.nShowAfter, nShow) << c.nShow << " " << c.bEmbedded;
    }
}

TEST(SplashWnd, ShowsCentredAboveEverythingAndGoesOnAKeyOrItsTime)
{
    g_nSplashesDeleted = 0;
    // Without an owner: a hidden owner keeps it from the task bar, and it
    // stays on top.
    auto* pSplash = new CCountedSplash(IDB_SPLASH, 60000, FALSE, FALSE);
    ASSERT_TRUE(pSplash->Create(nullptr));
    // Both handles are copied now because the splash deletes itself on closing. After that pSplash
    // must not be touched, while IsWindow can still be asked about an old handle.
    const HWND hWnd = pSplash->m_hWnd;
    const HWND hOwner = pSplash->GetHiddenOwner();
    ASSERT_NE(nullptr, hOwner);
    EXPECT_EQ(hOwner, ::GetWindow(hWnd, GW_OWNER));
    EXPECT_TRUE(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(::IsWindowVisible(hWnd));
    char szTitle[32] = "";
    ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
    EXPECT_STREQ("Splash", szTitle);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    const SIZE size = pSplash->GetPictureSize();
    EXPECT_EQ(400, size.cx);
    EXPECT_EQ(260, size.cy);
    // Centred on the whole primary screen, not on the work area: on a 1024 x 768 screen the corner
    // is at (312, 254).
    EXPECT_EQ((::GetSystemMetrics(SM_CXSCREEN) - 400) / 2, rc.left);
    EXPECT_EQ((::GetSystemMetrics(SM_CYSCREEN) - 260) / 2, rc.top);
    EXPECT_EQ(400, rc.right - rc.left);
    EXPECT_EQ(260, rc.bottom - rc.top);
    // The picture is painted: the top-left corner holds its navy frame.
    PumpShellMessages(100);
    HDC hDC = ::GetDC(hWnd);
    EXPECT_EQ(RGB(20, 40, 110), ::GetPixel(hDC, 0, 0));
    ::ReleaseDC(hWnd, hDC);

    // A key that reaches it closes it and goes no further.
    MSG key = {hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    // The key is handed over directly, so the test does not depend on which window has the focus.
    // With a time of 60000 ms, the timer cannot be what closes the window here.
    EXPECT_TRUE(pSplash->PreTranslateMessage(&key));
    PumpShellMessages(100);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(1, g_nSplashesDeleted);
    EXPECT_FALSE(::IsWindow(hOwner));

    // Its time over, it closes itself too.
    pSplash = new CCountedSplash(IDB_SPLASH, 50, FALSE, FALSE);
    ASSERT_TRUE(pSplash->Create(nullptr));
    const HWND hTimed = pSplash->m_hWnd;
    // 400 ms leaves ample room for the 50 ms timer, as WM_TIMER is delivered only when no other
    // messages are waiting.
    PumpShellMessages(400);
    EXPECT_FALSE(::IsWindow(hTimed));
    EXPECT_EQ(2, g_nSplashesDeleted);
}

TEST(SplashWnd, AnOwnerWindowNeedsNoHiddenOneAndNoTopmostPlace)
{
    g_nSplashesDeleted = 0;
    HWND hOwner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOwner);
    CWnd owner;
    owner.Attach(hOwner);
    // The id -1 stands for no picture, which gives the window the zero width checked below.
    auto* pSplash = new CCountedSplash(static_cast<UINT>(-1), 60000, TRUE, FALSE);
    ASSERT_TRUE(pSplash->Create(&owner));
    const HWND hWnd = pSplash->m_hWnd;
    EXPECT_EQ(nullptr, pSplash->GetHiddenOwner());
    EXPECT_EQ(hOwner, ::GetWindow(hWnd, GW_OWNER));
    EXPECT_FALSE(::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // No picture: nothing to see.
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    EXPECT_EQ(0, rc.right - rc.left);
    // Without a timer, input does not close it; Close does.
    MSG key = {hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(pSplash->PreTranslateMessage(&key));
    pSplash->Close();
    // Nothing is pumped between Close and these checks, so Close has to destroy both the window
    // and the object before it returns.
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(1, g_nSplashesDeleted);
    // The wrapper gives up the handle before the window is destroyed directly, so it does not go
    // on holding a dead one.
    owner.Detach();
    ::DestroyWindow(hOwner);
}

namespace {
CString g_strOpenedURL;
// Takes the place of the handler that opens links, so the test starts no browser. The address goes
// into a global because a plain function pointer cannot carry a local variable along.
BOOL RecordURL(HWND, LPCSTR lpszURL)
{
    g_strOpenedURL = lpszURL;
    return TRUE;
}
} // namespace

TEST(AboutDlg, ShowsTheVersionAndRefusesAVersionTextLongerThan32)
{
    CKitLinkButton::OpenHandler pOld = CKitLinkButton::SetOpenHandler(&RecordURL);
    CMessageBoxRecorder boxes(IDOK);
    int nRound = 0;
    CString strShown;
    LONG nTitleWeight = 0, nTitleHeight = 0, nTextHeight = 0;
    // Runs while DoModal is active and has to end the dialog itself, or DoModal would not return.
    // What it reads goes into locals of the test, since the dialog's controls are gone by the time
    // they are compared.
    CModalHookScope hook([&](CWnd* pModal) {
        auto* pDlg = static_cast<CAboutDlg*>(pModal);
        pDlg->GetDlgItemText(IDC_ABOUT_VERSION, strShown);
        LOGFONTA title = {}, text = {};
        ::GetObjectA(reinterpret_cast<HFONT>(pDlg->GetDlgItem(IDC_ABOUT_TITLE)->SendMessage(WM_GETFONT)),
                     sizeof(title), &title);
        ::GetObjectA(reinterpret_cast<HFONT>(pDlg->SendMessage(WM_GETFONT)), sizeof(text), &text);
        nTitleWeight = title.lfWeight;
        nTitleHeight = title.lfHeight;
        nTextHeight = text.lfHeight;
        // The link opens the maker's page.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ABOUT_LINK, BN_CLICKED),
                          reinterpret_cast<LPARAM>(pDlg->GetDlgItem(IDC_ABOUT_LINK)->m_hWnd));
        // Too long a text keeps the box open with the framework's message.
        pDlg->SetDlgItemText(IDC_ABOUT_VERSION, "Version: 1.0.0.1 a special build with a long name");
        // This text has 49 characters, over the limit of 32, so OK is refused. The second text has
        // 17 and lets the same command close the box. SendMessage returns only after the command
        // is handled, so the visibility check sees its result.
        pDlg->SendMessage(WM_COMMAND, IDOK);
        ++nRound;
        EXPECT_TRUE(::IsWindowVisible(pDlg->m_hWnd));
        pDlg->SetDlgItemText(IDC_ABOUT_VERSION, "Version: 1.0.0.1 ");
        pDlg->SendMessage(WM_COMMAND, IDOK);
    });
    CAboutDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    CKitLinkButton::SetOpenHandler(pOld);
    EXPECT_EQ(1, nRound);
    EXPECT_STREQ(GetProgramVersionText(), strShown);
    EXPECT_EQ(FW_BOLD, nTitleWeight);
    // Font heights are often negative, so the sizes are compared without their signs: a text
    // height of -11 calls for a title height of -17 or 17.
    EXPECT_EQ(std::abs(nTextHeight) + 6, std::abs(nTitleHeight));
    EXPECT_NE(-1, g_strOpenedURL.Find("?source=app"));
    // Exactly one message means that the short text closed the box without a complaint.
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("Please enter no more than 32 characters.", boxes.GetLastText());
}

TEST(SysInfo, SpeedsProcessorsAndDisplayModes)
{
    // Rounding goes both ways: 298 goes up to 300 and 17 down to 16. A speed of 1733 comes out as
    // 450.
    const struct {
        DWORD measured;
        DWORD reported;
    } speeds[] = {{1733, 450}, {298, 300}, {17, 16}, {18, 16}, {23, 25}, {65, 66}};
    for (const auto& s : speeds)
        EXPECT_EQ(s.reported, CSysInfo::RoundToNominalSpeed(s.measured)) << s.measured;
    EXPECT_STREQ("Intel Pentium II", CSysInfo::GetProcessorName(686));
    EXPECT_STREQ("PowerPC 603+", CSysInfo::GetProcessorName(606));
    EXPECT_STREQ("UNKNOWN", CSysInfo::GetProcessorName(-1));

    // Three modes share the largest area: the first after sorting wins.
    CSysInfo::DisplayMode modes[] = {
        {32, 1600, 1200, 60}, {16, 800, 600, 60}, {32, 1920, 1000, 60}, {16, 1600, 1200, 75}, {32, 1600, 1200, 60},
        {8, 1000, 1920, 60},
    };
    int cx = 0, cy = 0;
    // 1600 x 1200, 1920 x 1000 and 1000 x 1920 all make 1,920,000 pixels. The expected winner is
    // the last entry of the array, so the order of the input does not settle the tie.
    ASSERT_TRUE(CSysInfo::PickMaxResolution(modes, 6, &cx, &cy));
    EXPECT_EQ(1000, cx);
    EXPECT_EQ(1920, cy);
    EXPECT_FALSE(CSysInfo::PickMaxResolution(modes, 0, &cx, &cy));

    // This machine answers the questions the report asks.
    CSysInfo info;
    int nBits = 0;
    EXPECT_TRUE(info.GetResolution(&cx, &cy));
    EXPECT_GT(cx, 0);
    // The second output is optional: a caller that does not need it passes null.
    EXPECT_TRUE(info.GetColorDepth(&nBits, nullptr));
    SIZE_T total = 0;
    EXPECT_TRUE(info.GetTotalPhys(&total));
    EXPECT_GT(total, 0u);
    DWORD dwPercent = 0;
    EXPECT_FALSE(info.GetFreeResources(0, &dwPercent)); // Windows NT
}

TEST(CrashReport, PathsAndTheViewersCommandLine)
{
    const struct {
        const char* program;
        const char* report;
    } cases[] = {
        {"C:\\Apps\\Draw.exe", "C:\\Apps\\Draw.RPT"},
        {"C:\\Apps\\Draw.ex", "C:\\Apps\\Draw.RPT"},
        // Only the name's extension counts: a dot in a folder's name stays.
        {"C:\\My.Apps\\Draw", "C:\\My.Apps\\Draw.RPT"},
        {"Z:/build/v1.2/Lorvane.exe", "Z:/build/v1.2/Lorvane.RPT"},
    };
    // The extension is replaced whatever its length, and added where there is none, so the result
    // can be longer than the program's path. Both kinds of slash end a folder name.
    for (const auto& c : cases) {
        char szOut[MAX_PATH];
        ASSERT_TRUE(MakeReportPath(c.program, szOut, sizeof(szOut))) << c.program;
        EXPECT_STREQ(c.report, szOut) << c.program;
    }
    char szSmall[8];
    // The result needs 16 characters and a terminator, so a buffer of 8 has to be refused.
    EXPECT_FALSE(MakeReportPath("C:\\Apps\\Draw.exe", szSmall, sizeof(szSmall)));
    // Each path has its own quotes; without them the spaces in the report's path would split it
    // into several arguments.
    EXPECT_STREQ("\"C:\\Windows\\notepad.exe\" \"C:\\Program Files\\My Apps\\Lorvane.RPT\"",
                 MakeViewerCommandLine("C:\\Windows\\notepad.exe", "C:\\Program Files\\My Apps\\Lorvane.RPT"));
}

TEST(CrashReport, TheDescriptionIsAFlatEditThatKeepsItsText)
{
    BOOL bFlat = FALSE;
    CModalHookScope hook([&](CWnd* pModal) {
        HWND hEdit = ::GetDlgItem(pModal->m_hWnd, IDC_CRASH_DESCRIPTION);
        // The cast gives null both when no permanent wrapper belongs to the handle and when it is
        // of another class, so TRUE proves that the dialog tied a CFlatEdit to the control.
        bFlat = dynamic_cast<CFlatEdit*>(CWnd::FromHandlePermanent(hEdit)) != nullptr;
        ::SetWindowTextA(hEdit, "Drawing a box");
        pModal->SendMessage(WM_COMMAND, IDOK);
    });
    CCrashSendDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(bFlat);
    // The edit control no longer exists here, so the dialog must have copied the text into its
    // member while closing.
    EXPECT_STREQ("Drawing a box", dlg.m_strDescription);
}

namespace {
// Kept out of line so that it is a real function with an address in the code section, which the
// report test uses as its fault address. It is never called.
void __attribute__((noinline)) FaultingPlace() { ::Sleep(0); }
} // namespace

TEST(CrashReport, AReportTellsTheFaultTheVersionTheStackAndTheSystem)
{
    char szTemp[MAX_PATH], szPath[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    ::GetTempFileNameA(szTemp, "rpt", 0, szPath);
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_FULL;
    ::RtlCaptureContext(&context);
    EXCEPTION_RECORD record = {};
    // No fault is raised: the record is filled in by hand, while the registers are really captured
    // from this function, so the stack walk starts from a live frame.
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    // An address inside the program's code: that of a function of it.
    void (*pPlace)() = &FaultingPlace;
    // The bytes are copied because standard C++ does not promise a conversion from a function
    // pointer to the void* that this field holds.
    std::memcpy(&record.ExceptionAddress, &pPlace, sizeof(pPlace));
    EXCEPTION_POINTERS pointers = {&record, &context};
    InstallCrashHandler();
    // The second round opens the file left by the first and moves to its end, so its report is
    // appended. The handle allows no sharing and must be closed before the file can be opened
    // again.
    for (int i = 0; i < 2; ++i) {
        HANDLE hFile = ::CreateFileA(szPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        ::SetFilePointer(hFile, 0, nullptr, FILE_END);
        WriteCrashReport(hFile, &pointers);
        ::CloseHandle(hFile);
    }
    UninstallCrashHandler();
    const std::string strReport = ReadFileText(szPath);
    ::DeleteFileA(szPath);
    char szProgram[MAX_PATH];
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);

    // Position 0 means that nothing stands before the first report; GetTempFileName has created
    // the file empty.
    EXPECT_EQ(0u, strReport.find("//Report started ")) << strReport;
    EXPECT_NE(std::string::npos, strReport.find("Exception code: C0000005 ACCESS_VIOLATION\r\n"));
    // The fault lies in the program's first section, the code.
    const std::string strFault = std::string(" 01:");
    const size_t nFault = strReport.find("Fault address:  ");
    // Has to stop the test on failure: substr with npos as its start would throw.
    ASSERT_NE(std::string::npos, nFault);
    // Cuts out this one line, so that a section number or program path elsewhere in the report,
    // such as in the call stack, cannot satisfy the checks.
    const std::string strFaultLine = strReport.substr(nFault, strReport.find("\r\n", nFault) - nFault);
    EXPECT_NE(std::string::npos, strFaultLine.find(strFault)) << strFaultLine;
    EXPECT_NE(std::string::npos, strFaultLine.find(szProgram)) << strFaultLine;
    EXPECT_NE(std::string::npos, strReport.find("\r\nVersion: 1.0.0.1 \r\n"));
    EXPECT_NE(std::string::npos, strReport.find("\r\nRegisters:\r\n"));
    EXPECT_NE(std::string::npos, strReport.find("\r\nCall stack:\r\n"));
    EXPECT_NE(std::string::npos, strReport.find("Operating system: Windows NT"));
    EXPECT_NE(std::string::npos, strReport.find("\r\nMemory:\r\n Physical Memory Total "));
    // Two reports follow each other in the file.
    const size_t nEnd = strReport.find("//Report ended ");
    ASSERT_NE(std::string::npos, nEnd);
    // The search starts at the end mark of the first report, so only a start mark after it counts.
    EXPECT_NE(std::string::npos, strReport.find("//Report started ", nEnd));
}

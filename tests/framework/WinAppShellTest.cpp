// What the shell asks of the program, on its command line or through DDE:
// open a file, print it (to a named printer), wait, or unregister; and the
// framework's entry that runs the application object.
#include <gtest/gtest.h>

#include <dde.h>
#include <cstring>
#include <memory>
#include "WinAppTestSupport.h"
#include "framework/DocManager.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ShellDde.h"
#include "framework/View.h"
#include "framework/Wnd.h"
#include "common/OwnedView.h"

using namespace wintest;

namespace {

// The commands the recording frame is expected to get. Tests compare the whole logged list, so
// their order counts as well: print first, then close.
constexpr UINT kPrintDirect = 0xE108;
constexpr UINT kFileClose = 0xE102;

// A frame that records the commands it gets and what the application was
// printing for at that moment, and holds the shell's conversation.
struct FrameLog {
    std::vector<UINT> commands;
    CString printer;
    // Stays at -2 until a command arrives while the application has its m_pCmdInfo set.
    int shellCommand = -2;
};
// Global because the frames are made deep inside CShellApp, out of the test's reach. A test points
// it at a local log and must set it back to null before that log goes; while it is null nothing is
// recorded.
FrameLog* g_pFrameLog = nullptr;

class CTestFrame : public CFrameWnd {
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr);
    }

protected:
    // The test owns the frame; it does not delete itself.
    void PostNcDestroy() override {}
    // Logs the command and swallows it. Since CFrameWnd never sees it, nothing is really printed
    // or closed, and a document told to close stays in CShellApp's list. While a log is set an
    // application object must exist, because AfxGetApp's answer is used unchecked.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (g_pFrameLog != nullptr) {
            g_pFrameLog->commands.push_back(LOWORD(wParam));
            // Read at the moment of the command, because the application holds this pointer just
            // for the duration of the printing; the DDE test finds it null afterwards.
            if (CCommandLineInfo* pInfo = AfxGetApp()->m_pCmdInfo) {
                g_pFrameLog->printer = pInfo->m_strPrinterName;
                g_pFrameLog->shellCommand = pInfo->m_nShellCommand;
            }
        }
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        // The shell's conversation gets the first look at each message. When it takes one, its own
        // result goes back and the frame's normal handling is skipped.
        if (AfxHandleShellDde(this, message, wParam, lParam, &lResult))
            return lResult;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// An application whose documents are files named open*.lvd: each opens as
// a document with one view inside a recording frame.
class CShellApp : public CTestApp {
public:
    CShellApp() : CTestApp("ShellApp") {}
    // The members of a Doc are destroyed in reverse order: frame, view, document. Dropping the
    // views first lets each one go while its frame and its document are both still alive.
    ~CShellApp() override
    {
        for (auto& d : m_docs)
            d.view.reset();
    }

    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override
    {
        // Logged before the name is judged, so refused files and repeated requests appear in the
        // list too.
        opened.push_back(lpszFileName);
        if (CString(lpszFileName).Find("open") < 0)
            return nullptr;
        // A file opened before answers its document again.
        for (auto& d : m_docs) {
            // Answering the same document leaves m_docs, and with it the open count, unchanged,
            // which marks the file as one that was already open.
            if (d.doc->GetPathName() == lpszFileName)
                return d.doc.get();
        }
        // The reference is good until the vector next grows, so it is used within this call only.
        // The CDocument pointers handed out stay valid through growth, because the objects live on
        // the heap and just their owners are moved.
        Doc& d = m_docs.emplace_back();
        d.doc = std::make_unique<CDocument>();
        d.doc->SetPathName(lpszFileName, FALSE);
        d.frame = std::make_unique<CTestFrame>();
        d.frame->Make();
        d.view = std::make_unique<COwnedView>();
        // The frame's window must exist by now, since it becomes the view's parent. That link,
        // with AddView below, is the way from a document to the frame that gets its commands.
        d.view->CreateEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, d.frame->m_hWnd, nullptr);
        d.doc->AddView(d.view.get());
        return d.doc.get();
    }
    // Grows with each new file and never shrinks during the application's life, as the frames
    // swallow the close command.
    int GetOpenDocumentCount() override { return static_cast<int>(m_docs.size()); }
    BOOL Register() override
    {
        ++registered;
        return TRUE;
    }

    std::vector<std::string> opened;
    int registered = 0;

private:
    struct Doc {
        std::unique_ptr<CDocument> doc;
        std::unique_ptr<CView> view;
        std::unique_ptr<CTestFrame> frame;
    };
    std::vector<Doc> m_docs;
};

} // namespace

TEST(ShellDde, CommandsAreReadStrictly)
{
    struct Case {
        const char* text;
        CShellDdeCommand::Verb verb;
        const char* file;
        const char* printer;
        const char* port;
    };
    // MAX_PATH is 260, so this path is one character longer than a buffer of that size can hold
    // with its terminator.
    const std::string longPath(MAX_PATH, 'a');
    const std::string tooLongArg = "[open(\"" + longPath + "\")]";
    // A valid command followed by blanks. Trailing blanks are accepted in the cases below, so the
    // length alone can be the reason for refusing it.
    const std::string tooLongCommand = "[open(\"a\")]" + std::string(AFX_MAX_DDE_COMMAND, ' ');
    // One character fewer, 259, is the longest argument that still passes.
    const std::string longestArg = "[open(\"" + longPath.substr(1) + "\")]";
    // The accepted forms show that verbs ignore case, blanks may stand between the parts, and a
    // comma inside quotes does not split an argument. The printto's third argument is not
    // compared.
    const Case cases[] = {
        {"[open(\"C:\\My Diagrams\\plan.lvd\")]", CShellDdeCommand::Open, "C:\\My Diagrams\\plan.lvd", "", ""},
        {"  [ OPEN ( \"a.lvd\" ) ]  ", CShellDdeCommand::Open, "a.lvd", "", ""},
        {"[print(\"a.lvd\")]", CShellDdeCommand::Print, "a.lvd", "", ""},
        {"[printto(\"a.lvd\",\"Laser, 2nd floor\",\"winspool\",\"LPT1:\")]", CShellDdeCommand::PrintTo, "a.lvd",
         "Laser, 2nd floor", "LPT1:"},
        {"[printto(\"a.lvd\", \"\", \"\", \"\")]", CShellDdeCommand::PrintTo, "a.lvd", "", ""},
        {longestArg.c_str(), CShellDdeCommand::Open, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        CShellDdeCommand cmd;
        ASSERT_TRUE(AfxParseShellDdeCommand(c.text, cmd)) << c.text;
        EXPECT_EQ(cmd.m_nVerb, c.verb) << c.text;
        // A null file marks the case whose long path is not compared; parsing it successfully is
        // what counts there.
        if (c.file != nullptr) {
            EXPECT_EQ(cmd.m_strFileName, c.file) << c.text;
        }
        EXPECT_EQ(cmd.m_strPrinterName, c.printer) << c.text;
        EXPECT_EQ(cmd.m_strPortName, c.port) << c.text;
    }
    // Refused, leaving the command as it was: every malformed or foreign form.
    const char* const refused[] = {
        "",
        "[",
        "[open",
        "[open(",
        "[open(\"",
        "[open(\"a.lvd",
        "[open(\"a.lvd\"",
        "[open(\"a.lvd\")",
        "open(\"a.lvd\")",
        "[open(a.lvd)]",
        "[open(\"\")]",
        "[open()]",
        "[open(\"a.lvd\",\"b.lvd\")]",
        "[open(\"a.lvd\")][open(\"b.lvd\")]",
        "[open(\"a.lvd\")] trailing",
        "[print(\"a.lvd\",\"P\",\"D\",\"O\")]",
        "[printto(\"a.lvd\",\"P\",\"D\")]",
        "[printto(\"a.lvd\" \"P\",\"D\",\"O\")]",
        "[delete(\"a.lvd\")]",
        "[openx(\"a.lvd\")]",
        "[open(\"a\"b\")]",
        tooLongArg.c_str(),
        tooLongCommand.c_str(),
    };
    for (const char* text : refused) {
        CShellDdeCommand cmd;
        // Set beforehand, so a parser that filled the command before it had seen the whole text
        // would be caught.
        cmd.m_strFileName = "untouched";
        EXPECT_FALSE(AfxParseShellDdeCommand(text, cmd)) << text;
        EXPECT_EQ(cmd.m_strFileName, "untouched") << text;
    }
    CShellDdeCommand cmd;
    EXPECT_FALSE(AfxParseShellDdeCommand(nullptr, cmd));
}

TEST(ShellDde, CommandsOpenAndPrintThroughTheDocumentsFrame)
{
    CShellApp app;
    FrameLog log;
    g_pFrameLog = &log;

    // open shows a main window that was started hidden.
    CWnd mainWnd;
    // Created without WS_VISIBLE, so the visibility checked after the command must come from the
    // command.
    ASSERT_TRUE(mainWnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &mainWnd;
    char open[] = "[open(\"C:\\open1.lvd\")]";
    EXPECT_TRUE(app.OnDDECommand(open));
    EXPECT_TRUE(mainWnd.IsWindowVisible());
    // mainWnd is declared after app and so destroyed before it; clearing the pointer keeps app
    // from holding a window object that is gone. The commands from here on run with no main
    // window.
    app.m_pMainWnd = nullptr;
    char missing[] = "[open(\"C:\\missing.lvd\")]";
    EXPECT_FALSE(app.OnDDECommand(missing));
    char bad[] = "[open(\"C:\\open1.lvd\"";
    EXPECT_FALSE(app.OnDDECommand(bad));
    // The malformed command is absent: it was refused before the application was asked to open
    // anything. The missing file is there, as it failed later.
    EXPECT_EQ(app.opened, (std::vector<std::string>{"C:\\open1.lvd", "C:\\missing.lvd"}));
    EXPECT_TRUE(log.commands.empty());

    // print and printto print through the frame of the document's view, with
    // the printer at hand, and close the document afterwards.
    char printTo[] = "[printto(\"C:\\open2.lvd\",\"Laser\",\"winspool\",\"LPT1:\")]";
    EXPECT_TRUE(app.OnDDECommand(printTo));
    // Print must come before close, since both go through the frame of the same document.
    EXPECT_EQ(log.commands, (std::vector<UINT>{kPrintDirect, kFileClose}));
    EXPECT_EQ(log.printer, "Laser");
    EXPECT_EQ(log.shellCommand, CCommandLineInfo::FilePrintTo);
    // The printer's details are withdrawn once the command is done, so later printing does not
    // pick up "Laser".
    EXPECT_EQ(app.m_pCmdInfo, nullptr);
    log = FrameLog();
    char print[] = "[print(\"C:\\open3.lvd\")]";
    EXPECT_TRUE(app.OnDDECommand(print));
    EXPECT_EQ(log.commands, (std::vector<UINT>{kPrintDirect, kFileClose}));
    EXPECT_EQ(log.shellCommand, CCommandLineInfo::FilePrint);
    // A document that was open before stays open.
    log = FrameLog();
    // The same text a second time. The file is still in the application's list, so it counts as
    // open before and gets the print command without a close.
    EXPECT_TRUE(app.OnDDECommand(print));
    EXPECT_EQ(log.commands, (std::vector<UINT>{kPrintDirect}));
    char printMissing[] = "[print(\"C:\\missing.lvd\")]";
    EXPECT_FALSE(app.OnDDECommand(printMissing));
    g_pFrameLog = nullptr;
}

TEST(WinAppShell, ShellCommandsSayWhetherTheProgramGoesOn)
{
    struct Case {
        const char* line;
        BOOL result;
        std::vector<std::string> opened;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"C:\\open1.lvd", TRUE, {"C:\\open1.lvd"}, {}},
        {"C:\\missing.lvd", FALSE, {"C:\\missing.lvd"}, {}},
        // Printing from the command line ends the program; the document goes
        // with it.
        {"/p C:\\open2.lvd", FALSE, {"C:\\open2.lvd"}, {kPrintDirect}},
        {"/pt C:\\open3.lvd Laser winspool LPT1:", FALSE, {"C:\\open3.lvd"}, {kPrintDirect}},
        {"/p C:\\missing.lvd", FALSE, {"C:\\missing.lvd"}, {}},
        {"/dde", TRUE, {}, {}},
        {"/Regserver", FALSE, {}, {}},
        // A new file without a main window to show it in.
        {"", FALSE, {}, {}},
    };
    // A new application for each line, because opened files and the register count would otherwise
    // carry over into the next case.
    for (const Case& c : cases) {
        CShellApp app;
        FrameLog log;
        g_pFrameLog = &log;
        char line[128];
        // Copies at most 127 characters and always ends the text, which gives the application a
        // writable line of its own.
        lstrcpynA(line, c.line, sizeof(line));
        app.m_lpCmdLine = line;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(app.ProcessShellCommand(info), c.result) << c.line;
        EXPECT_EQ(app.opened, c.opened) << c.line;
        EXPECT_EQ(log.commands, c.commands) << c.line;
        // Register is expected once for the line that asks for it and not at all for the others.
        EXPECT_EQ(app.registered, info.m_nShellCommand == CCommandLineInfo::AppRegister ? 1 : 0) << c.line;
        g_pFrameLog = nullptr;
    }
    CShellApp app;
    CCommandLineInfo nothing;
    // Unlike the empty line above, which asks for a new file and fails, a command to do nothing
    // opens nothing and lets the program go on.
    nothing.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(app.ProcessShellCommand(nothing));
}

TEST_F(RegistryAppTest, UnregisterFromTheCommandLineLeavesNoKeyBehind)
{
    // Together with the next line this gives the application a recent file, which is what
    // ExitInstance would otherwise save under the key just removed.
    m_app.LoadStdProfileSettings(4);
    m_app.AddToRecentFileList("C:\\a.lvd");
    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "x", 1));
    // The dash introduces a switch just as the slash does in the table above.
    char line[] = "-Unregserver";
    m_app.m_lpCmdLine = line;
    CCommandLineInfo info;
    m_app.ParseCommandLine(info);
    EXPECT_FALSE(m_app.ProcessShellCommand(info));
    EXPECT_FALSE(KeyExists(AppKeyPath()));
    // Ending the run must not write the recent files back.
    m_app.ExitInstance();
    EXPECT_FALSE(KeyExists(AppKeyPath()));
}

namespace {

// A client of the shell's conversation: records the answers it gets.
struct ClientLog {
    // The message, then its wParam and lParam, in order of arrival.
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> messages;
};
ClientLog* g_pClientLog = nullptr;

// Keeps the raw lParam and frees nothing. The atoms or the packed status in it are still owned by
// the conversation, so the test has to release them after looking.
LRESULT CALLBACK ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_DDE_ACK || message == WM_DDE_TERMINATE) && g_pClientLog != nullptr) {
        g_pClientLog->messages.push_back({message, {wParam, lParam}});
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Empties the thread's queue without waiting. Messages posted while others are dispatched are
// handled in the same loop, so one call carries a command to the frame and its answer back to the
// client.
void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

std::string AtomName(ATOM atom)
{
    // Zeroed first, so a failed lookup gives an empty name.
    char name[64] = {};
    ::GlobalGetAtomNameA(atom, name, sizeof(name));
    return name;
}

// Builds the memory block of an execute command, which the caller frees. GlobalAlloc may give more
// bytes than asked for, and a stray zero among them would end the text by accident; filling the
// whole block first rules that out when terminated is false.
HGLOBAL CommandMemory(const std::string& text, bool terminated)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + (terminated ? 1 : 0));
    char* p = static_cast<char*>(::GlobalLock(h));
    // Without the terminator every byte the block has is text.
    std::memset(p, 'x', ::GlobalSize(h));
    std::memcpy(p, text.data(), text.size());
    if (terminated)
        p[text.size()] = '\0';
    ::GlobalUnlock(h);
    return h;
}

} // namespace

TEST(ShellDde, TheFrameHoldsTheShellsConversation)
{
    CShellApp app;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LorvaneShellTestClient";
    ::RegisterClassA(&wc);
    HWND hClient =
        ::CreateWindowExA(0, "LorvaneShellTestClient", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CTestFrame frame;
    ASSERT_TRUE(frame.Make());
    ClientLog log;
    g_pClientLog = &log;
    const WPARAM client = reinterpret_cast<WPARAM>(hClient);
    // Upper case on purpose: the application name must match whatever its case.
    const ATOM aApp = ::GlobalAddAtomA("FRAMEWORK_TESTS");
    const ATOM aSystem = ::GlobalAddAtomA("System");
    const ATOM aOther = ::GlobalAddAtomA("topics");

    // Nobody answers before the shell's open is enabled, nor on another topic.
    frame.SendMessage(WM_DDE_INITIATE, client, MAKELPARAM(aApp, aSystem));
    // The same request sent before this call gets no answer, while the one after it does, so this
    // call is what makes the difference.
    app.EnableShellOpen();
    frame.SendMessage(WM_DDE_INITIATE, client, MAKELPARAM(aApp, aOther));
    EXPECT_TRUE(log.messages.empty());
    frame.SendMessage(WM_DDE_INITIATE, client, MAKELPARAM(aApp, aSystem));
    // No pumping is needed here: the answer to an initiate is sent, not posted, and has arrived
    // when SendMessage returns.
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, UINT(WM_DDE_ACK));
    // An acknowledgement's wParam names the answering window, which the client addresses from then
    // on.
    EXPECT_EQ(log.messages[0].second.first, reinterpret_cast<WPARAM>(frame.m_hWnd));
    const LPARAM ackAtoms = log.messages[0].second.second;
    // Atoms keep the spelling they were first added with.
    EXPECT_EQ(lstrcmpiA(AtomName(LOWORD(ackAtoms)).c_str(), "framework_tests"), 0);
    EXPECT_EQ(lstrcmpiA(AtomName(HIWORD(ackAtoms)).c_str(), "system"), 0);
    ::GlobalDeleteAtom(LOWORD(ackAtoms));
    ::GlobalDeleteAtom(HIWORD(ackAtoms));

    // Each command is answered, positively only when it is one of ours, and
    // then carried out.
    struct Exec {
        std::string text;
        bool terminated;
        bool accepted;
    };
    // One accepted command, then an unfinished one, a well-formed one without its terminator, one
    // over the length limit and one with an unknown verb.
    const Exec execs[] = {
        {"[open(\"C:\\open1.lvd\")]", true, true},
        {"[open(\"C:\\open2.lvd\"", true, false},
        {"[open(\"C:\\open3.lvd\")]", false, false},
        {"[open(\"C:\\open4.lvd\")]" + std::string(AFX_MAX_DDE_COMMAND, ' '), true, false},
        {"[format(\"C:\")]", true, false},
    };
    for (const Exec& e : execs) {
        log.messages.clear();
        HGLOBAL hCommand = CommandMemory(e.text, e.terminated);
        // Execute is a posted message in DDE, and its lParam carries the handle of the command's
        // memory.
        ASSERT_TRUE(frame.PostMessage(WM_DDE_EXECUTE, client, ::PackDDElParam(WM_DDE_EXECUTE, 0, UINT_PTR(hCommand))));
        PumpPending();
        ASSERT_EQ(log.messages.size(), 1u) << e.text;
        EXPECT_EQ(log.messages[0].first, UINT(WM_DDE_ACK));
        UINT_PTR uStatus = 0;
        UINT_PTR uMemory = 0;
        ::UnpackDDElParam(WM_DDE_ACK, log.messages[0].second.second, &uStatus, &uMemory);
        ::FreeDDElParam(WM_DDE_ACK, log.messages[0].second.second);
        // The top bit of the status is DDE's positive acknowledgement; clear means the command was
        // refused.
        EXPECT_EQ((uStatus & 0x8000) != 0, e.accepted) << e.text;
        // The answer hands the same memory back, and the client, who allocated it, frees it.
        EXPECT_EQ(uMemory, UINT_PTR(hCommand));
        ::GlobalFree(hCommand);
    }
    // The refused commands never got as far as opening a file.
    EXPECT_EQ(app.opened, (std::vector<std::string>{"C:\\open1.lvd"}));

    log.messages.clear();
    // A terminate is answered with a terminate, and that answer is posted, so the queue must be
    // pumped before it is seen.
    frame.SendMessage(WM_DDE_TERMINATE, client, 0);
    PumpPending();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, UINT(WM_DDE_TERMINATE));
    EXPECT_EQ(log.messages[0].second.first, reinterpret_cast<WPARAM>(frame.m_hWnd));

    g_pClientLog = nullptr;
    ::GlobalDeleteAtom(aApp);
    ::GlobalDeleteAtom(aSystem);
    ::GlobalDeleteAtom(aOther);
    ::DestroyWindow(hClient);
}

namespace {

// Records the order of start and end, and marks the exit code by adding 100, which shows that the
// entry returns what ExitInstance answers and not the bare quit code.
class CEntryApp : public CWinApp {
public:
    CEntryApp() : CWinApp("EntryApp") {}
    BOOL InitInstance() override
    {
        steps.push_back("init");
        if (!startOk) {
            m_pMainWnd = &mainWnd;
            // The window exists before the failure is reported, so the entry has something to
            // destroy.
            mainWnd.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
            return FALSE;
        }
        ::PostQuitMessage(5);
        return TRUE;
    }
    int ExitInstance() override
    {
        steps.push_back("exit");
        return CWinApp::ExitInstance() + 100;
    }
    bool startOk = true;
    std::vector<std::string> steps;
    CWnd mainWnd;
};

} // namespace

TEST(WinAppShell, TheEntryRunsTheApplicationUntilItQuits)
{
    // With no application object there is nothing to run, and the entry answers -1.
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), -1);
    {
        CEntryApp app;
        char line[] = "plan.lvd";
        const HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
        // InitInstance posts quit code 5 before the message loop starts, so the loop ends at once;
        // the base ExitInstance answers 5, and 100 more makes 105.
        EXPECT_EQ(AfxWinMain(hInstance, nullptr, line, SW_SHOWMAXIMIZED), 105);
        EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
        EXPECT_EQ(app.m_hInstance, hInstance);
        // This compares addresses: the application keeps the caller's pointer, so the line must
        // last as long as it is used.
        EXPECT_EQ(app.m_lpCmdLine, line);
        EXPECT_EQ(app.m_nCmdShow, SW_SHOWMAXIMIZED);
    }
    {
        // Start-up failed: its main window is destroyed and the run ends.
        CEntryApp app;
        app.startOk = false;
        // No quit message was posted, so the base answers 0 and the result is 100. ExitInstance
        // runs after a failed start as well.
        EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 100);
        EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
        EXPECT_EQ(app.mainWnd.m_hWnd, nullptr);
        // mainWnd is a member of the derived class and is destroyed before the CWinApp part, which
        // must not be left pointing at it.
        app.m_pMainWnd = nullptr;
    }
}

TEST(WinAppShell, TheDocumentManagerIsTheOneTheDocumentsFind)
{
    {
        CWinApp app("ManagerApp");
        // The manager does not come with the constructor; InitApplication makes it, so that call
        // has to come before documents are used.
        EXPECT_EQ(app.m_pDocManager, nullptr);
        EXPECT_TRUE(app.InitApplication());
        ASSERT_NE(app.m_pDocManager, nullptr);
        EXPECT_EQ(AfxGetApp(), &app); // the documents find the manager through the application
        // Nothing to open: the manager says so and the command line fails.
        CMessageBoxRecorder boxes;
        CCommandLineInfo info;
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        info.m_strFileName = "C:\\nowhere.lvd";
        EXPECT_FALSE(app.ProcessShellCommand(info));
        // Exactly one message: the failure is reported once, not again by each level it passes
        // through.
        EXPECT_EQ(boxes.GetCount(), 1);
        // With no documents there is nothing to save, which counts as success.
        EXPECT_TRUE(app.SaveAllModified());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

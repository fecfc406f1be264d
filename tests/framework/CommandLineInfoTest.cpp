// The command line: how it splits into arguments and what each combination
// of arguments asks the program to do.
#include <gtest/gtest.h>

#include "framework/CommandLineInfo.h"
#include "framework/WinApp.h"

// Runs literal command lines through AfxSplitCommandLine and CWinApp::ParseCommandLine and
// compares the results with tables of expected values. The first test fixes the splitting rules
// for blanks, quotes and backslashes by themselves. The second takes the same kind of line through
// an application object into a CCommandLineInfo and compares eight of its members, so a splitting
// error can show up there as a wrong file or printer name. A failing row prints its line.
TEST(CommandLineInfo, ArgumentsSplitAsTheRunTimeSplitsThem)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // Backslashes are special only in front of a quote: two of them become one and the quote still
    // opens or closes, while a single one makes the quote an ordinary character. So C:\\"My
    // Diagrams" gives C:\My Diagrams, C:\"My gives C:"My, and the pair in a\\b stays a pair. An
    // empty pair of quotes is an argument of its own, and an open quote runs to the end of the
    // line.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"plan.lvd", {"plan.lvd"}},
        {"  /p   plan.lvd  ", {"/p", "plan.lvd"}},
        {"\"C:\\My Diagrams\\plan.lvd\"", {"C:\\My Diagrams\\plan.lvd"}},
        {"C:\\\\\"My Diagrams\"\\plan.lvd x", {"C:\\My Diagrams\\plan.lvd", "x"}},
        {"C:\\\"My x", {"C:\"My", "x"}},
        {"\"\" next", {"", "next"}},
        {"a\\\\b c\\", {"a\\\\b", "c\\"}},
        {"\"a\\\"b\"", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"\"unterminated arg", {"unterminated arg"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CString& s : AfxSplitCommandLine(c.line))
            got.push_back(s.str());
        EXPECT_EQ(got, c.args) << c.line;
    }
    // A null pointer gives no arguments, the same as an empty line.
    EXPECT_TRUE(AfxSplitCommandLine(nullptr).empty());
}

TEST(CommandLineInfo, EachSwitchSetsItsCommand)
{
    using Info = CCommandLineInfo;
    struct Case {
        const char* line;
        int command;
        const char* file;
        const char* printer;
        const char* driver;
        const char* port;
        BOOL embedded;
        BOOL automated;
        BOOL splash;
    };
    // A switch that is not recognised does not swallow what follows it: /PT plan.lvd x opens
    // plan.lvd, and x is dropped because the file name is already taken.
    const Case cases[] = {
        {"", Info::FileNew, "", "", "", "", FALSE, FALSE, TRUE},
        {"plan.lvd", Info::FileOpen, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"\"C:\\My Diagrams\\plan.lvd\"", Info::FileOpen, "C:\\My Diagrams\\plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"/p plan.lvd", Info::FilePrint, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"-p plan.lvd", Info::FilePrint, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"/pt plan.lvd \"Office Laser\" winspool LPT1:", Info::FilePrintTo, "plan.lvd", "Office Laser", "winspool",
         "LPT1:", FALSE, FALSE, TRUE},
        // A file and printer arguments past the fourth are not taken.
        {"/pt a.lvd P D O extra", Info::FilePrintTo, "a.lvd", "P", "D", "O", FALSE, FALSE, TRUE},
        {"/dde", Info::FileDDE, "", "", "", "", FALSE, FALSE, TRUE},
        // The shell's switches are lower case only.
        {"/P plan.lvd", Info::FileOpen, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"/PT plan.lvd x", Info::FileOpen, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"/DDE", Info::FileNew, "", "", "", "", FALSE, FALSE, TRUE},
        // The server switches take any case and switch the splash off.
        {"/Embedding", Info::FileNew, "", "", "", "", TRUE, FALSE, FALSE},
        {"-embedding", Info::FileNew, "", "", "", "", TRUE, FALSE, FALSE},
        {"/Automation", Info::FileNew, "", "", "", "", FALSE, TRUE, FALSE},
        {"/Embedding plan.lvd", Info::FileOpen, "plan.lvd", "", "", "", TRUE, FALSE, FALSE},
        {"/Unregister", Info::AppUnregister, "", "", "", "", FALSE, FALSE, TRUE},
        {"/unregserver", Info::AppUnregister, "", "", "", "", FALSE, FALSE, TRUE},
        {"-REGSERVER", Info::AppRegister, "", "", "", "", FALSE, FALSE, TRUE},
        // An unknown switch is ignored.
        {"/nonsense plan.lvd", Info::FileOpen, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
        {"/ plan.lvd", Info::FileOpen, "plan.lvd", "", "", "", FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        CWinApp app("CmdLineApp");
        // ParseCommandLine reads through m_lpCmdLine, so this array has to outlive the call.
        // lstrcpynA copies at most 255 characters and a terminator, which means a longer row would
        // be cut without notice.
        char line[256];
        lstrcpynA(line, c.line, sizeof(line));
        app.m_lpCmdLine = line;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.line;
        EXPECT_EQ(info.m_strFileName, c.file) << c.line;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << c.line;
        EXPECT_EQ(info.m_strDriverName, c.driver) << c.line;
        EXPECT_EQ(info.m_strPortName, c.port) << c.line;
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << c.line;
        EXPECT_EQ(info.m_bRunAutomated, c.automated) << c.line;
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.line;
    }
}

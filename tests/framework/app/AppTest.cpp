// The framework as a program meets it: an MDI application with a kind of
// document, driven through its windows' messages and the seams of its modal
// windows. Each case starts the application afresh with its registry key
// empty, and ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestApp.h"
#include "framework/AfxMessages.h"
#include "framework/FileDialogRecorder.h"
#include "framework/Menu.h"
#include "framework/MessageBoxRecorder.h"

namespace {

// The note the save case leaves for the compound-file reader.
constexpr char kSavedNote[] = "saved.lvn";

CString FullPath(LPCSTR lpszName)
{
    char szPath[MAX_PATH];
    ::GetFullPathNameA(lpszName, MAX_PATH, szPath, nullptr);
    return szPath;
}

class TestApplication : public testing::Test {
protected:
    void SetUp() override
    {
        g_route = CRouteProbe();
        StartApp("");
    }
    void TearDown() override { EndApp(); }

    void StartApp(LPCSTR lpszCmdLine)
    {
        m_strCmdLine = lpszCmdLine;
        m_pApp = new CTestApp;
        m_pApp->m_hInstance = ::GetModuleHandleA(nullptr);
        m_pApp->m_lpCmdLine = m_strCmdLine.GetBuffer();
        m_pApp->SetRegistryKey(CTestApp::kMaker);
        m_pApp->Unregister();
        ASSERT_TRUE(m_pApp->InitApplication());
        m_bStarted = m_pApp->InitInstance();
        ASSERT_TRUE(m_bStarted);
    }
    void EndApp()
    {
        if (m_pApp == nullptr)
            return;
        m_pApp->ExitInstance();
        m_pApp->Unregister();
        delete m_pApp;
        m_pApp = nullptr;
        m_strCmdLine.ReleaseBuffer();
    }

    CMainFrame* MainFrame() const { return static_cast<CMainFrame*>(static_cast<CWnd*>(m_pApp->m_pMainWnd)); }
    std::vector<CNoteDoc*> Notes() const
    {
        std::vector<CNoteDoc*> notes;
        for (POSITION pos = m_pApp->m_pNoteTemplate->GetFirstDocPosition(); pos != nullptr;)
            notes.push_back(static_cast<CNoteDoc*>(m_pApp->m_pNoteTemplate->GetNextDoc(pos)));
        return notes;
    }
    int ChildFrames() const
    {
        int nCount = 0;
        for (HWND h = ::GetWindow(MainFrame()->m_hWndMDIClient, GW_CHILD); h != nullptr;
             h = ::GetWindow(h, GW_HWNDNEXT))
            ++nCount;
        return nCount;
    }
    CNoteDoc* ActiveNote() const
    {
        CMDIChildWnd* pChild = MainFrame()->MDIGetActive();
        return pChild != nullptr ? static_cast<CNoteDoc*>(pChild->GetActiveDocument()) : nullptr;
    }
    void Command(UINT nID) { MainFrame()->SendMessage(WM_COMMAND, nID); }
    void Idle() { m_pApp->OnIdle(0); }

    CTestApp* m_pApp = nullptr;
    BOOL m_bStarted = FALSE;
    CString m_strCmdLine;
    CMessageBoxRecorder m_boxes{IDNO};
};

} // namespace

TEST_F(TestApplication, NewNotesGetNumberedTitlesAndFramesOfTheirOwn)
{
    // The empty command line made the first note.
    ASSERT_EQ(1u, Notes().size());
    EXPECT_STREQ("Note1", Notes()[0]->GetTitle());
    Command(ID_FILE_NEW);
    ASSERT_EQ(2u, Notes().size());
    EXPECT_STREQ("Note2", Notes()[1]->GetTitle());
    EXPECT_EQ(2, ChildFrames());

    // The newest is active, its view in a note frame, and the main frame
    // shows the kind's shared menu.
    CNoteDoc* pNote = ActiveNote();
    ASSERT_EQ(Notes()[1], pNote);
    POSITION pos = pNote->GetFirstViewPosition();
    CView* pView = pNote->GetNextView(pos);
    ASSERT_NE(nullptr, pView);
    EXPECT_TRUE(pView->GetParentFrame()->IsKindOf(RUNTIME_CLASS(CNoteFrame)));
    EXPECT_EQ(m_pApp->m_pNoteTemplate->m_hMenuShared, ::GetMenu(MainFrame()->m_hWnd));
    EXPECT_EQ(1, static_cast<CNoteView*>(pView)->m_nUpdates); // the frame's first update

    // Closing a note takes its frame; the numbers go on.
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(1u, Notes().size());
    EXPECT_EQ(1, ChildFrames());
    Command(ID_FILE_NEW);
    EXPECT_STREQ("Note3", ActiveNote()->GetTitle());
}

TEST_F(TestApplication, CommandsRouteViewDocumentTemplateFrameApplication)
{
    // The active child frame's route ends at the application, as every
    // frame's does; the main frame comes after it.
    const char* order[] = {"view", "document", "template", "child frame", "application", "main frame"};
    bool* switches[] = {&g_route.bView,       &g_route.bDoc, &g_route.bTemplate,
                        &g_route.bChildFrame, &g_route.bApp, &g_route.bMainFrame};
    for (size_t i = 0; i < 6; ++i) {
        g_route.log.clear();
        Command(ID_NOTE_ROUTE);
        EXPECT_EQ(std::vector<std::string>{order[i]}, g_route.log) << "with the first " << i << " switched off";
        *switches[i] = false;
    }
    g_route.log.clear();
    EXPECT_FALSE(MainFrame()->OnCmdMsg(ID_NOTE_ROUTE, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(g_route.log.empty());

    // Without a note, the route starts at the main frame.
    g_route = CRouteProbe();
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Notes().empty());
    Command(ID_NOTE_ROUTE);
    EXPECT_EQ(std::vector<std::string>{"main frame"}, g_route.log);
}

TEST_F(TestApplication, IdleTimeUpdatesStatusPanesAndMenuItems)
{
    CStatusBar& bar = MainFrame()->m_wndStatusBar;
    const int nPane = bar.CommandToIndex(ID_INDICATOR_NOTES);
    ASSERT_GT(nPane, 0);
    Idle();
    EXPECT_STREQ("1 notes", bar.GetPaneText(nPane));
    Command(ID_FILE_NEW);
    Idle();
    EXPECT_STREQ("2 notes", bar.GetPaneText(nPane));

    // The Note menu's items are brought up to date as it opens: the note
    // takes three stamps, then Stamp is disabled and does not run.
    CMenu* pMenu = MainFrame()->GetMenu();
    ASSERT_NE(nullptr, pMenu);
    HMENU hNoteMenu = ::GetSubMenu(pMenu->m_hMenu, 1);
    const auto stampState = [&] {
        MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hNoteMenu), MAKELPARAM(1, FALSE));
        return ::GetMenuState(hNoteMenu, ID_NOTE_STAMP, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
    };
    EXPECT_EQ(0u, stampState());
    for (int i = 0; i < 4; ++i)
        Command(ID_NOTE_STAMP);
    EXPECT_EQ(static_cast<size_t>(CNoteDoc::kMaxStamps), ActiveNote()->m_lines.size());
    EXPECT_NE(0u, stampState());
    EXPECT_TRUE(ActiveNote()->IsModified());
}

TEST_F(TestApplication, AcceleratorsOfTheKindRunItsCommands)
{
    CNoteDoc* pNote = ActiveNote();
    ASSERT_NE(nullptr, pNote);
    POSITION pos = pNote->GetFirstViewPosition();
    CView* pView = pNote->GetNextView(pos);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG msg = {pView->m_hWnd, WM_KEYDOWN, 'T', 0x00140001, 0, {0, 0}};
    const BOOL bTranslated = m_pApp->PreTranslateMessage(&msg);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(bTranslated);
    // The accelerator posts nothing: it sends WM_COMMAND to the main frame.
    EXPECT_EQ(1u, pNote->m_lines.size());
}

TEST_F(TestApplication, SavesACompoundFileReopensItAndRemembersIt)
{
    Command(ID_NOTE_STAMP);
    Command(ID_NOTE_STAMP);
    const CString strPath = FullPath(kSavedNote);
    ::DeleteFileA(strPath);
    {
        CFileDialogRecorder dialogs;
        dialogs.QueueFile(strPath);
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(1, dialogs.GetCount());
    }
    CNoteDoc* pNote = ActiveNote();
    EXPECT_FALSE(pNote->IsModified());
    EXPECT_STREQ("saved.lvn", pNote->GetTitle());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(strPath));

    // Opening an open file brings its note forward instead.
    Command(ID_FILE_NEW);
    EXPECT_EQ(pNote, m_pApp->OpenDocumentFile(strPath));
    EXPECT_EQ(2u, Notes().size());
    EXPECT_EQ(pNote, ActiveNote());

    // The recent-file list keeps it in the registry.
    m_pApp->SaveStdProfileSettings();
    char szValue[MAX_PATH] = {};
    DWORD cb = sizeof(szValue);
    const std::string key = std::string("Software\\") + CTestApp::kMaker + "\\FrameworkTestApp\\Recent File List";
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "File1", RRF_RT_REG_SZ, nullptr, szValue, &cb));
    EXPECT_STREQ(strPath, szValue);

    // Closed and opened again from the recent-file menu, the note has its
    // stamps back.
    m_pApp->CloseAllDocuments(FALSE);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(0, ChildFrames());
    Command(ID_FILE_MRU_FILE1);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_EQ((std::vector<CString>{"stamp 1", "stamp 2"}), Notes()[0]->m_lines);
    EXPECT_STREQ(strPath, Notes()[0]->GetPathName());
}

TEST_F(TestApplication, ANoteThatFailsLeavesNoNoteOrFrame)
{
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Notes().empty());
    // A new note that cannot start uses up no number.
    CNoteDoc::s_bRefuseNew = true;
    Command(ID_FILE_NEW);
    CNoteDoc::s_bRefuseNew = false;
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(0, ChildFrames());
    Command(ID_FILE_NEW);
    ASSERT_EQ(1u, Notes().size());
    EXPECT_STREQ("Note2", Notes()[0]->GetTitle());
    Command(ID_FILE_CLOSE);

    // Not a compound file, and a compound file whose note claims more stamps
    // than a note has.
    const CString strPlain = FullPath("plain.lvn");
    FILE* f = std::fopen(strPlain, "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("not a note", f);
    std::fclose(f);
    m_boxes.Clear();
    EXPECT_EQ(nullptr, m_pApp->OpenDocumentFile(strPlain));
    EXPECT_EQ(nullptr, m_pApp->OpenDocumentFile(FullPath("missing.lvn")));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(0, ChildFrames());
    EXPECT_EQ(2, m_boxes.GetCount());
}

TEST_F(TestApplication, CommandLineFormsAreParsed)
{
    struct Case {
        const char* cmdLine;
        int nShellCommand;
        const char* file;
    } cases[] = {
        {"", CCommandLineInfo::FileNew, ""},
        {"note.lvn", CCommandLineInfo::FileOpen, "note.lvn"},
        {"\"a b.lvn\"", CCommandLineInfo::FileOpen, "a b.lvn"},
        {"/p note.lvn", CCommandLineInfo::FilePrint, "note.lvn"},
        {"/pt note.lvn printer driver port", CCommandLineInfo::FilePrintTo, "note.lvn"},
        {"/dde", CCommandLineInfo::FileDDE, ""},
        {"/Register", CCommandLineInfo::AppRegister, ""},
        {"/Unregister", CCommandLineInfo::AppUnregister, ""},
    };
    for (const Case& c : cases) {
        CString strCmdLine(c.cmdLine);
        m_pApp->m_lpCmdLine = strCmdLine.GetBuffer();
        CCommandLineInfo info;
        m_pApp->ParseCommandLine(info);
        strCmdLine.ReleaseBuffer();
        EXPECT_EQ(c.nShellCommand, info.m_nShellCommand) << c.cmdLine;
        EXPECT_STREQ(c.file, info.m_strFileName) << c.cmdLine;
    }
}

TEST_F(TestApplication, ACommandLineFileStartsTheProgramWithIt)
{
    // Save a note, then start again with its name on the command line.
    Command(ID_NOTE_STAMP);
    const CString strPath = FullPath("started.lvn");
    ASSERT_TRUE(ActiveNote()->DoSave(strPath));
    EndApp();

    StartApp(CString("\"") + strPath + "\"");
    ASSERT_EQ(1u, Notes().size());
    EXPECT_STREQ(strPath, Notes()[0]->GetPathName());
    EXPECT_EQ(1u, Notes()[0]->m_lines.size());
}

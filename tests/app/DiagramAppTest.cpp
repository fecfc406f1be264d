// The program as it starts: the application object with its main frame, a
// blank diagram, the status panes and the private messages of the main
// window. Each case starts the application afresh on an empty registry key
// and ends it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "RegistryKeyFixture.h"
#include "app/AppOptions.h"
#include "app/ChildFrame.h"
#include "app/DiagramApp.h"
#include "app/FirstInstance.h"
#include "app/MainFrame.h"
#include "app/MainFrameMessages.h"
#include "framework/Document.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/MultiDocTemplate.h"
#include "resources/resource.h"

namespace {

const char kAppKey[] = "Software\\Brenmoor Systems\\Lorvane";

class DiagramApp : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kAppKey);
        m_pApp = new CDiagramApp;
        m_pApp->m_hInstance = ::GetModuleHandleA(nullptr);
        m_pApp->m_lpCmdLine = m_szCmdLine;
        m_pApp->m_nCmdShow = SW_SHOWNORMAL;
        ASSERT_TRUE(m_pApp->InitApplication());
        ASSERT_TRUE(m_pApp->InitInstance());
    }
    void TearDown() override
    {
        if (m_pApp) {
            CMessageBoxRecorder boxes(IDNO);
            m_pApp->CloseAllDocuments(TRUE);
            if (CWnd* pMain = m_pApp->m_pMainWnd)
                pMain->DestroyWindow();
            m_pApp->ExitInstance();
            delete m_pApp;
        }
        DeleteRegistryTree(HKEY_CURRENT_USER, kAppKey);
    }

    CMainFrame* Main() const { return static_cast<CMainFrame*>(static_cast<CWnd*>(m_pApp->m_pMainWnd)); }
    CDocument* ActiveDoc() const
    {
        CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
        return pFrame ? pFrame->GetActiveDocument() : nullptr;
    }
    int DiagramCount() const
    {
        int n = 0;
        for (POSITION pos = g_pDiagramTemplate->GetFirstDocPosition(); pos; ++n)
            g_pDiagramTemplate->GetNextDoc(pos);
        return n;
    }
    CString Pane(UINT nID) const
    {
        CStatusBar& bar = Main()->m_wndStatusBar;
        return bar.GetPaneText(nID ? bar.CommandToIndex(nID) : 0);
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        return ::SendMessageA(Main()->m_hWnd, message, wParam, lParam);
    }

    char m_szCmdLine[1] = "";
    CDiagramApp* m_pApp = nullptr;
};

} // namespace

TEST_F(DiagramApp, APlainStartShowsTheMainWindowWithOneBlankDiagram)
{
    ASSERT_NE(nullptr, Main());
    char szClass[64] = "";
    ::GetClassNameA(Main()->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ("LorvaneClass", szClass);
    EXPECT_TRUE(Main()->IsWindowVisible());
    EXPECT_TRUE(Main()->IsZoomed());
    EXPECT_EQ(Main()->m_hWnd, FindFirstInstance());
    EXPECT_EQ(nullptr, FindFirstInstance(Main()->m_hWnd));

    EXPECT_EQ(1, DiagramCount());
    CChildFrame* pChild = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pChild);
    EXPECT_TRUE(pChild->IsZoomed());
    ASSERT_NE(nullptr, pChild->GetView());
    EXPECT_STREQ("Diagram1", ActiveDoc()->GetTitle());

    // The options are read from a first start's empty registry.
    EXPECT_EQ(m_pApp->m_pOptions, g_pOptions);
    EXPECT_STREQ("_Default", m_pApp->m_strProfile);
    EXPECT_STREQ("Workspace2.16", m_pApp->m_strRegistryBase);
    EXPECT_STREQ("Brenmoor Systems", m_pApp->m_pszRegistryKey);
}

TEST_F(DiagramApp, TheMainWindowIsMaximisedForEveryOrdinaryShowCommand)
{
    for (int n : {1, 3, 4, 5, 8, 9, 10})
        EXPECT_EQ(SW_SHOWMAXIMIZED, GetMainWindowShowCommand(n)) << n;
    for (int n : {0, 2, 6, 7, 11})
        EXPECT_EQ(n, GetMainWindowShowCommand(n));
}

TEST_F(DiagramApp, TheStatusPanesShowWhatTheMessagesCarry)
{
    Send(WM_STATUS_STATE, 37);
    EXPECT_STREQ("Ready to insert an OLE object.", Pane(0));
    Send(WM_STATUS_STATE, static_cast<WPARAM>(-1));
    EXPECT_STREQ("Ready", Pane(0));
    Send(WM_STATUS_STATE, 57);
    EXPECT_STREQ("In the process of panning the diagram.", Pane(0));
    // States outside the table come from anywhere and change nothing.
    for (WPARAM w : {WPARAM(58), WPARAM(-2), WPARAM(0x7FFFFFFF), WPARAM(0x80000000)}) {
        Send(WM_STATUS_STATE, w);
        EXPECT_STREQ("In the process of panning the diagram.", Pane(0)) << w;
    }

    const float cursor[2] = {1.5f, 2.25f};
    Send(WM_STATUS_CURSOR, 0, reinterpret_cast<LPARAM>(cursor));
    EXPECT_STREQ("Cursor: (1.50, 2.25)", Pane(ID_INDICATOR_CURSOR));
    const float selection[4] = {1.0f, 2.5f, 30.25f, 4.0f};
    Send(WM_STATUS_SELECTION, 0, reinterpret_cast<LPARAM>(selection));
    EXPECT_STREQ("Pos.: (1.00, 2.50)", Pane(ID_INDICATOR_POS));
    EXPECT_STREQ("Size: 30.25 x 4.00", Pane(ID_INDICATOR_SIZE));
    Send(WM_STATUS_CURSOR, 0, 0);
    Send(WM_STATUS_SELECTION, 0, 0);
    EXPECT_STREQ("", Pane(ID_INDICATOR_CURSOR));
    EXPECT_STREQ("", Pane(ID_INDICATOR_POS));
    EXPECT_STREQ("", Pane(ID_INDICATOR_SIZE));
}

TEST_F(DiagramApp, AProgressBarFillsAndGoes)
{
    auto progress = [this]() {
        return ::FindWindowExA(Main()->m_wndStatusBar.m_hWnd, nullptr, PROGRESS_CLASSA, nullptr);
    };
    EXPECT_EQ(nullptr, progress());
    for (int n : {0, 50, 100}) {
        Send(WM_STATUS_PROGRESS, n);
        ASSERT_NE(nullptr, progress());
        EXPECT_EQ(n, static_cast<int>(::SendMessageA(progress(), PBM_GETPOS, 0, 0)));
    }
    EXPECT_TRUE(Main()->IsProgressShown());
    Send(WM_STATUS_PROGRESS, static_cast<WPARAM>(-1));
    EXPECT_EQ(nullptr, progress());
    EXPECT_FALSE(Main()->IsProgressShown());
    Send(WM_STATUS_PROGRESS, static_cast<WPARAM>(-1)); // a second end does nothing
    EXPECT_EQ(nullptr, progress());
}

TEST_F(DiagramApp, TheOpenDocumentQueryAnswersForTheActiveDiagramOnly)
{
    CDocument* pFirst = ActiveDoc();
    ASSERT_NE(nullptr, pFirst);
    pFirst->SetPathName("C:\\Diagrams\\Plan.lvd", FALSE);
    EXPECT_TRUE(IsDocumentOpenIn(Main()->m_hWnd, "c:\\diagrams\\PLAN.LVD"));
    EXPECT_FALSE(IsDocumentOpenIn(Main()->m_hWnd, "C:\\Diagrams\\Other.lvd"));
    EXPECT_FALSE(IsDocumentOpenIn(Main()->m_hWnd, ""));
    EXPECT_EQ(0, Send(WM_QUERY_DOC_OPEN, 0, 0)); // no atom
    EXPECT_EQ(0, Send(WM_QUERY_DOC_OPEN, 0, 0xC123));

    // An open but inactive diagram is not the answer.
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    EXPECT_NE(pFirst, ActiveDoc());
    EXPECT_FALSE(IsDocumentOpenIn(Main()->m_hWnd, "C:\\Diagrams\\Plan.lvd"));

    // Handed to this instance, the file is not opened again: its window
    // comes forward.
    EXPECT_TRUE(HandFileToFirstInstance(Main()->m_hWnd, "C:\\Diagrams\\Plan.lvd"));
    EXPECT_EQ(pFirst, ActiveDoc());
    EXPECT_EQ(2, DiagramCount());
    EXPECT_TRUE(HandFileToFirstInstance(Main()->m_hWnd, "C:\\Diagrams\\Plan.lvd"));
    EXPECT_EQ(2, DiagramCount());
    EXPECT_FALSE(HandFileToFirstInstance(nullptr, "C:\\Diagrams\\Plan.lvd"));
}

TEST_F(DiagramApp, CloseAllStopsWhenASavePromptIsCancelled)
{
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    ActiveDoc()->SetModifiedFlag();
    {
        CMessageBoxRecorder boxes(IDCANCEL);
        Send(WM_COMMAND, ID_WINDOW_CLOSE_ALL);
        EXPECT_EQ(1, boxes.GetCount());
    }
    EXPECT_EQ(3, DiagramCount());
    {
        CMessageBoxRecorder boxes(IDNO);
        Send(WM_COMMAND, ID_WINDOW_CLOSE_ALL);
        EXPECT_EQ(1, boxes.GetCount());
    }
    EXPECT_EQ(0, DiagramCount());
    EXPECT_EQ(nullptr, Main()->GetActiveDiagramFrame());
}

TEST_F(DiagramApp, ClosingWritesTheSettingsEvenWhenTheUserStaysOn)
{
    m_pApp->m_pOptions->m_nGenNudge = 7;
    ActiveDoc()->SetModifiedFlag();
    {
        CMessageBoxRecorder boxes(IDCANCEL);
        Send(WM_CLOSE, 0);
    }
    ASSERT_TRUE(::IsWindow(Main()->m_hWnd));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &hKey));
    CAppOptions options;
    options.LoadSettings(hKey);
    ::RegCloseKey(hKey);
    EXPECT_EQ(7, options.m_nGenNudge);
}

TEST_F(DiagramApp, FullScreenTakesTheScreenAndEscapeGivesItBack)
{
    ASSERT_TRUE(Main()->IsZoomed());
    Send(WM_COMMAND, ID_VIEW_FULL_SCREEN);
    ASSERT_TRUE(Main()->IsFullScreen());
    EXPECT_EQ(DWORD(WS_BORDER), Main()->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(Main()->m_wndStatusBar.IsWindowVisible());
    CRect rc;
    Main()->GetWindowRect(&rc);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), rc.Width());

    MSG msg = {Main()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(Main()->PreTranslateMessage(&msg));
    EXPECT_FALSE(Main()->IsFullScreen());
    EXPECT_EQ(DWORD(WS_CAPTION | WS_THICKFRAME), Main()->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(Main()->m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(Main()->IsZoomed());
    // Escape outside full-screen mode is the frame's ordinary key.
    EXPECT_FALSE(Main()->PreTranslateMessage(&msg));
}

// The program as it starts: the application object with its main frame, a
// blank diagram, the status panes and the private messages of the main
// window. Each case starts the application afresh on an empty registry key
// and ends it.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <commctrl.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "RegistryKeyFixture.h"
#include "common/TestOleServer.h"
#include "document/DiagramClientItem.h"
#include "document/DiagramDoc.h"
#include "document/DiagramPresentation.h"
#include "framework/Menu.h"
#include "model/RefPtr.h"
#include "shapes/OleObjectComponent.h"
#include "shapes/RectangleComponent.h"
#include "toolbarkit/KitIds.h"
#include "app/AppOptions.h"
#include "toolbars/AppToolBar.h"
#include "toolbars/FlatCtrl.h"
#include "app/ChildFrame.h"
#include "app/ControllerStatus.h"
#include "app/DiagramView.h"
#include "app/DiagramApp.h"
#include "app/InPlaceFrame.h"
#include "app/FirstInstance.h"
#include "app/HelpCommands.h"
#include "app/AboutDlg.h"
#include <htmlhelp.h>
#include "app/MainFrame.h"
#include "app/MainFrameMessages.h"
#include "editing/FormatProtocol.h"
#include "editing/RulerViewportLayer.h"
#include "shapes/RulerComponent.h"
#include "editing/ViewportController.h"
#include "framework/AfxMessages.h"
#include "framework/Document.h"
#include "dialogs/CustomizeSheet.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/PrefsPropertyPage.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ModalSeam.h"
#include "dialogs/NewDiagramSheet.h"
#include "framework/RecentFileList.h"
#include "framework/PrinterSeam.h"
#include "framework/MultiDocTemplate.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramModel.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorMenuButton.h"
#include "toolbarkit/KitColorPaletteWnd.h"
#include "framework/CmdUI.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitDockBar.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitDropDownButton.h"
#include "toolbarkit/KitDropDownToolBar.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMenuButton.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitToolBarResource.h"
#include "toolbarkit/KitUserImages.h"
#include "resources/resource.h"

namespace {

const char kAppKey[] = "Software\\Brenmoor Systems\\Lorvane";

class DiagramApp : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kAppKey);
        StartApp();
    }
    void StartApp()
    {
        m_pApp = new CDiagramApp;
        m_pApp->m_hInstance = ::GetModuleHandleA(nullptr);
        m_pApp->m_lpCmdLine = m_szCmdLine;
        m_pApp->m_nCmdShow = m_nStartShow;
        ASSERT_TRUE(m_pApp->InitApplication());
        // A plain start asks for a kind of diagram (answered with its Blank
        // page) and would post the tip of the day, which the tests keep off.
        HKEY hTip = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kAppKey) + "\\TipOfDay").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &hTip, nullptr) == ERROR_SUCCESS) {
            const DWORD dwOff = 0;
            ::RegSetValueExA(hTip, "StartUp", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwOff), sizeof(dwOff));
            ::RegCloseKey(hTip);
        }
        m_nChoosers = 0;
        CModalHookScope chooser([this](CWnd* pModal) {
            if (dynamic_cast<CNewDiagramSheet*>(pModal) != nullptr) {
                ++m_nChoosers;
                ::SendMessageA(pModal->m_hWnd, WM_COMMAND, IDOK, 0);
            }
        });
        ASSERT_TRUE(m_pApp->InitInstance());
        // The message loop's first idle turns bring the bars up to date with
        // the diagram the chooser opened.
        for (LONG nCount = 0; nCount < 4 && m_pApp->OnIdle(nCount); ++nCount) {
        }
    }
    void TearDown() override { EndApp(); }
    void EndApp()
    {
        if (m_pApp) {
            CMessageBoxRecorder boxes(IDNO);
            m_pApp->CloseAllDocuments(TRUE);
            if (CWnd* pMain = m_pApp->m_pMainWnd)
                pMain->DestroyWindow();
            m_pApp->ExitInstance();
            delete m_pApp;
            m_pApp = nullptr;
        }
        DeleteRegistryTree(HKEY_CURRENT_USER, kAppKey);
    }

    CMainFrame* Main() const { return static_cast<CMainFrame*>(static_cast<CWnd*>(m_pApp->m_pMainWnd)); }
    // The workspace saved under the name, the user's toolbars taken away
    // and the workspace loaded again: its one user toolbar, or null.
    CAppToolBar* UserBarThroughWorkspace(const char* pszName)
    {
        m_pApp->SaveState(Main(), pszName);
        Main()->RemoveAllUserToolBars();
        if (!m_pApp->LoadWorkspaceProfile(pszName) || Main()->GetUserToolBars().size() != 1)
            return nullptr;
        return dynamic_cast<CAppToolBar*>(Main()->GetUserToolBars()[0]);
    }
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
    // Runs what the windows posted to themselves, as the message loop does.
    static void PumpMessages()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    // An object of the tests' OLE server in the diagram at the rectangle,
    // with its item; null when the server cannot make one.
    static CDiagramClientItem* InsertTestShape(CDiagramDoc* pDoc, const RECT& rc, CRefPtr<COleObjectComponent>* ppObject)
    {
        *ppObject = CRefPtr<COleObjectComponent>(new COleObjectComponent);
        auto* pItem = new CDiagramClientItem(pDoc, ppObject->Get());
        (*ppObject)->AttachItem(pItem);
        if (!pItem->CreateNewItem(TestShapeClassId()) || !(*ppObject)->Create(rc))
            return nullptr;
        CDiagramModel* pDiagram = pDoc->GetDiagram();
        pDiagram->InsertChild(ppObject->Get(), pDiagram->GetChildCount());
        return pItem;
    }

    char m_szCmdLine[MAX_PATH + 3] = "";
    int m_nStartShow = SW_SHOWNORMAL;
    CDiagramApp* m_pApp = nullptr;
    int m_nChoosers = 0; // choosers of a diagram kind the last start showed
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

    EXPECT_EQ(1, m_nChoosers) << "a plain start asks for the kind of diagram";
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

TEST_F(DiagramApp, ADiagramOnTheCommandLineOpensMaximisedLikeANewOne)
{
    char szFolder[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, szFolder));
    const std::string path = std::string(szFolder) + "lorvane_command_line.lvd";
    ASSERT_TRUE(ActiveDoc()->OnSaveDocument(path.c_str()));
    EndApp();

    // The file opens before the main window is shown.
    std::snprintf(m_szCmdLine, sizeof(m_szCmdLine), "\"%s\"", path.c_str());
    StartApp();
    EXPECT_EQ(0, m_nChoosers) << "a file to open asks for nothing";
    CChildFrame* pChild = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pChild);
    EXPECT_STREQ("lorvane_command_line.lvd", ActiveDoc()->GetTitle());
    EXPECT_TRUE(pChild->IsZoomed());
    EXPECT_TRUE(Main()->IsZoomed());
    // The Pan & Zoom pane's rectangle is the view's window as it is shown,
    // not as it was before the main window came up.
    PumpMessages();
    CPanZoomBar& pane = pChild->m_wndPanZoom;
    EXPECT_FALSE(pane.GetDisplayedRect().IsRectEmpty());
    EXPECT_EQ(pane.ComputeVisibleRect(), pane.GetDisplayedRect());
    ::DeleteFileA(path.c_str());
}

TEST_F(DiagramApp, AStartAskedToBeMinimisedShowsTheMainWindowMaximisedAndServesContainers)
{
    // The plain start offered the diagram's class to containers.
    EXPECT_TRUE(m_pApp->m_server.IsRegistered());
    for (int nShow : {SW_SHOWMINNOACTIVE, SW_MINIMIZE, SW_SHOWMINIMIZED}) {
        EndApp();
        m_nStartShow = nShow;
        StartApp();
        EXPECT_TRUE(Main()->IsWindowVisible()) << nShow;
        EXPECT_TRUE(Main()->IsZoomed()) << nShow;
        EXPECT_FALSE(Main()->IsIconic()) << nShow;
        EXPECT_TRUE(m_pApp->m_server.IsRegistered()) << nShow;
    }
    m_nStartShow = SW_SHOWNORMAL;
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
    SendStatusFloats(Main()->m_hWnd, WM_STATUS_CURSOR, cursor);
    EXPECT_STREQ("Cursor: (1.50, 2.25)", Pane(ID_INDICATOR_CURSOR));
    const float selection[4] = {1.0f, 2.5f, 30.25f, 4.0f};
    SendStatusFloats(Main()->m_hWnd, WM_STATUS_SELECTION, selection);
    EXPECT_STREQ("Pos.: (1.00, 2.50)", Pane(ID_INDICATOR_POS));
    EXPECT_STREQ("Size: 30.25 x 4.00", Pane(ID_INDICATOR_SIZE));
    // Pointers that are not this thread's own are not read: another thread
    // or program may send or post anything.
    struct Sender {
        HWND hWnd;
        LPARAM lParam;
        static DWORD WINAPI Run(LPVOID p)
        {
            auto* s = static_cast<Sender*>(p);
            ::SendMessageA(s->hWnd, WM_STATUS_CURSOR, 0, s->lParam);
            ::SendMessageA(s->hWnd, WM_STATUS_SELECTION, 0, s->lParam);
            return 0;
        }
    };
    const float other[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    Sender sender = {Main()->m_hWnd, reinterpret_cast<LPARAM>(other)};
    HANDLE hThread = ::CreateThread(nullptr, 0, &Sender::Run, &sender, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    ::CloseHandle(hThread);
    ::PostMessageA(Main()->m_hWnd, WM_STATUS_SELECTION, 0, 16);
    ::PostMessageA(Main()->m_hWnd, WM_STATUS_CURSOR, 0, 16);
    MSG msg;
    while (::PeekMessageA(&msg, Main()->m_hWnd, WM_STATUS_CURSOR, WM_STATUS_SELECTION, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_STREQ("Cursor: (1.50, 2.25)", Pane(ID_INDICATOR_CURSOR));
    EXPECT_STREQ("Size: 30.25 x 4.00", Pane(ID_INDICATOR_SIZE));

    Send(WM_STATUS_CURSOR, 0, 0);
    Send(WM_STATUS_SELECTION, 0, 0);
    EXPECT_STREQ("", Pane(ID_INDICATOR_CURSOR));
    EXPECT_STREQ("", Pane(ID_INDICATOR_POS));
    EXPECT_STREQ("", Pane(ID_INDICATOR_SIZE));
}

namespace {
// A controller that only tells a state.
class StateController : public CViewportController {
public:
    void ConstrainToSquare(const POINT*, POINT*) override {}
    void ConstrainToAxis(const POINT*, POINT*) override {}
    void SnapComponentToGrid(CComponent*, int) override {}
    void KeepComponentInPage(CComponent*) override {}
    int GetStatusState() override { return m_nState; }
    int m_nState = 0;
};
} // namespace

TEST_F(DiagramApp, TheIdleTextIsTheActiveToolsState)
{
    CChildFrame* pFirst = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFirst);
    auto* pView = dynamic_cast<CDiagramView*>(pFirst->GetView());
    ASSERT_NE(nullptr, pView);
    Send(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready to select.", Pane(0)); // the view's own controller

    StateController controller;
    CViewportController* pOwn = pView->GetViewport()->GetController();
    pView->GetViewport()->SetController(&controller, FALSE);
    struct {
        int nState;
        const char* pszText;
    } const cases[] = {
        {33, "Ready to create an ellipse."},
        {0, "Ready to select."},
        {38, "Start the creation of a OLE object."},
        {57, "In the process of panning the diagram."},
        {58, "Ready"}, // a state the table lacks
        {-7, "Ready"},
    };
    for (const auto& c : cases) {
        controller.m_nState = c.nState;
        Send(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        EXPECT_STREQ(c.pszText, Pane(0)) << c.nState;
    }
    // Other texts pass as they are.
    Send(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Saving..."));
    EXPECT_STREQ("Saving...", Pane(0));

    // Another view shows its own controller's state; coming back shows this
    // view's tool's state.
    controller.m_nState = 12;
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    EXPECT_STREQ("Ready to select.", Pane(0));
    Main()->MDIActivate(pFirst);
    EXPECT_STREQ("Ready to create a rectangle.", Pane(0));

    pView->GetViewport()->SetController(nullptr, FALSE);
    Send(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready", Pane(0));
    pView->GetViewport()->SetController(pOwn, TRUE);
    Send(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready to select.", Pane(0));
}

TEST_F(DiagramApp, OnceTheStartIsDoneTheStatusBarTellsTheActiveToolsState)
{
    // The frames post their first idle texts while they are created; the
    // diagram window's own must not hide what its tool is doing.
    PumpMessages();
    EXPECT_STREQ("Ready to select.", Pane(0));
    Send(WM_COMMAND, ID_TOOL_RECTANGLE);
    EXPECT_STREQ("Ready to create a rectangle.", Pane(0));

    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    PumpMessages();
    EXPECT_STREQ("Ready to select.", Pane(0));
    // Other texts shown while a diagram window is active still pass.
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    pFrame->SendMessage(WM_SETMESSAGESTRING, ID_FILE_SAVE_AS);
    EXPECT_STREQ("Save the active diagram with a new name", Pane(0));
}

TEST_F(DiagramApp, AProgressBarFillsAndGoes)
{
    CKitStatusBar& bar = Main()->m_wndStatusBar;
    EXPECT_FALSE(bar.HasProgressBar(0));
    for (int n : {0, 50, 100}) {
        Send(WM_STATUS_PROGRESS, n);
        ASSERT_TRUE(bar.HasProgressBar(0));
        EXPECT_EQ(n, bar.GetPaneProgress(0));
    }
    EXPECT_TRUE(Main()->IsProgressShown());
    Send(WM_STATUS_PROGRESS, static_cast<WPARAM>(-1));
    EXPECT_FALSE(bar.HasProgressBar(0));
    EXPECT_FALSE(Main()->IsProgressShown());
    Send(WM_STATUS_PROGRESS, static_cast<WPARAM>(-1)); // a second end does nothing
    EXPECT_FALSE(bar.HasProgressBar(0));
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
        EXPECT_LE(1, boxes.GetCount());
    }
    EXPECT_EQ(0, DiagramCount());
    EXPECT_EQ(nullptr, Main()->GetActiveDiagramFrame());
}

// The bars of the main window after File > From Template: the window's
// repaint before the chosen diagram opens reaches them too, so that they
// are drawn again and not left as the main window's blank background.
TEST_F(DiagramApp, FromTemplateLeavesTheBarsDrawn)
{
    CWnd& bar = Main()->m_wndStandardBar;
    auto barPixels = [&bar] {
        CRect rc;
        bar.GetClientRect(&rc);
        std::vector<COLORREF> pixels;
        HDC hdc = ::GetDC(bar.m_hWnd);
        for (int x = rc.left; x < rc.right; ++x)
            pixels.push_back(::GetPixel(hdc, x, rc.Height() / 2));
        ::ReleaseDC(bar.m_hWnd, hdc);
        return pixels;
    };
    Main()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const std::vector<COLORREF> before = barPixels();
    ASSERT_FALSE(before.empty());
    ASSERT_NE(std::count(before.begin(), before.end(), RGB(255, 255, 255)), static_cast<long>(before.size()));
    {
        CModalHookScope chooser([](CWnd* pModal) {
            if (dynamic_cast<CNewDiagramSheet*>(pModal) != nullptr)
                ::SendMessageA(pModal->m_hWnd, WM_COMMAND, IDOK, 0);
        });
        Send(WM_COMMAND, ID_FILE_FROM_TEMPLATE);
    }
    EXPECT_EQ(2, DiagramCount());
    EXPECT_EQ(before, barPixels());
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
    // A floating user toolbar, hidden with the others, comes back too.
    CKitToolBar* pUser = Main()->CreateUserToolBar("Floating");
    ASSERT_NE(nullptr, pUser);
    Send(WM_COMMAND, ID_VIEW_FULL_SCREEN);
    ASSERT_TRUE(Main()->IsFullScreen());
    EXPECT_EQ(DWORD(WS_BORDER), Main()->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(Main()->m_wndStatusBar.IsWindowVisible());
    EXPECT_FALSE(Main()->m_wndMenuBar.IsWindowVisible());
    EXPECT_FALSE(Main()->GetToolBar(IDR_TB_STANDARD)->IsWindowVisible());
    CRect rc;
    Main()->GetWindowRect(&rc);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), rc.Width());

    MSG msg = {Main()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(Main()->PreTranslateMessage(&msg));
    EXPECT_FALSE(Main()->IsFullScreen());
    EXPECT_EQ(DWORD(WS_CAPTION | WS_THICKFRAME), Main()->GetStyle() & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(Main()->m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(Main()->m_wndMenuBar.IsWindowVisible());
    EXPECT_TRUE(Main()->GetToolBar(IDR_TB_STANDARD)->IsWindowVisible());
    CKitMiniFrameWnd* pUserFrame = Main()->GetDockSite().GetMiniFrame(pUser);
    ASSERT_NE(nullptr, pUserFrame);
    EXPECT_TRUE(pUserFrame->IsWindowVisible());
    EXPECT_TRUE(Main()->IsZoomed());
    // The diagram window is maximised again: its client area is the whole
    // MDI client area, its caption outside.
    CChildFrame* pChild = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pChild);
    EXPECT_TRUE(pChild->IsZoomed());
    CRect rcChild, rcClient;
    pChild->GetClientRect(&rcChild);
    pChild->ClientToScreen(&rcChild);
    ::GetClientRect(Main()->m_hWndMDIClient, &rcClient);
    ::MapWindowPoints(Main()->m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcClient, rcChild);
    // Escape outside full-screen mode is the frame's ordinary key.
    EXPECT_FALSE(Main()->PreTranslateMessage(&msg));
}

namespace {
// The dock side and row order of a bar of the main frame.
UINT Side(CMainFrame* pMain, CKitControlBar* pBar) { return pMain->GetDockSite().GetBarSide(pBar); }
} // namespace

TEST_F(DiagramApp, TheFrameHasItsMenuBarSevenToolbarsAndStatusBar)
{
    CMainFrame* pMain = Main();
    EXPECT_TRUE(pMain->m_wndMenuBar.IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetMenu(pMain->m_hWnd)); // the menus live in the bar
    EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_TOP), Side(pMain, &pMain->m_wndMenuBar));
    const UINT top[] = {IDR_TB_STANDARD, IDR_TB_FORMAT_TEXT, IDR_TB_FORMAT_SHAPE, IDR_TB_ZOOM, IDR_TB_DRAWING};
    const UINT bottom[] = {IDR_TB_LAYOUT, IDR_TB_VIEW};
    for (UINT nID : top) {
        ASSERT_NE(nullptr, pMain->GetToolBar(nID));
        EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_TOP), Side(pMain, pMain->GetToolBar(nID))) << nID;
        EXPECT_TRUE(pMain->GetToolBar(nID)->IsWindowVisible()) << nID;
    }
    for (UINT nID : bottom)
        EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_BOTTOM), Side(pMain, pMain->GetToolBar(nID))) << nID;
    // Rows: Standard with Format text, then Format shape, Zoom and Drawing.
    auto rect = [&](UINT nID) {
        CRect rc;
        pMain->GetToolBar(nID)->GetWindowRect(&rc);
        return rc;
    };
    EXPECT_EQ(rect(IDR_TB_STANDARD).top, rect(IDR_TB_FORMAT_TEXT).top);
    EXPECT_LT(rect(IDR_TB_STANDARD).left, rect(IDR_TB_FORMAT_TEXT).left);
    EXPECT_GT(rect(IDR_TB_FORMAT_SHAPE).top, rect(IDR_TB_STANDARD).top);
    EXPECT_EQ(rect(IDR_TB_FORMAT_SHAPE).top, rect(IDR_TB_ZOOM).top);
    EXPECT_LT(rect(IDR_TB_ZOOM).left, rect(IDR_TB_DRAWING).left);
    EXPECT_EQ(rect(IDR_TB_LAYOUT).top, rect(IDR_TB_VIEW).top);
    // Each bar is its own class, titled by the string of its resource, and
    // carries the buttons of its resource, the first in its place (a box
    // where the resource has its command, New where it has the menu's
    // placeholder).
    struct {
        UINT nID;
        CAppToolBar* pBar;
        const char* pszTitle;
        int nButtons;
        UINT nFirst;
    } const bars[] = {
        {IDR_TB_STANDARD, &pMain->m_wndStandardBar, "Standart", 14, ID_FILE_NEW},
        {IDR_TB_FORMAT_TEXT, &pMain->m_wndFormatTextBar, "Format text", 18, ID_FORMAT_FONT},
        {IDR_TB_FORMAT_SHAPE, &pMain->m_wndFormatShapeBar, "Format shape", 15, ID_FORMAT_STYLE},
        {IDR_TB_DRAWING, &pMain->m_wndDrawingBar, "Drawing", 11, ID_TOOL_POINTER},
        {IDR_TB_ZOOM, &pMain->m_wndZoomBar, "Zoom", 10, ID_VIEW_ZOOM_CUSTOM},
        {IDR_TB_VIEW, &pMain->m_wndViewBar, "View", 14, ID_VIEW_EDIT_MODE},
        {IDR_TB_LAYOUT, &pMain->m_wndLayoutBar, "Layout", 32, ID_LAYOUT_FLIP_HORZ},
    };
    for (const auto& bar : bars) {
        EXPECT_EQ(bar.pBar, pMain->GetToolBar(bar.nID)) << bar.nID;
        EXPECT_EQ(bar.nID, UINT(bar.pBar->GetDlgCtrlID())) << bar.nID;
        CString strTitle;
        bar.pBar->GetWindowText(strTitle);
        EXPECT_STREQ(bar.pszTitle, strTitle) << bar.nID;
        EXPECT_EQ(bar.nButtons, bar.pBar->GetCount()) << bar.nID;
        EXPECT_EQ(0, bar.pBar->FindCommand(bar.nFirst)) << bar.nID;
        EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), bar.pBar->GetEnabledAlignment()) << bar.nID;
    }
    EXPECT_TRUE(pMain->m_wndFormatShapeBar.IsKindOf(RUNTIME_CLASS(CFormatShapeToolBar)));

    // The window and bar styles each kind of bar is made with, the side it
    // docks on aside: the main bars, the hidden tool palettes, and a user's
    // toolbar (which floats).
    auto style = [](CControlBar* pBar) {
        return ((pBar->GetStyle() & (WS_CHILD | WS_VISIBLE)) | pBar->GetBarStyle()) & ~DWORD(CBRS_ALIGN_ANY);
    };
    for (const auto& bar : bars)
        EXPECT_EQ(DWORD(0x504028BC & ~CBRS_ALIGN_ANY), style(bar.pBar)) << bar.nID;
    for (int i = 0; i < CDrawingToolBar::PaletteCount; ++i)
        EXPECT_EQ(DWORD(0x404028BC & ~CBRS_ALIGN_ANY), style(&pMain->m_wndDrawingBar.GetPalette(i))) << i;
    CKitToolBar* pUser = pMain->CreateUserToolBar("Mine");
    ASSERT_NE(nullptr, pUser);
    EXPECT_EQ(DWORD((0x50402808 | 0x34 | CBRS_FLOATING) & ~CBRS_ALIGN_ANY), style(pUser));

    // The View > Toolbars commands hide and show them.
    Send(WM_COMMAND, ID_VIEW_TB_ZOOM);
    EXPECT_FALSE(pMain->GetToolBar(IDR_TB_ZOOM)->IsWindowVisible());
    Send(WM_COMMAND, ID_VIEW_TB_ZOOM);
    EXPECT_TRUE(pMain->GetToolBar(IDR_TB_ZOOM)->IsWindowVisible());
    EXPECT_EQ(7, pMain->m_wndStatusBar.GetCount());
}

TEST_F(DiagramApp, EachDiagramWindowKeepsItsPanes)
{
    CChildFrame* pFirst = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_TRUE(pFirst->IsPaneVisible(ID_VIEW_LIBRARY));
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_OBJECT_EXPLORER));
    EXPECT_TRUE(pFirst->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    EXPECT_TRUE(pFirst->m_wndPanZoom.IsFloating());
    // What the View menu marks is what the screen shows: the floating pane
    // with its small frame.
    auto onScreen = [](CWnd& pane) { return pane.IsWindowVisible() != FALSE; };
    EXPECT_TRUE(onScreen(pFirst->m_wndPanZoom));
    EXPECT_TRUE(onScreen(pFirst->m_wndLibraryBar));
    EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_LEFT), pFirst->GetDockSite().GetBarSide(&pFirst->m_wndLibraryBar));

    // The main frame's commands toggle the active window's panes.
    Send(WM_COMMAND, ID_VIEW_OBJECT_EXPLORER);
    EXPECT_TRUE(pFirst->IsPaneVisible(ID_VIEW_OBJECT_EXPLORER));
    EXPECT_EQ(UINT(AFX_IDW_DOCKBAR_LEFT), pFirst->GetDockSite().GetBarSide(&pFirst->m_wndObjectExplorer));
    Send(WM_COMMAND, ID_VIEW_PAN_ZOOM);
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    EXPECT_FALSE(onScreen(pFirst->m_wndPanZoom));
    // Its small frame closed by its own button, the pane is no longer
    // marked either.
    Send(WM_COMMAND, ID_VIEW_PAN_ZOOM);
    ASSERT_TRUE(onScreen(pFirst->m_wndPanZoom));
    CWnd* pSmallFrame = pFirst->m_wndPanZoom.GetParent();
    ASSERT_NE(nullptr, pSmallFrame);
    pSmallFrame->ShowWindow(SW_HIDE);
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    Send(WM_COMMAND, ID_VIEW_PAN_ZOOM);
    EXPECT_TRUE(onScreen(pFirst->m_wndPanZoom));
    Send(WM_COMMAND, ID_VIEW_PAN_ZOOM);
    EXPECT_FALSE(onScreen(pFirst->m_wndPanZoom));

    // Another window hides them; coming back shows those that were shown.
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    CChildFrame* pSecond = Main()->GetActiveDiagramFrame();
    ASSERT_NE(pFirst, pSecond);
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_LIBRARY));
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_OBJECT_EXPLORER));
    EXPECT_TRUE(pSecond->IsPaneVisible(ID_VIEW_LIBRARY));
    Main()->MDIActivate(pFirst);
    EXPECT_TRUE(pFirst->IsPaneVisible(ID_VIEW_LIBRARY));
    EXPECT_TRUE(pFirst->IsPaneVisible(ID_VIEW_OBJECT_EXPLORER));
    EXPECT_FALSE(pFirst->IsPaneVisible(ID_VIEW_PAN_ZOOM)); // closed by the user, stays closed
    EXPECT_FALSE(pSecond->IsPaneVisible(ID_VIEW_LIBRARY));
}

TEST_F(DiagramApp, AnOpenedDiagramIsWhatItsPanZoomPaneShows)
{
    // A page five times wider than high, a rectangle on its left part.
    CDiagramDoc* pDoc = dynamic_cast<CDiagramDoc*>(ActiveDoc());
    ASSERT_NE(nullptr, pDoc);
    pDoc->GetDiagram()->SetPageSize(SIZE{5000, 1000});
    // The page a view shows comes from the page setup: paper of 52.083 by
    // 10.417 inches without margins is 5000 by 1000 pixels.
    PAGESETUPDLGA record = {};
    record.lStructSize = sizeof(record);
    record.Flags = PSD_INTHOUSANDTHSOFINCHES;
    record.ptPaperSize = POINT{52083, 10417};
    pDoc->GetDiagram()->GetPageSetup().SetData(&record);
    auto* pRect = new CRectangleComponent;
    pRect->Create(200, 200, 1800, 800);
    pDoc->GetDiagram()->AppendChild(pRect);
    char szFolder[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, szFolder));
    const std::string path = std::string(szFolder) + "lorvane_pan_zoom_open.lvd";
    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));

    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(path.c_str(), TRUE));
    PumpMessages();
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    CPanZoomBar& pane = pFrame->m_wndPanZoom;
    const CRect t = pane.GetThumbRect();
    ASSERT_GT(t.Height(), 0);
    EXPECT_NEAR(5.0, static_cast<double>(t.Width()) / t.Height(), 0.5) << "the page's proportions";
    // The rectangle's outline is drawn in the left half of the thumbnail,
    // and nothing in the right half.
    ASSERT_NE(nullptr, pane.GetMemoryDC());
    auto drawnIn = [&](int left, int right) {
        int n = 0;
        for (int y = t.top; y < t.bottom; ++y)
            for (int x = left; x < right; ++x)
                n += ::GetPixel(pane.GetMemoryDC(), x, y) != RGB(255, 255, 255);
        return n;
    };
    EXPECT_GT(drawnIn(t.left, t.left + t.Width() / 2), 0);
    EXPECT_EQ(0, drawnIn(t.left + t.Width() / 2, t.right));
    ::DeleteFileA(path.c_str());
}

TEST_F(DiagramApp, TheBarsAndTheSettingsComeBackAfterARestart)
{
    Send(WM_COMMAND, ID_VIEW_TB_LAYOUT);
    ASSERT_FALSE(Main()->GetToolBar(IDR_TB_LAYOUT)->IsWindowVisible());
    m_pApp->m_pOptions->m_crPageBreaks = RGB(9, 8, 7);
    // The user restores the window and puts it elsewhere.
    const CRect rcPlaced(60, 40, 1060, 800);
    Main()->ShowWindow(SW_RESTORE);
    Main()->SetWindowPos(nullptr, rcPlaced.left, rcPlaced.top, rcPlaced.Width(), rcPlaced.Height(), SWP_NOZORDER);
    {
        CMessageBoxRecorder boxes(IDNO);
        Send(WM_CLOSE, 0);
    }
    ASSERT_EQ(nullptr, m_pApp->m_pMainWnd);
    m_pApp->ExitInstance();
    delete m_pApp;
    m_pApp = nullptr;

    // The name of the profile is written once its key exists.
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brenmoor Systems\\Lorvane\\Workspace2.16\\_Default", 0,
                              KEY_READ, &hKey));
    ::RegCloseKey(hKey);

    StartApp();
    // The program starts maximised; restoring it gives the user's place.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ASSERT_TRUE(::GetWindowPlacement(Main()->m_hWnd, &wp));
    EXPECT_EQ(UINT(SW_SHOWMAXIMIZED), wp.showCmd);
    EXPECT_EQ(rcPlaced, CRect(wp.rcNormalPosition));
    EXPECT_FALSE(Main()->GetToolBar(IDR_TB_LAYOUT)->IsWindowVisible());
    EXPECT_TRUE(Main()->GetToolBar(IDR_TB_VIEW)->IsWindowVisible());
    EXPECT_EQ(RGB(9, 8, 7), m_pApp->m_pOptions->m_crPageBreaks);
}

TEST_F(DiagramApp, AnObjectActiveInPlaceTakesThePanesTheRulersAndTheStatusBarAway)
{
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramViewBase*>(pFrame->GetView());
    ASSERT_NE(nullptr, pView);
    CViewViewport* pViewport = pView->GetViewport();
    auto rulersShown = [pViewport] {
        std::string shown;
        for (int nWhich : {RULER_WHICH_HORIZONTAL, RULER_WHICH_VERTICAL}) {
            CRulerComponent* pRuler = pViewport->GetRuler(nWhich);
            shown += pRuler && pRuler->IsVisible() ? '1' : '0';
        }
        RECT margins;
        pViewport->GetRulerSizes(&margins);
        shown += margins.left > 0 || margins.top > 0 ? "+margins" : "";
        return shown;
    };
    ASSERT_EQ("11+margins", rulersShown());
    Send(WM_INPLACE_ACTIVE_MODE, 1);
    EXPECT_EQ("00", rulersShown());
    EXPECT_FALSE(pFrame->IsPaneVisible(ID_VIEW_LIBRARY));
    EXPECT_FALSE(pFrame->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    EXPECT_FALSE(Main()->m_wndStatusBar.IsWindowVisible());
    // The object's menus take the menu bar's place.
    EXPECT_FALSE(Main()->m_wndMenuBar.IsWindowVisible());
    PumpMessages();
    Send(WM_INPLACE_ACTIVE_MODE, 0);
    EXPECT_TRUE(pFrame->IsPaneVisible(ID_VIEW_LIBRARY));
    EXPECT_TRUE(pFrame->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    // Shown again while the main window stayed active, the floating pane
    // would stay under it on the display: the main window is asked to bring
    // its small frames back on top.
    MSG raise;
    EXPECT_TRUE(::PeekMessageA(&raise, Main()->m_hWnd, WM_KIT_RAISEFLOATING, WM_KIT_RAISEFLOATING, PM_NOREMOVE));
    EXPECT_FALSE(pFrame->IsPaneVisible(ID_VIEW_OBJECT_EXPLORER)); // it was hidden before
    EXPECT_TRUE(Main()->m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(Main()->m_wndMenuBar.IsWindowVisible());
    EXPECT_EQ("11+margins", rulersShown());

    // Rulers the user turned off stay off, and so does a single one left.
    for (BOOL bVerticalShown : {FALSE, TRUE}) {
        pViewport->ShowRuler(RULER_WHICH_HORIZONTAL, FALSE);
        pViewport->ShowRuler(RULER_WHICH_VERTICAL, bVerticalShown);
        const std::string before = rulersShown();
        Send(WM_INPLACE_ACTIVE_MODE, 1);
        Send(WM_INPLACE_ACTIVE_MODE, 0);
        EXPECT_EQ(before, rulersShown());
    }

    // The Customize sheet hides the Pan & Zoom pane only while it is open,
    // and shows it afterwards only when it was shown.
    Send(WM_CUSTOMIZE_NOTICE, 1);
    EXPECT_FALSE(pFrame->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    Send(WM_CUSTOMIZE_NOTICE, 0);
    EXPECT_TRUE(pFrame->IsPaneVisible(ID_VIEW_PAN_ZOOM));
    Send(WM_COMMAND, ID_VIEW_PAN_ZOOM);
    Send(WM_CUSTOMIZE_NOTICE, 1);
    Send(WM_CUSTOMIZE_NOTICE, 0);
    EXPECT_FALSE(pFrame->IsPaneVisible(ID_VIEW_PAN_ZOOM));
}

namespace {

// The popup the program showed, as its frame brought it up to date; the
// user picks the Grid command.
struct SContextPopup {
    int nShown = 0;
    UINT nFirstItem = 0;
    UINT nGridState = 0;
};
SContextPopup g_popup;

UINT PickGrid(HMENU hMenu, int, int, HWND)
{
    ++g_popup.nShown;
    g_popup.nFirstItem = ::GetMenuItemID(hMenu, 0);
    g_popup.nGridState = ::GetMenuState(hMenu, ID_VIEW_GRID, MF_BYCOMMAND);
    return ID_VIEW_GRID;
}

} // namespace

// The diagram's context menus carry their names for the customisation
// pages; a menu opened in a diagram window is updated by the main frame and
// its command reaches the window's editor. Print Setup is the application's
// from every window.
TEST_F(DiagramApp, TheDiagramsMenusReachTheirWindowAndPrintSetupIsTheApplications)
{
    CKitContextMenuManager* pManager = m_pApp->GetContextMenuManager();
    ASSERT_NE(nullptr, pManager);
    EXPECT_EQ(UINT(IDR_DIAGRAM_CONTEXT), pManager->GetMenuByName("Diagram menu"));
    EXPECT_EQ(UINT(IDR_DIAGRAM_OBJECT_CONTEXT), pManager->GetMenuByName("Diagram object menu"));

    AFX_CMDHANDLERINFO info = {};
    EXPECT_TRUE(Main()->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(static_cast<CCmdTarget*>(m_pApp), info.pTarget);

    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramView*>(pFrame->GetView());
    ASSERT_NE(nullptr, pView);
    pView->GetDiagramModel()->SetEditMode(TRUE);
    const int bGridBefore = pView->GetViewport()->m_bGridVisible;
    g_popup = SContextPopup();
    auto pfnOld = CKitContextMenuManager::SetPopupChooser(&PickGrid);
    pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd), MAKELPARAM(-1, -1));
    CKitContextMenuManager::SetPopupChooser(pfnOld);
    EXPECT_EQ(1, g_popup.nShown);
    EXPECT_EQ(UINT(ID_EDIT_PASTE), g_popup.nFirstItem);
    EXPECT_EQ(bGridBefore ? UINT(MF_CHECKED) : 0u, g_popup.nGridState & MF_CHECKED);
    EXPECT_NE(bGridBefore, pView->GetViewport()->m_bGridVisible);
}

namespace {
UINT g_nExplorerPropertiesState = 0;

UINT NoteExplorerProperties(HMENU hMenu, int, int, HWND)
{
    g_nExplorerPropertiesState = ::GetMenuState(hMenu, ID_VIEW_PROPERTIES, MF_BYCOMMAND);
    return 0;
}
} // namespace

// The Object Explorer's Properties acts on its own entries: its context menu
// and the command while it has the focus reach the pane, which offers it even
// when the view has nothing selected; with the focus in the view the view's
// editor has it again.
TEST_F(DiagramApp, TheObjectExplorersPropertiesReachThePaneWhileItHasTheFocus)
{
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramView*>(pFrame->GetView());
    ASSERT_NE(nullptr, pView);
    pView->GetDiagramModel()->SetEditMode(TRUE);
    pFrame->ShowObjectExplorer(TRUE);
    CObjectExplorerBar& explorer = pFrame->m_wndObjectExplorer;

    g_nExplorerPropertiesState = MF_GRAYED;
    auto pfnOld = CKitContextMenuManager::SetPopupChooser(&NoteExplorerProperties);
    explorer.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(explorer.m_hWnd), MAKELPARAM(-1, -1));
    CKitContextMenuManager::SetPopupChooser(pfnOld);
    EXPECT_EQ(0u, g_nExplorerPropertiesState & (MF_GRAYED | MF_DISABLED));

    AFX_CMDHANDLERINFO info = {};
    EXPECT_TRUE(Main()->OnCmdMsg(ID_VIEW_PROPERTIES, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(static_cast<CCmdTarget*>(&explorer), info.pTarget);

    explorer.GetTree().SetFocus();
    info = {};
    EXPECT_TRUE(Main()->OnCmdMsg(ID_VIEW_PROPERTIES, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(static_cast<CCmdTarget*>(&explorer), info.pTarget);

    pView->SetFocus();
    info = {};
    Main()->OnCmdMsg(ID_VIEW_PROPERTIES, CN_COMMAND, nullptr, &info);
    EXPECT_NE(static_cast<CCmdTarget*>(&explorer), info.pTarget);
}

namespace {
// The named palette that a colour button dropped, or null.
CKitColorBar* DroppedPalette()
{
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof(cls));
        if (lstrcmpA(cls, "LorvaneKitColorBar") == 0 && ::IsWindowVisible(h))
            return static_cast<CKitColorBar*>(CWnd::FromHandlePermanent(h));
    }
    return nullptr;
}

void ReleaseMouseOn(CKitColorBar* pPalette, int nCell)
{
    const CRect cell = pPalette->GetCellRect(nCell);
    ::SendMessageA(pPalette->m_hWnd, WM_LBUTTONUP, 0,
                   MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}
} // namespace

namespace {
// A click of the toolbar control at a point of the button of nID: its arrow
// (bArrow) or its face.
void ClickToolButton(CAppToolBar* pBar, UINT nID, BOOL bArrow)
{
    RECT rc = {};
    ::SendMessageA(pBar->GetToolBarCtrl(), TB_GETRECT, nID, reinterpret_cast<LPARAM>(&rc));
    const LPARAM at = MAKELPARAM(bArrow ? rc.right - 4 : rc.left + 8, (rc.top + rc.bottom) / 2);
    ::SendMessageA(pBar->GetToolBarCtrl(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(pBar->GetToolBarCtrl(), WM_LBUTTONUP, 0, at);
}

// The colour that the idle update of the bar stores for command nID: the
// selection's.
COLORREF SelectionColor(CAppToolBar* pBar, CFrameWnd* pFrame, UINT nID)
{
    pBar->OnUpdateCmdUI(pFrame, TRUE);
    return GetFormatButtonColor(nID);
}
} // namespace

TEST_F(DiagramApp, AColourButtonsArrowDropsTheNamedPaletteAndItsChoiceRunsTheCommand)
{
    CAppToolBar* pBar = Main()->GetToolBar(IDR_TB_FORMAT_SHAPE);
    ASSERT_NE(nullptr, pBar);
    // The four colour buttons are the kit's colour menu buttons, titled;
    // only the line colour has an automatic choice.
    const struct {
        UINT nBar, nID;
        const char* pszTitle;
        BOOL bAutomatic;
    } buttons[] = {{IDR_TB_FORMAT_SHAPE, ID_FORMAT_LINE_COLOR, "Line color", TRUE},
                   {IDR_TB_FORMAT_SHAPE, ID_FORMAT_PATTERN_COLOR, "Foreground Fill Color", FALSE},
                   {IDR_TB_FORMAT_SHAPE, ID_FORMAT_FILL_COLOR, "Background Fill Color", FALSE},
                   {IDR_TB_FORMAT_TEXT, ID_FORMAT_TEXT_COLOR, "Text color", FALSE}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.pszTitle);
        CAppToolBar* pOwner = Main()->GetToolBar(b.nBar);
        ASSERT_NE(nullptr, pOwner);
        CKitColorMenuButton* pButton = pOwner->GetColorButton(b.nID);
        ASSERT_NE(nullptr, pButton);
        EXPECT_STREQ(b.pszTitle, pButton->m_strText);
        EXPECT_EQ(b.nID, pButton->GetTearOffID());
        EXPECT_EQ(b.bAutomatic, !pButton->GetSettings().GetCellRect(CKitColorBar::kAutomaticCell).IsRectEmpty());
        EXPECT_NE(0u, pOwner->GetButtonStyle(pOwner->CommandToIndex(b.nID)) & TBBS_DROPDOWN);
    }

    // A click on the Fill colour button's arrow drops the palette below it.
    ClickToolButton(pBar, ID_FORMAT_FILL_COLOR, TRUE);
    CKitColorBar* pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    EXPECT_EQ(40, pPalette->GetCellCount());
    EXPECT_TRUE(pPalette->GetCellRect(CKitColorBar::kAutomaticCell).IsRectEmpty());
    EXPECT_FALSE(pPalette->GetCellRect(CKitColorBar::kOtherCell).IsRectEmpty());
    EXPECT_TRUE(pPalette->HasTearOffStrip());
    CRect rcButton, rcPalette;
    pBar->GetItemRect(pBar->CommandToIndex(ID_FORMAT_FILL_COLOR), &rcButton);
    pBar->ClientToScreen(&rcButton);
    pPalette->GetWindowRect(&rcPalette);
    EXPECT_EQ(rcButton.bottom, rcPalette.top);
    ReleaseMouseOn(pPalette, 25); // Gold
    EXPECT_EQ(nullptr, DroppedPalette());
    EXPECT_EQ(RGB(255, 215, 0), GetFormatButtonColor(ID_FORMAT_FILL_COLOR));

    // The face of the button runs the command with the colour shown; it
    // drops nothing.
    ClickToolButton(pBar, ID_FORMAT_FILL_COLOR, FALSE);
    EXPECT_EQ(nullptr, DroppedPalette());

    // The Line colour button offers No Line, which stores the automatic
    // colour that the controller applies as a transparent line.
    ClickToolButton(pBar, ID_FORMAT_LINE_COLOR, TRUE);
    pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    EXPECT_FALSE(pPalette->GetCellRect(CKitColorBar::kAutomaticCell).IsRectEmpty());
    ReleaseMouseOn(pPalette, CKitColorBar::kAutomaticCell);
    EXPECT_EQ(nullptr, DroppedPalette());
    EXPECT_EQ(static_cast<COLORREF>(-1), GetFormatButtonColor(ID_FORMAT_LINE_COLOR));

    // Esc closes a dropped palette without a choice.
    const COLORREF patternBefore = GetFormatButtonColor(ID_FORMAT_PATTERN_COLOR);
    ClickToolButton(pBar, ID_FORMAT_PATTERN_COLOR, TRUE);
    pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    pPalette->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, DroppedPalette());
    EXPECT_EQ(patternBefore, GetFormatButtonColor(ID_FORMAT_PATTERN_COLOR));
}

TEST_F(DiagramApp, APaletteTornOffItsButtonFloatsAndKeepsColouringTheSelection)
{
    CAppToolBar* pBar = Main()->GetToolBar(IDR_TB_FORMAT_SHAPE);
    ASSERT_NE(nullptr, pBar);
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramView*>(pFrame->GetView());
    ASSERT_NE(nullptr, pView);
    CDiagramModel* pModel = pView->GetDiagramModel();
    // A rectangle drawn with the tool stays selected.
    Send(WM_COMMAND, ID_TOOL_RECTANGLE);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 90));
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 120));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(140, 120));
    PumpMessages();
    CDiagramCommand* pDrawn = pModel->CanUndo();
    ASSERT_NE(nullptr, pDrawn);
    PumpMessages();
    const COLORREF drawnFill = SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR);
    ASSERT_NE(RGB(0, 0, 255), drawnFill);

    // The strip above the colours, pressed and dragged away, leaves the
    // palette floating under the mouse, titled with the button's title.
    ClickToolButton(pBar, ID_FORMAT_FILL_COLOR, TRUE);
    CKitColorBar* pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    const CRect strip = pPalette->GetCellRect(CKitColorBar::kTearOffCell);
    ASSERT_FALSE(strip.IsRectEmpty());
    const CPoint grab(strip.left + 20, strip.top + 4);
    pPalette->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    // A small move is not a tear yet.
    pPalette->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 1, grab.y + 1));
    ASSERT_EQ(pPalette, DroppedPalette());
    EXPECT_EQ(nullptr, CKitColorPaletteWnd::Find(ID_FORMAT_FILL_COLOR));
    pPalette->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 150, grab.y + 200));
    CKitColorPaletteWnd* pFloating = CKitColorPaletteWnd::Find(ID_FORMAT_FILL_COLOR);
    ASSERT_NE(nullptr, pFloating);
    EXPECT_EQ(nullptr, DroppedPalette()) << "the drop-down stays open beside its torn-off copy";
    EXPECT_TRUE(pFloating->IsWindowVisible());
    EXPECT_TRUE(pFloating->IsDragging());
    CString title;
    pFloating->GetWindowText(title);
    EXPECT_STREQ("Background Fill Color", title);
    EXPECT_EQ(Main()->m_hWnd, ::GetWindow(pFloating->m_hWnd, GW_OWNER));
    // It follows the mouse until the button is let go.
    CRect before, after;
    pFloating->GetWindowRect(&before);
    pFloating->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 10));
    pFloating->GetWindowRect(&after);
    EXPECT_NE(before.TopLeft(), after.TopLeft());
    pFloating->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    EXPECT_FALSE(pFloating->IsDragging());
    EXPECT_NE(pFloating->m_hWnd, ::GetCapture());

    // A colour chosen in the floating palette colours the selection as one
    // command that undo takes back; the palette stays for the next choice.
    CKitColorBar& floatingBar = pFloating->GetColorBar();
    EXPECT_EQ(40, floatingBar.GetCellCount());
    EXPECT_FALSE(floatingBar.HasTearOffStrip());
    ReleaseMouseOn(&floatingBar, 13); // Blue
    PumpMessages();
    EXPECT_EQ(RGB(0, 0, 255), SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR));
    EXPECT_NE(pDrawn, pModel->CanUndo());
    Send(WM_COMMAND, ID_EDIT_UNDO);
    PumpMessages();
    EXPECT_EQ(pDrawn, pModel->CanUndo());
    EXPECT_EQ(drawnFill, SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR));
    ASSERT_EQ(pFloating, CKitColorPaletteWnd::Find(ID_FORMAT_FILL_COLOR));
    ReleaseMouseOn(&floatingBar, 16); // Red
    PumpMessages();
    EXPECT_EQ(RGB(255, 0, 0), SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR));
    // The idle update shows the selection's colour in the floating palette.
    EXPECT_EQ(RGB(255, 0, 0), floatingBar.GetColor());

    // Tearing the same palette off again moves the one window; closing it
    // ends it.
    ClickToolButton(pBar, ID_FORMAT_FILL_COLOR, TRUE);
    pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    pPalette->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    pPalette->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 300, grab.y + 40));
    EXPECT_EQ(pFloating, CKitColorPaletteWnd::Find(ID_FORMAT_FILL_COLOR));
    pFloating->SendMessage(WM_LBUTTONUP, 0, 0);
    pFloating->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, CKitColorPaletteWnd::Find(ID_FORMAT_FILL_COLOR));
}

TEST_F(DiagramApp, AWindowComingBackShowsItsOwnColoursOnTheSharedButtons)
{
    CAppToolBar* pBar = Main()->GetToolBar(IDR_TB_FORMAT_SHAPE);
    ASSERT_NE(nullptr, pBar);
    // A rectangle drawn with the tool stays selected.
    auto drawRectangle = [this](CDiagramView* pView) {
        Send(WM_COMMAND, ID_TOOL_RECTANGLE);
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
        pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 90));
        pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 120));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(140, 120));
        PumpMessages();
    };
    CChildFrame* pFirst = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFirst);
    drawRectangle(dynamic_cast<CDiagramView*>(pFirst->GetView()));
    const COLORREF drawnFill = SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR);
    ASSERT_NE(RGB(0, 0, 255), drawnFill);

    // The second window's rectangle is given the colour on the button.
    ASSERT_NE(nullptr, g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE));
    CChildFrame* pSecond = Main()->GetActiveDiagramFrame();
    ASSERT_NE(pFirst, pSecond);
    PumpMessages();
    drawRectangle(dynamic_cast<CDiagramView*>(pSecond->GetView()));
    ClickToolButton(pBar, ID_FORMAT_FILL_COLOR, TRUE);
    CKitColorBar* pPalette = DroppedPalette();
    ASSERT_NE(nullptr, pPalette);
    ReleaseMouseOn(pPalette, 13); // Blue
    PumpMessages();
    ASSERT_EQ(RGB(0, 0, 255), SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR));

    // Back in the first window the button shows, and would apply, the
    // first rectangle's colour, not the one the other window left on it.
    Main()->MDIActivate(pFirst);
    PumpMessages();
    EXPECT_EQ(drawnFill, SelectionColor(pBar, Main(), ID_FORMAT_FILL_COLOR));
}

TEST_F(DiagramApp, TheMenusTakeTheirPicturesFromTheirOwnCollections)
{
    for (UINT nID : {IDR_MENU_IMAGES_EDIT, IDR_MENU_IMAGES_FORMAT, IDR_MENU_IMAGES_VIEW}) {
        CKitToolBarResource resource;
        ASSERT_TRUE(resource.Load(nID)) << nID;
        EXPECT_FALSE(resource.m_items.empty()) << nID;
        // Each picture of the collection is the one its menu item shows.
        for (UINT nCommand : resource.m_items)
            EXPECT_NE(nullptr, CKitMenuImages::GetImage(nCommand)) << nID << " " << nCommand;
    }
}

namespace {
// Records what an update handler says of a command.
class CEnableRecorder : public CCmdUI {
public:
    explicit CEnableRecorder(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn = TRUE) override { nEnabled = bOn ? 1 : 0; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    int nEnabled = -1;
};
} // namespace

TEST_F(DiagramApp, TheDiagramOffersSendUpdateAndSaveCopyAs)
{
    CDocument* pDoc = ActiveDoc();
    ASSERT_NE(nullptr, pDoc);
    auto updated = [pDoc](UINT nID) {
        CEnableRecorder ui(nID);
        pDoc->OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui.nEnabled;
    };
    // Send follows the system's profile of a mail system.
    char szOld[16] = "";
    ::GetProfileStringA("MAIL", "MAPI", "", szOld, sizeof(szOld));
    ::WriteProfileStringA("MAIL", "MAPI", "0");
    EXPECT_EQ(0, updated(ID_FILE_SEND_MAIL));
    ::WriteProfileStringA("MAIL", "MAPI", "1");
    EXPECT_EQ(1, updated(ID_FILE_SEND_MAIL));
    ::WriteProfileStringA("MAIL", "MAPI", szOld[0] ? szOld : nullptr);
    // Nothing to link to on an empty clipboard.
    ::OleSetClipboard(nullptr);
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    EXPECT_EQ(0, updated(ID_EDIT_PASTE_LINK));
    // The server document's own commands have their handlers.
    for (UINT nID : {ID_FILE_UPDATE, ID_FILE_SAVE_COPY_AS}) {
        AFX_CMDHANDLERINFO info = {};
        EXPECT_TRUE(pDoc->OnCmdMsg(nID, CN_COMMAND, nullptr, &info)) << nID;
        EXPECT_EQ(pDoc, info.pTarget) << nID;
    }
}

namespace {
struct HelpRequest {
    CString strFile;
    UINT nCommand;
    HH_FTS_QUERY query;
    DWORD_PTR dwData;
};
std::vector<HelpRequest> g_helpRequests;
HWND WINAPI RecordHelp(HWND, LPCSTR lpszFile, UINT nCommand, DWORD_PTR dwData)
{
    HelpRequest request = {lpszFile, nCommand, {}, dwData};
    if (nCommand == HH_DISPLAY_SEARCH && dwData)
        request.query = *reinterpret_cast<const HH_FTS_QUERY*>(dwData);
    g_helpRequests.push_back(request);
    return nullptr;
}
CString g_strSupportURL;
BOOL RecordSupportURL(HWND, LPCSTR lpszURL)
{
    g_strSupportURL = lpszURL;
    return TRUE;
}
} // namespace

TEST_F(DiagramApp, TheHelpMenuOpensTheHelpFileBesideTheProgramAndTheSupportPage)
{
    g_helpRequests.clear();
    HtmlHelpProc pOldHelp = SetHtmlHelpProc(&RecordHelp);
    CKitLinkButton::OpenHandler pOldOpen = CKitLinkButton::SetOpenHandler(&RecordSupportURL);
    for (UINT nID : {ID_HELP_CONTENTS, ID_HELP_SEARCH, ID_HELP_INDEX, ID_HELP_SUPPORT})
        Send(WM_COMMAND, nID);
    SetHtmlHelpProc(pOldHelp);
    CKitLinkButton::SetOpenHandler(pOldOpen);

    char szProgram[MAX_PATH];
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
    std::string strHelp = szProgram;
    strHelp = strHelp.substr(0, strHelp.rfind('.')) + ".chm";
    ASSERT_EQ(3u, g_helpRequests.size());
    const UINT commands[] = {HH_DISPLAY_TOC, HH_DISPLAY_SEARCH, HH_DISPLAY_INDEX};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(strHelp.c_str(), g_helpRequests[i].strFile) << i;
        EXPECT_EQ(commands[i], g_helpRequests[i].nCommand) << i;
    }
    const HH_FTS_QUERY& query = g_helpRequests[1].query;
    EXPECT_EQ(static_cast<int>(sizeof(HH_FTS_QUERY)), query.cbStruct);
    EXPECT_FALSE(query.fUniCodeStrings);
    EXPECT_EQ(-1, query.iProximity);
    EXPECT_FALSE(query.fStemmedSearch || query.fTitleOnly || query.fExecute);
    EXPECT_EQ(nullptr, query.pszWindow);
    EXPECT_NE(-1, g_strSupportURL.Find("?source=app"));
}

TEST_F(DiagramApp, AHelpRequestEndsContextHelpUpdatesTheBarsAndReachesTheViewer)
{
    const struct {
        UINT nCmd;
        DWORD_PTR dwData;
        UINT nViewerCommand;
        BOOL bFile;
    } cases[] = {{HELP_CONTEXT, 0x20000 + 1006, HH_HELP_CONTEXT, TRUE},
                 {HELP_FINDER, 0, HH_DISPLAY_TOC, TRUE},
                 {HELP_QUIT, 0, HH_CLOSE_ALL, FALSE}};
    HtmlHelpProc pOldHelp = SetHtmlHelpProc(&RecordHelp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCmd);
        PumpMessages();
        g_helpRequests.clear();
        m_pApp->m_bHelpMode = TRUE;
        m_pApp->WinHelp(c.dwData, c.nCmd);
        EXPECT_FALSE(m_pApp->m_bHelpMode);
        MSG msg;
        EXPECT_TRUE(::PeekMessageA(&msg, Main()->m_hWnd, WM_KICKIDLE, WM_KICKIDLE, PM_REMOVE));
        ASSERT_EQ(1u, g_helpRequests.size());
        EXPECT_EQ(c.nViewerCommand, g_helpRequests[0].nCommand);
        EXPECT_EQ(c.dwData, g_helpRequests[0].dwData);
        if (c.bFile) {
            EXPECT_STREQ(m_pApp->m_strHelpPath, g_helpRequests[0].strFile);
        }
    }
    SetHtmlHelpProc(pOldHelp);
}

TEST_F(DiagramApp, EveryHelpRequestSaysSoWhenTheHelpFileIsMissing)
{
    const CString strOldPath = m_pApp->m_strHelpPath;
    m_pApp->m_strHelpPath = "C:\\no such folder\\Lorvane.chm";
    CMessageBoxRecorder boxes;
    for (UINT nID : {ID_HELP_CONTENTS, ID_HELP_SEARCH, ID_HELP_INDEX})
        Send(WM_COMMAND, nID);
    m_pApp->WinHelp(0x20000 + 1006, HELP_CONTEXT);
    EXPECT_TRUE(ShowHelpContents()); // a dialog's Help button
    m_pApp->m_strHelpPath = strOldPath;

    ASSERT_EQ(5, boxes.GetCount());
    for (const auto& box : boxes.GetBoxes()) {
        EXPECT_NE(-1, box.strText.Find("C:\\no such folder\\Lorvane.chm")) << box.strText;
        EXPECT_NE(-1, box.strText.Find("cannot be found")) << box.strText;
    }
}

TEST_F(DiagramApp, TheRecentFileListKeepsItsFirstEntriesWhenItsRoomChanges)
{
    // Eight files opened, the last on top.
    for (int i = 1; i <= 8; ++i) {
        char szPath[32];
        std::snprintf(szPath, sizeof(szPath), "C:\\d\\file%d.lvd", i);
        m_pApp->AddToRecentFileList(szPath);
    }
    auto entries = [this] {
        std::vector<CString> names;
        for (int i = 1; i <= 16; ++i) {
            char szEntry[16];
            std::snprintf(szEntry, sizeof(szEntry), "File%d", i);
            const CString name = m_pApp->GetProfileString("Recent File List", szEntry);
            if (!name.IsEmpty())
                names.push_back(name);
        }
        return names;
    };
    m_pApp->SetRecentFileListSize(4);
    m_pApp->SaveStdProfileSettings();
    std::vector<CString> kept = entries();
    ASSERT_EQ(4u, kept.size());
    EXPECT_STREQ("C:\\d\\file8.lvd", kept[0]);
    EXPECT_STREQ("C:\\d\\file5.lvd", kept[3]);
    // More room keeps them and takes new ones; none and too much are bounded.
    m_pApp->SetRecentFileListSize(6);
    m_pApp->AddToRecentFileList("C:\\d\\file9.lvd");
    m_pApp->SaveStdProfileSettings();
    kept = entries();
    ASSERT_EQ(5u, kept.size());
    EXPECT_STREQ("C:\\d\\file9.lvd", kept[0]);
    m_pApp->SetRecentFileListSize(0);
    m_pApp->SaveStdProfileSettings();
    EXPECT_TRUE(entries().empty());
    m_pApp->SetRecentFileListSize(1000);
    for (int i = 1; i <= 20; ++i) {
        char szPath[32];
        std::snprintf(szPath, sizeof(szPath), "C:\\e\\file%d.lvd", i);
        m_pApp->AddToRecentFileList(szPath);
    }
    m_pApp->SaveStdProfileSettings();
    EXPECT_EQ(16u, entries().size());
}

namespace {
CString ClassesValue(LPCSTR lpszKey, HKEY hRoot = HKEY_CURRENT_USER)
{
    CString strKey = CString("Software\\Classes\\") + lpszKey;
    char szValue[MAX_PATH] = {};
    LONG cb = sizeof(szValue);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, strKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return CString("(none)");
    ::RegQueryValueA(hKey, nullptr, szValue, &cb);
    ::RegCloseKey(hKey);
    return CString(szValue);
}
} // namespace

TEST_F(DiagramApp, TheDiagramFileTypeIsTheUsersAndRunsTheProgramWithTheFileQuoted)
{
    char szProgram[MAX_PATH];
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
    const CString program = CString("\"") + szProgram + "\"";
    const struct {
        LPCSTR pszKey;
        CString expected;
    } rows[] = {
        {".lvd", "Lorvane.Document"},
        {"Lorvane.Document", "Lorvane Document"},
        {"Lorvane.Document\\shell\\open\\command", program + " \"%1\""},
        {"Lorvane.Document\\shell\\print\\command", program + " /p \"%1\""},
        {"Lorvane.Document\\shell\\printto\\command", program + " /pt \"%1\" \"%2\" \"%3\" \"%4\""},
        {"Lorvane.Document\\shell\\open\\ddeexec", "[open(\"%1\")]"},
        {"Lorvane.Document\\shell\\printto\\ddeexec", "[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(row.expected, ClassesValue(row.pszKey)) << row.pszKey;
        // Nothing is written for every user of the machine.
        EXPECT_STREQ("(none)", ClassesValue(row.pszKey, HKEY_LOCAL_MACHINE)) << row.pszKey;
    }

    // An extension that another program's type holds stays with it.
    EndApp();
    ::RegSetValueA(HKEY_CURRENT_USER, "Software\\Classes\\.lvd", REG_SZ, "Other.Drawing", 13);
    StartApp();
    EXPECT_STREQ("Other.Drawing", ClassesValue(".lvd"));
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes\\.lvd");
}

TEST_F(DiagramApp, TheApplicationHoldsADCOfTheDefaultPrinter)
{
    EndApp();
    {
        CPrinterSeam seam(850, 1100, 100);
        StartApp();
        EXPECT_EQ(&seam, CPrinterSeam::FromHDC(m_pApp->m_dcPrinter.m_hDC));
        EndApp();
    }
    StartApp();
}

TEST_F(DiagramApp, ThePlainStartShowsTheSplashAndItsSummaryNamesTheVersion)
{
    // The test starts the program as a plain start: the splash is up (until
    // its time is over or the program ends).
    HWND hSplash = m_pApp->GetSplashWindow();
    ASSERT_NE(nullptr, hSplash);
    EXPECT_TRUE(::IsWindowVisible(hSplash));
    m_pApp->DestroySplash();
    EXPECT_FALSE(::IsWindow(hSplash));
    EXPECT_EQ(nullptr, m_pApp->GetSplashWindow());
    m_pApp->DestroySplash();
    // Every document names the program and its version in its summary.
    EXPECT_STREQ("Lorvane Version: 1.0.0.1 ", CDiagramDocSettings::GetVersionText());
}

TEST_F(DiagramApp, ToolsOptionsEditsTheActiveDiagramAndKeepsTheOptionsAtOnce)
{
    for (LPCSTR pszFile : {"C:\\a.lvd", "C:\\b.lvd", "C:\\c.lvd", "C:\\d.lvd", "C:\\e.lvd", "C:\\f.lvd"})
        m_pApp->AddToRecentFileList(pszFile);
    int nOpened = 0;
    {
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            COptionsSheet* pSheet = dynamic_cast<COptionsSheet*>(pModal);
            ASSERT_NE(nullptr, pSheet);
            EXPECT_EQ(6, pSheet->GetPageCount()) << "a diagram is open: its styles and layers too";
            CPrefsPropertyPage* pPaths = pSheet->GetPage(2);
            pSheet->GetTree().SendMessage(TVM_SELECTITEM, TVGN_CARET,
                                          reinterpret_cast<LPARAM>(pSheet->GetPageItem(pPaths)));
            PumpMessages();
            ::SetDlgItemTextA(pPaths->m_hWnd, IDC_OPT_MRU, "4");
            ::SetDlgItemTextA(pSheet->GetPage(0)->m_hWnd, IDC_OPT_NUDGE, "3");
            ::SendMessageA(pSheet->m_hWnd, WM_COMMAND, IDOK, 0);
        });
        Send(WM_COMMAND, ID_TOOLS_OPTIONS);
    }
    EXPECT_EQ(1, nOpened);
    EXPECT_EQ(3, m_pApp->m_pOptions->m_nGenNudge);
    const CRecentFileList* pRecent = m_pApp->GetRecentFileList();
    ASSERT_NE(nullptr, pRecent);
    EXPECT_EQ(4, pRecent->GetSize()) << "the list is cut at once";
    EXPECT_EQ("C:\\f.lvd", (*pRecent)[0]);
    // In the registry before the program ends.
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &hKey));
    CAppOptions options;
    options.LoadSettings(hKey);
    ::RegCloseKey(hKey);
    EXPECT_EQ(3, options.m_nGenNudge);
    EXPECT_EQ(4, options.m_nMaxMRU);
}

namespace {

// Every value under a key and its subkeys becomes three stray bytes.
void SpoilRegistryTree(HKEY hKey)
{
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD cch = sizeof(name);
        if (::RegEnumValueA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const BYTE stray[3] = {0xFF, 0x00, 0x7F};
        ::RegSetValueExA(hKey, name, 0, REG_BINARY, stray, sizeof(stray));
    }
    for (DWORD i = 0;; ++i) {
        DWORD cch = sizeof(name);
        if (::RegEnumKeyExA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY hSub = nullptr;
        if (::RegOpenKeyExA(hKey, name, 0, KEY_ALL_ACCESS, &hSub) == ERROR_SUCCESS) {
            SpoilRegistryTree(hSub);
            ::RegCloseKey(hSub);
        }
    }
}

CString BarTitle(const CKitToolBar* pBar)
{
    CString title;
    pBar->GetWindowText(title);
    return title;
}

} // namespace

TEST_F(DiagramApp, TheKitGetsTheBasicCommandsAndTheUserImagesWhichTheWorkspaceKeeps)
{
    const std::vector<UINT>& basic = CKitMenuBar::GetBasicCommands();
    ASSERT_EQ(81u, basic.size());
    EXPECT_EQ(57600u, basic.front());
    EXPECT_EQ(57664u, basic.back());
    EXPECT_EQ(2, std::count(basic.begin(), basic.end(), 32805u));

    CKitUserImages* pImages = CKitUserImages::GetUserImages();
    ASSERT_EQ(&Main()->m_userImages, pImages);
    ASSERT_EQ(8, pImages->GetCount());
    EXPECT_EQ(0xC0C0C0u, pImages->GetImage(0)[0]); // a corner shows through
    HIMAGELIST hList = pImages->CreateImageList();
    EXPECT_EQ(8, ImageList_GetImageCount(hList));
    ImageList_Destroy(hList);

    // An image the user made comes back after a restart.
    std::vector<DWORD> mine(CKitUserImages::kImageWidth * CKitUserImages::kImageHeight, 0x0000FF);
    mine[0] = 0x123456;
    ASSERT_EQ(8, pImages->AddImage(mine));
    {
        CMessageBoxRecorder boxes(IDNO);
        Send(WM_CLOSE, 0);
    }
    ASSERT_EQ(nullptr, m_pApp->m_pMainWnd);
    EXPECT_EQ(nullptr, CKitUserImages::GetUserImages());
    m_pApp->ExitInstance();
    delete m_pApp;
    m_pApp = nullptr;
    StartApp();
    pImages = CKitUserImages::GetUserImages();
    ASSERT_NE(nullptr, pImages);
    ASSERT_EQ(9, pImages->GetCount());
    EXPECT_EQ(mine, pImages->GetImage(8));
}

TEST(UserImages, AStoredCollectionOfAnotherShapeLeavesTheImagesAsTheyAre)
{
    const char kPath[] = "Software\\Brenmoor Systems\\LorvaneUserImagesTest";
    DeleteRegistryTree(HKEY_CURRENT_USER, kPath);
    CKitRegistry key;
    ASSERT_TRUE(key.Open(kPath, TRUE));
    CKitUserImages images;
    ASSERT_TRUE(images.Load(IDB_USER_IMAGES));
    ASSERT_EQ(8, images.GetCount());
    ASSERT_TRUE(images.Save(key, "Good"));
    DWORD good[4 + 8 * 240];
    ASSERT_TRUE(key.ReadBinary("Good", good, sizeof(good)));

    const auto with = [&](std::initializer_list<std::pair<int, DWORD>> changes, DWORD cb) {
        std::vector<DWORD> v(good, good + 4 + 8 * 240);
        for (const auto& c : changes)
            v[static_cast<size_t>(c.first)] = c.second;
        key.WriteBinary("Bad", v.data(), cb);
    };
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"cut inside the header", [&] { with({}, 10); }},
        {"one image short", [&] { with({}, sizeof(good) - 960); }},
        {"a count beyond the data", [&] { with({{1, 9}}, sizeof(good)); }},
        {"a huge count", [&] { with({{1, 0x40000000}}, sizeof(good)); }},
        {"images of another width", [&] { with({{2, 32}}, sizeof(good)); }},
        {"another version", [&] { with({{0, 2}}, sizeof(good)); }},
        {"a number instead", [&] { key.WriteDWORD("Bad", 8); }},
    };
    CKitUserImages other;
    ASSERT_EQ(0, other.AddImage(std::vector<DWORD>(240, 0xABCDEF)));
    for (const auto& c : cases) {
        c.write();
        EXPECT_FALSE(other.Read(key, "Bad")) << c.what;
        ASSERT_EQ(1, other.GetCount()) << c.what;
        EXPECT_EQ(0xABCDEFu, other.GetImage(0)[5]) << c.what;
    }
    ASSERT_TRUE(other.Read(key, "Good"));
    EXPECT_EQ(8, other.GetCount());
    EXPECT_EQ(images.GetImage(7), other.GetImage(7));
    key.Close();
    DeleteRegistryTree(HKEY_CURRENT_USER, kPath);
}

TEST_F(DiagramApp, LoadingAWorkspaceBringsItsUserToolbarsAndTakesTornOffPalettesAway)
{
    const char kOther[] = "Workspace2.16\\Other";
    ASSERT_NE(nullptr, Main()->CreateUserToolBar("Mine"));
    m_pApp->SaveState(Main(), kOther);
    Main()->RemoveAllUserToolBars();
    ASSERT_NE(nullptr, Main()->CreateUserToolBar("Theirs"));
    ASSERT_NE(nullptr, Main()->CreateUserToolBar("Third"));
    CKitColorBar settings;
    settings.EnableTearOff(27, "Fill Color");
    ASSERT_NE(nullptr, CKitColorPaletteWnd::TearOff(settings, Main()->m_hWnd, CPoint(200, 200), FALSE));

    // A workspace that was never saved leaves the screen as it is.
    EXPECT_FALSE(m_pApp->LoadWorkspaceProfile("Workspace2.16\\Missing"));
    EXPECT_EQ(2u, Main()->GetUserToolBars().size());
    EXPECT_NE(nullptr, CKitColorPaletteWnd::Find(27));

    ASSERT_TRUE(m_pApp->LoadWorkspaceProfile(kOther));
    ASSERT_EQ(1u, Main()->GetUserToolBars().size());
    EXPECT_STREQ("Mine", BarTitle(Main()->GetUserToolBars()[0]));
    EXPECT_EQ(nullptr, CKitColorPaletteWnd::Find(27));
    EXPECT_TRUE(Main()->GetToolBar(IDR_TB_STANDARD)->IsWindowVisible());

    // A damaged workspace loads what it can: the bars the program always
    // has stay, the user images too.
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, m_pApp->GetRegistryPath(kOther), 0, KEY_ALL_ACCESS,
                                             &hKey));
    SpoilRegistryTree(hKey);
    ::RegCloseKey(hKey);
    ASSERT_TRUE(m_pApp->LoadWorkspaceProfile(kOther));
    EXPECT_TRUE(Main()->GetUserToolBars().empty());
    EXPECT_TRUE(Main()->GetToolBar(IDR_TB_STANDARD)->IsWindowVisible());
    EXPECT_EQ(8, Main()->m_userImages.GetCount());
}

// A user's toolbar keeps its special buttons through the workspace: loaded
// again, it has the line colour palette button and the font box, not plain
// buttons of their commands.
TEST_F(DiagramApp, AUserToolbarsPaletteButtonAndBoxComeBackWithItsWorkspace)
{
    const char kSaved[] = "Workspace2.16\\Saved";
    auto* pBar = dynamic_cast<CAppToolBar*>(Main()->CreateUserToolBar("Mine"));
    ASSERT_NE(nullptr, pBar);
    for (UINT nID : {ID_FORMAT_LINE_COLOR, ID_FORMAT_FONT}) {
        std::unique_ptr<CKitToolbarButton> pButton = CAppToolBar::CreateSpecialButton(nID);
        ASSERT_NE(nullptr, pButton);
        ASSERT_TRUE(pBar->InsertButtonObject(*pButton));
    }
    ASSERT_NE(nullptr, pBar->GetColorButton(ID_FORMAT_LINE_COLOR));
    pBar = UserBarThroughWorkspace(kSaved);
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(2, pBar->GetCount());
    CKitColorMenuButton* pColor = pBar->GetColorButton(ID_FORMAT_LINE_COLOR);
    ASSERT_NE(nullptr, pColor);
    EXPECT_EQ(static_cast<UINT>(ID_FORMAT_LINE_COLOR), pColor->GetTearOffID());
    EXPECT_NE(0u, pBar->GetButtonStyle(pBar->CommandToIndex(ID_FORMAT_LINE_COLOR)) & TBBS_DROPDOWN);
    CKitColorBar* pPalette = pBar->DropColorPalette(ID_FORMAT_LINE_COLOR);
    ASSERT_NE(nullptr, pPalette);
    EXPECT_FALSE(pPalette->GetCellRect(CKitColorBar::kAutomaticCell).IsRectEmpty());
    pPalette->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    CToolBarFormatCombo* pFont = pBar->GetComboBox(ID_FORMAT_FONT);
    ASSERT_NE(nullptr, pFont);
    EXPECT_GT(pFont->GetCount(), 0);
}

// A tool palette's button on a user's toolbar comes back with its workspace
// as the palette's button, showing the tool it showed; a plain button of a
// palette's tool stays plain. The floating bar comes back where it floated.
TEST_F(DiagramApp, AUserToolbarsToolPaletteComesBackWhereTheBarFloated)
{
    const char kSaved[] = "Workspace2.16\\Saved";
    auto* pBar = dynamic_cast<CAppToolBar*>(Main()->CreateUserToolBar("Palettes"));
    ASSERT_NE(nullptr, pBar);
    std::unique_ptr<CKitToolbarButton> pPalette = CAppToolBar::CreateSpecialButton(ID_TOOL_ELLIPSE, Main());
    ASSERT_NE(nullptr, dynamic_cast<CKitDropDownButton*>(pPalette.get()));
    EXPECT_EQ(nullptr, CAppToolBar::CreateSpecialButton(ID_TOOL_ELLIPSE));
    ASSERT_TRUE(pBar->InsertButtonObject(*pPalette));
    ASSERT_TRUE(pBar->InsertButton(ID_TOOL_RECTANGLE));
    CKitMiniFrameWnd* pMini = Main()->GetDockSite().GetMiniFrame(pBar);
    ASSERT_NE(nullptr, pMini);
    pMini->SetWindowPos(nullptr, 123, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBar = UserBarThroughWorkspace(kSaved);
    ASSERT_NE(nullptr, pBar);
    ASSERT_EQ(2, pBar->GetCount());
    EXPECT_EQ(static_cast<UINT>(ID_TOOL_ELLIPSE), pBar->GetItemID(0));
    auto* pButton = dynamic_cast<CKitDropDownButton*>(pBar->GetButtonObject(ID_TOOL_ELLIPSE));
    ASSERT_NE(nullptr, pButton);
    EXPECT_TRUE(pButton->HoldsCommand(ID_TOOL_RECTANGLE));
    EXPECT_NE(0u, pBar->GetButtonStyle(0) & TBBS_DROPDOWN);
    EXPECT_EQ(nullptr, pBar->GetButtonObject(ID_TOOL_RECTANGLE));
    EXPECT_EQ(0u, pBar->GetButtonStyle(1) & TBBS_DROPDOWN);
    ASSERT_TRUE(pBar->DropButton(ID_TOOL_ELLIPSE));
    EXPECT_TRUE(pButton->GetDropDownToolBar()->IsDroppedDown());
    pButton->GetDropDownToolBar()->CloseDropDown();
    pMini = Main()->GetDockSite().GetMiniFrame(pBar);
    ASSERT_NE(nullptr, pMini);
    CRect rect;
    pMini->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(123, 234), rect.TopLeft());
}

// A user's toolbar with drop-down buttons beside boxes comes back with the
// buttons as wide as they were, with small pictures and with large ones (the
// boxes' commands, before their boxes stand in place, must not widen every
// button of the bar).
TEST_F(DiagramApp, AUserToolbarsDropDownButtonsKeepTheirWidthThroughItsWorkspace)
{
    const char kSaved[] = "Workspace2.16\\Saved";
    struct SSmallIconsAgain {
        ~SSmallIconsAgain() { CKitToolBar::SetLargeIcons(FALSE); }
    } smallAgain;
    const UINT commands[] = {ID_FILE_NEW_MENU, ID_FORMAT_FONT, ID_VIEW_ZOOM_CUSTOM, ID_FORMAT_LINE_COLOR};
    for (const BOOL bLarge : {FALSE, TRUE}) {
        Main()->RemoveAllUserToolBars();
        CKitToolBar::SetLargeIcons(FALSE);
        auto* pBar = dynamic_cast<CAppToolBar*>(Main()->CreateUserToolBar("Mine"));
        ASSERT_NE(nullptr, pBar);
        for (UINT nID : commands) {
            std::unique_ptr<CKitToolbarButton> pButton = CAppToolBar::CreateSpecialButton(nID);
            ASSERT_NE(nullptr, pButton);
            ASSERT_TRUE(pBar->InsertButtonObject(*pButton));
        }
        CKitToolBar::SetLargeIcons(bLarge);
        auto widths = [](CAppToolBar* pOn) {
            std::vector<int> result;
            for (UINT nID : {ID_FILE_NEW, ID_FORMAT_LINE_COLOR}) {
                CRect rc;
                pOn->GetItemRect(pOn->CommandToIndex(nID), &rc);
                result.push_back(rc.Width());
            }
            return result;
        };
        const std::vector<int> before = widths(pBar);
        EXPECT_GT(before[0], bLarge ? 32 : 16);
        pBar = UserBarThroughWorkspace(kSaved);
        ASSERT_NE(nullptr, pBar);
        ASSERT_EQ(4, pBar->GetCount());
        EXPECT_EQ(before, widths(pBar)) << (bLarge ? "large" : "small");
    }
}

namespace {
// The menu a menu button dropped, as its frame brought it up to date.
struct SDroppedMenu {
    std::vector<UINT> items;
    HWND hWndOwner = nullptr;
};
SDroppedMenu g_dropped;

UINT NoteDroppedMenu(HMENU hMenu, int, int, HWND hWndOwner)
{
    g_dropped.hWndOwner = hWndOwner;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i)
        g_dropped.items.push_back(::GetMenuItemID(hMenu, i));
    return 0;
}
} // namespace

// New, Open and Picture stand in the Customize catalogue as the drop-down
// menu buttons that their bars show: dropped from there on a user's toolbar
// each runs the command it shows and drops its menu, and it comes back so
// with the workspace.
TEST_F(DiagramApp, NewOpenAndPictureComeFromTheCatalogueAsMenuButtonsAndBackWithTheWorkspace)
{
    const char kSaved[] = "Workspace2.16\\Saved";
    struct {
        const char* pszCategory;
        UINT nPlaceholder;
        UINT nShown;
        std::vector<UINT> menu;
    } const cases[] = {
        {"Standart toolbar", ID_FILE_NEW_MENU, ID_FILE_NEW, {ID_FILE_NEW, ID_FILE_NEW_LIBRARY, 0, ID_FILE_FROM_TEMPLATE}},
        {"Standart toolbar", ID_FILE_OPEN_MENU, ID_FILE_OPEN, {ID_FILE_OPEN, ID_FILE_OPEN_LIBRARY, 0, ID_FILE_MRU_FILE1}},
        {"Drawing toolbar", ID_TOOL_PICTURE, ID_PICTURE_FROM_FILE, {ID_PICTURE_NEW, ID_PICTURE_FROM_FILE, ID_PICTURE_FROM_SCANNER}},
    };
    CCustomizeSheet sheet(Main(), TRUE, 0x0F);
    Main()->m_wndStandardBar.AddToCustomizeSheet(&sheet);
    Main()->m_wndDrawingBar.AddToCustomizeSheet(&sheet);
    auto* pBar = dynamic_cast<CAppToolBar*>(Main()->CreateUserToolBar("Menus"));
    ASSERT_NE(nullptr, pBar);
    for (const auto& c : cases) {
        const CCustomizeEntryList* pList = sheet.GetCategory(c.pszCategory);
        ASSERT_NE(nullptr, pList) << c.pszCategory;
        // The placeholder's entry became the menu button, with the command
        // that the button runs.
        for (const auto& pEntry : *pList)
            EXPECT_NE(c.nPlaceholder, pEntry->nID);
        const auto it = std::find_if(pList->begin(), pList->end(),
                                     [&c](const std::unique_ptr<CCustomizeEntry>& pEntry) { return pEntry->nID == c.nShown; });
        ASSERT_NE(pList->end(), it) << c.nPlaceholder;
        auto* pButton = dynamic_cast<const CKitMenuButton*>((*it)->pButton.get());
        ASSERT_NE(nullptr, pButton) << c.nPlaceholder;
        EXPECT_EQ(c.nShown, pButton->m_nID);
        // Dropped past the bar's last button, as the Commands page drops it.
        CRect rc;
        pBar->GetWindowRect(&rc);
        ASSERT_TRUE(pBar->OnDropButton(*pButton, CPoint(rc.right - 3, rc.CenterPoint().y))) << c.nPlaceholder;
    }
    // The Standard bar's own buttons are the same menu buttons.
    EXPECT_NE(nullptr, dynamic_cast<CKitMenuButton*>(Main()->m_wndStandardBar.GetButtonObject(ID_FILE_NEW)));
    EXPECT_NE(nullptr, dynamic_cast<CKitMenuButton*>(Main()->m_wndDrawingBar.GetButtonObject(ID_PICTURE_FROM_FILE)));

    auto expectMenuButtons = [&](CAppToolBar* pOn) {
        ASSERT_EQ(3, pOn->GetCount());
        const std::vector<CKitToolBar::SButton> buttons = pOn->GetButtons();
        for (size_t i = 0; i < 3; ++i) {
            const auto& c = cases[i];
            EXPECT_EQ(c.nShown, pOn->GetItemID(static_cast<int>(i)));
            EXPECT_NE(0u, buttons[i].dwFlags & CKitToolBar::ButtonMenu) << c.nShown;
            EXPECT_NE(0u, pOn->GetButtonStyle(static_cast<int>(i)) & TBBS_DROPDOWN) << c.nShown;
            ASSERT_NE(nullptr, dynamic_cast<CKitMenuButton*>(pOn->GetButtonObject(c.nShown))) << c.nShown;
            g_dropped = SDroppedMenu();
            auto pfnOld = CKitContextMenuManager::SetPopupChooser(&NoteDroppedMenu);
            EXPECT_TRUE(pOn->DropButton(c.nShown));
            CKitContextMenuManager::SetPopupChooser(pfnOld);
            // The recent files, when there are any, follow the first.
            g_dropped.items.resize(std::min(g_dropped.items.size(), c.menu.size()));
            EXPECT_EQ(c.menu, g_dropped.items) << c.nShown;
            EXPECT_EQ(Main()->m_hWnd, g_dropped.hWndOwner) << c.nShown;
        }
    };
    expectMenuButtons(pBar);
    pBar = UserBarThroughWorkspace(kSaved);
    ASSERT_NE(nullptr, pBar);
    expectMenuButtons(pBar);
    // Moved with Alt onto another bar, Picture stays a menu button.
    CAppToolBar& view = Main()->m_wndViewBar;
    CRect rcFirst;
    view.GetItemRect(0, &rcFirst);
    view.ClientToScreen(&rcFirst);
    ASSERT_TRUE(pBar->MoveButtonTo(2, rcFirst.CenterPoint()));
    EXPECT_NE(nullptr, dynamic_cast<CKitMenuButton*>(view.GetButtonObject(ID_PICTURE_FROM_FILE)));
    EXPECT_NE(0u, view.GetButtonStyle(view.CommandToIndex(ID_PICTURE_FROM_FILE)) & TBBS_DROPDOWN);
    // The Diagram command of the File menu, dropped plain, stays plain.
    Main()->RemoveAllUserToolBars();
    pBar = dynamic_cast<CAppToolBar*>(Main()->CreateUserToolBar("Plain"));
    ASSERT_NE(nullptr, pBar);
    ASSERT_TRUE(pBar->InsertButton(ID_FILE_NEW));
    pBar = UserBarThroughWorkspace(kSaved);
    ASSERT_NE(nullptr, pBar);
    ASSERT_EQ(1, pBar->GetCount());
    EXPECT_EQ(nullptr, pBar->GetButtonObject(ID_FILE_NEW));
    EXPECT_EQ(0u, pBar->GetButtonStyle(0) & TBBS_DROPDOWN);
}

// A floating user toolbar that the user hid loses its small frame when the
// frame closes, not itself: its name, buttons and place are saved. Shown
// again (the close cancelled, or after the restart, where it comes back
// hidden) it floats where it stood.
TEST_F(DiagramApp, AHiddenFloatingUserToolbarIsKeptThroughTheClose)
{
    const char kSaved[] = "Workspace2.16\\Saved";
    CKitToolBar* pBar = Main()->CreateUserToolBar("Hidden");
    ASSERT_NE(nullptr, pBar);
    ASSERT_TRUE(pBar->InsertButton(ID_TOOL_RECTANGLE));
    CKitDockSite& site = Main()->GetDockSite();
    ASSERT_NE(nullptr, site.GetMiniFrame(pBar));
    site.GetMiniFrame(pBar)->SetWindowPos(nullptr, 140, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Main()->ShowControlBar(pBar, FALSE, FALSE);
    auto floatsAt = [&](CKitToolBar* pShown) {
        Main()->ShowControlBar(pShown, TRUE, FALSE);
        CKitMiniFrameWnd* pMini = site.GetMiniFrame(pShown);
        CRect rect;
        if (pMini == nullptr || !pMini->IsWindowVisible())
            return CPoint(-1, -1);
        pMini->GetWindowRect(&rect);
        return rect.TopLeft();
    };
    // The frame's close: the small frames of hidden bars go, then the
    // state is saved.
    site.DestroyHiddenFloatingBars();
    EXPECT_EQ(nullptr, site.GetMiniFrame(pBar));
    m_pApp->SaveState(Main(), kSaved);
    EXPECT_EQ(CPoint(140, 260), floatsAt(pBar));
    Main()->RemoveAllUserToolBars();

    ASSERT_TRUE(m_pApp->LoadWorkspaceProfile(kSaved));
    ASSERT_EQ(1u, Main()->GetUserToolBars().size());
    pBar = Main()->GetUserToolBars()[0];
    CString strName;
    pBar->GetWindowText(strName);
    EXPECT_STREQ("Hidden", strName);
    EXPECT_EQ(1, pBar->GetCount());
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(CPoint(140, 260), floatsAt(pBar));
}

// The Edit popup of the menu bar shows the verbs of the embedded object
// selected alone in the active diagram, and gets its "Object" item back when
// it closes; with nothing selected the item stays. A verb chosen reaches the
// object.
TEST_F(DiagramApp, TheEditMenuOffersTheSelectedObjectsVerbs)
{
    ASSERT_TRUE(RegisterTestOleServer());
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    CView* pView = pFrame->GetActiveView();
    auto* pDoc = dynamic_cast<CDiagramDoc*>(ActiveDoc());
    ASSERT_TRUE(pView != nullptr && pDoc != nullptr);
    HMENU hBar = Main()->m_wndMenuBar.GetMenu();
    HMENU hEdit = nullptr;
    for (int i = 0; hBar && !hEdit && i < ::GetMenuItemCount(hBar); ++i) {
        HMENU hSub = ::GetSubMenu(hBar, i);
        if (hSub && ::GetMenuState(hSub, ID_EDIT_OBJECT, MF_BYCOMMAND) != UINT(-1))
            hEdit = hSub;
    }
    ASSERT_NE(nullptr, hEdit);
    // Convert comes only through the object's popup; Links stays.
    EXPECT_EQ(UINT(-1), ::GetMenuState(hEdit, ID_OLE_EDIT_CONVERT, MF_BYCOMMAND));
    EXPECT_NE(UINT(-1), ::GetMenuState(hEdit, ID_OLE_EDIT_LINKS, MF_BYCOMMAND));
    const int nCount = ::GetMenuItemCount(hEdit);
    auto objectPos = [&] {
        for (int i = 0; i < ::GetMenuItemCount(hEdit); ++i)
            if (::GetMenuItemID(hEdit, i) == ID_EDIT_OBJECT)
                return i;
        return -1;
    };
    const int nPos = objectPos();

    Main()->OnShowPopupMenu(CMenu::FromHandle(hEdit));
    EXPECT_EQ(nPos, objectPos());

    CRefPtr<COleObjectComponent> pObject;
    CDiagramClientItem* pItem = InsertTestShape(pDoc, RECT{60, 40, 160, 90}, &pObject);
    ASSERT_NE(nullptr, pItem);
    CComponentList* pSelection = GetDiagramPresentation()->GetSelection(pView);
    ASSERT_NE(nullptr, pSelection);
    pSelection->SetSize(0);
    pSelection->Add(pObject.Get());
    ASSERT_EQ(pItem, pDoc->GetPrimarySelectedItem(pView));

    Main()->OnShowPopupMenu(CMenu::FromHandle(hEdit));
    EXPECT_EQ(nCount, ::GetMenuItemCount(hEdit));
    EXPECT_EQ(-1, objectPos());
    HMENU hVerbs = ::GetSubMenu(hEdit, nPos);
    ASSERT_NE(nullptr, hVerbs);
    char szText[64] = {};
    ::GetMenuStringA(hEdit, static_cast<UINT>(nPos), szText, sizeof(szText), MF_BYPOSITION);
    EXPECT_STREQ("Test Shape &Object", szText);
    const UINT expected[] = {ID_OLE_VERB_FIRST, ID_OLE_VERB_FIRST + 1, 0, ID_OLE_EDIT_CONVERT};
    ASSERT_EQ(4, ::GetMenuItemCount(hVerbs));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], ::GetMenuItemID(hVerbs, i)) << i;

    // The popup closed: the item is back as it was.
    Send(WM_EXITMENULOOP, TRUE);
    EXPECT_EQ(nPos, objectPos());
    ::GetMenuStringA(hEdit, static_cast<UINT>(nPos), szText, sizeof(szText), MF_BYPOSITION);
    EXPECT_STREQ("Object", szText);

    // The chosen verb (here "&Open") goes from the frame to the object.
    Send(WM_COMMAND, ID_OLE_VERB_FIRST + 1);
    EXPECT_NE(nullptr, FindTestShapeWindow());
    if (HWND h = FindTestShapeWindow())
        ::DestroyWindow(h);
    pSelection->SetSize(0);
    pItem->Close();
}

namespace {

std::string MenuLine(HMENU hMenu)
{
    std::string line;
    for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i) {
        char sz[64] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        line += (line.empty() ? "" : " ") + std::string(sz);
    }
    return line;
}

} // namespace

// The diagram kind carries its OLE menus, keys and in-place frame; the frame
// puts its toolbar into a container's frame (docked when the container's
// frame is one of the kit's), keeps its resize border and takes drops.
TEST_F(DiagramApp, TheDiagramKindCarriesItsInPlaceFrameWhichMakesItsBarsInAContainer)
{
    CMultiDocTemplate* pTemplate = g_pDiagramTemplate;
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ("&File &Window", MenuLine(pTemplate->m_hMenuInPlace));
    EXPECT_EQ("&File &Edit &Help", MenuLine(pTemplate->m_hMenuEmbedding));
    EXPECT_EQ("&Edit &Help", MenuLine(pTemplate->m_hMenuInPlaceServer));
    for (HACCEL hAccel : {pTemplate->m_hAccelInPlace, pTemplate->m_hAccelEmbedding, pTemplate->m_hAccelInPlaceServer})
        EXPECT_NE(nullptr, hAccel);
    EXPECT_EQ(RUNTIME_CLASS(CInPlaceFrame), pTemplate->m_pOleFrameClass);

    auto* pFrame = static_cast<CInPlaceFrame*>(pTemplate->m_pOleFrameClass->CreateObject());
    ASSERT_NE(nullptr, pFrame);
    ASSERT_TRUE(pFrame->Create(nullptr, "In place", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CWnd* pResize = pFrame->GetDlgItem(AFX_IDW_RESIZE_BAR);
    ASSERT_NE(nullptr, pResize);
    EXPECT_TRUE(pResize->IsWindowVisible());
    // Something dropped on the frame stops there: the frame has a target.
    EXPECT_EQ(pFrame, pFrame->m_dropTarget.GetWindow());

    // A plain frame of a container lays the toolbar out along its top; the
    // toolbar's commands go to the in-place frame.
    auto* pContainer = new CFrameWnd;
    ASSERT_TRUE(pContainer->Create(nullptr, "Container", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(pFrame->OnCreateControlBars(pContainer, nullptr));
    CKitToolBar& bar = pFrame->m_wndToolBar;
    EXPECT_EQ(pContainer->m_hWnd, ::GetParent(bar.m_hWnd));
    EXPECT_EQ(AFX_IDW_TOOLBAR, bar.GetDlgCtrlID());
    ASSERT_EQ(1, bar.GetCount());
    EXPECT_EQ(UINT(ID_FILE_PRINT_PREVIEW), bar.GetItemID(0));
    EXPECT_EQ(pFrame, bar.GetDockingFrame());
    EXPECT_EQ(nullptr, bar.GetDockSite());
    bar.DestroyWindow();

    // The program's own main frame, a kit frame, docks it.
    ASSERT_TRUE(pFrame->OnCreateControlBars(Main(), nullptr));
    EXPECT_NE(nullptr, bar.GetDockSite());
    EXPECT_EQ(pFrame, bar.GetDockingFrame());
    bar.DestroyWindow();
    Main()->RecalcLayout();
    pContainer->DestroyWindow();
    pFrame->DestroyWindow();
}

// An object of another program active in place in the diagram: its popup
// joins the program's File and Window in the frame's menu line, the rulers
// give way, and the frame leaves the object's popup as the object made it
// (its commands have no handler here; disabling them left the user nothing
// to pick).
TEST_F(DiagramApp, AnObjectActiveInPlaceKeepsItsMenuItemsAndTheRulersComeBackAfter)
{
    ASSERT_TRUE(RegisterTestOleServer());
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramViewBase*>(pFrame->GetActiveView());
    auto* pDoc = dynamic_cast<CDiagramDoc*>(ActiveDoc());
    ASSERT_TRUE(pView != nullptr && pDoc != nullptr);
    CRefPtr<COleObjectComponent> pObject;
    CDiagramClientItem* pItem = InsertTestShape(pDoc, RECT{60, 40, 160, 90}, &pObject);
    ASSERT_NE(nullptr, pItem);
    auto rulerShown = [pView] {
        CRulerComponent* pRuler = pView->GetViewport()->GetRuler(RULER_WHICH_HORIZONTAL);
        return pRuler != nullptr && pRuler->IsVisible();
    };
    ASSERT_TRUE(rulerShown());

    ASSERT_TRUE(pItem->DoVerb(OLEIVERB_PRIMARY, pView->m_hWnd));
    ASSERT_EQ(UINT(COleClientItem::activeUIState), pItem->GetItemState());
    EXPECT_FALSE(rulerShown());
    // The object's window moved with the drawing area the rulers gave up:
    // it lies where the item places it.
    auto windowRect = [pItem] {
        RECT rc = {};
        HWND hObject = pItem->GetInPlaceWindow();
        ::GetWindowRect(hObject, &rc);
        ::MapWindowPoints(nullptr, ::GetParent(hObject), reinterpret_cast<LPPOINT>(&rc), 2);
        return CRect(rc);
    };
    const CRect rcShown = windowRect();
    ASSERT_TRUE(pItem->SetItemRects());
    EXPECT_EQ(windowRect(), rcShown);
    HMENU hShared = ::GetMenu(Main()->m_hWnd);
    ASSERT_EQ("&File &Shape &Window", MenuLine(hShared));
    HMENU hShape = ::GetSubMenu(hShared, 1);
    const UINT kChangeColour = 100;
    Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hShape), 1);
    EXPECT_EQ(0u, ::GetMenuState(hShape, kChangeColour, MF_BYCOMMAND) & MF_GRAYED);
    // The program's own popups are still brought up to date by the frame.
    HMENU hFile = ::GetSubMenu(hShared, 0);
    ::EnableMenuItem(hFile, ID_FILE_NEW, MF_BYCOMMAND | MF_GRAYED);
    Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
    EXPECT_EQ(0u, ::GetMenuState(hFile, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);

    pItem->Close();
    EXPECT_FALSE(pItem->IsInPlaceActive());
    EXPECT_TRUE(rulerShown());
    EXPECT_TRUE(Main()->m_wndMenuBar.IsWindowVisible());
}

// The object's window active in place covers its component exactly: the
// component's rectangle in the view's client pixels, as the selection
// handles are drawn, before and after a scroll.
TEST_F(DiagramApp, AnObjectActiveInPlaceCoversItsComponentAlsoAfterAScroll)
{
    ASSERT_TRUE(RegisterTestOleServer());
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    auto* pView = dynamic_cast<CDiagramViewBase*>(pFrame->GetActiveView());
    auto* pDoc = dynamic_cast<CDiagramDoc*>(ActiveDoc());
    ASSERT_TRUE(pView != nullptr && pDoc != nullptr);
    CRefPtr<COleObjectComponent> pObject;
    CDiagramClientItem* pItem = InsertTestShape(pDoc, RECT{260, 140, 360, 190}, &pObject);
    ASSERT_NE(nullptr, pItem);
    // With the library pane shown and the view scrolled to its range's
    // right end, the view that widens when the pane and the rulers go
    // scrolls back left.
    pFrame->ShowPane(ID_VIEW_LIBRARY, TRUE);
    Main()->RecalcLayout();
    pView->GetViewport()->ScrollTo(100000, 0);

    // A double click on the object activates it, as a user does.
    RECT rcDevice = pObject->GetBoundsRect();
    pView->GetViewport()->LPtoDP(&rcDevice);
    const LPARAM at = MAKELPARAM((rcDevice.left + rcDevice.right) / 2, (rcDevice.top + rcDevice.bottom) / 2);
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        ::SendMessageA(pView->m_hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    ASSERT_EQ(UINT(COleClientItem::activeUIState), pItem->GetItemState());
    HWND hObject = pItem->GetInPlaceWindow();
    ASSERT_NE(nullptr, hObject);
    EXPECT_EQ(pView->m_hWnd, ::GetParent(hObject));
    auto windowRect = [hObject, pView] {
        RECT rc = {};
        ::GetWindowRect(hObject, &rc);
        ::MapWindowPoints(nullptr, pView->m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
        return CRect(rc);
    };
    auto componentRect = [pObject, pView] {
        RECT rc = pObject->GetBoundsRect();
        pView->GetViewport()->LPtoDP(&rc);
        return CRect(rc);
    };
    EXPECT_EQ(componentRect(), windowRect());
    // The diagram drawn in the view moved with the origin too: the
    // component's left handle shows just left of the object's window.
    auto handleBesideWindow = [&] {
        ::UpdateWindow(pView->m_hWnd);
        const CRect rc = windowRect();
        HDC hdc = ::GetDC(pView->m_hWnd);
        int nGreen = 0;
        for (int dx = 1; dx <= 2; ++dx) {
            const COLORREF c = ::GetPixel(hdc, rc.left - dx, (rc.top + rc.bottom) / 2);
            nGreen += GetGValue(c) > 150 && GetRValue(c) < 100 && GetBValue(c) < 100;
        }
        ::ReleaseDC(pView->m_hWnd, hdc);
        return nGreen == 2;
    };
    EXPECT_TRUE(handleBesideWindow());

    const CRect rcBefore = componentRect();
    // The view's own scroll bars, as a click on their arrows sends.
    for (HWND h = ::GetWindow(pView->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char szClass[32] = {};
        ::GetClassNameA(h, szClass, sizeof(szClass));
        if (::lstrcmpiA(szClass, "ScrollBar") != 0)
            continue;
        const bool bVertical = (::GetWindowLongA(h, GWL_STYLE) & SBS_VERT) != 0;
        ::SendMessageA(pView->m_hWnd, bVertical ? WM_VSCROLL : WM_HSCROLL, bVertical ? SB_LINEDOWN : SB_LINELEFT,
                       reinterpret_cast<LPARAM>(h));
    }
    EXPECT_NE(rcBefore, componentRect());
    EXPECT_EQ(componentRect(), windowRect());
    EXPECT_TRUE(handleBesideWindow());

    pItem->Close();
    EXPECT_FALSE(pItem->IsInPlaceActive());
}

TEST_F(DiagramApp, TheFlatControlsHoverTicksDoNotStartTheIdleUpdateAgain)
{
    // Every flat control of the bars ticks ten times a second for its whole
    // life; were each tick an idle message, the bars' command state would be
    // worked out again and again while the user does nothing.
    struct Finder {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
        {
            if (dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(hWnd)) == nullptr)
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
    };
    HWND hFlat = nullptr;
    ::EnumChildWindows(Main()->m_hWnd, &Finder::Visit, reinterpret_cast<LPARAM>(&hFlat));
    ASSERT_NE(nullptr, hFlat) << "the bars hold flat controls";
    MSG tick = {hFlat, WM_TIMER, CFlatState::kHoverTimerId, 0, 0, {0, 0}};
    EXPECT_FALSE(m_pApp->IsIdleMessage(&tick));
    MSG other = tick;
    other.wParam = CFlatState::kHoverTimerId + 1;
    EXPECT_TRUE(m_pApp->IsIdleMessage(&other)) << "another timer of the control";
    MSG sameIdElsewhere = tick;
    sameIdElsewhere.hwnd = Main()->m_hWnd;
    EXPECT_TRUE(m_pApp->IsIdleMessage(&sameIdElsewhere)) << "the same id on a window that is no flat control";
    MSG key = {hFlat, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    EXPECT_TRUE(m_pApp->IsIdleMessage(&key));
}

TEST_F(DiagramApp, TheTooltipsTimersDoNotStartTheIdleUpdateAgain)
{
    // While the mouse rests on a tool (a component of the diagram, a
    // button) its tooltip ticks ten times a second to notice the mouse
    // leaving; were each tick an idle message, every bar's command state
    // would be worked out again, over a whole large selection, until the
    // mouse moved away.
    struct Finder {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
        {
            char szClass[64] = "";
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (::lstrcmpiA(szClass, TOOLTIPS_CLASSA) != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
    };
    HWND hTip = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Finder::Visit, reinterpret_cast<LPARAM>(&hTip));
    ASSERT_NE(nullptr, hTip) << "the view and the flat controls own tooltips";
    // The tooltip control's timers: showing, hiding and following the mouse.
    for (UINT_PTR nId : {1, 2, 3}) {
        MSG tick = {hTip, WM_TIMER, nId, 0, 0, {0, 0}};
        EXPECT_FALSE(m_pApp->IsIdleMessage(&tick)) << "timer " << nId;
    }
    CChildFrame* pFrame = Main()->GetActiveDiagramFrame();
    ASSERT_NE(nullptr, pFrame);
    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(nullptr, pView);
    MSG viewTimer = {pView->m_hWnd, WM_TIMER, 3, 0, 0, {0, 0}};
    EXPECT_TRUE(m_pApp->IsIdleMessage(&viewTimer)) << "the same id on a window that is no tooltip";
    MSG click = {hTip, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {0, 0}};
    EXPECT_TRUE(m_pApp->IsIdleMessage(&click)) << "a tooltip's other messages";
}

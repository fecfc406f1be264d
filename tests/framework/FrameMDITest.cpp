// The MDI frame with document children: activation moves the active view and
// document, the window menu lists the children, commands reach the active
// child first, each child shows its document kind's menu, and closing the
// last child brings the frame's own menu back.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "framework/AfxMessages.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/Menu.h"
#include "framework/StatusBar.h"
#include "resources/resource.h"

using namespace frametest;

namespace {

// The frame shares ID_TOP_AND_APP with CTestApp, so the word left in g_handledBy tells which of
// the two the routing asked first. It has no entry of its own for ID_ALL, ID_FRAME_APP or
// ID_APP_ONLY.
class CTestMDIFrame : public CMDIFrameWnd {
public:
    void OnTop() { g_handledBy = "mdiframe"; }
    void OnTopAndApp() { g_handledBy = "mdiframe"; }
    // Counts the WM_SETTEXT messages that reach the window, also those that leave the text as it
    // was; a test sets it back to 0 before the stretch it measures.
    int nTextsSet = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counting here sees the message whichever method sent it. It is then passed on, so the
        // window's text still changes.
        if (message == WM_SETTEXT)
            ++nTextsSet;
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMDIFrame, CMDIFrameWnd)
ON_COMMAND(ID_TOP_FRAME, &CTestMDIFrame::OnTop)
ON_COMMAND(ID_TOP_AND_APP, &CTestMDIFrame::OnTopAndApp)
END_MESSAGE_MAP()

class CTestChild : public CMDIChildWnd {
public:
    // CTestApp handles the same command, so "child" also proves that the child frame was asked
    // before the application.
    void OnFrameApp() { g_handledBy = "child"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
ON_COMMAND(ID_FRAME_APP, &CTestChild::OnFrameApp)
END_MESSAGE_MAP()

HMENU MakeMenuBar(const char* pszFirst)
{
    // MF_POPUP hands each popup to the bar, and destroying the bar destroys both with it. Two bars
    // with different handles let a test compare GetMenu with the one it expects.
    HMENU hBar = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, ID_FILE_NEW, "New");
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), pszFirst);
    HMENU hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_CASCADE, "Cascade");
    ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_TILE_HORZ, "Tile");
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "Window");
    return hBar;
}

struct MDIFixture : ::testing::Test {
    CTestMDIFrame* pMain = nullptr;
    HMENU hMenuDefault = nullptr;
    HMENU hMenuShared = nullptr;
    // Held by value with m_bAutoDelete off, so closing a document's last window does not delete
    // it. As members they also outlive TearDown, which destroys the windows that still show them.
    CTestDoc doc1, doc2;

    void SetUp() override
    {
        pMain = new CTestMDIFrame;
        RECT rect = {0, 0, 640, 480};
        // FWS_ADDTOTITLE lets the frame join the active document's name to m_strTitle, as in "One
        // - Lorvane".
        ASSERT_TRUE(pMain->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, rect));
        pMain->m_strTitle = "Lorvane";
        hMenuDefault = MakeMenuBar("File");
        hMenuShared = MakeMenuBar("Diagram");
        pMain->m_hMenuDefault = hMenuDefault;
        // Null stands for no child menu, so the frame's own default is shown. It has to come after
        // m_hMenuDefault is set.
        pMain->OnUpdateFrameMenu(nullptr);
        pMain->ShowWindow(SW_SHOWNORMAL);
        doc1.SetTitle("One");
        doc2.SetTitle("Two");
    }
    void TearDown() override
    {
        if (pMain != nullptr)
            pMain->DestroyWindow();
        ::DestroyMenu(hMenuShared);
    }

    CTestChild* MakeChild(CTestDoc* pDoc, HMENU hShared)
    {
        // The context travels through Create to the view's OnCreate, which joins pDoc there.
        // Without it the child would have neither a CTestView nor a document. A failed creation
        // gives null, which the tests assert against before they use the child.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
        context.m_pCurrentDoc = pDoc;
        auto* pChild = new CTestChild;
        // Set before Create and InitialUpdateFrame, so that the menu is already known when the
        // child first becomes active.
        pChild->m_hMenuShared = hShared;
        if (!pChild->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CFrameWnd::rectDefault, pMain,
                            &context)) {
            delete pChild;
            return nullptr;
        }
        // Makes the new child's view the active one and brings the titles up to date; the tests
        // count on the child made last being active.
        pChild->InitialUpdateFrame(pDoc, TRUE);
        return pChild;
    }

    CView* ViewOf(CFrameWnd* pFrame)
    {
        // Looks the pane up by its id instead of asking for the active view, so it also finds the
        // view of a child that is not active.
        return static_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(pFrame->m_hWnd, AFX_IDW_PANE_FIRST)));
    }

    CString WindowMenuText()
    {
        CString strAll;
        // Reads the bar shown at this moment, which changes with the active child. The list is
        // therefore checked in whichever menu the user would see.
        HMENU hWindow = pMain->GetWindowMenuPopup(::GetMenu(pMain->m_hWnd));
        for (int i = 0; hWindow != nullptr && i < ::GetMenuItemCount(hWindow); i++) {
            // The entries for children have ids from AFX_IDM_FIRST_MDICHILD up. Cascade and Tile
            // lie below and are skipped, as is a separator with its id 0, so two children give "&1
            // One|&2 Two|".
            if (::GetMenuItemID(hWindow, i) < AFX_IDM_FIRST_MDICHILD)
                continue;
            // Room for 63 characters and the closing zero; a longer entry would be cut short.
            char sz[64] = {};
            ::GetMenuStringA(hWindow, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
            strAll += sz;
            strAll += "|";
        }
        return strAll;
    }
};

} // namespace

TEST_F(MDIFixture, ActivationMovesTheActiveViewDocumentAndMenu)
{
    ASSERT_NE(nullptr, pMain->m_hWndMDIClient);
    EXPECT_EQ(pMain, pMain->GetActiveFrame());
    EXPECT_EQ(nullptr, pMain->MDIGetActive());

    // One child has no menu and the other has the shared one, so each change of the active child
    // must also change the frame's menu bar.
    CTestChild* pChild1 = MakeChild(&doc1, nullptr);
    CTestChild* pChild2 = MakeChild(&doc2, hMenuShared);
    ASSERT_TRUE(pChild1 && pChild2);
    EXPECT_EQ(pMain, pChild1->GetMDIFrame());
    EXPECT_EQ(pChild2, pMain->MDIGetActive());
    EXPECT_EQ(pChild2, pMain->GetActiveFrame());
    EXPECT_EQ(ViewOf(pChild2), pMain->GetActiveFrame()->GetActiveView());
    EXPECT_EQ(&doc2, pMain->GetActiveFrame()->GetActiveDocument());
    EXPECT_EQ(hMenuShared, ::GetMenu(pMain->m_hWnd)) << "the child's document kind's menu";

    CString strTitle;
    pChild2->GetWindowText(strTitle);
    EXPECT_STREQ("Two", strTitle);
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Two - Lorvane", strTitle);
    EXPECT_STREQ("&1 One|&2 Two|", WindowMenuText());

    auto* pView1 = static_cast<CTestView*>(ViewOf(pChild1));
    // The view may have been activated while its child was made, so the test compares with the
    // count taken here: one MDIActivate must add exactly one.
    int nActivations = pView1->nActivations;
    pMain->MDIActivate(pChild1);
    EXPECT_EQ(pChild1, pMain->MDIGetActive());
    EXPECT_EQ(&doc1, pMain->GetActiveFrame()->GetActiveDocument());
    EXPECT_EQ(nActivations + 1, pView1->nActivations);
    EXPECT_EQ(hMenuDefault, ::GetMenu(pMain->m_hWnd)) << "a child without a menu shows the frame's";
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("One - Lorvane", strTitle);

    // With two children, the one after pChild1 is pChild2 again.
    pMain->MDINext();
    EXPECT_EQ(pChild2, pMain->MDIGetActive());
    // The entries keep their order and numbers although the active child has changed twice.
    EXPECT_STREQ("&1 One|&2 Two|", WindowMenuText());
}

// A document's second window: both windows' titles number them, and the
// Window menu lists them by those titles, a new name of the document too.
TEST_F(MDIFixture, TheWindowMenuListsEachWindowOfADocumentByItsTitle)
{
    CTestChild* pChild1 = MakeChild(&doc1, hMenuShared);
    CTestChild* pChild2 = MakeChild(&doc1, hMenuShared);
    ASSERT_TRUE(pChild1 && pChild2);
    CString strTitle;
    pChild2->GetWindowText(strTitle);
    EXPECT_STREQ("One:2", strTitle);
    EXPECT_STREQ("&1 One:1|&2 One:2|", WindowMenuText());
    // Renaming the document is followed by an explicit title update of each window, since this
    // test runs no idle turn. The menu is then read from the new titles, numbers included.
    doc1.SetTitle("drawing1.lvd");
    pChild1->OnUpdateFrameTitle(TRUE);
    pChild2->OnUpdateFrameTitle(TRUE);
    EXPECT_STREQ("&1 drawing1.lvd:1|&2 drawing1.lvd:2|", WindowMenuText());
}

TEST_F(MDIFixture, CommandsReachTheActiveChildFirst)
{
    // The application exists only inside this test body, so it is gone before TearDown destroys
    // the frame.
    CTestApp app;
    CTestChild* pChild = MakeChild(&doc1, nullptr);
    ASSERT_NE(nullptr, pChild);
    // The child's routing (view, child frame, application) comes before the
    // MDI frame's own handlers.
    const struct {
        // ID_TOP_AND_APP is the telling case: the frame handles it too, but with a child active
        // the child's routing runs through to the application first. ID_TOP_FRAME passes view,
        // child and application unhandled and then reaches the frame.
        UINT nID;
        const char* pszHandler;
    } cases[] = {
        {ID_ALL, "view"},        {ID_FRAME_APP, "child"},    {ID_APP_ONLY, "app"},
        {ID_TOP_AND_APP, "app"}, {ID_TOP_FRAME, "mdiframe"}, {ID_NOBODY, ""},
    };
    for (const auto& c : cases) {
        // Without clearing, ID_NOBODY would still show the "mdiframe" left by the case before it.
        g_handledBy.clear();
        pMain->SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(c.pszHandler, g_handledBy) << c.nID;
    }

    // The window commands work on the children and are disabled without one.
    CTestCmdUI state;
    state.m_nID = ID_WINDOW_CASCADE;
    pMain->OnCmdMsg(ID_WINDOW_CASCADE, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    EXPECT_TRUE(state.m_bEnabled);
    // Cascading takes a child out of the maximized state, so IsZoomed turning false shows that the
    // command really acted on the child.
    pChild->MDIMaximize();
    EXPECT_TRUE(pChild->IsZoomed());
    pMain->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_FALSE(pChild->IsZoomed());

    // pChild must not be used after this. The state object still says enabled from the check
    // above, so the FALSE below has to come from the second update.
    pChild->SendMessage(WM_CLOSE);
    pMain->OnCmdMsg(ID_WINDOW_CASCADE, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    EXPECT_FALSE(state.m_bEnabled);
    g_handledBy.clear();
    pMain->SendMessage(WM_COMMAND, ID_TOP_AND_APP);
    EXPECT_EQ("mdiframe", g_handledBy) << "no child: the frame before the application";
}

TEST_F(MDIFixture, ClosingTheLastChildRestoresTheFramesMenu)
{
    CTestChild* pChild1 = MakeChild(&doc1, hMenuShared);
    CTestChild* pChild2 = MakeChild(&doc1, hMenuShared);
    ASSERT_TRUE(pChild1 && pChild2);
    CString strTitle;
    pChild1->GetWindowText(strTitle);
    EXPECT_STREQ("One:1", strTitle);
    pChild2->GetWindowText(strTitle);
    EXPECT_STREQ("One:2", strTitle);

    // The handle is kept because the child object may not be touched once its window has closed.
    HWND h2 = pChild2->m_hWnd;
    pChild2->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(h2));
    EXPECT_EQ(pChild1, pMain->MDIGetActive());
    pChild1->GetWindowText(strTitle);
    // With one window left the number goes at once: "One:1" becomes "One" without an idle turn.
    EXPECT_STREQ("One", strTitle);
    EXPECT_EQ(hMenuShared, ::GetMenu(pMain->m_hWnd));

    pChild1->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, pMain->MDIGetActive());
    EXPECT_EQ(pMain, pMain->GetActiveFrame());
    EXPECT_EQ(hMenuDefault, ::GetMenu(pMain->m_hWnd));
    EXPECT_STREQ("", WindowMenuText());
    // The frame's title follows at the next idle turn.
    pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Lorvane", strTitle);
    // The shared menu is the document kind's, not destroyed with a child.
    EXPECT_TRUE(::IsMenu(hMenuShared));
}

TEST_F(MDIFixture, AChildsStatusTextsShowInTheFramesStatusBar)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(pMain));
    // A single pane, number 0, which is where message texts go.
    const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 1));
    pMain->RecalcLayout();
    CTestChild* pChild = MakeChild(&doc1, nullptr);
    ASSERT_NE(nullptr, pChild);
    // The child has no status bar of its own, so its text has to travel up to the MDI frame's bar.
    pChild->SetMessageText("Drawing");
    EXPECT_STREQ("Drawing", status.GetPaneText(0));
    // The client window keeps clear of the bar.
    RECT rcClient, rcBar;
    ::GetWindowRect(pMain->m_hWndMDIClient, &rcClient);
    status.GetWindowRect(&rcBar);
    // Both rectangles are in screen coordinates and a bottom edge is exclusive, so equal values
    // mean that the windows touch without overlapping.
    EXPECT_EQ(rcBar.top, rcClient.bottom);
}

TEST_F(MDIFixture, KeyboardGoesThroughTheChildsShortcutsToTheFrame)
{
    CTestChild* pChild = MakeChild(&doc1, nullptr);
    ASSERT_NE(nullptr, pChild);
    ACCEL accel[] = {{FVIRTKEY, VK_F7, ID_FRAME_APP}};
    HACCEL hAccel = ::CreateAcceleratorTable(accel, 1);
    pChild->m_hAccelTable = hAccel;
    MSG msg = {};
    // The message names the view's window, so the walk starts there and passes the child, with its
    // table, on its way up to pMain.
    msg.hwnd = ViewOf(pChild)->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F7;
    msg.lParam = 1;
    g_handledBy.clear();
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(pMain->m_hWnd, &msg));
    EXPECT_EQ("child", g_handledBy);
    // The table is taken from the child before it is destroyed, so that no later key is looked up
    // through a dead handle.
    pChild->m_hAccelTable = nullptr;
    ::DestroyAcceleratorTable(hAccel);
}

// The frame's title follows a child that is maximized or restored at once,
// not only at the next idle turn (none comes while a prompt is up, as when
// Close All asks to save): never the document's name twice.
TEST_F(MDIFixture, TheFramesTitleFollowsAChildMaximizedOrRestoredAtOnce)
{
    CTestChild* pChild1 = MakeChild(&doc1, hMenuShared);
    CTestChild* pChild2 = MakeChild(&doc2, hMenuShared);
    ASSERT_TRUE(pChild1 && pChild2);
    CString strTitle;
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Two - Lorvane", strTitle);
    pChild2->MDIMaximize();
    pMain->GetWindowText(strTitle);
    // The system adds the maximized child's title in brackets. Had the frame kept the document's
    // name in its own part, the text would read "Two - Lorvane - [Two]".
    EXPECT_STREQ("Lorvane - [Two]", strTitle);
    // The newly activated child takes over the maximized state, so the brackets stay and only the
    // name in them changes.
    pMain->MDIActivate(pChild1);
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Lorvane - [One]", strTitle);
    pChild1->MDIRestore();
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("One - Lorvane", strTitle);
}

TEST_F(MDIFixture, AMaximizedChildsTitleIsNotSetAgainOnEveryIdleTurn)
{
    // The system shows the frame's part with a maximized child's title in
    // brackets: the window's text never equals the part alone, and setting
    // it anyway on every idle turn drew the caption anew after each mouse
    // move.
    CTestChild* pChild = MakeChild(&doc1, hMenuShared);
    ASSERT_NE(nullptr, pChild);
    pChild->MDIMaximize();
    // Plays one idle turn by hand: the frame gets the message first, then its descendants.
    auto idleTurn = [this] {
        pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        pMain->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    };
    idleTurn();
    CString strTitle;
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Lorvane - [One]", strTitle);
    // Counted only after the first turn, which may still have had a title to set.
    pMain->nTextsSet = 0;
    idleTurn();
    idleTurn();
    EXPECT_EQ(0, pMain->nTextsSet);

    // What changes still shows at the next turn.
    doc1.SetTitle("Uno");
    idleTurn();
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Lorvane - [Uno]", strTitle);
    // Here the frame's own part changes and the document's name does not, the reverse of the step
    // before; either change must be noticed.
    pMain->m_strTitle = "Plans";
    idleTurn();
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Plans - [Uno]", strTitle);
    pChild->MDIRestore();
    idleTurn();
    pMain->GetWindowText(strTitle);
    EXPECT_STREQ("Uno - Plans", strTitle);
}

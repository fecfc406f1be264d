// A frame with its view and bars: the layout along the edges, the routing of
// commands, menus brought up to date when they open, status texts, keyboard
// shortcuts, titles that follow the document, and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "FrameTestSupport.h"
#include "framework/AfxMessages.h"
#include "framework/ControlBar.h"
#include "framework/Menu.h"
#include "framework/StatusBar.h"
#include "resources/resource.h"

#include <dde.h>

using namespace frametest;

namespace {

// A bar of a fixed thickness on whichever edge its style names.
class CEdgeBar : public CControlBar {
public:
    // Thickness is fixed at 20 for a horizontal bar and 30 for a vertical one. The stretched
    // length of 32767 asks for the whole edge, and the frame's layout cuts it to the room there
    // is.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        return bHorz ? CSize(bStretch ? 32767 : 50, 20) : CSize(30, bStretch ? 32767 : 50);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL CreateBar(CWnd* pParent, DWORD dwBarStyle, UINT nID)
    {
        // The bar starts with an empty rectangle and gets its place from RecalcLayout. The edge
        // style is set only once the window exists, so a layout has to follow CreateBar.
        if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID))
            return FALSE;
        SetBarStyle(dwBarStyle);
        return TRUE;
    }
};

RECT ChildRect(CWnd* pParent, HWND hChild)
{
    // A RECT is mapped as two points, from the screen (the null window) to the parent's client
    // area, so results compare directly with client coordinates.
    RECT r;
    ::GetWindowRect(hChild, &r);
    ::MapWindowPoints(nullptr, pParent->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

CView* ViewOf(CFrameWnd* pFrame)
{
    // Finds the view by the first pane's id, active or not. A view created under another id, such
    // as 0x1234 in a routing test, is not found this way.
    return static_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(pFrame->m_hWnd, AFX_IDW_PANE_FIRST)));
}

} // namespace

TEST(FrameLayout, BarsTakeTheirEdgesAndThePaneTheRest)
{
    struct Case {
        DWORD dwBarStyle;
        RECT viewExpected; // with the status bar's height subtracted from the bottom
    };
    // Left, top and right are final coordinates for a client area of 400 by 300, while bottom is
    // an offset from the status bar's top. For the bottom bar, -20 means the view ends at 300 -
    // cyStatus - 20.
    const Case cases[] = {
        {CBRS_ALIGN_TOP, {0, 20, 400, 0}},
        {CBRS_ALIGN_BOTTOM, {0, 0, 400, -20}},
        {CBRS_ALIGN_LEFT, {30, 0, 400, 0}},
        {CBRS_ALIGN_RIGHT, {0, 0, 370, 0}},
    };
    for (const Case& c : cases) {
        CTestFrame* pFrame = MakeFrameWithView(nullptr);
        ASSERT_NE(nullptr, pFrame);
        auto* pBar = new CEdgeBar;
        // Bars made with new free themselves with their window, so destroying the frame at the end
        // of the loop cleans them up. The other tests keep their status bar on the stack and leave
        // this off.
        pBar->m_bAutoDelete = TRUE;
        ASSERT_TRUE(pBar->CreateBar(pFrame, c.dwBarStyle, AFX_IDW_TOOLBAR));
        auto* pStatus = new CStatusBar;
        pStatus->m_bAutoDelete = TRUE;
        ASSERT_TRUE(pStatus->Create(pFrame));
        // Creating the bars does not place them; this call does.
        pFrame->RecalcLayout();

        RECT rcClient;
        pFrame->GetClientRect(&rcClient);
        // The expected rectangles hold only for exactly this client size, so a frame that came out
        // different stops the test here.
        ASSERT_EQ(400, rcClient.right);
        ASSERT_EQ(300, rcClient.bottom);
        RECT rcStatus = ChildRect(pFrame, pStatus->m_hWnd);
        // The height is measured and not assumed; the check below only makes sure that it is a
        // plausible one.
        int cyStatus = rcStatus.bottom - rcStatus.top;
        EXPECT_GT(cyStatus, 10);
        // The bar made first sits outermost.
        RECT rcBar = ChildRect(pFrame, pBar->m_hWnd);
        if (c.dwBarStyle & CBRS_ALIGN_TOP) {
            EXPECT_EQ(0, rcBar.top);
        }
        if (c.dwBarStyle & CBRS_ALIGN_LEFT) {
            EXPECT_EQ(0, rcBar.left);
        }
        if (c.dwBarStyle & CBRS_ALIGN_RIGHT) {
            EXPECT_EQ(400, rcBar.right);
        }
        if (c.dwBarStyle & CBRS_ALIGN_BOTTOM) {
            EXPECT_EQ(300, rcBar.bottom);
            // The bar made first takes 280 to 300, and the status bar has to sit directly on top
            // of it.
            EXPECT_EQ(rcBar.top, rcStatus.bottom);
        } else {
            EXPECT_EQ(300, rcStatus.bottom) << c.dwBarStyle;
        }

        RECT rcView = ChildRect(pFrame, ViewOf(pFrame)->m_hWnd);
        EXPECT_EQ(c.viewExpected.left, rcView.left) << c.dwBarStyle;
        EXPECT_EQ(c.viewExpected.top, rcView.top) << c.dwBarStyle;
        EXPECT_EQ(c.viewExpected.right, rcView.right) << c.dwBarStyle;
        EXPECT_EQ(300 - cyStatus + c.viewExpected.bottom, rcView.bottom) << c.dwBarStyle;

        // Resizing the frame lays it out again.
        pFrame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        // 500 by 400 is the size of the whole window, borders included, so the client area is read
        // anew.
        pFrame->GetClientRect(&rcClient);
        rcStatus = ChildRect(pFrame, pStatus->m_hWnd);
        rcBar = ChildRect(pFrame, pBar->m_hWnd);
        // Which bar touches the bottom or right edge depends on the case, so the farther of the
        // two is compared. With the bar on the right, for example, that bar may reach the edge
        // while the status bar stops short of it.
        EXPECT_EQ(rcClient.bottom, std::max(rcStatus.bottom, rcBar.bottom));
        EXPECT_EQ(rcClient.right, std::max(rcStatus.right, rcBar.right));
        pFrame->DestroyWindow();
    }
}

TEST(FrameLayout, StatusBarCommandHidesItAndGivesItsRoomBack)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CStatusBar status;
    ASSERT_TRUE(status.Create(pFrame));
    pFrame->RecalcLayout();
    // Bars are found by their id; the id of a bar that was not made gives null.
    EXPECT_EQ(&status, pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(nullptr, pFrame->GetControlBar(AFX_IDW_TOOLBAR));

    CTestCmdUI state;
    state.m_nID = ID_VIEW_STATUS_BAR;
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_VIEW_STATUS_BAR, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr));

    // The same command switches both ways: the first one hides the bar and the view grows to the
    // full 300, the second shows it again and the view ends at its top.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(status.IsVisible());
    EXPECT_EQ(300, ChildRect(pFrame, ViewOf(pFrame)->m_hWnd).bottom);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(status.IsVisible());
    EXPECT_EQ(ChildRect(pFrame, status.m_hWnd).top, ChildRect(pFrame, ViewOf(pFrame)->m_hWnd).bottom);

    // A delayed change waits for the idle turn.
    pFrame->ShowControlBar(&status, FALSE, TRUE);
    // The bar's room is still kept at this point; the idle message below carries the change out.
    EXPECT_NE(300, ChildRect(pFrame, ViewOf(pFrame)->m_hWnd).bottom);
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(300, ChildRect(pFrame, ViewOf(pFrame)->m_hWnd).bottom);
    pFrame->DestroyWindow();
}

TEST(FrameRouting, ActiveViewThenFrameThenApplication)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    // Makes the pane the active view, without which the routing would start at the frame. FALSE
    // leaves the window hidden.
    pFrame->InitialUpdateFrame(nullptr, FALSE);
    ASSERT_EQ(ViewOf(pFrame), pFrame->GetActiveView());

    const struct {
        UINT nID;
        const char* pszHandler;
    } cases[] = {
        {ID_ALL, "view"},
        {ID_FRAME_APP, "frame"},
        {ID_APP_ONLY, "app"},
        {ID_NOBODY, ""},
    };
    {
        // The application lives only in this block, so the check after it runs with no application
        // connected.
        CTestApp app;
        for (const auto& c : cases) {
            g_handledBy.clear();
            // Called directly and not through WM_COMMAND, to see the result that the routing
            // returns.
            BOOL bHandled = pFrame->OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr);
            // An empty name stands for nobody, so ID_NOBODY must give FALSE and the other ids
            // TRUE.
            EXPECT_EQ(c.pszHandler[0] != '\0', bHandled != FALSE) << c.nID;
            EXPECT_EQ(c.pszHandler, g_handledBy) << c.nID;
        }
        // Without an active view the frame comes first.
        pFrame->SetActiveView(nullptr);
        g_handledBy.clear();
        pFrame->SendMessage(WM_COMMAND, ID_ALL);
        EXPECT_EQ("frame", g_handledBy);
    }
    // With no application connected the routing ends at the frame.
    g_handledBy.clear();
    // The same id was answered by the application a moment ago; only the application's absence
    // makes the difference.
    EXPECT_FALSE(pFrame->OnCmdMsg(ID_APP_ONLY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ("", g_handledBy);
    pFrame->DestroyWindow();
}

TEST(FrameRouting, ActiveViewIsNotifiedAndForgottenWhenItGoes)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    auto* pView1 = static_cast<CTestView*>(ViewOf(pFrame));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    // A second view made by hand under its own id. The context names no document, so the view's
    // OnCreate joins none.
    auto* pView2 = new CTestView;
    ASSERT_TRUE(pView2->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), pFrame, 0x1234, &context));

    pFrame->SetActiveView(pView1);
    EXPECT_EQ(1, pView1->nActivations);
    pFrame->SetActiveView(pView2);
    EXPECT_EQ(1, pView1->nDeactivations);
    EXPECT_EQ(1, pView2->nActivations);
    // Setting the view that is already active must not notify it again, so its count stays at 1.
    pFrame->SetActiveView(pView2);
    EXPECT_EQ(1, pView2->nActivations);
    // FALSE changes the active view silently: pView2 is replaced but is not told, hence 0
    // deactivations. It also makes pView1 the active view for the next step.
    pFrame->SetActiveView(pView1, FALSE);
    EXPECT_EQ(0, pView2->nDeactivations);

    // A view destroyed behind the frame's back is no longer active, and no
    // command goes to the deleted object.
    pView1->DestroyWindow();
    // The view deleted itself with its window, so pView1 is dangling from here on and the frame
    // must not keep it either.
    EXPECT_EQ(nullptr, pFrame->GetActiveView());
    EXPECT_EQ(nullptr, pFrame->GetActiveDocument());
    g_handledBy.clear();
    pFrame->SendMessage(WM_COMMAND, ID_ALL);
    // The view would have answered ID_ALL first, so "frame" shows that it has left the routing.
    EXPECT_EQ("frame", g_handledBy);
    pFrame->DestroyWindow();
}

TEST(FrameMenus, PopupItemsFollowTheirUpdateHandlers)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_EDIT_COPY, "Copy");
    popup.AppendMenu(MF_STRING, ID_EDIT_CUT, "Cut");
    popup.AppendMenu(MF_STRING, ID_EDIT_PASTE, "Paste");
    popup.AppendMenu(MF_SEPARATOR);
    // The submenu belongs to popup once appended. The positions used below are 0 Copy, 1 Cut, 2
    // Paste, 3 the separator and 4 this submenu.
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, ID_EDIT_PASTE, "Paste");
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "More");

    auto stateOf = [&](UINT nPos) { return popup.GetMenuState(nPos, MF_BYPOSITION); };
    // Sends what Windows sends just before a popup opens, so no menu has to appear on the screen.
    // The zero in the high word of lParam means that it is not the system menu.
    auto open = [&] { pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0); };

    // The frame's update handler passes these values on to the item, so text and check mark must
    // change although the menu was built with a plain "Copy".
    pFrame->nCopyCheck = 1;
    pFrame->strCopyText = "Copy &All";
    open();
    EXPECT_FALSE(stateOf(0) & MF_GRAYED);
    EXPECT_TRUE(stateOf(0) & MF_CHECKED);
    CString strText;
    popup.GetMenuString(0, strText, MF_BYPOSITION);
    EXPECT_STREQ("Copy &All", strText);
    EXPECT_FALSE(stateOf(1) & MF_GRAYED) << "a handler without an update handler enables";
    EXPECT_TRUE(stateOf(2) & MF_GRAYED) << "no handler at all disables";
    EXPECT_FALSE(stateOf(4) & MF_GRAYED) << "a popup is never disabled for want of a handler";
    EXPECT_EQ(5, popup.GetMenuItemCount());

    pFrame->bCopyEnabled = FALSE;
    pFrame->nCopyCheck = 0;
    open();
    EXPECT_TRUE(stateOf(0) & MF_GRAYED);
    EXPECT_FALSE(stateOf(0) & MF_CHECKED);

    // The frame may leave items without handlers alone.
    pFrame->m_bAutoMenuEnable = FALSE;
    // Paste was greyed by the earlier openings, so it is enabled by hand; the next opening then
    // shows whether the frame leaves it that way.
    popup.EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED);
    open();
    EXPECT_FALSE(stateOf(2) & MF_GRAYED);

    // The system menu is Windows' own.
    pFrame->m_bAutoMenuEnable = TRUE;
    // The high word now says system menu. Automatic disabling is on again, so Paste would turn
    // grey if the frame went through the items; it must stay enabled.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), MAKELPARAM(0, TRUE));
    EXPECT_FALSE(stateOf(2) & MF_GRAYED);
    pFrame->DestroyWindow();
}

TEST(FrameStatusText, PromptsIdleTextAndMenuSelection)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CStatusBar status;
    ASSERT_TRUE(status.Create(pFrame));
    // Pane 0 takes the messages, while pane 1 shows the string of its own id, which stays
    // "Lorvane" when pane 0 changes.
    const UINT indicators[] = {ID_SEPARATOR, AFX_IDS_APP_TITLE};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    EXPECT_EQ(&status, pFrame->GetMessageBar());

    // The prompt is the string up to its '\n'.
    pFrame->SendMessage(WM_SETMESSAGESTRING, ID_WINDOW_CASCADE);
    EXPECT_STREQ("Arrange windows so they overlap", status.GetPaneText(0));
    EXPECT_STREQ("Lorvane", status.GetPaneText(1));
    pFrame->SetMessageText("Saving...");
    EXPECT_STREQ("Saving...", status.GetPaneText(0));
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready", status.GetPaneText(0));

    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_WINDOW_TILE_VERT, "Tile");
    // Covers the kinds of selection that need different treatment: a plain command, a separator
    // without a prompt, a system command, an entry of the window list, and the closing of the
    // menu. The last is told by the flags 0xFFFF with a null menu and brings the idle text back.
    const struct {
        UINT nItem;
        UINT nFlags;
        HMENU hMenu;
        const char* pszText;
    } steps[] = {
        {ID_WINDOW_TILE_VERT, MF_STRING, hMenu, "Arrange windows as non-overlapping tiles"},
        {0, MF_SEPARATOR, hMenu, ""},
        {SC_CLOSE, MF_STRING | MF_SYSMENU, hMenu, "Close the active window and prompt to save the documents"},
        {AFX_IDM_FIRST_MDICHILD + 1, MF_STRING, hMenu, "Activate this window"},
        {0, 0xFFFF, nullptr, "Ready"},
    };
    for (const auto& s : steps) {
        // The item goes into the low word and the flags into the high word, as Windows packs them
        // for WM_MENUSELECT.
        pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(s.nItem, s.nFlags), reinterpret_cast<LPARAM>(s.hMenu));
        EXPECT_STREQ(s.pszText, status.GetPaneText(0)) << s.nItem;
    }
    // While a menu is up, a command's prompt is not put back over it.
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_WINDOW_TILE_VERT, MF_STRING), reinterpret_cast<LPARAM>(hMenu));
    pFrame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Arrange windows as non-overlapping tiles", status.GetPaneText(0));
    // Reports that the menu has closed. Only after this does WM_POPMESSAGESTRING change the pane
    // again.
    pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    pFrame->SendMessage(WM_POPMESSAGESTRING, ID_WINDOW_CASCADE);
    EXPECT_STREQ("Arrange windows so they overlap", status.GetPaneText(0));
    ::DestroyMenu(hMenu);
    pFrame->DestroyWindow();
}

TEST(FrameKeyboard, AcceleratorTurnsAKeyIntoACommand)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    ACCEL accel[] = {{FVIRTKEY, VK_F7, ID_EDIT_COPY}, {FVIRTKEY, VK_F9, ID_NOBODY}};
    HACCEL hAccel = ::CreateAcceleratorTable(accel, 2);
    ASSERT_NE(nullptr, hAccel);
    pFrame->m_hAccelTable = hAccel;

    // Hands a made-up key message to the translation without posting it. The result tells whether
    // the key was eaten, which is a different question from whether a command ran.
    auto press = [&](UINT vk) {
        MSG msg = {};
        msg.hwnd = ViewOf(pFrame)->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        return CWnd::WalkPreTranslateTree(pFrame->m_hWnd, &msg);
    };
    g_handledBy.clear();
    EXPECT_TRUE(press(VK_F7));
    EXPECT_EQ("copy", g_handledBy);
    // A key of the table whose command is disabled is eaten but does nothing.
    g_handledBy.clear();
    // The frame's update handler reads this flag, so the shortcut finds the command disabled
    // although its handler still exists.
    pFrame->bCopyEnabled = FALSE;
    EXPECT_TRUE(press(VK_F7));
    EXPECT_EQ("", g_handledBy);
    // F8 is not in the table, so it is not eaten and would go on as an ordinary key.
    EXPECT_FALSE(press(VK_F8));
    pFrame->m_hAccelTable = nullptr;
    // F7 worked as long as the table was set; without one it is an ordinary key too.
    EXPECT_FALSE(press(VK_F7));
    ::DestroyAcceleratorTable(hAccel);
    pFrame->DestroyWindow();
}

TEST(FrameTitle, DocumentTitleAndWindowNumbers)
{
    // The document does not delete itself, so it may live on the stack; both frames are destroyed
    // before it goes out of scope.
    CTestDoc doc;
    doc.SetTitle("Plan");
    const DWORD dwStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    CTestFrame* pFrame1 = MakeFrameWithView(&doc, 400, 300, dwStyle);
    ASSERT_NE(nullptr, pFrame1);
    // Set before InitialUpdateFrame, which composes the window's text from this part and the
    // document's name.
    pFrame1->m_strTitle = "Lorvane";
    pFrame1->InitialUpdateFrame(&doc, TRUE);
    CString strTitle;
    pFrame1->GetWindowText(strTitle);
    EXPECT_STREQ("Plan - Lorvane", strTitle);
    EXPECT_EQ(1, static_cast<CTestView*>(ViewOf(pFrame1))->nInitialUpdates);
    EXPECT_TRUE(pFrame1->IsWindowVisible());
    EXPECT_EQ(&doc, pFrame1->GetActiveDocument());

    CTestFrame* pFrame2 = MakeFrameWithView(&doc, 400, 300, dwStyle);
    ASSERT_NE(nullptr, pFrame2);
    pFrame2->m_strTitle = "Lorvane";
    pFrame2->InitialUpdateFrame(&doc, FALSE);
    // The first frame is renumbered although only the second was updated: a document's second
    // window changes the titles of both.
    pFrame1->GetWindowText(strTitle);
    EXPECT_STREQ("Plan:1 - Lorvane", strTitle);
    pFrame2->GetWindowText(strTitle);
    EXPECT_STREQ("Plan:2 - Lorvane", strTitle);
    EXPECT_FALSE(pFrame2->IsWindowVisible());

    // A new document title shows at the next idle turn.
    doc.SetTitle("Floor");
    pFrame2->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pFrame2->GetWindowText(strTitle);
    EXPECT_STREQ("Floor:2 - Lorvane", strTitle);

    // The last frame left loses its number.
    pFrame2->DestroyWindow();
    // This frame has had no idle turn since the renaming, yet it shows the new name and no number,
    // because closing the other window updated it.
    pFrame1->GetWindowText(strTitle);
    EXPECT_STREQ("Floor - Lorvane", strTitle);

    // Without FWS_ADDTOTITLE the frame's title stays its own.
    pFrame1->ModifyStyle(FWS_ADDTOTITLE, 0);
    pFrame1->SetWindowText("Fixed");
    // With the style still set, this call would replace "Fixed" by the document's title.
    pFrame1->OnUpdateFrameTitle(TRUE);
    pFrame1->GetWindowText(strTitle);
    EXPECT_STREQ("Fixed", strTitle);
    pFrame1->DestroyWindow();
}

namespace {
// A document whose frames ask it before closing and which says when it is
// gone.
class CClosingDoc : public CTestDoc {
public:
    static BOOL s_bCanClose;
    // Static, so the count can be read after the document has been deleted.
    static int s_nDeleted;
    // The base constructor has just switched automatic deletion off; here it goes back on, so such
    // a document has to be made with new.
    CClosingDoc() { m_bAutoDelete = TRUE; }
    ~CClosingDoc() override { s_nDeleted++; }
    BOOL CanCloseFrame(CFrameWnd*) override { return s_bCanClose; }
};
BOOL CClosingDoc::s_bCanClose = TRUE;
int CClosingDoc::s_nDeleted = 0;
} // namespace

TEST(FrameClose, MainFrameAsksTheApplication)
{
    CTestApp app;
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    // Kept so that the window can be checked after the frame object is gone.
    HWND hWnd = pFrame->m_hWnd;
    // As the main window, the frame asks the application on closing. The refusal comes first, and
    // the frame must then survive with no document closed.
    AfxSetMainWnd(pFrame);
    app.bSaveAllAnswer = FALSE;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(1, app.nSaveAll);
    EXPECT_EQ(0, app.nCloseAll);

    app.bSaveAllAnswer = TRUE;
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(1, app.nCloseAll);
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    // The message loop ends with the main window.
    MSG msg;
    // Taking WM_QUIT out of the queue also keeps it from ending the message loop of a later test
    // in the same thread.
    EXPECT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(FrameClose, DocumentFrameAsksTheDocumentAndTheLastOneClosesIt)
{
    CClosingDoc::s_nDeleted = 0;
    // Made with new and not deleted here: the document goes by itself when its last frame closes.
    auto* pDoc = new CClosingDoc;
    CTestFrame* pFrame1 = MakeFrameWithView(pDoc);
    CTestFrame* pFrame2 = MakeFrameWithView(pDoc);
    ASSERT_TRUE(pFrame1 && pFrame2);
    pFrame1->InitialUpdateFrame(pDoc, FALSE);
    pFrame2->InitialUpdateFrame(pDoc, FALSE);
    HWND h1 = pFrame1->m_hWnd, h2 = pFrame2->m_hWnd;

    // The refusal is tried while two frames are open, so the document is asked for each frame's
    // closing and not only for the last.
    CClosingDoc::s_bCanClose = FALSE;
    pFrame2->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(h2));

    CClosingDoc::s_bCanClose = TRUE;
    pFrame2->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(h2));
    EXPECT_EQ(0, CClosingDoc::s_nDeleted) << "another frame still shows the document";

    // The last frame closes the document, which takes its frames with it.
    pFrame1->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(h1));
    // Exactly one deletion: the document and its last frame end together, and neither may bring
    // about a second one.
    EXPECT_EQ(1, CClosingDoc::s_nDeleted);
}

TEST(FrameModal, NestedModalStatesDisableTheFrameUntilTheLastEnds)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CWnd owned;
    // The frame's handle makes it the owner of this popup. An owned window is no child, so
    // disabling the frame alone would leave it usable.
    ASSERT_TRUE(owned.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, pFrame->m_hWnd, nullptr));
    pFrame->BeginModalState();
    pFrame->BeginModalState();
    EXPECT_TRUE(pFrame->InModalState());
    EXPECT_FALSE(pFrame->IsWindowEnabled());
    EXPECT_FALSE(owned.IsWindowEnabled());
    // Two states were begun, so ending one must still leave the frame disabled.
    pFrame->EndModalState();
    EXPECT_FALSE(pFrame->IsWindowEnabled());
    pFrame->EndModalState();
    EXPECT_TRUE(pFrame->IsWindowEnabled());
    EXPECT_TRUE(owned.IsWindowEnabled());
    // One end more than there were beginnings has no effect: the frame stays enabled.
    pFrame->EndModalState();
    EXPECT_TRUE(pFrame->IsWindowEnabled());
    // Destroyed ahead of its owner, because Windows destroys owned windows together with the
    // owner.
    owned.DestroyWindow();
    pFrame->DestroyWindow();
}

namespace {
// The other side of a DDE conversation: writes down the acknowledgements.
class CDdeClient : public CWnd {
public:
    std::vector<std::pair<HWND, LPARAM>> acks;
    LRESULT OnAck(WPARAM wParam, LPARAM lParam)
    {
        // In an acknowledgement wParam is the window that answers, and lParam holds the
        // application and topic atoms in its low and high words.
        acks.emplace_back(reinterpret_cast<HWND>(wParam), lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDdeClient, CWnd)
ON_MESSAGE(WM_DDE_ACK, &CDdeClient::OnAck)
END_MESSAGE_MAP()
} // namespace

TEST(FrameShellDde, TheFrameAnswersTheShellForTheApplication)
{
    CTestApp app;
    // Switched on before the conversation is opened, since the frame answers on the application's
    // behalf.
    app.EnableShellOpen();
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CDdeClient client;
    ASSERT_TRUE(client.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    ATOM aApp = ::GlobalAddAtomA(app.m_pszExeName);
    ATOM aSystem = ::GlobalAddAtomA("System");
    // The application atom goes into the low word and the topic atom into the high word. The
    // answer to WM_DDE_INITIATE is sent, not posted, so it has arrived by the time this call
    // returns.
    pFrame->SendMessage(WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client.m_hWnd), MAKELPARAM(aApp, aSystem));
    ASSERT_EQ(1u, client.acks.size());
    // The answer carries its own references to the two atoms. The receiver has to release them in
    // addition to the two that this test added itself.
    EXPECT_EQ(pFrame->m_hWnd, client.acks[0].first);
    ::GlobalDeleteAtom(LOWORD(client.acks[0].second));
    ::GlobalDeleteAtom(HIWORD(client.acks[0].second));
    ::GlobalDeleteAtom(aApp);
    ::GlobalDeleteAtom(aSystem);
    ::SendMessageA(pFrame->m_hWnd, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client.m_hWnd), 0);
    client.DestroyWindow();
    pFrame->DestroyWindow();
}

// The kit's customisation in a real MDI frame: buttons dropped on a toolbar
// and kept in the registry, the user's own toolbars, the keyboard, mouse and
// user-tool managers with their saved state (also when it is hostile), and
// how a user tool is started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Menu.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/WinApp.h"
#include "resources/resource.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitVisualManager.h"
#include "toolbarkit/KitWorkspace.h"

namespace {

// Drives a real frame, its toolbar and the application's managers through changes, then closes the
// frame and opens another to see what the registry brings back. One application object lives
// through a whole test while frames come and go, so its managers are shared by all the frames of
// that test. The registry subtree under the maker's key is the other shared state; the fixture
// deletes it before and after each test, so no test sees another's values. Tests of stored values
// write them straight into that subtree between two loads.
const char kCustMaker[] = "Lorvane Kit Customize Tests";
const char kCustApp[] = "KitCustomize";
const char kCustBase[] = "Workspace2.16\\_Default";

// Empties the thread's queue without waiting, so posted messages are handled before a test looks
// at the result. A WM_QUIT taken out here is dropped, so closing a frame does not end later
// pumping.
void CustPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string CustAppKey() { return std::string("Software\\") + kCustMaker; }
// Builds the path from the same constants the application is given, so both name one place:
// "Toolbars" gives the maker's key followed by KitCustomize\Workspace2.16\_Default\Toolbars.
std::string CustStateKey(const char* pszSub)
{
    return CustAppKey() + "\\" + kCustApp + "\\" + kCustBase + "\\" + pszSub;
}

class CCustTestApp : public CWinApp, public CKitWorkspace {
public:
    CCustTestApp() : CWinApp(kCustApp)
    {
        SetRegistryKey(kCustMaker);
        SetRegistryBase(kCustBase);
        InitKeyboardManager();
        InitMouseManager();
        // 9700 is the menu entry that stands for the tools, and 9701 to 9703 are the tools' own
        // commands. The range is inclusive, which is why a fourth tool is refused.
        EnableUserTools(9700, 9701, 9703);
    }

protected:
    void PreLoadState() override
    {
        // This hook runs at every load, and a restart loads again into the same mouse manager. The
        // lookup gives a negative number for an unknown name, so the view is added just once.
        if (GetMouseManager()->GetViewIdByName("Test view") < 0)
            GetMouseManager()->AddView(77, "Test view", 0);
    }
};

// Owns its toolbar as a member, so each new frame starts with a new bar filled from the resource,
// and what differs after a restart was read from the registry.
class CCustTestFrame : public CKitMDIFrameWnd {
public:
    CKitToolBar bar;

protected:
    // Returning -1 makes the window's creation fail, so LoadFrame fails too and NewFrame gives
    // null instead of a frame without its bar.
    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (CKitMDIFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // The bar's control id is the resource's id. The name of its stored value ends in that
        // number, so the test that writes bad button values relies on it.
        if (!bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, IDR_KIT_TEST_TOOLBAR) ||
            !bar.LoadToolBar(IDR_KIT_TEST_TOOLBAR))
            return -1;
        bar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
        // Three ids, both ends included: 9710, 9711 and 9712. The limit and the text of the
        // message box tested below follow from this range.
        EnableUserToolBars(9710, 9712);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// OnCreate is reached through this map and not through a virtual call; without the entry the base
// class would handle WM_CREATE and the bar would not be made.
BEGIN_MESSAGE_MAP(CCustTestFrame, CKitMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

void CustDeleteTree(const std::string& strKey) { CKitRegistry::DeleteKeyTree(strKey.c_str()); }

struct KitCustomizeTest : ::testing::Test {
    CCustTestApp* pApp = nullptr;
    CCustTestFrame* pFrame = nullptr;

    void SetUp() override
    {
        // An earlier run that broke off may have left values behind, and the first frame would
        // load them.
        CustDeleteTree(CustAppKey());
        // Copy is not among the bar's own resource buttons. Its picture, which the drop test asks
        // for, has to come from the images added here.
        CKitMenuImages::AddToolBarImages(IDR_KIT_TEST_TOOLBAR2);
        pApp = new CCustTestApp;
        // The application comes first, because opening a frame loads the saved state into its
        // managers.
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
    }
    void TearDown() override
    {
        // The mode is static and a failed assertion can leave a test early, so it is switched off
        // here for the tests that follow.
        CKitToolBar::SetCustomizeMode(FALSE);
        // The pointer is null when a frame failed to open or a test closed its frame itself. The
        // window goes before the application that its state belongs to.
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        CustPump();
        CKitVisualManager::DestroyInstance();
        delete pApp;
        CustDeleteTree(CustAppKey());
    }
    CCustTestFrame* NewFrame()
    {
        auto* pNew = new CCustTestFrame;
        if (!pNew->LoadFrame(IDR_KIT_TEST_MENU, WS_OVERLAPPEDWINDOW)) {
            delete pNew;
            return nullptr;
        }
        pNew->ShowWindow(SW_SHOWNORMAL);
        pNew->RecalcLayout();
        CustPump();
        return pNew;
    }
    // Closes the frame (the state is saved) and opens a new one (it is
    // loaded).
    void Restart()
    {
        // Sent, not posted: the closing has run by the time the call returns. Afterwards pointers
        // to the old frame and its bars must not be used, while those to the application's
        // managers stay good.
        pFrame->SendMessage(WM_CLOSE);
        CustPump();
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
    }
    // Lists the bar's command ids in order; a separator counts as 0, so its place is compared too.
    static std::vector<UINT> Commands(const CKitToolBar& bar)
    {
        std::vector<UINT> ids;
        for (const auto& button : bar.GetButtons())
            ids.push_back(button.nID);
        return ids;
    }
};

TEST_F(KitCustomizeTest, ACommandDroppedOnABarStaysThereAfterARestart)
{
    CKitToolBar& bar = pFrame->bar;
    // Dropped left of the first button's middle: it becomes the first.
    RECT rc;
    ::SendMessageA(bar.GetToolBarCtrl(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    // Two pixels inside the first button's left edge. The item's rectangle is in the control's
    // coordinates, while the drop takes a screen point, hence the conversion.
    POINT pt = {rc.left + 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(bar.GetToolBarCtrl(), &pt);
    ASSERT_TRUE(bar.OnDropCommand(ID_KIT_TEST_COPY, pt));
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_COPY, ID_KIT_TEST_RED, ID_KIT_TEST_GREEN, 0, ID_KIT_TEST_BLUE,
                                 ID_KIT_TEST_CROSS}),
              Commands(bar));
    // Its picture came from the menus' images.
    EXPECT_GE(bar.GetButtonImage(0), 0);
    // With Copy in front, index 1 is Red and index 2 is Green. Red loses its picture and shows its
    // text, which must come back as ButtonShowText and ButtonNoImage together.
    ASSERT_TRUE(bar.SetButtonAppearance(1, FALSE, TRUE, "Red!"));
    ASSERT_TRUE(bar.RemoveButton(2));

    Restart();
    // The earlier reference belonged to the closed frame, so the new frame's bar is taken afresh.
    CKitToolBar& again = pFrame->bar;
    EXPECT_TRUE(again.IsCustomized());
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_COPY, ID_KIT_TEST_RED, 0, ID_KIT_TEST_BLUE, ID_KIT_TEST_CROSS}),
              Commands(again));
    const auto buttons = again.GetButtons();
    EXPECT_EQ(static_cast<DWORD>(CKitToolBar::ButtonShowText | CKitToolBar::ButtonNoImage), buttons[1].dwFlags);
    EXPECT_STREQ("Red!", buttons[1].strText);

    // Reset brings the resource's buttons back, and nothing is kept.
    ASSERT_TRUE(again.RestoreOriginalState());
    Restart();
    EXPECT_FALSE(pFrame->bar.IsCustomized());
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_RED, ID_KIT_TEST_GREEN, 0, ID_KIT_TEST_BLUE, ID_KIT_TEST_CROSS}),
              Commands(pFrame->bar));
}

TEST_F(KitCustomizeTest, WhileCustomisingAClickRunsNothing)
{
    CKitToolBar::SetCustomizeMode(TRUE);
    // The message has the form a toolbar's click sends: command and BN_CLICKED in wParam, the
    // control in lParam. A nonzero result means the bar has dealt with it.
    EXPECT_TRUE(pFrame->bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_KIT_TEST_RED, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(pFrame->bar.GetToolBarCtrl())));
    CKitToolBar::SetCustomizeMode(FALSE);
    EXPECT_FALSE(CKitToolBar::IsCustomizeMode());
}

TEST_F(KitCustomizeTest, HostileButtonValuesLeaveTheBarAsItIs)
{
    // A changed bar gets saved on closing, so the key opened below exists.
    pFrame->bar.InsertButton(ID_KIT_TEST_CUT, -1);
    pFrame->SendMessage(WM_CLOSE);
    CustPump();
    pFrame = nullptr;
    CKitRegistry key;
    ASSERT_TRUE(key.OpenExisting(CustStateKey("Toolbars").c_str()));
    const CString strValue = CString("Buttons") + [] {
        CString s;
        s.Format("%u", IDR_KIT_TEST_TOOLBAR);
        return s;
    }();
    // A stored button is two DWORDs, command and flags, so 8 bytes. Seven bytes cannot be a whole
    // number of buttons.
    const BYTE odd[7] = {1, 2, 3, 4, 5, 6, 7};
    const DWORD badFlags[2] = {ID_KIT_TEST_RED, 0x80};
    // 0x12345 is above 0xFFFF, the largest id that fits the 16 bits WM_COMMAND has for it. The
    // value's size and flags are fine, so the id alone must get it refused.
    const DWORD bigId[2] = {0x12345, 0};
    for (int nCase = 0; nCase < 3; ++nCase) {
        if (nCase == 0)
            key.WriteBinary(strValue, odd, sizeof(odd));
        else
            key.WriteBinary(strValue, nCase == 1 ? badFlags : bigId, 8);
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
        EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_RED, ID_KIT_TEST_GREEN, 0, ID_KIT_TEST_BLUE, ID_KIT_TEST_CROSS}),
                  Commands(pFrame->bar))
            << nCase;
        // Destroyed directly, without the WM_CLOSE on which the state is saved. Each turn writes
        // its own value before the next frame loads.
        pFrame->DestroyWindow();
        CustPump();
        pFrame = nullptr;
    }
    pFrame = NewFrame();
}

TEST_F(KitCustomizeTest, UserToolBarsAreLimitedReuseIdsAndComeBack)
{
    // Records message boxes instead of letting the one for the fourth toolbar wait for a user.
    CMessageBoxRecorder boxes;
    CKitToolBar* pOne = pFrame->CreateUserToolBar("One");
    CKitToolBar* pTwo = pFrame->CreateUserToolBar("Two");
    CKitToolBar* pThree = pFrame->CreateUserToolBar("Three");
    ASSERT_TRUE(pOne && pTwo && pThree);
    // Ids are given out in order from 9710, so the second bar has 9711.
    EXPECT_EQ(9711, pTwo->GetDlgCtrlID());
    // A new one floats, visible, with its name as title.
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), pFrame->GetDockSite().GetBarSide(pOne));
    EXPECT_TRUE(pOne->IsWindowVisible());
    EXPECT_EQ(nullptr, pFrame->CreateUserToolBar("Four"));
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("You can't create more than 3 user-defined toolbars!", boxes.GetLastText());
    // The id of a deleted one is the next one's.
    EXPECT_TRUE(pFrame->SendMessage(WM_DELETE_USER_TOOLBAR, 0, reinterpret_cast<LPARAM>(pTwo)));
    // The frame's own bar is no user toolbar, and the call must refuse it.
    EXPECT_FALSE(pFrame->DeleteUserToolBar(&pFrame->bar));
    // The message carries the title in lParam and returns the new bar's pointer as its result.
    auto* pAgain = reinterpret_cast<CKitToolBar*>(
        pFrame->SendMessage(WM_CREATE_USER_TOOLBAR, 0, reinterpret_cast<LPARAM>("Again")));
    ASSERT_NE(nullptr, pAgain);
    EXPECT_EQ(9711, pAgain->GetDlgCtrlID());
    pAgain->InsertButton(ID_KIT_TEST_PASTE);

    Restart();
    ASSERT_EQ(3u, pFrame->GetUserToolBars().size());
    // Looked up by id, since the bars made before the restart went with their frame.
    CKitToolBar* pLoaded = pFrame->FindUserToolBar(9711);
    ASSERT_NE(nullptr, pLoaded);
    CString strTitle;
    pLoaded->GetWindowText(strTitle);
    EXPECT_STREQ("Again", strTitle);
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_PASTE}), Commands(*pLoaded));
}

// A menu item shows a key that runs its command in the table the keys go
// through: a key assigned to a command shows beside it, one taken away goes.
TEST(KitKeyboardManager, MenuItemsShowTheirCommandsKeys)
{
    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 101, "&Find\tCtrl+F");
    menu.AppendMenu(MF_STRING, 102, "&Copy\tCtrl+C");
    menu.AppendMenu(MF_STRING, 103, "Replace");
    menu.AppendMenu(MF_SEPARATOR);
    sub.AppendMenu(MF_STRING, 104, "&Up");
    // Detach hands the submenu to the menu, whose DestroyMenu destroys it too; the CMenu object
    // must not own it any longer.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "&Nudge");
    // Copy has two keys, and the first in the table is the one shown. Find has none, so its old
    // Ctrl+F must go.
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'C', 102}, {FVIRTKEY | FCONTROL, VK_INSERT, 102},
                    {FVIRTKEY | FCONTROL | FSHIFT, 'R', 103}, {FVIRTKEY, VK_UP, 104}};
    HACCEL hAccel = ::CreateAcceleratorTableA(keys, 4);
    ASSERT_NE(nullptr, hAccel);
    CKitKeyboardManager::ShowKeysInMenu(menu.m_hMenu, hAccel);
    auto text = [](HMENU hMenu, int nPos) {
        char sz[128] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(nPos), sz, sizeof(sz), MF_BYPOSITION);
        return std::string(sz);
    };
    EXPECT_EQ("&Find", text(menu.m_hMenu, 0));
    EXPECT_EQ("&Copy\tCtrl+C", text(menu.m_hMenu, 1));
    EXPECT_EQ("Replace\tCtrl+Shift+R", text(menu.m_hMenu, 2));
    // Position 4 is the popup, as the separator counts as an item. Submenus are gone through as
    // well.
    EXPECT_EQ("&Up\tUp", text(::GetSubMenu(menu.m_hMenu, 4), 0));
    // Without a table the menu stays as it is.
    CKitKeyboardManager::ShowKeysInMenu(menu.m_hMenu, nullptr);
    EXPECT_EQ("Replace\tCtrl+Shift+R", text(menu.m_hMenu, 2));
    ::DestroyAcceleratorTable(hAccel);
    menu.DestroyMenu();
}

TEST_F(KitCustomizeTest, ShortcutKeysAreInstalledKeptAndHostileTablesIgnored)
{
    ACCEL initial[] = {{FVIRTKEY | FCONTROL, 'R', ID_KIT_TEST_RED}};
    pFrame->m_hAccelTable = ::CreateAcceleratorTableA(initial, 1);
    CKitKeyboardManager* pKeys = pApp->GetKeyboardManager();
    pKeys->SetFrame(pFrame);
    ACCEL changed[] = {{FVIRTKEY | FCONTROL, 'R', ID_KIT_TEST_RED}, {FVIRTKEY | FSHIFT | FALT, 'G', ID_KIT_TEST_GREEN}};
    // Replaces the whole table, so Red's entry is given again beside the new one for Green.
    ASSERT_TRUE(pKeys->UpdateAcceleratorTable(nullptr, changed, 2));
    EXPECT_STREQ("Shift+Alt+G", CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_GREEN));
    EXPECT_STREQ("Ctrl+F5", CKitKeyboardManager::FormatKey(ACCEL{FVIRTKEY | FCONTROL, VK_F5, 1}));

    Restart();
    EXPECT_EQ(2u, CKitKeyboardManager::CopyTable(pFrame->m_hAccelTable).size());
    EXPECT_STREQ("Shift+Alt+G", CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_GREEN));

    // Values of another shape are not tables: the frame keeps what it has.
    HACCEL hBefore = pFrame->m_hAccelTable;
    CKitRegistry key;
    ASSERT_TRUE(key.Open(CustStateKey("Keyboard").c_str(), TRUE));
    // An entry is an ACCEL of 6 bytes: flags, a filler byte, key and command. Five bytes hold no
    // whole entry, and the frame must keep the very same table handle.
    const BYTE odd[5] = {1, 'X', 0, 1, 0};
    // The size is right here, so the value counts as a table; its only entry is dropped for its
    // flags, and the frame ends up with an empty one.
    const BYTE badFlags[6] = {0x80, 0, 'X', 0, 1, 0};
    key.WriteBinary("Default", odd, sizeof(odd));
    pKeys->LoadState(key);
    EXPECT_EQ(hBefore, pFrame->m_hAccelTable);
    key.WriteBinary("Default", badFlags, sizeof(badFlags));
    // A number where a binary table is expected; loading has to pass over it.
    key.WriteDWORD("Template1006", 5);
    pKeys->LoadState(key);
    // The one entry with flags no shortcut has is dropped.
    EXPECT_TRUE(CKitKeyboardManager::CopyTable(pFrame->m_hAccelTable).empty());
}

TEST_F(KitCustomizeTest, TheDoubleClickCommandOfAViewIsKept)
{
    CKitMouseManager* pMouse = pApp->GetMouseManager();
    EXPECT_EQ(77, pMouse->GetViewIdByName("Test view"));
    pMouse->SetCommandForDblClick(77, ID_KIT_TEST_BLUE);
    Restart();
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_BLUE), pMouse->GetViewDblClickCommand(77));
    // Command 0 means none, and clearing has to outlast a restart just as setting does.
    pMouse->SetCommandForDblClick(77, 0);
    Restart();
    EXPECT_EQ(0u, pMouse->GetViewDblClickCommand(77));
}

TEST_F(KitCustomizeTest, UserToolsAreLimitedOrderedShownInMenusAndKept)
{
    CKitUserToolsManager* pTools = pApp->GetUserToolsManager();
    CKitUserTool* pA = pTools->CreateNewTool();
    CKitUserTool* pB = pTools->CreateNewTool();
    CKitUserTool* pC = pTools->CreateNewTool();
    ASSERT_TRUE(pA && pB && pC);
    EXPECT_EQ(nullptr, pTools->CreateNewTool());
    pA->m_strLabel = "Alpha";
    pA->SetCommand("C:\\Tools\\alpha.exe");
    pA->m_strArguments = "-x \"a b\"";
    pA->m_strInitialDirectory = "C:\\Work";
    pB->m_strLabel = "Beta";
    pC->m_strLabel = "Gamma";
    // Ids follow the order, not the tool: after the move Beta is first with 9701 and Alpha second
    // with 9702.
    EXPECT_TRUE(pTools->MoveToolDown(pA));
    EXPECT_EQ(9701u, pB->m_uiCmdId);
    EXPECT_EQ(9702u, pA->m_uiCmdId);
    EXPECT_TRUE(pTools->RemoveTool(pC));

    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 1, "Options");
    ::AppendMenuA(hMenu, MF_STRING, 9700, "User Tools");
    // The 9700 entry gives way to one item for each tool, so Options and two tools make 3 items.
    ASSERT_TRUE(pTools->ReplaceToolsEntry(hMenu));
    ASSERT_EQ(3, ::GetMenuItemCount(hMenu));
    EXPECT_EQ(9701u, ::GetMenuItemID(hMenu, 1));
    EXPECT_EQ(9702u, ::GetMenuItemID(hMenu, 2));
    // A second pass puts the tools in the same place again.
    pTools->RemoveTool(pB);
    // The entry 9700 is gone by now, so the place is found by the tools' own items. With Beta
    // removed, one tool is left and the count falls to 2.
    ASSERT_TRUE(pTools->ReplaceToolsEntry(hMenu));
    ASSERT_EQ(2, ::GetMenuItemCount(hMenu));
    char sz[64] = "";
    ::GetMenuStringA(hMenu, 1, sz, sizeof(sz), MF_BYPOSITION);
    EXPECT_STREQ("Alpha", sz);
    ::DestroyMenu(hMenu);

    Restart();
    // The manager lived through the restart with Alpha in it. A count of 1 shows that loading
    // replaces its tools and does not add to them.
    ASSERT_EQ(1, pTools->GetCount());
    const CKitUserTool& tool = *pTools->GetUserTools()[0];
    EXPECT_STREQ("Alpha", tool.m_strLabel);
    EXPECT_STREQ("C:\\Tools\\alpha.exe", tool.GetCommand());
    EXPECT_STREQ("-x \"a b\"", tool.m_strArguments);
    EXPECT_STREQ("C:\\Work", tool.m_strInitialDirectory);
    EXPECT_EQ(9701u, tool.m_uiCmdId);
}

TEST_F(KitCustomizeTest, AToolStartsItsProgramWithTheArgumentsKeptApart)
{
    char szSystem[MAX_PATH] = "";
    ::GetSystemDirectoryA(szSystem, MAX_PATH);
    CKitUserTool tool;
    tool.SetCommand("notepad");
    // In a command shell the & would start a second command; here it has to reach the program as
    // plain text.
    tool.m_strArguments = "file.txt & del *.*";
    tool.m_strInitialDirectory = "C:\\";
    CKitUserTool::Launch launch;
    ASSERT_TRUE(tool.PrepareLaunch(launch));
    EXPECT_FALSE(launch.bShellOpen);
    // The program found along the search path is what runs; the arguments
    // only follow it, for the program to read: no command shell sees them.
    EXPECT_EQ(0, CString(launch.strProgram).Right(11).CompareNoCase("notepad.exe"));
    // The found path is quoted, so spaces in it do not split it, and the arguments follow
    // unchanged after one space.
    EXPECT_STREQ("\"" + launch.strProgram + "\" file.txt & del *.*", launch.strCommandLine);
    EXPECT_EQ(-1, CString(launch.strProgram).Find("cmd"));

    const struct {
        const char* pszCommand;
        BOOL bPrepared;
        BOOL bShell;
    } kCases[] = {
        {"", FALSE, FALSE},                  // nothing to start
        {"a\"b.exe", FALSE, FALSE},          // a quote would end the quoted path
        {"no-such-program.exe", FALSE, FALSE},
        {"C:\\docs\\manual.pdf", TRUE, TRUE}, // a document opens as the shell opens it
    };
    for (const auto& c : kCases) {
        CKitUserTool other;
        other.SetCommand(c.pszCommand);
        CKitUserTool::Launch l;
        EXPECT_EQ(c.bPrepared, other.PrepareLaunch(l)) << c.pszCommand;
        EXPECT_EQ(c.bShell, l.bShellOpen) << c.pszCommand;
    }
}

} // namespace

namespace {

// Gives a screen point at half the button's height: its middle when dx is 0, otherwise dx pixels
// from its left edge.
POINT ButtonPoint(CKitToolBar& bar, int nIndex, int dx = 0)
{
    RECT rc;
    ::SendMessageA(bar.GetToolBarCtrl(), TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc));
    POINT pt = {dx == 0 ? (rc.left + rc.right) / 2 : rc.left + dx, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(bar.GetToolBarCtrl(), &pt);
    return pt;
}

} // namespace

TEST_F(KitCustomizeTest, AButtonDraggedWithAltMovesWithinItsBarOrGoesWhenDroppedOffIt)
{
    CKitToolBar& bar = pFrame->bar;
    // Blue dropped before Red's middle goes first.
    ASSERT_TRUE(bar.MoveButtonTo(3, ButtonPoint(bar, 0, 2)));
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_BLUE, ID_KIT_TEST_RED, ID_KIT_TEST_GREEN, 0, ID_KIT_TEST_CROSS}),
              Commands(bar));
    // Dropped where it is: nothing changes.
    EXPECT_FALSE(bar.MoveButtonTo(1, ButtonPoint(bar, 1)));
    // Dropped off every bar (in the frame's middle), Green goes.
    CRect client;
    pFrame->GetClientRect(&client);
    pFrame->ClientToScreen(&client);
    // Green is at index 2 since Blue moved to the front. The middle of the client area lies over
    // no bar, and a drop there removes the button.
    ASSERT_TRUE(bar.MoveButtonTo(2, client.CenterPoint()));
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_BLUE, ID_KIT_TEST_RED, 0, ID_KIT_TEST_CROSS}), Commands(bar));
    EXPECT_TRUE(bar.IsCustomized());
}

// The update pass asks a window that handles none of the bar's commands: a
// user tool's button stays enabled (the tools manager runs it, with or
// without a tool behind it yet); the buttons around it, which nothing
// handles, are disabled, the one after it too.
TEST_F(KitCustomizeTest, AUserToolsButtonIsNotDisabledForWantOfAHandler)
{
    CKitToolBar& bar = pFrame->bar;
    std::vector<CKitToolBar::SButton> buttons(4);
    // 9701 and 9703 are the ends of the tools' range, while 9790 and 9791 lie outside it. No tool
    // has been created, so the range alone must decide.
    const UINT commands[] = {9790, 9701, 9791, 9703};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].nID = commands[i];
    ASSERT_TRUE(bar.SetCustomButtons(buttons));
    CFrameWnd target;
    // TRUE asks for buttons without a handler to be disabled, and this bare frame window has none
    // for these commands.
    bar.OnUpdateCmdUI(&target, TRUE);
    std::vector<BOOL> disabled;
    for (int i = 0; i < bar.GetCount(); ++i)
        disabled.push_back((bar.GetButtonStyle(i) & TBBS_DISABLED) != 0);
    EXPECT_EQ(std::vector<BOOL>({TRUE, FALSE, TRUE, FALSE}), disabled);
}

// The Customize sheet against a real kit frame: the catalogue built from
// menus and toolbars, the Commands, Keyboard and Workspace pages, and the
// Windows dialog. The pages are shot into testout for a look.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include <string>
#include <vector>

#include "dialogs/ButtonAppearanceDlg.h"
#include "dialogs/CommandsPage.h"
#include "dialogs/CustomizeOptionsPage.h"
#include "dialogs/CustomizeSheet.h"
#include "dialogs/KeyboardMapDlg.h"
#include "dialogs/KeyboardPage.h"
#include "dialogs/MousePage.h"
#include "dialogs/MenusPage.h"
#include "dialogs/ToolBarsPage.h"
#include "dialogs/ToolsPage.h"
#include "dialogs/WindowsManagerDlg.h"
#include "dialogs/WorkspacePage.h"
#include "framework/Document.h"
#include "framework/MDIChildWnd.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/MetaFileDC.h"
#include "framework/ModalSeam.h"
#include "framework/MultiDocTemplate.h"
#include "framework/PrintDialog.h"
#include "framework/PrinterSeam.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "resources/resource.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitKeyboardManager.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitDropDownToolBar.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitPopupMenuWnd.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserImages.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitVisualManager.h"
#include "toolbarkit/KitWorkspace.h"
#include "toolbars/FlatCtrl.h"

namespace {

// Runs the Customize sheet and its dialogs over a live application object and an MDI frame with a
// menu bar and one toolbar. Most tests open the sheet, bring a page up, act on it through its own
// methods or through the notifications a control would send, and then look for the effect in the
// frame, its menus, its accelerator table or the registry. Modal dialogs are driven from a hook
// that runs while DoModal is active. Much of the state touched is static (customise mode,
// handlers, user images, menu animation), so tests put it back, and a test that closes the sheet
// itself clears pSheet before TearDown looks at it.
const char kSheetMaker[] = "Lorvane Customize Sheet Tests";
const char kSheetApp[] = "CustomizeSheet";

// Empties the message queue and returns without waiting, taking also what is posted while it
// dispatches. Messages go straight to their windows, with no PreTranslate step: a test in which a
// key must pass that step uses LoopPump instead.
void SheetPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The path has no hive in front: it is used under HKEY_CURRENT_USER. SetUp and TearDown delete
// this whole tree, so whatever a test stores must lie below it.
std::string SheetAppKey() { return std::string("Software\\") + kSheetMaker; }
// For "Work" this gives Software\Lorvane Customize Sheet Tests\CustomizeSheet\Workspace2.16\Work.
// The middle part has to agree with GetWorkspaceBaseName and with the base that
// SetCurrentWorkspaceName sets, or the tests would look for keys where nothing is stored.
std::string WorkspaceKey(const char* pszName)
{
    return SheetAppKey() + "\\" + kSheetApp + "\\Workspace2.16\\" + pszName;
}

// The application: the current workspace is its own, and loading a
// workspace can be made to fail.
class CSheetTestApp : public CWinApp, public CKitWorkspace {
public:
    // The managers are made here, before SetUp creates the frame. The name "Test menu" is the key
    // by which the context menu test finds the menu again, and it is also quoted in the question
    // asked before a reset.
    CSheetTestApp() : CWinApp(kSheetApp)
    {
        SetRegistryKey(kSheetMaker);
        SetCurrentWorkspaceName("_Default");
        InitKeyboardManager();
        InitContextMenuManager();
        GetContextMenuManager()->AddMenu("Test menu", IDR_KIT_TEST_CONTEXT);
    }
    // Changed together with the registry base in SetCurrentWorkspaceName, so that the name
    // reported and the place written to agree.
    CString m_strCurrent;
    // The sections asked for, in order. A section is noted before the outcome is decided, so a
    // load that is made to fail is listed too.
    std::vector<CString> loads;
    // While set, a load reports failure without reaching CKitWorkspace, so nothing of the frame's
    // state is read.
    BOOL bLoadFails = FALSE;
    // The help requests that reached the application: topic and command.
    std::vector<std::pair<DWORD_PTR, UINT>> helps;
    // Takes the request down instead of passing it to the base class, so no help viewer opens and
    // a test can compare the topics.
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override { helps.emplace_back(dwData, nCmd); }

    CString GetWorkspaceBaseName() const override { return "Workspace2.16"; }
    CString GetCurrentWorkspaceName() const override { return m_strCurrent; }
    // Moves the registry base along with the name: "Work" leads to the base Workspace2.16\Work. If
    // just one of the two changed, the settings of one workspace would land under another.
    void SetCurrentWorkspaceName(LPCSTR lpszName) override
    {
        m_strCurrent = lpszName;
        SetRegistryBase(CString("Workspace2.16\\") + lpszName);
    }
    BOOL LoadWorkspaceProfile(LPCSTR lpszSection) override
    {
        loads.emplace_back(lpszSection);
        return bLoadFails ? FALSE : CKitWorkspace::LoadWorkspaceProfile(lpszSection);
    }
};

// Both bars are members, so they live as long as the frame object and must not be deleted on their
// own. TearDown destroys the frame's window but does not delete the object.
class CSheetTestFrame : public CKitMDIFrameWnd {
public:
    CKitMenuBar menuBar;
    CKitToolBar bar;

protected:
    // Returning -1 from WM_CREATE makes the window's creation fail, so a bar that cannot be built
    // shows up as a failed LoadFrame in SetUp rather than later in some test.
    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (CKitMDIFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // The || chain stops at the first failure, and the toolbar's window exists before its
        // buttons are loaded into it. The toolbar's control id and its button resource are the
        // same number, the one that the test of stored buttons puts into its registry value name.
        if (!menuBar.Create(this) ||
            !bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, IDR_KIT_TEST_TOOLBAR) ||
            !bar.LoadToolBar(IDR_KIT_TEST_TOOLBAR))
            return -1;
        // The toolbar and the frame are both opened to docking before DockControlBar is called, as
        // in MFC, where the frame's EnableDocking makes the dock bars that the control bars go
        // into.
        bar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&menuBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
        // The ids 9720 to 9729 are set aside for toolbars the user makes. The palette of a later
        // test takes 9731, outside this range, so the two cannot clash.
        EnableUserToolBars(9720, 9729);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// OnCreate is not virtual: the ON_WM_CREATE entry is what leads WM_CREATE to it. Without the entry
// the frame would come up without its bars.
BEGIN_MESSAGE_MAP(CSheetTestFrame, CKitMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

// Saves the window as a 24-bit BMP in the working folder.
void ShootWindow(HWND hWnd, const char* pszFile)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Lets the rest of the pending painting finish before the copy, which is taken from the screen
    // and so holds what is visible at that moment.
    SheetPump();
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    // A positive height makes a bottom-up bitmap, the row order a BMP file has, so the bits can be
    // written out below just as they lie in memory.
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    // pBits points into memory that belongs to the bitmap, so the file is written before
    // DeleteObject.
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    // Rows of a 24-bit bitmap are padded to a multiple of four bytes. For a width of 5 the 15
    // bytes of pixels become (15 + 3) & ~3 = 16.
    const DWORD cbBits = ((static_cast<DWORD>(cx) * 3 + 3) & ~3u) * static_cast<DWORD>(cy);
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    // There is no palette at 24 bits, so the pixels follow the two headers directly, 14 + 40 = 54
    // bytes into the file.
    bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
    bfh.bfSize = bfh.bfOffBits + cbBits;
    // A file that cannot be opened just means no picture: the shots are for looking at, and no
    // test depends on them.
    if (FILE* f = std::fopen(pszFile, "wb")) {
        std::fwrite(&bfh, sizeof(bfh), 1, f);
        std::fwrite(&bmi.bmiHeader, sizeof(bmi.bmiHeader), 1, f);
        std::fwrite(pBits, 1, cbBits, f);
        std::fclose(f);
    }
    ::DeleteObject(hDib);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

// The fixture gives each test a new application, frame and registry tree. pSheet stays null until
// a test opens the sheet. A test that closes the sheet sets pSheet back to null, because TearDown
// reads the window handle through it.
struct CustomizeSheetTest : ::testing::Test {
    CSheetTestApp* pApp = nullptr;
    CSheetTestFrame* pFrame = nullptr;
    CCustomizeSheet* pSheet = nullptr;

    void SetUp() override
    {
        // Clears what a run that ended before its TearDown may have left. This comes before the
        // application is made, so that it starts with no stored workspace.
        CKitRegistry::DeleteKeyTree(SheetAppKey().c_str());
        pApp = new CSheetTestApp;
        pFrame = new CSheetTestFrame;
        // A fatal failure in SetUp skips the test's body, yet TearDown still runs. By this point
        // pApp and pFrame are both set, as TearDown needs them to be.
        ASSERT_TRUE(pFrame->LoadFrame(IDR_KIT_TEST_MENU, WS_OVERLAPPEDWINDOW));
        // Ctrl+R for Red is the one key taken at the start. The keyboard page tests and the
        // keyboard map test count on it.
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'R', ID_KIT_TEST_RED}};
        // The pages replace this table when keys are assigned or removed, so tests read
        // m_hAccelTable from the frame each time instead of keeping the handle.
        pFrame->m_hAccelTable = ::CreateAcceleratorTableA(keys, 1);
        pFrame->SetWindowPos(nullptr, 0, 0, 900, 650, SWP_NOZORDER);
        pFrame->ShowWindow(SW_SHOWNORMAL);
        pApp->m_pMainWnd = pFrame;
        SheetPump();
    }
    void TearDown() override
    {
        // The sheet goes before the frame it works on. Its window handle is checked first, since a
        // test may have failed before Create made the window.
        if (pSheet != nullptr && ::IsWindow(pSheet->m_hWnd))
            pSheet->DestroyWindow();
        SheetPump();
        // Cleared while the frame is still there, so the application does not point at a main
        // window that has been destroyed.
        pApp->m_pMainWnd = nullptr;
        if (::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        SheetPump();
        // Comes after the sheet and the frame are destroyed and the queue is empty, so neither of
        // them has to be drawn without the visual manager.
        CKitVisualManager::DestroyInstance();
        delete pApp;
        // The second deletion follows the application's end, so that nothing stored up to then is
        // found by the next test.
        CKitRegistry::DeleteKeyTree(SheetAppKey().c_str());
    }
    // The toolbar is added before Create, so its category "Test bar one toolbar" is in the
    // catalogue when the pages fill their boxes. Several tests select that category by name.
    void OpenSheet()
    {
        pSheet = new CCustomizeSheet(pFrame, TRUE, 0x0F);
        pSheet->AddToolBar("Test bar one toolbar", IDR_KIT_TEST_TOOLBAR);
        pSheet->EnableUserToolBars(TRUE);
        ASSERT_TRUE(pSheet->Create());
        SheetPump();
    }
    // A property page gets its window when it is first made active, so its controls can be reached
    // after this call and not before. The pointer comes back with its own type, which lets a
    // caller use the page in the same expression.
    template <class Page>
    Page* ShowPage(Page* pPage)
    {
        pSheet->SetActivePage(pPage);
        SheetPump();
        return pPage;
    }
};

TEST_F(CustomizeSheetTest, TheCatalogueNamesCommandsByMenuPathAndListsEachOnce)
{
    // The catalogue needs no window: this sheet is never created, and pSheet stays null, so
    // TearDown has no sheet to close.
    CCustomizeSheet sheet(pFrame, FALSE, 0);
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu();
    HMENU hRecent = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 100, "&Open...\tCtrl+O");
    ::AppendMenuA(hFile, MF_STRING, 101, "Save &As...\tCtrl+S");
    ::AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hRecent, MF_STRING, 102, "&Open...");
    ::AppendMenuA(hFile, MF_POPUP, reinterpret_cast<UINT_PTR>(hRecent), "&Recent");
    ::AppendMenuA(hFile, MF_STRING, 57616, "1 recent file");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
    // The same menu is added twice on purpose, to see that the second pass finds the commands
    // already there. The menu is destroyed before the catalogue is read, so the entries have to
    // stand without it.
    sheet.AddMenu(hMenu, FALSE, nullptr, nullptr);
    sheet.AddMenu(hMenu, FALSE, nullptr, nullptr);
    ::DestroyMenu(hMenu);
    ASSERT_TRUE(sheet.AddToolBar("Bar", IDR_KIT_TEST_TOOLBAR));
    // No toolbar has the id 9999, and the call has to report that with FALSE.
    EXPECT_FALSE(sheet.AddToolBar("Missing", 9999));

    // A line's text loses its "&" and the key after the tab. The full name joins the menu path
    // without spaces: "Save &As..." under "&File" becomes "FileSaveAs...". A submenu gets an empty
    // full name and stands before its own commands.
    const CCustomizeEntryList* pFile = sheet.GetCategory("File");
    ASSERT_NE(nullptr, pFile);
    std::vector<std::string> lines;
    for (const auto& pEntry : *pFile)
        lines.push_back(std::string(pEntry->strText) + "|" + std::string(pEntry->strFullName));
    // The recent file is never offered; the submenu is an entry of its own;
    // each command is there once although the menu was added twice.
    EXPECT_EQ((std::vector<std::string>{"Open...|FileOpen...", "Save As...|FileSaveAs...", "Recent|",
                                        "Open...|FileRecentOpen..."}),
              lines);
    // Two "Open..." lines tell themselves apart by their full names.
    EXPECT_STREQ("FileOpen...", sheet.GetLineText(*(*pFile)[0], *pFile, FALSE));
    // A text that occurs once in its category stays short; the full name is used where two lines
    // would read the same.
    EXPECT_STREQ("Save As...", sheet.GetLineText(*(*pFile)[1], *pFile, FALSE));
    // Red is not in the menu built here, so its text comes from the toolbar's category. The recent
    // file was left out, and asking for its text gives null rather than an empty string.
    EXPECT_STREQ("Red", sheet.GetCommandText(ID_KIT_TEST_RED));
    EXPECT_EQ(nullptr, sheet.GetCommandText(57616));

    // A child of the frame that is never shown: the test needs the strings in it, not the look. It
    // is destroyed at the end of the test, ahead of the frame.
    HWND hCombo = ::CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, pFrame->m_hWnd, nullptr,
                                  nullptr, nullptr);
    sheet.FillCategoryCombo(hCombo, FALSE);
    std::vector<std::string> names;
    for (int i = 0; i < ::SendMessageA(hCombo, CB_GETCOUNT, 0, 0); ++i) {
        char sz[64] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(sz));
        names.push_back(sz);
    }
    // "New Menu" holds no real command; "All Commands" comes last.
    EXPECT_EQ((std::vector<std::string>{"File", "Bar", "All Commands"}), names);
    ::DestroyWindow(hCombo);
}

TEST_F(CustomizeSheetTest, TheSheetPutsTheFrameIntoCustomisationWhileOpen)
{
    OpenSheet();
    // Customise mode is static, shared by all toolbars of the process. It is checked again after
    // the sheet is closed, since a mode left on would reach into the next test.
    EXPECT_TRUE(CKitToolBar::IsCustomizeMode());
    EXPECT_EQ(pSheet, CCustomizeSheet::GetCurrent());
    // While the sheet is open the MDI client is disabled, so the document windows take no input.
    // Closing has to enable it again, which the last line checks.
    EXPECT_FALSE(::IsWindowEnabled(pFrame->m_hWndMDIClient));
    EXPECT_FALSE(pSheet->GetDlgItem(IDOK)->IsWindowVisible());
    CString strClose;
    pSheet->GetDlgItem(IDCANCEL)->GetWindowText(strClose);
    EXPECT_STREQ("Close", strClose);
    ShootWindow(pSheet->m_hWnd, "customize_customization.bmp");
    // The Close button ends it all.
    pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SheetPump();
    // The sheet has closed itself through its Cancel command, so the pointer is dropped and
    // TearDown leaves it alone.
    pSheet = nullptr;
    EXPECT_FALSE(CKitToolBar::IsCustomizeMode());
    EXPECT_EQ(nullptr, CCustomizeSheet::GetCurrent());
    EXPECT_TRUE(::IsWindowEnabled(pFrame->m_hWndMDIClient));
}

TEST_F(CustomizeSheetTest, ACommandDraggedFromTheCommandsPageLandsOnTheToolbar)
{
    OpenSheet();
    CCommandsPage* pPage = ShowPage(pSheet->GetCommandsPage());
    ASSERT_TRUE(pPage->SelectCategory("Test bar one toolbar"));
    ASSERT_TRUE(pPage->SelectCommand("Blue"));
    EXPECT_STREQ("Paints in blue", pPage->GetDescription());
    ShootWindow(pSheet->m_hWnd, "customize_commands.bmp");
    CCustomizeCommandsList& list = pPage->GetCommandList();
    // The line selected above, which the two drops below both use: DropLine is given a line and
    // does not look at the selection.
    const int nLine = list.GetCurSel();
    // Dropped past the last button: appended.
    RECT rc;
    pFrame->bar.GetWindowRect(&rc);
    // The point is in screen coordinates, as GetWindowRect returns them: 3 pixels inside the bar's
    // right edge and halfway down, so it is on the bar but beyond its last button.
    EXPECT_TRUE(list.DropLine(nLine, CPoint(rc.right - 3, (rc.top + rc.bottom) / 2)));
    const auto buttons = pFrame->bar.GetButtons();
    // Five buttons before, six after. Blue is already on this bar, since the category lists the
    // same toolbar resource, so a command may stand on a bar twice.
    ASSERT_EQ(6u, buttons.size());
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_BLUE), buttons.back().nID);
    // Dropped anywhere else: nothing.
    EXPECT_FALSE(list.DropLine(nLine, CPoint(rc.left + 20, rc.bottom + 200)));
}

TEST_F(CustomizeSheetTest, KeyboardPageAssignsAndRemovesKeysThroughManyAssignments)
{
    OpenSheet();
    CKeyboardPage* pPage = ShowPage(pSheet->GetKeyboardPage());
    ASSERT_TRUE(pPage->SelectCategory("Test bar one toolbar"));
    ASSERT_TRUE(pPage->SelectCommand("Green"));
    // A key that is taken shows its owner and cannot be assigned again.
    pPage->SetCapturedKey('R', FCONTROL);
    // Ctrl+R belongs to Red from SetUp on. Assign has to refuse it for Green; otherwise one key
    // would stand for two commands.
    EXPECT_STREQ("Red", pPage->GetAssignedTo());
    EXPECT_FALSE(pPage->Assign());
    // Shift makes it another key.
    pPage->SetCapturedKey('R', FCONTROL | FSHIFT);
    EXPECT_STREQ("[Unassigned]", pPage->GetAssignedTo());
    ShootWindow(pSheet->m_hWnd, "customize_keyboard.bmp");
    // Enough keys that the working table grows more than once.
    for (WORD wKey = '0'; wKey <= '9'; ++wKey) {
        // Ten keys on top of the one from SetUp make eleven entries in the end.
        pPage->SetCapturedKey(wKey, FCONTROL | FALT);
        ASSERT_TRUE(pPage->Assign()) << static_cast<char>(wKey);
    }
    // "Ctrl+Alt+0" is ten characters long, so Left(10) cuts the first key out of the command's
    // list of keys. The keys are listed in the order they were assigned.
    EXPECT_STREQ("Ctrl+Alt+0", CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_GREEN).Left(10));
    // The first key line still names the first key assigned.
    ASSERT_TRUE(pPage->SelectKeyLine(0));
    ASSERT_GE(pPage->GetSelectedKey(), 0);
    // GetSelectedKey is an index into the whole table, Red's entry included, and not the number of
    // the line. The entry is copied because Remove, called next, changes the table.
    const ACCEL chosen = pPage->GetEntries()[static_cast<size_t>(pPage->GetSelectedKey())];
    EXPECT_EQ('0', chosen.key);
    ASSERT_TRUE(pPage->Remove());
    // Read again from the frame after the removal. Key 0 has to be gone while 9, the last one
    // added, and Red's own key are still there: taking out one entry must not disturb the others.
    const CString strKeys = CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_GREEN);
    EXPECT_EQ(-1, strKeys.Find("Ctrl+Alt+0"));
    EXPECT_NE(-1, strKeys.Find("Ctrl+Alt+9"));
    EXPECT_STREQ("Ctrl+R", CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_RED));
    // With the removed line gone no key is selected, so a second Remove has no leftover index to
    // work on.
    EXPECT_EQ(-1, pPage->GetSelectedKey());
}

TEST_F(CustomizeSheetTest, KeyboardPageTakesKeysTypedWithoutAModifier)
{
    OpenSheet();
    CKeyboardPage* pPage = ShowPage(pSheet->GetKeyboardPage());
    ASSERT_TRUE(pPage->SelectCategory("Test bar one toolbar"));
    ASSERT_TRUE(pPage->SelectCommand("Green"));
    CWnd* pKeyField = pPage->GetDlgItem(IDC_CUST_KB_NEW_KEY);
    ASSERT_NE(nullptr, pKeyField);
    // F5 and Delete are keys that make sense as shortcuts by themselves; the letters and digits of
    // the other test came with modifiers.
    for (WORD wKey : {WORD(VK_F5), WORD(VK_DELETE)}) {
        pKeyField->SetFocus();
        // The user presses the key alone in the field.
        pKeyField->SendMessage(WM_KEYDOWN, wKey, 0);
        // Bits 30 and 31 are set as in a real WM_KEYUP: the key was down and is being released.
        // The captured key has to outlast the release, because the user lets go before clicking
        // Assign.
        pKeyField->SendMessage(WM_KEYUP, wKey, 0xC0000000);
        ACCEL entry = {};
        ASSERT_TRUE(pPage->IsKeyCaptured(entry)) << wKey;
        EXPECT_EQ(wKey, entry.key);
        // FVIRTKEY alone means a virtual key with no Ctrl, Alt or Shift, so the field must not
        // have added a modifier of its own.
        EXPECT_EQ(FVIRTKEY, entry.fVirt) << wKey;
        // Tells the page that the field has changed, the notification that makes it take up the
        // captured key before Assign is called.
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUST_KB_NEW_KEY, EN_CHANGE),
                           reinterpret_cast<LPARAM>(pKeyField->m_hWnd));
        ASSERT_TRUE(pPage->Assign()) << wKey;
    }
    const CString strKeys = CKitKeyboardManager::GetCommandKeys(pFrame->m_hAccelTable, ID_KIT_TEST_GREEN);
    EXPECT_NE(-1, strKeys.Find("F5")) << static_cast<LPCSTR>(strKeys);
    EXPECT_NE(-1, strKeys.Find("Del")) << static_cast<LPCSTR>(strKeys);
    // The search for "F5" above would also succeed on "Ctrl+F5". This line rules that out.
    EXPECT_EQ(-1, strKeys.Find("Ctrl+F5")) << static_cast<LPCSTR>(strKeys);
}

TEST_F(CustomizeSheetTest, ToolBarsPageMakesRenamesAndDeletesUserToolBars)
{
    OpenSheet();
    CToolBarsPage* pPage = ShowPage(pSheet->GetToolBarsPage());
    // The number of bars the frame brings along is not written into the test; the later counts are
    // compared with this one.
    const int nBefore = pPage->GetLineCount();
    CKitToolBar* pBar = pPage->NewToolBar("Mine");
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(nBefore + 1, pPage->GetLineCount());
    // A new bar is selected, checked as visible and open to deletion right away, so the user can
    // go on with it without looking for its line.
    EXPECT_EQ(pBar, pPage->GetSelectedBar());
    EXPECT_TRUE(pPage->IsLineChecked(pPage->FindLine(pBar)));
    EXPECT_TRUE(pPage->GetDlgItem(IDC_CUST_TB_DELETE)->IsWindowEnabled());
    ShootWindow(pSheet->m_hWnd, "customize_toolbars.bmp");
    ASSERT_TRUE(pPage->RenameSelected("Ours"));
    EXPECT_STREQ("Ours", pPage->GetLineText(pPage->FindLine(pBar)));
    // Unchecking a line hides its bar.
    pPage->OnLineChecked(pPage->FindLine(&pFrame->bar), FALSE);
    EXPECT_FALSE(pFrame->bar.IsWindowVisible());
    // The line is selected again just before the deletion, because DeleteSelected works on the
    // current selection and the test has meanwhile dealt with another bar. FindLine is asked anew,
    // as a line's number can change with the list.
    pPage->SelectLine(pPage->FindLine(pBar));
    ASSERT_TRUE(pPage->DeleteSelected());
    EXPECT_EQ(nBefore, pPage->GetLineCount());
    // The frame's own list of user toolbars has to be empty too, not just the line gone from the
    // page.
    EXPECT_TRUE(pFrame->GetUserToolBars().empty());
}

// A bar just made or renamed is scrolled to the top of the list, not only
// into its view.
TEST_F(CustomizeSheetTest, ToolBarsPageScrollsANewOrRenamedBarToTheTop)
{
    OpenSheet();
    CToolBarsPage* pPage = ShowPage(pSheet->GetToolBarsPage());
    // The names are chosen for the sort order: "M" and later "N" fall between A2 and Z1. The three
    // Z bars behind them matter, since a list can scroll a line to its top only if enough lines
    // follow it to fill the view.
    for (const char* pszName : {"A1", "A2", "Z1", "Z2", "Z3"})
        ASSERT_NE(nullptr, pPage->NewToolBar(pszName));
    // A list two lines high, so that it scrolls.
    HWND hList = pPage->GetDlgItem(IDC_CUST_TB_LIST)->m_hWnd;
    RECT rcLine = {};
    ASSERT_TRUE(ListView_GetItemRect(hList, 0, &rcLine, LVIR_BOUNDS));
    RECT rcClient = {};
    ::GetClientRect(hList, &rcClient);
    RECT rcWindow = {};
    ::GetWindowRect(hList, &rcWindow);
    // Borders take part of the window's height, so their share is found as window height minus
    // client height (the client's top is 0). With lines of 17 pixels and borders of 4 in all, the
    // list is set to 2 * 17 + 4 = 38.
    const int cyFrame = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    ::SetWindowPos(hList, nullptr, 0, 0, rcWindow.right - rcWindow.left, 2 * (rcLine.bottom - rcLine.top) + cyFrame,
                   SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(2, ListView_GetCountPerPage(hList));
    // From the top of the list, a new bar sorted among the others comes up
    // to the top, and so does the bar renamed.
    pPage->SelectLine(0);
    CKitToolBar* pBar = pPage->NewToolBar("M");
    ASSERT_NE(nullptr, pBar);
    // An index above 1 lies outside the two lines seen from the top of the list, so the list
    // really had to scroll for the next check to hold.
    EXPECT_GT(pPage->FindLine(pBar), 1);
    EXPECT_EQ(pPage->FindLine(pBar), ListView_GetTopIndex(hList));
    // The bar selected, the list scrolled back to its first line.
    ASSERT_EQ(pBar, pPage->GetSelectedBar());
    // Without going back to the first line the bar would still be at the top from before, and the
    // check after the rename would prove nothing.
    ListView_EnsureVisible(hList, 0, FALSE);
    ASSERT_EQ(0, ListView_GetTopIndex(hList));
    ASSERT_TRUE(pPage->RenameSelected("N"));
    EXPECT_GT(pPage->FindLine(pBar), 1);
    EXPECT_EQ(pPage->FindLine(pBar), ListView_GetTopIndex(hList));
}

// A tool palette torn off to float is no command bar of the list.
TEST_F(CustomizeSheetTest, CommandBarsPageLeavesOutAFloatingToolPalette)
{
    // Created, filled and torn off before the sheet opens, so it is already a floating bar of the
    // frame when the page gathers its lines.
    CKitDropDownToolBar palette;
    ASSERT_TRUE(palette.Create(pFrame, WS_CHILD | CBRS_TOP, 9731));
    ASSERT_TRUE(palette.LoadToolBar(IDR_KIT_TEST_TOOLBAR));
    // No side is allowed for docking, so the palette can only float.
    palette.EnableDocking(0);
    ASSERT_TRUE(palette.TearOff(CPoint(200, 200)));
    OpenSheet();
    CToolBarsPage* pPage = ShowPage(pSheet->GetToolBarsPage());
    // Finding the ordinary toolbar shows that the list was filled, so the palette's -1 means that
    // it was left out and not that the list is empty.
    EXPECT_GE(pPage->FindLine(&pFrame->bar), 0);
    EXPECT_EQ(-1, pPage->FindLine(&palette));
}

TEST_F(CustomizeSheetTest, CommandBarsPageSwitchesTextLabelsAndFollowsBarsShownElsewhere)
{
    OpenSheet();
    CToolBarsPage* pPage = ShowPage(pSheet->GetToolBarsPage());
    CWnd* pLabels = pPage->GetDlgItem(IDC_CUST_TB_TEXT_LABELS);
    EXPECT_TRUE(pLabels->IsWindowVisible());
    EXPECT_FALSE(pLabels->IsWindowEnabled());
    // The menu bar has no labels to switch.
    pPage->SelectLine(pPage->FindLine(&pFrame->menuBar));
    EXPECT_FALSE(pLabels->IsWindowEnabled());

    // The bar's size without labels, kept to compare with the size after the labels are on and
    // again after they are off.
    CRect rcBefore;
    pFrame->bar.GetWindowRect(&rcBefore);
    pPage->SelectLine(pPage->FindLine(&pFrame->bar));
    ASSERT_TRUE(pLabels->IsWindowEnabled());
    EXPECT_EQ(BST_UNCHECKED, pPage->IsDlgButtonChecked(IDC_CUST_TB_TEXT_LABELS));
    // CheckDlgButton changes the mark but sends no notification, so the click is sent by hand
    // afterwards. The page then finds the box already in its new state, as after a real click.
    pPage->CheckDlgButton(IDC_CUST_TB_TEXT_LABELS, BST_CHECKED);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUST_TB_TEXT_LABELS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pLabels->m_hWnd));
    EXPECT_TRUE(pFrame->bar.AreTextLabels());
    // Each button shows its command's text; the bar grows for it.
    EXPECT_STREQ("Red", pFrame->bar.GetButtonText(0));
    CRect rcLabels;
    pFrame->bar.GetWindowRect(&rcLabels);
    EXPECT_GT(rcLabels.Height(), rcBefore.Height());
    ShootWindow(pFrame->m_hWnd, "customize_text_labels.bmp");
    // Reset gives the bar back its own buttons and size; the labels stay
    // the user's choice.
    ASSERT_TRUE(pFrame->bar.RestoreOriginalState());
    // The labels are switched off separately, because the reset above does not do it. Only then
    // can the size be compared with the first one.
    pFrame->bar.EnableTextLabels(FALSE);
    CRect rcAfter;
    pFrame->bar.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore.Size(), rcAfter.Size());
    EXPECT_TRUE(pFrame->bar.GetButtonText(0).IsEmpty());

    // A bar hidden or shown elsewhere (its close box, the View menu) takes
    // its check mark with it.
    CKitDockSite::SetBarShownHandler([](CControlBar* pBar, BOOL bShown) {
        if (CCustomizeSheet* pOpen = CCustomizeSheet::GetCurrent())
            pOpen->OnToolBarShown(dynamic_cast<CKitControlBar*>(pBar), bShown);
    });
    CKitDockSite* pSite = CKitDockSite::FromFrame(pFrame);
    ASSERT_NE(nullptr, pSite);
    // Goes through the dock site and not through the page, so the check mark can follow only by
    // way of the handler set above.
    pSite->ShowControlBar(&pFrame->bar, FALSE, FALSE);
    EXPECT_FALSE(pPage->IsLineChecked(pPage->FindLine(&pFrame->bar)));
    pSite->ShowControlBar(&pFrame->bar, TRUE, FALSE);
    EXPECT_TRUE(pPage->IsLineChecked(pPage->FindLine(&pFrame->bar)));
    // Taken away again, so that bars shown in later tests do not call it.
    CKitDockSite::SetBarShownHandler(nullptr);

    // A double click on a line turns its check, which hides the bar; the
    // menu bar's stays.
    pPage->OnLineDoubleClicked(pPage->FindLine(&pFrame->bar));
    EXPECT_FALSE(pPage->IsLineChecked(pPage->FindLine(&pFrame->bar)));
    EXPECT_FALSE(pFrame->bar.IsWindowVisible());
    pPage->OnLineDoubleClicked(pPage->FindLine(&pFrame->bar));
    EXPECT_TRUE(pFrame->bar.IsWindowVisible());
    // The menu bar's line refuses the double click and stays checked; otherwise the user could
    // hide the menu this way.
    pPage->OnLineDoubleClicked(pPage->FindLine(&pFrame->menuBar));
    EXPECT_TRUE(pPage->IsLineChecked(pPage->FindLine(&pFrame->menuBar)));
}

TEST_F(CustomizeSheetTest, WorkspacesAreNamedUniquelyAndBackslashesRefused)
{
    OpenSheet();
    CWorkspacePage* pPage = ShowPage(pSheet->GetWorkspacePage());
    // Nothing stored yet: "_Default" alone.
    EXPECT_EQ((std::vector<CString>{"_Default"}), pPage->GetNames());
    // Names are compared without regard to case, as registry keys are. The second "Work" becomes
    // Work1. The third, "work", clashes with Work, and with 1 added it clashes with Work1, so it
    // becomes work2, in the letters as typed.
    ASSERT_TRUE(pPage->NewWorkspace("Work", "first"));
    ASSERT_TRUE(pPage->NewWorkspace("Work", "second"));
    ASSERT_TRUE(pPage->NewWorkspace("work", "third"));
    EXPECT_EQ((std::vector<CString>{"_Default", "Work", "Work1", "work2"}), pPage->GetNames());
    EXPECT_STREQ("work2", pApp->GetCurrentWorkspaceName());
    // The description belongs to the name that was really given: the text entered for the second
    // "Work" is found under Work1.
    EXPECT_STREQ("second", pPage->ReadDescription("Work1"));
    ShootWindow(pSheet->m_hWnd, "customize_workspace.bmp");
    // A backslash would put the workspace's keys under another key.
    EXPECT_FALSE(pPage->NewWorkspace("Work\\Nested", "x"));
    EXPECT_FALSE(CWorkspaceNameDlg::IsValidName("a\\b"));
    // The refusal must also leave no key behind, neither the nested one nor a change of the
    // current workspace.
    CKitRegistry key;
    EXPECT_FALSE(key.Open(WorkspaceKey("Work\\Nested").c_str(), FALSE));
    EXPECT_STREQ("work2", pApp->GetCurrentWorkspaceName());
}

TEST_F(CustomizeSheetTest, DeletingAWorkspaceActivatesDefault)
{
    OpenSheet();
    CWorkspacePage* pPage = ShowPage(pSheet->GetWorkspacePage());
    // Making a workspace also makes it current, so after these two lines Mine is current and Other
    // is not. The first deletion below is therefore of a workspace that is not in use.
    ASSERT_TRUE(pPage->NewWorkspace("Other", ""));
    ASSERT_TRUE(pPage->NewWorkspace("Mine", ""));
    // Emptied so that the loads counted below come from the deletion alone, not from making the
    // two workspaces.
    pApp->loads.clear();
    // The message sets the selection without a notification, so nothing is activated by it. The
    // line is looked up by name, as its place in the list is not fixed.
    pPage->SendDlgItemMessage(IDC_CUST_WS_LIST, LB_SETCURSEL, static_cast<WPARAM>(pPage->FindName("Other")), 0);
    ASSERT_TRUE(pPage->DeleteSelected());
    // Another workspace went, and still "_Default" is selected and loaded.
    ASSERT_EQ(1u, pApp->loads.size());
    EXPECT_NE(-1, pApp->loads[0].Find("_Default"));
    EXPECT_EQ(pPage->FindName("_Default"),
              static_cast<int>(pPage->SendDlgItemMessage(IDC_CUST_WS_LIST, LB_GETCURSEL, 0, 0)));
    CKitRegistry key;
    EXPECT_FALSE(key.Open(WorkspaceKey("Other").c_str(), FALSE));
    // Deleting the current one goes to "_Default".
    pPage->SendDlgItemMessage(IDC_CUST_WS_LIST, LB_SETCURSEL, static_cast<WPARAM>(pPage->FindName("Mine")), 0);
    ASSERT_TRUE(pPage->DeleteSelected());
    EXPECT_STREQ("_Default", pApp->GetCurrentWorkspaceName());
}

TEST_F(CustomizeSheetTest, AFailedActivationKeepsTheWorkspaceAndItsLabel)
{
    OpenSheet();
    CWorkspacePage* pPage = ShowPage(pSheet->GetWorkspacePage());
    ASSERT_TRUE(pPage->NewWorkspace("Kept", "the one"));
    ASSERT_TRUE(pPage->NewWorkspace("Broken", ""));
    // Broken became current when it was made, so Kept is activated while loading still works. The
    // failure is switched on after that.
    ASSERT_TRUE(pPage->Activate("Kept"));
    pApp->bLoadFails = TRUE;
    EXPECT_FALSE(pPage->Activate("Broken"));
    // The application's name and the label on the page are checked separately: after a failed load
    // the two must still agree on the former workspace.
    EXPECT_STREQ("Kept", pApp->GetCurrentWorkspaceName());
    CString strLabel;
    pPage->GetDlgItem(IDC_CUST_CURRENT_NAME)->GetWindowText(strLabel);
    EXPECT_STREQ("Kept", strLabel);
}

// A plain MDI child for the Windows dialog.
HWND NewChild(HWND hClient, const char* pszTitle, BOOL bSysMenu = TRUE)
{
    // The window class is registered once for the process, at the first call. Registering the same
    // class a second time would fail.
    static ATOM s_atom = 0;
    if (s_atom == 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefMDIChildProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour used as a class brush is given as its number plus one, so that colour 0
        // is not taken for "no brush".
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "LorvaneCustTestChild";
        s_atom = ::RegisterClassA(&wc);
    }
    // With WS_EX_MDICHILD and the MDI client as parent the window is a proper MDI child, known to
    // the client for cascading and for being active, without going through WM_MDICREATE.
    return ::CreateWindowExA(WS_EX_MDICHILD, "LorvaneCustTestChild", pszTitle,
                             WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | (bSysMenu ? WS_SYSMENU : 0), 0, 0,
                             200, 150, hClient, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

TEST_F(CustomizeSheetTest, WindowsDialogEnablesByTheSelectionAndClosesWindows)
{
    HWND hA = NewChild(pFrame->m_hWndMDIClient, "Alpha");
    HWND hB = NewChild(pFrame->m_hWndMDIClient, "Beta");
    HWND hC = NewChild(pFrame->m_hWndMDIClient, "Gamma");
    ASSERT_TRUE(hA && hB && hC);
    // The dialog lives on the stack, so its window is destroyed by hand before the test returns.
    CWindowsManagerDlg dlg(pFrame, FALSE);
    ASSERT_TRUE(dlg.Create(IDD_CUST_WINDOWS, pFrame));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(3u, dlg.GetListedWindows().size());
    EXPECT_TRUE(dlg.IsArrangeable());
    // The active window is selected: one line.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_CUST_WIN_ACTIVATE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_CUST_WIN_CASCADE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_CUST_WIN_HELP)->IsWindowVisible());
    // With two lines selected, Activate goes off because it needs exactly one window, and Cascade
    // comes on because there is now something to arrange.
    dlg.SelectWindows({hA, hB});
    EXPECT_FALSE(dlg.GetDlgItem(IDC_CUST_WIN_ACTIVATE)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_CUST_WIN_CASCADE)->IsWindowEnabled());
    ShootWindow(dlg.m_hWnd, "customize_windows.bmp");
    // Only the selected windows are cascaded. Gamma, which is not selected, is minimised to be out
    // of their way, while Alpha stays open.
    dlg.Arrange(WM_MDICASCADE, 0);
    EXPECT_TRUE(::IsIconic(hC));
    EXPECT_FALSE(::IsIconic(hA));
    // Selected afresh, so that the closing does not depend on which lines Arrange leaves selected.
    dlg.SelectWindows({hA, hB});
    dlg.CloseSelected();
    EXPECT_FALSE(::IsWindow(hA));
    EXPECT_FALSE(::IsWindow(hB));
    EXPECT_EQ(1u, dlg.GetListedWindows().size());
    dlg.DestroyWindow();
    ::DestroyWindow(hC);
}

} // namespace

namespace {
// For combo boxes: CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand, with
// the box's window in lParam as Windows does it. The pump then lets windows opened by the choice
// appear.
void SelectLine(CWnd* pPage, int nID, int nLine)
{
    pPage->SendDlgItemMessage(nID, CB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pPage->GetDlgItem(nID)->m_hWnd));
    SheetPump();
}
// Sends the notification a button sends when it is clicked. The button itself is not pressed, so
// its check mark and its enabled state play no part here.
void ClickButton(CWnd* pPage, int nID)
{
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(pPage->GetDlgItem(nID)->m_hWnd));
    SheetPump();
}
// The middle of an item in screen coordinates, the form OnDropCommand takes. The item's rectangle
// starts out relative to the bar.
CPoint TitleCentre(CKitToolBar& bar, int nIndex)
{
    CRect rect;
    bar.GetItemRect(nIndex, &rect);
    bar.ClientToScreen(&rect);
    return rect.CenterPoint();
}
} // namespace

TEST_F(CustomizeSheetTest, MenusPageEditsTheDefaultMenuAndResetsItOnlyAfterAsking)
{
    HMENU hDefault = pFrame->m_hMenuDefault;
    ASSERT_NE(nullptr, hDefault);
    OpenSheet();
    CMenusPage* pPage = ShowPage(pSheet->GetMenusPage());
    EXPECT_STREQ("Default application menu. Appears when no documents are open.", pPage->GetDescription());
    EXPECT_EQ(hDefault, pPage->GetMenuShown());
    // Dropping Cross on the first title puts it into that title's menu. The handle stays the same:
    // the default menu is edited in place, which is why the counts below can be read from
    // hDefault.
    ASSERT_TRUE(pFrame->menuBar.OnDropCommand(ID_KIT_TEST_CROSS, TitleCentre(pFrame->menuBar, 0)));
    ShootWindow(pFrame->m_hWnd, "customize_menus_frame.bmp");
    ShootWindow(pSheet->m_hWnd, "customize_menus.bmp");

    // The first answer is No: the question must be asked, and the edited menu must then stay both
    // in the bar and in its handle.
    CMessageBoxRecorder boxes(IDNO);
    ClickButton(pPage, IDC_CUST_MENU_FRAME_RESET);
    EXPECT_STREQ("All your changes will be lost! Do you really want to reset the menu 'Default Menu'?",
                 boxes.GetLastText());
    EXPECT_EQ(hDefault, pFrame->menuBar.GetMenu());
    // The items are counted with the drop-down closed. There are three: the two that the resource
    // holds and the dropped one.
    pFrame->menuBar.CloseDropDown();
    EXPECT_EQ(3, ::GetMenuItemCount(::GetSubMenu(hDefault, 0)));

    boxes.SetAnswer(IDYES);
    ClickButton(pPage, IDC_CUST_MENU_FRAME_RESET);
    // After Yes the bar shows a different menu, loaded anew with its two items, and the frame's
    // default handle has moved along with it. hDefault is not used beyond the comparison.
    HMENU hFresh = pFrame->menuBar.GetMenu();
    EXPECT_NE(hDefault, hFresh);
    EXPECT_EQ(hFresh, pFrame->m_hMenuDefault);
    EXPECT_EQ(2, ::GetMenuItemCount(::GetSubMenu(hFresh, 0)));
    // The page opened on the default menu: the fresh one stays after it.
    EXPECT_EQ(hFresh, pPage->GetMenuToRestore());
    pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SheetPump();
    pSheet = nullptr;
    // Closing the sheet puts back the menu shown when the page opened. That must now be the fresh
    // one, not the handle remembered before the reset.
    EXPECT_EQ(hFresh, pFrame->menuBar.GetMenu());
}

// A document kind's menu reset while one of its documents is open: the
// document's window shows the fresh menu, not the edited one it had.
TEST_F(CustomizeSheetTest, ResettingADocumentMenuReachesItsOpenWindows)
{
    auto* pTemplate = new CMultiDocTemplate(IDR_KIT_TEST_MENU, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CView));
    pApp->AddDocTemplate(pTemplate);
    HMENU hEdited = pTemplate->m_hMenuShared;
    ASSERT_NE(nullptr, hEdited);
    auto* pChild = new CMDIChildWnd;
    // The child is not opened through the template, so it is given the template's menu here.
    // Sharing that handle is what marks it as a window of this kind of document.
    pChild->m_hMenuShared = hEdited;
    ASSERT_TRUE(pChild->Create(nullptr, "Drawing", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                               pFrame));
    SheetPump();
    OpenSheet();
    CMenusPage* pPage = ShowPage(pSheet->GetMenusPage());
    CWnd* pCombo = pPage->GetDlgItem(IDC_CUST_MENU_FRAME);
    // The template's line is found by the pointer stored with it, so the test does not depend on
    // the order or the wording of the box.
    int nLine = -1;
    for (int i = 0; i < static_cast<int>(pCombo->SendMessage(CB_GETCOUNT)); ++i) {
        if (pCombo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)) == reinterpret_cast<LRESULT>(pTemplate))
            nLine = i;
    }
    ASSERT_GE(nLine, 0);
    pCombo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nLine));
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUST_MENU_FRAME, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    SheetPump();

    CMessageBoxRecorder boxes(IDYES);
    ClickButton(pPage, IDC_CUST_MENU_FRAME_RESET);
    EXPECT_EQ(1, boxes.GetCount());
    // The template has a new menu, and the open child has to hold that same handle. If it kept the
    // old one, its window would go on showing the edited menu.
    EXPECT_NE(hEdited, pTemplate->m_hMenuShared);
    EXPECT_EQ(pTemplate->m_hMenuShared, pChild->m_hMenuShared);
    pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SheetPump();
    pSheet = nullptr;
    pChild->DestroyWindow();
    SheetPump();
}

TEST_F(CustomizeSheetTest, AContextMenuOpensWhereTheLastOneWasAndKeepsItsEdits)
{
    // The position is static and may come from an earlier use, so it is set to a known point
    // before the page shows its first preview.
    CMenusPage::SetPreviewPosition(CPoint(100, 100));
    OpenSheet();
    CMenusPage* pPage = ShowPage(pSheet->GetMenusPage());
    CKitContextMenuManager* pManager = pApp->GetContextMenuManager();
    // The resource is a menu bar whose first popup is the context menu itself, hence the submenu
    // at 0.
    HMENU hContext = ::GetSubMenu(pManager->GetMenuHandle("Test menu"), 0);

    SelectLine(pPage, IDC_CUST_MENU_CONTEXT, 1);
    CKitPopupMenuWnd* pPreview = pPage->GetContextPreview();
    ASSERT_NE(nullptr, pPreview);
    EXPECT_EQ(static_cast<UINT>(IDR_KIT_TEST_CONTEXT), pPage->GetContextMenuId());
    EXPECT_TRUE(pPage->GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->IsWindowEnabled());
    CRect rect;
    pPreview->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(100, 100), rect.TopLeft());
    // Added at the end, the third item beside the resource's two. It goes into the preview window
    // first and is looked for in the menu handle once the window is closed.
    ASSERT_TRUE(pPreview->GetMenuBar()->InsertButton(ID_KIT_TEST_RED));
    ShootWindow(pPreview->m_hWnd, "customize_context_menu.bmp");
    // SWP_NOSIZE makes the two zeros for the size count for nothing: the window only moves, as if
    // the user had dragged it.
    pPreview->SetWindowPos(nullptr, 160, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Back to the dashes: the window goes, its place and items stay.
    SelectLine(pPage, IDC_CUST_MENU_CONTEXT, 0);
    EXPECT_EQ(nullptr, pPage->GetContextPreview());
    EXPECT_FALSE(pPage->GetDlgItem(IDC_CUST_MENU_CONTEXT_RESET)->IsWindowEnabled());
    // Closing the preview has written its items back to the menu. pPreview is not used from here
    // on, as its window is gone.
    EXPECT_EQ(3, ::GetMenuItemCount(hContext));
    SelectLine(pPage, IDC_CUST_MENU_CONTEXT, 1);
    ASSERT_NE(nullptr, pPage->GetContextPreview());
    pPage->GetContextPreview()->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(160, 180), rect.TopLeft());

    // A reset brings the resource's items back into the open window.
    CMessageBoxRecorder boxes(IDYES);
    // Yes to the question rebuilds the menu from the resource. The preview is asked for again
    // afterwards rather than kept, because the reset may have made a new one.
    ClickButton(pPage, IDC_CUST_MENU_CONTEXT_RESET);
    EXPECT_STREQ("All your changes will be lost! Do you really want to reset the menu 'Test menu'?",
                 boxes.GetLastText());
    ASSERT_NE(nullptr, pPage->GetContextPreview());
    EXPECT_EQ(2, pPage->GetContextPreview()->GetMenuBar()->GetCount());
    // Fetched again, since the reset replaces the menu and hContext would be the old handle.
    HMENU hFresh = ::GetSubMenu(pManager->GetMenuHandle("Test menu"), 0);
    EXPECT_EQ(2, ::GetMenuItemCount(hFresh));

    // Closing the sheet with the window open keeps its edits.
    ASSERT_TRUE(pPage->GetContextPreview()->GetMenuBar()->InsertButton(ID_KIT_TEST_GREEN, 0));
    pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SheetPump();
    pSheet = nullptr;
    // The two items of the resource and Green, which was put in at index 0 and so comes first.
    EXPECT_EQ(3, ::GetMenuItemCount(hFresh));
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_GREEN), ::GetMenuItemID(hFresh, 0));
}

TEST_F(CustomizeSheetTest, MenuAnimationAndShadowsAreSetOnlyWhereTheSheetOffersThem)
{
    struct Case {
        DWORD dwOptions;
        BOOL bShown;
    };
    // The first option set includes the bits that show the two controls, the second lacks them.
    // The second round checks that a sheet that does not show the settings does not write them
    // either.
    for (const Case& c : {Case{0x0F, TRUE}, Case{0x06, FALSE}}) {
        SCOPED_TRACE(c.dwOptions);
        // Both settings are static, so each round starts from the same known pair: no animation,
        // shadows on.
        CKitMenuBar::SetMenuAnimation(CKitMenuBar::AnimationNone);
        CKitMenuBar::SetMenuShadows(TRUE);
        pSheet = new CCustomizeSheet(pFrame, TRUE, c.dwOptions);
        ASSERT_TRUE(pSheet->Create());
        CMenusPage* pPage = ShowPage(pSheet->GetMenusPage());
        EXPECT_EQ(c.bShown, pPage->GetDlgItem(IDC_CUST_MENU_SHADOWS)->IsWindowVisible());
        EXPECT_EQ(c.bShown, pPage->GetDlgItem(IDC_CUST_MENU_ANIMATION)->IsWindowVisible());
        if (c.bShown) {
            // The animation's own number serves as the line in the box. No notification follows
            // here or for the check box, so the page has to read both controls when the sheet
            // closes.
            pPage->SendDlgItemMessage(IDC_CUST_MENU_ANIMATION, CB_SETCURSEL, CKitMenuBar::AnimationSlide, 0);
            pPage->CheckDlgButton(IDC_CUST_MENU_SHADOWS, BST_UNCHECKED);
        }
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        SheetPump();
        pSheet = nullptr;
        // Shown: slide, and shadows off as unchecked. Not shown: still none, and shadows still on,
        // the values set at the start of the round.
        EXPECT_EQ(c.bShown ? CKitMenuBar::AnimationSlide : CKitMenuBar::AnimationNone, CKitMenuBar::GetMenuAnimation());
        EXPECT_EQ(!c.bShown, CKitMenuBar::GetMenuShadows());
    }
    // The first round turns the shadows off; this leaves them on for the tests that follow,
    // whatever the rounds did.
    CKitMenuBar::SetMenuShadows(TRUE);
}

// The personalised-menus group is hidden: the Other group moves up into its
// place, keeping its own spacing, and leaves no empty band at the top.
TEST_F(CustomizeSheetTest, OptionsPageShowsNoPlaceForTheHiddenMenuGroup)
{
    OpenSheet();
    CCustomizeOptionsPage* pPage = ShowPage(pSheet->GetOptionsPage());
    // The upper edge of a control measured from the top of the page, so that the values can be
    // compared with each other wherever the sheet stands on the screen.
    const auto top = [pPage](int nID) {
        CRect rc;
        pPage->GetDlgItem(nID)->GetWindowRect(&rc);
        pPage->ScreenToClient(&rc);
        return rc.top;
    };
    EXPECT_FALSE(pPage->GetDlgItem(IDC_CUST_OPT_RESET_USAGE)->IsWindowVisible());
    // Starts at the largest int, so the first visible control replaces it. Hidden controls are
    // skipped, because those of the hidden group still exist in the page and would count as the
    // highest.
    int nHighest = INT_MAX;
    for (HWND h = ::GetWindow(pPage->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h))
            continue;
        CRect rc;
        ::GetWindowRect(h, &rc);
        pPage->ScreenToClient(&rc);
        nHighest = std::min<int>(nHighest, rc.top);
    }
    EXPECT_EQ(top(IDC_CUST_OPT_PERSONAL_LABEL), nHighest);
    // The first check box of the group that moved up lies where the hidden group has its own. One
    // pixel is allowed for rounding from dialog units.
    EXPECT_NEAR(top(IDC_CUST_OPT_RECENT_FIRST), top(IDC_CUST_OPT_LARGE), 1);
    // The group's own layout: 14 dialog units from one check box to the next.
    CRect du(0, 0, 0, 14);
    // Turns dialog units into pixels by the dialog's font: a vertical unit is an eighth of the
    // font's height. With a font 16 pixels high, 14 units are 28 pixels.
    pPage->MapDialogRect(&du);
    EXPECT_NEAR(du.bottom, top(IDC_CUST_OPT_TIPS) - top(IDC_CUST_OPT_LARGE), 1);
}

namespace {

// Like ClickButton, but for a dialog known just by its window handle. Only the notification is
// sent, so a radio's mark changes if the dialog's handler sets it; where a test needs the mark set
// first, it calls CheckRadioButton.
void SheetClick(HWND hDlg, int nID)
{
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
    SheetPump();
}

std::vector<DWORD> FilledUserImage(COLORREF colour)
{
    // A COLORREF has red in its lowest byte, while a 32-bit image pixel has blue there, so the
    // bytes are put in reverse order. Yellow, RGB(255, 255, 0), is 0x0000FFFF as a COLORREF and
    // becomes 0x00FFFF00.
    const DWORD rgb = (static_cast<DWORD>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    return std::vector<DWORD>(CKitUserImages::kImageWidth * CKitUserImages::kImageHeight, rgb);
}

// The middle pixel of an image of the list, drawn on white.
COLORREF ImageMiddle(HIMAGELIST hImages, int nImage)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // Made from the screen's DC: a bitmap compatible with a new memory DC would be monochrome, and
    // the colour would be lost.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 15);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT rc = {0, 0, 16, 15};
    ::FillRect(hMem, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Transparent parts leave the white ground as it is, so white comes back where the image has
    // nothing in its middle or the index names no image.
    ImageList_Draw(hImages, nImage, hMem, 0, 0, ILD_TRANSPARENT);
    const COLORREF colour = ::GetPixel(hMem, 8, 7);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    return colour;
}

// The kit's collection of user images for the time of a test: magenta and
// yellow.
struct UserImagesScope {
    // The kit is handed the address of this member, so the collection must live for as long as it
    // is set.
    CKitUserImages images;
    UserImagesScope()
    {
        // The order gives the numbers the tests use: image 0 is magenta and image 1 is yellow.
        images.AddImage(FilledUserImage(RGB(255, 0, 255)));
        images.AddImage(FilledUserImage(RGB(255, 255, 0)));
        CKitUserImages::SetUserImages(&images);
        // Connects the Button Appearance command of a button's menu with the dialog, so that the
        // tests can open it the way a user does.
        CKitToolBar::SetAppearanceHandler(&CButtonAppearanceDlg::RunForButton);
    }
    // The body runs before the member is destroyed, so the kit lets go of the collection while it
    // still exists. The handler is static too and is removed with it.
    ~UserImagesScope()
    {
        CKitUserImages::SetUserImages(nullptr);
        CKitToolBar::SetAppearanceHandler(nullptr);
    }
};

} // namespace

TEST_F(CustomizeSheetTest, AUserImageChosenForAButtonShowsOnItAndComesBackWithTheWorkspace)
{
    UserImagesScope scope;
    OpenSheet();
    CKitToolBar& bar = pFrame->bar;
    const COLORREF kRed = RGB(220, 0, 0), kYellow = RGB(255, 255, 0);
    // A check of the starting point: the first button shows the red from the toolbar's own
    // pictures, so the yellow seen later must come from the user image.
    ASSERT_EQ(kRed, ImageMiddle(bar.GetImageList(), bar.GetButtonImage(0)));
    // The checks inside the hook count for nothing if the dialog never opens, so the test asks
    // afterwards that the hook ran once.
    int nOpened = 0;
    {
        // The hook runs while the dialog is up and ends it with OK or Cancel itself; only then
        // does OnButtonMenuCommand return.
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            HWND hDlg = pModal->m_hWnd;
            HWND hList = ::GetDlgItem(hDlg, IDC_CUST_BA_IMAGES);
            EXPECT_TRUE(::IsDlgButtonChecked(hDlg, IDC_CUST_BA_DEFAULT_RADIO));
            EXPECT_FALSE(::IsWindowEnabled(hList)) << "the list waits for the user-image radio";
            EXPECT_EQ(2, ::SendMessageA(hList, LB_GETCOUNT, 0, 0));
            SheetClick(hDlg, IDC_CUST_BA_USER_RADIO);
            EXPECT_TRUE(::IsWindowEnabled(hList));
            ::SendMessageA(hList, LB_SETCURSEL, 1, 0);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CUST_BA_IMAGES, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(hList));
            ShootWindow(hDlg, "button_appearance_user_image.bmp");
            SheetClick(hDlg, IDOK);
        });
        // The button menu's Button Appearance... on the first button.
        bar.OnButtonMenuCommand(0, CKitToolBar::ButtonMenuAppearance);
    }
    ASSERT_EQ(1, nOpened);
    EXPECT_EQ(1, bar.GetButtonUserImage(0));
    EXPECT_EQ(kYellow, ImageMiddle(bar.GetImageList(), bar.GetButtonImage(0)));
    // The button keeps its own picture beside the chosen one, which is what makes the way back to
    // the default image possible.
    EXPECT_EQ(kRed, ImageMiddle(bar.GetImageList(), bar.GetButtonDefaultImage(0)));
    ShootWindow(pFrame->m_hWnd, "toolbar_user_image.bmp");

    // The workspace keeps the choice: the bar reset and loaded again.
    ASSERT_TRUE(pApp->SaveState(pFrame));
    ASSERT_TRUE(bar.RestoreOriginalState());
    // The reset takes the choice away (-1 means no user image), so what is there after LoadState
    // can have come only from the registry.
    EXPECT_EQ(-1, bar.GetButtonUserImage(0));
    ASSERT_TRUE(pApp->LoadState(pFrame));
    EXPECT_EQ(1, bar.GetButtonUserImage(0));
    EXPECT_EQ(kYellow, ImageMiddle(bar.GetImageList(), bar.GetButtonImage(0)));

    // Opened again it shows the choice; the default image takes its place.
    {
        CModalHookScope hook([&](CWnd* pModal) {
            HWND hDlg = pModal->m_hWnd;
            EXPECT_TRUE(::IsDlgButtonChecked(hDlg, IDC_CUST_BA_USER_RADIO));
            EXPECT_EQ(1, ::SendDlgItemMessageA(hDlg, IDC_CUST_BA_IMAGES, LB_GETCURSEL, 0, 0));
            // The way back: the default radio and OK drop the user image, and the button is red
            // again.
            SheetClick(hDlg, IDC_CUST_BA_DEFAULT_RADIO);
            SheetClick(hDlg, IDOK);
        });
        bar.OnButtonMenuCommand(0, CKitToolBar::ButtonMenuAppearance);
    }
    EXPECT_EQ(-1, bar.GetButtonUserImage(0));
    EXPECT_EQ(kRed, ImageMiddle(bar.GetImageList(), bar.GetButtonImage(0)));
}

TEST_F(CustomizeSheetTest, ButtonAppearanceRefusesAMissingImageOrTextAndStaysOpen)
{
    UserImagesScope scope;
    OpenSheet();
    CKitToolBar& bar = pFrame->bar;
    // In both cases OK has to be refused: one asks for a user image with none selected in the
    // list, the other for text alone with the text left empty.
    const struct {
        const char* pszCase;
        int nRadio;
        const char* pszText;
        const char* pszMessage;
    } kCases[] = {
        {"user image, none picked", IDC_CUST_BA_USER_RADIO, "Red", "You should select an image!"},
        {"text only, no text", IDC_CUST_BA_TEXT_ONLY, "", "You should enter a text!"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        // Declared before the hook, whose code reads it while the dialog is open, and made anew
        // for each case so that the count starts at zero.
        CMessageBoxRecorder boxes;
        CModalHookScope hook([&](CWnd* pModal) {
            HWND hDlg = pModal->m_hWnd;
            if (c.nRadio == IDC_CUST_BA_TEXT_ONLY)
                ::CheckRadioButton(hDlg, IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_IMAGE_TEXT, c.nRadio);
            SheetClick(hDlg, c.nRadio);
            ::SetDlgItemTextA(hDlg, IDC_CUST_BA_TEXT, c.pszText);
            SheetClick(hDlg, IDOK);
            // Cancel comes after the refused OK. The dialog must have stayed open for that, and
            // the button must come out of it unchanged, with no image and no flags.
            EXPECT_TRUE(::IsWindowVisible(hDlg)) << "the dialog stays open";
            EXPECT_STREQ(c.pszMessage, boxes.GetLastText());
            SheetClick(hDlg, IDCANCEL);
        });
        bar.OnButtonMenuCommand(0, CKitToolBar::ButtonMenuAppearance);
        EXPECT_EQ(1, boxes.GetCount());
        EXPECT_EQ(-1, bar.GetButtonUserImage(0));
        EXPECT_EQ(0u, bar.GetButtons()[0].dwFlags);
    }
    // Without a collection the user images are not offered.
    CKitUserImages::SetUserImages(nullptr);
    // Opened once more without a collection. The scope clears the pointer a second time at its
    // end, which changes nothing.
    CModalHookScope hook([&](CWnd* pModal) {
        HWND hDlg = pModal->m_hWnd;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_USER_RADIO)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_IMAGES)));
        SheetClick(hDlg, IDCANCEL);
    });
    bar.OnButtonMenuCommand(0, CKitToolBar::ButtonMenuAppearance);
}

TEST_F(CustomizeSheetTest, AUserToolsButtonShowsItsIconAndMenuItemsKeepTheirModes)
{
    UserImagesScope scope;
    OpenSheet();
    // Ten command ids, 9800 to 9809, are given to the user's tools, so there can be ten tools.
    ASSERT_TRUE(pApp->EnableUserTools(9799, 9800, 9809));
    CKitUserTool* pTool = pApp->GetUserToolsManager()->CreateNewTool();
    ASSERT_NE(nullptr, pTool);
    pTool->m_strLabel = "Notes";
    // The tool's icon comes from the program named here, so the path has to lead to a file that
    // exists; the next line makes sure of the icon before the button is tested.
    pTool->SetCommand("C:\\windows\\notepad.exe");
    ASSERT_NE(nullptr, pTool->GetIcon());
    CKitToolBar& bar = pFrame->bar;
    ASSERT_TRUE(bar.InsertButton(pTool->m_uiCmdId));
    const int nIndex = bar.CommandToIndex(pTool->m_uiCmdId);
    ASSERT_GE(nIndex, 0);
    // The tool's icon is the button's own image.
    EXPECT_GE(bar.GetButtonDefaultImage(nIndex), 0);
    // "Image only" with the default image: the icon, and no complaint.
    CMessageBoxRecorder boxes;
    int nOpened = 0;
    {
        CModalHookScope hook([&](CWnd* pModal) {
            ++nOpened;
            HWND hDlg = pModal->m_hWnd;
            EXPECT_TRUE(::IsDlgButtonChecked(hDlg, IDC_CUST_BA_DEFAULT_RADIO));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_DEFAULT_RADIO)));
            ::CheckRadioButton(hDlg, IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_IMAGE_TEXT, IDC_CUST_BA_IMAGE_ONLY);
            SheetClick(hDlg, IDC_CUST_BA_IMAGE_ONLY);
            ShootWindow(hDlg, "button_appearance_user_tool.bmp");
            SheetClick(hDlg, IDOK);
        });
        bar.OnButtonMenuCommand(nIndex, CKitToolBar::ButtonMenuAppearance);
    }
    EXPECT_EQ(1, nOpened);
    // "Image only" is a mode that needs an image. The tool's icon has to count as one, so there
    // must be no message like the one for a missing user image.
    EXPECT_EQ(0, boxes.GetCount()) << boxes.GetLastText();
    // The button is looked up by its command again, since OK in the dialog may have put a changed
    // button in its place.
    EXPECT_GE(bar.GetButtonImage(bar.CommandToIndex(pTool->m_uiCmdId)), 0);

    // A menu item keeps its modes and shows its text.
    CModalHookScope hook([&](CWnd* pModal) {
        HWND hDlg = pModal->m_hWnd;
        for (int nID : {IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_TEXT_ONLY, IDC_CUST_BA_IMAGE_TEXT})
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, nID))) << nID;
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_TEXT)));
        // FromHandlePermanent finds just the objects attached to a window, so the cast succeeds
        // only if the dialog has really put a flat control over its text box.
        EXPECT_NE(nullptr, dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_CUST_BA_TEXT))));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_IMAGES)));
        SheetClick(hDlg, IDCANCEL);
    });
    // Opened directly rather than from a button's menu; the last argument makes the dialog treat
    // the button as a menu item.
    CButtonAppearanceDlg menuItem(&bar, 0, CKitUserImages::GetUserImages(), pFrame, 0, TRUE);
    EXPECT_TRUE(menuItem.m_bShowText);
    menuItem.DoModal();

    // A locked button's default image is the whole button: its face with
    // the raised edge around its image, where a free one shows the image
    // alone.
    const UINT nFirst = bar.GetItemID(0);
    // The free button goes first as the comparison: the same corner of the same picture must be
    // dark when the button is locked and not dark when it is free.
    for (BOOL bLocked : {FALSE, TRUE}) {
        CKitToolbarButton button(nFirst, -1, "");
        button.m_bLocked = bLocked;
        ASSERT_TRUE(bar.ReplaceButton(nFirst, button));
        // A value that no real pixel has. If it is still there after the dialog, the hook did not
        // run or the point was not on the screen.
        COLORREF corner = CLR_INVALID;
        // Set up while the menu item's hook is still in scope. The inner hook has to be the one
        // called, as the outer one expects the modes to be disabled.
        CModalHookScope lockedHook([&](CWnd* pModal) {
            HWND hDlg = pModal->m_hWnd;
            EXPECT_EQ(!bLocked, ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_CUST_BA_USER_RADIO)));
            ::UpdateWindow(hDlg);
            RECT rc;
            ::GetWindowRect(::GetDlgItem(hDlg, IDC_CUST_BA_DEFAULT_AREA), &rc);
            ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
            HDC hDC = ::GetDC(hDlg);
            // The button's lower right corner: 16 x 15 pictures make 23 x 22 buttons.
            corner = ::GetPixel(hDC, rc.left + 22, rc.top + 21);
            ::ReleaseDC(hDlg, hDC);
            SheetClick(hDlg, IDCANCEL);
        });
        bar.OnButtonMenuCommand(0, CKitToolBar::ButtonMenuAppearance);
        ASSERT_NE(CLR_INVALID, corner) << bLocked;
        // The raised edge of a button ends in the dark shadow colour at its lower right. With
        // pictures of 16 x 15 the button is 7 pixels larger each way, 23 x 22, so its last pixel
        // is at 22, 21.
        EXPECT_EQ(bLocked, corner == ::GetSysColor(COLOR_3DDKSHADOW)) << bLocked;
    }
}

TEST_F(CustomizeSheetTest, StoredButtonsWithUserImagesAreCheckedBeforeTheBarTakesThem)
{
    UserImagesScope scope;
    CKitToolBar& bar = pFrame->bar;
    const int nOriginal = bar.GetCount();
    // The values are written where the workspace _Default keeps its toolbars, the workspace the
    // application starts in, so LoadState reads them as if the program had stored them.
    const std::string strKey = WorkspaceKey("_Default") + "\\Toolbars";
    CString strValue;
    strValue.Format("Buttons%u", static_cast<UINT>(IDR_KIT_TEST_TOOLBAR));
    // The high word of the flags is the image number and 0x8000 says that there is one. Image 1 is
    // thus 0x00018000 and image 7 is 0x00078000. A number without the flag contradicts itself, and
    // 1024 is past the range a collection can have.
    const struct {
        const char* pszCase;
        DWORD dwFlags;
        bool bTaken;
    } kCases[] = {
        {"image past the largest collection", 0x8000 | (1024u << 16), false},
        {"image number without its flag", 1u << 16, false},
        {"second user image", 0x8000 | (1u << 16), true},
        {"an image the collection lacks keeps the button's own", 0x8000 | (7u << 16), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        ASSERT_TRUE(bar.RestoreOriginalState());
        // A stored button is two DWORDs, the command and its flags, so this value describes a bar
        // with the single button Red.
        const DWORD record[2] = {static_cast<DWORD>(ID_KIT_TEST_RED), c.dwFlags};
        HKEY hKey = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &hKey, nullptr));
        ::RegSetValueExA(hKey, strValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(record), sizeof(record));
        ::RegCloseKey(hKey);
        pApp->LoadState(pFrame);
        if (!c.bTaken) {
            // A refused record leaves the bar as it was, with all its buttons. A half-taken one
            // would show here as another count.
            EXPECT_EQ(nOriginal, bar.GetCount());
            continue;
        }
        ASSERT_EQ(1, bar.GetCount());
        // Image 7 is within the range but not in this collection of two. The button keeps the
        // number and shows its own red, so the choice is not lost when a collection is smaller for
        // a while.
        const int nUser = static_cast<int>(c.dwFlags >> 16);
        EXPECT_EQ(nUser, bar.GetButtonUserImage(0));
        EXPECT_EQ(nUser == 1 ? RGB(255, 255, 0) : RGB(220, 0, 0),
                  ImageMiddle(bar.GetImageList(), bar.GetButtonImage(0)));
    }
}

TEST_F(CustomizeSheetTest, F1OnAPageControlAsksForItsPopupTopicOnlyWithContextHelp)
{
    // The two option sets differ in one bit. With it the sheet is expected to ask for help topics,
    // without it to stay silent.
    for (DWORD dwOptions : {0x0Fu, 0x2Fu}) {
        SCOPED_TRACE(dwOptions);
        const bool bContextHelp = (dwOptions & CCustomizeSheet::OptionContextHelp) != 0;
        // One application serves both rounds, so the requests of the round before are dropped
        // first.
        pApp->helps.clear();
        CMessageBoxRecorder boxes;
        pSheet = new CCustomizeSheet(pFrame, TRUE, dwOptions);
        ASSERT_TRUE(pSheet->Create());
        SheetPump();
        EXPECT_EQ(bContextHelp, (pSheet->GetExStyle() & WS_EX_CONTEXTHELP) != 0);
        CKeyboardPage* pPage = ShowPage(pSheet->GetKeyboardPage());
        HWND hCombo = ::GetDlgItem(pPage->m_hWnd, IDC_CUST_CATEGORIES);
        ASSERT_NE(nullptr, hCombo);
        // The control passes F1 up to its page, and the page to the sheet.
        HELPINFO info = {};
        // WM_HELP is filled in by hand, with the control's id and window, as Windows sends it to
        // the control that has the focus when F1 is pressed.
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = IDC_CUST_CATEGORIES;
        info.hItemHandle = hCombo;
        ::SendMessageA(hCombo, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        // A right click on it asks for the same topic.
        RECT rcCombo;
        ::GetWindowRect(hCombo, &rcCombo);
        ::SendMessageA(hCombo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hCombo),
                       MAKELPARAM(rcCombo.left + 4, rcCombo.top + 4));
        SheetPump();
        if (bContextHelp) {
            // The topic is 0x41000 plus the control's id. It is expected twice, once for F1 and
            // once for the right click.
            const std::pair<DWORD_PTR, UINT> popup(0x41000 + IDC_CUST_CATEGORIES, HELP_CONTEXTPOPUP);
            EXPECT_EQ((std::vector<std::pair<DWORD_PTR, UINT>>{popup, popup}), pApp->helps);
        } else {
            EXPECT_TRUE(pApp->helps.empty());
        }
        EXPECT_EQ(0, boxes.GetCount());
        // The sheet is destroyed at the end of the round, and pSheet is cleared so that neither
        // the next round nor TearDown meets the old one.
        pSheet->DestroyWindow();
        SheetPump();
        pSheet = nullptr;
    }
}

namespace {

// Gathers the texts of a metafile's records into the vector of lParam.
int CALLBACK CollectMetafileText(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    auto* pTexts = reinterpret_cast<std::vector<std::string>*>(lParam);
    if (pRecord->iType == EMR_EXTTEXTOUTW) {
        auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
        // offString counts bytes from the start of the record, not from the text structure, so the
        // pointer is moved as a byte pointer before it is read as wide characters.
        auto* pChars =
            reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(pRecord) + pText->emrtext.offString);
        // The record's text has a length and need not end in a zero. The buffer starts zeroed and
        // one byte is held back, so the converted text is terminated.
        char sz[512] = {};
        ::WideCharToMultiByte(CP_ACP, 0, pChars, static_cast<int>(pText->emrtext.nChars), sz, sizeof(sz) - 1, nullptr,
                              nullptr);
        pTexts->emplace_back(sz);
    } else if (pRecord->iType == EMR_EXTTEXTOUTA) {
        auto* pText = reinterpret_cast<const EMREXTTEXTOUTA*>(pRecord);
        auto* pChars = reinterpret_cast<const char*>(pRecord) + pText->emrtext.offString;
        pTexts->emplace_back(pChars, pText->emrtext.nChars);
    }
    // Any value but 0 goes on to the next record; 0 would end the enumeration at the first one.
    return 1;
}

// The texts a metafile draws, in order.
std::vector<std::string> MetafileTexts(HENHMETAFILE hMeta)
{
    // The callback just reads the records and plays none of them, so no device context and no
    // rectangle are needed.
    std::vector<std::string> texts;
    ::EnumEnhMetaFile(nullptr, hMeta, CollectMetafileText, &texts, nullptr);
    return texts;
}

// Compares whole texts: a word inside a longer text, or a text drawn in pieces, is not found.
bool HasText(const std::vector<std::string>& texts, const CString& str)
{
    for (const std::string& text : texts) {
        if (text == static_cast<LPCSTR>(str))
            return true;
    }
    return false;
}

// Draws one page into a metafile held in memory and reads the texts back, so the test sees what is
// written without a printer or pixels. nNext receives the line the following page starts with.
std::vector<std::string> DrawnMapPage(CKeyboardMapDlg& dlg, const CRect& rcPage, int nFirst, int& nNext)
{
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr);
    nNext = dlg.DrawMapPage(&dc, rcPage, nFirst);
    // Closing hands over the metafile, which this function now owns. It is deleted once the texts
    // have been copied out.
    HENHMETAFILE hMeta = dc.CloseEnhanced();
    std::vector<std::string> texts = MetafileTexts(hMeta);
    ::DeleteEnhMetaFile(hMeta);
    return texts;
}

// The unix name of a file of the working folder, for Wine's spooler.
std::string UnixName(const char* pszFile)
{
    WCHAR szFull[MAX_PATH] = {};
    WCHAR szFile[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, pszFile, -1, szFile, MAX_PATH);
    ::GetFullPathNameW(szFile, MAX_PATH, szFull, nullptr);
    using UnixNameFn = char*(CDECL*)(LPCWSTR);
    // This function is found in Wine's kernel32 and not in that of Windows, so it is looked up at
    // run time. The step through void (*)() keeps compilers from warning about a cast between
    // unlike function types.
    auto pfn = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (pfn == nullptr)
        return std::string();
    // The name is allocated from the process heap and belongs to the caller, so it is copied into
    // a string and then freed there.
    char* psz = pfn(szFull);
    std::string str = psz != nullptr ? psz : "";
    ::HeapFree(::GetProcessHeap(), 0, psz);
    return str;
}

// The tests' file printer writes to a file of ours while this lives.
class CSpoolToFile {
public:
    // The old file is deleted first, so that WaitForDocument cannot take the output of a former
    // run for the new one. The port's setting is read before it is overwritten, for the destructor
    // to put back.
    explicit CSpoolToFile(const char* pszFile) : m_strFile(pszFile)
    {
        ::DeleteFileA(pszFile);
        ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Printing\\Spooler", 0, nullptr, 0, KEY_ALL_ACCESS,
                          nullptr, &m_hKey, nullptr);
        char sz[1024] = {};
        DWORD cb = sizeof(sz) - 1;
        // Remembers whether there was a setting at all, because an empty string and no value must
        // be restored differently.
        m_bHad = ::RegQueryValueExA(m_hKey, "LORVANE:", nullptr, nullptr, reinterpret_cast<BYTE*>(sz), &cb) ==
                 ERROR_SUCCESS;
        m_strOld = sz;
        const std::string strUnix = UnixName(pszFile);
        ::RegSetValueExA(m_hKey, "LORVANE:", 0, REG_SZ, reinterpret_cast<const BYTE*>(strUnix.c_str()),
                         static_cast<DWORD>(strUnix.size() + 1));
    }
    // Puts the setting back as it was, or removes the value if there was none, so the printer
    // setup of the account is the same after the test.
    ~CSpoolToFile()
    {
        if (m_bHad)
            ::RegSetValueExA(m_hKey, "LORVANE:", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_strOld.c_str()),
                             static_cast<DWORD>(m_strOld.size() + 1));
        else
            ::RegDeleteValueA(m_hKey, "LORVANE:");
        ::RegCloseKey(m_hKey);
    }
    // A copy would restore the setting and close the same key a second time.
    CSpoolToFile(const CSpoolToFile&) = delete;
    CSpoolToFile& operator=(const CSpoolToFile&) = delete;

    // What the printer wrote, once its document is complete (empty when it
    // never is).
    std::string WaitForDocument() const
    {
        // Looks up to 100 times, 100 ms apart, so for about ten seconds. The file is read from the
        // start each time, since the spooler may still be adding to it.
        for (int i = 0; i < 100; ++i) {
            std::string str;
            if (FILE* f = std::fopen(m_strFile.c_str(), "rb")) {
                char buffer[4096];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
                    str.append(buffer, n);
                std::fclose(f);
            }
            // A PostScript document ends with this comment, so a file without it is still being
            // written.
            if (str.find("%%EOF") != std::string::npos)
                return str;
            ::Sleep(100);
        }
        return std::string();
    }

private:
    std::string m_strFile;
    HKEY m_hKey = nullptr;
    bool m_bHad = false;
    std::string m_strOld;
};

int CountOf(const std::string& str, const char* pszWhat)
{
    int n = 0;
    // Goes on one character after each hit, so overlapping hits count as well: "aa" is found twice
    // in "aaa".
    for (size_t at = str.find(pszWhat); at != std::string::npos; at = str.find(pszWhat, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(CustomizeSheetTest, TheKeyboardMapDrawsItsLinesPageByPage)
{
    CKeyboardMapDlg dlg(pFrame);
    int nOpened = 0;
    CModalHookScope hook([&](CWnd* pModal) {
        ++nOpened;
        HWND hDlg = pModal->m_hWnd;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_CUST_KEYMAP_PRINT)));
        ASSERT_TRUE(dlg.SelectCategory("All Commands"));
        const int nLines = dlg.GetLineCount();
        ASSERT_GE(nLines, 4);
        // A page that holds them all: the category, the column titles and
        // every line with its keys.
        int nNext = 0;
        std::vector<std::string> texts = DrawnMapPage(dlg, CRect(0, 0, 2000, 4000), 0, nNext);
        // The value returned is the first line not drawn. Equal to the number of lines, it means
        // that the page took them all.
        EXPECT_EQ(nLines, nNext);
        for (const char* psz : {"All Commands", "Command", "Keys", "Description", "Ctrl+R", "Paints in red"})
            EXPECT_TRUE(HasText(texts, psz)) << psz;
        for (int i = 0; i < nLines; ++i)
            EXPECT_TRUE(HasText(texts, dlg.GetLineText(i, 0))) << i;
        // A page too small for a line still takes one, and the next page
        // goes on from there.
        texts = DrawnMapPage(dlg, CRect(0, 0, 2000, 1), 2, nNext);
        // Drawing has to move on by one line even on a page one unit high. If it returned the line
        // it began with, printing would never come to an end.
        EXPECT_EQ(3, nNext);
        EXPECT_TRUE(HasText(texts, dlg.GetLineText(2, 0)));
        EXPECT_FALSE(HasText(texts, dlg.GetLineText(1, 0)));
        EXPECT_FALSE(HasText(texts, dlg.GetLineText(3, 0)));
        SheetClick(hDlg, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(1, nOpened);
}

TEST_F(CustomizeSheetTest, PrintOnTheKeyboardMapPrintsEveryLine)
{
    // A printer whose page takes one line: a page per line.
    {
        // The seam stands in for the printer until the end of this block, so it is gone before the
        // second part prints through the system.
        CPrinterSeam seam(800, 60, 96);
        CKeyboardMapDlg dlg(pFrame);
        int nLines = 0;
        CModalHookScope hook([&](CWnd* pModal) {
            ASSERT_TRUE(dlg.SelectCategory("All Commands"));
            nLines = dlg.GetLineCount();
            SheetClick(pModal->m_hWnd, IDC_CUST_KEYMAP_PRINT);
            SheetClick(pModal->m_hWnd, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(1, seam.m_nStartDoc);
        EXPECT_EQ(1, seam.m_nEndDoc);
        EXPECT_STREQ("Keyboard Map", seam.m_strDocName);
        // One line fits on a page, so the number of pages tells that no line was left out or
        // printed twice. The ink check then makes sure that no page is blank.
        ASSERT_EQ(static_cast<size_t>(nLines), seam.GetPages().size());
        for (const CPrinterSeam::Page& page : seam.GetPages()) {
            const RECT ink = page.GetInkBounds();
            EXPECT_FALSE(::IsRectEmpty(&ink));
        }
    }
    // The tests' file printer: the print dialog's choice, through the
    // system's printing to a PostScript file.
    CSpoolToFile spool("keyboard_map.ps");
    // Answers the print dialog without showing it, as if the user had chosen this printer and
    // pressed OK. The previous hook is kept and put back after the printing.
    AfxPrintDlgHook old = AfxSetPrintDlgHook([](PRINTDLGA& pd) {
        // The port name is the one CSpoolToFile has pointed at the file; with another name the
        // output would go elsewhere and the wait would find nothing.
        pd.hDevNames = AfxCreateDevNames("winspool", "Lorvane File Printer", "LORVANE:");
        return TRUE;
    });
    CKeyboardMapDlg dlg(pFrame);
    CModalHookScope hook([&](CWnd* pModal) {
        ASSERT_TRUE(dlg.SelectCategory("Paint"));
        SheetClick(pModal->m_hWnd, IDC_CUST_KEYMAP_PRINT);
        SheetClick(pModal->m_hWnd, IDCANCEL);
    });
    dlg.DoModal();
    AfxSetPrintDlgHook(std::move(old));
    // Printing goes on in the spooler after the dialog has returned, so the file is waited for and
    // not read at once.
    const std::string strDocument = spool.WaitForDocument();
    ASSERT_FALSE(strDocument.empty()) << "the file printer wrote nothing";
    // The colon and the space keep the count to the pages themselves: the "%%Pages:" line of the
    // document does not match.
    EXPECT_EQ(1, CountOf(strDocument, "%%Page: "));
    EXPECT_NE(std::string::npos, strDocument.find("Keyboard Map"));
}

TEST_F(CustomizeSheetTest, MousePageGivesEachViewItsDoubleClickCommand)
{
    // The application's constructor makes no mouse manager, so it is made here if it is missing.
    // This and the two views come before the sheet opens, whose page lists them.
    ASSERT_TRUE(pApp->GetMouseManager() != nullptr || pApp->InitMouseManager());
    CKitMouseManager* pMouse = pApp->GetMouseManager();
    // Added in the order Diagram, Area, against the alphabet, so that the order of names checked
    // below cannot come about by chance.
    pMouse->AddView(1006, "Diagram", 0);
    pMouse->AddView(1007, "Area", 0);
    pMouse->SetCommandForDblClick(1007, ID_KIT_TEST_RED);
    OpenSheet();
    CMousePage* pPage = ShowPage(pSheet->GetMousePage());
    HWND hViews = pPage->GetDlgItem(IDC_CUST_MOUSE_VIEWS)->m_hWnd;
    HWND hCommands = pPage->GetDlgItem(IDC_CUST_MOUSE_COMMANDS)->m_hWnd;
    // The views in name order; the first is selected and shows its command.
    ASSERT_EQ(2, ListView_GetItemCount(hViews));
    char sz[64] = "";
    ListView_GetItemText(hViews, 0, 0, sz, sizeof(sz));
    EXPECT_STREQ("Area", sz);
    EXPECT_EQ(1007, pPage->GetSelectedView());
    EXPECT_TRUE(pPage->IsDlgButtonChecked(IDC_CUST_MOUSE_ASSOCIATE));
    EXPECT_TRUE(::IsWindowEnabled(hCommands));
    CString strDescription;
    pPage->GetDlgItemText(IDC_CUST_MOUSE_DESCRIPTION, strDescription);
    EXPECT_STREQ("Paints in red", strDescription);

    // Diagram has none: "No double-click event", the list off and empty.
    ListView_SetItemState(hViews, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SheetPump();
    // With the selection on a view without a command, the page must also clear what it showed for
    // the one before: the radio, the list and the description.
    EXPECT_EQ(1006, pPage->GetSelectedView());
    EXPECT_TRUE(pPage->IsDlgButtonChecked(IDC_CUST_MOUSE_NONE));
    EXPECT_FALSE(::IsWindowEnabled(hCommands));
    pPage->GetDlgItemText(IDC_CUST_MOUSE_DESCRIPTION, strDescription);
    EXPECT_TRUE(strDescription.IsEmpty());

    // Associated with Green, then taken away again.
    SheetClick(pPage->m_hWnd, IDC_CUST_MOUSE_ASSOCIATE);
    EXPECT_TRUE(::IsWindowEnabled(hCommands));
    // Selecting the command through the page sends no notification, so LBN_SELCHANGE follows by
    // hand. That is the moment the manager gets the command, with no OK needed.
    ASSERT_TRUE(pPage->SelectCommand(ID_KIT_TEST_GREEN));
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUST_MOUSE_COMMANDS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hCommands));
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_GREEN), pMouse->GetViewDblClickCommand(1006));
    ShootWindow(pSheet->m_hWnd, "customize_mouse_page.bmp");
    SheetClick(pPage->m_hWnd, IDC_CUST_MOUSE_NONE);
    // 0 stands for no command. Area's command is checked as well, since a change to one view must
    // not touch another.
    EXPECT_EQ(0u, pMouse->GetViewDblClickCommand(1006));
    EXPECT_FALSE(::IsWindowEnabled(hCommands));
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_RED), pMouse->GetViewDblClickCommand(1007));
}

// The lists of the pages and of the Windows dialog have the program's flat
// look: each is a flat control whose hover timer runs from the start.
TEST_F(CustomizeSheetTest, TheListsOfThePagesAndOfTheWindowsDialogAreFlat)
{
    // A control that was not given a flat object yields null here, because FromHandlePermanent
    // makes no temporary one. The timer is asked for as well: without it the control would not
    // notice the mouse leaving.
    auto isFlat = [](CWnd* pParent, int nID) {
        auto* pFlat = dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(::GetDlgItem(pParent->m_hWnd, nID)));
        return pFlat != nullptr && pFlat->IsHoverTimerRunning();
    };
    // The mouse manager and the user tools are set up before the sheet is opened, so that the
    // sheet is built with them in place.
    ASSERT_TRUE(pApp->GetMouseManager() != nullptr || pApp->InitMouseManager());
    pApp->GetMouseManager()->AddView(1006, "Diagram", 0);
    ASSERT_TRUE(pApp->EnableUserTools(9799, 9800, 9809));
    OpenSheet();
    const struct {
        CPrefsPropertyPage* pPage;
        int nID;
    } lists[] = {{pSheet->GetWorkspacePage(), IDC_CUST_WS_LIST},     {pSheet->GetCommandsPage(), IDC_CUST_CATEGORIES},
                 {pSheet->GetKeyboardPage(), IDC_CUST_KB_COMMANDS}, {pSheet->GetKeyboardPage(), IDC_CUST_KB_KEYS},
                 // The Keyboard page's boxes are flat combo boxes.
                 {pSheet->GetKeyboardPage(), IDC_CUST_CATEGORIES},  {pSheet->GetKeyboardPage(), IDC_CUST_KB_TABLE},
                 {pSheet->GetMousePage(), IDC_CUST_MOUSE_VIEWS},    {pSheet->GetMousePage(), IDC_CUST_MOUSE_COMMANDS}};
    for (const auto& list : lists) {
        // A page's controls exist once it has been shown, so each is brought up before its control
        // is examined.
        ShowPage(list.pPage);
        EXPECT_TRUE(isFlat(list.pPage, list.nID)) << list.nID;
    }
    // The tools' list (inside the editable list box) is checked with its
    // in-place editing.
    CWindowsManagerDlg dlg(pFrame, FALSE);
    ASSERT_TRUE(dlg.Create(IDD_CUST_WINDOWS, pFrame));
    EXPECT_TRUE(isFlat(&dlg, IDC_CUST_WIN_LIST));
    dlg.DestroyWindow();
}

namespace {
// Hands the messages waiting over as the program's message loop does: each
// window from the message's own up to the main window may take it first
// (the page would take Escape for the sheet's Cancel).
void LoopPump(HWND hWndMain)
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that one of the windows has taken is finished and must not be dispatched too.
        // This is how the in-place edit gets Enter and Escape before the sheet can.
        if (!CWnd::WalkPreTranslateTree(hWndMain, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}
} // namespace

// The tools are named in place in their flat list: New opens an edit in a
// new line, Enter keeps the name typed, Escape drops it (and the new line),
// and neither key reaches the sheet; a double click renames a tool. Moving
// a line moves its tool; deleting it leaves no tool shown.
TEST_F(CustomizeSheetTest, ToolsAreNamedInPlaceInTheirFlatList)
{
    ASSERT_TRUE(pApp->EnableUserTools(9799, 9800, 9809));
    CKitUserToolsManager* pTools = pApp->GetUserToolsManager();
    // Made before the sheet opens, so the list starts with one line and the new ones can be told
    // from it.
    CKitUserTool* pFirst = pTools->CreateNewTool();
    ASSERT_NE(nullptr, pFirst);
    pFirst->m_strLabel = "First";
    OpenSheet();
    CToolsPage* pPage = ShowPage(pSheet->GetToolsPage());
    CKitEditListBox& list = pPage->GetToolsList();
    ASSERT_EQ(1, list.GetCount());
    auto* pFlat = dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(list.GetListWindow()));
    ASSERT_NE(nullptr, pFlat);
    EXPECT_TRUE(pFlat->IsHoverTimerRunning());
    ShootWindow(pSheet->m_hWnd, "customize_tools.bmp");

    // BM_CLICK makes the list's button press itself, so the click takes the same way as one with
    // the mouse.
    auto click = [&](int nButton) { ::SendMessageA(list.GetButton(nButton), BM_CLICK, 0, 0); };
    auto doubleClick = [&](int nLine) {
        RECT rc = {};
        ListView_GetItemRect(list.GetListWindow(), nLine, &rc, LVIR_LABEL);
        ::SendMessageA(list.GetListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                       MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2));
    };
    // The key is posted, not sent, so that it comes out of the queue and passes through LoopPump.
    // Sent directly it would skip the step in which the sheet could take it, and that step is what
    // is tested. The edit must be gone afterwards and the sheet still open on this page.
    auto type = [&](LPCSTR pszText, UINT nKey) {
        HWND hEdit = list.GetEditWindow();
        ASSERT_NE(nullptr, hEdit) << pszText;
        EXPECT_EQ(hEdit, ::GetFocus());
        ::SetWindowTextA(hEdit, pszText);
        ::PostMessageA(hEdit, WM_KEYDOWN, nKey, 1);
        LoopPump(pFrame->m_hWnd);
        EXPECT_EQ(nullptr, list.GetEditWindow()) << pszText;
        ASSERT_TRUE(::IsWindow(pSheet->m_hWnd)) << "the key closed the sheet";
        ASSERT_EQ(pPage, pSheet->GetActivePage());
    };
    auto commandEnabled = [&] { return ::IsWindowEnabled(::GetDlgItem(pPage->m_hWnd, IDC_CUST_TOOLS_COMMAND)); };

    click(CKitEditListBox::ButtonNew);
    type("Dropped", VK_ESCAPE);
    // Escape on a new line removes the line, and no tool was made for it.
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(1, pTools->GetCount());

    click(CKitEditListBox::ButtonNew);
    ShootWindow(pSheet->m_hWnd, "customize_tools_new.bmp");
    type("Note Tool", VK_RETURN);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_STREQ("Note Tool", list.GetItemText(1));
    ASSERT_EQ(2, pTools->GetCount());
    // The manager owns the tool and this is a plain pointer to it. It is good until Delete below
    // removes the tool, and it is not used after that.
    CKitUserTool* pNote = pTools->GetUserTools()[1].get();
    EXPECT_STREQ("Note Tool", pNote->m_strLabel);
    EXPECT_EQ(pNote, pPage->GetSelectedTool());
    EXPECT_TRUE(commandEnabled());

    doubleClick(0);
    type("Renamed", VK_ESCAPE);
    // Escape on an existing line brings the old name back, in the list and in the tool, and Enter
    // then changes both.
    EXPECT_STREQ("First", list.GetItemText(0));
    EXPECT_STREQ("First", pFirst->m_strLabel);
    doubleClick(0);
    type("Renamed", VK_RETURN);
    EXPECT_STREQ("Renamed", list.GetItemText(0));
    EXPECT_STREQ("Renamed", pFirst->m_strLabel);

    pPage->SelectLine(1);
    // The tools change places in the manager as the lines do in the list. The moved tool stays
    // selected, so the command typed next goes to it.
    click(CKitEditListBox::ButtonUp);
    EXPECT_STREQ("Note Tool", list.GetItemText(0));
    EXPECT_EQ(pNote, pTools->GetUserTools()[0].get());
    EXPECT_EQ(pNote, pPage->GetSelectedTool());

    ::SetDlgItemTextA(pPage->m_hWnd, IDC_CUST_TOOLS_COMMAND, "notepad.exe");
    // Setting the text makes the edit box report a change, and the tool has the command at once,
    // without OK or leaving the field.
    EXPECT_STREQ("notepad.exe", pNote->GetCommand());
    click(CKitEditListBox::ButtonDelete);
    EXPECT_EQ(1, list.GetCount());
    ASSERT_EQ(1, pTools->GetCount());
    // The deletion took the selected tool and not the one that had been first before the move.
    EXPECT_EQ(pFirst, pTools->GetUserTools()[0].get());
    EXPECT_EQ(nullptr, pPage->GetSelectedTool());
    EXPECT_FALSE(commandEnabled());
    // Starts with a mark other than the expected text, so the empty string found afterwards was
    // really read from the field.
    char szCommand[64] = "?";
    ::GetDlgItemTextA(pPage->m_hWnd, IDC_CUST_TOOLS_COMMAND, szCommand, sizeof szCommand);
    EXPECT_STREQ("", szCommand);
}

// With ten tools a new line is refused with the message and goes again.
TEST_F(CustomizeSheetTest, AnEleventhToolIsRefused)
{
    ASSERT_TRUE(pApp->EnableUserTools(9799, 9800, 9809));
    CKitUserToolsManager* pTools = pApp->GetUserToolsManager();
    // Fills the manager up to its own limit; the list then has to show ten lines, which is also
    // the number in the message.
    while (pTools->GetCount() < pTools->GetMaxTools())
        ASSERT_NE(nullptr, pTools->CreateNewTool());
    OpenSheet();
    CKitEditListBox& list = ShowPage(pSheet->GetToolsPage())->GetToolsList();
    ASSERT_EQ(10, list.GetCount());
    CMessageBoxRecorder boxes;
    // The edit opens even though the list is full. The refusal comes with Enter, when the tool
    // itself is to be made.
    list.OnNewItem();
    ASSERT_NE(nullptr, list.GetEditWindow());
    ::SetWindowTextA(list.GetEditWindow(), "Eleventh");
    ::PostMessageA(list.GetEditWindow(), WM_KEYDOWN, VK_RETURN, 1);
    LoopPump(pFrame->m_hWnd);
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ("You may define up to 10 tools.", boxes.GetLastText());
    // The line opened for the eleventh tool is gone again, and list and manager still agree on
    // ten.
    EXPECT_EQ(10, list.GetCount());
    EXPECT_EQ(10, pTools->GetCount());
}

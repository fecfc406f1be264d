// A real MDI frame of the kit with its menu bar, two toolbars from the test
// resources, a sizing pane and a status bar: buttons and their update
// handlers, clicks, docking, floating and hiding, the chevron, and the
// workspace saved to the registry and read back (also when the saved values
// are hostile). The frame is shot into testout for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/AfxMessages.h"
#include "framework/Bitmap.h"
#include "framework/CmdUI.h"
#include "framework/ComboBox.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/Menu.h"
#include "framework/Resource.h"
#include "framework/WinApp.h"
#include "resources/resource.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitDockBar.h"
#include "toolbarkit/KitMDIChildWnd.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitMenuButton.h"
#include "toolbarkit/KitMiniFrameWnd.h"
#include "toolbarkit/KitMenuStore.h"
#include "toolbarkit/KitPopupMenuWnd.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitSizingControlBar.h"
#include "toolbarkit/KitStatusBar.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitVisualManager.h"
#include "toolbarkit/KitWorkspace.h"

namespace {

const char kMaker[] = "Lorvane Kit Tests";
const char kAppName[] = "KitFrame";
const char kBase[] = "Workspace2.16\\_Default";

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void DeleteTree(HKEY hParent, const char* pszKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hParent, pszKey, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return;
    char szSub[256];
    while (::RegEnumKeyA(hKey, 0, szSub, sizeof(szSub)) == ERROR_SUCCESS)
        DeleteTree(hKey, szSub);
    ::RegCloseKey(hKey);
    ::RegDeleteKeyA(hParent, pszKey);
}

// The application with the kit's workspace; it writes down the order of
// the workspace's hooks.
class CKitTestApp : public CWinApp, public CKitWorkspace {
public:
    CKitTestApp() : CWinApp(kAppName)
    {
        SetRegistryKey(kMaker);
        SetRegistryBase(kBase);
    }
    std::vector<std::string> hooks;

protected:
    void PreLoadState() override { hooks.push_back("preload"); }
    void LoadCustomState() override { hooks.push_back("loadcustom"); }
    void PreSaveState() override { hooks.push_back("presave"); }
    void SaveCustomState() override { hooks.push_back("savecustom"); }
};

class CTestKitFrame : public CKitMDIFrameWnd {
public:
    CKitMenuBar menuBar;
    CKitToolBar bar1, bar2;
    CKitSizingControlBar pane;
    CKitStatusBar statusBar;
    int nRed = 0;
    int nCross = 0;
    int nToolbarMenus = 0;
    BOOL bGreenEnabled = TRUE;
    int nRedCheck = 0;
    int nRedUpdates = 0;
    int nPopups = 0;
    BOOL bAllowPopup = TRUE;

    HMENU hLastPopup = nullptr;

    BOOL OnShowPopupMenu(CMenu* pPopup) override
    {
        nPopups++;
        hLastPopup = pPopup->m_hMenu;
        return bAllowPopup;
    }

protected:
    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (CKitMDIFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        const DWORD dwBar = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
        if (!menuBar.Create(this) || !bar1.Create(this, dwBar, IDR_KIT_TEST_TOOLBAR) ||
            !bar1.LoadToolBar(IDR_KIT_TEST_TOOLBAR) || !bar2.Create(this, dwBar, IDR_KIT_TEST_TOOLBAR2) ||
            !bar2.LoadToolBar(IDR_KIT_TEST_TOOLBAR2) ||
            !pane.Create("Pane", this, CSize(150, 120), TRUE, ID_KIT_TEST_PANE, WS_CHILD | WS_VISIBLE | CBRS_LEFT))
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_KIT_TEST_COPY};
        if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 2))
            return -1;
        menuBar.EnableDocking(CBRS_ALIGN_ANY);
        bar1.EnableDocking(CBRS_ALIGN_ANY);
        bar2.EnableDocking(CBRS_ALIGN_ANY);
        pane.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&menuBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&bar1, AFX_IDW_DOCKBAR_TOP);
        DockControlBarLeftOf(&bar2, &bar1);
        DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
    void OnRed() { nRed++; }
    void OnCross() { nCross++; }
    void OnUpdateRed(CCmdUI* pCmdUI)
    {
        nRedUpdates++;
        pCmdUI->SetCheck(nRedCheck);
    }
    void OnUpdateGreen(CCmdUI* pCmdUI) { pCmdUI->Enable(bGreenEnabled); }
    void OnGreen() {}
    LRESULT OnToolbarMenu(WPARAM, LPARAM)
    {
        nToolbarMenus++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestKitFrame, CKitMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_KIT_TEST_RED, &CTestKitFrame::OnRed)
ON_COMMAND(ID_KIT_TEST_CROSS, &CTestKitFrame::OnCross)
ON_COMMAND(ID_KIT_TEST_GREEN, &CTestKitFrame::OnGreen)
ON_UPDATE_COMMAND_UI(ID_KIT_TEST_RED, &CTestKitFrame::OnUpdateRed)
ON_UPDATE_COMMAND_UI(ID_KIT_TEST_GREEN, &CTestKitFrame::OnUpdateGreen)
ON_MESSAGE(WM_KIT_TOOLBARMENU, &CTestKitFrame::OnToolbarMenu)
END_MESSAGE_MAP()

void CALLBACK CloseMenuSoon(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    ::EndMenu();
}

CRect ClientRectIn(CWnd* pFrame, HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    pFrame->ScreenToClient(&rect);
    return rect;
}

// Saves the screen under the window as a 24-bit BMP in the working folder.
void SaveScreenshot(CWnd* pWnd, const char* pszFile)
{
    ::RedrawWindow(pWnd->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    CRect rect;
    pWnd->GetWindowRect(&rect);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = rect.Width();
    bmi.bmiHeader.biHeight = rect.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    ::BitBlt(hMem, 0, 0, rect.Width(), rect.Height(), hScreen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    DWORD cbRow = (static_cast<DWORD>(rect.Width()) * 3 + 3) & ~3u;
    DWORD cbBits = cbRow * static_cast<DWORD>(rect.Height());
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
    bfh.bfSize = bfh.bfOffBits + cbBits;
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

struct KitFrameTest : ::testing::Test {
    CKitTestApp* pApp = nullptr;
    CTestKitFrame* pFrame = nullptr;

    static std::string AppKey() { return std::string("Software\\") + kMaker; }

    void SetUp() override
    {
        DeleteTree(HKEY_CURRENT_USER, AppKey().c_str());
        pApp = new CKitTestApp;
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
    }
    void TearDown() override
    {
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        Pump();
        CKitVisualManager::DestroyInstance();
        delete pApp;
        DeleteTree(HKEY_CURRENT_USER, AppKey().c_str());
    }

    CTestKitFrame* NewFrame()
    {
        auto* pNew = new CTestKitFrame;
        if (!pNew->LoadFrame(IDR_KIT_TEST_MENU, WS_OVERLAPPEDWINDOW)) {
            delete pNew;
            return nullptr;
        }
        pNew->ShowWindow(SW_SHOWNORMAL);
        pNew->UpdateWindow();
        pNew->RecalcLayout();
        Pump();
        return pNew;
    }
    void Close()
    {
        pFrame->SendMessage(WM_CLOSE);
        Pump();
        pFrame = nullptr;
    }
    void IdleUpdate()
    {
        pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    CRect MDIClientRect() { return ClientRectIn(pFrame, pFrame->m_hWndMDIClient); }
    void Click(CKitToolBar& bar, int nIndex)
    {
        RECT rect;
        ::SendMessageA(bar.GetToolBarCtrl(), TB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(&rect));
        LPARAM lParam = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::SendMessageA(bar.GetToolBarCtrl(), WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::SendMessageA(bar.GetToolBarCtrl(), WM_LBUTTONUP, 0, lParam);
        Pump();
    }
    std::string ToolTip(CKitToolBar& bar, UINT nID)
    {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = bar.GetToolBarCtrl();
        info.hdr.idFrom = nID;
        info.hdr.code = TTN_GETDISPINFOA;
        bar.SendMessage(WM_NOTIFY, nID, reinterpret_cast<LPARAM>(&info));
        return info.lpszText != nullptr ? info.lpszText : "";
    }
};

TEST_F(KitFrameTest, ButtonsComeFromTheResourceWithTitleAndTips)
{
    ASSERT_EQ(5, pFrame->bar1.GetCount());
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_RED), pFrame->bar1.GetItemID(0));
    EXPECT_EQ(0u, pFrame->bar1.GetItemID(2));
    EXPECT_TRUE(pFrame->bar1.GetButtonStyle(2) & TBBS_SEPARATOR);
    EXPECT_EQ(3, pFrame->bar1.CommandToIndex(ID_KIT_TEST_BLUE));
    CString strTitle;
    pFrame->bar1.GetWindowText(strTitle);
    EXPECT_STREQ("Test bar one", strTitle);
    EXPECT_EQ("Red", ToolTip(pFrame->bar1, ID_KIT_TEST_RED));
    EXPECT_EQ("Paste", ToolTip(pFrame->bar2, ID_KIT_TEST_PASTE));
    // A bar made without tips shows none.
    pFrame->bar1.SetBarStyle(pFrame->bar1.GetBarStyle() & ~DWORD(CBRS_TOOLTIPS));
    EXPECT_EQ("", ToolTip(pFrame->bar1, ID_KIT_TEST_RED));
    pFrame->bar1.SetBarStyle(pFrame->bar1.GetBarStyle() | CBRS_TOOLTIPS);

    // A malformed resource leaves the bar's buttons as they were.
    EXPECT_FALSE(pFrame->bar2.LoadToolBar(IDR_KIT_TEST_TRUNCATED));
    EXPECT_FALSE(pFrame->bar2.LoadToolBar(IDR_KIT_TEST_BADVERSION));
    EXPECT_EQ(3, pFrame->bar2.GetCount());
}

TEST_F(KitFrameTest, UpdateHandlersEnableAndCheckAndAClickSendsTheCommand)
{
    pFrame->nRedCheck = 1;
    pFrame->bGreenEnabled = FALSE;
    IdleUpdate();
    CKitToolBar& bar = pFrame->bar1;
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_CHECKED);
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_DISABLED);
    // Blue has no handler at all; Cross has one.
    EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_DISABLED);
    EXPECT_FALSE(bar.GetButtonStyle(4) & TBBS_DISABLED);

    pFrame->nRedCheck = 2;
    pFrame->bGreenEnabled = TRUE;
    IdleUpdate();
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_INDETERMINATE);
    EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_CHECKED);
    EXPECT_FALSE(bar.GetButtonStyle(1) & TBBS_DISABLED);

    Click(bar, 4);
    EXPECT_EQ(1, pFrame->nCross);
    Click(bar, 0);
    EXPECT_EQ(1, pFrame->nRed);
    // A disabled button sends nothing.
    Click(bar, 3);
    EXPECT_EQ(1, pFrame->nRed);
    EXPECT_EQ(1, pFrame->nCross);

    // A right click asks the frame for its toolbar menu.
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ(1, pFrame->nToolbarMenus);
}

TEST_F(KitFrameTest, DockingFloatingAndHidingChangeTheLayout)
{
    CKitDockSite& site = pFrame->GetDockSite();
    CRect bar1 = ClientRectIn(pFrame, pFrame->bar1.m_hWnd);
    CRect bar2 = ClientRectIn(pFrame, pFrame->bar2.m_hWnd);
    CRect menu = ClientRectIn(pFrame, pFrame->menuBar.m_hWnd);
    CRect pane = ClientRectIn(pFrame, pFrame->pane.m_hWnd);
    CRect client = MDIClientRect();
    // The menu bar has the top row; the two toolbars share the next one.
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), site.GetBarSide(&pFrame->bar1));
    EXPECT_EQ(&pFrame->bar2, pFrame->GetControlBar(IDR_KIT_TEST_TOOLBAR2));
    EXPECT_EQ(&pFrame->statusBar, pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    EXPECT_LE(menu.bottom, bar1.top);
    EXPECT_EQ(bar1.top, bar2.top);
    EXPECT_LE(bar1.right, bar2.left);
    EXPECT_EQ(150, pane.Width());
    EXPECT_GE(client.top, bar1.bottom);
    EXPECT_GE(client.left, pane.right);
    EXPECT_GT(pane.Height(), 100);

    // The second bar on the right side stands upright.
    pFrame->DockControlBar(&pFrame->bar2, AFX_IDW_DOCKBAR_RIGHT);
    bar2 = ClientRectIn(pFrame, pFrame->bar2.m_hWnd);
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT), site.GetBarSide(&pFrame->bar2));
    EXPECT_GT(bar2.Height(), bar2.Width());
    EXPECT_LE(MDIClientRect().right, bar2.left);

    // Floating: a small frame of its own, and the right side is empty.
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(300, 300));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), site.GetBarSide(&pFrame->bar2));
    CKitMiniFrameWnd* pMini = site.GetMiniFrame(&pFrame->bar2);
    ASSERT_NE(nullptr, pMini);
    EXPECT_EQ(pMini->m_hWnd, ::GetParent(pFrame->bar2.m_hWnd));
    EXPECT_TRUE(pMini->IsWindowVisible());
    CRect clientRect;
    pFrame->GetClientRect(&clientRect);
    EXPECT_EQ(clientRect.right, MDIClientRect().right);

    // Hiding the first toolbar gives its row to the client; hiding the
    // floating bar hides its small frame.
    int nTopBefore = MDIClientRect().top;
    pFrame->ShowControlBar(&pFrame->bar1, FALSE, FALSE);
    EXPECT_LT(MDIClientRect().top, nTopBefore);
    pFrame->ShowControlBar(&pFrame->bar2, FALSE, FALSE);
    EXPECT_FALSE(pMini->IsWindowVisible());
    pFrame->ShowControlBar(&pFrame->bar2, TRUE, FALSE);
    EXPECT_TRUE(pMini->IsWindowVisible());

    // Docked again, the small frame goes.
    pFrame->DockControlBar(&pFrame->bar2, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(nullptr, site.GetMiniFrame(&pFrame->bar2));
    EXPECT_GE(ClientRectIn(pFrame, pFrame->bar2.m_hWnd).top, MDIClientRect().bottom);
    // The status bar stays below every docked bar.
    EXPECT_GE(ClientRectIn(pFrame, pFrame->statusBar.m_hWnd).top, ClientRectIn(pFrame, pFrame->bar2.m_hWnd).bottom);

    // Dragged by its gripper into the middle, the bar floats; let go at the
    // frame's left edge, it docks there.
    CKitToolBar& bar1Ref = pFrame->bar1;
    pFrame->ShowControlBar(&bar1Ref, TRUE, FALSE);
    CPoint ptMiddle = MDIClientRect().CenterPoint();
    pFrame->ClientToScreen(&ptMiddle);
    CPoint ptGrip(3, 8);
    bar1Ref.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptGrip.x, ptGrip.y));
    CPoint ptTo = ptMiddle;
    bar1Ref.ScreenToClient(&ptTo);
    bar1Ref.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptTo.x, ptTo.y));
    bar1Ref.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptTo.x, ptTo.y));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), site.GetBarSide(&bar1Ref));
    CRect frameClient;
    pFrame->GetClientRect(&frameClient);
    pFrame->ClientToScreen(&frameClient);
    EXPECT_FALSE(bar1Ref.DockAtPoint(ptMiddle));
    EXPECT_TRUE(bar1Ref.DockAtPoint(CPoint(frameClient.left + 4, ptMiddle.y)));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT), site.GetBarSide(&bar1Ref));

    // The pane's edge makes it wider.
    pFrame->pane.SetSizes(CSize(220, 120), CSize(200, 200));
    EXPECT_EQ(220, ClientRectIn(pFrame, pFrame->pane.m_hWnd).Width());
}

TEST_F(KitFrameTest, AShortBarShowsItsChevron)
{
    CKitToolBar& bar = pFrame->bar1;
    EXPECT_FALSE(bar.IsChevronShown());
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    pFrame->SetWindowPos(nullptr, 0, 0, 60 + bar.GetMinLength(TRUE), 400, SWP_NOMOVE | SWP_NOZORDER);
    pFrame->RecalcLayout();
    Pump();
    EXPECT_TRUE(bar.IsChevronShown());
    EXPECT_LT(bar.GetVisibleCount(), bar.GetCount());
    EXPECT_FALSE(bar.GetChevronRect().IsRectEmpty());
    pFrame->SetWindowPos(nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER);
    pFrame->RecalcLayout();
    EXPECT_FALSE(bar.IsChevronShown());
}

// A longer menu given to the bar while its size stays (a document's menu
// after the main window's) shows every title that fits, not as many as the
// menu before had behind a chevron.
TEST_F(KitFrameTest, ALongerMenuShowsAllItsTitles)
{
    pFrame->SetWindowPos(nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER);
    pFrame->RecalcLayout();
    Pump();
    CKitMenuBar& bar = pFrame->menuBar;
    ASSERT_FALSE(bar.IsChevronShown());
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    for (const char* title : {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Layout", "&Tools", "&Window"}) {
        CMenu popup;
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, 0x7001, "Item");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
    }
    bar.SetMenu(menu.m_hMenu);
    EXPECT_EQ(8, bar.GetCount());
    EXPECT_EQ(8, bar.GetVisibleCount());
    EXPECT_FALSE(bar.IsChevronShown());
    bar.SetMenu(pFrame->m_hMenuDefault);
    EXPECT_EQ(3, bar.GetCount());
    menu.DestroyMenu();
}

TEST_F(KitFrameTest, EachFramesClientGivesTheMenuToItsOwnBar)
{
    // The client puts the frame's menu into the menu line; its frame's bar
    // takes it from there, whichever frame was made or goes first.
    auto bringsMenuBack = [](CTestKitFrame* p) {
        p->OnUpdateFrameMenu(nullptr);
        return ::GetMenu(p->m_hWnd) == nullptr && p->menuBar.GetMenu() == p->m_hMenuDefault &&
               p->menuBar.GetCount() == 3;
    };
    CTestKitFrame* pSecond = NewFrame();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_TRUE(bringsMenuBack(pFrame));
    EXPECT_TRUE(bringsMenuBack(pSecond));
    pFrame->DestroyWindow();
    Pump();
    EXPECT_TRUE(bringsMenuBack(pSecond));
    pFrame = pSecond;
}

// The frame whose non-client area the hook below counts, and the count.
HWND g_hCountedFrame = nullptr;
int g_nFrameCalcs = 0;

LRESULT CALLBACK CountFrameCalcs(int nCode, WPARAM wParam, LPARAM lParam)
{
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMsg->hwnd == g_hCountedFrame && pMsg->message == WM_NCCALCSIZE)
        ++g_nFrameCalcs;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(KitFrameTest, ADocumentsMenuGoesToTheBarWithoutAMenuLineComingAndGoing)
{
    // A document kind's own menu, with its window list in its last popup.
    HMENU hDoc = ::CreateMenu();
    for (const char* psz : {"&File", "&Edit", "&Window"})
        ::AppendMenuA(hDoc, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), psz);
    g_hCountedFrame = pFrame->m_hWnd;
    g_nFrameCalcs = 0;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CountFrameCalcs, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    const HMENU hDefault = pFrame->m_hMenuDefault;
    const LRESULT old = ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hDoc),
                                       reinterpret_cast<LPARAM>(::GetSubMenu(hDoc, 2)));
    const int nCalcsIn = g_nFrameCalcs;
    // The same menu again changes nothing; the default one comes back.
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hDoc), 0);
    const int nButtonsDoc = pFrame->menuBar.GetCount();
    const HMENU hShownDoc = pFrame->menuBar.GetMenu();
    const LRESULT back = ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hDefault),
                                        reinterpret_cast<LPARAM>(::GetSubMenu(hDefault, 2)));
    ::UnhookWindowsHookEx(hHook);
    g_hCountedFrame = nullptr;
    EXPECT_EQ(reinterpret_cast<LRESULT>(hDefault), old);
    EXPECT_EQ(hDoc, hShownDoc);
    EXPECT_EQ(3, nButtonsDoc);
    EXPECT_EQ(0, nCalcsIn);
    EXPECT_EQ(0, g_nFrameCalcs);
    EXPECT_EQ(reinterpret_cast<LRESULT>(hDoc), back);
    EXPECT_EQ(hDefault, pFrame->menuBar.GetMenu());
    EXPECT_EQ(nullptr, ::GetMenu(pFrame->m_hWnd));
    // A handle that names no menu changes nothing.
    ::DestroyMenu(hDoc);
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hDoc), 0);
    EXPECT_EQ(hDefault, pFrame->menuBar.GetMenu());
    EXPECT_EQ(3, pFrame->menuBar.GetCount());
}

TEST_F(KitFrameTest, TheMenuBarCarriesTheFramesMenu)
{
    EXPECT_EQ(nullptr, ::GetMenu(pFrame->m_hWnd));
    ASSERT_EQ(3, pFrame->menuBar.GetCount());
    EXPECT_STREQ("&Paint", pFrame->menuBar.GetButtonText(0));
    EXPECT_STREQ("&Window", pFrame->menuBar.GetButtonText(2));
    EXPECT_EQ(pFrame->menuBar.GetMenu(), pFrame->m_hMenuDefault);

    // A maximised document window has its buttons on the bar; its close
    // button closes it.
    auto* pChild = new CKitMDIChildWnd;
    ASSERT_TRUE(pChild->Create(nullptr, "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                               CFrameWnd::rectDefault, pFrame));
    HWND hChild = pChild->m_hWnd;
    pFrame->MDIMaximize(pChild);
    IdleUpdate();
    ASSERT_TRUE(pFrame->menuBar.HasMDIButtons());
    // The menu comes back through the client while the child is maximised:
    // no menu line, and none of the client's pictures in the bar's menu.
    pFrame->OnUpdateFrameMenu(nullptr);
    pFrame->OnUpdateFrameMenu(nullptr);
    EXPECT_EQ(nullptr, ::GetMenu(pFrame->m_hWnd));
    EXPECT_EQ(3, ::GetMenuItemCount(pFrame->menuBar.GetMenu()));
    EXPECT_EQ(3, pFrame->menuBar.GetCount());
    CPoint ptClose = pFrame->menuBar.GetMDIButtonRect(2).CenterPoint();
    pFrame->menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClose.x, ptClose.y));
    Pump();
    EXPECT_FALSE(::IsWindow(hChild));
    IdleUpdate();
    EXPECT_FALSE(pFrame->menuBar.HasMDIButtons());

    // Items show the images of their commands' toolbar buttons.
    EXPECT_TRUE(CKitMenuBar::AddMenuImages(IDR_KIT_TEST_TOOLBAR));
    EXPECT_FALSE(CKitMenuBar::AddMenuImages(IDR_KIT_TEST_TRUNCATED));
    CKitMenuImages::Apply(pFrame->menuBar.GetMenu());
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    HMENU hPaint = ::GetSubMenu(pFrame->menuBar.GetMenu(), 0);
    ASSERT_TRUE(::GetMenuItemInfoA(hPaint, ID_KIT_TEST_GREEN, FALSE, &info));
    EXPECT_EQ(HBMMENU_CALLBACK, info.hbmpItem);
    EXPECT_NE(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_GREEN));
    EXPECT_EQ(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_CUT));
    // Back to the defaults, every command has its picture again, made anew
    // from the same resources.
    CKitMenuImages::ResetToDefaults();
    EXPECT_NE(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_GREEN));
    EXPECT_NE(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_CROSS));
    EXPECT_EQ(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_CUT));
    // Gone with the clean-up: no picture is made from a resource added before.
    CKitMenuImages::CleanUp();
    EXPECT_EQ(nullptr, CKitMenuImages::GetImage(ID_KIT_TEST_GREEN));

    CKitContextMenuManager manager;
    EXPECT_TRUE(manager.AddMenu("Test menu", IDR_KIT_TEST_CONTEXT));
    EXPECT_FALSE(manager.AddMenu("Test menu", IDR_KIT_TEST_MENU));
    EXPECT_FALSE(manager.AddMenu("Missing", 9999));
    EXPECT_EQ(static_cast<UINT>(IDR_KIT_TEST_CONTEXT), manager.GetMenuByName("Test menu"));
}

TEST_F(KitFrameTest, APopupOfTheMenuBarAsksTheFrameAndIsUpdatedByIt)
{
    // The frame may keep a popup closed.
    pFrame->bAllowPopup = FALSE;
    pFrame->menuBar.TrackPopup(0);
    EXPECT_EQ(1, pFrame->nPopups);
    EXPECT_EQ(0, pFrame->nRedUpdates);

    // An open popup runs modally: a timer closes it once it is up. The
    // frame's update handlers have seen its items by then.
    pFrame->bAllowPopup = TRUE;
    ::SetTimer(nullptr, 0, 200, &CloseMenuSoon);
    pFrame->menuBar.TrackPopup(0);
    EXPECT_EQ(2, pFrame->nPopups);
    EXPECT_GT(pFrame->nRedUpdates, 0);
}

namespace {
// A key as the message loop hands it to the frame before dispatching it.
MSG KeyMessage(HWND hWnd, UINT message, WPARAM wParam, BOOL bAlt = FALSE)
{
    MSG msg = {hWnd, message, wParam, bAlt ? LPARAM(KF_ALTDOWN) << 16 : 0, 0, {0, 0}};
    if (message == WM_KEYUP || message == WM_SYSKEYUP)
        msg.lParam |= LPARAM(0xC0000000);
    return msg;
}
} // namespace

TEST_F(KitFrameTest, TheMenuBarOpensFromTheKeyboard)
{
    // The popups stay closed; the frame sees which one would open.
    pFrame->bAllowPopup = FALSE;
    CKitMenuBar& bar = pFrame->menuBar;
    HWND hWnd = pFrame->m_hWnd;
    HMENU hMenu = bar.GetMenu();
    auto key = [&](UINT message, WPARAM wParam, BOOL bAlt = FALSE) {
        MSG msg = KeyMessage(hWnd, message, wParam, bAlt);
        return pFrame->PreTranslateMessage(&msg);
    };
    ASSERT_EQ(-1, bar.GetKeyboardItem());

    // Alt alone marks the first title; Left and Right move the mark round.
    EXPECT_FALSE(key(WM_SYSKEYDOWN, VK_MENU, TRUE));
    EXPECT_TRUE(key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(0, bar.GetKeyboardItem());
    EXPECT_TRUE(key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(1, bar.GetKeyboardItem());
    EXPECT_TRUE(key(WM_KEYDOWN, VK_LEFT));
    EXPECT_TRUE(key(WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(2, bar.GetKeyboardItem());
    // Down opens the marked title's popup, not the system menu.
    EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(1, pFrame->nPopups);
    EXPECT_EQ(::GetSubMenu(hMenu, 2), pFrame->hLastPopup);
    EXPECT_EQ(-1, bar.GetKeyboardItem());

    // F10 marks too; Escape ends the marking without a popup.
    EXPECT_TRUE(key(WM_SYSKEYDOWN, VK_F10));
    EXPECT_EQ(0, bar.GetKeyboardItem());
    EXPECT_TRUE(key(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(-1, bar.GetKeyboardItem());
    EXPECT_EQ(1, pFrame->nPopups);

    // While marked, a letter opens its popup; Alt again ends the marking.
    key(WM_SYSKEYDOWN, VK_MENU, TRUE);
    key(WM_SYSKEYUP, VK_MENU);
    EXPECT_TRUE(key(WM_CHAR, 'e'));
    EXPECT_EQ(2, pFrame->nPopups);
    EXPECT_EQ(::GetSubMenu(hMenu, 1), pFrame->hLastPopup);
    key(WM_SYSKEYDOWN, VK_MENU, TRUE);
    key(WM_SYSKEYUP, VK_MENU);
    EXPECT_EQ(0, bar.GetKeyboardItem());
    key(WM_SYSKEYDOWN, VK_MENU, TRUE);
    EXPECT_TRUE(key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(-1, bar.GetKeyboardItem());

    // Alt and a letter opens that popup at once; Alt with another key down
    // in between marks nothing; a letter of no title is left to the system.
    key(WM_SYSKEYDOWN, VK_MENU, TRUE);
    EXPECT_TRUE(key(WM_SYSCHAR, 'w', TRUE));
    EXPECT_FALSE(key(WM_SYSKEYUP, VK_MENU));
    EXPECT_EQ(3, pFrame->nPopups);
    EXPECT_EQ(::GetSubMenu(hMenu, 2), pFrame->hLastPopup);
    EXPECT_EQ(-1, bar.GetKeyboardItem());
    EXPECT_FALSE(key(WM_SYSCHAR, 'z', TRUE));
    EXPECT_FALSE(key(WM_SYSCHAR, ' ', TRUE));
    EXPECT_EQ(3, pFrame->nPopups);

    // A click ends the marking and goes on as a click.
    key(WM_SYSKEYDOWN, VK_F10);
    MSG click = {hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {0, 0}};
    EXPECT_FALSE(pFrame->PreTranslateMessage(&click));
    EXPECT_EQ(-1, bar.GetKeyboardItem());
    Pump();
}

TEST_F(KitFrameTest, ADocumentWindowDocksAndFloatsItsOwnPanes)
{
    auto* pChild = new CKitMDIChildWnd;
    ASSERT_TRUE(
        pChild->Create(nullptr, "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), pFrame));
    pChild->EnableDocking(CBRS_ALIGN_ANY);
    CKitSizingControlBar library, panZoom;
    ASSERT_TRUE(library.Create("Library", pChild, CSize(120, 120), TRUE, 501, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    ASSERT_TRUE(panZoom.Create("Pan", pChild, CSize(140, 110), TRUE, 502, WS_CHILD | WS_VISIBLE));
    library.EnableDocking(CBRS_ALIGN_ANY);
    pChild->DockControlBar(&library, AFX_IDW_DOCKBAR_LEFT);
    pChild->FloatControlBar(&panZoom, CPoint(220, 150));
    EXPECT_EQ(120, ClientRectIn(pChild, library.m_hWnd).Width());
    CKitMiniFrameWnd* pMini = pChild->GetDockSite().GetMiniFrame(&panZoom);
    ASSERT_NE(nullptr, pMini);
    // The small frame belongs to the main window, not to the child.
    EXPECT_EQ(pFrame->m_hWnd, ::GetWindow(pMini->m_hWnd, GW_OWNER));
    CRect client;
    panZoom.GetClientRect(&client);
    EXPECT_EQ(CSize(140, 110), client.Size());
    pChild->ShowControlBar(&library, FALSE, FALSE);
    EXPECT_FALSE(library.IsWindowVisible());

    // The main window takes its small frames off the screen for a moment to
    // bring them back on top. Meanwhile they count as shown; one the user
    // hides then stays hidden, one left alone comes back.
    auto takenOff = [&] {
        pFrame->PostMessage(WM_KIT_RAISEFLOATING);
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 3000 && !pMini->m_bRestacking;) {
            pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            Pump();
            ::Sleep(10);
        }
        return pMini->m_bRestacking && !pMini->IsWindowVisible();
    };
    auto settle = [] {
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 600;) {
            Pump();
            ::Sleep(10);
        }
    };
    ASSERT_TRUE(takenOff());
    EXPECT_TRUE(pMini->IsShown());
    settle();
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_FALSE(pMini->m_bRestacking);
    ASSERT_TRUE(takenOff());
    pChild->ShowControlBar(&panZoom, FALSE, FALSE);
    EXPECT_FALSE(pMini->IsShown());
    settle();
    EXPECT_FALSE(pMini->IsWindowVisible());
    pChild->DestroyWindow();
    Pump();
}

// A window manager that lets a small frame go while it is off the screen may
// tell the system of a place of its own (its corner of the screen): the small
// frame comes back where it stood.
TEST_F(KitFrameTest, ASmallFrameComesBackWhereItStood)
{
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(320, 260));
    CKitMiniFrameWnd* pMini = pFrame->GetDockSite().GetMiniFrame(&pFrame->bar2);
    ASSERT_NE(nullptr, pMini);
    CRect before;
    pMini->GetWindowRect(&before);
    pFrame->PostMessage(WM_KIT_RAISEFLOATING);
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 3000 && !pMini->m_bRestacking;) {
        pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        Pump();
        ::Sleep(10);
    }
    ASSERT_TRUE(pMini->m_bRestacking);
    ::SetWindowPos(pMini->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 3000 && pMini->m_bRestacking;) {
        Pump();
        ::Sleep(10);
    }
    ASSERT_TRUE(pMini->IsWindowVisible());
    CRect after;
    pMini->GetWindowRect(&after);
    EXPECT_EQ(before, after);
}

// The display puts a window shown again on top only when no shown window
// stands before it: while a combo box's drop-down list is open (the frame
// was just clicked to open it) the small frames stay where they are, and
// they come back on top once the list has gone.
TEST_F(KitFrameTest, SmallFramesComeBackOnTopOnlyOnceADropDownListWent)
{
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(320, 260));
    CKitMiniFrameWnd* pMini = pFrame->GetDockSite().GetMiniFrame(&pFrame->bar2);
    ASSERT_NE(nullptr, pMini);
    ASSERT_TRUE(pMini->IsWindowVisible());
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 60, 110, 200), pFrame, 4001));
    combo.AddString("100%");
    combo.AddString("200%");
    // Idle time of the frame for a while; whether the small frame was
    // taken off the display meanwhile.
    auto takenOffWithin = [&](DWORD dwMillis) {
        BOOL bTakenOff = FALSE;
        for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < dwMillis;) {
            pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            Pump();
            bTakenOff |= pMini->m_bRestacking && !pMini->IsWindowVisible();
            ::Sleep(10);
        }
        return bTakenOff;
    };

    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    pFrame->PostMessage(WM_KIT_RAISEFLOATING);
    EXPECT_FALSE(takenOffWithin(800));
    EXPECT_TRUE(pMini->IsWindowVisible());
    combo.ShowDropDown(FALSE);
    EXPECT_TRUE(takenOffWithin(1200));
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_FALSE(pMini->m_bRestacking);
    combo.DestroyWindow();
}

// An open popup menu stays on the display while the small frames are put
// back on top: taken off behind the menu's back it came back blank.
namespace {
CTestKitFrame* g_pRaisingFrame = nullptr;
int g_nMenuChecks = 0;
BOOL g_bMenuStayed = FALSE;

void CALLBACK RaiseWhileMenuOpen(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    HWND hMenu = ::FindWindowA("#32768", nullptr);
    if (hMenu == nullptr || !::IsWindowVisible(hMenu)) {
        if (++g_nMenuChecks > 100) {
            ::KillTimer(nullptr, nIDEvent);
            ::EndMenu();
        }
        return;
    }
    ::KillTimer(nullptr, nIDEvent);
    g_pRaisingFrame->RaiseOwnedWindows();
    g_bMenuStayed = ::IsWindowVisible(hMenu);
    ::EndMenu();
}
} // namespace

TEST_F(KitFrameTest, AnOpenPopupMenuStaysWhileSmallFramesComeBackOnTop)
{
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(320, 260));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x7001, "Item");
    g_pRaisingFrame = pFrame;
    g_nMenuChecks = 0;
    g_bMenuStayed = FALSE;
    ::SetTimer(nullptr, 0, 30, &RaiseWhileMenuOpen);
    ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 0, pFrame->m_hWnd, nullptr);
    EXPECT_TRUE(g_bMenuStayed);
    EXPECT_LE(g_nMenuChecks, 100);
    menu.DestroyMenu();
    Pump();
}

// In a menu where some commands have pictures, an item without one shows
// its whole text: the system gave its text the place after the pictures but
// measured the item as if it had none, and its last letters were cut off.
// The owner of the menu draws the pictures, in their own colours on a marked
// item too.
namespace {
HMENU g_hMeasuredMenu = nullptr;
CRect g_rcLongItem;
int g_nLookups = 0;

void CALLBACK ReadLongItem(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    HWND hMenu = ::FindWindowA("#32768", nullptr);
    if ((hMenu == nullptr || !::IsWindowVisible(hMenu)) && ++g_nLookups <= 100)
        return;
    ::KillTimer(nullptr, nIDEvent);
    ::GetMenuItemRect(nullptr, g_hMeasuredMenu, 1, &g_rcLongItem);
    ::EndMenu();
}

int MenuTextWidth(const char* pszText)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    CFont font;
    if (!font.CreateFontIndirect(&metrics.lfMenuFont))
        return -1;
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, font);
    RECT rect = {0, 0, 0, 0};
    ::DrawTextA(hDC, pszText, -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return rect.right - rect.left;
}
} // namespace

TEST_F(KitFrameTest, AMenuWithPicturesShowsTheWholeTextOfItemsWithout)
{
    ASSERT_TRUE(CKitMenuBar::AddMenuImages(IDR_KIT_TEST_TOOLBAR));
    const char kLong[] = "A longer item without a picture of its own";
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_KIT_TEST_GREEN, "&Green");
    menu.AppendMenu(MF_STRING, 0x7002, kLong);
    menu.AppendMenu(MF_SEPARATOR);
    CKitMenuImages::Apply(menu.m_hMenu);
    for (UINT nPos : {0u, 1u}) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_BITMAP;
        ASSERT_TRUE(menu.GetMenuItemInfo(nPos, &info, TRUE));
        EXPECT_EQ(HBMMENU_CALLBACK, info.hbmpItem) << nPos;
    }

    g_hMeasuredMenu = menu.m_hMenu;
    g_rcLongItem.SetRectEmpty();
    g_nLookups = 0;
    ::SetTimer(nullptr, 0, 30, &ReadLongItem);
    ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 0, pFrame->m_hWnd, nullptr);
    Pump();
    ASSERT_FALSE(g_rcLongItem.IsRectEmpty());
    // The check marks' column, the picture's place (16 wide), the text and
    // the column of a submenu's arrow at the right, as wide as the checks'.
    const int nText = MenuTextWidth(kLong);
    ASSERT_GT(nText, 0);
    const int nCheck = ::GetSystemMetrics(SM_CXMENUCHECK);
    EXPECT_GE(g_rcLongItem.Width(), nCheck + 16 + nText + 4 + nCheck) << nText << " " << nCheck;

    // A marked item: the picture's own green on the marking's colour.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    HDC hScreen = ::GetDC(nullptr);
    ASSERT_TRUE(bitmap.Attach(::CreateCompatibleBitmap(hScreen, 16, 15)));
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, bitmap);
    RECT rcAll = {0, 0, 16, 15};
    ::FillRect(dc.m_hDC, &rcAll, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = ID_KIT_TEST_GREEN;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ODS_SELECTED;
    draw.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    draw.hDC = dc.m_hDC;
    draw.rcItem = rcAll;
    EXPECT_EQ(TRUE, pFrame->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    EXPECT_EQ(RGB(0, 160, 0), ::GetPixel(dc.m_hDC, 7, 7));
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(dc.m_hDC, 0, 0));
    ::SelectObject(dc.m_hDC, hOld);
    menu.DestroyMenu();
    CKitMenuImages::CleanUp();
}

TEST_F(KitFrameTest, StatusBarShowsAProgressInAPane)
{
    CKitStatusBar& bar = pFrame->statusBar;
    bar.EnablePaneProgressBar(0, 100);
    bar.SetPaneProgress(0, 50);
    EXPECT_EQ(50, bar.GetPaneProgress(0));
    bar.EnablePaneProgressBar(0, -1);
    EXPECT_FALSE(bar.HasProgressBar(0));
    EXPECT_EQ(-1, bar.GetPaneProgress(0));
}

TEST_F(KitFrameTest, StateSurvivesInTheRegistryAndComesBackInANewFrame)
{
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->SetWindowPos(nullptr, 40, 30, 700, 500, SWP_NOZORDER);
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(320, 260));
    pFrame->DockControlBar(&pFrame->pane, AFX_IDW_DOCKBAR_RIGHT);
    pFrame->pane.SetSizes(CSize(180, 90), CSize(230, 170));
    pFrame->ShowControlBar(&pFrame->bar1, FALSE, FALSE);
    pApp->hooks.clear();
    Close();
    // The application's own steps run first and last.
    ASSERT_EQ(2u, pApp->hooks.size());
    EXPECT_EQ("presave", pApp->hooks.front());
    EXPECT_EQ("savecustom", pApp->hooks.back());

    pApp->hooks.clear();
    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ((std::vector<std::string>{"preload", "loadcustom"}), pApp->hooks);
    CKitDockSite& site = pFrame->GetDockSite();
    EXPECT_FALSE(pFrame->bar1.IsWindowVisible());
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), site.GetBarSide(&pFrame->bar2));
    CRect mini;
    site.GetMiniFrame(&pFrame->bar2)->GetWindowRect(&mini);
    EXPECT_EQ(CPoint(320, 260), mini.TopLeft());
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT), site.GetBarSide(&pFrame->pane));
    EXPECT_EQ(CSize(180, 90), pFrame->pane.GetDockedSize());
    EXPECT_EQ(CSize(230, 170), pFrame->pane.GetFloatingSize());
    EXPECT_EQ(180, ClientRectIn(pFrame, pFrame->pane.m_hWnd).Width());
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(pFrame->m_hWnd, &wp);
    EXPECT_EQ(CRect(40, 30, 740, 530), CRect(wp.rcNormalPosition));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWNORMAL), pApp->GetLoadedShowCmd());
}

TEST_F(KitFrameTest, HostileRegistryValuesAreIgnored)
{
    // A good save first, so that the keys exist.
    Close();
    std::string bars = std::string("Software\\") + kMaker + "\\" + kAppName + "\\" + kBase + "\\Bars";
    std::string frame = std::string("Software\\") + kMaker + "\\" + kAppName + "\\" + kBase + "\\Frame";
    CKitRegistry key;
    ASSERT_TRUE(key.Open(bars.c_str(), TRUE));
    char szName[32];
    // Bar one: the wrong type. Bar two: the wrong size. The pane: a side it
    // may not have, then rows and sizes out of range.
    std::snprintf(szName, sizeof(szName), "Bar-%u", IDR_KIT_TEST_TOOLBAR);
    key.WriteDWORD(szName, 0);
    std::snprintf(szName, sizeof(szName), "Bar-%u", IDR_KIT_TEST_TOOLBAR2);
    BYTE big[4096] = {};
    key.WriteBinary(szName, big, sizeof(big));
    std::snprintf(szName, sizeof(szName), "Bar-%u", ID_KIT_TEST_PANE);
    DWORD rec[12] = {1, 1, 0xDEAD, 0, 0, 0, 0, 1, 200, 200, 200, 200};
    key.WriteBinary(szName, rec, sizeof(rec));
    key.Close();
    ASSERT_TRUE(key.Open(frame.c_str(), TRUE));
    LONG placement[7] = {1, 0, SW_SHOWNORMAL, -2000000000, -2000000000, 2000000000, 2000000000};
    key.WriteBinary("Placement", placement, sizeof(placement));
    key.Close();

    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    CKitDockSite& site = pFrame->GetDockSite();
    // Everything stays where the frame put it.
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), site.GetBarSide(&pFrame->bar1));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), site.GetBarSide(&pFrame->bar2));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT), site.GetBarSide(&pFrame->pane));
    EXPECT_TRUE(pFrame->bar1.IsWindowVisible());
    EXPECT_EQ(0u, pApp->GetLoadedShowCmd());

    // Out-of-range rows, positions and sizes, and a floating point far off
    // the screen.
    Close();
    ASSERT_TRUE(key.Open(bars.c_str(), TRUE));
    DWORD badRow[12] = {1, 1, AFX_IDW_DOCKBAR_RIGHT, 100000, 0, 0, 0, 1, 200, 200, 200, 200};
    key.WriteBinary(szName, badRow, sizeof(badRow));
    DWORD badSize[12] = {1, 1, AFX_IDW_DOCKBAR_RIGHT, 0, 0, 0, 0, 1, 0, 0x7FFFFFFF, 200, 200};
    std::snprintf(szName, sizeof(szName), "Bar-%u", ID_KIT_TEST_PANE);
    key.WriteBinary(szName, badSize, sizeof(badSize));
    LONG offScreen[12] = {1, 1, AFX_IDW_DOCKBAR_FLOAT, 0, 0, 100000, -100000, 1, 0, 0, 0, 0};
    std::snprintf(szName, sizeof(szName), "Bar-%u", IDR_KIT_TEST_TOOLBAR2);
    key.WriteBinary(szName, offScreen, sizeof(offScreen));
    key.Close();
    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), pFrame->GetDockSite().GetBarSide(&pFrame->bar2));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT), pFrame->GetDockSite().GetBarSide(&pFrame->pane));
    EXPECT_EQ(150, pFrame->pane.GetDockedSize().cx);
}

TEST_F(KitFrameTest, TheLookSwitchesBetweenClassicAndXPAndIsShot)
{
    pFrame->SetWindowPos(nullptr, 0, 0, 640, 420, SWP_NOZORDER);
    pFrame->FloatControlBar(&pFrame->bar2, CPoint(420, 60));
    pFrame->nRedCheck = 1;
    IdleUpdate();
    pFrame->statusBar.SetPaneText(0, "Ready");
    EXPECT_FALSE(CKitVisualManager::GetInstance()->IsXPLook());
    SaveScreenshot(pFrame, "toolbarkit_frame_classic.bmp");

    COLORREF clrClassic = CKitVisualManager::GetInstance()->GetBarBackgroundColor();
    CKitVisualManager::SetLookXP(TRUE);
    EXPECT_TRUE(CKitVisualManager::GetInstance()->IsXPLook());
    EXPECT_NE(clrClassic, CKitVisualManager::GetInstance()->GetBarBackgroundColor());
    SaveScreenshot(pFrame, "toolbarkit_frame_xp.bmp");

    // The bar's background shows the XP colour.
    CRect bar;
    pFrame->bar1.GetWindowRect(&bar);
    HDC hScreen = ::GetDC(nullptr);
    COLORREF clr = ::GetPixel(hScreen, bar.right - 2, bar.top + 1);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(CKitVisualManager::GetInstance()->GetBarBackgroundColor(), clr);

    CKitVisualManager::SetLookXP(FALSE);
    EXPECT_FALSE(CKitVisualManager::GetInstance()->IsXPLook());
}

} // namespace

namespace {
struct SMenuItem {
    UINT nID; // 0 separator, -1 submenu
    std::string strText;
};
std::vector<SMenuItem> MenuItems(HMENU hMenu)
{
    std::vector<SMenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        char sz[128] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
        const UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        UINT nID = ::GetSubMenu(hMenu, i) != nullptr ? static_cast<UINT>(-1)
                   : (nState & MF_SEPARATOR)       ? 0
                                                   : ::GetMenuItemID(hMenu, i);
        items.push_back({nID, sz});
    }
    return items;
}
bool operator==(const SMenuItem& a, const SMenuItem& b) { return a.nID == b.nID && a.strText == b.strText; }
void PrintTo(const SMenuItem& item, std::ostream* os) { *os << item.nID << ":" << item.strText; }

CPoint ItemCentre(CKitToolBar& bar, int nIndex)
{
    CRect rect;
    bar.GetItemRect(nIndex, &rect);
    bar.ClientToScreen(&rect);
    return rect.CenterPoint();
}

// A press on an item of the column, a move and a release at the screen point.
void DragItem(CKitPopupMenuBar& bar, int nIndex, CPoint ptTo)
{
    HWND hCtrl = bar.GetToolBarCtrl();
    CRect rect;
    ::SendMessageA(hCtrl, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect));
    const CPoint ptFrom = rect.CenterPoint();
    ::SendMessageA(hCtrl, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptFrom.x, ptFrom.y));
    POINT pt = ptTo;
    ::ScreenToClient(hCtrl, &pt);
    ::SendMessageA(hCtrl, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(hCtrl, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}
} // namespace

TEST_F(KitFrameTest, AnEditedPopupGoesBackIntoItsMenuWithItsSubmenusAndKeys)
{
    HMENU hMenu = ::CreatePopupMenu();
    HMENU hMore = ::CreatePopupMenu();
    HMENU hGone = ::CreatePopupMenu();
    ::AppendMenuA(hMore, MF_STRING, ID_KIT_TEST_BLUE, "&Blue");
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_COPY, "&Copy\tCtrl+C");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hMore), "&More");
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hGone), "&Gone");
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_RED, "&Red");
    // The menus' picture of Red, which the column shows too.
    ASSERT_TRUE(CKitMenuBar::AddMenuImages(IDR_KIT_TEST_TOOLBAR));
    HBITMAP hCopyImage = CKitMenuImages::GetImage(ID_KIT_TEST_RED);
    ASSERT_NE(nullptr, hCopyImage);
    BITMAP bm = {};
    ::GetObjectA(hCopyImage, sizeof(bm), &bm);
    std::vector<BYTE> imageBefore(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
    ::GetBitmapBits(hCopyImage, static_cast<LONG>(imageBefore.size()), imageBefore.data());
    CKitToolBar::SetCustomizeMode(TRUE);
    auto* pWnd = new CKitPopupMenuWnd;
    ASSERT_TRUE(pWnd->Create(pFrame, "Edit", CPoint(300, 300), hMenu, TRUE, TRUE));
    CKitPopupMenuBar& bar = *pWnd->GetMenuBar();
    ASSERT_EQ(5, bar.GetCount());
    // The column shows the texts without their keys.
    EXPECT_STREQ("&Copy", bar.GetButtonText(0));
    EXPECT_GE(bar.GetButtonImage(4), 0);
    // The shared picture is left as it was (a masked add would blacken it).
    std::vector<BYTE> imageAfter(imageBefore.size());
    ::GetBitmapBits(hCopyImage, static_cast<LONG>(imageAfter.size()), imageAfter.data());
    EXPECT_TRUE(imageBefore == imageAfter);

    // A command dropped before the submenu; the other submenu dragged off
    // to nowhere goes; the first item dragged below the last one moves.
    EXPECT_TRUE(bar.OnDropCommand(ID_KIT_TEST_GREEN, ItemCentre(bar, 2) - CSize(0, 3)));
    DragItem(bar, 4, CPoint(5, 5));
    EXPECT_EQ(5, bar.GetCount());
    CRect rectLast;
    bar.GetItemRect(bar.GetCount() - 1, &rectLast);
    bar.ClientToScreen(&rectLast);
    DragItem(bar, 0, CPoint(rectLast.CenterPoint().x, rectLast.bottom - 1));
    SaveScreenshot(pWnd, "kit_popup_menu.bmp");
    pWnd->DestroyWindow();
    Pump();
    CKitToolBar::SetCustomizeMode(FALSE);

    const std::vector<SMenuItem> expected = {{0, ""},
                                             {ID_KIT_TEST_GREEN, "Green"},
                                             {static_cast<UINT>(-1), "&More"},
                                             {ID_KIT_TEST_RED, "&Red"},
                                             {ID_KIT_TEST_COPY, "&Copy\tCtrl+C"}};
    EXPECT_EQ(expected, MenuItems(hMenu));
    // The submenu kept is the same menu with its item; the one dropped is
    // destroyed.
    EXPECT_EQ(hMore, ::GetSubMenu(hMenu, 2));
    EXPECT_EQ(1, ::GetMenuItemCount(hMore));
    EXPECT_FALSE(::IsMenu(hGone));
    ::DestroyMenu(hMenu);
    CKitMenuImages::CleanUp();
}

// Large icons leave a menu opened for editing as the menu is: its rows and
// separators keep their size, whether it opens after the switch or was open.
TEST_F(KitFrameTest, AMenuOpenedForEditingKeepsItsSizeWithLargeIcons)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_COPY, "&Copy");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_RED, "&Red");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_GREEN, "&Green");
    ASSERT_TRUE(CKitMenuBar::AddMenuImages(IDR_KIT_TEST_TOOLBAR));
    CKitToolBar::SetCustomizeMode(TRUE);
    const auto open = [&] {
        auto* pWnd = new CKitPopupMenuWnd;
        return pWnd->Create(pFrame, "Edit", CPoint(300, 300), hMenu, TRUE, TRUE) ? pWnd : nullptr;
    };
    const auto size = [](CKitPopupMenuWnd* pWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc.Size();
    };
    CKitPopupMenuWnd* pSmall = open();
    ASSERT_NE(nullptr, pSmall);
    const CSize small = size(pSmall);
    const CSize column = pSmall->GetMenuBar()->CalcFullSize(FALSE);
    CKitToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(column, pSmall->GetMenuBar()->CalcFullSize(FALSE));
    pSmall->DestroyWindow();
    Pump();
    CKitPopupMenuWnd* pLarge = open();
    ASSERT_NE(nullptr, pLarge);
    EXPECT_EQ(small, size(pLarge));
    SaveScreenshot(pLarge, "kit_popup_menu_large_icons.bmp");
    pLarge->DestroyWindow();
    Pump();
    CKitToolBar::SetLargeIcons(FALSE);
    CKitToolBar::SetCustomizeMode(FALSE);
    ::DestroyMenu(hMenu);
    CKitMenuImages::CleanUp();
}

// A column draws its separators as lines across, much thinner than a row,
// as a menu does; a row keeps its upright ticks between buttons.
TEST_F(KitFrameTest, AColumnsSeparatorsAreThinLinesAcross)
{
    const auto separator = [](CKitToolBar& bar, int nIndex) {
        CRect rect;
        ::SendMessageA(bar.GetToolBarCtrl(), TB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(&rect));
        return rect;
    };
    const auto expectLineAcross = [](const CRect& sep, const CRect& button) {
        SCOPED_TRACE(testing::Message() << "separator " << sep.Width() << "x" << sep.Height() << ", button "
                                        << button.Width() << "x" << button.Height());
        EXPECT_LT(sep.Height(), button.Height() / 2);
    };

    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_COPY, "&Copy");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, ID_KIT_TEST_RED, "&Red");
    CKitToolBar::SetCustomizeMode(TRUE);
    auto* pWnd = new CKitPopupMenuWnd;
    ASSERT_TRUE(pWnd->Create(pFrame, "Edit", CPoint(300, 300), hMenu, TRUE, TRUE));
    CKitPopupMenuBar& column = *pWnd->GetMenuBar();
    {
        SCOPED_TRACE("menu column");
        expectLineAcross(separator(column, 1), separator(column, 0));
        EXPECT_EQ(separator(column, 0).Width(), separator(column, 1).Width());
    }
    SaveScreenshot(pWnd, "kit_popup_menu_separator.bmp");
    pWnd->DestroyWindow();
    Pump();
    CKitToolBar::SetCustomizeMode(FALSE);
    ::DestroyMenu(hMenu);

    static const UINT ids[] = {ID_KIT_TEST_COPY, ID_SEPARATOR, ID_KIT_TEST_RED};
    CKitToolBar& bar = pFrame->bar2;
    ASSERT_TRUE(bar.SetButtons(ids, 3));
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    pFrame->RecalcLayout();
    expectLineAcross(separator(bar, 1), separator(bar, 0));
    EXPECT_GE(separator(bar, 1).Width(), separator(bar, 0).Width() / 2);
    SaveScreenshot(pFrame, "kit_column_separator.bmp");
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    pFrame->RecalcLayout();
    const CRect tick = separator(bar, 1), button = separator(bar, 0);
    EXPECT_EQ(button.Height(), tick.Height());
    EXPECT_LT(tick.Width(), button.Width());
}

TEST_F(KitFrameTest, WhileCustomisingTheMenuBarOpensItsPopupsForEditing)
{
    CKitMenuBar& bar = pFrame->menuBar;
    HMENU hEdit = ::GetSubMenu(bar.GetMenu(), 1);
    CKitToolBar::SetCustomizeMode(TRUE);
    // A drag that passes over a title opens it; a drop on the title puts the
    // command at the end of its popup.
    EXPECT_TRUE(bar.OnDragOver(ItemCentre(bar, 1)));
    ASSERT_NE(nullptr, bar.GetDropDown());
    EXPECT_EQ(1, bar.GetDropDownItem());
    EXPECT_EQ(0, pFrame->nPopups);
    EXPECT_TRUE(bar.OnDropCommand(ID_KIT_TEST_CROSS, ItemCentre(bar, 1)));
    EXPECT_EQ(3, bar.GetDropDown()->GetMenuBar()->GetCount());
    // A click on another title opens that one and the first goes back into
    // its menu.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(bar.GetItemID(0), BN_CLICKED),
                    reinterpret_cast<LPARAM>(bar.GetToolBarCtrl()));
    Pump();
    EXPECT_EQ(0, bar.GetDropDownItem());
    EXPECT_EQ(3, ::GetMenuItemCount(hEdit));
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_CROSS), ::GetMenuItemID(hEdit, 2));
    CKitToolBar::SetCustomizeMode(FALSE);
    bar.CloseDropDown();
    EXPECT_EQ(nullptr, bar.GetDropDown());
    // Outside customisation nothing is dropped on the titles.
    EXPECT_FALSE(bar.OnDropCommand(ID_KIT_TEST_CROSS, ItemCentre(bar, 1)));
    EXPECT_EQ(0, pFrame->nPopups);
}

// Whether the MDI client lists a document window in the popup.
bool ListsDocumentWindow(HMENU hPopup)
{
    for (int i = 0; i < ::GetMenuItemCount(hPopup); ++i) {
        if (::GetMenuItemID(hPopup, i) >= AFX_IDM_FIRST_MDICHILD && ::GetMenuItemID(hPopup, i) != 0xFFFFFFFF)
            return true;
    }
    return false;
}

TEST_F(KitFrameTest, EditedFrameMenusAndTheirLookComeBackAfterARestart)
{
    CKitMenuBar::SetMenuAnimation(CKitMenuBar::AnimationFade);
    CKitMenuBar::SetMenuShadows(FALSE);
    CKitToolBar::SetCustomizeMode(TRUE);
    ASSERT_TRUE(pFrame->menuBar.OnDropCommand(ID_KIT_TEST_CROSS, ItemCentre(pFrame->menuBar, 0)));
    pFrame->menuBar.CloseDropDown();
    CKitToolBar::SetCustomizeMode(FALSE);
    Close();
    CKitMenuBar::SetMenuAnimation(CKitMenuBar::AnimationNone);
    CKitMenuBar::SetMenuShadows(TRUE);

    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    HMENU hPaint = ::GetSubMenu(pFrame->menuBar.GetMenu(), 0);
    ASSERT_EQ(3, ::GetMenuItemCount(hPaint));
    EXPECT_EQ(static_cast<UINT>(ID_KIT_TEST_CROSS), ::GetMenuItemID(hPaint, 2));
    EXPECT_EQ(3, pFrame->menuBar.GetCount());
    EXPECT_EQ(CKitMenuBar::AnimationFade, CKitMenuBar::GetMenuAnimation());
    EXPECT_FALSE(CKitMenuBar::GetMenuShadows());
    CKitMenuBar::SetMenuShadows(TRUE);
    CKitMenuBar::SetMenuAnimation(CKitMenuBar::AnimationNone);

    // Loaded again while a document window is open (a workspace switch),
    // the Window submenu stays the one the MDI client lists the window in.
    auto* pChild = new CKitMDIChildWnd;
    ASSERT_TRUE(pChild->Create(nullptr, "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                               pFrame));
    Pump();
    HMENU hWindow = ::GetSubMenu(pFrame->menuBar.GetMenu(), 2);
    ASSERT_TRUE(ListsDocumentWindow(hWindow));
    ASSERT_TRUE(pApp->LoadState(pFrame));
    EXPECT_EQ(hWindow, ::GetSubMenu(pFrame->menuBar.GetMenu(), 2));
    EXPECT_TRUE(ListsDocumentWindow(hWindow));
    EXPECT_EQ(3, ::GetMenuItemCount(::GetSubMenu(pFrame->menuBar.GetMenu(), 0)));
    pChild->DestroyWindow();
    Pump();
}

TEST_F(KitFrameTest, AHostileStoredFrameMenuLeavesTheResourcesMenu)
{
    Close();
    const std::string menus = std::string("Software\\") + kMaker + "\\" + kAppName + "\\" + kBase + "\\Menus";
    char szName[32];
    std::snprintf(szName, sizeof(szName), "Frame%u", IDR_KIT_TEST_MENU);
    // Records: 2 a separator, 3 a popup.
    const std::vector<BYTE> tooLarge(70000, 2);
    const std::vector<std::vector<BYTE>> values = {
        {2, 9},         // no such record
        {3, 'P', 0, 2}, // popup without its end
        tooLarge,       // more than a menu holds
    };
    for (size_t i = 0; i <= values.size(); ++i) {
        CKitRegistry key;
        ASSERT_TRUE(key.Open(menus.c_str(), TRUE));
        if (i < values.size())
            key.WriteBinary(szName, values[i].data(), static_cast<DWORD>(values[i].size()));
        else
            key.WriteDWORD(szName, 1); // the wrong type
        key.Close();
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
        HMENU hMenu = pFrame->menuBar.GetMenu();
        EXPECT_EQ(3, ::GetMenuItemCount(hMenu)) << i;
        EXPECT_EQ(2, ::GetMenuItemCount(::GetSubMenu(hMenu, 0))) << i;
        Close();
    }
}

TEST_F(KitFrameTest, OpeningARecentFileEditsNoMenu)
{
    // The first recent file's item shows the file's name; the menu is kept
    // without it, and a stored menu takes the text the item has.
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0xE110, "Recent File");
    const std::vector<BYTE> fresh = CKitMenuStore::Encode(hMenu);
    ::ModifyMenuA(hMenu, 0xE110, MF_BYCOMMAND | MF_STRING, 0xE110, "&1 C:\\drawing.ldg");
    ::AppendMenuA(hMenu, MF_STRING, 0xE111, "&2 C:\\other.ldg");
    EXPECT_EQ(fresh, CKitMenuStore::Encode(hMenu));
    ::ModifyMenuA(hMenu, 0xE110, MF_BYCOMMAND | MF_STRING, 0xE110, "Recent File");
    ASSERT_TRUE(CKitMenuStore::Decode(fresh.data(), fresh.size(), hMenu));
    char sz[64] = "";
    ::GetMenuStringA(hMenu, 0xE110, sz, sizeof(sz), MF_BYCOMMAND);
    EXPECT_STREQ("Recent File", sz);
    ::DestroyMenu(hMenu);
}

// The MDI client lists the document windows at the end of the Window menu
// after a separator of its own; the menu is kept without both, so that a
// restart does not add a line to the menu each time.
TEST_F(KitFrameTest, TheWindowListAndItsSeparatorAreNotKept)
{
    HMENU hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, 0xE130, "&Cascade");
    ::AppendMenuA(hWindow, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hWindow, MF_STRING, 0xE131, "&Close");
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 0xE132, "&Tile");
    ::AppendMenuA(hWindow, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hWindow, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&Arrange");
    const std::vector<BYTE> fresh = CKitMenuStore::Encode(hWindow);
    ::AppendMenuA(hWindow, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hWindow, MF_STRING, 0xFF00, "&1 Diagram1");
    ::AppendMenuA(hWindow, MF_STRING, 0xFF01, "&2 Diagram2");
    EXPECT_EQ(fresh, CKitMenuStore::Encode(hWindow));
    ::DestroyMenu(hWindow);
}

TEST_F(KitFrameTest, AStoredMenuThatDoesNotParseWholeChangesNothing)
{
    HMENU hSource = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_KIT_TEST_MENU));
    const std::vector<BYTE> good = CKitMenuStore::Encode(hSource);
    ::DestroyMenu(hSource);
    ASSERT_GT(good.size(), 20u);
    HMENU hTarget = ::CreateMenu();
    ::AppendMenuA(hTarget, MF_STRING, ID_KIT_TEST_RED, "Keep");
    // Every cut: either a whole list of items or nothing changes.
    for (size_t n = 1; n < good.size(); ++n) {
        if (!CKitMenuStore::Decode(good.data(), n, hTarget)) {
            ASSERT_EQ(1, ::GetMenuItemCount(hTarget)) << n;
            continue;
        }
        ::DeleteMenu(hTarget, 0, MF_BYPOSITION);
        while (::GetMenuItemCount(hTarget) > 0)
            ::DeleteMenu(hTarget, 0, MF_BYPOSITION);
        ::AppendMenuA(hTarget, MF_STRING, ID_KIT_TEST_RED, "Keep");
    }
    std::vector<BYTE> nested;
    for (int i = 0; i < 12; ++i) {
        nested.push_back(3);
        nested.push_back('a');
        nested.push_back(0);
    }
    nested.insert(nested.end(), 12, 0);
    const std::string longText(300, 'x');
    std::vector<BYTE> longItem = {1, 1, 0, 0, 0};
    longItem.insert(longItem.end(), longText.begin(), longText.end());
    longItem.push_back(0);
    const std::vector<std::vector<BYTE>> hostile = {
        {9},                                 // no such record
        {1, 0, 0, 1, 0, 'a', 0},             // command beyond 0xFFFF
        {1, 0, 0, 0, 0, 'a', 0},             // command 0
        {1, 1, 0, 0, 0, 'a'},                // text without its end
        {3, 'P', 0, 2},                      // popup without its end
        nested,                              // too deep
        longItem,                            // text too long
    };
    for (const auto& bytes : hostile) {
        EXPECT_FALSE(CKitMenuStore::Decode(bytes.data(), bytes.size(), hTarget));
        EXPECT_EQ(1, ::GetMenuItemCount(hTarget));
    }
    // The whole value comes back item for item.
    ASSERT_TRUE(CKitMenuStore::Decode(good.data(), good.size(), hTarget));
    EXPECT_EQ(good, CKitMenuStore::Encode(hTarget));
    EXPECT_EQ(3, ::GetMenuItemCount(hTarget));
    ::DestroyMenu(hTarget);
}

TEST_F(KitFrameTest, LargeIconsDoubleEveryBarsPicturesAndOutliveARebuild)
{
    auto iconSize = [](CKitToolBar& bar) {
        auto hList = reinterpret_cast<HIMAGELIST>(::SendMessageA(bar.GetToolBarCtrl(), TB_GETIMAGELIST, 0, 0));
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hList, &cx, &cy);
        return CSize(cx, cy);
    };
    const CSize small = iconSize(pFrame->bar1);
    const int nSmallHeight = pFrame->bar1.CalcFullSize(TRUE).cy;
    CKitToolBar::SetLargeIcons(TRUE);
    EXPECT_EQ(CSize(small.cx * 2, small.cy * 2), iconSize(pFrame->bar1));
    EXPECT_EQ(CSize(small.cx * 2, small.cy * 2), iconSize(pFrame->bar2));
    EXPECT_GE(pFrame->bar1.CalcFullSize(TRUE).cy, nSmallHeight + small.cy);
    // Buttons laid out anew keep the large pictures.
    ASSERT_TRUE(pFrame->bar1.InsertButton(ID_KIT_TEST_COPY, 0));
    EXPECT_EQ(CSize(small.cx * 2, small.cy * 2), iconSize(pFrame->bar1));
    SaveScreenshot(pFrame, "kit_large_icons.bmp");
    CKitToolBar::SetLargeIcons(FALSE);
    EXPECT_EQ(small, iconSize(pFrame->bar1));
    EXPECT_EQ(nSmallHeight, pFrame->bar1.CalcFullSize(TRUE).cy);
}

TEST_F(KitFrameTest, ScreenTipSettingsComeBackAfterARestart)
{
    // Each combination the Options page can leave (shortcut keys keep their
    // value while screen tips are off).
    const BOOL cases[][2] = {{FALSE, TRUE}, {TRUE, FALSE}, {FALSE, FALSE}, {TRUE, TRUE}};
    for (const auto& c : cases) {
        CKitToolBar::SetShowToolTips(c[0]);
        CKitToolBar::SetShowShortcutKeys(c[1]);
        Close();
        CKitToolBar::SetShowToolTips(!c[0]);
        CKitToolBar::SetShowShortcutKeys(!c[1]);
        pFrame = NewFrame();
        ASSERT_NE(nullptr, pFrame);
        EXPECT_EQ(c[0], CKitToolBar::GetShowToolTips());
        EXPECT_EQ(c[1], CKitToolBar::GetShowShortcutKeys());
    }
}

TEST_F(KitFrameTest, LargeIconsComeBackAfterARestart)
{
    auto iconWidth = [](CKitToolBar& bar) {
        auto hList = reinterpret_cast<HIMAGELIST>(::SendMessageA(bar.GetToolBarCtrl(), TB_GETIMAGELIST, 0, 0));
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hList, &cx, &cy);
        return cx;
    };
    const int nSmall = iconWidth(pFrame->bar1);
    const int nSmallHeight = pFrame->bar1.CalcFullSize(TRUE).cy;
    CKitToolBar::SetLargeIcons(TRUE);
    Close();
    // A new program starts with small icons until the workspace is read.
    CKitToolBar::SetLargeIcons(FALSE);
    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_TRUE(CKitToolBar::IsLargeIcons());
    EXPECT_EQ(nSmall * 2, iconWidth(pFrame->bar1));
    EXPECT_GT(ClientRectIn(pFrame, pFrame->bar1.m_hWnd).Height(), nSmallHeight);
    SaveScreenshot(pFrame, "kit_large_icons_restart.bmp");
    // Switched off, they stay off.
    CKitToolBar::SetLargeIcons(FALSE);
    Close();
    CKitToolBar::SetLargeIcons(TRUE);
    pFrame = NewFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_FALSE(CKitToolBar::IsLargeIcons());
    EXPECT_EQ(nSmall, iconWidth(pFrame->bar1));
}

namespace {
// Whether the tip window shows, looked at while a menu is open.
struct STipWatch {
    HWND hTip = nullptr;
    std::vector<BOOL> seen;
} g_tipWatch;

void CALLBACK WatchTipThenCloseMenu(HWND, UINT, UINT_PTR nID, DWORD)
{
    g_tipWatch.seen.push_back(::IsWindowVisible(g_tipWatch.hTip));
    // Three times the time a tip waits before it shows.
    if (g_tipWatch.seen.size() >= 15) {
        ::KillTimer(nullptr, nID);
        ::EndMenu();
    }
}
} // namespace

// The mouse comes to a menu button and clicks its arrow before the button's
// tip has come up: the menu drops below the button, where the tip would show,
// and the tip stays away as long as the menu is open. Afterwards the button
// has its tip again.
TEST_F(KitFrameTest, AButtonsTipStaysAwayWhileItsMenuIsOpen)
{
    CKitToolBar& bar = pFrame->bar1;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_KIT_TEST_MENU));
    CKitMenuButton button(ID_KIT_TEST_RED, -1, ::GetSubMenu(menu.m_hMenu, 0));
    ASSERT_TRUE(bar.ReplaceButton(ID_KIT_TEST_RED, button));
    pFrame->RecalcLayout();
    Pump();
    const HWND hCtrl = bar.GetToolBarCtrl();
    g_tipWatch = STipWatch();
    g_tipWatch.hTip = reinterpret_cast<HWND>(::SendMessageA(hCtrl, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(nullptr, g_tipWatch.hTip);
    RECT rc;
    ::SendMessageA(hCtrl, TB_GETITEMRECT, static_cast<WPARAM>(bar.CommandToIndex(ID_KIT_TEST_RED)),
                   reinterpret_cast<LPARAM>(&rc));
    const POINT ptArrow = {rc.right - 4, (rc.top + rc.bottom) / 2};
    auto mouseTo = [&]() {
        POINT ptScreen = ptArrow;
        ::ClientToScreen(hCtrl, &ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        ::SendMessageA(hCtrl, WM_MOUSEMOVE, 0, MAKELPARAM(ptArrow.x, ptArrow.y));
    };
    mouseTo();
    ASSERT_FALSE(::IsWindowVisible(g_tipWatch.hTip));
    ::SetTimer(nullptr, 0, 100, &WatchTipThenCloseMenu);
    ::SendMessageA(hCtrl, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptArrow.x, ptArrow.y));
    ::SendMessageA(hCtrl, WM_LBUTTONUP, 0, MAKELPARAM(ptArrow.x, ptArrow.y));
    ASSERT_EQ(15u, g_tipWatch.seen.size());
    EXPECT_EQ(std::vector<BOOL>(15, FALSE), g_tipWatch.seen);

    ::SendMessageA(hCtrl, WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    mouseTo();
    const DWORD dwStart = ::GetTickCount();
    while (!::IsWindowVisible(g_tipWatch.hTip) && ::GetTickCount() - dwStart < 5000) {
        Pump();
        ::Sleep(10);
    }
    EXPECT_TRUE(::IsWindowVisible(g_tipWatch.hTip));
    ::SendMessageA(g_tipWatch.hTip, TTM_POP, 0, 0);
}

// The status bar: indicator panes from the string table, pane texts, styles
// and widths as the control shows them, and panes brought up to date from the
// frame's update handlers at idle time.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "framework/AfxMessages.h"
#include "framework/StatusBar.h"
#include "resources/resource.h"

using namespace frametest;

namespace {

struct StatusFixture : ::testing::Test {
    CTestFrame* pFrame = nullptr;
    CStatusBar status;

    void SetUp() override
    {
        pFrame = MakeFrameWithView(nullptr, 400, 300);
        ASSERT_NE(nullptr, pFrame);
        ASSERT_TRUE(status.Create(pFrame));
        const UINT indicators[] = {ID_SEPARATOR, AFX_IDS_APP_TITLE, AFX_IDS_IDLEMESSAGE};
        ASSERT_TRUE(status.SetIndicators(indicators, 3));
        pFrame->RecalcLayout();
    }
    void TearDown() override
    {
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
    }

    // What the control itself shows in the pane, and its drawing flags.
    CString Shown(int nIndex, UINT* pnFlags = nullptr)
    {
        char sz[256] = {};
        LRESULT r = status.SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(sz));
        if (pnFlags != nullptr)
            *pnFlags = HIWORD(r);
        return CString(sz);
    }
    int Width(int nIndex)
    {
        RECT r;
        status.GetItemRect(nIndex, &r);
        return r.right - r.left;
    }
};

} // namespace

TEST_F(StatusFixture, IndicatorsComeFromTheStringTable)
{
    EXPECT_EQ(3, status.GetCount());
    EXPECT_STREQ("", status.GetPaneText(0));
    EXPECT_STREQ("Lorvane", status.GetPaneText(1));
    EXPECT_STREQ("Lorvane", Shown(1));
    EXPECT_STREQ("Ready", Shown(2));
    EXPECT_EQ(2, status.CommandToIndex(AFX_IDS_IDLEMESSAGE));
    EXPECT_EQ(-1, status.CommandToIndex(ID_EDIT_COPY));
    EXPECT_EQ(static_cast<UINT>(AFX_IDS_APP_TITLE), status.GetItemID(1));
    EXPECT_EQ(0u, status.GetItemID(7));

    UINT nID, nStyle;
    int cx;
    status.GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_EQ(static_cast<UINT>(ID_SEPARATOR), nID);
    EXPECT_TRUE(nStyle & SBPS_STRETCH);
    status.GetPaneInfo(1, nID, nStyle, cx);
    EXPECT_GT(cx, 10) << "as wide as its text";

    // The stretching pane takes what the others leave of the bar's width.
    RECT rcClient;
    status.GetClientRect(&rcClient);
    RECT r0, r1, r2;
    status.GetItemRect(0, &r0);
    status.GetItemRect(1, &r1);
    status.GetItemRect(2, &r2);
    EXPECT_LE(r0.right, r1.left);
    EXPECT_LE(r1.right, r2.left);
    EXPECT_GT(Width(1), cx);
    EXPECT_GE(r2.right, rcClient.right - 24);
    EXPECT_GT(Width(0), rcClient.right / 2);
    RECT rOut;
    status.GetItemRect(3, &rOut);
    EXPECT_TRUE(::IsRectEmpty(&rOut));

    // A wider pane takes its room from the stretching one.
    int cx0 = Width(0), cx1 = Width(1);
    status.SetPaneInfo(1, AFX_IDS_APP_TITLE, SBPS_NORMAL, cx + 40);
    EXPECT_EQ(cx1 + 40, Width(1));
    EXPECT_EQ(cx0 - 40, Width(0));
}

TEST(StatusBar, RefusesBadIndicatorLists)
{
    CTestFrame* pFrame = MakeFrameWithView(nullptr);
    ASSERT_NE(nullptr, pFrame);
    CStatusBar status;
    ASSERT_TRUE(status.Create(pFrame));
    EXPECT_FALSE(status.SetIndicators(nullptr, 2));
    EXPECT_FALSE(status.SetIndicators(nullptr, -1));
    static UINT many[300] = {};
    EXPECT_FALSE(status.SetIndicators(many, 300));
    // A missing string leaves its pane empty and says so.
    const UINT missing[] = {ID_SEPARATOR, 0x7FF0};
    EXPECT_FALSE(status.SetIndicators(missing, 2));
    EXPECT_EQ(2, status.GetCount());
    EXPECT_STREQ("", status.GetPaneText(1));
    EXPECT_TRUE(status.SetIndicators(nullptr, 0));
    // Out of range calls change nothing.
    EXPECT_FALSE(status.SetPaneText(0, "x"));
    status.SetPaneInfo(-1, 1, 0, 10);
    status.SetPaneStyle(5, SBPS_POPOUT);
    pFrame->DestroyWindow();
}

TEST_F(StatusFixture, PaneTextStyleAndTheWindowText)
{
    EXPECT_TRUE(status.SetPaneText(2, "Busy"));
    EXPECT_STREQ("Busy", status.GetPaneText(2));
    EXPECT_STREQ("Busy", Shown(2));
    EXPECT_TRUE(status.SetPaneText(2, nullptr));
    EXPECT_STREQ("", Shown(2));

    // The window text is pane 0's: the frame's status texts go there.
    status.SetWindowText("Working");
    EXPECT_STREQ("Working", status.GetPaneText(0));
    EXPECT_STREQ("Working", Shown(0));
    CString strText;
    status.GetWindowText(strText);
    EXPECT_STREQ("Working", strText);
    char sz[4];
    EXPECT_EQ(3, ::GetWindowTextA(status.m_hWnd, sz, sizeof(sz)));
    EXPECT_STREQ("Wor", sz);

    // A disabled pane shows nothing and gets its text back when enabled.
    status.SetPaneStyle(1, SBPS_DISABLED);
    EXPECT_STREQ("", Shown(1));
    EXPECT_STREQ("Lorvane", status.GetPaneText(1));
    status.SetPaneStyle(1, SBPS_POPOUT);
    UINT nFlags = 0;
    EXPECT_STREQ("Lorvane", Shown(1, &nFlags));
    EXPECT_TRUE(nFlags & SBT_POPOUT);
}

TEST_F(StatusFixture, IdleUpdateRunsTheFramesUpdateHandlers)
{
    int cx;
    UINT nID, nStyle;
    status.GetPaneInfo(1, nID, nStyle, cx);
    status.SetPaneInfo(1, ID_EDIT_COPY, SBPS_NORMAL, cx);
    pFrame->strCopyText = "Copying";
    pFrame->nCopyCheck = 1;
    // As the message loop does when it runs out of messages.
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_STREQ("Copying", status.GetPaneText(1));
    UINT nFlags = 0;
    EXPECT_STREQ("Copying", Shown(1, &nFlags));
    EXPECT_TRUE(nFlags & SBT_POPOUT);
    // An indicator without any handler is not disabled for it.
    EXPECT_STREQ("Ready", Shown(2));

    pFrame->bCopyEnabled = FALSE;
    pFrame->nCopyCheck = 0;
    status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_STREQ("", Shown(1, &nFlags));
    EXPECT_FALSE(nFlags & SBT_POPOUT);
    EXPECT_TRUE(status.GetPaneStyle(1) & SBPS_DISABLED);

    pFrame->bCopyEnabled = TRUE;
    status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_STREQ("Copying", Shown(1));

    // A hidden bar is left alone.
    status.ShowWindow(SW_HIDE);
    pFrame->strCopyText = "Later";
    status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_STREQ("Copying", status.GetPaneText(1));
}

TEST_F(StatusFixture, LockKeyIndicatorsShowWhileTheirKeyIsOn)
{
    int cx;
    UINT nID, nStyle;
    status.GetPaneInfo(2, nID, nStyle, cx);
    status.SetPaneInfo(2, ID_INDICATOR_CAPS, SBPS_NORMAL, cx);
    status.SetPaneText(2, "CAP");
    BYTE saved[256], keys[256];
    ASSERT_TRUE(::GetKeyboardState(saved));
    memcpy(keys, saved, sizeof(keys));
    for (BYTE toggled : {BYTE(1), BYTE(0)}) {
        keys[VK_CAPITAL] = toggled;
        ::SetKeyboardState(keys);
        status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_STREQ(toggled ? "CAP" : "", Shown(2));
    }
    ::SetKeyboardState(saved);
}

// Tools of a tooltip: added for a window or for a rectangle of it, found,
// retitled and removed; the tip's timing and width settings reach the window.
#include <gtest/gtest.h>

#include "framework/Button.h"
#include "framework/ProcessState.h"
#include "framework/ToolTipCtrl.h"

TEST(ControlsToolTip, ToolsTextsAndSettings)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create("B", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 40}, &parent, 100));

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    EXPECT_EQ(parent.m_hWnd, ::GetWindow(tip.m_hWnd, GW_OWNER));
    EXPECT_FALSE(tip.AddTool(nullptr, "nobody"));

    // The id 0 names the window itself, any other id a rectangle of it.
    ASSERT_TRUE(tip.AddTool(&button, "Press me"));
    ASSERT_TRUE(tip.AddTool(&parent, "Area", nullptr, 1000));
    EXPECT_EQ(2, tip.GetToolCount());
    CString text;
    tip.GetText(text, &button);
    EXPECT_STREQ("Press me", text);
    tip.UpdateTipText("Pressed", &button);
    tip.GetText(text, &button);
    EXPECT_STREQ("Pressed", text);
    tip.GetText(text, &parent, 1000);
    EXPECT_STREQ("Area", text);

    TTTOOLINFOA ti = {};
    ASSERT_TRUE(tip.GetToolInfo(&ti, &parent, 1000));
    RECT client;
    ::GetClientRect(parent.m_hWnd, &client);
    EXPECT_TRUE(::EqualRect(&client, &ti.rect)); // no rectangle given: the whole client area
    const RECT corner = {0, 0, 20, 20};
    tip.SetToolRect(&parent, 1000, &corner);
    TTTOOLINFOA hit = {};
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(5, 5), &hit));
    EXPECT_EQ(1000u, hit.uId);
    EXPECT_FALSE(tip.HitTest(&parent, CPoint(150, 150), &hit));

    tip.DelTool(&button);
    EXPECT_EQ(1, tip.GetToolCount());
    EXPECT_FALSE(tip.GetToolInfo(&ti, &button));
    tip.GetText(text, &button);
    EXPECT_TRUE(text.IsEmpty());

    tip.SetMaxTipWidth(150);
    EXPECT_EQ(150, tip.GetMaxTipWidth());
    tip.SetDelayTime(TTDT_INITIAL, 321);
    EXPECT_EQ(321, tip.GetDelayTime(TTDT_INITIAL));
    tip.SetDelayTime(200);
    EXPECT_EQ(200, tip.GetDelayTime(TTDT_INITIAL));
    tip.Activate(FALSE);
    MSG msg = {parent.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), ::GetTickCount(), {5, 5}};
    tip.RelayEvent(&msg);
    EXPECT_FALSE(tip.IsWindowVisible()); // an inactive tooltip never shows

    tip.DestroyWindow();
    parent.DestroyWindow();
    ResetProcessState();
}

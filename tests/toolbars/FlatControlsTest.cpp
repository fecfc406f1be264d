// The flat look of edits, buttons, lists, spin buttons and sliders, driven
// with the system's own mouse and keyboard input on real windows.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "FlatTestSupport.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/FlatListBox.h"
#include "toolbars/FlatListCtrl.h"
#include "toolbars/SpinButtonEx.h"
#include "toolbars/ToolTipSliderCtrl.h"

namespace {

const COLORREF kHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
const COLORREF kShadow = ::GetSysColor(COLOR_BTNSHADOW);
const COLORREF kFace = ::GetSysColor(COLOR_BTNFACE);
const COLORREF kDark = ::GetSysColor(COLOR_3DDKSHADOW);

struct FlatEditTest : FlatControlTest {
    CFlatEdit edit;
    CFlatEdit other;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                  At(20, 20, 120, 24), &host, 101));
        ASSERT_TRUE(other.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   At(20, 200, 120, 24), &host, 102));
        Repaint(host.m_hWnd);
    }
    // The two outer rings of the frame, at the top left corner.
    std::pair<COLORREF, COLORREF> Rings()
    {
        Repaint(edit.m_hWnd);
        return {WindowPixel(edit.m_hWnd, 0, 5), WindowPixel(edit.m_hWnd, 1, 5)};
    }
};

TEST_F(FlatEditTest, MouseOverMakesTheFrameSunkenAndLeavingMakesItFlatAgain)
{
    EXPECT_FALSE(edit.IsHot());
    auto rings = Rings();
    EXPECT_COLOR(kHighlight, rings.first);
    EXPECT_COLOR(kHighlight, rings.second);

    MoveMouseTo(CentreOf(edit.m_hWnd));
    PumpHover();
    EXPECT_TRUE(edit.IsHot());
    rings = Rings();
    EXPECT_COLOR(kShadow, rings.first);
    EXPECT_COLOR(kDark, rings.second);
    // The bottom right of the sunken frame is lit.
    RECT rc;
    ::GetWindowRect(edit.m_hWnd, &rc);
    EXPECT_COLOR(kHighlight, WindowPixel(edit.m_hWnd, rc.right - rc.left - 1, rc.bottom - rc.top - 1));

    MoveMouseAway();
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    EXPECT_COLOR(kHighlight, Rings().second);
}

TEST_F(FlatEditTest, EveryControlWatchesTheMouseForItsWholeLife)
{
    // The hover timer runs from the start, the mouse over no control.
    PumpHover();
    EXPECT_TRUE(edit.IsHoverTimerRunning());
    EXPECT_TRUE(other.IsHoverTimerRunning());

    RECT rc;
    ::GetWindowRect(edit.m_hWnd, &rc);
    // On the frame, then straight from one control to the other.
    MoveMouseTo({rc.left + 1, rc.top + 1});
    PumpHover();
    EXPECT_TRUE(edit.IsHot());
    EXPECT_FALSE(other.IsHot());
    MoveMouseTo(CentreOf(other.m_hWnd));
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    EXPECT_TRUE(other.IsHot());

    MoveMouseAway();
    PumpHover();
    EXPECT_FALSE(other.IsHot());
    EXPECT_TRUE(other.IsHoverTimerRunning());
}

TEST_F(FlatEditTest, AWindowShowingUnderTheRestingMouseTurnsItFlat)
{
    MoveMouseTo(CentreOf(edit.m_hWnd));
    PumpHover();
    ASSERT_TRUE(edit.IsHot());
    // The edit hears nothing from the mouse once another window covers it.
    RECT rc;
    ::GetWindowRect(edit.m_hWnd, &rc);
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, nullptr, "Cover", WS_POPUP | WS_VISIBLE, rc.left - 10, rc.top - 10,
                               rc.right - rc.left + 20, rc.bottom - rc.top + 20, nullptr, nullptr));
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    cover.DestroyWindow();
}

TEST_F(FlatEditTest, FocusKeepsItHotUntilTheFocusMovesOn)
{
    ClickAt(CentreOf(edit.m_hWnd));
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());
    MoveMouseAway();
    PumpHover();
    EXPECT_TRUE(edit.IsHot());
    EXPECT_COLOR(kDark, Rings().second);

    ClickAt(CentreOf(other.m_hWnd));
    MoveMouseAway();
    PumpHover();
    ASSERT_EQ(other.m_hWnd, ::GetFocus());
    EXPECT_FALSE(edit.IsHot());
    EXPECT_COLOR(kHighlight, Rings().second);
}

TEST_F(FlatEditTest, DisabledShowsALightFrameAndIgnoresTheMouse)
{
    edit.EnableWindow(FALSE);
    auto rings = Rings();
    EXPECT_COLOR(kHighlight, rings.first);
    EXPECT_COLOR(kShadow, rings.second);
    MoveMouseTo(CentreOf(edit.m_hWnd));
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    EXPECT_COLOR(kShadow, Rings().second);
    MoveMouseAway();
    edit.EnableWindow(TRUE);
    PumpHover();
    EXPECT_COLOR(kHighlight, Rings().second);
}

TEST_F(FlatEditTest, WithVisualStylesNoFlatFrameIsDrawn)
{
    CFakeUxTheme themed(TRUE);
    AfxSetUxTheme(&themed);
    auto rings = Rings();
    AfxSetUxTheme(&unthemed);
    // The system's own sunken edge stays.
    EXPECT_NE(kHighlight, rings.first);
    EXPECT_COLOR(Rings().first, kHighlight);
}

TEST_F(FlatEditTest, FlatSwitchedOffShowsTheSystemFrameAndIgnoresHover)
{
    edit.SetFlat(FALSE);
    EXPECT_FALSE(edit.IsFlat());
    EXPECT_NE(kHighlight, Rings().first);
    MoveMouseTo(CentreOf(edit.m_hWnd));
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    // Switched on again under the mouse: hot at once.
    edit.SetFlat(TRUE);
    EXPECT_TRUE(edit.IsHot());
}

TEST_F(FlatControlTest, ControlsWithoutBorderOrSizeDrawNoFrame)
{
    CFlatEdit plain, empty;
    ASSERT_TRUE(plain.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, At(20, 20, 100, 20), &host, 1));
    ASSERT_TRUE(empty.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, At(20, 60, 0, 0), &host, 2));
    Repaint(host.m_hWnd);
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOW), WindowPixel(plain.m_hWnd, 0, 0));
    ::SendMessageA(empty.m_hWnd, WM_NCPAINT, 1, 0);
    EXPECT_TRUE(::IsWindow(empty.m_hWnd));
}

TEST_F(FlatControlTest, EditStaysHotWhileItsSpinButtonTakesTheFocusOrTheMouse)
{
    CFlatEdit edit;
    CBuddySpinButton spin;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "5", WS_CHILD | WS_VISIBLE | WS_TABSTOP, At(20, 20, 80, 24),
                              &host, 1));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, At(0, 0, 16, 24), &host, 2));
    spin.SetBuddy(&edit);
    spin.SetRange32(0, 10);
    Repaint(host.m_hWnd);

    MoveMouseTo(CentreOf(spin.m_hWnd));
    PumpHover();
    EXPECT_TRUE(edit.IsHot()); // the spin button counts as the edit's own

    MoveMouseAway();
    PumpHover();
    EXPECT_FALSE(edit.IsHot());
    edit.SetFocus();
    PumpFor(30);
    EXPECT_TRUE(edit.IsHot());
    spin.SetFocus();
    PumpHover();
    EXPECT_TRUE(edit.IsHot());
}

TEST_F(FlatControlTest, SpinHalvesAreFlatBoxesUntilTheSpinIsHot)
{
    CSpinButtonEx spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, At(200, 20, 18, 40), &host, 2));
    Repaint(spin.m_hWnd);
    CRect rc;
    spin.GetClientRect(&rc);
    ASSERT_GT(rc.Height(), 8);
    const int mid = rc.Height() / 2;
    // The lower half starts in the middle with a lit top edge, a shaded
    // right edge and a face-coloured ring inside.
    EXPECT_COLOR(kHighlight, WindowPixel(spin.m_hWnd, rc.Width() / 2, mid));
    EXPECT_COLOR(kShadow, WindowPixel(spin.m_hWnd, rc.Width() - 1, mid + 4));
    EXPECT_COLOR(kFace, WindowPixel(spin.m_hWnd, 1, mid + 4));
    // Under the mouse the system's look shows again.
    MoveMouseTo(CentreOf(spin.m_hWnd));
    PumpHover();
    EXPECT_TRUE(spin.IsHot());
}

TEST_F(FlatControlTest, SliderThumbAndChannelAreFlat)
{
    CToolTipSliderCtrlEx slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS, At(20, 100, 200, 30), &host, 3));
    slider.SetRange(0, 100);
    slider.SetPos(50);
    Repaint(slider.m_hWnd);
    CRect thumb, channel;
    slider.SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    slider.SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_COLOR(kHighlight, WindowPixel(slider.m_hWnd, thumb.left, thumb.top + 2));
    EXPECT_COLOR(kShadow, WindowPixel(slider.m_hWnd, thumb.right - 1, thumb.top + 2));
    EXPECT_COLOR(kFace, WindowPixel(slider.m_hWnd, thumb.left + 1, thumb.top + 2));
    EXPECT_COLOR(kShadow, WindowPixel(slider.m_hWnd, channel.left + 2, channel.top));
    EXPECT_COLOR(kHighlight, WindowPixel(slider.m_hWnd, channel.left + 2, channel.bottom - 1));
}

struct FlatButtonTest : FlatControlTest {
    CFlatButton push, check, radio1, radio2;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        ASSERT_TRUE(push.Create("Push", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, At(20, 20, 90, 28), &host,
                                201));
        ASSERT_TRUE(check.Create("Check", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, At(20, 60, 120, 20),
                                 &host, 202));
        ASSERT_TRUE(radio1.Create("One", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                                  At(20, 90, 120, 20), &host, 203));
        ASSERT_TRUE(radio2.Create("Two", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, At(20, 120, 120, 20), &host,
                                  204));
        Repaint(host.m_hWnd);
    }
};

TEST_F(FlatButtonTest, PushButtonIsFlatUntilHot)
{
    Repaint(push.m_hWnd);
    // A thin raised edge over a face-coloured frame.
    EXPECT_COLOR(kHighlight, WindowPixel(push.m_hWnd, 0, 10));
    EXPECT_COLOR(kShadow, WindowPixel(push.m_hWnd, 89, 10));
    EXPECT_COLOR(kFace, WindowPixel(push.m_hWnd, 88, 10));
    EXPECT_COLOR(kFace, WindowPixel(push.m_hWnd, 2, 10));

    MoveMouseTo(CentreOf(push.m_hWnd));
    PumpHover();
    EXPECT_TRUE(push.IsHot());
    Repaint(push.m_hWnd);
    // The system's three-dimensional button shows again.
    EXPECT_COLOR(kDark, WindowPixel(push.m_hWnd, 89, 10));

    push.EnableWindow(FALSE);
    Repaint(push.m_hWnd);
    EXPECT_COLOR(kShadow, WindowPixel(push.m_hWnd, 89, 10)); // disabled: flat even under the mouse
}

TEST_F(FlatButtonTest, CheckBoxLosesItsInnerShading)
{
    Repaint(check.m_hWnd);
    const int top = (20 - 13) / 2;
    EXPECT_COLOR(kHighlight, WindowPixel(check.m_hWnd, 1, top + 1));
    EXPECT_COLOR(kHighlight, WindowPixel(check.m_hWnd, 1, top + 6));
}

TEST_F(FlatButtonTest, RadioButtonTurnsHotOnlyUnderTheMouse)
{
    radio1.SetFocus();
    PumpHover();
    EXPECT_EQ(radio1.m_hWnd, ::GetFocus());
    EXPECT_FALSE(radio1.IsHot());
    MoveMouseTo(CentreOf(radio1.m_hWnd));
    PumpHover();
    EXPECT_TRUE(radio1.IsHot());
    // Clicking the other radio button clears this one's check and leaves
    // its flat look again once the mouse is gone.
    ClickAt(CentreOf(radio2.m_hWnd));
    EXPECT_EQ(BST_CHECKED, radio2.GetCheck());
    MoveMouseAway();
    PumpHover();
    EXPECT_FALSE(radio1.IsHot());
    EXPECT_FALSE(radio2.IsHot());
}

struct FlatListTest : FlatControlTest {
    CFlatListBox list;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        ASSERT_TRUE(list.CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                  At(20, 20, 150, 120), &host, 301));
        for (int i = 0; i < 40; ++i) {
            char text[16];
            wsprintfA(text, "Item %d", i);
            list.AddString(text);
        }
        Repaint(list.m_hWnd);
    }
    // The top left of the upper arrow box of the vertical scroll bar and
    // one pixel inside it.
    std::pair<COLORREF, COLORREF> UpperArrow()
    {
        Repaint(list.m_hWnd);
        CRect rcWindow, rcClient;
        list.GetWindowRect(&rcWindow);
        list.GetClientRect(&rcClient);
        list.ClientToScreen(&rcClient);
        const int x = rcClient.right - rcWindow.left, y = rcClient.top - rcWindow.top;
        return {WindowPixel(list.m_hWnd, x, y), WindowPixel(list.m_hWnd, x + 1, y + 1)};
    }
};

TEST_F(FlatListTest, ScrollBarIsFlatWhileTheMouseIsElsewhere)
{
    auto arrow = UpperArrow();
    EXPECT_COLOR(kHighlight, arrow.first);
    EXPECT_COLOR(kFace, arrow.second);
    // The thumb starts right below the arrow box (position 0), lit on top.
    CRect rcWindow, rcClient;
    list.GetWindowRect(&rcWindow);
    list.GetClientRect(&rcClient);
    list.ClientToScreen(&rcClient);
    const int x = rcClient.right - rcWindow.left + 3;
    const int y = rcClient.top - rcWindow.top + ::GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_COLOR(kHighlight, WindowPixel(list.m_hWnd, x, y));

    MoveMouseTo(CentreOf(list.m_hWnd));
    PumpHover();
    EXPECT_TRUE(list.IsHot());
    arrow = UpperArrow();
    // The system's scroll bar: its arrow box is not the flat one.
    EXPECT_FALSE(arrow.first == kHighlight && arrow.second == kFace);
}

TEST_F(FlatControlTest, TrackingStartsAtSubclassingOrAtTheFirstMessage)
{
    HWND hList = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE, 20, 20, 100, 80,
                                   host.m_hWnd, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    CFlatListBox subclassed;
    CString tip;
    ASSERT_TRUE(subclassed.SubclassWindow(hList));
    EXPECT_TRUE(subclassed.GetTipText(tip)); // its tooltip exists at once
    // Shows its tooltip to the test.
    struct CTipListCtrl : CFlatListCtrl {
        CToolTipCtrl& Tip() { return m_toolTip; }
    } created;
    EXPECT_FALSE(created.GetTipText(tip));
    ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, At(200, 20, 150, 80), &host, 8));
    EXPECT_TRUE(created.GetTipText(tip));
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_TRUE(created.IsHoverTimerRunning());
    // Its one tool is there from the start over the client area, and
    // follows a new size.
    auto ToolRect = [&]() {
        TTTOOLINFOA ti = {};
        EXPECT_TRUE(created.Tip().GetToolInfo(&ti, &created, 1000));
        return CRect(ti.rect);
    };
    CRect client;
    created.GetClientRect(&client);
    EXPECT_EQ(client, ToolRect());
    created.SetWindowPos(nullptr, 0, 0, 220, 140, SWP_NOMOVE | SWP_NOZORDER);
    created.GetClientRect(&client);
    EXPECT_EQ(client, ToolRect());
    // The object can take a new window after the old one is gone.
    created.DestroyWindow();
    EXPECT_FALSE(created.GetTipText(tip));
    EXPECT_FALSE(created.IsHoverTimerRunning());
    ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, At(200, 20, 150, 80), &host, 8));
    EXPECT_TRUE(created.GetTipText(tip));
}

} // namespace

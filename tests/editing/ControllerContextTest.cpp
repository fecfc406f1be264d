// The view's context menus and the colours of the controls in the view, as
// the editing controller answers them.
#include <algorithm>

#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "framework/DC.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/TextComponent.h"
#include "shapes/TextEditWnd.h"

namespace {

bool HasItem(const CShownPopup& popup, UINT nId)
{
    return std::find(popup.items.begin(), popup.items.end(), nId) != popup.items.end();
}

class ControllerContext : public ::testing::Test {
protected:
    ControllerContext()
    {
        bench.Diagram()->SetEditMode(TRUE);
        ::SetWindowPos(bench.main.m_hWnd, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    POINT Screen(POINT client)
    {
        ::ClientToScreen(bench.Hwnd(), &client);
        return client;
    }

    CControllerBench bench;
};

} // namespace

// The menu follows the selection as the right press left it: the object
// menu over a component (which the press selects), the diagram menu over
// empty paper. Both open at the release point, owned by the top-level window.
TEST_F(ControllerContext, TheRightClickShowsTheMenuOfWhatItSelected)
{
    struct {
        POINT logical;
        int nSelected;
        UINT nMenu;
        UINT nPresent;
        UINT nAbsent;
    } cases[] = {
        {{90, 70}, 1, IDR_DIAGRAM_OBJECT_CONTEXT, ID_EDIT_CUT, ID_EDIT_SELECT_ALL},
        {{200, 150}, 0, IDR_DIAGRAM_CONTEXT, ID_EDIT_SELECT_ALL, ID_EDIT_CUT},
    };
    for (const auto& c : cases) {
        PopupsShown().clear();
        const POINT device = bench.ToDevice(c.logical.x, c.logical.y);
        bench.RightClick(device);
        EXPECT_EQ(c.nSelected, bench.Controller()->GetSelection()->GetSize());
        EXPECT_EQ(c.nMenu, bench.Controller()->GetContextMenuId());
        ASSERT_EQ(1u, PopupsShown().size());
        const CShownPopup& popup = PopupsShown()[0];
        EXPECT_TRUE(HasItem(popup, c.nPresent)) << c.nMenu;
        EXPECT_FALSE(HasItem(popup, c.nAbsent)) << c.nMenu;
        EXPECT_TRUE(HasItem(popup, ID_EDIT_PASTE)) << c.nMenu;
        EXPECT_EQ(Screen(device).x, popup.pt.x);
        EXPECT_EQ(Screen(device).y, popup.pt.y);
        EXPECT_EQ(bench.main.m_hWnd, popup.hOwner);
    }
}

// The command picked in the menu reaches the controller through the owner's
// routing and runs as if it came from the menu bar.
TEST_F(ControllerContext, TheChosenCommandRuns)
{
    CComponent* pRect = bench.Get("RectA");
    PopupAnswer() = ID_EDIT_CLEAR;
    const CHistoryMark mark = bench.Mark();
    bench.RightClick(bench.ToDevice(90, 70));
    ASSERT_EQ(1u, PopupsShown().size());
    EXPECT_EQ(-1, bench.Diagram()->GetChildArray()->IndexOf(pRect));
    bench.ExpectOneCommandSince(mark);

    PopupAnswer() = ID_EDIT_SELECT_ALL;
    bench.RightClick(bench.ToDevice(200, 150));
    EXPECT_EQ(bench.Diagram()->GetChildCount(), bench.Controller()->GetSelection()->GetSize());
}

// Shift+F10 and the menu key send no point: the menu opens at the drawing
// area's corner.
TEST_F(ControllerContext, AKeyboardRequestOpensAtTheClientCorner)
{
    ::SendMessageA(bench.Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bench.Hwnd()), MAKELPARAM(-1, -1));
    ASSERT_EQ(1u, PopupsShown().size());
    const POINT corner = Screen(POINT{1, 1});
    EXPECT_EQ(corner.x, PopupsShown()[0].pt.x);
    EXPECT_EQ(corner.y, PopupsShown()[0].pt.y);
    EXPECT_TRUE(bench.main.contextMenus.empty());
}

// The system's colours per control type; nothing (the view's default
// processing) for scroll bars and types the system does not have.
TEST_F(ControllerContext, ControlColoursFollowTheControlType)
{
    const COLORREF kUntouched = RGB(1, 2, 3);
    struct {
        UINT nType;
        int nBack; // -1: no answer
    } cases[] = {
        {CTLCOLOR_MSGBOX, COLOR_BTNFACE}, {CTLCOLOR_EDIT, COLOR_WINDOW}, {CTLCOLOR_LISTBOX, COLOR_WINDOW},
        {CTLCOLOR_BTN, COLOR_BTNFACE},    {CTLCOLOR_DLG, COLOR_BTNFACE}, {CTLCOLOR_SCROLLBAR, -1},
        {CTLCOLOR_STATIC, COLOR_BTNFACE}, {CTLCOLOR_STATIC + 1, -1},
    };
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    for (const auto& c : cases) {
        dc.SetTextColor(kUntouched);
        dc.SetBkColor(kUntouched);
        const HBRUSH hBrush = bench.Controller()->GetControlColors(&dc, nullptr, c.nType);
        if (c.nBack < 0) {
            EXPECT_EQ(nullptr, hBrush) << c.nType;
            EXPECT_EQ(kUntouched, dc.GetBkColor()) << c.nType;
            continue;
        }
        EXPECT_EQ(::GetSysColorBrush(c.nBack), hBrush) << c.nType;
        EXPECT_EQ(::GetSysColor(c.nBack), dc.GetBkColor()) << c.nType;
        EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), dc.GetTextColor()) << c.nType;
    }
}

// The in-place editor shows the edited text's own fill; any other edit
// control in the view gets the window colours.
TEST_F(ControllerContext, TheTextEditorIsPaintedWithTheTextsFill)
{
    const COLORREF kFill = RGB(10, 200, 30);
    CTextComponent* pText = dynamic_cast<CTextComponent*>(bench.Get("Text"));
    ASSERT_NE(nullptr, pText);
    ASSERT_TRUE(pText->SetColorValue(PROPID_FILL_COLOR, kFill));
    ASSERT_TRUE(bench.Controller()->BeginTextEdit(pText));
    ASSERT_NE(nullptr, pText->GetEditWindow());
    const HWND hEditor = pText->GetEditWindow()->GetSafeHwnd();
    const HWND hOther =
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 20, 20, bench.Hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const auto answer = [&](HWND hControl) {
        return reinterpret_cast<HBRUSH>(::SendMessageA(bench.Hwnd(), WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                       reinterpret_cast<LPARAM>(hControl)));
    };
    const HBRUSH hEditorBrush = answer(hEditor);
    EXPECT_EQ(kFill, dc.GetBkColor());
    CDC probe;
    ASSERT_TRUE(probe.CreateCompatibleDC(nullptr));
    EXPECT_EQ(pText->ApplyFill(&probe), hEditorBrush);
    EXPECT_NE(::GetSysColorBrush(COLOR_WINDOW), hEditorBrush);

    EXPECT_EQ(::GetSysColorBrush(COLOR_WINDOW), answer(hOther));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), dc.GetBkColor());

    ::DestroyWindow(hOther);
    bench.Controller()->EndTextEdit();
}

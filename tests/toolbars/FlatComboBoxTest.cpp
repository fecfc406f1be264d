// The flat combo box: its parts, its hot state, its face and its close-up,
// driven with the system's mouse and keyboard on real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "FlatTestSupport.h"
#include "framework/Font.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FlatEdit.h"

namespace {

// The colours are read once, when the program starts, and each test compares pixels with these
// copies.
const COLORREF kComboHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
const COLORREF kComboShadow = ::GetSysColor(COLOR_BTNSHADOW);
const COLORREF kComboFace = ::GetSysColor(COLOR_BTNFACE);

// Two filled combo boxes, one with an edit part and one without, plus a plain edit. The edit gives
// the mouse and the focus another control to go to, so a test can take away each reason for a box
// to be hot.
struct FlatComboTest : FlatControlTest {
    CFlatComboBox editable, list;
    CFlatEdit elsewhere;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        // For a drop-down box the height of 200 includes the dropped list; closed, it shows only
        // its field. The box reaches from 20 to 220 at most, so an open list stays clear of the
        // edit that starts at 260.
        ASSERT_TRUE(editable.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN,
                                    At(20, 20, 160, 200), &host, 401));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                At(220, 20, 160, 200), &host, 402));
        ASSERT_TRUE(elsewhere.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                       At(20, 260, 100, 24), &host, 403));
        editable.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        list.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        static const char* const kItems[] = {"Arial", "Courier New", "Liberation Sans", "Times New Roman",
                                             "Verdana", "Tahoma", "Georgia", "Symbol", "Wingdings", "System",
                                             "Terminal", "Fixedsys"};
        for (const char* item : kItems) {
            editable.AddString(item);
            list.AddString(item);
        }
        // Neither box has CBS_SORT, so the items keep the order of the array: index 2 is
        // "Liberation Sans" and index 4 is "Verdana".
        list.SetCurSel(2);
        Repaint(host.m_hWnd);
    }
    // The middle of the drop button in screen coordinates, reckoned from the right: two pixels of
    // border, then half the button. With a client width of 160 and a button 17 wide, x is 160 - 2
    // - 8 = 150.
    POINT DropButtonOf(CFlatComboBox& combo)
    {
        CRect rc;
        combo.GetClientRect(&rc);
        return ScreenPoint(combo.m_hWnd, rc.right - 2 - ::GetSystemMetrics(SM_CXVSCROLL) / 2, rc.Height() / 2);
    }
    // Reads a pixel after a forced repaint, so that it shows the present state and not an older
    // picture. A client DC is enough even for the edge, because a combo box draws its border
    // inside its client area.
    COLORREF ClientPixel(CFlatComboBox& combo, int x, int y)
    {
        Repaint(combo.m_hWnd);
        HDC hdc = ::GetDC(combo.m_hWnd);
        COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(combo.m_hWnd, hdc);
        return c;
    }
};

TEST_F(FlatComboTest, PartsAreAttachedAsFlatControls)
{
    ASSERT_NE(nullptr, editable.GetEditPart().m_hWnd);
    EXPECT_EQ(CFlatComboBox::kEditId, ::GetDlgCtrlID(editable.GetEditPart().m_hWnd));
    // A CBS_DROPDOWNLIST box has no edit child, so there is no window to attach.
    EXPECT_EQ(nullptr, list.GetEditPart().m_hWnd);
    // The list of a drop-down box is attached at the latest when it first
    // asks for its colours.
    editable.ShowDropDown(TRUE);
    PumpFor(50);
    EXPECT_NE(nullptr, editable.GetListPart().m_hWnd);
    editable.ShowDropDown(FALSE);
    PumpFor(50);
}

TEST_F(FlatComboTest, ClickingIntoTheEditMakesTheWholeBoxHotAndLeavingMakesItFlat)
{
    ClickAt(CentreOf(editable.GetEditPart().m_hWnd));
    // Without the focus in the inner edit, the check after the mouse has left would say nothing
    // about focus keeping the box hot.
    ASSERT_EQ(editable.GetEditPart().m_hWnd, ::GetFocus());
    MoveMouseAway();
    PumpHover();
    EXPECT_TRUE(editable.IsHot());
    // The sunken face: shadow on the top and left edge.
    EXPECT_COLOR(kComboShadow, ClientPixel(editable, 5, 0));

    // The click takes the focus from the box; the mouse then leaves the other edit too, and
    // neither holds the box hot any longer.
    ClickAt(CentreOf(elsewhere.m_hWnd));
    MoveMouseAway();
    PumpHover();
    EXPECT_FALSE(editable.IsHot());
    EXPECT_COLOR(kComboFace, ClientPixel(editable, 5, 0));
}

TEST_F(FlatComboTest, TheMouseOverTheEditPartMakesTheWholeBoxHotUntilItLeaves)
{
    // Nothing is clicked here, so the box can only turn hot through the mouse, and moving it away
    // must be enough to end that.
    MoveMouseTo(CentreOf(editable.GetEditPart().m_hWnd));
    PumpHover();
    EXPECT_TRUE(editable.IsHot());
    EXPECT_COLOR(kComboShadow, ClientPixel(editable, 5, 0));

    MoveMouseTo(CentreOf(elsewhere.m_hWnd));
    PumpHover();
    EXPECT_FALSE(editable.IsHot());
    EXPECT_COLOR(kComboFace, ClientPixel(editable, 5, 0));
}

TEST_F(FlatComboTest, FlatFaceHotFaceAndDisabledFace)
{
    CRect rc;
    list.GetClientRect(&rc);
    // The left column of the drop button: with a width of 160 and a button of 17 it is 141.
    const int xButton = rc.right - 2 - ::GetSystemMetrics(SM_CXVSCROLL);
    // Flat: a face-coloured border and a light frame round the drop button.
    EXPECT_COLOR(kComboFace, ClientPixel(list, 5, 0));
    EXPECT_COLOR(kComboHighlight, ClientPixel(list, xButton, 5));
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOW), ClientPixel(list, 2, 5));

    MoveMouseTo(CentreOf(list.m_hWnd));
    PumpHover();
    EXPECT_TRUE(list.IsHot());
    EXPECT_COLOR(kComboShadow, ClientPixel(list, 5, 0));
    EXPECT_COLOR(kComboHighlight, ClientPixel(list, rc.right - 1, rc.bottom - 1));
    EXPECT_COLOR(kComboShadow, ClientPixel(list, rc.right - 3, rc.bottom - 3)); // raised drop button

    // The mouse still rests on the box, so the flat look that follows must come from the disabled
    // state. Pixel (2, 5), just inside the border, had the window colour before and now takes the
    // face colour.
    list.EnableWindow(FALSE);
    PumpHover();
    EXPECT_COLOR(kComboFace, ClientPixel(list, 2, 5)); // disabled text area
    EXPECT_COLOR(kComboHighlight, ClientPixel(list, 1, 5));
}

TEST_F(FlatComboTest, CloseUpDoesNotReachTheParentAndTheBoxTurnsFlatAtOnce)
{
    ClickAt(DropButtonOf(list));
    PumpFor(100);
    ASSERT_TRUE(list.GetDroppedState());
    EXPECT_EQ(1, host.CountCommand(402, CBN_DROPDOWN));
    // The screenshot of a dropped flat combo box.
    {
        CRect rcCombo, rcList;
        list.GetWindowRect(&rcCombo);
        ASSERT_NE(nullptr, list.GetListPart().m_hWnd);
        list.GetListPart().GetWindowRect(&rcList);
        // The dropped list is a window of its own outside the box, so the picture needs the union
        // of both rectangles.
        rcCombo.UnionRect(&rcCombo, &rcList);
        rcCombo.InflateRect(8, 8);
        SaveScreenRect(rcCombo, "flat_combo_dropped.bmp");
    }
    MoveMouseAway();
    PumpFor(50);
    PressKey(VK_ESCAPE);
    PumpFor(50);
    ASSERT_FALSE(list.GetDroppedState());
    // The host records a notification before passing it on, so a count of zero means that the
    // close-up never got to its OnCommand.
    EXPECT_EQ(0, host.CountCommand(402, CBN_CLOSEUP));
    // The mouse is elsewhere, but the focus stays in the box.
    EXPECT_EQ(list.m_hWnd, ::GetFocus());
    ClickAt(CentreOf(elsewhere.m_hWnd));
    MoveMouseAway();
    PumpFor(20);
    EXPECT_FALSE(list.IsHot());
}

TEST_F(FlatComboTest, ChoosingAnItemWithTheMouseSelectsIt)
{
    ClickAt(DropButtonOf(list));
    PumpFor(100);
    ASSERT_TRUE(list.GetDroppedState());
    CFlatListBox& part = list.GetListPart();
    ASSERT_NE(nullptr, part.m_hWnd);
    CRect item;
    // The rectangle is in the list's client coordinates and has to be converted to the screen
    // before the click.
    part.GetItemRect(4, &item);
    ClickAt(ScreenPoint(part.m_hWnd, item.left + 10, (item.top + item.bottom) / 2));
    PumpFor(50);
    EXPECT_FALSE(list.GetDroppedState());
    EXPECT_EQ(4, list.GetCurSel());
    EXPECT_EQ(1, host.CountCommand(402, CBN_SELCHANGE));
}

TEST_F(FlatControlTest, OwnerDrawnBoxGrowsWithItsFont)
{
    CFlatComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             At(20, 20, 160, 200), &host, 5));
    combo.AddString("Small");
    combo.SetCurSel(0);
    LOGFONTA lf = {};
    // A negative height asks for the character height without internal leading, here 28 pixels.
    lf.lfHeight = -28;
    lstrcpyA(lf.lfFaceName, "Liberation Sans");
    HFONT hBig = ::CreateFontIndirectA(&lf);
    const int before = combo.GetItemHeight(-1);
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hBig), TRUE);
    EXPECT_GE(combo.GetItemHeight(-1), combo.GetTextHeight() + 1);
    EXPECT_GT(combo.GetItemHeight(-1), before);
    // Items are measured from the sample text of the font.
    MEASUREITEMSTRUCT mis = {};
    // Sent by hand to the parent, as the system would do it; the height must come back filled in
    // by the box with this id.
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = 5;
    mis.itemID = 1;
    host.SendMessage(WM_MEASUREITEM, 5, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(static_cast<UINT>(combo.GetSampleHeight() + 1), mis.itemHeight);
    EXPECT_GT(combo.GetSampleHeight(), 20);
    // The window goes first, since a control keeps using the font handle it was given and does not
    // own it.
    combo.DestroyWindow();
    ::DeleteObject(hBig);
}

TEST_F(FlatComboTest, TipTextReachesBothParts)
{
    // Opening the list once attaches the list part, which must exist before the text can reach
    // both.
    editable.ShowDropDown(TRUE);
    PumpFor(50);
    editable.ShowDropDown(FALSE);
    PumpFor(50);
    EXPECT_TRUE(editable.SetTipText("Font name"));
    CString tip;
    EXPECT_TRUE(editable.GetEditPart().GetTipText(tip));
    EXPECT_STREQ("Font name", tip);
    EXPECT_TRUE(editable.GetListPart().GetTipText(tip));
    EXPECT_STREQ("Font name", tip);
    EXPECT_TRUE(editable.SetTipText(""));
    editable.GetEditPart().GetTipText(tip);
    EXPECT_TRUE(tip.IsEmpty());
    // Without its list part the box cannot give the text to both.
    EXPECT_FALSE(list.SetTipText("Style"));
}

} // namespace

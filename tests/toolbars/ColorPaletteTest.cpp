// The named colour palette, the kit's colour bar and colour push button:
// named colours, choosing with the mouse and the keyboard, and the owner
// told of the choice.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "FlatTestSupport.h"
#include "framework/Palette.h"
#include "framework/String.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbars/NamedColors.h"

namespace {

// The palette is shared: both calls must return the same pointer, so a change that built a fresh
// palette on each call would fail here even with the right colours in it.
TEST(NamedPaletteTest, FortyNamedEntriesInTableOrderMadeOnce)
{
    CPalette* pPalette = GetNamedPalette();
    ASSERT_NE(nullptr, pPalette);
    EXPECT_EQ(pPalette, GetNamedPalette());
    ASSERT_EQ(40, pPalette->GetEntryCount());
    PALETTEENTRY entries[40] = {};
    ASSERT_EQ(40u, pPalette->GetPaletteEntries(0, 40, entries));
    struct Row {
        int index;
        COLORREF color;
        const char* name;
    };
    // Each index is row times eight plus column, so 15 is row 1, column 7. Names are compared
    // exactly, including the trailing space of "Light Green ".
    const Row rows[] = {{0, RGB(0, 0, 0), "Black"},
                        {9, RGB(255, 104, 32), "Orange"},
                        {15, RGB(102, 102, 102), "Gray-50%"},
                        {30, RGB(234, 128, 102), "Plum"},
                        {33, RGB(255, 254, 153), "Tan"},
                        {35, RGB(204, 255, 204), "Light Green "},
                        {39, RGB(255, 255, 255), "White"}};
    for (const Row& row : rows) {
        const PALETTEENTRY& e = entries[row.index];
        // PALETTEENTRY and COLORREF are different types, so the colour is put together again from
        // the three channels before comparing; the flags byte is checked apart.
        EXPECT_EQ(row.color, RGB(e.peRed, e.peGreen, e.peBlue)) << row.name;
        EXPECT_EQ(0, e.peFlags);
        CString name;
        EXPECT_TRUE(CKitColorBar::GetColorName(row.color, name));
        EXPECT_STREQ(row.name, name);
    }
    // This loop ties the palette to the table, while the rows above tie it to literal values. A
    // wrong edit to one of those table rows would pass here but fail above.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(NamedColorTable[i].color, RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
}

struct ColorBarTest : FlatControlTest {
    CKitColorBar bar;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        bar.SetPalette(GetNamedPalette());
        bar.SetColumnsNumber(kNamedColorColumns);
        // Choices are reported to the owner under this ID, not under the 500 given to Create; the
        // click test checks for it.
        bar.SetCommandID(32922);
        bar.EnableAutomaticButton("No Line", ::GetSysColor(COLOR_BTNFACE));
        bar.EnableOtherButton("&More colors...");
        ASSERT_TRUE(bar.Create(&host, 500, CPoint(20, 20)));
        PumpFor(30);
    }
    // The cell rectangle is in the bar's client coordinates and the mouse helpers take screen
    // points, hence the conversion. The argument may also be kAutomaticCell or kOtherCell.
    POINT CellCentre(int nCell)
    {
        CRect rc = bar.GetCellRect(nCell);
        return ScreenPoint(bar.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
};

TEST_F(ColorBarTest, EightColumnsOfFiveRowsInTableOrderWithNamedTips)
{
    ASSERT_EQ(40, bar.GetCellCount());
    // Row 1 column 7 is Gray-50%, the last row ends with White.
    EXPECT_EQ(bar.GetCellRect(7).top, bar.GetCellRect(0).top);
    // Cell 8 under cell 0 fixes the column count: 8 / 8 is row 1 and 8 % 8 is column 0.
    EXPECT_EQ(bar.GetCellRect(8).left, bar.GetCellRect(0).left);
    EXPECT_GT(bar.GetCellRect(8).top, bar.GetCellRect(0).top);
    EXPECT_EQ(RGB(102, 102, 102), bar.GetCellColor(15));
    EXPECT_EQ(RGB(255, 255, 255), bar.GetCellColor(39));
    // The swatch shows its colour.
    CRect cell = bar.GetCellRect(16);
    // GetPixel reads what has been drawn, so the bar is repainted first. Cell 16 is row 2, column
    // 0, and its centre keeps the sample off the edges.
    Repaint(bar.m_hWnd);
    HDC hdc = ::GetDC(bar.m_hWnd);
    EXPECT_COLOR(RGB(255, 0, 0), ::GetPixel(hdc, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ::ReleaseDC(bar.m_hWnd, hdc);
    // Tooltips carry the names.
    CString tip;
    ASSERT_TRUE(bar.GetCellTip(35, tip));
    EXPECT_STREQ("Light Green ", tip);
    ASSERT_TRUE(bar.GetCellTip(15, tip));
    EXPECT_STREQ("Gray-50%", tip);
}

TEST_F(ColorBarTest, ClickingASwatchTellsTheOwner)
{
    // ClickHere takes no position and relies on this move. Cell 13 is row 1, column 5.
    MoveMouseTo(CellCentre(13));
    EXPECT_EQ(13, bar.GetHotCell());
    ClickHere();
    ASSERT_EQ(1u, host.m_colors.size());
    EXPECT_EQ(32922u, host.m_colors[0].first);
    EXPECT_EQ(RGB(0, 0, 255), host.m_colors[0].second);
    EXPECT_EQ(RGB(0, 0, 255), bar.GetColor());
    // The automatic button gives the automatic colour.
    ClickAt(CellCentre(CKitColorBar::kAutomaticCell));
    // The host's list grows across clicks, so the second choice is at index 1. The size is
    // asserted first because indexing past the end of a vector is undefined.
    ASSERT_EQ(2u, host.m_colors.size());
    EXPECT_EQ(KIT_COLOR_AUTOMATIC, host.m_colors[1].second);
}

TEST_F(ColorBarTest, MoreColorsAppliesTheDialogsChoice)
{
    // A lambda can use a static local without capturing it, and only a captureless lambda converts
    // to a plain function pointer. The separate assignment sets the value on each run, unlike a
    // static initialiser.
    static COLORREF s_answer;
    s_answer = RGB(12, 34, 56);
    auto old = CKitColorBar::SetColorDialog([](HWND, COLORREF& rColor) {
        rColor = s_answer;
        return TRUE;
    });
    ClickAt(CellCentre(CKitColorBar::kOtherCell));
    // A dialog closed without a choice tells nobody.
    CKitColorBar::SetColorDialog([](HWND, COLORREF&) { return FALSE; });
    ClickAt(CellCentre(CKitColorBar::kOtherCell));
    // The dialog hook is static and outlives this test, so it is put back before the ASSERT below,
    // which would leave the function at once on failure.
    CKitColorBar::SetColorDialog(old);
    ASSERT_EQ(1u, host.m_colors.size());
    EXPECT_EQ(RGB(12, 34, 56), host.m_colors[0].second);
}

struct ColorButtonTest : FlatControlTest {
    CKitColorButton button;
    void SetUp() override
    {
        FlatControlTest::SetUp();
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, At(20, 20, 70, 24), &host,
                                  601));
        SetupColorButton(button);
        // Red is index 16, the cell from which the keyboard test starts counting.
        button.SetColor(RGB(255, 0, 0));
        PumpFor(30);
    }
};

TEST_F(ColorButtonTest, SetUpWithTheNamedPaletteInEightColumnsAndMoreColors)
{
    // The settings bar answers for cells and rectangles although nothing has been dropped yet.
    const CKitColorBar& settings = button.GetSettings();
    EXPECT_EQ(40, settings.GetCellCount());
    EXPECT_EQ(RGB(0, 0, 255), settings.GetCellColor(13));
    // Eight columns: cell 8 opens the second row.
    EXPECT_EQ(settings.GetCellRect(0).left, settings.GetCellRect(8).left);
    CString more;
    more.LoadString(IDS_COLOR_MORE);
    EXPECT_STREQ("&More colors...", more);
    EXPECT_FALSE(settings.GetCellRect(CKitColorBar::kOtherCell).IsRectEmpty());
}

TEST_F(ColorButtonTest, ClickDropsThePaletteAndASwatchBecomesTheButtonsColour)
{
    ClickAt(CentreOf(button.m_hWnd));
    CKitColorBar* pBar = button.GetDroppedBar();
    ASSERT_NE(nullptr, pBar);
    EXPECT_TRUE(pBar->IsPopup());
    EXPECT_EQ(0, host.CountCommand(601, BN_CLICKED)); // the click only opens it
    // The palette drops below the button.
    CRect rcButton, rcBar;
    // Both rectangles are in screen coordinates, so their edges can be compared directly.
    button.GetWindowRect(&rcButton);
    pBar->GetWindowRect(&rcBar);
    EXPECT_EQ(rcButton.bottom, rcBar.top);
    // The screenshot of the dropped named palette, its current colour marked
    // and the mouse on Sea Green.
    CRect cell = pBar->GetCellRect(19);
    MoveMouseTo(ScreenPoint(pBar->m_hWnd, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    PumpFor(80);
    {
        CRect shot(rcButton);
        shot.UnionRect(&shot, &rcBar);
        shot.InflateRect(8, 8);
        SaveScreenRect(shot, "color_palette_dropped.bmp");
    }
    // The mouse still rests on cell 19, since taking the screenshot does not move it.
    ClickHere();
    EXPECT_EQ(nullptr, button.GetDroppedBar());
    EXPECT_EQ(RGB(60, 179, 113), button.GetColor());
    // The owner gets BN_CLICKED once a colour is chosen, so the count goes from 0 to 1 here and
    // not when the palette opens.
    EXPECT_EQ(1, host.CountCommand(601, BN_CLICKED));
}

TEST_F(ColorButtonTest, KeyboardChoosesAndEscapeOrAClickElsewhereCancels)
{
    button.SetFocus();
    // This key only opens the palette. Right then goes from 16 to 17 and down adds a row of eight,
    // giving 25; had the opening key moved too, the choice would be 33, Tan.
    PressKey(VK_DOWN);
    ASSERT_NE(nullptr, button.GetDroppedBar());
    // From the current colour (Red, index 16): right, then down to Gold.
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_EQ(nullptr, button.GetDroppedBar());
    EXPECT_EQ(RGB(255, 215, 0), button.GetColor());
    EXPECT_EQ(1, host.CountCommand(601, BN_CLICKED));

    PressKey(VK_SPACE);
    ASSERT_NE(nullptr, button.GetDroppedBar());
    PressKey(VK_ESCAPE);
    EXPECT_EQ(nullptr, button.GetDroppedBar());

    ClickAt(CentreOf(button.m_hWnd));
    ASSERT_NE(nullptr, button.GetDroppedBar());
    ClickAt(ScreenPoint(host.m_hWnd, 400, 300));
    EXPECT_EQ(nullptr, button.GetDroppedBar());
    // The count runs over the whole test, so a total still at 1 shows that neither Escape nor the
    // click outside told the owner anything.
    EXPECT_EQ(RGB(255, 215, 0), button.GetColor());
    EXPECT_EQ(1, host.CountCommand(601, BN_CLICKED));
}

} // namespace

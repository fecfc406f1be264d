// The control wrappers make their windows of the right system class as
// children with their ids, and their members reach the window's own state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/Edit.h"
#include "framework/ImageList.h"
#include "framework/ListBox.h"
#include "framework/ListCtrl.h"
#include "framework/MsgMap.h"
#include "framework/ProgressCtrl.h"
#include "framework/ProcessState.h"
#include "framework/ScrollBar.h"
#include "framework/SliderCtrl.h"
#include "framework/SpinButtonCtrl.h"
#include "framework/Static.h"
#include "framework/TabCtrl.h"
#include "framework/TreeCtrl.h"

namespace {

// 200 wide and 150 high. One place serves all the controls, since the tests read their state and
// not their layout.
const RECT kRect = {5, 6, 205, 156};

// A hidden top-level window that the controls are children of.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr, nullptr));
    }
    // The control wrappers are locals of the test bodies and are already destroyed when this runs,
    // which leaves only the parent to close before the process state is reset.
    void TearDown() override
    {
        parent.DestroyWindow();
        ResetProcessState();
    }

    std::string ClassOf(HWND hWnd)
    {
        char sz[64] = {};
        ::GetClassNameA(hWnd, sz, sizeof(sz));
        return sz;
    }

    CWnd parent;
};

// An edit of the program's own kind: its map sees the control's creation and
// its keys, and what it passes on is the edit control's to handle.
class CDigitsEdit : public CEdit {
public:
    // Set by OnCreate, as proof that the message map was in use while the window was still being
    // made.
    bool created = false;

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct)
    {
        created = true;
        // The base class result decides whether creation goes on: -1 here would make Create fail.
        return CEdit::OnCreate(lpCreateStruct);
    }
    // A character that is not a digit ends here; not passing it to CEdit is what keeps it out of
    // the text.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar >= '0' && nChar <= '9')
            CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDigitsEdit, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
END_MESSAGE_MAP()

} // namespace

TEST_F(ControlsTest, DerivedControlsGetTheirMessagesFromTheStart)
{
    CDigitsEdit edit;
    // WM_CREATE is sent before Create returns, so OnCreate can run only if the object is tied to
    // its window by then. Attaching afterwards would leave created false.
    ASSERT_TRUE(edit.Create(0, kRect, &parent, 20));
    EXPECT_TRUE(edit.created);
    // SendMessage returns after the character has been handled, so the text can be read straight
    // away. The x is dropped by OnChar and 42 remains.
    for (char ch : {'4', 'x', '2'})
        edit.SendMessage(WM_CHAR, static_cast<WPARAM>(ch));
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("42", text);
}

TEST_F(ControlsTest, EachWrapperMakesAChildOfItsClass)
{
    struct Case {
        const char* expectedClass;
        // Gives back the wrapper as a CWnd, or null when Create fails, so that one loop can check
        // controls whose Create functions take different arguments.
        std::function<CWnd*(CWnd*, UINT)> create;
    };
    // The wrappers live until the parent goes; each test case owns its own.
    CEdit edit;
    CButton button;
    CStatic label;
    CComboBox combo;
    CListBox list;
    CScrollBar bar;
    CListCtrl listView;
    CTreeCtrl tree;
    CTabCtrl tabs;
    CSpinButtonCtrl spin;
    CSliderCtrl slider;
    CProgressCtrl progress;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const Case cases[] = {
        {"Edit", [&](CWnd* p, UINT id) { return edit.Create(child, kRect, p, id) ? &edit : nullptr; }},
        {"Button", [&](CWnd* p, UINT id) { return button.Create("OK", child, kRect, p, id) ? &button : nullptr; }},
        {"Static", [&](CWnd* p, UINT id) { return label.Create("Label", child, kRect, p, id) ? &label : nullptr; }},
        {"ComboBox",
         [&](CWnd* p, UINT id) { return combo.Create(child | CBS_DROPDOWNLIST, kRect, p, id) ? &combo : nullptr; }},
        {"ListBox", [&](CWnd* p, UINT id) { return list.Create(child, kRect, p, id) ? &list : nullptr; }},
        {"ScrollBar", [&](CWnd* p, UINT id) { return bar.Create(child | SBS_HORZ, kRect, p, id) ? &bar : nullptr; }},
        {"SysListView32",
         [&](CWnd* p, UINT id) { return listView.Create(child | LVS_REPORT, kRect, p, id) ? &listView : nullptr; }},
        {"SysTreeView32", [&](CWnd* p, UINT id) { return tree.Create(child, kRect, p, id) ? &tree : nullptr; }},
        {"SysTabControl32", [&](CWnd* p, UINT id) { return tabs.Create(child, kRect, p, id) ? &tabs : nullptr; }},
        {"msctls_updown32", [&](CWnd* p, UINT id) { return spin.Create(child, kRect, p, id) ? &spin : nullptr; }},
        {"msctls_trackbar32", [&](CWnd* p, UINT id) { return slider.Create(child, kRect, p, id) ? &slider : nullptr; }},
        {"msctls_progress32",
         [&](CWnd* p, UINT id) { return progress.Create(child, kRect, p, id) ? &progress : nullptr; }},
    };
    UINT nID = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedClass);
        // The id is raised before use, so the twelve controls get 1001 to 1012 and a mixed-up id
        // cannot pass by chance.
        CWnd* pWnd = c.create(&parent, ++nID);
        ASSERT_NE(nullptr, pWnd);
        EXPECT_STRCASEEQ(c.expectedClass, ClassOf(pWnd->m_hWnd).c_str());
        EXPECT_EQ(parent.m_hWnd, ::GetParent(pWnd->m_hWnd));
        EXPECT_EQ(static_cast<int>(nID), ::GetDlgCtrlID(pWnd->m_hWnd));
        // The permanent map must lead from the handle to this very object, not to a temporary
        // wrapper.
        EXPECT_EQ(pWnd, CWnd::FromHandlePermanent(pWnd->m_hWnd));
        // A wrapper holds one window at a time.
        EXPECT_EQ(nullptr, c.create(&parent, 999));
    }
}

TEST_F(ControlsTest, EditSelectionLimitAndLines)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, kRect, &parent, 1));
    ::SetWindowTextA(edit.m_hWnd, "first\r\nsecond line");
    EXPECT_EQ(2, edit.GetLineCount());
    // The line break counts as two characters, so the second line starts at 5 + 2 = 7; its text is
    // 11 long, and character 9 falls in it.
    EXPECT_EQ(7, edit.LineIndex(1));
    EXPECT_EQ(11, edit.LineLength(7));
    EXPECT_EQ(1, edit.LineFromChar(9));

    char buf[8] = {};
    EXPECT_EQ(6, edit.GetLine(1, buf, 6)); // cut at the buffer's size, no NUL added
    EXPECT_EQ("second", std::string(buf, 6));
    // A buffer too small to carry its own size is refused, not written.
    char tiny[1] = {'x'};
    // EM_GETLINE expects the size in the first two bytes of the buffer, which is why one byte is
    // not enough.
    EXPECT_EQ(0, edit.GetLine(0, tiny, 1));
    EXPECT_EQ('x', tiny[0]);

    edit.SetSel(2, 5);
    int nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(2, nStart);
    EXPECT_EQ(5, nEnd);
    EXPECT_EQ(MAKELONG(2, 5), static_cast<LONG>(edit.GetSel()));
    // Characters 2 to 4, rst, give way to X.
    edit.ReplaceSel("X", TRUE);
    char text[32] = {};
    ::GetWindowTextA(edit.m_hWnd, text, sizeof(text));
    EXPECT_STREQ("fiX\r\nsecond line", text);
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());

    edit.LimitText(40);
    EXPECT_EQ(40u, edit.GetLimitText());
    edit.SetReadOnly(TRUE);
    EXPECT_NE(0, ::GetWindowLongA(edit.m_hWnd, GWL_STYLE) & ES_READONLY);
}

TEST_F(ControlsTest, ButtonCheckAndStyle)
{
    CButton check;
    ASSERT_TRUE(check.Create("Check", WS_CHILD | BS_AUTOCHECKBOX, kRect, &parent, 2));
    EXPECT_EQ(static_cast<UINT>(BS_AUTOCHECKBOX), check.GetButtonStyle() & 0x0F);
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    EXPECT_NE(0u, check.GetState() & BST_CHECKED);
    check.SetButtonStyle(BS_AUTORADIOBUTTON, FALSE);
    EXPECT_EQ(static_cast<UINT>(BS_AUTORADIOBUTTON), check.GetButtonStyle() & 0x0F);
}

// The combo box and the list box keep the same kind of items under other
// message names: one script runs against both.
template <class Box>
void CheckItemsOf(Box& box, void (Box::*getText)(int, CString&) const)
{
    // The return values are positions, which depends on the boxes having no sort style. Inserting
    // at 1 gives alpha, between, beta, and the checks below count on that order.
    EXPECT_EQ(0, box.AddString("alpha"));
    EXPECT_EQ(1, box.AddString("beta"));
    EXPECT_EQ(1, box.InsertString(1, "between"));
    EXPECT_EQ(3, box.GetCount());
    // Starts with other text, so that the first read must replace it; the read at 7 must then
    // clear the beta it left.
    CString str("left over");
    (box.*getText)(2, str);
    EXPECT_STREQ("beta", str);
    (box.*getText)(7, str); // out of range
    EXPECT_TRUE(str.IsEmpty());

    int nPayload = 0;
    EXPECT_NE(-1, box.SetItemDataPtr(1, &nPayload));
    EXPECT_EQ(&nPayload, box.GetItemDataPtr(1));
    // The search starts after the given index, so -1 covers the box from the top. FindString and
    // SelectString accept a prefix, FindStringExact wants the whole text.
    EXPECT_EQ(2, box.FindStringExact(-1, "beta"));
    EXPECT_EQ(0, box.FindString(-1, "al"));
    EXPECT_EQ(2, box.SetCurSel(2));
    EXPECT_EQ(2, box.GetCurSel());
    EXPECT_EQ(1, box.SelectString(-1, "betw"));
    EXPECT_EQ(1, box.GetCurSel());
    // Returns how many items are left, here 3 - 1 = 2, and not a position.
    EXPECT_EQ(2, box.DeleteString(0));
    box.ResetContent();
    EXPECT_EQ(0, box.GetCount());
}

TEST_F(ControlsTest, ComboAndListBoxItems)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, kRect, &parent, 3));
    CheckItemsOf<CComboBox>(combo, &CComboBox::GetLBText);
    combo.AddString("x");
    combo.LimitText(4);
    ::SetWindowTextA(combo.m_hWnd, "word");
    EXPECT_TRUE(combo.SetEditSel(1, 3));
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(1, 3)), combo.GetEditSel());

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, kRect, &parent, 4));
    CheckItemsOf<CListBox>(list, &CListBox::GetText);

    CListBox multi;
    ASSERT_TRUE(multi.Create(WS_CHILD | LBS_EXTENDEDSEL, kRect, &parent, 5));
    for (const char* s : {"a", "b", "c", "d"})
        multi.AddString(s);
    // Both ends are included, so 1, 2 and 3 are selected. Taking 2 out again leaves a gap, which
    // shows that the real indexes are reported and not just a run.
    multi.SelItemRange(TRUE, 1, 3);
    multi.SetSel(2, FALSE);
    int selected[4] = {};
    ASSERT_EQ(2, multi.GetSelCount());
    ASSERT_EQ(2, multi.GetSelItems(4, selected));
    EXPECT_EQ(1, selected[0]);
    EXPECT_EQ(3, selected[1]);
}

TEST_F(ControlsTest, RangesAndPositions)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, kRect, &parent, 6));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_AUTOTICKS | TBS_ENABLESELRANGE, kRect, &parent, 7));
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, kRect, &parent, 8));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, kRect, &parent, 9));

    // Gives four controls with differently named members one shape, so that the same range and
    // position checks run on each.
    struct Case {
        const char* name;
        std::function<void(int, int)> setRange;
        std::function<void(int&, int&)> getRange;
        std::function<void(int)> setPos;
        std::function<int()> getPos;
    };
    const Case cases[] = {
        {"scroll bar", [&](int lo, int hi) { bar.SetScrollRange(lo, hi); },
         [&](int& lo, int& hi) { bar.GetScrollRange(&lo, &hi); }, [&](int p) { bar.SetScrollPos(p); },
         [&] { return bar.GetScrollPos(); }},
        {"slider", [&](int lo, int hi) { slider.SetRange(lo, hi, TRUE); },
         [&](int& lo, int& hi) { slider.GetRange(lo, hi); }, [&](int p) { slider.SetPos(p); },
         [&] { return slider.GetPos(); }},
        {"progress", [&](int lo, int hi) { progress.SetRange32(lo, hi); },
         [&](int& lo, int& hi) { progress.GetRange(lo, hi); }, [&](int p) { progress.SetPos(p); },
         [&] { return progress.GetPos(); }},
        {"spin", [&](int lo, int hi) { spin.SetRange32(lo, hi); }, [&](int& lo, int& hi) { spin.GetRange32(lo, hi); },
         [&](int p) { spin.SetPos32(p); }, [&] { return spin.GetPos32(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setRange(-20, 70000); // beyond 16 bits on both sides
        int lo = 0, hi = 0;
        c.getRange(lo, hi);
        EXPECT_EQ(-20, lo);
        EXPECT_EQ(70000, hi);
        // Cut to 16 bits, 66000 would come back as 464. The range has to be set first, because the
        // controls hold the position within it.
        c.setPos(66000);
        EXPECT_EQ(66000, c.getPos());
        c.setPos(-7);
        EXPECT_EQ(-7, c.getPos());
    }

    // The 16-bit forms keep their sign.
    spin.SetRange(-5, 20);
    int lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(-5, lo);
    EXPECT_EQ(20, hi);
    spin.SetPos(-3);
    // GetPos returns the position in the low word, where -3 reads as 65533 until it is cast to
    // short.
    EXPECT_EQ(-3, static_cast<short>(LOWORD(spin.GetPos())));

    SCROLLINFO si = {};
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    // cbSize is still zero, which the system call would refuse, so the wrapper has to fill it in.
    // The same goes for back below, whose mask is empty too.
    bar.SetScrollInfo(&si);
    // The last position that still shows a full page: 99 - 10 + 1 = 90.
    EXPECT_EQ(90, bar.GetScrollLimit());
    SCROLLINFO back = {};
    ASSERT_TRUE(bar.GetScrollInfo(&back));
    EXPECT_EQ(10u, back.nPage);

    slider.SetRange(0, 100);
    // TBS_AUTOTICKS has put marks along the range. They must go first, or index 0 would not be the
    // mark at 40.
    slider.ClearTics();
    EXPECT_TRUE(slider.SetTic(40));
    EXPECT_EQ(40, slider.GetTic(0));
    slider.SetSelection(10, 30);
    int selMin = 0, selMax = 0;
    slider.GetSelection(selMin, selMax);
    EXPECT_EQ(10, selMin);
    EXPECT_EQ(30, selMax);

    progress.SetRange32(0, 100);
    progress.SetPos(0);
    progress.SetStep(15);
    // StepIt and OffsetPos return the position before the move: 0, then 15 after the step, and 15
    // + 5 leaves 20.
    EXPECT_EQ(0, progress.StepIt());
    EXPECT_EQ(15, progress.OffsetPos(5));
    EXPECT_EQ(20, progress.GetPos());

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD, kRect, &parent, 10));
    EXPECT_EQ(nullptr, spin.SetBuddy(&buddy));
    EXPECT_EQ(&buddy, spin.GetBuddy());
}

TEST_F(ControlsTest, ListViewItemsColumnsAndSelection)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS, kRect, &parent, 11));
    EXPECT_EQ(0, list.InsertColumn(0, "Name", LVCFMT_LEFT, 80));
    EXPECT_EQ(1, list.InsertColumn(1, "Size", LVCFMT_RIGHT, 40, 1));
    EXPECT_EQ(40, list.GetColumnWidth(1));
    EXPECT_NE(nullptr, list.GetHeaderCtrl());

    const std::string longText(700, 'w'); // longer than the first buffer tried
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, list.InsertItem(i, i == 2 ? longText.c_str() : "item"));
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_TRUE(list.SetItemText(1, 1, "12 KB"));
    EXPECT_STREQ("12 KB", list.GetItemText(1, 1));
    EXPECT_EQ(longText, std::string(list.GetItemText(2, 0)));
    char buf[4] = {};
    // Four bytes take three characters and the terminator, so 12 KB is cut and the count leaves
    // the terminator out.
    EXPECT_EQ(3, list.GetItemText(1, 1, buf, sizeof(buf)));
    EXPECT_STREQ("12 ", buf);

    EXPECT_TRUE(list.SetItemData(3, 0xBEEF));
    EXPECT_EQ(0xBEEFu, list.GetItemData(3));

    // Walking the selection finds exactly the selected items in order.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(2u, list.GetSelectedCount());
    std::string walked;
    // GetNextSelectedItem returns the item at pos and moves pos on, so the loop needs no step of
    // its own. It becomes null after item 3.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
        walked += std::to_string(list.GetNextSelectedItem(pos));
    EXPECT_EQ("13", walked);
    // The mask limits the change to the selected bit; state 0 clears it.
    list.SetItemState(1, 0, LVIS_SELECTED);
    list.SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 0, 1));
    EXPECT_EQ(nullptr, list.SetImageList(&images, LVSIL_SMALL));
    EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));
    // The image list is declared after the list view and is destroyed before it, so it is detached
    // while both still exist.
    list.SetImageList(nullptr, LVSIL_SMALL);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(ControlsTest, TreeItemsAndNavigation)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES, kRect, &parent, 12));
    HTREEITEM hRoot = tree.InsertItem("root");
    ASSERT_NE(nullptr, hRoot);
    // The two numbers are the normal and the selected image. They are stored with the item, and no
    // image list is needed to read them back.
    HTREEITEM hFirst = tree.InsertItem("first", 1, 2, hRoot);
    const std::string longText(600, 'n');
    HTREEITEM hSecond = tree.InsertItem(longText.c_str(), hRoot);
    EXPECT_EQ(3u, tree.GetCount());
    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hFirst, tree.GetChildItem(hRoot));
    EXPECT_EQ(hSecond, tree.GetNextSiblingItem(hFirst));
    EXPECT_EQ(hRoot, tree.GetParentItem(hSecond));
    EXPECT_EQ(longText, std::string(tree.GetItemText(hSecond)));
    EXPECT_TRUE(tree.ItemHasChildren(hRoot));
    EXPECT_FALSE(tree.ItemHasChildren(hFirst));

    int nImage = 0, nSelected = 0;
    ASSERT_TRUE(tree.GetItemImage(hFirst, nImage, nSelected));
    EXPECT_EQ(1, nImage);
    EXPECT_EQ(2, nSelected);
    EXPECT_TRUE(tree.SetItemText(hFirst, "renamed"));
    EXPECT_STREQ("renamed", tree.GetItemText(hFirst));
    EXPECT_TRUE(tree.SetItemData(hFirst, 77));
    EXPECT_EQ(77u, tree.GetItemData(hFirst));

    tree.Expand(hRoot, TVE_EXPAND);
    EXPECT_NE(0u, tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.SelectItem(hSecond));
    EXPECT_EQ(hSecond, tree.GetSelectedItem());
    // hFirst must not be used after this; the root and hSecond remain.
    EXPECT_TRUE(tree.DeleteItem(hFirst));
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(ControlsTest, TabsInsertSelectAndAdjust)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD, kRect, &parent, 13));
    EXPECT_EQ(0, tabs.InsertItem(0, "One"));
    EXPECT_EQ(1, tabs.InsertItem(1, "Two", 0));
    EXPECT_EQ(2, tabs.GetItemCount());
    // Returns the tab selected before. The first tab inserted became the current one, hence 0.
    EXPECT_EQ(0, tabs.SetCurSel(1));
    EXPECT_EQ(1, tabs.GetCurSel());
    char text[16] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // GetItem copies the text into this buffer, so its address and size have to be set before the
    // call, and mask has to ask for the text.
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ("Two", text);

    // The display area lies inside the window, and growing it back gives
    // the window again.
    RECT r = {0, 0, 200, 150};
    // FALSE turns a window rectangle into the display area, TRUE does the reverse. The tab row
    // takes space at the top, so top grows while right shrinks by the border.
    tabs.AdjustRect(FALSE, &r);
    EXPECT_GT(r.top, 0);
    EXPECT_LT(r.right, 200);
    tabs.AdjustRect(TRUE, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(200, r.right);
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(1, tabs.GetItemCount());
}

// The tree-list control: its items and rows, and the user's mouse, keys and
// label edits through the system's input, with the notifications its parent
// receives and the pixels it paints.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlatTestSupport.h"
#include "framework/Font.h"
#include "framework/ImageList.h"
#include "toolbars/TreeListCtrl.h"

namespace {

struct TreeNote {
    UINT code;
    HTREEITEM hItem;
    UINT action;
    std::string text;
};

// The parent: records the tree notifications and answers the questions.
class CTreeHost : public CWnd {
public:
    std::vector<TreeNote> notes;
    LRESULT answerExpanding = 0;
    LRESULT answerBeginEdit = 1;

    std::vector<TreeNote> Of(UINT code) const
    {
        std::vector<TreeNote> out;
        for (const auto& n : notes)
            if (n.code == code)
                out.push_back(n);
        return out;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        const NMTREEVIEWA* pTree = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        const NMTVDISPINFOA* pDisp = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
        switch (pHeader->code) {
        case TVN_SELCHANGEDA:
            notes.push_back({pHeader->code, pTree->itemNew.hItem, pTree->action, ""});
            break;
        case TVN_ITEMEXPANDINGA:
            notes.push_back({pHeader->code, pTree->itemNew.hItem, pTree->action, ""});
            *pResult = answerExpanding;
            return TRUE;
        case TVN_ITEMEXPANDEDA:
            notes.push_back({pHeader->code, pTree->itemNew.hItem, pTree->action, ""});
            break;
        case TVN_DELETEITEMA:
            notes.push_back({pHeader->code, pTree->itemOld.hItem, 0, ""});
            break;
        case TVN_BEGINLABELEDITA:
            notes.push_back({pHeader->code, pDisp->item.hItem, 0, ""});
            *pResult = answerBeginEdit;
            return TRUE;
        case TVN_ENDLABELEDITA:
            notes.push_back({pHeader->code, pDisp->item.hItem, 0, pDisp->item.pszText ? pDisp->item.pszText : ""});
            break;
        default:
            break;
        }
        *pResult = 0;
        return TRUE;
    }
};

// Counts the frame paints and all the messages the control receives.
class CTreeListFrameCounter : public CTreeListCtrl {
public:
    int nFramePaints = 0;
    int nMessages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        ++nMessages;
        if (message == WM_NCPAINT)
            ++nFramePaints;
        return CTreeListCtrl::WindowProc(message, wParam, lParam);
    }
};

const DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | WS_CHILD | WS_VISIBLE;

struct TreeListTest : ::testing::Test {
    CTreeHost host;
    CTreeListFrameCounter tree;
    CFakeUxTheme unthemed{FALSE};
    CUxTheme* pOldTheme = nullptr;

    void SetUp() override { Make(kTreeStyle, TLX_MULTISELECT | TLX_FULLROWSELECT); }
    void Make(DWORD dwStyle, DWORD dwEx)
    {
        pOldTheme = AfxSetUxTheme(&unthemed);
        MoveMouseAway();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Tree list", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 40, 40,
                                  320, 300, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(dwStyle, RECT{10, 10, 290, 270}, &host, 504, dwEx));
        tree.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        ::SetForegroundWindow(host.m_hWnd);
        ::SetActiveWindow(host.m_hWnd);
        PumpFor(50);
    }
    void TearDown() override
    {
        tree.DestroyWindow();
        host.DestroyWindow();
        AfxSetUxTheme(pOldTheme);
        PumpFor(20);
    }
    // The items in row order, as their texts.
    std::string Rows()
    {
        std::string s;
        for (int i = 0; i < tree.CListCtrl::GetItemCount(); ++i) {
            if (i)
                s += ",";
            s += static_cast<LPCSTR>(tree.GetItemText(tree.GetItemAtRow(i)));
        }
        return s;
    }
    CRect RowRect(HTREEITEM hItem)
    {
        CRect rc;
        tree.GetItemRect(hItem, &rc, FALSE);
        return rc;
    }
    POINT OnRow(HTREEITEM hItem, int dx)
    {
        const CRect rc = RowRect(hItem);
        return ScreenPoint(tree.m_hWnd, rc.left + dx, (rc.top + rc.bottom) / 2);
    }
    POINT OnText(HTREEITEM hItem)
    {
        CRect rc;
        tree.GetItemRect(hItem, &rc, TRUE);
        return ScreenPoint(tree.m_hWnd, rc.left + 4, (rc.top + rc.bottom) / 2);
    }
    POINT OnButton(HTREEITEM hItem)
    {
        return OnRow(hItem, tree.GetIndentation(hItem) - CTreeListCtrl::Indent / 2 - 1);
    }
    // A click delivered as the window's own mouse messages, with key flags.
    void SendClick(POINT ptScreen, WPARAM nKeys)
    {
        POINT pt = ptScreen;
        ::ScreenToClient(tree.m_hWnd, &pt);
        ::SendMessageA(tree.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | nKeys, MAKELPARAM(pt.x, pt.y));
        ::SendMessageA(tree.m_hWnd, WM_LBUTTONUP, nKeys, MAKELPARAM(pt.x, pt.y));
        PumpFor(30);
    }
    // The selected items' texts, each followed by a comma.
    std::string SelectedTexts()
    {
        std::string s;
        for (HTREEITEM h : Selected())
            s += std::string(tree.GetItemText(h)) + ",";
        return s;
    }
    // The caret's text, the first row in view and its text.
    std::string CaretText() { return static_cast<LPCSTR>(tree.GetItemText(tree.GetSelectedItem())); }
    std::string FirstVisibleText()
    {
        return static_cast<LPCSTR>(tree.GetItemText(tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE)));
    }
    std::vector<HTREEITEM> Selected()
    {
        std::vector<HTREEITEM> out;
        for (HTREEITEM h = tree.GetNextItem(nullptr, TLGN_FIRSTSELECTED); h; h = tree.GetNextItem(h, TLGN_NEXTSELECTED))
            out.push_back(h);
        return out;
    }
};

TEST_F(TreeListTest, RowsFollowExpansionInPreorder)
{
    HTREEITEM a = tree.InsertItem("A");
    HTREEITEM a1 = tree.InsertItem("A1", a);
    HTREEITEM a1x = tree.InsertItem("A1x", a1);
    tree.InsertItem("A2", a);
    tree.InsertItem("B");
    // Under a collapsed parent no rows come.
    EXPECT_EQ("A,B", Rows());
    // Expanding the inner item opens its collapsed parent too; only the
    // item's own change is notified.
    host.notes.clear();
    ASSERT_TRUE(tree.Expand(a1, TVE_EXPAND));
    EXPECT_EQ("A,A1,A1x,A2,B", Rows());
    ASSERT_EQ(1u, host.Of(TVN_ITEMEXPANDINGA).size());
    EXPECT_EQ(a1, host.Of(TVN_ITEMEXPANDEDA)[0].hItem);
    // Collapse and expand again keep the inner expansion.
    tree.Expand(a, TVE_COLLAPSE);
    EXPECT_EQ("A,B", Rows());
    tree.Expand(a, TVE_TOGGLE);
    EXPECT_EQ("A,A1,A1x,A2,B", Rows());
    // A refused expansion changes nothing.
    host.answerExpanding = 1;
    EXPECT_FALSE(tree.Expand(a, TVE_COLLAPSE));
    EXPECT_EQ("A,A1,A1x,A2,B", Rows());
    host.answerExpanding = 0;
    // The parent already expanded, a higher ancestor collapsed: marked
    // expanded, no rows.
    HTREEITEM deep = tree.InsertItem("deep", a1x);
    tree.InsertItem("deeper", deep);
    tree.Expand(a, TVE_COLLAPSE);
    tree.Expand(a1x, TVE_EXPAND);
    EXPECT_EQ("A,B", Rows());
    // EnsureVisible opens the collapsed levels outermost first, each with
    // its own notifications.
    HTREEITEM c = tree.InsertItem("C");
    HTREEITEM c1 = tree.InsertItem("C1", c);
    HTREEITEM c11 = tree.InsertItem("C11", c1);
    host.notes.clear();
    ASSERT_TRUE(tree.EnsureVisible(c11));
    const auto expanded = host.Of(TVN_ITEMEXPANDEDA);
    ASSERT_EQ(2u, expanded.size());
    EXPECT_EQ(c, expanded[0].hItem);
    EXPECT_EQ(c1, expanded[1].hItem);
    EXPECT_EQ(0, tree.FindRow(c11) - tree.FindRow(c) - 2);
    // Handles that name no item.
    EXPECT_EQ(-1, tree.FindRow(TVI_ROOT));
    EXPECT_EQ(tree.GetRootItem(), tree.GetItemAtRow(-1));
    EXPECT_FALSE(tree.EnsureVisible(nullptr));
    EXPECT_EQ(nullptr, tree.InsertItem("x", reinterpret_cast<HTREEITEM>(&host)));
    EXPECT_FALSE(tree.DeleteItem(reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(0xFEEEFEEEu))));
}

TEST_F(TreeListTest, InsertionPlacesDeletionNotifiesOnceAndSortingIsStable)
{
    HTREEITEM m = tree.InsertItem("m");
    tree.InsertItem("c", TVI_ROOT, TVI_SORT);
    tree.InsertItem("x", TVI_ROOT, TVI_SORT);
    tree.InsertItem("", TVI_ROOT, TVI_SORT); // empty text: last
    tree.InsertItem("first", TVI_ROOT, TVI_FIRST);
    tree.InsertItem("after m", TVI_ROOT, m);
    EXPECT_EQ("first,c,m,after m,x,", Rows());

    HTREEITEM parent = tree.InsertItem("parent");
    HTREEITEM child = tree.InsertItem("child", parent);
    tree.InsertItem("grandchild", child);
    tree.Expand(parent, TVE_EXPAND);
    host.notes.clear();
    ASSERT_TRUE(tree.DeleteItem(parent));
    const auto deleted = host.Of(TVN_DELETEITEMA);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(parent, deleted[0].hItem);
    EXPECT_EQ(-1, tree.FindRow(child)); // the handle names nothing now
    EXPECT_EQ(CString(), tree.GetItemText(child));
    host.notes.clear();
    tree.DeleteItem(TVI_ROOT);
    EXPECT_TRUE(host.Of(TVN_DELETEITEMA).empty());
    EXPECT_EQ("", Rows());

    // Equal texts keep their order; the root sorts every level.
    HTREEITEM b1 = tree.InsertItem("b");
    tree.InsertItem("z", b1);
    tree.InsertItem("y", b1);
    HTREEITEM a = tree.InsertItem("a");
    HTREEITEM b2 = tree.InsertItem("b");
    tree.SetItemData(b1, 1);
    tree.SetItemData(b2, 2);
    tree.Expand(b1, TVE_EXPAND);
    tree.SortChildren(TVI_ROOT, 0, TRUE, nullptr, 0);
    EXPECT_EQ("a,b,y,z,b", Rows());
    EXPECT_EQ(a, tree.GetChildItem(TVI_ROOT));
    EXPECT_EQ(1u, tree.GetItemData(tree.GetNextSiblingItem(a)));
    tree.SortChildren(TVI_ROOT, 0, FALSE, nullptr, 0);
    EXPECT_EQ("b,z,y,b,a", Rows());
}

TEST_F(TreeListTest, AnItemMadeWithItsPartsHoldsThemAsOneSetAfterwards)
{
    HTREEITEM parent = tree.InsertItem("parent");
    tree.Expand(parent, TVE_EXPAND);
    HTREEITEM made = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, "made", 3,
                                     4, TVIS_SELECTED, TVIS_SELECTED, 77, parent, TVI_LAST);
    HTREEITEM set = tree.InsertItem("set", parent);
    tree.SetItemImage(set, 3, 4);
    tree.SetItemData(set, 77);
    tree.SetItemState(set, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ("parent,made,set", Rows());
    for (HTREEITEM h : {made, set}) {
        TVITEMA rec = {};
        rec.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_HANDLE;
        rec.hItem = h;
        ASSERT_TRUE(tree.GetItem(&rec));
        EXPECT_EQ(3, rec.iImage);
        EXPECT_EQ(4, rec.iSelectedImage);
        EXPECT_EQ(77, rec.lParam);
        EXPECT_EQ(UINT(TVIS_SELECTED), tree.GetItemState(h, TVIS_SELECTED));
    }
    EXPECT_EQ("made,set,", SelectedTexts());
    // Without TVIF_TEXT the item has no text; parts the mask leaves out
    // keep their defaults.
    HTREEITEM bare = tree.InsertItem(TVIF_PARAM, "ignored", 5, 5, 0, 0, 9, parent, TVI_FIRST);
    EXPECT_EQ(CString(), tree.GetItemText(bare));
    EXPECT_EQ(9u, tree.GetItemData(bare));
    EXPECT_EQ(nullptr, tree.InsertItem(TVIF_TEXT, "x", 0, 0, 0, 0, 0, reinterpret_cast<HTREEITEM>(&host), TVI_LAST));
}

TEST_F(TreeListTest, TheSortedColumnDrawsItsTriangle)
{
    TearDown();
    Make(kTreeStyle, TLX_SHOWHEADER);
    tree.InsertItem("b");
    tree.InsertItem("a");
    HWND hHeader = ListView_GetHeader(tree.m_hWnd);
    ASSERT_NE(nullptr, hHeader);
    RECT rc = {};
    ASSERT_TRUE(Header_GetItemRect(hHeader, 0, &rc));
    // The header printed into a bitmap of its own.
    RECT client = {};
    ::GetClientRect(hHeader, &client);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, client.right, client.bottom);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hBitmap);
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(hHeader, WM_GETFONT, 0, 0)));
    SIZE space = {};
    ::GetTextExtentPoint32A(hdc, " ", 1, &space);
    ::SelectObject(hdc, hOld);
    const int w = space.cx;
    auto headerPixel = [&](int x, int y) {
        ::SendMessageA(hHeader, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
        return ::GetPixel(hdc, x, y);
    };
    // Ascending: the base, 2w above the bottom, in the highlight colour.
    tree.SortChildren(TVI_ROOT, 0, TRUE, nullptr, 0);
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    ASSERT_TRUE(Header_GetItem(hHeader, 0, &item));
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
    EXPECT_FALSE(item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
    EXPECT_COLOR(::GetSysColor(COLOR_BTNHIGHLIGHT), headerPixel(rc.right - 4 * w, rc.bottom - 2 * w));
    // Descending: the top edge, 2w below the top, in the shadow colour.
    tree.SortChildren(TVI_ROOT, 0, FALSE, nullptr, 0);
    EXPECT_COLOR(::GetSysColor(COLOR_BTNSHADOW), headerPixel(rc.right - 4 * w, rc.top + 2 * w));
    ::SelectObject(hdc, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
}

TEST_F(TreeListTest, ClicksToggleButtonsSelectRowsAndCtrlAddsToTheSelection)
{
    HTREEITEM a = tree.InsertItem("Alpha");
    tree.InsertItem("Alpha child", a);
    HTREEITEM b = tree.InsertItem("Beta");
    HTREEITEM c = tree.InsertItem("Gamma");
    PumpFor(30);
    // The button toggles without selecting.
    ClickAt(OnButton(a));
    EXPECT_EQ("Alpha,Alpha child,Beta,Gamma", Rows());
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(host.Of(TVN_SELCHANGEDA).empty());
    ClickAt(OnButton(a));
    EXPECT_EQ("Alpha,Beta,Gamma", Rows());

    ClickAt(OnText(b));
    ASSERT_EQ(std::vector<HTREEITEM>{b}, Selected());
    EXPECT_EQ(b, tree.GetSelectedItem());
    ASSERT_EQ(1u, host.Of(TVN_SELCHANGEDA).size());
    EXPECT_EQ(1u, host.Of(TVN_SELCHANGEDA)[0].action);
    EXPECT_EQ(b, host.Of(TVN_SELCHANGEDA)[0].hItem);

    // Ctrl-click adds. The system's mouse does not carry the keys that
    // SendInput holds down, so the press comes as the window's messages.
    SendClick(OnText(c), MK_CONTROL);
    EXPECT_EQ((std::vector<HTREEITEM>{b, c}), Selected());
    // ... and takes away again.
    SendClick(OnText(b), MK_CONTROL);
    EXPECT_EQ((std::vector<HTREEITEM>{c}), Selected());
    ASSERT_FALSE(host.Of(TVN_SELCHANGEDA).empty());
    EXPECT_EQ(0u, host.Of(TVN_SELCHANGEDA).back().action);
    EXPECT_EQ(b, host.Of(TVN_SELCHANGEDA).back().hItem);
    SendClick(OnText(b), MK_CONTROL);

    // Below the last row nothing changes.
    host.notes.clear();
    const CRect last = RowRect(c);
    ClickAt(ScreenPoint(tree.m_hWnd, 60, last.bottom + 40));
    EXPECT_EQ((std::vector<HTREEITEM>{b, c}), Selected());
    EXPECT_TRUE(host.Of(TVN_SELCHANGEDA).empty());

    // A double-click on a row toggles it.
    MoveMouseTo(OnText(a));
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    PumpFor(100);
    EXPECT_EQ("Alpha,Alpha child,Beta,Gamma", Rows());

    // SelectItem adds; null clears.
    tree.SelectItem(b);
    EXPECT_EQ(2u, Selected().size());
    tree.SelectItem(nullptr);
    EXPECT_TRUE(Selected().empty());
}

// The list view keeps selection and focus by row number only: when rows come
// or go before selected rows, selection, caret and highlight stay with their
// items, and rows that only move are no news to the parent.
TEST_F(TreeListTest, SelectionAndCaretStayWithTheirItemsWhenRowsComeAndGo)
{
    HTREEITEM p = tree.InsertItem("P");
    tree.InsertItem("P1", p);
    tree.InsertItem("P2", p);
    HTREEITEM a = tree.InsertItem("A");
    HTREEITEM b = tree.InsertItem("B");
    HTREEITEM c = tree.InsertItem("C");
    HTREEITEM d = tree.InsertItem("D");
    tree.SelectItem(c);
    tree.SelectItem(d);
    host.notes.clear();
    const std::vector<HTREEITEM> cd = {c, d};

    HTREEITEM hNew = tree.InsertItem("new", TVI_ROOT, TVI_FIRST);
    EXPECT_EQ(cd, Selected());
    EXPECT_EQ(d, tree.GetSelectedItem());
    tree.Expand(p, TVE_EXPAND);
    EXPECT_EQ("new,P,P1,P2,A,B,C,D", Rows());
    EXPECT_EQ(cd, Selected());
    tree.DeleteItem(a);
    EXPECT_EQ(cd, Selected());
    EXPECT_EQ(d, tree.GetSelectedItem());
    EXPECT_TRUE(host.Of(TVN_SELCHANGEDA).empty());

    // A selected row that goes is deselected, and that is news.
    tree.DeleteItem(c);
    ASSERT_EQ(1u, host.Of(TVN_SELCHANGEDA).size());
    EXPECT_EQ(c, host.Of(TVN_SELCHANGEDA)[0].hItem);
    EXPECT_EQ(0u, host.Of(TVN_SELCHANGEDA)[0].action);
    tree.Expand(p, TVE_COLLAPSE);
    EXPECT_EQ(std::vector<HTREEITEM>{d}, Selected());
    EXPECT_EQ(d, tree.GetSelectedItem());

    // The highlight moves with the row without a full repaint.
    ClickAt(OnText(b));
    ASSERT_EQ(std::vector<HTREEITEM>{b}, Selected());
    Repaint(tree.m_hWnd);
    const CRect before = RowRect(b);
    tree.InsertItem("newer", TVI_ROOT, TVI_FIRST);
    tree.UpdateWindow();
    const CRect after = RowRect(b);
    ASSERT_EQ(before.top + before.Height(), after.top);
    auto pixel = [&](int x, int y) {
        HDC hdc = ::GetDC(tree.m_hWnd);
        const COLORREF cr = ::GetPixel(hdc, x, y);
        ::ReleaseDC(tree.m_hWnd, hdc);
        return cr;
    };
    EXPECT_COLOR(::GetSysColor(COLOR_HIGHLIGHT), pixel(after.right - 5, after.top + 2));
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOW), pixel(before.right - 5, before.top + 2));

    // Shift-click selects the range from the last clicked row, which moved
    // too; each newly selected row is news of its own.
    host.notes.clear();
    SendClick(OnText(hNew), MK_SHIFT);
    EXPECT_EQ((std::vector<HTREEITEM>{hNew, p, b}), Selected());
    std::vector<HTREEITEM> news;
    for (const auto& note : host.Of(TVN_SELCHANGEDA)) {
        // The list clears the old selection as a whole first: that is the
        // one notice of every entry going (the root, action 0).
        if (note.hItem == TVI_ROOT) {
            EXPECT_EQ(0u, note.action);
            continue;
        }
        EXPECT_EQ(1u, note.action);
        news.push_back(note.hItem);
    }
    EXPECT_NE(news.end(), std::find(news.begin(), news.end(), hNew));
    EXPECT_NE(news.end(), std::find(news.begin(), news.end(), p));
}

TEST_F(TreeListTest, TypedLettersFindRowsFromTheFocusedOne)
{
    for (const char* text : {"Apple", "Banana", "Boat", "cherry", "bottle"})
        tree.InsertItem(text);
    // The buffer empties on the control's timer: a wait for that, not for a
    // time, since a busy machine delivers the timer late.
    const auto bufferEmptied = [&] { return tree.GetTypeAheadBuffer().IsEmpty(); };
    ClickAt(OnText(tree.GetItemAtRow(2))); // Boat
    ASSERT_TRUE(bufferEmptied());
    PressKey('B'); // from the row after the focused one
    EXPECT_EQ("bottle", std::string(tree.GetItemText(tree.GetSelectedItem())));
    ASSERT_TRUE(PumpUntil(bufferEmptied, 10000)) << "the type-ahead buffer was never emptied";
    QueueKeys("BO");
    // Looked at as soon as the O is handled, before the timer can run.
    ASSERT_TRUE(PumpUntil([&] { return tree.GetTypeAheadBuffer() == "BO"; }, 10000))
        << "buffer: " << static_cast<LPCSTR>(tree.GetTypeAheadBuffer());
    EXPECT_EQ("Boat", std::string(tree.GetItemText(tree.GetSelectedItem())));
    EXPECT_EQ(1u, Selected().size());
    EXPECT_TRUE(PumpUntil(bufferEmptied, 10000)) << "the type-ahead buffer was never emptied";
}

TEST_F(TreeListTest, LabelEditsAskTheParentAndStoreTheText)
{
    HTREEITEM a = tree.InsertItem("Alpha");
    HTREEITEM b = tree.InsertItem("Beta");
    ClickAt(OnText(b));
    // Refused: no edit box.
    host.answerBeginEdit = 0;
    tree.EditLabel(tree.FindRow(b));
    PumpFor(50);
    EXPECT_EQ(nullptr, ListView_GetEditControl(tree.m_hWnd));
    ASSERT_EQ(1u, host.Of(TVN_BEGINLABELEDITA).size());
    // Allowed: the box opens over the text, takes typed text and Enter.
    host.answerBeginEdit = 1;
    tree.EditLabel(tree.FindRow(b));
    PumpFor(50);
    HWND hEdit = ListView_GetEditControl(tree.m_hWnd);
    ASSERT_NE(nullptr, hEdit);
    CRect text, box;
    tree.GetItemRect(b, &text, TRUE);
    ::GetWindowRect(hEdit, &box);
    ::ScreenToClient(tree.m_hWnd, reinterpret_cast<POINT*>(&box.left));
    EXPECT_EQ(text.left, box.left);
    EXPECT_EQ(text.top, box.top);
    ::SetFocus(hEdit);
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    for (char ch : std::string("GAMMA"))
        PressKey(static_cast<WORD>(ch));
    PressKey(VK_RETURN);
    EXPECT_EQ(nullptr, ListView_GetEditControl(tree.m_hWnd));
    const auto ended = host.Of(TVN_ENDLABELEDITA);
    ASSERT_EQ(1u, ended.size());
    EXPECT_EQ(b, ended[0].hItem);
    EXPECT_EQ("gamma", ended[0].text);
    EXPECT_EQ("gamma", std::string(tree.GetItemText(b)));
    EXPECT_EQ("Alpha", std::string(tree.GetItemText(a)));
    // Escape cancels: nothing stored, nothing told.
    tree.EditLabel(tree.FindRow(b));
    PumpFor(50);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(1u, host.Of(TVN_ENDLABELEDITA).size());
    EXPECT_EQ("gamma", std::string(tree.GetItemText(b)));
}

TEST_F(TreeListTest, AnEditAnchorLeftOfTheWindowScrollsItIntoViewFromTheLeft)
{
    tree.SetColumnWidth(0, 900);
    HTREEITEM a = tree.InsertItem("Alpha");
    tree.Scroll(CSize(400, 0));
    PumpFor(30);
    CRect text;
    tree.GetItemRect(a, &text, TRUE);
    ASSERT_LT(text.left, 0);
    // The column 0 text area runs to the column's end: a press at x 100
    // lies in it while its left edge lies far left of the window.
    const CRect row = RowRect(a);
    ClickAt(ScreenPoint(tree.m_hWnd, 100, (row.top + row.bottom) / 2));
    host.notes.clear();
    tree.EditLabel(tree.FindRow(a));
    PumpFor(80);
    HWND hEdit = ListView_GetEditControl(tree.m_hWnd);
    ASSERT_NE(nullptr, hEdit);
    EXPECT_EQ(1u, host.Of(TVN_BEGINLABELEDITA).size());
    CRect box;
    ::GetWindowRect(hEdit, &box);
    ::ScreenToClient(tree.m_hWnd, reinterpret_cast<POINT*>(&box.left));
    EXPECT_EQ(0, box.left);
    tree.GetItemRect(a, &text, TRUE);
    EXPECT_GE(text.left, 0);
    PressKey(VK_ESCAPE);
}

TEST_F(TreeListTest, ScrollingMovesTheFirstVisibleRowAndLimitsNextVisible)
{
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(tree.InsertItem(("Item " + std::to_string(i)).c_str()));
    PumpFor(30);
    EXPECT_EQ(items[0], tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    const int nPerPage = tree.GetCountPerPage();
    ASSERT_GT(nPerPage, 3);
    EXPECT_EQ(items[1], tree.GetNextItem(items[0], TVGN_NEXTVISIBLE));
    EXPECT_EQ(nullptr, tree.GetNextItem(items[nPerPage], TVGN_NEXTVISIBLE));
    // The wheel scrolls; a scroll-bar message gives the control the focus
    // first.
    ::SetFocus(host.m_hWnd);
    MoveMouseTo(CentreOf(tree.m_hWnd));
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &wheel, sizeof(wheel));
    PumpFor(80);
    HTREEITEM hTop = tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    EXPECT_NE(items[0], hTop);
    ::SendMessageA(tree.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    PumpFor(30);
    EXPECT_EQ(tree.GetNextItem(hTop, TVGN_NEXTVISIBLE), tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    EXPECT_EQ(tree.m_hWnd, ::GetFocus());
    EXPECT_EQ(nullptr, tree.GetNextItem(items[0], TVGN_PREVIOUSVISIBLE));
}

TEST_F(TreeListTest, SelectedRowsAreHighlightedOnlyWithTheFocusOrShowSelAlways)
{
    HTREEITEM a = tree.InsertItem("Alpha");
    tree.InsertItem("child", a);
    HTREEITEM b = tree.InsertItem("Beta");
    ClickAt(OnText(b));
    Repaint(tree.m_hWnd);
    const CRect row = RowRect(b);
    auto pixel = [&](int x, int y) {
        HDC hdc = ::GetDC(tree.m_hWnd);
        const COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(tree.m_hWnd, hdc);
        return c;
    };
    // Full-row highlight: far right of the row.
    EXPECT_COLOR(::GetSysColor(COLOR_HIGHLIGHT), pixel(row.right - 5, row.top + 2));
    // The collapsed button: its outline and the vertical bar of the plus.
    const CRect rowA = RowRect(a);
    const int cx = tree.GetIndentation(a) - CTreeListCtrl::Indent / 2 - 1, cy = (rowA.top + rowA.bottom) / 2;
    const int nSide = std::max<int>(rowA.Height() / 2, 9);
    EXPECT_COLOR(::GetSysColor(COLOR_BTNSHADOW), pixel(cx - nSide / 2, cy));
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOWTEXT), pixel(cx, cy - nSide / 2 + 3));
    // Without the focus and without TVS_SHOWSELALWAYS: the window colour.
    ::SetFocus(host.m_hWnd);
    Repaint(tree.m_hWnd);
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOW), pixel(row.right - 5, row.top + 2));
}

struct TreeListShowSelTest : TreeListTest {
    void SetUp() override { Make(kTreeStyle | TVS_SHOWSELALWAYS, TLX_FULLROWSELECT); }
};

TEST_F(TreeListShowSelTest, KeepsTheHighlightWithoutFocus)
{
    TreeListShowSelTest& fixture = *this;
    HTREEITEM a = tree.InsertItem("Alpha");
    tree.SelectItem(a);
    ::SetFocus(fixture.host.m_hWnd);
    Repaint(tree.m_hWnd);
    const CRect row = fixture.RowRect(a);
    HDC hdc = ::GetDC(tree.m_hWnd);
    const COLORREF c = ::GetPixel(hdc, row.right - 5, row.top + 2);
    ::ReleaseDC(tree.m_hWnd, hdc);
    EXPECT_COLOR(::GetSysColor(COLOR_HIGHLIGHT), c);
    // A point in the indentation outside the button; below the rows.
    UINT nFlags = 0;
    tree.InsertItem("child", a);
    tree.Expand(a, TVE_EXPAND);
    const CRect child = fixture.RowRect(tree.GetChildItem(a));
    EXPECT_EQ(1, tree.HitTest(CPoint(child.left + 2, child.top + 2), &nFlags));
    EXPECT_EQ(UINT(0x446), nFlags); // on the item, to its right
    EXPECT_EQ(-1, tree.HitTest(CPoint(20, child.bottom + 30), &nFlags));
    EXPECT_EQ(UINT(TVHT_NOWHERE), nFlags);
}

// A picture's colour in the middle of the item's picture box.
COLORREF TreeListPictureAt(CTreeListCtrl& tree, HTREEITEM hItem)
{
    CRect text;
    tree.GetItemRect(hItem, &text, TRUE);
    return WindowPixel(tree.m_hWnd, text.left - 8, (text.top + text.bottom) / 2);
}

// A 16 by 16 picture: a square of crInner on a white (transparent) frame.
void TreeListAddSquare(CImageList& images, COLORREF crInner)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    const RECT all = {0, 0, 16, 16}, inner = {4, 4, 12, 12};
    ::FillRect(hdc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HBRUSH hBrush = ::CreateSolidBrush(crInner);
    ::FillRect(hdc, &inner, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ImageList_AddMasked(images.m_hImageList, hBitmap, RGB(255, 255, 255));
    ::DeleteObject(hBitmap);
}

TEST_F(TreeListTest, PicturesFollowTheItemTheirListAndTheBackground)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    TreeListAddSquare(images, RGB(255, 0, 0));
    TreeListAddSquare(images, RGB(0, 0, 255));
    tree.SetImageList(&images, TVSIL_NORMAL);
    HTREEITEM a = tree.InsertItem("Alpha");
    HTREEITEM b = tree.InsertItem("Beta");
    tree.SetItemImage(a, 0, 0);
    tree.SetItemImage(b, 1, 1);
    Repaint(tree.m_hWnd);
    EXPECT_COLOR(RGB(255, 0, 0), TreeListPictureAt(tree, a));
    EXPECT_COLOR(RGB(0, 0, 255), TreeListPictureAt(tree, b));
    tree.SetItemImage(a, 1, 1);
    Repaint(tree.m_hWnd);
    EXPECT_COLOR(RGB(0, 0, 255), TreeListPictureAt(tree, a));
    // A picture replaced in the same list, the list given again.
    HICON hGreen = nullptr;
    {
        CImageList green;
        ASSERT_TRUE(green.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
        TreeListAddSquare(green, RGB(0, 160, 0));
        hGreen = ImageList_GetIcon(green.m_hImageList, 0, ILD_NORMAL);
    }
    ASSERT_NE(-1, ImageList_ReplaceIcon(images.m_hImageList, 1, hGreen));
    ::DestroyIcon(hGreen);
    tree.SetImageList(&images, TVSIL_NORMAL);
    Repaint(tree.m_hWnd);
    EXPECT_COLOR(RGB(0, 160, 0), TreeListPictureAt(tree, b));
    // The transparent frame shows the background, whichever it is now.
    CRect text;
    tree.GetItemRect(b, &text, TRUE);
    const int y = (text.top + text.bottom) / 2;
    EXPECT_COLOR(::GetSysColor(COLOR_WINDOW), WindowPixel(tree.m_hWnd, text.left - 15, y));
    tree.EnableWindow(FALSE);
    Repaint(tree.m_hWnd);
    EXPECT_COLOR(::GetSysColor(COLOR_BTNFACE), WindowPixel(tree.m_hWnd, text.left - 15, y));
    EXPECT_COLOR(RGB(0, 160, 0), TreeListPictureAt(tree, b));
    tree.EnableWindow(TRUE);
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

// Many rows, scrolled: the list's scroll position and bar after rows come
// and go around the rows in view.
TEST_F(TreeListTest, RowsGoingAboveBelowAndAtTheEndKeepTheScrollBarTrue)
{
    HTREEITEM hParent = tree.InsertItem("Parent");
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 3000; ++i)
        items.push_back(tree.InsertItem(("Item " + std::to_string(i)).c_str(), hParent));
    tree.Expand(hParent, TVE_EXPAND);
    PumpFor(30);
    auto barMatchesList = [&] {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ASSERT_TRUE(::GetScrollInfo(tree.m_hWnd, SB_VERT, &si));
        EXPECT_EQ(tree.CListCtrl::GetItemCount() - 1, si.nMax);
        EXPECT_EQ(tree.GetTopIndex(), si.nPos);
        EXPECT_EQ(tree.GetCountPerPage(), static_cast<int>(si.nPage));
    };
    // A row at the top of a long list changes: the rows are drawn again,
    // the frame (and its scroll bar, which did not move) is not.
    Repaint(tree.m_hWnd);
    tree.nFramePaints = 0;
    tree.DeleteItem(items[0]);
    tree.UpdateWindow();
    tree.InsertItem("First", hParent, TVI_FIRST);
    tree.UpdateWindow();
    EXPECT_EQ(0, tree.nFramePaints);
    barMatchesList();

    // In the middle: rows go below and above the rows in view.
    tree.EnsureVisible(items[1500]);
    tree.EnsureVisible(items[1400]);
    PumpFor(30);
    const int nTop = tree.GetTopIndex();
    HTREEITEM hFirst = tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    tree.DeleteItem(items[2000]);
    EXPECT_EQ(nTop, tree.GetTopIndex());
    EXPECT_EQ(hFirst, tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    barMatchesList();
    // Above: the rows in view keep their items, and are not drawn again.
    tree.UpdateWindow();
    tree.DeleteItem(items[10]);
    EXPECT_EQ(nTop - 1, tree.GetTopIndex());
    EXPECT_EQ(hFirst, tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    RECT pending = {};
    EXPECT_FALSE(::GetUpdateRect(tree.m_hWnd, &pending, FALSE));
    barMatchesList();
    HTREEITEM hAbove = tree.InsertItem("Above", hParent, items[20]);
    EXPECT_EQ(nTop, tree.GetTopIndex());
    EXPECT_EQ(hFirst, tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    barMatchesList();
    // Rows above and in view go at once: the rows in view are drawn again.
    const int nBefore = tree.GetTopIndex();
    tree.Expand(hParent, TVE_COLLAPSE);
    EXPECT_EQ(1, tree.CListCtrl::GetItemCount());
    EXPECT_EQ(0, tree.GetTopIndex());
    tree.Expand(hParent, TVE_EXPAND);
    EXPECT_GT(nBefore, 0);
    EXPECT_EQ(hAbove, tree.GetNextItem(items[20], TVGN_NEXT));
    barMatchesList();

    // At the end: the last row goes, and the list does not show a gap.
    tree.EnsureVisible(items.back());
    PumpFor(30);
    const int nEndTop = tree.GetTopIndex();
    ASSERT_GT(nEndTop, 0);
    tree.DeleteItem(items.back());
    tree.UpdateWindow();
    PumpFor(30);
    EXPECT_LE(tree.CListCtrl::GetItemCount(), tree.GetTopIndex() + tree.GetCountPerPage());
    EXPECT_EQ(items[items.size() - 2], tree.GetItemAtRow(tree.CListCtrl::GetItemCount() - 1));
    barMatchesList();
    Repaint(tree.m_hWnd);
    // The last row's text is drawn where it now is.
    CRect last;
    tree.GetItemRect(items[items.size() - 2], &last, FALSE);
    CRect client;
    tree.GetClientRect(&client);
    EXPECT_LE(last.bottom, client.bottom);
}

TEST_F(TreeListTest, AnUpdateChangesManyRowsInOnePassAsOneByOneWould)
{
    // The same changes one by one and in one update: rows above the rows
    // in view, in view and selected, an expanded subtree, new rows above
    // and in view.
    struct Outcome {
        std::string rows, selected, caret, first;
        int nTop = 0, nDeselected = 0, nMessages = 0;
    };
    auto run = [&](bool bUpdate, int nAbove) {
        tree.DeleteItem(TVI_ROOT);
        HTREEITEM hParent = tree.InsertItem("Parent");
        std::vector<HTREEITEM> items;
        for (int i = 0; i < 300; ++i)
            items.push_back(tree.InsertItem(("Item " + std::to_string(i)).c_str(), hParent));
        for (int i = 100; i < 102; ++i)
            for (int j = 0; j < 2; ++j)
                tree.InsertItem(("Sub " + std::to_string(i) + "." + std::to_string(j)).c_str(), items[i]);
        tree.Expand(hParent, TVE_EXPAND);
        tree.Expand(items[100], TVE_EXPAND);
        for (int i : {50, 120, 160, 290})
            tree.SetItemState(items[i], TVIS_SELECTED, TVIS_SELECTED);
        tree.SelectItem(items[170]);
        tree.EnsureVisible(items[200]);
        tree.EnsureVisible(items[110]);
        PumpFor(20);
        host.notes.clear();
        tree.nMessages = 0;
        if (bUpdate)
            tree.BeginUpdate();
        for (int i = 10; i < 10 + nAbove; ++i)
            tree.DeleteItem(items[i]);
        tree.DeleteItem(items[120]);
        tree.DeleteItem(items[100]);
        tree.InsertItem("New A", hParent, items[5]);
        tree.InsertItem("New B", hParent, TVI_FIRST);
        tree.InsertItem("New C", hParent, items[130]);
        if (bUpdate)
            tree.EndUpdate();
        Outcome out;
        out.nMessages = tree.nMessages;
        out.rows = Rows();
        out.selected = SelectedTexts();
        out.caret = CaretText();
        out.nTop = tree.GetTopIndex();
        out.first = FirstVisibleText();
        for (const auto& note : host.Of(TVN_SELCHANGEDA)) {
            EXPECT_EQ(0u, note.action);
            ++out.nDeselected;
        }
        return out;
    };
    const Outcome oneByOne = run(false, 40);
    const Outcome few = run(true, 5);
    const Outcome many = run(true, 40);
    EXPECT_EQ(oneByOne.rows, many.rows);
    EXPECT_EQ("Item 50,Item 160,Item 170,Item 290,", many.selected);
    EXPECT_EQ(oneByOne.selected, many.selected);
    EXPECT_EQ("Item 170", many.caret);
    EXPECT_GT(oneByOne.nTop, 0);
    EXPECT_EQ(oneByOne.nTop, many.nTop);
    EXPECT_EQ(oneByOne.first, many.first);
    EXPECT_EQ(1, many.nDeselected);
    EXPECT_EQ(oneByOne.nDeselected, many.nDeselected);
    // The list view hears of the update once, however many rows it takes.
    EXPECT_GT(oneByOne.nMessages, many.nMessages * 3);
    EXPECT_LE(many.nMessages, few.nMessages + 4);
}

// Selecting many items at once ends as clearing the selection and selecting
// (with a reveal, revealing) each item in turn would: the same rows,
// selection, caret, focus, selection mark and first row in view, the same
// groups opened, and a shift-click afterwards selects the same range. The
// change is no news to the parent, and the rows in view are drawn for it.
TEST_F(TreeListTest, SelectingManyItemsAtOnceEndsAsOneItemAtATimeWould)
{
    // Picks: an item's number under the parent; 1000 + n and 2000 + n the
    // children of the collapsed items 40 and 200; -1 the parent.
    const struct {
        const char* pszWhat;
        std::vector<int> picks;
        BOOL bReveal;
    } cases[] = {
        {"all", {}, TRUE},
        {"nothing", {}, TRUE},
        {"the parent where the rows stand", {-1}, FALSE},
        {"a few, down, up and down again", {290, 10, 120, 160}, TRUE},
        {"a range", {}, TRUE},
        {"in collapsed groups above and below", {1000, 2001, 150}, TRUE},
        {"in a collapsed group, not revealed", {150, 2000, 2001}, FALSE},
    };
    struct Outcome {
        std::string rows, selected, caret, first, opened, afterShiftClick;
        int nTop = 0, nFocus = -1, nMark = -1, nSelectionNews = 0;
        COLORREF crCaretRow = 0, crOtherRow = 0;
    };
    auto run = [&](std::vector<int> picks, BOOL bReveal, bool bAtOnce) {
        tree.DeleteItem(TVI_ROOT);
        HTREEITEM hParent = tree.InsertItem("Parent");
        std::vector<HTREEITEM> items;
        for (int i = 0; i < 300; ++i)
            items.push_back(tree.InsertItem(("Item " + std::to_string(i)).c_str(), hParent));
        std::vector<HTREEITEM> groups[2];
        for (int g = 0; g < 2; ++g)
            for (int j = 0; j < 2; ++j)
                groups[g].push_back(tree.InsertItem(("Sub " + std::to_string(g) + "." + std::to_string(j)).c_str(),
                                                    items[g ? 200 : 40]));
        tree.Expand(hParent, TVE_EXPAND);
        for (int i : {50, 120, 160, 290})
            tree.SetItemState(items[i], TVIS_SELECTED, TVIS_SELECTED);
        tree.SelectItem(items[170]);
        tree.EnsureVisible(items[200]);
        tree.EnsureVisible(items[110]);
        tree.SetFocus();
        PumpFor(20);
        std::vector<HTREEITEM> chosen;
        for (int n : picks) {
            if (n < 0)
                chosen.push_back(hParent);
            else
                chosen.push_back(n >= 1000 ? groups[n / 1000 - 1][static_cast<size_t>(n % 1000)] : items[n]);
        }
        host.notes.clear();
        if (bAtOnce) {
            tree.SelectItems(chosen, bReveal);
        } else {
            tree.Select(nullptr, TVGN_CARET);
            for (size_t i = 0; i < chosen.size(); ++i) {
                if (bReveal)
                    tree.EnsureVisible(chosen[i]);
                if (i + 1 < chosen.size())
                    tree.SetItemState(chosen[i], TVIS_SELECTED, TVIS_SELECTED);
                else
                    tree.SelectItem(chosen[i]);
            }
        }
        tree.UpdateWindow();
        Outcome out;
        out.rows = Rows();
        out.selected = SelectedTexts();
        out.caret = CaretText();
        out.nTop = tree.GetTopIndex();
        out.first = FirstVisibleText();
        out.nFocus = tree.CListCtrl::GetNextItem(-1, LVNI_FOCUSED);
        out.nMark = static_cast<int>(::SendMessageA(tree.m_hWnd, LVM_GETSELECTIONMARK, 0, 0));
        for (const auto& note : host.Of(TVN_ITEMEXPANDEDA))
            out.opened += std::string(tree.GetItemText(note.hItem)) + ",";
        out.nSelectionNews = static_cast<int>(host.Of(TVN_SELCHANGEDA).size());
        // What the rows show as drawn: the caret's row (or the first row in
        // view) and the row after it.
        HTREEITEM hShown =
            tree.GetSelectedItem() ? tree.GetSelectedItem() : tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
        const CRect shown = RowRect(hShown);
        out.crCaretRow = WindowPixel(tree.m_hWnd, shown.right - 5, shown.top + 2);
        out.crOtherRow = WindowPixel(tree.m_hWnd, shown.right - 5, shown.bottom + 2);
        SendClick(OnText(tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE)), MK_SHIFT);
        out.afterShiftClick = SelectedTexts();
        return out;
    };
    for (const auto& c : cases) {
        std::vector<int> picks = c.picks;
        if (std::string(c.pszWhat) == "all")
            for (int i = 0; i < 300; ++i)
                picks.push_back(i);
        if (std::string(c.pszWhat) == "a range")
            for (int i = 100; i <= 180; ++i)
                picks.push_back(i);
        const Outcome oneByOne = run(picks, c.bReveal, false);
        const Outcome atOnce = run(picks, c.bReveal, true);
        EXPECT_EQ(oneByOne.rows, atOnce.rows) << c.pszWhat;
        EXPECT_EQ(oneByOne.selected, atOnce.selected) << c.pszWhat;
        EXPECT_EQ(oneByOne.caret, atOnce.caret) << c.pszWhat;
        EXPECT_EQ(oneByOne.nTop, atOnce.nTop) << c.pszWhat;
        EXPECT_EQ(oneByOne.first, atOnce.first) << c.pszWhat;
        EXPECT_EQ(oneByOne.nFocus, atOnce.nFocus) << c.pszWhat;
        EXPECT_EQ(oneByOne.nMark, atOnce.nMark) << c.pszWhat;
        EXPECT_EQ(oneByOne.opened, atOnce.opened) << c.pszWhat;
        EXPECT_EQ(oneByOne.afterShiftClick, atOnce.afterShiftClick) << c.pszWhat;
        EXPECT_EQ(0, atOnce.nSelectionNews) << c.pszWhat;
        EXPECT_COLOR(oneByOne.crCaretRow, atOnce.crCaretRow);
        EXPECT_COLOR(oneByOne.crOtherRow, atOnce.crOtherRow);
    }
}

// Selecting every item, and clearing that selection again, costs the list
// view a few messages however many rows there are.
TEST_F(TreeListTest, SelectingAndClearingEveryRowTakesAFewMessages)
{
    auto messages = [&](int nItems) {
        tree.DeleteItem(TVI_ROOT);
        HTREEITEM hParent = tree.InsertItem("Parent");
        std::vector<HTREEITEM> items;
        for (int i = 0; i < nItems; ++i)
            items.push_back(tree.InsertItem(("Item " + std::to_string(i)).c_str(), hParent));
        tree.Expand(hParent, TVE_EXPAND);
        PumpFor(20);
        tree.nMessages = 0;
        tree.SelectItems(items, TRUE);
        tree.UpdateWindow();
        const int nAll = tree.nMessages;
        EXPECT_EQ(static_cast<size_t>(nItems), Selected().size());
        tree.nMessages = 0;
        tree.SelectItems({hParent}, FALSE);
        tree.UpdateWindow();
        const int nNone = tree.nMessages;
        EXPECT_EQ(std::vector<HTREEITEM>{hParent}, Selected());
        return std::make_pair(nAll, nNone);
    };
    const auto few = messages(40);
    const auto many = messages(1000);
    EXPECT_LE(many.first, few.first + 4);
    EXPECT_LE(many.second, few.second + 4);
}

} // namespace

// The Object Explorer and the Pan & Zoom pane in a diagram window made as
// the program makes it: a main frame, a child frame, a view showing a
// diagram through the real editing controller, and the panes beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/CommandHistory.h"
#include "document/DiagramModel.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/NotifyCommand.h"
#include "document/SnapPointCommands.h"
#include "editing/DiagramController.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"
#include "framework/MDIFrameWnd.h"
#include "libraries/ObjectExplorerBar.h"
#include "libraries/PanZoomBar.h"
#include "model/ComponentText.h"
#include "shapes/EllipseComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "toolbarkit/KitMDIChildWnd.h"
#include "common/StackEventSink.h"

namespace {

class CPaneTestView : public CDiagramViewBase {
public:
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }

protected:
    void PostNcDestroy() override {}
};

void PumpPanes()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class PanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pMain = new CMDIFrameWnd;
        ASSERT_TRUE(pMain->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1000, 700}));
        AfxSetMainWnd(pMain);
        pMain->ShowWindow(SW_SHOWNORMAL);
        pDiagram = new CDiagramModel(nullptr);
        pDiagram->AddRef();
        pDiagram->SetPageSize(SIZE{2000, 1500});
        pDiagram->SetEditMode(TRUE);
        pHistory = new CCommandHistory;
        pDiagram->SetCommandHistory(pHistory);
        for (int i = 0; i < 3; i++) {
            auto* pRect = new CRectangleComponent;
            pRect->Create(100 + 300 * i, 100, 300 + 300 * i, 300);
            pDiagram->AppendChild(pRect);
            pRect->SetName(("Box" + std::to_string(i + 1)).c_str());
            rects[i] = pRect;
        }
        pChild = new CKitMDIChildWnd;
        ASSERT_TRUE(pChild->Create(nullptr, "Diagram", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(0, 0, 900, 600), pMain));
        pChild->EnableDocking(CBRS_ALIGN_ANY);
        view.pDiagram = pDiagram;
        ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(220, 0, 880, 560), pChild,
                                AFX_IDW_PANE_FIRST));
        view.OnInitialUpdate();
        ASSERT_TRUE(explorer.Create(&view, "Object Explorer", pChild, CSize(200, 200), TRUE, 504,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        pChild->DockControlBar(&explorer, AFX_IDW_DOCKBAR_LEFT);
        pChild->RecalcLayout();
        CNotifyCommand opened(pDiagram, NOTIFY_DOCUMENT_OPENED);
        opened.SetPayload(pDiagram);
        pDiagram->Fire(nullptr, &opened);
        PumpPanes();
    }
    void TearDown() override
    {
        if (zoom.m_hWnd)
            zoom.DestroyWindow();
        explorer.DestroyWindow();
        view.DestroyWindow();
        pChild->DestroyWindow();
        pMain->DestroyWindow();
        AfxSetMainWnd(nullptr);
        delete &view;
        pDiagram->SetCommandHistory(nullptr);
        delete pHistory;
        pDiagram->Release();
    }
    CDiagramController* Controller()
    {
        return dynamic_cast<CDiagramController*>(view.GetViewport()->GetController());
    }
    CTreeListCtrl& Tree() { return explorer.GetTree(); }
    // The diagram with n more boxes in a row, opened again in the panes.
    std::vector<CComponent*> OpenWithBoxes(int n)
    {
        std::vector<CComponent*> boxes;
        for (int i = 0; i < n; ++i) {
            auto* pRect = new CRectangleComponent;
            pRect->Create(100 + 10 * i, 400, 150 + 10 * i, 450);
            pDiagram->AppendChild(pRect);
            boxes.push_back(pRect);
        }
        CNotifyCommand opened(pDiagram, NOTIFY_DOCUMENT_OPENED);
        opened.SetPayload(pDiagram);
        pDiagram->Fire(nullptr, &opened);
        PumpPanes();
        return boxes;
    }
    std::string EntryText(CComponent* p)
    {
        HTREEITEM h = explorer.FindEntry(p);
        return h ? std::string(Tree().GetItemText(h)) : std::string("<none>");
    }
    std::string Children(HTREEITEM hParent)
    {
        std::string s;
        for (HTREEITEM h = Tree().GetChildItem(hParent); h; h = Tree().GetNextSiblingItem(h))
            s += (s.empty() ? "" : ",") + std::string(Tree().GetItemText(h));
        return s;
    }
    POINT EntryPoint(CComponent* p)
    {
        CRect rc;
        Tree().GetItemRect(explorer.FindEntry(p), &rc, TRUE);
        POINT pt = {rc.left + 4, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(Tree().m_hWnd, &pt);
        return pt;
    }
    void ClickEntry(CComponent* p, WPARAM nKeys = 0)
    {
        POINT pt = EntryPoint(p);
        ::ScreenToClient(Tree().m_hWnd, &pt);
        Tree().SetFocus();
        ::SendMessageA(Tree().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | nKeys, MAKELPARAM(pt.x, pt.y));
        ::SendMessageA(Tree().m_hWnd, WM_LBUTTONUP, nKeys, MAKELPARAM(pt.x, pt.y));
        PumpPanes();
    }

    CMDIFrameWnd* pMain = nullptr;
    CKitMDIChildWnd* pChild = nullptr;
    CPaneTestView& view = *new CPaneTestView;
    CObjectExplorerBar explorer;
    CPanZoomBar zoom;
    CDiagramModel* pDiagram = nullptr;
    CCommandHistory* pHistory = nullptr;
    CComponent* rects[3] = {};
};

TEST_F(PanesTest, TheTreeFollowsInsertDeleteGroupAndUndo)
{
    ASSERT_NE(nullptr, explorer.GetDiagramEntry());
    EXPECT_EQ("Box1,Box2,Box3", Children(explorer.GetDiagramEntry()));
    // Opening selects the diagram entry.
    EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetSelectedItem());

    auto* pEllipse = new CEllipseComponent;
    pEllipse->Create(RECT{100, 600, 300, 700});
    auto* pInsert = new CInsertCommand(pDiagram);
    pInsert->AddComponent(pEllipse);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pInsert));
    const std::string strEllipse = static_cast<LPCSTR>(GetComponentNameText(pEllipse));
    EXPECT_EQ("Box1,Box2,Box3," + strEllipse, Children(explorer.GetDiagramEntry()));
    EXPECT_EQ(6, CObjectExplorerBar::PictureOf(pEllipse));
    // Its undo comes as a deletion.
    ASSERT_NE(nullptr, pDiagram->Undo());
    EXPECT_EQ(nullptr, explorer.FindEntry(pEllipse));
    EXPECT_EQ("Box1,Box2,Box3", Children(explorer.GetDiagramEntry()));

    // Grouping nests the entries; its undo puts them back.
    auto* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(rects[0]);
    pGroup->AddComponent(rects[1]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pGroup));
    CComponent* pMade = rects[0]->GetParent();
    ASSERT_NE(static_cast<CComponent*>(pDiagram), pMade);
    HTREEITEM hGroup = explorer.FindEntry(pMade);
    ASSERT_NE(nullptr, hGroup);
    EXPECT_EQ(Tree().GetParentItem(hGroup), explorer.GetDiagramEntry());
    EXPECT_EQ("Box1,Box2", Children(hGroup));
    EXPECT_EQ(2, CObjectExplorerBar::PictureOf(pMade));
    ASSERT_NE(nullptr, pDiagram->Undo());
    EXPECT_EQ(nullptr, explorer.FindEntry(pMade));
    EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetParentItem(explorer.FindEntry(rects[0])));

    // Deleting removes the entry.
    auto* pDelete = new CDeleteCommand(pDiagram);
    pDelete->AddComponent(rects[2]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pDelete));
    EXPECT_EQ(nullptr, explorer.FindEntry(rects[2]));
    ASSERT_NE(nullptr, pDiagram->Undo());
    EXPECT_EQ("Box3", EntryText(rects[2]));
}

// The tree follows what a deletion says left, not what it was given: a
// group's member that the deletion was given stays in the group, and so
// does its entry.
TEST_F(PanesTest, ADeletionLeavesTheEntriesOfWhatStayed)
{
    auto* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(rects[0]);
    pGroup->AddComponent(rects[1]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pGroup));
    CComponent* pMade = rects[0]->GetParent();
    auto* pDelete = new CDeleteCommand(pDiagram);
    pDelete->AddComponent(rects[0]);
    pDelete->AddComponent(rects[2]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pDelete));
    EXPECT_EQ(pMade, rects[0]->GetParent());
    EXPECT_EQ("Box1,Box2", Children(explorer.FindEntry(pMade)));
    EXPECT_EQ(nullptr, explorer.FindEntry(rects[2]));
    ASSERT_NE(nullptr, pDiagram->Undo());
    EXPECT_EQ("Box3", EntryText(rects[2]));
}

// Counts the messages sent to one window of this thread.
HWND g_hPanesCounted = nullptr;
int g_nPanesMessages = 0;
LRESULT CALLBACK PanesCountMessages(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd == g_hPanesCounted)
        ++g_nPanesMessages;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The messages counted while the command executes and while it is undone;
// the checks of the rows run after each.
template <class AfterExecute, class AfterUndo>
std::pair<int, int> CountExecuteAndUndo(CDiagramModel* pDiagram, CDiagramCommand* pCommand, AfterExecute afterExecute,
                                        AfterUndo afterUndo)
{
    g_nPanesMessages = 0;
    EXPECT_TRUE(pDiagram->ExecuteCommand(pCommand));
    const int nExecute = g_nPanesMessages;
    afterExecute();
    g_nPanesMessages = 0;
    EXPECT_NE(nullptr, pDiagram->Undo());
    const int nUndo = g_nPanesMessages;
    afterUndo();
    return std::make_pair(nExecute, nUndo);
}

TEST_F(PanesTest, TheDiagramsEntryNamesTheDiagram)
{
    for (const char* pszTitle : {"Diagram1", "drawing1.lvd", "Z:\\plans\\drawing1.lvd"}) {
        SCOPED_TRACE(pszTitle);
        CString strTitle = pszTitle;
        CNotifyCommand titled(pDiagram, NOTIFY_DOCUMENT_TITLE);
        titled.SetPayload(const_cast<char*>(static_cast<LPCSTR>(strTitle)));
        pDiagram->Fire(nullptr, &titled);
        PumpPanes();
        EXPECT_STREQ(pszTitle, Tree().GetItemText(explorer.GetDiagramEntry()));
    }
}

TEST_F(PanesTest, DeletingManyComponentsAndItsUndoChangeTheRowsOnce)
{
    const std::vector<CComponent*> boxes = OpenWithBoxes(80);
    const std::string before = Children(explorer.GetDiagramEntry());
    g_hPanesCounted = Tree().m_hWnd;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, PanesCountMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    // The messages the tree receives while n boxes go and come back.
    auto deleteAndUndo = [&](int n) {
        CComponentList chosen;
        for (int i = 0; i < n; ++i)
            chosen.Add(boxes[static_cast<size_t>(i)]);
        auto* pDelete = new CDeleteCommand(pDiagram);
        pDelete->AddComponents(&chosen);
        const auto counted = CountExecuteAndUndo(
            pDiagram, pDelete,
            [&] {
                EXPECT_EQ(nullptr, explorer.FindEntry(boxes[0]));
                EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetSelectedItem());
            },
            [&] {
                EXPECT_EQ(before, Children(explorer.GetDiagramEntry()));
                EXPECT_EQ(static_cast<int>(boxes.size()) + 4, Tree().CListCtrl::GetItemCount());
            });
        PumpPanes();
        return counted;
    };
    const auto few = deleteAndUndo(10);
    const auto many = deleteAndUndo(80);
    ::UnhookWindowsHookEx(hHook);
    // Seventy more rows cost no more messages than the tree's scroll bar
    // that goes and comes back with them.
    EXPECT_LE(many.first, few.first + 8);
    EXPECT_LE(many.second, few.second + 8);
}

// Ungrouping one group of many members, and its undo, change the rows once:
// the members' entries came and went one row at a time, each shifting the
// rows below (a group of 15,000 took minutes).
TEST_F(PanesTest, UngroupingAGroupOfManyChangesTheRowsOnce)
{
    const std::vector<CComponent*> boxes = OpenWithBoxes(80);
    g_hPanesCounted = Tree().m_hWnd;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, PanesCountMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    // The messages the tree receives while a group of n boxes is dissolved
    // and put back together.
    auto ungroupAndUndo = [&](int n) {
        auto* pGroup = new CAddToGroupCommand(pDiagram);
        for (int i = 0; i < n; ++i)
            pGroup->AddComponent(boxes[static_cast<size_t>(i)]);
        EXPECT_TRUE(pDiagram->ExecuteCommand(pGroup));
        CComponent* pMade = boxes[0]->GetParent();
        PumpPanes();
        const std::string grouped = Children(explorer.GetDiagramEntry());
        const std::string members = Children(explorer.FindEntry(pMade));
        auto* pUngroup = new CUngroupCommand(pDiagram);
        pUngroup->AddComponent(pMade);
        const auto counted = CountExecuteAndUndo(
            pDiagram, pUngroup,
            [&] {
                EXPECT_EQ(nullptr, explorer.FindEntry(pMade));
                EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetParentItem(explorer.FindEntry(boxes[0])));
            },
            [&] {
                EXPECT_EQ(grouped, Children(explorer.GetDiagramEntry()));
                EXPECT_EQ(members, Children(explorer.FindEntry(pMade)));
            });
        PumpPanes();
        // Back to the boxes on their own for the next size.
        EXPECT_NE(nullptr, pDiagram->Undo());
        PumpPanes();
        return counted;
    };
    const auto few = ungroupAndUndo(10);
    const auto many = ungroupAndUndo(80);
    ::UnhookWindowsHookEx(hHook);
    EXPECT_LE(many.first, few.first + 8);
    EXPECT_LE(many.second, few.second + 8);
}

namespace {

// The component tree as "name(children)", each level sorted: the tree may
// list a level in another order than the diagram after a change.
std::string SortedTree(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::string s;
    for (const std::string& name : sorted)
        s += (s.empty() ? "" : ",") + name;
    return s;
}

std::string ModelTree(CComponent* pParent)
{
    std::vector<std::string> names;
    for (int i = 0; i < pParent->GetChildCount(); ++i) {
        CComponent* pChild = pParent->GetChild(i);
        const std::string inner = ModelTree(pChild);
        names.push_back(std::string(GetComponentNameText(pChild)) + (inner.empty() ? "" : "(" + inner + ")"));
    }
    return SortedTree(names);
}

} // namespace

// Group, ungroup, background and their undos and redos, as the commands
// announce them: the tree always shows the diagram as a fresh fill would,
// and the view's selection keeps only what stayed selectable.
TEST_F(PanesTest, TheTreeAndTheSelectionFollowGroupingUndoAndRedo)
{
    std::function<std::string(HTREEITEM)> treeOf = [&](HTREEITEM hParent) {
        std::vector<std::string> names;
        for (HTREEITEM h = Tree().GetChildItem(hParent); h; h = Tree().GetNextSiblingItem(h)) {
            const std::string inner = treeOf(h);
            names.push_back(std::string(Tree().GetItemText(h)) + (inner.empty() ? "" : "(" + inner + ")"));
        }
        return SortedTree(names);
    };
    auto expectFresh = [&](const char* pszStep) {
        PumpPanes();
        EXPECT_EQ(ModelTree(pDiagram), treeOf(explorer.GetDiagramEntry())) << pszStep;
    };
    auto select = [&](std::initializer_list<CComponent*> components) {
        CComponentList list;
        for (CComponent* p : components)
            list.Add(p);
        Controller()->ClearSelection();
        Controller()->SelectComponents(&list);
    };

    auto* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(rects[0]);
    pGroup->AddComponent(rects[1]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pGroup));
    CComponent* pMade = rects[0]->GetParent();
    expectFresh("grouped");
    EXPECT_EQ("Box3,Group(Box1,Box2)", treeOf(explorer.GetDiagramEntry()));

    // The group is dissolved while selected with a box: it leaves the
    // selection, the box stays.
    select({pMade, rects[2]});
    auto* pUngroup = new CUngroupSelectedCommand(pDiagram);
    pUngroup->AddComponent(pMade);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pUngroup));
    expectFresh("ungrouped");
    EXPECT_EQ(nullptr, explorer.FindEntry(pMade));
    ASSERT_EQ(1, Controller()->GetSelection()->GetSize());
    EXPECT_EQ(rects[2], (*Controller()->GetSelection())[0]);
    ASSERT_NE(nullptr, pDiagram->Undo());
    expectFresh("ungroup undone");
    EXPECT_EQ("Box3,Group(Box1,Box2)", treeOf(explorer.GetDiagramEntry()));
    ASSERT_NE(nullptr, pDiagram->Redo());
    expectFresh("ungroup redone");
    ASSERT_NE(nullptr, pDiagram->Undo());
    // The group's own undo takes it away while its member is selected: the
    // member stays selected, it stays in the drawing.
    select({rects[0]});
    ASSERT_NE(nullptr, pDiagram->Undo());
    expectFresh("group undone");
    EXPECT_TRUE(Controller()->IsSelected(rects[0]));
    ASSERT_NE(nullptr, pDiagram->Redo());
    expectFresh("group redone");
    EXPECT_EQ(explorer.FindEntry(pMade), Tree().GetParentItem(explorer.FindEntry(rects[1])));

    // The background takes the group and a box out of the tree and clears
    // the view's selection; its undo brings them back.
    select({rects[2]});
    auto* pBackground = new CSetBackgroundCommand(pDiagram);
    pBackground->AddComponent(pMade);
    pBackground->AddComponent(rects[2]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pBackground));
    expectFresh("background set");
    EXPECT_EQ("", treeOf(explorer.GetDiagramEntry()));
    EXPECT_EQ(0, Controller()->GetSelection()->GetSize());
    ASSERT_NE(nullptr, pDiagram->Undo());
    expectFresh("background undone");
    EXPECT_EQ("Box3,Group(Box1,Box2)", treeOf(explorer.GetDiagramEntry()));
}

// A new snap point enters a symbol: its entry comes under the symbol's, and
// goes with the undo. (The record names one component that entered and none
// that moved: the tree once read past the empty list and the program
// crashed.)
TEST_F(PanesTest, ASnapPointAddedToASymbolGetsItsEntryUnderIt)
{
    auto* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->AppendChild(new CRectangleComponent);
    pDiagram->AppendChild(pSymbol);
    OpenWithBoxes(0);
    const HTREEITEM hSymbol = explorer.FindEntry(pSymbol);
    ASSERT_NE(nullptr, hSymbol);
    auto* pSnapPoint = new CSymbolSnapPoint;
    pSnapPoint->Create(10, 10, 3);
    auto* pAdd = new CAddSnapPointCommand(pDiagram);
    pAdd->SetSymbol(pSymbol);
    pAdd->AddComponent(pSnapPoint);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pAdd));
    PumpPanes();
    ASSERT_NE(nullptr, explorer.FindEntry(pSnapPoint));
    EXPECT_EQ(explorer.FindEntry(pSymbol), Tree().GetParentItem(explorer.FindEntry(pSnapPoint)));
    ASSERT_NE(nullptr, pDiagram->Undo());
    PumpPanes();
    EXPECT_EQ(nullptr, explorer.FindEntry(pSnapPoint));
    EXPECT_NE(nullptr, explorer.FindEntry(pSymbol));
}

TEST_F(PanesTest, SelectionGoesBothWays)
{
    // A click on an entry selects its component in the view.
    ClickEntry(rects[1]);
    ASSERT_EQ(1, Controller()->GetSelection()->GetSize());
    EXPECT_EQ(rects[1], (*Controller()->GetSelection())[0]);
    // Ctrl-click adds.
    ClickEntry(rects[2], MK_CONTROL);
    EXPECT_EQ(2, Controller()->GetSelection()->GetSize());
    // Ctrl-click on a selected entry deselects it in the tree at once; the
    // view follows at the next selection in the tree.
    ClickEntry(rects[1], MK_CONTROL);
    EXPECT_EQ(1, explorer.GetPendingCount());
    EXPECT_EQ(2, Controller()->GetSelection()->GetSize());
    ClickEntry(rects[0], MK_CONTROL);
    EXPECT_EQ(0, explorer.GetPendingCount());
    EXPECT_FALSE(Controller()->IsSelected(rects[1]));
    EXPECT_TRUE(Controller()->IsSelected(rects[0]));
    EXPECT_TRUE(Controller()->IsSelected(rects[2]));
    // The diagram entry clears the view's selection.
    ClickEntry(pDiagram);
    EXPECT_EQ(0, Controller()->GetSelection()->GetSize());

    // A plain click on an entry selects its component alone in the view,
    // also an entry that was selected already with others.
    view.SetFocus();
    CComponentList two;
    two.Add(rects[0]);
    two.Add(rects[1]);
    Controller()->SelectComponents(&two);
    ASSERT_EQ(2, Controller()->GetSelection()->GetSize());
    for (CComponent* pClicked : {rects[1], rects[2]}) {
        ClickEntry(pClicked);
        ASSERT_EQ(1, Controller()->GetSelection()->GetSize());
        EXPECT_EQ(pClicked, (*Controller()->GetSelection())[0]);
        EXPECT_EQ(0, explorer.GetPendingCount());
    }

    // The view's selection selects exactly those entries.
    view.SetFocus();
    CComponentList one;
    one.Add(rects[2]);
    Controller()->SelectComponents(&one);
    HTREEITEM hFirst = Tree().GetNextItem(nullptr, TLGN_FIRSTSELECTED);
    EXPECT_EQ(explorer.FindEntry(rects[2]), hFirst);
    EXPECT_EQ(nullptr, Tree().GetNextItem(hFirst, TLGN_NEXTSELECTED));
}

// Deleting the selected component empties the selection: the diagram's entry
// takes it, and the tree stays scrolled where it was rather than jumping to
// the diagram's row at the top.
TEST_F(PanesTest, ADeletionThatEmptiesTheSelectionKeepsTheTreeScrolled)
{
    auto* pInsert = new CInsertCommand(pDiagram);
    CComponent* pLast = nullptr;
    for (int i = 0; i < 40; ++i) {
        auto* pRect = new CRectangleComponent;
        pRect->Create(100, 400 + 10 * i, 200, 450 + 10 * i);
        pInsert->AddComponent(pRect);
        pLast = pRect;
    }
    ASSERT_TRUE(pDiagram->ExecuteCommand(pInsert));
    CComponentList one;
    one.Add(pLast);
    Controller()->SelectComponents(&one);
    PumpPanes();
    const int nTop = Tree().GetTopIndex();
    ASSERT_GT(nTop, 10) << "the last entry was scrolled into view";

    ASSERT_NE(nullptr, Controller()->DeleteComponents(Controller()->GetSelection()));
    PumpPanes();
    EXPECT_EQ(0, Controller()->GetSelection()->GetSize());
    EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetSelectedItem());
    EXPECT_GE(Tree().GetTopIndex(), nTop - 1);
}

// The view's selection of many components (Select All): the tree reveals and
// selects each entry, yet scrolls its rows once, to where revealing each
// entry in turn would leave them, with the focus on the last entry.
namespace {
int g_nTreeScrolls = 0;
WNDPROC g_pTreeProc = nullptr;
LRESULT CALLBACK CountTreeScrolls(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_ENSUREVISIBLE || message == LVM_SCROLL || message == WM_VSCROLL)
        ++g_nTreeScrolls;
    return ::CallWindowProcA(g_pTreeProc, hWnd, message, wParam, lParam);
}
} // namespace

TEST_F(PanesTest, AManyComponentSelectionScrollsTheTreeOnce)
{
    auto* pInsert = new CInsertCommand(pDiagram);
    for (int i = 0; i < 100; ++i) {
        auto* pRect = new CRectangleComponent;
        pRect->Create(100, 400 + 10 * i, 200, 450 + 10 * i);
        pInsert->AddComponent(pRect);
    }
    ASSERT_TRUE(pDiagram->ExecuteCommand(pInsert));
    PumpPanes();
    const int nPage = Tree().GetCountPerPage();
    ASSERT_GT(nPage, 2);
    ASSERT_LT(nPage, 40);
    g_pTreeProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(Tree().m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountTreeScrolls)));
    CComponentList all;
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        all.Add(pDiagram->GetChild(i));
    // All of them: the last row ends at the bottom. Then the first box
    // (scrolled up to), and one just below the top row of that end: the rows
    // went up to the first box, then down to the second.
    CComponent* pLast = pDiagram->GetChild(pDiagram->GetChildCount() - 1);
    const int nLastRow = Tree().FindRow(explorer.FindEntry(pLast));
    const int nTopAll = nLastRow - nPage + 1;
    CComponent* pBelowTop = reinterpret_cast<CComponent*>(Tree().GetItemData(Tree().GetItemAtRow(nTopAll + 1)));
    const struct {
        const char* pszWhat;
        CComponentList* pList;
        int nTop;
    } cases[] = {
        {"all", &all, nTopAll},
        {"up, then down again", nullptr, nTopAll + 1 - nPage + 1},
    };
    CComponentList two;
    two.Add(rects[0]);
    two.Add(pBelowTop);
    for (const auto& c : cases) {
        CComponentList* pList = c.pList ? c.pList : &two;
        Controller()->ClearSelection();
        g_nTreeScrolls = 0;
        Controller()->SelectComponents(pList);
        EXPECT_LE(g_nTreeScrolls, 2) << c.pszWhat;
        EXPECT_EQ(c.nTop, Tree().GetTopIndex()) << c.pszWhat;
        int nSelected = 0;
        for (HTREEITEM h = Tree().GetNextItem(nullptr, TLGN_FIRSTSELECTED); h;
             h = Tree().GetNextItem(h, TLGN_NEXTSELECTED))
            ++nSelected;
        EXPECT_EQ(pList->GetSize(), nSelected) << c.pszWhat;
        for (int i = 0; i < pList->GetSize(); ++i)
            EXPECT_TRUE(Tree().GetItemState(explorer.FindEntry((*pList)[i]), TVIS_SELECTED) & TVIS_SELECTED)
                << c.pszWhat << " " << i;
        EXPECT_EQ(explorer.FindEntry((*pList)[pList->GetSize() - 1]), Tree().GetNextItem(nullptr, TVGN_CARET))
            << c.pszWhat;
    }
    ::SetWindowLongPtrA(Tree().m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pTreeProc));
}

// Counts the view's news of its selection.
class CSelectionNews : public CStackEventSink {
public:
    int nNews = 0;
    void OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand) override
    {
        if (pCommand && pCommand->GetNotifyCode() == NOTIFY_SELECTION_CHANGED)
            ++nNews;
    }
};

// Select All and the clearing of it reach the tree in a few messages however
// many components there are, and the pane tells the view nothing back; a
// member of a collapsed group is revealed.
TEST_F(PanesTest, SelectAllAndItsClearingTakeTheTreeAFewMessages)
{
    auto* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(rects[0]);
    pGroup->AddComponent(rects[1]);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pGroup));
    HTREEITEM hGroup = Tree().GetParentItem(explorer.FindEntry(rects[0]));
    ASSERT_FALSE(Tree().GetItemState(hGroup, TVIS_EXPANDED) & TVIS_EXPANDED);
    CSelectionNews news;
    pDiagram->Advise(&news);
    g_hPanesCounted = Tree().m_hWnd;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, PanesCountMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    auto selectAllAndClear = [&](int nMore) {
        auto* pInsert = new CInsertCommand(pDiagram);
        for (int i = 0; i < nMore; ++i) {
            auto* pRect = new CRectangleComponent;
            pRect->Create(100, 400 + 10 * i, 200, 450 + 10 * i);
            pInsert->AddComponent(pRect);
        }
        EXPECT_TRUE(pDiagram->ExecuteCommand(pInsert));
        Controller()->ClearSelection();
        PumpPanes();
        CComponentList all;
        for (int i = 0; i < pDiagram->GetChildCount(); ++i)
            all.Add(pDiagram->GetChild(i));
        news.nNews = 0;
        g_nPanesMessages = 0;
        Controller()->SelectComponents(&all);
        Tree().UpdateWindow();
        const int nAll = g_nPanesMessages;
        EXPECT_EQ(1, news.nNews);
        int nSelected = 0;
        for (HTREEITEM h = Tree().GetNextItem(nullptr, TLGN_FIRSTSELECTED); h;
             h = Tree().GetNextItem(h, TLGN_NEXTSELECTED))
            ++nSelected;
        EXPECT_EQ(all.GetSize(), nSelected);
        EXPECT_EQ(explorer.FindEntry(all[all.GetSize() - 1]), Tree().GetSelectedItem());
        news.nNews = 0;
        g_nPanesMessages = 0;
        Controller()->ClearSelection();
        Tree().UpdateWindow();
        const int nNone = g_nPanesMessages;
        EXPECT_EQ(1, news.nNews);
        EXPECT_EQ(explorer.GetDiagramEntry(), Tree().GetNextItem(nullptr, TLGN_FIRSTSELECTED));
        EXPECT_EQ(nullptr, Tree().GetNextItem(explorer.GetDiagramEntry(), TLGN_NEXTSELECTED));
        PumpPanes();
        return std::make_pair(nAll, nNone);
    };
    const auto few = selectAllAndClear(60);
    const auto many = selectAllAndClear(340);
    ::UnhookWindowsHookEx(hHook);
    EXPECT_LE(many.first, few.first + 8);
    EXPECT_LE(many.second, few.second + 8);

    CComponentList member;
    member.Add(rects[0]);
    Controller()->SelectComponents(&member);
    EXPECT_TRUE(Tree().GetItemState(hGroup, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(explorer.FindEntry(rects[0]), Tree().GetSelectedItem());
    pDiagram->Unadvise(&news);
}

TEST_F(PanesTest, APendingDeselectionKeepsItsComponentAlive)
{
    ClickEntry(rects[1]);
    ClickEntry(rects[2], MK_CONTROL);
    ClickEntry(rects[2], MK_CONTROL);
    ASSERT_EQ(1, explorer.GetPendingCount());
    // The component leaves the diagram and every command that named it
    // goes; the pane still holds it until the view hears of it.
    CComponent* pGone = rects[2];
    const LONG nBefore = pGone->GetRefCount();
    Controller()->ClearSelectionList();
    auto* pDelete = new CDeleteCommand(pDiagram);
    pDelete->AddComponent(pGone);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pDelete));
    pHistory->Clear();
    EXPECT_GE(pGone->GetRefCount(), 1);
    EXPECT_LT(pGone->GetRefCount(), nBefore);
    ClickEntry(rects[0], MK_CONTROL);
    EXPECT_EQ(0, explorer.GetPendingCount());
}

TEST_F(PanesTest, RenamingAnEntrySetsTheNameOutsideTheHistory)
{
    HTREEITEM hEntry = explorer.FindEntry(rects[0]);
    ClickEntry(rects[0]);
    CDiagramCommand* pLastBefore = pDiagram->CanUndo();
    Tree().EditLabel(Tree().FindRow(hEntry));
    PumpPanes();
    HWND hEdit = ListView_GetEditControl(Tree().m_hWnd);
    ASSERT_NE(nullptr, hEdit);
    ::SetWindowTextA(hEdit, "  Start  ");
    ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
    PumpPanes();
    // The trimmed text is the component's name; the entry keeps the text
    // as typed, and nothing joins the history.
    EXPECT_EQ("Start", std::string(GetComponentNameText(rects[0])));
    EXPECT_EQ("  Start  ", EntryText(rects[0]));
    EXPECT_EQ(pLastBefore, pDiagram->CanUndo());
    // The diagram entry is not renamed; blanks change nothing.
    Tree().EditLabel(Tree().FindRow(explorer.GetDiagramEntry()));
    PumpPanes();
    EXPECT_EQ(nullptr, ListView_GetEditControl(Tree().m_hWnd));
    Tree().EditLabel(Tree().FindRow(hEntry));
    PumpPanes();
    hEdit = ListView_GetEditControl(Tree().m_hWnd);
    ASSERT_NE(nullptr, hEdit);
    ::SetWindowTextA(hEdit, "   ");
    ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
    PumpPanes();
    EXPECT_EQ("Start", std::string(GetComponentNameText(rects[0])));
    EXPECT_EQ("   ", EntryText(rects[0]));
}

TEST_F(PanesTest, PanZoomShowsTheDiagramAndKeepsOnlyItsOwnTimer)
{
    ASSERT_TRUE(zoom.Create(&view, "Pan & Zoom", pChild, CSize(200, 200), TRUE, 505, WS_CHILD | WS_VISIBLE));
    zoom.MoveWindow(CRect(0, 300, 260, 450));
    PumpPanes();
    CRect client;
    zoom.GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    const CRect t = zoom.GetThumbRect();
    // The pane is wider than the diagram's proportions: grey left and right.
    EXPECT_EQ(client.Height(), t.Height());
    EXPECT_GT(t.left, 0);
    ASSERT_NE(nullptr, zoom.GetMemoryDC());
    EXPECT_EQ(RGB(0xAC, 0xAC, 0xAC), ::GetPixel(zoom.GetMemoryDC(), 1, 2));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(zoom.GetMemoryDC(), t.right - 2, t.bottom - 2));
    // The visible rectangle lies inside the thumbnail.
    const CRect shown = zoom.GetDisplayedRect();
    EXPECT_FALSE(shown.IsRectEmpty());
    CRect both;
    EXPECT_TRUE(both.IntersectRect(&shown, &t));

    // A timer of the bar's own survives the pane's timer handling.
    zoom.SetTimer(7, 10000, nullptr);
    zoom.SendMessage(WM_TIMER, 7, 0);
    EXPECT_TRUE(zoom.KillTimer(7));
    zoom.SetTimer(CPanZoomBar::TimerId, 10000, nullptr);
    zoom.SendMessage(WM_TIMER, CPanZoomBar::TimerId, 0);
    EXPECT_FALSE(zoom.KillTimer(CPanZoomBar::TimerId));

    // A zero size keeps no bitmap and maps without dividing by zero.
    zoom.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 120));
    EXPECT_EQ(nullptr, zoom.GetMemoryDC());
    const CPoint back = zoom.ToView(CPoint(50, 50));
    EXPECT_LT(std::abs(back.x), 100000);
    zoom.Resize(200, 150);
    EXPECT_NE(nullptr, zoom.GetMemoryDC());
}

// The thumbnail follows the diagram: a component inserted, and its insertion
// undone, shows at the next idle turn.
TEST_F(PanesTest, PanZoomDrawsTheDiagramAgainAfterACommand)
{
    ASSERT_TRUE(zoom.Create(&view, "Pan & Zoom", pChild, CSize(200, 200), TRUE, 505, WS_CHILD | WS_VISIBLE));
    zoom.MoveWindow(CRect(0, 300, 260, 450));
    PumpPanes();
    auto thumbnail = [&] {
        std::vector<COLORREF> pixels;
        CRect client;
        zoom.GetClientRect(&client);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.push_back(::GetPixel(zoom.GetMemoryDC(), x, y));
        return pixels;
    };
    zoom.OnUpdateCmdUI(nullptr, TRUE);
    ASSERT_NE(nullptr, zoom.GetMemoryDC());
    const std::vector<COLORREF> before = thumbnail();
    auto* pBox = new CRectangleComponent;
    pBox->Create(200, 100, 700, 300);
    auto* pInsert = new CInsertCommand(pDiagram);
    pInsert->AddComponent(pBox);
    ASSERT_TRUE(pDiagram->ExecuteCommand(pInsert));
    EXPECT_EQ(before, thumbnail());
    zoom.OnUpdateCmdUI(nullptr, TRUE);
    EXPECT_NE(before, thumbnail());
    ASSERT_NE(nullptr, pDiagram->Undo());
    zoom.OnUpdateCmdUI(nullptr, TRUE);
    EXPECT_EQ(before, thumbnail());
}

TEST_F(PanesTest, DraggingTheRectangleScrollsTheView)
{
    ASSERT_TRUE(zoom.Create(&view, "Pan & Zoom", pChild, CSize(200, 200), TRUE, 505, WS_CHILD | WS_VISIBLE));
    zoom.MoveWindow(CRect(0, 300, 240, 480));
    PumpPanes();
    const CRect before = zoom.GetDisplayedRect();
    ASSERT_FALSE(before.IsRectEmpty());
    const POINT originBefore = view.GetViewport()->GetOrigin();
    // A drag from the middle of the rectangle 30 pixels right and down.
    const CPoint from = before.CenterPoint();
    int nStep = 0;
    AfxTrackMessageSource old = AfxSetTrackMessageSource([&](MSG* pMsg) {
        pMsg->hwnd = zoom.m_hWnd;
        const CPoint at(from.x + std::min(nStep, 6) * 5, from.y + std::min(nStep, 6) * 5);
        pMsg->message = nStep < 7 ? WM_MOUSEMOVE : WM_LBUTTONUP;
        pMsg->wParam = nStep < 7 ? MK_LBUTTON : 0;
        pMsg->lParam = MAKELPARAM(at.x, at.y);
        ++nStep;
        return TRUE;
    });
    zoom.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    AfxSetTrackMessageSource(old);
    const POINT originAfter = view.GetViewport()->GetOrigin();
    EXPECT_GT(originAfter.x, originBefore.x);
    EXPECT_GT(originAfter.y, originBefore.y);
    EXPECT_NE(before.TopLeft(), zoom.GetDisplayedRect().TopLeft());
}

} // namespace

// The toolbars' side of the format messages, driven as the program runs it:
// a main MDI frame with the format toolbars, a child frame whose view shows a
// diagram through the real editing controller, and the boxes worked with
// the messages a user's clicks and keys send.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>

#include "document/CommandHistory.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramView.h"
#include "editing/ViewportT.h"
#include "framework/Document.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageBox.h"
#include "model/FillProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/RectangleComponent.h"
#include "shapes/TextComponent.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorMenuButton.h"
#include "FlatTestSupport.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatComboButton.h"
#include "toolbars/FormatNotify.h"
#include "toolbars/FormatShapeToolBar.h"
#include "toolbars/FormatTextToolBar.h"
#include "toolbars/StandardToolBar.h"
#include "toolbars/ToolBarBoxes.h"
#include "toolbars/ZoomToolBar.h"

namespace {

// Drives the format, text and zoom toolbars against a real diagram view, checking that the boxes
// show its state and that picks, typed text and keys change the model. The fixture builds a main
// frame, three bars and a diagram with two rectangles; a test that needs a view calls OpenChild,
// refreshes the boxes with Idle, works a box and then moves the focus to the view, which commits
// the box. Results come back from the model, its undo count, or the query messages the bars
// themselves send. Messages must be pumped before results are read, and the view must be deleted
// before the diagram is released.
class CFormatTestView : public CDiagramViewBase {
public:
    // Borrowed from the fixture, which holds the reference; null until OpenChild sets it, ahead of
    // the window's creation.
    CDiagramModel* pDiagram = nullptr;
    CDiagramModel* GetDiagramModel() override { return pDiagram; }
    // A view that receives the messages but answers none of them.
    BOOL bSilent = FALSE;

protected:
    // Silence covers WM_NOTIFY alone: other messages still reach the base class, so a silent view
    // keeps its focus and painting. Returning 0 is what tells the sender that nobody answered.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (bSilent && message == WM_NOTIFY) {
            // Scribbles over the record as a foreign receiver might.
            auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
            // The size includes the header, which stays intact; the bytes after it are
            // overwritten. The comparison that follows keeps the unsigned subtraction from
            // wrapping for a code that carries no more than the header.
            const size_t cb = GetFormatMessageSize(pHeader->code);
            if (cb > sizeof(NMHDR))
                std::memset(pHeader + 1, 0xCD, cb - sizeof(NMHDR));
            return 0;
        }
        return CDiagramViewBase::WindowProc(message, wParam, lParam);
    }
    // Left empty so that the object outlives its window: CloseChild still hands the view to
    // RemoveView after DestroyWindow, and TearDown deletes it.
    void PostNcDestroy() override {}
};

// Gives null when the component has no property under PROPID_FILL or one of another type. The
// callers here dereference the result at once, so pass components known to have a fill.
CFillProperties* FillOf(CComponent* pComponent)
{
    return dynamic_cast<CFillProperties*>(pComponent->FindProperty(PROPID_FILL, FALSE));
}

void SetHatch(CComponent* pComponent, LONG nStyle, LONG nHatch)
{
    // Style and hatch are set on a copy and put back as one property, so the component sees a
    // single change and never a new style with the old hatch.
    CFillProperties copy(*FillOf(pComponent));
    copy.SetFillStyle(nStyle);
    copy.SetFillHatch(nHatch);
    pComponent->PutProperty(&copy);
}

// The program's message loop: the windows on the way to the main window see
// each message first, as the boxes' key handling needs.
void Pump()
{
    MSG msg;
    // Peeking returns at once on an empty queue, so this drains what is waiting, including what
    // the handlers post meanwhile, but does not wait for input that arrives later.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message taken by a window on this walk must not be dispatched as well, or one key
        // press would act twice.
        if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(AfxGetMainWnd()), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A test starts with the bars but no child window. TearDown serves tests with and without a view,
// because CloseChild does nothing when no child is open.
class ToolBarFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pMain = new CMDIFrameWnd;
        RECT rect = {0, 0, 1000, 600};
        ASSERT_TRUE(pMain->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, rect));
        // Pump looks up the main window for its pre-translate walk, so this has to be set before
        // anything pumps.
        AfxSetMainWnd(pMain);
        ASSERT_TRUE(shapeBar.Create(pMain, IDR_TB_FORMAT_SHAPE, CBRS_ALIGN_ANY));
        ASSERT_TRUE(textBar.Create(pMain, IDR_TB_FORMAT_TEXT, CBRS_ALIGN_ANY));
        ASSERT_TRUE(zoomBar.Create(pMain, IDR_TB_ZOOM, CBRS_ALIGN_ANY));
        pMain->ShowWindow(SW_SHOWNORMAL);

        pDiagram = new CDiagramModel(nullptr);
        // The fixture's own reference, given back in TearDown; it keeps the diagram alive while
        // child frames and views come and go.
        pDiagram->AddRef();
        pDiagram->SetPageSize(SIZE{2000, 2000});
        pDiagram->SetEditMode(TRUE);
        for (int i = 0; i < 2; i++) {
            auto* pRect = new CRectangleComponent;
            // The rectangles stand side by side: the first spans x 100 to 300, the second 400 to
            // 600, both y 100 to 300, well inside the 2000 by 2000 page.
            pRect->Create(100 + 300 * i, 100, 300 + 300 * i, 300);
            pDiagram->AppendChild(pRect);
            pRects[i] = pRect;
        }
        // The two fills differ on purpose, so that a selection of both has no common pattern. They
        // are put straight on the components, not through commands: several tests count undo steps
        // from 0.
        SetHatch(pRects[0], 0, FILL_PATTERN_SOLID);
        SetHatch(pRects[1], 2, 5);
    }
    void TearDown() override
    {
        // A test may have left its child open or closed it already; either way the view's window
        // has to go before the frame that contains it.
        CloseChild();
        pMain->DestroyWindow();
        AfxSetMainWnd(nullptr);
        // The view's layers hold the diagram: the view goes first.
        delete &view;
        pDiagram->Release();
    }

    // The view gets its diagram before its window exists and joins the document before its first
    // update; the child knows its active view before it is activated. A failed ASSERT leaves this
    // helper but not the calling test, so look at the first failure reported.
    void OpenChild()
    {
        pChild = new CMDIChildWnd;
        ASSERT_TRUE(pChild->Create(nullptr, "Diagram", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CFrameWnd::rectDefault, pMain));
        view.pDiagram = pDiagram;
        CRect client;
        pChild->GetClientRect(&client);
        ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, pChild, AFX_IDW_PANE_FIRST));
        // The view routes the format messages to its controller only while
        // it shows a document.
        document.AddView(&view);
        view.OnInitialUpdate();
        pChild->SetActiveView(&view);
        pMain->MDIActivate(pChild);
        Pump();
        // The frame, the child and the global lookup must agree on this view, otherwise the later
        // tests would be talking to nobody.
        ASSERT_EQ(pChild, pMain->MDIGetActive());
        ASSERT_EQ(&view, pChild->GetActiveView());
        ASSERT_EQ(&view, GetActiveDiagramView());
    }
    // The view's window is destroyed while its parent still exists, then the view leaves the
    // document, then the child goes. Clearing pChild makes a second call harmless, as when a test
    // closes the child and TearDown follows.
    void CloseChild()
    {
        if (pChild == nullptr)
            return;
        view.DestroyWindow();
        document.RemoveView(&view);
        pChild->DestroyWindow();
        pChild = nullptr;
        Pump();
    }

    // Needs an open view, since the controller is reached through its viewport; null if the
    // viewport has a controller of another type.
    CDiagramController* Controller()
    {
        return dynamic_cast<CDiagramController*>(view.GetViewport()->GetController());
    }
    // Changes the selection in the controller; call Idle afterwards before reading a box.
    void SelectBoth()
    {
        CComponentList list;
        list.Add(pRects[0]);
        list.Add(pRects[1]);
        Controller()->SelectComponents(&list);
    }
    // Stands in for the program's idle pass, where the bars ask the view for its state. Call it
    // after a change and before checking what a box shows.
    void Idle()
    {
        shapeBar.OnUpdateCmdUI(pMain, TRUE);
        textBar.OnUpdateCmdUI(pMain, TRUE);
        zoomBar.OnUpdateCmdUI(pMain, TRUE);
    }
    // The user leaves the box: the focus goes to the drawing.
    void LeaveBox(CToolBarFormatCombo* pBox)
    {
        // Focusing the box first makes the next step a real loss of focus even if the drawing had
        // it. Text already put in the box survives this, so a test may type first and leave
        // afterwards.
        pBox->SetFocus();
        Pump();
        view.SetFocus();
        Pump();
    }
    // A choice in the list, as the list announces it to the bar.
    void Choose(CToolBarFormatCombo* pBox, int nIndex)
    {
        pBox->SetFocus();
        pBox->SetCurSel(nIndex);
        // Setting the selection from code sends no CBN_SELCHANGE, so the notice is sent by hand,
        // with the box's id in the low word and the code in the high word. It goes to the shape
        // bar, so this helper suits that bar's boxes alone.
        shapeBar.SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(pBox->m_hWnd), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(pBox->m_hWnd));
        view.SetFocus();
        Pump();
    }
    // The user opens the box's list with a click on its drop button and
    // clicks the entry (scrolled into sight first, as with the wheel).
    void PickWithMouse(CToolBarFormatCombo* pBox, LPCSTR pszEntry)
    {
        CRect rc;
        pBox->GetWindowRect(&rc);
        // The rectangle is in screen coordinates, as ClickAt expects; six pixels in from the right
        // edge at mid height lands on the drop button.
        ClickAt({rc.right - 6, (rc.top + rc.bottom) / 2});
        Pump();
        ASSERT_TRUE(pBox->GetDroppedState()) << pszEntry;
        COMBOBOXINFO info = {};
        // GetComboBoxInfo fails unless the size is filled in. It is needed for the handle of the
        // dropped list, which is a window of its own.
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetComboBoxInfo(pBox->m_hWnd, &info));
        // The whole text must match, so "20" is not taken for a longer entry that merely begins
        // with it; -1 starts the search at the top.
        const int nIndex = pBox->FindStringExact(-1, pszEntry);
        ASSERT_GE(nIndex, 0) << pszEntry;
        ::SendMessageA(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0);
        RECT item = {};
        ::SendMessageA(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
        // The item's rectangle is relative to the list and depends on its scroll position, so it
        // is read after the scrolling and converted to screen coordinates here.
        ClickAt(ScreenPoint(info.hwndList, item.left + 30, (item.top + item.bottom) / 2));
        Pump();
        EXPECT_FALSE(pBox->GetDroppedState()) << pszEntry;
    }
    CHARFORMATA TextFormatNow()
    {
        NMFORMATTEXT message = {};
        // A CHARFORMATA states its own size, so this is filled in before the message goes out.
        message.record.cf.cbSize = sizeof(CHARFORMATA);
        EXPECT_TRUE(QueryFormat(&textBar, FCN_GETTEXTFORMAT, &message.hdr, sizeof(message)));
        return message.record.cf;
    }
    // Asks through the zoom bar, so the answer is the view's actual zoom and not the text in the
    // box.
    int ZoomNow()
    {
        NMFORMATZOOM message = {};
        EXPECT_TRUE(QueryFormat(&zoomBar, FCN_GETZOOM, &message.hdr, sizeof(message)));
        return message.record.nPercent;
    }
    // Looks an entry up by its item data, as positions in the list need not equal the values. An
    // unknown value gives -1, which as a selection means none.
    int IndexOfValue(CComboBox* pBox, int nValue)
    {
        for (int i = 0; i < pBox->GetCount(); i++)
            if (static_cast<int>(pBox->GetItemData(i)) == nValue)
                return i;
        return -1;
    }

    CMDIFrameWnd* pMain = nullptr;
    CMDIChildWnd* pChild = nullptr;
    // On the heap because a plain member would be destroyed after TearDown, and so after the
    // diagram was released. TearDown deletes it through this reference at the right moment.
    CFormatTestView& view = *new CFormatTestView;
    CDocument document;
    CFormatShapeToolBar shapeBar;
    CFormatTextToolBar textBar;
    CZoomToolBar zoomBar;
    CDiagramModel* pDiagram = nullptr;
    // Borrowed: the rectangles belong to the diagram once appended, and the fixture frees neither.
    CComponent* pRects[2] = {};
};

} // namespace

TEST_F(ToolBarFormatTest, BarsHoldTheirBoxesInPlaceOfTheButtons)
{
    const UINT shapeBoxes[] = {ID_FORMAT_STYLE,      ID_FORMAT_LAYER,         ID_FORMAT_LINE_WIDTH, ID_FORMAT_LINE_PATTERN,
                               ID_FORMAT_BEGIN_LINEEND, ID_FORMAT_END_LINEEND, ID_FORMAT_FILL_PATTERN};
    for (UINT nID : shapeBoxes) {
        CToolBarFormatCombo* pBox = shapeBar.GetComboBox(nID);
        ASSERT_NE(nullptr, pBox) << nID;
        EXPECT_EQ(shapeBar.m_hWnd, ::GetParent(pBox->m_hWnd)) << nID;
        EXPECT_EQ(static_cast<int>(nID), ::GetDlgCtrlID(pBox->m_hWnd));
        EXPECT_TRUE(pBox->IsWindowVisible()) << nID;
        // The box covers its button's place.
        CRect item, box;
        // The button's rectangle is in the bar's client coordinates and the box's in screen
        // coordinates, so the latter is converted. Left edge and width are compared but not the
        // height, which a combo box settles for itself.
        shapeBar.GetItemRect(shapeBar.FindCommand(nID), &item);
        pBox->GetWindowRect(&box);
        shapeBar.ScreenToClient(&box);
        EXPECT_EQ(item.left, box.left) << nID;
        EXPECT_EQ(item.Width(), box.Width()) << nID;
    }
    // These counts are fixed by the program's own lists and change with them. The font count
    // depends on the machine, so that list need only be non-empty.
    EXPECT_EQ(42, shapeBar.GetComboBox(ID_FORMAT_FILL_PATTERN)->GetCount());
    EXPECT_EQ(5, shapeBar.GetComboBox(ID_FORMAT_LINE_PATTERN)->GetCount());
    EXPECT_EQ(40, shapeBar.GetComboBox(ID_FORMAT_END_LINEEND)->GetCount());
    EXPECT_NE(nullptr, textBar.GetComboBox(ID_FORMAT_FONT));
    EXPECT_GT(textBar.GetComboBox(ID_FORMAT_FONT)->GetCount(), 0);
    EXPECT_NE(nullptr, textBar.GetComboBox(ID_FORMAT_FONT_SIZE));
    EXPECT_NE(nullptr, zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM));
}

TEST_F(ToolBarFormatTest, WithoutAViewEveryBoxIsEmptyAndDisabledAndNothingIsSent)
{
    Idle();
    for (int i = 0; i < shapeBar.GetComboButtonCount(); i++) {
        CToolBarFormatCombo* pBox = shapeBar.GetComboButton(i)->GetCombo();
        EXPECT_FALSE(pBox->IsWindowEnabled()) << i;
        EXPECT_EQ(-1, pBox->GetCurSel()) << i;
    }
    EXPECT_FALSE(zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM)->IsWindowEnabled());
    EXPECT_EQ("", zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM)->GetText());
    EXPECT_FALSE(textBar.GetComboBox(ID_FORMAT_FONT_SIZE)->IsWindowEnabled());
    NMHDR header = {};
    // With no view to take the message, the send reports failure instead of pretending it was
    // handled.
    EXPECT_FALSE(SendFormatNotify(&shapeBar, FCN_RETURNFOCUS, &header));
}

TEST_F(ToolBarFormatTest, MixedFillShowsEmptyAndAPickIsOneUndoableChange)
{
    OpenChild();
    SelectBoth();
    Idle();
    auto* pFill = static_cast<CToolBarPatternCombo*>(shapeBar.GetComboBox(ID_FORMAT_FILL_PATTERN));
    EXPECT_TRUE(pFill->IsWindowEnabled());
    // One rectangle is solid and the other has hatch 5, so there is no common value and nothing
    // may be selected.
    EXPECT_EQ(-1, pFill->GetCurSel());
    // Both have a line of the same width: that box shows it.
    EXPECT_NE(-1, shapeBar.GetComboBox(ID_FORMAT_LINE_WIDTH)->GetCurSel());

    // Taken before the pick, so that the later comparison shows two components changed by one
    // command.
    const int nUndo = pDiagram->GetCommandHistory()->GetUndoCount();
    Choose(pFill, IndexOfValue(pFill, 7));
    EXPECT_EQ(7, FillOf(pRects[0])->GetFillHatch());
    EXPECT_EQ(7, FillOf(pRects[1])->GetFillHatch());
    EXPECT_EQ(nUndo + 1, pDiagram->GetCommandHistory()->GetUndoCount());
    Idle();
    EXPECT_EQ(7, pFill->GetSelectedValue());

    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(FILL_PATTERN_SOLID, FillOf(pRects[0])->GetFillHatch());
    EXPECT_EQ(5, FillOf(pRects[1])->GetFillHatch());
    // The undo went straight to the model, so the controller is told to look at the selection
    // again before the bars ask for its state.
    Controller()->OnSelectionChanged(nullptr);
    Idle();
    EXPECT_EQ(-1, pFill->GetCurSel());
}

TEST_F(ToolBarFormatTest, IdleUpdatesLeaveTheBoxWithTheFocusAlone)
{
    OpenChild();
    SelectBoth();
    CToolBarFormatCombo* pZoom = zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM);
    Idle();
    EXPECT_EQ("100%", pZoom->GetText());
    pZoom->SetFocus();
    // Half-typed text, as on the way to 150: an idle pass that wrote "100%" back here would make
    // typing impossible.
    pZoom->SetWindowText("15");
    Idle();
    EXPECT_EQ("15", pZoom->GetText());
    view.SetFocus();
    Pump();
    EXPECT_EQ(15, ZoomNow());
}

TEST_F(ToolBarFormatTest, ZoomBoxAppliesTypedPercentagesAndRefusedOnesComeBack)
{
    OpenChild();
    CToolBarZoomCombo* pZoom = static_cast<CToolBarZoomCombo*>(zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM));
    Idle();
    EXPECT_TRUE(pZoom->IsFilled());
    EXPECT_EQ(12, pZoom->GetCount());
    // The rows run in order on the same view, each starting from the zoom the previous one left.
    // So 150 is applied, 5 and 800 are refused and the box returns to "150%", then "75%" is
    // accepted with its sign.
    struct {
        const char* typed;
        int nZoom;
        const char* shown;
    } cases[] = {{"150", 150, "150%"}, {"5", 150, "150%"}, {"800", 150, "150%"}, {"75%", 75, "75%"}};
    for (const auto& c : cases) {
        pZoom->SetFocus();
        pZoom->SetWindowText(c.typed);
        // Enter gives the focus back to the drawing, which commits.
        MSG msg = {};
        // In an editable combo box the keys go to its edit part, so the message is addressed
        // there. It is handed directly to PreTranslateMessage, whose TRUE means that Enter goes no
        // further.
        msg.hwnd = pZoom->GetEditPart().m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        EXPECT_TRUE(pZoom->PreTranslateMessage(&msg));
        Pump();
        EXPECT_EQ(view.m_hWnd, ::GetFocus()) << c.typed;
        EXPECT_EQ(c.nZoom, ZoomNow()) << c.typed;
        Idle();
        EXPECT_EQ(c.shown, pZoom->GetText()) << c.typed;
    }
}

TEST_F(ToolBarFormatTest, FontSizeBoxRefusesSizesOutsideItsRange)
{
    OpenChild();
    std::string shown;
    // The hook answers OK in place of a modal box, which would hold up the test. It writes to a
    // local by reference, so the old hook must be back before the test ends.
    AfxMessageBoxHook old = AfxSetMessageBoxHook([&](LPCSTR lpszText, UINT, UINT) {
        shown = lpszText;
        return IDOK;
    });
    Idle();
    CToolBarFormatCombo* pSize = textBar.GetComboBox(ID_FORMAT_FONT_SIZE);
    EXPECT_TRUE(pSize->IsWindowEnabled());
    // Just below the lower limit, just above the upper one, and a text that begins with a valid
    // number but is not one as a whole.
    for (const char* typed : {"0", "1639", "12x"}) {
        // Cleared for each round, so a message left from the previous text cannot pass for a new
        // one.
        shown.clear();
        pSize->SetFocus();
        pSize->SetWindowText(typed);
        view.SetFocus();
        Pump();
        EXPECT_EQ("This is not a valid font size. The number must be between 1 and 1638.", shown) << typed;
        Idle();
    }
    AfxSetMessageBoxHook(old);
    // Refused sizes must leave no trace in the history, not even a command without effect.
    EXPECT_EQ(0, pDiagram->GetCommandHistory()->GetUndoCount());
}

TEST_F(ToolBarFormatTest, EnterInTheFontSizeBoxAppliesTheSizeAsOneStep)
{
    CTextComponent* pText = new CTextComponent;
    pText->Create(100, 400, nullptr);
    pText->SetText("Text");
    pText->UpdateBounds(nullptr, FALSE);
    // Appended before the view opens and without a command, so the undo count still starts at 0.
    pDiagram->AppendChild(pText);
    OpenChild();
    CComponentList list;
    list.Add(pText);
    Controller()->SelectComponents(&list);
    Idle();
    CToolBarFormatCombo* pSize = textBar.GetComboBox(ID_FORMAT_FONT_SIZE);
    pSize->SetFocus();
    Pump();
    pSize->SetWindowText("24");
    MSG msg = {};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(pSize->PreTranslateMessage(&msg));
    Pump();
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
    // The height comes back as the typed number, not in the twentieths of a point that rich edit
    // controls use for this field.
    EXPECT_EQ(24, TextFormatNow().yHeight);
    // Enter commits and also moves the focus away, which would commit by itself; together they may
    // make just one step.
    EXPECT_EQ(1, pDiagram->GetCommandHistory()->GetUndoCount());
}

TEST_F(ToolBarFormatTest, QueriesCountOnlyAnswersAndOnlyFromTheToolbarIds)
{
    OpenChild();
    NMFORMATSHAPE message;
    // A recognisable filling, so that neither a zero nor an answer can be a leftover of fresh
    // memory.
    std::memset(&message, 0x5A, sizeof(message));
    ASSERT_TRUE(QueryFormat(&shapeBar, FCN_GETSHAPEFORMAT, &message.hdr, sizeof(message)));
    EXPECT_EQ(1, message.record.bAnswered);

    // A view that answers nothing leaves no value to be read.
    view.bSilent = TRUE;
    std::memset(&message, 0x5A, sizeof(message));
    // The silent view has just filled the record with 0xCD, so the zeros checked next show that
    // the query clears an unanswered record after the send and not merely before it.
    EXPECT_FALSE(QueryFormat(&shapeBar, FCN_GETSHAPEFORMAT, &message.hdr, sizeof(message)));
    EXPECT_EQ(0, message.record.bAnswered);
    EXPECT_EQ(0u, message.record.dwFlags);
    FORMATSTATE state;
    std::memset(&state, 0x5A, sizeof(state));
    QueryFormatState(&shapeBar, &state);
    EXPECT_EQ(0, state.text.record.bAnswered);
    EXPECT_EQ(0, state.zoom.record.bAnswered);
    EXPECT_EQ(0, state.tool.record.bAnswered);
    // The size of a CHARFORMATA is set even without an answer, so the record stays well formed for
    // whoever reads it.
    EXPECT_EQ(60u, state.text.record.cf.cbSize);
    view.bSilent = FALSE;

    // A sender outside the toolbars' ids is not the view's to answer.
    CWnd other;
    // Same parent and same message as the bars, but with id 5, so the sender's id is what makes
    // the difference.
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), pMain, 5));
    std::memset(&message, 0x5A, sizeof(message));
    EXPECT_FALSE(QueryFormat(&other, FCN_GETSHAPEFORMAT, &message.hdr, sizeof(message)));
    EXPECT_EQ(0, message.record.bAnswered);
    other.DestroyWindow();
}

TEST_F(ToolBarFormatTest, BoxesFollowTheActiveView)
{
    OpenChild();
    Idle();
    EXPECT_TRUE(shapeBar.GetComboBox(ID_FORMAT_STYLE)->IsWindowEnabled());
    // The bars are not told of the closing here; the next idle pass has to notice that no view is
    // left.
    CloseChild();
    Idle();
    EXPECT_FALSE(shapeBar.GetComboBox(ID_FORMAT_STYLE)->IsWindowEnabled());
    EXPECT_FALSE(zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM)->IsWindowEnabled());
}

TEST_F(ToolBarFormatTest, KeysInTheOpenListPickAnEntryAndGiveTheFocusBack)
{
    OpenChild();
    SelectBoth();
    Idle();
    auto* pFill = static_cast<CToolBarPatternCombo*>(shapeBar.GetComboBox(ID_FORMAT_FILL_PATTERN));
    // The arrows and Enter are the frame's accelerators too, as in the
    // program: the open list keeps them.
    ACCEL accel[] = {{FVIRTKEY, VK_DOWN, ID_LAYOUT_NUDGE_DOWN}, {FVIRTKEY, VK_RETURN, ID_LAYOUT_NUDGE_UP}};
    // With this table on the frame, the walk in Pump could turn Down or Enter into a nudge
    // command. The final undo count of 1 shows that the pick was the one change made.
    pMain->m_hAccelTable = ::CreateAcceleratorTable(accel, 2);
    // Input from SendInput goes to the foreground window's focus, so the frame has to be in front.
    pMain->SetForegroundWindow();
    pFill->SetFocus();
    pFill->ShowDropDown(TRUE);
    Pump();
    for (WORD key : {WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_RETURN)}) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, input, sizeof(INPUT));
        // SendInput returns before the keys reach this thread's queue, so pumping is repeated with
        // pauses, about 100 ms per key, before the next one is sent.
        for (int i = 0; i < 5; i++) {
            Pump();
            ::Sleep(20);
        }
    }
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
    // The entry reached does not matter: the two hatches began different, so being equal proves
    // that a pick was applied to both.
    EXPECT_EQ(FillOf(pRects[0])->GetFillHatch(), FillOf(pRects[1])->GetFillHatch());
    EXPECT_EQ(1, pDiagram->GetCommandHistory()->GetUndoCount());
    ::DestroyAcceleratorTable(pMain->m_hAccelTable);
    // The handle is dead after the call above, and TearDown still pumps through this frame.
    pMain->m_hAccelTable = nullptr;
}

TEST_F(ToolBarFormatTest, AMouseClickInTheOpenListAppliesTheEntryAndGivesTheFocusBack)
{
    OpenChild();
    pMain->SetForegroundWindow();
    Idle();
    CToolBarFormatCombo* pZoom = zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM);
    PickWithMouse(pZoom, "200%");
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
    EXPECT_EQ(200, ZoomNow());
    Idle();
    EXPECT_EQ("200%", pZoom->GetText());

    // The sizes listed are those of the face the font box shows.
    CToolBarFormatCombo* pFont = textBar.GetComboBox(ID_FORMAT_FONT);
    // The face has to be installed on the machine, or the search in the list fails. Nothing is
    // selected in this test, so the result is read from the view's answer and not from a
    // component.
    PickWithMouse(pFont, "Liberation Mono");
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
    EXPECT_STREQ("Liberation Mono", TextFormatNow().szFaceName);
    Idle();
    EXPECT_EQ("Liberation Mono", pFont->GetText());

    CToolBarFormatCombo* pSize = textBar.GetComboBox(ID_FORMAT_FONT_SIZE);
    PickWithMouse(pSize, "20");
    EXPECT_EQ(view.m_hWnd, ::GetFocus());
    EXPECT_EQ(20, TextFormatNow().yHeight);
    // Picking a size must not disturb the face chosen before it.
    EXPECT_STREQ("Liberation Mono", TextFormatNow().szFaceName);
}

TEST_F(ToolBarFormatTest, LeavingABoxAppliesWhatItShows)
{
    OpenChild();
    SelectBoth();
    Idle();
    auto* pFill = static_cast<CToolBarPatternCombo*>(shapeBar.GetComboBox(ID_FORMAT_FILL_PATTERN));
    Choose(pFill, IndexOfValue(pFill, 7));
    // Choose ends by taking the focus away, yet the count is 1: a pick and the departure that
    // follows it are not committed twice.
    ASSERT_EQ(1, pDiagram->GetCommandHistory()->GetUndoCount());
    // Each departure commits the value shown, changed or not.
    LeaveBox(pFill);
    EXPECT_EQ(2, pDiagram->GetCommandHistory()->GetUndoCount());
    EXPECT_EQ(7, FillOf(pRects[1])->GetFillHatch());
    CToolBarZoomCombo* pZoom = static_cast<CToolBarZoomCombo*>(zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM));
    pZoom->SetFocus();
    pZoom->SetWindowText("150");
    LeaveBox(pZoom);
    EXPECT_EQ(150, ZoomNow());
    // The view's zoom changed elsewhere; the box shows it and leaving it
    // keeps it.
    Controller()->SetZoomPercent(75);
    // Without this refresh the box would still hold 150, and leaving it would undo the change to
    // 75.
    Idle();
    LeaveBox(pZoom);
    EXPECT_EQ(75, ZoomNow());
}

// While the bars are customised a box only stands in its place: a choice
// in it and leaving it change nothing.
TEST_F(ToolBarFormatTest, ABoxChangesNothingWhileTheBarsAreCustomised)
{
    OpenChild();
    SelectBoth();
    Idle();
    auto* pFill = static_cast<CToolBarPatternCombo*>(shapeBar.GetComboBox(ID_FORMAT_FILL_PATTERN));
    // The mode is static and so shared by the toolbars; it has to be off again before the test
    // ends or later tests would find their boxes inert.
    CKitToolBar::SetCustomizeMode(TRUE);
    Choose(pFill, IndexOfValue(pFill, 7));
    LeaveBox(pFill);
    CKitToolBar::SetCustomizeMode(FALSE);
    EXPECT_EQ(0, pDiagram->GetCommandHistory()->GetUndoCount());
    EXPECT_NE(7, FillOf(pRects[1])->GetFillHatch());
}

TEST_F(ToolBarFormatTest, CancelOnTheBarGivesTheFocusBackToTheWindowThatHadIt)
{
    OpenChild();
    pMain->SetForegroundWindow();
    Idle();
    CWnd other;
    // An ordinary edit control outside the bars, to hold the focus before the box takes it.
    ASSERT_TRUE(other.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(600, 300, 700, 320), pMain, 77));
    CToolBarFormatCombo* pZoom = zoomBar.GetComboBox(ID_VIEW_ZOOM_CUSTOM);
    // The visible case runs first, since the second round hides the window for good.
    for (BOOL bGone : {FALSE, TRUE}) {
        other.SetFocus();
        pZoom->SetFocus();
        Pump();
        // An editable combo box passes the focus to its edit part, so either window counts as the
        // box having it.
        ASSERT_TRUE(::IsChild(pZoom->m_hWnd, ::GetFocus()) || ::GetFocus() == pZoom->m_hWnd);
        if (bGone)
            other.ShowWindow(SW_HIDE);
        zoomBar.SendMessage(WM_COMMAND, IDCANCEL, 0);
        Pump();
        // A window that cannot take it any longer leaves it to the drawing.
        EXPECT_EQ(bGone ? view.m_hWnd : other.m_hWnd, ::GetFocus()) << bGone;
    }
    other.DestroyWindow();
}

// Every special button, copied through its run-time class as the Customize
// catalogue and the bars copy it, keeps what the user set on it; a bar that
// had no such button (a user's toolbar) gets the real box or palette from
// the copy, and again when its buttons are laid out anew from what was
// saved (the program's start).
TEST_F(ToolBarFormatTest, SpecialButtonsCopyByClassAndBringTheirBoxOrPaletteToAnyBar)
{
    // Ten boxes have a class each, while the four colour buttons share one, so for those the
    // command id is what tells them apart.
    const struct {
        UINT nID;
        CRuntimeClass* pClass;
    } cases[] = {{ID_FORMAT_STYLE, RUNTIME_CLASS(CStyleComboButton)},
                 {ID_FORMAT_LAYER, RUNTIME_CLASS(CLayerComboButton)},
                 {ID_FORMAT_FONT, RUNTIME_CLASS(CFontNameComboButton)},
                 {ID_FORMAT_FONT_SIZE, RUNTIME_CLASS(CFontSizeComboButton)},
                 {ID_VIEW_ZOOM_CUSTOM, RUNTIME_CLASS(CZoomComboButton)},
                 {ID_FORMAT_FILL_PATTERN, RUNTIME_CLASS(CFillPatternComboButton)},
                 {ID_FORMAT_LINE_PATTERN, RUNTIME_CLASS(CLinePatternComboButton)},
                 {ID_FORMAT_LINE_WIDTH, RUNTIME_CLASS(CLineWidthComboButton)},
                 {ID_FORMAT_BEGIN_LINEEND, RUNTIME_CLASS(CBeginLineEndComboButton)},
                 {ID_FORMAT_END_LINEEND, RUNTIME_CLASS(CEndLineEndComboButton)},
                 {ID_FORMAT_LINE_COLOR, RUNTIME_CLASS(CKitColorMenuButton)},
                 {ID_FORMAT_PATTERN_COLOR, RUNTIME_CLASS(CKitColorMenuButton)},
                 {ID_FORMAT_FILL_COLOR, RUNTIME_CLASS(CKitColorMenuButton)},
                 {ID_FORMAT_TEXT_COLOR, RUNTIME_CLASS(CKitColorMenuButton)}};
    // A command without a special button gives null, which callers take as the sign to use an
    // ordinary one.
    EXPECT_EQ(nullptr, CAppToolBar::CreateSpecialButton(ID_FORMAT_SHADOW));

    CAppToolBar userBar, restartedBar;
    for (CAppToolBar* pBar : {&userBar, &restartedBar}) {
        // The qualified call picks the base class's Create, which takes no button resource, so
        // both bars begin empty like a toolbar made by the user.
        ASSERT_TRUE(pBar->CKitToolBar::Create(pMain, WS_CHILD | WS_VISIBLE | CBRS_TOP, 32807));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pClass->m_lpszClassName);
        std::unique_ptr<CKitToolbarButton> pButton = CAppToolBar::CreateSpecialButton(c.nID);
        ASSERT_NE(nullptr, pButton);
        EXPECT_EQ(c.pClass, pButton->GetRuntimeClass());
        // What the user gave it in the button's appearance.
        pButton->m_strText = "Mine";
        pButton->m_bTextRequired = TRUE;
        if (auto* pColor = dynamic_cast<CKitColorMenuButton*>(pButton.get()))
            pColor->SetColor(RGB(12, 34, 56));
        const std::unique_ptr<CKitToolbarButton> pCopy = pButton->Clone();
        ASSERT_NE(nullptr, pCopy);
        EXPECT_EQ(c.pClass, pCopy->GetRuntimeClass());
        EXPECT_EQ(c.nID, pCopy->m_nID);
        EXPECT_STREQ("Mine", pCopy->m_strText);
        EXPECT_TRUE(pCopy->m_bTextRequired);
        if (const auto* pBox = dynamic_cast<const CFormatComboButton*>(pButton.get())) {
            const auto& boxCopy = static_cast<const CFormatComboButton&>(*pCopy);
            EXPECT_GT(boxCopy.GetWidth(), 0);
            EXPECT_EQ(pBox->GetWidth(), boxCopy.GetWidth());
            EXPECT_EQ(pBox->GetStyle(), boxCopy.GetStyle());
            EXPECT_EQ(nullptr, boxCopy.GetCombo()) << "a copy never shares its box";
        } else {
            const auto& colorCopy = static_cast<const CKitColorMenuButton&>(*pCopy);
            EXPECT_EQ(RGB(12, 34, 56), colorCopy.GetColor());
            EXPECT_EQ(c.nID, colorCopy.GetTearOffID());
            // Both sides agree when the line colour's palette has an automatic cell and the other
            // three have none; an empty rectangle means that the cell is absent.
            EXPECT_EQ(c.nID == ID_FORMAT_LINE_COLOR,
                      !colorCopy.GetSettings().GetCellRect(CKitColorBar::kAutomaticCell).IsRectEmpty());
        }
        // The copy is destroyed at the end of this round, so the bar has to work with a button of
        // its own. Inserting it is also what creates the real box.
        ASSERT_TRUE(userBar.InsertButtonObject(*pCopy));
    }
    // Lays the second bar out from the first one's buttons, as at a program start; its boxes must
    // be new windows with this bar as parent, which the loop below checks.
    restartedBar.SetCustomButtons(userBar.GetButtons());
    for (CAppToolBar* pBar : {&userBar, &restartedBar}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pClass->m_lpszClassName);
            if (c.pClass != RUNTIME_CLASS(CKitColorMenuButton)) {
                CToolBarFormatCombo* pBox = pBar->GetComboBox(c.nID);
                ASSERT_NE(nullptr, pBox);
                EXPECT_EQ(pBar->m_hWnd, ::GetParent(pBox->m_hWnd));
                // The box of the command's own bar, of the same kind.
                CToolBarFormatCombo* pOwn = nullptr;
                // The element type is spelled out because the three pointers have different types,
                // from which a plain braced list could not deduce one. The first bar that has the
                // command wins.
                for (CAppToolBar* pOwner : std::initializer_list<CAppToolBar*>{&shapeBar, &textBar, &zoomBar})
                    if (pOwn == nullptr)
                        pOwn = pOwner->GetComboBox(c.nID);
                ASSERT_NE(nullptr, pOwn);
                // Compares the objects' actual classes, not the declared pointer type, which is
                // the same for both.
                EXPECT_EQ(typeid(*pOwn), typeid(*pBox));
                EXPECT_EQ(pOwn->GetCount(), pBox->GetCount());
                continue;
            }
            CKitColorMenuButton* pColor = pBar->GetColorButton(c.nID);
            ASSERT_NE(nullptr, pColor);
            EXPECT_NE(0u, pBar->GetButtonStyle(pBar->CommandToIndex(c.nID)) & TBBS_DROPDOWN);
            // Its arrow drops the named palette.
            CKitColorBar* pPalette = pBar->DropColorPalette(c.nID);
            ASSERT_NE(nullptr, pPalette);
            EXPECT_EQ(40, pPalette->GetCellCount());
            // Escape closes the palette, and the pump lets that finish before the next one is
            // dropped.
            pPalette->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
            Pump();
        }
    }
}

// Views: joining the document from the frame's creation context, painting
// through OnPrepareDC and OnDraw, the first update, commands before the
// document's, self-deletion, activation and the printing hooks.
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/DocTemplate.h"
#include "framework/PrintInfo.h"
#include "resources/resource.h"

using view_test::CHostFrame;
using view_test::CreateView;

namespace {

std::vector<std::string> g_log;

class CProbeDoc : public CDocument {
public:
    bool handleCopy = false;
    void OnEditCopy() { g_log.push_back("doc copy"); }
    void OnEditCut() { g_log.push_back("doc cut"); }
    void OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDoc, CDocument)
ON_COMMAND(ID_EDIT_COPY, &CProbeDoc::OnEditCopy)
ON_COMMAND(ID_EDIT_CUT, &CProbeDoc::OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CProbeDoc::OnUpdateEditCopy)
END_MESSAGE_MAP()

// A template that opens nothing and takes one command.
class CProbeTemplate : public CDocTemplate {
public:
    POSITION GetFirstDocPosition() const override { return nullptr; }
    CDocument* GetNextDoc(POSITION& rPosition) const override
    {
        rPosition = nullptr;
        return nullptr;
    }
    CDocument* OpenDocumentFile(LPCSTR, BOOL) override { return nullptr; }
    void OnEditUndo() { g_log.push_back("template undo"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeTemplate, CDocTemplate)
ON_COMMAND(ID_EDIT_UNDO, &CProbeTemplate::OnEditUndo)
ON_COMMAND(ID_EDIT_CUT, &CProbeTemplate::OnEditUndo)
END_MESSAGE_MAP()

class CProbeView : public CView {
public:
    HDC hPreparedDC = nullptr;
    bool* pDeleted = nullptr;
    ~CProbeView() override
    {
        if (pDeleted)
            *pDeleted = true;
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        hPreparedDC = pDC->GetSafeHdc();
        g_log.push_back("prepare");
        CView::OnPrepareDC(pDC, pInfo);
    }
    void OnDraw(CDC* pDC) override
    {
        g_log.push_back(pDC->GetSafeHdc() == hPreparedDC ? "draw prepared" : "draw other dc");
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        g_log.push_back("update " + std::to_string(pSender == nullptr) + std::to_string(lHint) +
                        std::to_string(pHint == nullptr));
        CView::OnUpdate(pSender, lHint, pHint);
    }
    void OnEditCopy() { g_log.push_back("view copy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeView, CView)
ON_COMMAND(ID_EDIT_COPY, &CProbeView::OnEditCopy)
END_MESSAGE_MAP()

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

} // namespace

TEST_F(ViewTest, JoinsItsDocumentAndDeletesItselfWithItsWindow)
{
    CHostFrame frame;
    CProbeDoc doc;
    bool deleted = false;
    CProbeView* pView = CreateView(new CProbeView, &frame, &doc);
    ASSERT_NE(nullptr, pView);
    pView->pDeleted = &deleted;
    EXPECT_EQ(&doc, pView->GetDocument());
    POSITION pos = doc.GetFirstViewPosition();
    EXPECT_EQ(pView, doc.GetNextView(pos));
    EXPECT_EQ(nullptr, pos);
    EXPECT_EQ(&frame, pView->GetParentFrame());

    // A view made without a context shows no document.
    CProbeView* pLoose = CreateView(new CProbeView, &frame, nullptr);
    ASSERT_NE(nullptr, pLoose);
    EXPECT_EQ(nullptr, pLoose->GetDocument());

    // Destroying the frame takes the views' windows, and they delete
    // themselves, leaving the document's list.
    frame.DestroyWindow();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, doc.GetFirstViewPosition());
}

TEST_F(ViewTest, PaintsThroughPrepareThenDrawAndRepaintsOnUpdate)
{
    CHostFrame frame;
    CProbeDoc doc;
    CProbeView* pView = CreateView(new CProbeView, &frame, &doc);
    ASSERT_NE(nullptr, pView);
    frame.ShowWindow(SW_SHOWNA);
    pView->UpdateWindow();
    g_log.clear();

    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ((std::vector<std::string>{"prepare", "draw prepared"}), g_log);

    // The frame's first update reaches the view as OnInitialUpdate, which
    // is an update from nobody; the default update invalidates the view.
    g_log.clear();
    pView->ValidateRect(nullptr);
    pView->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ((std::vector<std::string>{"update 101"}), g_log);
    RECT rcUpdate{}, rcClient{};
    EXPECT_TRUE(pView->GetUpdateRect(&rcUpdate));
    pView->GetClientRect(&rcClient);
    EXPECT_TRUE(::EqualRect(&rcClient, &rcUpdate));
}

TEST_F(ViewTest, CommandsReachTheViewThenItsDocumentThenItsTemplate)
{
    CHostFrame frame;
    CProbeTemplate tmpl;
    CProbeDoc doc;
    tmpl.AddDocument(&doc);
    CProbeView* pView = CreateView(new CProbeView, &frame, &doc);
    ASSERT_NE(nullptr, pView);

    struct Case {
        UINT nID;
        BOOL bHandled;
        const char* who;
    } cases[] = {
        {ID_EDIT_COPY, TRUE, "view copy"},     // both handle it: the view wins
        {ID_EDIT_CUT, TRUE, "doc cut"},        // the document does before its template
        {ID_EDIT_UNDO, TRUE, "template undo"}, // only the document's template does
        {ID_EDIT_PASTE, FALSE, nullptr},       // nobody does
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(c.bHandled, pView->OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr)) << c.nID;
        EXPECT_EQ(c.who ? std::vector<std::string>{c.who} : std::vector<std::string>{}, g_log) << c.nID;
    }

    // Update handlers route the same way: only the document has one here.
    CTestCmdUI state;
    state.m_nID = ID_EDIT_COPY;
    EXPECT_TRUE(pView->OnCmdMsg(ID_EDIT_COPY, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_FALSE(state.m_bEnabled);

    // A menu command sent to the view's window runs the same route.
    g_log.clear();
    pView->SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ((std::vector<std::string>{"doc cut"}), g_log);
}

TEST_F(ViewTest, BorderStyleBecomesTheClientEdge)
{
    CHostFrame frame;
    CProbeView* pView = CreateView(new CProbeView, &frame, nullptr, {0, 0, 50, 50}, WS_CHILD | WS_BORDER);
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(0u, pView->GetStyle() & WS_BORDER);
    EXPECT_NE(0u, pView->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(pView->IsSelected(nullptr));
}

TEST_F(ViewTest, ActivationFocusesTheViewOnlyInTheActiveWindow)
{
    CHostFrame frame;
    CProbeView* pView = CreateView(new CProbeView, &frame, nullptr);
    CProbeView* pOther = CreateView(new CProbeView, &frame, nullptr);
    ASSERT_NE(nullptr, pView);
    ASSERT_NE(nullptr, pOther);
    frame.ShowWindow(SW_SHOW);
    frame.SetActiveWindow();
    ASSERT_EQ(frame.m_hWnd, ::GetActiveWindow());
    pOther->SetFocus();

    pView->OnActivateView(FALSE, pOther, pView); // deactivation takes nothing
    EXPECT_EQ(pOther->m_hWnd, ::GetFocus());
    pView->OnActivateView(TRUE, pView, pOther);
    EXPECT_EQ(pView->m_hWnd, ::GetFocus());

    // With another window active, the view leaves the focus where it is.
    CHostFrame other(100, 100);
    other.ShowWindow(SW_SHOW);
    other.SetActiveWindow();
    ASSERT_EQ(other.m_hWnd, ::GetActiveWindow());
    HWND hFocus = ::GetFocus();
    pOther->OnActivateView(TRUE, pOther, pView);
    EXPECT_EQ(hFocus, ::GetFocus());
}

TEST_F(ViewTest, AClickMakesTheViewItsFramesActiveView)
{
    CHostFrame frame;
    CProbeView* pFirst = CreateView(new CProbeView, &frame, nullptr);
    CProbeView* pSecond = CreateView(new CProbeView, &frame, nullptr);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    frame.SetActiveView(pFirst);
    const auto click = [&](CView* pView) {
        return pView->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame.m_hWnd),
                                  MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    };
    EXPECT_EQ(MA_ACTIVATE, click(pSecond));
    EXPECT_EQ(pSecond, frame.GetActiveView());
    EXPECT_EQ(MA_ACTIVATE, click(pFirst));
    EXPECT_EQ(pFirst, frame.GetActiveView());
}

TEST_F(ViewTest, PrintingHooksAskTheSeamAndDrawPagesWithOnDraw)
{
    CHostFrame frame;
    CProbeView* pView = CreateView(new CProbeView, &frame, nullptr);
    ASSERT_NE(nullptr, pView);

    std::vector<std::string> asked;
    AfxSetPrintDialogHook([&](CPrintInfo* pInfo) {
        asked.push_back(std::to_string(pInfo->GetFromPage()) + "-" + std::to_string(pInfo->GetToPage()));
        return pInfo->m_bDirect;
    });
    {
        // A last page below the first is raised to it before the dialog.
        CPrintInfo info;
        info.SetMinPage(3);
        info.SetMaxPage(1);
        EXPECT_FALSE(pView->OnPreparePrinting(&info)); // the "user" cancels
        info.m_bDirect = TRUE;
        info.SetMaxPage(7);
        EXPECT_TRUE(pView->OnPreparePrinting(&info));
    }
    AfxSetPrintDialogHook(nullptr);
    EXPECT_EQ((std::vector<std::string>{"3-3", "3-7"}), asked);

    // A document that never said how many pages it has prints one.
    CPrintInfo info;
    CDC dc;
    info.m_nCurPage = 1;
    pView->OnPrepareDC(&dc, &info);
    EXPECT_TRUE(info.m_bContinuePrinting);
    info.m_nCurPage = 2;
    pView->OnPrepareDC(&dc, &info);
    EXPECT_FALSE(info.m_bContinuePrinting);
    info.SetMaxPage(5);
    info.m_bContinuePrinting = TRUE;
    pView->OnPrepareDC(&dc, &info);
    EXPECT_TRUE(info.m_bContinuePrinting);

    g_log.clear();
    pView->OnPrint(&dc, &info);
    EXPECT_EQ(1u, g_log.size());
}

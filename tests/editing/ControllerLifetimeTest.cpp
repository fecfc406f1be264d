// What the controller keeps and hands on outlives nothing: with two views on
// one diagram, what one view removes leaves the other view's selection and
// everything that view keeps of it (the format cache, the keyboard target, a
// press waiting to deselect, a running drag); a command whose run throws
// goes with its references.
#include <cstring>

#include "ControllerCommandsSupport.h"
#include "document/CommandHistory.h"
#include "model/FontProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "framework/FrameworkIds.h"
#include "shapes/WindowComponent.h"

namespace {

// Two windows on one diagram: view A comes with the commands fixture, view B is built here by hand
// and pointed at A's diagram. A test puts state into B, changes the diagram through A, then looks
// at what B still holds.
class CTwoViews {
public:
    CTwoViews()
    {
        a.Diagram()->SetEditMode(TRUE);
        viewB.pDiagram = a.Diagram();
        // Installed before the window is created and initialised, because B() casts the viewport's
        // controller to CCommandsController without a check.
        viewB.GetViewport()->SetControllerFactory(&MakeCommandsController);
        EXPECT_TRUE(viewB.CreateEx(0, nullptr, "view B", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr));
        viewB.OnInitialUpdate();
        ::ShowWindow(viewB.m_hWnd, SW_SHOWNOACTIVATE);
    }
    // The window goes in the destructor's body, while viewB and the diagram it points to both
    // still exist.
    ~CTwoViews() { viewB.DestroyWindow(); }
    CTwoViews(const CTwoViews&) = delete;
    CTwoViews& operator=(const CTwoViews&) = delete;

    CViewViewport& ViewportB() { return *viewB.GetViewport(); }
    CCommandsController* B() { return static_cast<CCommandsController*>(ViewportB().GetController()); }
    // Routed through B's own viewport, so the command works on B's selection and not on A's.
    BOOL CommandB(UINT nID) { return ViewportB().RouteCommand(nID, CN_COMMAND, nullptr, nullptr); }
    // B's text format as its toolbar asks for it, which fills B's cache.
    void AskTextFormatB()
    {
        NMFORMAT_T<FORMATTEXT> message;
        std::memset(&message, 0, sizeof(message));
        message.hdr.hwndFrom = a.sender.m_hWnd;
        message.hdr.idFrom = 2001;
        message.hdr.code = FCN_GETTEXTFORMAT;
        LRESULT result = 0;
        AFX_NOTIFY notify = {&result, &message.hdr};
        // This is MFC's form for a routed notification: the notification code in the low word,
        // WM_NOTIFY in the high word, and an AFX_NOTIFY as the extra data.
        ViewportB().RouteCommand(2001, static_cast<int>(MAKELONG(FCN_GETTEXTFORMAT, WM_NOTIFY)), &notify, nullptr);
    }
    // Deleted through view A's selection and its Delete command.
    void DeleteInA(std::initializer_list<CComponent*> components)
    {
        a.Controller()->Select(components);
        ASSERT_TRUE(a.Command(ID_EDIT_CLEAR));
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on after
        // a failure here.
        for (CComponent* pComponent : components)
            ASSERT_EQ(-1, a.Diagram()->IndexOfChild(pComponent));
    }
    POINT DeviceB(CComponent* pComponent)
    {
        const RECT rc = pComponent->GetBoundsRect();
        // The centre of the bounds in logical units, turned into B's pixels by B's own controller:
        // bounds of 40 to 120 by 40 to 90 give (80, 65) before the conversion.
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        B()->LogicalToDevice(&pt, 1);
        return pt;
    }
    void SendB(UINT message, UINT nFlags, POINT pt)
    {
        ::SendMessage(viewB.m_hWnd, message, nFlags, MAKELPARAM(pt.x, pt.y));
    }

    // Declared before viewB, so it is built first and destroyed last: B's diagram pointer stays
    // valid for as long as viewB exists.
    CCommandsFixture a;
    CTestDiagramView viewB;
};

// A history whose every run throws, as an Execute that fails half-way.
class CThrowingHistory : public CCommandHistory {
public:
    // Throws an int before touching the command, so the command is neither run nor kept here and
    // its release is left to the caller's unwinding.
    int DoCommand(CDiagramCommand*) override { throw 7; }
};

LONG WeightOf(CComponent* pComponent)
{
    // A missing property and one of another type both give null and so -1, which fails a
    // comparison with FW_NORMAL instead of crashing.
    CFontProperties* pFont = dynamic_cast<CFontProperties*>(pComponent->FindProperty(PROPID_FONT, FALSE));
    return pFont ? pFont->GetWeight() : -1;
}

} // namespace

TEST(ControllerLifetime, WhatAViewDeletesLeavesTheOtherViewsSelectionCacheAndKeyboardTarget)
{
    CTwoViews views;
    CComponent* pText = views.a.Get("Text");
    CWindowComponent* pControl = new CWindowComponent;
    views.a.Diagram()->AppendChild(pControl);
    pControl->SetLongValue(PROPID_TABSTOP, 1);
    views.B()->Select({pText, pControl});
    views.AskTextFormatB();
    // Without these two checks, the empty cache and null target expected below could pass on state
    // that was never set.
    ASSERT_TRUE(views.B()->IsTextFormatCached());
    ASSERT_EQ(pControl, views.B()->GetKeyboardTarget());

    views.DeleteInA({pText, pControl});
    // Taken after the delete, so an unchanged top of the undo history later means that Bold added
    // no command.
    CDiagramCommand* pDelete = views.a.Diagram()->CanUndo();
    EXPECT_EQ(0, views.B()->GetSelection()->GetSize());
    EXPECT_FALSE(views.B()->IsTextFormatCached());
    EXPECT_EQ(nullptr, views.B()->GetKeyboardTarget());

    // Bold in B has nothing selected: no command names the deleted text.
    views.CommandB(ID_FORMAT_BOLD);
    EXPECT_EQ(pDelete, views.a.Diagram()->CanUndo());
    EXPECT_EQ(FW_NORMAL, WeightOf(pText));
}

TEST(ControllerLifetime, AReloadInOneViewEmptiesTheOtherViewsSelectionAndCache)
{
    CTwoViews views;
    const std::vector<BYTE> bytes = views.a.Bytes();
    views.B()->Select({views.a.Get("Text"), views.a.Get("RectA")});
    views.AskTextFormatB();
    ASSERT_TRUE(views.B()->IsTextFormatCached());

    // The file reads straight from the vector's buffer and does not free it, so the vector has to
    // outlive the file; the cast only satisfies the constructor, as loading does not write.
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        views.a.Diagram()->Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(0, views.B()->GetSelection()->GetSize());
    EXPECT_FALSE(views.B()->IsTextFormatCached());
    // The reloaded components are new ones; B's Bold goes to its defaults.
    CDiagramCommand* pTop = views.a.Diagram()->CanUndo();
    views.CommandB(ID_FORMAT_BOLD);
    EXPECT_EQ(pTop, views.a.Diagram()->CanUndo());
}

TEST(ControllerLifetime, APressWaitingToDeselectForgetsAComponentAnotherViewDeleted)
{
    CTwoViews views;
    CComponent* pRect = views.a.Get("RectA");
    // Two components are selected, so a press on one of them has a selection to narrow, which has
    // to wait for the release.
    views.B()->Select({views.a.Get("Text"), pRect});
    const POINT at = views.DeviceB(pRect);
    views.SendB(WM_LBUTTONDOWN, MK_LBUTTON, at);

    // The delete falls between press and release, when B still has the pressed component to act
    // on.
    views.DeleteInA({pRect});
    views.SendB(WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(views.B()->IsSelected(pRect));
    for (int i = 0; i < views.B()->GetSelection()->GetSize(); ++i)
        EXPECT_NE(-1, views.a.Diagram()->IndexOfChild((*views.B()->GetSelection())[i]));
}

TEST(ControllerLifetime, ADragOverAComponentAnotherViewDeletedEndsWithoutACommand)
{
    CTwoViews views;
    // Without snapping, the small pixel offsets below are not rounded to the grid.
    views.ViewportB().m_bSnapToGrid = 0;
    CComponent* pRect = views.a.Get("RectA");
    views.B()->Select({pRect});
    const POINT at = views.DeviceB(pRect);
    views.SendB(WM_LBUTTONDOWN, MK_LBUTTON, at);
    views.SendB(WM_MOUSEMOVE, MK_LBUTTON, POINT{at.x + 5, at.y});
    views.SendB(WM_MOUSEMOVE, MK_LBUTTON, POINT{at.x + 30, at.y + 10});

    // The button is still down in B, so the component disappears in the middle of the drag.
    views.DeleteInA({pRect});
    CDiagramCommand* pDelete = views.a.Diagram()->CanUndo();
    views.SendB(WM_MOUSEMOVE, MK_LBUTTON, POINT{at.x + 40, at.y + 10});
    views.SendB(WM_LBUTTONUP, 0, POINT{at.x + 40, at.y + 10});
    EXPECT_EQ(pDelete, views.a.Diagram()->CanUndo());
    EXPECT_EQ(ControllerState::SelectReady, views.B()->GetState());
    // The capture owner is static and shared by the controllers, so a drag left unfinished would
    // show here.
    EXPECT_EQ(nullptr, CViewportController::GetCaptureOwner());
}

TEST(ControllerLifetime, ACommandWhoseRunThrowsIsDeletedWithItsReferences)
{
    CCommandsFixture fixture;
    fixture.Diagram()->SetEditMode(TRUE);
    CComponent* pRect = fixture.Get("RectA");
    CComponent* pText = fixture.Get("Text");
    fixture.Controller()->Select({pRect, pText});
    // Counted after Select, so any reference the selection holds is in both the first and the last
    // count.
    const LONG nRect = pRect->GetRefCount();
    const LONG nText = pText->GetRefCount();

    CThrowingHistory throwing;
    CCommandHistory* pOwn = fixture.Diagram()->GetCommandHistory();
    fixture.Diagram()->SetCommandHistory(&throwing);
    CComponentList list;
    list.Add(pRect);
    list.Add(pText);
    // Each call builds its command by a different path, and the int has to come through to the
    // test uncaught.
    EXPECT_THROW(fixture.Controller()->MoveComponents(&list, 5, 5), int);
    EXPECT_THROW(fixture.Controller()->MakeSymbol(&list), int);
    EXPECT_THROW(fixture.Controller()->AddToGroup(&list), int);
    // The format applier's macro goes the same way.
    FORMATTEXT bold = {};
    bold.cf.cbSize = sizeof(CHARFORMATA);
    bold.cf.dwMask = CFM_BOLD;
    bold.cf.dwEffects = CFE_BOLD;
    EXPECT_THROW(fixture.Controller()->ApplyTextFormat(&bold), int);
    // The throwing history is a local destroyed before the fixture, so the diagram must have its
    // own history back by then.
    fixture.Diagram()->SetCommandHistory(pOwn);

    // A command left behind by one of the four calls would still hold its references and leave
    // these counts higher.
    EXPECT_EQ(nRect, pRect->GetRefCount());
    EXPECT_EQ(nText, pText->GetRefCount());
}

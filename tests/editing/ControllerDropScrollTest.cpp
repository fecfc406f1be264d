// The auto-scroll timer while components from another window are dragged
// over the view: the drop target, not the resting controller, scrolls.
#include <cstring>

#include "ControllerTestSupport.h"
#include "editing/DiagramDropTarget.h"
#include "framework/GlobalBlock.h"
#include "framework/OleDataSource.h"

// Plays OLE's part by calling the drop target's interface directly: a text object enters and
// hovers near the view's right edge, then the controller gets one timer tick. The visible
// rectangle and the drop offset are read on both sides of that tick. Both must grow by the same 10
// across.
TEST(ControllerDropScroll, ATickDuringADragFromAnotherWindowScrollsForTheDropTarget)
{
    // OLE carries the drag; it lives longer than the view.
    struct COleSession {
        COleSession() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
        ~COleSession() { ::OleUninitialize(); }
    } ole;
    CControllerBench b;
    b.Viewport().m_bSnapToGrid = FALSE;
    b.Controller()->CreateDropTarget();
    CDiagramDropTarget* pDrop = b.Controller()->Clipboard().GetDropTarget();
    ASSERT_NE(nullptr, pDrop);

    // Plain text, as another program drags it.
    const char szText[] = "dropped";
    // Eight bytes: seven letters and the terminating null that CF_TEXT requires.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, sizeof szText);
    {
        CGlobalLock lock(hText);
        std::memcpy(lock.Data(), szText, sizeof szText);
    }
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, hText);
    LPDATAOBJECT lpData = source.GetDataObject();

    RECT area;
    b.Viewport().GetRect(&area);
    // Five pixels inside the right edge but at mid-height, so only horizontal scrolling is due.
    POINT screen = {area.right - 5, (area.top + area.bottom) / 2};
    ::ClientToScreen(b.Hwnd(), &screen);
    IDropTarget* pTarget = pDrop->GetDropTarget();
    DWORD dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(S_OK, pTarget->DragEnter(lpData, MK_LBUTTON, POINTL{screen.x, screen.y}, &dwEffect));
    // The effect is an in/out argument: DragEnter replaced the allowed effects with its answer, so
    // they are set again.
    dwEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    pTarget->DragOver(MK_LBUTTON, POINTL{screen.x, screen.y}, &dwEffect);
    ASSERT_TRUE(pDrop->IsFeedbackShown());
    EXPECT_EQ(ControllerState::SelectReady, b.Controller()->GetState());

    const RECT before = b.Viewport().GetVisibleRect();
    const SIZE offset = pDrop->GetOffset();
    // Called directly, so the test needs neither a real timer nor a message loop.
    b.Controller()->OnTimer(1001);
    const RECT after = b.Viewport().GetVisibleRect();
    EXPECT_EQ(10, after.left - before.left) << "the view scrolls towards the edge under the drag";
    EXPECT_EQ(10, pDrop->GetOffset().cx - offset.cx) << "the dragged outlines stay under the mouse";
    EXPECT_EQ(offset.cy, pDrop->GetOffset().cy);

    // Ends the drag without a drop, which must also remove the outlines.
    pTarget->DragLeave();
    EXPECT_FALSE(pDrop->IsFeedbackShown());
    lpData->Release();
}

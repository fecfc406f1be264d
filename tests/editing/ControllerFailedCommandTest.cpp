// Commands that the diagram does not take: the user's action that made one
// tells the user, and the command goes with every reference it held, so the
// components' counts are as before. A refused undo or redo tells the user
// too.
#include <functional>
#include <map>
#include <vector>

#include "ControllerCommandsSupport.h"
#include "ControllerTestSupport.h"
#include "RefusingHistory.h"
#include "framework/MessageBoxRecorder.h"
#include "resources/resource.h"
#include "shapes/LineComponent.h"

namespace {

// Runs user actions against a diagram whose history can be told to refuse new commands or undo and
// redo steps, and checks what the user sees and what is left behind. Each test prepares its
// selection first, then sets a refuse flag, acts through the controller, and looks at the recorded
// message boxes and the undo and redo ends of the history. Where a new command is refused, a
// reference count snapshot from just before the action is compared as well.
const char kCommandFailed[] = "Command failed.";

// The fixture diagram with its history swapped for a refusing one, put back
// before the diagram goes.
class CRefusingFixture {
public:
    CRefusingFixture()
    {
        fixture.Diagram()->SetEditMode(TRUE);
        fixture.Diagram()->SetCommandHistory(&history);
    }
    // The destructor body runs before the members are destroyed, so the diagram is back on its own
    // history while both objects still exist.
    ~CRefusingFixture() { fixture.Diagram()->SetCommandHistory(&fixture.Diagram()->GetOwnHistory()); }
    // Declared ahead of the fixture: members are destroyed in reverse order, so this history
    // outlives the diagram that was pointed at it.
    CRefusingHistory history;
    CCommandsFixture fixture;
};

} // namespace

TEST(ControllerFailedCommand, ARefusedGroupOrFormatTellsTheUserAndLeavesNoReference)
{
    CRefusingFixture f;
    CCommandsFixture& fixture = f.fixture;
    CComponent* pRectA = fixture.Get("RectA");
    CComponent* pGroup = fixture.Get("Group");
    f.history.bRefuseCommands = true;

    struct Action {
        const char* name;
        std::vector<CComponent*> selection;
        std::function<void()> run;
    } actions[] = {
        {"group", {pRectA, fixture.Get("SymbolA")}, [&] { fixture.Command(ID_LAYOUT_GROUP); }},
        {"text format from the toolbar (one macro)",
         {pGroup},
         [&] {
             NMFORMAT_T<FORMATTEXT> message = {};
             message.hdr.hwndFrom = fixture.sender.m_hWnd;
             message.hdr.idFrom = 2001;
             message.hdr.code = FCN_SETTEXTFORMAT;
             message.record.cf.cbSize = sizeof(CHARFORMATA);
             message.record.cf.dwMask = CFM_SIZE | CFM_ALIGN_RIGHT;
             message.record.cf.yHeight = 20;
             LRESULT result = 0;
             fixture.Notify(&message.hdr, &result);
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        fixture.Controller()->GetSelection()->RemoveAll();
        for (CComponent* pComponent : action.selection)
            fixture.Controller()->GetSelection()->Add(pComponent);
        // Both snapshots follow the change of selection, so any references the selection holds are
        // in the count before and after, and a difference can only come from the action.
        const std::vector<BYTE> before = fixture.Bytes();
        const std::map<CComponent*, LONG> counts = RefCounts(fixture.Diagram());
        // A recorder for each action keeps the expected count at one instead of adding up over the
        // loop.
        CMessageBoxRecorder boxes;
        action.run();
        EXPECT_EQ(before, fixture.Bytes());
        EXPECT_EQ(counts, RefCounts(fixture.Diagram())) << "a reference of the refused command is left";
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ(kCommandFailed, boxes.GetLastText());
        EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo());
    }
}

TEST(ControllerFailedCommand, ARefusedUndoOrRedoTellsTheUser)
{
    CRefusingFixture f;
    CCommandsFixture& fixture = f.fixture;
    fixture.Controller()->Select({fixture.Get("RectA"), fixture.Get("SymbolA")});
    ASSERT_TRUE(fixture.Command(ID_LAYOUT_GROUP));
    // The pointer identifies the step: it is expected at the undo end after a refusal and at the
    // redo end once the undo has run.
    CDiagramCommand* pStep = fixture.Diagram()->CanUndo();
    ASSERT_NE(nullptr, pStep);

    f.history.bRefuseSteps = true;
    CMessageBoxRecorder boxes;
    fixture.Command(ID_EDIT_UNDO);
    EXPECT_EQ(pStep, fixture.Diagram()->CanUndo());
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_STREQ(kCommandFailed, boxes.GetLastText());

    f.history.bRefuseSteps = false;
    fixture.Command(ID_EDIT_UNDO);
    EXPECT_EQ(pStep, fixture.Diagram()->CanRedo());
    EXPECT_EQ(1, boxes.GetCount()) << "an undo that ran is not reported";

    f.history.bRefuseSteps = true;
    fixture.Command(ID_EDIT_REDO);
    EXPECT_EQ(pStep, fixture.Diagram()->CanRedo());
    ASSERT_EQ(2, boxes.GetCount());
    EXPECT_STREQ(kCommandFailed, boxes.GetLastText());
}

TEST(ControllerFailedCommand, ARefusedVertexDragTellsTheUserAndLeavesNoReference)
{
    // Declared before the bench, so it is still alive when the diagram goes, even if a failed
    // ASSERT leaves the test early.
    CRefusingHistory history;
    CControllerBench b;
    b.Diagram()->SetEditMode(TRUE);
    b.Viewport().m_bSnapToGrid = 0;
    b.Diagram()->SetCommandHistory(&history);
    CLineComponent* pLine = new CLineComponent;
    const POINT points[3] = {{150, 150}, {200, 150}, {250, 120}};
    pLine->Create(points, 3);
    pLine->UpdateBounds(nullptr, FALSE);
    // Appending straight to the diagram makes no undo step, which the final CanUndo check relies
    // on.
    b.Diagram()->AppendChild(pLine);
    b.Controller()->GetSelection()->RemoveAll();
    b.Controller()->GetSelection()->Add(pLine);
    b.Viewport().InvalidateAll(FALSE, TRUE);
    b.Pump();

    history.bRefuseCommands = true;
    const std::map<CComponent*, LONG> counts = RefCounts(b.Diagram());
    {
        CMessageBoxRecorder boxes;
        // The press lands on the line's middle point, (200, 150), so the drag moves that vertex by
        // (30, 20).
        b.Drag(b.ToDevice(200, 150), b.ToDevice(230, 170));
        EXPECT_EQ(counts, RefCounts(b.Diagram())) << "a reference of the refused command is left";
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ(kCommandFailed, boxes.GetLastText());
    }
    EXPECT_EQ(nullptr, b.Diagram()->CanUndo());
    b.Diagram()->SetCommandHistory(&b.Diagram()->GetOwnHistory());
}

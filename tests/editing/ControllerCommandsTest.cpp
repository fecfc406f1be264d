// The editing menu commands: which ones the selection and the diagram
// enable, what each does as one step of the history, and the tool
// commands' states and cursors.
#include <string>

#include "ControllerCommandsSupport.h"
#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "editing/ViewportOptions.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "shapes/RectangleComponent.h"
#include "framework/FrameworkIds.h"

namespace {

// The order is a contract: each value indexes kSituationNames and the enabled column of every
// UpdateRow. SituationCount sizes that column and bounds the test's loop, so a new situation goes
// before it and needs a name, a value in each row and, unless it selects the two shapes plainly, a
// case in the switch.
enum Situation { Nothing, OneRect, TwoShapes, TwoLocked, NotEditing, ReadOnly, SituationCount };

// Parallel to Situation, and read only to label a failed expectation.
const char* const kSituationNames[] = {"nothing selected",      "one selected",  "two selected",
                                       "two on a locked layer", "not edit mode", "read-only diagram"};

// One command with its expected state in each situation. A row with too few values still compiles:
// the rest become 0, which reads as "disabled".
struct UpdateRow {
    UINT nID;
    const char* pszName;
    int enabled[SituationCount];
};

// 1 enabled, 0 disabled, per situation in the order above.
const UpdateRow kUpdateRows[] = {
    {ID_EDIT_CLEAR, "Delete", {0, 1, 1, 1, 0, 0}},
    {ID_LAYOUT_GROUP, "Group", {0, 0, 1, 1, 0, 0}},
    {ID_LAYOUT_ALIGN_LEFT, "Align Left", {0, 0, 1, 0, 1, 0}},
    {ID_LAYOUT_SPACE_ACROSS, "Space Across", {0, 0, 1, 0, 1, 0}},
    {ID_LAYOUT_SAME_SIZE, "Same Size", {0, 0, 1, 0, 1, 0}},
    {ID_LAYOUT_FLIP_HORZ, "Flip Horizontal", {0, 1, 1, 0, 0, 0}},
    {ID_LAYOUT_ROTATE_RIGHT, "Rotate Right", {0, 1, 1, 0, 0, 0}},
    {ID_TOOL_ROTATE, "Rotation Tool", {0, 1, 1, 0, 0, 0}},
    {ID_LAYOUT_NUDGE_LEFT, "Nudge Left", {0, 1, 1, 1, 1, 1}},
    {ID_LAYOUT_BRING_TO_FRONT, "Bring to Front", {0, 1, 1, 1, 0, 0}},
    {ID_LAYOUT_SET_BACKGROUND, "Set Background", {0, 1, 1, 1, 0, 1}},
    {ID_INSERT_MAKE_SYMBOL, "Make Symbol", {0, 1, 1, 1, 0, 1}},
    {ID_TOOL_RECTANGLE, "Rectangle", {1, 1, 1, 1, 0, 0}},
    {ID_TOOL_LINE_CONNECTOR, "Line connector", {1, 1, 1, 1, 0, 0}},
    {ID_TOOL_POINTER, "Pointer Tool", {1, 1, 1, 1, 0, 1}},
    {ID_TOOL_ZOOM, "Zoom Tool", {1, 1, 1, 1, 1, 1}},
    {ID_VIEW_ZOOM_SELECTION, "To Selection", {0, 1, 1, 1, 0, 0}},
    {ID_LAYOUT_SNAP_TO_GRID, "Snap to Grid", {1, 1, 1, 1, 0, 0}},
    {ID_VIEW_ZOOM_CUSTOM, "Custom zoom", {0, 0, 0, 0, 0, 0}},
};

// Writes the whole flags value, defaults plus the lock bit, so flags set on the component's layer
// property before are replaced, not merged.
void LockLayer(CComponent* pComponent)
{
    // A fatal assertion needs a void function and leaves only this helper: on failure the calling
    // test records it and runs on.
    ASSERT_TRUE(
        pComponent->GetPropertyContainer()->SetLongValue(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT | LAYERFLAG_LOCK));
}

} // namespace

// Checks the full table, 19 commands in 6 situations. Each cell asks the update handler through
// the viewport's routing and runs no command, so the rows of one situation cannot disturb each
// other.
TEST(ControllerCommands, UpdateRulesFollowSelectionEditModeAndWritability)
{
    for (int situation = 0; situation < SituationCount; ++situation) {
        // A new fixture per situation, because the lock, the edit mode and the read-only flag are
        // set on the diagram itself and would otherwise carry over into the next column.
        CCommandsFixture fixture;
        CComponent* pRect = fixture.Get("RectA");
        CComponent* pText = fixture.Get("Text");
        switch (situation) {
        case Nothing:
            fixture.Controller()->Select({});
            break;
        case OneRect:
            fixture.Controller()->Select({pRect});
            break;
        // Both shapes get the lock. The table expects Delete and Group to stay enabled here, while
        // aligning, spacing, flipping and rotating are disabled.
        case TwoLocked:
            LockLayer(pRect);
            LockLayer(pText);
            fixture.Controller()->Select({pRect, pText});
            break;
        case NotEditing:
            // Edit mode goes off first. Select turns it on for its own calls and then restores
            // FALSE, so the handlers see two selected shapes outside edit mode. Align Left is
            // expected enabled in this state, Group is not.
            fixture.Diagram()->SetEditMode(FALSE);
            fixture.Controller()->Select({pRect, pText});
            break;
        case ReadOnly:
            fixture.Diagram()->SetReadOnly(TRUE);
            fixture.Controller()->Select({pRect, pText});
            break;
        // TwoShapes lands here: the plain case, with two unlocked shapes in a diagram that can be
        // edited.
        default:
            fixture.Controller()->Select({pRect, pText});
            break;
        }
        for (const UpdateRow& row : kUpdateRows) {
            const CRecordingCmdUI ui = fixture.Update(row.nID);
            // An update handler that says nothing leaves the item enabled.
            const int nEnabled = ui.nEnabled < 0 ? 1 : ui.nEnabled;
            // For example, Group with situation OneRect reads enabled[1], which is 0: one shape is
            // not enough to group.
            EXPECT_EQ(row.enabled[situation], nEnabled) << row.pszName << ", " << kSituationNames[situation];
        }
    }
}

// Covers rules that depend on what is selected or on the zoom, not just on how many components
// there are. The checks compare nEnabled directly, so a handler that says nothing leaves -1 and
// fails here, where the table test would count it as enabled.
TEST(ControllerCommands, SpecialUpdateRules)
{
    CCommandsFixture fixture;
    CComponent* pSymbol = fixture.Get("SymbolA");
    CComponent* pGroup = fixture.Get("Group");

    // A single symbol is a symbol already; a label goes onto one.
    fixture.Controller()->Select({pSymbol});
    EXPECT_EQ(0, fixture.Update(ID_INSERT_MAKE_SYMBOL).nEnabled);
    EXPECT_EQ(1, fixture.Update(ID_INSERT_LABEL).nEnabled);
    fixture.Controller()->Select({fixture.Get("RectA")});
    EXPECT_EQ(1, fixture.Update(ID_INSERT_MAKE_SYMBOL).nEnabled);
    EXPECT_EQ(0, fixture.Update(ID_INSERT_LABEL).nEnabled);

    // Ungroup wants a component typed "Group", as the Group command names
    // the groups it makes, with children.
    fixture.Controller()->Select({pGroup});
    // The fixture's group has children but not yet the type name, so it is refused. Setting the
    // name alone turns the answer to 1 two lines below.
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    pGroup->SetTypeName("Group");
    EXPECT_EQ(1, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    // A group with the right name and no children, to test the second condition by itself. It
    // lives on the stack and is never put into the diagram.
    CGroupComponent empty;
    empty.SetTypeName("Group");
    fixture.Controller()->Select({&empty});
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    // Takes the stack group out of the selection while it still exists: it is destroyed before the
    // fixture, whose controller would otherwise still have it selected.
    fixture.Controller()->Select({});

    // The zoom ladder's ends and 100 %.
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_NORMAL).nEnabled);
    // 750 percent is the top of the ladder: Zoom In has nowhere to go, while Zoom Out and 100 %
    // do.
    fixture.Viewport().SetZoom(750, 750);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_IN).nEnabled);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_ZOOM_OUT).nEnabled);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_ZOOM_NORMAL).nEnabled);
    // 10 percent is the bottom, so Zoom Out is disabled in turn.
    fixture.Viewport().SetZoom(10, 10);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_OUT).nEnabled);

    // Nothing to undo yet; no background to clear.
    EXPECT_EQ(0, fixture.Update(ID_EDIT_UNDO).nEnabled);
    // Selecting, renaming a type and zooming, as done above, are not steps of the history, so redo
    // is as empty as undo.
    EXPECT_EQ(0, fixture.Update(ID_EDIT_REDO).nEnabled);
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_CLEAR_BACKGROUND).nEnabled);
}

// For each toggle the check mark must match the viewport's setting both before and after the
// command, so a button that shows a stale state fails as well as a command that does nothing.
TEST(ControllerCommands, ViewTogglesFlipTheViewportAndCheckThemselves)
{
    CCommandsFixture fixture;
    CViewViewport& viewport = fixture.Viewport();
    // pSetting points into the fixture's viewport, so the test reads the live value each time and
    // not a copy.
    struct Toggle {
        UINT nID;
        int* pSetting;
    };
    const Toggle toggles[] = {{ID_VIEW_GRID, &viewport.m_bGridVisible},
                              {ID_VIEW_PAGE_BREAKS, &viewport.m_bShowPageBreaks},
                              {ID_VIEW_SNAP_POINTS, &viewport.m_bShowSnapPoints},
                              {ID_LAYOUT_SNAP_TO_GRID, &viewport.m_bSnapToGrid},
                              {ID_LAYOUT_ANGLE_SNAP, &viewport.m_bAngleSnap}};
    for (const Toggle& toggle : toggles) {
        // Reduces the setting to 0 or 1, since any nonzero BOOL means on. That makes 1 - nBefore
        // the expected value after one flip, whatever the default is.
        const int nBefore = *toggle.pSetting ? 1 : 0;
        EXPECT_EQ(nBefore, fixture.Update(toggle.nID).nCheck_) << toggle.nID;
        EXPECT_TRUE(fixture.Command(toggle.nID));
        EXPECT_EQ(1 - nBefore, *toggle.pSetting ? 1 : 0) << toggle.nID;
        EXPECT_EQ(1 - nBefore, fixture.Update(toggle.nID).nCheck_) << toggle.nID;
    }
    // The rulers are tested through their effect: hidden rulers leave no margin at the left and
    // top. The second command shows them again.
    EXPECT_EQ(1, fixture.Update(ID_VIEW_RULERS).nCheck_);
    fixture.Command(ID_VIEW_RULERS);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_RULERS).nCheck_);
    RECT margins = viewport.GetMarginsRect();
    EXPECT_EQ(0, margins.left);
    EXPECT_EQ(0, margins.top);
    fixture.Command(ID_VIEW_RULERS);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_RULERS).nCheck_);
}

namespace {

// nType is compared with the type ID of the command on top of the history.
struct EffectRow {
    UINT nID;
    const char* pszName;
    int nType;
};

// Commands over the rectangle, the text and the group, each with the type of the one
// command it leaves in the history.
const EffectRow kEffectRows[] = {
    {ID_EDIT_CLEAR, "Delete", CMDTYPE_DELETE},
    {ID_LAYOUT_ALIGN_LEFT, "Align Left", CMDTYPE_ALIGN},
    {ID_LAYOUT_ALIGN_VERT_CENTER, "Align Vert. Center", CMDTYPE_ALIGN},
    {ID_LAYOUT_SPACE_DOWN, "Space Down", CMDTYPE_SPACE_EVENLY},
    {ID_LAYOUT_SAME_WIDTH, "Same Width", CMDTYPE_SAME_SIZE},
    {ID_LAYOUT_SAME_SIZE, "Same Size", CMDTYPE_SAME_SIZE},
    {ID_LAYOUT_FLIP_VERT, "Flip Vertical", CMDTYPE_SCALE},
    {ID_LAYOUT_ROTATE_LEFT, "Rotate Left", CMDTYPE_ROTATE},
    {ID_LAYOUT_NUDGE_RIGHT, "Nudge Right", CMDTYPE_MOVE},
    {ID_LAYOUT_SEND_TO_BACK, "Send to Back", CMDTYPE_CHANGE_ORDER},
    {ID_LAYOUT_GROUP, "Group", CMDTYPE_ADD_TO_GROUP},
    {ID_INSERT_MAKE_SYMBOL, "Make Symbol", CMDTYPE_MAKE_SYMBOL},
};

} // namespace

// Compares the archive bytes at four moments: before, after the command, after undo and after
// redo. Undo must give back the first bytes and redo the second, so anything the archive writes,
// drawing order included, has to be restored exactly. Each row starts from a new fixture with an
// empty history.
TEST(ControllerCommands, EachCommandIsOneStepThatUndoesAndRedoesExactly)
{
    for (const EffectRow& row : kEffectRows) {
        CCommandsFixture fixture;
        CDiagramModel* pDiagram = fixture.Diagram();
        // RectA is selected last and so is the dominant component, the one Same Width and Same
        // Size measure.
        fixture.Controller()->Select({fixture.Get("Text"), fixture.Get("Group"), fixture.Get("RectA")});
        const std::vector<BYTE> before = fixture.Bytes();
        ASSERT_TRUE(fixture.Command(row.nID)) << row.pszName;
        // CanUndo returns the command that undo would take back, or null when there is none, so it
        // serves here both as a test and as a way to read the type.
        CDiagramCommand* pDone = pDiagram->CanUndo();
        ASSERT_NE(nullptr, pDone) << row.pszName;
        EXPECT_EQ(row.nType, pDone->GetTypeID()) << row.pszName;
        const std::vector<BYTE> after = fixture.Bytes();
        // Without this a command that changed nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(before, after) << row.pszName;

        EXPECT_EQ(1, fixture.Update(ID_EDIT_UNDO).nEnabled) << row.pszName;
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(before, fixture.Bytes()) << row.pszName;
        // One undo must empty the history. A command that left two steps would still have one
        // here.
        EXPECT_EQ(nullptr, pDiagram->CanUndo()) << row.pszName;
        EXPECT_EQ(1, fixture.Update(ID_EDIT_REDO).nEnabled) << row.pszName;
        fixture.Command(ID_EDIT_REDO);
        EXPECT_EQ(after, fixture.Bytes()) << row.pszName;
    }
}

// A group or a symbol as the last selected component has no frame of its
// own: a group gives its members' extent, a symbol that of its parts and
// ports (the frame of SymbolA, a 100 x 60 rectangle, and its port's ring).
TEST(ControllerCommands, MakeSameSizeMeasuresADominantGroupOrSymbol)
{
    // bWidth and bHeight say which sides must take the dominant component's size. A side marked
    // false must keep the target's own size.
    const struct {
        const char* dominant;
        const char* target;
        UINT nID;
        bool bWidth, bHeight;
    } rows[] = {{"Group", "RectA", ID_LAYOUT_SAME_WIDTH, true, false},
                {"Group", "RectA", ID_LAYOUT_SAME_HEIGHT, false, true},
                {"Group", "RectA", ID_LAYOUT_SAME_SIZE, true, true},
                {"SymbolA", "Text", ID_LAYOUT_SAME_SIZE, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.dominant) + " " + std::to_string(row.nID));
        CCommandsFixture fixture;
        CComponent* pTarget = fixture.Get(row.target);
        CComponent* pDominant = fixture.Get(row.dominant);
        // Both frames are read before the command, since the target's is about to change and is
        // still needed for the side that must not.
        const RECT frame = pDominant->GetBoundsRect();
        const RECT before = pTarget->GetBoundsRect();
        // The order matters: the dominant component goes last.
        fixture.Controller()->Select({pTarget, pDominant});
        const std::vector<BYTE> bytes = fixture.Bytes();
        ASSERT_TRUE(fixture.Command(row.nID));
        const RECT after = pTarget->GetBoundsRect();
        // With Same Width the new width is compared with the group's and, on the next line, the
        // new height with the target's old one. A difference of 1 is allowed.
        EXPECT_NEAR(row.bWidth ? frame.right - frame.left : before.right - before.left, after.right - after.left, 1);
        EXPECT_NEAR(row.bHeight ? frame.bottom - frame.top : before.bottom - before.top, after.bottom - after.top, 1);
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(bytes, fixture.Bytes());
    }
}

// The diagram's y axis points down (y direction 1): "Top" aligns top edges,
// Rotate Right turns by +900 tenths and Nudge Up moves to smaller y. A
// viewport whose y axis points up (-1) mirrors the three.
TEST(ControllerCommands, VerticalCommandsFollowTheYDirection)
{
    // What one y direction should lead to: the align mode, the angle in tenths of a degree and the
    // vertical nudge distance.
    struct Row {
        int nDirection;
        int nTopMode;
        int nRightAngle;
        int nUpDy;
    };
    // With direction 1, Nudge Up by the step of 3 gives dy = 0 - 3 = -3; with -1 it gives +3. The
    // align mode likewise goes from 0 to 2 and the angle changes sign.
    const Row rows[] = {{1, 0, 900, -3}, {-1, 2, -900, 3}};
    // A step of 3 differs from the 5 that Shift gives, so the two cases cannot be mistaken for
    // each other.
    struct CNudgeOptions : CDefaultViewportOptions {
        int GetNudgeStep() const override { return 3; }
    } options;
    // Only a pointer to the local options is passed, so they must outlive the fixtures that use
    // them.
    SetViewportOptions(&options);
    for (const Row& row : rows) {
        CCommandsFixture fixture;
        fixture.Viewport().SetYDirection(row.nDirection);
        fixture.Controller()->Select({fixture.Get("RectA"), fixture.Get("Text")});
        CCommandsController* pController = fixture.Controller();
        fixture.Command(ID_LAYOUT_ALIGN_TOP);
        // The test controller's overrides note the arguments and then call the real methods. Only
        // the arguments are checked, so it does not matter that each command moves or turns shapes
        // the previous one already changed.
        EXPECT_EQ(row.nTopMode, pController->nLastAlign);
        fixture.Command(ID_LAYOUT_ROTATE_RIGHT);
        EXPECT_EQ(row.nRightAngle, pController->nLastAngle);
        fixture.Command(ID_LAYOUT_NUDGE_UP);
        EXPECT_EQ(0, pController->nLastDx);
        EXPECT_EQ(row.nUpDy, pController->nLastDy);
        // Horizontal nudges do not depend on the y direction: both rows expect -3.
        fixture.Command(ID_LAYOUT_NUDGE_LEFT);
        EXPECT_EQ(-3, pController->nLastDx);
        EXPECT_EQ(0, pController->nLastDy);
        // Shift held nudges by 5.
        BYTE keys[256];
        // The whole table is read first, so writing it back changes the Shift key and no other.
        ASSERT_TRUE(::GetKeyboardState(keys));
        // The high bit of an entry marks the key as down.
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
        fixture.Command(ID_LAYOUT_NUDGE_LEFT);
        // Shift is released before the result is checked, so the next row's plain nudges are not
        // taken for nudges with Shift.
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        EXPECT_EQ(-5, pController->nLastDx);
    }
    // Withdraws the pointer before the local options go out of scope.
    SetViewportOptions(nullptr);
}

// One fixture serves all the rows, so each tool command also has to replace the state, cursor and
// check mark of the tool before it.
TEST(ControllerCommands, ToolCommandsSetStateAndCursorAndCheckThemselves)
{
    struct Row {
        UINT nID;
        ControllerState state;
        UINT nCursor;
    };
    const Row rows[] = {
        {ID_TOOL_ROTATE, ControllerState::RotateReady, IDC_ROTATE_TOOL},
        {ID_TOOL_LINE, ControllerState::LineReady, IDC_LINE_TOOL},
        {ID_TOOL_POLYLINE, ControllerState::PolylineReady, IDC_POLYLINE_TOOL},
        {ID_TOOL_CURVE, ControllerState::PolycurveReady, IDC_CURVE_TOOL},
        {ID_TOOL_RECTANGLE, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL},
        {ID_TOOL_ELLIPSE, ControllerState::EllipseReady, IDC_ELLIPSE_TOOL},
        {ID_TOOL_POLYGON, ControllerState::PolygonReady, IDC_POLYGON_TOOL},
        {ID_TOOL_CLOSED_CURVE, ControllerState::ClosedCurveReady, IDC_CLOSED_CURVE_TOOL},
        {ID_TOOL_TEXT, ControllerState::TextReady, IDC_TEXT_TOOL},
        {ID_TOOL_SNAP_POINT, ControllerState::SnapPointReady, IDC_SNAP_POINT_TOOL},
        {ID_TOOL_ZOOM, ControllerState::ZoomReady, IDC_ZOOM_TOOL},
        {ID_TOOL_PAN, ControllerState::PanReady, IDC_PAN},
    };
    CCommandsFixture fixture;
    CCommandsController* pController = fixture.Controller();
    const HINSTANCE hModule = ::GetModuleHandleA(nullptr);
    for (const Row& row : rows) {
        ASSERT_TRUE(fixture.Command(row.nID)) << row.nID;
        EXPECT_EQ(row.state, pController->GetState()) << row.nID;
        // LoadCursor hands out a shared handle, the same one for the same resource, so comparing
        // handles compares cursors.
        EXPECT_EQ(::LoadCursorA(hModule, MAKEINTRESOURCEA(row.nCursor)), pController->GetToolCursor()) << row.nID;
        EXPECT_EQ(1, fixture.Update(row.nID).nCheck_) << row.nID;
        EXPECT_EQ(0, fixture.Update(ID_TOOL_POINTER).nCheck_) << row.nID;
    }
    fixture.Command(ID_TOOL_POINTER);
    EXPECT_EQ(ControllerState::SelectReady, pController->GetState());
    // The pointer uses the system's arrow, which is loaded with a null module, unlike the tool
    // cursors from the program's resources.
    EXPECT_EQ(::LoadCursorA(nullptr, IDC_ARROW), pController->GetToolCursor());

    // The polyline tool waits for its first move in a state of its own,
    // which its button does not mark.
    const std::pair<ControllerState, int> polyline[] = {{ControllerState::PolylineReady, 1},
                                                        {ControllerState::PolylineStart, 0},
                                                        {ControllerState::PolylineTracking, 1}};
    for (const auto& step : polyline) {
        // The states are set directly, without mouse input, so only the mapping from state to
        // check mark is tested.
        pController->SetState(step.first);
        EXPECT_EQ(step.second, fixture.Update(ID_TOOL_POLYLINE).nCheck_);
    }
}

// Leaving edit mode by the command does more than clear the flag: it empties the selection, hides
// the grid and picks the zoom tool. Coming back picks the pointer.
TEST(ControllerCommands, EditModeTogglesBetweenZoomToolAndPointer)
{
    CCommandsFixture fixture;
    fixture.Controller()->Select({fixture.Get("RectA")});
    // Turned on first, so that the later check shows the command hiding the grid and not just a
    // default.
    fixture.Viewport().m_bGridVisible = TRUE;
    EXPECT_EQ(1, fixture.Update(ID_VIEW_EDIT_MODE).nCheck_);
    fixture.Command(ID_VIEW_EDIT_MODE);
    EXPECT_FALSE(fixture.Diagram()->IsEditMode());
    // The command itself empties the selection. SetEditMode alone does not, which is what the
    // fixture's Select relies on.
    EXPECT_EQ(0, fixture.Controller()->GetSelection()->GetSize());
    EXPECT_FALSE(fixture.Viewport().m_bGridVisible);
    EXPECT_EQ(ControllerState::ZoomReady, fixture.Controller()->GetState());
    EXPECT_EQ(0, fixture.Update(ID_VIEW_EDIT_MODE).nCheck_);
    fixture.Command(ID_VIEW_EDIT_MODE);
    EXPECT_TRUE(fixture.Diagram()->IsEditMode());
    EXPECT_EQ(ControllerState::SelectReady, fixture.Controller()->GetState());
}

TEST(ControllerCommands, SelectAllAndLabel)
{
    CCommandsFixture fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    fixture.Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(pDiagram->GetChildCount(), fixture.Controller()->GetSelection()->GetSize());

    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(fixture.Get("SymbolA"));
    fixture.Controller()->Select({pSymbol});
    const std::vector<BYTE> before = fixture.Bytes();
    // The old count is also the index of the new label, since labels are added at the end: with 2
    // labels before, the new one is GetLabel(2).
    const int nLabels = pSymbol->GetLabelCount();
    fixture.Command(ID_INSERT_LABEL);
    ASSERT_EQ(nLabels + 1, pSymbol->GetLabelCount());
    CComponent* pLabel = pSymbol->GetLabel(nLabels);
    // A new label is expected to show its text alone, with both line and fill transparent.
    LONG nTransparent = 0;
    EXPECT_TRUE(pLabel->GetLongValue(PROPID_LINE_TRANSPARENT, &nTransparent));
    EXPECT_EQ(1, nTransparent);
    EXPECT_TRUE(pLabel->GetLongValue(PROPID_FILL_TRANSPARENT, &nTransparent));
    EXPECT_EQ(1, nTransparent);
    const std::vector<BYTE> labelled = fixture.Bytes();
    fixture.Command(ID_EDIT_UNDO);
    EXPECT_EQ(nLabels, pSymbol->GetLabelCount());
    EXPECT_EQ(before, fixture.Bytes());
    // The redo puts the label back where it stood, behind its symbol.
    fixture.Command(ID_EDIT_REDO);
    EXPECT_EQ(nLabels + 1, pSymbol->GetLabelCount());
    EXPECT_EQ(labelled, fixture.Bytes());
}

// A label whose step cannot run (here the diagram has no history to take
// it) is not left on the symbol outside the history.
TEST(ControllerCommands, ALabelWhoseStepFailsLeavesTheSymbolAsItWas)
{
    CCommandsFixture fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(fixture.Get("SymbolA"));
    fixture.Controller()->Select({pSymbol});
    const std::vector<BYTE> before = fixture.Bytes();
    const int nLabels = pSymbol->GetLabelCount();
    // The diagram's children are counted as well, because a label also stands in the drawing order
    // and could be left there after it is gone from the symbol.
    const int nChildren = pDiagram->GetChildCount();
    CCommandHistory* pHistory = pDiagram->GetCommandHistory();
    // The history is only detached for the one command. Its pointer is kept and put back before
    // the checks.
    pDiagram->SetCommandHistory(nullptr);
    fixture.Command(ID_INSERT_LABEL);
    pDiagram->SetCommandHistory(pHistory);
    EXPECT_EQ(nLabels, pSymbol->GetLabelCount());
    EXPECT_EQ(nChildren, pDiagram->GetChildCount());
    EXPECT_EQ(before, fixture.Bytes());
}

// A diagram of more children than the selection's list grows for one at a
// time: Select All still selects each child once, in drawing order.
TEST(ControllerCommands, SelectAllOfAThousandsKeepsTheDrawingOrder)
{
    CCommandsFixture fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    // Lays the rectangles out 100 to a row: number 8999 goes to x = 99, y = 89. They are appended
    // directly, with no step in the history.
    for (int i = 0; i < 9000; ++i) {
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->Create(i % 100, i / 100, i % 100 + 5, i / 100 + 5);
        pDiagram->AppendChild(pRect);
    }
    fixture.Command(ID_EDIT_SELECT_ALL);
    CComponentList* pSelection = fixture.Controller()->GetSelection();
    // Fatal on a mismatch, because the loop below uses one index for both the selection and the
    // diagram.
    ASSERT_EQ(pDiagram->GetChildCount(), pSelection->GetSize());
    // Counts the misplaced entries, so a wrong order gives one failure with a number and not
    // thousands of messages.
    int nOutOfPlace = 0;
    for (int i = 0; i < pSelection->GetSize(); ++i)
        nOutOfPlace += (*pSelection)[i] != pDiagram->GetChild(i);
    EXPECT_EQ(0, nOutOfPlace);
}

// The position in ids has to equal the link kind the tool reports: 0 line, 1 dynamic, 2 curve.
TEST(ControllerCommands, ConnectorToolsHoldTheirPrototypeAndCheckByKind)
{
    CCommandsFixture fixture;
    CCommandsController* pController = fixture.Controller();
    const UINT ids[] = {ID_TOOL_LINE_CONNECTOR, ID_TOOL_DYNAMIC_CONNECTOR, ID_TOOL_CURVE_CONNECTOR};
    for (int nKind = 0; nKind < 3; ++nKind) {
        ASSERT_TRUE(fixture.Command(ids[nKind]));
        // All three tools share this state, so their buttons can only be told apart by the link
        // kind. The inner loop checks that exactly one of them is marked.
        EXPECT_EQ(ControllerState::LinkReady, pController->GetState());
        EXPECT_EQ(nKind, pController->GetLinkKind());
        EXPECT_NE(nullptr, dynamic_cast<CConnector*>(pController->GetTemplate()));
        for (int nOther = 0; nOther < 3; ++nOther)
            EXPECT_EQ(nOther == nKind ? 1 : 0, fixture.Update(ids[nOther]).nCheck_) << nKind << " " << nOther;
    }
}

TEST(ControllerCommands, ZoomCommandsWalkTheLadder)
{
    CCommandsFixture fixture;
    fixture.Command(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(125, fixture.Viewport().GetZoom().cx);
    // Two steps down from 125 pass through 100 and end at 75.
    fixture.Command(ID_VIEW_ZOOM_OUT);
    fixture.Command(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(75, fixture.Viewport().GetZoom().cx);
    fixture.Command(ID_VIEW_ZOOM_NORMAL);
    EXPECT_EQ(100, fixture.Viewport().GetZoom().cx);

    // The zoom toolbar's request goes the same way.
    NMFORMATZOOM zoom = {};
    // The header is filled in as the toolbar would do it: 2001 is the id the sender window was
    // created with, and Notify routes by idFrom and code.
    zoom.hdr.hwndFrom = fixture.sender.m_hWnd;
    zoom.hdr.idFrom = 2001;
    zoom.hdr.code = FCN_SETZOOM;
    zoom.record.nPercent = 200;
    LRESULT result = 0;
    fixture.Notify(&zoom.hdr, &result);
    EXPECT_EQ(200, fixture.Viewport().GetZoom().cx);
    // A percentage beyond the ladder is ignored, not clamped: the zoom stays at 200 and does not
    // go to 750.
    zoom.record.nPercent = 100000;
    fixture.Notify(&zoom.hdr, &result);
    EXPECT_EQ(200, fixture.Viewport().GetZoom().cx);
}

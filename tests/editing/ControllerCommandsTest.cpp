// The editing menu commands: which ones the selection and the diagram
// enable, what each does as one step of the history, and the tool
// commands' states and cursors.
#include <string>

#include "ControllerCommandsSupport.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_framework_wnd.h"

namespace {

enum Situation { Nothing, OneRect, TwoShapes, TwoLocked, NotEditing, ReadOnly, SituationCount };

const char* const kSituationNames[] = {"nothing selected",      "one selected",  "two selected",
                                       "two on a locked layer", "not edit mode", "read-only diagram"};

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

void LockLayer(CComponent* pComponent)
{
    ASSERT_TRUE(
        pComponent->GetPropertyContainer()->SetLongValue(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT | LAYERFLAG_LOCK));
}

} // namespace

TEST(ControllerCommands, UpdateRulesFollowSelectionEditModeAndWritability)
{
    for (int situation = 0; situation < SituationCount; ++situation) {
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
        case TwoLocked:
            LockLayer(pRect);
            LockLayer(pText);
            fixture.Controller()->Select({pRect, pText});
            break;
        case NotEditing:
            fixture.Diagram()->SetEditMode(FALSE);
            fixture.Controller()->Select({pRect, pText});
            break;
        case ReadOnly:
            fixture.Diagram()->SetReadOnly(TRUE);
            fixture.Controller()->Select({pRect, pText});
            break;
        default:
            fixture.Controller()->Select({pRect, pText});
            break;
        }
        for (const UpdateRow& row : kUpdateRows) {
            const CRecordingCmdUI ui = fixture.Update(row.nID);
            // An update handler that says nothing leaves the item enabled.
            const int nEnabled = ui.nEnabled < 0 ? 1 : ui.nEnabled;
            EXPECT_EQ(row.enabled[situation], nEnabled) << row.pszName << ", " << kSituationNames[situation];
        }
    }
}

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
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    pGroup->SetTypeName("Group");
    EXPECT_EQ(1, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    CGroupComponent empty;
    empty.SetTypeName("Group");
    fixture.Controller()->Select({&empty});
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_UNGROUP).nEnabled);
    fixture.Controller()->Select({});

    // The zoom ladder's ends and 100 %.
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_NORMAL).nEnabled);
    fixture.Viewport().SetZoom(750, 750);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_IN).nEnabled);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_ZOOM_OUT).nEnabled);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_ZOOM_NORMAL).nEnabled);
    fixture.Viewport().SetZoom(10, 10);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_ZOOM_OUT).nEnabled);

    // Nothing to undo yet; no background to clear.
    EXPECT_EQ(0, fixture.Update(ID_EDIT_UNDO).nEnabled);
    EXPECT_EQ(0, fixture.Update(ID_EDIT_REDO).nEnabled);
    EXPECT_EQ(0, fixture.Update(ID_LAYOUT_CLEAR_BACKGROUND).nEnabled);
}

TEST(ControllerCommands, ViewTogglesFlipTheViewportAndCheckThemselves)
{
    CCommandsFixture fixture;
    CViewViewport& viewport = fixture.Viewport();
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
        const int nBefore = *toggle.pSetting ? 1 : 0;
        EXPECT_EQ(nBefore, fixture.Update(toggle.nID).nCheck_) << toggle.nID;
        EXPECT_TRUE(fixture.Command(toggle.nID));
        EXPECT_EQ(1 - nBefore, *toggle.pSetting ? 1 : 0) << toggle.nID;
        EXPECT_EQ(1 - nBefore, fixture.Update(toggle.nID).nCheck_) << toggle.nID;
    }
    EXPECT_EQ(1, fixture.Update(ID_VIEW_RULERS).nCheck_);
    fixture.Command(ID_VIEW_RULERS);
    EXPECT_EQ(0, fixture.Update(ID_VIEW_RULERS).nCheck_);
    RECT margins = viewport.GetMarginsRect();
    EXPECT_EQ(0, margins.left);
    EXPECT_EQ(0, margins.top);
    fixture.Command(ID_VIEW_RULERS);
    EXPECT_EQ(1, fixture.Update(ID_VIEW_RULERS).nCheck_);
}

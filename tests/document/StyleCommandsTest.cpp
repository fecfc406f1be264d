// Changing and deleting styles through the history, and moving components
// to a layer.
#include <memory>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/FormatMacroCommand.h"
#include "document/PropertyCommands.h"
#include "document/StyleCommands.h"
#include "model/ComponentTestSupport.h"
#include "model/ComponentText.h"
#include "model/LineProperties.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "shapes/RectangleComponent.h"
#include "common/PropertyAccess.h"

namespace {

// The caller gets a borrowed pointer: the reference taken at creation is given up after
// AppendChild, so the rectangle lives only as long as the diagram keeps it.
CRectangleComponent* NewRectIn(CDiagramModel* pDiagram, LPCSTR pszStyle)
{
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    pRect->Create(0, 0, 10, 10);
    // A null name leaves the component with the style it starts with. The update test relies on
    // "Warn" being in the diagram's list after AppendChild, although it never adds that style
    // itself.
    if (pszStyle)
        pRect->SetStringValue(PROPID_STYLE, pszStyle);
    pDiagram->AppendChild(pRect);
    pRect->Release();
    return pRect;
}

// Returns the names in list order, since the tests compare positions as well as contents. They are
// copies, so a result stays valid after the styles are deleted.
std::vector<std::string> StyleNames(CDiagramModel* pDiagram)
{
    std::vector<std::string> names;
    for (int i = 0; i < pDiagram->GetStyles()->GetSize(); ++i)
        names.push_back(std::string((*pDiagram->GetStyles())[i]->GetName()));
    return names;
}

std::string StyleOf(CComponent* pComponent) { return std::string(GetStyleName(pComponent)); }

TEST(StyleCommandsTest, UpdatingAStyleReachesItsUsersInOneUndoableStep)
{
    DiagramHolder diagram;
    CRectangleComponent* pFirst = NewRectIn(diagram.p, "Warn");
    CRectangleComponent* pSecond = NewRectIn(diagram.p, "Warn");
    CRectangleComponent* pOther = NewRectIn(diagram.p, nullptr);
    // The component's own values all differ from the 5, 21 and 22 that the edited style gets
    // below, so each check can tell which side a value came from.
    COrientationProperties orientation;
    orientation.SetControlPoint(2);
    orientation.SetHorzSpacing(11);
    orientation.SetVertSpacing(12);
    pFirst->AddProperty(&orientation);
    const COLORREF otherColor = LineOf(pOther)->GetLineColor();

    CStyle* pListStyle = diagram->FindStyle("Warn");
    ASSERT_NE(nullptr, pListStyle);
    // The edit goes into a copy because UpdateStyle takes both the style in the list and its new
    // version. Only the raw pointer is passed on, so the copy still belongs to this test.
    std::unique_ptr<CStyle> edited(pListStyle->Clone());
    dynamic_cast<CLineProperties*>(edited->FindValue(PROPID_LINE))->SetLineColor(RGB(250, 0, 0));
    COrientationProperties* pStyleOrientation =
        dynamic_cast<COrientationProperties*>(edited->FindValue(PROPID_ORIENTATION));
    pStyleOrientation->SetControlPoint(5);
    pStyleOrientation->SetHorzSpacing(21);
    pStyleOrientation->SetVertSpacing(22);

    diagram->UpdateStyle(pListStyle, edited.get());
    EXPECT_EQ(RGB(250, 0, 0), LineOf(pFirst)->GetLineColor());
    EXPECT_EQ(RGB(250, 0, 0), LineOf(pSecond)->GetLineColor());
    EXPECT_EQ(otherColor, LineOf(pOther)->GetLineColor());
    // Of the orientation only the control point comes from a style.
    const COrientationProperties* pOwn =
        dynamic_cast<COrientationProperties*>(pFirst->FindProperty(PROPID_ORIENTATION, FALSE));
    ASSERT_NE(nullptr, pOwn);
    EXPECT_EQ(5, pOwn->GetControlPoint());
    EXPECT_EQ(11, pOwn->GetHorzSpacing());
    EXPECT_EQ(12, pOwn->GetVertSpacing());
    CDiagramCommand* pCommand = diagram->CanUndo();
    ASSERT_NE(nullptr, pCommand);
    EXPECT_EQ(CMDTYPE_STYLE, pCommand->GetTypeID());
    // One command covers both users of the style; the third rectangle is not counted.
    EXPECT_EQ(2, pCommand->GetComponentCount());

    EXPECT_TRUE(diagram->Undo());
    EXPECT_NE(RGB(250, 0, 0), LineOf(pFirst)->GetLineColor());
    EXPECT_NE(RGB(250, 0, 0), LineOf(pSecond)->GetLineColor());
    EXPECT_EQ(
        2, dynamic_cast<COrientationProperties*>(pFirst->FindProperty(PROPID_ORIENTATION, FALSE))->GetControlPoint());
    // A single undo has emptied the history, so both components were changed in one step and the
    // setup above recorded none.
    EXPECT_EQ(nullptr, diagram->CanUndo());
    // The list's style took the new values outside the history: the undo
    // leaves them.
    EXPECT_EQ(RGB(250, 0, 0), dynamic_cast<CLineProperties*>(pListStyle->FindValue(PROPID_LINE))->GetLineColor());
}

// One deletion to try. The expected lists are compared in order, and both rectangles made with the
// deleted style must end up naming usersAfter.
struct DeleteCase {
    const char* name;
    bool addWarn;           // "Warn" follows "Basic Style" in the list
    const char* deleted;    // the style deleted
    const char* usersAfter; // the style its users name afterwards
    std::vector<std::string> listAfter;
    // Undo puts the style back at the end, not at its old place: deleting the first of "Basic
    // Style", "Warn" and undoing gives "Warn", "Basic Style".
    std::vector<std::string> listAfterUndo;
};

TEST(StyleCommandsTest, DeletedStyleUsersMoveToAStyleThatRemains)
{
    const DeleteCase cases[] = {
        {"last of two", true, "Warn", "Basic Style", {"Basic Style"}, {"Basic Style", "Warn"}},
        {"first of two", true, "Basic Style", "Warn", {"Warn"}, {"Warn", "Basic Style"}},
        {"the only one", false, "Basic Style", "Basic Style", {"Basic Style"}, {"Basic Style"}},
    };
    for (const DeleteCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DiagramHolder diagram;
        if (testCase.addWarn) {
            // The style is a local that ends with this block, so the rest of the test relies on
            // the list not keeping its address.
            CStyle warn("Warn");
            diagram->AddStyle(&warn);
        }
        CRectangleComponent* pFirst = NewRectIn(diagram.p, testCase.deleted);
        CRectangleComponent* pSecond = NewRectIn(diagram.p, testCase.deleted);
        // In the "first of two" case this rectangle uses "Warn" before the others are moved there.
        // Undo must return only the moved ones to "Basic Style", so picking them by their current
        // style name would not be enough.
        CRectangleComponent* pBystander = NewRectIn(diagram.p, testCase.addWarn ? "Warn" : nullptr);
        const std::string bystanderStyle = StyleOf(pBystander);
        // The deleted style carries a value of its own, so that a default
        // style standing in for it shows.
        CStyle* pDeleted = diagram->FindStyle(testCase.deleted);
        ASSERT_NE(nullptr, pDeleted);
        dynamic_cast<CLineProperties*>(pDeleted->FindValue(PROPID_LINE))->SetLineColor(RGB(1, 2, 3));

        diagram->DeleteStyle(pDeleted);
        EXPECT_EQ(testCase.usersAfter, StyleOf(pFirst));
        EXPECT_EQ(testCase.usersAfter, StyleOf(pSecond));
        EXPECT_EQ(testCase.listAfter, StyleNames(diagram.p));
        // Every name in use is in the list, and it is not the deleted style.
        CStyle* pNamed = diagram->FindStyle(testCase.usersAfter);
        ASSERT_NE(nullptr, pNamed);
        // When the only style is deleted, its users still name "Basic Style", so the name alone
        // proves nothing. The colour shows that a different style now bears it.
        EXPECT_NE(RGB(1, 2, 3), dynamic_cast<CLineProperties*>(pNamed->FindValue(PROPID_LINE))->GetLineColor());

        EXPECT_TRUE(diagram->Undo());
        EXPECT_EQ(testCase.deleted, StyleOf(pFirst));
        EXPECT_EQ(testCase.deleted, StyleOf(pSecond));
        EXPECT_EQ(bystanderStyle, StyleOf(pBystander));
        EXPECT_EQ(testCase.listAfterUndo, StyleNames(diagram.p));
        EXPECT_EQ(RGB(1, 2, 3),
                  dynamic_cast<CLineProperties*>(diagram->FindStyle(testCase.deleted)->FindValue(PROPID_LINE))
                      ->GetLineColor());

        EXPECT_TRUE(diagram->Redo());
        EXPECT_EQ(testCase.usersAfter, StyleOf(pFirst));
        EXPECT_EQ(testCase.listAfter, StyleNames(diagram.p));
    }
}

// The command is never executed here: only the upkeep of its styles and sub-commands is tested.
TEST(StyleCommandsTest, ClearingStylesDeletesCopiesAndSubCommands)
{
    DiagramHolder diagram;
    CRectangleComponent* pRect = NewRectIn(diagram.p, nullptr);
    CStyleUpdateCommand command(diagram.p);
    command.AddComponent(pRect);
    command.AddStyle(new CStyle("A"));
    ASSERT_EQ(1, command.GetStyleList()->GetSize());
    EXPECT_STREQ("A", command.GetStyle(0)->GetName());
    EXPECT_EQ(command.GetStyle(0), *command.GetStyleSlot(0));
    EXPECT_EQ(nullptr, command.GetStyleSlot(1));
    // One property command per value of the style, each over the component.
    const int nValues = command.GetStyle(0)->GetProperties()->GetSize();
    ASSERT_EQ(nValues, command.GetMacro().GetSubCommandList()->GetSize());
    EXPECT_EQ(1, command.GetMacro().GetSubCommand(0)->GetComponentCount());
    // Both lists must empty together, or sub-commands would remain for a style that is gone.
    command.ClearStyles();
    EXPECT_EQ(0, command.GetStyleList()->GetSize());
    EXPECT_EQ(0, command.GetMacro().GetSubCommandList()->GetSize());
}

TEST(FormatMacroCommandTest, LayerMoveSurvivesUndoRedoUndo)
{
    DiagramHolder diagram;
    diagram->AddLayer(2, "Top", 5);
    CRectangleComponent* pFirst = NewRectIn(diagram.p, nullptr);
    CRectangleComponent* pSecond = NewRectIn(diagram.p, nullptr);
    const LONG layerBefore = LongOf(*pFirst, PROPID_LAYER);
    const DWORD flagsBefore = ColorOf(*pFirst, PROPID_LAYER_FLAGS);

    CFormatMacroCommand* pCommand = new CFormatMacroCommand(diagram.p);
    EXPECT_EQ(CMDTYPE_FORMAT_MACRO, pCommand->GetTypeID());
    pCommand->SetLayerName("Top");
    pCommand->SetLayerNumber(2);
    pCommand->SetLayerFlags(5);
    pCommand->AddComponent(pFirst);
    pCommand->AddComponent(pSecond);
    // The test reads the command after handing it over and does not delete it, so the command must
    // stay alive in the history through undo and redo.
    ASSERT_EQ(1, diagram->ExecuteCommand(pCommand));
    // One sub-command sets the layer number and one the flags, each for both components; the layer
    // name adds none.
    EXPECT_EQ(2, pCommand->GetSubCommandList()->GetSize());
    for (CComponent* p : {static_cast<CComponent*>(pFirst), static_cast<CComponent*>(pSecond)}) {
        EXPECT_EQ(2, LongOf(*p, PROPID_LAYER));
        EXPECT_EQ(5u, ColorOf(*p, PROPID_LAYER_FLAGS));
    }

    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(diagram->Redo());
    // Each run appends another pair of property commands.
    EXPECT_EQ(4, pCommand->GetSubCommandList()->GetSize());
    EXPECT_EQ(2, LongOf(*pFirst, PROPID_LAYER));
    // By now there are four sub-commands, yet undo must still end at the values read before the
    // first run.
    EXPECT_TRUE(diagram->Undo());
    for (CComponent* p : {static_cast<CComponent*>(pFirst), static_cast<CComponent*>(pSecond)}) {
        EXPECT_EQ(layerBefore, LongOf(*p, PROPID_LAYER));
        EXPECT_EQ(flagsBefore, ColorOf(*p, PROPID_LAYER_FLAGS));
    }
}

TEST(FormatMacroCommandTest, OnlyTheSettingsGivenAreApplied)
{
    // NoLayer and NoFlags mark a setting as not given. The flags are an int here so that the table
    // can hold NoFlags as well as a real 0.
    struct Case {
        const char* name;
        int layer;
        int flags;
        int subCommands;
    };
    const Case cases[] = {
        {"nothing", CFormatMacroCommand::NoLayer, CFormatMacroCommand::NoFlags, 0},
        {"layer only", 3, CFormatMacroCommand::NoFlags, 1},
        {"flags of 0", CFormatMacroCommand::NoLayer, 0, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DiagramHolder diagram;
        CRectangleComponent* pRect = NewRectIn(diagram.p, nullptr);
        const LONG layerBefore = LongOf(*pRect, PROPID_LAYER);
        const DWORD flagsBefore = ColorOf(*pRect, PROPID_LAYER_FLAGS);
        CFormatMacroCommand* pCommand = new CFormatMacroCommand(diagram.p);
        pCommand->SetLayerNumber(testCase.layer);
        pCommand->SetLayerFlags(testCase.flags);
        pCommand->AddComponent(pRect);
        EXPECT_TRUE(diagram->ExecuteCommand(pCommand));
        EXPECT_EQ(testCase.subCommands, pCommand->GetSubCommandList()->GetSize());
        // A negative number stands for a setting not given. With layer 3 and no flags, the layer
        // must read 3 and the flags must keep the value read before.
        EXPECT_EQ(testCase.layer >= 0 ? testCase.layer : layerBefore, LongOf(*pRect, PROPID_LAYER));
        EXPECT_EQ(testCase.flags >= 0 ? static_cast<DWORD>(testCase.flags) : flagsBefore,
                  ColorOf(*pRect, PROPID_LAYER_FLAGS));
    }
}

} // namespace

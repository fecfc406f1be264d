// Commands that set property values, texts and picture transparency, run
// through a real diagram's history.
#include <memory>

#include "CommandRoundTrip.h"
#include "DocumentTestSupport.h"
#include "document/FormatMacroCommand.h"
#include "document/PropertyCommands.h"
#include "document/StyleCommands.h"
#include "model/ComponentTestSupport.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "shapes/GroupComponent.h"
#include "shapes/ImageComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"
#include "common/PropertyAccess.h"

namespace {

// The parent keeps the rectangle alive after the Release, so the pointer returned is borrowed: it
// holds as long as the rectangle stays in its parent and must not be released by the caller.
CRectangleComponent* NewRectIn(CComponent* pParent, RECT rect)
{
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    pRect->Create(rect.left, rect.top, rect.right, rect.bottom);
    pParent->AppendChild(pRect);
    pRect->Release();
    return pRect;
}

// Text and bounds are set before the text joins its parent. As with NewRectIn, the pointer
// returned is borrowed from the parent.
CTextComponent* NewTextIn(CComponent* pParent, LPCSTR pszText, RECT rect)
{
    CTextComponent* pText = NewHeld<CTextComponent>();
    pText->CreateInRect(rect, nullptr);
    pText->SetText(pszText);
    pText->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pText);
    pText->Release();
    return pText;
}

// Returns the rectangle by value, so a result kept from before a command doesn't move with the
// shape.
RECT UnrotatedRectOf(CShapeComponent* pShape)
{
    RECT rect;
    return pShape->GetUnrotatedRect(rect);
}

// The new object is meant for a command, which takes it over; the tests never delete it. Use it
// with MaskColor where the other line values, still at their defaults, must not be applied.
CLineProperties* NewLineColor(COLORREF color)
{
    CLineProperties* pLine = new CLineProperties;
    pLine->SetLineColor(color);
    return pLine;
}

// A component that gains a value it lacked when one is set on it.
class CGainingComponent : public CComponent {
public:
    BOOL SetProperty(const CProperty* pValue, int nMask) override
    {
        // The value is added only if the base class found none to set, so a second call changes
        // the existing one.
        return CComponent::SetProperty(pValue, nMask) || AddProperty(pValue);
    }
};

// Covers three starting points: a value of the component's own, one inside a group, and none at
// all. Undo brings back what was there before, which for the third means that nothing is brought
// back.
TEST(PropertyCommandsTest, SetPropertiesUndoesWhatEachComponentHad)
{
    DiagramHolder diagram;
    CRectangleComponent* pRed = NewRectIn(diagram.p, RECT{0, 0, 10, 10});
    CGroupComponent* pGroup = NewHeld<CGroupComponent>();
    CRectangleComponent* pInner = NewRectIn(pGroup, RECT{20, 0, 30, 10});
    diagram->AppendChild(pGroup);
    pRed->SetColorValue(PROPID_LINE_COLOR, RGB(255, 0, 0));
    pInner->SetColorValue(PROPID_LINE_COLOR, RGB(0, 255, 0));
    // A component without a Line value of its own that gains one.
    CGainingComponent* pGaining = NewHeld<CGainingComponent>();
    // Without this the component would simply be a second one with an old value to restore.
    ASSERT_EQ(nullptr, LineOf(pGaining));
    diagram->AppendChild(pGaining);
    std::vector<std::string> log;
    CRecordingListener listener(&log, "L");
    diagram->Advise(&listener);

    CSetPropertiesCommand* pCommand = new CSetPropertiesCommand(diagram.p);
    EXPECT_EQ(CMDTYPE_SET_PROPERTIES, pCommand->GetTypeID());
    pCommand->SetValue(NewLineColor(RGB(0, 0, 255)));
    // Limits the change to the colour; the line style compared below shows that the rest of the
    // value was left out.
    pCommand->SetMask(CLineProperties::MaskColor);
    pCommand->AddComponent(pRed);
    pCommand->AddComponent(pInner);
    pCommand->AddComponent(pGaining);
    const LONG nStyleBefore = LineOf(pRed)->GetLineStyle();
    // The diagram takes the command over and keeps it for Undo, so the test doesn't delete it.
    ASSERT_EQ(1, diagram->ExecuteCommand(pCommand));
    EXPECT_EQ(RGB(0, 0, 255), LineOf(pRed)->GetLineColor());
    EXPECT_EQ(nStyleBefore, LineOf(pRed)->GetLineStyle());
    EXPECT_EQ(RGB(0, 0, 255), LineOf(pInner)->GetLineColor());
    ASSERT_NE(nullptr, LineOf(pGaining));
    EXPECT_EQ(RGB(0, 0, 255), LineOf(pGaining)->GetLineColor());

    EXPECT_TRUE(diagram->Undo());
    EXPECT_EQ(RGB(255, 0, 0), LineOf(pRed)->GetLineColor());
    EXPECT_EQ(RGB(0, 255, 0), LineOf(pInner)->GetLineColor());
    // It had no own value to go back to, so it keeps the new one.
    ASSERT_NE(nullptr, LineOf(pGaining));
    EXPECT_EQ(RGB(0, 0, 255), LineOf(pGaining)->GetLineColor());
    // One notification for the command and one for its undo, although three components changed.
    EXPECT_EQ((std::vector<std::string>{"L:2", "L:2"}), log);

    // Setting on the group saves and restores its descendants too.
    CSetPropertiesCommand* pOnGroup = new CSetPropertiesCommand(diagram.p);
    pOnGroup->SetValue(NewLineColor(RGB(9, 9, 9)));
    pOnGroup->AddComponent(pGroup);
    EXPECT_TRUE(diagram->ExecuteCommand(pOnGroup));
    // The group was added alone, and one old value was saved: that of the rectangle inside it.
    EXPECT_EQ(1, pOnGroup->GetOldValueCount());
    // Changes the colour behind the command's back, so Undo has to write the saved green and can't
    // pass by leaving things as they are.
    pInner->SetColorValue(PROPID_LINE_COLOR, RGB(1, 1, 1));
    EXPECT_TRUE(diagram->Undo());
    EXPECT_EQ(RGB(0, 255, 0), LineOf(pInner)->GetLineColor());

    diagram->Unadvise(&listener);
    // Gives up the references from NewHeld, which kept both usable here apart from the diagram's
    // own.
    pGaining->Release();
    pGroup->Release();
}

TEST(PropertyCommandsTest, ACloneOwnsItsValue)
{
    DiagramHolder diagram;
    CRectangleComponent* pRect = NewRectIn(diagram.p, RECT{0, 0, 10, 10});
    std::unique_ptr<CSetPropertiesCommand> clone;
    {
        // The original ends with this block, before the clone is used. If both shared one value,
        // the clone would set a deleted one.
        CPropertyGroupCommand original(diagram.p);
        original.SetValue(NewLineColor(RGB(7, 7, 7)));
        original.SetMask(CLineProperties::MaskColor);
        original.AddComponent(pRect);
        clone.reset(original.Clone());
    }
    // The pointer is of the base class, so this shows that Clone made a command of the original's
    // own class.
    EXPECT_EQ(CMDTYPE_PROPERTY_GROUP, clone->GetTypeID());
    EXPECT_EQ(CLineProperties::MaskColor, clone->GetMask());
    ASSERT_EQ(1, clone->GetComponentCount());
    // Run directly and not through the diagram's history, as the unique_ptr owns the clone and
    // would otherwise delete it a second time.
    EXPECT_TRUE(clone->Execute());
    EXPECT_EQ(RGB(7, 7, 7), LineOf(pRect)->GetLineColor());
}

// A font group command that sets the size alone, mapped for the screen.
CPropertyGroupCommand* NewFontSizeCommand(CDiagramModel* pDiagram, int nPoints, CComponent* pTarget)
{
    CPropertyGroupCommand* pCommand = new CPropertyGroupCommand(pDiagram);
    CFontProperties* pFont = new CFontProperties;
    pFont->SetSize(nPoints);
    pCommand->SetValue(pFont);
    pCommand->SetMask(CFontProperties::MaskSize);
    // Without a device context the mapping saved is MM_TEXT, as the test below checks.
    pCommand->SaveMapping(nullptr);
    pCommand->AddComponent(pTarget);
    return pCommand;
}

TEST(PropertyCommandsTest, LargerFontGrowsTheTextAboutItsCentreAndUndoShrinksIt)
{
    DiagramHolder diagram;
    // The frame is only 30 x 10, so text at 36 points has to push it outwards.
    CTextComponent* pText = NewTextIn(diagram.p, "Some words", RECT{100, 100, 130, 110});
    pText->SetLongValue(PROPID_FONT_SIZE, 8);
    // Taken after the size is set to 8 points, since this is the state Undo has to return to.
    const RECT before = UnrotatedRectOf(pText);

    CPropertyGroupCommand* pCommand = NewFontSizeCommand(diagram.p, 36, pText);
    EXPECT_EQ(MM_TEXT, pCommand->GetMapping().nMapMode);
    EXPECT_TRUE(diagram->ExecuteCommand(pCommand));

    const RECT grown = UnrotatedRectOf(pText);
    EXPECT_GT(grown.right - grown.left, before.right - before.left);
    EXPECT_GT(grown.bottom - grown.top, before.bottom - before.top);
    // The sum of two opposite sides is twice the centre, so a difference of 1 means half a unit. A
    // frame from 100 to 130 sums to 230; grown to 95 and 136 it sums to 231 and still passes.
    EXPECT_NEAR(before.left + before.right, grown.left + grown.right, 1);
    EXPECT_NEAR(before.top + before.bottom, grown.top + grown.bottom, 1);
    // Has to be read before the undo, which replaces it.
    const RECT grownBounds = pText->GetBoundsRect();

    EXPECT_TRUE(diagram->Undo());
    const RECT restored = UnrotatedRectOf(pText);
    EXPECT_TRUE(EqualRect(&before, &restored));
    // The view repaints a changed component where it was as well as where it
    // is: the bounds it had before the undo are the previous ones.
    const RECT previous = pText->GetPreviousBounds();
    EXPECT_TRUE(EqualRect(&grownBounds, &previous));
    EXPECT_EQ(8, dynamic_cast<CFontProperties*>(pText->FindProperty(PROPID_FONT, FALSE))->GetPointSize());
}

TEST(PropertyCommandsTest, UndoingALabelsLargerFontRepaintsWhereItsSymbolStood)
{
    DiagramHolder diagram;
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    CRectangleComponent* pFrame = new CRectangleComponent;
    pFrame->CreatePlain(100, 100, 140, 130);
    pSymbol->AppendChild(pFrame);
    diagram->AppendChild(pSymbol);
    pSymbol->UpdateBounds(nullptr, FALSE);
    // The label is wider than the symbol's frame, so the symbol's bounds depend on the label's
    // font.
    CLabelComponent* pLabel = pSymbol->AddLabel("A label wider than its symbol", nullptr);
    ASSERT_NE(nullptr, pLabel);
    pLabel->SetLongValue(PROPID_FONT_SIZE, 8);
    pLabel->UpdateBounds(nullptr, TRUE);

    CPropertyGroupCommand* pCommand = NewFontSizeCommand(diagram.p, 36, pLabel);
    EXPECT_TRUE(diagram->ExecuteCommand(pCommand));
    // The symbol changes with its label: the view repaints it as well.
    CComponentList changed;
    pCommand->AppendComponentsTo(&changed);
    // Only the label was added to the command; the second component is the symbol that holds it.
    EXPECT_EQ(2, changed.GetSize());
    EXPECT_LE(0, changed.IndexOf(pSymbol));
    const RECT grown = pSymbol->GetBoundsRect();

    EXPECT_TRUE(diagram->Undo());
    const RECT shrunk = pSymbol->GetBoundsRect();
    EXPECT_LT(shrunk.right - shrunk.left, grown.right - grown.left);
    // The symbol wasn't a target of the command, yet it needs its earlier bounds as well, or the
    // view would leave the old handles on the screen.
    const RECT previous = pSymbol->GetPreviousBounds();
    EXPECT_TRUE(EqualRect(&grown, &previous)) << "the symbol's handles are repainted where they were";
}

TEST(PropertyCommandsTest, MappingIsTakenFromTheDeviceContext)
{
    // The mode is set before the extents because Windows ignores them in modes with a fixed scale.
    // The four extents differ, so a swapped pair would show.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    ::SetMapMode(dc.m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc.m_hDC, 200, 300, nullptr);
    ::SetViewportExtEx(dc.m_hDC, 100, 150, nullptr);
    // Saving a mapping needs no diagram, so none is given.
    CPropertyGroupCommand command(nullptr);
    command.SaveMapping(&dc);
    EXPECT_EQ(MM_ANISOTROPIC, command.GetMapping().nMapMode);
    EXPECT_EQ(200, command.GetMapping().windowExt.cx);
    EXPECT_EQ(150, command.GetMapping().viewportExt.cy);
}

TEST(PropertyCommandsTest, EditTextGivesEachTextItsOwnTextBack)
{
    DiagramHolder diagram;
    CTextComponent* pFirst = NewTextIn(diagram.p, "first", RECT{0, 0, 20, 10});
    // Wide enough from the start, while the first text's frame is too narrow. The two show that
    // Undo restores a frame whether or not the text had to grow.
    CTextComponent* pSecond = NewTextIn(diagram.p, "second", RECT{100, 0, 300, 80});
    CRectangleComponent* pRect = NewRectIn(diagram.p, RECT{0, 100, 10, 110});
    const RECT firstBefore = UnrotatedRectOf(pFirst);
    const RECT secondBefore = UnrotatedRectOf(pSecond);
    // Building the diagram may already have set the flag; cleared here, it tells about the command
    // alone.
    diagram->SetChangedFlag(0);

    CEditTextCommand* pCommand = new CEditTextCommand(diagram.p);
    pCommand->SetText("a new text that needs far more room");
    pCommand->AddComponent(pFirst);
    // A component without text stands between the two texts on purpose: if the saved texts were
    // matched to components by a count that treats it differently, "second" would go to the wrong
    // place.
    pCommand->AddComponent(pRect);
    pCommand->AddComponent(pSecond);
    ASSERT_EQ(1, diagram->ExecuteCommand(pCommand));
    EXPECT_STREQ("a new text that needs far more room", pFirst->GetText());
    EXPECT_STREQ("a new text that needs far more room", pSecond->GetText());
    EXPECT_GT(UnrotatedRectOf(pFirst).right - UnrotatedRectOf(pFirst).left, firstBefore.right - firstBefore.left);
    EXPECT_EQ(1, diagram->GetChangedFlag());

    EXPECT_TRUE(diagram->Undo());
    EXPECT_STREQ("first", pFirst->GetText());
    EXPECT_STREQ("second", pSecond->GetText());
    const RECT firstAfter = UnrotatedRectOf(pFirst);
    const RECT secondAfter = UnrotatedRectOf(pSecond);
    EXPECT_TRUE(EqualRect(&firstBefore, &firstAfter));
    EXPECT_TRUE(EqualRect(&secondBefore, &secondAfter));
}

// A command with just one of the two settings must leave the other untouched on execute, undo and
// redo. Each case starts from a new diagram and picture, so none sees the changes of another.
TEST(PropertyCommandsTest, TransparencyTouchesOnlyTheSettingsAskedFor)
{
    struct Case {
        const char* name;
        bool setFlag;
        bool setColor;
    };
    const Case cases[] = {{"flag", true, false}, {"colour", false, true}, {"both", true, true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DiagramHolder diagram;
        CImageComponent* pImage = NewHeld<CImageComponent>();
        diagram->AppendChild(pImage);
        // Not a picture: the command has to get past it and still reach the picture added after
        // it.
        CRectangleComponent* pRect = NewRectIn(diagram.p, RECT{0, 0, 10, 10});
        const BOOL flagBefore = pImage->GetTransparentBitmap();
        const COLORREF colorBefore = pImage->GetTransparencyColor();

        CImageTransparencyCommand* pCommand = new CImageTransparencyCommand(diagram.p);
        if (testCase.setFlag)
            pCommand->SetTransparent(!flagBefore);
        if (testCase.setColor)
            pCommand->SetTransparencyColor(RGB(0, 128, 0));
        pCommand->AddComponent(pRect);
        pCommand->AddComponent(pImage);
        EXPECT_TRUE(diagram->ExecuteCommand(pCommand));
        // The flag is set to the opposite of what it was, so the change shows whatever a new
        // picture starts with.
        EXPECT_EQ(testCase.setFlag ? !flagBefore : flagBefore, pImage->GetTransparentBitmap());
        EXPECT_EQ(testCase.setColor ? RGB(0, 128, 0) : colorBefore, pImage->GetTransparencyColor());

        EXPECT_TRUE(diagram->Undo());
        EXPECT_EQ(flagBefore, pImage->GetTransparentBitmap());
        EXPECT_EQ(colorBefore, pImage->GetTransparencyColor());
        // What was not asked for is not even stored again.
        if (!testCase.setFlag) {
            // Set by hand between undo and redo. A command that wrote back a flag it was never
            // asked to change could overwrite this TRUE.
            pImage->SetTransparentBitmap(TRUE);
            EXPECT_TRUE(diagram->Redo());
            EXPECT_TRUE(diagram->Undo());
            EXPECT_TRUE(pImage->GetTransparentBitmap());
        }
        pImage->Release();
    }
}

// The users of the diagram's only style, as the diagram's own style
// operations collect them.
CDiagramCommand* WithStyleUsers(CStyleCommandBase* pCommand, CRoundTripDiagram& f)
{
    CComponentList editable;
    f.Diagram()->CollectComponents(&editable, nullptr);
    pCommand->AddComponents(&editable);
    return pCommand;
}

// Edits a clone, so the diagram's own style keeps its colour until the command runs. The diagram
// must have a style, and that style a line value. The clone goes to the command through AddStyle.
CStyle* EditedBasicStyle(CRoundTripDiagram& f)
{
    CStyle* pEdited = (*f.Diagram()->GetStyles())[0]->Clone();
    dynamic_cast<CLineProperties*>(pEdited->FindValue(PROPID_LINE))->SetLineColor(RGB(200, 10, 10));
    return pEdited;
}

// The fixture's group turned and scaled as the diagram does it.
void TurnTheGroup(CRoundTripDiagram& f)
{
    CComponentList group;
    group.Add(f.Get("Group"));
    f.Diagram()->RotateComponents(&group, 300, 1, 1);
    f.Diagram()->ScaleComponents(&group, 1.37f, 0.83f, HANDLE_TOPLEFT);
}

// Each row holds a name and a function that makes the command, because a command is bound to the
// diagram of the fixture it is made for. Rows that need the group turned first name TurnTheGroup
// as their preparation.
const RoundTripCase kPropertyRoundTrips[] = {
    {"set properties",
     [](CRoundTripDiagram& f) {
         CSetPropertiesCommand* pCommand =
             new CSetPropertiesCommand(f.Diagram(), NewLineColor(RGB(1, 200, 3)), CLineProperties::MaskColor);
         // Mixes single components with a group, so old values from nested components have to find
         // their way back too.
         return WithComponents(pCommand, f, {"Text", "Group", "Ellipse", "Connector"});
     }},
    {"property group",
     [](CRoundTripDiagram& f) {
         CFontProperties* pFont = new CFontProperties;
         pFont->SetSize(28);
         CPropertyGroupCommand* pCommand = new CPropertyGroupCommand(f.Diagram());
         pCommand->SetValue(pFont);
         pCommand->SetMask(CFontProperties::MaskSize);
         return WithComponents(pCommand, f, {"Text", "Group", "SymbolB"});
     }},
    {"edit text",
     [](CRoundTripDiagram& f) {
         CEditTextCommand* pCommand = new CEditTextCommand(f.Diagram());
         pCommand->SetText("A rather longer text than any before");
         return WithComponents(pCommand, f, {"Text", "Note", "RectA"});
     }},
    // The group's turn and scale would put a frame mapped back from the page
    // a unit off: the texts inside get their very own frames back.
    {"property group in a turned group",
     [](CRoundTripDiagram& f) {
         CFontProperties* pFont = new CFontProperties;
         pFont->SetSize(28);
         CPropertyGroupCommand* pCommand = new CPropertyGroupCommand(f.Diagram());
         pCommand->SetValue(pFont);
         pCommand->SetMask(CFontProperties::MaskSize);
         return WithComponents(pCommand, f, {"Group"});
     },
     true, TurnTheGroup},
    {"edit text in a turned group",
     [](CRoundTripDiagram& f) {
         CEditTextCommand* pCommand = new CEditTextCommand(f.Diagram());
         pCommand->SetText("A rather longer text than any before");
         // Names the text inside the group rather than the group, so the command starts below the
         // turn and scale.
         return WithComponents(pCommand, f, {"InnerText"});
     },
     true, TurnTheGroup},
    {"picture transparency",
     [](CRoundTripDiagram& f) {
         CImageTransparencyCommand* pCommand = new CImageTransparencyCommand(f.Diagram());
         pCommand->SetTransparent(TRUE);
         pCommand->SetTransparencyColor(RGB(0, 255, 0));
         return WithComponents(pCommand, f, {"Picture", "RectB"});
     }},
    {"style update",
     [](CRoundTripDiagram& f) {
         CStyleUpdateCommand* pCommand = new CStyleUpdateCommand(f.Diagram());
         // Done through the helper for its effect on pCommand alone; AddStyle in the next step
         // needs the derived type.
         WithStyleUsers(pCommand, f);
         pCommand->AddStyle(EditedBasicStyle(f));
         // A lambda takes its return type from this statement, so the cast makes it
         // CDiagramCommand* and not the command's own class.
         return static_cast<CDiagramCommand*>(pCommand);
     }},
    {"style delete",
     [](CRoundTripDiagram& f) {
         // This local style ends with the lambda, before the command runs, so the command is given
         // a clone. No component uses the new style, hence no users are collected.
         CStyle extra("Extra");
         f.Diagram()->AddStyle(&extra);
         CStyleDeleteCommand* pCommand = new CStyleDeleteCommand(f.Diagram());
         pCommand->AddStyle(extra.Clone());
         return static_cast<CDiagramCommand*>(pCommand);
     }},
    // The only style gives way to a default one of the same name and
    // values: the diagram stores what it stored before.
    {"style delete, the only one",
     [](CRoundTripDiagram& f) {
         // Here the style does have users, so they are handed over: they lose their style when it
         // is deleted and need it back on undo.
         CStyleDeleteCommand* pCommand = new CStyleDeleteCommand(f.Diagram());
         WithStyleUsers(pCommand, f);
         pCommand->AddStyle((*f.Diagram()->GetStyles())[0]->Clone());
         return static_cast<CDiagramCommand*>(pCommand);
     },
     false},
    {"layer",
     [](CRoundTripDiagram& f) {
         CFormatMacroCommand* pCommand = new CFormatMacroCommand(f.Diagram());
         // Sets the layer's number and its flags in one command, so a single undo has to return
         // both.
         pCommand->SetLayerNumber(4);
         pCommand->SetLayerFlags(LAYERFLAG_VISIBLE | LAYERFLAG_LOCK);
         return WithComponents(pCommand, f, {"RectA", "Text", "SymbolA", "Group"});
     }},
};

// A new command is covered by adding a row to the table; the name in the row identifies it.
TEST(PropertyCommandsTest, EveryCommandRoundTrips)
{
    for (const RoundTripCase& testCase : kPropertyRoundTrips)
        ExpectCommandRoundTrip(testCase);
}

} // namespace

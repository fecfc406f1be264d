// Group, ungroup, make symbol and background commands over a real diagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandRoundTrip.h"
#include "document/ConnectCommands.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/MacroCommand.h"
#include "document/OrderCommands.h"
#include "model/ComponentText.h"
#include "shapes/GroupComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/TransformedGroup.h"

namespace {

// The named components made the background through the history.
void SetBackgroundOf(CRoundTripDiagram& fixture, std::initializer_list<const char*> names)
{
    // Goes through the history, unlike MakeBackground, so it leaves a step that can be undone.
    EXPECT_EQ(1, fixture.Diagram()->ExecuteCommand(CommandOn<CSetBackgroundCommand>(fixture, names)));
}

// A component of the drawing made the background as it stands; no new
// component (and no new property value) comes into being.
void MakeBackground(CRoundTripDiagram& fixture, const char* pszName)
{
    CComponent* pComponent = fixture.Get(pszName);
    // Removing the component drops the drawing's reference, which may be the last. This one keeps
    // it alive until SetBackground has taken the next.
    const CRefPtr<CComponent> held(pComponent);
    fixture.Diagram()->RemoveComponent(pComponent);
    fixture.Diagram()->SetBackground(pComponent, FALSE);
}

// SymbolB's label goes to the back of the drawing.
void SendLabelToBack(CRoundTripDiagram& fixture)
{
    CComponentList label;
    label.Add(static_cast<CSymbolComponent*>(fixture.Get("SymbolB"))->GetLabel(0));
    fixture.Diagram()->ChangeOrder(&label, CChangeOrderCommand::SendToBack);
}

// Every child of the drawing in one group, then its only child.
void GroupWholeDrawing(CRoundTripDiagram& fixture)
{
    CDiagramModel* pDiagram = fixture.Diagram();
    const CRefPtr<CGroupComponent> pWhole(new CGroupComponent);
    CComponentList all;
    // The children are gathered before the grouping, which takes them out of the drawing; moving
    // them while counting through the drawing would skip some.
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        all.Add(pDiagram->GetChild(i));
    pDiagram->GroupComponents(&all, pWhole.Get(), -1);
}

std::vector<std::string> ChildNames(CComponent* pParent)
{
    std::vector<std::string> names;
    for (int i = 0; i < pParent->GetChildCount(); ++i)
        names.push_back(static_cast<LPCSTR>(GetComponentNameText(pParent->GetChild(i))));
    return names;
}

// Counts the notifications the diagram hands out.
struct FireCounter {
    // The log is declared before the listener that points to it, so it outlives it. The diagram
    // keeps the listener's address, so a counter must stay where it was built and must go before
    // the diagram does.
    explicit FireCounter(CDiagramModel* pDiagram) : listener(&log, "l"), m_pDiagram(pDiagram)
    {
        pDiagram->Advise(&listener);
    }
    ~FireCounter() { m_pDiagram->Unadvise(&listener); }
    int Count() const { return static_cast<int>(log.size()); }
    std::vector<std::string> log;
    CRecordingListener listener;
    CDiagramModel* m_pDiagram;
};

// A background group that counts its instances, so that a test sees when
// the last reference to it goes.
class CCountedGroup : public CTransformedGroup {
public:
    CCountedGroup() { ++s_nAlive; }
    ~CCountedGroup() override { --s_nAlive; }
    static int s_nAlive;
};
int CCountedGroup::s_nAlive = 0;

// Run one by one as parametrised tests. Where an entry has a setup, it has run when the command is
// built: the ungroup of the whole drawing finds its group as child 0 that way.
const RoundTripCase kGroupRoundTrips[] = {
    {"group",
     [](CRoundTripDiagram& f) {
         return CommandOn<CAddToGroupCommand>(f, {"Text", "RectA", "Ellipse"});
     }},
    {"group two symbols, their labels and their connector",
     [](CRoundTripDiagram& f) {
         return CommandOn<CAddToGroupCommand>(f, {"SymbolA", "SymbolB", "Connector"});
     }},
    // The connector stays outside: the symbol lets go of it inside the
    // group, and the undo joins the two again.
    {"group a connected symbol without its connector",
     [](CRoundTripDiagram& f) { return CommandOn<CAddToGroupCommand>(f, {"SymbolB", "RectB"}); }},
    {"set a connected symbol as the background",
     [](CRoundTripDiagram& f) { return CommandOn<CSetBackgroundCommand>(f, {"SymbolA"}); }},
    // A label sent to the back comes back there, not behind its symbol.
    {"group a symbol whose label stands apart",
     [](CRoundTripDiagram& f) { return CommandOn<CAddToGroupCommand>(f, {"SymbolB", "RectA"}); }, true,
     SendLabelToBack},
    {"set a symbol whose label stands apart as the background",
     [](CRoundTripDiagram& f) { return CommandOn<CSetBackgroundCommand>(f, {"Ellipse", "SymbolB"}); }, true,
     SendLabelToBack},
    {"ungroup a group and a rectangle",
     [](CRoundTripDiagram& f) {
         // RectB is no group; it is listed to see that it passes through untouched.
         return CommandOn<CUngroupSelectedCommand>(f, {"RectB", "Group"});
     }},
    {"ungroup by the controller", [](CRoundTripDiagram& f) { return CommandOn<CUngroupCommand>(f, {"Group"}); }},
    // Every child leaves the drawing, labels and connectors among them,
    // all in one batch; the ungroup takes them out again.
    {"group the whole drawing as Select All lists it",
     [](CRoundTripDiagram& f) {
         // Takes the children array as it stands, so labels and connectors are listed in their own
         // right and not just brought along by their symbols.
         CAddToGroupCommand* pGroup = new CAddToGroupCommand(f.Diagram());
         pGroup->AddComponents(f.Diagram()->GetChildArray());
         return pGroup;
     }},
    {"ungroup a group of the whole drawing",
     [](CRoundTripDiagram& f) {
         CUngroupSelectedCommand* pUngroup = new CUngroupSelectedCommand(f.Diagram());
         pUngroup->AddComponent(f.Diagram()->GetChild(0));
         return pUngroup;
     },
     true, GroupWholeDrawing},
    {"make a symbol of shapes, a group and a snap point",
     [](CRoundTripDiagram& f) {
         // Loose is the snap point: it becomes a port of the symbol, while the shapes go in as
         // child copies.
         return CommandOn<CMakeSymbolCommand>(f, {"RectA", "Group", "Loose", "Ellipse"});
     }},
    {"set background",
     [](CRoundTripDiagram& f) {
         return CommandOn<CSetBackgroundCommand>(f, {"RectA", "Polyline"});
     }},
    {"set background over an earlier one",
     [](CRoundTripDiagram& f) {
         // The earlier background is set without a command, so the command returned is the single
         // step to undo, and its undo must give Note back.
         MakeBackground(f, "Note");
         return CommandOn<CSetBackgroundCommand>(f, {"RectB", "Group"});
     }},
    {"clear background",
     [](CRoundTripDiagram& f) {
         MakeBackground(f, "Group");
         return CommandOn<CClearBackgroundCommand>(f, {});
     }},
};

class GroupCommandRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

} // namespace

TEST_P(GroupCommandRoundTrip, UndoAndRedoRestoreTheDiagramExactly) { ExpectCommandRoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(GroupCommands, GroupCommandRoundTrip, ::testing::ValuesIn(kGroupRoundTrips));

// Undo has to return the children to their old order, not merely to the drawing. Redo must fill
// the same container again, since commands done later may hold a pointer to it.
TEST(GroupCommands, GroupUndoRestoresTheOrderAndRedoRefillsTheSameContainer)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    const std::vector<std::string> original = ChildNames(pDiagram);
    CAddToGroupCommand* pGroup = CommandOn<CAddToGroupCommand>(fixture, {"Ellipse", "RectA"});
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pGroup));
    CComponent* pContainer = pGroup->GetContainer();
    ASSERT_NE(nullptr, pContainer);
    EXPECT_EQ(pDiagram, pContainer->GetParent());
    EXPECT_EQ(std::vector<std::string>({"Ellipse", "RectA"}), ChildNames(pContainer));
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(original, ChildNames(pDiagram));
    EXPECT_TRUE(pDiagram->Redo());
    EXPECT_EQ(pContainer, pGroup->GetContainer());
    EXPECT_EQ(pContainer, fixture.Get("RectA")->GetParent());
    EXPECT_EQ(2, pContainer->GetChildCount());
}

// InnerRect lies deeper than the top level, so the command finds nothing to group. It still
// answers 1 and enters the history, but its container stays empty, and neither execution nor undo
// sends a notification.
TEST(GroupCommands, NothingToGroupFiresNothingAndUndoesNothing)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    CComponent* pInner = fixture.Get("InnerRect"); // no top-level child
    CAddToGroupCommand* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(pInner);
    const std::vector<BYTE> original = DiagramBytes(pDiagram);
    FireCounter fired(pDiagram);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pGroup));
    EXPECT_EQ(0, pGroup->GetContainer()->GetChildCount());
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(0, fired.Count());
    EXPECT_EQ(original, DiagramBytes(pDiagram));

    // Ungrouping what holds no group is still done and told.
    ASSERT_EQ(1, pDiagram->ExecuteCommand(CommandOn<CUngroupSelectedCommand>(fixture, {"RectA"})));
    // The counter still stood at 0, so this 1 is the ungroup's own notification. It comes although
    // the bytes show no change.
    EXPECT_EQ(1, fired.Count());
    EXPECT_EQ(original, DiagramBytes(pDiagram));
}

// The rectangle goes into the symbol as a copy and the snap point as a port. The originals leave
// the drawing but live on in the command, which is why they can still be read without a parent and
// come back on undo.
TEST(GroupCommands, MakeSymbolReplacesTheShapesAndItsRedoBringsBackTheSameParts)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    CComponent* pRect = fixture.Get("RectA");
    CComponent* pLoose = fixture.Get("Loose");
    const int nChildren = pDiagram->GetChildCount();
    CMakeSymbolCommand* pMake = CommandOn<CMakeSymbolCommand>(fixture, {"RectA", "Loose"});
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pMake));
    CSymbolComponent* pSymbol = pMake->GetSymbol();
    ASSERT_NE(nullptr, pSymbol);
    EXPECT_EQ(pDiagram, pSymbol->GetParent());
    EXPECT_STREQ("Symbol1", GetComponentNameText(pSymbol)) << "named after its type";
    EXPECT_EQ(nullptr, pRect->GetParent());
    EXPECT_EQ(nullptr, pLoose->GetParent());
    // Two components leave and one symbol comes: -2 + 1 = -1.
    EXPECT_EQ(nChildren - 1, pDiagram->GetChildCount());
    ASSERT_EQ(1, pSymbol->GetPortCount());
    ASSERT_EQ(1, pSymbol->GetChildCount());
    CComponent* pFirstPort = pSymbol->GetPort(0);
    CComponent* pFirstCopy = pSymbol->GetChild(0);
    // Taken after the first execution. A redo that added the parts again or kept a further
    // reference would show as a higher count.
    const CReferenceCensus census({pSymbol, pRect, pLoose});

    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(nullptr, pSymbol->GetParent());
    EXPECT_EQ(pDiagram, pRect->GetParent());
    EXPECT_EQ(nChildren, pDiagram->GetChildCount());

    // The redo brings back the very ports and copies of the first build,
    // once: the commands after it in the history name them.
    EXPECT_TRUE(pDiagram->Redo());
    EXPECT_EQ(pSymbol, pMake->GetSymbol());
    ASSERT_EQ(1, pSymbol->GetPortCount());
    ASSERT_EQ(1, pSymbol->GetChildCount());
    EXPECT_EQ(pFirstPort, pSymbol->GetPort(0));
    EXPECT_EQ(pFirstCopy, pSymbol->GetChild(0));
    ExpectSameCensus(census, CReferenceCensus({pSymbol, pRect, pLoose}));

    // A drag of the built port, undone with the Make Symbol and redone with
    // it, finds its port again.
    CConnectPortCommand* pDrag = new CConnectPortCommand(pDiagram);
    // The drag holds the port object itself. Had the redo of Make Symbol built a new port, the
    // drag would move one that no longer belongs to the symbol.
    pDrag->AddComponent(pFirstPort);
    pDrag->SetOffset(5, 5);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pDrag));
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_TRUE(pDiagram->Undo());
    // Redo answers the command it ran. The command undone last is redone first, so the symbol is
    // there again before its port is dragged.
    ASSERT_EQ(pMake, pDiagram->Redo());
    EXPECT_EQ(pDrag, pDiagram->Redo());
}

// The first background is set through the history too, so its count may include more than the
// diagram's reference. The test therefore compares the count before and after instead of naming a
// number.
TEST(GroupCommands, UndoingSetBackgroundGivesTheEarlierBackgroundBackWithoutAnExtraReference)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    SetBackgroundOf(fixture, {"Note"});
    CComponent* pEarlier = pDiagram->GetBackground();
    ASSERT_NE(nullptr, pEarlier);
    const LONG nEarlierRefs = pEarlier->GetRefCount();

    CSetBackgroundCommand* pSet = CommandOn<CSetBackgroundCommand>(fixture, {"RectA"});
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pSet));
    EXPECT_NE(pEarlier, pDiagram->GetBackground());
    EXPECT_EQ(pEarlier, pSet->GetPreviousBackground());
    CTransformedGroup* pGroup = pSet->GetGroup();
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(pEarlier, pDiagram->GetBackground());
    EXPECT_EQ(nEarlierRefs, pEarlier->GetRefCount());
    EXPECT_TRUE(pDiagram->Redo());
    EXPECT_EQ(pGroup, pDiagram->GetBackground()) << "the same group again";
    EXPECT_EQ(1, pGroup->GetChildCount());
}

// While Note and Polyline stand loose where their group was, the drawing is one child longer and
// the places behind them are one off. An undo that takes such places for the original ones would
// put the other group back wrongly.
TEST(GroupCommands, UngroupUndoPutsEveryGroupBackInPlaceWhateverTheListOrder)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    // Held by the test too, so the group can be asked for its parent after the ungroup took it out
    // of the drawing.
    CRefPtr<CGroupComponent> second(new CGroupComponent);
    CComponentList list;
    fixture.ListOf(&list, {"Note", "Polyline"});
    pDiagram->GroupComponents(&list, second.Get(), -1);
    const std::vector<BYTE> original = DiagramBytes(pDiagram);
    // The group further back is listed first: each must come back where it
    // stood although the other's members still take room before it.
    CUngroupSelectedCommand* pUngroup = new CUngroupSelectedCommand(pDiagram);
    pUngroup->AddComponent(second.Get());
    pUngroup->AddComponent(fixture.Get("Group"));
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pUngroup));
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(original, DiagramBytes(pDiagram));
}

TEST(GroupCommands, ClearBackgroundHoldsWhatItClearedUntilItsUndoGivesItBack)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    CClearBackgroundCommand* pNothing = new CClearBackgroundCommand(pDiagram);
    // A command that answers 0 is not taken by the history, so the test still owns it and deletes
    // it below. Its Undo must answer 0 as well, having cleared nothing.
    EXPECT_EQ(0, pDiagram->ExecuteCommand(pNothing)) << "no background to clear";
    EXPECT_EQ(0, pNothing->Undo());
    delete pNothing;

    // The diagram's reference is the only one on the background.
    CCountedGroup::s_nAlive = 0;
    CCountedGroup* pBackground = new CCountedGroup;
    {
        // Keeps the group alive between its removal from the drawing and its return as the
        // background. The block ends this reference, so that the count of 1 checked next is the
        // diagram's alone.
        const CRefPtr<CCountedGroup> building(pBackground);
        CComponentList list;
        fixture.ListOf(&list, {"RectB", "Ellipse"});
        pDiagram->GroupComponents(&list, pBackground, -1);
        pDiagram->RemoveComponent(pBackground);
        pDiagram->SetBackground(pBackground, FALSE);
    }
    ASSERT_EQ(1, pBackground->GetRefCount());
    const std::vector<BYTE> original = DiagramBytes(pDiagram);

    ASSERT_EQ(1, pDiagram->ExecuteCommand(new CClearBackgroundCommand(pDiagram)));
    EXPECT_EQ(nullptr, pDiagram->GetBackground());
    EXPECT_EQ(pDiagram, fixture.Get("RectB")->GetParent());
    // The diagram has let go, so a command without a reference would leave pBackground pointing at
    // a freed group. The test stops here in that case, before the next line reads it.
    ASSERT_EQ(1, CCountedGroup::s_nAlive) << "the command keeps the background alive";
    EXPECT_EQ(0, pBackground->GetChildCount());

    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(pBackground, pDiagram->GetBackground());
    EXPECT_EQ(1, pBackground->GetRefCount()) << "the diagram's again, the command's let go";
    EXPECT_EQ(pBackground, fixture.Get("RectB")->GetParent());
    EXPECT_EQ(original, DiagramBytes(pDiagram));
    pDiagram->GetOwnHistory().Clear();
    // The command gave up its reference on undo, so freeing it must not release the group once
    // more; the diagram still uses it.
    EXPECT_EQ(1, CCountedGroup::s_nAlive);
}

// Undo goes backwards: first the clear, which must return to the state with the background, then
// the set, which must return to the untouched drawing. A snapshot is kept for both stages.
TEST(GroupCommands, SetThenClearBackgroundBothUndoneLeaveTheDrawingAsItWas)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    const std::vector<BYTE> original = DiagramBytes(pDiagram);
    SetBackgroundOf(fixture, {"Polyline", "Text"});
    const std::vector<BYTE> withBackground = DiagramBytes(pDiagram);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(new CClearBackgroundCommand(pDiagram)));
    EXPECT_EQ(pDiagram, fixture.Get("Polyline")->GetParent());
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(withBackground, DiagramBytes(pDiagram));
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(nullptr, pDiagram->GetBackground());
    EXPECT_EQ(original, DiagramBytes(pDiagram));
}

// Clearing a group background hands its members to the drawing. Note is no group and has no
// members to hand over, so it must become a child itself; otherwise nothing but the command would
// still hold it.
TEST(GroupCommands, ClearingABackgroundThatIsNoGroupLeavesItInTheDrawing)
{
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    MakeBackground(fixture, "Note");
    CComponent* pNote = fixture.Get("Note");
    const std::vector<BYTE> original = DiagramBytes(pDiagram);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(new CClearBackgroundCommand(pDiagram)));
    EXPECT_EQ(nullptr, pDiagram->GetBackground());
    EXPECT_EQ(pDiagram, pNote->GetParent()) << "not lost";
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(pNote, pDiagram->GetBackground());
    // A background is kept apart from the drawing's children, so Note has no parent again.
    EXPECT_EQ(nullptr, pNote->GetParent());
    EXPECT_EQ(original, DiagramBytes(pDiagram));
}

// A drop from a library whose drops become the background: a labelled
// symbol inserted and made the background in one step. Undone, nothing of it
// may stay in the drawing (a label left behind named the symbol as its owner
// after the history freed it); redone, the label goes into the background
// with its symbol. The diagram is closed after each.
TEST(GroupCommands, ALabelledSymbolInsertedAsTheBackgroundLeavesNoLabelBehind)
{
    for (const bool bRedo : {false, true}) {
        SCOPED_TRACE(bRedo ? "undone and redone" : "undone");
        CRoundTripDiagram fixture;
        CDiagramModel* pDiagram = fixture.Diagram();
        const std::vector<BYTE> original = DiagramBytes(pDiagram);
        // This reference and the one on the label below keep both objects readable after the undo
        // has taken them out of the drawing.
        const CRefPtr<CSymbolComponent> pSymbol(static_cast<CSymbolComponent*>(fixture.Get("SymbolB")->Clone()));
        ASSERT_EQ(1, pSymbol->GetLabelCount());
        const CRefPtr<CComponent> pLabel(pSymbol->GetLabel(0));
        CComponentList list;
        // Both commands get the symbol and its label as separate entries. The label is thus listed
        // and also belongs to a listed symbol, and it must still end up in the background once.
        list.Add(pSymbol.Get());
        list.Add(pLabel.Get());
        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
        pInsert->AddComponents(&list);
        CSetBackgroundCommand* pSet = new CSetBackgroundCommand(pDiagram);
        pSet->AddComponents(&list);
        CMacroCommand* pMacro = new CMacroCommand(pDiagram);
        // The insert must come first: the background command gathers components that stand in the
        // drawing. The undo has to run the other way, giving them back before the insert takes
        // them out.
        pMacro->AddSubCommand(pInsert);
        pMacro->AddSubCommand(pSet);
        ASSERT_EQ(1, pDiagram->ExecuteCommand(pMacro));
        CComponent* pBackground = pDiagram->GetBackground();
        ASSERT_NE(nullptr, pBackground);
        const std::vector<BYTE> dropped = DiagramBytes(pDiagram);
        EXPECT_EQ(pBackground, pLabel->GetParent()) << "the label goes with its symbol";
        EXPECT_EQ(-1, pDiagram->IndexOfChild(pLabel.Get()));

        // One step for both subcommands, as the macro alone entered the history.
        pDiagram->Undo();
        EXPECT_EQ(nullptr, pLabel->GetParent()) << "no label stays in the drawing";
        EXPECT_EQ(nullptr, pSymbol->GetParent());
        EXPECT_EQ(nullptr, pDiagram->GetBackground());
        EXPECT_EQ(original, DiagramBytes(pDiagram));
        if (bRedo) {
            pDiagram->Redo();
            // The same group object returns, kept by the command while it was undone.
            EXPECT_EQ(pBackground, pDiagram->GetBackground());
            EXPECT_EQ(pBackground, pLabel->GetParent());
            EXPECT_EQ(pSymbol.Get(), static_cast<CLabelComponent*>(pLabel.Get())->GetOwner());
            EXPECT_EQ(dropped, DiagramBytes(pDiagram));
        }
        // Closing: the history lets its commands go before the drawing.
        pDiagram->GetOwnHistory().Clear();
    }
}

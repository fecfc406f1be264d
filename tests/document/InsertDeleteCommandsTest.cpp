// Insertion, deletion, renaming and drawing order over a real diagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandRoundTrip.h"
#include "document/InsertDeleteCommands.h"
#include "document/OrderCommands.h"
#include "model/ComponentText.h"
#include "model/NumberProperty.h"
#include "model/RefPtr.h"
#include "shapes/Connector.h"
#include "shapes/LabelComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

// A new rectangle nobody holds yet (a command that takes it holds it).
CRectangleComponent* NewNamedRect(const char* pszName)
{
    // A null pszName leaves the rectangle without a name of its own, for tests where the insertion
    // is to choose one. The type name "T" is what such chosen names are built from, as in "T2".
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(0, 0, 10, 10);
    pRect->SetTypeName("T");
    if (pszName)
        pRect->SetName(pszName);
    pRect->UpdateBounds(nullptr, FALSE);
    return pRect;
}

// Returns the names in drawing order and, on the way, checks that each child's stored index equals
// its position. Every comparison of names made through this helper therefore also catches an
// operation that moves children but leaves their index fields stale.
std::vector<std::string> IndexedChildNames(CComponent* pParent)
{
    std::vector<std::string> names;
    for (int i = 0; i < pParent->GetChildCount(); ++i) {
        names.push_back(static_cast<LPCSTR>(GetComponentNameText(pParent->GetChild(i))));
        EXPECT_EQ(i, pParent->GetChild(i)->GetIndex()) << "index field of child " << i;
    }
    return names;
}

// A diagram of rectangles named C0, C1, ... in that order.
struct NumberedChildren {
    // child[i] stays the rectangle created as "Ci" however the diagram is reordered later, so
    // tests can list components by their first position. The vector holds plain pointers and takes
    // no reference, so it keeps nothing alive by itself.
    explicit NumberedChildren(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            CRectangleComponent* pRect = NewNamedRect(("C" + std::to_string(i)).c_str());
            diagram->AppendChild(pRect);
            child.push_back(pRect);
        }
    }
    std::vector<std::string> Names() { return IndexedChildNames(diagram.p); }
    DiagramHolder diagram;
    std::vector<CComponent*> child;
};

struct SixChildren : NumberedChildren {
    SixChildren() : NumberedChildren(6) {}
};

} // namespace

TEST(InsertDeleteCommands, DeleteUndoPutsEveryComponentBackAtItsPlaceWhateverTheListOrder)
{
    const std::vector<std::string> original = {"C0", "C1", "C2", "C3", "C4", "C5"};
    // The lists cover one child, two in both directions, a scattered set with both ends, and all
    // six. For {5, 0, 3} the children left are C1, C2, C4. Saved places fit again when filled from
    // the lowest up: C0 at 0, C3 at 3, then C5 at 5. Filling them in list order would put C5 at 5
    // while only three children stand there.
    const std::vector<std::vector<int>> lists = {{1}, {4, 1}, {1, 4}, {5, 0, 3}, {0, 1, 2, 3, 4, 5}};
    for (const std::vector<int>& list : lists) {
        SixChildren six;
        // The test never deletes the command. It is handed to ExecuteCommand, and the diagram's
        // Undo and Redo go on working with it afterwards.
        CDeleteCommand* pDelete = new CDeleteCommand(six.diagram.p);
        for (int i : list)
            pDelete->AddComponent(six.child[i]);
        // An ASSERT rather than an EXPECT, because the undo and redo checks below mean nothing if
        // the command did not run.
        ASSERT_EQ(1, six.diagram->ExecuteCommand(pDelete));
        EXPECT_EQ(6 - static_cast<int>(list.size()), six.diagram->GetChildCount());
        EXPECT_TRUE(six.diagram->Undo());
        EXPECT_EQ(original, six.Names()) << "list of " << list.size() << " starting with " << list[0];
        EXPECT_TRUE(six.diagram->Redo());
        EXPECT_EQ(6 - static_cast<int>(list.size()), six.diagram->GetChildCount());
    }
}

TEST(InsertDeleteCommands, DeleteLeavesAComponentThatIsNotATopLevelChild)
{
    SixChildren six;
    // Inner is a child of C2 and so only a grandchild of the diagram. It is listed beside C3, a
    // real top-level child, so the command still has something to delete and reports 1.
    CRectangleComponent* pInner = NewNamedRect("Inner");
    six.child[2]->AppendChild(pInner);
    CDeleteCommand* pDelete = new CDeleteCommand(six.diagram.p);
    pDelete->AddComponent(pInner);
    pDelete->AddComponent(six.child[3]);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pDelete));
    EXPECT_EQ(six.child[2], pInner->GetParent());
    EXPECT_TRUE(six.diagram->Undo());
    EXPECT_EQ(six.child[2], pInner->GetParent());
    EXPECT_EQ(1, six.child[2]->GetChildCount());
    // Six again means that C3 came back and that the undo did not add Inner to the diagram as a
    // seventh child.
    EXPECT_EQ(6, six.diagram->GetChildCount());
}

TEST(InsertDeleteCommands, InsertNamesAfterTheTypeWithTheFirstFreeNumberEachTime)
{
    DiagramHolder diagram;
    diagram->AppendChild(NewNamedRect("T1"));
    diagram->AppendChild(NewNamedRect("T3"));
    diagram->AppendChild(NewNamedRect("T02")); // not what "T%u" writes
    // The name given here is already taken, and it does not survive the insertion: the new
    // rectangle becomes T2. T1 is in use, and T02 does not count as T2 because the text differs.
    CRectangleComponent* pNew = NewNamedRect("T3");
    // This one has no name at all. It is named after its predecessor in the same command, so T1,
    // T2 and T3 are taken by then and it gets T4. Choosing both names before inserting either
    // would give T2 twice.
    CRectangleComponent* pSecond = NewNamedRect(nullptr);
    CInsertCommand* pInsert = new CInsertCommand(diagram.p);
    pInsert->AddComponent(pNew);
    pInsert->AddComponent(pSecond);
    ASSERT_EQ(1, diagram->ExecuteCommand(pInsert));
    EXPECT_EQ((std::vector<std::string>{"T1", "T3", "T02", "T2", "T4"}), IndexedChildNames(diagram.p));
    EXPECT_TRUE(diagram->Undo());
    EXPECT_EQ(3, diagram->GetChildCount());
    EXPECT_TRUE(diagram->Redo());
    // Redo must bring back the same two names. Undo has removed only the two new rectangles, so
    // the existing three are again in front of them in their old order.
    EXPECT_EQ((std::vector<std::string>{"T1", "T3", "T02", "T2", "T4"}), IndexedChildNames(diagram.p));
}

TEST(InsertDeleteCommands, InsertWithoutInsertAllPassesOverComponentsAlreadyInTheDiagram)
{
    SixChildren six;
    CRectangleComponent* pNew = NewNamedRect(nullptr);
    CInsertCommand* pInsert = new CInsertCommand(six.diagram.p);
    // With the flag at 0, C1 is skipped because it is already a child: it keeps index 1 and is not
    // moved to the end. Only the new rectangle is added, at index 6, which makes seven children.
    pInsert->SetInsertAll(0);
    pInsert->AddComponent(six.child[1]);
    pInsert->AddComponent(pNew);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pInsert));
    EXPECT_EQ(7, six.diagram->GetChildCount());
    EXPECT_EQ(1, six.diagram->IndexOfChild(six.child[1]));
    EXPECT_EQ(6, six.diagram->IndexOfChild(pNew));
}

// A copy of a labelled symbol comes with its label, and the copy's records
// list both: the symbol brings the label in, which then stands once, right
// behind it, whatever the insertion's flag.
TEST(InsertDeleteCommands, AnInsertedSymbolsLabelStandsOnceBehindIt)
{
    for (const int nInsertAll : {1, 0}) {
        SCOPED_TRACE(nInsertAll);
        CRoundTripDiagram fixture;
        CDiagramModel* pDiagram = fixture.Diagram();
        const int nBefore = pDiagram->GetChildCount();
        // The reference held here keeps the copy alive after the undo has taken it out of the
        // diagram, so that its label can still be examined below.
        const CRefPtr<CSymbolComponent> pSymbol(static_cast<CSymbolComponent*>(fixture.Get("SymbolB")->Clone()));
        CComponent* pLabel = pSymbol->GetLabel(0);
        CInsertCommand* pInsert = new CInsertCommand(pDiagram);
        pInsert->SetInsertAll(nInsertAll);
        pInsert->AddComponent(pSymbol.Get());
        pInsert->AddComponent(pLabel);
        ASSERT_EQ(1, pDiagram->ExecuteCommand(pInsert));
        // Two more children, the symbol and its label, although the label is both brought in by
        // the symbol and listed by itself. Three more would mean that the label was entered twice.
        EXPECT_EQ(nBefore + 2, pDiagram->GetChildCount());
        EXPECT_EQ(pDiagram->IndexOfChild(pSymbol.Get()) + 1, pDiagram->IndexOfChild(pLabel));
        pDiagram->Undo();
        EXPECT_EQ(nBefore, pDiagram->GetChildCount());
        EXPECT_EQ(nullptr, pLabel->GetParent());
        // Done while pSymbol and the fixture still exist. Locals are destroyed in reverse order,
        // so at the end of the round the reference goes first and the diagram after it.
        pDiagram->GetOwnHistory().Clear();
    }
}

TEST(InsertDeleteCommands, RenameAndUndoGiveEachItsOwnFormerName)
{
    // Both renamed children end up with the same name, which the command allows. Undo can
    // therefore not tell them apart by name and needs the former name of each component by itself.
    SixChildren six;
    CRenameCommand* pRename = new CRenameCommand(six.diagram.p);
    pRename->SetNewName("Same");
    pRename->AddComponent(six.child[0]);
    pRename->AddComponent(six.child[4]);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pRename));
    EXPECT_EQ((std::vector<std::string>{"Same", "C1", "C2", "C3", "Same", "C5"}), six.Names());
    EXPECT_TRUE(six.diagram->Undo());
    EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), six.Names());
}

TEST(ChangeOrderCommand, ReordersAsEachKindSaysAndUndoRestoresTheOrder)
{
    struct Case {
        int kind;
        std::vector<int> list;
        std::vector<std::string> after;
    };
    // The end of the child list is the front. Components move one after the other in list order,
    // which explains the pairs. Forward with {3, 2}: C3 passes C4, then C2 passes C4, giving C0 C1
    // C4 C2 C3 C5. With {2, 3}, C2 passes C3 and then C3 passes C2, so nothing has changed. To the
    // back with {1, 3}, C3 goes last and so ends lowest, before C1.
    const std::vector<Case> cases = {
        {CChangeOrderCommand::BringToFront, {1}, {"C0", "C2", "C3", "C4", "C5", "C1"}},
        {CChangeOrderCommand::SendToBack, {4}, {"C4", "C0", "C1", "C2", "C3", "C5"}},
        {CChangeOrderCommand::BringForward, {5}, {"C0", "C1", "C2", "C3", "C4", "C5"}},
        {CChangeOrderCommand::SendBackward, {0}, {"C0", "C1", "C2", "C3", "C4", "C5"}},
        // Neighbours listed lower one first come out where they were ...
        {CChangeOrderCommand::BringForward, {2, 3}, {"C0", "C1", "C2", "C3", "C4", "C5"}},
        // ... listed upper one first they both move up by one.
        {CChangeOrderCommand::BringForward, {3, 2}, {"C0", "C1", "C4", "C2", "C3", "C5"}},
        {CChangeOrderCommand::SendBackward, {2, 3}, {"C0", "C2", "C3", "C1", "C4", "C5"}},
        {CChangeOrderCommand::BringToFront, {4, 0, 2}, {"C1", "C3", "C5", "C4", "C0", "C2"}},
        {CChangeOrderCommand::SendToBack, {1, 3}, {"C3", "C1", "C0", "C2", "C4", "C5"}},
    };
    for (const Case& c : cases) {
        SixChildren six;
        CChangeOrderCommand* pOrder = new CChangeOrderCommand(six.diagram.p, c.kind);
        for (int i : c.list)
            pOrder->AddComponent(six.child[i]);
        // The result is 1 even where nothing can move, as with C5 brought forward from the top or
        // C0 sent backward from the bottom.
        ASSERT_EQ(1, six.diagram->ExecuteCommand(pOrder));
        EXPECT_EQ(c.after, six.Names()) << "kind " << c.kind << " list starting " << c.list[0];
        EXPECT_TRUE(six.diagram->Undo());
        EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), six.Names())
            << "undo of kind " << c.kind << " list starting " << c.list[0];
    }
}

TEST(ChangeOrderCommand, ToFrontAndToBackOfManyEndAsMovingEachInTurn)
{
    // -1 names a component that is no child; repeats and components already
    // in place are listed too.
    const std::vector<std::vector<int>> lists = {{5},          {0},       {3, 1, 3},       {5, 4, 0, 2},
                                                 {4, 5},       {1, 0},    {2, -1, 4, 2, 0}, {0, 1, 2, 3, 4, 5},
                                                 {5, 3, 1, 4}};
    // One outsider serves all the rounds. It belongs to no diagram, so this reference is what
    // keeps it alive.
    const CRefPtr<CComponent> pOutsider(NewNamedRect("X"));
    // Turns a list of numbers into components of the given diagram. The diagram is passed in
    // because the stepwise, direct and batched runs each build their own, and a pointer from one
    // is no child of another.
    auto listOf = [&](SixChildren& six, const std::vector<int>& list, CComponentList* pOut) {
        for (int i : list)
            pOut->Add(i < 0 ? pOutsider.Get() : six.child[i]);
    };
    // The order that moving one listed component after the other gives.
    auto stepwise = [&](int kind, const std::vector<int>& list) {
        // A fresh diagram for every call, so the reference order starts from C0 to C5 each time
        // and never from the result of an earlier list.
        SixChildren six;
        for (int i : list) {
            CComponentList one;
            listOf(six, {i}, &one);
            six.diagram->ChangeOrder(&one, kind);
        }
        return six.Names();
    };
    for (int kind : {CChangeOrderCommand::BringToFront, CChangeOrderCommand::SendToBack}) {
        for (const std::vector<int>& list : lists) {
            const std::string what = "kind " + std::to_string(kind) + ", list of " + std::to_string(list.size()) +
                                     " starting with " + std::to_string(list[0]);
            SixChildren direct;
            CComponentList all;
            listOf(direct, list, &all);
            // The whole list goes straight to the diagram here, repeats included, so the expected
            // order is the stepwise one for the unreduced list.
            direct.diagram->ChangeOrder(&all, kind);
            EXPECT_EQ(stepwise(kind, list), direct.Names()) << what;

            // The command lists each component once.
            std::vector<int> once;
            // Keeps the first mention of each number, because a repeat changes the result. To the
            // front, {3, 1, 3} moved step by step ends in C1 C3, as C3 moves again at the end.
            // Reduced to {3, 1} it ends in C3 C1. The command is therefore compared with the
            // reduced list and the direct call above with the full one.
            for (int i : list)
                if (std::find(once.begin(), once.end(), i) == once.end())
                    once.push_back(i);
            SixChildren batched;
            std::vector<std::string> log;
            CRecordingListener listener(&log, "l");
            // Registered before the command runs and read before the undo, so the log holds the
            // notices of the execution alone. Their number must stay at two however many
            // components are listed.
            batched.diagram->Advise(&listener);
            CChangeOrderCommand* pOrder = new CChangeOrderCommand(batched.diagram.p, kind);
            CComponentList listed;
            listOf(batched, list, &listed);
            pOrder->AddComponents(&listed);
            ASSERT_EQ(1, batched.diagram->ExecuteCommand(pOrder));
            EXPECT_EQ(stepwise(kind, once), batched.Names()) << what;
            // The diagram's notice of the listed components, then the
            // command's own.
            EXPECT_EQ(2u, log.size()) << what;
            EXPECT_TRUE(batched.diagram->Undo());
            EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), batched.Names()) << what;
            EXPECT_TRUE(batched.diagram->Redo());
            EXPECT_EQ(stepwise(kind, once), batched.Names()) << what;
            // The listener is declared after the diagram holder and so is destroyed before it. It
            // has to be taken off here, or the diagram would outlive a listener it still knows.
            batched.diagram->Unadvise(&listener);
        }
    }
}

TEST(ChangeOrderCommand, HundredsToFrontAndToBackEndAsMovingEachInTurnAndUndoRestoresTheOrder)
{
    // Enough listed components that the undo files each back at its saved
    // place in one pass; listed in a scrambled order.
    const int nCount = 150;
    std::vector<int> list;
    // 37 and 150 share no factor, so the 100 numbers are all different: 0, 37, 74, 111, 148, 35
    // and so on. With no repeats, the command and the stepwise reference can use the same list,
    // and 50 children stay unlisted between the others.
    for (int i = 0; i < 100; ++i)
        list.push_back(i * 37 % nCount);
    // Taken from a temporary diagram built the same way, since names depend only on the count.
    const std::vector<std::string> original = NumberedChildren(nCount).Names();
    for (int kind : {CChangeOrderCommand::BringToFront, CChangeOrderCommand::SendToBack}) {
        NumberedChildren stepwise(nCount);
        for (int i : list) {
            CComponentList one;
            one.Add(stepwise.child[i]);
            stepwise.diagram->ChangeOrder(&one, kind);
        }
        NumberedChildren batched(nCount);
        CChangeOrderCommand* pOrder = new CChangeOrderCommand(batched.diagram.p, kind);
        for (int i : list)
            pOrder->AddComponent(batched.child[i]);
        ASSERT_EQ(1, batched.diagram->ExecuteCommand(pOrder));
        EXPECT_EQ(stepwise.Names(), batched.Names()) << "kind " << kind;
        EXPECT_TRUE(batched.diagram->Undo());
        EXPECT_EQ(original, batched.Names()) << "undo of kind " << kind;
        EXPECT_TRUE(batched.diagram->Redo());
        EXPECT_EQ(stepwise.Names(), batched.Names()) << "redo of kind " << kind;
    }
}

TEST(ChangeOrderCommand, UndoOfComponentsWithoutSavedPlaceChangesNothing)
{
    SixChildren six;
    // The command lives on the stack and is never executed, so it has saved no place for C2. Undo
    // is called on it directly and must still report 1. Taking a missing place for index 0 would
    // move C2 to the bottom, which the comparison of names would show.
    CChangeOrderCommand order(six.diagram.p, CChangeOrderCommand::BringToFront);
    order.AddComponent(six.child[2]);
    EXPECT_EQ(1, order.Undo());
    EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), six.Names());
}

TEST(InsertDeleteCommands, DeleteUndoPutsASymbolsLabelAndConnectionBackWhereTheyStood)
{
    // A symbol's label is a sibling that leaves with the symbol and comes
    // back with it; sent to the back first, it must return to the back. The
    // connector lists the symbol's connection first and must again.
    CRoundTripDiagram fixture;
    CDiagramModel* pDiagram = fixture.Diagram();
    CSymbolComponent* pSymbol = static_cast<CSymbolComponent*>(fixture.Get("SymbolA"));
    ASSERT_EQ(1, pSymbol->GetLabelCount());
    CComponentList label;
    label.Add(pSymbol->GetLabel(0));
    // Moves the label away from its symbol, to index 0. Without this step, an undo that simply put
    // the label back next to the symbol would pass unnoticed.
    pDiagram->ChangeOrder(&label, CChangeOrderCommand::SendToBack);
    // Taken after the reordering, because that is the state the undo has to restore.
    const std::vector<BYTE> before = DiagramBytes(pDiagram);
    CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
    pDelete->AddComponent(pSymbol);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pDelete));
    // A negative index means that the label is no child of the diagram any more. It is still
    // reached through the symbol, which keeps its label while both are out.
    EXPECT_LT(pDiagram->IndexOfChild(pSymbol->GetLabel(0)), 0);
    EXPECT_TRUE(pDiagram->Undo());
    EXPECT_EQ(0, pDiagram->IndexOfChild(pSymbol->GetLabel(0)));
    // Comparing inside EXPECT_TRUE makes a failure print the message instead of two long byte
    // vectors.
    EXPECT_TRUE(before == DiagramBytes(pDiagram)) << "the connector's connection list, or the order";
}

namespace {

// The rectangle has no name, so the round trip also covers the name that the insertion gives it.
CDiagramCommand* NewInsert(CRoundTripDiagram& f)
{
    CInsertCommand* pInsert = new CInsertCommand(f.Diagram());
    CRectangleComponent* pRect = NewNamedRect(nullptr);
    pInsert->AddComponent(pRect);
    return pInsert;
}

CDiagramCommand* NewRename(CRoundTripDiagram& f)
{
    CRenameCommand* pRename = new CRenameCommand(f.Diagram());
    pRename->SetNewName("Renamed");
    return WithComponents(pRename, f, {"RectB", "SymbolA", "InnerText"});
}

// Each row pairs a label for messages with a function that builds the command for the fixture it
// is given. Components are looked up by name in that fixture, so a row holds no pointers and can
// be run on any fresh diagram. A further command is covered by adding a row.
const RoundTripCase kCases[] = {
    {"insert", NewInsert},
    {"delete",
     [](CRoundTripDiagram& f) {
         return WithComponents(new CDeleteCommand(f.Diagram()), f, {"SymbolB", "RectA", "Connector", "Group"});
     }},
    {"rename", NewRename},
    {"bring to front",
     [](CRoundTripDiagram& f) {
         return WithComponents(new CChangeOrderCommand(f.Diagram(), 0), f, {"RectA", "SymbolA"});
     }},
    {"send to back",
     [](CRoundTripDiagram& f) {
         return WithComponents(new CChangeOrderCommand(f.Diagram(), 1), f, {"Picture", "Connector"});
     }},
    {"bring forward",
     [](CRoundTripDiagram& f) {
         return WithComponents(new CChangeOrderCommand(f.Diagram(), 2), f, {"Text", "Ellipse"});
     }},
    {"send backward",
     [](CRoundTripDiagram& f) {
         return WithComponents(new CChangeOrderCommand(f.Diagram(), 3), f, {"Group", "Polyline"});
     }},
};

} // namespace

TEST(InsertDeleteCommands, EveryCommandRoundTrips)
{
    for (const RoundTripCase& testCase : kCases)
        ExpectCommandRoundTrip(testCase);
}

namespace {

// The connector's own property that makes it go with an end that leaves.
const int kPropDeleteWithEnd = 100;

// A chain of symbols, each with a label and joined to the next by a
// connector; a plain rectangle stands after every third symbol, and the
// connectors stand after everything else, as when drawn last.
struct LabelledChain {
    // Builds in two passes. With four symbols, and leaving the labels aside, the order is S0 S1 S2
    // R2 S3 and then C0 C1 C2. The first letter of a name tells the kind, which the tests below
    // rely on when they pick out connectors.
    explicit LabelledChain(int nSymbols)
    {
        for (int i = 0; i < nSymbols; ++i) {
            CSymbolComponent* pSymbol = new CSymbolComponent;
            pSymbol->Create();
            CRectangleComponent* pRect = new CRectangleComponent;
            pRect->CreatePlain(i * 30, 0, i * 30 + 20, 12);
            pSymbol->AppendChild(pRect);
            pSymbol->AddLabel("L", nullptr)->SetName(("L" + std::to_string(i)).c_str());
            pSymbol->UpdateBounds(nullptr, FALSE);
            pSymbol->SetName(("S" + std::to_string(i)).c_str());
            diagram->AppendChild(pSymbol);
            // The chain holds its symbols too, so that they can be looked
            // at after they left the diagram.
            pSymbol->AddRef();
            symbols.push_back(pSymbol);
            if (i % 3 == 2)
                diagram->AppendChild(NewNamedRect(("R" + std::to_string(i)).c_str()));
        }
        // Connector i joins symbols i and i + 1, so n symbols get n - 1 connectors and a single
        // symbol gets none. This needs a second pass, since both ports must exist.
        for (int i = 0; i + 1 < nSymbols; ++i) {
            CConnector* pConnector = new CConnector;
            diagram->AppendChild(pConnector);
            EXPECT_TRUE(pConnector->CreateBetween(symbols[i]->GetDefaultPort(), symbols[i + 1]->GetDefaultPort()));
            pConnector->SetName(("C" + std::to_string(i)).c_str());
        }
        // Every connector goes with an end that leaves.
        CNumberProperty deleteWithEnd(kPropDeleteWithEnd);
        deleteWithEnd.SetValue(1);
        // Put once on the diagram, after the connectors have been added, instead of on each
        // connector.
        diagram->PutProperty(&deleteWithEnd);
    }
    // Gives back the references taken in the constructor. The body runs before the members are
    // destroyed, so the diagram still exists at this point.
    ~LabelledChain()
    {
        for (CSymbolComponent* pSymbol : symbols)
            pSymbol->Release();
    }
    // A copy would share the symbol pointers without having taken references, and both destructors
    // would then release them.
    LabelledChain(const LabelledChain&) = delete;
    LabelledChain& operator=(const LabelledChain&) = delete;
    std::vector<std::string> Names() { return IndexedChildNames(diagram.p); }
    // What each symbol holds: its connections, and its label with the
    // label's parent and, when asked, its owner.
    std::vector<std::string> SymbolStates(bool bOwners = true)
    {
        // One text per symbol, in the order of the chain and not of the diagram, so symbols that
        // have left are reported too. A middle symbol joined to both neighbours reads "2 1 in
        // owned". Without bOwners the last word is "owned" for every symbol, which takes the owner
        // out of the comparison.
        std::vector<std::string> states;
        for (CSymbolComponent* pSymbol : symbols) {
            CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pSymbol->GetLabel(0));
            states.push_back(std::to_string(pSymbol->GetConnectionCount()) + " " +
                             std::to_string(pSymbol->GetLabelCount()) + " " +
                             (pLabel && pLabel->GetParent() ? "in" : "out") + " " +
                             (!bOwners || (pLabel && pLabel->GetOwner() == pSymbol) ? "owned" : "lost"));
        }
        return states;
    }
    // The diagram's spatial index, asked for the whole page.
    std::vector<std::string> NamesFoundOnPage()
    {
        CComponentList found;
        // The rectangle is far larger than any chain used here: the last of 40 symbols starts at
        // 39 * 30 = 1170. A component missing from the result is thus missing from the index and
        // not merely outside the area.
        diagram->FindComponentsInRectEx(&found, RECT{-1000, -1000, 10000, 10000});
        std::vector<std::string> names;
        for (int i = 0; i < found.GetSize(); ++i)
            names.push_back(static_cast<LPCSTR>(GetComponentNameText(found[i])));
        return names;
    }
    DiagramHolder diagram;
    std::vector<CSymbolComponent*> symbols;
};

// The lists of the chain's components a deletion is tried with.
enum class ChainPick { Everything, EverythingBackwards, SymbolsOnly, EveryOtherSymbolBackwards };

// Copies the choice into a separate list before anything is removed, so a test can walk that list
// while the diagram's own child array shrinks.
void PickFromChain(LabelledChain& chain, ChainPick pick, CComponentList* pList)
{
    CComponentList* pChildren = chain.diagram->GetChildArray();
    switch (pick) {
    case ChainPick::Everything:
        for (int i = 0; i < pChildren->GetSize(); ++i)
            pList->Add((*pChildren)[i]);
        break;
    case ChainPick::EverythingBackwards:
        for (int i = pChildren->GetSize() - 1; i >= 0; --i)
            pList->Add((*pChildren)[i]);
        break;
    case ChainPick::SymbolsOnly:
        for (CSymbolComponent* pSymbol : chain.symbols)
            pList->Add(pSymbol);
        break;
    case ChainPick::EveryOtherSymbolBackwards:
        // For 12 symbols this takes 11, 9, and so on down to 1, the odd ones. Each connector joins
        // neighbouring numbers, one of which is odd, so every connector loses an end although half
        // of the symbols stay.
        for (int i = static_cast<int>(chain.symbols.size()) - 1; i >= 0; i -= 2)
            pList->Add(chain.symbols[i]);
        break;
    }
}

const ChainPick kChainPicks[] = {ChainPick::Everything, ChainPick::EverythingBackwards, ChainPick::SymbolsOnly,
                                 ChainPick::EveryOtherSymbolBackwards};

} // namespace

TEST(InsertDeleteCommands, RemovingInOneBatchLeavesWhatRemovingOneByOneLeaves)
{
    // No deletion around: a connector leaves on its own when a symbol it
    // joins leaves, and a symbol takes its label along, both while the
    // batch runs.
    for (ChainPick pick : kChainPicks) {
        // Two chains built alike, because each removal needs a diagram of its own. The picks are
        // made in each chain separately but name the same components in the same order.
        LabelledChain oneByOne(12), batched(12);
        CComponentList single, batch;
        PickFromChain(oneByOne, pick, &single);
        PickFromChain(batched, pick, &batch);
        // Some entries may have left before their turn, such as a connector whose symbol was
        // removed earlier in the list. Removing them again must do no harm, here and in the batch.
        for (int i = 0; i < single.GetSize(); ++i)
            oneByOne.diagram->RemoveChild(single[i]);
        {
            // The batch lasts until the closing brace. Everything compared below is read after it
            // has ended, when any work it put off must be complete.
            const CDiagramModel::CRemovalBatch removals(batched.diagram.p);
            for (int i = 0; i < batch.GetSize(); ++i)
                batched.diagram->RemoveChild(batch[i]);
        }
        const int nCase = static_cast<int>(pick);
        EXPECT_EQ(oneByOne.Names(), batched.Names()) << "case " << nCase;
        EXPECT_EQ(oneByOne.SymbolStates(), batched.SymbolStates()) << "case " << nCase;
        // Compares the order of the names found as well as the names, so both ways of removing
        // must leave the index answering alike.
        EXPECT_EQ(oneByOne.NamesFoundOnPage(), batched.NamesFoundOnPage()) << "case " << nCase;
        EXPECT_TRUE(DiagramBytes(oneByOne.diagram.p) == DiagramBytes(batched.diagram.p)) << "case " << nCase;
    }
}

TEST(InsertDeleteCommands, DeletingALongLabelledChainUndoesAndRedoesExactly)
{
    // The connectors of the symbols go with them when only the symbols are
    // listed. Whatever the list's order, the undo gives every label back to
    // its symbol (a label put back before its symbol forgot it).
    const std::vector<std::vector<std::string>> remaining = {
        {}, {}, {"R2", "R5", "R8", "R11", "R14", "R17", "R20", "R23", "R26", "R29", "R32", "R35", "R38"}, {}};
    for (ChainPick pick : kChainPicks) {
        // The number of the pick is also the index into the expected names, so that table must
        // follow the order of the enumerators. Its fourth entry is a placeholder that is not
        // compared.
        const int nCase = static_cast<int>(pick);
        // Forty symbols give 39 connectors and 13 rectangles, R2 to R38. The rectangles are what
        // remains when only the symbols are listed, as labels and connectors leave with them.
        LabelledChain chain(40);
        std::vector<std::string> log;
        CRecordingListener listener(&log, "d");
        chain.diagram->Advise(&listener);
        const std::vector<std::string> names = chain.Names();
        const std::vector<std::string> states = chain.SymbolStates();
        const std::vector<BYTE> before = DiagramBytes(chain.diagram.p);

        CDeleteCommand* pDelete = new CDeleteCommand(chain.diagram.p);
        CComponentList list;
        PickFromChain(chain, pick, &list);
        pDelete->AddComponents(&list);
        ASSERT_EQ(1, chain.diagram->ExecuteCommand(pDelete));
        const std::vector<std::string> deleted = chain.Names();
        // Owners are left out while the symbols are deleted, here and after each redo, so the test
        // asks nothing about the owner of a label that is out. After an undo they are compared
        // again.
        const std::vector<std::string> deletedStates = chain.SymbolStates(false);
        const std::vector<BYTE> after = DiagramBytes(chain.diagram.p);
        // With every other symbol deleted, the even symbols and the rectangles stay, so only the
        // connectors are checked: no remaining name may start with C.
        if (pick != ChainPick::EveryOtherSymbolBackwards)
            EXPECT_EQ(remaining[nCase], deleted) << "case " << nCase;
        else
            EXPECT_EQ(std::count_if(deleted.begin(), deleted.end(), [](const std::string& s) { return s[0] == 'C'; }),
                      0)
                << "every connector joins a deleted symbol";

        // The second round starts from a redone deletion and not from the first execution, which
        // shows that redo saves or keeps all that the next undo needs.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(chain.diagram->Undo());
            EXPECT_EQ(names, chain.Names()) << "case " << nCase << " round " << round;
            EXPECT_EQ(states, chain.SymbolStates()) << "case " << nCase << " round " << round;
            EXPECT_EQ(names.size(), chain.NamesFoundOnPage().size()) << "case " << nCase;
            // Connectors that went with their ends come back the last first,
            // so the records at their far ends come back in their order too.
            EXPECT_TRUE(before == DiagramBytes(chain.diagram.p)) << "case " << nCase << " round " << round;
            EXPECT_TRUE(chain.diagram->Redo());
            EXPECT_EQ(deleted, chain.Names()) << "case " << nCase << " round " << round;
            EXPECT_EQ(deletedStates, chain.SymbolStates(false)) << "case " << nCase << " round " << round;
            EXPECT_TRUE(after == DiagramBytes(chain.diagram.p)) << "case " << nCase << " round " << round;
        }
        // One notice per step: the deletion, its undo, and so on.
        ASSERT_EQ(5u, log.size()) << "case " << nCase;
        EXPECT_EQ(log[0], log[2]);
        EXPECT_EQ(log[1], log[3]);
        chain.diagram->Unadvise(&listener);
        // Emptied while the chain still holds its symbols and the diagram exists.
        chain.diagram->GetOwnHistory().Clear();
    }
}

TEST(ChangeOrderCommand, RestoringTheOrderPutsEachAsInsertingOneByOneWould)
{
    // The reference takes the listed children out and inserts each, in
    // ascending order of its index, at that index (clamped to the list).
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        {{0, 5}, {5, 0}},                 // a swap
        {{1, 0}, {2, 1}, {3, 2}},         // a run moved to the front
        {{4, 9}, {2, 7}},                 // past the end
        {{3, -2}, {5, 1}},                // a negative index
        {{1, 2}, {4, 2}},                 // the same place twice
        {{0, -1}, {2, -3}},               // two negatives meet at 0
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, // everything in place
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SixChildren six;
        CComponentIndexMap indices;
        CComponentList list;
        // The expected order is worked out on names alone, so it does not depend on the code being
        // tested.
        std::vector<std::string> expected = six.Names();
        std::vector<std::pair<int, std::string>> moved;
        for (const auto& entry : cases[c]) {
            indices[six.child[entry.first]] = entry.second;
            list.Add(six.child[entry.first]);
            const std::string name = "C" + std::to_string(entry.first);
            expected.erase(std::find(expected.begin(), expected.end(), name));
            moved.emplace_back(entry.second, name);
        }
        // The sort compares indices only and must be stable, as ties keep the order of the list.
        // For {1, 2}, {4, 2} the rest is C0 C2 C3 C5. C1 goes in at 2, then C4 at 2 pushes it up,
        // giving C0 C2 C4 C1 C3 C5.
        std::stable_sort(moved.begin(), moved.end(),
                         [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                             return a.first < b.first;
                         });
        for (const auto& entry : moved) {
            // The limit is the length at that moment, which grows with each insertion. For {4, 9},
            // {2, 7} the rest is C0 C1 C3 C5: C2 is cut from 7 to 4 and C4 from 9 to 5, so both
            // end at the top, C2 before C4. A negative index becomes 0.
            const int nAt = std::min(std::max(entry.first, 0), static_cast<int>(expected.size()));
            expected.insert(expected.begin() + nAt, entry.second);
        }
        // Called directly, without a command, so indices can be tried that no saved order would
        // contain.
        RestoreChildOrder(six.diagram.p, indices, &list);
        EXPECT_EQ(expected, six.Names()) << "case " << c;
    }
}

// Insertion, deletion, renaming and drawing order over a real diagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandRoundTrip.h"
#include "document/InsertDeleteCommands.h"
#include "document/OrderCommands.h"
#include "model/ComponentText.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

// A new rectangle nobody holds yet (a command that takes it holds it).
CRectangleComponent* NewNamedRect(const char* pszName)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(0, 0, 10, 10);
    pRect->SetTypeName("T");
    if (pszName)
        pRect->SetName(pszName);
    pRect->UpdateBounds(nullptr, FALSE);
    return pRect;
}

std::vector<std::string> IndexedChildNames(CComponent* pParent)
{
    std::vector<std::string> names;
    for (int i = 0; i < pParent->GetChildCount(); ++i) {
        names.push_back(static_cast<LPCSTR>(GetComponentNameText(pParent->GetChild(i))));
        EXPECT_EQ(i, pParent->GetChild(i)->GetIndex()) << "index field of child " << i;
    }
    return names;
}

// A diagram of six children named C0 .. C5.
struct SixChildren {
    SixChildren()
    {
        for (int i = 0; i < 6; ++i) {
            CRectangleComponent* pRect = NewNamedRect(("C" + std::to_string(i)).c_str());
            diagram->AppendChild(pRect);
            child[i] = pRect;
        }
    }
    std::vector<std::string> Names() { return IndexedChildNames(diagram.p); }
    DiagramHolder diagram;
    CComponent* child[6];
};

} // namespace

TEST(InsertDeleteCommands, DeleteUndoPutsEveryComponentBackAtItsPlaceWhateverTheListOrder)
{
    const std::vector<std::string> original = {"C0", "C1", "C2", "C3", "C4", "C5"};
    const std::vector<std::vector<int>> lists = {{1}, {4, 1}, {1, 4}, {5, 0, 3}, {0, 1, 2, 3, 4, 5}};
    for (const std::vector<int>& list : lists) {
        SixChildren six;
        CDeleteCommand* pDelete = new CDeleteCommand(six.diagram.p);
        for (int i : list)
            pDelete->AddComponent(six.child[i]);
        ASSERT_EQ(1, six.diagram->ExecuteCommand(pDelete));
        EXPECT_EQ(6 - static_cast<int>(list.size()), six.diagram->GetChildCount());
        six.diagram->Undo();
        EXPECT_EQ(original, six.Names()) << "list of " << list.size() << " starting with " << list[0];
        six.diagram->Redo();
        EXPECT_EQ(6 - static_cast<int>(list.size()), six.diagram->GetChildCount());
    }
}

TEST(InsertDeleteCommands, DeleteLeavesAComponentThatIsNotATopLevelChild)
{
    SixChildren six;
    CRectangleComponent* pInner = NewNamedRect("Inner");
    six.child[2]->AppendChild(pInner);
    CDeleteCommand* pDelete = new CDeleteCommand(six.diagram.p);
    pDelete->AddComponent(pInner);
    pDelete->AddComponent(six.child[3]);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pDelete));
    EXPECT_EQ(six.child[2], pInner->GetParent());
    six.diagram->Undo();
    EXPECT_EQ(six.child[2], pInner->GetParent());
    EXPECT_EQ(1, six.child[2]->GetChildCount());
    EXPECT_EQ(6, six.diagram->GetChildCount());
}

TEST(InsertDeleteCommands, InsertNamesAfterTheTypeWithTheFirstFreeNumberEachTime)
{
    DiagramHolder diagram;
    diagram->AppendChild(NewNamedRect("T1"));
    diagram->AppendChild(NewNamedRect("T3"));
    diagram->AppendChild(NewNamedRect("T02")); // not what "T%u" writes
    CRectangleComponent* pNew = NewNamedRect("T3");
    CRectangleComponent* pSecond = NewNamedRect(nullptr);
    CInsertCommand* pInsert = new CInsertCommand(diagram.p);
    pInsert->AddComponent(pNew);
    pInsert->AddComponent(pSecond);
    ASSERT_EQ(1, diagram->ExecuteCommand(pInsert));
    EXPECT_EQ((std::vector<std::string>{"T1", "T3", "T02", "T2", "T4"}), IndexedChildNames(diagram.p));
    diagram->Undo();
    EXPECT_EQ(3, diagram->GetChildCount());
    diagram->Redo();
    EXPECT_EQ((std::vector<std::string>{"T1", "T3", "T02", "T2", "T4"}), IndexedChildNames(diagram.p));
}

TEST(InsertDeleteCommands, InsertWithoutInsertAllPassesOverComponentsAlreadyInTheDiagram)
{
    SixChildren six;
    CRectangleComponent* pNew = NewNamedRect(nullptr);
    CInsertCommand* pInsert = new CInsertCommand(six.diagram.p);
    pInsert->SetInsertAll(0);
    pInsert->AddComponent(six.child[1]);
    pInsert->AddComponent(pNew);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pInsert));
    EXPECT_EQ(7, six.diagram->GetChildCount());
    EXPECT_EQ(1, six.diagram->IndexOfChild(six.child[1]));
    EXPECT_EQ(6, six.diagram->IndexOfChild(pNew));
}

TEST(InsertDeleteCommands, RenameAndUndoGiveEachItsOwnFormerName)
{
    SixChildren six;
    CRenameCommand* pRename = new CRenameCommand(six.diagram.p);
    pRename->SetNewName("Same");
    pRename->AddComponent(six.child[0]);
    pRename->AddComponent(six.child[4]);
    ASSERT_EQ(1, six.diagram->ExecuteCommand(pRename));
    EXPECT_EQ((std::vector<std::string>{"Same", "C1", "C2", "C3", "Same", "C5"}), six.Names());
    six.diagram->Undo();
    EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), six.Names());
}

TEST(ChangeOrderCommand, ReordersAsEachKindSaysAndUndoRestoresTheOrder)
{
    struct Case {
        int kind;
        std::vector<int> list;
        std::vector<std::string> after;
    };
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
        ASSERT_EQ(1, six.diagram->ExecuteCommand(pOrder));
        EXPECT_EQ(c.after, six.Names()) << "kind " << c.kind << " list starting " << c.list[0];
        six.diagram->Undo();
        EXPECT_EQ((std::vector<std::string>{"C0", "C1", "C2", "C3", "C4", "C5"}), six.Names())
            << "undo of kind " << c.kind << " list starting " << c.list[0];
    }
}

TEST(ChangeOrderCommand, UndoOfComponentsWithoutSavedPlaceChangesNothing)
{
    SixChildren six;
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
    pDiagram->ChangeOrder(&label, CChangeOrderCommand::SendToBack);
    const std::vector<BYTE> before = DiagramBytes(pDiagram);
    CDeleteCommand* pDelete = new CDeleteCommand(pDiagram);
    pDelete->AddComponent(pSymbol);
    ASSERT_EQ(1, pDiagram->ExecuteCommand(pDelete));
    EXPECT_LT(pDiagram->IndexOfChild(pSymbol->GetLabel(0)), 0);
    pDiagram->Undo();
    EXPECT_EQ(0, pDiagram->IndexOfChild(pSymbol->GetLabel(0)));
    EXPECT_TRUE(before == DiagramBytes(pDiagram)) << "the connector's connection list, or the order";
}

namespace {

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

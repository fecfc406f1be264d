/*
 * Checks how a diagram's children are gathered into a group, released from it again and copied
 * into a symbol. Each test starts from FourRectangles, whose children A, B, C and D stand in that
 * order, and compares the child names in order, so a misplaced component shows up as a wrong list.
 * Grouping moves the components themselves, which is why the fixture's plain pointers stay usable
 * before, inside and after a group. Building a symbol works on copies instead and must leave the
 * diagram's order, parents and reference counts as they were.
 */
#include <vector>

#include "DocumentTestSupport.h"
#include "model/ComponentText.h"
#include "model/RefPtr.h"
#include "shapes/GroupComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolTestSupport.h"
#include "shapes/TextTestSupport.h"

namespace {

// A rectangle handed to the diagram, which holds the only reference.
CComponent* AddRectangle(CDiagramModel* pDiagram, int left, int top, int right, int bottom, LPCSTR pszName)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(left, top, right, bottom);
    pRect->SetName(pszName);
    pRect->UpdateBounds(nullptr, FALSE);
    // The returned pointer carries no reference: callers must not release it, and may use it only
    // while some parent keeps the rectangle.
    pDiagram->AppendChild(pRect);
    return pRect;
}

// The names of the component's children, in order.
std::vector<CString> ChildNameStrings(CComponent* pParent)
{
    // A group without a name of its own appears in these lists as "Group", one with a name under
    // that name.
    std::vector<CString> names;
    for (int i = 0; i < pParent->GetChildCount(); ++i)
        names.push_back(GetComponentNameText(pParent->GetChild(i)));
    return names;
}

// Converts to CString so that comparing two vectors compares the characters and not the addresses
// of the literals.
std::vector<CString> Names(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// RECT has no equality operator, and comparing edge by edge also tells which edge is off.
void ExpectRect(const RECT& expected, const RECT& actual)
{
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);
    EXPECT_EQ(expected.bottom, actual.bottom);
}

// The diagram owns the rectangles, and the four pointers only borrow them, so they are valid no
// longer than the fixture.
struct FourRectangles {
    FourRectangles()
    {
        pA = AddRectangle(diagram.p, 10, 10, 50, 40, "A");
        pB = AddRectangle(diagram.p, 100, 20, 160, 80, "B");
        pC = AddRectangle(diagram.p, 200, 200, 250, 260, "C");
        pD = AddRectangle(diagram.p, 300, 10, 320, 30, "D");
        diagram->SetChangedFlag(0);
    }
    // Groups the members, in that order, into the group at the index.
    void Group(CComponent* pGroup, std::initializer_list<CComponent*> members, int nIndex)
    {
        CComponentList list;
        for (CComponent* pMember : members)
            list.Add(pMember);
        // The index counts places among the children left once the members are gone. Grouping C
        // and A at 1 leaves B and D and gives B, Group, D; -1 puts the group last.
        diagram->GroupComponents(&list, pGroup, nIndex);
    }
    DiagramHolder diagram;
    CComponent* pA;
    CComponent* pB;
    CComponent* pC;
    CComponent* pD;
};

// The symbol holds copies of the listed components (the first being pFirst),
// none with a snap point, and copies of the snap points as its ports at the
// given places.
void ExpectCopiesAndPorts(CSymbolComponent* pSymbol, CComponent* pFirst, std::vector<CSnapPoint*> originals,
                          std::vector<POINT> places)
{
    // The counts are asserted because the indexing below would run past the end otherwise. A
    // failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(2, pSymbol->GetChildCount());
    EXPECT_NE(pFirst, pSymbol->GetChild(0));
    EXPECT_EQ(GetComponentNameText(pFirst), GetComponentNameText(pSymbol->GetChild(0)));
    // The second listed component is a group of rectangle, snap point, rectangle. Its copy has two
    // children because the point became a port.
    EXPECT_EQ(2, pSymbol->GetChild(1)->GetChildCount());
    ASSERT_EQ(static_cast<int>(originals.size()), pSymbol->GetPortCount());
    for (int i = 0; i < pSymbol->GetPortCount(); ++i) {
        SCOPED_TRACE(i);
        CSnapPoint* pPort = pSymbol->GetPort(i);
        // A port must be a new object, since the original snap point stays in the diagram.
        EXPECT_NE(originals[static_cast<size_t>(i)], pPort);
        EXPECT_EQ(pSymbol, pPort->GetOwner());
        const POINT at = pPort->GetPosition();
        EXPECT_EQ(places[static_cast<size_t>(i)].x, at.x);
        EXPECT_EQ(places[static_cast<size_t>(i)].y, at.y);
    }
}

} // namespace

TEST(DiagramEditStructure, GroupingAndUngroupingKeepEveryMemberWhereItWas)
{
    FourRectangles fixture;
    CDiagramModel* pDiagram = fixture.diagram.p;
    const RECT rcA = fixture.pA->GetBoundsRect();
    const RECT rcC = fixture.pC->GetBoundsRect();
    // The test's own reference keeps the group alive after it is dissolved, so its child count can
    // still be read and it can be used for a second round.
    CRefPtr<CGroupComponent> group(new CGroupComponent);
    // Taken before the first grouping and compared after two full rounds, so a reference gained or
    // lost in either one shows.
    const CReferenceCensus before({fixture.pA, fixture.pC});
    fixture.Group(group.Get(), {fixture.pC, fixture.pA}, -1);

    EXPECT_EQ(Names({"B", "D", "Group"}), ChildNameStrings(pDiagram));
    EXPECT_EQ(Names({"C", "A"}), ChildNameStrings(group.Get())) << "in the order of the list";
    EXPECT_STREQ("Group", GetComponentTypeText(group.Get()));
    EXPECT_EQ(1, pDiagram->GetChangedFlag());
    // The union of A (10, 10, 50, 40) and C (200, 200, 250, 260).
    ExpectRect(RECT{10, 10, 250, 260}, group->GetBoundsRect());
    ExpectRect(rcA, fixture.pA->GetBoundsRect());
    ExpectRect(rcC, fixture.pC->GetBoundsRect());

    // Without saved places the members take the group's place in its order.
    pDiagram->UngroupComponent(group.Get(), nullptr);
    // The group stood at index 2, behind B and D, so C and A follow from there in the group's
    // order.
    EXPECT_EQ(Names({"B", "D", "C", "A"}), ChildNameStrings(pDiagram));
    EXPECT_EQ(0, group->GetChildCount());
    ExpectRect(rcA, fixture.pA->GetBoundsRect());
    ExpectRect(rcC, fixture.pC->GetBoundsRect());
    EXPECT_EQ(nullptr, fixture.pA->GetTransform()) << "no transform before grouping, none after";

    // With saved places each goes back to its own, whatever the group's order.
    fixture.Group(group.Get(), {fixture.pC, fixture.pA}, 1);
    EXPECT_EQ(Names({"B", "Group", "D"}), ChildNameStrings(pDiagram));
    // These are final places. With B and D left, A at 0 gives A, B, D and C at 2 then gives A, B,
    // C, D. Putting C in first, as the group's order has it, would end in A, B, D, C.
    CComponentIndexMap places = {{fixture.pA, 0}, {fixture.pC, 2}};
    pDiagram->UngroupComponent(group.Get(), &places);
    EXPECT_EQ(Names({"A", "B", "C", "D"}), ChildNameStrings(pDiagram));
    ExpectSameCensus(before, CReferenceCensus({fixture.pA, fixture.pC}));
}

TEST(DiagramEditStructure, AMovedGroupLeavesItsMembersMoved)
{
    FourRectangles fixture;
    CDiagramModel* pDiagram = fixture.diagram.p;
    CRefPtr<CGroupComponent> group(new CGroupComponent);
    group->SetName("Mine");
    fixture.Group(group.Get(), {fixture.pB, fixture.pC}, 0);
    EXPECT_EQ(Names({"Mine", "A", "D"}), ChildNameStrings(pDiagram)) << "a name of its own is kept";
    // The offset is given to the group alone. Ungrouping must hand it on to the members: B's left
    // edge goes from 100 to 105 and its top from 20 to 13.
    group->Translate(5, -7);
    pDiagram->UngroupComponent(group.Get(), nullptr);
    EXPECT_EQ(Names({"B", "C", "A", "D"}), ChildNameStrings(pDiagram));
    ExpectRect(RECT{105, 13, 165, 73}, fixture.pB->GetBoundsRect());
    ExpectRect(RECT{205, 193, 255, 253}, fixture.pC->GetBoundsRect());
}

TEST(DiagramEditStructure, OnlyAGroupWithMembersIsDissolved)
{
    FourRectangles fixture;
    CDiagramModel* pDiagram = fixture.diagram.p;
    CRefPtr<CGroupComponent> group(new CGroupComponent);
    group->SetTypeName("Cluster");
    fixture.Group(group.Get(), {fixture.pA}, -1);
    EXPECT_STREQ("Cluster", GetComponentTypeText(group.Get()));
    pDiagram->UngroupComponent(group.Get(), nullptr);
    // The list shows the name text, which is still "Group"; the type text is what changed to
    // "Cluster". A is absent because it is still inside.
    EXPECT_EQ(Names({"B", "C", "D", "Group"}), ChildNameStrings(pDiagram)) << "another type stays whole";

    // A group that receives nothing is not inserted.
    CRefPtr<CGroupComponent> empty(new CGroupComponent);
    fixture.Group(empty.Get(), {}, -1);
    EXPECT_EQ(nullptr, empty->GetParent());
    // B, C, D and the undissolved cluster; the empty group would have made five.
    EXPECT_EQ(4, pDiagram->GetChildCount());
}

TEST(DiagramEditStructure, ALabelGoesWithItsSymbolNeverAlone)
{
    CArialDC dc;
    FourRectangles fixture;
    CDiagramModel* pDiagram = fixture.diagram.p;
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->SetName("S");
    CRectangleComponent* pFrame = new CRectangleComponent;
    pFrame->CreatePlain(400, 400, 460, 440);
    pSymbol->AppendChild(pFrame);
    CLabelComponent* pLabel = pSymbol->AddLabel("Tag", dc.DC());
    ASSERT_NE(nullptr, pLabel);
    pLabel->SetName("L");
    pSymbol->UpdateBounds(nullptr, FALSE);
    // Only the symbol is inserted, but its label comes with it and lands directly behind, at index
    // 2.
    pDiagram->InsertChild(pSymbol, 1);
    ASSERT_EQ(Names({"A", "S", "L", "B", "C", "D"}), ChildNameStrings(pDiagram));

    // The label listed alone stays; listed with its symbol it comes along.
    CRefPtr<CGroupComponent> group(new CGroupComponent);
    fixture.Group(group.Get(), {pLabel, fixture.pB}, -1);
    // With L refused, B is the only member. Ungrouping then puts B last, giving A, S, L, C, D, B
    // as the start of the next step.
    EXPECT_EQ(Names({"B"}), ChildNameStrings(group.Get()));
    pDiagram->UngroupComponent(group.Get(), nullptr);

    fixture.Group(group.Get(), {pSymbol, pLabel, fixture.pC}, -1);
    // L is listed and also follows its symbol, yet it must appear only once.
    EXPECT_EQ(Names({"S", "L", "C"}), ChildNameStrings(group.Get()));
    // Owner and parent are separate: the label is now a child of the group but still belongs to
    // the symbol.
    EXPECT_EQ(pSymbol, pLabel->GetOwner());
    // Dissolved, the label stays right behind its symbol.
    pDiagram->UngroupComponent(group.Get(), nullptr);
    // Taking S, L and C out of A, S, L, C, D, B leaves A, D, B, and the dissolved group's members
    // follow in their order.
    EXPECT_EQ(Names({"A", "D", "B", "S", "L", "C"}), ChildNameStrings(pDiagram));
    EXPECT_EQ(pSymbol, pLabel->GetOwner());
}

TEST(DiagramEditStructure, ASymbolIsBuiltFromCopiesAndTheSnapPointsBecomeItsPorts)
{
    FourRectangles fixture;
    CDiagramModel* pDiagram = fixture.diagram.p;
    // A group holding a snap point between two rectangles, moved as a whole.
    CGroupComponent* pGroup = new CGroupComponent;
    pGroup->SetName("G");
    CRectangleComponent* pInner = new CRectangleComponent;
    pInner->CreatePlain(280, 280, 320, 320);
    pGroup->AppendChild(pInner);
    CSnapPoint* pInnerPoint = new CSnapPoint;
    pInnerPoint->Create(POINT{300, 300});
    // Placed between two rectangles on purpose: a point put back at the end of the group would
    // then have index 2 instead of 1.
    pGroup->AppendChild(pInnerPoint);
    CRectangleComponent* pInner2 = new CRectangleComponent;
    pInner2->CreatePlain(330, 330, 340, 340);
    pGroup->AppendChild(pInner2);
    pGroup->UpdateBounds(nullptr, FALSE);
    pDiagram->AppendChild(pGroup);
    // The move comes after the point was created at (300, 300), so its port has to account for the
    // group's offset: 300 + 10 and 300 + 5.
    pGroup->Translate(10, 5);
    CSnapPoint* pLoose = new CSnapPoint;
    pLoose->Create(POINT{600, 600});
    pLoose->UpdateBounds(nullptr, FALSE);
    pDiagram->AppendChild(pLoose);
    // The inner snap point is drawn at (310, 305): its group has moved.
    const CReferenceCensus before({fixture.pA, pGroup, pInnerPoint, pLoose});
    const int nChildren = pDiagram->GetChildCount();

    {
        // The inner scope lets go of the symbol before the second census, so that references held
        // through it cannot blur the comparison.
        CRefPtr<CSymbolComponent> symbol(new CSymbolComponent);
        symbol->Create();
        CComponentList list;
        list.Add(fixture.pA);
        list.Add(pGroup);
        list.Add(pLoose);
        EXPECT_EQ(symbol.Get(), pDiagram->BuildSymbol(&list, symbol.Get()));
        // Ports follow the order of the list: the point found inside the group comes first, then
        // the loose one, whose place needs no offset.
        ExpectCopiesAndPorts(symbol.Get(), fixture.pA, {pInnerPoint, pLoose}, {POINT{310, 305}, POINT{600, 600}});
    }
    // The diagram is as it was, the snap point back in its place.
    EXPECT_EQ(nChildren, pDiagram->GetChildCount());
    EXPECT_EQ(pGroup, pInnerPoint->GetParent());
    // The parent alone would not reveal a point that was returned to the wrong position among its
    // siblings.
    EXPECT_EQ(1, pGroup->IndexOfChild(pInnerPoint));
    ExpectSameCensus(before, CReferenceCensus({fixture.pA, pGroup, pInnerPoint, pLoose}));
}

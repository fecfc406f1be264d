// Editing commands on groups, and on symbols that a connector joins while
// they move into and out of groups or leave the diagram: each is one step of
// the history that undoes and redoes to the exact bytes.
#include <string>

#include "ControllerCommandsSupport.h"
#include "model/NumberProperty.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "framework/FrameworkIds.h"
#include "shapes/Connector.h"

namespace {

// No operation of the program sets it: only a loaded file brings it. At 1,
// a connector goes when a symbol it joins leaves the diagram.
const int kPropDeleteWithEnd = 100;

void PutLong(CComponent* pComponent, int nId, LONG value)
{
    CNumberProperty property(nId);
    property.SetValue(value);
    pComponent->PutProperty(&property);
}

} // namespace

TEST(ControllerGroupEdits, GroupingAndUngroupingKeepTheConnectorJoined)
{
    for (const char* pszHolder : {"Connector", "diagram"}) {
        SCOPED_TRACE(pszHolder);
        CCommandsFixture fixture;
        CDiagramModel* pDiagram = fixture.Diagram();
        CConnector* pConnector = static_cast<CConnector*>(fixture.Get("Connector"));
        CComponent* pSymbol = fixture.Get("SymbolA");
        CComponent* pHolder = pConnector;
        if (std::string(pszHolder) == "diagram")
            pHolder = pDiagram;
        PutLong(pHolder, kPropDeleteWithEnd, 1);
        auto expectJoined = [&](const char* pszWhen) {
            EXPECT_GE(pDiagram->IndexOfChild(pConnector), 0) << pszWhen;
            EXPECT_EQ(fixture.Get("PortA"), pConnector->GetAttachedSourcePort()) << pszWhen;
            EXPECT_EQ(fixture.Get("PortB"), pConnector->GetAttachedTargetPort()) << pszWhen;
        };

        fixture.Controller()->Select({pSymbol, fixture.Get("RectA")});
        const std::vector<BYTE> before = fixture.Bytes();
        ASSERT_TRUE(fixture.Command(ID_LAYOUT_GROUP));
        CComponent* pGroup = pSymbol->GetParent();
        ASSERT_NE(pDiagram, pGroup);
        expectJoined("grouped");
        const std::vector<BYTE> grouped = fixture.Bytes();
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(before, fixture.Bytes());
        expectJoined("group undone");
        fixture.Command(ID_EDIT_REDO);
        EXPECT_EQ(grouped, fixture.Bytes());

        fixture.Controller()->Select({pGroup});
        ASSERT_TRUE(fixture.Command(ID_LAYOUT_UNGROUP));
        EXPECT_EQ(pDiagram, pSymbol->GetParent());
        expectJoined("ungrouped");
        const std::vector<BYTE> ungrouped = fixture.Bytes();
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(grouped, fixture.Bytes());
        expectJoined("ungroup undone");
        fixture.Command(ID_EDIT_REDO);
        EXPECT_EQ(ungrouped, fixture.Bytes());
    }
}

// A group that is not the last selected is resized by its bounds rectangle,
// which covers its members.
TEST(ControllerGroupEdits, MakeSameSizeResizesAGroupThatIsNotTheDominant)
{
    const struct {
        UINT nID;
        bool bWidth, bHeight;
    } rows[] = {
        {ID_LAYOUT_SAME_WIDTH, true, false}, {ID_LAYOUT_SAME_HEIGHT, false, true}, {ID_LAYOUT_SAME_SIZE, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nID);
        CCommandsFixture fixture;
        CComponent* pGroup = fixture.Get("Group");
        const RECT frame = fixture.Get("RectA")->GetBoundsRect();
        const RECT before = pGroup->GetBoundsRect();
        fixture.Controller()->Select({pGroup, fixture.Get("RectA")});
        const std::vector<BYTE> bytes = fixture.Bytes();
        ASSERT_TRUE(fixture.Command(row.nID));
        const RECT after = pGroup->GetBoundsRect();
        EXPECT_NEAR(row.bWidth ? frame.right - frame.left : before.right - before.left, after.right - after.left, 1);
        EXPECT_NEAR(row.bHeight ? frame.bottom - frame.top : before.bottom - before.top, after.bottom - after.top, 1);
        const std::vector<BYTE> resized = fixture.Bytes();
        EXPECT_NE(bytes, resized);
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(bytes, fixture.Bytes());
        EXPECT_EQ(nullptr, fixture.Diagram()->CanUndo()) << "one step";
        fixture.Command(ID_EDIT_REDO);
        EXPECT_EQ(resized, fixture.Bytes());
    }
}

// A connector that property 100 ties to a deleted symbol goes with it, and
// the deletion with the connector's going is one step of the history: undo
// brings back the symbol, the connector and the joins at both ends.
TEST(ControllerGroupEdits, DeletingAJoinedSymbolTakesTheConnectorInOneStep)
{
    const struct {
        const char* pszCase;
        UINT nID;
        bool bOnDiagram;     // the property on the diagram, else on the connector
        bool bInGroup;       // the connector grouped with a rectangle first
        bool bAlsoConnector; // the connector deleted along with the symbol
    } rows[] = {
        {"delete", ID_EDIT_CLEAR, false, false, false},
        {"delete, inherited", ID_EDIT_CLEAR, true, false, false},
        {"cut", ID_EDIT_CUT, false, false, false},
        {"connector in a group", ID_EDIT_CLEAR, false, true, false},
        {"cut, inherited, in a group", ID_EDIT_CUT, true, true, false},
        {"connector selected too", ID_EDIT_CLEAR, false, false, true},
        {"made into a new symbol", ID_INSERT_MAKE_SYMBOL, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszCase);
        CCommandsFixture fixture;
        CDiagramModel* pDiagram = fixture.Diagram();
        CConnector* pConnector = static_cast<CConnector*>(fixture.Get("Connector"));
        CSymbolComponent* pSymbolA = static_cast<CSymbolComponent*>(fixture.Get("SymbolA"));
        CSymbolComponent* pSymbolB = static_cast<CSymbolComponent*>(fixture.Get("SymbolB"));
        PutLong(row.bOnDiagram ? static_cast<CComponent*>(pDiagram) : pConnector, kPropDeleteWithEnd, 1);
        if (row.bInGroup) {
            fixture.Controller()->Select({fixture.Get("RectA"), pConnector});
            ASSERT_TRUE(fixture.Command(ID_LAYOUT_GROUP));
        }
        CComponent* pHome = pConnector->GetParent();
        ASSERT_NE(nullptr, pHome);
        const int nHomeIndex = pHome->IndexOfChild(pConnector);
        auto expectJoined = [&](const char* pszWhen) {
            EXPECT_EQ(pHome, pConnector->GetParent()) << pszWhen;
            EXPECT_EQ(nHomeIndex, pHome->IndexOfChild(pConnector)) << pszWhen;
            EXPECT_EQ(fixture.Get("PortA"), pConnector->GetAttachedSourcePort()) << pszWhen;
            EXPECT_EQ(fixture.Get("PortB"), pConnector->GetAttachedTargetPort()) << pszWhen;
            EXPECT_EQ(1, pSymbolA->GetConnectionCount()) << pszWhen;
            EXPECT_EQ(1, pSymbolB->GetConnectionCount()) << pszWhen;
        };
        auto expectGone = [&](const char* pszWhen) {
            EXPECT_EQ(-1, pDiagram->IndexOfChild(pSymbolA)) << pszWhen;
            EXPECT_EQ(nullptr, pConnector->GetParent()) << pszWhen;
            EXPECT_EQ(0, pSymbolB->GetConnectionCount()) << pszWhen;
        };

        if (row.bAlsoConnector)
            fixture.Controller()->Select({pSymbolA, pConnector});
        else
            fixture.Controller()->Select({pSymbolA});
        const std::vector<BYTE> before = fixture.Bytes();
        CDiagramCommand* pLastBefore = pDiagram->CanUndo();
        ASSERT_TRUE(fixture.Command(row.nID));
        expectGone("deleted");
        const std::vector<BYTE> after = fixture.Bytes();
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(before, fixture.Bytes());
        EXPECT_EQ(pLastBefore, pDiagram->CanUndo()) << "one step";
        expectJoined("undone");
        fixture.Command(ID_EDIT_REDO);
        EXPECT_EQ(after, fixture.Bytes());
        expectGone("redone");
        fixture.Command(ID_EDIT_UNDO);
        EXPECT_EQ(before, fixture.Bytes());
        expectJoined("undone again");
    }
}

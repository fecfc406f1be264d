// Editing commands on groups, and on symbols that a connector joins while
// they move into and out of groups: each is one step of the history that
// undoes and redoes to the exact bytes.
#include <string>

#include "ControllerCommandsSupport.h"
#include "model/NumberProperty.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_framework_wnd.h"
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

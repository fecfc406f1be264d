// What a viewport answers and owns: its interfaces and counts, its
// registration with the model, the page size it takes from the page setup,
// and what the model's commands do to the controller's selection and the
// window's update region.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/InsertDeleteCommands.h"
#include "document/NotifyCommand.h"
#include "document/PropertyCommands.h"
#include "editing/EditingGuids.h"
#include "model/EngineGuids.h"
#include "model/Property.h"
#include "model/ShadowProperties.h"
#include "tests/editing/EditingTestSupport.h"

namespace {

// A command of a given type and notification code over components; it does
// nothing but be told to the listeners.
class CToldCommand : public CDiagramCommand {
public:
    CToldCommand(IDiagramModel* pReceiver, int nType, int nCode) : CDiagramCommand(pReceiver), m_nType(nType)
    {
        SetNotifyCode(nCode);
    }
    int GetTypeID() override { return m_nType; }

private:
    int m_nType;
};

// The command told with the record of what it did (none when nKind is
// negative).
void Tell(CDiagramModel* pDiagram, int nType, int nCode, CComponent* pComponent, int nKind = -1)
{
    CToldCommand command(pDiagram, nType, nCode);
    if (pComponent)
        command.AddComponent(pComponent);
    if (nKind >= 0)
        command.Announce(static_cast<CChangeRecord::Kind>(nKind));
    pDiagram->Fire(nullptr, &command);
}

} // namespace

TEST(ViewportLifecycle, AnswersItsInterfacesAndIsNotCounted)
{
    CDiagramViewport viewport;
    const GUID* answered[] = {&IID_IViewportZoom,  &IID_IViewportMapping,   &IID_IGraphic,
                              &IID_IBounds,        &IID_IBounds2,           &IID_IEngineObject,
                              &IID_IEngineObject2, &IID_IWindowEventSource, &IID_IDiagramEventSink};
    for (const GUID* pIid : answered) {
        void* pOut = nullptr;
        EXPECT_TRUE(viewport.QueryInterface(*pIid, &pOut));
        EXPECT_NE(nullptr, pOut);
    }
    void* pOut = &viewport;
    EXPECT_FALSE(viewport.QueryInterface(IID_IHostWindow, &pOut));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_FALSE(viewport.QueryInterface(IID_IMouseListener, &pOut));
    EXPECT_EQ(1, viewport.AddRef());
    EXPECT_EQ(1, viewport.Release());
    EXPECT_EQ(1, static_cast<IWindowEventSource&>(viewport).AddRef());
}

TEST(ViewportLifecycle, HoldsOneReferenceOnEachCanvasDefault)
{
    // Without it the first replacement of the defaults released them below
    // zero and none was ever freed.
    CDiagramViewport viewport;
    CPropertyValueList& defaults = viewport.GetCanvasDefaults();
    ASSERT_GT(defaults.GetSize(), 0);
    for (int i = 0; i < defaults.GetSize(); ++i)
        EXPECT_EQ(1, defaults[i]->GetRefCount()) << "default " << i;
}

TEST(ViewportLifecycle, ListensToItsModelUntilItGoes)
{
    CFixtureDiagram first, second;
    const int nBefore = first.Diagram()->GetListeners().GetCount();
    {
        CDiagramViewport viewport;
        viewport.SetModel(first.Diagram());
        EXPECT_EQ(nBefore + 1, first.Diagram()->GetListeners().GetCount());
        viewport.SetModel(first.Diagram());
        EXPECT_EQ(nBefore + 1, first.Diagram()->GetListeners().GetCount());
        // A previous model lets go of the viewport.
        viewport.SetModel(second.Diagram());
        EXPECT_EQ(nBefore, first.Diagram()->GetListeners().GetCount());
        viewport.SetModel(first.Diagram());
    }
    EXPECT_EQ(nBefore, first.Diagram()->GetListeners().GetCount());
}

TEST(ViewportLifecycle, ThePageSizeComesFromPaperLessMargins)
{
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    CDiagramViewport& viewport = hosted.viewport;
    struct PageCase {
        DWORD flags;
        POINT paper;
        LONG margin;
        SIZE expected;
    };
    // Letter in thousandths of an inch with 1-inch margins: 6.5 x 9 in at
    // 96 pixels; A4 in hundredths of a millimetre with 2 cm margins, each
    // step cut toward zero. Margins wider than the paper leave it as it was.
    const PageCase cases[] = {
        {PSD_INTHOUSANDTHSOFINCHES, {8500, 11000}, 1000, {624, 864}},
        {PSD_INHUNDREDTHSOFMILLIMETERS, {21000, 29700}, 2000, {642, 971}},
        {PSD_INTHOUSANDTHSOFINCHES, {1500, 11000}, 1000, {642, 971}},
    };
    for (const PageCase& c : cases) {
        PAGESETUPDLGA record = {};
        record.lStructSize = sizeof(record);
        record.Flags = c.flags;
        record.ptPaperSize = c.paper;
        record.rtMargin = RECT{c.margin, c.margin, c.margin, c.margin};
        diagram.Diagram()->GetPageSetup().SetData(&record);
        viewport.UpdatePageSize();
        EXPECT_EQ(c.expected.cx, viewport.m_szPage.cx) << c.paper.x;
        EXPECT_EQ(c.expected.cy, viewport.m_szPage.cy) << c.paper.x;
    }
    RECT margins;
    viewport.GetPrintMargins(&margins);
    EXPECT_EQ((RECT{96, 96, 96, 96}), margins);
}

TEST(ViewportLifecycle, DeletedOrResetComponentsLeaveTheSelection)
{
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    CComponentList& selection = hosted.viewport.GetTestController()->selection;
    selection.Add(diagram.Get("RectA"));
    selection.Add(diagram.Get("Text"));

    // The deletion keeps the component alive while the command lives.
    CDeleteCommand remove(diagram.Diagram());
    remove.AddComponent(diagram.Get("RectA"));
    ASSERT_TRUE(remove.Execute());
    ASSERT_EQ(1, selection.GetSize());
    EXPECT_EQ(diagram.Get("Text"), selection[0]);
    // A deletion repaints the whole drawing area.
    RECT update;
    ASSERT_TRUE(::GetUpdateRect(hosted.host.m_hWnd, &update, FALSE));
    EXPECT_EQ((RECT{0, 0, 300, 200}), update);

    diagram.Diagram()->ResetDefaults();
    EXPECT_EQ(0, selection.GetSize());
}

TEST(ViewportLifecycle, OnlyChangesThatCanRemoveWalkTheDiagram)
{
    // A paste tells a rename before its components enter and an align
    // tells each move: neither can take a component away, and a selection
    // of thousands would walk the whole diagram for each.
    struct CCountingHolder : ISelectionHolder {
        bool HoldsComponents() override { return true; }
        void DropGoneComponents(const CComponentPresence&, int) override { ++nWalks; }
        int nWalks = 0;
    } holder;
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    CSelection& selection = *hosted.viewport.GetTestController()->GetSelectionObject();
    selection.AddHolder(&holder);
    selection.Add(diagram.Get("RectA"));
    // What the change's record says decides, not the command's type; a
    // change without one may have removed anything.
    const struct {
        int nKind;
        int nWalks;
    } cases[] = {{CChangeRecord::Renamed, 0}, {CChangeRecord::PropertiesChanged, 0}, {CChangeRecord::Reordered, 0},
                 {CChangeRecord::Inserted, 0},  {CChangeRecord::Removed, 1},           {-1, 1}};
    for (const auto& c : cases) {
        holder.nWalks = 0;
        // (The record names a component that is not selected: the text.)
        Tell(diagram.Diagram(), CMDTYPE_MOVE, 0, c.nKind == CChangeRecord::Renamed ? nullptr : diagram.Get("Text"),
             c.nKind);
        EXPECT_EQ(c.nWalks, holder.nWalks) << c.nKind;
    }
    // A notice walks only when it may take components without naming them.
    for (const auto& c : {std::make_pair(NOTIFY_SELECTION_CHANGED, 0), std::make_pair(NOTIFY_PAGE_CHANGED, 1)}) {
        holder.nWalks = 0;
        CNotifyCommand notice(diagram.Diagram(), c.first);
        diagram.Diagram()->Fire(nullptr, &notice);
        EXPECT_EQ(c.second, holder.nWalks) << c.first;
    }
    EXPECT_EQ(1, selection.GetSize());
    selection.RemoveHolder(&holder);
}

// A deletion's record names what left: whatever was inside it (a group's
// member, a symbol's port) leaves the selection with it, the rest stays.
TEST(ViewportLifecycle, ADeletionDropsWhatLeftWithItAndKeepsTheRest)
{
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    CSelection& selection = *hosted.viewport.GetTestController()->GetSelectionObject();
    CComponent* pMember = diagram.Get("Group")->GetChild(0);
    for (CComponent* pComponent : {diagram.Get("RectA"), pMember, diagram.Get("PortA"), diagram.Get("Connector"),
                                   diagram.Get("Text"), diagram.Get("SymbolA")})
        selection.Add(pComponent);
    CDeleteCommand* pDelete = new CDeleteCommand(diagram.Diagram());
    pDelete->AddComponent(diagram.Get("Group"));
    pDelete->AddComponent(diagram.Get("SymbolA"));
    ASSERT_EQ(1, diagram.Diagram()->ExecuteCommand(pDelete));
    ASSERT_NE(nullptr, pDelete->GetChange());
    // The connector leaves with the symbol at one of its ends, or stays.
    const bool bConnectorStays = diagram.Get("Connector")->GetParent() != nullptr;
    std::vector<CComponent*> kept;
    for (int i = 0; i < selection.GetSize(); ++i)
        kept.push_back(selection[i]);
    std::vector<CComponent*> expected = {diagram.Get("RectA"), diagram.Get("Text")};
    if (bConnectorStays)
        expected.insert(expected.begin() + 1, diagram.Get("Connector"));
    EXPECT_EQ(expected, kept);
    diagram.Diagram()->Undo();
    diagram.Diagram()->GetOwnHistory().Clear();
}

TEST(ViewportLifecycle, CommandsOutsideTheDiagramsRangeChangeNothing)
{
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    for (int nType : {0, 1024, 5000}) {
        Tell(diagram.Diagram(), nType, 0, nullptr);
        RECT update;
        EXPECT_FALSE(::GetUpdateRect(hosted.host.m_hWnd, &update, FALSE)) << nType;
    }
    // Changed in place: only the component's grown bounds.
    Tell(diagram.Diagram(), CMDTYPE_MOVE, 1, diagram.Get("RectA"));
    RECT update;
    ASSERT_TRUE(::GetUpdateRect(hosted.host.m_hWnd, &update, FALSE));
    EXPECT_EQ((RECT{35, 35, 146, 106}), update);
}

TEST(ViewportLifecycle, UndoingAShadowRepaintsWhereTheShadowFell)
{
    CFixtureDiagram diagram;
    CHostedViewport hosted(diagram.Diagram(), 300, 200);
    CComponent* pRect = diagram.Get("RectA");
    const CShadowProperties none;
    pRect->AddProperty(&none);
    CShadowProperties* pShadow = new CShadowProperties;
    pShadow->SetShadowed(1);
    CSetPropertiesCommand* pCommand = new CSetPropertiesCommand(diagram.Diagram(), pShadow, CShadowProperties::MaskOffsets);
    pCommand->AddComponent(pRect);
    ASSERT_EQ(1, diagram.Diagram()->ExecuteCommand(pCommand));
    ::ValidateRect(hosted.host.m_hWnd, nullptr);

    // The shadow falls 10 units right of and below the rectangle (40, 40,
    // 140, 100); without it the repaint would end at the handles' margin.
    ASSERT_TRUE(diagram.Diagram()->Undo());
    RECT update;
    ASSERT_TRUE(::GetUpdateRect(hosted.host.m_hWnd, &update, FALSE));
    EXPECT_GE(update.right, 150);
    EXPECT_GE(update.bottom, 110);
}

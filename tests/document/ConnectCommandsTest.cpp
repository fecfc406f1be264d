// Snap points added to and removed from symbols, connectors drawn between
// ports and ports dragged onto other ports, over a real diagram with real
// symbols, all through the diagram's own history.
#include <memory>
#include <string>
#include <vector>

#include "CommandRoundTrip.h"
#include "shapes/SymbolTestSupport.h"
#include "DocumentTestSupport.h"
#include "document/ConnectCommands.h"
#include "document/MacroCommand.h"
#include "document/SnapPointCommands.h"
#include "model/BoolProperty.h"
#include "model/ComponentText.h"
#include "model/Connection.h"
#include "model/PointerMap.h"
#include "model/PropertyIds.h"
#include "shapes/Connector.h"
#include "shapes/LineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

std::string Describe(const POINT& point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

CSymbolSnapPoint* NewSnapPoint(int x, int y)
{
    CSymbolSnapPoint* pSnapPoint = new CSymbolSnapPoint;
    pSnapPoint->Create(x, y, 3);
    return pSnapPoint;
}

// How many connections at the port join it to the other one, either way.
int JoinsBetween(CSymbolComponent* pSymbol, CSnapPoint* pPort, CSnapPoint* pOther)
{
    CConnectionList at;
    pSymbol->GetConnectionsAt(pPort, &at);
    int nCount = 0;
    for (int i = 0; i < at.GetSize(); ++i)
        nCount += pSymbol->GetOtherEnd(at[i]) == pOther ? 1 : 0;
    return nCount;
}

int ConnectionCountAt(CSymbolComponent* pSymbol, CSnapPoint* pPort)
{
    CConnectionList at;
    pSymbol->GetConnectionsAt(pPort, &at);
    return at.GetSize();
}

std::vector<CComponent*> Reported(CDiagramCommand* pCommand)
{
    CComponentList list;
    pCommand->AppendComponentsTo(&list);
    std::vector<CComponent*> reported;
    for (int i = 0; i < list.GetSize(); ++i)
        reported.push_back(list[i]);
    return reported;
}

// Two symbols side by side on the page, each a rectangle with one port on
// the side that faces the other: A's at (40, 10), B's at (100, 10).
class ConnectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pA = AddSymbol(RECT{0, 0, 40, 20});
        m_pB = AddSymbol(RECT{100, 0, 140, 20});
        m_pPortA = AddPort(m_pA, 40, 10);
        m_pPortB = AddPort(m_pB, 100, 10);
        m_diagram->Advise(&m_listener);
    }

    CSymbolComponent* AddSymbol(const RECT& frame)
    {
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->Create(frame.left, frame.top, frame.right, frame.bottom);
        pSymbol->AppendChild(pRect);
        pSymbol->UpdateBounds(nullptr, FALSE);
        m_diagram->AppendChild(pSymbol);
        return pSymbol;
    }

    // The symbol moves along when the far end of one of its connections
    // moves, instead of letting go of it.
    static void SetFollows(CSymbolComponent* pSymbol)
    {
        CBoolProperty follows(PROPID_FOLLOW_CONNECTION);
        follows.SetValue(1);
        pSymbol->PutProperty(&follows);
    }

    static CSymbolSnapPoint* AddPort(CSymbolComponent* pSymbol, int x, int y)
    {
        CSymbolSnapPoint* pPort = NewSnapPoint(x, y);
        pSymbol->AddPort(pPort);
        pSymbol->UpdateBounds(nullptr, FALSE);
        return pPort;
    }

    CReferenceCensus Census(std::vector<CComponent*> extra = {})
    {
        std::vector<CComponent*> all = {m_pA, m_pB, m_pPortA, m_pPortB};
        all.insert(all.end(), extra.begin(), extra.end());
        return CReferenceCensus(all);
    }

    std::vector<std::string> m_heard;
    CRecordingListener m_listener{&m_heard, "view"};
    DiagramHolder m_diagram;
    CSymbolComponent* m_pA = nullptr;
    CSymbolComponent* m_pB = nullptr;
    CSymbolSnapPoint* m_pPortA = nullptr;
    CSymbolSnapPoint* m_pPortB = nullptr;
};

// ---- Dragging a port ----

// The target's symbol follows its connections, as a connector does. The
// undo takes the join apart before it moves the port back, so the symbol
// stays where it stood, and the redo joins the two again.
TEST_F(ConnectCommandsTest, DraggedPortJoinsTheTargetAndUndoTakesThatJoinApart)
{
    SetFollows(m_pB);
    const std::vector<BYTE> before = DiagramBytes(m_diagram.p);
    CConnectPortCommand* pCommand = new CConnectPortCommand(m_diagram.p);
    pCommand->AddComponent(m_pPortA);
    pCommand->SetOffset(60, 0);
    pCommand->SetTargetPort(m_pPortB);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));

    EXPECT_EQ("100,10", Describe(m_pPortA->GetPosition()));
    EXPECT_EQ(1, JoinsBetween(m_pA, m_pPortA, m_pPortB));
    EXPECT_EQ(1, JoinsBetween(m_pB, m_pPortB, m_pPortA));
    EXPECT_EQ((std::vector<CComponent*>{m_pA, m_pB}), Reported(pCommand));
    EXPECT_EQ((std::vector<std::string>{"view:2"}), m_heard);

    ASSERT_EQ(pCommand, m_diagram->Undo());
    EXPECT_EQ("40,10", Describe(m_pPortA->GetPosition()));
    EXPECT_EQ(0, JoinsBetween(m_pA, m_pPortA, m_pPortB));
    EXPECT_EQ(0, m_pB->GetConnectionCount());
    EXPECT_EQ("100,10", Describe(m_pPortB->GetPosition()));
    EXPECT_EQ(before, DiagramBytes(m_diagram.p));

    ASSERT_EQ(pCommand, m_diagram->Redo());
    EXPECT_EQ("100,10", Describe(m_pPortA->GetPosition()));
    EXPECT_EQ(1, JoinsBetween(m_pA, m_pPortA, m_pPortB));
    EXPECT_EQ(1, ConnectionCountAt(m_pA, m_pPortA));
    EXPECT_EQ(3u, m_heard.size());
}

// Moving a port takes apart its joins to symbols that do not follow; the
// undo makes them again as they were, end A first, and only once.
TEST_F(ConnectCommandsTest, UndoJoinsTheFormerPartnersAgainInTheirOrder)
{
    ASSERT_NE(nullptr, m_pB->Connect(m_pPortB, m_pPortA));
    for (CSnapPoint* pTarget : {static_cast<CSnapPoint*>(nullptr), static_cast<CSnapPoint*>(m_pPortB)}) {
        CConnectPortCommand* pCommand = new CConnectPortCommand(m_diagram.p);
        pCommand->AddComponent(m_pPortA);
        pCommand->SetOffset(0, 5);
        pCommand->SetTargetPort(pTarget);
        ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));
        EXPECT_EQ(pTarget ? 1 : 0, ConnectionCountAt(m_pA, m_pPortA));
        EXPECT_TRUE(m_diagram->Undo());
        EXPECT_EQ("40,10", Describe(m_pPortA->GetPosition()));
        ASSERT_EQ(1, m_pA->GetConnectionCount());
        ASSERT_EQ(1, m_pB->GetConnectionCount());
        EXPECT_EQ(m_pA->GetConnection(0), m_pB->GetConnection(0));
        EXPECT_EQ(static_cast<ISnapPoint*>(m_pPortB), m_pA->GetConnection(0)->GetEndA());
    }
}

TEST_F(ConnectCommandsTest, PortCommandWithoutOneOwnedPortFailsButStillFires)
{
    CSymbolSnapPoint* pLoose = NewSnapPoint(5, 5);
    const CRefPtr<CSymbolSnapPoint> holdLoose(pLoose);
    const std::vector<std::vector<CComponent*>> cases = {{}, {m_pPortA, m_pPortB}, {pLoose}};
    for (const std::vector<CComponent*>& components : cases) {
        m_heard.clear();
        CConnectPortCommand command(m_diagram.p);
        for (CComponent* pComponent : components)
            command.AddComponent(pComponent);
        command.SetOffset(10, 0);
        command.SetTargetPort(m_pPortB);
        EXPECT_EQ(0, command.Execute());
        EXPECT_EQ(0, command.Undo());
        EXPECT_EQ((std::vector<std::string>{"view:2", "view:2"}), m_heard);
    }
    EXPECT_EQ("40,10", Describe(m_pPortA->GetPosition()));
    EXPECT_EQ(0, ConnectionCountAt(m_pA, m_pPortA));
}

// ---- Drawing a connector ----

TEST_F(ConnectCommandsTest, ConnectorDrawnBetweenPortsComesBackAsTheSameObject)
{
    const CReferenceCensus before = Census();
    const int nChildren = m_diagram->GetChildCount();
    const POINT path[] = {{40, 10}, {70, 30}, {100, 10}};
    CConnectCommand* pCommand = new CConnectCommand(m_diagram.p);
    pCommand->SetPoints(path, 3);
    pCommand->SetSourcePort(m_pPortA);
    pCommand->SetTargetPort(m_pPortB);
    pCommand->SetSourceEndStyle(1);
    pCommand->SetTargetEndStyle(2);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));

    ASSERT_EQ(1, pCommand->GetComponentCount());
    CConnector* pConnector = dynamic_cast<CConnector*>((*pCommand->GetComponents())[0]);
    ASSERT_NE(nullptr, pConnector);
    CRefPtr<CConnector> watch(pConnector);
    ASSERT_EQ(nChildren + 1, m_diagram->GetChildCount());
    EXPECT_EQ(pConnector, m_diagram->GetChild(nChildren));
    EXPECT_EQ(m_pPortA, pConnector->GetAttachedSourcePort());
    EXPECT_EQ(m_pPortB, pConnector->GetAttachedTargetPort());
    CLineComponent* pPath = pConnector->GetPathLine();
    ASSERT_NE(nullptr, pPath);
    LONG style = -1;
    EXPECT_TRUE(pPath->GetLongValue(PROPID_LINE + 5, &style));
    EXPECT_EQ(1, style);
    EXPECT_TRUE(pPath->GetLongValue(PROPID_LINE + 6, &style));
    EXPECT_EQ(2, style);
    EXPECT_EQ((std::vector<CComponent*>{pConnector, m_pA, m_pB}), Reported(pCommand));
    EXPECT_EQ((std::vector<std::string>{"view:1"}), m_heard);
    const CReferenceCensus executed = Census({pConnector});

    for (int nCycle = 0; nCycle < 2; ++nCycle) {
        ASSERT_EQ(pCommand, m_diagram->Undo());
        EXPECT_EQ(nChildren, m_diagram->GetChildCount());
        EXPECT_EQ(-1, m_diagram->IndexOfChild(pConnector));
        EXPECT_EQ(0, ConnectionCountAt(m_pA, m_pPortA));
        EXPECT_EQ(0, ConnectionCountAt(m_pB, m_pPortB));

        ASSERT_EQ(pCommand, m_diagram->Redo());
        EXPECT_EQ(pConnector, (*pCommand->GetComponents())[0]);
        EXPECT_EQ(nChildren, m_diagram->IndexOfChild(pConnector));
        EXPECT_EQ(m_pPortA, pConnector->GetAttachedSourcePort());
        EXPECT_EQ(m_pPortB, pConnector->GetAttachedTargetPort());
        EXPECT_EQ(1, ConnectionCountAt(m_pA, m_pPortA));
        ExpectSameCensus(executed, Census({pConnector}));
    }

    // Undone and forgotten: the connector dies with the command and lets go
    // of everything it held.
    EXPECT_TRUE(m_diagram->Undo());
    m_diagram->GetCommandHistory()->Clear();
    EXPECT_EQ(1, pConnector->GetRefCount());
    watch = CRefPtr<CConnector>();
    ExpectSameCensus(before, Census());
}

TEST_F(ConnectCommandsTest, GivenConnectorKeepsItsPathAndIsListedOnce)
{
    CConnector* pConnector = new CConnector;
    const POINT path[] = {{40, 40}, {70, 50}, {100, 40}};
    pConnector->CreatePath(path, 3, nullptr, nullptr);
    m_diagram->AppendChild(pConnector);
    const int nChildren = m_diagram->GetChildCount();

    CConnectCommand* pCommand = new CConnectCommand(m_diagram.p);
    pCommand->AddComponent(pConnector);
    pCommand->SetSourcePort(m_pPortA);
    pCommand->SetTargetPort(m_pPortB);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));

    EXPECT_EQ(nChildren, m_diagram->GetChildCount());
    EXPECT_EQ(m_pPortA, pConnector->GetAttachedSourcePort());
    EXPECT_EQ(m_pPortB, pConnector->GetAttachedTargetPort());
    // The path runs between the ports now, through the point it had.
    ASSERT_EQ(3, pConnector->GetVertexCount());
    POINT middle;
    pConnector->GetVertexWorld(&middle, 1);
    EXPECT_EQ("70,50", Describe(middle));
}

// ---- Snap points ----

TEST_F(ConnectCommandsTest, SnapPointAddedToTurnedSymbolKeepsItsPlaceAndTakesTheNextName)
{
    m_pA->Rotate(900, 20.0f, 10.0f, 1, 1);
    m_pA->UpdateBounds(nullptr, FALSE);
    CRectangleComponent* pNamed = new CRectangleComponent;
    pNamed->Create(200, 200, 210, 210);
    m_diagram->AppendChild(pNamed);
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(25, 15);
    const CString strType = GetComponentTypeText(pSnapPoint);
    pNamed->SetName(strType + "1");
    const int nChildren = m_pA->GetChildCount();
    const int nPorts = m_pA->GetPortCount();

    CAddSnapPointCommand* pCommand = new CAddSnapPointCommand(m_diagram.p);
    pCommand->SetSymbol(m_pA);
    pCommand->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));

    for (int nCycle = 0; nCycle < 2; ++nCycle) {
        EXPECT_EQ("25,15", Describe(pSnapPoint->GetPosition()));
        ASSERT_EQ(nChildren + 1, m_pA->GetChildCount());
        EXPECT_EQ(pSnapPoint, m_pA->GetChild(nChildren));
        ASSERT_EQ(nPorts + 1, m_pA->GetPortCount());
        EXPECT_EQ(pSnapPoint, m_pA->GetPort(nPorts));
        EXPECT_EQ(m_pA, pSnapPoint->GetOwner());
        EXPECT_EQ(strType + "2", GetComponentNameText(pSnapPoint));

        ASSERT_EQ(pCommand, m_diagram->Undo());
        EXPECT_EQ(nChildren, m_pA->GetChildCount());
        EXPECT_EQ(nPorts, m_pA->GetPortCount());
        EXPECT_EQ(nullptr, pSnapPoint->GetOwner());
        EXPECT_EQ(nullptr, pSnapPoint->GetParent());
        ASSERT_EQ(pCommand, m_diagram->Redo());
    }
}

// The added snap point is a child of the symbol and one of its ports: a move
// of the symbol must carry it once, not once for each.
TEST_F(ConnectCommandsTest, AddedSnapPointMovesWithItsSymbolOnce)
{
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(20, 15);
    CAddSnapPointCommand* pCommand = new CAddSnapPointCommand(m_diagram.p);
    pCommand->SetSymbol(m_pA);
    pCommand->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));
    POINT ignored;
    m_pA->GetGraphicInterface()->Offset(&ignored, 10, 0);
    EXPECT_EQ("30,15", Describe(pSnapPoint->GetPosition()));
    m_pA->GetBoundsInterface()->Offset(&ignored, 0, 10);
    EXPECT_EQ("30,25", Describe(pSnapPoint->GetPosition()));
    EXPECT_EQ("50,20", Describe(m_pPortA->GetPosition()));
}

// A snap point outside the symbol's frame widens its extent at once, and
// its removal narrows it again: nothing later has to recompute the bounds.
TEST_F(ConnectCommandsTest, SnapPointOutsideTheFrameWidensTheSymbolUntilRemoved)
{
    const RECT before = m_pA->GetBoundsRect();
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(-30, 15);
    CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(m_diagram.p);
    pAdd->SetSymbol(m_pA);
    pAdd->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pAdd));
    EXPECT_EQ(-30, m_pA->GetBoundsRect().left);

    CRemoveSnapPointCommand* pRemove = new CRemoveSnapPointCommand(m_diagram.p);
    pRemove->SetSymbol(m_pA);
    pRemove->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pRemove));
    EXPECT_EQ(before.left, m_pA->GetBoundsRect().left);
    ASSERT_EQ(pRemove, m_diagram->Undo());
    EXPECT_EQ(-30, m_pA->GetBoundsRect().left);
    ASSERT_EQ(pAdd, m_diagram->Undo());
    EXPECT_EQ(before.left, m_pA->GetBoundsRect().left);
}

TEST_F(ConnectCommandsTest, RemovedSnapPointComesBackToItsPlaceAmongTheChildren)
{
    CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(m_diagram.p);
    pAdd->SetSymbol(m_pA);
    std::vector<CSymbolSnapPoint*> snapPoints;
    for (int i = 0; i < 4; ++i) {
        snapPoints.push_back(NewSnapPoint(5 + 10 * i, 20));
        pAdd->AddComponent(snapPoints.back());
    }
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pAdd));
    CSymbolSnapPoint* pSecond = snapPoints[1];
    const int nPlace = m_pA->IndexOfChild(pSecond);

    // The removal is the addition's inverse; run it through the history as
    // its own step.
    CRemoveSnapPointCommand* pRemove = new CRemoveSnapPointCommand(m_diagram.p);
    pRemove->SetSymbol(m_pA);
    pRemove->AddComponent(pSecond);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pRemove));
    EXPECT_EQ(-1, m_pA->IndexOfChild(pSecond));
    EXPECT_EQ(nullptr, pSecond->GetOwner());
    EXPECT_EQ(4, m_pA->GetPortCount());

    ASSERT_EQ(pRemove, m_diagram->Undo());
    EXPECT_EQ(nPlace, m_pA->IndexOfChild(pSecond));
    EXPECT_EQ(m_pA, pSecond->GetOwner());
    EXPECT_EQ(5, m_pA->GetPortCount());
    EXPECT_EQ("15,20", Describe(pSecond->GetPosition()));
}

TEST_F(ConnectCommandsTest, SnapPointCommandsWithoutSymbolOrOwnPortChangeNothing)
{
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(5, 5);
    const CRefPtr<CSymbolSnapPoint> hold(pSnapPoint);
    CAddSnapPointCommand add(m_diagram.p);
    add.AddComponent(pSnapPoint);
    EXPECT_EQ(0, add.Execute());
    CRemoveSnapPointCommand remove(m_diagram.p);
    remove.AddComponent(m_pPortA);
    EXPECT_EQ(0, remove.Execute());
    EXPECT_TRUE(m_heard.empty());

    // B's port is no port of A: asking A to let go of it leaves it alone.
    CRemoveSnapPointCommand foreign(m_diagram.p);
    foreign.SetSymbol(m_pA);
    foreign.AddComponent(m_pPortB);
    EXPECT_EQ(1, foreign.Execute());
    EXPECT_EQ(m_pB, m_pPortB->GetOwner());
    EXPECT_EQ(m_pA, m_pPortA->GetOwner());
    EXPECT_EQ(1, m_pB->GetPortCount());
    EXPECT_EQ(nullptr, pSnapPoint->GetParent());
}

TEST_F(ConnectCommandsTest, SnapPointThatIsAChildAlreadyIsNotListedTwice)
{
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(10, 10);
    m_pA->AppendChild(pSnapPoint);
    const int nChildren = m_pA->GetChildCount();
    CAddSnapPointCommand* pCommand = new CAddSnapPointCommand(m_diagram.p);
    pCommand->SetSymbol(m_pA);
    pCommand->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pCommand));
    EXPECT_EQ(nChildren, m_pA->GetChildCount());
    EXPECT_EQ(pSnapPoint, m_pA->GetPort(m_pA->GetPortCount() - 1));
    // The symbol's list and its port list hold it, and so does the command.
    EXPECT_EQ(3, pSnapPoint->GetRefCount());
}

// A port dragged onto a new snap point: undoing the drag and the snap point
// must not leave the join behind, pointing at a port that no symbol owns.
TEST_F(ConnectCommandsTest, SnapPointTakenAwayTakesItsConnectionsAlong)
{
    SetFollows(m_pB);
    CSymbolSnapPoint* pSnapPoint = NewSnapPoint(100, 15);
    const CRefPtr<CSymbolSnapPoint> watch(pSnapPoint);
    // Counts of components only: the snap point's own values change with its
    // name, and with them the counts of the values it shared.
    const std::vector<LONG> before = {m_pA->GetRefCount(), m_pB->GetRefCount(), m_pPortA->GetRefCount()};
    CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(m_diagram.p);
    pAdd->SetSymbol(m_pB);
    pAdd->AddComponent(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pAdd));
    CConnectPortCommand* pDrag = new CConnectPortCommand(m_diagram.p);
    pDrag->AddComponent(m_pPortA);
    pDrag->SetOffset(60, 5);
    pDrag->SetTargetPort(pSnapPoint);
    ASSERT_EQ(1, m_diagram->ExecuteCommand(pDrag));
    ASSERT_EQ(1, JoinsBetween(m_pA, m_pPortA, pSnapPoint));

    EXPECT_TRUE(m_diagram->Undo());
    EXPECT_EQ(0, JoinsBetween(m_pA, m_pPortA, pSnapPoint));
    EXPECT_TRUE(m_diagram->Undo());
    EXPECT_EQ(nullptr, pSnapPoint->GetOwner());
    EXPECT_EQ(0, ConnectionCountAt(m_pA, m_pPortA));
    EXPECT_EQ(0, m_pB->GetConnectionCount());

    EXPECT_TRUE(m_diagram->Redo());
    EXPECT_TRUE(m_diagram->Redo());
    EXPECT_EQ(1, JoinsBetween(m_pA, m_pPortA, pSnapPoint));
    EXPECT_EQ(1, JoinsBetween(m_pB, pSnapPoint, m_pPortA));
    EXPECT_EQ("100,15", Describe(m_pPortA->GetPosition()));

    EXPECT_TRUE(m_diagram->Undo());
    EXPECT_TRUE(m_diagram->Undo());
    m_diagram->GetCommandHistory()->Clear();
    EXPECT_EQ(before, (std::vector<LONG>{m_pA->GetRefCount(), m_pB->GetRefCount(), m_pPortA->GetRefCount()}));
    EXPECT_EQ(1, pSnapPoint->GetRefCount());
}

// A snap point standing alone on the page goes into a symbol and comes back
// to the page on undo. The command remembers the page as its former parent
// without holding the diagram, whose history holds the command.
TEST(SnapPointFromThePage, ReturnsToThePageAndLetsTheDiagramGo)
{
    CSymbolSnapPoint* pLoose = NewSnapPoint(300, 300);
    const CRefPtr<CSymbolSnapPoint> watch(pLoose);
    {
        DiagramHolder diagram;
        CSymbolComponent* pSymbol = new CSymbolComponent;
        pSymbol->Create();
        diagram->AppendChild(pSymbol);
        diagram->AppendChild(pLoose);
        CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(diagram.p);
        pAdd->SetSymbol(pSymbol);
        pAdd->AddComponent(pLoose);
        ASSERT_EQ(1, diagram->ExecuteCommand(pAdd));
        EXPECT_EQ(pSymbol, pLoose->GetParent());
        EXPECT_TRUE(diagram->Undo());
        EXPECT_EQ(static_cast<CComponent*>(diagram.p), pLoose->GetParent());
        EXPECT_EQ(1, diagram->IndexOfChild(pLoose));
        EXPECT_EQ("300,300", Describe(pLoose->GetPosition()));
        EXPECT_TRUE(diagram->Redo());
    }
    EXPECT_EQ(1, pLoose->GetRefCount());
}

// ---- Round trips over the shared diagram ----

CSymbolComponent* SymbolNamed(CRoundTripDiagram& f, const char* pszName)
{
    return dynamic_cast<CSymbolComponent*>(f.Get(pszName));
}

CSnapPoint* PortNamed(CRoundTripDiagram& f, const char* pszName) { return dynamic_cast<CSnapPoint*>(f.Get(pszName)); }

CDiagramCommand* NewAddSnapPoint(CRoundTripDiagram& f, const char* pszSymbol, CComponent* pSnapPoint)
{
    CAddSnapPointCommand* pAdd = new CAddSnapPointCommand(f.Diagram());
    pAdd->SetSymbol(SymbolNamed(f, pszSymbol));
    pAdd->AddComponent(pSnapPoint);
    return pAdd;
}

CDiagramCommand* NewRemoveSnapPoint(CRoundTripDiagram& f, const char* pszSymbol, CComponent* pSnapPoint)
{
    CRemoveSnapPointCommand* pRemove = new CRemoveSnapPointCommand(f.Diagram());
    pRemove->SetSymbol(SymbolNamed(f, pszSymbol));
    pRemove->AddComponent(pSnapPoint);
    return pRemove;
}

CDiagramCommand* NewConnectPort(CRoundTripDiagram& f, CSnapPoint* pPort, int dx, int dy, CSnapPoint* pTarget)
{
    CConnectPortCommand* pDrag = new CConnectPortCommand(f.Diagram());
    pDrag->AddComponent(pPort);
    pDrag->SetOffset(dx, dy);
    pDrag->SetTargetPort(pTarget);
    return pDrag;
}

CSnapPoint* ConnectorEnd(CRoundTripDiagram& f, int nEnd)
{
    return dynamic_cast<CConnector*>(f.Get("Connector"))->GetEndPort(nEnd);
}

const RoundTripCase kConnectRoundTrips[] = {
    {"add a new snap point", [](CRoundTripDiagram& f) { return NewAddSnapPoint(f, "SymbolA", NewSnapPoint(90, 320)); }},
    {"add a snap point to a turned symbol",
     [](CRoundTripDiagram& f) {
         // Turned as the diagram turns a symbol: its connector follows.
         CSymbolComponent* pSymbol = SymbolNamed(f, "SymbolA");
         pSymbol->Rotate(450, 90.0f, 340.0f, 1, 1);
         pSymbol->UpdateBounds(nullptr, FALSE);
         CPointerMap map;
         map.AddSymbolConnections(pSymbol);
         pSymbol->PostAllPortsEvent(0, 1);
         pSymbol->PropagateConnectionEvents(&map);
         return NewAddSnapPoint(f, "SymbolA", NewSnapPoint(90, 320));
     }},
    {"add the loose snap point", [](CRoundTripDiagram& f) { return NewAddSnapPoint(f, "SymbolB", f.Get("Loose")); }},
    {"remove a connected port", [](CRoundTripDiagram& f) { return NewRemoveSnapPoint(f, "SymbolA", f.Get("PortA")); }},
    // The undo puts the port back first in the port list, not last.
    {"remove the first of two ports",
     [](CRoundTripDiagram& f) { return NewRemoveSnapPoint(f, "SymbolA", f.Get("PortA")); }, true,
     [](CRoundTripDiagram& f) { AddPortAt(SymbolNamed(f, "SymbolA"), 40, 340); }},
    // A snap point that is a child as well as a port: added and taken away
    // again in one step, whose undo gives it back to the symbol first.
    {"add and remove a snap point",
     [](CRoundTripDiagram& f) {
         CSymbolSnapPoint* pSnapPoint = NewSnapPoint(350, 320);
         CMacroCommand* pMacro = new CMacroCommand(f.Diagram());
         pMacro->AddSubCommand(NewAddSnapPoint(f, "SymbolB", pSnapPoint));
         pMacro->AddSubCommand(NewRemoveSnapPoint(f, "SymbolB", pSnapPoint));
         return static_cast<CDiagramCommand*>(pMacro);
     },
     false},
    {"connect two ports along a path",
     [](CRoundTripDiagram& f) {
         const POINT path[] = {{140, 340}, {220, 420}, {300, 340}};
         CConnectCommand* pConnect = new CConnectCommand(f.Diagram());
         pConnect->SetPoints(path, 3);
         pConnect->SetSourcePort(PortNamed(f, "PortB"));
         pConnect->SetTargetPort(PortNamed(f, "PortA"));
         pConnect->SetTargetEndStyle(1);
         return static_cast<CDiagramCommand*>(pConnect);
     }},
    {"connect a given connector",
     [](CRoundTripDiagram& f) {
         CConnector* pConnector = new CConnector;
         const POINT path[] = {{100, 500}, {200, 500}};
         pConnector->CreatePath(path, 2, nullptr, nullptr);
         CConnectCommand* pConnect = new CConnectCommand(f.Diagram());
         pConnect->AddComponent(pConnector);
         pConnect->SetSourcePort(PortNamed(f, "PortA"));
         return static_cast<CDiagramCommand*>(pConnect);
     }},
    {"drag a port that a connector follows",
     [](CRoundTripDiagram& f) { return NewConnectPort(f, PortNamed(f, "PortA"), 0, 20, nullptr); }},
    {"drag a connector end off its port",
     [](CRoundTripDiagram& f) { return NewConnectPort(f, ConnectorEnd(f, CConnector::SourceEnd), 0, 30, nullptr); }},
    // The connector's end follows the port it is joined to, and on the
    // undo returns to where it lay loose, as it was down to its flags.
    {"drag a port onto a connector's loose end",
     [](CRoundTripDiagram& f) { return NewConnectPort(f, PortNamed(f, "PortB"), 16, 8, ConnectorEnd(f, CConnector::SourceEnd)); },
     true,
     [](CRoundTripDiagram& f) { dynamic_cast<CConnector*>(f.Get("Connector"))->DisconnectSource(); }},
    // The squashed symbol's extent changes and comes back; its default port
    // must keep the same own point, though several show at its page point.
    {"drag a port of a squashed symbol",
     [](CRoundTripDiagram& f) { return NewConnectPort(f, PortNamed(f, "PortA"), 5, 13, nullptr); }, true,
     [](CRoundTripDiagram& f) {
         CComponentList symbol;
         symbol.Add(f.Get("SymbolA"));
         f.Diagram()->ScaleComponents(&symbol, 1.0f, 0.13f, 0);
     }},
    {"drag a port onto the port it is joined to",
     [](CRoundTripDiagram& f) {
         CSnapPoint* pEnd = ConnectorEnd(f, CConnector::TargetEnd);
         return NewConnectPort(f, PortNamed(f, "PortB"), 0, 10, pEnd);
     }},
};

// The connector whose loose end a port is dragged onto reroutes, and its
// extent goes with the path at once, not at some later change.
TEST(ConnectCommandsRoundTrip, AConnectorJoinedAtItsLooseEndTakesItsExtentAlong)
{
    CRoundTripDiagram f;
    CConnector* pConnector = dynamic_cast<CConnector*>(f.Get("Connector"));
    pConnector->DisconnectSource();
    ASSERT_EQ(1, f.Diagram()->ExecuteCommand(
                     NewConnectPort(f, PortNamed(f, "PortB"), 16, 8, ConnectorEnd(f, CConnector::SourceEnd))));
    const RECT joined = pConnector->GetBoundsRect();
    pConnector->UpdateBounds(nullptr, FALSE);
    EXPECT_TRUE(EqualRect(&joined, &pConnector->GetBoundsRect()));
}

TEST(ConnectCommandsRoundTrip, EveryCommandReturnsTheDiagramExactly)
{
    for (const RoundTripCase& testCase : kConnectRoundTrips)
        ExpectCommandRoundTrip(testCase);
}

} // namespace

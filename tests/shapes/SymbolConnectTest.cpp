// Symbols joined port to port: connecting and its refusals, disconnecting,
// nested symbols' connections, the graph walks, pruning inside a container
// and the symbol interface over attached connectors.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "SymbolTestSupport.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/ConnectionEnd.h"
#include "model/EngineGuids.h"
#include "model/IConnector.h"
#include "model/InterfaceList.h"
#include "model/ModelTestSupport.h"
#include "model/PropertyIds.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// The frame goes in through a child shape, and UpdateBounds runs after the append so that the
// child is already there. The symbol comes back without a parent; the caller appends it to one.
CSymbolComponent* NewSymbolAt(const RECT& frame)
{
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->AppendChild(new CTestShape(frame));
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// The value starts at 1, so a port that leaves it unwritten counts as enabled.
BOOL PortEnabled(CSnapPoint* pPort)
{
    LONG value = 1;
    pPort->GetLongValue(PROPID_PORT_ENABLED, &value);
    return value != 0;
}

// A symbol whose ports take one connection each and show it through their
// switch, as a connector's end ports do; it records what it hears.
class CRecordingSymbol : public CSymbolComponent {
public:
    // Looks at this symbol's own port and ignores the far one. A second connection at a port is
    // therefore refused by that port's owner, whichever symbol Connect is called on.
    BOOL CanConnect(CSnapPoint* pPort, CSnapPoint*) override
    {
        CConnectionList at;
        GetConnectionsAt(pPort, &at);
        return at.GetSize() == 0;
    }
    void OnConnectionAdded(CConnection* pConnection) override
    {
        // The text keeps whether the record was already in this symbol's list at the moment of the
        // call, so a test can check that listing comes before telling.
        m_heard.push_back(IsListed(pConnection) ? "added, listed" : "added, not listed");
        SetPortEnabled(GetOwnEnd(pConnection), FALSE);
    }
    void OnConnectionRemoved(CConnection* pConnection) override
    {
        m_heard.push_back("removed");
        // The port can be switched on again without a look at other records, because CanConnect
        // lets no second one onto it.
        SetPortEnabled(GetOwnEnd(pConnection), TRUE);
    }
    std::vector<std::string> m_heard;

private:
    bool IsListed(CConnection* pConnection)
    {
        for (int i = 0; i < GetConnectionCount(); ++i)
            if (GetConnection(i) == pConnection)
                return true;
        return false;
    }
    static void SetPortEnabled(CSnapPoint* pPort, BOOL bEnabled)
    {
        // Covers a record for which GetOwnEnd finds no port of this symbol.
        if (!pPort)
            return;
        CBoolProperty value(PROPID_PORT_ENABLED);
        value.SetValue(bEnabled);
        pPort->PutProperty(&value);
    }
};

// Two symbols side by side in a diagram, each with one port at (20, 5).
struct Pair {
    // The members are initialised in the order they are declared: the symbols must stand before
    // the ports, whose initialisers use them. The first frame ends at x = 20 where the second
    // begins, so both ports lie on the shared edge.
    CTestDiagram diagram;
    CSymbolComponent* pA = NewSymbolAt(RECT{0, 0, 20, 10});
    CSymbolComponent* pB = NewSymbolAt(RECT{20, 0, 40, 10});
    CSnapPoint* pPortA = AddPortAt(pA, 20, 5);
    CSnapPoint* pPortB = AddPortAt(pB, 20, 5);

    Pair()
    {
        // The fixture takes no reference of its own on the symbols. A test that removes one from
        // the diagram and goes on using it must call AddRef first and Release once it is back.
        diagram.AppendChild(pA);
        diagram.AppendChild(pB);
    }
};

} // namespace

TEST(SymbolConnect, ARecordIsListedAtBothEndsWithOneReferenceEach)
{
    Pair pair;
    // The returned pointer carries no reference for the caller. The count of 2 below comes from
    // the two symbols' lists alone, so a test that needs the record after a disconnect has to add
    // its own.
    CConnection* pConnection = pair.pA->Connect(pair.pPortA, pair.pPortB);
    ASSERT_NE(nullptr, pConnection);
    EXPECT_EQ(static_cast<ISnapPoint*>(pair.pPortA), pConnection->GetEndA());
    EXPECT_EQ(static_cast<ISnapPoint*>(pair.pPortB), pConnection->GetEndB());
    EXPECT_EQ(pConnection, pair.pA->GetConnection(0));
    EXPECT_EQ(pConnection, pair.pB->GetConnection(0));
    EXPECT_EQ(2, pConnection->GetRefCount());
    // The search starts from the second port's symbol and still finds the record, since both
    // symbols list it.
    EXPECT_EQ(pConnection, pair.pB->FindConnectionDeep(pair.pPortA, pair.pPortB));
    EXPECT_EQ(nullptr, pair.pB->FindConnectionDeep(pair.pPortB, pair.pPortA)) << "the order of the ends matters";

    // Refused: one port twice, the same pair in the same order, a port
    // without owner. The other order makes a second record.
    CSymbolSnapPoint* pLoose = NewHeld<CSymbolSnapPoint>();
    EXPECT_EQ(nullptr, pair.pA->Connect(pair.pPortA, pair.pPortA));
    EXPECT_EQ(nullptr, pair.pA->Connect(pair.pPortA, pair.pPortB));
    EXPECT_EQ(nullptr, pair.pA->Connect(pair.pPortA, pLoose));
    EXPECT_EQ(nullptr, pair.pA->Connect(pLoose, pair.pPortA));
    // A null port is refused by the same null answer as the other cases.
    EXPECT_EQ(nullptr, pair.pA->Connect(nullptr, pair.pPortA));
    CConnection* pBack = pair.pB->Connect(pair.pPortB, pair.pPortA);
    ASSERT_NE(nullptr, pBack);
    EXPECT_NE(pConnection, pBack);
    // Two records join the same two ports, one for each order, and each is listed at both symbols;
    // the refused calls before them left nothing behind.
    EXPECT_EQ(2, pair.pA->GetConnectionCount());
    EXPECT_EQ(2, pair.pB->GetConnectionCount());
    pLoose->Release();

    // Disconnecting from either symbol empties both lists; the record lets
    // go of its ends and dies with the last list's reference.
    pConnection->AddRef();
    pair.pB->Disconnect(pair.pPortA, pair.pPortB);
    EXPECT_EQ(1, pConnection->GetRefCount()) << "only the test's";
    EXPECT_EQ(nullptr, pConnection->GetEndA());
    // The second record moves up from index 1 to index 0 once the first has left the list.
    EXPECT_EQ(pBack, pair.pA->GetConnection(0));
    EXPECT_EQ(1, pair.pB->GetConnectionCount());
    pair.pA->Disconnect(pair.pPortA, pair.pPortB); // gone already: nothing happens
    EXPECT_EQ(1, pair.pA->GetConnectionCount());
    pConnection->Release();
    EXPECT_EQ(2, pair.pPortA->GetRefCount()) << "the symbol's and the remaining record's";
}

TEST(SymbolConnect, TwoPortsOfOneSymbolMakeOneEntry)
{
    // This symbol is never put in a diagram, so the test also shows that Connect works without
    // one.
    CSymbolComponent* pSymbol = NewHeld<CSymbolComponent>();
    CSnapPoint* pLeft = AddPortAt(pSymbol, 0, 0);
    CSnapPoint* pRight = AddPortAt(pSymbol, 9, 0);
    CConnection* pConnection = pSymbol->Connect(pLeft, pRight);
    ASSERT_NE(nullptr, pConnection);
    // Both ends have the same owner, so the record is entered in one list once. Its count is 1
    // from that list and 2 with the test's reference; a double entry would show as 3.
    EXPECT_EQ(1, pSymbol->GetConnectionCount());
    pConnection->AddRef();
    EXPECT_EQ(2, pConnection->GetRefCount());
    pSymbol->Disconnect(pLeft, pRight);
    EXPECT_EQ(0, pSymbol->GetConnectionCount());
    EXPECT_EQ(1, pConnection->GetRefCount());
    pConnection->Release();
    pSymbol->Release();
}

TEST(SymbolConnect, BothOwnersAreAskedAndToldWithTheRecordListed)
{
    CTestDiagram diagram;
    CRecordingSymbol* pA = new CRecordingSymbol;
    CRecordingSymbol* pB = new CRecordingSymbol;
    diagram.AppendChild(pA);
    diagram.AppendChild(pB);
    CSnapPoint* pPortA = AddPortAt(pA, 0, 0);
    CSnapPoint* pPortB = AddPortAt(pB, 0, 0);
    CSnapPoint* pOtherB = AddPortAt(pB, 5, 0);
    ASSERT_NE(nullptr, pA->Connect(pPortA, pPortB));
    EXPECT_FALSE(PortEnabled(pPortA));
    EXPECT_FALSE(PortEnabled(pPortB));
    EXPECT_EQ((std::vector<std::string>{"added, listed"}), pA->m_heard);
    EXPECT_EQ((std::vector<std::string>{"added, listed"}), pB->m_heard);

    // One connection per port: each direction is asked.
    EXPECT_EQ(nullptr, pA->Connect(pPortA, pOtherB)) << "A's port is taken";
    EXPECT_EQ(nullptr, pB->Connect(pOtherB, pPortA)) << "the far port is taken";

    // One call on one side is enough: the other symbol hears of the removal too, and both ports
    // are switched on again.
    pA->DisconnectFrom(pB);
    EXPECT_TRUE(PortEnabled(pPortA));
    EXPECT_TRUE(PortEnabled(pPortB));
    EXPECT_EQ((std::vector<std::string>{"added, listed", "removed"}), pB->m_heard);
    EXPECT_EQ(0, pB->GetConnectionCount());
    // The pair of ports refused above is accepted now, so the removal has really freed the first
    // symbol's port.
    EXPECT_NE(nullptr, pB->Connect(pOtherB, pPortA));
}

TEST(SymbolConnect, DisconnectFromLeavesTheConnectionsToOthers)
{
    Pair pair;
    CSymbolComponent* pC = NewSymbolAt(RECT{40, 0, 60, 10});
    pair.diagram.AppendChild(pC);
    CSnapPoint* pPortC = AddPortAt(pC, 40, 5);
    CSnapPoint* pSecondA = AddPortAt(pair.pA, 0, 5);
    pair.pA->Connect(pair.pPortA, pair.pPortB);
    pair.pA->Connect(pSecondA, pair.pPortB);
    // This record shares its near port with one that leads to pB. DisconnectFrom must therefore
    // choose by the far symbol and not by the port, or this record would go as well.
    CConnection* pToC = pair.pA->Connect(pair.pPortA, pPortC);
    CConnectionList toB;
    pair.pA->CollectConnectionsTo(pair.pB, &toB);
    EXPECT_EQ(2, toB.GetSize());
    pair.pA->DisconnectFrom(pair.pB);
    ASSERT_EQ(1, pair.pA->GetConnectionCount());
    EXPECT_EQ(pToC, pair.pA->GetConnection(0));
    EXPECT_EQ(0, pair.pB->GetConnectionCount());
    // A null symbol matches no connection and removes nothing.
    pair.pA->DisconnectFrom(nullptr);
    EXPECT_EQ(1, pair.pA->GetConnectionCount());
}

// A symbol that leaves the diagram and comes back finds its connections
// listed at the far symbol where they stood, also when two of them join
// the same far symbol with another record between them.
TEST(SymbolConnect, ASymbolBackInTheDiagramFindsItsConnectionsInTheirPlacesAtTheFarEnd)
{
    Pair pair;
    CSymbolComponent* pC = NewSymbolAt(RECT{40, 0, 60, 10});
    pair.diagram.AppendChild(pC);
    CSnapPoint* pPortC = AddPortAt(pC, 40, 5);
    CSnapPoint* pSecondA = AddPortAt(pair.pA, 0, 5);
    CConnection* pFirst = pair.pA->Connect(pair.pPortA, pair.pPortB);
    CConnection* pBetween = pC->Connect(pPortC, pair.pPortB);
    CConnection* pLast = pair.pA->Connect(pSecondA, pair.pPortB);
    // The order in which the records were made is the order in pB's list. The middle one belongs
    // to pC, so it stays listed while pA is away and the other two must return on either side of
    // it.
    const std::vector<CConnection*> listed = {pFirst, pBetween, pLast};
    // Captures the fixture by reference, so each call reads the list as it stands at that moment.
    auto listOfB = [&pair] {
        std::vector<CConnection*> list;
        for (int i = 0; i < pair.pB->GetConnectionCount(); ++i)
            list.push_back(pair.pB->GetConnection(i));
        return list;
    };
    ASSERT_EQ(listed, listOfB());
    // Keeps the symbol alive between RemoveChild and AppendChild, when no parent holds it.
    pair.pA->AddRef();
    pair.diagram.RemoveChild(pair.pA);
    EXPECT_EQ((std::vector<CConnection*>{pBetween}), listOfB());
    pair.diagram.AppendChild(pair.pA);
    pair.pA->Release();
    // Appending the returning records at the end would give pBetween, pFirst, pLast and fail here.
    EXPECT_EQ(listed, listOfB());
}

// A record between two of a symbol's own ports has no far symbol to drop it:
// the symbol keeps it while it is out of the diagram and after.
TEST(SymbolConnect, ASymbolOutOfTheDiagramKeepsTheJoinBetweenItsOwnPorts)
{
    Pair pair;
    CSnapPoint* pSecondA = AddPortAt(pair.pA, 0, 5);
    CConnection* pOwn = pair.pA->Connect(pair.pPortA, pSecondA);
    ASSERT_NE(nullptr, pOwn);
    pair.pA->AddRef();
    pair.diagram.RemoveChild(pair.pA);
    // The count is read while the symbol has no parent, which shows that the record was kept and
    // not dropped and made again.
    EXPECT_EQ(1, pair.pA->GetConnectionCount());
    pair.diagram.AppendChild(pair.pA);
    pair.pA->Release();
    ASSERT_EQ(1, pair.pA->GetConnectionCount());
    EXPECT_EQ(pOwn, pair.pA->GetConnection(0));
    // One list means one reference. If coming back had entered the record a second time, the count
    // would be 2.
    EXPECT_EQ(1, pOwn->GetRefCount()) << "listed once";
}

namespace {

// A symbol holding two nested symbols joined to each other, the first of
// them also joined to an outside symbol; all three in a container group.
struct Nested {
    CTestDiagram diagram;
    CComponent* pGroup = new CComponent;
    CSymbolComponent* pOuter = NewSymbolAt(RECT{0, 0, 50, 50});
    CSymbolComponent* pInner1 = NewSymbolAt(RECT{0, 0, 10, 10});
    CSymbolComponent* pInner2 = NewSymbolAt(RECT{20, 0, 30, 10});
    CSymbolComponent* pOutside = NewSymbolAt(RECT{100, 0, 110, 10});
    // Unlike the other symbols, this one goes straight into the diagram and stays outside the
    // group, so a connection to it does not lead to a member of the group.
    CSymbolComponent* pStranger = NewSymbolAt(RECT{200, 0, 210, 10});
    CSnapPoint* pPort1 = AddPortAt(pInner1, 10, 5);
    CSnapPoint* pPort2 = AddPortAt(pInner2, 20, 5);
    CSnapPoint* pPortOut = AddPortAt(pOutside, 100, 5);
    CSnapPoint* pPortStranger = AddPortAt(pStranger, 200, 5);
    // These three have no initialisers; they are set in the constructor body, after the symbols
    // have been given their parents.
    CConnection* pInside;
    CConnection* pToOutside;
    CConnection* pToStranger;

    Nested()
    {
        pOuter->AppendChild(pInner1);
        pOuter->AppendChild(pInner2);
        diagram.AppendChild(pGroup);
        diagram.AppendChild(pStranger);
        pGroup->AppendChild(pOuter);
        pGroup->AppendChild(pOutside);
        // The order of these calls fixes the order of the lists, which the tests rely on: pInner1
        // lists pInside then pToOutside, and pInner2 lists pInside then pToStranger.
        pInside = pInner1->Connect(pPort1, pPort2);
        pToOutside = pInner1->Connect(pPort1, pPortOut);
        pToStranger = pInner2->Connect(pPort2, pPortStranger);
        // With the test's reference each record stands at 3: one for each of its two lists and one
        // here. A record removed from both lists drops to 1 and can still be examined.
        for (CConnection* p : {pInside, pToOutside, pToStranger})
            p->AddRef(); // the test's
    }
    // The body runs before the members are destroyed, so these references are given back while the
    // diagram still exists.
    ~Nested()
    {
        for (CConnection* p : {pInside, pToOutside, pToStranger})
            p->Release();
    }
};

} // namespace

namespace {
// Carries the start symbol to the worker thread and the two results back. The test reads the lists
// after it has waited for the thread to end.
struct SChainWalks {
    CSymbolComponent* pFirst;
    CComponentList symbols;
    CConnectionList following;
};

DWORD WINAPI WalkTheChain(LPVOID pParam)
{
    SChainWalks* pWalks = static_cast<SChainWalks*>(pParam);
    pWalks->pFirst->CollectConnectedSymbols(&pWalks->symbols);
    pWalks->pFirst->CollectFollowingConnections(&pWalks->following);
    return 0;
}
} // namespace

// A chain of symbols, each joined to the next and following it: both walks
// go its whole length in its order, on a thread whose stack is far too
// small to nest a call for each symbol.
TEST(SymbolConnect, TheGraphWalksGoALongChainOnASmallStack)
{
    // A stack of 64 KB shared among 30000 symbols leaves about 2 bytes for each, so a walk that
    // nested one call per symbol could not finish.
    const int kCount = 30000;
    CTestDiagram diagram;
    std::vector<CSymbolComponent*> chain;
    std::vector<CSnapPoint*> ports;
    CBoolProperty follow(PROPID_FOLLOW_CONNECTION);
    follow.SetValue(1);
    for (int i = 0; i < kCount; ++i) {
        chain.push_back(NewSymbolAt(RECT{i * 20, 0, i * 20 + 10, 10}));
        ports.push_back(AddPortAt(chain.back(), i * 20 + 10, 5));
        // CollectFollowingConnections goes past a far symbol only if that symbol follows. Without
        // this property the walk would stop after the first link.
        chain.back()->PutProperty(&follow);
        diagram.AppendChild(chain.back());
    }
    std::vector<CConnection*> links;
    // Inner ports serve two links: ports[1] ends links[0] and begins links[1]. For 30000 symbols
    // this makes 29999 links.
    for (int i = 0; i + 1 < kCount; ++i)
        links.push_back(chain[i]->Connect(ports[i], ports[i + 1]));
    ASSERT_TRUE(std::find(links.begin(), links.end(), nullptr) == links.end());

    SChainWalks walks;
    walks.pFirst = chain[0];
    // The start is put in the list beforehand so that it counts as visited and stands first.
    // Otherwise the walk would add it when it came back to it from the second symbol, and the
    // order would not match the chain.
    walks.symbols.Add(chain[0]);
    // With this flag the size is the stack's reserved limit. Without it the number would be the
    // initially committed size, and the reserve could be the much larger default.
    HANDLE hThread = ::CreateThread(nullptr, 64 * 1024, &WalkTheChain, &walks, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                    nullptr);
    ASSERT_NE(nullptr, hThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 60000));
    // Starts at a value other than the thread's 0, so a failed query does not look like success.
    DWORD nExit = 1;
    ::GetExitCodeThread(hThread, &nExit);
    ::CloseHandle(hThread);
    EXPECT_EQ(0u, nExit);
    // Both sizes are asserted and not just expected, because the loops below index the lists up to
    // these counts.
    ASSERT_EQ(kCount, walks.symbols.GetSize());
    ASSERT_EQ(kCount - 1, walks.following.GetSize());
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(chain[i], walks.symbols[i]) << i;
    for (int i = 0; i + 1 < kCount; ++i)
        EXPECT_EQ(links[i], walks.following[i]) << i;
}

TEST(SymbolConnect, NestedSymbolsConnectionsAreFoundAndRemovedWhereTheyAreListed)
{
    Nested nested;
    // The outer symbol owns neither port; the record is found in the lists of the symbols nested
    // in it.
    EXPECT_EQ(nested.pInside, nested.pOuter->FindConnectionDeep(nested.pPort1, nested.pPort2));
    CConnectionList at;
    nested.pOuter->GetConnectionsAt(nested.pPort1, &at);
    ASSERT_EQ(2, at.GetSize());
    EXPECT_EQ(nested.pInside, at[0]);
    EXPECT_EQ(nested.pToOutside, at[1]);

    // Removed through the outer symbol, the record leaves the nested lists.
    nested.pOuter->Disconnect(nested.pPort1, nested.pPortOut);
    EXPECT_EQ(1, nested.pInner1->GetConnectionCount());
    EXPECT_EQ(0, nested.pOutside->GetConnectionCount());
    EXPECT_EQ(1, nested.pToOutside->GetRefCount()) << "only the test's";
}

TEST(SymbolConnect, InsideAGroupOnlyTheConnectionsToTheOtherMembersStayEachRemovedOnce)
{
    Nested nested;
    // The record between the two nested symbols is listed by both of them and
    // leads to neither of the group's members; the outside symbol is one.
    CConnectionList deep;
    nested.pOuter->CollectConnectionsDeep(&deep);
    // Three records make four entries: pInner1 gives pInside and pToOutside, pInner2 gives pInside
    // and pToStranger. The record listed twice is what makes the check for a single removal below
    // worthwhile.
    ASSERT_EQ(4, deep.GetSize());
    // The call matters here for its effect: given the plain group, pOuter drops the nested
    // connections that lead to none of the group's members.
    nested.pOuter->AcceptsChild(nested.pGroup);
    EXPECT_EQ(1, nested.pInside->GetRefCount()) << "removed once, only the test's reference left";
    EXPECT_EQ(1, nested.pToStranger->GetRefCount());
    EXPECT_EQ(nullptr, nested.pInside->GetEndA());
    EXPECT_EQ(3, nested.pToOutside->GetRefCount()) << "kept: the test's and both ends'";
    EXPECT_EQ(1, nested.pInner1->GetConnectionCount());
    EXPECT_EQ(0, nested.pInner2->GetConnectionCount());
    EXPECT_EQ(0, nested.pStranger->GetConnectionCount());
    EXPECT_EQ(1, nested.pOutside->GetConnectionCount());

    // The count answered is the number of records removed.
    CComponentList none;
    // With an empty list there is nobody left to stay connected to, so pToOutside, the last
    // record, goes and the answer is 1. The second call finds nothing to remove.
    EXPECT_EQ(1, nested.pOuter->KeepConnectionsTo(&none));
    EXPECT_EQ(0, nested.pOuter->KeepConnectionsTo(&none));
}

TEST(SymbolConnect, InsideASymbolEveryConnectionStays)
{
    Nested nested;
    CSymbolComponent* pHost = NewHeld<CSymbolComponent>();
    // The same call as with the group, but the argument is a symbol and no pruning takes place:
    // the four entries are the same as before.
    nested.pOuter->AcceptsChild(pHost);
    CConnectionList deep;
    nested.pOuter->CollectConnectionsDeep(&deep);
    EXPECT_EQ(4, deep.GetSize());
    pHost->Release();
}

TEST(SymbolConnect, TheGraphWalksReachAcrossNestingOnceEach)
{
    Nested nested;
    // The stranger reaches the nested symbols and through them the outside
    // one; the walk comes back to its start.
    CComponentList symbols;
    nested.pStranger->CollectConnectedSymbols(&symbols);
    // The order shows a depth-first walk. pInner2 lists pInside before pToStranger, and the walk
    // goes through pInner1 to pOutside before it takes up pToStranger, so the start comes last.
    ASSERT_EQ(4, symbols.GetSize());
    EXPECT_EQ(nested.pInner2, symbols[0]);
    EXPECT_EQ(nested.pInner1, symbols[1]);
    EXPECT_EQ(nested.pOutside, symbols[2]);
    EXPECT_EQ(nested.pStranger, symbols[3]);

    // Only the far symbols that follow carry the walk on.
    CConnectionList following;
    nested.pOutside->CollectFollowingConnections(&following);
    ASSERT_EQ(1, following.GetSize());
    EXPECT_EQ(nested.pToOutside, following[0]);
    CBoolProperty follow(PROPID_FOLLOW_CONNECTION);
    follow.SetValue(1);
    // Now the walk from pOutside passes pInner1 and picks up pInside. It ends there, because
    // pInner2 does not follow, and pToStranger stays out.
    nested.pInner1->PutProperty(&follow);
    following.RemoveAll();
    nested.pOutside->CollectFollowingConnections(&following);
    ASSERT_EQ(2, following.GetSize());
    EXPECT_EQ(nested.pInside, following[1]);

    // Queued events of every nested record are dropped together.
    CConnectionEnd* pEvent = new CConnectionEnd(nested.pPort1, 0);
    for (CConnection* p : {nested.pInside, nested.pToOutside, nested.pToStranger})
        p->InsertEntry(pEvent, 1);
    pEvent->Release();
    nested.pOuter->ClearConnectionEvents();
    for (CConnection* p : {nested.pInside, nested.pToOutside, nested.pToStranger})
        EXPECT_EQ(0, p->GetEntryCount());
}

// ---- The symbol interface over connectors ----

namespace {

// A connector's stand-in: a symbol with a source port and a target port
// whose far owners are its ends.
class CTestConnector : public CSymbolComponent, public TInterfacePair<IConnector> {
public:
    // Port 0 is the source end and port 1 the target end; the other methods depend on this order
    // of creation.
    CTestConnector()
    {
        AddPortAt(this, 0, 0);
        AddPortAt(this, 0, 0);
    }
    // The pointer goes out without an added reference, unlike in COM, so callers do not release
    // what they get from here.
    bool QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (IsEqualGUID(iid, IID_IConnector)) {
            *ppOut = static_cast<IConnector*>(this);
            return true;
        }
        return CSymbolComponent::QueryInterface(iid, ppOut);
    }
    // Both bases declare these methods. Forwarding them to the symbol gives the object one
    // reference count and one id, whichever interface is used.
    LONG AddRef() override { return CSymbolComponent::AddRef(); }
    LONG Release() override { return CSymbolComponent::Release(); }
    int GetId() override { return CComponent::GetId(); }
    int GetEnds(ISymbol** ppSource, ISymbol** ppTarget) override
    {
        int nCount = 0;
        for (ISymbol** ppOut : {ppSource, ppTarget}) {
            ISymbol* pEnd = ppOut == ppSource ? GetSource() : GetTarget();
            // An unattached end is not counted and its output is left unwritten, so a caller
            // should set its pointers to null beforehand.
            if (!pEnd)
                continue;
            ++nCount;
            // GetSource and GetTarget return a reference. It passes to the caller along with the
            // pointer, or is released at once if that output was not wanted.
            if (ppOut)
                *ppOut = pEnd;
            else
                ReleaseInterface(pEnd);
        }
        return nCount;
    }
    ISymbol* GetSource() override { return EndAt(0); }
    ISymbol* GetTarget() override { return EndAt(1); }
    int ReservedSlot() override { return 0; }

    // Joins the end port to the symbol's first port.
    void Attach(int nEnd, CSymbolComponent* pSymbol) { Connect(GetPort(nEnd), pSymbol->GetPort(0)); }

private:
    // Follows the first record at the port to the far port and on to its owner. The answer is null
    // if nothing is attached or the owner is not a symbol; otherwise it carries a reference that
    // the caller must release.
    ISymbol* EndAt(int nEnd)
    {
        CConnectionList at;
        GetConnectionsAt(GetPort(nEnd), &at);
        CSnapPoint* pFar = at.GetSize() > 0 ? GetOtherEnd(at[0]) : nullptr;
        CSymbolComponent* pOwner = pFar ? dynamic_cast<CSymbolComponent*>(pFar->GetOwner()) : nullptr;
        if (!pOwner)
            return nullptr;
        pOwner->AddRef();
        return pOwner->GetSymbolInterface();
    }
};

// Symbols 1..4 and connectors 11.. in a diagram: 1 -> 2 -> 3 -> 1 (a cycle)
// and 3 -> 4.
struct Graph {
    CTestDiagram diagram;
    std::vector<CSymbolComponent*> symbols;
    std::vector<CTestConnector*> connectors;

    Graph()
    {
        for (int i = 1; i <= 4; ++i) {
            CSymbolComponent* pSymbol = NewSymbolAt(RECT{0, 0, 10, 10});
            AddPortAt(pSymbol, 0, 0);
            diagram.AppendChild(pSymbol);
            pSymbol->SetId(i); // after the diagram has given it one
            symbols.push_back(pSymbol);
        }
        // The row order fixes the ids: the connector from 1 to 2 gets 11 and the one from 3 to 4
        // gets 14. It also fixes the order in which each symbol lists its connectors, which the
        // expected lists depend on.
        const int links[][2] = {{1, 2}, {2, 3}, {3, 1}, {3, 4}};
        for (const auto& link : links) {
            CTestConnector* pConnector = new CTestConnector;
            diagram.AppendChild(pConnector);
            // The size is read before the push_back below, so the first connector gets 11 + 0.
            pConnector->SetId(11 + static_cast<int>(connectors.size()));
            pConnector->Attach(0, Symbol(link[0]));
            pConnector->Attach(1, Symbol(link[1]));
            connectors.push_back(pConnector);
        }
    }
    CSymbolComponent* Symbol(int nId) { return symbols[static_cast<size_t>(nId - 1)]; }
    // The result carries no reference and must not be released, unlike the symbols returned by
    // GetOtherSymbol.
    ISymbol* Interface(int nId)
    {
        void* pOut = nullptr;
        EXPECT_TRUE(Symbol(nId)->QueryInterface(IID_ISymbol, &pOut));
        return static_cast<ISymbol*>(pOut);
    }
};

template <class TInterface>
std::vector<int> IdsOf(CInterfaceList<TInterface>& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.push_back(list.GetAt(i)->GetId());
    return ids;
}

} // namespace

TEST(SymbolInterface, CountsAndListsTheConnectorsBySide)
{
    Graph graph;
    ISymbol* pThree = graph.Interface(3);
    EXPECT_EQ(static_cast<ISymbol*>(graph.Symbol(3)), pThree);
    EXPECT_EQ(3, pThree->GetId());
    // Symbol 3 is the target of connector 12 and the source of 13 and 14, hence three in all, two
    // outgoing and one incoming.
    EXPECT_EQ(3, pThree->GetConnectorCount());
    EXPECT_EQ(2, pThree->GetOutgoingCount());
    EXPECT_EQ(1, pThree->GetIncomingCount());
    CInterfaceList<IConnector> all, outgoing, incoming;
    EXPECT_EQ(3, pThree->EnumConnectors(&all));
    EXPECT_EQ(2, pThree->EnumOutgoing(&outgoing));
    EXPECT_EQ(1, pThree->EnumIncoming(&incoming));
    EXPECT_EQ((std::vector<int>{12, 13, 14}), IdsOf(all));
    EXPECT_EQ((std::vector<int>{13, 14}), IdsOf(outgoing));
    EXPECT_EQ((std::vector<int>{12}), IdsOf(incoming));
    // connectors[2] has id 13 and runs from 3 to 1, so it is in the list of all and in the
    // outgoing one, but not in the incoming one.
    EXPECT_EQ(3, graph.connectors[2]->GetRefCount()) << "the diagram's and one for each list";

    CInterfaceList<ISymbol> neighbours, successors, predecessors;
    EXPECT_EQ(3, pThree->EnumNeighbours(&neighbours));
    EXPECT_EQ(2, pThree->EnumSuccessors(&successors));
    EXPECT_EQ(1, pThree->EnumPredecessors(&predecessors));
    // The neighbours come in the order of the connectors 12, 13 and 14, whose far ends are 2, 1
    // and 4.
    EXPECT_EQ((std::vector<int>{2, 1, 4}), IdsOf(neighbours));
    EXPECT_EQ((std::vector<int>{1, 4}), IdsOf(successors));
    EXPECT_EQ((std::vector<int>{2}), IdsOf(predecessors));

    IConnector* pFound = pThree->FindConnectedConnector(14);
    ASSERT_EQ(static_cast<IConnector*>(graph.connectors[3]), pFound);
    // FindConnectedConnector returns a reference, which has to be given back here; the same holds
    // for GetOtherSymbol below.
    ReleaseInterface(pFound);
    EXPECT_EQ(nullptr, pThree->FindConnectedConnector(99));
    EXPECT_EQ(nullptr, graph.Interface(4)->GetOtherSymbol(graph.connectors[0])) << "attached at neither end";
    EXPECT_EQ(nullptr, graph.Interface(4)->GetOtherSymbol(nullptr));
    ISymbol* pOther = graph.Interface(4)->GetOtherSymbol(graph.connectors[3]);
    EXPECT_EQ(pThree, pOther);
    ReleaseInterface(pOther);

    // A symbol's own interface answers nothing a plain symbol lacks.
    void* pOut = nullptr;
    EXPECT_FALSE(graph.Symbol(1)->QueryInterface(IID_IConnector, &pOut));
    EXPECT_EQ(nullptr, QueryConnectorInterface(graph.Symbol(1)));
    EXPECT_EQ(static_cast<IConnector*>(graph.connectors[0]), QueryConnectorInterface(graph.connectors[0]));
    EXPECT_EQ(nullptr, QueryConnectorInterface(nullptr));
}

TEST(SymbolInterface, ReachableSymbolsAreCollectedOnceOverACycle)
{
    Graph graph;
    const LONG nBefore = graph.Symbol(1)->GetRefCount();
    {
        CInterfaceList<ISymbol> reachable;
        // Depth first: 2, back to 1 from there, then 3 from 1 and 4 from 3.
        EXPECT_EQ(1, graph.Interface(1)->CollectReachable(&reachable)) << "added at the first level";
        EXPECT_EQ((std::vector<int>{2, 1, 3, 4}), IdsOf(reachable));
        // The block ends the list's life before the last check, so that its references are back by
        // then.
        EXPECT_EQ(nBefore + 1, graph.Symbol(1)->GetRefCount()) << "the list holds one reference";
    }
    EXPECT_EQ(nBefore, graph.Symbol(1)->GetRefCount());

    CInterfaceList<ISymbol> downstream, upstream;
    graph.Interface(4)->CollectDownstream(&downstream);
    // Symbol 4 has no outgoing connector, so there is nothing downstream of it.
    EXPECT_TRUE(IdsOf(downstream).empty());
    graph.Interface(4)->CollectUpstream(&upstream);
    // Upstream goes against the arrows: 3 leads to 4, 2 to 3 and 1 to 2. Symbol 3 also leads to 1
    // but is in the list already, which ends the walk.
    EXPECT_EQ((std::vector<int>{3, 2, 1}), IdsOf(upstream));
    EXPECT_EQ(0, graph.Interface(4)->CollectUpstream(nullptr));
}

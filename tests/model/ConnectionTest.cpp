// Connection records: the event queue, the ends and their references, who
// follows, where events go, the archive form, and the map of connections a
// move has dealt with.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "ModelTestSupport.h"
#include "model/Connection.h"
#include "model/ConnectionEnd.h"
#include "model/EngineGuids.h"
#include "model/IntProperty.h"
#include "model/ISnapPoint.h"
#include "model/PointerMap.h"

namespace {

// A port with a position of its own choosing and an owner.
class CTestPort : public CComponent, public ISnapPoint {
public:
    // The owner is stored as a plain pointer without a reference, so a test has to keep the owner
    // alive for as long as its ports may be asked for it.
    explicit CTestPort(POINT position = POINT{0, 0}, CComponent* pOwner = nullptr)
        : m_position(position), m_pOwner(pOwner)
    {}
    CComponent* GetPortComponent() override { return this; }
    CComponent* GetPortOwner() override { return m_pOwner; }
    POINT GetPortPosition() override { return m_position; }

    // Public so that a test can move the port after a connection has taken it, as the coinciding
    // ends test does.
    POINT m_position;
    CComponent* m_pOwner;
};

// Records the values of the events forwarded to it.
class CRecordingSink : public IConnection {
public:
    // Refuses every id, but clears a given out pointer first so that the caller is not left with
    // an old value.
    bool QueryInterface(const GUID&, void** ppOut) override
    {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    LONG Forward(IEngineObject* pEvent) override
    {
        // Starts as null so that an event without the connection end interface is recorded as -1.
        // The query adds no reference on an end, so nothing is released here.
        IConnectionEnd* pEnd = nullptr;
        pEvent->QueryInterface(IID_IConnectionEnd, reinterpret_cast<void**>(&pEnd));
        m_values.push_back(pEnd ? pEnd->GetValue() : -1);
        return 1;
    }
    std::vector<LONG> m_values;
};

// The order in which the queue hands its events out.
std::vector<LONG> Drain(CConnection& connection)
{
    // Each PopEntry hands one event to the sink, and false ends the loop. The queue is empty
    // afterwards, so a test that wants to go on with it has to fill it again.
    CRecordingSink sink;
    while (connection.PopEntry(&sink)) {
    }
    return sink.m_values;
}

// A connection event with the value as its tag; the test keeps the
// creation reference.
CConnectionEnd* Event(ISnapPoint* pPort, LONG value) { return new CConnectionEnd(pPort, value); }

// The component comes back with one reference that belongs to the caller, who releases it at the
// end of the test.
CComponent* OwnerFollowing(LONG value)
{
    CComponent* pOwner = NewHeld<CComponent>();
    CIntProperty follow(PROPID_FOLLOW_CONNECTION);
    follow.SetValue(value);
    pOwner->AddProperty(&follow);
    return pOwner;
}

} // namespace

TEST(Connection, TheQueueKeepsFourEventsInPriorityOrderAndDropsTheLowestValue)
{
    CTestPort* pPort = NewHeld<CTestPort>();
    CConnection* pConnection = new CConnection(pPort, nullptr);
    // A new connection starts with a count of zero, unlike a connection end, which starts at one.
    // Without this call the test would hold no reference for the final Release to give back.
    pConnection->AddRef();
    // Tags: the priority times ten plus the arrival order.
    const DWORD priorities[] = {5, 1, 9, 5};
    std::vector<CConnectionEnd*> events;
    for (int i = 0; i < 4; ++i) {
        // The tags come out as 50, 11, 92 and 53, so the two events of priority 5 can still be
        // told apart by their last digit.
        events.push_back(Event(pPort, static_cast<LONG>(priorities[i] * 10 + i)));
        EXPECT_TRUE(pConnection->InsertEntry(events.back(), priorities[i]));
        // One reference from creation and one taken by the queue.
        EXPECT_EQ(2, events.back()->GetRefCount());
    }
    // Lower priorities leave first. The tie at priority 5 is settled by arrival, so 50 goes before
    // 53.
    EXPECT_EQ((std::vector<LONG>{11, 50, 53, 92}), Drain(*pConnection));
    for (CConnectionEnd* pEvent : events)
        EXPECT_EQ(1, pEvent->GetRefCount()) << "released once handed out";

    // Drain emptied the queue, so the same four events go in again and bring it back to its limit
    // of four.
    for (int i = 0; i < 4; ++i)
        pConnection->InsertEntry(events[static_cast<size_t>(i)], priorities[i]);
    CConnectionEnd* pFifth = Event(pPort, 34);
    // The queue holds priorities 1, 5, 5 and 9. Taking in 3 pushes out the 1, although that one
    // would have been next to leave, and 3, 5, 5, 9 remain.
    EXPECT_TRUE(pConnection->InsertEntry(pFifth, 3));
    EXPECT_EQ(1, events[1]->GetRefCount()) << "the priority 1 event was dropped";
    EXPECT_EQ(4, pConnection->GetEntryCount());
    EXPECT_EQ((std::vector<LONG>{34, 50, 53, 92}), Drain(*pConnection));

    // A null event is refused with false.
    EXPECT_FALSE(pConnection->InsertEntry(nullptr, 0));
    pFifth->Release();
    for (CConnectionEnd* pEvent : events)
        pEvent->Release();
    pConnection->Release();
    // Every event and end A held the port. The count is back to the test's own reference only
    // because the five events and the connection were all released before this line.
    EXPECT_EQ(1, pPort->GetRefCount());
    pPort->Release();
}

TEST(Connection, PoppingAnEmptyQueueCallsNobodyAndClearingReleasesEveryEvent)
{
    // A local record is destroyed by its scope, so it is used without AddRef and Release; a
    // Release that reached zero would delete it.
    CConnection connection;
    CRecordingSink sink;
    EXPECT_FALSE(connection.PopEntry(&sink));
    EXPECT_TRUE(sink.m_values.empty());

    CTestPort* pPort = NewHeld<CTestPort>();
    CConnectionEnd* pEvent = Event(pPort, 0);
    EXPECT_EQ(2, pPort->GetRefCount()) << "an event holds its port";
    connection.InsertEntry(pEvent, 1);
    // The same event may be queued twice. Each entry takes its own reference, which makes three
    // with the one from creation.
    connection.InsertEntry(pEvent, 2);
    EXPECT_EQ(3, pEvent->GetRefCount());
    connection.ClearEntries();
    EXPECT_EQ(0, connection.GetEntryCount());
    EXPECT_EQ(1, pEvent->GetRefCount());
    EXPECT_FALSE(connection.PopEntry(&sink));
    pEvent->Release();
    EXPECT_EQ(1, pPort->GetRefCount());
    pPort->Release();
}

TEST(Connection, EndsAreHeldWhileSetAndLetGoOnDetachAndDestruction)
{
    CTestPort* pA = NewHeld<CTestPort>();
    CTestPort* pB = NewHeld<CTestPort>();
    CTestPort* pC = NewHeld<CTestPort>();
    CConnection* pConnection = new CConnection(pA, pB);
    pConnection->AddRef();
    // The test's own reference plus the one the connection takes for its end.
    EXPECT_EQ(2, pA->GetRefCount());
    EXPECT_EQ(2, pB->GetRefCount());

    pConnection->SetEndB(pC);
    EXPECT_EQ(1, pB->GetRefCount());
    EXPECT_EQ(2, pC->GetRefCount());
    pConnection->SetEndB(pC); // the same end again keeps one reference
    EXPECT_EQ(2, pC->GetRefCount());

    CConnectionEnd* pEvent = Event(pA, 0);
    pConnection->InsertEntry(pEvent, 0);
    // Detach drops both ends and empties the queue as well, but the record itself stays usable:
    // ends are set on it again below.
    pConnection->Detach();
    EXPECT_EQ(nullptr, pConnection->GetEndA());
    EXPECT_EQ(nullptr, pConnection->GetEndB());
    EXPECT_EQ(0, pConnection->GetEntryCount());
    EXPECT_EQ(1, pEvent->GetRefCount());
    EXPECT_EQ(2, pA->GetRefCount()) << "the event still holds it";
    EXPECT_EQ(1, pC->GetRefCount());

    // Ends are set once more so that the destructor has references to give back; after Detach it
    // would have none.
    pConnection->SetEndA(pA);
    pConnection->SetEndB(pB);
    EXPECT_EQ(0, pConnection->Release()) << "the last reference destroys the record";
    // The test and the event that is still alive. The event has to be released before the loop
    // below can see every port reach zero.
    EXPECT_EQ(2, pA->GetRefCount());
    EXPECT_EQ(1, pB->GetRefCount());
    pEvent->Release();
    for (CTestPort* pPort : {pA, pB, pC})
        EXPECT_EQ(0, pPort->Release());
}

TEST(Connection, TheFarOwnerFollowsByItsFollowConnectionValue)
{
    // The owners are crossed with the ends: end A belongs to the one that stays, end B to the one
    // that follows. An answer taken from the wrong end would therefore show.
    CComponent* pFollows = OwnerFollowing(1);
    CComponent* pStays = OwnerFollowing(0);
    CComponent* pSilent = NewHeld<CComponent>(); // no FollowConnection at all
    CTestPort* pA = NewHeld<CTestPort>(POINT{0, 0}, pStays);
    CTestPort* pB = NewHeld<CTestPort>(POINT{0, 0}, pFollows);
    CTestPort* pLoose = NewHeld<CTestPort>();
    CTestPort* pQuiet = NewHeld<CTestPort>(POINT{0, 0}, pSilent);
    {
        // The inner scope destroys the connection, and with it the references on its ends, before
        // the ports are expected to reach zero.
        CConnection connection(pA, pB);
        EXPECT_TRUE(connection.OtherEndFollows(pA)) << "end A asks end B's owner";
        EXPECT_FALSE(connection.OtherEndFollows(pB));
        EXPECT_TRUE(connection.EndBOwnerFollows());
        EXPECT_FALSE(connection.EndAOwnerFollows());
        EXPECT_FALSE(connection.OtherEndFollows(nullptr));
        EXPECT_FALSE(connection.OtherEndFollows(pLoose)) << "a port that is neither end";

        connection.SetEndB(pLoose);
        EXPECT_FALSE(connection.OtherEndFollows(pA)) << "an end without owner";
        connection.SetEndB(pQuiet);
        EXPECT_FALSE(connection.OtherEndFollows(pA)) << "an owner without the value";
        // With no end B there is no owner to ask, and the answer is false.
        connection.SetEndB(nullptr);
        EXPECT_FALSE(connection.EndBOwnerFollows());
    }
    // The list type is spelled out because ports and plain components have different pointer
    // types. Ports go before the owners they point to.
    for (CComponent* p : std::initializer_list<CComponent*>{pA, pB, pLoose, pQuiet, pFollows, pStays, pSilent})
        EXPECT_EQ(0, p->Release());
}

TEST(Connection, EventsTravelToTheOppositeEnd)
{
    CComponent* pOwner = NewHeld<CComponent>();
    CTestPort* pA = NewHeld<CTestPort>(POINT{0, 0}, pOwner);
    CTestPort* pB = NewHeld<CTestPort>(POINT{0, 0}, pOwner);
    CTestPort* pOther = NewHeld<CTestPort>();
    // This record lives until the test ends, so Detach has to give up its ends before the final
    // reference checks.
    CConnection connection(pA, pB);
    CConnectionEnd* pAtA = Event(pA, 0);
    CConnectionEnd* pAtB = Event(pB, 0);
    CConnectionEnd* pElsewhere = Event(pOther, 0);
    // The event's port picks the direction: an event at end A goes to end B, and the other way
    // round. A port that matches neither end has no target.
    EXPECT_EQ(pB, connection.GetForwardTarget(pAtA));
    EXPECT_EQ(pA, connection.GetForwardTarget(pAtB));
    EXPECT_EQ(nullptr, connection.GetForwardTarget(pElsewhere));
    // Something that is no connection end goes nowhere.
    EXPECT_EQ(nullptr, connection.GetForwardTarget(pOwner->GetBoundsInterface()));
    EXPECT_EQ(nullptr, connection.GetForwardTarget(nullptr));
    // The owners here are no symbols: nobody listens.
    EXPECT_EQ(0, connection.Forward(pAtA));
    // Offering the event to the far side left no reference behind.
    EXPECT_EQ(1, pAtA->GetRefCount());

    connection.SetEndA(nullptr);
    EXPECT_EQ(nullptr, connection.GetForwardTarget(pAtB)) << "no end A to go to";
    // End B is still set, but the event's port no longer matches any end, so no opposite side can
    // be found.
    EXPECT_EQ(nullptr, connection.GetForwardTarget(pAtA));
    for (CConnectionEnd* pEvent : {pAtA, pAtB, pElsewhere})
        pEvent->Release();
    connection.Detach();
    for (CComponent* p : std::initializer_list<CComponent*>{pA, pB, pOther, pOwner})
        EXPECT_EQ(0, p->Release());
}

TEST(Connection, EndsCoincideOnlyWhenBothAreSetAtOnePoint)
{
    CTestPort* pA = NewHeld<CTestPort>(POINT{5, 7});
    CTestPort* pB = NewHeld<CTestPort>(POINT{5, 7});
    {
        // Two different ports at the same point count as coinciding; the comparison is by
        // position, not by identity.
        CConnection connection(pA, pB);
        EXPECT_TRUE(connection.EndsCoincide());
        // The positions are asked for on each call, so a moved port shows at once without the
        // connection being told.
        pB->m_position = POINT{5, 8};
        EXPECT_FALSE(connection.EndsCoincide());
        connection.SetEndB(nullptr);
        EXPECT_FALSE(connection.EndsCoincide());
    }
    pA->Release();
    pB->Release();
}

TEST(Connection, InterfacesAnswerTheirIdsAndShareOneCount)
{
    CConnection* pConnection = new CConnection;
    void* p = nullptr;
    EXPECT_TRUE(pConnection->QueryInterface(IID_IConnection, &p));
    // The cast matters: with several base interfaces each may sit at its own address inside the
    // object, and a void pointer compares the bare address.
    EXPECT_EQ(static_cast<IConnection*>(pConnection), p);
    EXPECT_TRUE(pConnection->QueryInterface(IID_IConnectionQueue, &p));
    EXPECT_EQ(static_cast<IConnectionQueue*>(pConnection), p);
    EXPECT_FALSE(pConnection->QueryInterface(IID_IConnectionEnd, &p));
    // The variable still held the queue interface from the query before, so null here shows that a
    // refused query clears it.
    EXPECT_EQ(nullptr, p);
    AddRefInterface<IConnection>(pConnection);
    pConnection->GetQueueInterface()->AddRef();
    // The count began at zero and the two successful queries added nothing. One AddRef through
    // each interface makes two, so both work on the same counter.
    EXPECT_EQ(2, pConnection->GetRefCount());
    pConnection->GetQueueInterface()->Release();
    EXPECT_EQ(0, ReleaseInterface<IConnection>(pConnection));

    CConnectionEnd* pEnd = new CConnectionEnd(nullptr, 7);
    EXPECT_EQ(1, pEnd->GetRefCount());
    EXPECT_TRUE(pEnd->QueryInterface(IID_IEngineObject, &p));
    EXPECT_EQ(static_cast<IEngineObject*>(pEnd), p);
    for (const GUID* pId : {&IID_IEngineObject2, &IID_IConnectionEnd, &IID_IConnectionEnd2}) {
        EXPECT_TRUE(pEnd->QueryInterface(*pId, &p));
        EXPECT_EQ(static_cast<IConnectionEnd*>(pEnd), p);
    }
    EXPECT_FALSE(pEnd->QueryInterface(IID_IConnection, &p));
    EXPECT_EQ(7, pEnd->GetValue());
    EXPECT_EQ(nullptr, pEnd->GetSnapPoint());
    // Four successful queries and a refused one left the creation reference as the only one, so a
    // single Release destroys the end.
    EXPECT_EQ(0, pEnd->Release());
}

// ---- Archive ----

namespace {

// A connection without ends, as an object of its own class.
const std::vector<BYTE> kStoredConnection = {
    0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 'c', '2', '4', // new class c24, schema 0
    0x00, 0x00,                                        // end A: null
    0x00, 0x00,                                        // end B: null
    0x00, 0x00, 0x00, 0x00,                            // reserved
};

// The loaded record arrives with one reference for the caller, whose Release then returns zero.
CConnection* LoadConnection(const std::vector<BYTE>& bytes)
{
    return LoadCounted<CConnection>(bytes, RUNTIME_CLASS(CConnection));
}

} // namespace

TEST(ConnectionArchive, TwoEndsAndAZeroWordWithoutTheQueue)
{
    CConnection* pConnection = new CConnection;
    pConnection->AddRef();
    CTestPort* pPort = NewHeld<CTestPort>();
    CConnectionEnd* pEvent = Event(pPort, 0);
    pConnection->InsertEntry(pEvent, 1);
    // An event is queued at this point, yet the bytes equal those of a bare connection: queued
    // events are not stored.
    EXPECT_EQ(kStoredConnection, StoreToBytes([&](CArchive& ar) { ar.WriteObject(pConnection); }));
    pConnection->Release();

    std::vector<BYTE> bytes = kStoredConnection;
    // Nine bytes of class header and two for each end put the reserved word at offsets 13 to 16.
    bytes[13] = 0x5A; // the reserved word is skipped, whatever it holds
    CConnection* pLoaded = LoadConnection(bytes);
    EXPECT_EQ(0, pLoaded->GetEntryCount());
    EXPECT_EQ(nullptr, pLoaded->GetEndA());
    EXPECT_EQ(nullptr, pLoaded->GetEndB());
    EXPECT_EQ(0, pLoaded->Release());
    pEvent->Release();
    pPort->Release();
}

TEST(ConnectionArchive, DamagedRecordsEndInTheArchiveException)
{
    auto fails = [](const std::vector<BYTE>& bytes) {
        return LoadRaisesArchiveError(bytes, [](CArchive& ar) {
            CConnection* pConnection = static_cast<CConnection*>(ar.ReadObject(RUNTIME_CLASS(CConnection)));
            // Reached only if the damaged bytes load after all. The pair takes the count from zero
            // to one and back, which destroys the record instead of leaking it.
            pConnection->AddRef();
            pConnection->Release();
        });
    };
    // Runs from 0 to 16 of the 17 bytes, so every proper prefix is tried and the whole record is
    // not.
    for (size_t length = 0; length < kStoredConnection.size(); ++length) {
        const std::vector<BYTE> cut(kStoredConnection.begin(), kStoredConnection.begin() + static_cast<long>(length));
        EXPECT_TRUE(fails(cut)) << "cut at " << length;
    }
    // Where an end belongs: another object, or a reference to the record
    // itself (tag 1), or to nothing read yet.
    CComponent component;
    // The first 9 bytes are the class header. The stored component then takes the place of end A,
    // and the copy resumes at offset 11 with end B.
    std::vector<BYTE> withComponent(kStoredConnection.begin(), kStoredConnection.begin() + 9);
    const std::vector<BYTE> stored = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&component); });
    withComponent.insert(withComponent.end(), stored.begin(), stored.end());
    withComponent.insert(withComponent.end(), kStoredConnection.begin() + 11, kStoredConnection.end());
    EXPECT_TRUE(fails(withComponent)) << "a component that is no port";
    for (BYTE tag : {BYTE(1), BYTE(2), BYTE(0x7F)}) {
        std::vector<BYTE> bytes = kStoredConnection;
        // Offset 11 is the low byte of end B's two-byte tag. The high byte stays zero, so the tag
        // read is 1, 2 or 0x7F.
        bytes[11] = tag;
        EXPECT_TRUE(fails(bytes)) << "end B referring to " << int(tag);
    }
}

TEST(ConnectionArchive, AComponentNeverOwnsAConnectionOutright)
{
    // A record lives by its count; owned outright, a later reference to it
    // would free it twice.
    CComponent component;
    component.SetOwnedObject(new CConnection);
    // Writing such a component goes through; it is the loading below that refuses it.
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&component); });
    EXPECT_TRUE(LoadRaisesArchiveError(bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CComponent)); }));
}

// ---- The map of a move ----

TEST(PointerMap, AConnectionEnteredFromBothEndsIsMappedToNull)
{
    CTestPort* pA = NewHeld<CTestPort>();
    CTestPort* pB = NewHeld<CTestPort>();
    CTestPort* pOther = NewHeld<CTestPort>();
    CConnection* pBoth = new CConnection(pA, pB);
    CConnection* pOne = new CConnection(pA, pOther);
    CConnection* pOutside = new CConnection(pB, pOther);
    // The map gives back its own reference when it goes. Starting from zero, that would destroy
    // the records before the checks after the block.
    for (CConnection* p : {pBoth, pOne, pOutside})
        p->AddRef();
    CConnectionEnd* pEvent = Event(pA, 0);
    // The same event waits in both records, so the different entry counts after the block come
    // from the mapping alone.
    pBoth->InsertEntry(pEvent, 0);
    pOne->InsertEntry(pEvent, 0);
    {
        CPointerMap map;
        map.SetMapping(pBoth, pA);
        map.SetMapping(pBoth, pA); // the same end again changes nothing
        ISnapPoint* pMapped = nullptr;
        EXPECT_TRUE(map.Lookup(pBoth, pMapped));
        EXPECT_EQ(pA, pMapped);
        EXPECT_TRUE(map.IsMapped(pBoth, pA));
        EXPECT_FALSE(map.IsMapped(pBoth, pB));
        // A second, different end turns the stored port into null, which from then on stands for
        // both ends.
        map.SetMapping(pBoth, pB);
        EXPECT_TRUE(map.Lookup(pBoth, pMapped));
        EXPECT_EQ(nullptr, pMapped);
        EXPECT_TRUE(map.IsMapped(pBoth, pB)) << "null: both ends move";
        EXPECT_TRUE(map.IsMapped(pBoth, nullptr));
        map.SetMapping(pOne, pA);
        // End B of the move is an end of this record too, but only connections entered through
        // SetMapping count.
        EXPECT_FALSE(map.IsMapped(pOutside, pB)) << "never entered";
        // An entry with one port does not match null; that answer is kept for records entered from
        // both ends.
        EXPECT_FALSE(map.IsMapped(pOne, nullptr));
        // Three SetMapping calls for this record cost a single reference, next to the test's own.
        EXPECT_EQ(2, pBoth->GetRefCount());
        EXPECT_EQ(2, pOne->GetRefCount());
        EXPECT_EQ(1, pOutside->GetRefCount());

        CSnapPointList ends;
        // The null entry yields both of its ends, A and B, while the other yields only its mapped
        // port A. Port A is thus listed twice, and the far port of the second record is left out.
        map.ListEnds(&ends);
        std::vector<ISnapPoint*> listed;
        for (int i = 0; i < ends.GetSize(); ++i)
            listed.push_back(ends[i]);
        // Both lists are sorted because the test makes no demand on the order of the ends.
        std::sort(listed.begin(), listed.end());
        std::vector<ISnapPoint*> expected = {pA, pA, pB};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, listed);
    }
    // The map let go of its references; only the record whose both ends
    // moved lost its queued events.
    EXPECT_EQ(1, pBoth->GetRefCount());
    EXPECT_EQ(0, pBoth->GetEntryCount());
    EXPECT_EQ(1, pOne->GetEntryCount());
    EXPECT_EQ(1, pOne->GetRefCount());
    for (CConnection* p : {pBoth, pOne, pOutside})
        p->Release();
    // The event holds port A, so it has to go before the ports are expected to reach zero.
    pEvent->Release();
    for (CTestPort* p : {pA, pB, pOther})
        EXPECT_EQ(0, p->Release());
}

// The connector: creation and its ends, one connection per end port, routing
// when an attached symbol moves for each path kind, AnchorEndpoints and
// FollowConnection, leaving the diagram with a detached symbol, the vertex
// list it forwards to its path, a block arrow as its path, its interfaces and
// its archive layer.
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ConnectorTestSupport.h"
#include "TextTestSupport.h"
#include "framework/ArchiveException.h"
#include "framework/String.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/ConnectionEnd.h"
#include "model/EngineGuids.h"
#include "model/GeometrySnapshot.h"
#include "model/LineOrientationProperties.h"
#include "model/ISymbol.h"
#include "model/ModelTestSupport.h"
#include "model/NumberProperty.h"
#include "model/PointerMap.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "shapes/BlockArrowConnectorLines.h"
#include "shapes/Connector.h"
#include "shapes/ConnectorFollowBatch.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/DynamicConnectorLine.h"
#include "shapes/LabelComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/ShapeGuids.h"
#include "shapes/StraightConnectorLine.h"

namespace {

// The tests set this id to 1 on the diagram or on the connector itself, and the connector then
// leaves its parent when one of its ends is detached. A value of 2 has no such effect. The
// connector publishes no descriptor for it, so FindDescriptor returns null even though PutProperty
// works.
const int kPropDeleteWithEnd = 100;

// The path's vertices in the diagram.
std::vector<POINT> PathOf(CConnector& connector)
{
    // Sized from the connector's own count, so a connector that has no path yet gives an empty
    // vector.
    std::vector<POINT> points(static_cast<size_t>(connector.GetVertexCount()));
    for (size_t i = 0; i < points.size(); ++i)
        connector.GetVertexWorld(&points[i], static_cast<int>(i));
    return points;
}

// Sets a number property by way of a stack object that ends with this call.
void PutLong(CComponent* pComponent, int nId, LONG value)
{
    CNumberProperty property(nId);
    property.SetValue(value);
    pComponent->PutProperty(&property);
}

// Moves a component the way an edit does, in two steps. Translate shifts the geometry, then
// PropagateConnectionEvents lets the other ends of the connections react. A component that is not
// a symbol is just shifted. The map is new for each move, so nothing carries over from an earlier
// one.
void Move(CComponent* pComponent, int dx, int dy)
{
    pComponent->Translate(dx, dy);
    CPointerMap map;
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent))
        pSymbol->PropagateConnectionEvents(&map);
}

// Two squares in a diagram, 100 apart, joined at their default ports (which
// stop paths at the frame) by a connector made by make.
struct Joined {
    // The diagram keeps all three children alive. The symbols arrive with a reference that the
    // constructor gives up after AppendChild, while the connector arrives with none. The raw
    // pointers are therefore good for as long as the diagram still holds the child. Child order is
    // A at 0, B at 1 and the connector at 2, which the removal test counts on.
    CTestDiagram diagram;
    CSymbolComponent* pA = NewFramedSymbol(RECT{0, 0, 100, 100});
    CSymbolComponent* pB;
    CConnector* pConnector = new CConnector;

    explicit Joined(const RECT& b = RECT{200, 0, 300, 100},
                    const std::function<void(CConnector*, CSnapPoint*, CSnapPoint*)>& make = nullptr)
    {
        pB = NewFramedSymbol(b);
        diagram.AppendChild(pA);
        diagram.AppendChild(pB);
        diagram.AppendChild(pConnector);
        pA->Release();
        pB->Release();
        // An empty function, the default, means a plain straight connector. A given one has to
        // attach the connector itself, and it runs when all three are already in the diagram.
        if (make)
            make(pConnector, pA->GetDefaultPort(), pB->GetDefaultPort());
        else
            EXPECT_TRUE(pConnector->CreateBetween(pA->GetDefaultPort(), pB->GetDefaultPort()));
    }
};

// A block arrow from tail to tip with a plain size template and room for its
// outline, as loading gives it; nobody holds it yet.
CBlockArrowConnectorLine* NewArrowPath(POINT tail, POINT tip)
{
    // The arrow starts without an owner. SetPath on a connector takes it in as the path's
    // component.
    CBlockArrowConnectorLine* pArrow = new CBlockArrowConnectorLine;
    const POINT axis[2] = {tail, tip};
    pArrow->SetVertexPoints(axis, 2);
    // The numbers show up in the outline expected later for an axis from (104, 50) to (196, 50):
    // the head begins 20 back from the tip, at x 176, the shaft edges lie 10 off the axis, at y 40
    // and 60, and the head's corners 25 off it, at y 25 and 75.
    const POINT pairs[3] = {{20, 10}, {20, 25}, {0, 10}};
    pArrow->SetSizeTemplate(pairs, 3);
    // Asked for after the axis and the template are set, because the count comes from the arrow's
    // layout. BuildArrowOutline fills the points later.
    pArrow->SetOutlinePointCount(pArrow->GetArrowLayout().nOutlineCount);
    return pArrow;
}

} // namespace

// Pins down the defaults that the other tests build on: link spacing 4, anchored endpoints and
// following switched on.
TEST(Connector, CreatedBetweenNoPortsItIsAnUnattachedStraightPathAtTheOrigin)
{
    CConnector* pConnector = NewHeld<CConnector>();
    EXPECT_TRUE(pConnector->CreateBetween(nullptr, nullptr));
    // With no ports to join, both ends fall on the origin, so the path has two coinciding vertices
    // rather than none.
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {0, 0}}), PathOf(*pConnector));
    EXPECT_EQ(0, pConnector->GetConnectionCount());
    EXPECT_STREQ("Connector", StringOf(*pConnector, PROPID_TYPE));
    ASSERT_NE(nullptr, pConnector->GetPath());
    // The path's component is child 0 of its connector. Loading depends on that position, as the
    // archive tests show.
    EXPECT_EQ(pConnector->GetChild(0), pConnector->GetPath()->GetComponent());
    EXPECT_NE(nullptr, dynamic_cast<CStraightConnectorLine*>(pConnector->GetPathLine()));
    EXPECT_EQ(nullptr, pConnector->GetSourceComponent());
    EXPECT_EQ(nullptr, pConnector->GetAttachedTargetPort());

    // Two hidden end ports that cannot be selected, and a default port that
    // stays out of the way while they are there.
    ASSERT_EQ(2, pConnector->GetPortCount());
    for (int nEnd : {CConnector::SourceEnd, CConnector::TargetEnd}) {
        CSnapPoint* pEnd = pConnector->GetEndPort(nEnd);
        EXPECT_EQ((POINT{0, 0}), pEnd->GetPosition());
        EXPECT_EQ(0, LongOf(*pEnd, PROPID_VISIBLE));
        EXPECT_EQ(0, LongOf(*pEnd, PROPID_CAN_SELECT));
        EXPECT_EQ(pConnector, pEnd->GetOwner());
    }
    EXPECT_EQ(0, LongOf(*pConnector->GetDefaultPort(), PROPID_PORT_ENABLED));

    EXPECT_EQ(1, LongOf(*pConnector, PROPID_FOLLOW_CONNECTION));
    EXPECT_EQ(1, LongOf(*pConnector, PROPID_ANCHOR_ENDPOINTS));
    // This spacing is the gap between a symbol's frame and a straight path's end: a frame whose
    // right side is at 100 gives a path that starts at x 104.
    EXPECT_EQ(4, LongOf(*pConnector, PROPID_LINK_SPACING));
    EXPECT_FALSE(pConnector->IsClosedShape());
    const CDescriptorMap& symbolMap = CSymbolComponent::GetClassDescriptorMap();
    const CDescriptorMap& map = CConnector::GetClassDescriptorMap();
    // The connector adds three descriptors to those of a symbol, and the loop below names them.
    EXPECT_EQ(symbolMap.GetCount() + 3, map.GetCount());
    for (int nId : {PROPID_FOLLOW_CONNECTION, PROPID_ANCHOR_ENDPOINTS, PROPID_LINK_SPACING})
        EXPECT_NE(nullptr, pConnector->FindDescriptor(nId)) << nId;
    EXPECT_EQ(nullptr, pConnector->FindDescriptor(kPropDeleteWithEnd));
    pConnector->Release();
}

TEST(Connector, EachEndPortTakesOneConnectionAndIsDisabledWhileItLasts)
{
    Joined joined;
    CConnector* pConnector = joined.pConnector;
    CSnapPoint* pSource = pConnector->GetEndPort(CConnector::SourceEnd);
    CSnapPoint* pTarget = pConnector->GetEndPort(CConnector::TargetEnd);
    EXPECT_EQ(2, pConnector->GetConnectionCount());
    EXPECT_EQ(joined.pA->GetDefaultPort(), pConnector->GetAttachedSourcePort());
    EXPECT_EQ(joined.pB, pConnector->GetTargetComponent());
    EXPECT_EQ(0, LongOf(*pSource, PROPID_PORT_ENABLED));

    // A second, free port on A. When it is refused below, the reason lies with the connector's end
    // port and not with this one.
    CSnapPoint* pOther = AddPortAt(joined.pA, 0, 50);
    EXPECT_FALSE(pConnector->CanConnect(pSource, pOther)) << "taken";
    EXPECT_EQ(nullptr, pConnector->ConnectSource(pOther));
    // Here A is asked to connect, not the connector, and the target end is still attached to B.
    // The rule has to hold whichever side starts the connection.
    EXPECT_EQ(nullptr, joined.pA->Connect(pOther, pTarget)) << "asked from the far side as well";
    EXPECT_FALSE(pConnector->CanConnect(pSource, pTarget)) << "two ends of one connector";
    // The connector's own default port is not an end, so the limit of one connection does not bar
    // it.
    EXPECT_TRUE(pConnector->CanConnect(pConnector->GetDefaultPort(), pOther));

    // Letting go of the source enables its port again and leaves the target's connection in place,
    // so the count drops from 2 to 1.
    pConnector->DisconnectSource();
    EXPECT_EQ(1, pConnector->GetConnectionCount());
    EXPECT_EQ(nullptr, pConnector->GetAttachedSourcePort());
    EXPECT_EQ(1, LongOf(*pSource, PROPID_PORT_ENABLED));
    EXPECT_EQ(nullptr, pConnector->Connect(pSource, pTarget)) << "not even when both are free";
    pConnector->DisconnectTarget();
    // Now neither end is taken, so this refusal comes from both ports belonging to the same
    // connector.
    EXPECT_EQ(nullptr, pConnector->Connect(pSource, pTarget));
    EXPECT_EQ(0, pConnector->GetConnectionCount());
    EXPECT_EQ(0, joined.pA->GetConnectionCount());
    // The port that was refused above is accepted once the source end is free.
    EXPECT_NE(nullptr, pConnector->ConnectSource(pOther));
    EXPECT_EQ(pOther, pConnector->GetAttachedSourcePort());
}

TEST(Connector, AMovedSymbolReroutesEachKindOfPath)
{
    struct Case {
        const char* pszWhat;
        RECT b;
        std::function<void(CConnector*, CSnapPoint*, CSnapPoint*)> make;
        // The expected vertices follow from the frames and the gap. For the straight path after
        // the move, the line runs from (50, 50) to (250, 150) and drops 1 for each 2 across. At x
        // 104 that gives 50 + 27 = 77, and at x 196 it gives 50 + 73 = 123. The dynamic path keeps
        // a gap of 1 and turns halfway between 101 and 299, at x 200.
        std::vector<POINT> before, after; // B moved down by 100
    } cases[] = {
        {"straight",
         {200, 0, 300, 100},
         [](CConnector* p, CSnapPoint* a, CSnapPoint* b) { EXPECT_TRUE(p->CreateBetween(a, b)); },
         {{104, 50}, {196, 50}},
         {{104, 77}, {196, 123}}},
        {"dynamic",
         {300, 100, 400, 200},
         [](CConnector* p, CSnapPoint* a, CSnapPoint* b) { EXPECT_TRUE(p->CreateDynamic(a, b)); },
         {{101, 50}, {200, 50}, {200, 150}, {299, 150}},
         {{101, 50}, {200, 50}, {200, 250}, {299, 250}}},
        {"curve",
         {200, 0, 300, 100},
         [](CConnector* p, CSnapPoint* a, CSnapPoint* b) {
             // Attaches the ends first. The path is exchanged afterwards, and the connections
             // survive that, as the count of 2 in the loop shows.
             EXPECT_TRUE(p->CreateBetween(a, b));
             CCurveConnectorLine* pCurve = new CCurveConnectorLine;
             // The outer points are the port centres, and routing cuts them back to the frames.
             // The middle point stays at (150, 0). The first vertex lies on the line from (50, 50)
             // to it: at x 104, y is 50 - 27 = 23. Once B has moved, the line from the middle
             // point enters B through its top instead of its left side, so the last vertex jumps
             // from (196, 23) to (215, 97).
             const POINT through[3] = {{50, 50}, {150, 0}, {250, 50}};
             pCurve->Create(through, 3);
             p->SetPath(pCurve->GetConnectorPath());
             // SetPath is followed by an explicit route, which clips the curve to the frames, and
             // then by UpdateEndPorts, which brings the end ports in line with the new path.
             p->RoutePath();
             p->UpdateEndPorts();
         },
         {{104, 23}, {150, 0}, {196, 23}},
         {{104, 23}, {150, 0}, {215, 97}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // A new diagram for each case, so one case's move cannot affect the next.
        Joined joined(c.b, c.make);
        CConnector* pConnector = joined.pConnector;
        EXPECT_EQ(c.before, PathOf(*pConnector));
        Move(joined.pB, 0, 100);
        EXPECT_EQ(c.after, PathOf(*pConnector));
        // The end ports sit on the attached ports, yet the connector's extent
        // is that of its path.
        EXPECT_EQ(joined.pA->GetDefaultPort()->GetPosition(),
                  pConnector->GetEndPort(CConnector::SourceEnd)->GetPosition());
        EXPECT_EQ(joined.pB->GetDefaultPort()->GetPosition(),
                  pConnector->GetEndPort(CConnector::TargetEnd)->GetPosition());
        const RECT& rc = pConnector->GetBoundsRect();
        // The left edge is 104 or 101, where the path starts, and not 50, where the source end
        // port sits inside A.
        EXPECT_EQ(c.after.front().x, rc.left);
        EXPECT_EQ(2, pConnector->GetConnectionCount()) << "a connector re-routes rather than letting go";
        EXPECT_EQ(1, joined.pB->GetConnectionCount());
    }
}

TEST(Connector, WhileABatchLivesItRoutesOnceYetFollowsAnEndThatMovedSinceItsRoute)
{
    // The symbols moved one after the other, each followed at once.
    Joined reference;
    // These two moves leave the centres at (50, 150) and (280, 150). The path is then level, from
    // 100 + 4 to 230 - 4.
    Move(reference.pA, 0, 100);
    Move(reference.pB, 30, 100);
    const std::vector<POINT> expected = PathOf(*reference.pConnector);
    ASSERT_EQ((std::vector<POINT>{{104, 150}, {226, 150}}), expected);

    {
        // The same in a batch: the route after A's move must not stand for
        // the one after B's.
        Joined joined;
        // Declared after the joined symbols, so it is destroyed before them and the batch ends
        // while the connector still exists.
        CConnectorFollowBatch batch;
        // At this point B is still at (250, 50), so a route made now runs from (104, 123) to (196,
        // 77). If the batch took that as final, the comparison below would fail.
        Move(joined.pA, 0, 100);
        Move(joined.pB, 30, 100);
        EXPECT_EQ(expected, PathOf(*joined.pConnector));
    }
    {
        // Both moved first, as a move of the selection does, then each one's
        // events handled: the second telling finds the route current.
        Joined joined;
        CConnectorFollowBatch batch;
        // Translate alone tells the connector nothing. Both symbols are in their final places
        // before the first event is handled, so the first route is already the right one.
        joined.pA->Translate(0, 100);
        joined.pB->Translate(30, 100);
        // One map serves both calls, as for a single move of a selection, whereas Move starts a
        // new one each time.
        CPointerMap map;
        joined.pA->PropagateConnectionEvents(&map);
        joined.pB->PropagateConnectionEvents(&map);
        EXPECT_EQ(expected, PathOf(*joined.pConnector));
        EXPECT_EQ(joined.pB->GetDefaultPort()->GetPosition(),
                  joined.pConnector->GetEndPort(CConnector::TargetEnd)->GetPosition());
    }
}

TEST(Connector, ABlockArrowPathKeepsAGapOfFourWhateverTheLinkSpacingAndItsArrowFollows)
{
    // Made outside the lambda so that the test can compare pointers and read the outline later. It
    // has no owner until SetPath hands it to the connector.
    CBlockArrowConnectorLine* pArrow = NewArrowPath(POINT{50, 50}, POINT{250, 50});
    Joined joined(RECT{200, 0, 300, 100}, [pArrow](CConnector* p, CSnapPoint* a, CSnapPoint* b) {
        EXPECT_TRUE(p->CreateBetween(a, b));
        // Raises the gap from 4 to 10. The straight path then runs from 100 + 10 to 200 - 10,
        // which proves that the property works before the arrow replaces that path.
        PutLong(p, PROPID_LINK_SPACING, 10);
        p->RoutePath();
        EXPECT_EQ((std::vector<POINT>{{110, 50}, {190, 50}}), PathOf(*p)) << "a straight path takes the spacing";
        EXPECT_TRUE(p->SetPath(pArrow->GetConnectorPath()));
        p->RoutePath();
        p->UpdateEndPorts();
    });
    CConnector* pConnector = joined.pConnector;
    ASSERT_EQ(pArrow, pConnector->GetPathLine());
    EXPECT_EQ(pArrow, pConnector->GetPath()->GetComponent());
    // The spacing is still 10 here, yet the ends lie 4 from the frames.
    EXPECT_EQ((std::vector<POINT>{{104, 50}, {196, 50}}), PathOf(*pConnector));
    // The outline is a second set of points beside the axis. The test builds it again after each
    // route before reading it.
    pArrow->BuildArrowOutline();
    // The outline starts at the tail's upper edge, goes around the head with the tip at index 3,
    // and closes with the tail point of the axis at index 7. Those two indexes are read again
    // after the move.
    EXPECT_EQ(
        (std::vector<POINT>{{104, 40}, {176, 40}, {176, 25}, {196, 50}, {176, 75}, {176, 60}, {104, 60}, {104, 50}}),
        std::vector<POINT>(pArrow->GetOutlinePoints(), pArrow->GetOutlinePoints() + 8));

    Move(joined.pB, 0, 100);
    EXPECT_EQ((std::vector<POINT>{{104, 77}, {196, 123}}), PathOf(*pConnector));
    EXPECT_EQ(2, pConnector->GetConnectionCount());
    pArrow->BuildArrowOutline();
    EXPECT_EQ((POINT{104, 77}), pArrow->GetOutlinePoints()[7]) << "tail";
    EXPECT_EQ((POINT{196, 123}), pArrow->GetOutlinePoints()[3]) << "tip";

    // The tip put below A re-clips the tail at the same fixed gap.
    POINT previous;
    // Moves the tip without routing, so the tail keeps its old place until AdjustEnds is called.
    pArrow->SetVertexWorld(&previous, 1, POINT{50, 250});
    // The first argument is the vertex that moved. The line from A's centre (50, 50) to (50, 250)
    // leaves the frame at y 100, and with the gap the tail lands at 104. The target port is null,
    // so the tip stays where it was put.
    EXPECT_TRUE(pConnector->GetPath()->AdjustEnds(1, joined.pA->GetDefaultPort(), nullptr));
    EXPECT_EQ((std::vector<POINT>{{50, 104}, {50, 250}}), PathOf(*pConnector));
    // The same arguments are refused here: a block arrow does not offer the free form of the
    // adjustment.
    EXPECT_FALSE(pConnector->GetPath()->AdjustEndsFree(1, joined.pA->GetDefaultPort(), nullptr));
}

// Covers what happens when the connector itself is moved, which depends on AnchorEndpoints and on
// whether the attached symbol follows its connections.
TEST(Connector, WithoutAnchoredEndpointsAMovedConnectorDragsOrLetsGoOfItsSymbols)
{
    for (bool bFollow : {false, true}) {
        SCOPED_TRACE(bFollow ? "A follows" : "nobody follows");
        Joined joined;
        CConnector* pConnector = joined.pConnector;
        // Set on A alone, so B shows what happens to a symbol that does not follow.
        if (bFollow)
            PutLong(joined.pA, PROPID_FOLLOW_CONNECTION, 1);
        // Switched off after the connector is attached. With the default of 1, the move below
        // would be undone by a new route.
        PutLong(pConnector, PROPID_ANCHOR_ENDPOINTS, 0);
        const std::vector<POINT> path = PathOf(*pConnector);
        Move(pConnector, 10, 5);
        const std::vector<POINT> moved = PathOf(*pConnector);
        if (bFollow) {
            EXPECT_EQ((POINT{60, 55}), joined.pA->GetDefaultPort()->GetPosition()) << "A follows";
            EXPECT_EQ(joined.pA->GetDefaultPort(), pConnector->GetAttachedSourcePort());
            // A's move comes back to the connector, which follows it by
            // routing again, and so meets B again as well.
            EXPECT_EQ((std::vector<POINT>{{114, 54}, {196, 51}}), moved);
            EXPECT_EQ(joined.pB->GetDefaultPort(), pConnector->GetAttachedTargetPort());
        } else {
            EXPECT_EQ((POINT{50, 50}), joined.pA->GetDefaultPort()->GetPosition());
            EXPECT_EQ(nullptr, pConnector->GetAttachedSourcePort()) << "the ends part";
            EXPECT_EQ(nullptr, pConnector->GetAttachedTargetPort());
            EXPECT_EQ(0, joined.pA->GetConnectionCount());
            // The whole path is shifted: its second vertex goes from (196, 50) to (206, 55). A new
            // route would have ended it at B's frame again.
            EXPECT_EQ((POINT{path[1].x + 10, path[1].y + 5}), moved[1]) << "no route";
        }
        EXPECT_EQ((POINT{250, 50}), joined.pB->GetDefaultPort()->GetPosition()) << "B stays";
    }

    // With its endpoints anchored, a moved connector goes back between its
    // attached ports.
    Joined anchored;
    const std::vector<POINT> path = PathOf(*anchored.pConnector);
    // The shift by 30 leaves no trace, because the connector is routed again between ports that
    // have not moved.
    Move(anchored.pConnector, 0, 30);
    EXPECT_EQ(path, PathOf(*anchored.pConnector));
    EXPECT_EQ(2, anchored.pConnector->GetConnectionCount());
}

TEST(Connector, AChainFollowsItsFirstSymbolOnlyAsFarAsTheConnectorsReroute)
{
    // A - first - B - second - C, each connector following its ends.
    for (bool bFollow : {true, false}) {
        SCOPED_TRACE(bFollow ? "following" : "not following");
        CTestDiagram diagram;
        CSymbolComponent* pSymbols[3];
        for (int i = 0; i < 3; ++i) {
            // The centres lie at x 50, 350 and 650, all at y 50, so both connectors start out
            // level.
            pSymbols[i] = NewFramedSymbol(RECT{300 * i, 0, 300 * i + 100, 100});
            diagram.AppendChild(pSymbols[i]);
            pSymbols[i]->Release();
        }
        CConnector* pConnectors[2];
        for (int i = 0; i < 2; ++i) {
            pConnectors[i] = new CConnector;
            diagram.AppendChild(pConnectors[i]);
            pConnectors[i]->CreateBetween(pSymbols[i]->GetDefaultPort(), pSymbols[i + 1]->GetDefaultPort());
            // Set after the connector is attached. From here on it decides whether a moved symbol
            // makes the connector route again or let go of that end.
            PutLong(pConnectors[i], PROPID_FOLLOW_CONNECTION, bFollow ? 1 : 0);
        }
        const std::vector<POINT> second = PathOf(*pConnectors[1]);
        // Moves A's centre to (50, 10). The first connector then slopes down towards B, so it
        // starts above y 50 and still stops 4 before B's left side, at x 296.
        Move(pSymbols[0], 0, -40);
        if (bFollow) {
            EXPECT_EQ((POINT{50, 10}), pConnectors[0]->GetAttachedSourcePort()->GetPosition());
            EXPECT_EQ((POINT{50, 10}), pConnectors[0]->GetEndPort(CConnector::SourceEnd)->GetPosition());
            EXPECT_EQ(296, PathOf(*pConnectors[0]).back().x);
            EXPECT_LT(PathOf(*pConnectors[0]).front().y, 50);
        } else {
            EXPECT_EQ(nullptr, pConnectors[0]->GetAttachedSourcePort()) << "the moved end is let go";
            EXPECT_EQ(1, LongOf(*pConnectors[0]->GetEndPort(CConnector::SourceEnd), PROPID_PORT_ENABLED));
            EXPECT_EQ(0, pSymbols[0]->GetConnectionCount());
        }
        // The connectors re-route but never move: B, C and the second
        // connector stay where they were.
        EXPECT_EQ((POINT{350, 50}), pSymbols[1]->GetDefaultPort()->GetPosition());
        EXPECT_EQ((POINT{650, 50}), pSymbols[2]->GetDefaultPort()->GetPosition());
        EXPECT_EQ(pSymbols[1]->GetDefaultPort(), pConnectors[0]->GetAttachedTargetPort());
        EXPECT_EQ(second, PathOf(*pConnectors[1]));
        EXPECT_EQ(2, pConnectors[1]->GetConnectionCount());

        // Moving B re-routes both of its connectors when they follow.
        Move(pSymbols[1], 0, 20);
        // B's centre is now at y 70 and C's is still at 50, so the route leaves B a little above
        // 70, at 67. A connector that does not follow keeps its old path at 50 and loses its
        // connection to B, which leaves the one to C.
        EXPECT_EQ(bFollow ? 67 : 50, PathOf(*pConnectors[1]).front().y);
        EXPECT_EQ(bFollow ? 2 : 1, pConnectors[1]->GetConnectionCount());
    }
}

TEST(Connector, PropertyHundredTakesTheConnectorOutWithADetachedSymbol)
{
    for (bool bMarked : {true, false}) {
        SCOPED_TRACE(bMarked ? "marked" : "unmarked");
        Joined joined;
        // The mark is on the diagram here, not on the connector. It works from either place.
        if (bMarked)
            PutLong(&joined.diagram, kPropDeleteWithEnd, 1);
        // Keeps A alive through its removal from the diagram. The matching Release is at the end
        // of the loop body.
        joined.pA->AddRef();
        joined.diagram.RemoveChild(joined.pA);
        // Of the three children, removing A leaves two, and a marked connector goes with it, which
        // leaves B alone.
        EXPECT_EQ(bMarked ? 1 : 2, joined.diagram.GetChildCount());
        EXPECT_EQ(bMarked ? -1 : 1, joined.diagram.IndexOfChild(joined.pConnector)) << "B stays at 0";
        joined.pA->Release();
    }
    // Any other value leaves the connector in place.
    Joined other;
    // Set on the connector itself this time, and with 2, so the test covers both the other place
    // and another value.
    PutLong(other.pConnector, kPropDeleteWithEnd, 2);
    other.diagram.RemoveChild(other.pB);
    EXPECT_EQ(1, other.diagram.IndexOfChild(other.pConnector));
}

namespace {

// Notes whether it is destroyed while it still handles the event that makes
// it leave its parent.
bool g_bWatchedGone = false;
// Both flags are globals because they are read when the connector may no longer exist.
bool g_bGoneWhileHandling = false;

class CWatchedConnector : public CConnector {
public:
    ~CWatchedConnector() override { g_bWatchedGone = true; }
    LONG OnEndDetached(CConnection* pConnection) override
    {
        // The base call may end with this object destroyed. After it, the code touches just the
        // local result and the globals, and no member.
        const LONG nResult = CConnector::OnEndDetached(pConnection);
        if (g_bWatchedGone)
            g_bGoneWhileHandling = true;
        return nResult;
    }
};

} // namespace

TEST(Connector, LeavingItsParentItOutlivesTheEventThatMadeItLeave)
{
    // The event reaches the connector straight from the record, with nobody
    // but the parent holding the connector.
    CTestDiagram diagram;
    CSymbolComponent* pA = NewFramedSymbol(RECT{0, 0, 100, 100});
    diagram.AppendChild(pA);
    pA->Release();
    CWatchedConnector* pConnector = new CWatchedConnector;
    diagram.AppendChild(pConnector);
    // One attached end is enough. The target end has no connection, so A's connection 0 is the one
    // the event travels through.
    pConnector->CreateBetween(pA->GetDefaultPort(), nullptr);
    PutLong(pConnector, kPropDeleteWithEnd, 1);
    // The test's own reference keeps the record alive after A and the connector have let go of it,
    // so that its reference count can be read at the end.
    const CRefPtr<CConnection> pConnection(pA->GetConnection(0));
    // The flags are shared by the whole program, so they are cleared right before the event.
    g_bWatchedGone = g_bGoneWhileHandling = false;
    ASSERT_TRUE(pA->PostPortEvent(pA->GetDefaultPort(), 1, 1));
    // Hands over the entry that PostPortEvent queued. The connector handles it inside this call,
    // leaves the diagram and is destroyed before the call returns, but not before its handler is
    // done.
    EXPECT_TRUE(pConnection->PopEntry(pConnection->GetConnectionInterface()));
    EXPECT_FALSE(g_bGoneWhileHandling);
    EXPECT_TRUE(g_bWatchedGone) << "gone once done";
    EXPECT_EQ(1, diagram.GetChildCount());
    EXPECT_EQ(0, pA->GetConnectionCount());
    EXPECT_EQ(1, pConnection->GetRefCount()) << "only the test's";
}

TEST(Connector, DraggingAVertexNextToAnEndReroutesTheOthersOnlyMoveTheEndPorts)
{
    Joined joined;
    CConnector* pConnector = joined.pConnector;
    CPointArray points;
    // The first and last points are placeholders that routing replaces. Vertex 1 is level with A's
    // centre, so the first vertex comes out at (104, 50).
    for (POINT p : {POINT{0, 0}, POINT{150, 50}, POINT{150, 60}, POINT{0, 0}})
        points.Add(p);
    pConnector->SetVertices(&points);
    pConnector->RoutePath();
    const std::vector<POINT> routed = PathOf(*pConnector);
    EXPECT_EQ((POINT{104, 50}), routed[0]);

    // Vertex 1 is next to the source end: the path is routed again.
    EXPECT_EQ(VERTEXMOVE_DONE, pConnector->MoveVertex(1, 0, 50));
    std::vector<POINT> moved = PathOf(*pConnector);
    EXPECT_EQ((POINT{150, 100}), moved[1]);
    EXPECT_NE(routed[0], moved[0]) << "the source end follows vertex 1";

    // Vertex 0 moves alone; the end port stays on its attached port.
    EXPECT_EQ(VERTEXMOVE_DONE, pConnector->MoveVertex(0, -30, 0));
    // The end vertex keeps the place it was dragged to. Routing here would have put it back at A's
    // frame.
    EXPECT_EQ(moved[0].x - 30, PathOf(*pConnector)[0].x);
    EXPECT_EQ((POINT{50, 50}), pConnector->GetEndPort(CConnector::SourceEnd)->GetPosition());
    // The path has vertices 0 to 3, so index 9 is refused and nothing moves.
    EXPECT_EQ(VERTEXMOVE_REFUSED, pConnector->MoveVertex(9, 1, 1));

    // A snapshot keeps the path.
    std::unique_ptr<CGeometrySnapshot> pSnapshot(pConnector->SaveGeometry());
    EXPECT_EQ(4, pSnapshot->GetPointCount());
    // Changes the path after the snapshot was taken. The restore must bring vertex 2 back to (150,
    // 60).
    pConnector->MoveVertex(2, 5, 5);
    EXPECT_TRUE(pConnector->RestoreGeometry(pSnapshot.get()));
    EXPECT_EQ(PathOf(*pConnector)[2], (POINT{150, 60}));
    EXPECT_FALSE(pConnector->RestoreGeometry(nullptr));

    // Without a path, nothing is forwarded.
    CConnector* pBare = NewHeld<CConnector>();
    // Starts out non-zero, so the (0, 0) expected below cannot be a leftover of the input.
    POINT at = {1, 1};
    EXPECT_EQ(0, pBare->GetVertexCount());
    EXPECT_EQ((POINT{0, 0}), *pBare->GetVertexWorld(&at, 0));
    EXPECT_EQ(VERTEXMOVE_REFUSED, pBare->MoveVertexAndUpdate(0, 1, 1));
    EXPECT_FALSE(pBare->HasVertices());
    EXPECT_FALSE(pBare->SetPath(nullptr));
    pBare->Release();
}

TEST(Connector, ItsEndsAreTheSymbolsItIsAttachedTo)
{
    CTestDiagram diagram;
    CSymbolComponent* pB = NewFramedSymbol(RECT{200, 0, 300, 100});
    diagram.AppendChild(pB);
    pB->Release();
    CConnector* pConnector = new CConnector;
    diagram.AppendChild(pConnector);
    pConnector->CreateBetween(nullptr, pB->GetDefaultPort());

    void* pAnswer = nullptr;
    ASSERT_TRUE(pConnector->QueryInterface(IID_IConnector, &pAnswer));
    IConnector* pInterface = static_cast<IConnector*>(pAnswer);
    EXPECT_EQ(pConnector->GetId(), pInterface->GetId());
    // A marker that is never dereferenced. It shows that GetEnds leaves the pointer of an
    // unattached end unwritten, so a caller must set its pointers before the call.
    ISymbol* pSource = reinterpret_cast<ISymbol*>(0x1);
    ISymbol* pTarget = nullptr;
    // The result is the number of attached ends, here just the target.
    EXPECT_EQ(1, pInterface->GetEnds(&pSource, &pTarget));
    EXPECT_EQ(reinterpret_cast<ISymbol*>(0x1), pSource) << "left alone";
    EXPECT_EQ(pB->GetSymbolInterface(), pTarget);
    // The symbol comes back with a reference, which the caller has to give up. The same holds for
    // GetTarget below.
    ReleaseInterface(pTarget);
    // Null pointers are accepted for both ends, and the count is still right.
    EXPECT_EQ(1, pInterface->GetEnds(nullptr, nullptr));
    EXPECT_EQ(nullptr, pInterface->GetSource());
    ISymbol* pHeld = pInterface->GetTarget();
    EXPECT_EQ(pB->GetSymbolInterface(), pHeld);
    ReleaseInterface(pHeld);
    EXPECT_EQ(0, pInterface->ReservedSlot());
    EXPECT_EQ(1, pB->GetIncomingCount());
    // A null answer pointer turns the query into a plain question whether the interface is
    // supported.
    EXPECT_TRUE(pConnector->QueryInterface(IID_IVertexList2, nullptr));
    EXPECT_TRUE(pConnector->QueryInterface(IID_ISymbol, nullptr));
    EXPECT_EQ(pConnector, dynamic_cast<CConnector*>(static_cast<CComponent*>(pConnector)));
}

TEST(Connector, ALabelSitsAlongThePathAtItsDistanceToTheLeft)
{
    CTestDiagram diagram;
    CArialDC dc;
    CConnector* pConnector = new CConnector;
    diagram.AppendChild(pConnector);
    const POINT points[2] = {{0, 0}, {200, 0}};
    EXPECT_TRUE(pConnector->CreatePath(points, 2, nullptr, nullptr));
    CLabelComponent* pLabel = pConnector->AddLabel("Flow", dc.DC());
    ASSERT_NE(nullptr, pLabel);
    ASSERT_NE(nullptr, dynamic_cast<CLineOrientationProperties*>(pLabel->FindProperty(PROPID_LINE_ORIENTATION, FALSE)));
    // Reads the label's bounds anew at each call, so it gives the place after the latest change.
    auto centre = [&] {
        const RECT& rc = pLabel->GetBoundsRect();
        return POINT{rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2};
    };
    EXPECT_EQ((POINT{100, 0}), centre()) << "the middle of the path";

    struct Case {
        LONG nPercent, nDistance;
        // On a path from (0, 0) to (200, 0), 25 percent is x 50. Going right, left is up the page,
        // so distance 10 gives y -10 and distance -20 gives y 20.
        POINT centre;
    } cases[] = {{50, 10, {100, -10}}, {25, 10, {50, -10}}, {50, -20, {100, 20}}};
    for (const Case& c : cases) {
        CLineOrientationProperties along(PROPID_LINE_ORIENTATION);
        along.SetPercentAlong(c.nPercent);
        along.SetDistance(c.nDistance);
        pLabel->PutProperty(&along);
        EXPECT_EQ(c.centre, centre()) << c.nPercent << "% at " << c.nDistance;
    }

    // Down the page, a negative distance lies on the path's right, which is
    // the page's left.
    const POINT down[2] = {{0, 0}, {0, 200}};
    // The last case's 50 percent and distance -20 still apply. Half of 200 gives y 100, and the
    // right side of a path going down is towards smaller x, so the centre is at x -20.
    pConnector->SetVertexPoints(down, 2);
    // Setting the vertices is followed by a bounds update, and the label's new place is read after
    // that.
    pConnector->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ((POINT{-20, 100}), centre());
}

// ---- Archive ----

namespace {

// A symbol framed by a rectangle, which archives keep (the test frame is not
// stored as a shape).
CSymbolComponent* NewStoredSymbol(const RECT& frame)
{
    // Returned with a reference that the caller must release.
    CSymbolComponent* pSymbol = NewHeld<CSymbolComponent>();
    pSymbol->Create();
    CRectangleComponent* pFrame = new CRectangleComponent;
    pFrame->Create(frame.left, frame.top, frame.right, frame.bottom);
    pSymbol->AppendChild(pFrame);
    // Done after the frame is added, so that the symbol's bounds take it in.
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

} // namespace

TEST(ConnectorArchive, ASchemaWordStandsBeforeTheSymbolLayer)
{
    CConnector* pConnector = NewHeld<CConnector>();
    pConnector->CreateBetween(nullptr, nullptr);
    // Builds the expected bytes by hand: the class tag, the connector's own word, then what the
    // symbol layer writes for itself.
    const std::vector<BYTE> expected = StoreToBytes([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CConnector));
        // Registers the connector in the archive's object table, as storing it through the archive
        // does. Without this, later references to objects and classes would get other numbers and
        // the bytes would differ.
        ar.MapObject(pConnector);
        ar << static_cast<DWORD>(1);
        pConnector->CSymbolComponent::Serialize(ar);
    });
    const std::vector<BYTE> bytes = StoreComponent(pConnector);
    const std::vector<BYTE> head = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '2', 'e', // new class c2e, schema 1
        0x01, 0x00, 0x00, 0x00,                            // the connector's schema word
        0x01, 0x00, 0x00, 0x00,                            // the symbol's
        0x00, 0x00, 0x00, 0x00,                            // no labels
        0x02, 0x00, 0x00, 0x00,                            // two ports: the ends
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '1', 'e', // the source end, a new c1e
    };
    EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())));
    EXPECT_EQ(expected, bytes);

    std::vector<BYTE> other = bytes;
    // Offset 9 is the low byte of the connector's schema word: the class tag, schema number and
    // name length take 2 bytes each and the name takes 3.
    other[9] = 5; // any schema word reads
    CConnector* pLoaded = dynamic_cast<CConnector*>(LoadComponent(other));
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_NE(nullptr, pLoaded->GetPath());
    EXPECT_EQ(pLoaded->GetChild(0), pLoaded->GetPath()->GetComponent());
    EXPECT_EQ(pLoaded, pLoaded->GetEndPort(CConnector::TargetEnd)->GetOwner());
    // The 5 is not kept, so the bytes equal the first ones and not the altered ones.
    EXPECT_EQ(bytes, StoreComponent(pLoaded)) << "written back as 1";
    // A copy is a connector with a path of its own.
    CConnector* pClone = dynamic_cast<CConnector*>(pLoaded->Clone());
    ASSERT_NE(nullptr, pClone);
    // The clone arrives without a reference, while the loaded connector already has one.
    pClone->AddRef();
    ASSERT_NE(nullptr, pClone->GetPath());
    EXPECT_EQ(pClone->GetChild(0), pClone->GetPath()->GetComponent());
    EXPECT_NE(pLoaded->GetPath(), pClone->GetPath());
    EXPECT_EQ(2, pClone->GetPortCount());
    pClone->Release();
    pLoaded->Release();
    // The result equals the full length, so no shorter cut of these bytes loads.
    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));
    pConnector->Release();
}

TEST(ConnectorArchive, AttachedConnectorsOfEachPathComeBackWithTheirConnections)
{
    CComponent* pParent = NewHeld<CComponent>();
    CSymbolComponent* pA = NewStoredSymbol(RECT{0, 0, 100, 100});
    CSymbolComponent* pB = NewStoredSymbol(RECT{300, 100, 400, 200});
    pParent->AppendChild(pA);
    pParent->AppendChild(pB);
    // The order matters: entry i becomes child 2 + i of the parent and must match the class list
    // used after loading. The second entry runs from B to A, so that a swap of source and target
    // would be noticed.
    const std::vector<std::function<void(CConnector*)>> makers = {
        [&](CConnector* p) { p->CreateBetween(pA->GetDefaultPort(), pB->GetDefaultPort()); },
        [&](CConnector* p) { p->CreateDynamic(pB->GetDefaultPort(), pA->GetDefaultPort()); },
        [&](CConnector* p) {
            p->CreateBetween(pA->GetDefaultPort(), pB->GetDefaultPort());
            CCurveConnectorLine* pCurve = new CCurveConnectorLine;
            const POINT through[3] = {{50, 50}, {200, 0}, {350, 150}};
            pCurve->Create(through, 3);
            p->SetPath(pCurve->GetConnectorPath());
        },
        [&](CConnector* p) {
            p->CreateBetween(pA->GetDefaultPort(), pB->GetDefaultPort());
            CBlockArrowConnectorLine* pArrow = NewArrowPath(POINT{50, 50}, POINT{350, 150});
            p->SetPath(pArrow->GetConnectorPath());
            p->RoutePath();
            pArrow->BuildArrowOutline();
        }};
    std::vector<std::vector<POINT>> paths;
    for (const auto& make : makers) {
        CConnector* pConnector = new CConnector;
        pParent->AppendChild(pConnector);
        make(pConnector);
        // Taken before storing, so that the loaded vertices are compared with what the connector
        // really had.
        paths.push_back(PathOf(*pConnector));
    }
    pA->Release();
    pB->Release();
    const std::vector<BYTE> bytes = StoreComponent(pParent);

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    // Two symbols and four connectors, in the order in which they were added.
    ASSERT_EQ(6, pLoaded->GetChildCount());
    CSymbolComponent* pLoadedA = dynamic_cast<CSymbolComponent*>(pLoaded->GetChild(0));
    CSymbolComponent* pLoadedB = dynamic_cast<CSymbolComponent*>(pLoaded->GetChild(1));
    ASSERT_TRUE(pLoadedA && pLoadedB);
    EXPECT_EQ(4, pLoadedA->GetConnectionCount());
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(CStraightConnectorLine), RUNTIME_CLASS(CDynamicConnectorLine),
                                      RUNTIME_CLASS(CCurveConnectorLine), RUNTIME_CLASS(CBlockArrowConnectorLine)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CConnector* pConnector = dynamic_cast<CConnector*>(pLoaded->GetChild(2 + i));
        ASSERT_NE(nullptr, pConnector);
        EXPECT_EQ(classes[i], pConnector->GetPathLine()->GetRuntimeClass());
        EXPECT_EQ(paths[static_cast<size_t>(i)], PathOf(*pConnector));
        // The connector with index 1 was made from B to A, the others from A to B.
        CSymbolComponent* pSource = i == 1 ? pLoadedB : pLoadedA;
        EXPECT_EQ(pSource->GetDefaultPort(), pConnector->GetAttachedSourcePort());
        EXPECT_EQ(pSource == pLoadedA ? pLoadedB : pLoadedA, pConnector->GetTargetComponent());
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(2, pConnector->GetConnection(j)->GetRefCount()) << "held by both ends";
    }
    EXPECT_EQ(bytes, StoreComponent(pLoaded));

    // The loaded connectors re-route as the stored ones did.
    Move(pLoadedB, 0, 100);
    EXPECT_EQ((POINT{350, 250}),
              dynamic_cast<CConnector*>(pLoaded->GetChild(2))->GetAttachedTargetPort()->GetPosition());
    pLoaded->Release();
    pParent->Release();
}

TEST(ConnectorArchive, APlainLineAsThePathBecomesAStraightPath)
{
    CConnector* pConnector = NewHeld<CConnector>();
    pConnector->CreateBetween(nullptr, nullptr);
    CLineComponent* pLine = new CLineComponent;
    const POINT points[3] = {{1, 2}, {30, 40}, {5, 60}};
    pLine->Create(points, 3);
    // A property set on the plain line, to show that its values move to the straight path that
    // takes its place.
    pLine->SetLongValue(PROPID_PAD_LEFT, 17);
    pConnector->RemoveChildAt(0);
    // Put in at index 0, where loading looks for the path.
    pConnector->InsertChild(pLine, 0);
    const std::vector<BYTE> bytes = StoreComponent(pConnector);

    CConnector* pLoaded = dynamic_cast<CConnector*>(LoadComponent(bytes));
    ASSERT_NE(nullptr, pLoaded);
    // The line is replaced and not joined by a second child, so one child remains.
    ASSERT_EQ(1, pLoaded->GetChildCount());
    CStraightConnectorLine* pPath = dynamic_cast<CStraightConnectorLine*>(pLoaded->GetChild(0));
    ASSERT_NE(nullptr, pPath);
    EXPECT_EQ(pPath->GetConnectorPath(), pLoaded->GetPath());
    EXPECT_EQ((std::vector<POINT>{{1, 2}, {30, 40}, {5, 60}}), VerticesOf(*pPath));
    EXPECT_EQ(17, LongOf(*pPath, PROPID_PAD_LEFT));
    EXPECT_EQ(pLine->GetPropertyValueCount(), pPath->GetPropertyValueCount());
    EXPECT_EQ(pLoaded, pPath->GetParent());
    pLoaded->Release();
    pConnector->Release();
}

TEST(ConnectorArchive, AConnectorWithoutItsEndsOrAPathLineIsRefused)
{
    struct Case {
        const char* pszWhat;
        // Changes a sound connector before it is stored, so the file itself holds the wrong
        // structure.
        std::function<void(CConnector*)> damage;
    } cases[] = {
        {"no children", [](CConnector* p) { p->RemoveChildAt(0); }},
        {"a symbol as child 0", [](CConnector* p) { p->InsertChild(new CSymbolComponent, 0); }},
        {"one end port", [](CConnector* p) { p->RemovePort(1); }},
        {"no ports", [](CConnector* p) { p->RemoveAllPorts(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CConnector* pConnector = NewHeld<CConnector>();
        pConnector->CreateBetween(nullptr, nullptr);
        // Stored before the damage. These bytes still load afterwards, so the failure above comes
        // from the damage and not from the way the connector was set up.
        const std::vector<BYTE> good = StoreComponent(pConnector);
        c.damage(pConnector);
        EXPECT_TRUE(LoadComponentFails(StoreComponent(pConnector)));
        EXPECT_FALSE(LoadComponentFails(good));
        pConnector->Release();
    }
}

// Symbols: the default port and the ports' numbering, finding the port under
// a point, labels beside the symbol in its parent, copies, drawing, moves and
// the archive layout with its damaged forms.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "SymbolTestSupport.h"
#include "framework/ArchiveException.h"
#include "framework/String.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/DibCanvas.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/ModelTestSupport.h"
#include "model/OrientationProperties.h"
#include "model/EngineGuids.h"
#include "model/PointerMap.h"
#include "model/PropertyIds.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "common/TestColors.h"
#include "common/TestBytes.h"

namespace {



// The symbol comes back with one reference that belongs to the caller, so each test that takes one
// ends with a matching Release, or gives it up once a parent holds the symbol.
CSymbolComponent* NewSymbol()
{
    CSymbolComponent* pSymbol = NewHeld<CSymbolComponent>();
    pSymbol->Create();
    return pSymbol;
}

// A symbol whose only child is a frame, its bounds computed.
CSymbolComponent* NewFramedSymbol(const RECT& frame)
{
    CSymbolComponent* pSymbol = NewSymbol();
    // The shape is passed without a reference of the test's own, so the symbol is its only owner
    // and the test must not release it.
    pSymbol->AppendChild(new CTestShape(frame));
    // The default port's position and the frame outline are read from the bounds computed here. A
    // test that appends children afterwards and depends on either has to call UpdateBounds again.
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// A label's stand-in: a frame that goes where its position is put.
class CTestLabel : public CTestShape {
public:
    explicit CTestLabel(const RECT& frame) : CTestShape(frame) {}
    // Writes the position from before the move to pOut, because GetPosition runs before the frame
    // shifts. Shifting by the difference keeps the size: a frame of (0, 0, 20, 10) put at (40, 60)
    // becomes (40, 60, 60, 70). The bounds are then recomputed so that readers of the rectangle
    // see the new place.
    POINT* SetPosition(POINT* pOut, int x, int y) override
    {
        GetPosition(pOut);
        OffsetRect(&m_rcFrame, x - m_rcFrame.left, y - m_rcFrame.top);
        UpdateBounds(nullptr, FALSE);
        return pOut;
    }
};

} // namespace

TEST(SymbolComponent, ANewSymbolHasOnlyItsDefaultPortAtTheOriginAndItsName)
{
    CSymbolComponent* pSymbol = NewSymbol();
    CSymbolSnapPoint* pDefault = pSymbol->GetDefaultPort();
    ASSERT_NE(nullptr, pDefault);
    EXPECT_EQ((POINT{0, 0}), pDefault->GetPosition());
    EXPECT_EQ(3, pDefault->GetRadius());
    EXPECT_EQ(pSymbol, pDefault->GetOwner());
    EXPECT_TRUE(pDefault->GetClipToOwnerOutline());
    // The default port stands outside the numbered list: it exists from the start, yet the port
    // count is zero.
    EXPECT_EQ(0, pSymbol->GetPortCount());
    EXPECT_EQ(0, pSymbol->GetConnectionCount());
    EXPECT_EQ(0, pSymbol->GetLabelCount());
    EXPECT_STREQ("Symbol", StringOf(*pSymbol, PROPID_TYPE));
    EXPECT_STREQ("Symbol", StringOf(*pSymbol, PROPID_NAME));
    EXPECT_TRUE(pSymbol->IsClosedShape());
    // Equal counts mean that the symbol class adds no property descriptors to those of the
    // component class.
    EXPECT_EQ(CComponent::GetComponentDescriptorMap().GetCount(), CSymbolComponent::GetClassDescriptorMap().GetCount());
    pSymbol->Release();
}

TEST(SymbolComponent, TheDefaultPortFollowsTheCentreOfTheFrameTruncated)
{
    // The halves are cut towards zero, not rounded down: 11 / 2 gives 5, and -11 / 2 gives -5
    // where a floor would give -6. The third frame has an exact centre, (10 + 30) / 2 = 20 and (20
    // + 60) / 2 = 40.
    struct Case {
        RECT frame;
        POINT centre;
    } cases[] = {{{0, 0, 11, 11}, {5, 5}}, {{-11, -11, 0, 0}, {-5, -5}}, {{10, 20, 30, 60}, {20, 40}}};
    for (const Case& c : cases) {
        CSymbolComponent* pSymbol = NewFramedSymbol(c.frame);
        EXPECT_EQ(c.centre, pSymbol->GetDefaultPort()->GetPosition()) << c.frame;
        EXPECT_EQ(c.frame, pSymbol->GetFrameOutline()->GetBounds());
        pSymbol->Release();
    }
}

TEST(SymbolComponent, PortsAreOwnedWhileListedAndRefusedTwice)
{
    CSymbolComponent* pSymbol = NewSymbol();
    CSymbolSnapPoint* pPort = NewHeld<CSymbolSnapPoint>();
    EXPECT_TRUE(pSymbol->AddPort(pPort));
    EXPECT_FALSE(pSymbol->AddPort(pPort));
    EXPECT_FALSE(pSymbol->AddPort(nullptr));
    EXPECT_EQ(1, pSymbol->GetPortCount());
    EXPECT_EQ(pSymbol, pPort->GetOwner());
    // One reference is the test's and one is the symbol's list. Removing the port gives the second
    // back and clears the owner, which the checks below rely on.
    EXPECT_EQ(2, pPort->GetRefCount());
    EXPECT_TRUE(pPort->CanConnectTo(pPort));
    // With a single port only index 0 is valid, so 1 is just past the end and -1 just before the
    // start; both must leave the list as it is.
    EXPECT_FALSE(pSymbol->RemovePort(1));
    EXPECT_FALSE(pSymbol->RemovePort(-1));
    EXPECT_TRUE(pSymbol->RemovePort(0));
    EXPECT_EQ(nullptr, pPort->GetOwner());
    EXPECT_EQ(1, pPort->GetRefCount());
    EXPECT_FALSE(pPort->CanConnectTo(pPort)) << "a port without owner refuses";
    pPort->Release();
    pSymbol->Release();
}

// Deep numbering counts the symbol's own ports first and then goes through the children in order.
// Here the own port is 0, the first child symbol has 1 and 2, and the second has 3 and 4.
// GetPortDeep and CollectPortsDeep must agree on this order.
TEST(SymbolComponent, PortsAreNumberedOwnFirstThenEachChildSymbolInTurn)
{
    CSymbolComponent* pSymbol = NewSymbol();
    CSnapPoint* pOwn = AddPortAt(pSymbol, 0, 0);
    pSymbol->AppendChild(new CTestShape(RECT{0, 0, 5, 5})); // no ports of its own
    std::vector<CSnapPoint*> expected = {pOwn};
    for (int n = 0; n < 2; ++n) {
        CSymbolComponent* pChild = new CSymbolComponent;
        expected.push_back(AddPortAt(pChild, n, 1));
        expected.push_back(AddPortAt(pChild, n, 2));
        pSymbol->AppendChild(pChild);
    }
    // One own port plus two for each of two child symbols. The plain shape between them adds
    // nothing, and the symbol's default port is not counted.
    ASSERT_EQ(5, pSymbol->GetPortCountDeep());
    CPortList collected;
    pSymbol->CollectPortsDeep(&collected);
    ASSERT_EQ(5, collected.GetSize());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[static_cast<size_t>(i)], pSymbol->GetPortDeep(i)) << i;
        EXPECT_EQ(expected[static_cast<size_t>(i)], collected[i]) << i;
    }
    // An index past the end or below zero yields null, so a caller can probe an index without
    // checking the count first.
    EXPECT_EQ(nullptr, pSymbol->GetPortDeep(5));
    EXPECT_EQ(nullptr, pSymbol->GetPortDeep(-1));
    pSymbol->Release();
}

TEST(SymbolComponent, TheNearestPortIsTheFirstOfTheClosestAndTheDefaultOneTakesTheInside)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 100, 100});
    CSnapPoint* pLeft = AddPortAt(pSymbol, 10, 50);
    CSnapPoint* pRight = AddPortAt(pSymbol, 20, 50);
    pSymbol->UpdateBounds(nullptr, FALSE);
    // The point is 5 away from both ports, at x = 10 and x = 20, so only their order in the list
    // decides. At (19, 50) the distances are 9 and 1, and the right port wins.
    EXPECT_EQ(pLeft, pSymbol->FindNearestPort(POINT{15, 50}, 10)) << "equal distance: the earlier port";
    EXPECT_EQ(pRight, pSymbol->FindNearestPort(POINT{19, 50}, 10));
    // No port lies within 2 of this point, but it is inside the frame, so the default port at (50,
    // 50) answers although it is much further away than the limit.
    EXPECT_EQ(pSymbol->GetDefaultPort(), pSymbol->FindNearestPort(POINT{90, 90}, 2)) << "inside, far from ports";
    EXPECT_EQ(pSymbol->GetDefaultPort(), pSymbol->FindNearestPort(POINT{49, 50}, 5)) << "nearer than any port";
    // Outside the frame and out of reach of the ports there is nothing to fall back on, and the
    // result is null.
    EXPECT_EQ(nullptr, pSymbol->FindNearestPort(POINT{300, 300}, 5));

    // A disabled port is passed over; a disabled default port finds nothing
    // unless a child symbol answers.
    CBoolProperty off(PROPID_PORT_ENABLED);
    pLeft->PutProperty(&off);
    EXPECT_EQ(pRight, pSymbol->FindNearestPort(POINT{15, 50}, 10));
    pSymbol->EnableDefaultPort(FALSE);
    EXPECT_EQ(nullptr, pSymbol->FindNearestPort(POINT{90, 90}, 2));
    CSymbolComponent* pChild = new CSymbolComponent;
    pChild->Create();
    CSnapPoint* pInner = AddPortAt(pChild, 90, 90);
    pSymbol->AppendChild(pChild);
    pSymbol->UpdateBounds(nullptr, FALSE);
    // With the own default port disabled the search goes on into the child symbols, where this
    // port lies exactly on the point.
    EXPECT_EQ(pInner, pSymbol->FindNearestPort(POINT{90, 90}, 2));
    pSymbol->EnableDefaultPort(TRUE);
    // The same point now gives the outer default port although the child's port is an exact hit:
    // the children are asked only when the symbol itself has no answer.
    EXPECT_EQ(pSymbol->GetDefaultPort(), pSymbol->FindNearestPort(POINT{90, 90}, 2)) << "the own ports come first";
    pSymbol->Release();
}

TEST(SymbolComponent, PortsShowAndHideTogether)
{
    CSymbolComponent* pSymbol = NewSymbol();
    CSnapPoint* pPort = AddPortAt(pSymbol, 1, 1);
    // One call covers the listed ports and the default port, which is not in the list and so has
    // to be checked separately.
    pSymbol->SetPortsVisible(FALSE);
    EXPECT_EQ(0, LongOf(*pPort, PROPID_VISIBLE));
    EXPECT_EQ(0, LongOf(*pSymbol->GetDefaultPort(), PROPID_VISIBLE));
    pSymbol->SetPortsVisible(TRUE);
    EXPECT_EQ(1, LongOf(*pPort, PROPID_VISIBLE));
    EXPECT_EQ(1, LongOf(*pSymbol->GetDefaultPort(), PROPID_VISIBLE));
    pSymbol->Release();
}

TEST(SymbolComponent, ChildrenBecomeUnselectableWithOrWithoutAnEditGroup)
{
    CSymbolComponent* pSymbol = NewSymbol();
    CTestShape* pBare = new CTestShape;
    CTestShape* pEdited = new CTestShape;
    CEditProperties edit;
    // The group addresses its fields by their offset from its own base id, hence the subtraction
    // of PROPID_EDIT.
    edit.SetLongValue(PROPID_CAN_ROTATE - PROPID_EDIT, 0);
    pEdited->PutProperty(&edit);
    pSymbol->AppendChild(pBare);
    pSymbol->AppendChild(pEdited);
    // Being appended to the symbol is what clears the flag. The bare child had no Edit group put
    // on it, and its other flags must still read as on afterwards.
    EXPECT_EQ(0, LongOf(*pBare, PROPID_CAN_SELECT));
    EXPECT_EQ(1, LongOf(*pBare, PROPID_CAN_ROTATE));
    EXPECT_EQ(0, LongOf(*pEdited, PROPID_CAN_SELECT));
    EXPECT_EQ(0, LongOf(*pEdited, PROPID_CAN_ROTATE)) << "the child's own flags are kept";
    pSymbol->Release();
}

// ---- Labels ----

TEST(SymbolComponent, LabelsStandRightBehindTheSymbolInItsParent)
{
    CTestDiagram diagram;
    for (int i = 0; i < 3; ++i)
        diagram.AppendChild(new CTestShape);
    CSymbolComponent* pSymbol = NewSymbol();
    diagram.AppendChild(pSymbol);
    diagram.AppendChild(new CTestShape); // index 4 before the labels come
    CTestShape* pFirst = NewHeld<CTestShape>(RECT{0, 0, 10, 10});
    CTestShape* pSecond = NewHeld<CTestShape>(RECT{0, 0, 10, 10});
    // The symbol is at index 3, so the first label goes in at 4 and the second, after the first,
    // at 5. The shape that stood at 4 is pushed back and must not end up between the symbol and
    // its labels.
    EXPECT_TRUE(pSymbol->AttachLabel(pFirst));
    EXPECT_TRUE(pSymbol->AttachLabel(pSecond));
    // A label already attached, a null pointer and the symbol itself are all refused, and the
    // indices checked below must not change because of them.
    EXPECT_FALSE(pSymbol->AttachLabel(pFirst));
    EXPECT_FALSE(pSymbol->AttachLabel(nullptr));
    EXPECT_FALSE(pSymbol->AttachLabel(pSymbol));
    EXPECT_EQ(3, diagram.IndexOfChild(pSymbol));
    EXPECT_EQ(4, diagram.IndexOfChild(pFirst));
    EXPECT_EQ(5, diagram.IndexOfChild(pSecond));
    EXPECT_EQ(3, pFirst->GetRefCount()) << "the test, the symbol and the parent";

    // Carried along with the symbol, not duplicated.
    CComponentList carried;
    // The second label is already in the list before the call, so only the first is added: the
    // return value counts the one new entry, while the list holds two.
    carried.Add(pSecond);
    EXPECT_EQ(1, pSymbol->CollectCarried(&carried));
    EXPECT_EQ(2, carried.GetSize());

    // Leaving the parent takes the labels out of it; coming back puts them
    // behind the symbol again.
    pSymbol->AddRef();
    diagram.RemoveChild(pSymbol);
    EXPECT_EQ(-1, diagram.IndexOfChild(pFirst));
    // The symbol keeps its own label list while it is outside the parent; that list is what lets
    // it bring the labels back on insertion.
    EXPECT_EQ(2, pSymbol->GetLabelCount());
    // Inserted at index 1, the symbol is followed by its labels at 2 and 3, in the order in which
    // they were attached.
    diagram.InsertChild(pSymbol, 1);
    EXPECT_EQ(2, diagram.IndexOfChild(pFirst));
    EXPECT_EQ(3, diagram.IndexOfChild(pSecond));
    pSymbol->Release();

    EXPECT_FALSE(pSymbol->DetachLabel(pSymbol));
    // Detaching ends both holds on the label, the symbol's and the parent's, so the count falls
    // from 3 to the test's single reference.
    EXPECT_TRUE(pSymbol->DetachLabel(pFirst));
    EXPECT_EQ(-1, diagram.IndexOfChild(pFirst));
    EXPECT_EQ(1, pFirst->GetRefCount());
    // One label is left, at index 0, so index 1 is out of range and refused.
    EXPECT_FALSE(pSymbol->RemoveLabelAt(1));
    pSymbol->RemoveAllLabels();
    EXPECT_EQ(-1, diagram.IndexOfChild(pSecond));
    EXPECT_EQ(1, pSecond->GetRefCount());
    pFirst->Release();
    pSecond->Release();
    pSymbol->Release();
}

// The label is never attached here: GetLabelPosition works out a place from the symbol's frame,
// the label's size and its orientation settings, and only reports it.
TEST(SymbolComponent, ALabelWithTextOrientationSitsAtItsControlPointOfTheFrame)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 101, 51});
    CTestShape* pLabel = NewHeld<CTestShape>(RECT{7, 8, 27, 18}); // 20 x 10
    pLabel->UpdateBounds(nullptr, FALSE);
    // The start value matches none of the expected positions, so a call that left the point
    // unwritten would show up.
    POINT at = {-1, -1};
    pSymbol->GetLabelPosition(&at, pLabel);
    EXPECT_EQ((POINT{7, 8}), at) << "no Orientation group: where it is";

    COrientationProperties orientation;
    pLabel->PutProperty(&orientation);
    pSymbol->GetLabelPosition(&at, pLabel);
    EXPECT_EQ((POINT{7, 8}), at) << "text orientation off: where it is";

    // The switch is put once and must stay on through the later puts of the whole orientation
    // group; otherwise the label would go on reporting (7, 8).
    CBoolProperty enabled(PROPID_ENABLE_TEXT_ORIENTATION);
    enabled.SetValue(1);
    pLabel->PutProperty(&enabled);
    // No setter takes another control point; a stored group may hold one.
    auto withControlPoint = [&orientation](LONG nPoint) {
        if (nPoint <= 8) {
            orientation.SetControlPoint(nPoint);
            return orientation;
        }
        std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&orientation); });
        // The control point is stored as the DWORD that begins 12 bytes before the end of the
        // record, so the patch depends on the order in which the group writes its last fields.
        PutDword(bytes, bytes.size() - 12, static_cast<DWORD>(nPoint));
        COrientationProperties read;
        // The value read is the archive's to free.
        LoadFromBytes(bytes, [&](CArchive& ar) {
            // The value is copied out inside the callback, since the object read must not be used
            // once the archive is done with it.
            read.Assign(static_cast<CProperty*>(ar.ReadObject(RUNTIME_CLASS(COrientationProperties))), -1);
        });
        return read;
    };
    // The points run clockwise from the top left corner, and 8 is the centre. The far edges give
    // 101 - 20 = 81 and 51 - 10 = 41; the middles give (101 - 20) / 2 = 40 and (51 - 10) / 2 = 20,
    // both cut. The unknown point 9 falls back to the top left corner.
    const POINT expected[] = {{0, 0},   {40, 0}, {81, 0}, {81, 20}, {81, 41},
                              {40, 41}, {0, 41}, {0, 20}, {40, 20}, {0, 0}};
    for (int nPoint = 0; nPoint <= 9; ++nPoint) {
        const COrientationProperties value = withControlPoint(nPoint);
        pLabel->PutProperty(&value);
        pSymbol->GetLabelPosition(&at, pLabel);
        EXPECT_EQ(expected[nPoint], at) << "control point " << nPoint;
    }
    orientation.SetHorzSpacing(3);
    orientation.SetVertSpacing(-4);
    // One known and one unknown control point are enough to show that spacing is added after the
    // point is chosen: the centre (40, 20) becomes (43, 16), and the fallback (0, 0) becomes (3,
    // -4).
    for (int nPoint : {8, 9}) {
        const COrientationProperties value = withControlPoint(nPoint);
        pLabel->PutProperty(&value);
        pSymbol->GetLabelPosition(&at, pLabel);
        EXPECT_EQ((POINT{expected[nPoint].x + 3, expected[nPoint].y - 4}), at) << "spacing at " << nPoint;
    }
    pLabel->Release();
    pSymbol->Release();
}

TEST(SymbolComponent, ScalingMovesEachLabelsCentreAndKeepsItsSize)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 100, 100});
    // This label moves its frame when its position is set, so the place that scaling gives it can
    // be read back from its bounds.
    CTestLabel* pLabel = NewHeld<CTestLabel>(RECT{0, 0, 20, 10});
    pSymbol->AttachLabel(pLabel);
    POINT ignored;
    pLabel->GetBoundsInterface()->SetPosition(&ignored, 40, 60); // centre (50, 65)
    // The scaling is about the origin. The label's centre (50, 65) goes to (100, 32.5), which is
    // rounded to (100, 33). Taking off half the unchanged size, 10 and 5, gives the corner (90,
    // 28), while the frame itself stretches to 200 x 50.
    pSymbol->Scale(2.0f, 0.5f, 0.0f, 0.0f);
    RECT rc;
    pLabel->GetBoundsInterface()->GetRect(&rc);
    EXPECT_EQ((RECT{90, 28, 110, 38}), rc) << "centre (100, 33), size 20 x 10";
    EXPECT_EQ((RECT{0, 0, 200, 50}), pSymbol->GetFrameOutline()->GetBounds());
    pLabel->Release();
    pSymbol->Release();
}

TEST(SymbolComponent, TheFrameOutlineHoldsTheChildrenAloneAsTheOutlineChanges)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 40, 40});
    const RECT frame = {0, 0, 40, 40};
    EXPECT_EQ(frame, pSymbol->GetFrameOutline()->GetBounds());
    EXPECT_EQ(frame, pSymbol->GetOutline()->GetBounds());
    // Kept as the measure for the checks below: the frame must stay at this count, while the
    // outline gains exactly one polygon for the label.
    const int nFramePolygons = pSymbol->GetFrameOutline()->GetPolygonCount();

    // A label counts in the outline, once however often the entry is
    // refreshed, and never in the frame.
    CTestLabel* pLabel = NewHeld<CTestLabel>(RECT{100, 100, 120, 110});
    pLabel->UpdateBounds(nullptr, FALSE);
    pSymbol->AttachLabel(pLabel);
    // The second pass is the real check: a refresh that added the label again without dropping its
    // earlier polygon would give a count of two more than the frame's.
    for (int nPass = 0; nPass < 2; ++nPass) {
        pSymbol->RefreshIndexEntry(nullptr);
        EXPECT_EQ(frame, pSymbol->GetFrameOutline()->GetBounds()) << nPass;
        EXPECT_EQ(nFramePolygons, pSymbol->GetFrameOutline()->GetPolygonCount()) << nPass;
        EXPECT_EQ((RECT{0, 0, 120, 110}), pSymbol->GetOutline()->GetBounds()) << nPass;
        EXPECT_EQ(nFramePolygons + 1, pSymbol->GetOutline()->GetPolygonCount()) << nPass;
    }
    pSymbol->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(frame, pSymbol->GetFrameOutline()->GetBounds());
    // The point lies inside the label and well away from the children, so it tells the two
    // outlines apart by hit test as well as by bounds.
    EXPECT_TRUE(pSymbol->GetOutline()->HitTest(110, 105, 0));
    EXPECT_FALSE(pSymbol->GetFrameOutline()->HitTest(110, 105, 0));

    // Without it the two agree again.
    pSymbol->DetachLabel(pLabel);
    pSymbol->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(frame, pSymbol->GetOutline()->GetBounds());
    EXPECT_EQ(nFramePolygons, pSymbol->GetOutline()->GetPolygonCount());

    // A child's new bounds reach the outline at once and the frame only
    // with the next recalculation.
    CTestLabel* pChild = new CTestLabel(RECT{0, 0, 10, 10});
    pSymbol->AppendChild(pChild);
    pSymbol->UpdateBounds(nullptr, FALSE);
    POINT ignored;
    pChild->SetPosition(&ignored, 50, 0);
    // SetPosition has already updated the child with FALSE. After this call with TRUE the symbol's
    // outline is expected to take in the child at (50, 0, 60, 10), which widens the union to (0,
    // 0, 60, 40).
    pChild->UpdateBounds(nullptr, TRUE);
    EXPECT_EQ(frame, pSymbol->GetFrameOutline()->GetBounds());
    EXPECT_EQ((RECT{0, 0, 60, 40}), pSymbol->GetOutline()->GetBounds());
    pSymbol->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ((RECT{0, 0, 60, 40}), pSymbol->GetFrameOutline()->GetBounds());
    pLabel->Release();
    pSymbol->Release();
}

// ---- Copies ----

TEST(SymbolComponent, ACloneCopiesPortsLabelsAndDefaultPortButNoConnections)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 40, 40});
    CSymbolComponent* pOther = NewSymbol();
    CSnapPoint* pPort = AddPortAt(pSymbol, 0, 20);
    CSnapPoint* pFar = AddPortAt(pOther, 0, 20);
    CConnection* pConnection = new CConnection(pPort, pFar);
    EXPECT_TRUE(pSymbol->AddConnection(pConnection));
    EXPECT_TRUE(pOther->AddConnection(pConnection));
    CTestShape* pLabel = NewHeld<CTestShape>(RECT{1, 2, 3, 4});
    pSymbol->AttachLabel(pLabel);
    // The radius is changed from the 3 a new default port has, so the clone can show 6 only if the
    // value was really copied.
    pSymbol->GetDefaultPort()->SetRadius(6);

    CSymbolComponent* pClone = static_cast<CSymbolComponent*>(pSymbol->Clone());
    // Clone hands back an object on which the caller holds no reference yet; the test takes one
    // here so that the later Release destroys the clone.
    pClone->AddRef();
    EXPECT_EQ(0, pClone->GetConnectionCount());
    ASSERT_EQ(1, pClone->GetPortCount());
    // The ports, labels and default port of the clone must be new objects with the clone as owner.
    // If they were shared, releasing one symbol would disturb the other.
    EXPECT_NE(pPort, pClone->GetPort(0));
    EXPECT_EQ(pClone, pClone->GetPort(0)->GetOwner());
    EXPECT_EQ((POINT{0, 20}), pClone->GetPort(0)->GetPosition());
    ASSERT_EQ(1, pClone->GetLabelCount());
    EXPECT_NE(pLabel, pClone->GetLabel(0));
    ASSERT_NE(pSymbol->GetDefaultPort(), pClone->GetDefaultPort());
    EXPECT_EQ(pClone, pClone->GetDefaultPort()->GetOwner());
    EXPECT_EQ(6, pClone->GetDefaultPort()->GetRadius());
    EXPECT_TRUE(pClone->GetDefaultPort()->GetClipToOwnerOutline());
    // The label is not counted among the children, so the frame is the only child copied.
    EXPECT_EQ(1, pClone->GetChildCount());
    pClone->Release();

    // A symbol that dies takes its connections out of the far symbol's list.
    EXPECT_EQ(2, pConnection->GetRefCount()) << "one for each symbol";
    // With its own reference the test can still look at the record after both symbols have let go
    // of it.
    pConnection->AddRef();
    // This is the last reference, so the symbol is destroyed here. The record's ends are cleared
    // and the far symbol's entry is removed, which leaves the test's reference alone.
    pSymbol->Release();
    EXPECT_EQ(0, pOther->GetConnectionCount());
    EXPECT_EQ(nullptr, pConnection->GetEndA());
    EXPECT_EQ(1, pConnection->GetRefCount());
    pConnection->Release();
    pLabel->Release();
    pOther->Release();
}

// ---- Drawing ----

TEST(SymbolComponent, PortsAreDrawnAboveTheChildrenButNeverInsideAnotherSymbol)
{
    CDibCanvas canvas(100, 100);
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{20, 20, 81, 81});
    CSnapPoint* pPort = AddPortAt(pSymbol, 20, 50);
    CSymbolComponent* pInner = new CSymbolComponent;
    pInner->Create();
    // The nested port lies inside the outer frame, so its missing ring shows as the frame's white
    // filling.
    AddPortAt(pInner, 70, 30);
    pSymbol->AppendChild(pInner);
    pSymbol->UpdateBounds(nullptr, FALSE);
    pSymbol->GetGraphicInterface()->Draw(canvas.DC());
    // The frame is drawn with the DC's default white brush and black pen; the
    // rings sit on top of it.
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(20, 20));
    // The frame's centre is (50, 50), half of 20 + 81 cut. The rings are sampled two pixels above
    // their ports' positions, here and in the checks that follow.
    EXPECT_EQ(kBlue, canvas.Pixel(50, 48)) << "the default port's ring at the centre";
    EXPECT_EQ(kBlue, canvas.Pixel(20, 48)) << "the own port's ring over the frame's edge";
    EXPECT_EQ(kWhite, canvas.Pixel(70, 28)) << "the nested symbol's port is not drawn";

    // The canvas is cleared before each further drawing, since pixels left from the last one would
    // hide a ring that is no longer drawn.
    canvas.Fill(kWhite);
    pSymbol->EnableDefaultPort(FALSE);
    CBoolProperty off(PROPID_PORT_ENABLED);
    pPort->PutProperty(&off);
    pSymbol->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kWhite, canvas.Pixel(50, 48)) << "a disabled default port is not drawn";
    EXPECT_EQ(kBlue, canvas.Pixel(20, 48)) << "own ports are drawn whatever their switch";

    canvas.Fill(kWhite);
    pSymbol->SetLongValue(PROPID_VISIBLE, 0);
    pSymbol->GetGraphicInterface()->Draw(canvas.DC());
    // An invisible symbol leaves the canvas as blank as a fresh one, so its children and its ports
    // disappear with it.
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(100, 100).Pixels());
    pSymbol->Release();
}

// On paper (a printed page, an exported picture) a symbol's ports put
// nothing down, a port with a gradient fill of its own included: the symbol
// gives the pixels of its children alone.
TEST(SymbolComponent, OnPaperPortsPutNothingDown)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{20, 20, 81, 81});
    CSnapPoint* pLeft = AddPortAt(pSymbol, 20, 50);
    AddPortAt(pSymbol, 80, 50);
    pSymbol->UpdateBounds(nullptr, FALSE);
    // Draws one component on a fresh canvas whose device context is marked as printing, which is
    // how the drawing code can tell paper from screen. A new canvas for each call keeps the
    // results comparable pixel by pixel.
    const auto onPaper = [](CComponent* pComponent) {
        CDibCanvas canvas(100, 100);
        canvas.DC()->m_bPrinting = TRUE;
        pComponent->GetGraphicInterface()->Draw(canvas.DC());
        return canvas.Pixels();
    };
    const auto frameAlone = onPaper(pSymbol->GetChild(0));
    // Makes sure that the reference picture is not empty; without it, the comparisons below would
    // also pass if nothing were drawn at all.
    EXPECT_NE(CDibCanvas(100, 100).Pixels(), frameAlone);
    EXPECT_EQ(frameAlone, onPaper(pSymbol));

    CFillProperties gradient(PROPID_FILL);
    gradient.SetFillColor(kRed);
    gradient.SetFillHatch(CFillProperties::HatchHorizontalGradient);
    gradient.SetBackgroundColor(kBlue);
    pLeft->PutProperty(&gradient);
    pSymbol->GetDefaultPort()->PutProperty(&gradient);
    // The port is drawn directly here, not through its symbol, so it must hold back by itself when
    // printing.
    EXPECT_EQ(CDibCanvas(100, 100).Pixels(), onPaper(pLeft));
    EXPECT_EQ(frameAlone, onPaper(pSymbol));
    pSymbol->Release();
}

TEST(SymbolComponent, MovingTheSymbolMovesItsPortsAndNestedOnes)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 40, 40});
    CSnapPoint* pPort = AddPortAt(pSymbol, 0, 20);
    CSymbolComponent* pInner = new CSymbolComponent;
    CSnapPoint* pNested = AddPortAt(pInner, 10, 10);
    pSymbol->AppendChild(pInner);
    POINT ignored;
    // The shift is tried through the bounds interface and then, in reverse, through the graphic
    // interface. Both routes must reach the own port and the nested symbol's port, so the second
    // brings everything back to where it began.
    pSymbol->GetBoundsInterface()->Offset(&ignored, 5, 7);
    EXPECT_EQ((POINT{5, 27}), pPort->GetPosition());
    EXPECT_EQ((POINT{15, 17}), pNested->GetPosition());
    pSymbol->GetGraphicInterface()->Offset(&ignored, -5, -7);
    EXPECT_EQ((POINT{0, 20}), pPort->GetPosition());
    EXPECT_EQ((POINT{10, 10}), pNested->GetPosition());
    // The arguments are a distance, not a target: (0, 20) moved by (3, 4) gives (3, 24).
    EXPECT_EQ(1, pSymbol->MovePort(pPort, 3, 4));
    EXPECT_EQ((POINT{3, 24}), pPort->GetPosition());
    pSymbol->Release();
}

// ---- Archive ----

namespace {

// The tag MFC writes for the first object of a class: the new-class mark 0xFFFF, the schema number
// 1, the name length 3 and the name, nine bytes in all. The offsets in the damage tests start from
// its size.
const std::vector<BYTE> kSymbolClass = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '3', '7'};

} // namespace

TEST(SymbolArchive, LabelsPortsDefaultPortAndConnectionsComeBeforeTheComponent)
{
    // Written field by field in the same archive, so that the object indices
    // within the default port and the component part are the ones a symbol
    // gets.
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 10, 10});
    const std::vector<BYTE> expected = StoreToBytes([&](CArchive& ar) {
        // WriteClass and MapObject together do what the archive does before it calls an object's
        // Serialize. The class and the symbol thus take the first two indices, and references
        // written later come out the same.
        ar.WriteClass(RUNTIME_CLASS(CSymbolComponent));
        ar.MapObject(pSymbol);
        ar << static_cast<DWORD>(1) << static_cast<DWORD>(0) << static_cast<DWORD>(0); // schema, labels, ports
        ar.WriteObject(pSymbol->GetDefaultPort());
        ar << static_cast<DWORD>(0); // connections
        // The qualified call bypasses the virtual one, so only the component part is written after
        // the symbol's own fields.
        pSymbol->CComponent::Serialize(ar);
    });
    const std::vector<BYTE> bytes = StoreComponent(pSymbol);
    EXPECT_EQ(kSymbolClass, std::vector<BYTE>(bytes.begin(), bytes.begin() + 9));
    EXPECT_EQ(expected, bytes);

    std::vector<BYTE> changed = bytes;
    PutDword(changed, kSymbolClass.size(), 9); // any schema word is accepted
    CComponent* pLoaded = LoadComponent(changed);
    ASSERT_NE(nullptr, pLoaded);
    CSymbolComponent* pLoadedSymbol = dynamic_cast<CSymbolComponent*>(pLoaded);
    ASSERT_NE(nullptr, pLoadedSymbol);
    EXPECT_EQ(pLoadedSymbol, pLoadedSymbol->GetDefaultPort()->GetOwner());
    EXPECT_EQ((POINT{5, 5}), pLoadedSymbol->GetDefaultPort()->GetPosition());
    // The symbol is the port's only holder after loading; a higher count would keep the port alive
    // after the symbol is gone.
    EXPECT_EQ(1, pLoadedSymbol->GetDefaultPort()->GetRefCount());
    // The altered schema word is not kept: storing the loaded symbol gives the original bytes
    // again.
    EXPECT_EQ(bytes, StoreComponent(pLoaded)) << "written back with a schema word of 1";
    pLoaded->Release();
    pSymbol->Release();
}

TEST(SymbolArchive, ConnectedSymbolsComeBackSharingTheirRecordsInOrder)
{
    CComponent* pParent = NewHeld<CComponent>();
    CSymbolComponent* pFrom = NewFramedSymbol(RECT{0, 0, 10, 10});
    CSymbolComponent* pTo = NewFramedSymbol(RECT{50, 0, 60, 10});
    std::vector<POINT> fromPorts = {{10, 5}, {5, 10}}, toPorts = {{50, 5}, {55, 0}};
    for (POINT p : fromPorts)
        AddPortAt(pFrom, p.x, p.y);
    for (POINT p : toPorts)
        AddPortAt(pTo, p.x, p.y);
    for (int i = 0; i < 2; ++i) {
        // The ends are crossed, port 0 to port 1 and port 1 to port 0, so a loader that simply
        // paired ports of equal index would fail the checks below.
        CConnection* pConnection = new CConnection(pFrom->GetPort(i), pTo->GetPort(1 - i));
        pFrom->AddConnection(pConnection);
        pTo->AddConnection(pConnection);
    }
    pParent->AppendChild(pFrom);
    pParent->AppendChild(pTo);
    // From here on the parent keeps both symbols alive, and the test releases the parent alone.
    pFrom->Release();
    pTo->Release();
    const std::vector<BYTE> bytes = StoreComponent(pParent);

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_EQ(2, pLoaded->GetChildCount());
    CSymbolComponent* pA = dynamic_cast<CSymbolComponent*>(pLoaded->GetChild(0));
    CSymbolComponent* pB = dynamic_cast<CSymbolComponent*>(pLoaded->GetChild(1));
    ASSERT_TRUE(pA && pB);
    ASSERT_EQ(2, pA->GetPortCount());
    ASSERT_EQ(2, pB->GetConnectionCount());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fromPorts[static_cast<size_t>(i)], pA->GetPort(i)->GetPosition());
        EXPECT_EQ(pA, pA->GetPort(i)->GetOwner());
        EXPECT_EQ(pB, pB->GetPort(i)->GetOwner());
        CConnection* pConnection = pA->GetConnection(i);
        // Both lists must hold the same object, not two equal ones, because either symbol can then
        // end the link for both. Its count of two is one reference for each list.
        EXPECT_EQ(pConnection, pB->GetConnection(i)) << "one record for both ends";
        EXPECT_EQ(static_cast<ISnapPoint*>(pA->GetPort(i)), pConnection->GetEndA());
        EXPECT_EQ(static_cast<ISnapPoint*>(pB->GetPort(1 - i)), pConnection->GetEndB());
        EXPECT_EQ(2, pConnection->GetRefCount());
    }
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    pLoaded->Release();
    pParent->Release();
}

TEST(SymbolArchive, CutShortOrHostileItFailsWithTheArchiveException)
{
    CSymbolComponent* pSymbol = NewFramedSymbol(RECT{0, 0, 10, 10});
    AddPortAt(pSymbol, 1, 2);
    const std::vector<BYTE> bytes = StoreComponent(pSymbol);
    // The first cut that loads is the full length, so a record shortened by even one byte is
    // refused.
    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));

    // After the nine bytes of the class tag come the schema word, the label count at 13, the port
    // count at 17 and the first port's record at 21.
    const size_t nLabelsAt = kSymbolClass.size() + 4;
    const size_t nPortsAt = nLabelsAt + 4;
    const size_t nFirstPortAt = nPortsAt + 4;
    // The largest signed count, two that turn negative when read as signed, and a modest one that
    // is still far more than the data can supply. The last shows that a range check on the number
    // alone would not be enough.
    for (DWORD nCount : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 1000u}) {
        std::vector<BYTE> hostile = bytes;
        PutDword(hostile, nLabelsAt, nCount);
        EXPECT_TRUE(LoadComponentFails(hostile)) << "labels " << nCount;
        hostile = bytes;
        PutDword(hostile, nPortsAt, nCount);
        EXPECT_TRUE(LoadComponentFails(hostile)) << "ports " << nCount;
    }
    // Indices: 1 the symbol's class, 2 the symbol, 3 the port class, 4 the port.
    struct Case {
        const char* pszWhat;
        std::vector<BYTE> ports;
    } cases[] = {
        {"a null port", {0x00, 0x00}},
        {"the symbol as its own port", {0x02, 0x80}},
    };
    for (const Case& c : cases) {
        // The extra entry is spliced in front of the real port and the count raised to 2, so the
        // list still agrees with the number of entries and the entry itself is what is tested.
        std::vector<BYTE> hostile(bytes.begin(), bytes.begin() + static_cast<long>(nFirstPortAt));
        hostile.insert(hostile.end(), c.ports.begin(), c.ports.end());
        hostile.insert(hostile.end(), bytes.begin() + static_cast<long>(nFirstPortAt), bytes.end());
        PutDword(hostile, nPortsAt, 2);
        EXPECT_TRUE(LoadComponentFails(hostile)) << c.pszWhat;
    }
    // The port listed twice, then as the default port.
    const std::vector<BYTE> port = StoreComponent(pSymbol->GetPort(0));
    std::vector<BYTE> twice(bytes.begin(), bytes.begin() + static_cast<long>(nFirstPortAt + port.size()));
    twice.insert(twice.end(), {0x04, 0x80});
    twice.insert(twice.end(), bytes.begin() + static_cast<long>(nFirstPortAt + port.size()), bytes.end());
    PutDword(twice, nPortsAt, 2);
    EXPECT_TRUE(LoadComponentFails(twice)) << "a port listed twice";
    std::vector<BYTE> asDefault(bytes.begin(), bytes.begin() + static_cast<long>(nFirstPortAt + port.size()));
    asDefault.insert(asDefault.end(), {0x04, 0x80});
    AppendDword(asDefault, 0); // no connections
    AppendBareComponentBlock(asDefault, 0, RECT{0, 0, 10, 10});
    EXPECT_TRUE(LoadComponentFails(asDefault)) << "a listed port as the default port";

    // Only a label is taken where a label stands.
    std::vector<BYTE> label(bytes.begin(), bytes.begin() + static_cast<long>(nLabelsAt));
    AppendDword(label, 1);
    label.insert(label.end(), {0x01, 0x80}); // a new symbol where the label stands
    label.insert(label.end(), bytes.begin() + static_cast<long>(nLabelsAt + 4), bytes.end());
    EXPECT_TRUE(LoadComponentFails(label));
    pSymbol->Release();
}

TEST(SymbolArchive, TheDefaultPortMustBeThereAndBeASymbolPort)
{
    // The symbol's layer up to its connections, then a bare component block.
    CSymbolComponent* pPlaceholder = NewSymbol();
    // Builds a symbol record around the given default port, with no labels, ports or connections.
    // The placeholder only takes the symbol's place in the archive's index map, and its own
    // contents are not written.
    auto symbolWith = [&](CObject* pDefault) {
        std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
            ar.WriteClass(RUNTIME_CLASS(CSymbolComponent));
            ar.MapObject(pPlaceholder);
            ar << static_cast<DWORD>(1) << static_cast<DWORD>(0) << static_cast<DWORD>(0);
            ar.WriteObject(pDefault);
            ar << static_cast<DWORD>(0);
        });
        AppendBareComponentBlock(bytes, 0, RECT{0, 0, 10, 10});
        return bytes;
    };
    CSymbolSnapPoint* pSymbolPort = NewHeld<CSymbolSnapPoint>();
    CSnapPoint* pPlainPort = NewHeld<CSnapPoint>();
    // The same builder with a proper port has to load first; only then can the failures below be
    // put down to the default port.
    CComponent* pLoaded = LoadComponent(symbolWith(pSymbolPort));
    ASSERT_NE(nullptr, pLoaded) << "the well-formed record loads";
    pLoaded->Release();
    EXPECT_TRUE(LoadComponentFails(symbolWith(nullptr))) << "no default port";
    EXPECT_TRUE(LoadComponentFails(symbolWith(pPlainPort))) << "a port of the base class";
    // The placeholder has already been mapped as the symbol being written, so the archive stores a
    // reference back to it instead of a second object.
    EXPECT_TRUE(LoadComponentFails(symbolWith(pPlaceholder))) << "the symbol itself";
    pPlainPort->Release();
    pSymbolPort->Release();
    pPlaceholder->Release();
}

TEST(SymbolArchive, APortThatAnotherSymbolOwnsAlreadyIsRefused)
{
    // The second symbol's list names the first one's port again: the archive
    // writes a reference back to it.
    CComponent* pParent = NewHeld<CComponent>();
    CSymbolComponent* pFirst = NewFramedSymbol(RECT{0, 0, 10, 10});
    CSymbolComponent* pSecond = NewFramedSymbol(RECT{20, 0, 30, 10});
    CSymbolSnapPoint* pShared = AddPortAt(pFirst, 10, 5);
    // In memory the second symbol takes the port although the first one lists it too, and that
    // makes the record possible. The refusal tested here happens on loading.
    ASSERT_TRUE(pSecond->AddPort(pShared));
    pParent->AppendChild(pFirst);
    pParent->AppendChild(pSecond);
    pFirst->Release();
    pSecond->Release();
    const std::vector<BYTE> bytes = StoreComponent(pParent);
    EXPECT_TRUE(LoadComponentFails(bytes));
    pParent->Release();
}

// ---- Connection events ----

namespace {

// Two framed symbols in a diagram, joined port to port at (20, 5).
struct ConnectedPair {
    CTestDiagram diagram;
    CSymbolComponent* pA;
    CSymbolComponent* pB;
    CSnapPoint* pPortA;
    CSnapPoint* pPortB;
    CConnection* pConnection;

    // The symbols are left with the diagram as their owner, so pA and pB stay valid only while it
    // holds them. The extra reference on the connection lets a test examine it after both symbols
    // have dropped it.
    ConnectedPair()
    {
        pA = NewFramedSymbol(RECT{0, 0, 20, 10});
        pB = NewFramedSymbol(RECT{20, 0, 40, 10});
        pPortA = AddPortAt(pA, 20, 5);
        pPortB = AddPortAt(pB, 20, 5);
        diagram.AppendChild(pA);
        diagram.AppendChild(pB);
        pA->Release();
        pB->Release();
        pConnection = new CConnection(pPortA, pPortB);
        pConnection->AddRef(); // the test's
        pA->AddConnection(pConnection);
        pB->AddConnection(pConnection);
    }
    ~ConnectedPair() { pConnection->Release(); }
    void Follow(CSymbolComponent* pSymbol)
    {
        CBoolProperty follow(PROPID_FOLLOW_CONNECTION);
        follow.SetValue(1);
        pSymbol->PutProperty(&follow);
    }
    // Translate only posts the move to the connection; PropagateConnectionEvents delivers it. The
    // map starts empty, so no connection is marked as having both ends on the move.
    void Move(CSymbolComponent* pSymbol, int dx, int dy)
    {
        pSymbol->Translate(dx, dy);
        CPointerMap map;
        pSymbol->PropagateConnectionEvents(&map);
    }
};

} // namespace

namespace {

// A symbol whose reaction to a moved end fails.
class CThrowingSymbol : public CSymbolComponent {
public:
    LONG OnEndMoved(CConnection*) override { AfxThrowArchiveException(CArchiveException::genericException); }
};

} // namespace

TEST(SymbolConnections, AReactionThatThrowsLeavesEveryReferenceAsItWas)
{
    CTestDiagram diagram;
    CSymbolComponent* pA = NewFramedSymbol(RECT{0, 0, 20, 10});
    CThrowingSymbol* pB = NewHeld<CThrowingSymbol>();
    // Built by hand with the steps of NewFramedSymbol, which can only make the plain symbol class.
    pB->Create();
    pB->AppendChild(new CTestShape(RECT{20, 0, 40, 10}));
    pB->UpdateBounds(nullptr, FALSE);
    CSnapPoint* pPortA = AddPortAt(pA, 20, 5);
    CSnapPoint* pPortB = AddPortAt(pB, 20, 5);
    diagram.AppendChild(pA);
    diagram.AppendChild(pB);
    CConnection* pConnection = new CConnection(pPortA, pPortB);
    pConnection->AddRef(); // the test's
    pA->AddConnection(pConnection);
    pB->AddConnection(pConnection);
    // Taken once everything is wired up, so any reference left behind by the interrupted delivery
    // shows as a difference.
    const std::vector<LONG> before = {pConnection->GetRefCount(), pA->GetRefCount(), pB->GetRefCount(),
                                      pPortA->GetRefCount(), pPortB->GetRefCount()};

    // The move is posted to the record, and delivering it throws.
    pA->Translate(5, 0);
    ASSERT_EQ(1, pConnection->GetEntryCount());
    bool bThrown = false;
    try {
        CPointerMap map;
        pA->PropagateConnectionEvents(&map);
    } catch (CException* pException) {
        // MFC exceptions are thrown by pointer, and the handler that ends them has to call Delete.
        pException->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    // The posted entry is gone although its delivery failed, so it would not be delivered again by
    // a later call.
    EXPECT_EQ(0, pConnection->GetEntryCount());
    const std::vector<LONG> after = {pConnection->GetRefCount(), pA->GetRefCount(), pB->GetRefCount(),
                                     pPortA->GetRefCount(), pPortB->GetRefCount()};
    EXPECT_EQ(before, after) << "connection, both symbols, both ports";
    pA->Release();
    pB->Release();
    pConnection->Release();
}

TEST(SymbolConnections, AFollowingSymbolMovesWithTheOtherEnd)
{
    ConnectedPair pair;
    pair.Follow(pair.pB);
    void* pListener = nullptr;
    EXPECT_TRUE(pair.pB->QueryInterface(IID_IConnectionListener, &pListener));
    // The listener interface may lie at another address than the symbol itself, so the cast is
    // needed before comparing with the untyped pointer.
    EXPECT_EQ(static_cast<IConnectionListener*>(pair.pB), pListener);

    // The ends start together at (20, 5), so this move takes the first port to (27, 2), and the
    // follower has to shift by the same amount to meet it.
    pair.Move(pair.pA, 7, -3);
    EXPECT_EQ((POINT{27, 2}), pair.pPortA->GetPosition());
    EXPECT_EQ((POINT{27, 2}), pair.pPortB->GetPosition()) << "the follower's port meets the moved one";
    EXPECT_EQ(1, pair.pA->GetConnectionCount());
    EXPECT_EQ(1, pair.pB->GetConnectionCount());
    EXPECT_EQ(0, pair.pConnection->GetEntryCount());

    // Dragging a port carries the follower along as well.
    EXPECT_EQ(1, pair.pA->MovePort(pair.pPortA, 0, 4));
    EXPECT_EQ((POINT{27, 6}), pair.pPortB->GetPosition());
}

TEST(SymbolConnections, ASymbolThatDoesNotFollowLetsGoOnceTheEndsPart)
{
    ConnectedPair pair;
    // A move by nothing still runs the whole delivery, which shows that the link ends because the
    // ends part and not because an event arrives.
    pair.Move(pair.pA, 0, 0);
    EXPECT_EQ(1, pair.pB->GetConnectionCount()) << "the ends still meet";
    // The first port goes to (25, 5) while the other stays at (20, 5). Since that symbol does not
    // follow, both lists lose the record and its ends are cleared.
    pair.Move(pair.pA, 5, 0);
    EXPECT_EQ((POINT{20, 5}), pair.pPortB->GetPosition());
    EXPECT_EQ(0, pair.pA->GetConnectionCount());
    EXPECT_EQ(0, pair.pB->GetConnectionCount());
    EXPECT_EQ(nullptr, pair.pConnection->GetEndA());
    EXPECT_EQ(1, pair.pConnection->GetRefCount()) << "only the test's";
}

TEST(SymbolConnections, LeavingTheDiagramDropsTheFarEntryUntilTheSymbolComesBack)
{
    ConnectedPair pair;
    // The constructor gave up its references, so without this one, removing the symbol from the
    // diagram would destroy it.
    pair.pA->AddRef();
    pair.diagram.RemoveChild(pair.pA);
    // The symbol that leaves keeps its own entry, and it is from this entry that the far symbol's
    // list is filled again on return.
    EXPECT_EQ(1, pair.pA->GetConnectionCount());
    EXPECT_EQ(0, pair.pB->GetConnectionCount());
    pair.diagram.AppendChild(pair.pA);
    EXPECT_EQ(1, pair.pB->GetConnectionCount());
    EXPECT_EQ(pair.pConnection, pair.pB->GetConnection(0));
    pair.pA->Release();
}

TEST(SymbolConnections, AMapSeededFromBothMovingSymbolsLetsNobodyFollow)
{
    ConnectedPair pair;
    pair.Follow(pair.pB);
    CPointerMap map;
    map.AddSymbolConnections(pair.pA);
    ISnapPoint* pEnd = nullptr;
    ASSERT_TRUE(map.Lookup(pair.pConnection, pEnd));
    EXPECT_EQ(static_cast<ISnapPoint*>(pair.pPortA), pEnd) << "mapped to the moving symbol's own end";
    // The connection is already in the map from the first symbol, so adding it from the second
    // replaces the stored end with null. Null under a present key means that both ends move, which
    // differs from a connection not in the map at all.
    map.AddSymbolConnections(pair.pB);
    ASSERT_TRUE(map.Lookup(pair.pConnection, pEnd));
    EXPECT_EQ(nullptr, pEnd) << "both ends move";

    // Both move together: the follower is not moved a second time.
    pair.pA->Translate(3, 0);
    pair.pB->Translate(3, 0);
    pair.pA->PropagateConnectionEvents(&map);
    pair.pB->PropagateConnectionEvents(&map);
    EXPECT_EQ((POINT{23, 5}), pair.pPortB->GetPosition());
    EXPECT_EQ(1, pair.pB->GetConnectionCount());

    // A symbol without connections, or a record with an end missing, adds nothing.
    CSymbolComponent* pLone = NewSymbol();
    CPointerMap empty;
    empty.AddSymbolConnections(pLone);
    empty.AddSymbolConnections(nullptr);
    // The record has one real end and a null one, so there is no far symbol that could react, and
    // the map must stay empty.
    CConnection* pHalf = new CConnection(pLone->GetDefaultPort(), nullptr);
    pLone->AddConnection(pHalf);
    empty.AddSymbolConnections(pLone);
    EXPECT_EQ(0, empty.GetCount());
    pLone->Release();
}

// Interactive tracking over stand-in shapes: each drag step starts again
// from the geometry at the press and changes only the tracked copy, the
// constraints shape each step, components that may not stretch keep their
// aspect, the anchor that the grid snaps, and the XOR feedback.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "DibCanvas.h"
#include "ModelTestSupport.h"
#include "framework/ArchiveException.h"
#include "model/EditProperties.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/ISnapPoint.h"
#include "model/PropertyIds.h"
#include "model/TrackedComponent.h"
#include "model/TrackerSet.h"

namespace {

void ExpectRect(const RECT& expected, const RECT& actual, const char* pszWhat = "")
{
    EXPECT_EQ(expected.left, actual.left) << pszWhat;
    EXPECT_EQ(expected.top, actual.top) << pszWhat;
    EXPECT_EQ(expected.right, actual.right) << pszWhat;
    EXPECT_EQ(expected.bottom, actual.bottom) << pszWhat;
}

CTestShape* NewShapeIn(CComponent& parent, const RECT& frame)
{
    CTestShape* pShape = new CTestShape(frame);
    parent.AppendChild(pShape);
    pShape->UpdateBounds(nullptr, FALSE);
    return pShape;
}

// A copy for the drag, as the controller makes one: outside the diagram,
// its bounds computed, one reference held by the test.
CComponent* NewTrackingCopy(CComponent& original)
{
    CComponent* pCopy = original.Clone();
    pCopy->AddRef();
    pCopy->UpdateBounds(nullptr, FALSE);
    return pCopy;
}

void SetCanStretch(CComponent& component, LONG value)
{
    CEditProperties edit;
    edit.SetFlag(CEditProperties::SubCanStretch, value);
    component.PutProperty(&edit);
}

// A port stand-in: a frame that answers as a snap point.
class CTestPort : public CTestShape, public ISnapPoint {
public:
    explicit CTestPort(const RECT& frame) : CTestShape(frame) {}
    CComponent* GetPortComponent() override { return this; }
    CComponent* GetPortOwner() override { return nullptr; }
    POINT GetPortPosition() override { return POINT{m_rcFrame.left, m_rcFrame.top}; }
};

// Snaps the frame's top-left to multiples of 10 and refuses to grow by more
// than three times, as a subclass may constrain a drag.
class CConstrainedShape : public CTestShape {
public:
    explicit CConstrainedShape(const RECT& frame) : CTestShape(frame) {}
    POINT* ConstrainPoint(POINT* pOut, POINT point) override
    {
        pOut->x = (point.x + 5) / 10 * 10;
        pOut->y = (point.y + 5) / 10 * 10;
        return pOut;
    }
    BOOL ConstrainScale(float* psx, float* psy, float* pcx, float* pcy) override
    {
        if (*psx > 3.0f || *psy > 3.0f)
            return FALSE;
        return CTestShape::ConstrainScale(psx, psy, pcx, pcy);
    }
};

const RECT kFrame = {10, 10, 50, 30};

} // namespace

TEST(TrackerSet, EachStepStartsFromThePressAndOnlyTheCopyChanges)
{
    struct Case {
        const char* pszName;
        std::function<void(CTrackerSet&, CDC*)> firstStep, lastStep;
        // The same change made on the original when the drag is applied.
        std::function<void(CComponent&)> apply;
        RECT expected;
    };
    const Case cases[] = {
        {"move", [](CTrackerSet& t, CDC* pDC) { t.MoveBy(pDC, 10, 0); },
         [](CTrackerSet& t, CDC* pDC) { t.MoveBy(pDC, 20, 5); }, [](CComponent& c) { c.Translate(20, 5); },
         RECT{30, 15, 70, 35}},
        {"rotate", [](CTrackerSet& t, CDC* pDC) { t.Rotate(pDC, 450, 1, 1); },
         [](CTrackerSet& t, CDC* pDC) { t.Rotate(pDC, 900, 1, 1); },
         [](CComponent& c) { c.Rotate(900, 30.0f, 20.0f, 1, 1); }, RECT{20, 0, 40, 40}},
        {"scale", [](CTrackerSet& t, CDC* pDC) { t.Scale(pDC, 3.0f, 3.0f, HANDLE_TOPLEFT); },
         [](CTrackerSet& t, CDC* pDC) { t.Scale(pDC, 2.0f, 0.5f, HANDLE_TOPLEFT); },
         [](CComponent& c) { c.Scale(2.0f, 0.5f, 10.0f, 10.0f); }, RECT{10, 10, 90, 20}},
    };
    for (const Case& c : cases) {
        CTestDiagram diagram;
        CDibCanvas canvas(120, 120);
        CTestShape* pOriginal = NewShapeIn(diagram, kFrame);
        CComponent* pCopy = NewTrackingCopy(*pOriginal);
        CTrackerSet tracker;
        CComponentList list;
        list.Add(pCopy);
        tracker.Attach(&list);
        EXPECT_EQ(2, pCopy->GetRefCount()) << c.pszName;

        c.firstStep(tracker, canvas.DC());
        tracker.DrawFeedback(canvas.DC());
        tracker.ClearFeedback();
        c.lastStep(tracker, canvas.DC());
        ExpectRect(c.expected, pCopy->GetBoundsRect(), c.pszName);
        // A drag that is given up leaves the original as it was.
        ExpectRect(kFrame, pOriginal->GetBoundsRect(), c.pszName);
        EXPECT_EQ(nullptr, pOriginal->GetTransform()) << c.pszName;

        // Applying the drag gives the original the copy's geometry.
        c.apply(*pOriginal);
        ExpectRect(pCopy->GetBoundsRect(), pOriginal->GetBoundsRect(), c.pszName);

        tracker.RemoveAll();
        EXPECT_EQ(0, tracker.GetFeedbackList().GetSize());
        EXPECT_EQ(1, pCopy->GetRefCount()) << c.pszName;
        pCopy->Release();
    }
}

TEST(TrackerSet, ConstraintsShapeEachStep)
{
    CTestDiagram diagram;
    CDibCanvas canvas(120, 120);
    CConstrainedShape* pShape = new CConstrainedShape(kFrame);
    diagram.AppendChild(pShape);
    pShape->UpdateBounds(nullptr, FALSE);
    CTrackedComponent item(pShape);

    // The top-left lands on the grid: (23, 17) becomes (20, 20).
    item.MoveBy(13, 7);
    ExpectRect(RECT{20, 20, 60, 40}, pShape->GetBoundsRect());

    item.Scale(2.0f, 2.0f, HANDLE_TOPLEFT);
    ExpectRect(RECT{10, 10, 90, 50}, pShape->GetBoundsRect());
    // A refused step leaves the start geometry, not the previous step's.
    item.Scale(4.0f, 1.0f, HANDLE_TOPLEFT);
    ExpectRect(kFrame, pShape->GetBoundsRect());
    EXPECT_EQ(nullptr, pShape->GetTransform());

    // Without a component every operation does nothing.
    CTrackedComponent empty;
    empty.MoveBy(5, 5);
    empty.Rotate(900, 8, 1, 1);
    empty.Scale(2.0f, 2.0f, 0);
    EXPECT_EQ(3, empty.MoveVertex(0, 1, 1));
    EXPECT_EQ(3, empty.MoveVertexFree(0, 1, 1));
}

TEST(TrackerSet, ShapesThatMayNotStretchKeepTheirAspect)
{
    struct Case {
        LONG nStretch; // -1: no Edit group at all
        BOOL bLocked;
        float sx, sy;
        int nHandle;
        float ex, ey;
    };
    const Case cases[] = {
        {1, FALSE, 2.0f, 0.5f, 4, 2.0f, 0.5f},   // stretches freely
        {0, FALSE, 2.0f, 0.5f, 4, 2.0f, 2.0f},   // a corner takes the larger
        {0, FALSE, 0.5f, -3.0f, 0, 3.0f, -3.0f}, // and keeps each sign
        {0, FALSE, -2.0f, 0.5f, 2, -2.0f, 2.0f},
        {0, FALSE, -2.0f, 2.0f, 6, -2.0f, 2.0f},
        {0, FALSE, 2.0f, 0.5f, 1, 0.5f, 0.5f}, // top and bottom take sy
        {0, FALSE, 2.0f, -0.5f, 5, 0.5f, -0.5f},
        {0, FALSE, 2.0f, 0.5f, 3, 2.0f, 2.0f}, // the sides take sx
        {0, FALSE, -0.5f, 4.0f, 7, -0.5f, 0.5f},
        {1, TRUE, 2.0f, 0.5f, 0, 2.0f, 2.0f},  // a locked layer does not stretch
        {-1, TRUE, 2.0f, 0.5f, 0, 2.0f, 0.5f}, // nothing forbids it
    };
    for (const Case& c : cases) {
        CTestShape* pShape = NewHeld<CTestShape>(RECT{0, 0, 100, 50});
        if (c.nStretch < 0)
            pShape->RemoveProperty(PROPID_EDIT);
        else
            SetCanStretch(*pShape, c.nStretch);
        if (c.bLocked)
            pShape->SetLongValue(PROPID_LAYER_FLAGS, LAYERFLAGS_DEFAULT | LAYERFLAG_LOCK);
        float x = 0.0f, y = 0.0f;
        CTrackerSet::GetItemScale(pShape, c.sx, c.sy, c.nHandle, &x, &y);
        EXPECT_FLOAT_EQ(c.ex, x) << c.nStretch << " " << c.sx << " " << c.sy << " handle " << c.nHandle;
        EXPECT_FLOAT_EQ(c.ey, y) << c.nStretch << " " << c.sx << " " << c.sy << " handle " << c.nHandle;
        pShape->Release();
    }

    // The set applies them: a rectangle that may not stretch, dragged at its
    // top-left corner by (2, 0.5), doubles both ways about that corner.
    CTestDiagram diagram;
    CDibCanvas canvas(10, 10);
    CTestShape* pShape = NewShapeIn(diagram, RECT{0, 0, 100, 50});
    SetCanStretch(*pShape, 0);
    CTrackerSet tracker;
    CComponentList list;
    list.Add(pShape);
    tracker.Attach(&list);
    tracker.Scale(canvas.DC(), 2.0f, 0.5f, HANDLE_TOPLEFT);
    ExpectRect(RECT{0, 0, 200, 100}, pShape->GetBoundsRect());
}

TEST(TrackerSet, TheAnchorIsTheTopLeftOrTheCentreOfALonePort)
{
    struct Case {
        const char* pszName;
        std::vector<RECT> shapes; // a port first when bPort
        bool bPort;
        POINT expected;
    };
    const Case cases[] = {
        {"lone port", {RECT{10, 10, 20, 30}}, true, POINT{15, 20}},
        {"lone shape", {RECT{10, 10, 20, 30}}, false, POINT{10, 10}},
        {"port and shape", {RECT{10, 10, 20, 30}, RECT{40, 5, 60, 15}}, true, POINT{10, 5}},
        {"two shapes", {RECT{30, 40, 50, 60}, RECT{5, 50, 10, 90}}, false, POINT{5, 40}},
    };
    for (const Case& c : cases) {
        CTestDiagram diagram;
        CComponentList list;
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            CTestShape* pShape = i == 0 && c.bPort ? new CTestPort(c.shapes[i]) : new CTestShape(c.shapes[i]);
            diagram.AppendChild(pShape);
            pShape->UpdateBounds(nullptr, FALSE);
            list.Add(pShape);
        }
        CTrackerSet tracker;
        tracker.Attach(&list);
        POINT anchor = {-1, -1};
        tracker.GetAnchorPoint(&anchor);
        EXPECT_EQ(c.expected.x, anchor.x) << c.pszName;
        EXPECT_EQ(c.expected.y, anchor.y) << c.pszName;
        EXPECT_EQ(static_cast<int>(c.shapes.size()), tracker.GetOutline().GetPolygonCount()) << c.pszName;

        // Connected items leave the union and the outline as they are.
        const RECT rcUnion = tracker.GetUnionRect();
        CComponentList followers;
        followers.Add(NewShapeIn(diagram, RECT{200, 200, 300, 300}));
        tracker.Reattach(&followers);
        ExpectRect(rcUnion, tracker.GetUnionRect(), c.pszName);
        EXPECT_EQ(1, tracker.GetConnectedItemCount());
    }
}

TEST(TrackerSet, FeedbackIsDrawnAtTheNewPlaceAndASecondDrawingErasesIt)
{
    CTestDiagram diagram;
    // A group moved right by 60: its child is tracked where the group puts it.
    CComponent* pGroup = new CComponent;
    diagram.AppendChild(pGroup);
    CTransform shift;
    shift.Translate(60, 0);
    pGroup->AssignTransform(shift);
    CTestShape* pChild = NewShapeIn(*pGroup, RECT{10, 10, 40, 30});
    CTestShape* pShape = NewShapeIn(diagram, RECT{10, 60, 40, 80});
    ExpectRect(RECT{70, 10, 100, 30}, pChild->GetBoundsRect());

    CDibCanvas canvas(160, 120);
    for (int y = 0; y < 120; y += 4) {
        for (int x = y % 8; x < 160; x += 8)
            ::SetPixel(canvas.DC()->GetSafeHdc(), x, y, RGB(200, 30, 90));
    }
    const std::vector<DWORD> before = canvas.Pixels();
    CTrackerSet tracker;
    CComponentList list;
    list.Add(pChild);
    list.Add(pShape);
    tracker.Attach(&list);

    tracker.MoveBy(canvas.DC(), 5, 20);
    ASSERT_EQ(2, tracker.GetFeedbackList().GetSize());
    RECT rcBounds;
    ExpectRect(RECT{15, 30, 105, 100}, *tracker.GetComponentsBounds(&rcBounds));
    // The child's top edge now runs along y = 30 from x = 75 to 105; its old
    // one along y = 10 is left alone, and neither outline is filled.
    auto changedOnRow = [&](int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += canvas.Pixels()[y * 160 + x] != before[y * 160 + x] ? 1 : 0;
        return n;
    };
    EXPECT_GE(changedOnRow(30, 75, 105), 8);
    EXPECT_GE(changedOnRow(80, 15, 45), 8);
    EXPECT_EQ(0, changedOnRow(10, 72, 98));
    EXPECT_EQ(0, changedOnRow(40, 77, 103));
    EXPECT_FALSE(pChild->GetTrackingFlag());

    tracker.DrawFeedback(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());

    // The next step after the erase shows only the new place, and is erased
    // just as exactly.
    tracker.ClearFeedback();
    tracker.Rotate(canvas.DC(), 900, 1, 1);
    EXPECT_NE(before, canvas.Pixels());
    tracker.DrawFeedback(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());
}

TEST(TrackedComponent, AnArchiveKeepsTheComponentAndItsSnapshot)
{
    CTestDiagram diagram;
    CTestShape* pShape = NewShapeIn(diagram, kFrame);
    CTrackedComponent item(pShape);
    item.MoveBy(7, 0);
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&item); });

    CTrackedComponent* pLoaded = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        pLoaded = static_cast<CTrackedComponent*>(ar.ReadObject(RUNTIME_CLASS(CTrackedComponent)));
    });
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_NE(nullptr, pLoaded->GetComponent());
    ASSERT_NE(nullptr, pLoaded->GetSnapshot());
    EXPECT_EQ(1, pLoaded->GetComponent()->GetRefCount()) << "held by the item alone once the archive closed";
    ExpectRect(kFrame, pLoaded->GetSnapshot()->GetRect());
    // The loaded copy keeps its move and still goes back to the press.
    ASSERT_NE(nullptr, pLoaded->GetComponent()->GetTransform());
    EXPECT_FLOAT_EQ(7.0f, pLoaded->GetComponent()->GetTransform()->dx);
    pLoaded->MoveBy(0, 0);
    const CTransform* pBack = pLoaded->GetComponent()->GetTransform();
    EXPECT_TRUE(!pBack || pBack->dx == 0.0f);
    delete pLoaded;

    // A damaged item ends in the archive's exception at every length, and an
    // object of another class in the component's place is refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + n);
        EXPECT_TRUE(LoadRaisesArchiveError(prefix, [](CArchive& ar) {
            delete ar.ReadObject(RUNTIME_CLASS(CTrackedComponent));
        })) << n;
    }
    CTransform transform;
    const std::vector<BYTE> wrong = StoreToBytes([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CTrackedComponent));
        ar.WriteObject(&transform);
        ar.WriteObject(nullptr);
    });
    EXPECT_TRUE(
        LoadRaisesArchiveError(wrong, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTrackedComponent)); }));

    // The set itself stores nothing.
    CTrackerSet tracker;
    EXPECT_TRUE(StoreToBytes([&](CArchive& ar) { tracker.Serialize(ar); }).empty());
}

// Snap points: their position through the owner's transforms, creation,
// the ring marker in device pixels, the outline, the unfilled look, their
// archive layers and copies, and connection records between real ports.
#include <cstring>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "framework/String.h"
#include "model/Connection.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/ModelTestSupport.h"
#include "model/PropertyIds.h"
#include "model/TransformStack.h"
#include "resources/resource.h"
#include "shapes/SymbolSnapPoint.h"
#include "common/TestColors.h"
#include "common/TestBytes.h"

namespace {


// The caller holds one reference and has to release it. A marker of radius r covers r - 1 pixels
// to each side of its point, so the default of 3 gives 5 pixels across.
CSymbolSnapPoint* NewPort(int x, int y, int nRadius = 3)
{
    CSymbolSnapPoint* pPort = NewHeld<CSymbolSnapPoint>();
    pPort->Create(x, y, nRadius);
    return pPort;
}

// The component gets a heap copy of its own, so the caller's transform can be a local that goes
// away or is changed later.
CComponent* NewOwner(const CTransform& transform)
{
    CComponent* pOwner = NewHeld<CComponent>();
    pOwner->SetTransform(new CTransform(transform));
    return pOwner;
}

// The smallest rectangle around the pixels that are not white, or an empty
// one when there are none.
RECT InkBounds(const CDibCanvas& canvas, int width, int height)
{
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are the
    // last inked pixels themselves, not one past them as usual for a RECT: 98 to 102 means five
    // pixels. Without ink the right side stays left of the left one.
    RECT rc = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.Pixel(x, y) != kWhite) {
                // The type is spelled out because the fields are LONG and the counters int, and
                // std::min cannot deduce one type from the two.
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x);
                rc.bottom = std::max<LONG>(rc.bottom, y);
            }
    return rc;
}

} // namespace

// The path under test is vertex, then the port's own transform, then the owner's. Reading follows
// it forwards, and SetPosition has to follow it backwards.
TEST(SnapPoint, ThePositionGoesThroughTheOwnersTransformAfterThePortsOwn)
{
    CSymbolSnapPoint* pPort = NewPort(10, 0);
    EXPECT_EQ((POINT{10, 0}), pPort->GetPosition()) << "no owner: the vertex itself";

    CTransform turn;
    // Angles are in tenths of a degree, so this is a quarter turn that takes the x axis to the y
    // axis: (10, 0) becomes (0, 10).
    turn.Rotate(900);
    CComponent* pOwner = NewOwner(turn);
    pPort->SetOwner(pOwner);
    EXPECT_EQ((POINT{0, 10}), pPort->GetPosition());
    EXPECT_EQ((POINT{0, 10}), pPort->GetPortPosition());
    EXPECT_EQ(pOwner, pPort->GetPortOwner());

    // The port's own transform applies first: (10, 0) + (5, 0) turned.
    CTransform shift;
    shift.Translate(5, 0);
    pPort->SetTransform(new CTransform(shift));
    // The order shows in the numbers: (10, 0) shifts to (15, 0) and turns to (0, 15). Turning
    // first and shifting afterwards would give (5, 10).
    EXPECT_EQ((POINT{0, 15}), pPort->GetPosition());

    // Put and read back under a transform that scales, turns and moves.
    CTransform skew;
    skew.Scale(2.0f, 1.5f);
    skew.Rotate(300);
    skew.Translate(40, -7);
    pOwner->SetTransform(new CTransform(skew));
    for (POINT target : {POINT{57, -23}, POINT{0, 0}, POINT{-310, 1201}}) {
        // The port still has its own shift of (5, 0), so both transforms have to be undone to find
        // the vertex to store.
        pPort->SetPosition(target);
        const POINT back = pPort->GetPosition();
        // The vertex is kept in whole units, and its rounding is stretched again by the scale on
        // the way back, so an exact match cannot be asked for.
        EXPECT_LE(std::abs(back.x - target.x), 1) << target;
        EXPECT_LE(std::abs(back.y - target.y), 1) << target;
    }
    // The port goes first, so its owner is alive for as long as the port is.
    pPort->Release();
    pOwner->Release();
}

TEST(SnapPoint, CreationPlacesAnUnrotatableUnscalablePortWithItsTypeName)
{
    CSymbolSnapPoint* pPort = NewPort(30, 40, 4);
    EXPECT_EQ(1, pPort->GetVertexCount());
    EXPECT_EQ((POINT{30, 40}), pPort->GetVertexData()[0]);
    EXPECT_EQ(4, pPort->GetRadius());
    EXPECT_EQ(0, LongOf(*pPort, PROPID_CAN_ROTATE));
    EXPECT_EQ(0, LongOf(*pPort, PROPID_CAN_SCALE));
    EXPECT_EQ(1, LongOf(*pPort, PROPID_CAN_MOVE));
    EXPECT_EQ(CFillProperties::StyleNone, LongOf(*pPort, PROPID_FILL_STYLE));
    CString type, expected;
    pPort->GetStringValue(PROPID_TYPE, &type);
    expected.LoadString(IDS_TYPE_SNAPPOINT);
    // Without this check a missing string resource would compare equal to a type name that was
    // never set.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_STREQ(expected, type);

    EXPECT_FALSE(pPort->IsClosedShape());
    // The list starts with a point in it to show that GetHandles empties it. With the same flag of
    // 0 a plain shape answers its eight frame handles.
    CPointVector handles = {POINT{1, 1}};
    pPort->GetHandles(handles, 0);
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(RGB(0, 0, 255), pPort->GetColor());
    // SetColor answers the colour it replaces, so the second call also proves that the first one
    // was stored.
    EXPECT_EQ(RGB(0, 0, 255), pPort->SetColor(RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), pPort->SetColor(RGB(0, 0, 255)));
    // No descriptors of their own.
    CShapeComponent* pShape = NewShape({{0, 0}});
    CSnapPoint* pPlain = NewHeld<CSnapPoint>();
    EXPECT_EQ(pShape->GetPropertyCount(), pPlain->GetPropertyCount());
    EXPECT_EQ(pShape->GetPropertyCount(), pPort->GetPropertyCount());
    pPlain->Release();
    pShape->Release();
    pPort->Release();
}

TEST(SnapPoint, TheEndOfAConnectionIsAPortOnlyWhenItsComponentIsOne)
{
    // An end whose component is not a port (anything could implement the
    // interface) answers null, as a dynamic_cast did.
    class CNotAPort : public ISnapPoint {
    public:
        // Implements the interface without being a port: it hands out whatever component it was
        // given, null included, and holds no reference to it.
        explicit CNotAPort(CComponent* pComponent) : m_pComponent(pComponent) {}
        CComponent* GetPortComponent() override { return m_pComponent; }
        CComponent* GetPortOwner() override { return nullptr; }
        POINT GetPortPosition() override { return POINT{0, 0}; }

    private:
        CComponent* m_pComponent;
    };
    CSymbolSnapPoint* pDerived = NewPort(1, 2);
    CSnapPoint* pPlain = NewHeld<CSnapPoint>();
    CComponent* pOther = NewShape({{0, 0}});
    // An end that answers a null component is a different case from a null end: the first gets as
    // far as GetPortComponent, the second must be caught before any call.
    CNotAPort other(pOther), none(nullptr);
    struct {
        ISnapPoint* pEnd;
        CSnapPoint* pExpected;
    } cases[] = {{pDerived, pDerived}, {pPlain, pPlain}, {&other, nullptr}, {&none, nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.pExpected, CSnapPoint::OfEnd(c.pEnd));
        // The dynamic_cast is the yardstick for OfEnd, but it needs a call through the end, which
        // the null case does not allow.
        if (c.pEnd) {
            EXPECT_EQ(dynamic_cast<CSnapPoint*>(c.pEnd->GetPortComponent()), CSnapPoint::OfEnd(c.pEnd));
        }
    }
    pOther->Release();
    pPlain->Release();
    pDerived->Release();
}

TEST(SnapPoint, APortIsNearWithinItsBoundsWidenedByTheTolerance)
{
    CSymbolSnapPoint* pPort = NewPort(50, 60);
    // The bounds are taken from the port rather than written out, so the test fixes only how they
    // are widened. With a tolerance of 3 the accepted x run from left - 3 up to right + 2, and the
    // y likewise from top to bottom.
    const RECT rc = pPort->GetBoundsRect();
    EXPECT_TRUE(pPort->IsNear(POINT{rc.left - 3, rc.top - 3}, 3)) << "left and top inclusive";
    EXPECT_TRUE(pPort->IsNear(POINT{rc.right + 2, rc.bottom + 2}, 3));
    EXPECT_FALSE(pPort->IsNear(POINT{rc.right + 3, rc.top}, 3)) << "right exclusive";
    EXPECT_FALSE(pPort->IsNear(POINT{rc.left, rc.bottom + 3}, 3)) << "bottom exclusive";
    EXPECT_FALSE(pPort->IsNear(POINT{rc.left - 4, rc.top}, 3));
    pPort->Release();
}

TEST(SnapPoint, TheOutlineIsFourCopiesOfThePointThroughTheDrawingTransform)
{
    CSymbolSnapPoint* pPort = NewPort(20, 25);
    CTransform zoom;
    zoom.Scale(2.0f, 2.0f);
    // The outline takes its scale from this stack and not from an argument: (20, 25) doubled is
    // (40, 50). The radius has no part in it, as all four corners fall on the same point.
    CTransformStack::Current().Push(&zoom);
    COutline outline;
    pPort->BuildOutline(&outline);
    // Popped before the ASSERTs, since a failing one returns from the test and would leave the
    // zoom on the stack.
    CTransformStack::Current().Pop();
    ASSERT_EQ(1, outline.GetPolygonCount());
    const COutlinePolygon& polygon = outline.GetPolygon(0);
    ASSERT_EQ(4, polygon.GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((POINT{40, 50}), polygon.GetPoint(i));
    pPort->Release();
}

TEST(SnapPoint, TheMarkerIsARingOfFixedPixelsThatPrintersNeverSee)
{
    CDibCanvas canvas(200, 200);
    CSymbolSnapPoint* pPort = NewPort(100, 100);
    pPort->GetGraphicInterface()->Draw(canvas.DC());
    // Radius 3 reaches two pixels to each side of (100, 100), and both ends of the range are
    // inked.
    EXPECT_EQ((RECT{98, 98, 102, 102}), InkBounds(canvas, 200, 200));
    // The corners are inked as well as the middles of the sides, so the ring is square.
    for (POINT corner : {POINT{98, 98}, POINT{102, 98}, POINT{98, 102}, POINT{102, 102}})
        EXPECT_EQ(kBlue, canvas.Pixel(corner.x, corner.y)) << corner;
    for (POINT edge : {POINT{100, 98}, POINT{102, 100}, POINT{100, 102}, POINT{98, 100}})
        EXPECT_EQ(kBlue, canvas.Pixel(edge.x, edge.y)) << edge;
    EXPECT_EQ(kWhite, canvas.Pixel(100, 100)) << "a ring, not a dot";

    // At four times the size the marker keeps its pixels, and the DC its
    // mapping.
    canvas.Fill(kWhite);
    CDC* pDC = canvas.DC();
    // The mode has to be set before the extents, because GDI ignores extents set while the mode is
    // MM_TEXT.
    pDC->SetMapMode(MM_ANISOTROPIC);
    ::SetWindowExtEx(pDC->GetSafeHdc(), 1, 1, nullptr);
    ::SetViewportExtEx(pDC->GetSafeHdc(), 4, 4, nullptr);
    // With four pixels to a unit, the port at (10, 20) lands on (10 * 4 + 8, 20 * 4 + 4) = (48,
    // 84).
    pDC->SetViewportOrg(8, 4);
    pPort->SetRadius(5);
    CSymbolSnapPoint* pSmall = NewPort(10, 20, 5);
    pSmall->GetGraphicInterface()->Draw(pDC);
    // Radius 5 reaches four pixels to each side whatever the scale: 48 - 4 = 44 to 48 + 4 = 52. A
    // marker sized in logical units would be about four times as wide.
    EXPECT_EQ((RECT{44, 80, 52, 88}), InkBounds(canvas, 200, 200)) << "9 pixels around (48, 84)";
    EXPECT_EQ(MM_ANISOTROPIC, pDC->GetMapMode());
    EXPECT_EQ((POINT{8, 4}), static_cast<POINT>(pDC->GetViewportOrg()));
    // Back to one pixel per unit before the printing check. Under the zoom the port at (100, 100)
    // would fall on (408, 404), outside the canvas, and an empty canvas would prove nothing.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);

    canvas.Fill(kWhite);
    pDC->m_bPrinting = TRUE;
    pPort->GetGraphicInterface()->Draw(pDC);
    // Cleared before the plain port is drawn, so that its empty canvas comes from the port itself
    // and not from the printing flag.
    pDC->m_bPrinting = FALSE;
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(200, 200).Pixels());

    // A plain snap point draws nothing at all.
    CSnapPoint* pPlain = NewHeld<CSnapPoint>();
    pPlain->Create(POINT{100, 100});
    pPlain->GetGraphicInterface()->Draw(pDC);
    pPlain->DrawShadow(pDC);
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(200, 200).Pixels());
    pPlain->Release();
    pSmall->Release();
    pPort->Release();
}

// Under any mapping the marker has the pixels it has in MM_TEXT at its
// device point, and the DC keeps its mapping: shrinking by a whole factor,
// moved, with a flipped axis, and by ratios that divide no coordinate evenly,
// shrinking and growing.
TEST(SnapPoint, TheMarkerKeepsItsPixelsUnderEveryMapping)
{
    // A logical point reaches the device as (point - window origin) * viewport extent / window
    // extent + viewport origin. For "a third, moved" that is (300 + 30) / 3 + 7 = 117 and (150 -
    // 60) / 3 + 5 = 35. New cases need a device point at least two pixels inside the 200 by 200
    // canvas.
    struct SCase {
        const char* pszName;
        SIZE windowExt, viewportExt;
        POINT windowOrg, viewportOrg, at;
    } cases[] = {
        {"a third", {3, 3}, {1, 1}, {0, 0}, {0, 0}, {300, 150}},
        {"a third, moved", {3, 3}, {1, 1}, {-30, 60}, {7, 5}, {300, 150}},
        {"y flipped", {2, -2}, {1, 1}, {0, 0}, {0, 150}, {100, 100}},
        {"five to three", {5, 5}, {3, 3}, {0, 0}, {0, 0}, {200, 150}},
        {"a page fitted", {5000, 4000}, {1666, 1333}, {0, 0}, {0, 0}, {301, 152}},
        {"a page fitted, moved", {5000, 4000}, {1666, 1333}, {-17, 23}, {3, 9}, {257, 163}},
        {"three to five", {3, 3}, {5, 5}, {0, 0}, {0, 0}, {31, 17}},
    };
    for (const SCase& c : cases) {
        CDibCanvas scaled(200, 200);
        CDC* pDC = scaled.DC();
        pDC->SetMapMode(MM_ANISOTROPIC);
        ::SetWindowExtEx(pDC->GetSafeHdc(), c.windowExt.cx, c.windowExt.cy, nullptr);
        ::SetViewportExtEx(pDC->GetSafeHdc(), c.viewportExt.cx, c.viewportExt.cy, nullptr);
        pDC->SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
        pDC->SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
        POINT pixel = c.at;
        // The DC itself does the mapping, so the expected pixel carries GDI's own rounding. It
        // matters in cases such as "three to five", where x = 31 maps to 51.67.
        pDC->LPtoDP(&pixel);
        CSymbolSnapPoint* pPort = NewPort(c.at.x, c.at.y);
        pPort->GetGraphicInterface()->Draw(pDC);
        // Mode, extents and origins are each compared, because anything Draw left changed would
        // displace whatever is drawn on the DC after it.
        EXPECT_EQ(MM_ANISOTROPIC, pDC->GetMapMode()) << c.pszName;
        EXPECT_TRUE(pDC->GetWindowExt() == CSize(c.windowExt)) << c.pszName;
        EXPECT_TRUE(pDC->GetViewportExt() == CSize(c.viewportExt)) << c.pszName;
        EXPECT_EQ(c.windowOrg, static_cast<POINT>(pDC->GetWindowOrg())) << c.pszName;
        EXPECT_EQ(c.viewportOrg, static_cast<POINT>(pDC->GetViewportOrg())) << c.pszName;

        // The yardstick is a port of the same radius, drawn in MM_TEXT straight at the device
        // point.
        CDibCanvas plain(200, 200);
        CSymbolSnapPoint* pPlain = NewPort(pixel.x, pixel.y);
        pPlain->GetGraphicInterface()->Draw(plain.DC());
        // Needed beside the pixel comparison, which two empty canvases would also pass.
        EXPECT_EQ((RECT{pixel.x - 2, pixel.y - 2, pixel.x + 2, pixel.y + 2}), InkBounds(scaled, 200, 200)) << c.pszName;
        EXPECT_TRUE(scaled.Pixels() == plain.Pixels()) << c.pszName;
        pPlain->Release();
        pPort->Release();
    }
}

TEST(SnapPoint, AppliedPropertiesNeverFillAPort)
{
    CSymbolSnapPoint* pPort = NewPort(0, 0);
    CFillProperties red;
    red.SetFillStyle(CFillProperties::StyleSolid);
    red.SetFillColor(RGB(255, 0, 0));
    CPropertyValueList values;
    values.Add(&red);
    // A solid red fill is just what would colour a closed shape. The port has to come out of the
    // call with its style still at none, although the list carries another one.
    pPort->SetProperties(&values);
    EXPECT_EQ(CFillProperties::StyleNone, LongOf(*pPort, PROPID_FILL_STYLE));
    pPort->Release();
}

TEST(SnapPoint, ClonesCarryTheClipFlagColourAndRadiusButNoOwner)
{
    CComponent* pOwner = NewHeld<CComponent>();
    CSymbolSnapPoint* pPort = NewPort(7, 8, 6);
    pPort->SetOwner(pOwner);
    pPort->SetClipToOwnerOutline(TRUE);
    pPort->SetColor(RGB(9, 9, 9));
    CSymbolSnapPoint* pClone = dynamic_cast<CSymbolSnapPoint*>(pPort->Clone());
    ASSERT_NE(nullptr, pClone);
    // Takes the test's reference to the clone, which the Release at the end gives back.
    pClone->AddRef();
    EXPECT_EQ(nullptr, pClone->GetOwner());
    EXPECT_TRUE(pClone->GetClipToOwnerOutline());
    EXPECT_EQ(RGB(9, 9, 9), pClone->GetColor());
    EXPECT_EQ(6, pClone->GetRadius());
    EXPECT_EQ(1, pClone->GetVertexCount());
    // With no owner the position is the copied vertex itself.
    EXPECT_EQ((POINT{7, 8}), pClone->GetPosition());

    CSnapPoint* pPlain = NewHeld<CSnapPoint>();
    pPlain->SetClipToOwnerOutline(TRUE);
    CComponent* pPlainClone = pPlain->Clone();
    // Clone answers a CComponent, so the class is checked first; the static_cast on the next line
    // relies on it.
    EXPECT_EQ(RUNTIME_CLASS(CSnapPoint), pPlainClone->GetRuntimeClass());
    EXPECT_TRUE(static_cast<CSnapPoint*>(pPlainClone)->GetClipToOwnerOutline());
    // The pair takes the first reference and drops it again, which is how an object that nobody
    // holds yet is disposed of here.
    pPlainClone->AddRef();
    pPlainClone->Release();
    pPlain->Release();
    pClone->Release();
    pPort->Release();
    pOwner->Release();
}

// ---- Archive ----

namespace {

// WriteObject puts a class record ahead of the object's own data, so offsets into these bytes have
// to count it.
std::vector<BYTE> Store(CObject* pObject)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pObject); });
}


// The layers ahead of the shape's: class record, then the symbol port's
// schema and radius, then the port's schema and clip flag.
const std::vector<BYTE> kPortLayers = {
    0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '1',  'e', // new class c1e, schema 1
    0x01, 0x00, 0x00, 0x00,                              // symbol port schema word
    0x05, 0x00, 0x00, 0x00,                              // radius 5
    0x01, 0x00, 0x00, 0x00,                              // port schema word
    0x01, 0x00, 0x00, 0x00,                              // clip to the owner's outline
    0x01, 0x00, 0x00, 0x00,                              // shape schema word
    0x01, 0x00, 0x00, 0x00,                              // one vertex
    0x0B, 0x00, 0x00, 0x00, 0xF4, 0xFF, 0xFF, 0xFF,      // (11, -12)
};
// The class record takes 9 bytes and the symbol port's schema word 4, so the radius starts at 13
// and the port's schema word at 17. Both offsets shift if a layer ahead of them changes size.
const size_t kRadiusOffset = 13;
const size_t kPortSchemaOffset = 17;

// Radius, clip flag and vertex are the ones spelled out in kPortLayers, so the two have to be
// changed together.
CSymbolSnapPoint* NewStoredPort()
{
    CSymbolSnapPoint* pPort = NewPort(11, -12, 5);
    pPort->SetClipToOwnerOutline(TRUE);
    return pPort;
}

template <class T>
T* LoadAs(const std::vector<BYTE>& bytes)
{
    // The archive is asked for a CComponent whatever T is. The refusals by exact port class are
    // tested through the typed >> readers instead.
    return LoadCounted<T>(bytes, RUNTIME_CLASS(CComponent));
}

} // namespace

TEST(SnapPointArchive, ThePortLayersComeFirstAndTheColourAndOwnerStayOut)
{
    CComponent* pOwner = NewHeld<CComponent>();
    CSymbolSnapPoint* pPort = NewStoredPort();
    pPort->SetOwner(pOwner);
    pPort->SetColor(RGB(1, 2, 3));
    const std::vector<BYTE> bytes = Store(pPort);
    // The comparison below takes a range of this length from the start of the bytes, which would
    // run past the end of a shorter stream.
    ASSERT_GT(bytes.size(), kPortLayers.size());
    EXPECT_EQ(kPortLayers, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(kPortLayers.size())));

    std::vector<BYTE> changed = bytes;
    // Offset 9 is the symbol port's schema word, the first after the class record. Loading has to
    // go on with 7 there and 0 in the port's own word.
    PutDword(changed, 9, 7); // any schema word is accepted
    PutDword(changed, kPortSchemaOffset, 0);
    CSymbolSnapPoint* pLoaded = LoadAs<CSymbolSnapPoint>(changed);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(5, pLoaded->GetRadius());
    EXPECT_TRUE(pLoaded->GetClipToOwnerOutline());
    EXPECT_EQ(nullptr, pLoaded->GetOwner());
    // The stored port had colour (1, 2, 3); the loaded one shows the blue a new port starts with.
    EXPECT_EQ(RGB(0, 0, 255), pLoaded->GetColor());
    EXPECT_EQ((POINT{11, -12}), pLoaded->GetPosition());
    // Compares the whole stream, including what follows kPortLayers, so a field lost or changed in
    // loading would show even if no check above names it.
    EXPECT_EQ(bytes, Store(pLoaded)) << "written back with schema words of 1";

    // A library port keeps its clip flag through a clone of the loaded one.
    CComponent* pClone = pLoaded->Clone();
    pClone->AddRef();
    EXPECT_TRUE(static_cast<CSnapPoint*>(pClone)->GetClipToOwnerOutline());
    pClone->Release();
    pLoaded->Release();
    pPort->Release();
    pOwner->Release();
}

TEST(SnapPointArchive, TheTypedReadersTakeOnlyTheirPortsAndTruncationFails)
{
    CSymbolSnapPoint* pPort = NewStoredPort();
    const std::vector<BYTE> symbolPort = Store(pPort);
    CSnapPoint* pPlain = NewHeld<CSnapPoint>();
    pPlain->Create(POINT{1, 2});
    const std::vector<BYTE> plainPort = Store(pPlain);
    CShapeComponent* pShape = NewShape({{1, 2}});
    const std::vector<BYTE> shape = Store(pShape);

    CSnapPoint* pAsPort = LoadAs<CSnapPoint>(symbolPort);
    ASSERT_NE(nullptr, pAsPort) << "a symbol port is a port";
    EXPECT_EQ(RUNTIME_CLASS(CSymbolSnapPoint), pAsPort->GetRuntimeClass());
    pAsPort->Release();
    // A plain shape is a component but no port, and the reader has to raise an archive error for
    // it rather than answer null.
    EXPECT_TRUE(LoadRaisesArchiveError(shape, [](CArchive& ar) {
        CSnapPoint* p = nullptr;
        ar >> p;
    }));
    // The check goes one way only: a symbol port passes as a port, but a plain port does not pass
    // as a symbol port.
    EXPECT_TRUE(LoadRaisesArchiveError(plainPort, [](CArchive& ar) {
        CSymbolSnapPoint* p = nullptr;
        ar >> p;
    }));
    // Covers each proper prefix, from no bytes to one short of the whole, so the cut falls inside
    // every field and on every border between two.
    for (size_t length = 0; length < symbolPort.size(); ++length) {
        const std::vector<BYTE> cut(symbolPort.begin(), symbolPort.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadRaisesArchiveError(cut,
                                           [](CArchive& ar) {
                                               CSymbolSnapPoint* p = nullptr;
                                               ar >> p;
                                               // Reached only when the read did not raise. The
                                               // object is then disposed of, and the missing error
                                               // fails the expectation.
                                               p->AddRef();
                                               p->Release();
                                           }))
            << "cut at " << length;
    }
    pShape->Release();
    pPlain->Release();
    pPort->Release();
}

TEST(SnapPointArchive, AHostileRadiusDrawsNothingRatherThanOverflow)
{
    CSymbolSnapPoint* pPort = NewStoredPort();
    std::vector<BYTE> bytes = Store(pPort);
    // The largest int: adding it to a coordinate such as 50 leaves the range of int, so the extent
    // of the ring cannot be computed directly.
    PutDword(bytes, kRadiusOffset, 0x7FFFFFFF);
    CSymbolSnapPoint* pLoaded = LoadAs<CSymbolSnapPoint>(bytes);
    ASSERT_NE(nullptr, pLoaded);
    // The stored place (11, -12) lies above the canvas. Moved to the middle, the port has no other
    // reason to leave the canvas empty.
    pLoaded->SetPosition(POINT{50, 50});
    CDibCanvas canvas(100, 100);
    pLoaded->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(100, 100).Pixels());
    pLoaded->Release();
    pPort->Release();
}

// ---- Connection records between ports ----

TEST(SnapPointConnection, StoredEndsComeBackAsThePortsStoredBeforeThem)
{
    CComponent* pOwner = NewHeld<CComponent>();
    CSymbolSnapPoint* pA = NewPort(10, 10);
    CSymbolSnapPoint* pB = NewPort(10, 10);
    // Only one end gets an owner, and that owner has no transform, so both ports stay at (10, 10)
    // and the ends coincide.
    pA->SetOwner(pOwner);
    CConnection* pConnection = new CConnection(pA, pB);
    pConnection->AddRef();
    EXPECT_TRUE(pConnection->EndsCoincide());

    // As a symbol stores them: its ports first, then its connections.
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        // The archive writes an object in full once and refers back to it afterwards. With the
        // ports first, the connection record holds only references to them, and the reader has to
        // take the objects in the same order.
        ar.WriteObject(pA);
        ar.WriteObject(pB);
        ar.WriteObject(pConnection);
    });
    CSnapPoint* pLoadedA = nullptr;
    CSnapPoint* pLoadedB = nullptr;
    CConnection* pLoaded = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        ar >> pLoadedA >> pLoadedB;
        // The test's own reference to each port; the count of 2 below is this one plus the one
        // held by the connection.
        pLoadedA->AddRef();
        pLoadedB->AddRef();
        pLoaded = static_cast<CConnection*>(ar.ReadObject(RUNTIME_CLASS(CConnection)));
        pLoaded->AddRef();
    });
    // The ends are ISnapPoint pointers, so the port is converted to that interface first, which
    // makes both sides the same type for the comparison.
    EXPECT_EQ(static_cast<ISnapPoint*>(pLoadedA), pLoaded->GetEndA());
    EXPECT_EQ(static_cast<ISnapPoint*>(pLoadedB), pLoaded->GetEndB());
    EXPECT_EQ(2, pLoadedA->GetRefCount());
    EXPECT_EQ(0, pLoaded->GetEntryCount());
    EXPECT_TRUE(pLoaded->EndsCoincide());
    pLoaded->Release();
    // Releasing the connection gives back its reference to the port and leaves the test's.
    EXPECT_EQ(1, pLoadedA->GetRefCount());
    pLoadedA->Release();
    pLoadedB->Release();

    // Stored alone, the record carries its ports; cut anywhere, it fails
    // and lets go of what it had read.
    const std::vector<BYTE> alone = Store(pConnection);
    LoadFromBytes(alone, [&](CArchive& ar) {
        pLoaded = static_cast<CConnection*>(ar.ReadObject(RUNTIME_CLASS(CConnection)));
        pLoaded->AddRef();
    });
    ASSERT_NE(nullptr, pLoaded->GetEndB());
    // Nobody but the connection holds this port, so the Release that follows lets go of the ports
    // along with the record.
    EXPECT_EQ(1, pLoaded->GetEndB()->GetPortComponent()->GetRefCount());
    pLoaded->Release();
    for (size_t length = 0; length < alone.size(); ++length) {
        const std::vector<BYTE> cut(alone.begin(), alone.begin() + static_cast<long>(length));
        // Nothing is released here, since no object comes back from a read that raises; what was
        // read up to the cut is for the loading code to let go.
        EXPECT_TRUE(LoadRaisesArchiveError(cut, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CConnection)); }))
            << "cut at " << length;
    }
    pConnection->Release();
    // Checked while the test still holds its reference: a count above 1 would mean that the
    // connection kept one.
    EXPECT_EQ(1, pA->GetRefCount());
    pA->Release();
    pB->Release();
    pOwner->Release();
}

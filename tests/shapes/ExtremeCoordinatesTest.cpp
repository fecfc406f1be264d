// Components whose stored coordinates lie anywhere in the 32-bit range: they
// load into the coordinate range, and are then measured, drawn, hit, stored
// and copied without overflow, hang or fault.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "TextTestSupport.h"
#include "images/Dib.h"
#include "images/RasterImage.h"
#include "model/CoordinateRange.h"
#include "model/DibCanvas.h"
#include "model/ShadowProperties.h"
#include "model/Transform.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/EllipseComponent.h"
#include "shapes/ImageComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/PointArray.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// The corners every component of the table is made with: numbers that
// nothing else in its archive holds, so that the test can find each
// coordinate (and those computed near it) and put a hostile value there.
const LONG kLeft = 1001, kTop = 2002, kRight = 3003, kBottom = 4004;
const LONG kNear = 8;

const POINT kCorners[4] = {{kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}, {kLeft, kBottom}};

// A vertex shape of the class, created through the four corners.
template <class T>
T* NewThroughCorners()
{
    CPointArray points;
    for (POINT p : kCorners)
        points.Add(p);
    T* p = NewHeld<T>();
    EXPECT_TRUE(p->Create(&points));
    return p;
}

std::unique_ptr<CDib> TwoByTwoPicture()
{
    CRasterImage image(2, 2, 8, RIT_BMP);
    image.SetPaletteColor(0, 255, 0, 0);
    std::unique_ptr<CDib> dib(new CDib);
    EXPECT_TRUE(dib->FromRasterImage(&image));
    return dib;
}

// A shadow, so that its pass (and the image's shadow picture) runs as well.
void AddShadow(CComponent* pComponent)
{
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetLongValue(CShadowProperties::SubShadowed, 1);
    shadow.SetLongValue(CShadowProperties::SubXOffset, 3);
    shadow.SetLongValue(CShadowProperties::SubYOffset, 3);
    pComponent->PutProperty(&shadow);
}

struct Kind {
    const char* pszName;
    std::function<CComponent*()> make;
};

const Kind kKinds[] = {
    {"rectangle",
     [] {
         CRectangleComponent* p = NewHeld<CRectangleComponent>();
         EXPECT_TRUE(p->Create(kLeft, kTop, kRight, kBottom));
         return p;
     }},
    {"ellipse",
     [] {
         CEllipseComponent* p = NewHeld<CEllipseComponent>();
         EXPECT_TRUE(p->Create(RECT{kLeft, kTop, kRight, kBottom}));
         return p;
     }},
    {"rounded rectangle",
     [] {
         CRoundRectComponent* p = NewHeld<CRoundRectComponent>();
         POINT vertices[16];
         for (int i = 0; i < 16; ++i)
             vertices[i] = kCorners[i % 4];
         p->SetVertexPoints(vertices, 16);
         p->SetRect(RECT{kLeft, kTop, kRight, kBottom});
         p->UpdateBounds(nullptr, FALSE);
         return p;
     }},
    {"polygon", [] { return NewThroughCorners<CPolygonComponent>(); }},
    {"polyline", [] { return NewThroughCorners<CPolylineComponent>(); }},
    {"line",
     [] {
         CLineComponent* p = NewHeld<CLineComponent>();
         const POINT ends[2] = {{kLeft, kTop}, {kRight, kBottom}};
         p->SetVertexPoints(ends, 2);
         p->UpdateBounds(nullptr, FALSE);
         return p;
     }},
    {"closed curve", [] { return NewThroughCorners<CClosedCurveComponent>(); }},
    {"image",
     [] {
         CImageComponent* p = NewHeld<CImageComponent>();
         EXPECT_TRUE(p->CreateFromDib(*TwoByTwoPicture(), FALSE, RGB(255, 0, 255)));
         p->SetRect(RECT{kLeft, kTop, kRight, kBottom});
         p->UpdateBounds(nullptr, FALSE);
         return p;
     }},
    {"text",
     [] {
         return NewText("Far", RECT{kLeft, kTop, kRight, kBottom});
     }},
    {"symbol with a port",
     [] {
         CSymbolComponent* p = NewHeld<CSymbolComponent>();
         p->Create();
         CRectangleComponent* pFrame = new CRectangleComponent;
         pFrame->Create(kLeft, kTop, kRight, kBottom);
         p->AppendChild(pFrame);
         CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
         pPort->Create(kRight, kBottom, 3);
         p->AddPort(pPort);
         p->UpdateBounds(nullptr, FALSE);
         return p;
     }},
};

struct Hostile {
    const char* pszName;
    LONG low;  // for the left and top coordinates
    LONG high; // for the right and bottom ones
};

const Hostile kHostile[] = {
    {"most negative", INT_MIN, INT_MIN},
    {"most positive", INT_MAX, INT_MAX},
    {"spanning the range", -2000000000, 2000000000},
    {"turned over", 2000000000, -2000000000},
    {"just beyond the range", -kMaxCoordinate - 1, kMaxCoordinate + 1},
};

// Every 32-bit value within kNear of a marker coordinate gets the hostile
// value of its side.
std::vector<BYTE> MadeHostile(std::vector<BYTE> bytes, const Hostile& h)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        LONG value;
        std::memcpy(&value, &bytes[i], 4);
        LONG replacement;
        if (std::labs(value - kLeft) <= kNear || std::labs(value - kTop) <= kNear)
            replacement = h.low;
        else if (std::labs(value - kRight) <= kNear || std::labs(value - kBottom) <= kNear)
            replacement = h.high;
        else
            continue;
        std::memcpy(&bytes[i], &replacement, 4);
        i += 3;
    }
    return bytes;
}

bool InRange(LONG value, LONG limit = kMaxCoordinate) { return value >= -limit && value <= limit; }

// Stored coordinates lie in the range; bounds computed from them may grow
// by a line's width and a handle, far below twice the range.
void ExpectInRange(CComponent& component, const std::string& where, LONG boundsLimit = kMaxCoordinate)
{
    const RECT bounds = component.GetBoundsRect();
    for (LONG v : {bounds.left, bounds.top, bounds.right, bounds.bottom})
        EXPECT_TRUE(InRange(v, boundsLimit)) << where << ": bounds " << bounds;
    if (CShapeComponent* pShape = dynamic_cast<CShapeComponent*>(&component)) {
        for (const POINT& p : VerticesOf(*pShape))
            EXPECT_TRUE(InRange(p.x) && InRange(p.y)) << where << ": vertex " << p;
    }
    for (int i = 0; i < component.GetChildCount(); ++i)
        ExpectInRange(*component.GetChild(i), where + " child", boundsLimit);
}

// Everything a view does with a component read from a file.
void MeasureDrawAndHit(CComponent& component)
{
    component.UpdateBounds(nullptr, FALSE);
    SIZE size;
    component.GetBoundsInterface()->GetSize(&size);
    CDibCanvas canvas(64, 64);
    component.UpdateDeviceSizes(canvas.DC());
    component.DrawShadow(canvas.DC());
    component.GetGraphicInterface()->Draw(canvas.DC());
    for (POINT at : {POINT{0, 0}, POINT{kMaxCoordinate, -kMaxCoordinate}, POINT{INT_MIN, INT_MAX}})
        component.HitTest(at, nullptr, 4);
    CPointVector handles;
    component.GetHandles(handles, 0);
}

} // namespace

TEST(ExtremeCoordinates, StoredCoordinatesAnywhereLoadIntoTheRangeAndAreSafeToUse)
{
    for (const Kind& kind : kKinds) {
        CComponent* pSound = kind.make();
        AddShadow(pSound);
        const std::vector<BYTE> bytes = StoreComponent(pSound);
        pSound->Release();
        for (const Hostile& h : kHostile) {
            const std::string where = std::string(kind.pszName) + ", " + h.pszName;
            SCOPED_TRACE(where);
            const std::vector<BYTE> hostile = MadeHostile(bytes, h);
            ASSERT_NE(bytes, hostile) << where;
            CComponent* pLoaded = LoadComponent(hostile);
            ASSERT_NE(nullptr, pLoaded) << where;
            ExpectInRange(*pLoaded, where);
            MeasureDrawAndHit(*pLoaded);
            ExpectInRange(*pLoaded, where + " after measuring", 2 * kMaxCoordinate);

            // Stored again it reads back the same, and a copy is as safe.
            const std::vector<BYTE> again = StoreComponent(pLoaded);
            CComponent* pReloaded = LoadComponent(again);
            ASSERT_NE(nullptr, pReloaded) << where;
            EXPECT_EQ(again, StoreComponent(pReloaded)) << where;
            CComponent* pCopy = pLoaded->Clone();
            pCopy->AddRef();
            MeasureDrawAndHit(*pCopy);
            pCopy->Release();
            pReloaded->Release();
            pLoaded->Release();
        }
    }
}

TEST(ExtremeCoordinates, TheTransformMapsIntoTheRangeWhateverItsFactors)
{
    struct Case {
        const char* pszName;
        float m11, dx;
        POINT expected; // (1000, 0) mapped
    } cases[] = {
        {"huge factor", 1e30f, 0.0f, {kMaxCoordinate, 0}},
        {"huge negative offset", 1.0f, -1e30f, {-kMaxCoordinate, 0}},
        {"beyond an int", 3e6f, 0.0f, {kMaxCoordinate, 0}},
        {"ordinary", 2.0f, 5.0f, {2005, 0}},
    };
    for (const Case& c : cases) {
        CTransform transform;
        transform.m11 = c.m11;
        transform.dx = c.dx;
        POINT mapped;
        transform.TransformPoint(&mapped, 1000, 0);
        EXPECT_EQ(c.expected, mapped) << c.pszName;
        POINT points[1] = {{1000, 0}};
        transform.TransformPoints(points, 1);
        EXPECT_EQ(c.expected, points[0]) << c.pszName;
    }
    // The inverse of a very small factor is a very large one.
    CTransform tiny;
    tiny.m11 = 1e-30f;
    POINT mapped;
    tiny.InverseTransformPoint(&mapped, 1000, 0);
    EXPECT_EQ((POINT{kMaxCoordinate, 0}), mapped);
    EXPECT_EQ(0, RoundToCoordinate(std::nanf("")));
}

TEST(ExtremeCoordinates, AStoredTransformWithoutAFiniteValueIsRefused)
{
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    ASSERT_TRUE(pRect->Create(0, 0, 40, 40));
    CTransform* pTransform = new CTransform;
    pTransform->m11 = 1.5f;
    pRect->SetTransform(pTransform);
    const std::vector<BYTE> bytes = StoreComponent(pRect);
    // The six floats follow the transform's class tag "c41".
    const char kTag[] = {'c', '4', '1'};
    auto it = std::search(bytes.begin(), bytes.end(), kTag, kTag + 3);
    ASSERT_NE(bytes.end(), it);
    const size_t first = static_cast<size_t>(it - bytes.begin()) + 3;
    for (size_t field = 0; field < 6; ++field) {
        for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
            std::vector<BYTE> hostile = bytes;
            std::memcpy(&hostile[first + 4 * field], &bad, 4);
            EXPECT_TRUE(LoadComponentFails(hostile)) << "field " << field << " = " << bad;
        }
        // A huge but finite factor loads; what it maps stays in the range.
        std::vector<BYTE> huge = bytes;
        const float big = 3e38f;
        std::memcpy(&huge[first + 4 * field], &big, 4);
        CComponent* pLoaded = LoadComponent(huge);
        ASSERT_NE(nullptr, pLoaded) << "field " << field;
        MeasureDrawAndHit(*pLoaded);
        ExpectInRange(*pLoaded, "huge factor", 2 * kMaxCoordinate);
        pLoaded->Release();
    }
    pRect->Release();
}

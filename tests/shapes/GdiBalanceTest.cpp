// Drawing every kind of shape, with a shadow, a wide dashed line and each
// kind of fill, and then letting it go leaves no pen, brush, bitmap, font,
// region or DC behind.
#include <gtest/gtest.h>

#include <functional>

#include "ShapeTestSupport.h"
#include "TextTestSupport.h"
#include "common/GdiObjectCounter.h"
#include "framework/MetaFileDC.h"
#include "images/ImageResourcePool.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/PropertyPool.h"
#include "model/ShadowProperties.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/CurveComponent.h"
#include "shapes/EllipseComponent.h"
#include "shapes/ImageComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/MetafileComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/RulerComponent.h"
#include "shapes/SymbolComponent.h"

namespace {

// A picture of two filled rectangles, as a pasted metafile brings.
HENHMETAFILE MakePicture()
{
    // With null arguments the metafile is recorded in memory against the screen, and GDI works out
    // its bounds from what is drawn. The handle that CloseEnhanced returns outlives this DC and
    // belongs to the caller.
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    // Deleting the brush before the metafile is closed is fine, because the recording keeps a
    // description of the brush and not its handle.
    HBRUSH hBrush = ::CreateSolidBrush(RGB(200, 10, 10));
    const RECT rect = {0, 0, 40, 30};
    ::FillRect(dc.m_hDC, &rect, hBrush);
    ::DeleteObject(hBrush);
    return dc.CloseEnhanced();
}

// The name goes into the failure trace. The lambdas return pointers to different classes, and
// std::function converts each of them to CComponent*.
struct ShapeKind {
    const char* name;
    std::function<CComponent*()> make; // one reference held by the caller
};

const ShapeKind kShapeKinds[] = {
    {"rectangle",
     [] {
         CRectangleComponent* p = NewHeld<CRectangleComponent>();
         p->Create(10, 10, 80, 60);
         return p;
     }},
    {"round rectangle",
     [] {
         CRoundRectComponent* p = NewHeld<CRoundRectComponent>();
         POINT vertices[16];
         // The sixteen points just go round the four corners: index 5 takes corner 1, which is
         // (80, 10).
         const POINT corners[4] = {{10, 10}, {80, 10}, {80, 60}, {10, 60}};
         for (int i = 0; i < 16; ++i)
             vertices[i] = corners[i % 4];
         p->SetVertexPoints(vertices, 16);
         p->SetRect(RECT{10, 10, 80, 60});
         return p;
     }},
    {"ellipse",
     [] {
         CEllipseComponent* p = NewHeld<CEllipseComponent>();
         p->Create(RECT{10, 10, 80, 60});
         return p;
     }},
    {"polygon",
     [] {
         return CreatedFrom<CPolygonComponent>({{10, 10}, {80, 20}, {40, 70}});
     }},
    {"polyline",
     [] {
         return CreatedFrom<CPolylineComponent>({{10, 10}, {80, 20}, {40, 70}});
     }},
    {"line",
     [] {
         CLineComponent* p = NewHeld<CLineComponent>();
         const POINT points[2] = {{10, 10}, {80, 60}};
         p->Create(points, 2);
         return p;
     }},
    {"curve",
     [] {
         return CreatedFrom<CCurveComponent>({{10, 50}, {10, 10}, {90, 10}, {90, 50}});
     }},
    {"closed curve",
     [] {
         return CreatedFrom<CClosedCurveComponent>({{10, 50}, {10, 10}, {90, 10}, {90, 50}, {50, 90}, {10, 90}});
     }},
    {"text",
     [] {
         return NewText("Some words to wrap", RECT{10, 10, 80, 60}, 1, 1);
     }},
    {"ruler",
     [] {
         CRulerComponent* p = NewHeld<CRulerComponent>(nullptr);
         // The ruler is created on an empty rectangle, so the SetRect after it gives the 80 x 20
         // area that is drawn.
         p->Create(0, RECT{0, 0, 0, 0});
         p->SetRect(RECT{10, 10, 90, 30});
         return p;
     }},
    {"metafile",
     [] {
         CMetafileComponent* p = NewHeld<CMetafileComponent>();
         p->Create(RECT{10, 10, 80, 60});
         p->SetMetafile(MakePicture());
         return p;
     }},
    {"transparent image",
     [] {
         CImageComponent* p = NewHeld<CImageComponent>();
         DWORD pixels[12][16];
         // Every third diagonal carries the key colour: pixels with x + y = 0, 3, 6 and so on. Red
         // and blue are equal in 0x00FF00FF, so it matches RGB(255, 0, 255) in either byte order.
         for (int y = 0; y < 12; ++y)
             for (int x = 0; x < 16; ++x)
                 pixels[y][x] = (x + y) % 3 == 0 ? 0x00FF00FF : 0x00204080;
         CBitmap bitmap;
         EXPECT_TRUE(bitmap.CreateBitmap(16, 12, 1, 32, pixels));
         EXPECT_TRUE(p->CreateFromBitmap(&bitmap, TRUE, RGB(255, 0, 255)));
         return p;
     }},
    {"symbol",
     [] {
         CSymbolComponent* p = NewHeld<CSymbolComponent>();
         p->Create();
         CRectangleComponent* pChild = NewHeld<CRectangleComponent>();
         pChild->Create(10, 10, 50, 40);
         p->AppendChild(pChild);
         // Gives back the reference from NewHeld; from here the symbol alone keeps its child,
         // which goes when the symbol goes.
         pChild->Release();
         return p;
     }},
};

// A wide dashed line, the fill of the given style and hatch, and a shadow.
void Dress(CComponent& component, LONG nFillStyle, LONG nHatch)
{
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(RGB(0, 0, 200));
    // CreatePen draws dashes only for pens one unit wide, so width 3 with PS_DASH needs another
    // kind of pen than a thin line.
    line.SetLogicalWidthOnly(3);
    line.SetLineStyle(PS_DASH);
    component.PutProperty(&line);
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(RGB(0, 200, 0));
    fill.SetFillStyle(nFillStyle);
    fill.SetFillHatch(nHatch);
    component.PutProperty(&fill);
    // The offsets must not both be zero, since an image without shadow offsets draws no shadow at
    // all.
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(4);
    shadow.SetYOffset(3);
    component.PutProperty(&shadow);
}

// Makes, draws twice (so that cached objects are used again) and lets go
// of one shape; the pooled values go too.
void DrawAndLetGo(const ShapeKind& kind, LONG nFillStyle, LONG nHatch)
{
    // The canvas is a local, so it is gone on return, before the caller reads the counter.
    CDibCanvas canvas(100, 100);
    CComponent* pComponent = kind.make();
    Dress(*pComponent, nFillStyle, nHatch);
    pComponent->UpdateBounds(nullptr, FALSE);
    for (int i = 0; i < 2; ++i) {
        pComponent->DrawShadow(canvas.DC());
        pComponent->GetGraphicInterface()->Draw(canvas.DC());
    }
    // The component must be released before the purges. A value or picture it still held would
    // stay pooled, and its GDI objects would be counted as left behind.
    pComponent->Release();
    GetPropertyPool()->Purge();
    CImageResourcePool::GetPool().PurgeUnused();
    // Deletes the temporary wrapper objects made for plain handles. MFC normally does this in idle
    // time, and no message loop runs here.
    AfxDeleteTempMaps();
}

} // namespace

TEST(GdiBalance, DrawingEveryShapeKindLeavesNoGdiObjectBehind)
{
    // Pattern and gradient share StyleHatch and differ in the hatch value alone. Thirteen shape
    // kinds with four fills each give 52 combinations.
    const struct {
        const char* name;
        LONG nStyle;
        LONG nHatch;
    } fills[] = {
        {"solid", CFillProperties::StyleSolid, CFillProperties::HatchAllFill},
        {"pattern", CFillProperties::StyleHatch, 5},
        {"gradient", CFillProperties::StyleHatch, CFillProperties::HatchRadialGradient},
        {"none", CFillProperties::StyleNone, CFillProperties::HatchAllFill},
    };
    for (const ShapeKind& kind : kShapeKinds) {
        for (const auto& fill : fills) {
            SCOPED_TRACE(std::string(kind.name) + ", " + fill.name + " fill");
            // What is made once for the whole program (patterns, fonts of a
            // class) is made by a first pass before counting.
            DrawAndLetGo(kind, fill.nStyle, fill.nHatch);
            // Constructed after the warm-up pass, so the second pass is the one drawn during its
            // lifetime.
            CGdiObjectCounter counter;
            DrawAndLetGo(kind, fill.nStyle, fill.nHatch);
            EXPECT_EQ(0u, counter.Live()) << counter.Describe();
        }
    }
}

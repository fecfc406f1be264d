// Drawing shapes into a DIB section: device points through the drawing
// transform, the shadow silhouette at the Shadow group's offset, and the
// line-end pen made from the pen selected into the DC.
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "framework/Brush.h"
#include "framework/Pen.h"
#include "model/DibCanvas.h"
#include "model/FakeEngineOptions.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "common/TestColors.h"

namespace {


// A red rectangle (10, 10)-(50, 40) in its frame, moved by (20, 5): it
// covers (30, 15)-(70, 45) on the canvas.
CPolygonTestShape* NewRedRectangle()
{
    CPolygonTestShape* pShape = NewHeld<CPolygonTestShape>();
    const POINT points[] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    pShape->SetVertexPoints(points, 4);
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(kRed);
    pShape->AddProperty(&fill);
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(kRed);
    line.SetLogicalWidthOnly(1);
    pShape->AddProperty(&line);
    CTransform* pMove = new CTransform;
    pMove->Translate(20, 5);
    pShape->SetTransform(pMove);
    pShape->UpdateBounds(nullptr, FALSE);
    return pShape;
}

// What the line-end hooks saw of the DC: the pen's width, colour and kind,
// and the brush's colour. The start hook also fills a small triangle.
class CLineEndProbeShape : public CShapeComponent {
public:
    void UpdateStartLineEnd(CDC* pDC) override
    {
        ++nStartCalls;
        HGDIOBJ hPen = ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_PEN);
        EXTLOGPEN ext = {};
        LOGPEN plain = {};
        if (::GetObject(hPen, sizeof(plain), &plain) == sizeof(plain)) {
            nPenWidth = plain.lopnWidth.x;
            crPen = plain.lopnColor;
            bGeometric = false;
        } else if (::GetObject(hPen, sizeof(ext), &ext) != 0) {
            nPenWidth = static_cast<int>(ext.elpWidth);
            crPen = ext.elpColor;
            bGeometric = (ext.elpPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
            dwEndCap = ext.elpPenStyle & PS_ENDCAP_MASK;
        }
        LOGBRUSH brush = {};
        ::GetObject(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_BRUSH), sizeof(brush), &brush);
        crBrush = brush.lbColor;
        nBrushStyle = brush.lbStyle;
        const POINT triangle[] = {{10, 10}, {40, 10}, {10, 40}};
        pDC->Polygon(triangle, 3);
    }
    void UpdateEndLineEnd(CDC*) override { nEndCalls += nStartCalls; }

    int nStartCalls = 0;
    int nEndCalls = 0;
    int nPenWidth = -1;
    COLORREF crPen = CLR_INVALID;
    bool bGeometric = false;
    DWORD dwEndCap = 0;
    COLORREF crBrush = CLR_INVALID;
    UINT nBrushStyle = 0xFFFF;
};

} // namespace

TEST(ShapeDrawing, TheShapeDrawsItsDevicePointsAndItsShadowBesideThem)
{
    CDibCanvas canvas(100, 100);
    CPolygonTestShape* pShape = NewRedRectangle();
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(40, 30));
    EXPECT_EQ(kRed, canvas.Pixel(68, 43));
    EXPECT_EQ(kWhite, canvas.Pixel(25, 30));
    EXPECT_EQ(kWhite, canvas.Pixel(40, 10));
    EXPECT_EQ((POINT{70, 45}), pShape->GetDevicePoints()[2]);

    // Without a non-zero offset there is no shadow pass.
    canvas.Fill(kWhite);
    pShape->DrawShadow(canvas.DC());
    EXPECT_EQ(canvas.Pixels(), CDibCanvas(100, 100).Pixels());

    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(8);
    shadow.SetYOffset(6);
    shadow.SetShadowColor(kGreen);
    pShape->PutProperty(&shadow);
    pShape->DrawShadow(canvas.DC());
    pShape->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(40, 30));
    EXPECT_EQ(kGreen, canvas.Pixel(75, 49)); // beyond the shape, inside its shadow
    EXPECT_EQ(kWhite, canvas.Pixel(35, 49)); // below the shape, left of the shadow
    EXPECT_EQ(kWhite, canvas.Pixel(75, 18)); // right of the shape, above the shadow
    // The next pass maps the device points afresh.
    pShape->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ((POINT{70, 45}), pShape->GetDevicePoints()[2]);

    // The DC comes back as it was given.
    EXPECT_EQ(1, canvas.DC()->SaveDC());
    canvas.DC()->RestoreDC(-1);
    pShape->Release();
}

TEST(ShapeDrawing, LineEndsAreDrawnWithThePenOfTheDCAndABrushOfItsColour)
{
    for (BOOL bNT : {FALSE, TRUE}) {
        CFakeEngineOptions options(bNT);
        CDibCanvas canvas(60, 60);
        CLineEndProbeShape* pShape = NewHeld<CLineEndProbeShape>();
        CPen pen(PS_SOLID, 3, kBlue);
        CPen* pOld = canvas.DC()->SelectObject(&pen);
        HGDIOBJ hBrushBefore = ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_BRUSH);

        pShape->DrawWithCurrentPen(canvas.DC());
        EXPECT_EQ(1, pShape->nStartCalls) << bNT;
        EXPECT_EQ(1, pShape->nEndCalls) << bNT; // after the start
        EXPECT_EQ(3, pShape->nPenWidth) << bNT;
        EXPECT_EQ(kBlue, pShape->crPen) << bNT;
        EXPECT_EQ(bNT ? true : false, pShape->bGeometric) << bNT;
        if (bNT) {
            EXPECT_EQ(static_cast<DWORD>(PS_ENDCAP_FLAT), pShape->dwEndCap);
        }
        EXPECT_EQ(kBlue, pShape->crBrush) << bNT;
        EXPECT_EQ(static_cast<UINT>(BS_SOLID), pShape->nBrushStyle) << bNT;
        EXPECT_EQ(kBlue, canvas.Pixel(15, 15)) << bNT; // filled, whatever the shape's fill

        // The DC's own pen and brush are back.
        EXPECT_EQ(pen.GetSafeHandle(), ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_PEN));
        EXPECT_EQ(hBrushBefore, ::GetCurrentObject(canvas.DC()->GetSafeHdc(), OBJ_BRUSH));
        canvas.DC()->SelectObject(pOld);
        pShape->Release();
    }
}

TEST(ShapeDrawing, AGeometricPenIsReadThroughItsExtendedDescription)
{
    CFakeEngineOptions options(FALSE);
    CDibCanvas canvas(60, 60);
    CLineEndProbeShape* pShape = NewHeld<CLineEndProbeShape>();
    LOGBRUSH green = {BS_SOLID, kGreen, 0};
    CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND, 5, &green);
    CPen* pOld = canvas.DC()->SelectObject(&pen);
    pShape->DrawWithCurrentPen(canvas.DC());
    EXPECT_EQ(5, pShape->nPenWidth);
    EXPECT_EQ(kGreen, pShape->crPen);
    EXPECT_EQ(kGreen, pShape->crBrush);

    // Nothing at all while the tracking outline is drawn.
    pShape->SetTrackingFlag(TRUE);
    pShape->DrawWithCurrentPen(canvas.DC());
    EXPECT_EQ(1, pShape->nStartCalls);
    EXPECT_EQ(1, pShape->nEndCalls);
    canvas.DC()->SelectObject(pOld);
    pShape->Release();
}

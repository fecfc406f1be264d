// Drawing a tree in one pass: components change only the DC state that
// differs from what they need, and the picture stays what drawing every
// component through a saved DC, or plain GDI calls, make of it.
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "bench/ScaleDrawing.h"
#include "model/DibCanvas.h"
#include "model/DrawingPass.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/TrackerSet.h"
#include "shapes/EllipseComponent.h"
#include "shapes/PolygonComponent.h"
#include "common/TestColors.h"

namespace {

const COLORREF kDarkGreen = RGB(0, 160, 0);

// The mappings a view and an export use: 1:1, a diagram scrolled at 100 %,
// and one shrunk and scrolled.
struct SMapping {
    const char* name;
    int nMode;
    SIZE window, viewport;
    POINT windowOrg;
};
const SMapping kMappings[] = {
    {"MM_TEXT", MM_TEXT, {1, 1}, {1, 1}, {0, 0}},
    {"anisotropic 1:1", MM_ANISOTROPIC, {100, 100}, {100, 100}, {-7, 5}},
    {"anisotropic 2:3", MM_ANISOTROPIC, {300, 300}, {200, 200}, {-6, -4}},
};

void SetMapping(CDC* pDC, const SMapping& m)
{
    pDC->SetMapMode(m.nMode);
    if (m.nMode == MM_ANISOTROPIC) {
        pDC->SetWindowExt(m.window);
        pDC->SetViewportExt(m.viewport);
    }
    pDC->SetWindowOrg(m.windowOrg);
}

// Everything a drawing could leave changed in the DC.
struct SDCState {
    HGDIOBJ hPen, hBrush, hFont;
    int nBkMode, nMapMode, nRop2;
    COLORREF crBk, crText;
    SIZE window, viewport;
    POINT windowOrg, viewportOrg;

    explicit SDCState(HDC hdc)
        : hPen(::GetCurrentObject(hdc, OBJ_PEN)), hBrush(::GetCurrentObject(hdc, OBJ_BRUSH)),
          hFont(::GetCurrentObject(hdc, OBJ_FONT)), nBkMode(::GetBkMode(hdc)), nMapMode(::GetMapMode(hdc)),
          nRop2(::GetROP2(hdc)), crBk(::GetBkColor(hdc)), crText(::GetTextColor(hdc))
    {
        ::GetWindowExtEx(hdc, &window);
        ::GetViewportExtEx(hdc, &viewport);
        ::GetWindowOrgEx(hdc, &windowOrg);
        ::GetViewportOrgEx(hdc, &viewportOrg);
    }
    bool operator==(const SDCState& o) const
    {
        return hPen == o.hPen && hBrush == o.hBrush && hFont == o.hFont && nBkMode == o.nBkMode &&
               nMapMode == o.nMapMode && nRop2 == o.nRop2 && crBk == o.crBk && crText == o.crText &&
               window.cx == o.window.cx && window.cy == o.window.cy && viewport.cx == o.viewport.cx &&
               viewport.cy == o.viewport.cy && windowOrg.x == o.windowOrg.x && windowOrg.y == o.windowOrg.y &&
               viewportOrg.x == o.viewportOrg.x && viewportOrg.y == o.viewportOrg.y;
    }
};

// A DC that draws into the canvas but answers queries from a second memory
// DC kept in step: such a DC never takes part in a drawing pass, so every
// component saves and restores it, as all of them once did.
class CSavedDrawingDC : public CDC {
public:
    explicit CSavedDrawingDC(CDC* pCanvas)
    {
        m_attrib.CreateCompatibleDC(pCanvas);
        m_hDC = pCanvas->GetSafeHdc();
        m_hAttribDC = m_attrib.GetSafeHdc();
    }
    ~CSavedDrawingDC() override
    {
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }

private:
    CDC m_attrib;
};

// A DC that takes part in drawing passes and counts how often it is saved.
class CCountingDC : public CDC {
public:
    explicit CCountingDC(CDC* pCanvas) { m_hDC = m_hAttribDC = pCanvas->GetSafeHdc(); }
    ~CCountingDC() override { m_hDC = m_hAttribDC = nullptr; }
    int SaveDC() override
    {
        ++m_nSaved;
        return CDC::SaveDC();
    }
    int m_nSaved = 0;
};

CLineProperties LineGroup(COLORREF crColor, int nWidth)
{
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(crColor);
    line.SetLogicalWidthOnly(nWidth);
    return line;
}

CFillProperties FillGroup(COLORREF crColor)
{
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(crColor);
    return fill;
}

CRectangleComponent* NewRectangle(const RECT& r, bool bPlain)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    if (bPlain)
        pRect->CreatePlain(r.left, r.top, r.right, r.bottom);
    else
        pRect->Create(r.left, r.top, r.right, r.bottom);
    return pRect;
}

// Siblings with and without groups of their own, one after the other, so
// that one that sets nothing shows whatever another left in the DC: plain
// rectangles after a filled one, after a symbol with ports and after a group
// whose fill its own child takes; a line with an arrow head; a symbol with a
// gradient, a hatched child on an opaque background and a shadowed ellipse;
// an invisible polygon.
CComponent* NewMixedTree()
{
    CComponent* pRoot = new CComponent;
    pRoot->AddRef();
    const CLineProperties blue = LineGroup(kBlue, 3);
    pRoot->PutProperty(&blue);

    CRectangleComponent* pFilled = NewRectangle(RECT{10, 10, 60, 40}, false);
    const CFillProperties red = FillGroup(kRed);
    pFilled->PutProperty(&red);
    pRoot->AppendChild(pFilled);
    pRoot->AppendChild(NewRectangle(RECT{70, 10, 120, 40}, true));

    const POINT ends[] = {{130, 20}, {190, 60}};
    CLineComponent* pLine = new CLineComponent;
    pLine->Create(ends, 2);
    CLineProperties arrow = LineGroup(kDarkGreen, 2);
    arrow.SetTargetEndStyle(3);
    pLine->PutProperty(&arrow);
    pRoot->AppendChild(pLine);

    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    CFillProperties gradient = FillGroup(kYellow);
    gradient.SetFillHatch(CFillProperties::HatchHorizontalGradient);
    gradient.SetBackgroundColor(kBlue);
    pSymbol->PutProperty(&gradient);
    CRectangleComponent* pHatched = NewRectangle(RECT{20, 60, 80, 100}, false);
    CFillProperties hatch = FillGroup(kDarkGreen);
    hatch.SetFillStyle(CFillProperties::StyleHatch);
    hatch.SetFillHatch(5);
    hatch.SetBackgroundMode(CFillProperties::ModeOpaque);
    hatch.SetBackgroundColor(kYellow);
    pHatched->PutProperty(&hatch);
    pSymbol->AppendChild(pHatched);
    CEllipseComponent* pEllipse = new CEllipseComponent;
    pEllipse->Create(RECT{90, 60, 130, 95});
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(4);
    shadow.SetYOffset(3);
    pEllipse->PutProperty(&shadow);
    pSymbol->AppendChild(pEllipse);
    AddScalePort(pSymbol, POINT{20, 80});
    AddScalePort(pSymbol, POINT{130, 78});
    pSymbol->UpdateBounds(nullptr, FALSE);
    pRoot->AppendChild(pSymbol);
    pRoot->AppendChild(NewRectangle(RECT{140, 70, 180, 100}, true));

    CComponent* pGroup = new CComponent;
    const CFillProperties yellow = FillGroup(kYellow);
    pGroup->PutProperty(&yellow);
    pGroup->AppendChild(NewRectangle(RECT{10, 110, 50, 140}, true));
    pRoot->AppendChild(pGroup);
    pRoot->AppendChild(NewRectangle(RECT{60, 110, 100, 140}, true));

    CPolygonComponent* pHidden = new CPolygonComponent;
    CPointArray triangle;
    triangle.Add(POINT{110, 110});
    triangle.Add(POINT{150, 140});
    triangle.Add(POINT{110, 140});
    pHidden->Create(&triangle);
    pHidden->SetLongValue(PROPID_VISIBLE, 0);
    pRoot->AppendChild(pHidden);
    pRoot->UpdateBounds(nullptr, FALSE);
    return pRoot;
}

} // namespace

TEST(DrawingPass, ATreeDrawnInOnePassLooksAsWhenEveryComponentSavesTheDC)
{
    CComponent* pRoot = NewMixedTree();
    for (const SMapping& mapping : kMappings) {
        CDibCanvas pass(200, 150), saved(200, 150);
        SetMapping(pass.DC(), mapping);
        const SDCState before(pass.DC()->GetSafeHdc());
        pRoot->GetGraphicInterface()->Draw(pass.DC());
        EXPECT_TRUE(before == SDCState(pass.DC()->GetSafeHdc())) << mapping.name << ": the DC is given back";

        CSavedDrawingDC savedDC(saved.DC());
        SetMapping(&savedDC, mapping);
        pRoot->GetGraphicInterface()->Draw(&savedDC);
        EXPECT_EQ(saved.Pixels(), pass.Pixels()) << mapping.name;
        // The plain rectangles took the root's blue pen, not a sibling's.
        EXPECT_NE(saved.Pixels(), CDibCanvas(200, 150).Pixels());
    }
    pRoot->Release();
}

TEST(DrawingPass, BoxesAndLinksLookAsDrawnWithPlainGdiCalls)
{
    const SScaleLayout layout(12);
    CComponent* pRoot = BuildScaleDrawing(layout);
    for (int nDivisor : {1, 2, 3}) {
        CDibCanvas drawn(layout.PageWidth(), layout.PageHeight()), plain(layout.PageWidth(), layout.PageHeight());
        for (CDibCanvas* pCanvas : {&drawn, &plain}) {
            pCanvas->DC()->SetMapMode(MM_ANISOTROPIC);
            pCanvas->DC()->SetWindowExt(layout.PageWidth(), layout.PageHeight());
            pCanvas->DC()->SetViewportExt(layout.PageWidth() / nDivisor, layout.PageHeight() / nDivisor);
        }
        const SDCState before(drawn.DC()->GetSafeHdc());
        pRoot->GetGraphicInterface()->Draw(drawn.DC());
        EXPECT_TRUE(before == SDCState(drawn.DC()->GetSafeHdc())) << "1/" << nDivisor;
        ASSERT_TRUE(DrawScaleReference(plain.DC(), pRoot, layout));
        EXPECT_EQ(plain.Pixels(), drawn.Pixels()) << "1/" << nDivisor;
        // The first box's default port ring, blue, at its frame's centre.
        if (nDivisor == 1) {
            const RECT b = layout.Box(0);
            EXPECT_EQ(kBlue, drawn.Pixel((b.left + b.right) / 2, (b.top + b.bottom) / 2 - 2));
        }
    }
    pRoot->Release();
}

TEST(DrawingPass, AMixModeThatInvertsKeepsThePortsDrawnUnderTheChildrenToo)
{
    // XOR rings drawn twice cancel where the children do not cover them:
    // the symbol still draws them before its children as well as after.
    const SScaleLayout layout(2);
    CComponent* pRoot = BuildScaleDrawing(layout);
    CDibCanvas pass(layout.PageWidth(), layout.PageHeight()), saved(layout.PageWidth(), layout.PageHeight());
    pass.DC()->SetROP2(R2_XORPEN);
    pRoot->GetGraphicInterface()->Draw(pass.DC());
    CSavedDrawingDC savedDC(saved.DC());
    savedDC.SetROP2(R2_XORPEN);
    pRoot->GetGraphicInterface()->Draw(&savedDC);
    EXPECT_EQ(saved.Pixels(), pass.Pixels());
    pRoot->Release();
}

TEST(DrawingPass, ADrawingPassFollowsOnlyThePlainDCItBeganOn)
{
    CDibCanvas canvas(40, 40);
    CDrawingPass& pass = CDrawingPass::Current();
    CSavedDrawingDC twoHandles(canvas.DC());
    EXPECT_FALSE(pass.Begin(&twoHandles));
    EXPECT_FALSE(pass.IsOpen(&twoHandles));

    ASSERT_TRUE(pass.Begin(canvas.DC()));
    EXPECT_FALSE(pass.Begin(canvas.DC())) << "one pass per DC at a time";
    const int nOwner = 0;
    pass.PushSaved(&nOwner, canvas.DC());
    EXPECT_FALSE(pass.IsOpen(canvas.DC())) << "a saved level holds state the pass does not know";
    EXPECT_TRUE(pass.Pop(&nOwner, canvas.DC()));
    EXPECT_FALSE(pass.Pop(&nOwner, canvas.DC()));
    EXPECT_TRUE(pass.IsOpen(canvas.DC()));
    pass.End(canvas.DC());
    EXPECT_FALSE(pass.IsOpen(canvas.DC()));
}

TEST(DrawingPass, PortsOfManyColoursEachDrawInTheirOwn)
{
    // More colours than the rings keep pens for, there and back again, so
    // that kept and shared pens follow one another within one pass.
    const int kColours = 20;
    auto colour = [](int i) { return RGB(12 * i, 255 - 12 * i, (37 * i) % 256); };
    auto at = [](int i) { return POINT{8 + 10 * (i % kColours), i < kColours ? 10 : 40}; };
    CComponent* pRoot = new CComponent;
    pRoot->AddRef();
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    for (int i = 0; i < 2 * kColours; ++i)
        AddScalePort(pSymbol, at(i))->SetColor(colour(i < kColours ? i : 2 * kColours - 1 - i));
    pSymbol->UpdateBounds(nullptr, FALSE);
    pRoot->AppendChild(pSymbol);
    pRoot->UpdateBounds(nullptr, FALSE);

    CDibCanvas pass(210, 50), saved(210, 50);
    const SDCState before(pass.DC()->GetSafeHdc());
    pRoot->GetGraphicInterface()->Draw(pass.DC());
    EXPECT_TRUE(before == SDCState(pass.DC()->GetSafeHdc())) << "the DC is given back";
    CSavedDrawingDC savedDC(saved.DC());
    pRoot->GetGraphicInterface()->Draw(&savedDC);
    EXPECT_EQ(saved.Pixels(), pass.Pixels());
    for (int i = 0; i < 2 * kColours; ++i) {
        const POINT p = at(i);
        EXPECT_EQ(colour(i < kColours ? i : 2 * kColours - 1 - i), pass.Pixel(p.x, p.y - 2)) << "port " << i;
    }
    pRoot->Release();
}

TEST(DrawingPass, FeedbackOfManyComponentsSavesNoDCAndLooksAsEachSavingItsOwn)
{
    // Every kind of sibling of the mixed tree is an outline of the feedback.
    CComponent* pRoot = NewMixedTree();
    CComponentList children;
    for (int i = 0; i < pRoot->GetChildCount(); ++i)
        children.Add(pRoot->GetChild(i));
    CTrackerSet trackers;
    trackers.Attach(&children);
    for (const SMapping& mapping : kMappings) {
        CDibCanvas pass(200, 150), saved(200, 150);
        CCountingDC passDC(pass.DC());
        SetMapping(&passDC, mapping);
        const SDCState before(passDC.GetSafeHdc());
        trackers.MoveBy(&passDC, 0, 0);
        EXPECT_EQ(0, passDC.m_nSaved) << mapping.name;
        EXPECT_TRUE(before == SDCState(passDC.GetSafeHdc())) << mapping.name << ": the DC is given back";

        CSavedDrawingDC savedDC(saved.DC());
        SetMapping(&savedDC, mapping);
        trackers.DrawFeedback(&savedDC);
        EXPECT_EQ(saved.Pixels(), pass.Pixels()) << mapping.name;
        EXPECT_NE(CDibCanvas(200, 150).Pixels(), pass.Pixels()) << mapping.name;

        trackers.DrawFeedback(&passDC);
        EXPECT_EQ(CDibCanvas(200, 150).Pixels(), pass.Pixels()) << mapping.name << ": drawn twice, erased";
        trackers.ClearFeedback();
    }
    trackers.RemoveAll();
    pRoot->Release();
}

// Block arrows: the outline and size handles of each class from its axis and
// size template, hit testing and drawing, dragging the size handles, the
// shadow pass, and the archive layer with damaged and hostile input.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "CurvedShapeTestSupport.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/BlockArrowConnectorLines.h"
#include "common/TestColors.h"
#include "common/TestBytes.h"

namespace {


// An arrow of the class along the axis with the template and room for its
// outline, as loading gives them, with its bounds computed.
template <class T = CBlockArrowComponent>
T* NewArrow(POINT tail, POINT tip, const std::vector<POINT>& pairs)
{
    T* pArrow = NewHeld<T>();
    const POINT axis[] = {tail, tip};
    pArrow->SetVertexPoints(axis, 2);
    pArrow->SetSizeTemplate(pairs.data(), static_cast<int>(pairs.size()));
    pArrow->SetOutlinePointCount(pArrow->GetArrowLayout().nOutlineCount);
    pArrow->UpdateBounds(nullptr, FALSE);
    return pArrow;
}

std::vector<POINT> OutlineOf(const CBlockArrowComponent& arrow)
{
    return std::vector<POINT>(arrow.GetOutlinePoints(), arrow.GetOutlinePoints() + arrow.GetOutlinePointCount());
}

std::vector<POINT> HandlesOf(CComponent& component, int nKind)
{
    CPointVector points;
    component.GetHandles(points, nKind);
    return points;
}

std::vector<POINT> TemplateOf(CBlockArrowComponent& arrow)
{
    return std::vector<POINT>(arrow.GetControlPoints(), arrow.GetControlPoints() + arrow.GetControlPointCount());
}

const std::vector<POINT> kPlainTemplate = {{20, 10}, {20, 25}, {0, 10}};

// Each class along (0, 0) -> (100, 0): its template, outline and handles.
struct ArrowCase {
    const char* name;
    CBlockArrowComponent* (*make)(const std::vector<POINT>&);
    std::vector<POINT> pairs;
    std::vector<POINT> outline;
    std::vector<POINT> handles;
};

template <class T>
CBlockArrowComponent* MakeAlongX(const std::vector<POINT>& pairs)
{
    return NewArrow<T>(POINT{0, 0}, POINT{100, 0}, pairs);
}

const std::vector<ArrowCase>& ArrowCases()
{
    static const std::vector<ArrowCase> cases = {
        {"plain",
         MakeAlongX<CBlockArrowComponent>,
         kPlainTemplate,
         {{0, -10}, {80, -10}, {80, -25}, {100, 0}, {80, 25}, {80, 10}, {0, 10}, {0, 0}},
         {{80, 10}, {80, -25}, {0, 10}}},
        {"connector",
         MakeAlongX<CBlockArrowConnectorLine>,
         kPlainTemplate,
         {{0, -10}, {80, -10}, {80, -25}, {100, 0}, {80, 25}, {80, 10}, {0, 10}, {0, 0}},
         {{80, 10}, {80, -25}, {0, 10}}},
        {"double",
         MakeAlongX<CDoubleArrowConnectorLine>,
         {{20, 10}, {20, 25}, {20, 10}, {0, 25}},
         {{0, 0}, {0, -25}, {20, -10}, {80, -10}, {80, -25}, {100, 0}, {80, 25}, {80, 10}, {20, 10}, {0, 25}},
         {{80, 10}, {80, -25}, {20, 10}, {0, -25}}},
        {"stepped",
         MakeAlongX<CSteppedArrowConnectorLine>,
         {{30, 10}, {30, 20}, {0, 10}, {15, 30}},
         {{0, -10}, {70, -10}, {70, -20}, {85, -30}, {100, 0}, {85, 30}, {70, 20}, {70, 10}, {0, 10}, {0, 0}},
         {{70, 10}, {70, -20}, {0, 10}, {85, -30}}},
        {"tailed",
         MakeAlongX<CTailedArrowConnectorLine>,
         {{20, 10}, {20, 25}, {30, 10}, {10, 20}, {0, 20}},
         {{0, 0},
          {0, -20},
          {10, -20},
          {30, -10},
          {80, -10},
          {80, -25},
          {100, 0},
          {80, 25},
          {80, 10},
          {30, 10},
          {10, 20},
          {0, 20}},
         {{80, 10}, {80, -25}, {30, 10}, {10, -20}, {0, -20}}},
        {"tailed and stepped",
         MakeAlongX<CTailedSteppedArrowConnectorLine>,
         {{20, 10}, {20, 25}, {30, 10}, {10, 20}, {0, 20}, {10, 35}},
         {{0, 0},
          {0, -20},
          {10, -20},
          {30, -10},
          {80, -10},
          {80, -25},
          {90, -35},
          {100, 0},
          {90, 35},
          {80, 25},
          {80, 10},
          {30, 10},
          {10, 20},
          {0, 20}},
         {{80, 10}, {80, -25}, {30, 10}, {10, -20}, {0, -20}, {90, -35}}},
    };
    return cases;
}


} // namespace

TEST(BlockArrow, EachClassBuildsItsOutlineAndHandlesAndIsHitAndDrawnInside)
{
    for (const ArrowCase& c : ArrowCases()) {
        SCOPED_TRACE(c.name);
        CBlockArrowComponent* pArrow = c.make(c.pairs);
        EXPECT_EQ(c.outline, OutlineOf(*pArrow));
        EXPECT_EQ(c.handles, HandlesOf(*pArrow, 2));
        // The vertex handles are the two ends of the axis.
        EXPECT_EQ((std::vector<POINT>{{0, 0}, {100, 0}}), HandlesOf(*pArrow, 1));
        EXPECT_FALSE(pArrow->HasVertices());

        // Hit inside the shaft, not beside it.
        EXPECT_TRUE(pArrow->GetOutline()->HitTest(50, 5, 0));
        EXPECT_FALSE(pArrow->GetOutline()->HitTest(50, 40, 0));

        // Drawn as one filled polygon, here moved by (10, 50).
        PaintSolid(*pArrow, kRed, true);
        CTransform* pMove = new CTransform;
        pMove->Translate(10, 50);
        pArrow->SetTransform(pMove);
        CDibCanvas canvas(130, 100);
        pArrow->GetGraphicInterface()->Draw(canvas.DC());
        EXPECT_EQ(kRed, canvas.Pixel(60, 55));
        EXPECT_EQ(kRed, canvas.Pixel(95, 50)); // inside the head
        EXPECT_EQ(kWhite, canvas.Pixel(60, 85));
        EXPECT_EQ(kWhite, canvas.Pixel(60, 15));
        EXPECT_EQ(1, canvas.DC()->SaveDC());
        canvas.DC()->RestoreDC(-1);
        // The size handles go through the transform.
        EXPECT_EQ((POINT{c.handles[0].x + 10, c.handles[0].y + 50}), HandlesOf(*pArrow, 2)[0]);
        pArrow->Release();
    }
}

TEST(BlockArrow, ATurnedAxisTurnsTheWholeArrow)
{
    // Down the page: the plain arrow turned a quarter about the tail.
    CBlockArrowComponent* pArrow = NewArrow(POINT{0, 0}, POINT{0, 100}, kPlainTemplate);
    EXPECT_EQ((std::vector<POINT>{{10, 0}, {10, 80}, {25, 80}, {0, 100}, {-25, 80}, {-10, 80}, {-10, 0}, {0, 0}}),
              OutlineOf(*pArrow));
    EXPECT_EQ((std::vector<POINT>{{-10, 80}, {25, 80}, {-10, 0}}), HandlesOf(*pArrow, 2));
    pArrow->Release();
}

TEST(BlockArrow, SizeHandlesMoveTheirTemplatePair)
{
    struct Drag {
        int nHandle;
        int dx, dy;
        std::vector<POINT> pairs;
    };
    const Drag drags[] = {
        {1, -10, -5, {{20, 10}, {30, 30}, {0, 10}}}, // the barb back and out
        {2, 5, 5, {{20, 10}, {20, 25}, {5, 15}}},    // the tail corners forward and out
        {0, -4, 3, {{24, 13}, {20, 25}, {0, 10}}},   // the head's shaft corner
    };
    for (const Drag& drag : drags) {
        CBlockArrowComponent* pArrow = NewArrow(POINT{0, 0}, POINT{100, 0}, kPlainTemplate);
        EXPECT_EQ(VERTEXMOVE_DONE, pArrow->MoveVertexFree(drag.nHandle, drag.dx, drag.dy)) << drag.nHandle;
        EXPECT_EQ(drag.pairs, TemplateOf(*pArrow)) << drag.nHandle;
        // Outside a drag the change is permanent: the next drag starts there.
        EXPECT_EQ(drag.pairs[static_cast<size_t>(drag.nHandle)], pArrow->GetControlPointCopy()[drag.nHandle]);
        // The axis stays.
        EXPECT_EQ((std::vector<POINT>{{0, 0}, {100, 0}}), VerticesOf(*pArrow));
        pArrow->Release();
    }

    // On a turned axis the offset is taken along and across it: the barb of
    // an arrow pointing down the page, dragged up and outward, moves back and
    // out as in the first drag.
    CBlockArrowComponent* pDown = NewArrow(POINT{0, 0}, POINT{0, 100}, kPlainTemplate);
    EXPECT_EQ(VERTEXMOVE_DONE, pDown->MoveVertexFree(1, 5, -10));
    EXPECT_EQ((std::vector<POINT>{{20, 10}, {30, 30}, {0, 10}}), TemplateOf(*pDown));
    pDown->Release();

    // With an own transform the offset is in the parent's coordinates: at
    // twice the size, twice the drag makes the same change.
    CBlockArrowComponent* pScaled = NewArrow(POINT{0, 0}, POINT{100, 0}, kPlainTemplate);
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pScaled->SetTransform(pScale);
    EXPECT_EQ(VERTEXMOVE_DONE, pScaled->MoveVertexFree(1, -20, -10));
    EXPECT_EQ((std::vector<POINT>{{20, 10}, {30, 30}, {0, 10}}), TemplateOf(*pScaled));
    pScaled->Release();
}

TEST(BlockArrow, DuringADragEachStepStartsFromTheTemplateAtTheStart)
{
    CBlockArrowComponent* pArrow = NewArrow(POINT{0, 0}, POINT{100, 0}, kPlainTemplate);
    pArrow->SetTrackingFlag(TRUE);
    pArrow->MoveVertexFree(1, 0, -5);
    pArrow->MoveVertexFree(1, 0, -8);
    EXPECT_EQ((POINT{20, 33}), TemplateOf(*pArrow)[1]);
    EXPECT_EQ((POINT{20, 25}), pArrow->GetControlPointCopy()[1]);
    pArrow->SetTrackingFlag(FALSE);
    pArrow->Release();
}

TEST(BlockArrow, HandlesBeyondTheClassOrTheTemplateAreRefused)
{
    CBlockArrowComponent* pArrow = NewArrow(POINT{0, 0}, POINT{100, 0}, kPlainTemplate);
    for (int k : {-1, 3, 4})
        EXPECT_EQ(VERTEXMOVE_REFUSED, pArrow->MoveVertexFree(k, 5, 5)) << k;
    EXPECT_EQ(kPlainTemplate, TemplateOf(*pArrow));
    pArrow->Release();

    // A template read from a file may hold more or fewer pairs than the
    // class uses: handles stop at the class's last and at the last pair, and
    // a missing pair counts as (0, 0) in the outline.
    CDoubleArrowConnectorLine* pLong = NewArrow<CDoubleArrowConnectorLine>(
        POINT{0, 0}, POINT{100, 0}, {{20, 10}, {20, 25}, {20, 10}, {0, 25}, {7, 7}, {8, 8}});
    EXPECT_EQ(VERTEXMOVE_REFUSED, pLong->MoveVertexFree(4, 1, 1));
    EXPECT_EQ(VERTEXMOVE_DONE, pLong->MoveVertexFree(3, 1, 1));
    pLong->Release();

    CTailedSteppedArrowConnectorLine* pShort =
        NewArrow<CTailedSteppedArrowConnectorLine>(POINT{0, 0}, POINT{100, 0}, {{20, 10}, {20, 25}});
    EXPECT_EQ(VERTEXMOVE_DONE, pShort->MoveVertexFree(1, 1, 1));
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(VERTEXMOVE_REFUSED, pShort->MoveVertexFree(k, 1, 1)) << k;
    EXPECT_EQ(2, pShort->GetControlPointCount());
    ASSERT_EQ(14, pShort->GetOutlinePointCount());
    EXPECT_EQ((POINT{0, 0}), pShort->GetOutlinePoints()[1]);   // L4-
    EXPECT_EQ((POINT{100, 0}), pShort->GetOutlinePoints()[6]); // H5-
    CDibCanvas canvas(50, 50);
    pShort->GetGraphicInterface()->Draw(canvas.DC());
    pShort->Release();

    // No axis at all: nothing to hit or draw.
    CBlockArrowComponent* pEmpty = NewHeld<CBlockArrowComponent>();
    pEmpty->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ(0, pEmpty->GetOutline()->GetPolygonCount());
    pEmpty->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(VERTEXMOVE_REFUSED, pEmpty->MoveVertexFree(0, 1, 1));
    pEmpty->Release();
}

TEST(BlockArrow, TheShadowPassPaintsTheOutlineAtTheShadowOffset)
{
    CBlockArrowComponent* pArrow = NewArrow(POINT{10, 40}, POINT{110, 40}, kPlainTemplate);
    PaintSolid(*pArrow, kRed, true);
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(0);
    shadow.SetYOffset(30);
    shadow.SetShadowColor(kGreen);
    pArrow->PutProperty(&shadow);
    CDibCanvas canvas(130, 100);
    pArrow->DrawShadow(canvas.DC());
    EXPECT_EQ(kGreen, canvas.Pixel(60, 75));
    EXPECT_EQ(kWhite, canvas.Pixel(60, 40));
    // The next drawing rebuilds the outline without the offset.
    pArrow->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(60, 40));
    EXPECT_EQ((POINT{10, 30}), pArrow->GetOutlinePoints()[0]);
    pArrow->Release();
}

TEST(BlockArrow, AStoredArrowReadsBackByteForByteInEachClass)
{
    // The plain arrow's exact bytes: its own level, the line's and the
    // shape's with the axis and the template, then the component block.
    CBlockArrowComponent* pArrow = NewArrow(POINT{0, 0}, POINT{100, 0}, kPlainTemplate);
    RemoveAllPropertyValues(*pArrow);
    std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c', '8', '8'};
    AppendDword(expected, 1); // block arrow schema word
    AppendDword(expected, 8);
    for (const POINT& p : ArrowCases()[0].outline) {
        AppendDword(expected, static_cast<DWORD>(p.x));
        AppendDword(expected, static_cast<DWORD>(p.y));
    }
    AppendDword(expected, 1); // line schema word
    AppendDword(expected, 1); // shape schema word
    AppendDword(expected, 2);
    for (LONG value : {0, 0, 100, 0})
        AppendDword(expected, static_cast<DWORD>(value));
    AppendDword(expected, 3);
    for (LONG value : {20, 10, 20, 25, 0, 10})
        AppendDword(expected, static_cast<DWORD>(value));
    AppendBareComponentBlock(expected, 0, pArrow->GetBoundsRect());
    EXPECT_EQ(RECT({0, -25, 100, 25}), pArrow->GetBoundsRect());
    EXPECT_EQ(expected, StoreComponent(pArrow));
    pArrow->Release();

    for (const ArrowCase& c : ArrowCases()) {
        SCOPED_TRACE(c.name);
        CBlockArrowComponent* pOriginal = c.make(c.pairs);
        RemoveAllPropertyValues(*pOriginal); // a clone lists them the other way round
        const std::vector<BYTE> bytes = StoreComponent(pOriginal);
        CBlockArrowComponent* pLoaded = dynamic_cast<CBlockArrowComponent*>(LoadComponent(bytes));
        ASSERT_NE(nullptr, pLoaded);
        EXPECT_EQ(pOriginal->GetRuntimeClass(), pLoaded->GetRuntimeClass());
        EXPECT_EQ(c.outline, OutlineOf(*pLoaded));
        EXPECT_EQ(c.pairs, TemplateOf(*pLoaded));
        EXPECT_EQ(bytes, StoreComponent(pLoaded));
        // A clone keeps the template and the outline.
        CComponent* pClone = pLoaded->Clone();
        pClone->AddRef();
        EXPECT_EQ(pOriginal->GetRuntimeClass(), pClone->GetRuntimeClass());
        EXPECT_EQ(bytes, StoreComponent(pClone));
        pClone->Release();
        // Every cut-short copy ends in the archive's exception.
        EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));
        pLoaded->Release();
        pOriginal->Release();
    }
}

TEST(BlockArrow, OutlineCountsBeyondTheClassAndHostileCountsAreRefused)
{
    for (const ArrowCase& c : ArrowCases()) {
        SCOPED_TRACE(c.name);
        CBlockArrowComponent* pArrow = c.make(c.pairs);
        const std::vector<BYTE> bytes = StoreComponent(pArrow);
        // The class record's length differs only by the name: all are three
        // characters long.
        const size_t nCountAt = 9 + 4;
        const size_t nOutline = c.outline.size();
        const size_t nVertexCountAt = nCountAt + 4 + 8 * nOutline + 8;
        const size_t nControlCountAt = nVertexCountAt + 4 + 16;

        // One point more than the class's outline, with the point present:
        // sound bytes otherwise, but no class keeps more.
        std::vector<BYTE> oneMore = bytes;
        PutDword(oneMore, nCountAt, static_cast<DWORD>(nOutline + 1));
        const BYTE extra[8] = {};
        oneMore.insert(oneMore.begin() + static_cast<long>(nCountAt + 4), extra, extra + 8);
        EXPECT_TRUE(LoadComponentFails(oneMore));

        for (DWORD nCount : {0x100u, 0x1FFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            for (size_t at : {nCountAt, nVertexCountAt, nControlCountAt}) {
                std::vector<BYTE> hostile = bytes;
                PutDword(hostile, at, nCount);
                EXPECT_TRUE(LoadComponentFails(hostile)) << nCount << " at " << at;
            }
        }

        // Fewer stored points (an arrow saved before it was ever drawn) load,
        // and the first drawing writes the whole outline.
        std::vector<BYTE> none = bytes;
        PutDword(none, nCountAt, 0);
        none.erase(none.begin() + static_cast<long>(nCountAt + 4),
                   none.begin() + static_cast<long>(nCountAt + 4 + 8 * nOutline));
        CBlockArrowComponent* pLoaded = dynamic_cast<CBlockArrowComponent*>(LoadComponent(none));
        ASSERT_NE(nullptr, pLoaded);
        EXPECT_EQ(0, pLoaded->GetOutlinePointCount());
        EXPECT_EQ(none, StoreComponent(pLoaded));
        CDibCanvas canvas(20, 20);
        pLoaded->GetGraphicInterface()->Draw(canvas.DC());
        EXPECT_EQ(c.outline, OutlineOf(*pLoaded));
        pLoaded->Release();
        pArrow->Release();
    }
}

TEST(BlockArrow, EachClassIsCreatedByItsArchiveNameWithTheLinesDescriptors)
{
    const struct {
        const char* name;
        CRuntimeClass* pClass;
    } classes[] = {
        {"c88", RUNTIME_CLASS(CBlockArrowComponent)},      {"c87", RUNTIME_CLASS(CBlockArrowConnectorLine)},
        {"c8b", RUNTIME_CLASS(CDoubleArrowConnectorLine)}, {"c8a", RUNTIME_CLASS(CSteppedArrowConnectorLine)},
        {"c89", RUNTIME_CLASS(CTailedArrowConnectorLine)}, {"c8c", RUNTIME_CLASS(CTailedSteppedArrowConnectorLine)},
    };
    CLineComponent* pLine = NewHeld<CLineComponent>();
    for (const auto& entry : classes) {
        ASSERT_EQ(entry.pClass, CRuntimeClass::FromName(entry.name)) << entry.name;
        EXPECT_EQ(0x80000001u, entry.pClass->m_wSchema);
        CBlockArrowComponent* pArrow = dynamic_cast<CBlockArrowComponent*>(entry.pClass->CreateObject());
        ASSERT_NE(nullptr, pArrow);
        pArrow->AddRef();
        EXPECT_EQ(0, pArrow->GetVertexCount());
        EXPECT_EQ(0, pArrow->GetControlPointCount());
        EXPECT_EQ(0, pArrow->GetOutlinePointCount());
        EXPECT_EQ(pLine->GetPropertyCount(), pArrow->GetPropertyCount());
        EXPECT_NE(pLine->GetDescriptorMap(), pArrow->GetDescriptorMap());
        pArrow->Release();
    }
    pLine->Release();
}

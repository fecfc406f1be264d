// The line: its properties and descriptors, creation, archive layer,
// measurements, the move that keeps an orthogonal line orthogonal, its line
// ends, and its open outline and bounds.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/BoolProperty.h"
#include "model/DibCanvas.h"
#include "model/IntProperty.h"
#include "model/LineProperties.h"
#include "model/ModelTestSupport.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/LineComponent.h"
#include "common/TestColors.h"

namespace {

CLineComponent* NewLine(std::initializer_list<POINT> vertices, bool bOrthogonal = false)
{
    CLineComponent* pLine = NewHeld<CLineComponent>();
    if (bOrthogonal)
        pLine->SetLongValue(PROPID_ORTHOGONAL, 1);
    std::vector<POINT> points(vertices);
    pLine->SetVertexPoints(points.data(), static_cast<int>(points.size()));
    pLine->UpdateBounds(nullptr, FALSE);
    return pLine;
}

CLineProperties& LineOf(CComponent& component)
{
    CLineProperties* pLine = dynamic_cast<CLineProperties*>(component.FindProperty(PROPID_LINE, FALSE));
    EXPECT_NE(nullptr, pLine);
    static CLineProperties none(PROPID_LINE);
    return pLine ? *pLine : none;
}


} // namespace

TEST(LineComponent, ANewLineCarriesItsSwitchAndPadsAndDescribesThemAfterTheShape)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("c2d");
    ASSERT_EQ(RUNTIME_CLASS(CLineComponent), pClass);
    EXPECT_EQ(0x80000001u, pClass->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(CShapeComponent), pClass->m_pBaseClass);

    CLineComponent* pLine = static_cast<CLineComponent*>(pClass->CreateObject());
    pLine->AddRef();
    EXPECT_EQ(0, pLine->GetVertexCount());
    EXPECT_EQ(0, pLine->IsOrthogonal());
    EXPECT_EQ(13, pLine->GetPropertyValueCount());
    for (int nId : {PROPID_PAD_LEFT, PROPID_PAD_TOP, PROPID_PAD_RIGHT, PROPID_PAD_BOTTOM})
        EXPECT_EQ(50, LongOf(*pLine, nId)) << nId;
    EXPECT_TRUE(pLine->HasVertices());
    EXPECT_FALSE(pLine->IsClosedShape());

    // The shape's descriptors and the line's five, listed by id as the map
    // keeps them.
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    std::vector<int> expectedIds;
    for (int i = 0; i < pShape->GetPropertyCount(); ++i)
        expectedIds.push_back(pShape->GetDescriptorAt(i)->GetId());
    expectedIds.insert(expectedIds.end(), {280, 330, 331, 332, 333});
    std::sort(expectedIds.begin(), expectedIds.end());
    std::vector<int> ids;
    for (int i = 0; i < pLine->GetPropertyCount(); ++i)
        ids.push_back(pLine->GetDescriptorAt(i)->GetId());
    EXPECT_EQ(expectedIds, ids);
    EXPECT_EQ(pShape->FindDescriptor(PROPID_NAME), pLine->FindDescriptor(PROPID_NAME));
    const struct {
        int nId;
        int nFlags;
        const wchar_t* pszName;
    } own[] = {{280, PROPFLAG_CHOICE, L"Orthogonal"},
               {330, PROPFLAG_PLAIN, L"PadLeft"},
               {331, PROPFLAG_PLAIN, L"PadTop"},
               {332, PROPFLAG_PLAIN, L"PadRight"},
               {333, PROPFLAG_PLAIN, L"PadBottom"}};
    for (const auto& entry : own) {
        CPropertyDescriptor* pDescriptor = pLine->FindDescriptor(entry.nId);
        ASSERT_NE(nullptr, pDescriptor) << entry.nId;
        EXPECT_EQ(entry.nFlags, pDescriptor->GetFlags());
        EXPECT_EQ(VT_I4, pDescriptor->GetVarType());
        BSTR name = pDescriptor->GetName();
        EXPECT_STREQ(entry.pszName, name);
        ::SysFreeString(name);
    }
    // Any non-zero value of the switch reads as orthogonal.
    pLine->SetLongValue(PROPID_ORTHOGONAL, 7);
    EXPECT_EQ(7, pLine->IsOrthogonal());
    pLine->RemoveProperty(PROPID_ORTHOGONAL);
    EXPECT_EQ(0, pLine->IsOrthogonal());
    pShape->Release();
    pLine->Release();
}

TEST(LineComponent, CreateGivesVerticesADefaultLineGroupAndTheTypeName)
{
    CLineComponent* pLine = NewHeld<CLineComponent>();
    CLineProperties old(PROPID_LINE);
    old.SetLineColor(kBlue);
    old.SetTargetEndStyle(3);
    pLine->AddProperty(&old);
    const POINT points[] = {{0, 0}, {30, 40}, {60, 0}};
    EXPECT_TRUE(pLine->Create(points, 3));
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {30, 40}, {60, 0}}), VerticesOf(*pLine));
    EXPECT_EQ((RECT{0, 0, 60, 40}), pLine->GetBoundsRect());
    // The Line group is replaced by one with the defaults.
    EXPECT_EQ(0, LineOf(*pLine).GetTargetEndStyle());
    EXPECT_EQ(CLineProperties(PROPID_LINE).GetLineColor(), LineOf(*pLine).GetLineColor());
    CString strType;
    pLine->GetStringValue(PROPID_TYPE, &strType);
    EXPECT_STREQ("Line", strType);
    EXPECT_TRUE(pLine->CanDeleteVertex());
    POINT removed;
    pLine->DeleteVertex(&removed, 1);
    EXPECT_FALSE(pLine->CanDeleteVertex());

    // An orthogonal line is laid out by the router as it is created.
    CLineComponent* pOrthogonal = NewHeld<CLineComponent>();
    pOrthogonal->SetLongValue(PROPID_ORTHOGONAL, 1);
    CPointArray array;
    array.Add(POINT{0, 0});
    array.Add(POINT{200, 100});
    EXPECT_TRUE(pOrthogonal->Create(&array));
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {100, 0}, {100, 100}, {200, 100}}), VerticesOf(*pOrthogonal));
    EXPECT_TRUE(pOrthogonal->IsRectilinear());
    pOrthogonal->Release();
    pLine->Release();
}

TEST(LineComponent, TheLineLayerIsASchemaWordAheadOfTheShape)
{
    CLineComponent* pLine = NewLine({{10, 20}, {-3, 30}});
    while (pLine->GetPropertyValueCount() > 0)
        pLine->RemoveProperty(pLine->GetPropertyValueAt(0)->GetId());
    CBoolProperty orthogonal(PROPID_ORTHOGONAL);
    orthogonal.SetValue(1);
    pLine->AddProperty(&orthogonal);
    const std::vector<BYTE> expected = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '2',  'd', // new class c2d, schema 1
        0x01, 0x00, 0x00, 0x00,                              // line schema word
        0x01, 0x00, 0x00, 0x00,                              // shape schema word
        0x02, 0x00, 0x00, 0x00,                              // two vertices
        0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,      // (10, 20)
        0xFD, 0xFF, 0xFF, 0xFF, 0x1E, 0x00, 0x00, 0x00,      // (-3, 30)
        0x00, 0x00, 0x00, 0x00,                              // no control points
        0x01, 0x00, 0x00, 0x00,                              // component schema word
        0x00, 0x00, 0x00, 0x00,                              // id 0
        0xFD, 0xFF, 0xFF, 0xFF, 0x14, 0x00, 0x00, 0x00,      // bounds left -3, top 20
        0x0A, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,      // right 10, bottom 30
        0x00, 0x00,                                          // no transform
        0x01, 0x00, 0x00, 0x00,                              // one value
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '4',  '6', // new class c46, schema 1
        0x01, 0x00, 0x00, 0x00, 0x18, 0x01, 0x00, 0x00,      // value schema, id 280
        0x01, 0x00, 0x00, 0x00,                              // 1
        0x00, 0x00, 0x00, 0x00,                              // no children
        0x00, 0x00,                                          // no owned object
    };
    auto store = [](CComponent* pComponent) { return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); }); };
    auto load = [](const std::vector<BYTE>& bytes) {
        return LoadCounted<CLineComponent>(bytes, RUNTIME_CLASS(CComponent));
    };
    EXPECT_EQ(expected, store(pLine));

    // Any line schema word reads; it is written back as 1. The properties
    // come from the archive, not from the constructor.
    std::vector<BYTE> other = expected;
    other[9] = 9;
    CLineComponent* pLoaded = load(other);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(expected, store(pLoaded));
    EXPECT_EQ(1, pLoaded->GetPropertyValueCount());
    EXPECT_EQ(1, pLoaded->IsOrthogonal());
    EXPECT_EQ(50, pLoaded->GetPads().left); // no pad property: the default

    // A clone is a line with the same bytes.
    CLineComponent* pClone = static_cast<CLineComponent*>(pLoaded->Clone());
    pClone->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CLineComponent), pClone->GetRuntimeClass());
    EXPECT_EQ(expected, store(pClone));
    pClone->Release();
    pLoaded->Release();

    for (size_t length = 0; length < expected.size(); ++length) {
        const std::vector<BYTE> cut(expected.begin(), expected.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadRaisesArchiveError(cut,
                                           [](CArchive& ar) {
                                               CComponent* pComponent =
                                                   static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
                                               pComponent->AddRef();
                                               pComponent->Release();
                                           }))
            << "cut at " << length;
    }
    pLine->Release();
}

TEST(LineComponent, LengthAndThePointAtAShareOfIt)
{
    CLineComponent* pBent = NewLine({{0, 0}, {3, 4}, {3, 10}});
    EXPECT_EQ(11, pBent->GetLength());
    // The length is measured in the frame, whatever the transform.
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pBent->SetTransform(pScale);
    EXPECT_EQ(11, pBent->GetLength());
    pBent->Release();

    CLineComponent* pLine = NewLine({{0, 0}, {100, 0}});
    const struct {
        int nPercent;
        POINT expected;
    } cases[] = {{50, {50, 0}}, {0, {0, 0}}, {100, {100, 0}}, {101, {0, 0}}, {-1, {0, 0}}, {33, {33, 0}}};
    for (const auto& c : cases) {
        POINT point;
        int i = -1, j = -1;
        pLine->GetPointAtPercent(&point, c.nPercent, &i, &j);
        EXPECT_EQ(c.expected, point) << c.nPercent;
        EXPECT_EQ(0, i) << c.nPercent;
        EXPECT_EQ(1, j) << c.nPercent;
    }
    pLine->Release();

    // Segments of no length are passed over; the indices name the segment
    // that holds the point, and the point comes out in world coordinates.
    CLineComponent* pSteps = NewLine({{0, 0}, {0, 0}, {0, 40}, {60, 40}});
    CTransform* pMove = new CTransform;
    pMove->Translate(5, 7);
    pSteps->SetTransform(pMove);
    POINT point;
    int i = -1, j = -1;
    pSteps->GetPointAtPercent(&point, 75, &i, &j);
    EXPECT_EQ((POINT{35 + 5, 40 + 7}), point); // 58 % of the last segment
    EXPECT_EQ(2, i);
    EXPECT_EQ(3, j);
    pSteps->GetPointAtPercent(&point, 10, &i, &j);
    EXPECT_EQ((POINT{5, 10 + 7}), point);
    EXPECT_EQ(1, i);
    pSteps->Release();

    // A line of one vertex answers that vertex; one of none, the origin.
    CLineComponent* pDot = NewLine({{4, 9}});
    pDot->GetPointAtPercent(&point, 50, &i, &j);
    EXPECT_EQ((POINT{4, 9}), point);
    EXPECT_EQ(0, j);
    pDot->Release();
    CLineComponent* pEmpty = NewHeld<CLineComponent>();
    EXPECT_EQ(0, pEmpty->GetLength());
    pEmpty->GetPointAtPercent(&point, 50, nullptr, nullptr);
    EXPECT_EQ((POINT{0, 0}), point);
    pEmpty->Release();
}

TEST(LineComponent, DraggingAVertexKeepsAnOrthogonalLineOrthogonal)
{
    const struct {
        std::vector<POINT> vertices;
        int nIndex;
        int dx, dy;
        std::vector<POINT> orthogonal; // after the move on an orthogonal line
    } cases[] = {
        // Next to the start: it slides along its segment, the one after follows.
        {{{0, 0}, {50, 0}, {50, 100}, {100, 100}}, 1, 10, 20, {{0, 0}, {60, 0}, {60, 100}, {100, 100}}},
        // An inner vertex: both neighbours come along on their segments.
        {{{0, 0}, {0, 50}, {100, 50}, {100, 100}, {200, 100}},
         2,
         10,
         10,
         {{0, 0}, {0, 60}, {110, 60}, {110, 100}, {200, 100}}},
        // The start: its neighbour keeps the end segment's direction.
        {{{0, 0}, {0, 50}, {100, 50}, {100, 100}, {200, 100}},
         0,
         10,
         10,
         {{10, 10}, {10, 50}, {100, 50}, {100, 100}, {200, 100}}},
        // The last vertex: the one before keeps its segment's direction.
        {{{0, 0}, {0, 50}, {100, 50}, {100, 100}, {200, 100}},
         4,
         10,
         10,
         {{0, 0}, {0, 50}, {100, 50}, {100, 110}, {210, 110}}},
    };
    for (const auto& c : cases) {
        for (bool bOrthogonal : {true, false}) {
            CLineComponent* pLine = NewLine({}, bOrthogonal);
            pLine->SetVertexPoints(c.vertices.data(), static_cast<int>(c.vertices.size()));
            EXPECT_EQ(VERTEXMOVE_DONE, pLine->MoveVertex(c.nIndex, c.dx, c.dy));
            std::vector<POINT> expected = c.vertices;
            if (bOrthogonal) {
                expected = c.orthogonal;
                EXPECT_TRUE(pLine->IsRectilinear()) << c.nIndex;
            } else {
                expected[static_cast<size_t>(c.nIndex)].x += c.dx;
                expected[static_cast<size_t>(c.nIndex)].y += c.dy;
            }
            EXPECT_EQ(expected, VerticesOf(*pLine)) << c.nIndex << " " << bOrthogonal;
            pLine->Release();
        }
    }

    // An invalid index changes nothing; the move goes through the world
    // position and back into the frame under a transform.
    CLineComponent* pLine = NewLine({{0, 0}, {50, 0}, {50, 100}, {100, 100}}, true);
    for (int nIndex : {-1, 4})
        EXPECT_EQ(VERTEXMOVE_REFUSED, pLine->MoveVertex(nIndex, 5, 5));
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pLine->SetTransform(pScale);
    EXPECT_EQ(VERTEXMOVE_DONE, pLine->MoveVertex(1, 20, 40));
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {60, 0}, {60, 100}, {100, 100}}), VerticesOf(*pLine));
    pLine->Release();
}

TEST(LineComponent, RectilinearLines)
{
    const struct {
        std::vector<POINT> vertices;
        bool bRectilinear;
    } cases[] = {
        {{}, true},
        {{{5, 5}}, true},
        {{{0, 7}, {20, 7}, {-5, 7}}, true},
        {{{0, 0}, {0, 50}, {100, 50}}, true},
        {{{0, 0}, {0, 50}, {100, 51}, {100, 80}}, false},
    };
    for (const auto& c : cases) {
        CLineComponent* pLine = NewHeld<CLineComponent>();
        pLine->SetVertexPoints(c.vertices.data(), static_cast<int>(c.vertices.size()));
        EXPECT_EQ(c.bRectilinear, pLine->IsRectilinear()) << c.vertices.size();
        pLine->Release();
    }
    // Judged in world coordinates: a quarter turn keeps a rectilinear line so.
    CLineComponent* pTurned = NewLine({{0, 0}, {0, 50}, {100, 50}});
    CTransform* pRotate = new CTransform;
    pRotate->Rotate(900);
    pTurned->SetTransform(pRotate);
    EXPECT_TRUE(pTurned->IsRectilinear());
    pTurned->Release();
}

TEST(LineComponent, EndpointStylesChangeOnlyTheirOwnMember)
{
    CLineProperties shared(PROPID_LINE);
    shared.SetLineColor(kBlue);
    shared.SetWidth(3);
    CLineComponent* pLine = NewLine({{0, 0}, {40, 0}});
    CLineComponent* pOther = NewLine({{0, 0}, {40, 0}});
    pLine->PutProperty(&shared);
    pOther->PutProperty(&shared);
    ASSERT_EQ(pLine->FindProperty(PROPID_LINE, FALSE), pOther->FindProperty(PROPID_LINE, FALSE));

    pLine->SetSourceEndpoint(3);
    pLine->SetTargetEndpoint(12);
    EXPECT_EQ(3, LineOf(*pLine).GetSourceEndStyle());
    EXPECT_EQ(12, LineOf(*pLine).GetTargetEndStyle());
    EXPECT_EQ(kBlue, LineOf(*pLine).GetLineColor());
    EXPECT_EQ(shared.GetLogicalWidth(), LineOf(*pLine).GetLogicalWidth());
    EXPECT_EQ(3, LineOf(*pLine).GetPointWidth());
    EXPECT_NE(nullptr, pLine->GetSourceLineEnd());
    EXPECT_NE(nullptr, pLine->GetTargetLineEnd());
    // The other line keeps the value it shared.
    EXPECT_EQ(0, LineOf(*pOther).GetSourceEndStyle());
    EXPECT_EQ(0, LineOf(*pOther).GetTargetEndStyle());

    // A number that names no line end leaves the end as it was.
    pLine->SetSourceEndpoint(40);
    EXPECT_EQ(3, LineOf(*pLine).GetSourceEndStyle());

    // A closed shape keeps its Line group.
    CPolygonTestShape* pClosed = NewHeld<CPolygonTestShape>();
    pClosed->PutProperty(&shared);
    pClosed->SetSourceEndpoint(3);
    pClosed->SetTargetEndpoint(3);
    EXPECT_EQ(0, LineOf(*pClosed).GetSourceEndStyle());
    EXPECT_EQ(0, LineOf(*pClosed).GetTargetEndStyle());
    pClosed->Release();
    pOther->Release();
    pLine->Release();
}

TEST(LineComponent, TheOutlineIsOpenAndTheExtentHoldsTheLineEnds)
{
    CLineComponent* pLine = NewLine({{10, 30}, {50, 30}, {30, 60}});
    // Inside the triangle the vertices span, away from the segments.
    EXPECT_FALSE(pLine->GetOutline()->HitTest(30, 40, 1));
    EXPECT_TRUE(pLine->GetOutline()->HitTest(30, 30, 1));
    EXPECT_TRUE(pLine->GetOutline()->HitTest(40, 45, 1));
    pLine->Release();

    // A filled arrow 10 long and 8 wide at each end of a horizontal line.
    CLineComponent* pArrows = NewHeld<CLineComponent>();
    const POINT ends[] = {{10, 30}, {50, 30}};
    ASSERT_TRUE(pArrows->Create(ends, 2));
    pArrows->SetSourceEndpoint(3);
    pArrows->SetTargetEndpoint(3);
    pArrows->UpdateBounds(nullptr, FALSE);
    EXPECT_EQ((RECT{10, 26, 50, 34}), pArrows->GetBoundsRect());
    EXPECT_TRUE(pArrows->GetOutline()->HitTest(45, 31, 0));
    EXPECT_TRUE(pArrows->GetOutline()->HitTest(15, 29, 0));
    EXPECT_FALSE(pArrows->GetOutline()->HitTest(30, 33, 0));

    // The bounds take the own transform; the shared line end keeps the place
    // where the last pass put it.
    CLineEnd* pTarget = pArrows->GetTargetLineEnd();
    POINT placedBefore[CLineEnd::MaxPoints], placedAfter[CLineEnd::MaxPoints];
    const int nPlaced = pTarget->GetPoints(placedBefore);
    CTransform* pMove = new CTransform;
    pMove->Translate(100, 0);
    pArrows->SetTransform(pMove);
    pTarget->GetPoints(placedBefore);
    COutline bounds;
    pArrows->GetBounds(&bounds);
    EXPECT_EQ((RECT{110, 26, 150, 34}), bounds.GetBounds());
    ASSERT_EQ(nPlaced, pTarget->GetPoints(placedAfter));
    EXPECT_EQ(0, std::memcmp(placedBefore, placedAfter, sizeof(POINT) * static_cast<size_t>(nPlaced)));
    pArrows->Release();
}

TEST(LineComponent, TheLineDrawsOnePolylineAndItsLineEnds)
{
    CDibCanvas canvas(60, 60);
    CLineComponent* pLine = NewHeld<CLineComponent>();
    const POINT points[] = {{10, 30}, {50, 30}};
    ASSERT_TRUE(pLine->Create(points, 2));
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(kBlue);
    line.SetLogicalWidthOnly(1);
    pLine->PutProperty(&line);
    pLine->SetTargetEndpoint(3);
    pLine->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(30, 30));  // the segment
    EXPECT_EQ(kBlue, canvas.Pixel(45, 31));  // inside the filled arrow at the end
    EXPECT_EQ(kWhite, canvas.Pixel(15, 32)); // no arrow at the start
    EXPECT_EQ(kWhite, canvas.Pixel(30, 35));

    canvas.Fill(kWhite);
    pLine->SetSourceEndpoint(3);
    pLine->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(15, 31));
    EXPECT_EQ(kBlue, canvas.Pixel(45, 31));
    pLine->Release();
}

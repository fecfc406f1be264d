// Rectangles: creation with and without property groups, the corner move
// that keeps them rectangular, drawing as a polygon, the class descriptors
// and the class level of the archive.
#include <memory>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/StringProperty.h"
#include "shapes/PolygonComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "common/PropertyAccess.h"

namespace {


// Passes the four sides on unsorted, so a test can ask for left > right. The caller owes one
// Release.
CRectangleComponent* NewRectangle(int left, int top, int right, int bottom)
{
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    EXPECT_TRUE(pRect->Create(left, top, right, bottom));
    return pRect;
}

} // namespace

TEST(RectangleComponent, CreateTakesTheCornersAsGivenWithItsGroupsAndTypeName)
{
    // Not normalised: left 50 > right 10 stays so.
    CRectangleComponent* pRect = NewRectangle(50, 20, 10, 80);
    // The order is (left, top), (right, top), (right, bottom), (left, bottom), whatever the
    // values. Vertices 0 and 2 are therefore opposite corners, which the corner moves below depend
    // on.
    EXPECT_EQ((std::vector<POINT>{{50, 20}, {10, 20}, {10, 80}, {50, 80}}), VerticesOf(*pRect));
    // Unlike the vertices, the bounds are sorted: left 10 and right 50, although creation was
    // given 50 and 10.
    EXPECT_EQ((RECT{10, 20, 50, 80}), pRect->GetBoundsRect());
    EXPECT_STREQ("Rectangle", StringOf(*pRect, PROPID_TYPE));
    EXPECT_STREQ("Rectangle", StringOf(*pRect, PROPID_NAME));
    EXPECT_TRUE(pRect->IsClosedShape());
    // HasVertices does not tell whether the point list is empty: four points were just read from
    // this rectangle.
    EXPECT_FALSE(pRect->HasVertices());
    EXPECT_FALSE(pRect->CanDeleteVertex());
    // Default Line and Fill groups, equal to new ones.
    CLineProperties* pLine = dynamic_cast<CLineProperties*>(pRect->FindProperty(PROPID_LINE, FALSE));
    CFillProperties* pFill = dynamic_cast<CFillProperties*>(pRect->FindProperty(PROPID_FILL, FALSE));
    // Fatal checks, because both pointers are dereferenced below.
    ASSERT_NE(nullptr, pLine);
    ASSERT_NE(nullptr, pFill);
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer
    // stays valid for the whole comparison and the new group is deleted afterwards.
    EXPECT_TRUE(pLine->IsEqual(std::unique_ptr<CLineProperties>(new CLineProperties(PROPID_LINE)).get()));
    EXPECT_TRUE(pFill->IsEqual(std::unique_ptr<CFillProperties>(new CFillProperties(PROPID_FILL)).get()));
    // Kept to compare with the plain rectangle below, which must have exactly two values fewer:
    // the missing line and fill groups and nothing else.
    const int nWithGroups = pRect->GetPropertyValueCount();

    CRectangleComponent* pPlain = NewHeld<CRectangleComponent>();
    EXPECT_TRUE(pPlain->CreatePlain(50, 20, 10, 80));
    EXPECT_EQ(VerticesOf(*pRect), VerticesOf(*pPlain));
    EXPECT_STREQ("Rectangle", StringOf(*pPlain, PROPID_TYPE));
    EXPECT_EQ(nullptr, pPlain->FindProperty(PROPID_LINE, FALSE));
    EXPECT_EQ(nullptr, pPlain->FindProperty(PROPID_FILL, FALSE));
    EXPECT_EQ(nWithGroups - 2, pPlain->GetPropertyValueCount());
    pPlain->Release();
    pRect->Release();
}

TEST(RectangleComponent, ItsDescriptorsAreTheShapesWithTheFillAndLineGroups)
{
    CRectangleComponent* pRect = NewHeld<CRectangleComponent>();
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    // The count together with the id loop below shows that no descriptor of the shape is lost and
    // that just two are added. It is fatal because a wrong count would make the rest pointless.
    ASSERT_EQ(pShape->GetPropertyCount() + 2, pRect->GetPropertyCount());
    for (int i = 0; i < pShape->GetPropertyCount(); ++i)
        EXPECT_NE(nullptr, pRect->FindDescriptor(pShape->GetDescriptorAt(i)->GetId()));
    const struct {
        int nId;
        const wchar_t* pszName;
        const wchar_t* pszDescription;
    } groups[] = {
        {PROPID_FILL, L"Fill", L"Returns/sets the values that determine the fill properties of a component."},
        {PROPID_LINE, L"Line", L"Returns/sets the values that determine the line properties of a component."},
    };
    for (const auto& group : groups) {
        // A group is described by its flag and carries VT_EMPTY as its variant type, where a plain
        // number would name a type such as VT_I4.
        CPropertyDescriptor* pDescriptor = pRect->FindDescriptor(group.nId);
        ASSERT_NE(nullptr, pDescriptor) << group.nId;
        EXPECT_EQ(PROPFLAG_GROUP, pDescriptor->GetFlags());
        EXPECT_EQ(VT_EMPTY, pDescriptor->GetVarType());
        EXPECT_STREQ(group.pszName, pDescriptor->PeekName());
        // The caller owns this BSTR and frees it below. The comparison in between is non-fatal, so
        // the string is freed even when the text differs.
        BSTR description = pDescriptor->GetDescription();
        EXPECT_STREQ(group.pszDescription, description);
        ::SysFreeString(description);
    }
    // Compares addresses, not contents: an instance must hand out the one map of its class rather
    // than a copy or the shape's map.
    EXPECT_EQ(pRect->GetDescriptorMap(), &CRectangleComponent::GetClassDescriptorMap());
    pShape->Release();
    pRect->Release();
}

TEST(RectangleComponent, ACornerMoveKeepsTheRectangleOrRefusesToCollapseIt)
{
    // The rectangle (10, 20)-(50, 80) throughout.
    const struct {
        // Corner 0 carries left and top, 1 right and top, 2 right and bottom, 3 left and bottom.
        // Moving corner 1 by (10, 3) thus sets right to 60 and top to 23, which also shifts corner
        // 0 to (10, 23) and corner 2 to (60, 80). The vertices are the full list expected
        // afterwards, unchanged when the code is not VERTEXMOVE_DONE.
        int nIndex, dx, dy, nCode;
        std::vector<POINT> vertices;
    } cases[] = {
        {0, 5, -5, VERTEXMOVE_DONE, {{15, 15}, {50, 15}, {50, 80}, {15, 80}}},
        {1, 10, 3, VERTEXMOVE_DONE, {{10, 23}, {60, 23}, {60, 80}, {10, 80}}},
        {2, -4, 6, VERTEXMOVE_DONE, {{10, 20}, {46, 20}, {46, 86}, {10, 86}}},
        {3, 7, -2, VERTEXMOVE_DONE, {{17, 20}, {50, 20}, {50, 78}, {17, 78}}},
        // Corner 0 past corner 2: left > right and top > bottom, not normalised.
        {0, 60, 70, VERTEXMOVE_DONE, {{70, 90}, {50, 90}, {50, 80}, {70, 80}}},
        // Onto the x of corner 2, onto its y, onto corner 2 itself.
        {0, 40, 0, VERTEXMOVE_ZERO_WIDTH, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
        {0, 0, 60, VERTEXMOVE_ZERO_HEIGHT, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
        {0, 40, 60, VERTEXMOVE_REFUSED, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
        {2, -40, 0, VERTEXMOVE_ZERO_WIDTH, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
        {-1, 5, 5, VERTEXMOVE_REFUSED, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
        {4, 5, 5, VERTEXMOVE_REFUSED, {{10, 20}, {50, 20}, {50, 80}, {10, 80}}},
    };
    for (const auto& c : cases) {
        // A new rectangle for each case keeps the offsets from adding up.
        CRectangleComponent* pRect = NewRectangle(10, 20, 50, 80);
        EXPECT_EQ(c.nCode, pRect->MoveVertex(c.nIndex, c.dx, c.dy)) << c.nIndex << " by " << c.dx << ", " << c.dy;
        // Checked for refused moves too, so a move that reports a refusal after writing some of
        // the corners would fail here.
        EXPECT_EQ(c.vertices, VerticesOf(*pRect)) << c.nIndex << " by " << c.dx << ", " << c.dy;
        pRect->Release();
    }
}

TEST(RectangleComponent, TheCornerOffsetIsTurnedIntoTheFrameAndOtherVertexCountsAreSafe)
{
    // Scaled by two: an offset of (10, -6) in the parent is (5, -3) in the frame.
    CRectangleComponent* pRect = NewRectangle(10, 20, 50, 80);
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pRect->SetTransform(pScale);
    // Corner 2 goes from (50, 80) to (55, 77) in the frame; corner 1 follows in x and corner 3 in
    // y.
    EXPECT_EQ(VERTEXMOVE_DONE, pRect->MoveVertexAndUpdate(2, 10, -6));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {55, 20}, {55, 77}, {10, 77}}), VerticesOf(*pRect));
    // The bounds are in the parent's coordinates, twice the frame's: (10, 20)-(55, 77) becomes
    // (20, 40)-(110, 154).
    EXPECT_EQ((RECT{20, 40, 110, 154}), pRect->GetBoundsRect());
    // The unconstrained move stays the shape's: one vertex only.
    EXPECT_EQ(VERTEXMOVE_DONE, pRect->MoveVertexFree(1, 2, 2));
    // The free move converts its offset as well: (2, 2) in the parent is (1, 1) in the frame,
    // which takes (55, 20) to (56, 21).
    EXPECT_EQ((POINT{56, 21}), VerticesOf(*pRect)[1]);
    pRect->Release();

    // A rectangle read with five vertices: the fifth moves nothing, the
    // corners are written again.
    CRectangleComponent* pFive = NewHeld<CRectangleComponent>();
    // Vertex 1 at (9, 9) is deliberately off the corner. The rewrite takes its sides from vertices
    // 0 and 2, giving (40, 0) for vertex 1, while (7, 7) stays as it is.
    const POINT five[] = {{0, 0}, {9, 9}, {40, 30}, {0, 30}, {7, 7}};
    pFive->SetVertexPoints(five, 5);
    // Index 4 is accepted here because the list has five entries; with four vertices the same
    // index is refused.
    EXPECT_EQ(VERTEXMOVE_DONE, pFive->MoveVertex(4, 3, 3));
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {40, 0}, {40, 30}, {0, 30}, {7, 7}}), VerticesOf(*pFive));
    pFive->Release();

    // With fewer than four there are no corners to keep, and nothing is
    // read or written beyond the list.
    for (int nCount = 0; nCount < 4; ++nCount) {
        CRectangleComponent* pShort = NewHeld<CRectangleComponent>();
        // Three points suffice, since nCount stops at 3 and no more than nCount are copied.
        const POINT points[] = {{1, 2}, {3, 4}, {5, 6}};
        pShort->SetVertexPoints(points, nCount);
        // All four corner indices are tried at every count, so an index that does exist, such as 0
        // with three vertices, must be refused as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(VERTEXMOVE_REFUSED, pShort->MoveVertex(i, 1, 1)) << nCount << " vertices, index " << i;
        EXPECT_EQ(std::vector<POINT>(points, points + nCount), VerticesOf(*pShort));
        pShort->Release();
    }
}

TEST(RectangleComponent, ItDrawsAsAPolygonEvenTurnedInsideOut)
{
    CDibCanvas canvas(100, 100);
    CRectangleComponent* pRect = NewRectangle(10, 10, 50, 40);
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(RGB(255, 0, 0));
    pRect->PutProperty(&fill);
    // Corner 0 dragged past corner 2: (70, 60)-(50, 40).
    ASSERT_EQ(VERTEXMOVE_DONE, pRect->MoveVertexAndUpdate(0, 60, 50));
    pRect->GetGraphicInterface()->Draw(canvas.DC());
    // The shape now covers x 50 to 70 and y 40 to 60. This point is inside it, (30, 25) lies only
    // in the rectangle as created, and (75, 50) is just right of the new one.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(60, 50));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(30, 25));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(75, 50));
    pRect->Release();
}

TEST(RectangleComponent, TheClosedShapesAreCreatedByTheirArchiveNames)
{
    const struct {
        const char* pszName;
        CRuntimeClass* pClass;
    } classes[] = {
        {"c35", RUNTIME_CLASS(CRectangleComponent)},
        {"c33", RUNTIME_CLASS(CPolygonComponent)},
        {"c80", RUNTIME_CLASS(CRoundRectComponent)},
    };
    for (const auto& c : classes) {
        // The name must lead back to the very same runtime class object, since reading an archive
        // finds the class to create by this name.
        ASSERT_EQ(c.pClass, CRuntimeClass::FromName(c.pszName)) << c.pszName;
        EXPECT_EQ(0x80000001u, c.pClass->m_wSchema) << c.pszName;
        // All three derive directly from the shape; neither the polygon nor the rectangle is a
        // base of another.
        EXPECT_EQ(RUNTIME_CLASS(CShapeComponent), c.pClass->m_pBaseClass) << c.pszName;
        CComponent* pComponent = dynamic_cast<CComponent*>(c.pClass->CreateObject());
        ASSERT_NE(nullptr, pComponent) << c.pszName;
        // The object comes straight from CreateObject rather than NewHeld, so the test takes the
        // reference that the Release below gives back.
        pComponent->AddRef();
        // Guards against a class whose creation function makes an object of its base instead.
        EXPECT_EQ(c.pClass, pComponent->GetRuntimeClass());
        EXPECT_TRUE(pComponent->IsClosedShape()) << c.pszName;
        pComponent->Release();
    }
}

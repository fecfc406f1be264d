/*
 * Checks a bare CGraphicBase in two steps. The first tests ask it for interfaces by GUID and
 * follow each interface pointer to the reference count paired with it. The later ones move, size
 * and scale its rectangle through IBounds and IGraphic, with Place setting a known start and
 * Bounds and EXPECT_RECT reading the result back. Graphics are built on the stack inside each
 * test, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "model/EngineGuids.h"
#include "model/GraphicBase.h"

namespace {

TEST(GraphicBase, AnswersItsGuidsWithTheRightParts)
{
    CGraphicBase graphic;
    void* pIGraphic = graphic.GetGraphicInterface();
    void* pIBounds = graphic.GetBoundsInterface();
    const struct {
        const GUID* guid;
        void* expected;
    } table[] = {
        {&IID_IGraphic, pIGraphic},          {&IID_IBounds, pIBounds},        {&IID_IBounds2, pIBounds},
        {&IID_IEngineObject, pIBounds},      {&IID_IEngineObject2, pIBounds}, {&IID_IPropertyContainer, nullptr},
        {&IID_IPropertyContainer2, nullptr}, {&IID_ISymbol, nullptr},
    };
    // The table tells a graphic answer from a bounds answer only if the two pointers differ; with
    // equal addresses a swapped result would pass unnoticed.
    EXPECT_NE(pIGraphic, pIBounds);
    for (const auto& row : table) {
        // Starts from a non-null dummy so that the null expected for an unsupported GUID must have
        // been written by QueryInterface, not left over.
        void* pOut = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.expected != nullptr, graphic.QueryInterface(*row.guid, &pOut));
        EXPECT_EQ(row.expected, pOut);
    }
    // The same answers through either interface.
    void* pOut = nullptr;
    EXPECT_TRUE(graphic.GetBoundsInterface()->QueryInterface(IID_IGraphic, &pOut));
    EXPECT_EQ(pIGraphic, pOut);

    // The dummy again: a null object must give FALSE and also clear the out pointer.
    pOut = reinterpret_cast<void*>(1);
    EXPECT_FALSE(QueryEngineObject(nullptr, IID_IGraphic, &pOut));
    EXPECT_EQ(nullptr, pOut);
}

TEST(GraphicBase, IsNotCountedAndPairsLieBesideTheirInterfaces)
{
    CGraphicBase graphic;
    IRefCount* pGraphicCount = GetPairedRefCount(graphic.GetGraphicInterface());
    IRefCount* pBoundsCount = GetPairedRefCount(graphic.GetBoundsInterface());
    EXPECT_NE(pGraphicCount, pBoundsCount);
    // Compared as char* so that the offset counts bytes: the pair lies exactly one pointer past
    // its interface, wherever that interface sits in the object.
    EXPECT_EQ(reinterpret_cast<char*>(graphic.GetGraphicInterface()) + sizeof(void*),
              reinterpret_cast<char*>(pGraphicCount));
    EXPECT_EQ(reinterpret_cast<char*>(graphic.GetBoundsInterface()) + sizeof(void*),
              reinterpret_cast<char*>(pBoundsCount));
    // A real count would go to 1 and then back to 0. The base answers 1 both times, so Release
    // never reports the last reference of this stack object.
    EXPECT_EQ(1, pGraphicCount->AddRef());
    EXPECT_EQ(1, pBoundsCount->Release());
}

// An object with a real count, as components have: every pairing adjusts it.
class CCountedGraphic : public CGraphicBase {
public:
    // These overrides only count. Release does not delete at zero, because the test keeps the
    // object on the stack.
    LONG AddRef() override { return ++m_nCount; }
    LONG Release() override { return --m_nCount; }
    LONG m_nCount = 0;
};

TEST(GraphicBase, EveryPairingSharesOneCount)
{
    CCountedGraphic graphic;
    // The calls alternate between the interfaces on purpose: one shared count gives 1, 2, 1, 0,
    // while a count per interface would give 1, 1, 0, 0.
    EXPECT_EQ(1, AddRefInterface(graphic.GetBoundsInterface()));
    EXPECT_EQ(2, AddRefInterface(graphic.GetGraphicInterface()));
    EXPECT_EQ(1, ReleaseInterface(graphic.GetBoundsInterface()));
    EXPECT_EQ(0, ReleaseInterface(graphic.GetGraphicInterface()));
}

RECT Bounds(IBounds* pBounds)
{
    // Left uninitialised, so the helper relies on GetRect writing all four sides.
    RECT rc;
    pBounds->GetRect(&rc);
    return rc;
}

void Place(CGraphicBase& graphic, int l, int t, int r, int b)
{
    POINT previous;
    SIZE size;
    // Position comes first because SetPosition leaves the right and bottom sides where they are.
    // From an empty rectangle at 0, sizing to 90 and then moving the left side to 10 would leave a
    // width of only 80.
    graphic.GetBoundsInterface()->SetPosition(&previous, l, t);
    graphic.GetBoundsInterface()->SetSize(&size, r - l, b - t);
}

// A macro, so a failure is reported at the caller's line. The argument is copied once, so a call
// passed as rc runs a single time.
#define EXPECT_RECT(l, t, r, b, rc)                                                                                    \
    do {                                                                                                               \
        const RECT actual_ = (rc);                                                                                     \
        EXPECT_EQ(l, actual_.left);                                                                                    \
        EXPECT_EQ(t, actual_.top);                                                                                     \
        EXPECT_EQ(r, actual_.right);                                                                                   \
        EXPECT_EQ(b, actual_.bottom);                                                                                  \
    } while (0)

TEST(GraphicBase, BoundsOperations)
{
    CGraphicBase graphic;
    IBounds* pBounds = graphic.GetBoundsInterface();
    EXPECT_RECT(0, 0, 0, 0, Bounds(pBounds));
    Place(graphic, 0, 0, 100, 50);

    POINT pt;
    // Only the left and top sides move, so the extent shrinks from 100 x 50 to 90 x 40; pt
    // receives the corner from before the move.
    pBounds->SetPosition(&pt, 10, 10);
    EXPECT_EQ(0, pt.x);
    EXPECT_EQ(0, pt.y);
    EXPECT_RECT(10, 10, 100, 50, Bounds(pBounds));

    // IBounds::Offset moves everything and reports the new corner.
    pBounds->Offset(&pt, 5, -5);
    EXPECT_RECT(15, 5, 105, 45, Bounds(pBounds));
    EXPECT_EQ(15, pt.x);
    EXPECT_EQ(5, pt.y);

    // IGraphic::Offset moves only the corner and reports the old one.
    graphic.GetGraphicInterface()->Offset(&pt, 5, 5);
    EXPECT_RECT(20, 10, 105, 45, Bounds(pBounds));
    EXPECT_EQ(15, pt.x);
    EXPECT_EQ(5, pt.y);

    SIZE size;
    // The corner (20, 10) stays and the far sides follow: 20 + 30 = 50 and 10 + 40 = 50. The
    // reported size is the old one, 105 - 20 = 85 by 45 - 10 = 35.
    pBounds->SetSize(&size, 30, 40);
    EXPECT_EQ(85, size.cx);
    EXPECT_EQ(35, size.cy);
    EXPECT_RECT(20, 10, 50, 50, Bounds(pBounds));

    // Filled with a non-empty rectangle first, so an empty result proves that GetExtraRect wrote
    // it.
    RECT extra = {1, 2, 3, 4};
    EXPECT_EQ(0, graphic.GetGraphicInterface()->GetExtraRect(&extra));
    EXPECT_TRUE(IsRectEmpty(&extra));
}

TEST(GraphicBase, ScaleExtent)
{
    // Each extent becomes extent * num / den, cut to whole units: 10 * 2 / 3 gives 6. With
    // keepCentre the corner moves back by half the growth: 100 x 50 doubled grows by 100 and 50,
    // so the corner goes to (-50, -25) and the far corner to (150, 75).
    const struct {
        RECT before;
        int numX, denX, numY, denY;
        BOOL keepCentre;
        RECT after;
    } cases[] = {
        {{0, 0, 100, 50}, 2, 1, 2, 1, TRUE, {-50, -25, 150, 75}},
        {{0, 0, 100, 50}, 2, 1, 2, 1, FALSE, {0, 0, 200, 100}},
        {{0, 0, 10, 10}, 1, 3, 2, 3, FALSE, {0, 0, 3, 6}},
        // Growing an odd amount halves the shift toward zero.
        {{0, 0, 3, 3}, 2, 1, 1, 1, TRUE, {-1, 0, 5, 3}},
        // Shrinking shifts the corner the other way.
        {{0, 0, 100, 100}, 1, 2, 1, 4, TRUE, {25, 37, 75, 62}},
        // A zero denominator leaves that side alone.
        {{0, 0, 100, 50}, 3, 0, 1, 2, FALSE, {0, 0, 100, 25}},
    };
    for (const auto& c : cases) {
        CGraphicBase graphic;
        Place(graphic, c.before.left, c.before.top, c.before.right, c.before.bottom);
        SIZE previous;
        graphic.GetGraphicInterface()->ScaleExtent(&previous, c.numX, c.denX, c.numY, c.denY, c.keepCentre);
        EXPECT_EQ(c.before.right - c.before.left, previous.cx);
        EXPECT_EQ(c.before.bottom - c.before.top, previous.cy);
        EXPECT_RECT(c.after.left, c.after.top, c.after.right, c.after.bottom, Bounds(graphic.GetBoundsInterface()));
    }
}

// ScaleExtent goes through the virtual SetPosition, so a component that moves
// its children with its corner sees the move.
TEST(GraphicBase, ScaleExtentMovesThroughSetPosition)
{
    class CWatched : public CGraphicBase {
    public:
        POINT* SetPosition(POINT* pOut, int x, int y) override
        {
            // Counts the call, then lets the base do the move, so that scaling still works on a
            // real rectangle.
            ++m_nCalls;
            return CGraphicBase::SetPosition(pOut, x, y);
        }
        int m_nCalls = 0;
    } graphic;
    Place(graphic, 0, 0, 10, 10);
    // Place has already called SetPosition once, so the counter restarts to see ScaleExtent's call
    // alone.
    graphic.m_nCalls = 0;
    SIZE previous;
    graphic.GetGraphicInterface()->ScaleExtent(&previous, 2, 1, 2, 1, TRUE);
    EXPECT_EQ(1, graphic.m_nCalls);
}

} // namespace

// Helpers for the tests of the curve, closed curve, ellipse and polyline
// classes: solid paint, bare archive bytes and the round trip of a class
// level that holds a schema word and nothing else.
#pragma once

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/Property.h"
#include "model/PropertyIds.h"

// A one-unit line of the colour, and a fill of it when bFill.
inline void PaintSolid(CComponent& component, COLORREF color, bool bFill)
{
    CLineProperties line(PROPID_LINE);
    line.SetLineColor(color);
    line.SetLogicalWidthOnly(1);
    component.PutProperty(&line);
    if (!bFill)
        return;
    CFillProperties fill(PROPID_FILL);
    fill.SetFillColor(color);
    component.PutProperty(&fill);
}

// The bytes of a shape's class levels read back: any stored first schema
// word is accepted, the vertices come back, a clone is of the same class
// and stores the same bytes, and every cut-short copy fails.
inline void ExpectShapeRoundTrip(CShapeComponent& original, const std::vector<BYTE>& expected)
{
    std::vector<BYTE> other = expected;
    other[9] = 7; // the first class level's schema word
    CShapeComponent* pLoaded = dynamic_cast<CShapeComponent*>(LoadComponent(other));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(original.GetRuntimeClass(), pLoaded->GetRuntimeClass());
    EXPECT_EQ(VerticesOf(original), VerticesOf(*pLoaded));
    CComponent* pClone = pLoaded->Clone();
    pClone->AddRef();
    EXPECT_EQ(original.GetRuntimeClass(), pClone->GetRuntimeClass());
    EXPECT_EQ(expected, StoreComponent(pClone));
    pClone->Release();
    pLoaded->Release();
    EXPECT_EQ(expected.size(), FirstCutThatLoads(expected));
}

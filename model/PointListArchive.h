// A point list as the archive stores it: a 32-bit count and that many
// (x, y) pairs of 32-bit values.
#pragma once

#include <windows.h>
#include <vector>

#include "framework/Archive.h"

// The count is refused unless the archive still holds that many points, and
// the list grows with the points actually read. Each point comes back clamped
// into the coordinate range (model/CoordinateRange.h).
std::vector<POINT> ReadPointList(CArchive& ar);
void WritePointList(CArchive& ar, const std::vector<POINT>& points);

// The count read and checked as above; the caller reads the points.
DWORD ReadPointCount(CArchive& ar);
POINT ReadListPoint(CArchive& ar);
void WritePointList(CArchive& ar, const POINT* pPoints, size_t nCount);

// The same into a list of any allocator, which takes the place of its
// contents.
template <class TList>
void ReadPointListInto(CArchive& ar, TList& points)
{
    const DWORD nCount = ReadPointCount(ar);
    points.clear();
    points.reserve(nCount < 4096 ? nCount : 4096);
    for (DWORD i = 0; i < nCount; ++i)
        points.push_back(ReadListPoint(ar));
}

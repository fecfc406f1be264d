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

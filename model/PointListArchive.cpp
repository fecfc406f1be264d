#include "model/PointListArchive.h"

#include <algorithm>

#include "framework/ArchiveException.h"
#include "model/CoordinateRange.h"

std::vector<POINT> ReadPointList(CArchive& ar)
{
    DWORD nCount;
    ar >> nCount;
    if (nCount > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(nCount, 2 * sizeof(LONG));
    std::vector<POINT> points;
    points.reserve(std::min<DWORD>(nCount, 4096));
    for (DWORD i = 0; i < nCount; ++i) {
        LONG x, y;
        ar >> x >> y;
        points.push_back(ClampPoint(POINT{x, y}));
    }
    return points;
}

void WritePointList(CArchive& ar, const std::vector<POINT>& points)
{
    ar << static_cast<DWORD>(points.size());
    for (const POINT& point : points)
        ar << static_cast<LONG>(point.x) << static_cast<LONG>(point.y);
}

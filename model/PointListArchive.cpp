/*
 * Reads and writes point lists as a count followed by coordinate pairs, checking the count before
 * a caller reserves room or loops by it.
 */
#include "model/PointListArchive.h"

#include "framework/ArchiveException.h"
#include "model/CoordinateRange.h"

DWORD ReadPointCount(CArchive& ar)
{
    DWORD nCount;
    ar >> nCount;
    // Larger counts would turn negative in the int that point counts are elsewhere.
    if (nCount > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // Each point takes 8 bytes, so a count of 1000 needs 8000 more bytes in the archive.
    ar.CheckCount(nCount, 2 * sizeof(LONG));
    return nCount;
}

POINT ReadListPoint(CArchive& ar)
{
    LONG x, y;
    ar >> x >> y;
    return ClampPoint(POINT{x, y});
}

std::vector<POINT> ReadPointList(CArchive& ar)
{
    std::vector<POINT> points;
    ReadPointListInto(ar, points);
    return points;
}

void WritePointList(CArchive& ar, const POINT* pPoints, size_t nCount)
{
    ar << static_cast<DWORD>(nCount);
    for (size_t i = 0; i < nCount; ++i)
        ar << static_cast<LONG>(pPoints[i].x) << static_cast<LONG>(pPoints[i].y);
}

void WritePointList(CArchive& ar, const std::vector<POINT>& points)
{
    WritePointList(ar, points.data(), points.size());
}

// Free functions on integer points, segments and rectangles shared by the
// engine. Rectangles are normalised (left <= right, top <= bottom) unless a
// function says otherwise.
#pragma once

#include <windows.h>

class CDC;

// Handle codes: the places of a rectangle clockwise from the top-left corner,
// 8 the centre. Any other code counts as the centre.
enum {
    HANDLE_TOPLEFT = 0,
    HANDLE_TOP = 1,
    HANDLE_TOPRIGHT = 2,
    HANDLE_RIGHT = 3,
    HANDLE_BOTTOMRIGHT = 4,
    HANDLE_BOTTOM = 5,
    HANDLE_BOTTOMLEFT = 6,
    HANDLE_LEFT = 7,
    HANDLE_CENTER = 8
};

// +1 when P3 lies to the positive side of P1->P2, else -1 (collinear: -1).
int GetOrientation(const POINT& p1, const POINT& p2, const POINT& p3);
bool SegmentsIntersect(const POINT& p1, const POINT& p2, const POINT& p3, const POINT& p4);
bool GetSegmentIntersection(const POINT& p1, const POINT& p2, const POINT& p3, const POINT& p4, POINT* pOut);
// Borders included.
bool PointInSegmentBox(const POINT& p, const POINT& a, const POINT& b);
bool SegmentInBox(const POINT& a, const POINT& b, const POINT& c, const POINT& d);
bool RectsOverlap(const RECT& r1, const RECT& r2);
// Smallest rectangle holding the points (right and bottom are the greatest
// coordinates themselves); empty for no points.
RECT* GetPointsBoundingRect(RECT* pOut, const POINT* pPoints, int nCount);
// Grows *pUnion to hold r, normalised. Unlike UnionRect, an empty rectangle
// (a line's) still counts with its corners; the first one (*pbAny false)
// is taken as it is.
void IncludeRect(RECT* pUnion, bool* pbAny, const RECT& r);
// An offset held to one axis (Shift while dragging): the larger component
// stays, the other becomes 0; on a tie the vertical one stays.
void LockToMajorAxis(int* pdx, int* pdy);

// Direction from (x1, y1) to (x2, y2) in tenths of a degree, -900 to just
// under 2700, turning from the positive x axis towards the positive y axis.
int GetSegmentAngle(int x1, int y1, int x2, int y2);
int GetSegmentLength(int x1, int y1, int x2, int y2);
// Foot of the perpendicular from p on the infinite line through p1 and p2.
POINT* ProjectPointOnLine(POINT* pOut, const POINT& p1, const POINT& p2, const POINT& p);
// A unit step along one axis from the centre of rc towards p.
SIZE* GetDirectionToPoint(SIZE* pOut, const POINT& p, const RECT& rc);

POINT* GetRectAnchorPoint(POINT* pOut, const RECT& rc, int nHandle);
void GetRectAnchorPointF(const RECT& rc, int nHandle, float* x, float* y);
// The code that names the same handle after scaling by (sx, sy).
int FlipHandleCode(float sx, float sy, int nHandle);

// Device-context helpers; they ask the context's attribute DC. A null
// context stands for the screen.
// True when logical y grows upwards (viewport and window y extents differ in
// sign).
bool IsYAxisInverted(CDC* pDC);
// A size in typographic points as logical units along x, or y when
// bVertical is set.
int PointsToLogical(int nPoints, CDC* pDC, BOOL bVertical);
int LogicalToPoints(int nLogical, CDC* pDC, BOOL bVertical);

// A line end (arrowhead, bar, circle, crow's foot...) placed on the last
// segment of an open line. Only the style number is stored (in the Line
// group); the object is made on demand by CreateLineEnd and cached there.
#pragma once
#include <windows.h>
#include "framework/Object.h"

class CDC;
class COutline;
class CTransform;

class CLineEnd : public CObject {
public:
    // The most points a style has.
    enum { MaxPoints = 10 };

    CLineEnd();
    CLineEnd(const CLineEnd& other);
    CLineEnd& operator=(const CLineEnd& other);
    ~CLineEnd() override;

    void Serialize(CArchive& ar) override;

    virtual CLineEnd* Clone() const;
    virtual void Draw(CDC* pDC);
    // Replaces the outline's polygons by the style's outline polygon.
    virtual void AddToOutline(COutline& outline);
    // The style's points mapped through the end frame; answers their number.
    virtual int GetPoints(POINT* pPoints) const;

    // The segment the end sits on: (x1, y1) before the end, (x2, y2) the end.
    void SetSegment(int x1, int y1, int x2, int y2);
    int GetLength() const { return m_length; }
    int GetWidth() const { return m_width; }

protected:
    CLineEnd(int length, int width);

    // The end frame: u along the last segment (0 at the end point), v across.
    void GetFrame(CTransform& frame) const;
    // Half the width rounded half away from zero.
    int HalfWidth() const;

    // Drawing with the pen and brush the line selected.
    static void Stroke(CDC* pDC, const POINT& a, const POINT& b);
    static void Polyline(CDC* pDC, const POINT* pPoints, int nCount);
    static void Polygon(CDC* pDC, const POINT* pPoints, int nCount, BOOL bFilled);
    static void Ellipse(CDC* pDC, const POINT& a, const POINT& b, BOOL bFilled);
    static void Ellipse(CDC* pDC, const RECT& rect, BOOL bFilled);
    // The circle in the box whose corners are the first and the last but one
    // point, then a bar across each pair of points taken from both ends inward
    // (the third with the third from last, and so on).
    static void DrawCircleAndBars(CDC* pDC, const POINT* pPoints, int nCount, BOOL bFilled);

    int m_x1, m_y1, m_x2, m_y2;
    int m_length;
    int m_width;
};

// 0 gives null, 1 to 39 a new line end of that style (the caller owns it);
// any other number throws CLVPropCvtException.
CLineEnd* CreateLineEnd(int nStyle);

// Curved shapes draw into metafiles (picture export, the clipboard) as the
// polygons of their flattened curve instead of Bezier calls.
#pragma once

#include <windows.h>

class CDC;

// True for a DC that records a metafile: one whose technology reads as a
// metafile, or whose handle is an enhanced or old-style metafile DC (an
// enhanced metafile DC reports its reference device's technology).
bool IsMetafileDC(CDC* pDC);
// The Bezier chain through the points, open or closed, flattened as the
// hit-test outline is, each of its polygons drawn with the GDI polygon call.
void DrawBezierAsPolygons(CDC* pDC, const POINT* pPoints, int nCount, bool bClosed);

// The outline of a hosted window or object: only the rectangle's two corners
// are mapped, so the outline stays an axis-aligned box however the mapping
// turns.
#pragma once

#include <windows.h>

class COutline;
class CTransform;

// The polygon (x0, y0), (x1, y0), (x1, y1), (x0, y1) of the corners
// (left, top) and (right, bottom) mapped through pTransform (as they are for
// null).
void SetCornerOutline(COutline& outline, const RECT& rect, const CTransform* pTransform);

/*
 * Sets an outline to the box spanned by a rectangle's two mapped corners.
 */
#include "shapes/CornerOutline.h"

#include "model/Outline.h"
#include "model/Transform.h"

void SetCornerOutline(COutline& outline, const RECT& rect, const CTransform* pTransform)
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    if (pTransform)
        pTransform->TransformPoints(corners, 2);
    // The corners are not sorted after the mapping, so one that mirrors a single axis reverses the
    // direction in which the polygon runs.
    const POINT box[4] = {{corners[0].x, corners[0].y},
                          {corners[1].x, corners[0].y},
                          {corners[1].x, corners[1].y},
                          {corners[0].x, corners[1].y}};
    outline.SetPolygon(box, 4);
}

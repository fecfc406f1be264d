/*
 * Moves one corner of a rectangle held in vertices 0 to 3. It works on a copy that is written back
 * at the end, so a refusal leaves the shape untouched.
 */
#include "shapes/RectangleCorners.h"

#include <vector>

#include "shapes/ShapeComponent.h"

int MoveRectangleCorner(CShapeComponent& shape, int nIndex, int dx, int dy)
{
    const int nCount = shape.GetVertexCount();
    // A rectangle read with fewer than four vertices has no corners to keep.
    if (nIndex < 0 || nIndex >= nCount || nCount < 4)
        return VERTEXMOVE_REFUSED;
    std::vector<POINT> vertices(static_cast<size_t>(nCount));
    shape.CopyVertices(vertices.data());

    // The offset in the shape's frame: where the vertex goes, less where it is.
    const POINT vertex = vertices[static_cast<size_t>(nIndex)];
    POINT moved = {vertex.x + dx, vertex.y + dy};
    if (CTransform* pTransform = shape.GetTransform()) {
        POINT mapped;
        // The vertex goes out through the transform, is offset there and comes back: under a scale
        // of 2, x 30 maps to 60, moves by 10 to 70 and returns as 35, an offset of 5.
        pTransform->TransformPoint(&mapped, vertex.x, vertex.y);
        pTransform->InverseTransformPoint(&moved, mapped.x + dx, mapped.y + dy);
    }
    const int fdx = moved.x - vertex.x;
    const int fdy = moved.y - vertex.y;

    LONG left = vertices[0].x, top = vertices[0].y, right = vertices[2].x, bottom = vertices[2].y;
    switch (nIndex) {
    case 0:
        left += fdx;
        top += fdy;
        break;
    case 1:
        right += fdx;
        top += fdy;
        break;
    case 2:
        right += fdx;
        bottom += fdy;
        break;
    case 3:
        left += fdx;
        bottom += fdy;
        break;
    default:
        break;
    }
    if (right == left)
        return bottom == top ? VERTEXMOVE_REFUSED : VERTEXMOVE_ZERO_WIDTH;
    if (bottom == top)
        return VERTEXMOVE_ZERO_HEIGHT;

    // Moving corner 1 of the rectangle 0, 0, 100, 50 by (10, -5) gives right 110 and top -5, so
    // corners 0 and 2 shift too.
    vertices[0] = POINT{left, top};
    vertices[1] = POINT{right, top};
    vertices[2] = POINT{right, bottom};
    vertices[3] = POINT{left, bottom};
    shape.SetVertexPoints(vertices.data(), nCount);
    return VERTEXMOVE_DONE;
}

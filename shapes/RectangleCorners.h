// The corner move of every shape whose first four vertices are a rectangle
// (top-left, top-right, bottom-right, bottom-left): dragging one corner moves
// the two sides that meet there and keeps the shape rectangular. Rectangles,
// texts, images and metafiles answer IVertexList::MoveVertex with it.
#pragma once

class CShapeComponent;

// Moves corner nIndex by an offset in the parent's coordinates (through the
// shape's own transform when it has one). Answers VERTEXMOVE_DONE, or refuses
// without a change: VERTEXMOVE_ZERO_WIDTH or VERTEXMOVE_ZERO_HEIGHT when the
// rectangle would collapse, VERTEXMOVE_REFUSED for an invalid index, for both
// extents collapsing, and for a shape of fewer than four vertices. An index
// beyond the four corners moves nothing. The rectangle is not normalised; the
// bounds are not recomputed.
int MoveRectangleCorner(CShapeComponent& shape, int nIndex, int dx, int dy);

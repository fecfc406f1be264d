// The vertex interface of every vertex shape: the editing controller and the
// tracker read and edit a shape's vertices through it. Frame coordinates are
// those of the vertex list (before the shape's own transform); world
// coordinates are frame coordinates mapped through the ancestors' transforms
// and the shape's own. An index is valid when 0 <= i < count.
#pragma once

#include "model/EngineObject.h"
#include "model/PointArray.h"

// What a vertex move answers.
enum {
    VERTEXMOVE_DONE = 0,
    VERTEXMOVE_ZERO_WIDTH = 1,  // refused: the shape would get zero width
    VERTEXMOVE_ZERO_HEIGHT = 2, // refused: zero height
    VERTEXMOVE_REFUSED = 3      // refused for any other reason
};

class IVertexList : public IEngineObject {
public:
    virtual int GetVertexCount() = 0;
    // Empties the array and fills it with the frame vertices; answers the count.
    virtual int GetVertices(CPointArray* pArray) = 0;
    // Copies the frame vertices into the buffer when there is one; answers
    // the count either way.
    virtual int CopyVertices(POINT* pBuffer) = 0;
    // Replaces the vertex list by the array's points; answers their count.
    virtual int SetVertices(const CPointArray* pArray) = 0;
    // A new list of nCount vertices, filled from the buffer when there is one.
    virtual void SetVertexPoints(const POINT* pPoints, int nCount) = 0;
    // Vertex nIndex in world coordinates; (0, 0) for an invalid index.
    virtual POINT* GetVertexWorld(POINT* pOut, int nIndex) = 0;
    // Puts vertex nIndex at a world point; *pOut receives its previous world
    // position. The bounds are not recomputed.
    virtual POINT* SetVertexWorld(POINT* pOut, int nIndex, POINT point) = 0;
    // Adds a vertex at a world point after the last one.
    virtual void AppendVertex(POINT point) = 0;
    // Inserts a vertex at a world point before vertex nIndex (0 <= nIndex <=
    // count) and recomputes the bounds.
    virtual void InsertVertex(int nIndex, POINT point) = 0;
    // Removes vertex nIndex and recomputes the bounds; *pOut receives the
    // removed vertex in frame coordinates, (0, 0) for an invalid index.
    virtual POINT* DeleteVertex(POINT* pOut, int nIndex) = 0;
    // Moves a vertex by an offset in the parent's coordinates and recomputes
    // the bounds; answers the code of the move.
    virtual int MoveVertexAndUpdate(int nIndex, int dx, int dy) = 0;
    // The move that keeps the shape's form: classes with a form replace it.
    virtual int MoveVertex(int nIndex, int dx, int dy) = 0;
    virtual int MoveVertexFreeAndUpdate(int nIndex, int dx, int dy) = 0;
    // The move of a control handle while the tracker drags it.
    virtual int MoveVertexFree(int nIndex, int dx, int dy) = 0;

protected:
    ~IVertexList() = default;
};

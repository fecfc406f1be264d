// The shape's vertex list: reading, replacing, inserting, deleting and
// moving vertices, and the interface offsets that move the vertices instead
// of the transform.
#include "shapes/ShapeComponent.h"

#include "model/Transform.h"

// ---- Offsets in the parent's coordinates ----

POINT CShapeComponent::OffsetFramePoint(POINT point, int dx, int dy)
{
    // The offset counts in the parent's coordinates, so the point is mapped out, moved and mapped
    // back. Under a transform that doubles sizes, (10, 10) moved by dx = 6 goes to (20, 20), then
    // (26, 20), and returns as (13, 10).
    CTransform* pTransform = GetTransform();
    if (!pTransform)
        return POINT{point.x + dx, point.y + dy};
    POINT mapped;
    pTransform->TransformPoint(&mapped, point.x, point.y);
    POINT result;
    pTransform->InverseTransformPoint(&result, mapped.x + dx, mapped.y + dy);
    return result;
}

// Leaves the bounds stale; callers recompute them once after the whole list has moved.
int CShapeComponent::OffsetVertices(int dx, int dy)
{
    for (POINT& vertex : m_vertices)
        vertex = OffsetFramePoint(vertex, dx, dy);
    return static_cast<int>(m_vertices.size());
}

// Answers the position after the move, whereas SetPosition answers the one before it.
POINT* CShapeComponent::OffsetGraphic(POINT* pOut, int dx, int dy)
{
    OffsetVertices(dx, dy);
    UpdateBounds(nullptr, FALSE);
    return GetBoundsInterface()->GetPosition(pOut);
}

POINT* CShapeComponent::OffsetBounds(POINT* pOut, int dx, int dy) { return OffsetGraphic(pOut, dx, dy); }

// Turns an absolute position into an offset from the top left of the stored bounds: from (30, 40)
// to (50, 45) moves the vertices by (20, 5). The old corner is saved first because UpdateBounds
// replaces it.
POINT* CShapeComponent::SetPosition(POINT* pOut, int x, int y)
{
    const POINT previous = {m_rcBounds.left, m_rcBounds.top};
    OffsetVertices(x - previous.x, y - previous.y);
    UpdateBounds(nullptr, FALSE);
    *pOut = previous;
    return pOut;
}

// ---- Reading and replacing the list ----

int CShapeComponent::GetVertexCount() { return static_cast<int>(m_vertices.size()); }

int CShapeComponent::GetVertices(CPointArray* pArray)
{
    const int nCount = GetVertexCount();
    if (pArray) {
        pArray->RemoveAll();
        pArray->SetSize(nCount);
        for (int i = 0; i < nCount; ++i)
            pArray->SetAt(i, m_vertices[static_cast<size_t>(i)]);
    }
    return nCount;
}

// The buffer must have room for every vertex; a call with null gives the count to allocate.
int CShapeComponent::CopyVertices(POINT* pBuffer)
{
    if (pBuffer)
        std::copy(m_vertices.begin(), m_vertices.end(), pBuffer);
    return GetVertexCount();
}

int CShapeComponent::SetVertices(const CPointArray* pArray)
{
    if (!pArray)
        return GetVertexCount();
    SetVertexPoints(pArray->GetData(), pArray->GetSize());
    return pArray->GetSize();
}

// The copy runs to the list's size after SetVertexCount, so pPoints must hold at least that many
// points. With null only the count is set.
void CShapeComponent::SetVertexPoints(const POINT* pPoints, int nCount)
{
    SetVertexCount(nCount);
    if (pPoints)
        std::copy(pPoints, pPoints + m_vertices.size(), m_vertices.begin());
}

// ---- Single vertices in world coordinates ----

POINT* CShapeComponent::GetVertexWorld(POINT* pOut, int nIndex)
{
    if (!IsValidVertex(nIndex)) {
        *pOut = POINT{0, 0};
        return pOut;
    }
    CTransform full;
    GetFullTransform(&full);
    const POINT vertex = m_vertices[static_cast<size_t>(nIndex)];
    return full.TransformPoint(pOut, vertex.x, vertex.y);
}

// The old world position is read before the vertex is overwritten. An invalid index answers (0, 0)
// and changes nothing.
POINT* CShapeComponent::SetVertexWorld(POINT* pOut, int nIndex, POINT point)
{
    GetVertexWorld(pOut, nIndex);
    if (!IsValidVertex(nIndex))
        return pOut;
    CTransform full;
    GetFullTransform(&full);
    full.InverseTransformPoint(&m_vertices[static_cast<size_t>(nIndex)], point.x, point.y);
    return pOut;
}

void CShapeComponent::AppendVertex(POINT point) { InsertVertex(GetVertexCount(), point); }

void CShapeComponent::InsertVertex(int nIndex, POINT point)
{
    if (nIndex < 0 || nIndex > GetVertexCount())
        return;
    CTransform full;
    GetFullTransform(&full);
    POINT frame;
    full.InverseTransformPoint(&frame, point.x, point.y);
    m_vertices.insert(m_vertices.begin() + nIndex, frame);
    // Keeps the device list in step with the vertices. The value is still in the shape's own
    // coordinates, a placeholder until the next mapping fills the list.
    m_devicePoints.insert(m_devicePoints.begin() + nIndex, frame);
    UpdateBounds(nullptr, FALSE);
}

// Answers the removed vertex in the shape's own coordinates, not the world coordinates
// InsertVertex takes. The last vertex may go too; the outline methods then give an empty outline.
POINT* CShapeComponent::DeleteVertex(POINT* pOut, int nIndex)
{
    if (!IsValidVertex(nIndex)) {
        *pOut = POINT{0, 0};
        return pOut;
    }
    *pOut = m_vertices[static_cast<size_t>(nIndex)];
    m_vertices.erase(m_vertices.begin() + nIndex);
    m_devicePoints.erase(m_devicePoints.begin() + nIndex);
    UpdateBounds(nullptr, FALSE);
    return pOut;
}

// ---- Moves ----

int CShapeComponent::MoveVertex(int nIndex, int dx, int dy)
{
    if (!IsValidVertex(nIndex))
        return VERTEXMOVE_REFUSED;
    POINT& vertex = m_vertices[static_cast<size_t>(nIndex)];
    vertex = OffsetFramePoint(vertex, dx, dy);
    return VERTEXMOVE_DONE;
}

// Goes through MoveVertex, so a subclass's override applies. The bounds are recomputed even when
// the move was refused.
int CShapeComponent::MoveVertexAndUpdate(int nIndex, int dx, int dy)
{
    const int nCode = MoveVertex(nIndex, dx, dy);
    UpdateBounds(nullptr, FALSE);
    return nCode;
}

// The plain move of this class, whatever form a subclass's MoveVertex keeps.
int CShapeComponent::MoveVertexFree(int nIndex, int dx, int dy) { return CShapeComponent::MoveVertex(nIndex, dx, dy); }

// Bypasses any override of MoveVertex, so the vertex moves without the limits a subclass may set.
int CShapeComponent::MoveVertexFreeAndUpdate(int nIndex, int dx, int dy)
{
    const int nCode = MoveVertexFree(nIndex, dx, dy);
    UpdateBounds(nullptr, FALSE);
    return nCode;
}

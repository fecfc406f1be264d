// CShapeComponent: the component whose geometry is an ordered list of
// vertices in its own frame (before its transform). It maps them into device
// points for every drawing pass, builds its hit-test outline from them, moves
// them when it is offset, stores them, and hands them to the editing
// controller through IVertexList. It draws nothing itself: each shape class
// draws its device points in DrawShape. Open shapes draw their line ends
// through the two line-end hooks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/Component.h"
#include "shapes/ComponentRegistration.h"
#include "shapes/IVertexList.h"
#include "shapes/ShapePointList.h"

class CLineEnd;

// A point of a shape's frame in single precision, as the curved shapes
// compute the points they draw.
struct SFramePointF {
    float x;
    float y;
};


class CShapeComponent : public CComponent, public TInterfacePair<IVertexList> {
    DECLARE_SERIAL(CShapeComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CShapeComponent)
public:
    CShapeComponent();
    // An empty shape that takes the source's vertices, control points and
    // component part.
    CShapeComponent(const CShapeComponent& other);
    CShapeComponent& operator=(const CShapeComponent&) = delete;
    ~CShapeComponent() override;

    void Serialize(CArchive& ar) override;

    // The two IVertexList ids answer the vertex list; everything else goes to
    // the component.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    LONG Release() override;
    IVertexList* GetVertexListInterface() { return this; }

    // ---- CComponent operations replaced by every shape ----
    CComponent* Clone() const override;
    CGeometrySnapshot* SaveGeometry() override;
    BOOL RestoreGeometry(CGeometrySnapshot* pSnapshot) override;
    // Kind 1: the vertices in world coordinates, in vertex order.
    void GetHandles(CPointVector& points, int nKind) override;
    BOOL IsLayerUnlocked() override;
    void GetTransformedHandles(CPointVector& points, int nKind) override;
    // The component's shadow objects, and the device points moved by the
    // Shadow group's offsets, so that DrawShape draws the silhouette there.
    void SelectShadowObjects(CDC* pDC) override;
    COutline* GetBounds(COutline* pOut) override;
    void BuildOutline(COutline* pOutline) override;
    RECT* GetLogicalBounds(RECT* pOut) override;

    // ---- Operations added by the shape ----
    virtual int GetControlPointCount();
    // Moves every vertex by an offset in the parent's coordinates; the
    // transform stays. Answers the vertex count; the bounds are not
    // recomputed.
    virtual int OffsetVertices(int dx, int dy);
    // The line ends of open shapes; nothing here.
    virtual void UpdateStartLineEnd(CDC* pDC);
    virtual void UpdateEndLineEnd(CDC* pDC);
    // Draws both line ends, filled and outlined in the colour and width of
    // the pen selected into the DC.
    virtual void DrawWithCurrentPen(CDC* pDC);

    // ---- IGraphic and IBounds ----
    // The component's preparation, then the device points mapped through the
    // current drawing transform.
    void PrepareDC(CDC* pDC) override;
    // Moves the vertices so that the top-left corner comes to (x, y).
    POINT* SetPosition(POINT* pOut, int x, int y) override;

    // ---- IVertexList ----
    int GetVertexCount() override;
    int GetVertices(CPointArray* pArray) override;
    int CopyVertices(POINT* pBuffer) override;
    int SetVertices(const CPointArray* pArray) override;
    void SetVertexPoints(const POINT* pPoints, int nCount) override;
    POINT* GetVertexWorld(POINT* pOut, int nIndex) override;
    POINT* SetVertexWorld(POINT* pOut, int nIndex, POINT point) override;
    void AppendVertex(POINT point) override;
    void InsertVertex(int nIndex, POINT point) override;
    POINT* DeleteVertex(POINT* pOut, int nIndex) override;
    int MoveVertexAndUpdate(int nIndex, int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    int MoveVertexFreeAndUpdate(int nIndex, int dx, int dy) override;
    int MoveVertexFree(int nIndex, int dx, int dy) override;

    // ---- Not virtual ----
    // A new list of n vertices (and device points), all (0, 0); a negative
    // count gives none.
    void SetVertexCount(int nCount);
    // New control points and working copy, m of each, all (0, 0).
    void SetControlPointCount(int nCount);
    // Device points := vertices, then the type name from the string table
    // with the bounds recomputed; false when the string does not exist.
    BOOL FinishCreate(UINT nStringId);
    // (vertex 0, vertex 2) of a shape of exactly four vertices, else all 0.
    // IBounds::GetRect (a pointer argument) stays the bounds rectangle.
    using CGraphicBase::GetRect;
    RECT& GetRect(RECT& rect);
    // The four corners of a shape of exactly four vertices, clockwise from
    // the top-left; false and no change otherwise. Bounds are not recomputed.
    BOOL SetRect(const RECT& rect);
    // The Line group's line ends of an open shape, or null.
    CLineEnd* GetSourceLineEnd();
    CLineEnd* GetTargetLineEnd();
    // Sets only the source (or target) line-end style of the Line group of
    // an open shape; closed shapes are left alone.
    void SetSourceEndpoint(int nStyle);
    void SetTargetEndpoint(int nStyle);

    // The turn of the edge from vertex 0 to vertex 1 on the page, in tenths
    // of a degree (-900 .. 2700, clockwise on the screen).
    int GetRotationAngle();
    // Vertex 0 and vertex 2 with the shape's turn taken off about its
    // centre: the rectangle the shape would cover if it were upright.
    RECT& GetUnrotatedRect(RECT& rect);
    // Puts the vertices on a rectangle that covers rect turned by the
    // shape's current rotation about rect's centre. Bounds are not updated.
    void SetUnrotatedRect(const RECT& rect);

    const POINT* GetVertexData() const { return m_vertices.data(); }
    // Valid after PrepareDC, BuildOutline or SelectShadowObjects of the same pass.
    const POINT* GetDevicePoints() const { return m_devicePoints.data(); }
    const POINT* GetControlPoints() const { return m_pControl ? m_pControl->points.data() : nullptr; }
    const POINT* GetControlPointCopy() const { return m_pControl ? m_pControl->copy.data() : nullptr; }

protected:
    // IBounds::Offset and IGraphic::Offset move the vertices; both answer the
    // new top-left corner.
    POINT* OffsetBounds(POINT* pOut, int dx, int dy) override;
    POINT* OffsetGraphic(POINT* pOut, int dx, int dy) override;

    // Device points := the current drawing transform applied to the vertices.
    void MapVerticesToDevice();
    // Device points 0 .. n - 1 := the frame points mapped through the current
    // drawing transform in floating point and rounded half away from zero.
    // At least one device point per vertex is kept, as the vertex list's
    // insertions and deletions expect.
    void MapFramePointsToDevice(SFramePointF* pPoints, int nCount);
    // The shadow pass of a shape whose device points are not its mapped
    // vertices: the shape's pass, then mapToDevice (false when it maps
    // nothing) and every device point moved by the offset that the Shadow
    // group gave vertex 0.
    void SelectShadowObjectsMapped(CDC* pDC, const std::function<bool()>& mapToDevice);
    // A frame point moved by an offset in the parent's coordinates, through
    // the own transform when there is one.
    POINT OffsetFramePoint(POINT point, int dx, int dy);
    // Draws a line end (when there is one) with its tip on one device point
    // and its direction on another.
    void DrawLineEnd(CDC* pDC, CLineEnd* pEnd, int nTip, int nDirection);
    // Appends the outlines of the source and target line ends placed on the
    // first two and the last two of the points (nothing for fewer than two).
    void AppendLineEndOutlines(COutline& outline, const POINT* pPoints, int nCount);
    bool IsValidVertex(int nIndex) const { return nIndex >= 0 && nIndex < static_cast<int>(m_vertices.size()); }

    // The control points, and the working copy that a drag starts each
    // step from; both made when first needed.
    std::vector<POINT>& ControlPointList();
    std::vector<POINT>& ControlPointCopyList();
    size_t GetControlPointListSize() const { return m_pControl ? m_pControl->points.size() : 0; }

    // A big drawing holds two of them per shape, mostly of one to four
    // points (shapes/ShapePointList.h).
    CShapePointList m_vertices;
    CShapePointList m_devicePoints;

private:
    // Few shapes have control points (block arrows do): the others hold a
    // null pointer instead of two empty lists.
    struct SControlPoints {
        std::vector<POINT> points;
        std::vector<POINT> copy;
    };
    // Both lists := points, none made for an empty list.
    void AssignControlPoints(const std::vector<POINT>& points);

    std::unique_ptr<SControlPoints> m_pControl;
};

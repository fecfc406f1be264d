// CRoundRectComponent: a rectangle whose corners are cubic Bezier arcs. Its
// first four vertices are the corners of its frame (top-left, top-right,
// bottom-right, bottom-left); it keeps sixteen, the last twelve only stored,
// copied and moved with the others. Two straight half-lengths, measured from
// the centre of each side, say where the arcs begin; the control handle
// changes them, and the committed pair holds their values at the end of the
// last completed edit. The program reads rounded rectangles from diagrams,
// libraries and the clipboard and clones them, but never creates one.
#pragma once

#include "shapes/ShapeComponent.h"

class CRoundRectComponent : public CShapeComponent {
    DECLARE_SERIAL(CRoundRectComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CRoundRectComponent)
public:
    enum { OUTLINE_POINTS = 16 };

    CRoundRectComponent();
    CRoundRectComponent(const CRoundRectComponent& other);
    ~CRoundRectComponent() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // Kind 2: the control handle; kind 1: the middles of the four sides.
    void GetHandles(CPointVector& points, int nKind) override;
    // Never: the editing controller offers no vertex editing for it.
    BOOL IsLayerUnlocked() override;
    void SelectShadowObjects(CDC* pDC) override;
    // The closed path of four corner arcs and four straight sides.
    void DrawShape(CDC* pDC) override;
    // The open Bezier through the vertices in the parent's coordinates.
    COutline* GetBounds(COutline* pOut) override;
    // The closed Bezier through the outline points, and their polygon.
    void BuildOutline(COutline* pOutline) override;

    // The component's preparation, then the outline points as device points.
    void PrepareDC(CDC* pDC) override;
    // Moves a side (0 top, 1 right, 2 bottom, 3 left) and makes the arcs a
    // quarter of the new size again.
    int MoveVertex(int nIndex, int dx, int dy) override;
    // Moves the control handle (index 0): the straight parts shrink as it
    // goes towards the centre. While the tracker drags it, every step is
    // measured from the committed values.
    int MoveVertexFree(int nIndex, int dx, int dy) override;

    // The frame corners from the rectangle (as given, in a shape of at least
    // four vertices), and all four half-lengths a quarter of its width and
    // height, truncated. The bounds are not recomputed.
    void SetRect(const RECT& rect);

    LONG GetStraightHalfWidth() const { return m_nHalfWidth; }
    LONG GetStraightHalfHeight() const { return m_nHalfHeight; }
    LONG GetCommittedHalfWidth() const { return m_nCommittedHalfWidth; }
    LONG GetCommittedHalfHeight() const { return m_nCommittedHalfHeight; }

private:
    bool HasFrame() const { return m_vertices.size() >= 4; }
    // The control handle in the frame.
    POINT GetControlHandle() const;
    // Device points 0 to 15 := the outline points mapped through the current
    // drawing transform; nothing for a shape of fewer than four vertices.
    bool MapOutlineToDevice();

    LONG m_nHalfWidth = 0;
    LONG m_nHalfHeight = 0;
    LONG m_nCommittedHalfWidth = 0;
    LONG m_nCommittedHalfHeight = 0;
};

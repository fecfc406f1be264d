// CBlockArrowComponent: a filled arrow laid along the axis from the line's
// first vertex (the tail, A) to its last (the tip, B). Its control points are
// the size template: pair k = (along, across) gives the distance of a corner
// from the tip (head corners) or from the tail (tail corners), and its
// distance from the axis. Each class has a fixed list of outline corners and
// of size handles made from the pairs; the subclasses in
// BlockArrowConnectorLines.h differ only in those lists.
#pragma once

#include "shapes/LineComponent.h"

// Where a corner of the arrow lies, in the frame turned so that the axis runs
// level from A to B.
struct SArrowCorner {
    enum Kind { Tail, Tip, Head, TailSide };
    Kind kind;
    int nPair; // Head and TailSide: the template pair
    int nSide; // Head and TailSide: -1 above the axis, +1 below
};

// The corners of a class's outline and its size handles (handle k is made
// from pair k).
struct SArrowLayout {
    const SArrowCorner* pOutline;
    int nOutlineCount;
    const SArrowCorner* pHandles;
    int nHandleCount;
};

class CBlockArrowComponent : public CLineComponent {
    DECLARE_SERIAL(CBlockArrowComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CBlockArrowComponent)
public:
    // No vertices, no template and no outline: loading supplies them.
    CBlockArrowComponent();
    // An empty arrow that takes the source's line part and outline.
    CBlockArrowComponent(const CBlockArrowComponent& other);
    CBlockArrowComponent& operator=(const CBlockArrowComponent&) = delete;
    ~CBlockArrowComponent() override;

    // Schema word, the outline count and points, then the line's layer. A
    // stored count larger than the class's outline is refused.
    void Serialize(CArchive& ar) override;

    CComponent* Clone() const override;
    BOOL IsClosedShape() override { return TRUE; }
    // Kind 2: the size handles in world coordinates; other kinds the shape's.
    void GetHandles(CPointVector& points, int nKind) override;
    BOOL HasVertices() override { return FALSE; }
    // The shape's shadow pass, then the outline moved by the shadow offsets.
    void SelectShadowObjects(CDC* pDC) override;
    // One polygon through the outline; a closed shape has no line ends.
    void DrawShape(CDC* pDC) override;
    void BuildOutline(COutline* pOutline) override;

    // ---- Operations added by the block arrow ----
    // The outline of the class's corners in device coordinates, through the
    // current drawing transform.
    virtual void BuildArrowOutline();
    // The class's corners and handles.
    virtual const SArrowLayout& GetArrowLayout() const;

    // ---- IGraphic and IVertexList ----
    void PrepareDC(CDC* pDC) override;
    // Moves size handle k by an offset in the parent's coordinates: the
    // template pair changes, the axis stays.
    int MoveVertexFree(int nIndex, int dx, int dy) override;

    // ---- Not virtual ----
    // A new outline of that many points, all (0, 0); a negative count gives
    // none.
    void SetOutlinePointCount(int nCount);
    int GetOutlinePointCount() const { return static_cast<int>(m_arrowPoints.size()); }
    const POINT* GetOutlinePoints() const { return m_arrowPoints.data(); }
    // Replaces the size template (and the copy a drag starts from).
    void SetSizeTemplate(const POINT* pPairs, int nCount);

protected:
    void CopyFrom(const CBlockArrowComponent& source);

private:
    // The axis turned level: the turn, and A and B mapped through it.
    struct SLevelAxis {
        CTransform level;
        POINT a;
        POINT b;
    };
    SLevelAxis GetLevelAxis() const;
    // Template pair k, or (0, 0) for a pair the template lacks.
    POINT GetPair(int nPair) const;
    // A corner in the line's own frame.
    POINT CornerInFrame(const SArrowCorner& corner, const SLevelAxis& axis) const;
    // How many size handles a move may name: the class's, and no more than
    // the template has pairs.
    int GetMovableHandleCount() const;

    std::vector<POINT> m_arrowPoints;
};

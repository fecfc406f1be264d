// CTrackerSet: the components of one interactive drag (in practice copies
// of the selection that the editing controller made when the drag began;
// a move draws what needs no copy straight from the diagram, shifted).
// Each mouse move transforms every item again from its saved geometry, takes
// along the components connected to moved symbols, and draws the items'
// outlines as dotted XOR feedback that a second drawing removes.
#pragma once

#include <memory>
#include <vector>

#include "framework/Object.h"
#include "model/Component.h"
#include "model/ObjectList.h"
#include "model/Outline.h"

class CDC;
class CPointerMap;
class CTrackedComponent;
class ISnapPoint;

class CTrackerSet : public CObject {
    DECLARE_SERIAL(CTrackerSet)
public:
    CTrackerSet();
    CTrackerSet(const CTrackerSet&) = delete;
    CTrackerSet& operator=(const CTrackerSet&) = delete;
    ~CTrackerSet() override;

    // A drag is never stored: nothing is written or read.
    void Serialize(CArchive& ar) override;

    // One item per component; the outline and the union rectangle start
    // again from the listed components.
    void Attach(CComponentList* pList);
    // One connected item per component: those that may follow the moved
    // symbols (connectors and their path lines).
    void Reattach(CComponentList* pList);
    // Components that a move draws at its offset straight from their own
    // geometry, with no copy: those that nothing outside the drag follows,
    // so that moving them changes nothing but their place. They are never
    // changed (a reference on each is held) and only MoveBy draws them. The
    // union rectangle and the outline take them in after Attach's items.
    void AttachShifted(CComponentList* pList);
    // The top-left corner of the union rectangle, or its centre when the
    // only tracked component is a snap point: the point the controller
    // snaps to the grid.
    POINT* GetAnchorPoint(POINT* pOut);

    // Each step starts again from the saved geometry and draws the feedback.
    void MoveBy(CDC* pDC, int dx, int dy);
    // Every item about the centre of its own frame.
    void Rotate(CDC* pDC, int nAngle, int width, int height);
    // Components that may not stretch keep their aspect ratio.
    void Scale(CDC* pDC, float sx, float sy, int nHandle);
    // Only when exactly one component is tracked; 3 otherwise.
    int MoveVertex(CDC* pDC, int nIndex, int dx, int dy);
    int MoveVertexFree(CDC* pDC, int nIndex, int dx, int dy);

    // The outlines of the feedback list in the dotted XOR pen.
    void DrawFeedback(CDC* pDC);
    // The union of the current bounds of the feedback list's components.
    RECT* GetComponentsBounds(RECT* pOut);
    // Empties the feedback list once the feedback has been erased, keeping
    // the items for the next step.
    void ClearFeedback()
    {
        m_feedback.RemoveAll();
        m_bShiftedShown = FALSE;
    }
    void RemoveAll();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetShiftedCount() const { return static_cast<int>(m_shifted.size()); }
    BOOL IsEmpty() const { return m_items.empty() && m_shifted.empty(); }
    CTrackedComponent* GetItem(int nIndex) const;
    int GetConnectedItemCount() const { return static_cast<int>(m_connected.size()); }
    CTrackedComponent* GetConnectedItem(int nIndex) const;
    CObjectList<CTrackedComponent*>& GetFeedbackList() { return m_feedback; }
    const COutline& GetOutline() const { return m_outline; }
    const RECT& GetUnionRect() const { return m_rcUnion; }
    BOOL IsSingleSnapPoint() const { return m_bSingleSnapPoint; }

    // The factors a component is scaled by when the set is scaled by (sx,
    // sy) at the handle: unchanged for a component that may stretch, the
    // same magnitude on both axes for any other.
    static void GetItemScale(CComponent* pComponent, float sx, float sy, int nHandle, float* pxOut, float* pyOut);

private:
    typedef std::vector<std::unique_ptr<CTrackedComponent>> CItemArray;

    void ReplaceItems(CItemArray& items, CComponentList* pList);
    // Applies op to every item, with the connections of moved symbols
    // followed; bKeepPrevious puts back each item's bounds after its own
    // move as its previous bounds.
    template <class FOperation>
    void Track(CDC* pDC, FOperation op, BOOL bKeepPrevious);
    template <class FMove>
    int TrackVertex(CDC* pDC, FMove move);
    void AddConnectedItems(CPointerMap& map);
    CTrackedComponent* FindFollower(ISnapPoint* pEnd) const;
    // The offset a shifted component moves by, its own constraint applied.
    POINT GetShift(CComponent* pComponent) const;
    void ReleaseShifted();

    CItemArray m_items;
    CItemArray m_connected;
    CObjectList<CTrackedComponent*> m_feedback; // not owned
    COutline m_outline;
    RECT m_rcUnion = {0, 0, 0, 0};
    BOOL m_bSingleSnapPoint = FALSE;
    std::vector<CComponent*> m_shifted; // one reference each
    // The offset of the last move, and whether the shifted components are
    // drawn at it as part of the feedback.
    POINT m_shift = {0, 0};
    BOOL m_bShiftedShown = FALSE;
};

// CTrackerSet: the components of one interactive drag (in practice copies
// of the selection that the editing controller made at the button press).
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
    void ClearFeedback() { m_feedback.RemoveAll(); }
    void RemoveAll();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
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

    CItemArray m_items;
    CItemArray m_connected;
    CObjectList<CTrackedComponent*> m_feedback; // not owned
    COutline m_outline;
    RECT m_rcUnion = {0, 0, 0, 0};
    BOOL m_bSingleSnapPoint = FALSE;
};

// CDiagramDropTarget: the drop target of a diagram window. While a drag is
// over the window it shows the dragged components as moving outlines,
// snapped to the grid and kept inside the page; a drop inserts them (a move
// within the same diagram moves the dragged components themselves). It takes
// the private format "Diagram", text, enhanced metafiles and bitmaps.
#pragma once

#include "framework/OleDropTarget.h"
#include "model/Component.h"
#include "model/TrackerSet.h"

class CArchive;
class CDiagramController;
class CDiagramModel;
class CDiagramViewport;

class CDiagramDropTarget : public COleDropTarget {
public:
    CDiagramDropTarget() = default;
    // Releases what a drag left.
    ~CDiagramDropTarget() override;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    // The framework's own scrolling is off: the controller's timer scrolls.
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    // The drag was started in this target's diagram.
    virtual BOOL IsInternalDrag();
    // For each dropped component, the component of the diagram with its id.
    virtual void FindSourceComponents(CComponentList* pOut);
    // One tick of the controller's auto-scroll timer during a drag.
    virtual void AutoScrollStep();
    // Registers for the viewport's host window.
    virtual BOOL SetViewport(CDiagramViewport* pViewport);
    // One counted list of records, read into or written from the list.
    virtual void SerializeComponents(CArchive& ar, CComponentList* pList);

    // Detaches the tracker and lets the dropped components and partners go.
    void ClearDragState();

    BOOL IsFeedbackShown() const { return m_bFeedbackShown; }
    CComponentList* GetDroppedComponents() { return &m_dropped; }
    SIZE GetOffset() const { return SIZE{m_dx, m_dy}; }

protected:
    CDiagramController* GetController();
    CDiagramModel* GetModel();
    // Reads the first format on offer into the dropped components; FALSE
    // when nothing could be read.
    BOOL ReadDragData(COleDataObject* pDataObject);
    BOOL HasAcceptedFormat(COleDataObject* pDataObject);
    void EraseFeedback();

    CDiagramViewport* m_pViewport = nullptr;
    CComponentList m_dropped;  // one reference each
    CComponentList m_partners; // one reference each
    CTrackerSet m_tracker;
    POINT m_ptAnchor = {0, 0};
    POINT m_ptLast = {0, 0};
    DWORD m_dwLastKeyState = 0;
    RECT m_rcBounds = {0, 0, 0, 0};
    BOOL m_bFeedbackShown = FALSE;
    int m_dx = 0;
    int m_dy = 0;
};

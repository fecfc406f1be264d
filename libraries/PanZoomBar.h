// CPanZoomBar: the Pan & Zoom pane of a diagram window. It shows the whole
// diagram scaled into the pane with the rectangle that the view's window
// shows; dragging the rectangle (or one of its edges) makes the view zoom
// and scroll to the area under it. The picture and the rectangle are worked
// out when the pane is resized and after each drag in it.
#pragma once

#include <memory>

#include "framework/MemoryDC.h"
#include "framework/RectTracker.h"
#include "toolbarkit/KitSizingControlBar.h"

class CDiagramViewBase;
class CPanZoomBar;
class CView;

class CPanZoomTracker : public CRectTracker {
public:
    CPanZoomTracker() = default;
    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
    void AdjustRect(int nHandle, LPRECT lpRect) override;
    void OnChangedRect(const CRect& rectOld) override;
    // Drags one edge of the rectangle.
    BOOL TrackEdge(int nHandle, CWnd* pWnd, CPoint point) { return TrackHandle(nHandle, pWnd, point, pWnd); }

    CPanZoomBar* m_pBar = nullptr;
};

class CPanZoomBar : public CKitSizingControlBar {
public:
    enum { TimerId = 2112 };

    CPanZoomBar();
    ~CPanZoomBar() override;

    BOOL Create(CView* pView, LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                DWORD dwStyle);

    // The diagram drawn into the pane's bitmap, grey around it.
    void RenderThumbnail();
    // The view's window mapped into the pane, corners in order.
    CRect ComputeVisibleRect();
    // Pane point <-> view device point.
    CPoint ToPane(CPoint ptView) const;
    CPoint ToView(CPoint ptPane) const;

    const CRect& GetThumbRect() const { return m_rcThumb; }
    const CRect& GetDisplayedRect() const { return m_rcDisplayed; }
    CPanZoomTracker& GetTracker() { return m_tracker; }
    HDC GetMemoryDC() const { return m_thumbnail ? m_thumbnail->GetDC() : nullptr; }
    // Recomputes scale, thumbnail place and visible rectangle for the size.
    void Resize(int cx, int cy);
    // Resize at the pane's present size, and a repaint.
    void Refit();

    // At each idle turn: after a command was done, undone or redone in the
    // diagram, the thumbnail is drawn again, so that the pane shows the
    // drawing as it is.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    friend class CPanZoomTracker;
    void ReleaseMemory();
    // The diagram in the view's device units; FALSE without a view.
    BOOL GetDiagramDeviceRect(CRect* pOut, CRect* pLogical);
    int EdgeAt(CPoint point) const;

    CDiagramViewBase* m_pView = nullptr;
    // The diagram's command history as last seen: newest undoable command
    // and the sizes of both lists.
    const void* m_pLastCommand = nullptr;
    int m_nLastUndo = -1;
    int m_nLastRedo = -1;
    // The thumbnail of the diagram, drawn when the pane is fitted.
    std::unique_ptr<MemoryBitmap> m_thumbnail;
    CRect m_rcPane;
    CRect m_rcThumb;
    CPanZoomTracker m_tracker;
    BOOL m_bTracking = FALSE;
    CRect m_rcDisplayed;
    // Scale and the diagram's device rectangle as of the last resize.
    double m_k = 0.0;
    CRect m_rcDevice;
};

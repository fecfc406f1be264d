// The mouse while a gesture runs: the capture, and auto-scrolling, in which
// a timer scrolls the view step by step while a drag nears the view's edge
// and the running drag's feedback and offset follow.
#include "editing/DiagramController.h"

#include "editing/DiagramDropTarget.h"
#include "editing/DiagramViewport.h"

void CDiagramController::BeginCapture()
{
    SetCaptureOwner(this);
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd() && ::GetCapture() != m_pHostWnd->m_hWnd)
        ::SetCapture(m_pHostWnd->m_hWnd);
}

void CDiagramController::EndCapture()
{
    // Ownership goes before the mouse does: the release sends
    // WM_CAPTURECHANGED at once, and while the controller still owned the
    // capture that would be taken for a capture lost in mid-gesture.
    if (GetCaptureOwner() == this)
        ResetCaptureOwner();
    // When another window has taken the mouse already, its capture is not
    // ours to release.
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd() && ::GetCapture() == m_pHostWnd->m_hWnd)
        ::ReleaseCapture();
}

BOOL CDiagramController::StartAutoScroll()
{
    return m_autoScroll.Start(m_pHostWnd ? m_pHostWnd->GetSafeHwnd() : nullptr);
}

void CDiagramController::StopAutoScroll() { m_autoScroll.Stop(m_pHostWnd ? m_pHostWnd->GetSafeHwnd() : nullptr); }

BOOL CDiagramController::IsNearEdge(POINT point)
{
    if (!m_pViewport)
        return FALSE;
    RECT area;
    m_pViewport->GetRect(&area);
    return m_autoScroll.IsNearEdge(area, point);
}

void CDiagramController::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_autoScroll.m_nTimerId) {
        SetMsgHandled(FALSE);
        return;
    }
    // One tick at a time: a tick repaints the view, and a repaint that pumps
    // messages must not start the next tick inside this one. The mark goes
    // however the tick ends.
    if (m_autoScroll.m_bInTick)
        return;
    struct CTickMark {
        BOOL& bMark;
        explicit CTickMark(BOOL& b) : bMark(b) { bMark = TRUE; }
        ~CTickMark() { bMark = FALSE; }
    } mark(m_autoScroll.m_bInTick);
    // While components are dragged over the view through OLE, the drop
    // target shows the feedback and scrolls for it: for the selection dragged
    // out of this view, and as much for a drag that came from another window
    // while this controller rests in its own state.
    CDiagramDropTarget* pDropTarget = m_clipboard.GetDropTarget();
    const BOOL bDropping =
        pDropTarget && (m_state == ControllerState::Moving || pDropTarget->GetDroppedComponents()->GetSize() > 0);
    if (bDropping)
        pDropTarget->AutoScrollStep();
    else
        AutoScrollStep();
}

void CDiagramController::GetAutoScrollDelta(POINT point, SIZE* pDelta, BOOL* pMoved)
{
    pDelta->cx = pDelta->cy = 0;
    *pMoved = FALSE;
    if (!m_pViewport)
        return;
    RECT area;
    m_pViewport->GetRect(&area);
    *pDelta = m_autoScroll.GetDelta(area, point);
    pDelta->cy *= m_pViewport->GetYDirection();
    if (pDelta->cx == 0 && pDelta->cy == 0)
        return;
    const RECT before = m_pViewport->GetVisibleRect();
    const RECT after = m_pViewport->ScrollTo(pDelta->cx, pDelta->cy);
    *pMoved = !::EqualRect(&before, &after);
}

void CDiagramController::AutoScrollStep()
{
    if (!m_pViewport)
        return;
    const RECT before = m_pViewport->GetVisibleRect();
    SIZE delta;
    BOOL bMoved = FALSE;
    GetAutoScrollDelta(m_gesture.m_ptLastMouse, &delta, &bMoved);
    if (!bMoved)
        return;
    // The view has moved but the screen still shows the old pixels: the
    // feedback is erased where it was drawn, in device pixels, before the
    // repaint.
    HideFeedback();
    // The point under the mouse moved on the diagram by exactly as much as
    // the view did (after clamping, at any zoom); the drag's offset follows
    // it so that the feedback stays under the mouse.
    const RECT after = m_pViewport->GetVisibleRect();
    m_gesture.m_nMoveDx += after.left - before.left;
    m_gesture.m_nMoveDy += after.top - before.top;
    m_gesture.m_ptPressDevice = m_gesture.m_ptPressLogical;
    LogicalToDevice(&m_gesture.m_ptPressDevice, 1);
    m_pViewport->InvalidateAll(FALSE, TRUE);
    ShowFeedback();
}

/*
 * Connects a viewport to its host window: messages and commands come in, repaint requests and
 * converted coordinates go out. Attach has to come first, since it stores the window that
 * Initialize hands to the controller. A message is offered to the controller that owns the
 * capture, then to the listeners as an event, then to the viewport's own controller; a command
 * skips the capture step.
 */
#include "editing/HostViewportLayer.h"

#include "editing/ViewportController.h"
#include "editing/ViewportDC.h"
#include "editing/WindowEventFactory.h"
#include "framework/Wnd.h"
#include "model/RefPtr.h"

BOOL CHostViewportLayer::Attach(CWnd* pHost, CViewportGraphic* pOwner)
{
    m_pHostWnd = pHost;
    SetOwner(pOwner);
    return Initialize();
}

BOOL CHostViewportLayer::Initialize()
{
    BOOL bOk = CreateController();
    // A controller that exists is attached even when CreateController reported a failure; the
    // answer is TRUE only if both steps succeeded.
    if (CViewportController* pController = GetController())
        bOk = pController->AttachTo(m_pHostWnd, GetDiagramViewport()) && bOk;
    return bOk;
}

BOOL CHostViewportLayer::PtInVisibleArea(const POINT* pDevice)
{
    RECT visible = GetVisibleRect();
    LPtoDP(&visible);
    CRect rc(visible);
    // The conversion can swap top and bottom when the logical y axis points up, and PtInRect finds
    // nothing in a rectangle that is not normalized.
    rc.NormalizeRect();
    return ::PtInRect(&rc, *pDevice);
}

BOOL CHostViewportLayer::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A capture owner that answers FALSE does not end the routing; the message goes on to the
    // listeners.
    if (CViewportController* pOwner = CViewportController::GetCaptureOwner()) {
        if (pOwner->OnWndMsg(message, wParam, lParam, pResult))
            return TRUE;
    }
    CViewportController* pController = GetController();
    if (!pController)
        return FALSE;
    if (CWindowEventFactory* pFactory = GetEventFactory()) {
        if (const auto pEvent = CRefPtr<IWindowEvent>::Adopt(pFactory->CreateEvent(message, wParam, lParam))) {
            const bool bConsumed = Dispatch(pEvent.Get());
            // The event's result is not handed back: a consumed message
            // answers 0 to the system.
            if (bConsumed)
                return TRUE;
        }
    }
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) {
        // Read unsigned, as the event reads it: a negative x under capture
        // lies far right of the drawing area.
        const POINT pt = {LOWORD(lParam), HIWORD(lParam)};
        // An x of -5 has become 65531 by now and fails this test. Messages outside the mouse range
        // skip it.
        RECT area;
        GetRect(&area);
        if (!::PtInRect(&area, pt))
            return FALSE;
    }
    return pController->OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CHostViewportLayer::RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CViewportController* pController = GetController();
    if (!pController)
        return FALSE;
    if (CWindowEventFactory* pFactory = GetEventFactory()) {
        // A call with pHandlerInfo only asks whether a handler exists, so it becomes a query
        // event. An update call becomes no event and goes straight to the controller.
        CRefPtr<IWindowEvent> pEvent;
        if (pHandlerInfo)
            pEvent = CRefPtr<IWindowEvent>::Adopt(pFactory->CreateCommandQueryEvent(nID));
        else if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI))
            pEvent = CRefPtr<IWindowEvent>::Adopt(pFactory->CreateCommandEvent(nID, nCode));
        if (pEvent) {
            const bool bConsumed = Dispatch(pEvent.Get());
            if (bConsumed)
                return TRUE;
        }
    }
    return pController->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CHostViewportLayer::GetUpdateRect(RECT* pOut, BOOL bErase)
{
    if (!m_pHostWnd || !m_pHostWnd->m_hWnd) {
        ::SetRectEmpty(pOut);
        return FALSE;
    }
    return ::GetUpdateRect(m_pHostWnd->m_hWnd, pOut, bErase);
}

void CHostViewportLayer::RemoveOverlays() {}

// Without a factory no events are made, and messages and commands pass the listeners by.
CWindowEventFactory* CHostViewportLayer::GetEventFactory() { return nullptr; }

CDiagramViewport* CHostViewportLayer::GetDiagramViewport() { return nullptr; }

void CHostViewportLayer::InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow)
{
    // GDI leaves out the right and bottom edges, so the rectangle grows before the conversion: 10
    // to 20 becomes 10 to 21 in logical units.
    RECT rc = {pLogical->left, pLogical->top, pLogical->right + 1, pLogical->bottom + 1};
    LPtoDP(&rc);
    HWND hWnd = m_pHostWnd ? m_pHostWnd->m_hWnd : nullptr;
    if (!hWnd)
        return;
    ::InvalidateRect(hWnd, &rc, bErase);
    if (bUpdateNow)
        ::UpdateWindow(hWnd);
}

void CHostViewportLayer::LPtoDP(SIZE* pSize)
{
    CViewportDC dc(this, 1);
    dc.LPtoDP(pSize);
}

void CHostViewportLayer::LPtoDP(RECT* pRect)
{
    CViewportDC dc(this, 1);
    dc.LPtoDP(pRect);
}

void CHostViewportLayer::LPtoDP(POINT* pPoints, int nCount)
{
    CViewportDC dc(this, 1);
    dc.LPtoDP(pPoints, nCount);
}

void CHostViewportLayer::DPtoLP(SIZE* pSize)
{
    CViewportDC dc(this, 1);
    dc.DPtoLP(pSize);
}

void CHostViewportLayer::DPtoLP(RECT* pRect)
{
    CViewportDC dc(this, 1);
    dc.DPtoLP(pRect);
}

void CHostViewportLayer::DPtoLP(POINT* pPoints, int nCount)
{
    CViewportDC dc(this, 1);
    dc.DPtoLP(pPoints, nCount);
}

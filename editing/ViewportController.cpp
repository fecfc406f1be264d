/*
 * Hooks the host window of a viewport and lets only input, command, timer and control-colour
 * messages through to the hook's own dispatch. The controller that holds the mouse capture is kept
 * in one variable shared by all controllers, so at most one owns it at a time.
 */
#include "editing/ViewportController.h"

namespace {

CViewportController* g_pCaptureOwner = nullptr;

// The 16-bit era's single control-colour message, which the system headers
// no longer name.
constexpr UINT WM_CTLCOLOR_ANY = 0x0019;

} // namespace

CViewportController::CViewportController() = default;

CViewportController::~CViewportController()
{
    // Without this the shared pointer would outlive the controller and the next SetCaptureOwner
    // would compare against a dead object.
    if (g_pCaptureOwner == this)
        g_pCaptureOwner = nullptr;
    m_source.GetListeners().RemoveAll();
}

BOOL CViewportController::AttachTo(CWnd* pHost, CDiagramViewport* pViewport) { return Attach(pHost, pViewport); }

BOOL CViewportController::Attach(CWnd* pHost, CDiagramViewport* pViewport)
{
    // Host and viewport are stored before the window is hooked, so a message arriving right after
    // the hook finds both in place.
    m_pHostWnd = pHost;
    SetViewport(pViewport);
    m_hWnd = nullptr;
    return HookWindow(pHost);
}

void CViewportController::SetViewport(CDiagramViewport* pViewport) { m_source.SetViewport(pViewport); }

BOOL CViewportController::UsesVertexHandles(CComponent*) { return FALSE; }

BOOL CViewportController::IsFilteredMessage(UINT message)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL)
        return TRUE;
    // The control-colour requests come as one message per control type.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return TRUE;
    switch (message) {
    case WM_CTLCOLOR_ANY:
    case WM_SETCURSOR:
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_TIMER:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CViewportController::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // FALSE marks the message as not handled here, before the base class sees it.
    if (!IsFilteredMessage(message))
        return FALSE;
    return CHookWnd::OnWndMsg(message, wParam, lParam, pResult);
}

CViewportController* CViewportController::GetCaptureOwner() { return g_pCaptureOwner; }

void CViewportController::SetCaptureOwner(CViewportController* pOwner)
{
    if (pOwner == g_pCaptureOwner)
        return;
    // The old capture is released before the new one is set. A null owner only releases, and an
    // owner without a host window is recorded without capturing the mouse.
    if (g_pCaptureOwner)
        ::ReleaseCapture();
    if (pOwner && pOwner->m_pHostWnd)
        ::SetCapture(pOwner->m_pHostWnd->m_hWnd);
    g_pCaptureOwner = pOwner;
}

// Forgets the owner without calling ReleaseCapture; SetCaptureOwner with null does both.
void CViewportController::ResetCaptureOwner() { g_pCaptureOwner = nullptr; }

/*
 * Decides when a press of the mouse becomes a drag and when that drag ends. OnBeginDrag runs
 * first, in a message loop of its own, and leaves its answer in m_bDragStarted. QueryContinueDrag
 * later reads that flag to tell a drop from a cancel. The nested COM object passes the system's
 * calls on to the virtual methods through its back pointer, which the constructor sets.
 */
#include "framework/OleDropSource.h"

#include "framework/ComGuard.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

COleDropSource::COleDropSource() { m_xDropSource.m_pThis = this; }

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    // The other button pressed during the drag cancels it, as Escape does.
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0)
        return DRAGDROP_S_CANCEL;
    // With the defaults, a key state without MK_LBUTTON means the button was let go. That drops
    // only if OnBeginDrag saw the drag start.
    if ((dwKeyState & m_dwButtonDrop) == 0)
        return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd)
{
    m_bDragStarted = FALSE;
    HWND hWnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    if (hWnd == nullptr)
        hWnd = ::GetCapture();
    if (hWnd == nullptr)
        hWnd = ::GetActiveWindow();
    if (hWnd == nullptr)
        return FALSE;
    ::SetCapture(hWnd);
    BOOL bResult = FALSE;
    for (;;) {
        MSG msg;
        // GetMessageA returned 0 for WM_QUIT, which this loop has now consumed. It is posted again
        // so that the outer message loop ends too.
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Another window has taken the capture, so the wait ends without a drag.
        if (::GetCapture() != hWnd)
            break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE) {
            POINT pt;
            ::GetCursorPos(&pt);
            // Both the point and the rectangle are in screen coordinates. An empty rectangle holds
            // no point, so the first mouse move then starts the drag.
            if (!m_rectStartDrag.PtInRect(pt)) {
                bResult = TRUE;
                break;
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_bDragStarted = bResult;
    return bResult;
}

STDMETHODIMP COleDropSource::XDropSource::QueryInterface(REFIID riid, void** ppv)
{
    return AfxQueryInterface<IDropSource>(this, IID_IDropSource, &riid, ppv);
}

STDMETHODIMP COleDropSource::XDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState)
{
    // An exception in an override ends the drag as a cancel.
    return AfxComGuard([&] { return m_pThis->QueryContinueDrag(fEscapePressed, grfKeyState); },
                       SCODE(DRAGDROP_S_CANCEL));
}

STDMETHODIMP COleDropSource::XDropSource::GiveFeedback(DWORD dwEffect)
{
    return AfxComGuard([&] { return m_pThis->GiveFeedback(dwEffect); }, SCODE(DRAGDROP_S_USEDEFAULTCURSORS));
}

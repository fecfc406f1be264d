/*
 * Connects a window to the system's drag loop. Register hands the nested COM object to OLE, whose
 * calls then arrive as DragEnter, DragOver, and DragLeave or Drop. Each turns the screen point
 * into client coordinates, runs the virtual handlers under a guard and cuts their answer down to
 * what the source allows. The data object is held between enter and leave or drop, and its absence
 * makes DragOver and DragLeave do nothing. Scrolling near an edge takes precedence over
 * OnDragOver.
 */
#include "framework/OleDropTarget.h"

#include "framework/ComGuard.h"
#include "framework/OleDataObject.h"
#include "framework/Rect.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

int COleDropTarget::nScrollInset = DD_DEFSCROLLINSET;
UINT COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
UINT COleDropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

namespace {
// Runs a handler for the drag loop: an exception refuses the drop.
template <class F>
HRESULT Guarded(DWORD* pdwEffect, F work)
{
    const HRESULT hr = AfxComGuard(
        [&] {
            work();
            return S_OK;
        },
        E_UNEXPECTED);
    // The handler may have written an effect before it failed, so it is set back to none.
    // DragLeave has no effect to report and passes null.
    if (FAILED(hr) && pdwEffect != nullptr)
        *pdwEffect = DROPEFFECT_NONE;
    return hr;
}

CPoint ClientPoint(CWnd* pWnd, POINTL pt)
{
    // The system gives screen coordinates. Without a window handle they are returned unconverted.
    POINT point = {pt.x, pt.y};
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr)
        ::ScreenToClient(pWnd->m_hWnd, &point);
    return CPoint(point);
}
} // namespace

DROPEFFECT AfxFilterDropEffect(DROPEFFECT dropEffect, DROPEFFECT dwEffects)
{
    // The scroll bit is set aside so that the tests below see only the real effects, and is added
    // back to whichever answer is chosen.
    const DROPEFFECT scroll = dropEffect & DROPEFFECT_SCROLL;
    dropEffect &= ~DROPEFFECT_SCROLL;
    if ((dropEffect & DROPEFFECT_LINK) != 0 && (dwEffects & DROPEFFECT_LINK) != 0)
        return DROPEFFECT_LINK | scroll;
    if ((dropEffect & DROPEFFECT_MOVE) != 0 && (dwEffects & DROPEFFECT_MOVE) != 0)
        return DROPEFFECT_MOVE | scroll;
    // Link goes before move and move before copy. A target asking for move from a source that
    // allows copy and link fails the move test above and gets copy here. The reverse does not
    // hold: copy asked where only move is allowed gives none.
    if ((dropEffect & (DROPEFFECT_MOVE | DROPEFFECT_COPY)) != 0 && (dwEffects & DROPEFFECT_COPY) != 0)
        return DROPEFFECT_COPY | scroll;
    return DROPEFFECT_NONE | scroll;
}

COleDropTarget::COleDropTarget() { m_xDropTarget.m_pThis = this; }

COleDropTarget::~COleDropTarget()
{
    // A subclass's override of Revoke is not reached from this destructor, so a subclass with
    // cleanup of its own there must run it itself.
    ReleaseData();
    if (m_pWnd != nullptr && m_pWnd->m_hWnd != nullptr)
        ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One target serves one window at a time: Revoke must come before a second Register, even for
    // the same window.
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || m_pWnd != nullptr)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, &m_xDropTarget)))
        return FALSE;
    m_pWnd = pWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    ReleaseData();
    // A window whose handle is already gone is only forgotten here.
    if (m_pWnd != nullptr && m_pWnd->m_hWnd != nullptr)
        ::RevokeDragDrop(m_pWnd->m_hWnd);
    m_pWnd = nullptr;
}

void COleDropTarget::ReleaseData()
{
    if (m_lpDataObject != nullptr) {
        m_lpDataObject->Release();
        m_lpDataObject = nullptr;
    }
    // Clearing the tick makes the next drag wait the full scroll delay again.
    m_dwEnterInsetTick = 0;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // This value is a marker and not a set of effects; Drop compares with it before using the
    // result.
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return DROPEFFECT_NONE;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(pWnd->m_hWnd, GWL_STYLE));
    const BOOL bHorz = (dwStyle & WS_HSCROLL) != 0;
    const BOOL bVert = (dwStyle & WS_VSCROLL) != 0;
    CRect rectClient;
    ::GetClientRect(pWnd->m_hWnd, &rectClient);
    CRect rectInside = rectClient;
    // Only directions with a scroll bar get an inset. For a client area 200 by 100 with just a
    // vertical bar and an inset of 10, the inside runs over x 0 to 200 and y 10 to 90, so a point
    // at y 5 scrolls up. Without scroll bars the inside equals the client area and nothing
    // scrolls.
    rectInside.InflateRect(bHorz ? -nScrollInset : 0, bVert ? -nScrollInset : 0);
    if (!rectClient.PtInRect(point) || rectInside.PtInRect(point)) {
        // Leaving the inset restarts the delay, so a pointer that merely crosses the edge does not
        // scroll.
        m_dwEnterInsetTick = 0;
        return DROPEFFECT_NONE;
    }
    // The direction to scroll: toward the edge the point is near.
    int nHorz = 0;
    int nVert = 0;
    if (bHorz)
        nHorz = point.x < rectInside.left ? -1 : point.x >= rectInside.right ? 1 : 0;
    if (bVert)
        nVert = point.y < rectInside.top ? -1 : point.y >= rectInside.bottom ? 1 : 0;
    const DWORD dwNow = ::GetTickCount();
    if (m_dwEnterInsetTick == 0) {
        m_dwEnterInsetTick = dwNow == 0 ? 1 : dwNow;
        // Zero means no step yet in this stay, which lets the first step follow the delay without
        // also waiting for the interval.
        m_dwLastScrollTick = 0;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (dwNow - m_dwEnterInsetTick >= nScrollDelay &&
        (m_dwLastScrollTick == 0 || dwNow - m_dwLastScrollTick >= nScrollInterval)) {
        m_dwLastScrollTick = dwNow == 0 ? 1 : dwNow;
        // In a corner both messages are sent. SB_LINEUP and SB_LINEDOWN have the same values as
        // SB_LINELEFT and SB_LINERIGHT, so they serve the horizontal bar too.
        if (nHorz != 0)
            pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(nHorz < 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
        if (nVert != 0)
            pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(nVert < 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
    }
    // While scrolling, the effect is what the key state would give.
    const DROPEFFECT effect = (dwKeyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    // The scroll bit is answered during the delay as well, before anything has moved.
    return DROPEFFECT_SCROLL | effect;
}

STDMETHODIMP COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    return AfxQueryInterface<IDropTarget>(this, IID_IDropTarget, &riid, ppv);
}

STDMETHODIMP COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                    DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    // The effect is both input and output: the source's allowed effects must be read before the
    // answer overwrites them.
    const DWORD dwAllowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    // Data still held from an earlier drag is let go before the new object takes its place.
    pThis->ReleaseData();
    if (pDataObj == nullptr || pThis->m_pWnd == nullptr)
        return S_OK;
    pThis->m_lpDataObject = pDataObj;
    // This reference keeps the data alive for the DragOver calls, which are not given the object;
    // ReleaseData gives it back.
    pDataObj->AddRef();
    return Guarded(pdwEffect, [&] {
        COleDataObject dataObject;
        dataObject.Attach(pDataObj, FALSE);
        const CPoint point = ClientPoint(pThis->m_pWnd, pt);
        *pdwEffect = AfxFilterDropEffect(pThis->OnDragEnter(pThis->m_pWnd, &dataObject, grfKeyState, point), dwAllowed);
    });
}

STDMETHODIMP COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    const DWORD dwAllowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (pThis->m_lpDataObject == nullptr || pThis->m_pWnd == nullptr)
        return S_OK;
    return Guarded(pdwEffect, [&] {
        COleDataObject dataObject;
        dataObject.Attach(pThis->m_lpDataObject, FALSE);
        const CPoint point = ClientPoint(pThis->m_pWnd, pt);
        DROPEFFECT effect = pThis->OnDragScroll(pThis->m_pWnd, grfKeyState, point);
        // While the window scrolls, OnDragOver is not asked, and the effect comes from the key
        // state alone.
        if ((effect & DROPEFFECT_SCROLL) == 0)
            effect = pThis->OnDragOver(pThis->m_pWnd, &dataObject, grfKeyState, point);
        *pdwEffect = AfxFilterDropEffect(effect, dwAllowed);
    });
}

STDMETHODIMP COleDropTarget::XDropTarget::DragLeave()
{
    COleDropTarget* pThis = m_pThis;
    if (pThis->m_lpDataObject == nullptr)
        return S_OK;
    const HRESULT hr = Guarded(nullptr, [&] { pThis->OnDragLeave(pThis->m_pWnd); });
    // The data is released even when OnDragLeave failed; the failure is still returned.
    pThis->ReleaseData();
    return hr;
}

STDMETHODIMP COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    COleDropTarget* pThis = m_pThis;
    const DWORD dwAllowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr || pThis->m_pWnd == nullptr) {
        pThis->ReleaseData();
        return S_OK;
    }
    const HRESULT hr = Guarded(pdwEffect, [&] {
        COleDataObject dataObject;
        dataObject.Attach(pDataObj, FALSE);
        CWnd* pWnd = pThis->m_pWnd;
        const CPoint point = ClientPoint(pWnd, pt);
        // The effect the key state gives at the drop, as a last drag-over
        // would answer it.
        const DROPEFFECT dropEffect =
            AfxFilterDropEffect(pThis->OnDragOver(pWnd, &dataObject, grfKeyState, point), dwAllowed) &
            ~DROPEFFECT_SCROLL;
        // OnDropEx has the first say, and an answer other than the marker is reported unfiltered.
        // Otherwise OnDrop runs, but only for an effect other than none, and a FALSE from it
        // reports that nothing was dropped.
        DROPEFFECT result = pThis->OnDropEx(pWnd, &dataObject, dropEffect, dwAllowed, point);
        if (result == static_cast<DROPEFFECT>(-1)) {
            if (dropEffect != DROPEFFECT_NONE)
                result = pThis->OnDrop(pWnd, &dataObject, dropEffect, point) ? dropEffect : DROPEFFECT_NONE;
            else {
                // Nothing could be dropped here: the drag just leaves.
                pThis->OnDragLeave(pWnd);
                result = DROPEFFECT_NONE;
            }
        }
        *pdwEffect = result;
    });
    // A drop is not followed by DragLeave, so the held data is released here, after a failed
    // handler too.
    pThis->ReleaseData();
    return hr;
}

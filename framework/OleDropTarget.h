// COleDropTarget: a window's side of drag and drop. Registered for a window,
// it hears a drag enter, move over, leave or drop there, with the dragged
// data as a COleDataObject and points in the window's client coordinates.
// Near the window's edges (the scroll inset) the default OnDragScroll
// scrolls a scroll view after a short delay. No exception from a handler
// reaches the system's drag loop: the drop is then refused.
#pragma once

#include "framework/DropEffect.h"

#include "framework/CmdTarget.h"
#include "framework/Point.h"

class COleDataObject;
class CWnd;

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    // Revokes the registration.
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Makes this the drop target of pWnd; FALSE when the system refused
    // (OLE not initialised on the thread, or the window has one).
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // The handlers; points are client coordinates of pWnd.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    // TRUE when the data was taken.
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Answers the effect of the drop, or (DROPEFFECT)-1 to leave it to
    // OnDrop (the default).
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    // DROPEFFECT_SCROLL (with the effect) while the point lies in the
    // scroll inset and the window scrolls; DROPEFFECT_NONE otherwise.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    // The COM face the system calls (no reference is added).
    LPDROPTARGET GetDropTarget() { return &m_xDropTarget; }

    // The scroll inset in pixels, the delay before scrolling begins and the
    // interval between steps, in milliseconds.
    static int nScrollInset;
    static UINT nScrollDelay;
    static UINT nScrollInterval;

protected:
    CWnd* m_pWnd = nullptr;
    // The data of the drag that is over the window, held from enter to
    // leave or drop.
    LPDATAOBJECT m_lpDataObject = nullptr;
    // When the mouse came into the scroll inset (0 outside it), and when
    // the window last scrolled.
    DWORD m_dwEnterInsetTick = 0;
    DWORD m_dwLastScrollTick = 0;

private:
    struct XDropTarget : public IDropTarget {
        COleDropTarget* m_pThis = nullptr;
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
        STDMETHOD_(ULONG, AddRef)() override { return 2; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
        STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        STDMETHOD(DragLeave)() override;
        STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    } m_xDropTarget;
    void ReleaseData();
};

// The effect a target asked for, within what the source allows: a move the
// source does not allow becomes a copy when it allows that. The scroll bit
// is kept.
DROPEFFECT AfxFilterDropEffect(DROPEFFECT dropEffect, DROPEFFECT dwEffects);

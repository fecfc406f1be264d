// COleDropSource: the source side of a drag: when the drag begins, whether
// it goes on, and the cursor while it runs. COleDataSource::DoDragDrop uses
// one of its own when none is given.
#pragma once

#include "framework/DropEffect.h"

#include "framework/CmdTarget.h"
#include "framework/Rect.h"

class CWnd;

class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();
    ~COleDropSource() override = default;
    COleDropSource(const COleDropSource&) = delete;
    COleDropSource& operator=(const COleDropSource&) = delete;

    // Escape cancels, releasing the button that started the drag drops;
    // otherwise the drag goes on (S_OK, DRAGDROP_S_DROP or
    // DRAGDROP_S_CANCEL).
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // The cursor for the effect the target answers; the default lets the
    // system show its own.
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    // Waits, with the mouse captured by pWnd (or a window of its own), until
    // the mouse leaves m_rectStartDrag with the button down (TRUE) or the
    // button is released or Escape pressed first (FALSE).
    virtual BOOL OnBeginDrag(CWnd* pWnd);

    // The COM face (no reference is added).
    LPDROPSOURCE GetDropSource() { return &m_xDropSource; }

    CRect m_rectStartDrag;
    BOOL m_bDragStarted = FALSE;
    // The button that started the drag (MK_LBUTTON or MK_RBUTTON).
    DWORD m_dwButtonDrop = MK_LBUTTON;
    DWORD m_dwButtonCancel = MK_RBUTTON;

private:
    // The drag loop calls in here; no exception gets out to it.
    struct XDropSource : public IDropSource {
        COleDropSource* m_pThis = nullptr;
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
        STDMETHOD_(ULONG, AddRef)() override { return 2; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
        STDMETHOD(QueryContinueDrag)(BOOL fEscapePressed, DWORD grfKeyState) override;
        STDMETHOD(GiveFeedback)(DWORD dwEffect) override;
    } m_xDropSource;
};

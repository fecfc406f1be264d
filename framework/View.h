// CView: the window that shows a document, inside its document's frame.
// So far the link between the two and the update calls; drawing and commands
// come with the document windows.
#pragma once

#include "framework/Wnd.h"

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's view list.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The frame tells its views when the active view changes (both the view
    // losing and the one gaining activation hear it) and when the frame
    // itself is activated or deactivated (nState as WM_ACTIVATE's).
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
    {
        if (bActivate && pActivateView == this && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd))
            ::SetFocus(m_hWnd);
        (void)pDeactiveView;
    }
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrame)
    {
        (void)nState;
        (void)pFrame;
    }
    // The document changed (pSender made the change; lHint and pHint say
    // what, as the sender chose); the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Once, when the view first shows its document.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

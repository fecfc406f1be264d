// CKitSizingControlBar: a pane that docks on a side of its frame or floats,
// with a caption that shows its title and a close button, and an edge the
// user drags to make it wider or taller. Its sizes (docked across the side,
// and floating) are kept and saved with the workspace. A derived pane puts
// its own windows into GetInsideRect.
#pragma once

#include "framework/String.h"
#include "toolbarkit/KitControlBar.h"

class CKitSizingControlBar : public CKitControlBar {
    DECLARE_DYNAMIC(CKitSizingControlBar)
public:
    CKitSizingControlBar() = default;
    ~CKitSizingControlBar() override = default;

    // sizeDefault is the pane's width on the left and right sides, its
    // height on the top and bottom sides, and its floating size. With
    // bHasGripper the docked pane shows its caption.
    BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    // The kit's style bits of the pane (kept and saved; the kit's own look
    // does not depend on them).
    void SetSCBStyle(DWORD dwStyle) { m_dwSCBStyle = dwStyle; }
    DWORD GetSCBStyle() const { return m_dwSCBStyle; }

    CSize GetDockedSize() const { return m_sizeDocked; }
    CSize GetFloatingSize() const { return m_sizeFloat; }
    // Sets the size across the side (cx on the left and right, cy on the top
    // and bottom) and the floating size; the frame is laid out again.
    void SetSizes(CSize sizeDocked, CSize sizeFloat);

    CSize CalcLayout(int nLength, BOOL bHorz) override;
    CSize CalcFullSize(BOOL bHorz) override;
    int GetMinLength(BOOL bHorz) override;
    BOOL IsStretching() const override { return !IsFloating(); }
    void GetInsideRect(CRect& rect) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The caption's rectangle and its close button's, in client
    // coordinates (empty without caption or while floating).
    CRect GetCaptionRect() const;
    CRect GetCloseButtonRect() const;
    // The edge the user drags, in client coordinates (empty while floating).
    CRect GetSizingEdgeRect() const;

protected:
    BOOL m_bHasGripper = TRUE;
    DWORD m_dwSCBStyle = 0;
    CSize m_sizeDocked = CSize(200, 200);
    CSize m_sizeFloat = CSize(200, 200);
    BOOL m_bSizing = FALSE;
    CPoint m_ptSizeStart;
    CSize m_sizeAtStart;

    friend class CKitDockSite;
    friend class CKitMiniFrameWnd;

public:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCancelMode();

    DECLARE_MESSAGE_MAP()
};

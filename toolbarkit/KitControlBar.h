// CKitControlBar: the base of the kit's bars that dock on the sides of a
// frame or float in a small frame of their own (toolbars, the menu bar and
// the sizing panes). The frame's dock site places it; the bar tells how big
// it wants to be for a length and orientation, and draws its gripper.
#pragma once

#include "framework/ControlBar.h"
#include "framework/FrameworkIds.h"
#include "framework/Rect.h"

class CFrameWnd;
class CKitDockSite;
class CDC;

class CKitControlBar : public CControlBar {
    DECLARE_DYNAMIC(CKitControlBar)
public:
    CKitControlBar() = default;
    ~CKitControlBar() override;

    // The sides (CBRS_ALIGN_*) on which the bar may dock; 0 lets it only
    // float. The frame must allow the side too (its EnableDocking).
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetEnabledAlignment() const { return m_dwDockStyle; }

    BOOL IsFloating() const;
    // Lies along the top or bottom edge (or floats in a row).
    BOOL IsHorizontal() const;
    // The dock site of the frame that placed the bar, or null.
    CKitDockSite* GetDockSite() const { return m_pDockSite; }
    // The frame whose commands the bar's items send and update: the owner
    // when one is set, else the frame that docks the bar.
    CFrameWnd* GetDockingFrame() const;
    // A bar placed in another frame than the one whose commands it shows
    // (an in-place frame's toolbar in the container's frame).
    void SetOwner(CFrameWnd* pOwner) { m_pOwnerFrame = pOwner; }

    // The size the bar takes when given nLength along its row (horizontal:
    // width) in the orientation bHorz; the length it gets may be less than
    // it asked for.
    virtual CSize CalcLayout(int nLength, BOOL bHorz);
    // The bar's own length and thickness with nothing cut.
    virtual CSize CalcFullSize(BOOL bHorz);
    // The least length at which the bar still makes sense.
    virtual int GetMinLength(BOOL bHorz);
    // A stretching bar takes all the room of its row (the sizing panes).
    virtual BOOL IsStretching() const { return FALSE; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The room of the gripper at the start of the bar (0 without
    // CBRS_GRIPPER or while floating).
    int GetGripperSize() const;
    // The part of the client area left for the bar's contents.
    virtual void GetInsideRect(CRect& rect) const;

    // Docks the bar on the side of its frame near the screen point (within
    // the side's dock bar or a strip along the frame's edge), in the row
    // under the point; FALSE, and nothing changes, when no side that both
    // the bar and the frame allow is near.
    BOOL DockAtPoint(CPoint ptScreen);

protected:
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pOwnerFrame = nullptr;
    CKitDockSite* m_pDockSite = nullptr;
    // Where the bar sat when it floated last (screen point of its small
    // frame), for the next float and for the saved state.
    CPoint m_ptFloat = CPoint(-1, -1);
    // Gripper drag: the bar follows the mouse to another side or floats.
    BOOL m_bDragging = FALSE;
    CPoint m_ptDragStart;
    // The outline that follows the mouse while dragging (screen; empty when
    // none is drawn).
    CRect m_rectDrag = CRect(0, 0, 0, 0);
    // Draws or takes away (XOR) the drag outline.
    void InvertDragRect();

    void DrawGripperAndBorders(HDC hDC);
    BOOL HitGripper(CPoint point) const;
    void EndDrag(CPoint ptScreen);

    friend class CKitDockSite;
    friend class CKitDockBar;

public:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

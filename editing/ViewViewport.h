// CViewViewport: the viewport a diagram view embeds for its whole life, with
// scroll bars of its own (child windows of the view) in place of the
// window's frame bars. The scroll range reaches half the diagram's size
// beyond each edge, so that a corner of the diagram can be brought to the
// middle of the window. Every change of the mapping brings the bars back in
// step: range, page, visibility, layout and position.
#pragma once

#include <memory>

#include "editing/ScrollViewport.h"

class CScrollBar;

class CViewViewport : public CScrollViewport {
public:
    CViewViewport();
    ~CViewViewport() override;

    // ---- Operations of the view's viewport ----
    virtual int CreateScrollBars();
    virtual void UpdateScrollRanges();
    virtual void SetScrollPages(int width, int height);
    virtual void UpdateScrollPages();
    // Shows exactly the bars whose page is smaller than their range; TRUE
    // when a bar appeared or vanished.
    virtual BOOL UpdateScrollBarVisibility();
    virtual void LayoutScrollBars(int dx, int dy);
    virtual void RepaintAll(BOOL bUpdateNow);
    // Ids for the viewport's child windows in its host, counted from 2561.
    virtual UINT AllocateChildWindowId();
    virtual CScrollBar* CreateScrollBarObject();
    // Each answers 1 for a message from its own bar, 0 for another window's.
    virtual int OnHScroll(UINT nCode, UINT nPosition, HWND hBar);
    virtual int OnVScroll(UINT nCode, UINT nPosition, HWND hBar);
    virtual int OnMouseWheel(UINT nKeys, short nDelta, POINT point);
    virtual void ClampToScrollRange();

    // ---- Not virtual ----
    BOOL ShowScrollBars(BOOL bHorz, BOOL bVert);
    void UpdateScrollPositions();
    CScrollBar* GetHorzBar() const { return m_pHorzBar.get(); }
    CScrollBar* GetVertBar() const { return m_pVertBar.get(); }
    CScrollBar* GetSizeBox() const { return m_pSizeBox.get(); }
    BOOL IsHorzBarShown() const { return m_bHorzShown; }
    BOOL IsVertBarShown() const { return m_bVertShown; }
    int GetLineStep() const { return m_nLineStep; }

    // ---- Overrides ----
    void Draw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    SIZE GetScrollExtent() override;
    SIZE SetScale(float sx, float sy) override;
    POINT SetOrigin(int x, int y) override;
    SIZE SetLogicalSize(int cx, int cy) override;
    SIZE* SetViewportExt(SIZE* pOut, int cx, int cy) override;
    SIZE* SetWindowExt(SIZE* pOut, int cx, int cy) override;
    void SetModelOrigin(int x, int y) override;
    void SetModelSize(int cx, int cy) override;
    using CScrollViewport::SetModelSize;
    SIZE* SetSize(SIZE* pOut, int cx, int cy) override;
    POINT* SetPosition(POINT* pOut, int x, int y) override;

    int m_nLineStep = 10;
    BOOL m_bNoErase = FALSE;

private:
    BOOL HasScrollBars() const;
    // Visibility, and the layout again when a bar appeared or vanished; the
    // area a bar gave back or took is drawn again.
    void SyncVisibility(BOOL bLayout);
    // After the diagram's origin or size changed: ranges, position, pages.
    void FollowModelExtent();
    int ScrollBarBy(int dx, int dy);

    std::unique_ptr<CScrollBar> m_pHorzBar;
    std::unique_ptr<CScrollBar> m_pVertBar;
    std::unique_ptr<CScrollBar> m_pSizeBox;
    int m_cyHScroll;
    int m_cxVScroll;
    BOOL m_bInitialized = FALSE;
    BOOL m_bHorzShown = TRUE;
    BOOL m_bVertShown = TRUE;
    // The host's child windows are the viewport's bars: their ids need only
    // differ among themselves.
    UINT m_nNextChildWindowId = 2561;
};

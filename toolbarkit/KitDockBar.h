// CKitDockBar: one side of a frame on which bars dock, in rows (columns on
// the left and right sides). It takes its room from the frame's client area
// at layout time like any bar and places its bars in that room; bars that
// do not fit their row are cut, and a cut toolbar shows its chevron.
#pragma once

#include <vector>

#include "framework/ControlBar.h"
#include "framework/FrameworkIds.h"

class CKitControlBar;
class CKitDockSite;

class CKitDockBar : public CControlBar {
    DECLARE_DYNAMIC(CKitDockBar)
public:
    CKitDockBar() = default;
    ~CKitDockBar() override = default;

    // nID is one of AFX_IDW_DOCKBAR_TOP, _BOTTOM, _LEFT, _RIGHT.
    BOOL Create(CKitDockSite* pSite, UINT nID);
    BOOL IsHorz() const;

    // Puts the bar into row nRow (a new row at the end when nRow is past the
    // last) at offset nPos along it; nRow -1 makes a new last row.
    void Insert(CKitControlBar* pBar, int nRow, int nPos);
    // Puts the bar into pNeighbour's row just after it.
    void InsertAfter(CKitControlBar* pBar, CKitControlBar* pNeighbour);
    // Takes the bar out; an emptied row goes.
    void Remove(CKitControlBar* pBar);
    BOOL Contains(const CKitControlBar* pBar) const;
    // The row and offset of the bar (FALSE when it is not here).
    BOOL Find(const CKitControlBar* pBar, int& nRow, int& nPos) const;
    // The row under a screen point (GetRowCount() past the last row).
    int RowFromPoint(CPoint ptScreen) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // Places the bars of every row inside the dock bar's client area.
    void LayoutRows();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    struct Slot {
        CKitControlBar* pBar;
        int nPos; // wished offset along the row
    };
    CKitDockSite* m_pSite = nullptr;
    std::vector<std::vector<Slot>> m_rows;
    // Each row's thickness at the last layout.
    std::vector<int> m_rowThickness;

    int CalcRowThickness(const std::vector<Slot>& row) const;
    void PostNcDestroy() override;
    friend class CKitDockSite;

public:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    // A right click between the bars asks the frame for its toolbar menu.
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()
};
